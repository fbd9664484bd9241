// The browser figures of a first visit on a phone network, each beside a minimal SDL2
// WebAssembly page that draws one full-screen picture (platform/web/bench/), measured in
// the same run: Chromium's phone profile (390 x 844 at pixel ratio 3) on the network and
// processor model Lighthouse uses for mobile, set through the DevTools protocol
// (Network.emulateNetworkConditions: 150 ms round trip, 1.6 Mbit/s down, 750 kbit/s up;
// Emulation.setCPUThrottlingRate 4), cold cache, served by platform/web/tools/serve.py:
//   - first picture: the page's first contentful paint (the game: its title picture, drawn
//     by the page before the program runs);
//   - first frame: navigation to the game's first drawn frame (window.pomrinTitleAt; the
//     minimal page: its first frame);
//   - bytes before the first frame: what came over the wire (compressed, with headers)
//     before that frame, the page's requests and its workers' (the program is fetched by
//     a worker), from the browser's own request timings;
//   - bytes to the offline copy: every byte of the visit until the service worker holds
//     every pack (the minimal page has no worker: its whole visit);
//   - frame cost at 4x slower processor: mean time in one animation frame's callback over
//     5 s, on the growth screen with 21 items (the minimal page: drawing its picture);
//   - the main thread's long tasks (over 50 ms) up to the first frame and up to 5 s after
//     it, and their blocking time (the part of each beyond 50 ms, what Lighthouse adds up).
// The game's page is closed before the minimal page is opened.
// Then Lighthouse 12.2.3 (pinned in package-lock.json) on Debian's Chromium (CHROME_PATH),
// mobile, its own simulated throttling: the performance, accessibility and best-practices
// scores of the run with the median performance, and the lowest and highest performance,
// over POMRIN_LIGHTHOUSE_RUNS runs (3 unless set: one run's score moves by several points
// with the machine's load). Run: node platform/web/tests/bench.mjs (after scripts/web.sh --no-serve; it
// builds the minimal page itself). Prints a JSON line and the README's table rows.
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, existsSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { serve, launch, phone, repo, buildDir, state, chromiumPath } from "./lib.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
execFileSync("bash", [path.join(repo, "platform/web/bench/build.sh")], { stdio: "inherit" });
const srv = await serve(buildDir);
const browser = await launch();

const NETWORK = {
  offline: false, latency: 150,
  downloadThroughput: (1.6 * 1024 * 1024) / 8, uploadThroughput: (750 * 1024) / 8,
};

async function throttled(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", NETWORK);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  return cdp;
}

// Bytes over the wire of the requests (the page's and its workers') whose response ended
// before `t` (page time); `finished` holds each finished request's bytes and end, in ms
// since the epoch.
async function bytesBefore(page, finished, t) {
  const origin = await page.evaluate(() => performance.timeOrigin);
  return finished.filter((f) => f.endsAt <= origin + t).reduce((sum, f) => sum + f.bytes, 0);
}
const firstPaint = (page) => page.evaluate(() => {
  const e = performance.getEntriesByName("first-contentful-paint")[0];
  return e ? e.startTime : NaN;
});

// The main thread's long tasks (over 50 ms, at the slowed processor), as the page's own
// PerformanceObserver sees them from the start of the navigation.
const LONG_TASKS = () => {
  window.benchLongTasks = [];
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.benchLongTasks.push([e.startTime, e.duration]);
    }).observe({ type: "longtask", buffered: true });
  } catch (e) { /* no long task timing */ }
};
// Of the long tasks up to `until` (page time): how many, the longest, and the blocking time
// (the part of each beyond 50 ms, as Lighthouse counts it).
const blocking = (page, until) => page.evaluate((t) => {
  const tasks = window.benchLongTasks.filter(([s]) => s <= t);
  return {
    tasks: tasks.length,
    longestMs: Math.round(Math.max(0, ...tasks.map(([, d]) => d))),
    blockingMs: Math.round(tasks.reduce((sum, [, d]) => sum + Math.max(0, d - 50), 0)),
  };
}, until);

async function visit(url, firstFrame) {
  const context = await browser.newContext({ ...phone });
  await context.addInitScript(LONG_TASKS);
  let bytes = 0;
  const finished = [];
  context.on("requestfinished", async (r) => {
    try {
      const s = await r.sizes();
      const t = r.timing();
      bytes += s.responseBodySize + s.responseHeadersSize;
      finished.push({ bytes: s.responseBodySize + s.responseHeadersSize, endsAt: t.startTime + t.responseEnd });
    } catch (e) { /* gone */ }
  });
  const page = await context.newPage();
  await page.evaluate(() => performance.setResourceTimingBufferSize(1000)).catch(() => {});
  await throttled(page);
  await page.goto(url);
  await page.evaluate(() => performance.setResourceTimingBufferSize(1000));
  const frameMs = await firstFrame(page);
  // The first frame's task and the next few seconds of play count too.
  await page.waitForTimeout(5000);
  return {
    context, page, frameMs, pictureMs: await firstPaint(page), before: await bytesBefore(page, finished, frameMs),
    bytes: () => bytes, long: await blocking(page, frameMs), longAfter: await blocking(page, frameMs + 5000),
  };
}

// The game: a first visit, until the service worker holds every pack.
const game = await visit(srv.url + "?seed=5", async (page) => {
  await page.waitForFunction(() => window.pomrinTitleAt > 0, null, { timeout: 300000, polling: 200 });
  return page.evaluate(() => window.pomrinTitleAt);
});
await game.page.waitForFunction(() => window.pomrinPacksAt > 0, null, { timeout: 600000, polling: 500 });
await game.page.evaluate(async () => {
  const reg = await navigator.serviceWorker.ready;
  return reg.active && reg.active.state;
});
await game.page.waitForTimeout(500);
const packsMs = await game.page.evaluate(() => window.pomrinPacksAt);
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
}, record);
await game.page.reload();
await throttled(game.page);  // a reload keeps the processor's throttling only if set again
await game.page.waitForFunction(() => window.pomrinReady === true, null, { timeout: 120000 });
const end = Date.now() + 60000;
let s;
while (Date.now() < end) {
  s = await state(game.page);
  if (s.items && s.items.length >= 21) break;
  await game.page.waitForTimeout(250);
}
const items = s.items ? s.items.length : 0;
await game.page.evaluate(() => pomrinWeb.frameReset());
await game.page.waitForTimeout(5000);
const gameFrameCost = await game.page.evaluate(() => pomrinWeb.frameMs());
// The game's page is closed before the minimal page runs: a page left drawing at the
// phone's pixel ratio shares the processor (and the software GPU) with the next one.
await game.context.close();

// The minimal page.
const minimal = await visit(srv.url + "bench-minimal/", async (page) => {
  await page.waitForFunction(() => window.minimal && window.minimal.firstFrame > 0, null, { timeout: 300000, polling: 200 });
  return page.evaluate(() => window.minimal.firstFrame);
});
await minimal.page.waitForTimeout(1000);
const minimalBytes = minimal.bytes();
await minimal.page.evaluate(() => Module._minimal_reset());
await minimal.page.waitForTimeout(5000);
const minimalFrameCost = await minimal.page.evaluate(() => window.minimal.frameMs);
await browser.close();

// Lighthouse, mobile, on the game's page.
function lighthouse(url) {
  const cli = path.join(here, "node_modules/lighthouse/cli/index.js");
  if (!existsSync(cli)) return null;
  const out = mkdtempSync(path.join(os.tmpdir(), "pomrin-lh-"));
  try {
    const r = spawnSync(process.execPath, [cli, url, "--quiet", "--output=json",
      `--output-path=${out}/report.json`, "--form-factor=mobile",
      "--only-categories=performance,accessibility,best-practices",
      "--chrome-flags=--headless=new --no-sandbox --use-angle=swiftshader --host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"],
    { env: { ...process.env, CHROME_PATH: chromiumPath() }, encoding: "utf8", timeout: 600000 });
    if (r.status !== 0) { console.error("lighthouse:", r.stderr.slice(-2000)); return null; }
    const rep = JSON.parse(readFileSync(`${out}/report.json`, "utf8"));
    const score = (c) => Math.round(rep.categories[c].score * 100);
    return {
      performance: score("performance"), accessibility: score("accessibility"), bestPractices: score("best-practices"),
      interactiveMs: Math.round(rep.audits.interactive.numericValue),
      speedIndexMs: Math.round(rep.audits["speed-index"].numericValue),
      blockingMs: Math.round(rep.audits["total-blocking-time"].numericValue),
    };
  } finally {
    rmSync(out, { recursive: true, force: true });
  }
}
const runs = Math.max(1, Number(process.env.POMRIN_LIGHTHOUSE_RUNS || 3));
const lhRuns = [];
for (let i = 0; i < runs; i++) {
  const r = lighthouse(srv.url + "?nosw");
  if (r) lhRuns.push(r);
}
lhRuns.sort((a, b) => a.performance - b.performance);
const lh = lhRuns.length ? {
  ...lhRuns[Math.floor((lhRuns.length - 1) / 2)],
  runs: lhRuns.length,
  performanceLowest: lhRuns[0].performance,
  performanceHighest: lhRuns[lhRuns.length - 1].performance,
  blockingMsRuns: lhRuns.map((r) => r.blockingMs),
} : null;
srv.close();

const out = {
  version: readFileSync(path.join(buildDir, "version.txt"), "utf8").trim(),
  firstPictureMs: { game: Math.round(game.pictureMs), minimal: Number.isFinite(minimal.pictureMs) ? Math.round(minimal.pictureMs) : null },
  firstFrameMs: { game: Math.round(game.frameMs), minimal: Math.round(minimal.frameMs) },
  bytesBeforeFirstFrame: { game: game.before, minimal: minimal.before },
  bytesToOfflineCopy: { game: gameBytes, minimal: minimalBytes, packsInMs: Math.round(packsMs) },
  frameCostMs4x: { game: +gameFrameCost.toFixed(3), minimal: +minimalFrameCost.toFixed(3), items },
  longTasksToFirstFrame: { game: game.long, minimal: minimal.long },
  longTasksTo5sAfter: { game: game.longAfter, minimal: minimal.longAfter },
  lighthouse: lh,
};
console.log(JSON.stringify(out));
const mb = (b) => (b / 1e6).toFixed(2) + " MB";
const sec = (ms) => (ms / 1000).toFixed(2) + " s";
const ratio = (a, b) => (a / b).toFixed(2) + "×";
const minimalPicture = Number.isFinite(minimal.pictureMs) ? sec(minimal.pictureMs) : "— (no contentful paint: a canvas only)";
console.log(`| first picture (the title, drawn by the page) | ${sec(game.pictureMs)} | ${minimalPicture} | — | ≤ 2 s |`);
console.log(`| game's first frame (\`pomrinTitleAt\`) | ${sec(game.frameMs)} | ${sec(minimal.frameMs)} | ${ratio(game.frameMs, minimal.frameMs)} | ≤ 8 s |`);
console.log(`| bytes before the first frame | ${mb(game.before)} | ${mb(minimal.before)} | ${ratio(game.before, minimal.before)} | ≤ 1.5 MB |`);
console.log(`| bytes until the offline copy is complete (every pack in at ${sec(packsMs)}) | ${mb(gameBytes)} | ${mb(minimalBytes)} | ${ratio(gameBytes, minimalBytes)} | ≤ 5 MB |`);
const tasks = (l) => `${l.blockingMs} ms (${l.tasks} tasks, the longest ${l.longestMs} ms)`;
console.log(`| main-thread blocking time up to the first frame (long tasks at 4× slower processor) | ${tasks(game.long)} | ${tasks(minimal.long)} | — | — |`);
console.log(`| the same, up to 5 s after the first frame | ${tasks(game.longAfter)} | ${tasks(minimal.longAfter)} | — | — |`);
console.log(`| frame cost at 4× slower processor, growth screen with ${items} items | ${out.frameCostMs4x.game} ms | ${out.frameCostMs4x.minimal} ms | ${ratio(gameFrameCost, minimalFrameCost)} | — |`);
if (lh) {
  const spread = lh.runs > 1 ? ` (${lh.performanceLowest}–${lh.performanceHighest} over ${lh.runs} runs)` : "";
  console.log(`| Lighthouse 12.2.3 mobile: performance${spread} / accessibility / best practices | ${lh.performance} / ${lh.accessibility} / ${lh.bestPractices} | — | — | ≥ 90 / ≥ 95 / — |`);
  console.log(`| Lighthouse: time to interactive, speed index, total blocking time | ${sec(lh.interactiveMs)}, ${sec(lh.speedIndexMs)}, ${lh.blockingMs} ms | — | — | — |`);
}
