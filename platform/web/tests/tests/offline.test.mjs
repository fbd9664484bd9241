// Added to the home screen, the game must start without a network after its first visit,
// with every pack, and a new build must replace the cached one whole. The site is a linked copy of
// build-web/ so that the test can publish a "new version" of it.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, readFileSync, readdirSync, renameSync, writeFileSync, unlinkSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { serve, launch, phone, openGame, state, until, buildDir } from "../lib.mjs";
import { engines, started, until as untilIn, state as stateOf } from "../drivers.mjs";

// Replaces a file of the linked copy without touching the build's own file.
function rewrite(file, change) {
  const text = readFileSync(file, "utf8");
  unlinkSync(file);
  writeFileSync(file, change(text));
}

const cacheNames = (page) => page.evaluate(() => caches.keys());

test("offline after the first visit it still starts; a new version replaces the old cache", async () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), "pomrin-site-"));
  const site = path.join(dir, "site");
  execFileSync("cp", ["-al", buildDir, site]);
  const srv = await serve(site);
  const browser = await launch();
  try {
    // No request routing here: it would keep the service worker out. The browser's
    // resolver already refuses every host but the loopback (lib.mjs).
    const context = await browser.newContext({ ...phone });
    const { page, errors } = await openGame(context, srv.url);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((r) => navigator.serviceWorker.addEventListener("controllerchange", r, { once: true }));
      }
    });
    const v1 = "pomrin2-" + readFileSync(path.join(site, "version.txt"), "utf8").trim();
    assert.deepEqual(await cacheNames(page), [v1]);

    await context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.pomrinReady === true, null, { timeout: 60000 });
    await until(page, (s) => s.screen === "op", "the opening, offline");
    // Every pack is there offline, from the worker's copy.
    await page.waitForFunction(() => pomrinWeb.packsIn().length === pomrinWeb.packsAll().length, null, { timeout: 30000 });
    const held = await page.evaluate(async (name) => (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname.split("/").pop()), v1);
    for (const p of await page.evaluate(() => pomrinWeb.packsAll())) {
      assert.ok(held.includes(`pack-${p}.data`) && held.includes(`pack-${p}.js`), `the copy holds pack ${p}`);
    }
    await context.setOffline(false);

    // A new build: another version stamp and another page.
    const v2 = "0123456789abcdef";
    rewrite(path.join(site, "sw.js"), (t) => t.replace(/const VERSION = "[^"]*"/, `const VERSION = "${v2}"`));
    rewrite(path.join(site, "index.html"), (t) => t.replace("</body>", "<!-- v2 --></body>"));
    await page.evaluate(async () => { const r = await navigator.serviceWorker.getRegistration(); await r.update(); });
    const want = "pomrin2-" + v2;
    for (let i = 0; i < 240; i++) {
      const keys = await cacheNames(page);
      if (keys.length === 1 && keys[0] === want) break;
      await page.waitForTimeout(250);
    }
    assert.deepEqual(await cacheNames(page), [want], "only the new version is kept");
    await page.reload();
    await page.waitForFunction(() => window.pomrinReady === true, null, { timeout: 60000 });
    assert.match(await page.content(), /<!-- v2 -->/);
    assert.deepEqual(errors, []);
    assert.ok((await state(page)).tick >= 0);
  } finally {
    await browser.close();
    srv.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

// The same first start without a network, in each engine: the server is gone for good
// (stopped), so every file must come from the service worker's copy.
for (const engine of engines) {
  test(`${engine.name}: with the server gone, a second visit starts from the offline copy`,
    { skip: engine.missing() || false }, async () => {
      const srv = await serve();
      const session = await engine.start(srv.url);
      try {
        const page = await session.open(srv.url);
        await started(page);
        await untilIn(page, (c) => c === true, "the service worker in control", 60000, () => page.evaluate(async () => {
          await navigator.serviceWorker.ready;
          return !!navigator.serviceWorker.controller && (await caches.keys()).length === 1;
        }));
        srv.close();
        await new Promise((r) => setTimeout(r, 300));
        await page.reload();
        await started(page);
        const s = await untilIn(page, (x) => x.screen === "op", "the opening, offline");
        assert.equal(s.screen, "op");
        assert.ok((await stateOf(page)).tick > 0);
        // its lines in the whole fonts from the copy, every character with its glyph
        await untilIn(page, (x) => x.screen === "op" && x.screenFrame >= 2, "the opening's first line, offline");
        await page.wait(1500);
        assert.equal(await page.evaluate(() => pomrinWeb.fontFile("regular")), "/game/fonts/whole/Mplus2-Medium.otf");
        assert.equal(await page.evaluate(() => pomrinWeb.missingGlyphs()), 0, "characters drawn without a glyph");
        if (process.env.POMRIN_SHOTS) await page.screenshot(`${process.env.POMRIN_SHOTS}/offline-opening-${engine.name}.png`);
        assert.deepEqual(await page.errors(), []);
      } finally {
        await session?.close();
        srv.close();
      }
    });
}

// A phone held upright never fetched the side margins. Turned on its side while they cannot
// be had (their files are away from the server; the rest comes from the worker's copy), it
// plays on without them (the first pack's wallpaper beside the stage, nothing waits); once
// they can be had they come and the worker keeps them, so a start with the server gone, on
// its side, has them. (The browser's offline switch does not reach the worker's own
// requests, so the server's files stand for the network.)
test("turned on its side without the side margins it plays on; once fetched they are kept offline", async () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), "pomrin-site-"));
  const site = path.join(dir, "site");
  execFileSync("cp", ["-al", buildDir, site]);
  const away = path.join(dir, "away");
  execFileSync("mkdir", [away]);
  const sides = readdirSync(site).filter((f) => f.startsWith("pack-sides."));
  const srv = await serve(site);
  const browser = await launch();
  try {
    const context = await browser.newContext({ ...phone });
    const { page, errors } = await openGame(context, srv.url + "?seed=3");
    await page.waitForFunction(() => window.pomrinPacksAt > 0, null, { timeout: 60000 });
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((r) => navigator.serviceWorker.addEventListener("controllerchange", r, { once: true }));
      }
    });
    const held = () => page.evaluate(async () => {
      const [name] = await caches.keys();
      return (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname.split("/").pop());
    });
    assert.ok(!(await held()).includes("pack-sides.data"), "an upright phone's copy has no side margins");

    for (const f of sides) renameSync(path.join(site, f), path.join(away, f));
    await page.evaluate(() => pomrinWeb.goto("setup"));
    await until(page, (x) => x.screen === "setup", "the settings");
    await page.setViewportSize({ width: 844, height: 390 });
    const s = await state(page);
    await page.waitForTimeout(2500);
    assert.ok((await state(page)).tick > s.tick + 30, "the game goes on without them");
    assert.equal(await page.isVisible("#pack-wait"), false, "nothing waits for them");
    assert.ok(!(await page.evaluate(() => pomrinWeb.packsIn())).includes("sides"));
    assert.ok(await page.evaluate(() => pomrinWeb.missingPictures()) > 0, "the settings' own side margins are not there");

    for (const f of sides) renameSync(path.join(away, f), path.join(site, f));
    await page.waitForFunction(() => pomrinWeb.packsIn().includes("sides"), null, { timeout: 30000 });
    for (let i = 0; i < 40 && !(await held()).includes("pack-sides.data"); i++) await page.waitForTimeout(250);
    const copy = await held();
    assert.ok(copy.includes("pack-sides.data") && copy.includes("pack-sides.js"), "the copy keeps them");

    srv.close();
    await new Promise((r) => setTimeout(r, 300));
    await page.reload();
    await page.waitForFunction(() => window.pomrinReady === true, null, { timeout: 60000 });
    await page.waitForFunction(() => pomrinWeb.packsIn().includes("sides"), null, { timeout: 30000 });
    await page.evaluate(() => pomrinWeb.goto("setup"));
    await until(page, (x) => x.screen === "setup", "the settings, with the server gone");
    await page.waitForTimeout(500);
    assert.equal(await page.evaluate(() => pomrinWeb.missingPictures()), 0, "its side margins are drawn offline");
    // The browser reports the side margins' requests the server refused; nothing else.
    assert.deepEqual(errors.filter((e) => !/Failed to load resource: the server responded with a status of 404/.test(e)), []);
  } finally {
    await browser.close();
    srv.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
