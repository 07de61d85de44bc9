// SPDX-License-Identifier: GPL-3.0-or-later
// The page's service worker: it keeps every file the page needs, so that the page starts and
// works with no network. The build (worker.mjs) writes the list and its content hash in here.
const version = 'unbuilt';
const files = [];

// Caches of this page (this worker's scope) start with the prefix; another version's are old.
const prefix = `velquor ${self.registration.scope} `;
const current = prefix + version;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(current);
    // Past the browser's HTTP cache, so that the files are the ones the version names.
    await cache.addAll(files.map((file) => new Request(file, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(prefix) && name !== current) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

async function answer(request) {
  const cache = await caches.open(current);
  const url = new URL(request.url);
  const navigation = request.mode === 'navigate';
  // The page's address (the scope's folder) is its index.html; a query (?lang=, ?serial-bridge=)
  // is read by the page, so the same file answers it.
  const key = url.pathname.endsWith('/') ? new URL('index.html', url).href : request;
  const kept = await cache.match(key, { ignoreSearch: navigation });
  if (kept) return kept;
  try {
    return await fetch(request);
  } catch (error) {
    const page = navigation ? await cache.match(new URL('index.html', self.registration.scope).href) : undefined;
    if (page) return page;
    throw error;
  }
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  // Only the page's own files: nothing from another origin, nothing but GET.
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});
