// Copying the transfer code in the browser: the window says "copied" only once the
// Clipboard API has said the text is written, says the copy failed when the browser
// refuses it, and keeps its hint while the answer is still to come. The page's
// navigator.clipboard.writeText is watched (and may be held back, as a browser that asks
// the person first), so each line is checked against the browser's own answer.
import { describe, test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { serve, repo } from "../lib.mjs";
import { engines, started, until, tapNode, throughOpening, find, tapNoticeButton } from "../drivers.mjs";

const lines = JSON.parse(fs.readFileSync(path.join(repo, "assets/config/transfer.json"), "utf8"));

// In the page: every writeText's answer is kept in window.__copies ("written" or the
// error's name); while window.__hold is set, the call waits until window.__release().
function watchClipboard() {
  const write = navigator.clipboard.writeText.bind(navigator.clipboard);
  window.__copies = [];
  window.__hold = false;
  navigator.clipboard.writeText = (text) => {
    const go = () => write(text).then(
      () => { window.__copies.push("written"); },
      (e) => { window.__copies.push(e && e.name || "error"); throw e; });
    if (!window.__hold) return go();
    return new Promise((resolve) => { window.__release = resolve; }).then(go);
  };
}

const message = (page) => page.evaluate(() => pomrinWeb.tree("msgText").text);
const copies = (page) => page.evaluate(() => window.__copies.slice());

for (const engine of engines) {
  describe(engine.name, { skip: engine.missing() || false }, () => {
    let srv, session, page, code;
    before(async () => {
      srv = await serve();
      session = await engine.start(srv.url);
      if (engine.name === "chromium")
        await session.context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: srv.url });
      page = await session.open(srv.url + "?nosw&seed=3");
      await started(page);
      await throughOpening(page);
      // An iPhone outside the home screen is told once how to keep the record there.
      if (await page.evaluate(() => pomrinWeb.notice())) await tapNoticeButton(page, "no");
      await tapNode(page, "game/setupBtn");
      await until(page, (s) => s.screen === "setup", "the settings screen");
      await tapNode(page, "codeBtn");
      await until(page, () => true, "the code window", 10000, () => find(page, "copyBtn"));
      code = await page.evaluate(() => pomrinWeb.tree("codeText").text);
      assert.match(code, /^[2-9A-HJ-NP-Z]{4}(-[2-9A-HJ-NP-Z]{4})+$/);
      await page.evaluate(watchClipboard);
    });
    after(async () => { await session?.close(); srv?.close(); });

    test("while the clipboard has not answered, the hint stays; then its answer is said", async (t) => {
      await page.evaluate(() => { window.__hold = true; window.__copies = []; });
      await tapNode(page, "copyBtn");
      await until(page, (r) => r === true, "the copy to reach the clipboard", 10000,
        () => page.evaluate(() => typeof window.__release === "function"));
      await page.wait(1000);
      assert.equal(await message(page), lines.showHint);
      assert.deepEqual(await copies(page), []);
      await page.evaluate(() => { window.__hold = false; window.__release(); });
      const answers = await until(page, (c) => c.length === 1, "the clipboard's answer", 10000, () => copies(page));
      t.diagnostic(`the clipboard answered: ${answers[0]}`);
      const want = answers[0] === "written" ? lines.copied : lines.copyFailed;
      await until(page, (m) => m === want, `the line for "${answers[0]}"`, 10000, () => message(page));
      if (engine.name === "chromium") {
        // Chromium has the permission: the code is on the clipboard, and said so.
        assert.equal(answers[0], "written");
        assert.equal(await page.evaluate(() => navigator.clipboard.readText()), code);
      }
    });

    test("a copy the tap makes is said as the browser answers it", async (t) => {
      await page.evaluate(() => { window.__copies = []; });
      await tapNode(page, "copyBtn");
      const answers = await until(page, (c) => c.length === 1, "the clipboard's answer", 10000, () => copies(page));
      t.diagnostic(`the clipboard answered: ${answers[0]}`);
      const want = answers[0] === "written" ? lines.copied : lines.copyFailed;
      await until(page, (m) => m === want, `the line for "${answers[0]}"`, 10000, () => message(page));
    });

    test("a refused copy says it failed and the code stays to be written down", { skip: engine.name !== "chromium" && "the permission is set through Chromium's protocol" }, async () => {
      // The game's page's browser context, in which the permission is refused.
      const cdp = await session.browser.newBrowserCDPSession();
      const { targetInfos } = await cdp.send("Target.getTargets");
      const target = targetInfos.find((t) => t.type === "page" && t.url.startsWith(srv.url));
      await cdp.send("Browser.setPermission", {
        permission: { name: "clipboard-write" }, setting: "denied", origin: new URL(srv.url).origin,
        browserContextId: target.browserContextId,
      });
      await page.evaluate(() => { window.__copies = []; });
      await tapNode(page, "copyBtn");
      const answers = await until(page, (c) => c.length === 1, "the clipboard's answer", 10000, () => copies(page));
      assert.equal(answers[0], "NotAllowedError");
      await until(page, (m) => m === lines.copyFailed, "the failed line", 10000, () => message(page));
      assert.equal(await page.evaluate(() => pomrinWeb.tree("codeText").text), code);
      await cdp.detach();
    });
  });
}
