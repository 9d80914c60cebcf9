// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of a worker: requests with ids, answered by promises.
export class Engine {
  constructor() {
    this.worker = new Worker(new URL('./worker.mjs', import.meta.url), { type: 'module' });
    this.next = 1;
    this.pending = new Map();
    this.worker.onmessage = (event) => {
      const answer = event.data;
      const waiting = this.pending.get(answer.id);
      if (!waiting)
        return;
      if ('progress' in answer) {
        if (waiting.onProgress)
          waiting.onProgress(answer.progress);
        return;
      }
      this.pending.delete(answer.id);
      waiting.resolve(answer);
    };
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.failAll(event.message || 'worker error');
    };
  }

  request(type, data = {}, onProgress = null) {
    const id = this.next++;
    return new Promise((resolve) => {
      this.pending.set(id, { resolve, onProgress });
      this.worker.postMessage({ id, type, ...data });
    });
  }

  // Loads the module and the word list: copies of the bytes, so that the
  // page keeps its own for another worker.
  load(wasm, list) {
    return this.request('load', { wasm: wasm.slice(0), list: list.slice(0) });
  }

  failAll(error) {
    for (const waiting of this.pending.values())
      waiting.resolve({ error });
    this.pending.clear();
  }

  // Ends the worker at once, whatever it is doing: how a fill is stopped.
  terminate() {
    this.worker.terminate();
    this.failAll('stopped');
  }
}
