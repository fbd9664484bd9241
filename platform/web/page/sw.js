// The service worker: keeps one complete copy of the game per version, so that the game
// starts offline after the first visit. A new build has a new version: it is fetched whole
// into its own cache, then takes over and the old caches are deleted, so a page never mixes
// the files of two versions.
const VERSION = "__VERSION__";
const FILES = __FILES__;
// Only the pictures this device's page loads (sw.js?art=art1x or art2x, by its pixel ratio).
const ART = new URL(self.location.href).searchParams.get("art") === "art1x" ? "art1x" : "art2x";
const OTHER = ART === "art1x" ? "art2x" : "art1x";
const KEPT = FILES.filter((f) => !f.startsWith(OTHER + "."));
const CACHE = "pomrin2-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Checked with the server (a copy the browser already holds of this very file is
    // taken without a second download; one of an older version never is).
    await Promise.all(["./", ...KEPT].map(async (f) => {
      const res = await fetch(new Request(f, { cache: "no-cache" }));
      if (!res.ok) throw new Error(f + ": " + res.status);
      await cache.put(f, res);
    }));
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

self.addEventListener("fetch", (event) => {
  const req = event.request;
  if (req.method !== "GET" || new URL(req.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    // Only this version's cache is read (and never made again once a newer one deleted it).
    const hit = await caches.match(req, { cacheName: CACHE, ignoreSearch: true });
    if (hit) return hit;
    return fetch(req);
  })());
});
