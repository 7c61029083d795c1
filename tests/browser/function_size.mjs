// Fails, naming each file and line, when a function or block of the page's scripts is
// longer than 80 lines. The files keep prettier's layout, so a body opened at the end of a
// line closes at the next line of the same indent that starts with "}".
import { readFileSync } from 'node:fs';

const LIMIT = 80;
const OPENS = /(\bfunction\b.*|=>\s*|^\s*(async\s+)?[\w$]+\s*\(.*\)\s*)\{$/;

let failed = false;
for (const file of process.argv.slice(2)) {
  const lines = readFileSync(file, 'utf8').split('\n');
  lines.forEach((line, at) => {
    if (!OPENS.test(line.trimEnd())) return;
    const indent = line.match(/^\s*/)[0];
    const end = lines.findIndex((l, k) => k > at && l.startsWith(indent + '}'));
    const length = end - at + 1;
    if (end > at && length > LIMIT) {
      console.error(`${file}:${at + 1}: ${length} lines, more than ${LIMIT}: ${line.trim()}`);
      failed = true;
    }
  });
}
process.exit(failed ? 1 : 0);
