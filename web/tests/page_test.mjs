// SPDX-License-Identifier: GPL-3.0-or-later
// The page in headless Chromium, served over http as a user would have it:
// it loads and says it is ready, ?q= searches give the Linux program's
// words, typing updates the list, outside text stays text, and the grid
// editor places blocks and letters, shows a slot's words, fills a 9×9 with
// a fixed seed into a grid that the program reads back and the checker
// accepts; clues and titles survive a reload, puzzles go out as .ipuz and
// .puz that the tests' own readers accept and come in from files written
// by hand, a stale word list writes nothing, and the page works offline.
// No error may reach the browser's console.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { TEXTS, text } from '../texts.mjs';
import { checkFill } from './fill_checker.mjs';
import { readPuz, writePuz } from './puz_format.mjs';
import { kroazer, pageDir, programAnswers } from './support.mjs';

const modules = process.env.KROAZER_WEB_NODE_MODULES || path.join(pageDir, '../build-web-test');
const puppeteer = (await import(createRequire(path.join(modules, 'package.json')).resolve('puppeteer-core'))).default;
const screenshots = process.env.KROAZER_WEB_SCREENSHOTS || '';
const WAIT = { timeout: 60000 };

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kroazer-web-'));
let server, address, browser, page;
const consoleErrors = [];

// python3's own server on a free port of 127.0.0.1, as scripts/serve-web:
// its address and the running server.
function serve(folder) {
  return new Promise((resolve, reject) => {
    const running = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder],
      { stdio: ['ignore', 'pipe', 'ignore'] });
    let output = '';
    running.stdout.on('data', (chunk) => {
      output += chunk;
      const port = /port (\d+)/.exec(output);
      if (port)
        resolve({ address: `http://127.0.0.1:${port[1]}/`, running });
    });
    running.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
}

async function startServer() {
  const started = await serve(pageDir);
  server = started.running;
  return started.address;
}

async function open(query) {
  await page.goto(address + query);
  await page.waitForSelector('body[data-ready]', WAIT);
}

const textOf = (selector) => page.$eval(selector, (element) => element.textContent);
const wordsShown = () => page.$$eval('#words li', (items) => items.map((item) => item.textContent));
const countShown = async () => Number((await textOf('#count')).replace(/\D/g, ''));

before(async () => {
  address = await startServer();
  browser = await puppeteer.launch({
    executablePath: process.env.KROAZER_CHROMIUM || '/usr/bin/chromium',
    userDataDir: path.join(work, 'profile'),
    headless: true,
    args: ['--headless=new', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  page = await browser.newPage();
  await page.setViewport({ width: 1180, height: 900 });
  page.on('console', (message) => {
    if (message.type() === 'error')
      consoleErrors.push(message.text());
  });
  page.on('pageerror', (error) => consoleErrors.push(error.message));
  page.on('dialog', (dialog) => {
    consoleErrors.push('a dialog opened: ' + dialog.message());
    dialog.dismiss();
  });
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: work });
});

after(async () => {
  if (browser)
    await browser.close();
  if (server)
    server.kill();
  fs.rmSync(work, { recursive: true, force: true });
});

describe('search', () => {
  const patterns = ['.e..e.e..', 'k...z', '[f-o]...ù'];
  let answers;
  before(() => {
    answers = programAnswers(patterns);
  });

  test('loads, says ready, and a ?q= link opens on its search', async () => {
    await open('?q=' + encodeURIComponent('.e..e.e..'));
    const ready = TEXTS.br.ready.split('{1}')[0];
    assert.ok((await textOf('#status')).startsWith(ready));
    await page.waitForSelector('body[data-searched]', WAIT);
    const expected = answers.get('.e..e.e..');
    assert.equal(await countShown(), expected.length);
    assert.deepEqual(await wordsShown(), expected.slice(0, 300));
    assert.equal(await page.$eval('#pattern', (input) => input.value), '.e..e.e..');
    if (screenshots)
      await page.screenshot({ path: path.join(screenshots, 'kroazer-web.png') });
  });

  test('typing a pattern updates the list, page by page', async () => {
    for (const pattern of ['k...z', '[f-o]...ù']) {
      await page.click('#pattern', { clickCount: 3 });
      await page.keyboard.press('Backspace');
      await page.type('#pattern', pattern);
      await page.waitForFunction((p) => document.body.dataset.searched === p, WAIT, pattern);
      assert.deepEqual(await wordsShown(), answers.get(pattern));
      assert.equal(await countShown(), answers.get(pattern).length);
    }
    assert.ok(page.url().includes('q=' + encodeURIComponent('[f-o]...ù').replace(/%5B/g, '%5B')));
  });

  test('a ?q= holding markup shows as text and runs nothing', async () => {
    const markup = '<img src=x onerror="window.hit=1"><script>window.hit=2</script>';
    await open('?q=' + encodeURIComponent(markup) + '&lang=' + encodeURIComponent('<b>en</b>'));
    await page.waitForSelector('body[data-searched]', WAIT);
    assert.equal(await page.$eval('#pattern', (input) => input.value), markup);
    assert.equal(await page.evaluate(() => document.querySelectorAll('img, main script, b').length), 0);
    assert.equal(await page.evaluate(() => window.hit), undefined);
    assert.equal(await page.$eval('html', (element) => element.lang), 'br');
    const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (meta) => meta.content);
    assert.match(policy, /script-src 'self' 'wasm-unsafe-eval';/);
    assert.doesNotMatch(policy, /'unsafe-inline'|'unsafe-eval'|\*/);
  });

  test('English is the other language, with its plurals and number format', async () => {
    await open('?lang=en&q=kazh');
    assert.equal(await textOf('#tab-grid'), TEXTS.en.tabGrid);
    await page.waitForSelector('body[data-searched]', WAIT);
    assert.equal(await textOf('#count'), '1 matching word.');
    assert.match(await textOf('#status'), /^Ready: \d{1,3}(,\d{3})+ words\.$/);
    await page.select('#language', 'br');
    assert.equal(await textOf('#tab-grid'), TEXTS.br.tabGrid);
    assert.equal(await textOf('#count'), '1 ger a glot.');
    assert.match(await textOf('#status'), /^Prest: \d{1,3}(\u202f\d{3})+ ger\.$/);
  });

  test('the fill\'s statuses in both languages, with the English numbers as one', () => {
    for (const language of ['br', 'en']) {
      for (const key of ['fillProgress', 'fillRefused', 'fillNone', 'fillStopped'])
        assert.ok(Object.hasOwn(TEXTS[language], key), `${language} ${key}`);
      const progress = text(language, 'fillProgress', 1, 1, 1, 1, 1);
      assert.doesNotMatch(progress, /\{\d\}/);
      if (language === 'en')
        assert.doesNotMatch(progress, /\b1 [a-z]+s\b/, progress);
    }
  });

  test('a language that is none of the page\'s falls back to Breton', async () => {
    for (const language of ['__proto__', 'constructor', 'toString']) {
      await open('?lang=' + language);
      assert.equal(await page.$eval('#language', (select) => select.value), 'br');
      assert.equal(await textOf('#tab-grid'), TEXTS.br.tabGrid);
    }
  });

  test('a meaning without a pattern says that a pattern is needed', async () => {
    await open('');
    if (await page.$eval('#meaning', (input) => input.closest('label').hidden))
      return; // a list without glosses has no meaning box
    await page.type('#meaning', 'chat');
    await page.waitForFunction((t) => document.getElementById('count').textContent === t, WAIT,
      TEXTS.br.meaningNeedsPattern);
    await page.type('#pattern', '....');
    await page.waitForFunction(() => document.body.dataset.searched === '....', WAIT);
    assert.notEqual(await textOf('#count'), TEXTS.br.meaningNeedsPattern);
  });

  test('a pattern typed while the list loads is searched when it is ready', async () => {
    // The list's bytes are held back until the pattern is typed.
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    const client = await page.createCDPSession();
    await client.send('Fetch.enable', { patterns: [{ urlPattern: '*vezed.dat*', requestStage: 'Request' }] });
    client.on('Fetch.requestPaused', async (event) => {
      await held;
      await client.send('Fetch.continueRequest', { requestId: event.requestId }).catch(() => {});
    });
    await page.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.getRegistrations()
      .then((all) => Promise.all(all.map((one) => one.unregister()))));
    await page.goto(address);
    await page.waitForSelector('#pattern:not([disabled])', WAIT);
    await page.type('#pattern', 'k...z');
    assert.equal(await textOf('#status'), TEXTS.br.waitingList);
    release();
    await page.waitForFunction(() => document.body.dataset.searched === 'k...z', WAIT);
    assert.ok(await countShown() > 0);
    await client.send('Fetch.disable');
    await client.detach();
  });
});

describe('grid editor', () => {
  // bench/grids/9x9.txt's blocks, which are symmetric through the centre.
  const blocks = ['#....#...', '.....#...', '.........', '.......##', '##.....##',
    '##.......', '.........', '...#.....', '...#....#'];
  const cellSelector = (row, column) => `#board .cell[data-cell="${row * 9 + column}"]`;
  const gridShown = () => page.$eval('body', (body) => body.dataset.grid);

  test('places blocks with symmetry, letters, and a word of the slot', async () => {
    await open('');
    await page.click('#tab-grid');
    await page.click('#new-grid');
    assert.equal(await gridShown(), '.........\n'.repeat(9));
    await page.click('#click-blocks');
    for (let cell = 0; cell < 41; cell++) {
      const row = Math.floor(cell / 9), column = cell % 9;
      if (blocks[row][column] === '#')
        await page.click(cellSelector(row, column));
    }
    assert.equal(await gridShown(), blocks.join('\n') + '\n');

    await page.click('#click-blocks');
    await page.click(cellSelector(2, 0));
    await page.keyboard.type('o');
    assert.equal((await gridShown()).split('\n')[2], 'O........');
    await page.keyboard.press('Backspace');
    assert.equal((await gridShown()).split('\n')[2], '.........');
    await page.click('#undo');
    assert.equal((await gridShown()).split('\n')[2], 'O........');

    // A phone's keyboard writes into the board's text box instead of
    // telling its keys.
    const phoneTypes = (value, inputType) => page.$eval('#board-keys', (input, v, t) => {
      input.value = v;
      input.dispatchEvent(new InputEvent('input', { inputType: t }));
    }, value, inputType);
    await page.click(cellSelector(2, 1));
    await phoneTypes(' ñ', 'insertText');
    assert.equal((await gridShown()).split('\n')[2], 'OÑ.......');
    await phoneTypes('', 'deleteContentBackward');
    assert.equal((await gridShown()).split('\n')[2], 'O........');

    // 8 across, B.... when a B is typed: its words fit it, best first.
    await page.click(cellSelector(1, 0));
    await page.keyboard.type('b');
    await page.waitForFunction(() => Number(document.body.dataset.candidates) > 0 &&
      document.getElementById('candidates-title').textContent.includes('8'), WAIT);
    const words = await page.$$eval('#candidates button', (buttons) => buttons.map((b) => b.firstChild.textContent));
    assert.ok(words.length > 0);
    for (const word of words)
      assert.match(word, /^B[A-ZÀ-ÞŠŒŽŸ]{4}$/u);
    await page.click('#candidates li:first-child button');
    assert.equal((await gridShown()).split('\n')[1], words[0] + '#...');
  });

  test('fills the rest with a fixed seed into a grid that kroazer --fill reads back', async () => {
    const given = await gridShown();
    await page.$eval('#seed', (input) => { input.value = '3'; });
    await page.click('#fill-rest');
    await page.waitForSelector('body[data-filled]', WAIT);
    const filled = await gridShown();
    assert.ok(!filled.includes('.'), filled);

    await page.click('#export');
    const exported = path.join(work, 'kroazer-grid.txt');
    for (let wait = 0; wait < 100 && !fs.existsSync(exported); wait++)
      await new Promise((resolve) => setTimeout(resolve, 100));
    const text = fs.readFileSync(exported, 'utf8');
    assert.equal(text, filled);
    const readBack = kroazer(['--fill', exported]);
    assert.equal(readBack.status, 0, readBack.err);
    assert.equal(readBack.out.split('\n\n')[0] + '\n', filled);

    const lengths = new Set();
    for (const line of readBack.out.split('\n\n')[1].trim().split('\n'))
      lengths.add('.'.repeat(Array.from(line.split(' ')[2]).length));
    const list = new Set();
    for (const answer of programAnswers([...lengths]).values())
      for (const word of answer)
        list.add(word.toLowerCase());
    assert.equal(checkFill(given, readBack.out, list), '');
    if (screenshots) {
      // The editor with a title and the first clues written.
      await page.type('#puzzle-title', 'Kroazger 9×9');
      await page.type('#puzzle-author', 'Kroazer');
      for (const [key, clue] of [['0.1.a', 'Da gentañ'], ['0.6.a', 'E-kreiz'], ['0.1.d', 'Gwelet en dour']])
        await page.type('#clue-' + key.replace(/\./g, '\\.'), clue);
      await page.screenshot({ path: path.join(screenshots, 'kroazer-web-grid.png'), fullPage: true });
      // The printed puzzle, about the width of a sheet of paper.
      await page.evaluate(() => { window.print = () => {}; });
      await page.click('#print');
      await page.emulateMediaType('print');
      await page.setViewport({ width: 800, height: 1000 });
      await page.screenshot({ path: path.join(screenshots, 'kroazer-web-print.png'), fullPage: true });
      await page.setViewport({ width: 1180, height: 900 });
      await page.emulateMediaType(null);
    }
  });

  test('a long fill shows its progress and stops at once, leaving the grid as it was', async () => {
    // An open 10×10, which no search settles for long (as in the fill
    // command's tests of stopping).
    const before = await gridShown();
    await open('?grid=' + encodeURIComponent(Array(10).fill('.'.repeat(10)).join('/')));
    const given = await gridShown();
    await page.$eval('#seconds', (input) => { input.value = '120'; });
    await page.click('#fill-all');
    const progress = TEXTS.br.fillProgress.split('{1}')[1].split('{2}')[0]; // " diwar "
    await page.waitForFunction((p) => document.getElementById('grid-status').textContent.includes(p),
      WAIT, progress);
    assert.equal(await page.$eval('#stop', (button) => button.hidden), false);
    await page.click('#stop');
    assert.equal(await textOf('#grid-status'), TEXTS.br.fillStopped);
    assert.equal(await gridShown(), given);
    assert.equal(await page.$eval('#stop', (button) => button.hidden), true);
    assert.notEqual(given, before);
  });

  test('an imported file that is binary, ragged or huge gets a clear message', async () => {
    const failed = (key, line) => text('br', 'importFailed', text('br', key) + (line ? ` (${text('br', 'importLine', line)})` : ''));
    const cases = [
      ['binary.png', Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13]), failed('file_encoding', 1)],
      ['ragged.txt', Buffer.from('#...\n...\n'), failed('file_ragged', 2)],
      ['huge.txt', Buffer.alloc(200 * 1024, 0x2e), failed('file_grid_size', 1)],
      ['larger.puz', Buffer.alloc(1100 * 1024, 0x2e), text('br', 'importFailed', text('br', 'file_too_big', 1024))],
      ['broken.ipuz', Buffer.from('{"version": "http://ipuz.org/v2", '), failed('file_bad_json')],
    ];
    const before = await gridShown();
    for (const [name, bytes, message] of cases) {
      const file = path.join(work, name);
      fs.writeFileSync(file, bytes);
      const input = await page.$('#import');
      await input.uploadFile(file);
      await page.waitForFunction((m) => document.getElementById('grid-status').textContent.startsWith(m), WAIT, message);
      assert.equal(await gridShown(), before);
    }
    const good = path.join(work, 'good.txt');
    fs.writeFileSync(good, '; a grid\n#..\nKA.\n...\n');
    await (await page.$('#import')).uploadFile(good);
    await page.waitForFunction(() => document.body.dataset.grid === '#..\nKA.\n...\n', WAIT);
  });

  test('a grid is a link', async () => {
    await page.click('#share');
    const link = page.url();
    assert.match(link, /[?&]grid=/);
    await page.goto(link);
    await page.waitForSelector('body[data-ready]', WAIT);
    assert.equal(await gridShown(), '#..\nKA.\n...\n');
    // Once changed, the grid leaves the address; a search keeps a link's.
    await page.goto(link);
    await page.waitForSelector('body[data-ready]', WAIT);
    await page.click('#tab-search');
    await page.type('#pattern', 'kazh');
    await page.waitForFunction(() => document.body.dataset.searched === 'kazh', WAIT);
    assert.match(page.url(), /[?&]grid=.*[?&]?q=kazh|q=kazh.*grid=/);
    await page.click('#tab-grid');
    await page.click('#board .cell[data-cell="8"]');
    await page.keyboard.type('z');
    assert.doesNotMatch(page.url(), /grid=/);
  });
});

describe('slot words', () => {
  test('a word that another slot holds is marked', async () => {
    await open('?grid=KAZH/****/K..H');
    await page.click('#tab-grid');
    await page.click('#board .cell[data-cell="9"]');
    const title = TEXTS.br.candidates.replace('{1}', '2').replace('{2}', TEXTS.br.across);
    await page.waitForFunction((t) => document.getElementById('candidates-title').textContent === t &&
      Number(document.body.dataset.candidates) > 0, WAIT, title);
    const words = await page.$$eval('#candidates button', (buttons) => buttons.map((b) => b.firstChild.textContent));
    const marked = await page.$$eval('#candidates button.used', (buttons) => buttons.map((b) => b.firstChild.textContent));
    assert.ok(words.length > 1 && words.includes('KAZH'), words.join(' '));
    assert.deepEqual(marked, ['KAZH']);
  });
});

describe('puzzle', () => {
  const clueBox = (key) => `#clue-${key.replace(/\./g, '\\.')}`;
  const value = (selector) => page.$eval(selector, (input) => input.value);

  async function typeInto(selector, typed) {
    await page.click(selector, { clickCount: 3 });
    await page.keyboard.press('Backspace');
    await page.type(selector, typed);
  }

  test('clues, title and notes are written, and a reload brings them back', async () => {
    await open('?grid=' + encodeURIComponent('KAZH/#.#./K..H'.replace(/#/g, '*')));
    await page.waitForSelector(clueBox('0.0.a'), WAIT);
    await typeInto('#puzzle-title', 'Loened');
    await typeInto('#puzzle-author', 'Anna');
    await typeInto('#puzzle-notes', 'Evit ar re yaouank.');
    await typeInto(clueBox('0.0.a'), 'Loen a bak logod');
    await typeInto(clueBox('0.1.d'), 'Un tamm eus ar c’hazh');
    await page.reload();
    await page.waitForSelector('body[data-ready]', WAIT);
    assert.equal(await page.$eval('body', (body) => body.dataset.grid), 'KAZH\n#.#.\nK..H\n');
    assert.equal(await value('#puzzle-title'), 'Loened');
    assert.equal(await value('#puzzle-author'), 'Anna');
    assert.equal(await value('#puzzle-notes'), 'Evit ar re yaouank.');
    assert.equal(await value(clueBox('0.0.a')), 'Loen a bak logod');
    assert.equal(await value(clueBox('0.1.d')), 'Un tamm eus ar c’hazh');

    // The saved list names it; a new grid is another puzzle, and the first
    // opens again from the list.
    await page.click('#tab-grid');
    await page.click('#new-grid');
    assert.equal(await value('#puzzle-title'), '');
    await page.click('#saved summary');
    await page.waitForFunction(() => [...document.querySelectorAll('#saved-list .saved-name')]
      .some((name) => name.textContent === 'Loened'), WAIT);
    await page.$$eval('#saved-list li', (items) => items.find((li) => li.textContent.includes('Loened'))
      .querySelector('button').click());
    assert.equal(await value('#puzzle-title'), 'Loened');
    assert.equal(await value(clueBox('0.0.a')), 'Loen a bak logod');

    // The other one (the new grid) is renamed, then deleted by two clicks.
    const other = () => page.waitForFunction((untitled) => [...document.querySelectorAll('#saved-list li')]
      .find((li) => li.querySelector('.saved-name') && li.querySelector('.saved-name').textContent === untitled),
    WAIT, TEXTS.br.untitled);
    const buttonOf = async (row, n) => (await row.$$('button'))[n];
    await (await buttonOf(await other(), 1)).click();
    await page.keyboard.type('Goullo');
    await page.keyboard.press('Enter');
    const renamed = await page.waitForFunction(() => [...document.querySelectorAll('#saved-list li')]
      .find((li) => li.querySelector('.saved-name').textContent === 'Goullo'), WAIT);
    await (await buttonOf(renamed, 2)).click();
    assert.equal(await (await buttonOf(renamed, 2)).evaluate((button) => button.textContent), TEXTS.br.removeSure);
    await (await buttonOf(renamed, 2)).click();
    const left = await page.$$eval('#saved-list .saved-name', (names) => names.map((name) => name.textContent));
    assert.ok(!left.includes('Goullo') && left.includes('Loened'), left.join(', '));
    assert.equal(await value('#puzzle-title'), 'Loened');
  });

  test('a clue follows its entry, and is marked when the answer changes', async () => {
    // A new letter in 1 across marks its clue for review, not 2 down's.
    await page.click('#board .cell[data-cell="0"]');
    await page.keyboard.type('M');
    assert.equal(await page.$eval('body', (body) => body.dataset.grid), 'MAZH\n#.#.\nK..H\n');
    assert.equal(await page.$eval('#clue-item-0\\.0\\.a', (item) => item.classList.contains('review')), true);
    assert.equal(await page.$eval('#clue-item-0\\.1\\.d', (item) => item.classList.contains('review')), false);
    await page.click('#clue-item-0\\.0\\.a .review-note button');
    assert.equal(await page.$eval('#clue-item-0\\.0\\.a', (item) => item.classList.contains('review')), false);
    await page.click('#undo');
    assert.equal(await value(clueBox('0.0.a')), 'Loen a bak logod');
  });

  test('typing past the end of an entry says so and writes nothing', async () => {
    await page.click('#board .cell[data-cell="9"]');
    if ((await textOf('#direction')).endsWith(TEXTS.br.down))
      await page.click('#direction');
    await page.keyboard.type('AOHX');
    assert.equal((await page.$eval('body', (body) => body.dataset.grid)).split('\n')[2], 'KAOH');
    assert.equal(await textOf('#grid-status'), text('br', 'slotEnd', 4, TEXTS.br.across, 'X'));
  });

  test('AltGr types its letters; Alt with an arrow is left to the browser', async () => {
    await page.click('#board .cell[data-cell="9"]');
    if ((await textOf('#direction')).endsWith(TEXTS.br.down))
      await page.click('#direction');
    const press = (init) => page.$eval('#board', (board, i) => {
      const event = new KeyboardEvent('keydown', { ...i, bubbles: true, cancelable: true });
      board.dispatchEvent(event);
      return event.defaultPrevented;
    }, init);
    assert.equal(await press({ key: 'ñ', ctrlKey: true, altKey: true }), true);
    assert.equal((await page.$eval('body', (body) => body.dataset.grid)).split('\n')[2], 'KÑOH');
    assert.equal(await press({ key: 'ArrowRight', altKey: true }), false);
    assert.equal(await page.$eval('#board', (board) => board.getAttribute('aria-activedescendant')), 'cell-10');
  });

  test('.ipuz and .puz go out as the formats describe them, and .puz holds c\'h in one cell', async () => {
    const exported = async (format, name) => {
      const file = path.join(work, name);
      fs.rmSync(file, { force: true });
      await page.select('#export-format', format);
      await page.click('#export');
      for (let wait = 0; wait < 100 && !fs.existsSync(file); wait++)
        await new Promise((resolve) => setTimeout(resolve, 100));
      return fs.readFileSync(file);
    };
    await open('?gl=1&grid=' + encodeURIComponent("C'HOARI*/*E*E*E/KAZHOU"));
    await page.waitForSelector(clueBox('0.0.a'), WAIT);
    await typeInto('#puzzle-title', 'Kroaz');
    await typeInto('#puzzle-author', 'Yann');
    await typeInto('#puzzle-copyright', '© 2026 Yann');
    await typeInto(clueBox('0.0.a'), 'Ober gant ur c’hoari');
    await typeInto(clueBox('2.0.a'), 'Loened');
    await typeInto(clueBox('0.1.d'), 'O, A');

    const ipuz = JSON.parse((await exported('ipuz', 'Kroaz.ipuz')).toString('utf8'));
    assert.equal(ipuz.version, 'http://ipuz.org/v2');
    assert.ok(ipuz.kind.some((kind) => kind.startsWith('http://ipuz.org/crossword')));
    assert.deepEqual(ipuz.dimensions, { width: 6, height: 3 });
    assert.equal(ipuz.title, 'Kroaz');
    assert.equal(ipuz.author, 'Yann');
    assert.equal(ipuz.copyright, '© 2026 Yann');
    const solution = ipuz.solution.map((row) => row.map((cell) => (cell === '#' || cell === null ? '#' : cell)));
    assert.deepEqual(solution[0], ["C'H", 'O', 'A', 'R', 'I', '#']);
    assert.deepEqual(solution[2], ['K', 'A', 'Z', 'H', 'O', 'U']);
    assert.equal(ipuz.puzzle[0][0], 1);
    const clueText = (clue) => (Array.isArray(clue) ? clue[1] : clue.clue);
    const clueNumber = (clue) => Number(Array.isArray(clue) ? clue[0] : clue.number);
    assert.deepEqual(ipuz.clues.Across.map((clue) => [clueNumber(clue), clueText(clue)]),
      [[1, 'Ober gant ur c’hoari'], [5, 'Loened']]);

    // .puz: ISO-8859-1 cannot hold ’, which the page says before writing.
    await page.select('#export-format', 'puz');
    await page.click('#export');
    await page.waitForSelector('#losses:not([hidden])', WAIT);
    assert.match(await textOf('#losses-text'), new RegExp(TEXTS.br.loss_not_latin1));
    const file = path.join(work, 'Kroaz.puz');
    fs.rmSync(file, { force: true });
    await page.click('#losses-cancel');
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(fs.existsSync(file), false, 'cancelled: nothing written');
    await typeInto(clueBox('0.0.a'), "Ober gant ur c'hoari");
    await page.click('#export');
    for (let wait = 0; wait < 100 && !fs.existsSync(file); wait++)
      await new Promise((resolve) => setTimeout(resolve, 100));
    const puz = readPuz(fs.readFileSync(file));
    assert.deepEqual([puz.width, puz.height], [6, 3]);
    assert.deepEqual([puz.title, puz.author, puz.copyright], ['Kroaz', 'Yann', '© 2026 Yann']);
    assert.deepEqual(puz.cells.slice(0, 6), ["C'H", 'O', 'A', 'R', 'I', '#']);
    assert.deepEqual(puz.cells.slice(12), ['K', 'A', 'Z', 'H', 'O', 'U']);
    assert.deepEqual(puz.clues.filter((clue) => clue.direction === 'across').map((clue) => clue.text),
      ["Ober gant ur c'hoari", 'Loened']);
    assert.equal(puz.clues.find((clue) => clue.number === 2 && clue.direction === 'down').text, 'O, A');
  });

  test('a .puz and an .ipuz written by hand are read, clues and all', async () => {
    const puz = path.join(work, 'hand.puz');
    fs.writeFileSync(puz, writePuz({
      width: 4, height: 3, cells: ['K', 'A', 'Z', 'H', 'I', '#', '#', 'O', "C'H", 'O', 'A', 'R'],
      title: 'Dorn', author: 'Per', copyright: '© Per', notes: 'Skrivet gant an dorn.',
      clues: [{ number: 1, direction: 'across', text: 'Loen' }, { number: 1, direction: 'down', text: 'Ki ?' },
        { number: 2, direction: 'down', text: 'Hor' }, { number: 3, direction: 'across', text: 'Hoari' }],
    }));
    await (await page.$('#import')).uploadFile(puz);
    await page.waitForFunction(() => document.body.dataset.grid === "KAZH\nI##O\nC'HOAR\n", WAIT);
    assert.equal(await value('#puzzle-title'), 'Dorn');
    assert.equal(await value('#puzzle-notes'), 'Skrivet gant an dorn.');
    assert.equal(await value(clueBox('0.0.a')), 'Loen');
    assert.equal(await value(clueBox('0.3.d')), 'Hor');
    assert.equal(await value(clueBox('2.0.a')), 'Hoari');

    const ipuz = path.join(work, 'hand.ipuz');
    fs.writeFileSync(ipuz, JSON.stringify({
      version: 'http://ipuz.org/v2', kind: ['http://ipuz.org/crossword#1'],
      dimensions: { width: 3, height: 3 }, title: 'Bihan', author: 'Soazig',
      puzzle: [[1, 2, '#'], [3, 0, 4], ['#', 5, 0]],
      solution: [['T', 'I', '#'], ['A', 'R', 'O'], ['#', 'E', 'N']],
      clues: { Across: [[1, 'Ti'], [3, 'Aro'], [5, 'En']], Down: [[1, 'Ta'], [2, 'Ire'], [4, 'On']] },
    }));
    await (await page.$('#import')).uploadFile(ipuz);
    await page.waitForFunction(() => document.body.dataset.grid === 'TI#\nARO\n#EN\n', WAIT);
    assert.equal(await value('#puzzle-title'), 'Bihan');
    assert.equal(await value('#puzzle-author'), 'Soazig');
    assert.equal(await value(clueBox('1.0.a')), 'Aro');
    assert.equal(await value(clueBox('0.1.d')), 'Ire');
    assert.equal(await textOf('#grid-status'), TEXTS.br.imported);
  });

  test('a word list made for the grid before a change writes nothing', async () => {
    await open('');
    await page.click('#tab-grid');
    await page.$eval('#rows', (input) => { input.value = '5'; });
    await page.$eval('#columns', (input) => { input.value = '5'; });
    await page.click('#new-grid');
    await page.click('#board .cell[data-cell="0"]');
    await page.waitForFunction(() => Number(document.body.dataset.candidates) > 0, WAIT);
    const stale = await page.$('#candidates li:first-child button');
    await page.$eval('#rows', (input) => { input.value = '9'; });
    await page.$eval('#columns', (input) => { input.value = '9'; });
    await page.click('#new-grid');
    assert.equal(await page.$$eval('#candidates button', (buttons) => buttons.length), 0, 'the list is emptied at once');
    await stale.evaluate((button) => button.click());
    assert.equal(await page.$eval('body', (body) => body.dataset.grid), '.........\n'.repeat(9));
  });

  test('the grid is rows of cells, the current one named; the word list is one Tab stop', async () => {
    assert.equal(await page.$$eval('#board > [role="row"]', (rows) => rows.length), 9);
    assert.equal(await page.$$eval('#board [role="row"] > [role="gridcell"]', (cells) => cells.length), 81);
    await page.click('#board .cell[data-cell="10"]');
    const current = await page.$eval('#board', (board) => board.getAttribute('aria-activedescendant'));
    assert.equal(current, 'cell-10');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'board');
    assert.match(await textOf('#cell-said'), new RegExp(text('br', 'cell', 2, 2)));
    await page.waitForFunction(() => Number(document.body.dataset.candidates) > 2, WAIT);
    await page.keyboard.press('Tab');
    const first = await page.evaluate(() => document.activeElement.closest('#candidates') !== null);
    assert.ok(first, 'Tab from the grid reaches the list');
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.evaluate(() => [...document.querySelectorAll('#candidates button')].indexOf(document.activeElement)), 1);
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.closest('#candidates')), null, 'one Tab leaves the list');
  });

  test('the printed page: the empty grid, the clues in two columns, the solution after', async () => {
    await open('?grid=' + encodeURIComponent('KAZH/*.*./K..H'));
    await page.waitForSelector(clueBox('0.0.a'), WAIT);
    await typeInto('#puzzle-title', 'Moulet');
    await typeInto(clueBox('0.0.a'), 'Loen a bak logod');
    await page.evaluate(() => { window.print = () => { document.body.dataset.printed = '1'; }; });
    await page.select('#paper', 'letter');
    await page.click('#print');
    await page.waitForSelector('body[data-printed]', WAIT);
    await page.emulateMediaType('print');
    const sheet = await page.evaluate(() => ({
      shown: getComputedStyle(document.getElementById('print-sheet')).display,
      main: getComputedStyle(document.querySelector('main')).display,
      pages: document.querySelectorAll('.print-page').length,
      letters: [...document.querySelectorAll('.print-page:first-child .print-cell .letter')].length,
      solved: [...document.querySelectorAll('.print-solution .letter')].map((l) => l.textContent).join(''),
      columns: getComputedStyle(document.querySelector('.print-clues')).columnCount,
      clue: document.querySelector('.print-clues li').textContent,
      paper: document.body.className,
    }));
    await page.emulateMediaType(null);
    assert.deepEqual(sheet, {
      shown: 'block', main: 'none', pages: 2, letters: 0, solved: 'KAZHKH', columns: '2',
      clue: '1. Loen a bak logod (4)', paper: 'paper-letter',
    });
  });

  test('offline, the page opens from its cache and searches', async () => {
    await open('');
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, WAIT);
    await page.setOfflineMode(true);
    try {
      await open('?q=k...z');
      await page.waitForFunction(() => document.body.dataset.searched === 'k...z', WAIT);
      assert.ok(await countShown() > 0);
    } finally {
      await page.setOfflineMode(false);
    }
  });

  test('a new version of the page is offered, and taken on the user\'s word', async () => {
    // A copy of the page, served on its own address, then built anew (its
    // service worker names another version).
    const copy = path.join(work, 'page-copy');
    fs.cpSync(pageDir, copy, { recursive: true });
    const second = await serve(copy);
    try {
      await page.goto(second.address);
      await page.waitForSelector('body[data-ready]', WAIT);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, WAIT);
      const versions = () => page.evaluate(() => caches.keys());
      const before = await versions();
      const worker = path.join(copy, 'sw.js');
      fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/const VERSION = '[^']*'/, "const VERSION = 'next'"));
      await page.reload();
      await page.waitForSelector('#update:not([hidden])', WAIT);
      assert.deepEqual((await versions()).sort(), [...before, 'kroazer-next'].sort(),
        'the new version waits beside the running one until the user asks');
      await Promise.all([page.waitForNavigation(WAIT), page.click('#update-now')]);
      await page.waitForSelector('body[data-ready]', WAIT);
      assert.deepEqual(await versions(), ['kroazer-next']);
      assert.equal(await page.$eval('#update', (notice) => notice.hidden), true);
    } finally {
      second.running.kill();
    }
  });
});

describe('ch and c\'h joined', () => {
  test('a C cell beside an H cell stays two cells in the module and in a link', async () => {
    await open('?gl=1&grid=' + encodeURIComponent('..../..../..../....'));
    await page.click('#tab-grid');
    await page.click('#board .cell[data-cell="1"]');
    if ((await textOf('#direction')).endsWith(TEXTS.br.down))
      await page.click('#direction');
    await page.keyboard.type('H');
    await page.click('#board .cell[data-cell="0"]');
    await page.keyboard.type('C');
    const firstCells = () => page.$$eval('#board .cell', (cells) => cells.slice(0, 4).map((cell) => cell.textContent));
    assert.deepEqual(await firstCells(), ['1C', '2H', '3', '4']);
    // The slot's words are asked with the grid as the module reads it:
    // four cells, C then H, not a CH cell.
    await page.waitForFunction(() => document.getElementById('candidates-title').textContent !== '' &&
      document.getElementById('candidates-count').textContent !== '', WAIT);
    const count = await textOf('#candidates-count');
    assert.ok(count === TEXTS.br.candidatesEmpty || /^\d/.test(count), count);
    // The link, opened while another grid is open, gives the same cells.
    await page.click('#share');
    const link = page.url();
    await page.click('#new-grid');
    assert.deepEqual(await firstCells(), ['1', '2', '3', '4']);
    await page.goto(link);
    await page.waitForSelector('body[data-ready]', WAIT);
    assert.deepEqual(await firstCells(), ['1C', '2H', '3', '4']);
  });
});

test('no error reached the console', () => {
  assert.deepEqual(consoleErrors, []);
});
