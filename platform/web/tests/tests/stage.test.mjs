// The browser draws the stage as the desktop build does: the same scenario (seed, ticks)
// shot headless by the desktop build and in the browser at 640 x 960 and pixel ratio 1
// match within a small tolerance (text is shaped without HarfBuzz in the browser, the
// rain's streaks move between the shot's tick and the next). The simulated banner below
// the stage and the page's tap hint are not part of the stage and are left out.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync, existsSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { serve, launch, phoneContext, openGame, until, repo } from "../lib.mjs";

const desktop = path.join(repo, "build/pomrin2");

function run(cmd, args, input) {
  const r = spawnSync(cmd, args, { input, encoding: "utf8" });
  if (r.error) throw r.error;
  return r;
}

test("the opening at tick 104 looks like the headless shot of the same seed", { skip: !existsSync(desktop) && "no desktop build (build/pomrin2)" }, async () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), "pomrin-stage-"));
  const srv = await serve();
  const browser = await launch();
  try {
    const r = run(desktop, ["--headless", "--data-dir", path.join(dir, "data"), "--seed", "1"],
      `tick 104\nscreenshot ${dir}/headless.png\n`);
    assert.equal(r.status, 0, r.stderr);
    const context = await phoneContext(browser, srv.url, {
      viewport: { width: 640, height: 960 }, screen: { width: 640, height: 960 }, deviceScaleFactor: 1,
    });
    const { page, errors } = await openGame(context, srv.url + "?seed=1&nosw");
    await page.addStyleTag({ content: "#tap-hint { display: none !important; }" });
    const s = await until(page, (x) => x.tick >= 104, "tick 104");
    assert.equal(s.screen, "op");
    await page.screenshot({ path: `${dir}/web.png` });
    assert.deepEqual(errors, []);
    for (const f of ["headless", "web"]) {
      assert.equal(run("convert", [`${dir}/${f}.png`, "-crop", "640x880+0+0", "+repage", `${dir}/${f}-stage.png`]).status, 0);
    }
    const cmp = run("compare", ["-metric", "AE", "-fuzz", "10%", `${dir}/headless-stage.png`, `${dir}/web-stage.png`, "null:"]);
    const differing = Number.parseFloat(cmp.stderr);
    assert.ok(Number.isFinite(differing), "compare: " + cmp.stderr);
    assert.ok(differing < 640 * 880 * 0.015, `${differing} of ${640 * 880} pixels differ`);
  } finally {
    await browser.close();
    srv.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
