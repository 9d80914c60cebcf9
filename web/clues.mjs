// SPDX-License-Identifier: GPL-3.0-or-later
// The clue boxes beside the grid, one for each entry across and down, with
// the French meaning of a complete answer as a hint, and the puzzle's
// title, author, copyright and notes. Boxes are kept while the entries stay
// the same, so that typing in one is never interrupted by a redraw.
import { META_FIELDS, answerOf, clueKey, emptyMeta, isComplete, needsReview } from './puzzle.mjs';
import { text } from './texts.mjs';

const $ = (id) => document.getElementById(id);

export class CluePanel {
  constructor(editor) {
    this.editor = editor;
    this.clues = {};
    this.meta = emptyMeta();
    this.layout = '';
    this.glosses = new Map(); // answer → its meaning, or '' when it has none
    for (const field of META_FIELDS) {
      $('puzzle-' + field).addEventListener('input', (event) => {
        this.meta[field] = event.target.value;
        this.editor.save();
      });
    }
  }

  set(clues, meta) {
    this.clues = clues;
    this.meta = meta;
    this.layout = '';
    for (const field of META_FIELDS)
      $('puzzle-' + field).value = meta[field];
  }

  isEmpty() {
    return Object.values(this.clues).every((clue) => !clue.text) && META_FIELDS.every((field) => !this.meta[field]);
  }

  language() {
    return this.editor.language;
  }

  // The boxes for the grid's entries: made again only when the entries (or
  // the language) change, otherwise their answers, hints and marks updated.
  render(slots) {
    const grid = this.editor.grid;
    const layout = this.language() + '|' + slots.map((slot) => clueKey(slot) + slot.number + ':' + slot.cells.length).join(' ');
    if (layout !== this.layout) {
      this.layout = layout;
      this.build(slots);
    }
    for (const slot of slots) {
      const key = clueKey(slot);
      const item = document.getElementById('clue-item-' + key);
      const answer = answerOf(grid, slot);
      item.querySelector('.answer').textContent = answer.replace(/\./g, '·');
      item.classList.toggle('review', needsReview(this.clues[key], answer));
      this.showGloss(item, answer);
    }
  }

  build(slots) {
    const columns = [];
    for (const down of [false, true]) {
      const heading = document.createElement('h3');
      heading.textContent = text(this.language(), down ? 'down' : 'across');
      const list = document.createElement('ol');
      for (const slot of slots.filter((s) => s.down === down))
        list.append(this.clueItem(slot));
      const column = document.createElement('div');
      column.append(heading, list);
      columns.push(column);
    }
    $('clues').replaceChildren(...columns);
  }

  clueItem(slot) {
    const key = clueKey(slot);
    const item = document.createElement('li');
    item.id = 'clue-item-' + key;
    const label = document.createElement('label');
    label.htmlFor = 'clue-' + key;
    label.className = 'clue-label';
    const number = document.createElement('span');
    number.className = 'clue-number';
    number.textContent = `${slot.number}.`;
    const sr = document.createElement('span');
    sr.className = 'visually-hidden';
    sr.textContent = text(this.language(), 'clueLabel', slot.number,
      text(this.language(), slot.down ? 'down' : 'across'), slot.cells.length);
    number.setAttribute('aria-hidden', 'true');
    const answer = document.createElement('span');
    answer.className = 'answer';
    answer.setAttribute('aria-hidden', 'true');
    label.append(number, sr, answer);
    const input = document.createElement('input');
    input.type = 'text';
    input.id = 'clue-' + key;
    input.className = 'clue-text';
    input.maxLength = 500;
    input.value = this.clues[key] ? this.clues[key].text : '';
    input.addEventListener('input', () => this.write(slot, input.value));
    const hint = document.createElement('span');
    hint.className = 'hint';
    const review = document.createElement('span');
    review.className = 'review-note';
    review.textContent = text(this.language(), 'review') + ' ';
    const checked = document.createElement('button');
    checked.type = 'button';
    checked.textContent = text(this.language(), 'reviewDone');
    checked.addEventListener('click', () => this.write(slot, input.value));
    review.append(checked);
    item.append(label, input, hint, review);
    return item;
  }

  // A clue written (or checked) now is for the entry's answer of now.
  write(slot, value) {
    const current = this.editor.slots().find((s) => clueKey(s) === clueKey(slot)) || slot;
    this.clues[clueKey(slot)] = { text: value, answer: answerOf(this.editor.grid, current) };
    this.editor.save();
    this.render(this.editor.slots());
  }

  // The meaning of a complete answer, asked of the word list once.
  async showGloss(item, answer) {
    const hint = item.querySelector('.hint');
    if (!isComplete(answer)) {
      hint.textContent = '';
      return;
    }
    if (!this.glosses.has(answer))
      this.glosses.set(answer, this.editor.page.glossOf(answer));
    const gloss = await this.glosses.get(answer);
    if (gloss === null)
      this.glosses.delete(answer); // the list was not ready: asked again later
    if (item.querySelector('.answer').textContent === answer)
      hint.textContent = gloss ? text(this.language(), 'glossHint', gloss) : '';
  }
}
