// SPDX-License-Identifier: GPL-3.0-or-later
// The page's service worker (sw.js), which keeps the page usable offline:
// registered once the page is up, and when a new version of the page has
// been fetched, a notice whose button switches to it and reloads.
const $ = (id) => document.getElementById(id);

export function watchForUpdates() {
  if (!('serviceWorker' in navigator))
    return;
  let reloading = false;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (reloading)
      location.reload();
  });
  const offer = (waiting) => {
    $('update').hidden = false;
    $('update-now').onclick = () => {
      reloading = true;
      waiting.postMessage('update');
    };
  };
  // A new version counts once installed beside the running one.
  const follow = (worker) => {
    if (!worker)
      return;
    const check = () => {
      if (worker.state === 'installed' && navigator.serviceWorker.controller)
        offer(worker);
    };
    worker.addEventListener('statechange', check);
    check();
  };
  navigator.serviceWorker.register('sw.js').then((registration) => {
    follow(registration.waiting);
    follow(registration.installing);
    registration.addEventListener('updatefound', () => follow(registration.installing));
  }, () => {
    // No service worker (a private window, or http from elsewhere than
    // this machine): the page works online as before.
  });
}
