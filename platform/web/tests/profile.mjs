// Where the page's thread spends a first visit: a CPU profile of the game's page in the
// bench's phone profile (Chromium, 390 x 844 at pixel ratio 3, processor slowed 4x, the
// mobile network unless --fast), from the navigation for a number of seconds, no tap. It
// prints each busy stretch of the thread over 50 ms (what the long-task figures count) with
// the functions it was in, and the functions by own time.
//   node platform/web/tests/profile.mjs [--build DIR] [--seconds N] [--fast] [--cpu K] [--over MS] [--out FILE]
// --cpu 1 with --fast is what Lighthouse records before it multiplies each task's time by 4:
// with --over 12.5 it lists the tasks its blocking time counts.
// Function names need a build that keeps them:
//   emcmake cmake -S . -B build-web-names -DCMAKE_BUILD_TYPE=Release -DPOMRIN_WEB_NAMES=ON \
//     -DPOMRIN_WEB_CACHE=$HOME/.cache/pomrin2-web && cmake --build build-web-names
// (after `source platform/web/tools/em_env.sh ~/.cache/pomrin2-web`). Stretches are split
// where the thread is idle for more than 2 ms, so tasks that follow each other at once show
// as one stretch; then each task of the page's thread over 50 ms (from a trace of the same
// run, the tasks Lighthouse's blocking time adds up) with the functions it was in.
import { writeFileSync } from "node:fs";
import { parseArgs } from "node:util";
import { serve, launch, phone, buildDir } from "./lib.mjs";

const { values: opt } = parseArgs({
  options: {
    build: { type: "string", default: buildDir },
    seconds: { type: "string", default: "12" },
    fast: { type: "boolean", default: false },
    cpu: { type: "string", default: "4" },
    over: { type: "string", default: "50" },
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
await cdp.send("Emulation.setCPUThrottlingRate", { rate: Number(opt.cpu) });
const over = Number(opt.over);
await cdp.send("Profiler.enable");
await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
await cdp.send("Profiler.start");
await browser.startTracing(page, { categories: ["toplevel", "disabled-by-default-devtools.timeline", ...(process.env.POMRIN_TRACE || "").split(",").filter(Boolean)] });
await page.goto(srv.url + "?nosw&seed=5");
await page.waitForTimeout(Number(opt.seconds) * 1000);
const { profile } = await cdp.send("Profiler.stop");
const trace = JSON.parse((await browser.stopTracing()).toString());
const titleAt = await page.evaluate(() => window.pomrinTitleAt);
await browser.close();
srv.close();
if (opt.out) writeFileSync(opt.out, JSON.stringify(profile));

// The page's main thread in the trace, and its tasks over 50 ms (µs, the profile's clock).
// (the renderer's main thread that ran the most).
const busy = new Map();
const mains = new Set(trace.traceEvents.filter((e) => e.name === "thread_name" && e.args?.name === "CrRendererMain")
  .map((e) => `${e.pid}:${e.tid}`));
for (const e of trace.traceEvents) {
  const k = `${e.pid}:${e.tid}`;
  if (e.name === "RunTask" && mains.has(k)) busy.set(k, (busy.get(k) || 0) + (e.dur || 0));
}
const main = [...busy].sort((a, b) => b[1] - a[1])[0]?.[0];
const longTasks = trace.traceEvents
  .filter((e) => e.name === "RunTask" && e.ph === "X" && `${e.pid}:${e.tid}` === main && e.dur > over * 1000)
  .map((e) => ({ start: e.ts, end: e.ts + e.dur, in: new Map(), events: new Map() }));
// The trace's own events in each long task (what the browser did in it where no function of
// the page ran: a compile, a garbage collection, a context's making...).
for (const e of trace.traceEvents) {
  if (e.ph !== "X" || e.name === "RunTask" || !(e.dur > 1000) || `${e.pid}:${e.tid}` !== main) continue;
  const task = longTasks.find((k) => e.ts >= k.start && e.ts < k.end);
  if (task) task.events.set(e.name, (task.events.get(e.name) || 0) + e.dur / 1000);
}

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
  const task = longTasks.find((k) => t >= k.start && t < k.end);
  if (task && name !== "(idle)") {
    const seen = new Set();
    for (let id = node.id; id; id = parent.get(id)) {
      const f = short(byId.get(id));
      if (!seen.has(f)) seen.add(f), task.in.set(f, (task.in.get(f) || 0) + dt);
    }
  }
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
const top = (m) => [...m].filter(([f]) => !/^\((root|program|anonymous)\)$|^js-to-wasm$|^wasm-to-js$/.test(f))
  .sort((a, b) => b[1] - a[1]).slice(0, 10).map(([f, ms]) => `${f} ${ms.toFixed(0)}`);
let beyond = 0;
console.log(`game's first frame at ${Math.round(titleAt)} ms; stretches over ${over} ms (start, length, where):`);
for (const s of stretches) {
  if (s.ms <= over) continue;
  beyond += s.ms - over;
  const where = top(s.in);
  console.log(`${(s.start - t0).toFixed(0).padStart(6)} ms ${s.ms.toFixed(0).padStart(4)} ms  ${where.join(" · ")}`);
}
console.log(`their time beyond ${over} ms each: ${beyond.toFixed(0)} ms (the profiler's own cost included)`);
console.log(`tasks over ${over} ms (start, length, where):`);
let blocking = 0;
for (const k of longTasks) {
  const ms = (k.end - k.start) / 1000;
  blocking += ms - over;
  console.log(`${((k.start / 1000) - t0).toFixed(0).padStart(6)} ms ${ms.toFixed(0).padStart(4)} ms  ${top(k.in).join(" · ")}`);
  const events = [...k.events].sort((a, b) => b[1] - a[1]).slice(0, 6).map(([n, d]) => `${n} ${d.toFixed(0)}`);
  if (events.length) console.log(`${"".padStart(17)}trace: ${events.join(" · ")}`);
}
console.log(`their time beyond ${over} ms each (blocking time at this processor): ${blocking.toFixed(0)} ms`);
console.log("own time by function (ms):");
for (const [f, ms] of [...own].sort((a, b) => b[1] - a[1]).slice(0, 30)) console.log(`${ms.toFixed(0).padStart(7)}  ${f}`);
