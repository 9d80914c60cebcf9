// SPDX-License-Identifier: GPL-3.0-or-later
// A crossword grid as the editor keeps it: rows × columns cells, each '#'
// (a block), '' (open) or a letter in capitals ('CH' and "C'H" are one
// letter each when ch and c'h are joined). Its slots, its text in the
// format of kroazer --fill, and its form in a link.

export const BLOCK = '#';
export const MIN_SIDE = 2;
export const MAX_SIDE = 25;

// The letters of a grid cell: those that Windows-1252 holds.
const LETTER = /^[A-Za-zÀ-ÖØ-öø-ÿŠšŒœŽžŸ]$/u;

export function emptyGrid(rows, columns) {
  return { rows, columns, cells: new Array(rows * columns).fill('') };
}

export function copyGrid(grid) {
  return { rows: grid.rows, columns: grid.columns, cells: grid.cells.slice() };
}

export function sameGrid(a, b) {
  return a.rows === b.rows && a.columns === b.columns && a.cells.every((cell, k) => cell === b.cells[k]);
}

export function isOpen(grid, row, column) {
  return row >= 0 && column >= 0 && row < grid.rows && column < grid.columns &&
    grid.cells[row * grid.columns + column] !== BLOCK;
}

// The slots, runs of two or more open cells, numbered in crossword order:
// across ones first, then down ones, each in number order.
export function findSlots(grid) {
  const across = [], down = [];
  const numbers = new Array(grid.cells.length).fill(0);
  let next = 1;
  for (let row = 0; row < grid.rows; row++) {
    for (let column = 0; column < grid.columns; column++) {
      if (!isOpen(grid, row, column))
        continue;
      const startsAcross = !isOpen(grid, row, column - 1) && isOpen(grid, row, column + 1);
      const startsDown = !isOpen(grid, row - 1, column) && isOpen(grid, row + 1, column);
      if (!startsAcross && !startsDown)
        continue;
      const number = next++;
      numbers[row * grid.columns + column] = number;
      for (const [starts, list, dr, dc] of [[startsAcross, across, 0, 1], [startsDown, down, 1, 0]]) {
        if (!starts)
          continue;
        const cells = [];
        for (let r = row, c = column; isOpen(grid, r, c); r += dr, c += dc)
          cells.push(r * grid.columns + c);
        list.push({ number, down: dr === 1, row, column, cells });
      }
    }
  }
  return { slots: across.concat(down), numbers };
}

// The slot through a cell in one direction, or null.
export function slotAt(slots, cell, down) {
  return slots.find((slot) => slot.down === down && slot.cells.includes(cell)) || null;
}

// The grid as kroazer --fill reads it: '#' a block, '.' an open cell, a
// letter a fixed cell; one row a line. With ch and c'h joined, a C cell
// before an H cell is parted from it by a space (which that reading skips),
// lest they be read back as one CH cell.
export function gridText(grid, joined = false) {
  let text = '';
  for (let row = 0; row < grid.rows; row++) {
    for (let column = 0; column < grid.columns; column++) {
      const cell = grid.cells[row * grid.columns + column];
      text += cell === '' ? '.' : cell;
      const next = column + 1 < grid.columns ? grid.cells[row * grid.columns + column + 1] : '';
      if (joined && cell === 'C' && /^H/i.test(next))
        text += ' ';
    }
    text += '\n';
  }
  return text;
}

// A grid in a link: its rows joined by '/', with '*' for a block and '.'
// for an open cell (a '#' would end the link's address).
export function gridLinkValue(grid, joined = false) {
  return gridText(grid, joined).trimEnd().split('\n').map((row) => row.replace(/#/g, '*')).join('/');
}

// The grid text of a link's value; cut short when longer than any grid's,
// which the grid's reader then refuses.
export function gridOfLink(value) {
  return value.slice(0, 4 * MAX_SIDE * MAX_SIDE + 1).replace(/\*/g, '#').split('/').join('\n') + '\n';
}

// The cells of a word that the grid shows: '#', '.', letters, with ch and
// c'h (any case, ’ or ') as one cell each when joined; none when a
// character is no cell.
export function wordCells(word, joined) {
  const cells = [];
  const characters = Array.from(word.replace(/’/g, "'"));
  for (let i = 0; i < characters.length; i++) {
    const character = characters[i];
    const ahead = characters.slice(i, i + 3).join('').toUpperCase();
    if (character === '#') {
      cells.push(BLOCK);
    } else if (character === '.') {
      cells.push('');
    } else if (joined && ahead === "C'H") {
      cells.push("C'H");
      i += 2;
    } else if (joined && ahead.startsWith('CH')) {
      cells.push('CH');
      i += 1;
    } else if (LETTER.test(character)) {
      cells.push(character.toUpperCase());
    } else {
      return [];
    }
  }
  return cells;
}

// The cell that mirrors a cell through the grid's centre.
export function mirrorCell(grid, cell) {
  return grid.cells.length - 1 - cell;
}
