// The drag-and-drop exercise program's page: draws the exercise the program serves, lets
// the learner place its items by mouse, touch, pen or keyboard, and sends the board as it
// changes (the program holds it, so a reloaded page shows it as it was) and at Done.
import { board, draw, finish } from './dnd_board.js';
import { $, isOpen, onClose, run, send } from './exercise_link.js';

// The board as the program last heard it, so a move that changed nothing sends nothing.
let sent = '';

function show(state) {
  window.pvExercise = state;
  $('message').textContent = state.message || '';
  document.body.classList.toggle('error', state.status === 'error');
  if (state.status === 'error') return;
  if (!board.items) {
    $('instruction').textContent = state.instruction;
    board.start(state);
    sent = JSON.stringify(board.placement());
    draw();
  }
  // Saved, gone or ended: the work is over and Reset cannot reopen it.
  const finished = !isOpen(state);
  if (finished) finish();
  $('done').disabled = finished;
  $('reset').disabled = finished;
  document.body.classList.toggle('finished', finished);
}

board.moved = () => {
  const placement = board.placement();
  if (JSON.stringify(placement) === sent) return;
  sent = JSON.stringify(placement);
  send({ type: 'place', placement });
};

$('reset').addEventListener('click', () => {
  board.reset();
  board.moved();
  draw();
});
$('done').addEventListener('click', () => send({ type: 'done', placement: board.placement() }));
onClose(() => ({ type: 'close', placement: board.placement() }));
run(show);
