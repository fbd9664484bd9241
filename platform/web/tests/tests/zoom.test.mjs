// The page lets people zoom (no user-scalable=no, no maximum-scale=1), yet a double tap or
// a pinch on the game never zooms or scrolls the page: touch-action and the page's CSS
// keep those gestures from the browser.
import { test } from "node:test";
import assert from "node:assert/strict";
import { serve, launch, phoneContext, openGame, stageRect } from "../lib.mjs";

test("a double tap and a pinch over the game do not zoom; the viewport does not forbid zoom", async () => {
  const srv = await serve();
  const browser = await launch();
  try {
    const context = await phoneContext(browser, srv.url);
    const { page, errors } = await openGame(context, srv.url + "?seed=6&nosw");
    const viewport = await page.getAttribute('meta[name="viewport"]', "content");
    assert.doesNotMatch(viewport, /user-scalable\s*=\s*no|maximum-scale\s*=\s*1(\D|$)/);
    const s = await stageRect(page);
    const x = s.x + 320 * s.k, y = s.y + 480 * s.k;
    const cdp = await context.newCDPSession(page);
    for (let i = 0; i < 2; i++) {
      await page.touchscreen.tap(x, y);
      await page.waitForTimeout(60);
    }
    await page.waitForTimeout(600);
    assert.equal(await page.evaluate(() => visualViewport.scale), 1, "a double tap does not zoom");
    await cdp.send("Input.synthesizePinchGesture", { x, y, scaleFactor: 2.5, relativeSpeed: 800, gestureSourceType: "touch" });
    await page.waitForTimeout(600);
    const after = await page.evaluate(() => ({ scale: visualViewport.scale, top: scrollY, left: scrollX }));
    assert.deepEqual(after, { scale: 1, top: 0, left: 0 }, "a pinch does not zoom or scroll");
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    srv.close();
  }
});
