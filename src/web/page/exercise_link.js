// What the exercise programs' pages share: the program's address with the page's secret,
// events sent in order, and the state drawn as the program publishes it.
import { readLines } from './stream_lines.js';

const SECRET = new URLSearchParams(location.search).get('s') || '';
export const q = (path) => path + (path.includes('?') ? '&' : '?') + 's=' + encodeURIComponent(SECRET);
export const $ = (id) => document.getElementById(id);

let queue = Promise.resolve();

// Events go one after the other, in the order they were made.
export function send(event) {
  queue = queue
    .then(() =>
      fetch(q('/api/input'), {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify(event),
      }),
    )
    .catch(() => {});
  return queue;
}

// Hands each state the program publishes to `show` with its version, until the program
// ends. The poll is streamed and held open, as the main page's is: while one is held the
// program knows its tab lives, so an idle tab sends nothing more.
export async function run(show) {
  let version = 0;
  let ended = false;
  const take = (reply) => {
    if (reply.state && reply.version !== version) {
      version = reply.version;
      show(reply.state, version);
    }
    ended = ended || reply.ended;
    return !ended;
  };
  while (!ended) {
    try {
      const r = await fetch(q('/api/state?stream=1&after=' + version), { cache: 'no-store' });
      if (!r.ok) return;
      await readLines(r, take);
    } catch {
      return; // the program has ended
    }
  }
}
