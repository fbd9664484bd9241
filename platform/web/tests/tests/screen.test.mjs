// The phone's whole screen: upright (390 x 844) and on its side (844 x 390) the backdrops
// run on beyond the 640 x 960 stage, so at most 5 % of the screenshot is the page's own
// background colour, on the loading page (upright), on the title and on the opening, and in both engines on a story scene,
// an ending, the album and the settings.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { copyFileSync, mkdtempSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { serve, launch, phoneContext, openGame, state, until } from "../lib.mjs";
import { engines, started, until as untilIn } from "../drivers.mjs";

const pageBackground = "#2b2422";  // style.css: html, body

// The share of a screenshot's pixels in the page's background colour (within 1 %).
function backgroundShare(file) {
  const r = spawnSync("convert", [file, "-fuzz", "1%", "-fill", "#000000", "-opaque", pageBackground,
    "-fill", "#ffffff", "+opaque", "#000000", "-colorspace", "gray", "-format", "%[fx:1-mean]", "info:"],
  { encoding: "utf8" });
  if (r.error) throw r.error;
  assert.equal(r.status, 0, r.stderr);
  return Number.parseFloat(r.stdout);
}

// A phone held upright and on its side; notch: the safe-area insets of a phone with a notch
// and a home bar held that way.
const profiles = [
  { name: "upright", viewport: { width: 390, height: 844 }, notch: "47px 0 34px 0" },
  { name: "on its side", viewport: { width: 844, height: 390 }, notch: "0 47px 21px 47px" },
];

// The loading page, upright: the title picture with the title's margins above and below,
// as the game's first frame will be, so the screen does not change when the game takes over.
test("upright, the loading page fills the phone's screen as the title will: at most 5 % page background", async (t) => {
  const dir = mkdtempSync(path.join(os.tmpdir(), "pomrin-screen-"));
  const srv = await serve();
  const browser = await launch();
  try {
    const context = await phoneContext(browser, srv.url, { viewport: profiles[0].viewport, screen: profiles[0].viewport });
    // The program is held back: the loading page stays up.
    await context.route("**/pomrin2.wasm", () => {});
    const page = await context.newPage();
    await page.goto(srv.url + "?seed=3&nosw");
    await page.waitForFunction(() => {
      const img = document.getElementById("loading-title");
      return img.complete && img.naturalWidth > 0;
    });
    await page.waitForTimeout(300);
    await page.screenshot({ path: `${dir}/loading.png` });
    const share = backgroundShare(`${dir}/loading.png`);
    t.diagnostic(`the loading page: ${(share * 100).toFixed(2)} % page background`);
    assert.ok(share <= 0.05, `the loading page: ${(share * 100).toFixed(1)} % of the screen is the page's background`);
  } finally {
    await browser.close();
    srv.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

for (const profile of profiles) {
  test(`${profile.name}, the title and the opening fill the phone's screen: at most 5 % page background`, async (t) => {
    const dir = mkdtempSync(path.join(os.tmpdir(), "pomrin-screen-"));
    const srv = await serve();
    const browser = await launch();
    try {
      const context = await phoneContext(browser, srv.url, { viewport: profile.viewport, screen: profile.viewport });
      const { page, errors } = await openGame(context, srv.url + "?seed=3&nosw");
      await page.addStyleTag({ content: "#tap-hint { display: none !important; }" });
      const shots = [];
      const first = await state(page);
      await page.screenshot({ path: `${dir}/title.png` });
      shots.push([`the title (${first.screen}, tick ${first.tick})`, `${dir}/title.png`]);
      await until(page, (x) => x.screen === "op" && x.tick >= 104, "the opening's first line");
      await page.screenshot({ path: `${dir}/opening.png` });
      shots.push(["the opening", `${dir}/opening.png`]);
      // A phone with a notch and a home bar: the stage moves inside the safe area, and the
      // margins fill the strips under the notch and the bar.
      await page.addStyleTag({ content: `#safe-probe { padding: ${profile.notch} !important; }` });
      await page.waitForTimeout(300);
      await page.screenshot({ path: `${dir}/notch.png` });
      shots.push(["the opening under a notch", `${dir}/notch.png`]);
      for (const [what, file] of shots) {
        const share = backgroundShare(file);
        assert.ok(Number.isFinite(share), what);
        t.diagnostic(`${what}: ${(share * 100).toFixed(2)} % page background`);
        assert.ok(share <= 0.05, `${what}: ${(share * 100).toFixed(1)} % of the screen is the page's background`);
      }
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
      srv.close();
      if (process.env.POMRIN_SCREEN_SHOTS) {
        for (const f of ["title", "opening", "notch"]) {
          copyFileSync(`${dir}/${f}.png`, path.join(process.env.POMRIN_SCREEN_SHOTS, `${f}-${profile.viewport.width}x${profile.viewport.height}.png`));
        }
      }
      rmSync(dir, { recursive: true, force: true });
    }
  });
}

// The screens the game moves to (by the page's test aid, as the game's own moves: the
// move waits for the screen's pack): each shows its own margins once its pictures are in.
const screens = [
  ["a story scene (cu3, the festival)", "cu3"],
  ["an ending (end4, the stadium)", "end4"],
  ["the album", "album"],
  ["the settings", "setup"],
];

for (const engine of engines) {
  describe(engine.name, { skip: engine.missing() || false }, () => {
    for (const profile of profiles) {
      test(`${profile.name}, every kind of screen fills the phone's screen: at most 5 % page background`, async (t) => {
        const dir = mkdtempSync(path.join(os.tmpdir(), "pomrin-screens-"));
        const srv = await serve();
        const session = await engine.start(srv.url, { viewport: profile.viewport });
        try {
          const page = await session.open(srv.url + "?seed=3&nosw");
          await started(page);
          await page.evaluate(() => { document.getElementById("tap-hint").hidden = true; });
          await untilIn(page, (x) => x.screen === "op", "the opening");
          for (const [what, label] of screens) {
            await page.evaluate((l) => pomrinWeb.goto(l), label);
            await untilIn(page, (x) => x.screen === label, what, 60000);
            await page.wait(1500);  // past the screen's opening wipe
            assert.equal(await page.evaluate(() => pomrinWeb.missingPictures()), 0, `${what}: pictures missing`);
            assert.equal(await page.evaluate(() => pomrinWeb.missingGlyphs()), 0, `${what}: characters without a glyph`);
            const file = `${dir}/${label}.png`;
            await page.screenshot(file);
            const share = backgroundShare(file);
            assert.ok(Number.isFinite(share), what);
            t.diagnostic(`${engine.name}, ${profile.name}, ${what}: ${(share * 100).toFixed(2)} % page background`);
            assert.ok(share <= 0.05, `${what}: ${(share * 100).toFixed(1)} % of the screen is the page's background`);
            if (process.env.POMRIN_SCREEN_SHOTS) {
              copyFileSync(file, path.join(process.env.POMRIN_SCREEN_SHOTS,
                `${engine.name}-${label}-${profile.viewport.width}x${profile.viewport.height}.png`));
            }
          }
          assert.deepEqual(await page.errors(), []);
        } finally {
          await session.close();
          srv.close();
          rmSync(dir, { recursive: true, force: true });
        }
      });
    }
  });
}

// The side margins come in their own pack, which a phone held upright never fetches. Turned
// on its side, the screen shows the wallpaper of the first pack beside the stage while that
// pack is on its way (nothing waits for it, nothing is lost), and the screen's own margins
// once it is in.
test("upright the side margins are never fetched; turned on its side they come, and fill the screen", async () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), "pomrin-sides-"));
  const srv = await serve();
  const browser = await launch();
  try {
    const upright = { width: 390, height: 844 }, side = { width: 844, height: 390 };
    const context = await phoneContext(browser, srv.url, { viewport: upright, screen: upright });
    let asked = 0;
    let release;
    const released = new Promise((r) => { release = r; });
    await context.route("**/pack-sides.data", async (route) => {
      asked++;
      await released;
      return route.continue();
    });
    const { page, errors } = await openGame(context, srv.url + "?seed=3&nosw");
    await page.addStyleTag({ content: "#tap-hint { display: none !important; }" });
    await until(page, (x) => x.screen === "op", "the opening");
    await page.evaluate(() => pomrinWeb.goto("setup"));
    await until(page, (x) => x.screen === "setup", "the settings", 60000);
    await page.waitForFunction(() => window.pomrinPacksAt > 0, null, { timeout: 60000 });
    assert.equal(asked, 0, "an upright phone asks for no side margins");
    assert.ok(!(await page.evaluate(() => pomrinWeb.packsIn())).includes("sides"));
    assert.equal(await page.evaluate(() => pomrinWeb.missingPictures()), 0);

    await page.setViewportSize(side);
    await page.waitForFunction(() => true);
    for (let i = 0; i < 100 && asked === 0; i++) await page.waitForTimeout(100);
    assert.equal(asked, 1, "on its side the page asks for the side margins");
    const before = await state(page);
    await page.waitForTimeout(1000);
    await page.screenshot({ path: `${dir}/waiting.png` });
    const filled = backgroundShare(`${dir}/waiting.png`);
    assert.ok(filled <= 0.05, `meanwhile ${(filled * 100).toFixed(1)} % of the screen is the page's background`);
    assert.ok(await page.evaluate(() => pomrinWeb.missingPictures()) > 0, "the screen's own side margins are not in yet");
    assert.ok((await state(page)).tick > before.tick + 10, "the game goes on meanwhile");
    assert.equal(await page.isVisible("#pack-wait"), false, "no screen waits for the side margins");

    release();
    await page.waitForFunction(() => pomrinWeb.packsIn().includes("sides"), null, { timeout: 30000 });
    await page.waitForTimeout(500);
    await page.screenshot({ path: `${dir}/sides.png` });
    const share = backgroundShare(`${dir}/sides.png`);
    assert.ok(share <= 0.05, `once it is in, ${(share * 100).toFixed(1)} % of the screen is the page's background`);
    assert.equal(await page.evaluate(() => pomrinWeb.missingPictures()), 0, "every margin is drawn");
    const changed = spawnSync("compare", ["-metric", "AE", "-fuzz", "5%", "(", `${dir}/waiting.png`, "-crop", "25%x100%+0+0", ")",
      "(", `${dir}/sides.png`, "-crop", "25%x100%+0+0", ")", "null:"], { encoding: "utf8" });
    assert.ok(Number.parseFloat(changed.stderr) > 0.5 * (side.width * 3 / 4) * (side.height * 3),
      `the screen's own margins replace the wallpaper at its left (${changed.stderr})`);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    srv.close();
    if (process.env.POMRIN_SCREEN_SHOTS) {
      for (const f of ["waiting", "sides"]) copyFileSync(`${dir}/${f}.png`, path.join(process.env.POMRIN_SCREEN_SHOTS, `sides-${f}.png`));
    }
    rmSync(dir, { recursive: true, force: true });
  }
});
