// SPDX-License-Identifier: GPL-3.0-or-later
// The page in headless Chromium, served over http as a user would have it:
// it loads and says it is ready, ?q= searches give the Linux program's
// words, typing updates the list, outside text stays text, and the grid
// editor places blocks and letters, shows a slot's words, fills a 9×9 with
// a fixed seed into a grid that the program reads back and the checker
// accepts. No error may reach the browser's console.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { readGrid } from '../grid.mjs';
import { TEXTS } from '../texts.mjs';
import { checkFill } from './fill_checker.mjs';
import { kroazer, pageDir, programAnswers } from './support.mjs';

const modules = process.env.KROAZER_WEB_NODE_MODULES || path.join(pageDir, '../build-web-test');
const puppeteer = (await import(createRequire(path.join(modules, 'package.json')).resolve('puppeteer-core'))).default;
const screenshots = process.env.KROAZER_WEB_SCREENSHOTS || '';
const WAIT = { timeout: 60000 };

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kroazer-web-'));
let server, address, browser, page;
const consoleErrors = [];

// python3's own server on a free port of 127.0.0.1, as scripts/serve-web.
function startServer() {
  return new Promise((resolve, reject) => {
    server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', pageDir],
      { stdio: ['ignore', 'pipe', 'ignore'] });
    let output = '';
    server.stdout.on('data', (chunk) => {
      output += chunk;
      const port = /port (\d+)/.exec(output);
      if (port)
        resolve(`http://127.0.0.1:${port[1]}/`);
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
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

  test('English is the other language', async () => {
    await open('?lang=en&q=kazh');
    assert.equal(await textOf('#tab-grid'), TEXTS.en.tabGrid);
    await page.select('#language', 'br');
    assert.equal(await textOf('#tab-grid'), TEXTS.br.tabGrid);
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
    if (screenshots)
      await page.screenshot({ path: path.join(screenshots, 'kroazer-web-grid.png') });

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
    const cases = [
      ['binary.png', Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13]), TEXTS.br.gridBinary],
      ['ragged.txt', Buffer.from('#...\n...\n'), 'Linenn 2: 3 karrezenn'],
      ['huge.txt', Buffer.alloc(200 * 1024, 0x2e), TEXTS.br.gridTooBig.replace('{1}', '64')],
    ];
    const before = await gridShown();
    for (const [name, bytes, message] of cases) {
      const file = path.join(work, name);
      fs.writeFileSync(file, bytes);
      const input = await page.$('#import');
      await input.uploadFile(file);
      await page.waitForFunction((m) => document.getElementById('grid-status').textContent.includes(m), WAIT, message);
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
    assert.equal(readGrid(await gridShown(), false).grid.rows, 3);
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

test('no error reached the console', () => {
  assert.deepEqual(consoleErrors, []);
});
