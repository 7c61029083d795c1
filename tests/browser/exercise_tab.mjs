// What either exercise page shows of its program, one table for both pages: a save that
// could not be written (a folder where each result file would go) leaves the tab usable and
// is tried again, once the folders are mended, by Done, by the tab reloading and by the
// program's end; a program ended under its open tab, told to or killed, leaves a tab that
// says so and offers nothing.
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, rmSync } from "node:fs";
import path from "node:path";
import { BUILD, closedAfter, openBrowser, startProgram, test } from "./program.mjs";

const SAVED = (what) => `Your ${what} is saved. Return to the test and click Next.`;

const statusIs = (page, kind, status) =>
  page.waitForFunction(([name, want]) => window[name]?.status === want, [kind.state, status]);

// Every button and field of the page is disabled, and the page's own check passes.
async function assertOffersNothing(page, kind) {
  for (const control of await page.locator("button, input").all())
    assert.equal(await control.isDisabled(), true, await control.evaluate((e) => e.id));
  await kind.frozen?.(page);
}

// The rows: how the save fails (or not), what the learner does then, what the tab says.
const ROWS = [
  { end: "Done", failFirst: true, status: "saved", message: SAVED },
  { end: "a reload", failFirst: true, status: "ready", message: () => "" },
  { end: "the program's end", failFirst: true, status: "ended", message: (w) => "The program has ended. " + SAVED(w) },
  {
    end: "the program killed",
    failFirst: false,
    status: "ended",
    message: () => "The program has ended. What is on this page is not saved.",
  },
];

// `kind`: the page's name, command line and files, the name of its state on the window,
// what its messages call the work, `change(page, n)` (the learner's n-th change, waited on
// until the program holds it) and, optionally, `frozen(page)` (nothing moves any more).
export function testEndsAndRetries(kind) {
  for (const row of ROWS) {
    const how = row.failFirst ? `a failed save tried again by ${row.end}` : row.end;
    test(`the ${kind.name}'s tab: ${how}`, async (t) => {
      const program = await startProgram(kind.commandLine, kind.files);
      closedAfter(t, program);
      const browser = await openBrowser({ width: 1024, height: 768 });
      closedAfter(t, browser);
      const { page } = browser;
      const errors = [];
      page.on("pageerror", (e) => errors.push(String(e)));
      // Where the result would go: the program folder, else the current folder.
      const results = [path.join(BUILD, "out.ini"), path.join(program.home, "out.ini")];
      const mend = () => results.forEach((r) => rmSync(r, { recursive: true, force: true }));
      t.after(mend);
      mend();
      await page.goto(program.url);
      await statusIs(page, kind, "ready");
      await kind.change(page, 0);
      if (row.failFirst) {
        results.forEach((r) => mkdirSync(r));
        await page.click("#done");
        await statusIs(page, kind, "unsaved");
        assert.match(
          await page.textContent("#message"),
          new RegExp(
            `^Your ${kind.what} could not be saved \\(.+\\): neither the program folder nor the ` +
              "current folder can be written\\. Click Done to try again\\.$",
          ),
        );
        await kind.change(page, 1); // the tab still takes the learner's work
        mend();
      }
      if (row.end === "Done") await page.click("#done");
      else if (row.end === "a reload") await page.reload();
      else program.child.kill(row.failFirst ? "SIGTERM" : "SIGKILL");
      await statusIs(page, kind, row.status);
      assert.equal(await page.textContent("#message"), row.message(kind.what));
      if (row.status !== "ready") await assertOffersNothing(page, kind);
      if (row.failFirst) assert.match(readFileSync(results[0], "utf8"), /\[exercise\]\r\nused=\d+\r\n$/);
      assert.deepEqual(errors, []);
    });
  }
}
