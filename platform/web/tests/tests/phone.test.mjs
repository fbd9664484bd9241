// The game in Chromium's phone profile (390 x 844 at pixel ratio 3, touch): a fresh visit
// plays the opening by taps to the growth screen, a swipe feeds her, the record survives a
// reload, hiding the page saves, the first touch starts the audio, share goes to the
// browser's share sheet. One visit's steps build on each other, in order.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import {
  serve, launch, phoneContext, openGame, state, until, tap, tapNode, find, drag, storedRecord,
} from "../lib.mjs";

let srv, browser, context, page, errors;

before(async () => {
  srv = await serve();
  browser = await launch();
  context = await phoneContext(browser, srv.url);
});
after(async () => {
  await browser?.close();
  srv?.close();
});

// Releases away from every button until the screen changes.
async function releaseUntilLeft(screen, limit = 60) {
  for (let i = 0; i < limit; i++) {
    const s = await state(page);
    if (s.screen !== screen) return s;
    await tap(page, 320, 120);
    await page.waitForTimeout(150);
  }
  return state(page);
}

test("a fresh visit loads without errors, shows the title, then the opening", async () => {
  ({ page, errors } = await openGame(context, srv.url + "?seed=3&nosw"));
  const first = await state(page);
  assert.notEqual(first.screen, "game", "a fresh record starts before the growth screen");
  const s = await until(page, (x) => x.screen === "op", "the opening");
  assert.equal(s.screen, "op");
  assert.deepEqual(errors, []);
});

test("the first touch starts the audio and hides the hint", async () => {
  assert.equal(await page.isVisible("#tap-hint"), true);
  // Headless Chromium lets a page's audio run at once; put it back to a phone's state.
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  await page.waitForFunction(() => pomrinWeb.audioState() === "suspended");
  await tap(page, 320, 120);
  await page.waitForFunction(() => pomrinWeb.audioState() === "running", null, { timeout: 10000 });
  assert.equal(await page.isVisible("#tap-hint"), false);
});

test("one tap is one press and one release for the game (no emulated mouse on top)", async () => {
  const before = await page.evaluate(() => pomrinWeb.pointerCounts());
  await tap(page, 320, 120);
  await page.waitForTimeout(400);
  const after = await page.evaluate(() => pomrinWeb.pointerCounts());
  assert.equal(after[0] - before[0], 1, "presses");
  assert.equal(after[2] - before[2], 1, "releases");
});

test("taps advance the opening's lines and end on the growth screen", async () => {
  const seen = new Set();
  for (let i = 0; i < 80; i++) {
    const s = await state(page);
    if (s.screen !== "op") break;
    seen.add(s.screenFrame);
    await tap(page, 320, 120);
    await page.waitForTimeout(150);
  }
  assert.ok(seen.size >= 10, `the opening showed ${seen.size} of its lines`);
  await until(page, (x) => x.screen === "game", "the growth screen");
  if (process.env.POMRIN_SHOTS) await page.screenshot({ path: process.env.POMRIN_SHOTS + "/growth-first.png" });
});

test("the first-run hint closes; a swipe across an item sends it to her", async () => {
  await until(page, (x) => x.items && x.items.length > 0, "items on the field");
  await page.waitForTimeout(500);
  await tapNode(page, "game/tyu1/cmwind_btn");
  await page.waitForTimeout(300);
  // A swipe across the lowest item: it glides to her and she absorbs it, so the bar's
  // experience grows.
  const s = await state(page);
  const item = s.items.sort((a, b) => b.y - a.y)[0];
  assert.ok(item, "an item to swipe");
  await drag(page, [item.x - 60, item.y], [item.x + 60, item.y]);
  const after = await until(page, (x) => x.expp > s.expp, "the swiped item absorbed", 5000);
  assert.ok(after.expp > s.expp);
});

test("hiding the page is going to the background: the record gets oldtime", async () => {
  const before = await storedRecord(page);
  assert.ok(before && before.oldtime, "the growth screen stored oldtime");
  await page.waitForTimeout(2200);
  const writes = await page.evaluate(() => pomrinWeb.saveWrites());
  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await page.waitForFunction((w) => pomrinWeb.saveWrites() > w, writes, { timeout: 10000 });
  const afterHide = await storedRecord(page);
  assert.ok(afterHide.oldtime >= before.oldtime + 2, `oldtime ${before.oldtime} -> ${afterHide.oldtime}`);
  assert.ok(Math.abs(afterHide.oldtime - Date.now() / 1000) < 30);
  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { value: "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
});

test("a reload continues from the record: the growth screen, not the opening", async () => {
  const stored = await storedRecord(page);
  assert.equal(stored.ft, 1, "the hint's close was stored");
  await page.reload();
  await page.waitForFunction(() => window.pomrinReady === true, null, { timeout: 60000 });
  const s = await until(page, (x) => x.screen === "game" || x.screen === "op", "a screen after start-up");
  assert.equal(s.screen, "game");
  assert.deepEqual(errors, []);
});

test("experience gained just before a reload is kept (the page-away copy outlives the page)", async () => {
  const stored = await storedRecord(page);
  let s = await state(page);
  for (let tries = 0; tries < 20 && !(s.expp > (stored.expp || 0)); tries++) {
    for (const y of [300, 450, 600, 750]) await drag(page, [20, y], [620, y - 80], 12);
    await page.waitForTimeout(700);
    s = await state(page);
  }
  assert.ok(s.expp > (stored.expp || 0), "experience gained in memory, not yet stored");
  await page.reload();
  await page.waitForFunction(() => window.pomrinReady === true, null, { timeout: 60000 });
  // The growth screen reads the record as it sets up, a tick or two after it shows; the
  // experience cannot grow by itself, so waiting for it cannot hide a lost write.
  const back = await until(page, (x) => x.screen === "game" && x.expp >= s.expp,
    `experience ${s.expp} back after the reload`, 10000).catch(async (e) => {
    const now = await state(page);
    assert.fail(`experience ${s.expp} before the reload, ${now.expp} after (${e.message.slice(0, 80)})`);
  });
  assert.ok(back.expp >= s.expp);
  assert.deepEqual(errors, []);
});

test("share hands the browser's share sheet the text and a 640 x 820 PNG", async () => {
  await page.evaluate(() => {
    window.__shared = [];
    navigator.share = async (data) => {
      const f = data.files && data.files[0];
      const bmp = f ? await createImageBitmap(f) : null;
      window.__shared.push({ text: data.text, type: f && f.type, w: bmp && bmp.width, h: bmp && bmp.height });
    };
    navigator.canShare = () => true;
  });
  // The cross-promotion window of a later launch first, then the album.
  await page.waitForTimeout(1500);
  if (await find(page, "cm/cmwind_btn")) await tapNode(page, "cm/cmwind_btn");
  await page.waitForTimeout(300);
  await tapNode(page, "game/albumBtn");
  await until(page, (x) => x.screen === "album", "the album");
  await page.waitForTimeout(500);
  await tapNode(page, "alb/shareBtn");
  await page.waitForFunction(() => window.__shared.length > 0, null, { timeout: 10000 });
  const [shared] = await page.evaluate(() => window.__shared);
  assert.equal(shared.type, "image/png");
  assert.equal(shared.w, 640);
  assert.equal(shared.h, 820);
  assert.match(shared.text, /育成！ポムリン２/);
  assert.match(shared.text, /#ポムリン２/);
  assert.deepEqual(errors, []);
});
