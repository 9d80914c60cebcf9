// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes and strings handed to the WebAssembly module's functions in its own
// memory (freed once the call is done), and its answers read back.

export function withBytes(module, bytes, use) {
  const address = module._malloc(Math.max(bytes.length, 1));
  module.HEAPU8.set(bytes, address);
  try {
    return use(address);
  } finally {
    module._free(address);
  }
}

export function withString(module, text, use) {
  const size = module.lengthBytesUTF8(text) + 1;
  const address = module._malloc(size);
  module.stringToUTF8(text, address, size);
  try {
    return use(address);
  } finally {
    module._free(address);
  }
}

// The module's last result, which may hold NUL bytes (a .puz file's).
export function resultText(module) {
  return module.UTF8ToString(module._webResult(), module._webResultLength());
}

export function messageText(module) {
  return module.UTF8ToString(module._webMessage());
}
