// Zoomed pictures on a phone: her level-up pose grown into the burst and the ending screen's
// picture of her are drawn from pictures with enough pixels for their size, no coarser than
// the stage's unzoomed pictures (each picture pixel at most 1.25 times as wide on the screen
// as a stage-scale picture's pixel, or one screen pixel), not the stage-scale picture
// magnified. The texture a picture was last drawn from is reported by the page's test aid.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { serve, repo, buildDir } from "../lib.mjs";
import { engines, started, tapNode, until } from "../drivers.mjs";

const desktop = process.env.POMRIN_DESKTOP_BINARY || path.join(repo, "build", "pomrin2");
const manifest = JSON.parse(fs.readFileSync(path.join(buildDir, "assets/art/pictures.json"), "utf8")).pictures;

// A record made by the desktop build headless, as a transfer code.
function recordCode(sets) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pomrin-zoomed-"));
  try {
    const out = execFileSync(desktop, ["--headless", "--data-dir", dir, "--seed", "1"],
      { input: [...sets, "transfer export"].join("\n") + "\nquit\n" }).toString();
    return out.trim().split("\n")[sets.length];
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The visible pictures whose names pass test, each with the scale it is drawn at on the
// stage (the product of the scales down to it).
const shownPictures = (page, pattern) => page.evaluate((source) => {
  const want = new RegExp(source);
  const out = [];
  const walk = (n, scale) => {
    if (!n || !n.visible) return;
    const s = scale * Math.abs(n.scaleX);
    if (n.picture && want.test(n.picture)) out.push({ picture: n.picture, scale: s });
    for (const c of n.children || []) walk(c, s);
  };
  walk(pomrinWeb.tree(""), 1);
  return out;
}, pattern.source);

// How many screen pixels one picture pixel of the drawn texture covers across, against a
// stage-scale picture drawn unzoomed.
async function coarseness(page, shown) {
  const { perUnit, pixels } = await page.evaluate((name) => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    const k = Math.min(r.width / 640, r.height / 960);
    return { perUnit: k * devicePixelRatio, pixels: pomrinWeb.drawnPixels(name) };
  }, shown.picture);
  const w = manifest[shown.picture].w;
  assert.ok(pixels[0] > 0, `${shown.picture} was drawn`);
  return { perPixel: (w * shown.scale * perUnit) / pixels[0], limit: Math.max(1, 1.25 * perUnit), pixels, perUnit };
}

const shots = process.env.POMRIN_SHOTS;
const keep = async (page, engine, what) => {
  if (!shots) return;
  fs.mkdirSync(shots, { recursive: true });
  await page.screenshot(path.join(shots, `${engine}-zoomed-${what}.png`));
};

for (const engine of engines) {
  describe(engine.name, { skip: engine.missing() || (!fs.existsSync(desktop) && "no desktop build") }, () => {
    test("her level-up pose and the ending screen's picture of her are drawn from pictures made for their size", async (t) => {
      const srv = await serve();
      const session = await engine.start(srv.url, { viewport: { width: 390, height: 844 } });
      try {
        const page = await session.open(srv.url + "?seed=2&nosw");
        await started(page);
        await page.evaluate(() => { document.getElementById("tap-hint").hidden = true; });
        await page.evaluate(() => pomrinWeb.goto("ending"));
        await until(page, (s) => s.screen === "ending", "the ending screen", 60000);
        await page.wait(1500);  // past the screen's opening
        // past the review request (its "later"): she stands larger, asking to play again
        const grownUp = () => until(page, (p) => p.length > 0 && p[0].scale > 1.2, "her picture grown on the ending screen",
          5000, () => shownPictures(page, /^chara\/m\d+_la2$/));
        let future;
        for (let tries = 0; tries < 5 && !future; tries++) {
          await tapNode(page, "cmwd_btn").catch(() => {});
          [future] = await grownUp().catch(() => []);
        }
        assert.ok(future, "the review request's later button leads on, her picture grown");
        await page.wait(300);
        await keep(page, engine.name, "ending");
        const ending = await coarseness(page, future);
        t.diagnostic(`${engine.name} ending ${future.picture} x${future.scale.toFixed(2)}: texture ${ending.pixels}, ` +
          `${ending.perPixel.toFixed(2)} screen px per picture px (limit ${ending.limit.toFixed(2)})`);
        assert.ok(ending.perPixel <= ending.limit, `${future.picture}: ${ending.perPixel.toFixed(2)} screen px per picture px`);

        // a full bar on the growth screen: the level-up starts at once
        const code = recordCode(["set ft true", "set cp 1", "set lev 0", "set expp 30", "set mod 1", "set gen 1"]);
        assert.equal(await page.evaluate((c) => pomrinWeb.transfer("import " + c), code), "ok");
        await page.evaluate(() => pomrinWeb.goto("game"));
        const pose = /^chara\/m\d+_ls_(surprise|laughing)$/;
        // she blinks in and out while she grows: the shot is kept when she shows before and after it
        let grown;
        for (let tries = 0; tries < 20; tries++) {
          [grown] = await until(page, (p) => p.length > 0 && p[0].scale > 2.2, "her pose grown into the burst",
            60000, () => shownPictures(page, pose));
          await keep(page, engine.name, "level-up");
          if ((await shownPictures(page, pose)).length > 0) break;
        }
        const levelUp = await coarseness(page, grown);
        t.diagnostic(`${engine.name} level-up ${grown.picture} x${grown.scale.toFixed(2)}: texture ${levelUp.pixels}, ` +
          `${levelUp.perPixel.toFixed(2)} screen px per picture px (limit ${levelUp.limit.toFixed(2)})`);
        assert.ok(levelUp.perPixel <= levelUp.limit, `${grown.picture}: ${levelUp.perPixel.toFixed(2)} screen px per picture px`);
        assert.equal(await page.evaluate(() => pomrinWeb.missingPictures()), 0);
        assert.deepEqual(await page.errors(), []);
      } finally {
        await session.close();
        srv.close();
      }
    });
  });
}
