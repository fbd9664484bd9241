// The sound the page really plays, read by an AnalyserNode put between the game's audio
// and the output: the settings switch silences music and effects at once, a launch with
// sound off is silent from its first sample, and switching on is heard at once. One
// visit's steps build on each other, in order.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serve, launch, phoneContext, openGame, state, until, tap, tapNode, find, storedRecord } from "../lib.mjs";

let srv, browser, context, page, errors;

// Runs in the page before its scripts: whatever connects to an audio context's output
// goes through one AnalyserNode per context, read every 10 ms (its window is longer) for
// the highest sample while the context runs.
function installTap() {
  const analysers = new Map();
  const connect = AudioNode.prototype.connect;
  window.__tap = { peak: 0, reads: 0, reset() { this.peak = 0; this.reads = 0; } };
  AudioNode.prototype.connect = function (target, ...rest) {
    if (!(target instanceof AudioDestinationNode)) return connect.call(this, target, ...rest);
    let a = analysers.get(target.context);
    if (!a) {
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
