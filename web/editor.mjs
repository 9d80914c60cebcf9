// SPDX-License-Identifier: GPL-3.0-or-later
// The grid editor: blocks and letters placed by click and keyboard, the
// selected slot's words from the search worker, the fill in a worker of its
// own (stopped by ending that worker), undo and redo, import, export, print
// and links.
import { Engine } from './engine.mjs';
import {
  BLOCK, MAX_FILE_BYTES, MAX_SIDE, MIN_SIDE, copyGrid, emptyGrid, findSlots, gridFromLink, gridLinkValue,
  gridText, mirrorCell, readGrid, sameGrid, slotAt, wordCells,
} from './grid.mjs';
import { text } from './texts.mjs';

const $ = (id) => document.getElementById(id);
const HISTORY_LIMIT = 200;
const CANDIDATES_SHOWN = 500;
// A letter typed in a cell: those that Windows-1252 holds.
const TYPED_LETTER = /^[A-Za-zÀ-ÖØ-öø-ÿŠšŒœŽžŸ]$/u;

// The blocks of the 9×9 grid that the page opens with.
const FIRST_GRID = [
  '#....#...', '.....#...', '.........', '.......##', '##.....##',
  '##.......', '.........', '...#.....', '...#....#',
];

export class GridEditor {
  constructor(page) {
    this.page = page;
    this.language = 'br';
    this.grid = readGrid(FIRST_GRID.join('\n'), false).grid;
    this.joined = false;
    this.selected = 1;
    this.down = false;
    this.undoStack = [];
    this.redoStack = [];
    this.fillEngine = null;
    this.filling = false;
    this.status = null;
    this.candidateRequest = 0;
    this.candidateTimer = 0;
    this.bind();
    this.render();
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
    this.redoStack.push(copyGrid(this.grid));
    this.grid = this.undoStack.pop();
    this.selected = Math.min(this.selected, this.grid.cells.length - 1);
    this.changed();
  }

  redo() {
    if (!this.redoStack.length)
      return;
    this.undoStack.push(copyGrid(this.grid));
    this.grid = this.redoStack.pop();
    this.selected = Math.min(this.selected, this.grid.cells.length - 1);
    this.changed();
  }

  changed() {
    this.render();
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

  currentSlot() {
    const { slots } = findSlots(this.grid);
    return slotAt(slots, this.selected, this.down) || slotAt(slots, this.selected, !this.down);
  }

  select(cell) {
    this.selected = cell;
    const slots = findSlots(this.grid).slots;
    if (!slotAt(slots, cell, this.down) && slotAt(slots, cell, !this.down))
      this.down = !this.down;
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

  step(forward) {
    const sign = forward ? 1 : -1;
    if (this.down)
      this.move(sign, 0);
    else
      this.move(0, sign);
  }

  previousCell() {
    const row = Math.floor(this.selected / this.grid.columns) - (this.down ? 1 : 0);
    const column = (this.selected % this.grid.columns) - (this.down ? 0 : 1);
    if (row < 0 || column < 0)
      return -1;
    return row * this.grid.columns + column;
  }

  onKey(event) {
    if (event.ctrlKey || event.metaKey) {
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
    const arrows = { ArrowLeft: [0, -1], ArrowRight: [0, 1], ArrowUp: [-1, 0], ArrowDown: [1, 0] };
    const key = event.key;
    if (arrows[key]) {
      const [dr, dc] = arrows[key];
      const down = dr !== 0;
      if (down !== this.down) {
        this.down = down;
        this.render();
        this.askCandidates();
      } else {
        this.move(dr, dc);
      }
    } else if (key === 'Enter') {
      this.down = !this.down;
      this.render();
      this.askCandidates();
    } else if (key === '#' || key === ' ') {
      this.toggleBlock(this.selected);
    } else if (key === 'Backspace') {
      if (this.grid.cells[this.selected] === '' || this.grid.cells[this.selected] === BLOCK) {
        this.step(false);
        if (this.grid.cells[this.selected] !== BLOCK)
          this.setLetter(this.selected, '');
      } else {
        this.setLetter(this.selected, '');
      }
    } else if (key === 'Delete' || key === '.') {
      if (this.grid.cells[this.selected] !== BLOCK)
        this.setLetter(this.selected, '');
      if (key === '.')
        this.step(true);
    } else if (this.joined && (key === 'h' || key === 'H' || key === "'" || key === '’') && this.joinLetter(key)) {
      // c then h (or ') made one cell of the letter before.
    } else if (TYPED_LETTER.test(key)) {
      if (this.grid.cells[this.selected] === BLOCK)
        return;
      this.setLetter(this.selected, key.toUpperCase());
      this.step(true);
    } else {
      return;
    }
    event.preventDefault();
  }

  // With ch and c'h joined, an h (or an apostrophe) typed after a C makes
  // that cell CH (or C'H). True when it did.
  joinLetter(key) {
    const before = this.previousCell();
    if (before < 0 || this.grid.cells[before] !== 'C')
      return false;
    this.setLetter(before, key === 'h' || key === 'H' ? 'CH' : "C'H");
    return true;
  }

  // ---- The slot's words ----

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
      grid: gridText(this.grid), row: slot.row, column: slot.column, down: slot.down, joined: this.joined,
    });
    if (request !== this.candidateRequest)
      return;
    title.textContent = text(this.language, 'candidates', String(slot.number),
      text(this.language, slot.down ? 'down' : 'across'));
    list.replaceChildren();
    if (answer.error) {
      count.textContent = answer.error;
      return;
    }
    const lines = answer.text === '' ? [] : answer.text.replace(/\n$/, '').split('\n');
    count.textContent = lines.length ? text(this.language, 'candidatesCount', lines.length.toLocaleString('fr'))
      : text(this.language, 'candidatesEmpty');
    // Words that other slots already hold: no word comes twice in a grid.
    const { slots } = findSlots(this.grid);
    const used = new Set(slots.filter((other) => (other.number !== slot.number || other.down !== slot.down) && other.cells.every((cell) => this.grid.cells[cell]))
      .map((other) => other.cells.map((cell) => this.grid.cells[cell]).join('')));
    const items = [];
    for (const line of lines.slice(0, CANDIDATES_SHOWN)) {
      const [word, rank, , gloss] = line.split('\t');
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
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

  placeWord(slot, word) {
    const cells = wordCells(word, this.joined);
    if (cells.length !== slot.cells.length)
      return;
    this.change((grid) => {
      slot.cells.forEach((cell, k) => { grid.cells[cell] = cells[k]; });
    });
    this.focusBoard();
  }

  // Typing goes to the board's hidden text box: keys as they are pressed,
  // and what a phone's keyboard writes into it.
  focusBoard() {
    $('board-keys').focus({ preventScroll: true });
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
      grid: gridText(grid), seed, seconds, joined: this.joined,
    }, (fields) => {
      // The filler's progress record, as JSON (webFill in web_exports.cpp).
      const p = JSON.parse(fields);
      this.setStatus(['fillProgress', p.filled, p.slots, p.bestFilled, p.backtracks, Math.round(p.seconds)]);
    });
    if (!this.filling)
      return; // stopped meanwhile
    if (answer.error) {
      this.endFill(['fillFailed', answer.error]);
      return;
    }
    if (answer.status === 0) {
      const rows = answer.text.split('\n\n')[0].split('\n');
      const filled = readGrid(rows.join('\n'), this.joined);
      if (filled.grid && filled.grid.rows === grid.rows && filled.grid.columns === grid.columns) {
        this.replaceGrid(filled.grid);
        this.endFill(['filled', (answer.ms / 1000).toFixed(2)]);
        document.body.dataset.filled = String(Math.round(answer.ms));
        return;
      }
    }
    const reason = answer.message.split('\n').filter((line) => line).map((line) => line.replace(/^kroazer: /, ''));
    this.endFill(['fillFailed', reason.join(' ')]);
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
    element.classList.toggle('error', !!status && /^(grid[A-Z]|fillFailed)/.test(status[0]));
  }

  // ---- Files, print and links ----

  async importFile(file) {
    if (file.size > MAX_FILE_BYTES) {
      this.setStatus(['gridTooBig', String(MAX_FILE_BYTES / 1024)]);
      return;
    }
    const read = readGrid(await file.arrayBuffer(), this.joined);
    if (read.error) {
      this.setStatus(read.error);
      return;
    }
    this.replaceGrid(read.grid);
    this.setStatus(['imported']);
  }

  exportFile() {
    const blob = new Blob([gridText(this.grid)], { type: 'text/plain;charset=utf-8' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = 'kroazer-grid.txt';
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  print(solved) {
    document.body.classList.toggle('print-blank', !solved);
    window.print();
  }

  linkAddress() {
    const parameters = new URLSearchParams();
    parameters.set('grid', gridLinkValue(this.grid));
    if (this.joined)
      parameters.set('gl', '1');
    if (this.language !== 'br')
      parameters.set('lang', this.language);
    return location.pathname + '?' + parameters.toString();
  }

  async share() {
    const address = this.linkAddress();
    history.replaceState(null, '', address);
    try {
      await navigator.clipboard.writeText(new URL(address, location.href).href);
      this.setStatus(['copied']);
    } catch {
      this.setStatus(null);
    }
  }

  openLink(value, joined) {
    this.joined = joined;
    $('grid-joined').checked = joined;
    const read = gridFromLink(value, joined);
    if (read.error) {
      this.setStatus(read.error);
      return;
    }
    this.grid = read.grid;
    this.selected = 0;
    this.render();
  }

  newGrid() {
    const side = (id) => Math.min(MAX_SIDE, Math.max(MIN_SIDE, Math.floor(Number($(id).value)) || 9));
    const rows = side('rows'), columns = side('columns');
    $('rows').value = rows;
    $('columns').value = columns;
    this.replaceGrid(emptyGrid(rows, columns));
    this.selected = 0;
    this.render();
  }

  setJoined(joined) {
    this.joined = joined;
    if (!joined) {
      this.change((grid) => {
        grid.cells = grid.cells.map((cell) => (cell.length > 1 ? '' : cell));
      });
    }
    this.askCandidates();
  }

  // ---- Drawing ----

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
    board.style.gridTemplateColumns = `repeat(${this.grid.columns}, var(--side))`;
    const cells = [];
    this.grid.cells.forEach((content, cell) => {
      const element = document.createElement('div');
      element.className = 'cell' + (content === BLOCK ? ' block' : '') + (inSlot.has(cell) ? ' in-slot' : '') +
        (cell === this.selected ? ' current' : '');
      element.setAttribute('role', 'gridcell');
      element.dataset.cell = String(cell);
      if (numbers[cell]) {
        const number = document.createElement('span');
        number.className = 'number';
        number.textContent = String(numbers[cell]);
        element.append(number);
      }
      if (content !== BLOCK && content !== '') {
        const letter = document.createElement('span');
        letter.className = 'letter' + (content.length > 1 ? ' small' : '');
        letter.textContent = content;
        element.append(letter);
      }
      cells.push(element);
    });
    board.replaceChildren(...cells);
    $('direction').textContent = text(this.language, 'direction') + ': ' +
      text(this.language, this.down ? 'down' : 'across');
    $('undo').disabled = this.undoStack.length === 0;
    $('redo').disabled = this.redoStack.length === 0;
    this.renderClues(slots);
    document.body.dataset.grid = gridText(this.grid);
  }

  renderClues(slots) {
    const clues = $('clues');
    const lists = [];
    for (const down of [false, true]) {
      const heading = document.createElement('h3');
      heading.textContent = text(this.language, down ? 'down' : 'across');
      const list = document.createElement('ol');
      for (const slot of slots.filter((s) => s.down === down)) {
        const item = document.createElement('li');
        const word = slot.cells.map((cell) => this.grid.cells[cell] || '·').join('');
        item.textContent = `${slot.number}. (${slot.cells.length}) `;
        const answer = document.createElement('span');
        answer.className = 'answer';
        answer.textContent = word;
        item.append(answer);
        list.append(item);
      }
      const column = document.createElement('div');
      column.append(heading, list);
      lists.push(column);
    }
    clues.replaceChildren(...lists);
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
    // The fill's worker reads its list while the user looks at the page.
    setTimeout(() => this.prepareFill(), 500);
  }

  show() {
    this.askCandidates();
    this.focusBoard();
  }

  bind() {
    const board = $('board');
    board.addEventListener('click', (event) => {
      const element = event.target.closest('.cell');
      if (!element)
        return;
      const cell = Number(element.dataset.cell);
      if ($('click-blocks').checked) {
        this.selected = cell;
        this.toggleBlock(cell);
      } else if (cell === this.selected) {
        this.down = !this.down;
        this.render();
        this.askCandidates();
      } else {
        this.select(cell);
      }
      this.focusBoard();
    });
    board.addEventListener('keydown', (event) => this.onKey(event));
    $('board-keys').addEventListener('keydown', (event) => this.onKey(event));
    $('board-keys').addEventListener('input', (event) => this.onTyped(event));
    $('new-grid').addEventListener('click', () => this.newGrid());
    $('direction').addEventListener('click', () => {
      this.down = !this.down;
      this.render();
      this.askCandidates();
    });
    $('undo').addEventListener('click', () => this.undo());
    $('redo').addEventListener('click', () => this.redo());
    $('fill-rest').addEventListener('click', () => this.fill(false));
    $('fill-all').addEventListener('click', () => this.fill(true));
    $('stop').addEventListener('click', () => this.stopFill());
    $('import').addEventListener('change', (event) => {
      const file = event.target.files[0];
      event.target.value = '';
      if (file)
        this.importFile(file);
    });
    $('export').addEventListener('click', () => this.exportFile());
    $('print-blank').addEventListener('click', () => this.print(false));
    $('print-solved').addEventListener('click', () => this.print(true));
    $('share').addEventListener('click', () => this.share());
    $('grid-joined').addEventListener('change', (event) => this.setJoined(event.target.checked));
    window.addEventListener('afterprint', () => document.body.classList.remove('print-blank'));
  }
}
