// SPDX-License-Identifier: GPL-3.0-or-later
// A puzzle as the page keeps it: the grid, its clues and its title, author,
// copyright and notes. A clue belongs to the entry that starts at its cell
// in its direction, so that it follows the entry when blocks or letters
// change elsewhere; it keeps the answer it was written for, and an entry
// whose complete answer has changed since is marked for review. Clues of
// entries that are gone are kept, so that an undo brings them back.
import { BLOCK, findSlots } from './grid.mjs';

export const META_FIELDS = ['title', 'author', 'copyright', 'notes'];

export function emptyMeta() {
  return { title: '', author: '', copyright: '', notes: '' };
}

// The key of an entry's clue: its first cell and its direction.
export function clueKey(slot) {
  return `${slot.row}.${slot.column}.${slot.down ? 'd' : 'a'}`;
}

// The entry's answer as it stands: its letters, '.' for an empty cell.
export function answerOf(grid, slot) {
  return slot.cells.map((cell) => grid.cells[cell] || '.').join('');
}

export function isComplete(answer) {
  return !answer.includes('.');
}

// Whether a clue was written for another complete answer than the entry's.
export function needsReview(clue, answer) {
  return !!clue && clue.text !== '' && isComplete(clue.answer || '.') && clue.answer !== answer;
}

// The record that puzzle files are read from and written to: cells row by
// row, and the clues of the grid's entries by number.
export function puzzleRecord(grid, clues, meta) {
  const { slots } = findSlots(grid);
  const record = {
    width: grid.columns,
    height: grid.rows,
    cells: grid.cells.slice(),
    ...Object.fromEntries(META_FIELDS.map((field) => [field, meta[field] || ''])),
    clues: [],
  };
  for (const slot of slots) {
    const clue = clues[clueKey(slot)];
    record.clues.push({ direction: slot.down ? 'down' : 'across', number: slot.number, text: clue ? clue.text : '' });
  }
  return record;
}

// The grid, clues and meta of a record read from a file.
export function fromRecord(record) {
  const grid = { rows: record.height, columns: record.width, cells: record.cells.map((cell) => (cell === BLOCK ? BLOCK : cell.toUpperCase())) };
  const clues = {};
  const { slots } = findSlots(grid);
  for (const clue of record.clues || []) {
    const slot = slots.find((s) => s.number === clue.number && s.down === (clue.direction === 'down'));
    if (slot && clue.text)
      clues[clueKey(slot)] = { text: clue.text, answer: answerOf(grid, slot) };
  }
  const meta = emptyMeta();
  for (const field of META_FIELDS)
    meta[field] = typeof record[field] === 'string' ? record[field] : '';
  return { grid, clues, meta };
}
