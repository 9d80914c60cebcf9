// SPDX-License-Identifier: GPL-3.0-or-later
// The WebAssembly module under node, against the Linux program: the same
// words for the same patterns, fills that an independent checker accepts,
// and the grid files and links of the page read or refused as they should.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { before, describe, test } from 'node:test';

import { readPuzzleFile } from '../files.mjs';
import { gridLinkValue, gridOfLink } from '../grid.mjs';
import { puzzleFunctions } from '../puzzle_files.mjs';
import { checkFill } from './fill_checker.mjs';
import { kroazer, linesOf, loadModule, makeArchive, programAnswers, resultOf, withString } from './support.mjs';

const IGNORE_CASE = 1;
const JOINED = 2;

let module;

before(async () => {
  const loaded = await loadModule();
  module = loaded.module;
  assert.ok(loaded.count > 100000, `the word list loaded (${loaded.count} words)`);
});

function search(pattern, options = 0) {
  const count = withString(module, pattern, (address) => withString(module, '', (meaning) =>
    module._webSearch(address, options, 0, meaning)));
  return { count, words: linesOf(resultOf(module)), message: module.UTF8ToString(module._webMessage()) };
}

describe('search', () => {
  // Patterns of every kind the engine takes, crossword shapes first; the
  // answers must be the Linux program's, in its order.
  const plain = ['.e..e.e..', 'k...z', 'kazh', '[f-o]...ù', '(A|B)....', '...e..(e|f)...ñ', 'c’hoari', '.....',
    'b.*ñ', '(ka|ki)[^aeiou]+', 'a?b+e', 'zzzzq', '.oari'];
  const joined = ['.oari', 'c\'h...', '..ch', 'ch.(ch|c\'h)..'];
  // Ignoring case: the words of the same length that a case-blind regular
  // expression of node accepts.
  const caseBlind = [['KAZH', 4], ['brest', 5], ['[A-C]..ñ', 4], ['Ke(r|m)...', 6], ['..OÙ', 4], ['GWENN', 5]];
  let answers, joinedAnswers, byLength;
  before(() => {
    const lengths = [...new Set(caseBlind.map(([, length]) => '.'.repeat(length)))];
    answers = programAnswers([...plain, ...lengths]);
    joinedAnswers = programAnswers(joined, ['--lizherennoù']);
    byLength = (length) => answers.get('.'.repeat(length));
  });

  for (const [patterns, options, name] of [[plain, 0, ''], [joined, JOINED, ' (ch and c\'h one letter each)']]) {
    for (const pattern of patterns) {
      test(pattern + name, () => {
        const found = search(pattern, options);
        const expected = (options ? joinedAnswers : answers).get(pattern);
        assert.equal(found.count, expected.length);
        assert.deepEqual(found.words, expected);
      });
    }
  }

  for (const [pattern, length] of caseBlind) {
    test(`ignoring case: ${pattern}`, () => {
      const expression = new RegExp('^' + pattern + '$', 'iu');
      const expected = byLength(length).filter((word) => expression.test(word));
      const found = search(pattern, IGNORE_CASE);
      assert.ok(expected.length > 0, 'a case that finds words');
      assert.deepEqual(found.words, expected);
    });
  }

  test('refusals: malformed, too long, a character the list cannot hold', () => {
    const malformed = search('ka(');
    assert.equal(malformed.count, -2);
    assert.ok(malformed.message.length > 0);
    // The program tells it in the user's words, on one line.
    assert.equal(kroazer(['ka(']).err, 'kroazer: the pattern \'ka(\' is malformed: a ( or ) has no partner\n');
    assert.equal(search('.'.repeat(126)).count, -1);
    assert.equal(search('.'.repeat(125)).count, 0);
    assert.equal(search('ka中').count, -3);
  });

  test('the list is read again for plain letters after joined ones', () => {
    assert.deepEqual(search('c..oari', JOINED).words, []);
    assert.deepEqual(search('c..oari').words, ['c\'hoari']);
  });
});

describe('fill', () => {
  function fill(grid, seed, seconds = 20, joined = 0) {
    const status = withString(module, grid, (address) => module._webFill(address, seed, seconds, joined));
    return { status, out: resultOf(module), err: module.UTF8ToString(module._webMessage()) };
  }

  // The words of the list of every slot length, in small letters.
  function listOf(gridRows) {
    const rows = gridRows.trimEnd().split('\n').map((row) => Array.from(row));
    const runs = rows.slice();
    for (let column = 0; column < rows[0].length; column++)
      runs.push(rows.map((row) => row[column]));
    const lengths = new Set();
    for (const run of runs)
      for (const part of run.map((cell) => (cell === '#' ? '#' : '.')).join('').split('#'))
        if (part.length >= 2)
          lengths.add(part);
    const words = new Set();
    for (const answer of programAnswers([...lengths]).values())
      for (const word of answer)
        words.add(word.toLowerCase());
    return words;
  }

  const grids = [
    ['an open 4×4', '....\n....\n....\n....\n', 1],
    ['a 7×7 with blocks and fixed letters', '#...#..\n.......\n..#.K..\n.......\n..E.#..\n.......\n..#...#\n', 2],
  ];
  for (const [name, grid, seed] of grids) {
    test(name, () => {
      const filled = fill(grid, seed);
      assert.equal(filled.status, 0, filled.err);
      assert.equal(checkFill(grid, filled.out, listOf(grid)), '');
      assert.equal(fill(grid, seed).out, filled.out, 'the same seed gives the same fill');
    });
  }

  test('ch and c\'h as one cell each', () => {
    // c'hoarier in 7 cells, its c'h in one.
    const filled = fill('.oarier\n.......\n', 1, 20, 1);
    assert.equal(filled.status, 0, filled.err);
    assert.match(filled.out, /^C'HOARIER\n/);
  });

  test('a malformed grid and a grid with no fill', () => {
    const ragged = fill('....\n...\n', 1);
    assert.equal(ragged.status, 1);
    assert.match(ragged.err, /line 2 has 3 cells/);
    assert.equal(fill('QQ\n..\n', 1).status, 1);
    assert.equal(fill('QQQZ\n....\n', 1).status, 1);
  });
});

describe('slot words', () => {
  test('the words of a slot fit it and come best first', () => {
    const grid = 'K....\n.....\n.....\n';
    const count = withString(module, grid, (address) => module._webSlotWords(address, 0, 0, 0, 0));
    const lines = linesOf(resultOf(module));
    assert.equal(count, lines.length);
    assert.ok(count > 10);
    const expression = /^K[A-ZÀ-ÞŠŒŽŸ]{4}$/u;
    let last = Infinity;
    for (const line of lines) {
      const [word, rank] = line.split('\t');
      assert.match(word, expression);
      assert.ok(Number(rank) <= last, `${word} in order`);
      last = Number(rank);
    }
    const fives = programAnswers(['[kK]....']).get('[kK]....');
    assert.ok(fives.some((word) => word.toUpperCase() === lines[0].split('\t')[0]));
  });

  test('a cell outside the grid or on a block', () => {
    assert.equal(withString(module, '#..\n...\n', (address) => module._webSlotWords(address, 0, 0, 0, 0)), -1);
    assert.equal(withString(module, '#..\n...\n', (address) => module._webSlotWords(address, 5, 0, 0, 0)), -1);
  });
});

describe('scores and glosses', () => {
  // A small list with scores (entry 1, a digit a word) and French glosses
  // (entry 2, "LINE<TAB>GLOSS" lines), and one without them.
  const words = 'kazh\r\nkaoz\r\nKazh\r\nkiez\r\nlamm\r\n';
  let scored, plain;
  before(async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'kroazer-web-scores-'));
    const withScores = makeArchive(fs.mkdtempSync(path.join(folder, 'a-')), [
      ['words.txt', words], ['scores.txt', '54236'], ['glosses.txt', '0\tchat\r\n1\tcause; affaire\r\n4\tbond\r\n'],
    ]);
    scored = (await loadModule(withScores)).module;
    plain = (await loadModule(makeArchive(fs.mkdtempSync(path.join(folder, 'b-')), [['words.txt', words]]))).module;
    fs.rmSync(folder, { recursive: true, force: true });
  });

  function find(on, pattern, minScore = 0, meaning = '') {
    const count = withString(on, pattern, (address) => withString(on, meaning, (text) =>
      on._webSearch(address, 0, minScore, text)));
    return { count, lines: linesOf(resultOf(on)) };
  }

  test('the page is told what the list holds', () => {
    assert.equal(scored._webFeatures(), 3);
    assert.equal(plain._webFeatures(), 0);
  });

  const cases = [
    ['every word with its score and gloss', '....', 0, '',
      ['kazh\t5\tchat', 'kaoz\t4\tcause; affaire', 'Kazh\t2\t', 'kiez\t3\t', 'lamm\t6\tbond']],
    ['a minimum score', 'k...', 4, '', ['kazh\t5\tchat', 'kaoz\t4\tcause; affaire']],
    ['a meaning, capitals and accents folded', '....', 0, 'AFFAIRÉ', ['kaoz\t4\tcause; affaire']],
    ['a meaning and a pattern', 'l...', 0, 'chat', []],
  ];
  for (const [name, pattern, minScore, meaning, expected] of cases) {
    test(name, () => {
      const found = find(scored, pattern, minScore, meaning);
      assert.deepEqual(found.lines, expected);
      assert.equal(found.count, expected.length);
    });
  }

  test('without scores the options change nothing', () => {
    assert.deepEqual(find(plain, 'k...', 4, 'chat').lines, ['kazh', 'kaoz', 'kiez']);
  });

  test('a slot\'s words come by score first, with their glosses', () => {
    const count = withString(scored, '....\n', (address) => scored._webSlotWords(address, 0, 0, 0, 0));
    const lines = linesOf(resultOf(scored)).map((line) => line.split('\t'));
    assert.equal(count, 4);
    assert.deepEqual(lines.map(([word, , score, gloss]) => [word, score, gloss]),
      [['LAMM', '6', 'bond'], ['KAZH', '5', 'chat'], ['KAOZ', '4', 'cause; affaire'], ['KIEZ', '3', '']]);
  });
});

describe('grid files and links', () => {
  // The page's reader: the module's, as the worker answers it, and the
  // editor's bounds on a grid's sides.
  const engine = {
    request: async (type, { bytes, fileName, joined }) =>
      ({ json: puzzleFunctions(module).puzzleRead(bytes, fileName, joined) }),
  };
  const read = (bytes, joined = false, name = 'grid.txt') => readPuzzleFile(engine, bytes, name, joined);
  const bytes = (text) => new TextEncoder().encode(text);
  const cases = [
    ['a grid', bytes('#..\n.A.\n...\n'), null],
    ['a byte-order mark and comments', bytes('\uFEFF; mine\n#..\n.a.\n\n...\n'), null],
    ['binary bytes', Uint8Array.from([0x89, 0x50, 0x4e, 0x47, 0, 1, 2]), 'nul-byte'],
    ['text that is not UTF-8', Uint8Array.from([0x2e, 0x2e, 0xff, 0x0a, 0x2e, 0x2e, 0x2e]), 'encoding'],
    ['a huge file', new Uint8Array(65 * 1024).fill(0x2e), 'grid-size'],
    ['rows of different lengths', bytes('...\n..\n'), 'ragged'],
    ['a character that is no cell', bytes('..<\n...\n'), 'bad-char'],
    ['a row too long', bytes('.'.repeat(26) + '\n' + '.'.repeat(26) + '\n'), 'grid-size'],
    ['too many rows', bytes('..\n'.repeat(26)), 'grid-size'],
    ['a single row', bytes('....\n'), 'grid-size'],
    ['a single column', bytes('.\n.\n.\n'), 'grid-size'],
    ['no rows', bytes('; nothing\n\n'), 'empty'],
  ];
  for (const [name, input, error] of cases) {
    test(name, async () => {
      const answer = await read(input);
      assert.equal(answer.ok ? null : answer.error, error);
    });
  }

  test('the grid read and the line of a fault', async () => {
    const answer = await read(bytes('\uFEFF; mine\n#..\n.a.\n\n...\n'));
    assert.deepEqual([answer.puzzle.width, answer.puzzle.height], [3, 3]);
    assert.deepEqual(answer.puzzle.cells, ['#', '', '', '', 'A', '', '', '', '']);
    const bad = await read(bytes('...\n.x<\n'));
    assert.deepEqual([bad.error, bad.line, bad.offset], ['bad-char', 2, 3]);
  });

  test('joined letters and links', async () => {
    const grid = (await read(bytes("CH.C'H.\n...#\n"), true)).puzzle;
    assert.deepEqual(grid.cells.slice(0, 4), ['CH', '', "C'H", '']);
    const editorGrid = { rows: grid.height, columns: grid.width, cells: grid.cells };
    const again = (await read(bytes(gridOfLink(gridLinkValue(editorGrid, true))), true)).puzzle;
    assert.deepEqual(again.cells, grid.cells);
    assert.equal((await read(bytes(gridOfLink('..<script>/...')))).error, 'bad-char');
  });
});
