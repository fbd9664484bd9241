// The service worker: keeps one complete copy of the game per version (the program and
// every pack), so that the game starts offline after the first visit. The page sets it up
// once every pack has streamed in, so that its copy is taken from what the page already
// fetched (the server answers "not modified"). A new build has a new version: it is fetched whole
// into its own cache, then takes over and the old caches are deleted, so a page never mixes
// the files of two versions.
const VERSION = "__VERSION__";
const FILES = __FILES__;
// Files only some screens fetch (a wide screen's side margins): kept once the page has them.
const LATER = __LATER__;
const CACHE = "pomrin2-" + VERSION;

// Puts this version's copy of the LATER files in the cache; those that cannot be had now
// are left for the next time the page asks.
async function keepLater(cache) {
  await Promise.all(LATER.map(async (f) => {
    if (await cache.match(f)) return;
    try {
      const res = await fetch(new Request(f, { cache: "no-cache" }));
      if (res.ok) await cache.put(f, res);
    } catch (e) { /* offline: kept when next fetched */ }
  }));
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Checked with the server (a copy the browser already holds of this very file is
    // taken without a second download; one of an older version never is).
    await Promise.all(["./", ...FILES].map(async (f) => {
      const res = await fetch(new Request(f, { cache: "no-cache" }));
      if (!res.ok) throw new Error(f + ": " + res.status);
      await cache.put(f, res);
    }));
    // A copy that kept the side margins has them again in the new version.
    if (LATER.length && await caches.match(LATER[0])) await keepLater(cache);
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) {
      if (key.startsWith("pomrin2-") && key !== CACHE) await caches.delete(key);
    }
    await self.clients.claim();
  })());
});

// The page has fetched the LATER files (before this worker was there, perhaps).
self.addEventListener("message", (event) => {
  if (event.data && event.data.keep === "later") {
    event.waitUntil(caches.has(CACHE).then((there) => there && caches.open(CACHE).then(keepLater)));
  }
});

self.addEventListener("fetch", (event) => {
  const req = event.request;
  if (req.method !== "GET" || new URL(req.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    // Only this version's cache is read (and never made again once a newer one deleted it).
    const hit = await caches.match(req, { cacheName: CACHE, ignoreSearch: true });
    if (hit) return hit;
    const res = await fetch(req);
    const file = new URL(req.url).pathname.split("/").pop();
    if (res.ok && LATER.includes(file)) {
      const copy = res.clone();
      // (into this version's cache only while it is there: a newer one may have deleted it)
      event.waitUntil(caches.has(CACHE).then((there) => there && caches.open(CACHE).then((cache) => cache.put(file, copy))));
    }
    return res;
  })());
});
