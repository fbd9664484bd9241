// The browser's side of two services, on tables of inputs through the built program: which
// addresses open in a new tab, and which system a browser's device counts as.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serve, launch, phoneContext, openGame } from "../lib.mjs";

let srv, browser, page;
before(async () => {
  srv = await serve();
  browser = await launch();
  ({ page } = await openGame(await phoneContext(browser, srv.url), srv.url + "?nosw"));
});
after(async () => { await browser?.close(); srv?.close(); });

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
  // The phone profile the tests use is an Android phone.
  assert.equal(await page.evaluate(() => navigator.userAgent.includes("Android")), true);
});
