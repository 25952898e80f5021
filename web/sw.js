// The service worker: keeps a copy of the whole site, so the game starts and
// plays offline after the first visit. Each build stamps its own BUILD here;
// the browser sees the changed file, fetches the new copy in the background,
// and the next visit runs the new build.
'use strict';

const BUILD = '@POKER_BUILD@';
const CACHE = 'poker-' + BUILD;
// The page carries its style sheet and its scripts inside it; the game's code
// is in two parts beside it.
const FILES = ['./', 'index.html', '@POKER_TITLE@', '@POKER_REST@', 'manifest.webmanifest',
               'icons/icon-32.png', 'icons/icon-192.png', 'icons/icon-512.png'];

self.addEventListener('install', (event) => {
  // 'reload': straight from the server, never an older copy from the HTTP cache.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('poker-') && k !== CACHE)
                                    .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's own query (?trace=1) does not make it another page.
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: request.mode === 'navigate' }))
    .then((hit) => hit || fetch(request)));
});
