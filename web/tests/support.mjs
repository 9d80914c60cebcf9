// SPDX-License-Identifier: GPL-3.0-or-later
// What the web tests share: where the built page and the Linux program are,
// the program's answers, and the module loaded as the page's worker loads it.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { withBytes } from '../module_memory.mjs';

export { resultText as resultOf, withString } from '../module_memory.mjs';

const top = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const pageDir = process.env.KROAZER_WEB_DIR || path.join(top, 'build-web');
export const program = process.env.KROAZER_PROGRAM || path.join(top, 'build/bin/kroazer');

// Runs the Linux program; its standard output, error and status.
export function kroazer(args, input) {
  const run = spawnSync(program, args, { input, encoding: 'utf8', maxBuffer: 256 * 1024 * 1024, timeout: 120000 });
  if (run.error)
    throw run.error;
  return { out: run.stdout, err: run.stderr, status: run.status };
}

// The words that `kroazer --list --all [OPTIONS] PATTERN...` gives for each
// pattern, in order: one run of the program for them all (each answer
// headed "==> PATTERN <==" when there are several).
export function programAnswers(patterns, options = []) {
  const { out, err, status } = kroazer(['--list', '--all', ...options, '--', ...patterns, '-'], '');
  const answers = new Map();
  let words = null;
  for (const line of out.split('\n')) {
    const header = /^==> (.*) <==$/.exec(line);
    if (header) {
      words = [];
      answers.set(header[1], words);
    } else if (words && line !== '') {
      words.push(line);
    }
  }
  for (const pattern of patterns) {
    if (!answers.has(pattern))
      throw new Error(`kroazer gave no answer for ${pattern} (status ${status}): ${err}`);
  }
  return answers;
}

// The module as the worker makes it: the factory of kroazer.mjs given the
// bytes of kroazer.wasm, then the word list from the bytes of vezed.dat.
export async function loadModule(archive = path.join(pageDir, 'vezed.dat')) {
  const { default: createKroazer } = await import(path.join(pageDir, 'kroazer.mjs'));
  const module = await createKroazer({
    wasmBinary: fs.readFileSync(path.join(pageDir, 'kroazer.wasm')),
    print: () => {},
    printErr: () => {},
  });
  const bytes = fs.readFileSync(archive);
  const count = withBytes(module, bytes, (address) => module._webLoad(address, bytes.length));
  return { module, count };
}

export function linesOf(text) {
  return text === '' ? [] : text.replace(/\n$/, '').split('\n');
}

// A word list archive as vezed.dat is made: each (name, text) added by its
// own run of 7zz, so that the entries keep their order (7zz sorts the files
// of one run by name) and each is a folder of its own, then "DIDEDA" in
// place of the 7z signature. Returns its path.
export function makeArchive(folder, entries) {
  const archive = path.join(folder, 'vezed.dat');
  fs.rmSync(archive, { force: true });
  for (const [name, text] of entries) {
    fs.writeFileSync(path.join(folder, name), Buffer.from(text, 'latin1'));
    const run = spawnSync('7zz', ['a', '-t7z', '-ms=off', '-m0=LZMA', '-bso0', '-bsp0', archive, name],
      { cwd: folder, encoding: 'utf8' });
    if (run.status !== 0)
      throw new Error('7zz: ' + run.stderr);
  }
  const bytes = fs.readFileSync(archive);
  bytes.write('DIDEDA', 0, 'latin1');
  fs.writeFileSync(archive, bytes);
  return archive;
}
