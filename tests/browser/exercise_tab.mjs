// Either exercise page under its program's end, one builder for both: a save that could
// not be written (a folder where each result file would go) leaves the tab usable, and the
// program's end, once the folders are mended, writes the work and the tab says so; a
// program killed leaves a tab that says it has ended. An ended tab offers nothing.
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, rmSync } from "node:fs";
import path from "node:path";
import { BUILD, programInBrowserFor, test } from "./program.mjs";

// `kind`: the page's name, command line and files, the name of its state on the window,
// what its messages call the work, and `change(page, n)`: the learner's n-th change, waited
// on until the program holds it.
export function testEndsUnderTheTab(kind) {
  for (const killed of [false, true])
    test(`the ${kind.name}'s tab ${killed ? "of a program killed" : "after a failed save and the program's end"}`, async (t) => {
      const { page, program } = await programInBrowserFor(t, {
        commandLine: kind.commandLine,
        files: kind.files,
        viewport: { width: 1024, height: 768 },
      });
      const statusIs = (want) => page.waitForFunction(([s, w]) => window[s]?.status === w, [kind.state, want]);
      const results = [path.join(BUILD, "out.ini"), path.join(program.home, "out.ini")];
      const mend = () => results.forEach((r) => rmSync(r, { recursive: true, force: true }));
      t.after(mend);
      await statusIs("ready");
      await kind.change(page, 0);
      if (!killed) {
        mend();
        results.forEach((r) => mkdirSync(r));
        await page.click("#done");
        await statusIs("unsaved");
        assert.match(await page.textContent("#message"), /could not be saved \(.+ Click Done to try again\.$/);
        await kind.change(page, 1);
        mend();
      }
      program.child.kill(killed ? "SIGKILL" : "SIGTERM");
      await statusIs("ended");
      const said = killed ? "What is on this page is not saved." : `Your ${kind.what} is saved. Return to the test and click Next.`;
      assert.equal(await page.textContent("#message"), "The program has ended. " + said);
      for (const control of await page.locator("button, input").all()) assert.equal(await control.isDisabled(), true);
      if (!killed) assert.match(readFileSync(results[0], "utf8"), /^\[exercise\]\r\nused=\d+\r\n\[/);
    });
}
