// SPDX-License-Identifier: GPL-3.0-or-later
// Puzzle files in and out of the page: the module reads and writes them
// (kroazer's grid text, .ipuz, .puz); here the page says what a format
// cannot hold before writing, downloads what was written, and turns the
// module's error codes into the page's language. A file that cannot be
// read changes nothing.
import { MAX_SIDE, MIN_SIDE } from './grid.mjs';
import { fromRecord, puzzleRecord } from './puzzle.mjs';
import { text } from './texts.mjs';

const $ = (id) => document.getElementById(id);
// A puzzle file larger than this is refused before it is read.
export const MAX_PUZZLE_BYTES = 1024 * 1024;
const EXTENSIONS = { text: 'txt', ipuz: 'ipuz', puz: 'puz' };
const TYPES = { text: 'text/plain;charset=utf-8', ipuz: 'application/json', puz: 'application/octet-stream' };

// The module's reasons, in the page's words; an unknown code is shown as
// it is, with its detail.
export function readError(language, answer) {
  const key = 'file_' + String(answer.error).replace(/-/g, '_');
  let said = text(language, key);
  if (said === key)
    said = text(language, 'file_unknown', String(answer.error));
  if (answer.line)
    said += ' (' + text(language, 'importLine', answer.line) + ')';
  return said;
}

// What a format cannot hold (or what reading left out), each kind once.
export function lossesText(language, losses) {
  const codes = [...new Set(losses.map((loss) => String(loss.code)))];
  return codes.map((code) => {
    const key = 'loss_' + code.replace(/-/g, '_');
    const said = text(language, key);
    return said === key ? text(language, 'loss_unknown', code) : said;
  }).join('; ');
}

// A JSON answer of the module, or the worker's own error as one.
function parsed(answer) {
  if (answer.error)
    return { ok: false, error: answer.error };
  try {
    return JSON.parse(answer.json);
  } catch {
    return { ok: false, error: 'bad-answer' };
  }
}

// Reads a puzzle file with the module: { ok, format, puzzle, warnings } or
// { ok: false, error, line?, detail }. The files hold larger grids than
// the editor's, which are refused here.
export async function readPuzzleFile(engine, bytes, fileName, joined) {
  const answer = parsed(await engine.request('puzzleRead', { bytes, fileName, joined }));
  if (answer.ok && !fitsEditor(answer.puzzle))
    return { ok: false, error: 'grid-size' };
  return answer;
}

function fitsEditor(puzzle) {
  const fits = (side) => Number.isInteger(side) && side >= MIN_SIDE && side <= MAX_SIDE;
  return fits(puzzle.width) && fits(puzzle.height);
}

export async function importPuzzle(editor, file) {
  const engine = editor.page.getEngine();
  if (!editor.page.isReady() || !engine) {
    editor.setStatus(['waitingList']);
    return;
  }
  if (file.size > MAX_PUZZLE_BYTES) {
    editor.setStatus(['importFailed', text(editor.language, 'file_too_big', MAX_PUZZLE_BYTES / 1024)]);
    return;
  }
  const answer = await readPuzzleFile(engine, await file.arrayBuffer(), file.name, editor.joined);
  if (!answer.ok) {
    editor.setStatus(['importFailed', readError(editor.language, answer)]);
    return;
  }
  const { grid, clues, meta } = fromRecord(answer.puzzle);
  editor.startPuzzle({ grid, clues, meta, joined: grid.cells.some((cell) => cell.length > 1 && cell !== '#') });
  const warnings = answer.warnings || [];
  editor.setStatus(warnings.length ? ['importWarnings', lossesText(editor.language, warnings)] : ['imported']);
}

function download(bytes, name, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// A file name from the puzzle's title: its letters and digits, or kroazer.
function fileName(title, format) {
  const stem = title.normalize('NFKD').replace(/[^\w-]+/g, '-').replace(/^-+|-+$/g, '').slice(0, 60);
  return (stem || 'kroazer-grid') + '.' + EXTENSIONS[format];
}

// Asks what the format cannot hold; when something, the page asks the user
// before writing.
export async function exportPuzzle(editor, format) {
  const engine = editor.page.getEngine();
  if (!editor.page.isReady() || !engine) {
    editor.setStatus(['waitingList']);
    return;
  }
  const record = JSON.stringify(puzzleRecord(editor.grid, editor.clues.clues, editor.clues.meta));
  const losses = parsed(await engine.request('puzzleLosses', { puzzle: record, format }));
  if (!Array.isArray(losses)) {
    editor.setStatus(['exportFailed', readError(editor.language, losses)]);
    return;
  }
  const write = async () => {
    $('losses').hidden = true;
    const written = await engine.request('puzzleWrite', { puzzle: record, format });
    if (!written.bytes) {
      editor.setStatus(['exportFailed', readError(editor.language, parsed(written))]);
      return;
    }
    download(written.bytes, fileName(editor.clues.meta.title, format), TYPES[format]);
    editor.setStatus(['exported']);
  };
  if (!losses.length) {
    await write();
    return;
  }
  $('losses-text').textContent = text(editor.language, 'lossesAsk', lossesText(editor.language, losses));
  $('losses').hidden = false;
  $('losses-export').onclick = write;
  $('losses-cancel').onclick = () => { $('losses').hidden = true; };
  $('losses-export').focus();
}
