// SPDX-License-Identifier: GPL-3.0-or-later
// The puzzles kept in the browser's storage: each puzzle under a key of its
// own, the list of them (id, title, time of the last change) and the one
// open now. Every change is written at once, so that a reload or a closed
// tab loses nothing. Storage that refuses (full, or turned off) is said,
// never thrown at the page.
const PREFIX = 'kroazer.';
const LIST = PREFIX + 'puzzles';
const CURRENT = PREFIX + 'current';

function read(key, fallback) {
  try {
    const value = localStorage.getItem(key);
    return value === null ? fallback : JSON.parse(value);
  } catch {
    return fallback;
  }
}

// Writes a value; the error's text when the browser refused it.
function write(key, value) {
  try {
    localStorage.setItem(key, JSON.stringify(value));
    return '';
  } catch (error) {
    return String(error && error.message ? error.message : error);
  }
}

export function savedPuzzles() {
  const list = read(LIST, []);
  return Array.isArray(list) ? list.filter((entry) => entry && typeof entry.id === 'string') : [];
}

export function currentId() {
  const id = read(CURRENT, '');
  return typeof id === 'string' ? id : '';
}

export function setCurrent(id) {
  return write(CURRENT, id);
}

export function loadPuzzle(id) {
  const saved = read(PREFIX + 'puzzle.' + id, null);
  if (!saved || !saved.grid || !Array.isArray(saved.grid.cells) ||
      saved.grid.cells.length !== saved.grid.rows * saved.grid.columns)
    return null;
  return saved;
}

export function newId() {
  return Date.now().toString(36) + Math.random().toString(36).slice(2, 8);
}

// Saves a puzzle ({ grid, joined, clues, meta }) and puts it first in the
// list. Returns '' or the browser's reason for refusing.
export function savePuzzle(id, puzzle) {
  const failed = write(PREFIX + 'puzzle.' + id, puzzle);
  if (failed)
    return failed;
  const list = savedPuzzles().filter((entry) => entry.id !== id);
  list.unshift({ id, title: puzzle.meta.title || '', updated: Date.now() });
  return write(LIST, list) || setCurrent(id);
}

export function renamePuzzle(id, title) {
  const saved = loadPuzzle(id);
  if (!saved)
    return '';
  saved.meta = { ...(saved.meta || {}), title };
  const failed = write(PREFIX + 'puzzle.' + id, saved);
  if (failed)
    return failed;
  return write(LIST, savedPuzzles().map((entry) => (entry.id === id ? { ...entry, title } : entry)));
}

export function removePuzzle(id) {
  try {
    localStorage.removeItem(PREFIX + 'puzzle.' + id);
  } catch {
    // Storage turned off: there is nothing to remove.
  }
  return write(LIST, savedPuzzles().filter((entry) => entry.id !== id));
}
