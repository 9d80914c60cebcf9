// SPDX-License-Identifier: GPL-3.0-or-later
// The page: loads the module and the word list once, then the word search
// and the grid editor. Everything from outside (the link, typed text, files,
// words) goes on the page as text only.
import { Engine } from './engine.mjs';
import { GridEditor } from './editor.mjs';
import { exportPuzzle, importPuzzle } from './files.mjs';
import { gridLinkValue } from './grid.mjs';
import { watchForUpdates } from './offline.mjs';
import { buildPrintSheet } from './print.mjs';
import { SavedList } from './saved_list.mjs';
import { hasLanguage, text } from './texts.mjs';

const PAGE_SIZE = 300;
// The worker's option bits (web_exports.cpp).
const OPTION_IGNORE_CASE = 1;
const OPTION_JOINED = 2;
// The worker's statuses of a search that was not made.
const SEARCH_REFUSALS = { '-1': 'tooLong', '-2': 'malformed', '-3': 'notWritable' };

const $ = (id) => document.getElementById(id);

const state = {
  language: 'br',
  engine: null,
  bytes: null, // { wasm, list }: kept for the fill's own worker
  ready: false,
  features: { scores: false, glosses: false },
  words: [],
  page: 0,
  searching: false,
  pendingSearch: false,
  status: ['loading'],
  lastSearch: null,
  link: null, // a grid given in the address
};

function say(element, key, ...values) {
  element.textContent = text(state.language, key, ...values);
}

function setStatus(key, ...values) {
  state.status = [key, ...values];
  say($('status'), key, ...values);
  $('status').classList.toggle('error', key === 'loadFailed');
}

function applyLanguage() {
  document.documentElement.lang = state.language;
  for (const element of document.querySelectorAll('[data-text]'))
    say(element, element.dataset.text);
  document.title = text(state.language, 'title');
  setStatus(...state.status);
  showWords();
  editor.applyLanguage(state.language);
}

// ---- The word search ----

function searchOptions() {
  return ($('ignore-case').checked ? OPTION_IGNORE_CASE : 0) | ($('joined').checked ? OPTION_JOINED : 0);
}

function searchParameters() {
  const parameters = new URLSearchParams();
  const pattern = $('pattern').value;
  if (pattern)
    parameters.set('q', pattern);
  if ($('ignore-case').checked)
    parameters.set('i', '1');
  if ($('joined').checked)
    parameters.set('l', '1');
  if (state.features.scores && Number($('min-score').value) > 0)
    parameters.set('s', $('min-score').value);
  if (state.features.glosses && $('show-gloss').checked)
    parameters.set('g', '1');
  if (state.features.glosses && $('meaning').value)
    parameters.set('m', $('meaning').value);
  if (state.language !== 'br')
    parameters.set('lang', state.language);
  return parameters;
}

// The address of the search, keeping a grid that the user asked a link for.
function rememberSearch() {
  const parameters = searchParameters();
  const kept = new URLSearchParams(location.search);
  for (const name of ['grid', 'gl'])
    if (kept.has(name))
      parameters.set(name, kept.get(name));
  const query = parameters.toString();
  const address = location.pathname + (query ? '?' + query : '');
  $('search-link').href = address;
  history.replaceState(null, '', address);
}

async function runSearch() {
  if (!state.ready) {
    // Typed while the list loads: searched when it is ready.
    if ($('pattern').value || $('meaning').value)
      setStatus('waitingList');
    return;
  }
  if (state.searching) {
    state.pendingSearch = true;
    return;
  }
  const pattern = $('pattern').value;
  rememberSearch();
  if (pattern === '') {
    state.words = [];
    state.lastSearch = state.features.glosses && $('meaning').value ? { error: ['meaningNeedsPattern'] } : null;
    showWords();
    return;
  }
  state.searching = true;
  const answer = await state.engine.request('search', {
    pattern,
    options: searchOptions(),
    minScore: state.features.scores ? Math.max(0, Math.floor(Number($('min-score').value) || 0)) : 0,
    meaning: state.features.glosses ? $('meaning').value : '',
  });
  state.searching = false;
  if (state.pendingSearch) {
    state.pendingSearch = false;
    runSearch();
    return;
  }
  state.page = 0;
  if (answer.error) {
    state.words = [];
    state.lastSearch = { error: ['loadFailed', answer.error] };
  } else if (answer.count === undefined) {
    state.words = [];
    const key = SEARCH_REFUSALS[String(answer.status)] || 'malformed';
    state.lastSearch = { error: [key, answer.message || ''] };
  } else {
    state.words = answer.text === '' ? [] : answer.text.replace(/\n$/, '').split('\n');
    state.lastSearch = { count: answer.count, ms: answer.ms };
  }
  showWords();
  document.body.dataset.searchMs = answer.ms === undefined ? '' : answer.ms.toFixed(2);
  document.body.dataset.searched = pattern;
}

function showWords() {
  const list = $('words');
  const count = $('count');
  list.replaceChildren();
  count.classList.remove('error');
  $('page').textContent = '';
  $('previous').hidden = $('next').hidden = true;
  if (!state.lastSearch) {
    count.textContent = '';
    return;
  }
  if (state.lastSearch.error) {
    say(count, ...state.lastSearch.error);
    count.classList.add('error');
    return;
  }
  const total = state.words.length;
  if (total === 0)
    say(count, 'countNone');
  else
    say(count, 'count', total);
  const pages = Math.max(1, Math.ceil(total / PAGE_SIZE));
  state.page = Math.min(state.page, pages - 1);
  const showGloss = $('show-gloss').checked;
  const items = [];
  for (const line of state.words.slice(state.page * PAGE_SIZE, (state.page + 1) * PAGE_SIZE)) {
    const [word, , gloss] = line.split('\t');
    const item = document.createElement('li');
    item.textContent = word;
    if (showGloss && gloss) {
      const note = document.createElement('span');
      note.className = 'gloss';
      note.textContent = gloss;
      item.append(note);
    }
    items.push(item);
  }
  list.append(...items);
  if (pages > 1) {
    say($('page'), 'pageOf', state.page + 1, pages);
    $('previous').hidden = $('next').hidden = false;
    $('previous').disabled = state.page === 0;
    $('next').disabled = state.page >= pages - 1;
  }
}

// ---- Tabs ----

function showTab(name) {
  for (const tab of ['search', 'grid']) {
    $(tab).hidden = tab !== name;
    $('tab-' + tab).setAttribute('aria-selected', String(tab === name));
  }
  if (name === 'grid')
    editor.show();
}

// ---- Start ----

let savedList = null;
const editor = new GridEditor({
  getEngine: () => state.engine,
  getBytes: () => state.bytes,
  isReady: () => state.ready,
  language: () => state.language,
  savedChanged: () => savedList && savedList.render(),
  gridChanged: forgetGridLink,
  glossOf,
});
savedList = new SavedList(editor);

// The meaning of a word of the list, '' when it has none, null when the
// list is not there yet.
async function glossOf(answer) {
  if (!state.ready)
    return null;
  if (!state.features.glosses)
    return '';
  const found = await state.engine.request('search', {
    pattern: answer.toLowerCase(), options: OPTION_IGNORE_CASE, minScore: 0, meaning: '',
  });
  const line = (found.text || '').split('\n').find((entry) => entry.split('\t')[2]);
  return line ? line.split('\t')[2] : '';
}

// ---- Links, files and print of the grid ----

// A grid in the address only while it is the grid of the page: the first
// change takes it out, the puzzle being saved in the browser anyway.
function forgetGridLink() {
  const parameters = new URLSearchParams(location.search);
  if (!parameters.has('grid'))
    return;
  parameters.delete('grid');
  parameters.delete('gl');
  const query = parameters.toString();
  history.replaceState(null, '', location.pathname + (query ? '?' + query : ''));
}

async function shareGrid() {
  const parameters = new URLSearchParams();
  parameters.set('grid', gridLinkValue(editor.grid, editor.joined));
  if (editor.joined)
    parameters.set('gl', '1');
  if (state.language !== 'br')
    parameters.set('lang', state.language);
  const address = location.pathname + '?' + parameters.toString();
  history.replaceState(null, '', address);
  try {
    await navigator.clipboard.writeText(new URL(address, location.href).href);
    editor.setStatus(['copied']);
  } catch {
    editor.setStatus(null);
  }
}

function printPuzzle() {
  buildPrintSheet($('print-sheet'), { grid: editor.grid, clues: editor.clues.clues, meta: editor.clues.meta },
    state.language, $('with-solution').checked);
  document.body.classList.toggle('paper-letter', $('paper').value === 'letter');
  document.body.classList.toggle('paper-a4', $('paper').value !== 'letter');
  window.print();
}

function readLink() {
  const parameters = new URLSearchParams(location.search);
  const language = parameters.get('lang');
  if (hasLanguage(language))
    state.language = language;
  $('language').value = state.language;
  $('pattern').value = (parameters.get('q') || '').slice(0, 200);
  $('ignore-case').checked = parameters.get('i') === '1';
  $('joined').checked = parameters.get('l') === '1';
  $('min-score').value = String(Math.min(9, Math.max(0, Math.floor(Number(parameters.get('s'))) || 0)));
  $('show-gloss').checked = parameters.get('g') === '1';
  $('meaning').value = (parameters.get('m') || '').slice(0, 100);
  if (parameters.has('grid')) {
    // Read by the module once it is there.
    state.link = { value: parameters.get('grid'), joined: parameters.get('gl') === '1' };
    showTab('grid');
  }
}

async function fetchBytes(name) {
  const response = await fetch(name);
  if (!response.ok)
    throw new Error(name + ': ' + response.status);
  return response.arrayBuffer();
}

async function start() {
  readLink();
  applyLanguage();
  if (!$('search').hidden)
    $('pattern').focus();
  try {
    // The worker starts while the bytes come.
    state.engine = new Engine();
    const [wasm, list] = await Promise.all([fetchBytes('kroazer.wasm'), fetchBytes('vezed.dat')]);
    state.bytes = { wasm, list };
    const answer = await state.engine.load(wasm, list);
    if (answer.error)
      throw new Error(answer.error);
    state.features = { scores: !!answer.scores, glosses: !!answer.glosses };
    for (const element of document.querySelectorAll('.needs-scores'))
      element.hidden = !state.features.scores;
    for (const element of document.querySelectorAll('.needs-glosses'))
      element.hidden = !state.features.glosses;
    state.ready = true;
    setStatus('ready', answer.words);
    if (state.link)
      await editor.openLink(state.link.value, state.link.joined);
    // Milliseconds from the start of the page's navigation: for the tests
    // and the benchmark.
    document.body.dataset.ready = String(Math.round(performance.now()));
    editor.ready();
    if ($('pattern').value || $('meaning').value)
      await runSearch();
  } catch (error) {
    setStatus('loadFailed', String(error.message || error));
  }
  // The offline copy is fetched once the page is up, not in its way.
  watchForUpdates();
}

$('language').addEventListener('change', () => {
  state.language = $('language').value;
  applyLanguage();
  rememberSearch();
});
$('search-form').addEventListener('submit', (event) => {
  event.preventDefault();
  runSearch();
});
for (const id of ['pattern', 'meaning', 'min-score'])
  $(id).addEventListener('input', runSearch);
for (const id of ['ignore-case', 'joined'])
  $(id).addEventListener('change', runSearch);
$('show-gloss').addEventListener('change', () => {
  showWords();
  rememberSearch();
});
$('previous').addEventListener('click', () => { state.page--; showWords(); });
$('next').addEventListener('click', () => { state.page++; showWords(); });
$('tab-search').addEventListener('click', () => showTab('search'));
$('tab-grid').addEventListener('click', () => showTab('grid'));
$('share').addEventListener('click', shareGrid);
$('print').addEventListener('click', printPuzzle);
$('export').addEventListener('click', () => exportPuzzle(editor, $('export-format').value));
$('import').addEventListener('change', (event) => {
  const file = event.target.files[0];
  event.target.value = '';
  if (file)
    importPuzzle(editor, file);
});

start();
