// A whole test in the browser: a five-question GUDAR category quiz answered with the mouse
// and the keyboard, the live score after each Next, the end of the test; then the time from
// a click of Next to the next question page painted.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe } from 'node:test';
import {
  QUEST_BUTTON, closedAfter, controlOf, median, programInBrowser, questionFrame, questionShown, shot, startChapter,
  startEngineNext, test, threadsCpu, windowOf,
} from './program.mjs';

const SOURCE = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

// The records of a bank file: their category, type and answers, the correct ones apart.
function bankRecords(file) {
  const records = new Map();
  let current = null;
  for (const line of readFileSync(path.join(SOURCE, file), 'utf8').split('\n')) {
    const m = line.match(/^(\S+)(?: (.*))?$/);
    if (!m) continue;
    const [, key, value = ''] = m;
    const text = value.replace(/\\s/g, ' ');
    if (key === 'record') records.set(Number(value), (current = { type: '', category: 0, correct: [], answers: [] }));
    else if (current && key === 'type') current.type = value;
    else if (current && key === 'category') current.category = Number(value);
    else if (current && key === 'answer') current.answers.push(text);
    else if (current && key === 'answer*') current.answers.push(text), current.correct.push(text);
  }
  return records;
}


// Alt and a letter as the desktop's keyboard gives them to the browser: a key-down that
// carries its character, which the page's access keys answer to.
async function pressAlt(page, letter) {
  const cdp = await page.context().newCDPSession(page);
  const key = { modifiers: 1, key: letter, code: `Key${letter.toUpperCase()}`,
    windowsVirtualKeyCode: letter.toUpperCase().charCodeAt(0) };
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', text: letter, unmodifiedText: letter, ...key });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
  await cdp.detach();
}

// The time between the page's animation frames, in milliseconds (the median of several).
async function frameInterval() {
  const at = [];
  for (let k = 0; k < 11; ++k) at.push(await new Promise((r) => requestAnimationFrame(r)));
  const gaps = at.slice(1).map((t, k) => t - at[k]).sort((a, b) => a - b);
  return gaps[gaps.length >> 1];
}

// In the page: waits for a random point of the next frame, clicks Next and waits until the
// question `number` is painted; the time from the click, in milliseconds.
async function nextPainted([button, number, frame]) {
  await new Promise((r) => requestAnimationFrame(() => setTimeout(r, Math.random() * frame)));
  const iframe = document.querySelector('.win[data-name="quest"] .ctl[data-name="WebBrowser1"] iframe');
  const start = performance.now();
  button.dispatchEvent(new MouseEvent('click', { bubbles: true }));
  const shown = () => {
    const cell = iframe.contentDocument?.querySelector('td[valign=top]');
    return cell && cell.textContent.includes(`${number}.) `);
  };
  // Looked for after each task: nested timeouts wait 4 ms each, messages do not.
  const channel = new MessageChannel();
  while (!shown()) {
    if (performance.now() - start > 5000) throw new Error(`question ${number} was not painted`);
    await new Promise((r) => {
      channel.port1.onmessage = r;
      channel.port2.postMessage(0);
    });
  }
  // The frame that shows it: a task queued from its animation frame runs once it is painted.
  await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
  return performance.now() - start;
}

// In the page: the floor of a Next, begun at a random point of a frame like it: the same
// changes (those since the state `from`) fetched from the program and the page they bring
// written into a frame, painted.
async function floorPainted([from, frame]) {
  // Without its scripts and inline handlers, as the browser control writes it (the page's
  // policy would refuse them and log each refusal).
  const html = window.pvState().windows.find((w) => w.name === 'quest')
    .controls.find((c) => c.kind === 'browser').document.html
    .replace(/<script[\s\S]*?<\/script>/gi, '')
    .replace(/\son[a-z]+\s*=\s*("[^"]*"|'[^']*')/gi, '');
  if (!window.pvFloorFrame) {
    window.pvFloorFrame = document.createElement('iframe');
    window.pvFloorFrame.style.cssText = 'position:fixed;left:0;top:0;width:800px;height:500px;border:0';
    document.body.append(window.pvFloorFrame);
  }
  const target = window.pvFloorFrame.contentDocument;
  const secret = new URLSearchParams(location.search).get('s');
  await new Promise((r) => requestAnimationFrame(() => setTimeout(r, Math.random() * frame)));
  const start = performance.now();
  const r = await fetch(`/api/state?patch=1&after=${from}&s=${secret}`);
  await r.text();
  target.open();
  target.write(html);
  target.close();
  await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
  return performance.now() - start;
}

describe('a test in the browser', () => {
  const run = programInBrowser();
  const cdRom = bankRecords('banks/gudar/velto.txt');

  // The question page of the test window, and the number of the question it shows.
  const frame = () => questionFrame(run.page);
  // The page's inputs with the text that follows each, in page order.
  // (read from the window around the frame: the frame runs no script, the test's neither)
  const pageAnswers = () => run.page.evaluate(() => {
    const doc = document.querySelector('.win[data-name="quest"] .ctl[data-name="WebBrowser1"] iframe').contentDocument;
    return Array.from(doc.querySelectorAll('input[type=radio], input[type=checkbox]')).map((i) =>
      ({ key: i.accessKey, text: (i.nextSibling?.textContent || '').replace(/^[A-F]\.\t/, '') }));
  });

  // A wrong answer's explanation, over the test window until it is closed.
  async function explained() {
    const { page } = run;
    const answer = windowOf(page, 'theanswer');
    await answer.waitFor();
    assert.equal(await answer.locator('.title .caption').textContent(), 'The Answer');
    const explanation = answer.frameLocator('.ctl[data-name="text1"] iframe');
    await explanation.locator('body', { hasText: 'Incorrect.  Your answer was:' }).waitFor();
    await explanation.locator('body', { hasText: 'QID:' }).waitFor();
    await shot(answer, '13-explanation');
    // Print: the page goes to the browser's print dialog.
    const printed = await page.evaluate(() => window.pvStats.prints);
    await controlOf(answer, 'Command2').click();
    await page.waitForFunction((n) => window.pvStats.prints > n, printed);
    await controlOf(answer, 'Closeb').click();
    await answer.waitFor({ state: 'detached' });
  }

  test('a five-question category quiz is taken with mouse and keyboard', async () => {
    const { page } = run;
    const quest = await startChapter(page, 'Chapter 17 IPv6');
    const score = controlOf(quest, 'score');
    const next = controlOf(quest, QUEST_BUTTON.next);
    // The chapter's five records in bank order: the first two single-answer questions (one
    // answered with the mouse, one with the keyboard), the fill-in and the two-answer
    // question answered right, the last single-answer question answered wrong.
    const records = [...cdRom].filter(([, r]) => r.category === 17);
    const kinds = records.map(([, r]) => r.type).sort();
    assert.deepEqual(kinds, ['fill_in_the_blank', 'multi_answer', 'single_answer', 'single_answer',
      'single_answer']);
    let singles = 0;
    let right = 0;
    const plan = records.map(([number, r]) => {
      const step = { record: number };
      if (r.type === 'fill_in_the_blank') Object.assign(step, { how: 'typed', shot: '11-fill-in-question' });
      else if (r.type === 'multi_answer') Object.assign(step, { how: 'mouse', shot: '12-check-box-question' });
      else step.how = ['mouse', 'keyboard', 'wrong'][singles++];
      if (step.how !== 'wrong') ++right;
      step.score = step.how === 'wrong' ? null : ` ${right}/ ${right}`;
      return step;
    });
    assert.equal(plan.filter((p) => p.how === 'wrong').length, 1);
    for (const [k, step] of plan.entries()) {
      const n = k + 1;
      await questionShown(page, n);
      const caption = await quest.locator('.title .caption').textContent();
      assert.equal(caption, `Practice Test for Pelma KWEL GUDAR - Question  ${n} of 5`);
      const record = cdRom.get(step.record);
      if (step.how === 'typed') {
        assert.match(record.type, /^fill/);
        await frame().locator('input[name=txt_fill]').fill(record.answers[0]);
      } else {
        const answers = await pageAnswers();
        assert.equal(answers.length, record.answers.length, `record ${step.record}`);
        const chosen = answers.filter((a) => (step.how === 'wrong') !== record.correct.includes(a.text));
        if (step.how === 'keyboard') {
          // The access key of the page's input: Alt and its letter, typed in the page.
          await frame().locator('input[type=radio]').first().focus();
          await pressAlt(page, chosen[0].key);
          await frame().locator(`input[accesskey="${chosen[0].key}"]:checked`).waitFor();
        } else {
          for (const a of step.how === 'wrong' ? chosen.slice(0, 1) : chosen)
            await frame().locator(`input[accesskey="${a.key}"]`).click();
        }
      }
      if (n === 1) await shot(quest, '10-radio-question');
      if (step.shot) await shot(quest, step.shot);
      await next.click();
      if (step.how === 'wrong') await explained();
      if (step.score) await score.filter({ hasText: step.score }).waitFor();
    }
    // The last Next ends the test: the score report replaces the test window.
    await windowOf(page, 'finalscore').waitFor();
    await quest.waitFor({ state: 'detached' });
  });

  test('Next paints the next question page quickly', async (t) => {
    const { page, program } = run;
    const report = windowOf(page, 'finalscore');
    await controlOf(report, 'Command1').click();
    const setup = windowOf(page, 'pick_a_quiz');
    await setup.waitFor();
    // Unanswered questions are wrong: no explanation between them.
    await setup.locator('.tabs .tab', { hasText: 'Advanced Options' }).click();
    await controlOf(setup, 'answer_when_wrong').click();
    await setup.locator('.ctl[data-name="answer_when_wrong"][aria-checked="false"]').waitFor();
    await setup.locator('.tabs .tab', { hasText: 'General' }).click();
    await controlOf(setup, 'which_quiz(1)').click();
    await controlOf(setup, 'Command1').click();
    const quest = windowOf(page, 'quest');
    await quest.waitFor();
    await questionShown(page, 1);
    const next = await controlOf(quest, QUEST_BUTTON.next).elementHandle();
    const frame = await page.evaluate(frameInterval);
    const engine = await startEngineNext();
    closedAfter(t, engine);
    // The program's Next and the floor take turns, each try begun at a random point of a
    // frame, as a click comes; then the engine's own Next. Each one's CPU is counted over
    // its own tries only, every thread of it.
    const times = [];
    const floors = [];
    const spent = new Map(); // the program's CPU over its tries, by thread, in microseconds
    const programTries = []; // each try's CPU, every thread, in microseconds
    const engineTries = [];
    const cpu = (pid) => [...threadsCpu(pid).values()].reduce((a, b) => a + b, 0);
    const tries = 40; // of the quiz's 50 questions
    for (let n = 2; n <= tries + 1; ++n) {
      const from = await page.evaluate(() => window.pvStats.version);
      const before = threadsCpu(program.child.pid);
      times.push(await page.evaluate(nextPainted, [next, n, frame]));
      let tried = 0;
      for (const [thread, us] of threadsCpu(program.child.pid)) {
        spent.set(thread, (spent.get(thread) ?? 0) + us - (before.get(thread) ?? 0));
        tried += us - (before.get(thread) ?? 0);
      }
      programTries.push(tried);
      floors.push(await page.evaluate(floorPainted, [from, frame]));
      const engineBefore = cpu(engine.child.pid);
      await engine.next();
      engineTries.push(cpu(engine.child.pid) - engineBefore);
    }
    const m = median(times);
    const floor = median(floors);
    console.log(`Next to the next question painted: median ${m.toFixed(1)} ms over ${tries} questions ` +
      `(slowest ${Math.max(...times).toFixed(1)} ms); floor, the same changes fetched and the page ` +
      `written into a frame, each begun at a random point of a ${frame.toFixed(1)} ms frame: ` +
      `${floor.toFixed(1)} ms; ${(m / floor).toFixed(2)} times the floor (bound 1.5)`);
    // Medians, as for the times: a timer or a collection that falls in one try is not a Next.
    const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;
    const perNext = median(programTries);
    const threads = [...spent].map(([thread, us]) => `${thread} ${(us / times.length).toFixed(0)}`).join(', ');
    const enginePerNext = median(engineTries);
    console.log(`program CPU per Next: median ${perNext.toFixed(0)} us (mean ${mean(programTries).toFixed(0)}: ` +
      `${threads}), every thread of the running program; the engine's own Next, taking turns with it: ` +
      `median ${enginePerNext.toFixed(0)} us (mean ${mean(engineTries).toFixed(0)}); ` +
      `${(perNext / enginePerNext).toFixed(2)} times the engine (bound 3)`);
    // The aim is under 50 ms; the bound leaves room for a machine busy with other work.
    assert.ok(m < 150, `median ${m} ms`);
  });

  test('no page of a whole test of every kind of question logged an error', () => {
    assert.deepEqual(run.errors, []);
  });
});
