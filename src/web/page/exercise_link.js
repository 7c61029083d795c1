// What the exercise programs' pages share: the program's address (address.js),
// events sent in order, the state drawn as the program publishes it, and what the page
// sends as its tab closes.
import { q } from './address.js';
import { readLines } from './stream_lines.js';

export const $ = (id) => document.getElementById(id);

// Whether the tab takes the learner's work: it is ready, or its last save wrote nothing
// and Done, closing the tab or the program's end tries again.
export const isOpen = (state) => state?.status === 'ready' || state?.status === 'unsaved';

let queue = Promise.resolve();
let last = null; // the state drawn last

const post = (event, keepalive = false) =>
  fetch(q('/api/input'), {
    method: 'POST',
    keepalive,
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(event),
  });

// Events go one after the other, in the order they were made.
export function send(event) {
  queue = queue.then(() => post(event)).catch(() => {});
  return queue;
}

// Sends what `closing` gives as the tab closes (or only reloads) while it is open, so the
// program keeps the work.
export function onClose(closing) {
  addEventListener('pagehide', () => {
    if (isOpen(last)) post(closing(), true).catch(() => {});
  });
}

// The program has gone without saying so (killed): the page says it has ended, and whether
// the work was saved as far as it knows.
function endedWithoutWord(state) {
  const saved = state.status === 'saved' || state.status === 'gone';
  const said = saved ? state.message : 'What is on this page is not saved.';
  return { ...state, status: 'ended', message: 'The program has ended. ' + said };
}

// Hands each state the program publishes to `show` with its version, until the program
// ends. The poll is streamed and held open, as the main page's is: while one is held the
// program knows its tab lives, so an idle tab sends nothing more.
export async function run(show) {
  let version = 0;
  let ended = false;
  const take = (reply) => {
    if (reply.state && reply.version !== version) {
      version = reply.version;
      last = reply.state;
      show(reply.state, version);
    }
    ended = ended || reply.ended;
    return !ended;
  };
  while (!ended) {
    try {
      const r = await fetch(q('/api/state?stream=1&after=' + version), { cache: 'no-store' });
      if (!r.ok) break;
      await readLines(r, take);
    } catch {
      break; // the program has ended
    }
  }
  if (last && last.status !== 'ended' && last.status !== 'error') {
    last = endedWithoutWord(last);
    show(last, version);
  }
}
