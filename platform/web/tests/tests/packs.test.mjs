// The content streams in packs by where the player is. A screen whose pack has not come
// waits inside its transition with a small mark, and goes on with the right pictures once
// the pack is in; a failed download is tried again. The first visit on a phone network
// (the throttled profile of the figures script) reaches the opening's first line, drawn
// in the whole fonts with every glyph (their pack asked for while the program starts), and
// a tap advances it.
import { test } from "node:test";
import assert from "node:assert/strict";
import { serve, launch, phoneContext, openGame, pageError, state, until, tap, storedRecord } from "../lib.mjs";
import { engines, started, until as untilIn, state as stateOf, tap as tapIn } from "../drivers.mjs";

// The browser itself reports the one request a test cut off; nothing else is on the console.
function onlyTheCutRequestFailed(errors) {
  const cut = errors.filter((e) => /Failed to load resource: net::ERR_FAILED/.test(e));
  assert.ok(cut.length <= 1, errors.join("\n"));
  assert.deepEqual(errors.filter((e) => !cut.includes(e)), []);
}

// Taps away from every button until the screen changes (or the game waits to change it).
async function tapUntil(page, done, limit = 80) {
  for (let i = 0; i < limit; i++) {
    if (await done()) return;
    await tap(page, 320, 120);
    await page.waitForTimeout(150);
  }
}

test("a pack that fails, then comes late: the screen waits with its mark, then shows its pictures", async () => {
  const srv = await serve();
  const browser = await launch();
  try {
    const context = await phoneContext(browser, srv.url);
    // The growth screen's pack: its first request fails, the second is held until released.
    let requests = 0;
    let release;
    const released = new Promise((r) => { release = r; });
    await context.route("**/pack-growth.data", async (route) => {
      requests++;
      if (requests === 1) return route.abort("failed");
      await released;
      return route.continue();
    });
    const { page, errors } = await openGame(context, srv.url + "?seed=2&nosw");
    await until(page, (s) => s.screen === "op", "the opening");
    const inAtOpening = await page.evaluate(() => pomrinWeb.packsIn());
    assert.ok(inAtOpening.includes("op") && !inAtOpening.includes("growth"), inAtOpening.join(", "));
    // Through the opening's lines: its end moves to the growth screen, which must wait.
    await tapUntil(page, () => page.isVisible("#pack-wait"));
    assert.equal(await page.isVisible("#pack-wait"), true, "the mark shows");
    const waiting = await state(page);
    assert.equal(waiting.screen, "op", "still inside the opening's end");
    await page.waitForTimeout(1500);
    const still = await state(page);
    assert.equal(still.tick, waiting.tick, "the game does not tick while it waits");
    // A tap while it waits reaches the game only once the screen is there.
    await tap(page, 320, 120);
    assert.ok(requests >= 2, "the failed download was tried again");

    release();
    const s = await until(page, (x) => x.screen === "game", "the growth screen", 30000);
    await page.waitForFunction(() => document.getElementById("pack-wait").hidden);
    await until(page, (x) => x.tick > s.tick + 30, "the growth screen running");
    assert.equal(await page.evaluate(() => pomrinWeb.missingPictures()), 0, "every picture it drew was there");
    // The opening's end wrote the story reset before the wait, and nothing was lost.
    const record = await storedRecord(page);
    assert.deepEqual([record.lev, record.expp, record.mod, record.gen], [0, 0, 1, 1], JSON.stringify(record));
    onlyTheCutRequestFailed(errors);
  } finally {
    await browser.close();
    srv.close();
  }
});

// The page writes a pack's files a few at a time across tasks, and the program goes by the
// packs the page says are in: a pack counts as in only once every file of it is in the file
// system, whole, and each holds its own bytes of the pack.
test("every pack the page says is in has all its files in the file system, each with its bytes", async () => {
  const srv = await serve();
  const browser = await launch();
  try {
    const context = await phoneContext(browser, srv.url);
    const { page, errors } = await openGame(context, srv.url + "?seed=2&nosw");
    const seen = await page.evaluate(async () => {
      const lists = {};
      for (const name of pomrinWeb.packsAll()) {
        const line = (await (await fetch(`pack-${name}.js`)).text()).trim();
        lists[name] = JSON.parse("[" + line.slice("pomrinPack(".length, -2) + "]")[1];
      }
      // Checked at every turn of a timer until every pack is in.
      const wrong = [];
      let checks = 0;
      await new Promise((resolve) => {
        const check = () => {
          checks++;
          for (const name of pomrinWeb.packsIn()) {
            for (const [file, start, end] of lists[name]) {
              let size = -1;
              try { size = FS.stat(file).size; } catch (e) { /* not there */ }
              if (size !== end - start) wrong.push(`${name}: ${file} ${size} of ${end - start} bytes`);
            }
          }
          if (window.pomrinPacksAt > 0 || wrong.length) resolve(); else setTimeout(check, 0);
        };
        check();
      });
      const mismatched = [];
      for (const name of pomrinWeb.packsIn()) {
        const data = new Uint8Array(await (await fetch(`pack-${name}.data`)).arrayBuffer());
        for (const [file, start, end] of lists[name]) {
          const bytes = FS.readFile(file);
          if (bytes.length !== end - start || bytes.some((b, i) => b !== data[start + i])) mismatched.push(file);
        }
      }
      return { wrong: wrong.slice(0, 5), mismatched: mismatched.slice(0, 5), checks, packs: pomrinWeb.packsIn().length,
        files: pomrinWeb.packsIn().reduce((n, p) => n + lists[p].length, 0) };
    });
    assert.deepEqual(seen.wrong, [], "a pack counted as in before all its files were written");
    assert.deepEqual(seen.mismatched, [], "files with another file's bytes");
    assert.ok(seen.packs > 10 && seen.files > 1000, JSON.stringify(seen));
    assert.ok(seen.checks > 20, `checked ${seen.checks} times while the packs came`);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    srv.close();
  }
});

test("a first visit on the throttled phone network reaches the opening's first line, and a tap advances it", async () => {
  const srv = await serve();
  const browser = await launch();
  try {
    const context = await phoneContext(browser, srv.url);
    const page = await context.newPage();
    const errors = [];
    page.on("console", (m) => { if (pageError(m)) errors.push(m.text()); });
    page.on("pageerror", (e) => errors.push(String(e)));
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false, latency: 150, downloadThroughput: (1.6 * 1024 * 1024) / 8,
      uploadThroughput: (750 * 1024) / 8,
    });
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    await page.goto(srv.url + "?seed=4&nosw");
    // Generous: the figures script measures it; this only says it gets there.
    await page.waitForFunction(() => window.pomrinReady === true, null, { timeout: 90000 });
    // The title is drawn in the first pack's fonts, cut to its few characters; the whole
    // cut comes with the opening's pack, and the opening's lines are drawn in it.
    const first = await until(page, (s) => s.screen === "op" && s.screenFrame >= 2, "the opening's first line", 60000);
    // its pack was asked for while the program started, the network idle then
    const asked = await page.evaluate(() => performance.getEntriesByType("resource")
      .filter((r) => /\/pack-op\.(data|js)$/.test(r.name)).map((r) => r.startTime - window.pomrinStartedAt));
    assert.equal(asked.length, 2);
    assert.ok(asked.every((t) => t < 0), `the opening's pack asked for ${asked.join(", ")} ms after the game started`);
    await page.waitForTimeout(3000);  // the line has typed itself out
    if (process.env.POMRIN_SHOTS) await page.screenshot({ path: `${process.env.POMRIN_SHOTS}/first-visit-opening.png` });
    assert.equal(await page.evaluate(() => pomrinWeb.fontFile("regular")), "/game/fonts/whole/Mplus2-Medium.otf");
    assert.equal(await page.evaluate(() => pomrinWeb.missingGlyphs()), 0, "every character of the line has its glyph");
    const line = (await state(page)).screenFrame;
    await tap(page, 320, 120);
    await tap(page, 320, 120);
    await until(page, (s) => s.screenFrame > line, "the next line", 30000);
    assert.ok(first.screenFrame >= 2);
    assert.equal(await page.evaluate(() => pomrinWeb.missingGlyphs()), 0);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    srv.close();
  }
});

// WebKit cannot slow its own network: the server sends at a phone network's rate instead
// (each answer on its own, so faster than the throttled Chromium's).
const webkit = engines.find((e) => e.name === "webkit");
test("webkit: a first visit on a slow network reaches the opening's first line, and a tap advances it",
  { skip: webkit.missing() || false }, async () => {
    const srv = await serve(undefined, { slow: "1600:150" });
    const session = await webkit.start(srv.url);
    try {
      const page = await session.open(srv.url + "?seed=4&nosw");
      await started(page, 120000);
      assert.equal(await page.evaluate(() => pomrinWeb.compiledBy()), "worker", "compiled in the page's worker");
      await untilIn(page, (s) => s.screen === "op" && s.screenFrame >= 2, "the opening's first line", 60000);
      await page.wait(3000);  // the line has typed itself out
      if (process.env.POMRIN_SHOTS) await page.screenshot(`${process.env.POMRIN_SHOTS}/first-visit-opening-webkit.png`);
      assert.equal(await page.evaluate(() => pomrinWeb.fontFile("regular")), "/game/fonts/whole/Mplus2-Medium.otf");
      assert.equal(await page.evaluate(() => pomrinWeb.missingGlyphs()), 0, "every character of the line has its glyph");
      const line = (await stateOf(page)).screenFrame;
      await tapIn(page, 320, 120);
      await tapIn(page, 320, 120);
      await untilIn(page, (s) => s.screenFrame > line, "the next line", 30000);
      assert.deepEqual(await page.errors(), []);
    } finally {
      await session?.close();
      srv.close();
    }
  });

// The program is compiled while it downloads, in the page's worker, and handed to the page
// compiled; it still starts when its first download fails (the worker's one try: the page
// tries again and compiles it itself) and when the host sends it with another type than
// application/wasm (then the page compiles it from its whole bytes).
for (const [what, routeProgram, compiledBy] of [
  ["it comes as usual", (route) => route.continue(), "worker"],
  ["its first download fails", (() => {
    let requests = 0;
    return (route) => (++requests === 1 ? route.abort("failed") : route.continue());
  })(), "page"],
  ["the host sends it as plain bytes", async (route) => {
    const res = await route.fetch();
    const headers = { ...res.headers(), "content-type": "application/octet-stream" };
    delete headers["content-encoding"];
    delete headers["content-length"];
    return route.fulfill({ status: 200, headers, body: await res.body() });
  }, "page"],
]) {
  test(`the program starts when ${what}`, async () => {
    const srv = await serve();
    const browser = await launch();
    try {
      const context = await phoneContext(browser, srv.url);
      await context.route("**/pomrin2.wasm", routeProgram);
      const { page, errors } = await openGame(context, srv.url + "?seed=2&nosw");
      await until(page, (s) => s.screen === "op" && s.tick > 10, "the opening running");
      assert.equal(await page.evaluate(() => pomrinWeb.compiledBy()), compiledBy);
      onlyTheCutRequestFailed(errors);
    } finally {
      await browser.close();
      srv.close();
    }
  });
}
