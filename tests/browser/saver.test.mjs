// The study saver in a real browser: started with the study-saver command line it covers
// the page, shows the first card's question, then its answers and the correct one, moves
// on to the next card, and ends at the first key or mouse movement; it runs on little
// processor time while the page draws its drifting logo smoothly. And the flash cards,
// opened from the setup window, stepped through two cards.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { describe } from 'node:test';
import { controlOf, median, programInBrowser, programInBrowserFor, shot, test, windowOf } from './program.mjs';

const WHITE = 'rgb(255, 255, 255)';
const GREEN = 'rgb(0, 204, 0)';

// The first record of the GUDAR book bank: its question and answers, and the letter of
// its correct answer.
function firstRecord() {
  const text = readFileSync(new URL('../../banks/gudar/pelma.txt', import.meta.url), 'utf8');
  const lines = text.split('\n');
  const from = lines.indexOf('record 1');
  const record = { question: '', answers: [], correct: [] };
  for (const line of lines.slice(from + 1)) {
    if (line.startsWith('record ')) break;
    if (line.startsWith('question ')) record.question = line.slice(9);
    const m = line.match(/^answer(\*?) (.*)$/);
    if (m) {
      record.answers.push(m[2]);
      if (m[1]) record.correct.push(record.answers.length);
    }
  }
  return record;
}

// Saver delays of one second each: question at 3 s, answers at 4, the correct one at 5,
// the next card at 9.
const FAST_SETTINGS = {
  '.config/prepvant/settings': 'prepvant settings 1\n' +
    'velto_study_saver\tsettings\taspeed\t1\n' +
    'velto_study_saver\tsettings\tcspeed\t1\n',
};

// Processor time of a process so far, in seconds (user and system, from /proc).
function cpuSeconds(pid) {
  const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return (Number(fields[11]) + Number(fields[12])) / 100;
}

const style = (locator, property) => locator.evaluate((n, p) => getComputedStyle(n)[p], property);

// The share of the time a page's main thread is busy from now until `percent` is called.
async function mainThreadBusy(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () =>
    (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const start = await busy();
  const wallStart = Date.now();
  return {
    async percent() {
      const p = ((await busy()) - start) / ((Date.now() - wallStart) / 1000) * 100;
      await cdp.detach();
      return p;
    },
  };
}

// The floor of the saver's drawing: a static black page whose box moves as many times a
// second for 250 changes, the share of the time its main thread is busy. With `fetched`
// each change first comes as a small reply from a loopback server, as the saver's do.
async function staticPageBusy(browser, perSecond, fetched = false) {
  const reply = JSON.stringify({ version: 1, patches: [[[['windows', 0, 'controls', 13, 'left'], 13860]]] });
  const server = createServer((req, res) => {
    res.writeHead(200, { 'Content-Type': 'application/json', 'Access-Control-Allow-Origin': '*' });
    res.end(reply);
  });
  await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
  const page = await browser.context.newPage();
  await page.setContent('<body style="margin:0;background:#000"><div id="logo" style="position:absolute;' +
    'left:900px;top:300px;width:64px;height:64px;background:#fff;contain:strict"></div></body>');
  const busy = await mainThreadBusy(page);
  await page.evaluate(([every, from]) => new Promise((done) => {
    const logo = document.getElementById('logo');
    let n = 0;
    const step = setInterval(async () => {
      const left = `${900 - ++n}px`;
      if (from) await (await fetch(`${from}?after=${n}`, { cache: 'no-store' })).json();
      logo.style.left = left;
      if (n === 250) {
        clearInterval(step);
        done();
      }
    }, every);
  }), [1000 / perSecond, fetched ? `http://127.0.0.1:${server.address().port}/api/state` : '']);
  const p = await busy.percent();
  await page.close();
  server.close();
  return p;
}

describe('the study saver in the browser', () => {
  const run = programInBrowser({ commandLine: ['aaaa46000'], files: FAST_SETTINGS });

  test('shows the first card, then its answers and the correct one, then the next card; a key ends it', async () => {
    const { page, program, browser } = run;
    const saver = windowOf(page, 'Security');
    await saver.waitFor();
    // How late after its publishing each step of the card (question, answers, marking,
    // the next card) was drawn: the changes to the card's labels, not to the logo. Watched
    // from the saver's first drawing, so a slow start cannot hide a step.
    await page.evaluate(() => {
      window.stepLateness = [];
      const card = document.querySelector('.win[data-name="Security"]');
      new MutationObserver((changes) => {
        const onCard = changes.some((c) => {
          const ctl = (c.target.nodeType === 1 ? c.target : c.target.parentNode).closest('.ctl');
          return ctl && /^lbl(Questnum|Question|Answer)/.test(ctl.dataset.name);
        });
        if (onCard) window.stepLateness.push(window.pvStats.lateness);
      }).observe(card, { attributes: true, childList: true, characterData: true, subtree: true });
    });
    const record = firstRecord();
    const questnum = controlOf(saver, 'lblQuestnum');
    const question = controlOf(saver, 'lblQuestion');
    await page.waitForFunction(() => document.querySelector('.ctl[data-name="lblQuestion"]')?.textContent.length > 0);
    assert.equal((await questnum.textContent()).trim(), '1.');
    assert.equal(await question.textContent(), record.question);

    // The whole page is black, without a cursor: the saver covers it from its top-left
    // corner, and the page around it is black.
    const box = await saver.boundingBox();
    assert.deepEqual([box.x, box.y], [0, 0]);
    assert.equal(await page.evaluate(() => getComputedStyle(document.body).backgroundColor), 'rgb(0, 0, 0)');
    assert.ok(await page.evaluate(() => {
      const corner = document.elementFromPoint(innerWidth - 1, innerHeight - 1);
      return !!corner.closest('.win[data-name="Security"]') || corner.id === 'desktop' || corner === document.body;
    }), 'nothing but the saver and the black page at the far corner');
    assert.equal(await page.evaluate(() => getComputedStyle(document.body).cursor), 'none');
    assert.equal(await style(controlOf(saver, 'Frame1'), 'backgroundColor'), 'rgb(0, 0, 0)');

    // While the card runs: the processor time of the program over five seconds, and the
    // frames the page draws meanwhile.
    const pid = program.child.pid;
    const cpuStart = cpuSeconds(pid);
    const wallStart = Date.now();
    const frames = page.evaluate(() => new Promise((resolve) => {
      let n = 0;
      const start = performance.now();
      const frame = (now) => {
        n += 1;
        if (now - start < 5000) requestAnimationFrame(frame);
        else resolve(n * 1000 / (now - start));
      };
      requestAnimationFrame(frame);
    }));
    const logo = controlOf(saver, 'Picture1');
    const logoStart = (await logo.boundingBox()).x;

    await page.waitForFunction((white) => getComputedStyle(document.querySelector('.ctl[data-name="lblQuestion"]')).color === white, WHITE);
    const answers = record.answers.map((_, i) => controlOf(saver, `lblAnswer(${i + 1})`));
    await page.waitForFunction((white) => getComputedStyle(document.querySelector('.ctl[data-name="lblAnswer(1)"]')).color === white, WHITE);
    const letters = 'ABCDEF';
    for (const [i, a] of answers.entries()) {
      assert.equal(await a.textContent(), `${letters[i]}.  ${record.answers[i]}`);
      assert.equal(await style(a, 'color'), WHITE);
    }
    const right = controlOf(saver, `lblAnswer(${record.correct[0]})`);
    await page.waitForFunction(([name, green]) => getComputedStyle(document.querySelector(`.ctl[data-name="${name}"]`)).backgroundColor === green,
      [`lblAnswer(${record.correct[0]})`, GREEN]);
    assert.equal(await style(right, 'backgroundColor'), GREEN);
    await shot(page, 'saver-first-card');

    const fps = await frames;
    const cpu = (cpuSeconds(pid) - cpuStart) / ((Date.now() - wallStart) / 1000) * 100;
    const logoNow = (await logo.boundingBox()).x;
    assert.ok(logoNow < logoStart, `the logo drifts left (${logoStart} -> ${logoNow})`);

    // The next card.
    await page.waitForFunction(() => document.querySelector('.ctl[data-name="lblQuestnum"]').textContent.trim() === '2.');
    const lateness = await page.evaluate(() => window.stepLateness);
    const draws = await page.evaluate(() => window.pvStats.draws);
    console.log(`study saver: program CPU ${cpu.toFixed(2)}% of one core, page ${fps.toFixed(1)} frames/s; ` +
      `the card's steps drawn ${lateness.join(', ')} ms after their publishing (median ${median(lateness)}); ` +
      `${draws} states drawn`);
    // The figure itself is printed above and in the benchmarks; a loaded machine can double
    // it, so the bound here only catches a program that never rests.
    assert.ok(cpu < 25, `the program uses ${cpu.toFixed(2)}% of one core`);
    assert.ok(fps >= 30, `the page draws ${fps.toFixed(1)} frames a second`);
    assert.ok(lateness.length >= 4, 'every step of the card was drawn');
    assert.ok(median(lateness) < 20, `the card's steps were drawn ${lateness.join(', ')} ms after their publishing`);

    // The browser's share while the saver draws 250 states, beside a static page making as
    // many changes a second (printed; measured apart, as it slows what it measures).
    const busy = await mainThreadBusy(page);
    const [drawsStart, partStart] = await page.evaluate(() => [window.pvStats.draws, window.pvStats.controlDraws]);
    const busyStart = Date.now();
    await page.waitForFunction((n) => window.pvStats.draws >= n, drawsStart + 250, { polling: 100 });
    const browserCpu = await busy.percent();
    // The logo's moves draw the logo alone; only the card's few steps draw the window.
    const [drawsEnd, partEnd] = await page.evaluate(() => [window.pvStats.draws, window.pvStats.controlDraws]);
    assert.ok(partEnd - partStart > (drawsEnd - drawsStart) / 2, `${partEnd - partStart} of ${drawsEnd - drawsStart} drawn in part`);
    const updates = 250 / ((Date.now() - busyStart) / 1000);
    const perSecond = Math.max(1, Math.round(updates));
    const floor = await staticPageBusy(browser, perSecond);
    const fetchedFloor = await staticPageBusy(browser, perSecond, true);
    console.log(`study saver: browser main thread ${browserCpu.toFixed(2)}% busy at ` +
      `${updates.toFixed(1)} updates/s; floor, a static page making as many changes: ` +
      `${floor.toFixed(2)}%; ${(browserCpu / floor).toFixed(2)} times the floor; the same page ` +
      `fetching each change: ${fetchedFloor.toFixed(2)}%; ${(browserCpu / fetchedFloor).toFixed(2)} times that`);

    // A key, the user's first gesture, asks for full screen and ends the saver.
    assert.equal(program.child.exitCode, null);
    await page.keyboard.press('a');
    assert.equal(await program.exited, 0);
    await page.locator('#status', { hasText: 'The program has ended.' }).waitFor();
    console.log(`full screen asked for at the first key: ${await page.evaluate(() => document.fullscreenElement !== null)}`);
  });
});

describe('the study saver ended by the mouse', () => {
  test('a movement of the mouse over the saver ends the program', async (t) => {
    const { page, program } = await programInBrowserFor(t, { commandLine: ['aaaa46000'] });
    await windowOf(page, 'Security').waitFor();
    // The first position is only taken note of; the next, five twips or more away, ends it.
    await page.mouse.move(100, 1000);
    await page.mouse.move(100, 1000);
    await page.waitForFunction(() => window.pvStats.applied >= window.pvStats.sent);
    assert.equal(program.child.exitCode, null);
    await page.mouse.move(140, 1000);
    assert.equal(await program.exited, 0);
  });
});

describe('flash cards in the browser', () => {
  const run = programInBrowser();

  test('the setup window shows the study saver page', async () => {
    const { page } = run;
    await controlOf(windowOf(page, 'Welcome'), 'Image4(0)').click();
    const setup = windowOf(page, 'pick_a_quiz');
    await setup.waitFor();
    await setup.locator('.tabs .tab', { hasText: 'Study Saver' }).click();
    await setup.locator('.tabs .tab.on', { hasText: 'Study Saver' }).waitFor();
    assert.equal(await controlOf(setup, 'Label12').textContent(), 'Make This Test Your Screensaver');
    assert.equal(await controlOf(setup, 'lbldisplayans').textContent(), '3');
    // Down on the answer spinner: the engine lowers the number.
    await controlOf(setup, 'VScroll4').locator('.arrow').last().click();
    await controlOf(setup, 'lbldisplayans').filter({ hasText: '2' }).waitFor();
    await shot(setup, 'setup-study-saver-page');
  });

  test('opens from the setup window and steps through two cards', async () => {
    const { page } = run;
    const setup = windowOf(page, 'pick_a_quiz');
    await setup.locator('.tabs .tab', { hasText: 'Advanced Options' }).click();
    await setup.locator('.tabs .tab.on', { hasText: 'Advanced Options' }).waitFor();
    await controlOf(setup, 'cmd_flashcards').click();
    const box = page.locator('.box[role="dialog"]');
    await box.waitFor();
    assert.equal(await box.locator('.title .caption').textContent(), 'Flash Cards');
    await box.locator('button', { hasText: 'OK' }).click();

    const cards = windowOf(page, 'Security');
    await cards.waitFor();
    const text = controlOf(cards, 'text1');
    const button = controlOf(cards, 'cmd_main');
    const seen = [];
    for (let card = 1; card <= 2; card += 1) {
      await button.filter({ hasText: 'Show Answer' }).waitFor();
      const shown = await text.inputValue();
      const m = shown.match(/^Question # +(\d+)\r?\n/);
      assert.ok(m, `a card begins with its number: ${JSON.stringify(shown.slice(0, 40))}`);
      seen.push(Number(m[1]));
      await button.click();
      await button.filter({ hasText: 'Show Next Question' }).waitFor();
      const answered = await text.inputValue();
      assert.ok(answered.startsWith(m[0].trimEnd()) && answered.length > shown.length, 'the answer comes below the question');
      assert.match(answered, /Correct answer\(s\): ( [A-F])+/);
      if (card === 1) await shot(cards, 'flash-card-answer');
      await button.click();
    }
    assert.notEqual(seen[0], seen[1]);
    await button.filter({ hasText: 'Show Answer' }).waitFor();
    assert.ok((await text.inputValue()).startsWith('Question # '));
    console.log(`flash cards: cards ${seen.join(', ')} shown with their answers`);
  });
});
