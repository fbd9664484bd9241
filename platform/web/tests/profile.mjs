// Where the page's thread spends a first visit: a CPU profile of the game's page in the
// bench's phone profile (Chromium, 390 x 844 at pixel ratio 3, processor slowed 4x, the
// mobile network unless --fast), from the navigation for a number of seconds, no tap. It
// prints each busy stretch of the thread over 50 ms (what the long-task figures count) with
// the functions it was in, and the functions by own time.
//   node platform/web/tests/profile.mjs [--build DIR] [--seconds N] [--fast] [--out FILE]
// Function names need a build that keeps them:
//   emcmake cmake -S . -B build-web-names -DCMAKE_BUILD_TYPE=Release -DPOMRIN_WEB_NAMES=ON \
//     -DPOMRIN_WEB_CACHE=$HOME/.cache/pomrin2-web && cmake --build build-web-names
// (after `source platform/web/tools/em_env.sh ~/.cache/pomrin2-web`). Stretches are split
// where the thread is idle for more than 2 ms, so tasks that follow each other at once show
// as one stretch.
import { writeFileSync } from "node:fs";
import { parseArgs } from "node:util";
import { serve, launch, phone, buildDir } from "./lib.mjs";

const { values: opt } = parseArgs({
  options: {
    build: { type: "string", default: buildDir },
    seconds: { type: "string", default: "12" },
    fast: { type: "boolean", default: false },
    out: { type: "string" },
  },
});

const srv = await serve(opt.build);
const browser = await launch();
const context = await browser.newContext({ ...phone });
const page = await context.newPage();
const cdp = await context.newCDPSession(page);
await cdp.send("Network.enable");
if (!opt.fast) {
  await cdp.send("Network.emulateNetworkConditions", {
    offline: false, latency: 150,
    downloadThroughput: (1.6 * 1024 * 1024) / 8, uploadThroughput: (750 * 1024) / 8,
  });
}
await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
await cdp.send("Profiler.enable");
await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
await cdp.send("Profiler.start");
await page.goto(srv.url + "?nosw&seed=5");
await page.waitForTimeout(Number(opt.seconds) * 1000);
const { profile } = await cdp.send("Profiler.stop");
const titleAt = await page.evaluate(() => window.pomrinTitleAt);
await browser.close();
srv.close();
if (opt.out) writeFileSync(opt.out, JSON.stringify(profile));

const byId = new Map(profile.nodes.map((n) => [n.id, n]));
const parent = new Map();
for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
const short = (n) => (n.callFrame.functionName || "(anonymous)").replace(/\(.*$/s, "").slice(0, 60) || n.callFrame.functionName;
const own = new Map();
const stretches = [];
let t = profile.startTime;
let cur = null;
for (let i = 0; i < profile.samples.length; i++) {
  t += profile.timeDeltas[i];
  const node = byId.get(profile.samples[i]);
  const dt = (profile.timeDeltas[i + 1] || 0) / 1000;
  const name = short(node);
  own.set(name, (own.get(name) || 0) + dt);
  if (name === "(idle)") {
    if (cur && t / 1000 - cur.end > 2) { stretches.push(cur); cur = null; }
    continue;
  }
  if (!cur) cur = { start: t / 1000, end: t / 1000, ms: 0, in: new Map() };
  cur.end = t / 1000;
  cur.ms += dt;
  // Each function on the stack counts once per sample.
  const seen = new Set();
  for (let id = node.id; id; id = parent.get(id)) {
    const f = short(byId.get(id));
    if (seen.has(f)) continue;
    seen.add(f);
    cur.in.set(f, (cur.in.get(f) || 0) + dt);
  }
}
if (cur) stretches.push(cur);

const t0 = profile.startTime / 1000;
let beyond = 0;
console.log(`game's first frame at ${Math.round(titleAt)} ms; stretches over 50 ms (start, length, where):`);
for (const s of stretches) {
  if (s.ms <= 50) continue;
  beyond += s.ms - 50;
  const where = [...s.in].filter(([f]) => !/^\((root|program|anonymous)\)$|^js-to-wasm$|^wasm-to-js$/.test(f))
    .sort((a, b) => b[1] - a[1]).slice(0, 10).map(([f, ms]) => `${f} ${ms.toFixed(0)}`);
  console.log(`${(s.start - t0).toFixed(0).padStart(6)} ms ${s.ms.toFixed(0).padStart(4)} ms  ${where.join(" · ")}`);
}
console.log(`their time beyond 50 ms each: ${beyond.toFixed(0)} ms (the profiler's own cost included)`);
console.log("own time by function (ms):");
for (const [f, ms] of [...own].sort((a, b) => b[1] - a[1]).slice(0, 30)) console.log(`${ms.toFixed(0).padStart(7)}  ${f}`);
