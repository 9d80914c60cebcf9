// SPDX-License-Identifier: GPL-3.0-or-later
// The printed puzzle, as a newspaper prints one: the title, the empty grid
// with its numbers and the numbered clues in two columns on the first page,
// and, when asked, the filled grid on a page of its own. The paper (A4 or
// Letter) picks the page's size and margins in the style sheet.
import { BLOCK, findSlots } from './grid.mjs';
import { clueKey } from './puzzle.mjs';
import { text } from './texts.mjs';

function element(tag, className, content) {
  const made = document.createElement(tag);
  if (className)
    made.className = className;
  if (content !== undefined)
    made.textContent = content;
  return made;
}

function printedGrid(grid, numbers, withLetters) {
  const board = element('div', 'print-grid');
  board.style.setProperty('--columns', String(grid.columns));
  grid.cells.forEach((content, cell) => {
    const square = element('div', 'print-cell' + (content === BLOCK ? ' block' : ''));
    if (numbers[cell])
      square.append(element('span', 'number', String(numbers[cell])));
    if (withLetters && content !== BLOCK && content !== '')
      square.append(element('span', 'letter' + (content.length > 1 ? ' small' : ''), content));
    board.append(square);
  });
  return board;
}

// Fills the page's print sheet with the puzzle; the page then prints it.
export function buildPrintSheet(sheet, { grid, clues, meta }, language, withSolution) {
  const { slots, numbers } = findSlots(grid);
  const puzzle = element('div', 'print-page');
  puzzle.append(element('h2', 'print-title', meta.title || text(language, 'untitled')));
  const byline = [meta.author, meta.copyright].filter((part) => part).join(' · ');
  if (byline)
    puzzle.append(element('p', 'print-byline', byline));
  puzzle.append(printedGrid(grid, numbers, false));
  const columns = element('div', 'print-clues');
  for (const down of [false, true]) {
    const part = element('div', 'print-clue-part');
    part.append(element('h3', '', text(language, down ? 'down' : 'across')));
    const list = element('ol');
    for (const slot of slots.filter((s) => s.down === down)) {
      const item = element('li');
      item.append(element('b', '', `${slot.number}. `));
      const clue = clues[clueKey(slot)];
      item.append(document.createTextNode((clue && clue.text) || ''), element('span', 'print-length', ` (${slot.cells.length})`));
      list.append(item);
    }
    part.append(list);
    columns.append(part);
  }
  puzzle.append(columns);
  if (meta.notes)
    puzzle.append(element('p', 'print-notes', meta.notes));
  const pages = [puzzle];
  if (withSolution) {
    const solution = element('div', 'print-page print-solution');
    solution.append(element('h2', 'print-title', text(language, 'solution') + ' — ' + (meta.title || text(language, 'untitled'))));
    solution.append(printedGrid(grid, numbers, true));
    pages.push(solution);
  }
  sheet.replaceChildren(...pages);
}
