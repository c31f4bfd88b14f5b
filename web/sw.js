// The offline copy of the game. The build writes its own version into the
// cache name and each file's revision (a hash of its contents) into the list
// below, so a new build is a new service worker: it fills its cache with the
// files of the copy before it whose revision is unchanged and fetches only
// the others, takes over and deletes every older copy.
"use strict";
const VERSION = "__VULMEK_BUILD_VERSION__";
const CACHE = "vulmek-" + VERSION;
const REVISION = "X-Vulmek-Revision";
const FILES = [
__VULMEK_CACHED_FILES__];

// A cached file of an older copy with this revision, or null.
async function kept(url, revision) {
  for (const name of await caches.keys()) {
    if (!name.startsWith("vulmek-") || name === CACHE) continue;
    const hit = await (await caches.open(name)).match(url);
    if (hit && hit.headers.get(REVISION) === revision) return hit;
  }
  return null;
}

// The response with its revision written on it, for the next update to compare.
async function stamped(res, revision) {
  const headers = new Headers(res.headers);
  headers.set(REVISION, revision);
  return new Response(await res.blob(), { status: res.status, statusText: res.statusText, headers });
}

async function install() {
  const cache = await caches.open(CACHE);
  await Promise.all(FILES.map(async ({ url, revision }) => {
    let res = await kept(url, revision);
    if (!res) {
      res = await fetch(new Request(url, { cache: "reload" }));
      if (!res.ok) throw new Error(url + ": " + res.status);
    }
    await cache.put(url, await stamped(res, revision));
  }));
}

self.addEventListener("install", (event) => {
  event.waitUntil(install().then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("vulmek-") && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// Cache first for our own files; anything else goes to the network as usual.
self.addEventListener("fetch", (event) => {
  const req = event.request;
  if (req.method !== "GET" || new URL(req.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((c) => c.match(req, { ignoreSearch: true }).then((hit) => hit || fetch(req))));
});
