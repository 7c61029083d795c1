// Windows at the sizes the desktop gives them: the test window maximised, by its button or
// a double-click on its title bar, shows a question page that fills it and restored the
// page of its normal size; a window on a page made smaller lies whole on it; a window shown
// has the focus on its first control; the study saver's photo keeps its proportions, whole
// on the screen.
import assert from 'node:assert/strict';
import { describe } from 'node:test';
import { QUEST_BUTTON, controlOf, programInBrowser, resizePage, settled, shot, test, windowOf } from './program.mjs';

const box = async (locator) => {
  const b = await locator.boundingBox();
  return { x: Math.round(b.x), y: Math.round(b.y), width: Math.round(b.width), height: Math.round(b.height) };
};
const within = (b, width, height) => b.x >= 0 && b.y >= 0 && b.x + b.width <= width && b.y + b.height <= height;

// From the start window to the first question of test 1.
async function startTest(page) {
  await controlOf(windowOf(page, 'Welcome'), 'Image4(0)').click();
  const setup = windowOf(page, 'pick_a_quiz');
  await setup.waitFor();
  await controlOf(setup, 'Command1').click();
  const quest = windowOf(page, 'quest');
  await quest.waitFor();
  await quest.frameLocator('.ctl[data-name="WebBrowser1"] iframe').locator('td[valign=top]').first().waitFor();
  await settled(page);
  return quest;
}

for (const [width, height] of [[1024, 768], [1280, 800], [1920, 1080]]) {
  describe(`the test window on a ${width} x ${height} page`, () => {
    const session = programInBrowser({ viewport: { width, height } });

    // What the question page leaves of the client area beside and above the panels.
    async function layout(quest) {
      const client = await box(quest.locator('.client'));
      const questionPage = await box(controlOf(quest, 'WebBrowser1').locator('iframe'));
      const right = await box(controlOf(quest, 'Frame1'));
      const bottom = await box(controlOf(quest, 'Frame2'));
      return {
        page: [questionPage.width, questionPage.height],
        spare: [client.width - right.width - questionPage.width, client.height - bottom.height - questionPage.height],
      };
    }

    test('maximised by its button or its title bar the question page fills it; restored it is as it was', async () => {
      const { page } = session;
      const quest = await startTest(page);
      const normalBox = await box(quest);
      const normal = await layout(quest);
      assert.deepEqual(normal.page, [621, 381]);
      const toggles = {
        button: () => quest.locator('.title button').nth(1).click(),
        'title bar': () => quest.locator('.title .caption').dblclick(),
      };
      for (const [how, toggle] of Object.entries(toggles)) {
        await toggle();
        await settled(page);
        assert.deepEqual(await box(quest), { x: 0, y: 0, width, height }, how);
        const maximised = await layout(quest);
        // The page grows with the window: what is left beside the panels is what the normal
        // window leaves (the designed margins), a few pixels.
        for (const k of [0, 1]) {
          assert.ok(Math.abs(maximised.spare[k] - normal.spare[k]) <= 2, `${how}: ${JSON.stringify({ normal, maximised })}`);
          assert.ok(maximised.spare[k] <= 14, `${how}: ${JSON.stringify(maximised)}`);
        }
        console.log(`${width} x ${height}, maximised by its ${how}: question page ${maximised.page.join(' x ')} px, ` +
          `${maximised.spare.join(' and ')} px of the client area beside and above the panels`);
        if (how === 'button') await shot(page, `sizes-${width}-test-window-maximised`);
        await toggle();
        await settled(page);
        assert.deepEqual(await box(quest), normalBox, how);
        assert.deepEqual((await layout(quest)).page, [621, 381], how);
      }
    });

    test('the page logged no error', () => {
      assert.deepEqual(session.errors, []);
    });
  });
}

// From the smaller sizes: the explanation window on a page made smaller.
for (const [width, height] of [[1024, 768], [1280, 800]]) {
  describe(`the explanation window on a ${width} x ${height} page made 800 x 600`, () => {
    const session = programInBrowser({ viewport: { width, height } });

    test('with the explanation open, a smaller page keeps the window whole and its Close button works', async () => {
      const { page } = session;
      const quest = await startTest(page);
      await controlOf(quest, QUEST_BUTTON.next).click();  // unanswered: wrong, explained
      const answer = windowOf(page, 'theanswer');
      await answer.waitFor();
      await answer.frameLocator('.ctl[data-name="text1"] iframe').locator('body', { hasText: 'QID:' }).waitFor();
      await settled(page);
      await shot(page, `sizes-${width}-explanation`);
      await resizePage(page, 800, 600);
      for (const w of [answer, quest]) assert.ok(within(await box(w), 800, 600), 'whole on the page');
      assert.deepEqual(await page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.scrollHeight]),
        [800, 600], 'the page does not scroll');
      const close = controlOf(answer, 'Closeb');
      const b = await box(close);
      assert.ok(within(b, 800, 600), `Close on the page: ${JSON.stringify(b)}`);
      const hit = await page.evaluate(([x, y]) => document.elementFromPoint(x, y)?.closest('.ctl')?.dataset.name,
        [b.x + b.width / 2, b.y + b.height / 2]);
      assert.equal(hit, 'Closeb');
      await shot(page, `sizes-${width}-explanation-on-800x600`);
      await page.mouse.click(b.x + b.width / 2, b.y + b.height / 2);
      await answer.waitFor({ state: 'detached' });
    });

    test('the page logged no error', () => {
      assert.deepEqual(session.errors, []);
    });
  });
}

for (const [width, height] of [[1024, 768], [1280, 800]]) {
  describe(`the flash cards on a ${width} x ${height} page`, () => {
    const session = programInBrowser({ viewport: { width, height } });

    test('opened, Enter acts on their first control without a Tab', async () => {
      const { page } = session;
      await controlOf(windowOf(page, 'Welcome'), 'Image4(0)').click();
      const setup = windowOf(page, 'pick_a_quiz');
      await setup.waitFor();
      await setup.locator('.tabs .tab', { hasText: 'Advanced Options' }).click();
      await controlOf(setup, 'cmd_flashcards').click();
      const notice = page.locator('.box[role="dialog"]');
      await notice.locator('button', { hasText: 'OK' }).click();
      const cards = windowOf(page, 'Security');
      const toggle = controlOf(cards, 'cmd_main');
      await toggle.filter({ hasText: 'Show Answer' }).waitFor();
      await settled(page);
      // The text box, first in tab order, hands the focus to the toggle.
      assert.equal(await page.evaluate(() => document.activeElement?.closest('.ctl')?.dataset.name), 'cmd_main');
      await shot(page, `sizes-${width}-flash-cards`);
      await page.keyboard.press('Enter');
      await toggle.filter({ hasText: 'Show Next Question' }).waitFor();
      assert.match(await controlOf(cards, 'text1').inputValue(), /Correct answer\(s\):/);
      assert.deepEqual(session.errors, []);
    });
  });
}

for (const [width, height] of [[1024, 768], [1280, 800], [1920, 1080]]) {
  describe(`the study saver on a ${width} x ${height} page`, () => {
    const session = programInBrowser({ commandLine: ['aaaa46000'], viewport: { width, height } });

    test('draws the product photo in its proportions, whole on the screen', async () => {
      const { page } = session;
      const photo = controlOf(windowOf(page, 'Security'), 'img_pb').locator('img');
      await photo.waitFor();
      await settled(page);
      const natural = await photo.evaluate(async (img) => {
        await img.decode();
        return [img.naturalWidth, img.naturalHeight];
      });
      // The panel drifts leftwards across the screen (its timer) and comes back in from the
      // right, so it is measured together with the photo: the photo lies in the panel's
      // corner, and the panel lies on the screen from top to bottom.
      const [drawn, panel] = await photo.evaluate((img) =>
        [img, img.closest('.ctl[data-name="Picture1"]')].map((n) => n.getBoundingClientRect().toJSON()));
      const ratio = (drawn.width / drawn.height) / (natural[0] / natural[1]);
      console.log(`${width} x ${height}: the photo of ${natural.join(' x ')} px drawn ` +
        `${drawn.width.toFixed(1)} x ${drawn.height.toFixed(1)} at (${drawn.x.toFixed(0)}, ${drawn.y.toFixed(0)})`);
      assert.ok(Math.abs(ratio - 1) < 0.01, `in proportion: ${ratio}`);
      assert.ok(drawn.width <= natural[0] && drawn.height <= natural[1], 'never enlarged');
      const seen = JSON.stringify({ drawn, panel });
      assert.ok(drawn.x === panel.x && drawn.y === panel.y && drawn.right <= panel.right && drawn.bottom <= panel.bottom,
        `in the panel's corner: ${seen}`);
      assert.ok(panel.y >= 0 && panel.bottom <= height && panel.width <= width, `the panel on the screen: ${seen}`);
      // The panel holds the focus, and shows no mark of it.
      const panelControl = controlOf(windowOf(page, 'Security'), 'Picture1');
      assert.ok(await panelControl.evaluate((n) => n.classList.contains('focus')));
      assert.equal(await panelControl.evaluate((n) => getComputedStyle(n, '::after').content), 'none');
      await shot(page, `sizes-${width}-saver`);
      assert.deepEqual(session.errors, []);
    });
  });
}
