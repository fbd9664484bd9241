// The browser figures, each beside a minimal SDL2 WebAssembly page that draws one
// full-screen picture (platform/web/bench/), measured in the same run, in Chromium's phone
// profile on the local server:
//   - first-visit transfer: bytes on the wire (compressed as served) of a fresh visit, up
//     to the service worker holding its copy for offline starts;
//   - time to title: navigation start to the first frame after the game started (the
//     minimal page: to its first drawn frame);
//   - frame cost: mean time spent in one animation frame's callback over 5 s, on the growth
//     screen with 21 items (the minimal page: drawing its picture).
// Run: node platform/web/tests/bench.mjs  (after scripts/web.sh --no-serve; it builds the
// minimal page itself). Prints a JSON line and the README's table rows.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { serve, launch, phone, repo, buildDir, state } from "./lib.mjs";

execFileSync("bash", [path.join(repo, "platform/web/bench/build.sh")], { stdio: "inherit" });
const srv = await serve(buildDir);
const browser = await launch();

async function visit(url, ready) {
  const context = await browser.newContext({ ...phone });
  let bytes = 0;
  context.on("requestfinished", async (r) => {
    try {
      const s = await r.sizes();
      bytes += s.responseBodySize + s.responseHeadersSize;
      if (process.env.POMRIN_BENCH_LOG) console.error(r.url(), s.responseBodySize, r.serviceWorker() ? "sw" : "");
    } catch (e) { /* gone */ }
  });
  const page = await context.newPage();
  await page.goto(url);
  const result = await ready(page);
  await page.waitForTimeout(500);
  return { context, page, bytes: () => bytes, ...result };
}

// The game: first visit, then its service worker's copy complete.
const game = await visit(srv.url, async (page) => {
  await page.waitForFunction(() => window.pomrinTitleAt > 0, null, { timeout: 120000 });
  const titleMs = await page.evaluate(() => window.pomrinTitleAt);
  await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    return reg.active && reg.active.state;
  });
  return { titleMs };
});
const gameBytes = game.bytes();

// The growth screen with 21 items: a record made by the headless runner, put in place.
const dir = mkdtempSync(path.join(os.tmpdir(), "pomrin-bench-"));
const now = Math.floor(Date.now() / 1000);
execFileSync(path.join(repo, "build/pomrin2"), ["--headless", "--data-dir", dir], {
  input: ["ft true", "lev 0", "expp 0", "cu 0", "pa 0", "co 0", "mod 1", "gen 1", "cp 1", "num 20", `oldtime ${now}`]
    .map((l) => "set " + l).join("\n") + "\nquit\n",
});
// The desktop's record is in WAL mode; the browser's SQLite has none: fold the log in.
execFileSync("python3", ["-c", "import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); c.execute('PRAGMA journal_mode=DELETE'); c.close()",
  path.join(dir, "save.sqlite3")]);
const record = Array.from(readFileSync(path.join(dir, "save.sqlite3")));
rmSync(dir, { recursive: true, force: true });
await game.page.evaluate(async (bytes) => {
  const db = await new Promise((res) => { const r = indexedDB.open("pomrin2-save", 1); r.onsuccess = () => res(r.result); });
  await new Promise((res) => {
    const tx = db.transaction("slots", "readwrite");
    tx.objectStore("slots").put({ gen: 1e9, bytes: new Uint8Array(bytes), at: Date.now() }, 0);
    tx.objectStore("slots").delete(1);
    tx.oncomplete = res;
  });
  db.close();
  window.pomrinWeb.saveWrites = () => 0;
}, record);
await game.page.reload();
await game.page.waitForFunction(() => window.pomrinReady === true, null, { timeout: 120000 });
const end = Date.now() + 30000;
let s;
while (Date.now() < end) {
  s = await state(game.page);
  if (s.items && s.items.length >= 21) break;
  await game.page.waitForTimeout(250);
}
const items = s.items ? s.items.length : 0;
await game.page.evaluate(() => pomrinWeb.frameReset());
await game.page.waitForTimeout(5000);
const gameFrameMs = await game.page.evaluate(() => pomrinWeb.frameMs());

// The minimal page.
const minimal = await visit(srv.url + "bench-minimal/", async (page) => {
  await page.waitForFunction(() => window.minimal && window.minimal.firstFrame > 0, null, { timeout: 120000 });
  return { titleMs: await page.evaluate(() => window.minimal.firstFrame) };
});
const minimalBytes = minimal.bytes();
await minimal.page.evaluate(() => Module._minimal_reset());
await minimal.page.waitForTimeout(5000);
const minimalFrameMs = await minimal.page.evaluate(() => window.minimal.frameMs);

await browser.close();
srv.close();
const out = {
  version: readFileSync(path.join(buildDir, "version.txt"), "utf8").trim(),
  firstVisitBytes: { game: gameBytes, minimal: minimalBytes },
  titleMs: { game: Math.round(game.titleMs), minimal: Math.round(minimal.titleMs) },
  frameMs: { game: +gameFrameMs.toFixed(3), minimal: +minimalFrameMs.toFixed(3), items },
};
console.log(JSON.stringify(out));
const mb = (b) => (b / 1e6).toFixed(2) + " MB";
console.log(`| first-visit transfer (compressed) | ${mb(gameBytes)} | ${mb(minimalBytes)} | ${(gameBytes / minimalBytes).toFixed(1)}× |`);
console.log(`| navigation to title / first frame | ${out.titleMs.game} ms | ${out.titleMs.minimal} ms | ${(game.titleMs / minimal.titleMs).toFixed(2)}× |`);
console.log(`| frame cost, growth screen with ${items} items | ${out.frameMs.game} ms | ${out.frameMs.minimal} ms | ${(gameFrameMs / minimalFrameMs).toFixed(2)}× |`);
