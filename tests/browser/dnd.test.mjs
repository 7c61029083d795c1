// The drag-and-drop program as a learner uses it: a match exercise solved by mouse, by
// keyboard alone and by touch, an ordered one by mouse and by keyboard, each at both screen
// sizes, reloaded halfway; Done writes the result the test grades and then the board takes
// no more moves (a list as it opened too); a tab whose task the test has left, or whose
// program has ended, says so (exercise_tab.mjs).
import assert from "node:assert/strict";
import { existsSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import path from "node:path";
import { describe } from "node:test";
import { BUILD, programInBrowserFor, shot, test } from "./program.mjs";
import { testEndsUnderTheTab } from "./exercise_tab.mjs";

// The RIP timers exercise of the GUDAR CD-ROM: each item and the target it belongs on.
const SOLUTION = [
  ["Update timer", "sends its full routing table"],
  ["Invalid timer", "marks the route unreachable"],
  ["Holddown timer", "accepts a worse route"],
  ["Flush timer", "removes the route from its routing table"],
];
const RIP = { exercise: "46000Q3", instruction: /^Drag each RIP timer .* runs out\.$/ };
// Two ordered exercises of the same CD-ROM: the troubleshooting steps and the boot sequence.
const STEPS = {
  exercise: "46000Q5",
  instruction: /^Drag the steps of a structured troubleshooting process into the correct order/,
};
const BOOT = {
  exercise: "46000Q6",
  instruction: /^Drag the steps of the router boot sequence into the order in which they happen\.$/,
};
const RESULT = path.join(BUILD, "out.ini");
const GONE =
  "The test has moved on from this task, so nothing more is saved here. You may close this tab.";

// The program on the exercise and a browser on its page, both closed when the test `t`
// ends, passed or failed; `files` go into the program's current folder.
async function openExercise(t, viewport, task = RIP, files = {}) {
  rmSync(RESULT, { force: true });
  const run = await programInBrowserFor(t, {
    commandLine: ["--exercise", task.exercise],
    files,
    viewport,
  });
  await run.page.waitForFunction(
    () => window.pvExercise && window.pvExercise.status === "ready",
  );
  return { ...run, task };
}

const tile = (page, text) => page.locator(".tile", { hasText: text });
const zone = (page, text) => page.locator(".zone", { hasText: text });

// Each zone's items as drawn, in order; an ordered exercise has one zone, its list.
const layout = (page) =>
  page.evaluate(() =>
    [...document.querySelectorAll(".zone")].map((z) =>
      [...z.querySelectorAll(".tile")].map((t) => t.textContent),
    ),
  );
const list = async (page) => (await layout(page))[0];
const held = (page) =>
  page.evaluate(() => document.querySelector(".tile.held")?.textContent ?? null);

// Waits until the list is drawn in this order.
async function listIs(page, order) {
  await page.waitForFunction(
    (want) =>
      JSON.stringify([...document.querySelectorAll(".tile")].map((t) => t.textContent)) ===
      JSON.stringify(want),
    order,
  );
}

async function center(locator) {
  const box = await locator.boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

// A point on the list's empty space, below its last item.
async function listEnd(page) {
  const box = await page.locator(".zone").boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height - 4 };
}

// Presses the mouse on `from` and lets go over `to` (a locator, or a point).
async function mouseDrag(page, from, to) {
  const a = await center(from);
  const b = to.x === undefined ? await center(to) : to;
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await page.mouse.move(b.x, b.y, { steps: 4 });
  await page.mouse.up();
}

// The browser's own input of the page, with a touch screen.
async function inputOf(run) {
  if (!run.cdp) {
    run.cdp = await run.browser.context.newCDPSession(run.page);
    await run.cdp.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 1 });
  }
  return run.cdp;
}

// A finger on `from` moved to `to` in steps through the browser's own touch input; it is
// lifted there, or the touch is cancelled ("cancel"), or held ("hold": the caller lifts it).
async function touchDrag(run, from, to, end = "lift") {
  const input = await inputOf(run);
  const a = await center(from);
  const b = await center(to);
  const touch = (type, touchPoints) => input.send("Input.dispatchTouchEvent", { type, touchPoints });
  await touch("touchStart", [a]);
  for (let step = 1; step <= 8; ++step)
    await touch("touchMove", [{ x: a.x + ((b.x - a.x) * step) / 8, y: a.y + ((b.y - a.y) * step) / 8 }]);
  if (end !== "hold") await touch(end === "cancel" ? "touchCancel" : "touchEnd", []);
  return () => touch("touchEnd", []);
}

// The same by pen.
async function penDrag(run, from, to) {
  const input = await inputOf(run);
  const a = await center(from);
  const b = await center(to);
  const pen = (type, { x, y }, buttons) =>
    input.send("Input.dispatchMouseEvent", {
      type, x, y, button: "left", buttons, clickCount: 1, pointerType: "pen",
    });
  await pen("mousePressed", a, 1);
  await pen("mouseMoved", { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 }, 1);
  await pen("mouseMoved", b, 1);
  await pen("mouseReleased", b, 0);
}

// Presses Tab until the focused element is the item tile or the zone (by its heading) or
// the button named; fails when a whole round of the page's stops does not reach it.
async function tabTo(page, what) {
  for (let presses = 0; presses < 60; ++presses) {
    await page.keyboard.press("Tab");
    const there = await page.evaluate(({ kind, text }) => {
      const el = document.activeElement;
      if (kind === "tile")
        return el.matches(".tile") && el.textContent === text;
      if (kind === "zone")
        return (
          el.matches(".zone") &&
          el.querySelector("h2").textContent.includes(text)
        );
      return el.id === text;
    }, what);
    if (there) return;
  }
  assert.fail(`Tab never reached the ${what.kind} "${what.text}"`);
}

// Waits until the program holds the board with `n` items out of the tray.
const holds = (page, n) => page.waitForFunction((k) => window.pvExercise.placement.filter((z) => z >= 0).length === k, n);

// Neither mouse nor keyboard moves anything on the board any more, and neither button
// can be pressed.
async function assertFrozen(page) {
  const before = await layout(page);
  const first = page.locator(".tile").first();
  const firstText = await first.textContent();
  await mouseDrag(page, first, page.locator(".zone").last());
  await tabTo(page, { kind: "tile", text: firstText });
  await page.keyboard.press("Space");
  await page.keyboard.press("Tab");
  await page.keyboard.press("Space");
  assert.equal(await held(page), null);
  assert.deepEqual(await layout(page), before);
  assert.equal(await page.isDisabled("#done"), true);
  assert.equal(await page.isDisabled("#reset"), true);
}

async function finish(run, name) {
  const { page } = run;
  await page.waitForFunction(() => window.pvExercise.status !== "ready");
  assert.equal(await page.textContent("#message"), "Your answer is saved. Return to the test and click Next.");
  await shot(page, name);
  await assertFrozen(page);
  const instruction = await page.textContent("#instruction");
  assert.match(instruction, run.task.instruction);
  assert.match(
    readFileSync(RESULT, "utf8"),
    /^\[exercise\]\r\nused=\d+\r\n\[Answer\]\r\nresult=Success\r\n$/,
  );
  assert.deepEqual(run.errors, []);
  await run.browser.close();
  await run.program.stop();
  rmSync(RESULT, { force: true });
}

for (const viewport of [
  { width: 1024, height: 768 },
  { width: 1280, height: 800 },
]) {
  const size = `${viewport.width}x${viewport.height}`;
  describe(`the drag-and-drop program at ${size}`, () => {
    test("solved by mouse, the tab reloaded halfway", async (t) => {
      const run = await openExercise(t, viewport);
      const { page } = run;
      for (const [item, target] of SOLUTION) {
        await tile(page, item).hover();
        await page.mouse.down();
        await zone(page, target).hover();
        await page.mouse.up();
        await zone(page, target).locator(".tile", { hasText: item }).waitFor();
        if (item !== SOLUTION[1][0]) continue;
        const before = await layout(page);
        await holds(page, 2);
        await page.reload();
        await page.waitForFunction(() => window.pvExercise?.status === "ready");
        assert.deepEqual(await layout(page), before);
      }
      await page.click("#done");
      await finish(run, `dnd-mouse-${size}`);
    });

    test("solved by keyboard alone", async (t) => {
      const run = await openExercise(t, viewport);
      const { page } = run;
      for (const [item, target] of SOLUTION) {
        await tabTo(page, { kind: "tile", text: item });
        await page.keyboard.press("Space");
        await tabTo(page, { kind: "zone", text: target });
        await page.keyboard.press("Enter");
        await zone(page, target).locator(".tile", { hasText: item }).waitFor();
      }
      await tabTo(page, { kind: "button", text: "done" });
      await page.keyboard.press("Enter");
      await finish(run, `dnd-keyboard-${size}`);
      assert.equal(existsSync(RESULT), false);
    });

    test("solved by touch, one item first put wrong by pen", async (t) => {
      const run = await openExercise(t, viewport);
      const { page } = run;
      const url = page.url();
      const [item, target] = SOLUTION[0];
      await penDrag(run, tile(page, item), zone(page, SOLUTION[1][1]));
      await zone(page, SOLUTION[1][1]).locator(".tile", { hasText: item }).waitFor();
      // A touch the browser takes back puts the item back where it was.
      await touchDrag(run, tile(page, item), zone(page, target), "cancel");
      await page.waitForFunction(() => !document.querySelector(".tile.held"));
      await zone(page, SOLUTION[1][1]).locator(".tile", { hasText: item }).waitFor();
      for (const [item, target] of SOLUTION) {
        const lift = await touchDrag(run, tile(page, item), zone(page, target), "hold");
        // Still held over its target: the browser neither scrolled nor took the touch back.
        assert.equal(await held(page), item);
        if (item === SOLUTION[2][0]) await shot(page, `dnd-touch-drag-${size}`);
        await lift();
        await zone(page, target).locator(".tile", { hasText: item }).waitFor();
        assert.equal(page.url(), url);
      }
      assert.equal(await page.evaluate(() => window.scrollY), 0);
      await page.click("#done");
      await finish(run, `dnd-touch-${size}`);
    });

    test("an ordered exercise solved by mouse", async (t) => {
      const run = await openExercise(t, viewport, STEPS);
      const { page } = run;
      const start = await list(page);
      assert.deepEqual(start, [...start].sort());
      // A press and release in place leaves the list as it was; so does a drop off the board.
      await tile(page, "Eliminate possible causes").click();
      await mouseDrag(page, tile(page, "Test the hypothesis"), page.locator("#instruction"));
      assert.deepEqual(await list(page), start);
      // An item dropped on another takes its place, moving down as up.
      await mouseDrag(page, tile(page, "Analyze the information"), tile(page, "Define the problem"));
      await listIs(page, ["Define the problem", "Analyze the information", ...start.slice(2)]);
      await mouseDrag(page, tile(page, "Gather information"), tile(page, "Analyze the information"));
      await listIs(page, ["Define the problem", "Gather information", "Analyze the information",
        "Eliminate possible causes", "Propose a hypothesis", "Solve the problem and document the solution",
        "Test the hypothesis"]);
      // One dropped on the list's empty space goes last.
      await mouseDrag(page, tile(page, "Solve the problem"), await listEnd(page));
      await listIs(page, ["Define the problem", "Gather information", "Analyze the information",
        "Eliminate possible causes", "Propose a hypothesis", "Test the hypothesis",
        "Solve the problem and document the solution"]);
      await page.click("#done");
      await finish(run, `dnd-order-mouse-${size}`);
    });

    test("an ordered exercise solved by keyboard alone", async (t) => {
      const run = await openExercise(t, viewport, BOOT);
      const { page } = run;
      const [boot, image, post, startup] = await list(page);
      assert.match(post, /^The power-on self-test/);
      const pick = async (item) => {
        await tabTo(page, { kind: "tile", text: item });
        await page.keyboard.press("Space");
        assert.equal(await held(page), item);
      };
      // Picked up and put down on itself, or let go by Escape, it stays where it was.
      await pick(post);
      await page.keyboard.press("Space");
      assert.equal(await held(page), null);
      await pick(post);
      await page.keyboard.press("Escape");
      assert.equal(await held(page), null);
      assert.equal(await page.evaluate(() => document.activeElement.textContent), post);
      assert.deepEqual(await list(page), [boot, image, post, startup]);
      // Put on another item it takes that item's place, up or down; on the list, it goes last.
      await pick(post);
      await tabTo(page, { kind: "tile", text: boot });
      await page.keyboard.press("Enter");
      await listIs(page, [post, boot, image, startup]);
      await pick(image);
      await tabTo(page, { kind: "zone", text: "Arrange in order" });
      await page.keyboard.press("Enter");
      await listIs(page, [post, boot, startup, image]);
      await pick(startup);
      await tabTo(page, { kind: "tile", text: image });
      await page.keyboard.press("Space");
      await listIs(page, [post, boot, image, startup]);
      await tabTo(page, { kind: "button", text: "done" });
      await page.keyboard.press("Enter");
      await finish(run, `dnd-order-keyboard-${size}`);
    });

    // The task leaves the screen: the hand-over file is removed (the next question), or
    // names another showing (the task presented again).
    const way = viewport.width === 1024 ? "removed" : "replaced";
    test(`a tab whose task has gone (its hand-over ${way}) says so and writes nothing`, async (t) => {
      const handOver = (token) => `[exercise]\r\ntask=dnd 46000Q3\r\ntoken=${token}\r\n`;
      const run = await openExercise(t, viewport, RIP, { "exercise.ini": handOver("abc") });
      const { page, program } = run;
      await mouseDrag(page, tile(page, SOLUTION[0][0]), zone(page, SOLUTION[0][1]));
      await zone(page, SOLUTION[0][1]).locator(".tile", { hasText: SOLUTION[0][0] }).waitFor();
      const file = path.join(program.home, "exercise.ini");
      if (way === "removed") rmSync(file);
      else writeFileSync(file, handOver("def"));
      await page.waitForFunction(() => window.pvExercise.status === "gone");
      assert.equal(await page.textContent("#message"), GONE);
      await shot(page, `dnd-gone-${size}`);
      await assertFrozen(page);
      assert.deepEqual(run.errors, []);
      // Ended now, the program still writes nothing.
      program.child.kill("SIGTERM");
      await program.exited;
      for (const folder of [BUILD, program.home])
        assert.equal(existsSync(path.join(folder, "out.ini")), false, folder);
    });
  });
}

test("Escape lets a held tile go, by keyboard and during a mouse drag", async (t) => {
  const run = await openExercise(t, { width: 1024, height: 768 });
  const { page } = run;
  const [item, target] = SOLUTION[1];
  await tabTo(page, { kind: "tile", text: item });
  await page.keyboard.press("Space");
  assert.equal(await held(page), item);
  await page.keyboard.press("Escape");
  assert.equal(await held(page), null);
  // A zone chosen afterwards takes nothing.
  await tabTo(page, { kind: "zone", text: target });
  await page.keyboard.press("Enter");
  const a = await center(tile(page, item));
  const b = await center(zone(page, target));
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await page.mouse.move(b.x, b.y, { steps: 4 });
  assert.equal(await held(page), item);
  await page.keyboard.press("Escape");
  assert.equal(await held(page), null);
  await page.mouse.up();
  const [tray, ...targets] = await layout(page);
  assert.ok(tray.includes(item));
  assert.deepEqual(targets.flat(), []);
  assert.deepEqual(run.errors, []);
});

test("an ordered list handed in as it opened is saved", async (t) => {
  const { page } = await openExercise(t, { width: 1024, height: 768 }, BOOT);
  await page.click("#done");
  await page.waitForFunction(() => window.pvExercise.status === "saved");
  // As it opens the list is never in order.
  assert.match(readFileSync(RESULT, "utf8"), /^\[exercise\]\r\nused=\d+\r\n\[Answer\]\r\nresult=Failure\r\n$/);
});

testEndsUnderTheTab({
  name: "drag-and-drop program",
  commandLine: ["--exercise", RIP.exercise],
  files: {},
  state: "pvExercise",
  what: "answer",
  async change(page, n) {
    await mouseDrag(page, tile(page, SOLUTION[n][0]), zone(page, SOLUTION[n][1]));
    await holds(page, n + 1);
  },
});
