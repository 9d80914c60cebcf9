// SPDX-License-Identifier: GPL-3.0-or-later
// The grid editor: blocks and letters placed by click and keyboard, the
// selected slot's words from the search worker, the fill in a worker of its
// own (stopped by ending that worker), undo and redo, and the puzzle that
// every change saves in the browser.
import { CluePanel } from './clues.mjs';
import { Engine } from './engine.mjs';
import { readError, readPuzzleFile } from './files.mjs';
import {
  BLOCK, MAX_SIDE, MIN_SIDE, copyGrid, emptyGrid, findSlots, gridOfLink, gridText, mirrorCell, sameGrid, slotAt,
  wordCells,
} from './grid.mjs';
import { emptyMeta, fromRecord } from './puzzle.mjs';
import * as store from './store.mjs';
import { text } from './texts.mjs';

const $ = (id) => document.getElementById(id);
const HISTORY_LIMIT = 200;
const CANDIDATES_SHOWN = 500;
// A letter typed in a cell: those that Windows-1252 holds.
const TYPED_LETTER = /^[A-Za-zÀ-ÖØ-öø-ÿŠšŒœŽžŸ]$/u;
// The statuses of webFill that are not a fill.
const FILL_REFUSALS = { 1: 'fillRefused', 3: 'fillNone' };

// The blocks of the 9×9 grid that the page opens with.
const FIRST_GRID = [
  '#....#...', '.....#...', '.........', '.......##', '##.....##',
  '##.......', '.........', '...#.....', '...#....#',
];

function firstGrid() {
  return { rows: FIRST_GRID.length, columns: FIRST_GRID[0].length,
    cells: [...FIRST_GRID.join('')].map((cell) => (cell === BLOCK ? BLOCK : '')) };
}

// The status that a progress report of the filler gives.
export function fillProgressStatus(fields) {
  // The filler's progress record, as JSON (webFill in web_exports.cpp).
  const p = JSON.parse(fields);
  return ['fillProgress', p.filled, p.slots, p.bestFilled, p.backtracks, Math.round(p.seconds)];
}

export class GridEditor {
  constructor(page) {
    this.page = page;
    this.language = 'br';
    this.joined = false;
    this.selected = 0;
    this.down = false;
    this.undoStack = [];
    this.redoStack = [];
    this.fillEngine = null;
    this.filling = false;
    this.status = null;
    this.candidateRequest = 0;
    this.candidateTimer = 0;
    this.atSlotEnd = false;
    this.announced = '';
    this.clues = new CluePanel(this);
    this.bind();
    if (!this.restore())
      this.startPuzzle({ grid: firstGrid(), clues: {}, meta: emptyMeta() });
  }

  // ---- The puzzle and its storage ----

  // The puzzle saved last, if the browser holds one.
  restore() {
    const id = store.currentId();
    const saved = id && store.loadPuzzle(id);
    if (!saved)
      return false;
    this.openPuzzle(id, saved);
    return true;
  }

  openPuzzle(id, saved) {
    this.id = id;
    this.grid = saved.grid;
    this.joined = !!saved.joined;
    $('grid-joined').checked = this.joined;
    this.clues.set(saved.clues || {}, { ...emptyMeta(), ...(saved.meta || {}) });
    this.undoStack = [];
    this.redoStack = [];
    this.selected = Math.max(0, this.grid.cells.findIndex((cell) => cell !== BLOCK));
    store.setCurrent(id);
    this.redraw();
  }

  // A new puzzle in the list of saved ones; an untouched puzzle open now
  // (no letter, clue or title) makes way for it instead of staying.
  startPuzzle({ grid, clues, meta, joined = this.joined }) {
    if (this.id && this.isUntouched())
      store.removePuzzle(this.id);
    this.openPuzzle(store.newId(), { grid, clues, meta, joined });
  }

  openSaved(id) {
    const saved = store.loadPuzzle(id);
    if (saved)
      this.openPuzzle(id, saved);
  }

  renameSaved(id, title) {
    if (id === this.id) {
      this.clues.meta.title = title;
      $('puzzle-title').value = title;
      this.save();
      return;
    }
    const failed = store.renamePuzzle(id, title);
    if (failed)
      this.setStatus(['saveFailed', failed]);
  }

  isUntouched() {
    return this.grid.cells.every((cell) => cell === '' || cell === BLOCK) && this.clues.isEmpty();
  }

  save() {
    const failed = store.savePuzzle(this.id, {
      grid: this.grid, joined: this.joined, clues: this.clues.clues, meta: this.clues.meta,
    });
    if (failed)
      this.setStatus(['saveFailed', failed]);
    this.page.savedChanged();
  }

  // ---- Changes, with undo and redo ----

  change(update) {
    const before = copyGrid(this.grid);
    update(this.grid);
    if (sameGrid(before, this.grid))
      return;
    this.undoStack.push(before);
    if (this.undoStack.length > HISTORY_LIMIT)
      this.undoStack.shift();
    this.redoStack = [];
    this.changed();
  }

  replaceGrid(grid) {
    this.change((current) => {
      current.rows = grid.rows;
      current.columns = grid.columns;
      current.cells = grid.cells.slice();
    });
    this.selected = Math.min(this.selected, this.grid.cells.length - 1);
  }

  undo() {
    if (!this.undoStack.length)
      return;
    this.atSlotEnd = false;
    this.redoStack.push(copyGrid(this.grid));
    this.grid = this.undoStack.pop();
    this.selected = Math.min(this.selected, this.grid.cells.length - 1);
    this.changed();
  }

  redo() {
    if (!this.redoStack.length)
      return;
    this.atSlotEnd = false;
    this.undoStack.push(copyGrid(this.grid));
    this.grid = this.redoStack.pop();
    this.selected = Math.min(this.selected, this.grid.cells.length - 1);
    this.changed();
  }

  // A change of the grid by the user.
  changed() {
    this.page.gridChanged();
    this.redraw();
  }

  redraw() {
    // The words shown were for the grid before: none may be placed now.
    this.clearCandidates();
    this.render();
    this.save();
    this.askCandidates();
  }

  toggleBlock(cell) {
    const block = this.grid.cells[cell] !== BLOCK;
    this.change((grid) => {
      grid.cells[cell] = block ? BLOCK : '';
      if ($('symmetry').checked)
        grid.cells[mirrorCell(grid, cell)] = block ? BLOCK : '';
    });
  }

  setLetter(cell, letter) {
    this.change((grid) => {
      grid.cells[cell] = letter;
    });
  }

  // ---- Selection and keyboard ----

  slots() {
    return findSlots(this.grid).slots;
  }

  currentSlot() {
    const slots = this.slots();
    return slotAt(slots, this.selected, this.down) || slotAt(slots, this.selected, !this.down);
  }

  select(cell) {
    this.selected = cell;
    this.atSlotEnd = false;
    const slots = this.slots();
    if (!slotAt(slots, cell, this.down) && slotAt(slots, cell, !this.down))
      this.down = !this.down;
    this.render();
    this.askCandidates();
  }

  turn() {
    this.down = !this.down;
    this.atSlotEnd = false;
    this.render();
    this.askCandidates();
  }

  move(dr, dc) {
    const row = Math.floor(this.selected / this.grid.columns) + dr;
    const column = (this.selected % this.grid.columns) + dc;
    if (row < 0 || column < 0 || row >= this.grid.rows || column >= this.grid.columns)
      return;
    this.select(row * this.grid.columns + column);
  }

  // The next or previous cell of the current slot, or -1 at its end.
  slotNeighbour(forward) {
    const slot = slotAt(this.slots(), this.selected, this.down);
    if (!slot)
      return -1;
    const at = slot.cells.indexOf(this.selected) + (forward ? 1 : -1);
    return at >= 0 && at < slot.cells.length ? slot.cells[at] : -1;
  }

  // A typed letter: written, then the next cell of the slot. At the slot's
  // end the cursor stays, and a letter typed past it is said, not lost
  // without a word.
  typeLetter(letter) {
    if (this.grid.cells[this.selected] === BLOCK)
      return;
    const slot = this.currentSlot();
    if (this.atSlotEnd && slot) {
      this.setStatus(['slotEnd', slot.number, text(this.language, slot.down ? 'down' : 'across'), letter]);
      return;
    }
    this.setLetter(this.selected, letter);
    const next = this.slotNeighbour(true);
    if (next >= 0)
      this.select(next);
    else
      this.atSlotEnd = !!slot;
  }

  onKey(event) {
    // Ctrl with Alt is AltGr on Windows: a letter, not a command.
    if ((event.ctrlKey || event.metaKey) && !event.altKey) {
      const key = event.key.toLowerCase();
      if (key === 'z' && !event.shiftKey) {
        this.undo();
      } else if (key === 'y' || (key === 'z' && event.shiftKey)) {
        this.redo();
      } else {
        return;
      }
      event.preventDefault();
      return;
    }
    // Alt with a named key is the browser's (Alt+Left goes back); with a
    // character it is a letter (Option on a Mac).
    if (event.altKey && !event.ctrlKey && event.key.length > 1)
      return;
    const arrows = { ArrowLeft: [0, -1], ArrowRight: [0, 1], ArrowUp: [-1, 0], ArrowDown: [1, 0] };
    const key = event.key;
    if (arrows[key]) {
      const [dr, dc] = arrows[key];
      if ((dr !== 0) !== this.down)
        this.turn();
      else
        this.move(dr, dc);
    } else if (key === 'Enter') {
      this.turn();
    } else if (key === '#' || key === ' ') {
      this.atSlotEnd = false;
      this.toggleBlock(this.selected);
    } else if (key === 'Backspace') {
      if (this.atSlotEnd || (this.grid.cells[this.selected] !== '' && this.grid.cells[this.selected] !== BLOCK)) {
        this.atSlotEnd = false;
        this.setLetter(this.selected, '');
      } else {
        const previous = this.slotNeighbour(false);
        if (previous >= 0) {
          this.select(previous);
          this.setLetter(this.selected, '');
        }
      }
    } else if (key === 'Delete' || key === '.') {
      if (this.grid.cells[this.selected] !== BLOCK)
        this.setLetter(this.selected, '');
      if (key === '.') {
        const next = this.slotNeighbour(true);
        if (next >= 0)
          this.select(next);
      }
    } else if (this.joined && (key === 'h' || key === 'H' || key === "'" || key === '’') && this.joinLetter(key)) {
      // c then h (or ') made one cell of the letter before.
    } else if (TYPED_LETTER.test(key)) {
      this.typeLetter(key.toUpperCase());
    } else {
      return;
    }
    event.preventDefault();
  }

  // With ch and c'h joined, an h (or an apostrophe) typed after a C makes
  // that cell CH (or C'H). True when it did.
  joinLetter(key) {
    const before = this.atSlotEnd ? this.selected : this.slotNeighbour(false);
    if (before < 0 || this.grid.cells[before] !== 'C')
      return false;
    this.setLetter(before, key === 'h' || key === 'H' ? 'CH' : "C'H");
    return true;
  }

  // ---- The slot's words ----

  clearCandidates() {
    ++this.candidateRequest;
    $('candidates').replaceChildren();
    document.body.dataset.candidates = '';
  }

  askCandidates() {
    clearTimeout(this.candidateTimer);
    this.candidateTimer = setTimeout(() => this.loadCandidates(), 30);
  }

  async loadCandidates() {
    const slot = this.currentSlot();
    const list = $('candidates');
    const title = $('candidates-title');
    const count = $('candidates-count');
    const request = ++this.candidateRequest;
    if (!slot || !this.page.isReady()) {
      list.replaceChildren();
      title.textContent = '';
      count.textContent = this.page.isReady() ? text(this.language, 'candidatesNone') : '';
      return;
    }
    const answer = await this.page.getEngine().request('slotWords', {
      grid: gridText(this.grid, this.joined), row: slot.row, column: slot.column, down: slot.down, joined: this.joined,
    });
    if (request !== this.candidateRequest)
      return;
    title.textContent = text(this.language, 'candidates', slot.number, text(this.language, slot.down ? 'down' : 'across'));
    list.replaceChildren();
    if (answer.error) {
      count.textContent = answer.error;
      return;
    }
    const lines = answer.text === '' ? [] : answer.text.replace(/\n$/, '').split('\n');
    count.textContent = lines.length ? text(this.language, 'candidatesCount', lines.length)
      : text(this.language, 'candidatesEmpty');
    // Words that other slots already hold: no word comes twice in a grid.
    const used = new Set(this.slots().filter((other) => (other.number !== slot.number || other.down !== slot.down) && other.cells.every((cell) => this.grid.cells[cell]))
      .map((other) => other.cells.map((cell) => this.grid.cells[cell]).join('')));
    const items = [];
    for (const line of lines.slice(0, CANDIDATES_SHOWN)) {
      const [word, rank, , gloss] = line.split('\t');
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.tabIndex = items.length === 0 ? 0 : -1;
      button.textContent = word;
      if (rank === '-1.0')
        button.className = 'dead';
      if (used.has(word))
        button.className = 'dead used';
      if (gloss) {
        const note = document.createElement('span');
        note.className = 'gloss';
        note.textContent = gloss;
        button.append(note);
      }
      button.addEventListener('click', () => this.placeWord(slot, word));
      item.append(button);
      items.push(item);
    }
    list.append(...items);
    document.body.dataset.candidates = String(lines.length);
  }

  // Writes a word of the list into its slot, if the slot is still the
  // grid's as it was when the list was made.
  placeWord(slot, word) {
    const now = this.slots().find((other) => other.down === slot.down && other.row === slot.row &&
      other.column === slot.column);
    const cells = wordCells(word, this.joined);
    if (!now || now.cells.length !== slot.cells.length || cells.length !== slot.cells.length)
      return;
    this.change((grid) => {
      slot.cells.forEach((cell, k) => { grid.cells[cell] = cells[k]; });
    });
    this.focusBoard();
  }

  // The list is one Tab stop: the arrows, Home and End move inside it.
  onListKey(event) {
    const buttons = [...$('candidates').querySelectorAll('button')];
    const at = buttons.indexOf(document.activeElement);
    if (at < 0)
      return;
    const moves = { ArrowDown: at + 1, ArrowUp: at - 1, Home: 0, End: buttons.length - 1, PageDown: at + 10, PageUp: at - 10 };
    if (!(event.key in moves))
      return;
    const to = Math.max(0, Math.min(buttons.length - 1, moves[event.key]));
    buttons[at].tabIndex = -1;
    buttons[to].tabIndex = 0;
    buttons[to].focus();
    event.preventDefault();
  }

  // Keyboards type into the board; a phone's keyboard, which a grid of
  // cells would not bring up, into the board's hidden text box.
  focusBoard(touch = false) {
    (touch ? $('board-keys') : $('board')).focus({ preventScroll: true });
  }

  onTyped(event) {
    const input = event.target;
    const typed = input.value.replace(/^ /, '');
    const none = () => {};
    if (event.inputType === 'deleteContentBackward' && typed === '')
      this.onKey({ key: 'Backspace', preventDefault: none });
    else
      for (const key of typed)
        this.onKey({ key, preventDefault: none });
    // One space, so that a phone's backspace has something to delete.
    input.value = ' ';
  }

  // ---- Fill ----

  async fill(all) {
    if (this.filling || !this.page.isReady())
      return;
    const grid = copyGrid(this.grid);
    if (all)
      grid.cells = grid.cells.map((cell) => (cell === BLOCK ? BLOCK : ''));
    const seed = Math.max(0, Math.floor(Number($('seed').value) || 0));
    const seconds = Math.min(600, Math.max(1, Number($('seconds').value) || 20));
    this.filling = true;
    this.showFilling();
    this.setStatus(['filling']);
    const loaded = await this.prepareFill();
    if (!this.filling)
      return; // stopped meanwhile
    if (loaded.error) {
      this.fillEngine = null;
      this.endFill(['fillFailed', loaded.error]);
      return;
    }
    const answer = await this.fillEngine.request('fill', {
      grid: gridText(grid, this.joined), seed, seconds, joined: this.joined,
    }, (progress) => this.setStatus(fillProgressStatus(progress)));
    if (!this.filling)
      return; // stopped meanwhile
    if (answer.error) {
      this.endFill(['fillFailed', answer.error]);
      return;
    }
    if (answer.status === 0) {
      const rows = new TextEncoder().encode(answer.text.split('\n\n')[0] + '\n');
      const filled = await readPuzzleFile(this.fillEngine, rows, 'fill.txt', this.joined);
      if (filled.ok && filled.puzzle.height === grid.rows && filled.puzzle.width === grid.columns) {
        this.replaceGrid({ rows: grid.rows, columns: grid.columns, cells: filled.puzzle.cells });
        this.endFill(['filled', Math.round(answer.ms / 10) / 100]);
        document.body.dataset.filled = String(Math.round(answer.ms));
        return;
      }
    }
    this.endFill([FILL_REFUSALS[answer.status] || 'fillNone']);
  }

  // The fill's worker, with its own copy of the list, made once: a stopped
  // fill ends it, and the next fill makes another.
  prepareFill() {
    if (!this.fillEngine) {
      this.fillEngine = new Engine();
      const bytes = this.page.getBytes();
      this.fillLoaded = this.fillEngine.load(bytes.wasm, bytes.list);
    }
    return this.fillLoaded;
  }

  stopFill() {
    if (!this.filling)
      return;
    this.fillEngine.terminate();
    this.fillEngine = null;
    this.endFill(['fillStopped']);
  }

  endFill(status) {
    this.filling = false;
    this.showFilling();
    this.setStatus(status);
  }

  showFilling() {
    $('stop').hidden = !this.filling;
    $('fill-rest').disabled = $('fill-all').disabled = this.filling || !this.page.isReady();
  }

  setStatus(status) {
    this.status = status;
    const element = $('grid-status');
    element.textContent = status ? text(this.language, ...status) : '';
    element.classList.toggle('error', !!status && /^(fill(Failed|Refused|None)|importFailed|exportFailed|saveFailed|slotEnd)$/.test(status[0]));
  }

  // ---- New grids and links ----

  // A grid in a link, read by the module as a grid file.
  async openLink(value, joined) {
    const bytes = new TextEncoder().encode(gridOfLink(value));
    const read = await readPuzzleFile(this.page.getEngine(), bytes, 'link.txt', joined);
    if (!read.ok) {
      this.setStatus(['importFailed', readError(this.language, read)]);
      return;
    }
    const grid = fromRecord(read.puzzle).grid;
    // The link of the puzzle open now (a reload) opens no copy of it.
    if (joined === this.joined && sameGrid(grid, this.grid))
      return;
    this.startPuzzle({ grid, clues: {}, meta: emptyMeta(), joined });
  }

  newGrid() {
    const side = (id) => Math.min(MAX_SIDE, Math.max(MIN_SIDE, Math.floor(Number($(id).value)) || 9));
    const rows = side('rows'), columns = side('columns');
    $('rows').value = rows;
    $('columns').value = columns;
    this.startPuzzle({ grid: emptyGrid(rows, columns), clues: {}, meta: emptyMeta() });
  }

  setJoined(joined) {
    this.joined = joined;
    if (!joined) {
      this.change((grid) => {
        grid.cells = grid.cells.map((cell) => (cell.length > 1 ? '' : cell));
      });
    }
    this.save();
    this.askCandidates();
  }

  // ---- Drawing ----

  cellLabel(cell, number) {
    const content = this.grid.cells[cell];
    const parts = [text(this.language, 'cell', Math.floor(cell / this.grid.columns) + 1, (cell % this.grid.columns) + 1)];
    if (number)
      parts.push(text(this.language, 'cellNumber', number));
    parts.push(content === BLOCK ? text(this.language, 'cellBlock') : content || text(this.language, 'cellEmpty'));
    return parts.join(', ');
  }

  render() {
    const board = $('board');
    const { slots, numbers } = findSlots(this.grid);
    const slot = slotAt(slots, this.selected, this.down) || slotAt(slots, this.selected, !this.down);
    if (slot)
      this.down = slot.down;
    const inSlot = new Set(slot ? slot.cells : []);
    for (const [id, size] of [['rows', this.grid.rows], ['columns', this.grid.columns]])
      if (document.activeElement !== $(id))
        $(id).value = String(size);
    board.style.setProperty('--columns', String(this.grid.columns));
    const rows = [];
    for (let row = 0; row < this.grid.rows; row++) {
      const line = document.createElement('div');
      line.setAttribute('role', 'row');
      line.className = 'row';
      for (let column = 0; column < this.grid.columns; column++) {
        const cell = row * this.grid.columns + column;
        const content = this.grid.cells[cell];
        const element = document.createElement('div');
        element.className = 'cell' + (content === BLOCK ? ' block' : '') + (inSlot.has(cell) ? ' in-slot' : '') +
          (cell === this.selected ? ' current' : '');
        element.setAttribute('role', 'gridcell');
        element.id = 'cell-' + cell;
        element.dataset.cell = String(cell);
        element.setAttribute('aria-label', this.cellLabel(cell, numbers[cell]));
        element.setAttribute('aria-selected', String(cell === this.selected));
        if (numbers[cell]) {
          const number = document.createElement('span');
          number.className = 'number';
          number.setAttribute('aria-hidden', 'true');
          number.textContent = String(numbers[cell]);
          element.append(number);
        }
        if (content !== BLOCK && content !== '') {
          const letter = document.createElement('span');
          letter.className = 'letter' + (content.length > 1 ? ' small' : '');
          letter.setAttribute('aria-hidden', 'true');
          letter.textContent = content;
          element.append(letter);
        }
        line.append(element);
      }
      rows.push(line);
    }
    board.replaceChildren(...rows);
    board.setAttribute('aria-label', text(this.language, 'tabGrid'));
    board.setAttribute('aria-activedescendant', 'cell-' + this.selected);
    $('direction').textContent = text(this.language, 'direction') + ': ' +
      text(this.language, this.down ? 'down' : 'across');
    $('undo').disabled = this.undoStack.length === 0;
    $('redo').disabled = this.redoStack.length === 0;
    this.announce(slot, numbers);
    this.clues.render(slots);
    document.body.dataset.grid = gridText(this.grid);
  }

  // Says the current cell and its entry when they change, for those who
  // do not see the grid.
  announce(slot, numbers) {
    let said = this.cellLabel(this.selected, numbers[this.selected]);
    if (slot)
      said = text(this.language, 'clueLabel', slot.number, text(this.language, slot.down ? 'down' : 'across'),
        slot.cells.length) + ': ' + said;
    if (said !== this.announced) {
      this.announced = said;
      $('cell-said').textContent = said;
    }
  }

  applyLanguage(language) {
    this.language = language;
    this.render();
    this.setStatus(this.status);
    this.askCandidates();
  }

  ready() {
    this.showFilling();
    this.askCandidates();
    this.clues.render(this.slots());
    // The fill's worker reads its list while the user looks at the page.
    setTimeout(() => this.prepareFill(), 500);
  }

  show() {
    this.askCandidates();
    this.focusBoard();
  }

  bind() {
    const board = $('board');
    board.addEventListener('pointerdown', (event) => {
      this.touch = event.pointerType === 'touch';
    });
    board.addEventListener('click', (event) => {
      const element = event.target.closest('.cell');
      if (!element)
        return;
      const cell = Number(element.dataset.cell);
      if ($('click-blocks').checked) {
        this.selected = cell;
        this.toggleBlock(cell);
      } else if (cell === this.selected) {
        this.turn();
      } else {
        this.select(cell);
      }
      this.focusBoard(this.touch);
    });
    board.addEventListener('keydown', (event) => this.onKey(event));
    $('board-keys').addEventListener('keydown', (event) => this.onKey(event));
    $('board-keys').addEventListener('input', (event) => this.onTyped(event));
    $('candidates').addEventListener('keydown', (event) => this.onListKey(event));
    $('new-grid').addEventListener('click', () => this.newGrid());
    $('direction').addEventListener('click', () => this.turn());
    $('undo').addEventListener('click', () => this.undo());
    $('redo').addEventListener('click', () => this.redo());
    $('fill-rest').addEventListener('click', () => this.fill(false));
    $('fill-all').addEventListener('click', () => this.fill(true));
    $('stop').addEventListener('click', () => this.stopFill());
    $('grid-joined').addEventListener('change', (event) => this.setJoined(event.target.checked));
  }
}
