// SPDX-License-Identifier: GPL-3.0-or-later
// Puzzle files through the WebAssembly module: .puz, .ipuz and the grid
// text read into a puzzle, and written back from one. A puzzle is
// {width, height, cells: [row by row: '#' a block, '' open, else the
// letters in capitals, 'CH' / "C'H" one cell], title, author, copyright,
// notes, clues: [{direction: 'across' | 'down', number, text}]}.
import { resultText, withBytes, withString } from './module_memory.mjs';

// The three functions for a loaded module:
// - puzzleRead(bytes, fileName, joined = false) -> JSON text:
//   {"ok":true,"format":"ipuz"|"puz"|"text","puzzle":P,"warnings":[{code,detail}]}
//   or {"ok":false,"error":code,"line"?,"offset"?,"field"?,"detail"}; the
//   grid text is read with ch and c'h as one cell each when joined.
// - puzzleWrite(puzzleJson, format) -> Uint8Array of the file, or an error
//   JSON text as above.
// - puzzleLosses(puzzleJson, format) -> JSON text of [{code, detail}]: what
//   the format cannot hold, to be said before writing (or an error JSON).
export function puzzleFunctions(module) {
  return {
    puzzleRead(bytes, fileName, joined = false) {
      const data = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
      withBytes(module, data, (address) => withString(module, fileName || '', (name) =>
        module._webPuzzleRead(address, data.length, name, joined ? 1 : 0)));
      return resultText(module);
    },
    puzzleWrite(puzzleJson, format) {
      const size = withString(module, puzzleJson, (json) => withString(module, format, (name) =>
        module._webPuzzleWrite(json, name)));
      if (size < 0)
        return resultText(module);
      return module.HEAPU8.slice(module._webResult(), module._webResult() + size);
    },
    puzzleLosses(puzzleJson, format) {
      withString(module, puzzleJson, (json) => withString(module, format, (name) =>
        module._webPuzzleLosses(json, name)));
      return resultText(module);
    },
  };
}
