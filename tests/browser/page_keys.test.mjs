// The keyboard into the question pages and the modal windows, a start-up that asks before
// it shows the start window, and windows kept on a page that gets smaller, at the page
// sizes people use.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { describe } from "node:test";
import {
  QUESTION_PAGE,
  QUEST_BUTTON,
  controlOf,
  focusOf,
  keyTo,
  modelOf,
  press,
  programInBrowser,
  programInBrowserFor,
  questionFrame,
  questionShown,
  resizePage,
  settled,
  shot,
  startChapter,
  test,
  windowOf,
} from "./program.mjs";

// The answers of the GUDAR CD-ROM bank's chapter 17, in bank order.
function chapter17() {
  const text = readFileSync(
    new URL("../../banks/gudar/velto.txt", import.meta.url),
    "utf8",
  );
  const records = [];
  let r = null;
  for (const line of text.split("\n")) {
    const m = line.match(/^(\S+)(?: (.*))?$/);
    if (!m) continue;
    const [, key, value = ""] = m;
    if (key === "record")
      r = { type: "", category: 0, answers: [], correct: [] };
    if (key === "record") records.push(r);
    else if (r && key === "type") r.type = value;
    else if (r && key === "category") r.category = Number(value);
    else if (r && key.startsWith("answer")) {
      if (key === "answer*") r.correct.push(r.answers.length);
      r.answers.push(value.replace(/\\s/g, " "));
    }
  }
  return records.filter((x) => x.category === 17);
}

// The fields of the test window's question page, and the one with the page's focus.
const pageFocus = (page) =>
  page.evaluate((sel) => {
    const doc = document.querySelector(sel).contentDocument;
    const a = doc.activeElement;
    const inputs = [...doc.querySelectorAll("input:not([type=hidden])")].filter(
      (n) => n.getClientRects().length,
    );
    return {
      frame: document.activeElement === document.querySelector(sel),
      at: inputs.indexOf(a),
      type: a.type,
    };
  }, QUESTION_PAGE);

for (const [width, height] of [
  [1024, 768],
  [1280, 800],
]) {
  describe(`the keyboard into pages and modal windows on a ${width} x ${height} page`, () => {
    const run = programInBrowser({ viewport: { width, height } });

    test("a whole test by the keyboard alone, the explanation window closed by Enter", async () => {
      const { page } = run;
      // The quiz is chosen with the mouse; the test is taken with the keys.
      const quest = await startChapter(page, "Chapter 17 IPv6");

      const frame = questionFrame(page);
      // The page's answers in its order, by the text that follows each input.
      const shownAnswers = () =>
        frame
          .locator("input[type=radio], input[type=checkbox]")
          .evaluateAll((inputs) =>
            inputs.map((i) =>
              (i.nextSibling?.textContent || "").replace(/^[A-F]\.\t/, ""),
            ),
          );
      const isRight = (r, text) => r.correct.some((a) => r.answers[a] === text);
      const records = chapter17();
      let wrong = false;
      for (const [k, r] of records.entries()) {
        await questionShown(page, k + 1);
        // Tab reaches the page: its first stop takes the focus.
        await keyTo(page, "quest", "WebBrowser1");
        const entered = await pageFocus(page);
        assert.ok(entered.frame && entered.at === 0, JSON.stringify(entered));
        if (r.type === "fill_in_the_blank") {
          assert.equal(entered.type, "text");
          await page.keyboard.type(r.answers[0]);
          assert.equal(
            await frame.locator("input[name=txt_fill]").inputValue(),
            r.answers[0],
          );
        } else if (r.type === "multi_answer") {
          // Each check box is a stop; Space marks it.
          const shown = await shownAnswers();
          for (const [a, text] of shown.entries()) {
            if (a > 0) await page.keyboard.press("Tab");
            assert.equal((await pageFocus(page)).at, a);
            if (isRight(r, text)) await page.keyboard.press("Space");
          }
        } else {
          // The option group is one stop: the arrows move and set, Space sets the first.
          const choose = (await shownAnswers()).findIndex(
            (text) => isRight(r, text) === wrong,
          );
          wrong = true;
          if (choose === 0) await page.keyboard.press("Space");
          for (let a = 0; a < choose; a++)
            await page.keyboard.press("ArrowDown");
          await frame.locator("input[type=radio]:checked").waitFor();
          assert.equal(
            await frame.locator("input[type=radio]").nth(choose).isChecked(),
            true,
          );
          // Shift+Tab from the group goes back out of the page, Tab comes in again.
          await keyTo(page, "quest", "WebBrowser1", "Shift+Tab");
          assert.notEqual(await focusOf(page, "quest"), "");
        }
        if (k === 0) {
          // The panels' edges are drawn whole, over the labels they hold.
          const edges = await quest.evaluate((w) => {
            const client = w.querySelector(".client").getBoundingClientRect();
            return [...w.querySelectorAll(".ctl.frame > .edge")].map((e) => {
              const r = e.getBoundingClientRect();
              const z = Number(getComputedStyle(e).zIndex);
              const over = [...e.parentNode.children].filter(
                (n) => n.matches(".ctl") && Number(n.style.zIndex) >= z,
              );
              return (
                r.right <= client.right + 0.5 &&
                r.bottom <= client.bottom + 0.5 &&
                over.length === 0
              );
            });
          });
          assert.deepEqual(edges, [true, true]);
          await shot(quest, `page-keys-${width}-01-question-by-keys`);
        }
        // Past the page's last stop Tab goes on to the window's controls.
        await keyTo(page, "quest", QUEST_BUTTON.next);
        await press(page, "Enter");
        const answer = windowOf(page, "theanswer");
        if (
          r.type === "single_answer" &&
          k === records.findIndex((x) => x.type === "single_answer")
        ) {
          // The first single-answer question was answered wrong: its explanation holds the focus.
          await answer.waitFor();
          await settled(page);
          assert.equal(await focusOf(page, "theanswer"), "Closeb");
          const close = controlOf(answer, "Closeb");
          // The focus mark shows: a dotted outline inside the button.
          assert.deepEqual(
            await close.evaluate((n) => [
              document.activeElement === n,
              getComputedStyle(n).outlineStyle,
            ]),
            [true, "dotted"],
          );
          await shot(page, `page-keys-${width}-02-explanation-focused`);
          // Keys meant for the test window behind do nothing while it is open.
          await page.keyboard.press("Escape");
          await settled(page);
          assert.ok(await answer.isVisible());
          await press(page, "Enter");
          await answer.waitFor({ state: "detached" });
        }
      }
      await windowOf(page, "finalscore").waitFor();
      const score = await page.evaluate(() =>
        window
          .pvState()
          .windows.find((w) => w.name === "finalscore")
          .controls.map((c) => c.caption)
          .join(" | "),
      );
      assert.match(score, /\b4\b/);
    });
  });
}

// The learner's replies in the question page, by the mouse and by the keyboard alone: the
// keys act in the page (a blank types a blank, Space sets or clears the box it is on or
// scrolls, Enter moves nothing on), the window keeps its own (Alt+N presses Next, F10 opens
// the menus), and only Next has the reply graded, whole. Chapter 8 of the CD-ROM bank, in
// bank order, every grade shown in the explanation window.
const REPLIES = [
  // [the question's kind, the reply (the answers marked, or the text typed), its grade as
  // the explanation shows it]
  ["single answer", ["show flash"], "Correct."],
  [
    "fill-in",
    "copy running-config startup-config",
    "Incorrect.  Your answer was: copy running-config startup-config<br>",
  ],
  [
    "multi answer",
    ["show startup-config", "more nvram:startup-config"],
    "Correct.",
  ],
  ["fill-in", "0x2102", "Correct."],
  ["exercise task", null, "Correct order:"], // not launched: wrong, no result line
  ["single answer", ["copy tftp running-config"], "Correct."],
];

// The marks of the test window's page as the engine has them.
const engineMarks = async (page) =>
  (await modelOf(page, "quest", "WebBrowser1")).document.fields
    .filter((f) => f.type !== "button")
    .map((f) => (f.type === "text" ? f.value : f.checked));

// Marks the answers `right` by the mouse (a wrong one clicked first and Space pressed on it,
// which leaves a radio button set and clears a check box) or by the keys (Space on each,
// twice on a wrong check box).
async function markAnswers(page, frame, right, mouse) {
  const inputs = frame.locator("input[type=radio], input[type=checkbox]");
  const shown = await inputs.evaluateAll((all) =>
    all.map((i) => i.nextSibling.textContent.replace(/^[A-F]\.\t/, "")),
  );
  const radio = (await inputs.first().getAttribute("type")) === "radio";
  const wrong = shown.findIndex((text) => !right.includes(text));
  if (mouse) {
    for (const a of [wrong, ...right.map((text) => shown.indexOf(text))]) {
      await inputs.nth(a).click();
      if (radio || a === wrong) await page.keyboard.press("Space");
    }
  } else {
    for (const [a, text] of shown.entries()) {
      if (a > 0) await page.keyboard.press(radio ? "ArrowDown" : "Tab");
      if (right.includes(text) || a === wrong)
        await page.keyboard.press("Space");
      if (!radio && a === wrong) await page.keyboard.press("Space");
      if (radio && right.includes(text)) break;
    }
  }
  return shown.map((text) => right.includes(text));
}

// Types the reply into the fill-in box one key at a time, Enter after it; by the keys the
// menus are opened and closed on the way.
async function typeReply(page, frame, reply, mouse) {
  if (mouse) await frame.locator("input[name=txt_fill]").click();
  const [first, ...rest] = reply.split(" ");
  await page.keyboard.type(first);
  if (!mouse && rest.length) {
    await press(page, "F10");
    assert.ok((await modelOf(page, "quest")).openMenus.length > 0);
    await press(page, "Escape");
    assert.equal((await modelOf(page, "quest")).openMenus.length, 0);
  }
  await page.keyboard.type(rest.map((word) => " " + word).join(""));
  await page.keyboard.press("Enter");
  return [reply];
}

for (const [width, height] of [
  [1024, 768],
  [1280, 800],
]) {
  for (const mouse of [true, false]) {
    const how = mouse ? "mouse" : "keys";
    test(`replies in the page by the ${how} at ${width} x ${height} are graded whole, and only Next moves on`, async (t) => {
      const { page } = await programInBrowserFor(t, { viewport: { width, height } });
      const quest = await startChapter(page, "Chapter 8 Managing", {
        answer_when_right: true,
      });
      const frame = questionFrame(page);
      let right = 0;
      for (const [k, [kind, reply, grade]] of REPLIES.entries()) {
        await questionShown(page, k + 1);
        // The score of the replies graded so far.
        const score = (await modelOf(page, "quest", "score")).caption;
        assert.equal(score.replace(/\s/g, ""), k ? `${right}/${k}` : "", kind);
        if (!mouse) await keyTo(page, "quest", "WebBrowser1");
        let marks = [];
        if (kind === "fill-in")
          marks = await typeReply(page, frame, reply, mouse);
        else if (reply) marks = await markAnswers(page, frame, reply, mouse);
        else {
          // A task's page: Space scrolls it, Enter does nothing.
          if (mouse) await frame.locator("td[valign=top]").first().click();
          await page.keyboard.press("Space");
          await page.keyboard.press("Enter");
        }
        await settled(page);
        assert.deepEqual(await engineMarks(page), marks, kind);
        // Next alone grades the reply, which shows the explanation.
        assert.equal(await modelOf(page, "theanswer"), undefined, kind);
        await shot(quest, `page-keys-${width}-replies-${how}-${k + 1}`);
        if (mouse) await controlOf(quest, QUEST_BUTTON.next).click();
        else await page.keyboard.press("Alt+n");
        const answer = windowOf(page, "theanswer");
        await answer.waitFor();
        const explanation = (await modelOf(page, "theanswer", "text1")).document;
        assert.ok(explanation.html.includes(grade), kind);
        if (grade.startsWith("Correct.")) right += 1;
        if (k === 1)
          await shot(page, `page-keys-${width}-replies-${how}-explanation`);
        if (mouse) await controlOf(answer, "Closeb").click();
        else await press(page, "Enter");
        await answer.waitFor({ state: "detached" });
      }
      await windowOf(page, "finalscore").waitFor();
    });
  }
}

// What each way of naming no product asks before the start window shows.
for (const [what, commandLine] of [
  ["an unknown product code", ["99999"]],
  ["no product code", []],
]) {
  test(`${what} reaches the start window once its boxes are answered`, async (t) => {
    const { page } = await programInBrowserFor(t, {
      commandLine,
      viewport: { width: 1024, height: 768 },
    });
    const box = page.locator('.box[role="dialog"]');
    const welcome = windowOf(page, "Welcome");
    const answered = [];
    for (let k = 0; k < 6; k++) {
      await Promise.race([box.waitFor(), welcome.waitFor()]);
      if (await welcome.isVisible()) break;
      answered.push(await box.locator(".text").textContent());
      await page.locator(".box button.default:focus").waitFor();
      const shown = await page.evaluate(() => window.pvState().boxes[0].box);
      await page.keyboard.press("Enter");
      await page.waitForFunction(
        (n) => !window.pvState().boxes.some((b) => b.box === n),
        shown,
      );
    }
    await welcome.waitFor();
    assert.ok(answered.length >= 1, "a box asked first");
    await shot(
      page,
      `page-keys-start-${commandLine.length ? "unknown" : "none"}`,
    );
  });
}

// The page made smaller: every window's title bar stays on it, and the study saver covers
// the new size.
const titleBarsOnPage = (page) =>
  page.evaluate(() =>
    [...document.querySelectorAll(".win")].flatMap((w) => {
      const t = w.querySelector(".title");
      if (!t || t.hidden || w.classList.contains("minimized")) return [];
      const r = t.getBoundingClientRect();
      const on =
        r.top >= 0 &&
        r.bottom <= window.innerHeight &&
        r.right >= 32 &&
        r.left <= window.innerWidth - 32;
      return on
        ? []
        : [`${w.dataset.name} ${r.left},${r.top},${r.right},${r.bottom}`];
    }),
  );

test("a page made smaller keeps every title bar on it", async (t) => {
  const { page } = await programInBrowserFor(t, {
    viewport: { width: 1280, height: 800 },
  });
  await controlOf(windowOf(page, "Welcome"), "Image4(0)").click();
  const setup = windowOf(page, "pick_a_quiz");
  await setup.waitFor();
  // Dragged towards the bottom right corner, then the page shrinks twice.
  const bar = await setup.locator(".title").boundingBox();
  await page.mouse.move(bar.x + 60, bar.y + 5);
  await page.mouse.down();
  await page.mouse.move(1200, 760, { steps: 4 });
  await page.mouse.up();
  await settled(page);
  for (const [w, h] of [
    [1024, 768],
    [640, 480],
  ]) {
    await resizePage(page, w, h);
    assert.deepEqual(await titleBarsOnPage(page), [], `${w} x ${h}`);
  }
  await shot(page, "page-keys-shrunk");
});

test("the study saver follows the page size", async (t) => {
  const { page } = await programInBrowserFor(t, {
    commandLine: ["aaaa46000"],
    viewport: { width: 1280, height: 800 },
  });
  const saver = windowOf(page, "Security");
  await saver.waitFor();
  await settled(page);
  await resizePage(page, 1024, 768);
  await page.waitForFunction(() => {
    const w = window.pvState().windows.find((x) => x.name === "Security");
    return w.width === 1024 * 15 && w.height === 768 * 15;
  });
  const box = await saver.boundingBox();
  assert.deepEqual(
    [Math.round(box.width), Math.round(box.height)],
    [1024, 768],
  );
  const logo = await controlOf(saver, "Picture1").boundingBox();
  assert.ok(
    logo.y + logo.height <= 768 && logo.y + logo.height > 700,
    `logo at ${logo.y}`,
  );
});
