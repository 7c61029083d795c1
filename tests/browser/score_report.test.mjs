// The end of a test in the browser: the score report's labels and lists, the review of a
// question from its list, the score history in a new tab, and the retake of the questions
// just missed.
import assert from 'node:assert/strict';
import { describe } from 'node:test';
import {
  QUEST_BUTTON, controlOf, programInBrowser, questionFrame, questionShown, settled, shot, startChapter, test, windowOf,
} from './program.mjs';

describe('the score report in the browser', () => {
  const run = programInBrowser();

  const items = (list) => list.locator('.item').allTextContents();

  // Answers the question on screen: its first answer marked, or a fill-in answered wrong.
  async function answerAndNext(quest) {
    const fill = questionFrame(run.page).locator('input[name=txt_fill]');
    if (await fill.count()) await fill.fill('no such command');
    else await questionFrame(run.page).locator('input[type=radio], input[type=checkbox]').first().click();
    await controlOf(quest, QUEST_BUTTON.next).click();
    await settled(run.page);
  }

  test('a five-question quiz ends in the report, its history and its retake', async () => {
    const { page, browser } = run;
    // No explanation between the questions; the questions in bank order.
    const quest = await startChapter(page, 'Chapter 17 IPv6', { answer_when_right: false, answer_when_wrong: false });
    for (let n = 1; n <= 5; ++n) {
      await questionShown(page, n);
      await answerAndNext(quest);
    }
    const report = windowOf(page, 'finalscore');
    await report.waitFor();
    await quest.waitFor({ state: 'detached' });
    assert.equal(await report.locator('.title .caption').textContent(),
      'Practice Test Results for: Pelma KWEL GUDAR');
    const right = Number((await controlOf(report, 'rig').textContent()).trim());
    assert.equal(await controlOf(report, 'tot').textContent(), ' 5');
    assert.equal(await controlOf(report, 'per').textContent(), ` ${Math.floor((100 * right) / 5)}%`);
    assert.ok(right < 5, 'the fill-in was answered wrong');

    // The lists are list boxes: the category lines line up their "%" signs.
    const categories = await items(controlOf(report, 'list_cat'));
    assert.ok(categories.length >= 17, categories.join('\n'));
    assert.ok(categories.some((c) => / \(\d\/5\) Chapter 17 IPv6 /.test(c)), categories.join('\n'));
    for (const c of categories) assert.match(c, /^[ \d]{3}% \(\d+\/\d+\) /);
    const review = await items(controlOf(report, 'List1'));
    assert.equal(review.length, 5);
    review.forEach((line, k) => assert.match(line, new RegExp(`^ ${k + 1}\\.\\) \\[\\d+\\]  `)));
    await controlOf(report, 'whichq(0)').click();
    await settled(page);
    const missed = await items(controlOf(report, 'List1'));
    assert.equal(missed.length, 5 - right);
    // A double-clicked line of the missed list shows that question's explanation over the
    // report, which comes back when it is closed.
    const line = controlOf(report, 'List1').locator('.item').first();
    const qid = (await line.textContent()).match(/\[\s*(\d+)\]/)[1];
    await line.dblclick();
    const answer = windowOf(page, 'theanswer');
    await answer.waitFor();
    const explanation = answer.frameLocator('.ctl[data-name="text1"] iframe');
    await explanation.locator('body', { hasText: 'Incorrect.  Your answer was:' }).waitFor();
    assert.match(await explanation.locator('body').textContent(), new RegExp(`QID:\\s*${qid} `));
    await shot(page, '32-review-explanation');
    await controlOf(answer, 'Closeb').click();
    await answer.waitFor({ state: 'detached' });
    await report.waitFor();
    await controlOf(report, 'whichq(1)').click();
    await settled(page);
    await shot(report, '30-score-report');

    // The history opens in a new tab of the same browser.
    const [tab] = await Promise.all([
      browser.context.waitForEvent('page'),
      controlOf(report, 'Command2').click(),
    ]);
    await tab.waitForLoadState();
    assert.match(decodeURIComponent(tab.url()), /history\.46000\.STUDENT\.htm/);
    await tab.locator('h2', { hasText: 'History Report for STUDENT' }).waitFor();
    assert.match(await tab.locator('body').textContent(), /Results:/);
    await shot(tab, '31-score-history');
    await tab.close();

    // The retake asks the questions just missed.
    await controlOf(report, 'cmd_retake').click();
    await windowOf(page, 'quest').waitFor();
    await report.waitFor({ state: 'detached' });
    await questionShown(page, 1);
    assert.equal(await windowOf(page, 'quest').locator('.title .caption').textContent(),
      `Practice Test for Pelma KWEL GUDAR - Question  1 of ${5 - right}`);
  });
});
