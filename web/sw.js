// The service worker of the page: keeps every file of one version of the game in a cache of its
// own, so that after one visit the page loads and plays with no network. scripts/web.sh puts
// VERSION and FILES (each file's name and SHA-256) above this text.
//   - Install: each file is fetched (from the browser's HTTP cache when it holds the right bytes,
//     else from the server) and checked against its hash; only when every file is right is the
//     set kept. A file that differs (a server caught half-way through an update) fails the
//     install, and the version kept before stays whole.
//   - Activate: the new set replaces the old ones, which are deleted; the page never sees a mix,
//     as the new worker takes over only when no page of the old one is open.
//   - Fetch: a file of the set comes from the set; anything else from the network.
const CACHE = `rivulon-${VERSION}`;
const HASHES = new Map(FILES);

const hex = (buffer) =>
  Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');

// One file with the expected bytes, or an error.
async function fetchChecked(name, hash) {
  for (const mode of ['default', 'reload']) {
    const response = await fetch(name, {cache: mode});
    if (!response.ok) continue;
    const bytes = await response.clone().arrayBuffer();
    if (hex(await crypto.subtle.digest('SHA-256', bytes)) === hash) return response;
  }
  throw new Error(`${name}: not the file of version ${VERSION}`);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(FILES.map(([name, hash]) => fetchChecked(name, hash)));
    await caches.delete(CACHE);  // what a failed install of this version may have left
    const cache = await caches.open(CACHE);
    await Promise.all(FILES.map(([name], i) => cache.put(name, responses[i])));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('rivulon-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.slice(scope.pathname.length);
  if (name === '' && request.mode === 'navigate') name = 'index.html';
  if (!HASHES.has(name)) return;
  event.respondWith((async () => {
    const kept = await (await caches.open(CACHE)).match(name);
    return kept || fetch(request);
  })());
});
