// SPDX-License-Identifier: GPL-3.0-or-later
// Puzzle files in and out of the page: the module reads and writes them
// (kroazer's grid text, .ipuz, .puz); here the page says what a format
// cannot hold before writing, downloads what was written, and turns the
// module's error codes into the page's language. A file that cannot be
// read changes nothing.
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

export function lossesText(language, losses) {
  return losses.map((loss) => {
    const key = 'loss_' + String(loss.code).replace(/-/g, '_');
    const said = text(language, key);
    return said === key ? text(language, 'loss_unknown', String(loss.code)) : said;
  }).join('; ');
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
  const answer = await engine.request('puzzleRead', { bytes: await file.arrayBuffer(), fileName: file.name });
  if (answer.error && answer.ok === undefined && !answer.puzzle) {
    // The worker itself failed, or the module has no such export.
    editor.setStatus(['importFailed', readError(editor.language, { error: answer.error })]);
    return;
  }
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
  const losses = await engine.request('puzzleLosses', { puzzle: record, format });
  if (losses.error) {
    editor.setStatus(['exportFailed', readError(editor.language, losses)]);
    return;
  }
  const write = async () => {
    $('losses').hidden = true;
    const written = await engine.request('puzzleWrite', { puzzle: record, format });
    if (written.error || !written.bytes) {
      editor.setStatus(['exportFailed', readError(editor.language, written)]);
      return;
    }
    download(written.bytes, fileName(editor.clues.meta.title, format), TYPES[format]);
    editor.setStatus(['exported']);
  };
  if (!losses.list.length) {
    await write();
    return;
  }
  $('losses-text').textContent = text(editor.language, 'lossesAsk', lossesText(editor.language, losses.list));
  $('losses').hidden = false;
  $('losses-export').onclick = write;
  $('losses-cancel').onclick = () => { $('losses').hidden = true; };
  $('losses-export').focus();
}
