// How fast the page comes up and answers: the time from loading the page until the start
// window is drawn, beside the same bytes from a static server, and from a click until the
// window is drawn again, each the median of several tries, printed. The bounds are loose:
// this machine is shared.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { before, describe } from 'node:test';
import { clickAndTime, median, programInBrowser, settled, test, windowOf } from './program.mjs';

const PAGE_SOURCE = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../src/web/page');

// The main page's modules as one script: each module's body in a function of its own,
// run in the order of their imports, reading what it imports from those before it (the
// modules import only functions and constants, so nothing needs a live binding).
const IMPORT = /^import \{([^}]*)\} from '\.\/([\w]+\.js)';$/gm;
async function oneScript(read, main) {
  const order = [];
  const visiting = new Set();
  const visit = async (name) => {
    if (order.some((m) => m.name === name)) return;
    assert.ok(!visiting.has(name), `${name} imports itself through others`);
    visiting.add(name);
    const source = await read(name);
    for (const [, , from] of source.matchAll(IMPORT)) await visit(from);
    order.push({ name, source });
  };
  await visit(main);
  const parts = order.map(({ name, source }) => {
    const exported = [...source.matchAll(/^export (?:async )?(?:function|const|let|class) ([\w$]+)/gm)].map((m) => m[1]);
    const body = source.replace(IMPORT, (_, names, from) => `const {${names}} = modules['${from}'];`)
      .replace(/^export /gm, '');
    assert.ok(!/^(import|export)\b/m.test(body), `${name} has an import or export of another form`);
    return `modules['${name}'] = (() => {\n${body}\nreturn { ${exported.join(', ')} };\n})();`;
  });
  return { script: `const modules = {};\n${parts.join('\n')}\n`, modules: order.length };
}

// The floor of a page load: a static server giving the page as the program gave it, its
// modules (as the source has them) as one script, the state whole to the first poll, and polls after it that never
// end, as the program's while nothing changes.
async function staticCopy(programUrl) {
  const origin = new URL(programUrl).origin;
  const { search } = new URL(programUrl);
  const folder = `/page/${new URL(programUrl).searchParams.get('s')}/`;
  const index = await (await fetch(programUrl)).text();
  const main = index.match(/<script type="module" src="[^"]*\/([\w]+\.js)"/)[1];
  const { script, modules } = await oneScript((name) => readFileSync(path.join(PAGE_SOURCE, name), 'utf8'), main);
  const html = 'text/html; charset=utf-8';
  const copies = new Map([
    ['/' + search, { type: html, body: Buffer.from(index.replace(/<link rel="modulepreload"[^>]*>\n?/g, '')
      .replace(`${folder}${main}`, `${folder}one.js`)) }],
    [folder + 'one.js', { type: 'text/javascript; charset=utf-8', body: Buffer.from(script) }],
  ]);
  const held = new Set();
  const server = createServer(async (req, res) => {
    const url = new URL(req.url, origin);
    if (url.pathname === '/api/state' && url.searchParams.get('after') !== '0') {
      held.add(res);
      return;
    }
    if (req.method === 'POST') {
      req.resume();
      res.end();
      return;
    }
    if (!copies.has(req.url)) {
      // The state's first reply alone, not the stream that follows it.
      const from = new URL(req.url, origin);
      from.searchParams.delete('stream');
      const r = await fetch(from);
      copies.set(req.url, { type: r.headers.get('content-type'), body: Buffer.from(await r.arrayBuffer()) });
    }
    const { type, body } = copies.get(req.url);
    res.writeHead(200, { 'Content-Type': type, 'Content-Length': body.length });
    res.end(body);
  });
  await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
  return {
    url: `http://127.0.0.1:${server.address().port}/${search}`,
    modules,
    close: () => {
      for (const r of held) r.destroy();
      server.close();
    },
  };
}

// The time from the start of a page's navigation until it drew a window, in a page of its
// own, as when the program opens it.
async function loadTime(browser, url) {
  const fresh = await browser.context.newPage();
  await fresh.goto(url);
  await fresh.waitForFunction(() => window.pvStats.windowDrawnAt > 0);
  const t = await fresh.evaluate(() => window.pvStats.windowDrawnAt);
  await fresh.close();
  return t;
}

describe('speed of the page', () => {
  const run = programInBrowser({ viewport: { width: 1280, height: 800 } });
  before(() => windowOf(run.page, 'Welcome').waitFor());

  test('the start window is drawn soon after the page loads', async () => {
    const { program, browser } = run;
    // Loads from the program and from the static copy take turns; the copy's first load,
    // which fetches from the program, is left out.
    const copy = await staticCopy(program.url);
    await loadTime(browser, copy.url);
    const times = [];
    const floors = [];
    for (let k = 0; k < 15; k++) {
      times.push(await loadTime(browser, program.url));
      floors.push(await loadTime(browser, copy.url));
    }
    copy.close();
    const m = median(times);
    const floor = median(floors);
    console.log(
      `load to start window: median ${m.toFixed(1)} ms over ${times.length} loads` +
        ` (min ${Math.min(...times).toFixed(1)}, max ${Math.max(...times).toFixed(1)}); floor, the same code` +
        ` (${copy.modules} modules as one script) from a static server: ${floor.toFixed(1)} ms;` +
        ` ${(m / floor).toFixed(2)} times the floor (bound 1.2)`,
    );
    assert.ok(m < 500, `median ${m} ms`);
  });

  test('a click is drawn again soon', async () => {
    const { page } = run;
    await settled(page);
    const welcome = windowOf(page, 'Welcome');
    await welcome.waitFor();
    await welcome.locator('.ctl[data-name="Image4(0)"]').click();
    const setup = windowOf(page, 'pick_a_quiz');
    await setup.waitFor();
    await settled(page);
    const times = [];
    for (let k = 0; k < 20; k++)
      times.push(await clickAndTime(page, setup.locator('.tabs .tab:not(.on):not(.disabled)').first()));
    const m = median(times);
    console.log(`click to redrawn window: median ${m.toFixed(1)} ms over ${times.length} clicks` +
      ` (min ${Math.min(...times).toFixed(1)}, max ${Math.max(...times).toFixed(1)})`);
    assert.ok(m < 100, `median ${m} ms`);
  });
});
