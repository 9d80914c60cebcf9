// SPDX-License-Identifier: GPL-3.0-or-later
// The page's worker: the WebAssembly module with the word list loaded,
// answering the page's questions one at a time so that the page never
// waits on a search or a fill. Every message carries an id that the answer
// repeats.
import createKroazer from './kroazer.mjs';
import { messageText, resultText, withBytes, withString } from './module_memory.mjs';
import { puzzleFunctions } from './puzzle_files.mjs';

let module = null;
let loadError = '';

async function load({ wasm, list }) {
  const started = performance.now();
  module = await createKroazer({
    wasmBinary: new Uint8Array(wasm),
    // The library's and the engine's own lines (a malformed pattern) are
    // answered through the messages, not the console.
    print: () => {},
    printErr: () => {},
  });
  const bytes = new Uint8Array(list);
  const count = withBytes(module, bytes, (address) => module._webLoad(address, bytes.length));
  if (count < 0) {
    loadError = 'unreadable';
    return { error: loadError };
  }
  const features = module._webFeatures();
  return { words: count, scores: (features & 1) !== 0, glosses: (features & 2) !== 0,
    ms: performance.now() - started };
}

function search({ pattern, options, minScore = 0, meaning = '' }) {
  const started = performance.now();
  const count = withString(module, pattern, (address) => withString(module, meaning, (meaningAddress) =>
    module._webSearch(address, options, minScore, meaningAddress)));
  const ms = performance.now() - started;
  if (count < 0)
    return { status: count, message: messageText(module), ms };
  return { count, text: resultText(module), ms };
}

function slotWords({ grid, row, column, down, joined }) {
  const count = withString(module, grid, (address) => module._webSlotWords(address, row, column, down ? 1 : 0, joined ? 1 : 0));
  if (count < 0)
    return { error: messageText(module) };
  return { count, text: resultText(module) };
}

function fill({ grid, seed, seconds, joined }, id) {
  module.onFillProgress = (line) => postMessage({ id, progress: line });
  const started = performance.now();
  const status = withString(module, grid, (address) => module._webFill(address, seed, seconds, joined ? 1 : 0));
  module.onFillProgress = null;
  return { status, text: resultText(module), message: messageText(module), ms: performance.now() - started };
}

// Puzzle files: { bytes, fileName, joined } -> { json }; { puzzle, format }
// -> { bytes } or { json } (an error); { puzzle, format } -> { json }.
const puzzleFiles = {
  puzzleRead: ({ bytes, fileName, joined }) => ({ json: puzzleFunctions(module).puzzleRead(bytes, fileName, joined) }),
  puzzleWrite: ({ puzzle, format }) => {
    const written = puzzleFunctions(module).puzzleWrite(puzzle, format);
    return typeof written === 'string' ? { json: written } : { bytes: written };
  },
  puzzleLosses: ({ puzzle, format }) => ({ json: puzzleFunctions(module).puzzleLosses(puzzle, format) }),
};

const handlers = { search, slotWords, fill, ...puzzleFiles };

self.onmessage = async (event) => {
  const { id, type } = event.data;
  try {
    if (type === 'load') {
      const answer = await load(event.data);
      postMessage({ id, ...answer });
      // The index of crossword lengths is made at once, after the answer:
      // a question asked meanwhile waits for it instead of making it.
      if (!answer.error)
        module._webWarm();
    } else if (!module || loadError) {
      postMessage({ id, error: 'not loaded' });
    } else {
      postMessage({ id, ...handlers[type](event.data, id) });
    }
  } catch (error) {
    postMessage({ id, error: String(error && error.message ? error.message : error) });
  }
};
