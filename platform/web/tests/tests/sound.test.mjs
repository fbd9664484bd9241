// The sound the page really plays, read by an AnalyserNode put between the game's audio
// and the output: the settings switch silences music and effects at once, a launch with
// sound off is silent from its first sample, and switching on is heard at once. A
// recorder beside it keeps every output sample, which is compared with the music files
// as the browser decodes them: the music at the global volume (0.4 of its file), and the
// main music ducked to silence under the fever music. One visit's steps build on each
// other, in order.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serve, launch, phoneContext, openGame, state, until, tap, tapNode, find, storedRecord } from "../lib.mjs";

let srv, browser, context, page, errors;

// Runs in the page before its scripts: whatever connects to an audio context's output
// goes through one AnalyserNode per context, read every 10 ms (its window is longer) for
// the highest sample while the context runs. It is also heard by a recorder that keeps
// every sample (both channels) of its context while window.__rec.on is set
// (window.__rec.of(context): { left, right }, arrays of blocks).
function installTap() {
  const analysers = new Map(), recorders = new Map();
  const connect = AudioNode.prototype.connect;
  window.__tap = { peak: 0, reads: 0, reset() { this.peak = 0; this.reads = 0; } };
  window.__rec = { on: false, of: (context) => recorders.get(context) };
  AudioNode.prototype.connect = function (target, ...rest) {
    if (!(target instanceof AudioDestinationNode)) return connect.call(this, target, ...rest);
    let a = analysers.get(target.context);
    if (!a) {
      const node = target.context.createScriptProcessor(4096, 2, 2);
      const rec = { node, left: [], right: [] };
      node.onaudioprocess = (e) => {
        for (let c = 0; c < e.outputBuffer.numberOfChannels; c++) e.outputBuffer.getChannelData(c).fill(0);
        if (!window.__rec.on) return;
        rec.left.push(new Float32Array(e.inputBuffer.getChannelData(0)));
        rec.right.push(new Float32Array(e.inputBuffer.getChannelData(1)));
      };
      connect.call(node, target);  // its own output is silence
      recorders.set(target.context, rec);
      a = target.context.createAnalyser();
      a.fftSize = 2048;
      connect.call(a, target);
      analysers.set(target.context, a);
      const buf = new Float32Array(a.fftSize);
      setInterval(() => {
        if (target.context.state !== "running") return;
        a.getFloatTimeDomainData(buf);
        let p = 0;
        for (const v of buf) p = Math.max(p, Math.abs(v));
        window.__tap.peak = Math.max(window.__tap.peak, p);
        window.__tap.reads++;
      }, 10);
    }
    connect.call(this, recorders.get(target.context).node);
    return connect.call(this, a, ...rest);
  };
}

// The highest sample heard over the next `ms` while `during` runs.
async function peakOver(ms, during = async () => {}) {
  await page.evaluate(() => window.__tap.reset());
  const end = Date.now() + ms;
  await during();
  await page.waitForTimeout(Math.max(0, end - Date.now()));
  const t = await page.evaluate(() => ({ peak: window.__tap.peak, reads: window.__tap.reads }));
  assert.ok(t.reads >= ms / 50, `the tap read the output ${t.reads} times in ${ms} ms: is the audio running?`);
  return t.peak;
}

async function closeWindows() {
  for (const w of ["cm/cmwind_btn", "game/tyu1/cmwind_btn"]) {
    if (await find(page, w)) {
      await tapNode(page, w);
      await page.waitForTimeout(300);
    }
  }
}

async function toSettings() {
  await closeWindows();
  await tapNode(page, "game/setupBtn");
  await until(page, (s) => s.screen === "setup", "the settings screen");
}

before(async () => {
  srv = await serve();
  browser = await launch();
  context = await phoneContext(browser, srv.url);
  await context.addInitScript(installTap);
});
after(async () => {
  await browser?.close();
  srv?.close();
});

test("a fresh visit plays the music once the first touch starts the audio", async () => {
  ({ page, errors } = await openGame(context, srv.url + "?seed=5&nosw"));
  await tap(page, 320, 120);
  await page.waitForFunction(() => pomrinWeb.audioState() === "running", null, { timeout: 10000 });
  assert.ok(await peakOver(1500) > 0.02, "the music is heard with sound on");
  // Through the opening to the growth screen.
  for (let i = 0; i < 100 && (await state(page)).screen === "op"; i++) {
    await tap(page, 320, 120);
    await page.waitForTimeout(150);
  }
  await until(page, (s) => s.screen === "game", "the growth screen");
});

test("the settings switch silences the music and every effect at once", async () => {
  await toSettings();
  await tapNode(page, "myuBtn");
  await page.waitForTimeout(100);  // one audio block already queued may still sound
  // Back to the growth screen (its Noise) and to the settings again (clicks), all muted.
  const peak = await peakOver(3000, async () => {
    await tapNode(page, "backBtn");
    await until(page, (s) => s.screen === "game", "the growth screen");
    await page.waitForTimeout(800);
    await tapNode(page, "game/setupBtn");
    await until(page, (s) => s.screen === "setup", "the settings screen");
  });
  assert.equal(peak, 0);
  // The record is written in the background: wait for it before the next launch.
  let saved = null;
  for (let i = 0; i < 50 && !(saved && Number(saved.soundd) === 1); i++) {
    await page.waitForTimeout(100);
    saved = await storedRecord(page);
  }
  assert.equal(Number(saved?.soundd), 1, "sound off is kept in the record");
});

test("a launch with sound off is silent from its first sample; switching on is heard at once", async () => {
  await page.reload();
  await page.waitForFunction(() => window.pomrinReady === true, null, { timeout: 60000 });
  await tap(page, 320, 600);
  await page.waitForFunction(() => pomrinWeb.audioState() === "running", null, { timeout: 10000 });
  await page.waitForTimeout(2500);
  const sinceLaunch = await page.evaluate(() => ({ peak: window.__tap.peak, reads: window.__tap.reads }));
  assert.ok(sinceLaunch.reads > 100, `the tap read the output ${sinceLaunch.reads} times`);
  assert.equal(sinceLaunch.peak, 0, "sound off, from the launch on");
  await toSettings();
  assert.equal(await peakOver(1000), 0);
  const heard = await peakOver(400, () => tapNode(page, "myuBtn"));
  assert.ok(heard > 0.02, `switching on is heard within 0.4 s (peak ${heard})`);
  assert.deepEqual(errors, []);
});

// In the page: what the recorder kept, matched against a music file as this browser
// decodes it (the same bytes the game plays, read from its file system). A check names
// the file, where to look for its start (seconds of the recording: a probe after it and
// the range it is in) and a window of the recording. The window is taken in pieces of
// 0.3 s, each aligned again on its own, because a loaded page's audio thread drops a block
// now and then (in the game's output and in the recorder alike); each piece answers the
// file's level there by least squares and the share of the recording's energy it leaves
// unexplained, and the check answers their medians.
async function levelsInPage(checks) {
  const ctx = Module.SDL2.audioContext;
  const rec = window.__rec.of(ctx);
  const join = (blocks) => {
    const out = new Float32Array(blocks.reduce((n, b) => n + b.length, 0));
    let at = 0;
    for (const b of blocks) { out.set(b, at); at += b.length; }
    return out;
  };
  const recording = [join(rec.left), join(rec.right)];
  const rate = ctx.sampleRate;
  const frames = (s) => Math.round(s * rate);
  const files = {};
  for (const name of new Set(checks.map((c) => c.file))) {
    const bytes = Module.FS.readFile("/game/sound/" + name);
    const audio = await ctx.decodeAudioData(bytes.slice().buffer);
    files[name] = [audio.getChannelData(0), audio.getChannelData(audio.numberOfChannels > 1 ? 1 : 0)];
  }
  // Decimated by block means (a low-passed copy, for a coarse search).
  const D = 16;
  const cache = new Map();
  const coarse = (x) => {
    if (cache.has(x)) return cache.get(x);
    const out = new Float32Array(Math.floor(x.length / D));
    for (let i = 0; i < out.length; i++) { let s = 0; for (let k = 0; k < D; k++) s += x[i * D + k]; out[i] = s / D; }
    cache.set(x, out);
    return out;
  };
  // The lag in [from, to] at which y[at + lag ...] best matches x[at ...] over n samples
  // (normalised correlation).
  const bestLag = (x, at, n, y, from, to) => {
    let best = -Infinity, lag = from, xx = 0;
    for (let k = 0; k < n; k++) xx += x[at + k] * x[at + k];
    for (let l = Math.max(from, -at); l <= to && at + l + n <= y.length; l++) {
      let xy = 0, yy = 0;
      for (let k = 0; k < n; k++) { const v = y[at + l + k]; xy += x[at + k] * v; yy += v * v; }
      const score = yy > 0 ? xy / Math.sqrt(xx * yy) : -Infinity;
      if (score > best) { best = score; lag = l; }
    }
    return lag;
  };
  // Where file sample 0 stands in the recording (lag = file index - recording index =
  // -start), for the n frames from `at`, with the start in [first, last] (frames).
  const startAt = (f, at, n, first, last) => {
    const c = bestLag(coarse(recording[0]), Math.floor(at / D), Math.floor(n / D), coarse(f),
      -Math.ceil(last / D), -Math.floor(first / D));
    return -bestLag(recording[0], Math.floor(at / D) * D, n, f, c * D - 2 * D, c * D + 2 * D);
  };
  const median = (v) => { const s = v.slice().sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
  const out = [];
  for (const check of checks) {
    const f = files[check.file];
    let start = startAt(f[0], frames(check.probe), frames(0.5), frames(check.first), frames(check.last));
    const first = start;
    const pieces = [];
    const piece = frames(0.3);
    for (let from = frames(check.from); from + piece <= Math.min(frames(check.to), recording[0].length); from += piece) {
      start = startAt(f[0], from, piece, start - frames(0.3), start + frames(0.3));
      let rf = 0, ff = 0, rr = 0;
      for (let c = 0; c < 2; c++) {
        for (let i = from; i < from + piece; i++) {
          const r = recording[c][i], k = i - start, x = k >= 0 && k < f[c].length ? f[c][k] : 0;
          rf += r * x; ff += x * x; rr += r * r;
        }
      }
      const level = ff > 0 ? rf / ff : 0;
      pieces.push({ at: from / rate, start: start / rate, level, residual: rr > 0 ? (rr - 2 * level * rf + level * level * ff) / rr : 0 });
    }
    out.push({
      start: first / rate,
      level: median(pieces.map((p) => p.level)),
      residual: median(pieces.map((p) => p.residual)),
      pieces: check.detail ? pieces : pieces.length,
    });
  }
  return { seconds: recording[0].length / rate, checks: out };
}

const recordOn = () => page.evaluate(() => {
  const r = window.__rec.of(Module.SDL2.audioContext);
  r.left.length = 0; r.right.length = 0;
  window.__rec.on = true;
});
const recordOff = () => page.evaluate(() => { window.__rec.on = false; });

const kVolume = 0.4;  // the global volume with sound on (shell: the sound switch)

test("the music plays at 0.4 of its file's level, as the browser decodes it", async () => {
  // Still on the settings screen with sound on; the switch's click is over. The music
  // started before the recording (up to a few minutes before).
  await page.waitForTimeout(1000);
  await recordOn();
  await page.waitForTimeout(3000);
  await recordOff();
  const r = await page.evaluate(levelsInPage, [{ file: "bgm1.mp3", probe: 1, first: -200, last: 1, from: 0.3, to: 2.8 }]);
  const [music] = r.checks;
  assert.ok(r.seconds > 2.8, `the recorder kept ${r.seconds} s`);
  assert.ok(Math.abs(music.level - kVolume) < 0.05 * kVolume, `the music at ${music.level} of its file`);
  assert.ok(music.residual < 0.02, `the recording is not the music file (${music.residual} of it unexplained)`);
});

test("under the fever music the main music is ducked to silence, and it goes on where it was after", async () => {
  await tapNode(page, "backBtn");
  await until(page, (s) => s.screen === "game", "the growth screen");
  await page.waitForTimeout(1500);
  await recordOn();
  await page.waitForTimeout(2500);
  // The fever boost through its rewarded video (the simulated ad rewards and closes by
  // itself), its intro, its 11 seconds, and the fever music's fade.
  await tapNode(page, "game/movead");
  await page.waitForTimeout(500);
  await tapNode(page, "game/movew/movep");
  await page.waitForTimeout(22000);
  await recordOff();
  // The main music before the boost, and the fever music's start as the video closes.
  const found = await page.evaluate(levelsInPage, [
    { file: "bgm1.mp3", probe: 1, first: -300, last: 0, from: 0.2, to: 2.3 },
    { file: "bgm2.mp3", probe: 9, first: 2.5, last: 9, from: 0, to: 0 },
  ]);
  const [before] = found.checks, fever = found.checks[1].start, end = found.seconds;
  assert.ok(Math.abs(before.level - kVolume) < 0.05 * kVolume, `the main music at ${before.level} of its file`);
  assert.ok(before.residual < 0.02, `the main music is not alone before the boost (${before.residual})`);
  const r = await page.evaluate(levelsInPage, [
    // The fever music alone from its crossfade's end until the boost ends: the main music
    // heard under it would leave about half of the recording unexplained.
    { file: "bgm2.mp3", probe: fever + 1, first: fever - 0.1, last: fever + 0.1, from: fever + 0.6, to: fever + 10 },
    // The main music alone again at the end: the same playback, where it would have got
    // to, so it went on playing under the fever music.
    { file: "bgm1.mp3", probe: end - 2, first: before.start - 0.1, last: before.start + 0.1, from: end - 2.5, to: end - 0.3 },
  ]);
  const [boost, back] = r.checks;
  assert.ok(end - fever > 16, `the recording holds the boost and its end (${end - fever} s from the fever music's start)`);
  assert.ok(Math.abs(boost.level - kVolume) < 0.05 * kVolume, `the fever music at ${boost.level} of its file`);
  assert.ok(boost.residual < 0.02, `something else is heard under the fever music (${boost.residual} of it)`);
  assert.ok(Math.abs(back.level - kVolume) < 0.05 * kVolume, `the main music back at ${back.level} of its file`);
  assert.ok(back.residual < 0.02, `the main music did not go on where it was (${back.residual} unexplained)`);
  assert.deepEqual(errors, []);
});
