// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's figures, in headless Chromium as a user gets the page from
// scripts/serve-web: the download (as served, and gzip-compressed), the
// time until the page says it is ready (from the server, and offline from
// the page's own cache), crossword patterns answered while typing, and
// fills of a 9×9 and a 15×15 grid; then the same work of the
// module under node in processor time, which a busy machine does not
// stretch as it stretches the time on the clock. Run after scripts/test-web
// (which builds the page and installs the browser driver):
//   node bench/web_bench.mjs [ROUNDS]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { loadModule, pageDir, withString } from '../web/tests/support.mjs';

const rounds = Number(process.argv[2] || 5);
const modules = process.env.KROAZER_WEB_NODE_MODULES || path.join(pageDir, '../build-web-test');
const puppeteer = (await import(createRequire(path.join(modules, 'package.json')).resolve('puppeteer-core'))).default;
const top = path.resolve(pageDir, '..');

const patterns = ['.e..e.e..', 'k...z', '..a..', 'b....ñ', '[f-o]...ù', '...e..(e|f)...ñ', 'k.z..', '.r.o.', 'ga....'];
const grids = {
  '9x9': fs.readFileSync(path.join(top, 'bench/grids/9x9.txt'), 'utf8'),
  // A 15×15 with blocks symmetric through the centre, as printed grids have.
  '15x15': ['....#....#.....', '....#....#.....', '.........#.....', '...#...#....###', '###....#.......',
    '.....#....#....', '....#.....#....', '...#.......#...', '....#.....#....', '....#....#.....',
    '.......#....###', '###....#...#...', '.....#.........', '.....#....#....', '.....#....#....'].join('\n'),
};

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

function serve() {
  return new Promise((resolve) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', pageDir],
      { stdio: ['ignore', 'pipe', 'ignore'] });
    let output = '';
    server.stdout.on('data', (chunk) => {
      output += chunk;
      const port = /port (\d+)/.exec(output);
      if (port)
        resolve({ server, address: `http://127.0.0.1:${port[1]}/` });
    });
  });
}

// The page's files: as served, and gzip-compressed as a server may send them.
let served = 0, compressed = 0;
for (const name of fs.readdirSync(pageDir)) {
  const bytes = fs.readFileSync(path.join(pageDir, name));
  served += bytes.length;
  compressed += Math.min(bytes.length, zlib.gzipSync(bytes, { level: 9 }).length);
}
console.log(`download: ${(served / 1e6).toFixed(2)} MB as served, ${(compressed / 1e6).toFixed(2)} MB gzip-compressed`);

const { server, address } = await serve();
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kroazer-web-bench-'));
const browser = await puppeteer.launch({
  executablePath: process.env.KROAZER_CHROMIUM || '/usr/bin/chromium',
  userDataDir: path.join(work, 'profile'),
  headless: true,
  args: ['--headless=new', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
try {
  const page = await browser.newPage();
  // From the server each time: neither the browser's cache nor the page's
  // service worker.
  await page.setCacheEnabled(false);
  await page.setBypassServiceWorker(true);
  const readyTimes = async () => {
    const ready = [];
    for (let round = 0; round < rounds; round++) {
      await page.goto(address);
      await page.waitForSelector('body[data-ready]', { timeout: 60000 });
      ready.push(Number(await page.$eval('body', (body) => body.dataset.ready)));
    }
    return `median ${median(ready)} ms (of ${ready.join(', ')})`;
  };
  console.log(`ready after load: ${await readyTimes()}`);
  // Offline, from what the service worker keeps.
  await page.setBypassServiceWorker(false);
  await page.goto(address);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 60000 });
  await page.setOfflineMode(true);
  console.log(`ready after load, offline from the cache: ${await readyTimes()}`);
  await page.setOfflineMode(false);

  const inWorker = [], typed = [];
  for (let round = 0; round < rounds; round++) {
    for (const pattern of patterns) {
      await page.$eval('#pattern', (input) => { input.value = ''; });
      const started = Date.now();
      await page.$eval('#pattern', (input, p) => {
        input.value = p;
        input.dispatchEvent(new Event('input'));
      }, pattern);
      await page.waitForFunction((p) => document.body.dataset.searched === p, { timeout: 60000 }, pattern);
      typed.push(Date.now() - started);
      inWorker.push(Number(await page.$eval('body', (body) => body.dataset.searchMs)));
      await page.$eval('body', (body) => { delete body.dataset.searched; });
    }
  }
  console.log(`crossword pattern: median ${median(inWorker).toFixed(1)} ms in the worker, ` +
    `${median(typed)} ms from the keystroke to the list shown (max ${Math.max(...inWorker).toFixed(1)} ms)`);

  for (const [name, grid] of Object.entries(grids)) {
    const times = [], results = [];
    for (let seed = 1; seed <= rounds; seed++) {
      const value = grid.trim().split('\n').map((row) => row.replace(/#/g, '*')).join('/');
      await page.goto(`${address}?grid=${encodeURIComponent(value)}`);
      await page.waitForSelector('body[data-ready]', { timeout: 60000 });
      await page.$eval('#seed', (input, s) => { input.value = String(s); }, seed);
      await page.$eval('#seconds', (input) => { input.value = '60'; });
      await page.click('#fill-all');
      await page.waitForFunction(() => document.body.dataset.filled ||
        document.getElementById('grid-status').classList.contains('error'), { timeout: 120000 });
      const filled = await page.$eval('body', (body) => body.dataset.filled);
      if (filled) {
        times.push(Number(filled));
        results.push('filled');
      } else {
        results.push(await page.$eval('#grid-status', (element) => element.textContent));
      }
    }
    console.log(`${name} fill: median ${times.length ? median(times) : '-'} ms (of ${times.join(', ')}; ` +
      `${results.filter((r) => r === 'filled').length}/${rounds} filled)`);
  }
} finally {
  await browser.close();
  server.kill();
  fs.rmSync(work, { recursive: true, force: true });
}

// The module under node: processor time of this process.
const cpu = () => {
  const used = process.cpuUsage();
  return (used.user + used.system) / 1000;
};
let before = cpu();
const { module } = await loadModule();
const loadCpu = cpu() - before;
before = cpu();
module._webWarm();
console.log(`module under node: loading ${loadCpu.toFixed(0)} ms of processor time, the index of crossword ` +
  `lengths ${(cpu() - before).toFixed(0)} ms`);
for (const [name, grid] of Object.entries(grids)) {
  const times = [];
  for (let seed = 1; seed <= rounds; seed++) {
    before = cpu();
    withString(module, grid, (address) => module._webFill(address, seed, 60, 0));
    times.push(Math.round(cpu() - before));
  }
  console.log(`module under node: ${name} fill median ${median(times)} ms of processor time (of ${times.join(', ')})`);
}
