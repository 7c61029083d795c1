// Starts the program on a loopback port and opens its page in headless Chromium (Debian's
// build; playwright-core never downloads a browser).
import { spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test as nodeTest } from 'node:test';
import { chromium } from 'playwright-core';

// The time any one test may take, several times the slowest's on a busy machine: a test
// that hangs fails under its own name and the suite goes on.
export const TEST_LIMIT_MS = 120000;

// A test of the suite, with its time limit (longer for one that measures over a set
// time); the suite's files take `test` from here.
export function test(name, fn, limitMs = TEST_LIMIT_MS) {
  return nodeTest(name, { timeout: limitMs }, fn);
}

// Every program and browser started and not yet closed, with the step that closes it.
const open = new Map();

// Registers `handle` as open until `close` (run once however often it is asked) is done.
function opened(handle, close) {
  let closing = null;
  const once = () => {
    closing ??= close().finally(() => open.delete(handle));
    return closing;
  };
  open.set(handle, once);
  return once;
}

// Closes these programs and browsers when the test `t` ends, passed or failed.
export function closedAfter(t, ...handles) {
  t.after(() => Promise.all(handles.map((h) => open.get(h)?.())));
}

// Whatever a file's tests left open (one failed before closing, or ran out of time) is
// closed after its last test, and a program that outlives even that is killed on exit.
after(() => Promise.all([...open.values()].map((close) => close())));
const killPrograms = () => {
  for (const handle of open.keys()) handle.child?.kill('SIGKILL');
};
process.on('exit', killPrograms);
// A run stopped from outside (a file over its time, Ctrl+C) ends its programs too.
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP'])
  process.once(signal, () => {
    killPrograms();
    process.kill(process.pid, signal);
  });

export const BUILD = path.resolve(process.env.PREPVANT_BUILD || 'build/default');
export const SHOTS = path.join(BUILD, 'browser-screenshots');
mkdirSync(SHOTS, { recursive: true });

const CHROMIUM_ARGS = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// The program in a fresh current folder and home, so no run sees another's files;
// `files` are written into that home first (name relative to it -> content).
export function startProgram(commandLine = ['46000'], files = {}) {
  return serve('prepvant', ['--no-browser', ...commandLine], files);
}

// A window with every kind of control, served by a test of the unit-test program.
export function startGallery() {
  return serve('unit_tests', ['--gtest_also_run_disabled_tests', '--gtest_filter=WebGallery.DISABLED_Serve']);
}

const ADDRESS = /http:\/\/127\.0\.0\.1:\d+\/\?s=[0-9a-f]+/;

// Starts a program of the build and waits until it prints `ready` (by default the page's
// address, which it then serves: the handle's `url`). With `input` its stdin is a pipe.
async function serve(binary, args, files = {}, { ready = ADDRESS, input = false } = {}) {
  const home = mkdtempSync(path.join(tmpdir(), 'prepvant-browser-'));
  for (const [name, content] of Object.entries(files)) {
    mkdirSync(path.dirname(path.join(home, name)), { recursive: true });
    writeFileSync(path.join(home, name), content);
  }
  const child = spawn(path.join(BUILD, binary), args, {
    cwd: home,
    env: { ...process.env, HOME: home, XDG_CONFIG_HOME: path.join(home, '.config') },
    stdio: [input ? 'pipe' : 'ignore', 'pipe', 'pipe'],
  });
  let stderr = '';
  let stdout = '';
  child.stderr.on('data', (b) => { stderr += b; });
  child.stdout.on('data', (b) => { stdout += b; });
  const exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  const handle = { child, exited, home, output: () => stdout + stderr };
  handle.stop = opened(handle, async () => {
    if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
    // One that does not end as asked is ended all the same.
    const stuck = setTimeout(() => child.kill('SIGKILL'), 10000);
    await exited;
    clearTimeout(stuck);
    rmSync(home, { recursive: true, force: true });
  });
  try {
    handle.url = await new Promise((resolve, reject) => {
      let out = '';
      const timer = setTimeout(() => reject(new Error('no address from the program: ' + stderr)), 20000);
      child.stdout.on('data', (b) => {
        out += b;
        const m = out.match(ready);
        if (m) {
          clearTimeout(timer);
          resolve(m[0]);
        }
      });
      child.on('exit', (code) => reject(new Error(`${binary} exited (${code}) before serving: ${stderr}`)));
    });
  } catch (e) {
    await handle.stop();
    throw e;
  }
  return handle;
}

// Playwright hides the page's scroll bars by default; people see them.
export async function openBrowser(viewport = { width: 1920, height: 1080 }) {
  const profile = mkdtempSync(path.join(tmpdir(), 'prepvant-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: CHROMIUM_ARGS,
    ignoreDefaultArgs: ['--hide-scrollbars'],
    viewport,
  });
  const page = context.pages()[0] || (await context.newPage());
  const browser = { context, page };
  browser.close = opened(browser, async () => {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  });
  return browser;
}

// The page's console errors and uncaught exceptions, kept as they come.
export function errorsOf(page) {
  const errors = [];
  page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
  page.on('pageerror', (e) => errors.push(String(e)));
  return errors;
}

// The program, started with `commandLine` and `files` as startProgram takes them (or by
// `start`), and a browser of `viewport` on its page, opened into `run`: its `program`,
// `browser` and `page`, and the page's `errors`.
async function openInto(run, { commandLine = ['46000'], files = {}, viewport, start } = {}) {
  run.program = await (start ? start() : startProgram(commandLine, files));
  run.browser = await openBrowser(viewport);
  run.page = run.browser.page;
  run.errors = errorsOf(run.page);
  await run.page.goto(run.program.url);
  return run;
}

async function closeRun(run) {
  await run.browser?.close();
  await run.program?.stop();
}

// The program in a browser for the tests of a `describe`: opened before its first test
// and closed after its last; the fields of what it returns are there from the first test.
export function programInBrowser(options) {
  const run = {};
  before(() => openInto(run, options));
  after(() => closeRun(run));
  return run;
}

// The program in a browser for the one test `t`, closed when it ends, passed or failed.
export function programInBrowserFor(t, options) {
  const run = {};
  t.after(() => closeRun(run));
  return openInto(run, options);
}

// The test window's buttons by what they do, as the page names them (`cmd_buttons`).
export const QUEST_BUTTON = {
  next: 'cmd_buttons(0)',
  back: 'cmd_buttons(1)',
  launchSimulator: 'cmd_buttons(2)',
  launchDragAndDrop: 'cmd_buttons(3)',
};

export const windowOf = (page, name) => page.locator(`.win[data-name="${name}"]`);
export const controlOf = (win, name) => win.locator(`.ctl[data-name="${name}"]`);

// The test window's question page, and the wait until it shows the question numbered `n`.
export const QUESTION_PAGE = '.win[data-name="quest"] .ctl[data-name="WebBrowser1"] iframe';
export const questionFrame = (page) => page.frameLocator(QUESTION_PAGE);
export const questionShown = (page, n) =>
  questionFrame(page).locator('td[valign=top]', { hasText: `${n}.) ` }).first().waitFor();

// The engine's model of a window, or of its control `name` ("which_quiz(1)" for one of an
// array), as the engine published it.
export const modelOf = (page, win, name) => page.evaluate(([w, n]) => {
  const model = window.pvState().windows.find((x) => x.name === w);
  return n ? model?.controls.find((c) => (c.index >= 0 ? `${c.name}(${c.index})` : c.name) === n) : model;
}, [win, name]);

// The engine's focused control of a window, by the name the page draws it with.
export const focusOf = (page, win) => page.evaluate((name) => {
  const w = window.pvState().windows.find((x) => x.name === name);
  const c = w && w.controls.find((x) => x.control === w.focus);
  return c ? (c.index >= 0 ? `${c.name}(${c.index})` : c.name) : '';
}, win);

// Presses a key and waits until the engine has carried it out.
export async function press(page, key) {
  await page.keyboard.press(key);
  await settled(page);
}

// Presses the key until the engine has the focus on the window's control `name`.
export async function keyTo(page, win, name, key = 'Tab') {
  const stops = [];
  for (let k = 0; k < 60; k++) {
    await press(page, key);
    stops.push(await focusOf(page, win));
    if (stops.at(-1) === name) return;
  }
  throw new Error(`${key} never reached ${name}: ${stops.join(' ')}`);
}

// Starts a test of one chapter of the CD-ROM bank by the mouse, its questions in bank order;
// `boxes` are the setup window's Advanced Options set besides, by name, on or off. The test
// window, once the engine has drawn it.
export async function startChapter(page, chapter, boxes = {}) {
  await controlOf(windowOf(page, 'Welcome'), 'Image4(0)').click();
  const setup = windowOf(page, 'pick_a_quiz');
  await setup.waitFor();
  await controlOf(setup, 'which_quiz(2)').click();
  await setup.locator('.tabs .tab', { hasText: 'Advanced Options' }).click();
  for (const [box, on] of Object.entries({ random_questions: false, ...boxes })) {
    const c = controlOf(setup, box);
    if ((await c.getAttribute('aria-checked')) !== String(on)) await c.click();
    await setup.locator(`.ctl[data-name="${box}"][aria-checked="${on}"]`).waitFor();
  }
  await setup.locator('.tabs .tab', { hasText: 'Select Categories' }).click();
  await controlOf(setup, 'cmd_remove_all_cat').click();
  await controlOf(setup, 'lst_cats_not_to_ask').locator('.item', { hasText: chapter }).dblclick();
  await controlOf(setup, 'lst_cats_to_ask').locator('.item', { hasText: chapter }).waitFor();
  await controlOf(setup, 'cmd_start_cat_quiz').click();
  const quest = windowOf(page, 'quest');
  await quest.waitFor();
  await settled(page);
  return quest;
}

export async function shot(target, name) {
  await target.screenshot({ path: path.join(SHOTS, name + '.png') });
}

// Waits until the engine has carried out every event the page has sent, and the page has
// drawn the state that says so. Tests wait on this, never on time.
export async function settled(page) {
  await page.waitForFunction(() => window.pvStats.applied >= window.pvStats.sent);
}

// Gives the page a new size and waits until the engine has taken it as the screen's and
// the page has drawn what it did with the windows.
export async function resizePage(page, width, height) {
  await page.setViewportSize({ width, height });
  await page.waitForFunction(([w, h]) => window.pvState().screen.width === w && window.pvState().screen.height === h,
    [width, height]);
  await settled(page);
}

// Clicks and waits until the page has drawn the state in which the engine has carried out
// the click; the time from the click until that drawing is done, in milliseconds.
export async function clickAndTime(page, locator) {
  const handle = await locator.elementHandle();
  return page.evaluate(async (node) => {
    const before = window.pvStats.sent;
    const start = performance.now();
    node.dispatchEvent(new MouseEvent('click', { bubbles: true }));
    const sent = window.pvStats.sent;
    if (sent === before) throw new Error('the click sent nothing');
    while (window.pvStats.applied < sent) {
      if (performance.now() - start > 5000) throw new Error('the click was not carried out');
      await new Promise((r) => setTimeout(r, 0));
    }
    return window.pvStats.drawnAt - start;
  }, handle);
}

export function median(values) {
  const s = [...values].sort((a, b) => a - b);
  const m = Math.floor(s.length / 2);
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
}

// The CPU time each thread of the process `pid` has had so far, in microseconds, by thread
// ("main", or the thread's name and number), from the scheduler's own count of each thread,
// finer than the clock ticks of /proc/<pid>/stat.
export function threadsCpu(pid) {
  const spent = new Map();
  for (const tid of readdirSync(`/proc/${pid}/task`)) {
    try {
      const ns = Number(readFileSync(`/proc/${pid}/task/${tid}/schedstat`, 'utf8').split(' ')[0]);
      const name = readFileSync(`/proc/${pid}/task/${tid}/comm`, 'utf8').trim();
      spent.set(tid === String(pid) ? 'main' : `${name} ${tid}`, ns / 1000);
    } catch {
      // The thread ended while it was read.
    }
  }
  return spent;
}

// The engine's own Next with no front-end (a process of the unit-test program on the book
// quiz, as the suite's Next test takes it), one each time `next()` is called: the suite
// takes turns with it, so the program's Next and the engine's are counted at one pace.
export async function startEngineNext() {
  const engine = await serve('unit_tests', ['--gtest_also_run_disabled_tests',
    '--gtest_filter=EngineNext.DISABLED_OnePerLine'], {}, { ready: /^ready$/m, input: true });
  let asked = 0;
  let waiting = null; // the Next asked and not yet answered
  engine.child.stdout.on('data', () => {
    const answered = (engine.output().match(/^question \d+$/gm) ?? []).length;
    if (waiting && answered >= waiting.asked) waiting.resolve();
  });
  engine.exited.then(() => waiting?.reject(new Error(`the engine's Next ended: ${engine.output()}`)));
  engine.next = () => new Promise((resolve, reject) => {
    waiting = { asked: ++asked, resolve, reject };
    engine.child.stdin.write('next\n');
  });
  return engine;
}
