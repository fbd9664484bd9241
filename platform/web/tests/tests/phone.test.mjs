// The game on a phone, in both engines (drivers.mjs): Chromium's phone profile (390 x 844
// at pixel ratio 3, touch, an Android phone) and WebKit standing in for an iPhone's Safari.
// A fresh visit plays the opening by taps to the growth screen, a swipe feeds her, the
// page asks to keep the record (and, on an iPhone, says once how to add the game to the
// home screen), the record survives a reload, hiding the page saves, the first touch
// starts the audio, share goes to the browser's share sheet where there is one. One
// visit's steps build on each other, in order.
import { describe, test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serve } from "../lib.mjs";
import {
  engines, state, until, started, tap, tapNode, find, drag, storedRecord, tapNoticeButton,
} from "../drivers.mjs";

for (const engine of engines) {
  describe(engine.name, { skip: engine.missing() || false }, () => {
    let srv, session, page;
    const webkit = engine.name === "webkit";

    before(async () => {
      srv = await serve();
      session = await engine.start(srv.url);
    });
    after(async () => {
      await session?.close();
      srv?.close();
    });

    test("a fresh visit loads without errors, shows the title, then the opening", async () => {
      page = await session.open(srv.url + "?seed=3&nosw");
      await started(page);
      const first = await state(page);
      assert.notEqual(first.screen, "game", "a fresh record starts before the growth screen");
      const s = await until(page, (x) => x.screen === "op", "the opening");
      assert.equal(s.screen, "op");
      assert.deepEqual(await page.errors(), []);
    });

    test("the first touch starts the audio and hides the hint", async () => {
      assert.equal(await page.evaluate(() => !document.getElementById("tap-hint").hidden), true);
      // A browser without a touch yet holds the audio; where this one let it run at once,
      // it is put back to a phone's state.
      await page.evaluate(async () => {
        if (pomrinWeb.audioState() === "running") await Module.SDL2.audioContext.suspend();
      });
      await until(page, (a) => a === "suspended", "the audio held", 5000, () => page.evaluate(() => pomrinWeb.audioState()));
      await tap(page, 320, 120);
      await until(page, (a) => a === "running", "the audio running", 10000, () => page.evaluate(() => pomrinWeb.audioState()));
      assert.equal(await page.evaluate(() => document.getElementById("tap-hint").hidden), true);
    });

    test("one tap is one press and one release for the game (no emulated mouse on top)", async () => {
      const before = await page.evaluate(() => pomrinWeb.pointerCounts());
      await tap(page, 320, 120);
      await page.wait(400);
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
        await page.wait(150);
      }
      assert.ok(seen.size >= 10, `the opening showed ${seen.size} of its lines`);
      // drawn in the whole fonts (the first pack's are cut to the title's characters)
      assert.equal(await page.evaluate(() => pomrinWeb.missingGlyphs()), 0, "characters drawn without a glyph");
      assert.equal(await page.evaluate(() => pomrinWeb.fontFile("bold")), "/game/fonts/whole/Mplus1-Bold.otf");
      await until(page, (x) => x.screen === "game", "the growth screen");
      if (process.env.POMRIN_SHOTS) await page.screenshot(`${process.env.POMRIN_SHOTS}/growth-first-${engine.name}.png`);
    });

    test("before the hint is closed the page has asked nothing", async () => {
      assert.equal(await page.evaluate(() => pomrinWeb.setting("keep")), 0);
      assert.equal(await page.evaluate(() => pomrinWeb.notice()), null);
    });

    test("the first-run hint closes", async () => {
      await until(page, (x) => x.items && x.items.length > 0, "items on the field");
      await page.wait(500);
      await tapNode(page, "game/tyu1/cmwind_btn");
      await until(page, (ft) => ft === 1, "the hint's close in the record", 5000,
        () => page.evaluate(() => pomrinWeb.setting("ft")));
    });

    test("after the first real play the page asked to keep the storage and stored the answer", async () => {
      const keep = await until(page, (k) => k > 0, "the answer to the keep request", 10000,
        () => page.evaluate(() => pomrinWeb.setting("keep")));
      assert.ok([1, 2, 3].includes(keep), `keep ${keep}`);
      const stored = await until(page, (r) => r && r.keep === keep, "the answer in the stored record", 10000,
        () => storedRecord(page));
      assert.equal(stored.keep, keep);
    });

    if (webkit) {
      test("on an iPhone, not on the home screen, the page says once how to add it; a no is kept", async () => {
        const key = await until(page, (k) => k === "home_screen", "the home-screen line", 10000,
          () => page.evaluate(() => pomrinWeb.notice()));
        assert.equal(key, "home_screen");
        const text = await page.evaluate(() => document.getElementById("notice-text").textContent);
        assert.match(text, /「ホーム画面に追加」/);
        // Its lines break between the game's phrases only (never か/ら inside a word).
        const inside = await page.evaluate(() => {
          const el = document.getElementById("notice-text");
          const chars = [];  // { c, top, phraseStart }
          for (const node of el.childNodes) {
            if (node.nodeType !== Node.TEXT_NODE) continue;
            for (let i = 0; i < node.data.length; i++) {
              const r = document.createRange();
              r.setStart(node, i); r.setEnd(node, i + 1);
              const box = r.getClientRects()[0];
              chars.push({ c: node.data[i], top: box ? box.top : NaN, phraseStart: i === 0 });
            }
          }
          const bad = [];
          for (let k = 1; k < chars.length; k++) {
            const newLine = chars[k].top > chars[k - 1].top + 2;
            if (newLine && chars[k - 1].c !== "\n" && chars[k].c !== "\n" && !chars[k].phraseStart)
              bad.push(chars.slice(Math.max(0, k - 3), k).map((x) => x.c).join("") + "/" + chars[k].c);
          }
          return bad;
        });
        assert.deepEqual(inside, [], "lines broken inside a phrase");
        if (process.env.POMRIN_SHOTS) await page.screenshot(`${process.env.POMRIN_SHOTS}/home-screen-line.png`);
        await tapNoticeButton(page, "no");
        await until(page, (n) => n === 2, "the no stored", 10000,
          () => storedRecord(page).then((r) => r && r.homeh));
        assert.equal(await page.evaluate(() => pomrinWeb.notice()), null);
      });
    } else {
      test("on an Android phone the page shows no home-screen line", async () => {
        await page.wait(500);
        assert.equal(await page.evaluate(() => pomrinWeb.notice()), null);
        assert.equal(await page.evaluate(() => pomrinWeb.setting("homeh")), 0);
      });
    }

    test("a swipe across an item sends it to her", async () => {
      // A swipe across the lowest item: it glides to her and she absorbs it, so the bar's
      // experience grows. Items drift: a swipe that reached the place after the item had
      // moved on is tried again on the next lowest.
      let after = null;
      for (let attempt = 0; attempt < 5 && !after; attempt++) {
        const s = await state(page);
        const item = s.items.sort((a, b) => b.y - a.y)[0];
        assert.ok(item, "an item to swipe");
        await drag(page, [item.x - 60, item.y], [item.x + 60, item.y]);
        after = await until(page, (x) => x.expp > s.expp, "the swiped item absorbed", 5000).catch(() => null);
      }
      assert.ok(after, "a swipe sent an item to her");
    });

    test("hiding the page is going to the background: the record gets oldtime", async () => {
      const before = await storedRecord(page);
      assert.ok(before && before.oldtime, "the growth screen stored oldtime");
      await page.wait(2200);
      const writes = await page.evaluate(() => pomrinWeb.saveWrites());
      await page.hide();
      await page.wait(1000);
      await page.show();
      await until(page, (w) => w > writes, "a copy written as the page was hidden", 10000,
        () => page.evaluate(() => pomrinWeb.saveWrites()));
      const afterHide = await storedRecord(page);
      assert.ok(afterHide.oldtime >= before.oldtime + 2, `oldtime ${before.oldtime} -> ${afterHide.oldtime}`);
      assert.ok(Math.abs(afterHide.oldtime - Date.now() / 1000) < 30);
    });

    test("a reload continues from the record: the growth screen, not the opening", async () => {
      const stored = await storedRecord(page);
      assert.equal(stored.ft, 1, "the hint's close was stored");
      await page.reload();
      await started(page);
      const s = await until(page, (x) => x.screen === "game" || x.screen === "op", "a screen after start-up");
      assert.equal(s.screen, "game");
      assert.deepEqual(await page.errors(), []);
      // The answers are kept: nothing is asked or shown again.
      await page.wait(1500);
      assert.equal(await page.evaluate(() => pomrinWeb.notice()), null);
    });

    test("experience gained just before a reload is kept (the page-away copy outlives the page)", async () => {
      const stored = await storedRecord(page);
      let s = await state(page);
      if (await find(page, "cm/cmwind_btn")) await tapNode(page, "cm/cmwind_btn");
      for (let tries = 0; tries < 20 && !(s.expp > (stored.expp || 0)); tries++) {
        for (const y of [300, 450, 600, 750]) await drag(page, [20, y], [620, y - 80], 12);
        await page.wait(700);
        s = await state(page);
      }
      assert.ok(s.expp > (stored.expp || 0), "experience gained in memory, not yet stored");
      await page.reload();
      await started(page);
      // The growth screen reads the record as it sets up, a tick or two after it shows; the
      // experience cannot grow by itself, so waiting for it cannot hide a lost write.
      const back = await until(page, (x) => x.screen === "game" && x.expp >= s.expp,
        `experience ${s.expp} back after the reload`, 10000).catch(async (e) => {
        const now = await state(page);
        assert.fail(`experience ${s.expp} before the reload, ${now.expp} after (${e.message.slice(0, 80)})`);
      });
      assert.ok(back.expp >= s.expp);
      assert.deepEqual(await page.errors(), []);
    });

    test(webkit ? "without Web Share the share button does nothing and breaks nothing"
      : "share hands the browser's share sheet the text and a 640 x 820 PNG", async () => {
      if (!webkit) {
        await page.evaluate(() => {
          window.__shared = [];
          navigator.share = async (data) => {
            const f = data.files && data.files[0];
            const bmp = f ? await createImageBitmap(f) : null;
            window.__shared.push({ text: data.text, type: f && f.type, w: bmp && bmp.width, h: bmp && bmp.height });
          };
          navigator.canShare = () => true;
        });
      } else {
        assert.equal(await page.evaluate(() => typeof navigator.share), "undefined", "WebKitGTK has no Web Share");
      }
      // The cross-promotion window of a later launch first, then the album.
      await page.wait(1500);
      if (await find(page, "cm/cmwind_btn")) await tapNode(page, "cm/cmwind_btn");
      await page.wait(300);
      await tapNode(page, "game/albumBtn");
      await until(page, (x) => x.screen === "album", "the album");
      await page.wait(500);
      await tapNode(page, "alb/shareBtn");
      if (webkit) {
        await page.wait(1000);
        assert.equal((await state(page)).screen, "album");
        assert.equal(await page.evaluate(() => pomrinWeb.shareSupported()), false);
      } else {
        await until(page, (n) => n > 0, "the share sheet", 10000, () => page.evaluate(() => window.__shared.length));
        const [shared] = await page.evaluate(() => window.__shared);
        assert.equal(shared.type, "image/png");
        assert.equal(shared.w, 640);
        assert.equal(shared.h, 820);
        assert.match(shared.text, /育成！ポムリン２/);
        assert.match(shared.text, /#ポムリン２/);
      }
      assert.deepEqual(await page.errors(), []);
    });
  });
}
