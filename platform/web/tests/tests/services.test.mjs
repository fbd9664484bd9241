// The browser's side of two services, on tables of inputs through the built program, in
// both engines: which addresses open in a new tab, and which system a browser's device
// counts as.
import { describe, test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serve } from "../lib.mjs";
import { engines, started, state, until, throughOpening } from "../drivers.mjs";

for (const engine of engines) {
  describe(engine.name, { skip: engine.missing() || false }, () => {
    let srv, session, page;
    before(async () => {
      srv = await serve();
      session = await engine.start(srv.url);
      page = await session.open(srv.url + "?nosw");
      await started(page);
    });
    after(async () => { await session?.close(); srv?.close(); });

    test("only http and https addresses are opened", async () => {
      const cases = [
        ["https://www.example.jp/ios/", true],
        ["http://www.example.jp/?1700000000000", true],
        ["HTTPS://apps.example.com/app/id0?action=write-review", true],
        ["javascript://%0aalert(1)", false],  // passes a scheme://... form check, runs a script
        ["data://text/html,<b>x</b>", false],
        ["file:///etc/passwd", false],
        ["https://", false],
        ["https://has space.example/", false],
        ["www.example.jp/apps/pomrin2/", false],
        ["", false],
      ];
      for (const [address, ok] of cases) {
        const got = await page.evaluate((a) => Module.ccall("pomrin_web_address_ok", "number", ["string"], [a]), address);
        assert.equal(got === 1, ok, address);
      }
    });

    test("iPhones, iPads (also one that calls itself a Mac) and iPods count as iOS", async () => {
      const cases = [
        ["Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15", "iPhone", 5, "iOS"],
        ["Mozilla/5.0 (iPad; CPU OS 16_0 like Mac OS X)", "iPad", 5, "iOS"],
        ["Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15", "MacIntel", 5, "iOS"],
        ["Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15", "MacIntel", 0, "MacIntel"],
        ["Mozilla/5.0 (Linux; Android 13; Pixel 7) Mobile", "Linux armv8l", 5, "Android"],
        ["Mozilla/5.0 (X11; Linux x86_64)", "Linux x86_64", 0, "Linux x86_64"],
        ["", "", 0, "Web"],
      ];
      for (const [ua, platform, touch, want] of cases) {
        const got = await page.evaluate(([u, p, t]) =>
          Module.ccall("pomrin_web_system_of", "string", ["string", "string", "number"], [u, p, t]), [ua, platform, touch]);
        assert.equal(got, want, `${ua} / ${platform} / ${touch}`);
      }
      // The phone profile of the engine's tests: an Android phone in Chromium, an iPhone in WebKit.
      const system = await page.evaluate(() => Module.ccall("pomrin_web_system_of", "string",
        ["string", "string", "number"], [navigator.userAgent, navigator.platform, navigator.maxTouchPoints || 0]));
      assert.equal(system, engine.name === "webkit" ? "iOS" : "Android");
    });

    // Nothing outside the loopback answers here, as on a phone whose network is gone while
    // it still says it is online: a frame would be given the browser's own error page and
    // say "loaded".
    test("an outside site that cannot be reached: the probe says so, the promotion window closes itself", async () => {
      // A web view joins the page only once its address answers: `open` counts those made
      // and not yet disposed of, `left` the frames in the page.
      const views = () => page.evaluate(() => ({
        made: pomrinWeb.viewsMade(), open: pomrinWeb.viewsOpen(),
        left: document.querySelectorAll("#views iframe").length }));
      await until(page, (v) => v.made === 1 && v.open === 0 && v.left === 0, "the probe's view gone with its answer", 20000, views);
      assert.equal((await state(page)).flags.adCheck, false, "the network counted as answering");
      await throughOpening(page);
      // A launch that does not play the opening opens the promotion window on the growth
      // screen: the probe's frame and the window's; a page that cannot load closes it again.
      await page.reload();
      await started(page);
      await until(page, (v) => v.made === 2 && v.open === 0 && v.left === 0, "both views made and gone", 20000, views);
      const s = await state(page);
      assert.equal(s.screen, "game");
      assert.deepEqual(s.flags, { adCheck: false, cmw: false, opf: false });
      assert.deepEqual(await page.errors(), []);
    });
  });
}
