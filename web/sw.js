// SPDX-License-Identifier: GPL-3.0-or-later
// The page's service worker: keeps the page, its module and the word list
// in a cache named after their version, and answers from it, so that the
// page opens and searches without a network. A new version is fetched
// whole beside the old one and waits until the page asks to use it (the
// "Reload" of its notice); the old cache goes then.
const VERSION = '@VERSION@';
const FILES = ['./', '@FILES@'];
const CACHE = 'kroazer-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.filter((file) => !file.startsWith('@')))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('kroazer-') && name !== CACHE)
        await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'update')
    self.skipWaiting();
});

// The page's own files from the cache (a search's address is the page);
// anything else from the network as usual.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin)
    return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const found = await cache.match(request, { ignoreSearch: true });
    return found || fetch(request);
  })());
});
