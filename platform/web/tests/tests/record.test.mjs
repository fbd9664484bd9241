// What the browser does to the record, in Chromium: two tabs of the game on one site, and
// a browser that refuses to store it (IndexedDB missing, or its quota full). The second
// tab waits until the first is closed and never writes over its progress; a refused
// record is played in memory, said once, and never counted as stored.
import { test } from "node:test";
import assert from "node:assert/strict";
import { serve } from "../lib.mjs";
import { engines, state, until, started, throughOpening, feed, storedRecord, tapNoticeButton, tap } from "../drivers.mjs";

const chromium = engines.find((e) => e.name === "chromium");

async function withSession(fn, options) {
  const srv = await serve();
  let session;
  try {
    session = await chromium.start(srv.url, options);
    await fn(session, srv.url + "?nosw&seed=5");
  } finally {
    await session?.close();
    srv.close();
  }
}

const probe = (page, what) => page.evaluate((w) => pomrinWeb[w](), what);
// Her experience in the newest copy the browser holds (IndexedDB, or the page-away copy).
const storedExpp = async (page) => ((await storedRecord(page, { withUrgent: true })) || {}).expp || 0;

test("a second tab waits for the first; progress of each, then a reload, keeps what the active tab stored", async () => {
  await withSession(async (session, url) => {
    const a = await session.open(url);
    await started(a);
    assert.equal(await probe(a, "recordLock"), "held");
    await throughOpening(a);
    // What a tab stores is what it acknowledged: the growth screen saves going to the
    // background (as when the player turns to another tab) and as the page goes away.
    const sa1 = await feed(a, 0);
    await a.hide();
    await until(a, (e) => e >= sa1.expp, "tab A's progress stored", 10000, () => storedExpp(a));
    await a.show();

    // The second tab says that the game is open elsewhere and does not start.
    const b = await session.open(url);
    await until(b, (k) => k === "elsewhere", "the other-tab line", 20000, () => b.evaluate(() => pomrinWeb.notice && pomrinWeb.notice()));
    assert.equal(await probe(b, "recordLock"), "waiting");
    assert.equal(await b.evaluate(() => window.pomrinReady === true), false);
    if (process.env.POMRIN_SHOTS) await b.screenshot(`${process.env.POMRIN_SHOTS}/elsewhere.png`);
    await tap(b, 320, 480);  // a tap on the waiting tab changes nothing

    // Tab A plays on, then is closed: what it stored as it went away is the record.
    const sa2 = await feed(a, sa1.expp);
    await a.close();
    const acknowledged = sa2.expp;

    // Tab B takes over with A's progress, plays on, reloads.
    await started(b);
    assert.equal(await probe(b, "recordLock"), "held");
    assert.equal(await b.evaluate(() => pomrinWeb.notice()), null);
    const sb0 = await until(b, (x) => x.screen === "game" && x.expp >= acknowledged,
      `tab A's experience ${acknowledged} in tab B`, 15000);
    const sb = await feed(b, sb0.expp);
    await b.hide();
    await until(b, (e) => e >= sb.expp, "tab B's progress stored", 10000, () => storedExpp(b));
    await b.show();
    await b.reload();
    await started(b);
    const back = await until(b, (x) => x.screen === "game" && x.expp >= sb.expp, `experience ${sb.expp} after the reload`, 15000);
    assert.ok(back.expp >= sb.expp && back.expp > acknowledged);
    assert.deepEqual(await b.errors(), []);
  });
});

// The game plays on in memory: the line shows once, nothing counts as stored, a reload
// starts fresh (nothing was kept, and the page never said it was).
async function refusedRecord(page, how) {
  await started(page);
  await until(page, (k) => k === "not_kept", `the not-kept line (${how})`, 20000, () => page.evaluate(() => pomrinWeb.notice()));
  if (process.env.POMRIN_SHOTS) await page.screenshot(`${process.env.POMRIN_SHOTS}/not-kept-${how}.png`);
  await tapNoticeButton(page, "ok");
  await throughOpening(page);
  const s = await feed(page, 0);
  await page.hide();
  await page.show();
  assert.ok((await probe(page, "saveFailures")) >= 1);
  assert.equal(await probe(page, "saveWrites"), 0, "no copy counted as stored");
  assert.equal(await page.evaluate(() => pomrinWeb.notice()), null, "said once");
  assert.equal((await state(page)).expp, s.expp, "the game plays on in memory");
  assert.deepEqual(await page.errors(), []);
}

test("IndexedDB that throws: the game plays in memory and says once that progress is not kept", async () => {
  await withSession(async (session, url) => {
    await session.context.addInitScript(() => {
      IDBFactory.prototype.open = function () { throw new DOMException("refused", "InvalidStateError"); };
    });
    const page = await session.open(url);
    await refusedRecord(page, "no-indexeddb");
    assert.equal(await page.evaluate(() => localStorage.getItem("pomrin2-save-urgent")), null,
      "no page-away copy either");
    await page.reload();
    await started(page);
    await until(page, (x) => x.screen === "op", "a fresh record after the reload");
  });
});

test("a full quota: writes are refused, the game plays in memory and says so once", async () => {
  await withSession(async (session, url) => {
    const page = await session.open(url, {
      before: async (p) => {
        const cdp = await session.context.newCDPSession(p);
        await cdp.send("Storage.overrideQuotaForOrigin", { origin: new URL(url).origin, quotaSize: 1 });
      },
    });
    await refusedRecord(page, "quota");
    // IndexedDB opened, and each copy of a commit was refused on its own.
    assert.ok((await probe(page, "saveFailures")) >= 2, "the commits' copies were refused");
  });
});
