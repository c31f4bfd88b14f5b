// The offline copy of the game. The build writes its own version into the
// cache name, so a new build is a new service worker: it caches the new
// files, takes over and deletes every older copy.
"use strict";
const VERSION = "__VULMEK_BUILD_VERSION__";
const CACHE = "vulmek-" + VERSION;
const FILES = [
  "./",
__VULMEK_CACHED_FILES__];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES.map((f) => new Request(f, { cache: "reload" }))))
    .then(() => self.skipWaiting()));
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
