// SPDX-License-Identifier: GPL-3.0-or-later
// The tests' own reading and writing of .puz files (the Across Lite
// binary), made from the format's published description and apart from
// the module's writer: header, the two grids, NUL-ended ISO-8859-1 texts,
// the CIB, global and masked checksums, and the rebus sections GRBS/RTBL
// for cells of several letters. The reader checks every checksum.

// The format's running checksum over a run of bytes.
export function checksum(bytes, start = 0) {
  let sum = start;
  for (const byte of bytes) {
    sum = (sum & 1) ? (sum >> 1) + 0x8000 : sum >> 1;
    sum = (sum + byte) & 0xffff;
  }
  return sum;
}

const latin1 = (text) => Uint8Array.from(Buffer.from(text, 'latin1'));

// The clues in the file's order: by cell number, across before down.
function entries(width, height, open) {
  const list = [];
  let number = 0;
  for (let row = 0; row < height; row++) {
    for (let column = 0; column < width; column++) {
      if (!open(row, column))
        continue;
      const across = !open(row, column - 1) && open(row, column + 1);
      const down = !open(row - 1, column) && open(row + 1, column);
      if (!across && !down)
        continue;
      number++;
      if (across)
        list.push({ number, direction: 'across' });
      if (down)
        list.push({ number, direction: 'down' });
    }
  }
  return list;
}

function textSums(strings, clues, start) {
  let sum = start;
  for (const text of [strings.title, strings.author, strings.copyright])
    if (text)
      sum = checksum(latin1(text + '\0'), sum);
  for (const clue of clues)
    sum = checksum(latin1(clue), sum);
  if (strings.notes)
    sum = checksum(latin1(strings.notes + '\0'), sum);
  return sum;
}

// Reads a .puz file: { width, height, cells, title, author, copyright,
// notes, clues: [{ number, direction, text }] }, or throws saying which part
// is wrong.
export function readPuz(file) {
  const bytes = Uint8Array.from(file);
  const view = new DataView(bytes.buffer);
  if (Buffer.from(bytes.subarray(2, 14)).toString('latin1') !== 'ACROSS&DOWN\0')
    throw new Error('no ACROSS&DOWN magic');
  const width = bytes[0x2c], height = bytes[0x2d], clueCount = view.getUint16(0x2e, true);
  const size = width * height;
  const solution = bytes.subarray(0x34, 0x34 + size);
  const state = bytes.subarray(0x34 + size, 0x34 + 2 * size);
  let at = 0x34 + 2 * size;
  const nextString = () => {
    const end = bytes.indexOf(0, at);
    if (end < 0)
      throw new Error('a text is not NUL-ended');
    const text = Buffer.from(bytes.subarray(at, end)).toString('latin1');
    at = end + 1;
    return text;
  };
  const strings = { title: nextString(), author: nextString(), copyright: nextString() };
  const clueTexts = [];
  for (let k = 0; k < clueCount; k++)
    clueTexts.push(nextString());
  strings.notes = nextString();

  const cib = checksum(bytes.subarray(0x2c, 0x34));
  if (view.getUint16(0x0e, true) !== cib)
    throw new Error('CIB checksum');
  let global = checksum(solution, cib);
  global = checksum(state, global);
  global = textSums(strings, clueTexts, global);
  if (view.getUint16(0x00, true) !== global)
    throw new Error('global checksum');
  const parts = [cib, checksum(solution), checksum(state), textSums(strings, clueTexts, 0)];
  const mask = 'ICHEATED';
  for (let k = 0; k < 4; k++) {
    if (bytes[0x10 + k] !== (mask.charCodeAt(k) ^ (parts[k] & 0xff)) ||
        bytes[0x14 + k] !== (mask.charCodeAt(k + 4) ^ (parts[k] >> 8)))
      throw new Error('masked checksum ' + k);
  }

  const sections = {};
  while (at + 8 <= bytes.length) {
    const name = Buffer.from(bytes.subarray(at, at + 4)).toString('latin1');
    const length = view.getUint16(at + 4, true);
    const data = bytes.subarray(at + 8, at + 8 + length);
    if (checksum(data) !== view.getUint16(at + 6, true))
      throw new Error('checksum of section ' + name);
    sections[name] = data;
    at += 8 + length + 1;
  }
  const rebus = {};
  if (sections.RTBL)
    for (const entry of Buffer.from(sections.RTBL).toString('latin1').split(';').filter((e) => e))
      rebus[Number(entry.split(':')[0])] = entry.split(':')[1];
  const cells = [...solution].map((byte, k) => {
    if (byte === 0x2e)
      return '#';
    if (sections.GRBS && sections.GRBS[k])
      return rebus[sections.GRBS[k] - 1];
    return Buffer.from([byte]).toString('latin1');
  });
  const open = (row, column) => row >= 0 && column >= 0 && row < height && column < width && cells[row * width + column] !== '#';
  const clues = entries(width, height, open).map((entry, k) => ({ ...entry, text: clueTexts[k] }));
  return { width, height, cells, ...strings, clues };
}

// Writes a .puz file by hand from a puzzle of the same shape (every open
// cell lettered; cells of several letters through GRBS/RTBL).
export function writePuz({ width, height, cells, title = '', author = '', copyright = '', notes = '', clues }) {
  const open = (row, column) => row >= 0 && column >= 0 && row < height && column < width && cells[row * width + column] !== '#';
  const order = entries(width, height, open);
  const clueTexts = order.map((entry) =>
    (clues.find((c) => c.number === entry.number && c.direction === entry.direction) || { text: '' }).text);
  const rebusValues = [...new Set(cells.filter((cell) => cell.length > 1 && cell !== '#'))];
  const solution = latin1(cells.map((cell) => (cell === '#' ? '.' : cell[0])).join(''));
  const state = latin1(cells.map((cell) => (cell === '#' ? '.' : '-')).join(''));
  const header = new Uint8Array(0x34);
  const view = new DataView(header.buffer);
  header.set(latin1('ACROSS&DOWN\0'), 2);
  header.set(latin1('1.3\0'), 0x18);
  header[0x2c] = width;
  header[0x2d] = height;
  view.setUint16(0x2e, clueTexts.length, true);
  view.setUint16(0x30, 1, true);
  const strings = { title, author, copyright, notes };
  const cib = checksum(header.subarray(0x2c, 0x34));
  view.setUint16(0x0e, cib, true);
  view.setUint16(0x00, textSums(strings, clueTexts, checksum(state, checksum(solution, cib))), true);
  const parts = [cib, checksum(solution), checksum(state), textSums(strings, clueTexts, 0)];
  const mask = 'ICHEATED';
  for (let k = 0; k < 4; k++) {
    header[0x10 + k] = mask.charCodeAt(k) ^ (parts[k] & 0xff);
    header[0x14 + k] = mask.charCodeAt(k + 4) ^ (parts[k] >> 8);
  }
  const pieces = [header, solution, state];
  for (const text of [title, author, copyright, ...clueTexts, notes])
    pieces.push(latin1(text + '\0'));
  if (rebusValues.length) {
    const grbs = Uint8Array.from(cells.map((cell) => (rebusValues.includes(cell) ? rebusValues.indexOf(cell) + 2 : 0)));
    const rtbl = latin1(rebusValues.map((value, k) => `${String(k + 1).padStart(2, ' ')}:${value};`).join(''));
    for (const [name, data] of [['GRBS', grbs], ['RTBL', rtbl]]) {
      const head = new Uint8Array(8);
      head.set(latin1(name), 0);
      new DataView(head.buffer).setUint16(4, data.length, true);
      new DataView(head.buffer).setUint16(6, checksum(data), true);
      pieces.push(head, data, new Uint8Array(1));
    }
  }
  return Buffer.concat(pieces.map((piece) => Buffer.from(piece)));
}
