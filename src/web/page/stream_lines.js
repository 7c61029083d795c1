// Reading a streamed reply of the program: one JSON line per state, over one held response.

// Hands each line of the reply to `take` while it says to go on; a reply that is not
// streamed is one line without its end.
export async function readLines(response, take) {
  // Decoded as it is read, not through a stream of its own: a line is drawn a step sooner.
  const reader = response.body.getReader();
  const decoder = new TextDecoder();
  let held = '';
  for (;;) {
    const { value, done } = await reader.read();
    if (done) {
      held += decoder.decode();
      if (held.trim()) take(JSON.parse(held));
      return;
    }
    held += decoder.decode(value, { stream: true });
    for (let nl = held.indexOf('\n'); nl >= 0; nl = held.indexOf('\n')) {
      const line = held.slice(0, nl);
      held = held.slice(nl + 1);
      if (!take(JSON.parse(line))) {
        reader.cancel();
        return;
      }
    }
  }
}
