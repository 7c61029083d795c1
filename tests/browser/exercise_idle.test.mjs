// The program's page and the exercise programs' pages left alone, side by side for the same
// two minutes: what each sends and receives, counted from the browser's own record of its
// network traffic (a request's line, headers as sent and body; a response's headers and
// bytes as they arrived). An idle page only holds its state poll open, and the program
// still hears it when the learner comes back.
import assert from "node:assert/strict";
import {
  closedAfter,
  controlOf,
  errorsOf,
  openBrowser,
  settled,
  startProgram,
  test,
  TEST_LIMIT_MS,
  windowOf,
} from "./program.mjs";

const IDLE_MS = 120000;
const MAX_BYTES_PER_MINUTE = 1024;

// The program's windows, the drag-and-drop program and the router simulator, each with
// what it shows when ready and a first step a learner takes on coming back, answered by
// the program.
const PAGES = [
  {
    name: "the program's windows",
    commandLine: ["46000"],
    files: {},
    async ready(page) {
      await windowOf(page, "Welcome").waitFor();
      await settled(page);
    },
    async comeBack(page) {
      await controlOf(windowOf(page, "Welcome"), "Image4(0)").click();
      await windowOf(page, "pick_a_quiz").waitFor();
      await settled(page);
    },
  },
  {
    name: "drag and drop",
    commandLine: ["--exercise", "46000Q3"],
    files: {},
    ready: (page) => page.waitForFunction(() => window.pvExercise?.status === "ready"),
    async comeBack(page) {
      await page.click("#done");
      await page.waitForFunction(() => window.pvExercise.message.startsWith("Place the items first"));
    },
  },
  {
    name: "router simulator",
    commandLine: ["--simulator", "3550"],
    files: { "sim.txt": "Create VLAN 10.\r\n", "sim_showme.txt": "Switch>enable\r\nSwitch#\r\n" },
    ready: (page) => page.waitForFunction(() => window.pvSim?.status === "ready"),
    async comeBack(page) {
      await page.keyboard.type("enable");
      await page.keyboard.press("Enter");
      await page.waitForFunction(() => window.pvSim.prompt === "Switch#");
    },
  },
];

// Counts the page's traffic from now on; `stop` gives the totals and the paths asked for.
async function countTraffic(context, page) {
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  const sent = new Map(); // request id -> bytes
  const paths = [];
  let received = 0;
  let counting = true;
  const add = (id, bytes) => sent.set(id, (sent.get(id) ?? 0) + bytes);
  const asked = new Set();
  cdp.on("Network.requestWillBeSent", ({ requestId, request }) => {
    if (!counting) return;
    asked.add(requestId);
    const url = new URL(request.url);
    paths.push(url.pathname);
    add(requestId, Buffer.byteLength(`${request.method} ${url.pathname}${url.search} HTTP/1.1\r\n`));
    if (request.postData) add(requestId, Buffer.byteLength(request.postData));
  });
  // The headers as sent, which may be reported before or after the request itself.
  cdp.on("Network.requestWillBeSentExtraInfo", ({ requestId, headers }) => {
    const lines = Object.entries(headers).map(([name, value]) => `${name}: ${value}\r\n`);
    add(requestId, Buffer.byteLength(lines.join("") + "\r\n"));
  });
  cdp.on("Network.responseReceivedExtraInfo", ({ headersText }) => {
    if (counting) received += Buffer.byteLength(headersText ?? "");
  });
  cdp.on("Network.dataReceived", ({ dataLength, encodedDataLength }) => {
    if (counting) received += Math.max(dataLength, encodedDataLength);
  });
  return {
    stop() {
      counting = false;
      const bytes = [...sent].filter(([id]) => asked.has(id)).reduce((n, [, b]) => n + b, 0);
      return { sent: bytes, received, paths };
    },
  };
}

test(
  "an idle page sends and receives under 1 KB a minute",
  async (t) => {
    const browser = await openBrowser({ width: 1024, height: 768 });
    closedAfter(t, browser);
    const runs = [];
    for (const p of PAGES) {
      const program = await startProgram(p.commandLine, p.files);
      closedAfter(t, program);
      const page = runs.length === 0 ? browser.page : await browser.context.newPage();
      const errors = errorsOf(page);
      await page.goto(program.url);
      await p.ready(page);
      runs.push({ ...p, program, page, errors });
    }
    for (const run of runs) run.traffic = await countTraffic(browser.context, run.page);
    await new Promise((resolve) => setTimeout(resolve, IDLE_MS));
    for (const run of runs) {
      const { sent, received, paths } = run.traffic.stop();
      const minutes = IDLE_MS / 60000;
      t.diagnostic(`${run.name}: ${paths.length} requests, ${sent} bytes sent and ${received} received ` +
        `in ${minutes} minutes`);
      assert.ok(sent / minutes < MAX_BYTES_PER_MINUTE, `${run.name} sent ${sent} bytes`);
      assert.ok(received / minutes < MAX_BYTES_PER_MINUTE, `${run.name} received ${received} bytes`);
      assert.deepEqual([...new Set(paths)], paths.length ? ["/api/state"] : [], run.name);
      assert.equal(run.program.child.exitCode, null, `${run.name}'s program ended`);
      await run.page.bringToFront();
      await run.comeBack(run.page);
      assert.deepEqual(run.errors, [], run.name);
    }
  },
  IDLE_MS + TEST_LIMIT_MS,
);
