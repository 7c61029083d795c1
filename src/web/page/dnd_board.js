// The exercise's board: a tray of items and the targets (or one list to arrange), where
// items move by pointer (mouse, touch or pen: press, move, release over a zone or a tile)
// or by keyboard (Space or Enter picks an item up, Tab or arrows go to a zone, Space or
// Enter drops it there). Escape, or a pointer the browser takes back, puts the held item
// back where it was. Once the work is finished the board takes no more moves.
const $ = (id) => document.getElementById(id);
const TRAY = -1;

export const board = {
  items: null, // [{id, text}] in the tray's order
  targets: [],
  ordered: false,
  where: new Map(), // match: item id -> target index or TRAY
  order: [], // order: item ids as arranged
  held: null,
  finished: false,
  moved: () => {}, // called after a drop
  // The board as the program holds it: as it opened, or as the learner left it.
  start(state) {
    this.items = state.items;
    this.targets = state.targets;
    this.ordered = state.kind === 'order';
    this.reset();
    if (this.ordered) this.order = [...state.placement];
    else state.placement.forEach((zone, id) => this.where.set(id, zone));
  },
  reset() {
    this.held = null;
    this.where = new Map(this.items.map((i) => [i.id, TRAY]));
    this.order = this.items.map((i) => i.id);
  },
  placement() {
    if (this.ordered) return [...this.order];
    return [...this.where.keys()].sort((a, b) => a - b).map((id) => this.where.get(id));
  },
  // Puts the held item on a zone (match); in the list (order) it takes the place of the
  // item it is dropped on, or goes last when dropped on the list's empty space.
  drop(zone, onto) {
    const id = this.held;
    this.held = null;
    if (id === null) return;
    if (!this.ordered) {
      this.where.set(id, zone);
    } else {
      const to = onto === undefined ? this.order.length - 1 : this.order.indexOf(onto);
      if (to < 0) return;
      this.order.splice(this.order.indexOf(id), 1);
      this.order.splice(to, 0, id);
    }
    this.moved();
  },
};

const text = (id) => board.items.find((i) => i.id === id).text;

function tile(id) {
  const t = document.createElement('div');
  t.className = 'tile' + (board.held === id ? ' held' : '');
  t.tabIndex = 0;
  t.setAttribute('role', 'button');
  t.setAttribute('aria-pressed', board.held === id ? 'true' : 'false');
  t.dataset.item = id;
  t.textContent = text(id);
  t.addEventListener('keydown', (e) => onTileKey(e, id));
  t.addEventListener('pointerdown', (e) => onPointerDown(e, id));
  return t;
}

function zone(index, title, ids) {
  const z = document.createElement('section');
  z.className = 'zone' + (board.held !== null ? ' armed' : '');
  z.tabIndex = 0;
  z.dataset.zone = index;
  z.setAttribute('aria-label', title);
  const h = document.createElement('h2');
  h.textContent = title;
  z.append(h, ...ids.map(tile));
  z.addEventListener('keydown', (e) => onZoneKey(e, index));
  return z;
}

// Draws the board, the focus kept on the item or zone that had it.
export function draw(focus) {
  const b = $('board');
  const zones = board.ordered
    ? [zone(0, 'Arrange in order', board.order)]
    : [
        zone(
          TRAY,
          'Items',
          board.items.map((i) => i.id).filter((id) => board.where.get(id) === TRAY),
        ),
        ...board.targets.map((t, n) =>
          zone(
            n,
            t,
            board.items.map((i) => i.id).filter((id) => board.where.get(id) === n),
          ),
        ),
      ];
  b.replaceChildren(...zones);
  if (focus) b.querySelector(focus)?.focus();
}

// The pointer dragging the held item, while one does. The board holds its capture, so the
// drag goes on wherever the pointer goes and ends on the board however it ends.
let dragging = null;

// Puts the held item back where it was, the focus on it.
function letGo() {
  dragging = null;
  const id = board.held;
  if (id === null) return;
  board.held = null;
  draw(`[data-item="${id}"]`);
}

// The work is finished: an item held or dragged goes back, and nothing moves any more.
export function finish() {
  board.finished = true;
  letGo();
}

const isPress = (e) => e.key === ' ' || e.key === 'Enter';

function onTileKey(e, id) {
  if (board.finished || !isPress(e)) return;
  e.preventDefault();
  e.stopPropagation();
  if (board.held !== null && board.ordered) board.drop(0, id);
  else if (board.held === null) board.held = id;
  else return;
  draw(`[data-item="${id}"]`);
}

function onZoneKey(e, index) {
  if (board.finished || board.held === null) return;
  const zones = [...document.querySelectorAll('.zone')];
  const at = zones.indexOf(e.currentTarget);
  if (isPress(e) && e.target === e.currentTarget) {
    e.preventDefault();
    const id = board.held;
    board.drop(index);
    draw(`[data-item="${id}"]`);
  } else if (e.key === 'ArrowRight' || e.key === 'ArrowDown') {
    e.preventDefault();
    zones[(at + 1) % zones.length].focus();
  } else if (e.key === 'ArrowLeft' || e.key === 'ArrowUp') {
    e.preventDefault();
    zones[(at + zones.length - 1) % zones.length].focus();
  }
}

function onPointerDown(e, id) {
  if (board.finished || dragging !== null || !e.isPrimary || e.button !== 0) return;
  e.preventDefault();
  $('board').setPointerCapture(e.pointerId);
  dragging = e.pointerId;
  board.held = id;
  draw();
}

function onPointerUp(e) {
  if (e.pointerId !== dragging) return;
  dragging = null;
  const id = board.held;
  if (id === null) return;
  const under = document.elementFromPoint(e.clientX, e.clientY);
  const z = under?.closest('.zone');
  const onto = under?.closest('.tile');
  if (z) board.drop(Number(z.dataset.zone), onto ? Number(onto.dataset.item) : undefined);
  board.held = null;
  draw(`[data-item="${id}"]`);
}

$('board').addEventListener('pointerup', onPointerUp);
$('board').addEventListener('pointercancel', (e) => e.pointerId === dragging && letGo());
document.addEventListener('keydown', (e) => {
  if (e.key !== 'Escape' || board.held === null) return;
  e.preventDefault();
  letGo();
});
