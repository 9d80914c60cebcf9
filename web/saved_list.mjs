// SPDX-License-Identifier: GPL-3.0-or-later
// The list of puzzles saved in the browser: open one, rename it (its
// title), delete it (a second click confirms, so that no dialog stops the
// page).
import * as store from './store.mjs';
import { locale, text } from './texts.mjs';

const $ = (id) => document.getElementById(id);

export class SavedList {
  constructor(editor) {
    this.editor = editor;
    this.renaming = '';
    $('saved').addEventListener('toggle', () => this.render());
  }

  button(key, action) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = text(this.editor.language, key);
    button.addEventListener('click', action);
    return button;
  }

  render() {
    if (!$('saved').open || this.renaming)
      return;
    const language = this.editor.language;
    const items = store.savedPuzzles().map((entry) => {
      const item = document.createElement('li');
      const name = document.createElement('span');
      name.className = 'saved-name';
      name.textContent = entry.title || text(language, 'untitled');
      const when = document.createElement('span');
      when.className = 'saved-when';
      when.textContent = new Date(entry.updated).toLocaleString(locale(language));
      item.append(name, ' ', when, ' ');
      if (entry.id === this.editor.id)
        item.append(text(language, 'current'), ' ');
      else
        item.append(this.button('open', () => this.editor.openSaved(entry.id)), ' ');
      item.append(this.button('rename', () => this.rename(item, entry)), ' ');
      const remove = this.button('remove', () => {
        if (remove.dataset.sure) {
          store.removePuzzle(entry.id);
          if (entry.id === this.editor.id)
            this.editor.newGrid();
          this.render();
        } else {
          remove.dataset.sure = '1';
          remove.textContent = text(language, 'removeSure');
        }
      });
      item.append(remove);
      item.dataset.id = entry.id;
      return item;
    });
    $('saved-list').replaceChildren(...items);
  }

  rename(item, entry) {
    this.renaming = entry.id;
    const input = document.createElement('input');
    input.type = 'text';
    input.maxLength = 200;
    input.value = entry.title;
    input.setAttribute('aria-label', text(this.editor.language, 'puzzleTitle'));
    const done = (keep) => {
      if (!this.renaming)
        return;
      this.renaming = '';
      if (keep)
        this.editor.renameSaved(entry.id, input.value);
      this.render();
    };
    input.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' || event.key === 'Escape') {
        event.preventDefault();
        done(event.key === 'Enter');
      }
    });
    input.addEventListener('blur', () => done(true));
    item.querySelector('.saved-name').replaceWith(input);
    input.focus();
  }
}
