// SPDX-License-Identifier: GPL-3.0-or-later
// An independent check of a fill in the text of kroazer --fill, by the same
// rules as tests/fill_checker.h: it reads the grid that was given and the
// text that was printed, finds the slots again by itself and checks that
// every slot holds a word of the list, that no word comes twice, that fixed
// letters and blocks are where they were, and that the word list under the
// grid names the slots' words in crossword order. It shares no code with
// the filler or the page.

// Small letters: ASCII and the Latin-1 capitals (À-Þ but ×).
function lower(text) {
  return Array.from(text, (c) => {
    const code = c.codePointAt(0);
    if ((code >= 0x41 && code <= 0x5a) || (code >= 0xc0 && code <= 0xde && code !== 0xd7))
      return String.fromCodePoint(code + 32);
    return c;
  }).join('');
}

// The cells of one row: one character each, or with joined letters "ch"
// and "c'h" (any case, ’ or ') as one cell.
function cellsOf(row, joined) {
  const cells = [];
  const characters = Array.from(lower(row));
  for (let i = 0; i < characters.length;) {
    const two = characters.slice(i, i + 2).join('');
    const three = characters.slice(i, i + 3).join('');
    if (joined && two === 'ch') {
      cells.push('ch');
      i += 2;
    } else if (joined && (three === "c'h" || three === 'c’h')) {
      cells.push("c'h");
      i += 3;
    } else {
      cells.push(characters[i]);
      i += 1;
    }
  }
  return cells;
}

function linesOf(text) {
  const lines = text.split('\n').map((line) => line.replace(/\r$/, ''));
  if (lines.length && lines[lines.length - 1] === '')
    lines.pop();
  return lines;
}

// `list` holds the words of the word list in small letters. Returns '' when
// the fill is right, else what is wrong.
export function checkFill(given, printed, list, joined = false) {
  const before = [];
  for (const line of linesOf(given)) {
    const row = line.replace(/[ \t]+$/, '');
    if (row !== '' && !row.startsWith(';'))
      before.push(cellsOf(row, joined));
  }
  const lines = linesOf(printed);
  const after = [];
  let blank = 0;
  while (blank < lines.length && lines[blank] !== '')
    after.push(cellsOf(lines[blank++], joined));
  if (after.length !== before.length)
    return `the fill has ${after.length} rows, the grid ${before.length}`;
  if (blank === lines.length)
    return 'no blank line after the grid';
  const rows = before.length, columns = rows ? before[0].length : 0;
  for (let r = 0; r < rows; r++) {
    if (after[r].length !== columns || before[r].length !== columns)
      return `row ${r + 1} has the wrong length`;
    for (let c = 0; c < columns; c++) {
      const was = before[r][c], is = after[r][c];
      if ((was === '#') !== (is === '#'))
        return `a block moved at row ${r + 1}, column ${c + 1}`;
      if (was !== '#' && was !== '.' && was !== is)
        return `the fixed letter ${was} at row ${r + 1}, column ${c + 1} became ${is}`;
    }
  }
  const open = (r, c) => r >= 0 && c >= 0 && r < rows && c < columns && after[r][c] !== '#';
  const expected = [], downs = [];
  const seen = new Set();
  let number = 0;
  let problem = '';
  for (let r = 0; r < rows; r++) {
    for (let c = 0; c < columns; c++) {
      if (!open(r, c))
        continue;
      const across = !open(r, c - 1) && open(r, c + 1), down = !open(r - 1, c) && open(r + 1, c);
      if (!across && !down)
        continue;
      number++;
      for (const d of [0, 1]) {
        if (!(d ? down : across))
          continue;
        let word = '';
        for (let k = 0; open(d ? r + k : r, d ? c : c + k); k++) {
          const cell = after[d ? r + k : r][d ? c : c + k];
          if (cell === '.' && !problem)
            problem = `an open cell is left in ${number}${d ? ' down' : ' across'}`;
          word += cell;
        }
        const name = `${number}${d ? ' down' : ' across'}`;
        if (!list.has(word) && !problem)
          problem = `${word} (${name}) is not in the list`;
        if (seen.has(word) && !problem)
          problem = `${word} comes twice`;
        seen.add(word);
        (d ? downs : expected).push(`${name} ${word}`);
      }
    }
  }
  if (problem)
    return problem;
  const want = expected.concat(downs);
  const listed = lines.slice(blank + 1).map(lower);
  if (listed.join('\n') !== want.join('\n'))
    return 'the words under the grid are not the slots\' words in order; expected:\n' + want.join('\n');
  return '';
}
