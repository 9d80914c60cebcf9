// SPDX-License-Identifier: GPL-3.0-or-later
// The page's puzzle files through the WebAssembly module: .ipuz, .puz and
// the grid text read, written and read back, bad files refused with their
// codes, and what a format cannot hold said before writing.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';

import { puzzleFunctions } from '../puzzle_files.mjs';
import { loadModule } from './support.mjs';

let files;

before(async () => {
  files = puzzleFunctions((await loadModule()).module);
});

const sample = {
  width: 3, height: 3,
  cells: ['K', 'A', 'T', 'A', '#', 'O', 'B', 'O', "C'H"],
  title: 'Kroaz-ger', author: 'Anna', copyright: '© 2026', notes: 'Evit ar vugale.',
  clues: [
    { direction: 'across', number: 1, text: 'Kazh, hep z' },
    { direction: 'across', number: 3, text: 'Boñ' },
    { direction: 'down', number: 1, text: 'Kab' },
    { direction: 'down', number: 2, text: 'Toc’h' },
  ],
};

function readBack(bytes, name, joined = false) {
  return JSON.parse(files.puzzleRead(bytes, name, joined));
}

describe('puzzle files', () => {
  test('ipuz keeps everything; puz all it holds; text the grid', () => {
    const json = JSON.stringify(sample);
    const ipuz = files.puzzleWrite(json, 'ipuz');
    assert.ok(ipuz instanceof Uint8Array);
    const fromIpuz = readBack(ipuz, 'a.ipuz');
    assert.equal(fromIpuz.ok, true);
    assert.equal(fromIpuz.format, 'ipuz');
    assert.deepEqual(fromIpuz.warnings, []);
    assert.deepEqual(fromIpuz.puzzle, sample);

    // .puz holds ’ only as '?': said before writing, and so written.
    assert.deepEqual(JSON.parse(files.puzzleLosses(json, 'puz')).map((loss) => loss.code), ['not-latin1']);
    const puz = files.puzzleWrite(json, 'puz');
    assert.equal(new TextDecoder('latin1').decode(puz.subarray(2, 13)), 'ACROSS&DOWN');
    const fromPuz = readBack(puz, 'anything');
    assert.equal(fromPuz.format, 'puz');
    assert.deepEqual(fromPuz.puzzle.cells, sample.cells);
    assert.equal(fromPuz.puzzle.copyright, '© 2026');
    assert.deepEqual(fromPuz.puzzle.clues.map((clue) => clue.text), ['Kazh, hep z', 'Kab', 'Toc?h', 'Boñ']);

    assert.deepEqual(JSON.parse(files.puzzleLosses(json, 'text')).map((loss) => loss.code),
      ['title', 'author', 'copyright', 'notes', 'clues']);
    const text = files.puzzleWrite(json, 'text');
    assert.equal(new TextDecoder().decode(text), "KAT\nA#O\nBOC'H\n");
    assert.deepEqual(readBack(text, 'grid.txt', true).puzzle.cells, sample.cells);
    // Without joined letters the apostrophe is no cell.
    assert.equal(readBack(text, 'grid.txt').error, 'bad-char');
  });

  test('bad files and bad puzzles get their codes', () => {
    const bytes = (text) => new TextEncoder().encode(text);
    const cases = [
      [bytes('{"version":'), 'x.ipuz', 'bad-json'],
      [bytes('{"version":"http://ipuz.org/v2","kind":["http://ipuz.org/sudoku#1"]}'), 'x.ipuz', 'ipuz-kind'],
      [bytes('..\n...\n'), 'x.txt', 'ragged'],
      [bytes('not a puz'), 'x.puz', 'not-puz'],
      [new Uint8Array(0), 'x.txt', 'empty'],
    ];
    for (const [data, name, code] of cases) {
      const answer = readBack(data, name);
      assert.equal(answer.ok, false, name);
      assert.equal(answer.error, code, name);
    }
    const puz = files.puzzleWrite(JSON.stringify(sample), 'puz');
    puz[0x34] ^= 1; // a letter of the solution, under the checksums
    assert.equal(readBack(puz, 'x.puz').error, 'puz-checksum');
    assert.equal(readBack(bytes('..\n.\0\n'), 'x.txt').line, 2);

    assert.equal(JSON.parse(files.puzzleWrite('{"width":2}', 'ipuz')).error, 'bad-field');
    assert.equal(JSON.parse(files.puzzleWrite(JSON.stringify(sample), 'pdf')).error, 'bad-format');
    assert.equal(JSON.parse(files.puzzleLosses(JSON.stringify({ ...sample, width: 4 }), 'puz')).error, 'grid-size');
  });
});
