// The browser tests' driver-neutral layer: one small page interface over two engines,
// so that a test is written once and runs in both.
// - chromium: Debian's Chromium through playwright-core (lib.mjs), phone profile.
// - webkit: Debian's WebKitGTK MiniBrowser through its WebKitWebDriver (webkit2gtk-driver),
//   driven by selenium-webdriver, under Xvfb (run.sh starts the tests inside xvfb-run). It
//   stands in for a phone's Safari: the window has a phone's size and the user agent is an
//   iPhone's; its pixel ratio stays 1 and it has no touch screen (touch actions become
//   mouse pointer events, which the page takes the same way).
// Nothing leaves the machine: Chromium resolves no host but the loopback (lib.mjs), and
// MiniBrowser gets a content filter that blocks every address but 127.0.0.1's.
//
// A page: evaluate(fn, arg) runs fn(arg) in the page (a promise is awaited), wait(ms),
// tap(x, y) and drag(points) in CSS pixels of the viewport as a finger would, reload(),
// screenshot(file), hide() / show() (the page goes to the background and back), close(),
// and errors(): the page's console errors (Chromium) and its uncaught errors (both).
// engine.start(base, { viewport: { width, height } }) gives the phone another size (a phone
// on its side); the default is the phone profile's 390 x 844.
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { launch as launchChromium, phoneContext, pageError, phone, state, find, stageRect, storedRecord } from "./lib.mjs";

export const IPHONE_UA = "Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15 " +
  "(KHTML, like Gecko) Version/17.5 Mobile/15E148 Safari/604.1";

const WEBKIT_DRIVER = process.env.POMRIN_WEBKIT_DRIVER || "/usr/bin/WebKitWebDriver";
function miniBrowser() {
  for (const p of [process.env.POMRIN_MINIBROWSER, "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser",
    "/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser"]) {
    if (p && existsSync(p)) return p;
  }
  return null;
}

// ---- Chromium ----------------------------------------------------------------------
class ChromiumPage {
  constructor(page) {
    this.page = page;
    this.errorsSeen = [];
    page.on("console", (m) => { if (pageError(m)) this.errorsSeen.push(m.text()); });
    page.on("pageerror", (e) => this.errorsSeen.push(String(e)));
  }
  evaluate(fn, arg) { return this.page.evaluate(fn, arg); }
  async errors() { return this.errorsSeen.slice(); }
  wait(ms) { return this.page.waitForTimeout(ms); }
  tap(x, y) { return this.page.touchscreen.tap(x, y); }
  async drag(points) {
    const cdp = await this.page.context().newCDPSession(this.page);
    const pt = ([x, y]) => ({ x, y });
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [pt(points[0])] });
    for (const p of points.slice(1)) {
      await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [pt(p)] });
      await this.page.waitForTimeout(16);
    }
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await cdp.detach();
  }
  async reload() { await this.page.reload(); }
  screenshot(file) { return this.page.screenshot({ path: file }); }
  // Headless Chromium keeps every page visible: the page is told it is hidden, as the
  // browser tells it when its tab goes to the background.
  hide() { return this.page.evaluate(() => setVisibility("hidden")); }
  show() { return this.page.evaluate(() => setVisibility("visible")); }
  close() { return this.page.close({ runBeforeUnload: true }); }
}

class ChromiumSession {
  static async start(base, options) {
    const s = new ChromiumSession();
    s.browser = await launchChromium();
    const size = options.viewport ? { viewport: options.viewport, screen: options.viewport } : {};
    s.context = await phoneContext(s.browser, base, { ...size, ...(options.context || {}) });
    return s;
  }
  // `before(playwrightPage)` runs before the page is opened (Chromium only).
  async open(url, { before } = {}) {
    const page = new ChromiumPage(await this.context.newPage());
    await page.page.addInitScript(setVisibilityScript);
    if (before) await before(page.page);
    await page.page.goto(url);
    return page;
  }
  close() { return this.browser.close(); }
}

// In the page: the document's visibility set as the browser sets it.
const setVisibilityScript = `window.setVisibility = (v) => {
  Object.defineProperty(document, "visibilityState", { value: v, configurable: true });
  Object.defineProperty(document, "hidden", { value: v === "hidden", configurable: true });
  document.dispatchEvent(new Event("visibilitychange"));
};`;

// ---- WebKit --------------------------------------------------------------------------
function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on("error", reject);
    s.listen(0, "127.0.0.1", () => { const p = s.address().port; s.close(() => resolve(p)); });
  });
}

async function waitForDriver(url, proc) {
  for (let i = 0; i < 100; i++) {
    if (proc.exitCode !== null) throw new Error("WebKitWebDriver ended: " + proc.exitCode);
    try { if ((await fetch(url + "/status")).ok) return; } catch (e) { /* not up yet */ }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error("WebKitWebDriver did not start");
}

class WebKitPage {
  constructor(session, handle) {
    this.session = session;
    this.driver = session.driver;
    this.handle = handle;
  }
  // WebKit's driver hands over no console: the page keeps its uncaught errors.
  async errors() { return (await this.evaluate(() => window.pomrinErrors || [])) || []; }
  async evaluate(fn, arg) {
    await this.focus();
    const r = await this.driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       Promise.resolve().then(() => (${fn.toString()})(arguments[0]))
         .then((v) => done({ ok: v === undefined ? null : v }), (e) => done({ err: String(e && e.stack || e) }));`,
      arg === undefined ? null : arg);
    if (r && "err" in r) throw new Error("in the page: " + r.err);
    return r ? r.ok : null;
  }
  wait(ms) { return new Promise((r) => setTimeout(r, ms)); }
  async actions(steps) {
    await this.focus();
    const { Command, Name } = this.session.selenium.command;
    await this.driver.execute(new Command(Name.ACTIONS).setParameter("actions", [{
      type: "pointer", id: "finger", parameters: { pointerType: this.session.pointerType }, actions: steps,
    }]));
    await this.driver.execute(new Command(Name.CLEAR_ACTIONS));
  }
  tap(x, y) {
    const at = { type: "pointerMove", duration: 0, x: Math.round(x), y: Math.round(y), origin: "viewport" };
    return this.actions([at, { type: "pointerDown", button: 0 }, { type: "pause", duration: 40 },
      { type: "pointerUp", button: 0 }]);
  }
  drag(points) {
    const steps = [{ type: "pointerMove", duration: 0, x: Math.round(points[0][0]), y: Math.round(points[0][1]), origin: "viewport" },
      { type: "pointerDown", button: 0 }];
    for (const [x, y] of points.slice(1)) {
      steps.push({ type: "pointerMove", duration: 16, x: Math.round(x), y: Math.round(y), origin: "viewport" });
    }
    steps.push({ type: "pointerUp", button: 0 });
    return this.actions(steps);
  }
  async reload() { await this.focus(); await this.driver.navigate().refresh(); }
  async screenshot(file) { await this.focus(); writeFileSync(file, Buffer.from(await this.driver.takeScreenshot(), "base64")); }
  // A real background: the window minimised (WebKit then hides the page, as a phone does
  // when the app goes to the background), then given its phone size back.
  async hide() {
    await this.focus();
    await this.driver.manage().window().minimize();
  }
  async show() {
    await this.focus();
    const size = this.session.viewport || phone.viewport;
    await this.driver.manage().window().setRect({ width: size.width, height: size.height });
  }
  async focus() {
    if (this.session.current === this.handle) return;
    await this.driver.switchTo().window(this.handle);
    this.session.current = this.handle;
  }
  async close() {
    await this.focus();
    await this.driver.close();
    this.session.current = null;
    this.session.pages = this.session.pages.filter((p) => p !== this);
    const left = await this.driver.getAllWindowHandles();
    if (left.length) { await this.driver.switchTo().window(left[0]); this.session.current = left[0]; }
  }
}

class WebKitSession {
  static async start(base, options) {
    const s = new WebKitSession();
    s.selenium = {
      webdriver: await import("selenium-webdriver"),
      command: await import("selenium-webdriver/lib/command.js"),
    };
    s.dir = mkdtempSync(path.join(os.tmpdir(), "pomrin-webkit-"));
    // Every address but the loopback's is blocked inside the browser.
    const filter = path.join(s.dir, "loopback-only.json");
    writeFileSync(filter, JSON.stringify([
      { trigger: { "url-filter": ".*" }, action: { type: "block" } },
      { trigger: { "url-filter": "^https?://127\\.0\\.0\\.1[:/]" }, action: { type: "ignore-previous-rules" } },
      { trigger: { "url-filter": "^blob:" }, action: { type: "ignore-previous-rules" } },
      { trigger: { "url-filter": "^data:" }, action: { type: "ignore-previous-rules" } },
      { trigger: { "url-filter": "^about:" }, action: { type: "ignore-previous-rules" } },
    ]));
    // MiniBrowser now and then fails to open its first page when the machine is loaded
    // ("failed to create a new browsing context"): a new driver and browser are tried.
    const args = ["--automation", `--user-agent=${options.userAgent || IPHONE_UA}`, `--content-filter=${filter}`];
    for (let attempt = 1; ; attempt++) {
      const port = await freePort();
      s.proc = spawn(WEBKIT_DRIVER, [`--port=${port}`, "--host=127.0.0.1"], { stdio: ["ignore", "ignore", "inherit"] });
      const url = `http://127.0.0.1:${port}`;
      try {
        await waitForDriver(url, s.proc);
        s.driver = await new s.selenium.webdriver.Builder().usingServer(url).withCapabilities({
          browserName: "MiniBrowser",
          "webkitgtk:browserOptions": { binary: miniBrowser(), args },
        }).build();
        break;
      } catch (e) {
        s.proc.kill();
        if (attempt === 3) { rmSync(s.dir, { recursive: true, force: true }); throw e; }
        await new Promise((r) => setTimeout(r, 2000));
      }
    }
    await s.driver.manage().setTimeouts({ script: 60000, pageLoad: 60000 });
    s.viewport = options.viewport || phone.viewport;
    await s.driver.manage().window().setRect({ width: s.viewport.width, height: s.viewport.height });
    s.pointerType = "mouse";
    s.pages = [];
    s.current = null;
    s.firstUsed = false;
    return s;
  }
  async open(url) {
    if (this.firstUsed) await this.driver.switchTo().newWindow("tab");
    this.firstUsed = true;
    const handle = await this.driver.getWindowHandle();
    this.current = handle;
    const page = new WebKitPage(this, handle);
    this.pages.push(page);
    await this.driver.get(url);
    return page;
  }
  async close() {
    try { await this.driver.quit(); } catch (e) { /* already gone */ }
    this.proc.kill();
    rmSync(this.dir, { recursive: true, force: true });
  }
}

// ---- The engines ------------------------------------------------------------------------
// POMRIN_ENGINES=chromium (or webkit) runs the tests of one engine only.
const chosen = (name) => !process.env.POMRIN_ENGINES || process.env.POMRIN_ENGINES.split(",").includes(name);
export const engines = [
  {
    name: "chromium",
    missing: () => (!chosen("chromium") ? "not chosen (POMRIN_ENGINES)" : null),
    start: (base, options = {}) => ChromiumSession.start(base, options),
  },
  {
    name: "webkit",
    missing: () => (!chosen("webkit") ? "not chosen (POMRIN_ENGINES)" : !existsSync(WEBKIT_DRIVER) ? "no WebKitWebDriver (webkit2gtk-driver)"
      : !miniBrowser() ? "no MiniBrowser (webkit2gtk-driver)"
        : !process.env.DISPLAY ? "no X display (run.sh runs the tests under xvfb-run)" : null),
    start: (base, options = {}) => WebKitSession.start(base, options),
  },
];

// ---- The game through a page of either engine ---------------------------------------------
// lib.mjs's readers need only page.evaluate, which both engines' pages have.
export { state, find };

export async function started(page, timeout = 60000) {
  await until(page, (ready) => ready === true, "the game to start", timeout,
    () => page.evaluate(() => window.pomrinReady === true));
}

// Waits until test(value) holds, value being the game's state (or what probe() answers).
export async function until(page, test, what, timeout = 30000, probe = () => state(page)) {
  const end = Date.now() + timeout;
  let s;
  while (Date.now() < end) {
    try { s = await probe(); } catch (e) { s = undefined; }
    if (s !== undefined && s !== null && test(s)) return s;
    await page.wait(100);
  }
  throw new Error(`timed out waiting for ${what}; last ${JSON.stringify(s)}`);
}

// The stage's rectangle in page pixels: lib.mjs's, which needs only the page's evaluate.
export { stageRect };

// A tap at stage coordinates.
export async function tap(page, sx, sy) {
  const s = await stageRect(page);
  await page.tap(s.x + sx * s.k, s.y + sy * s.k);
}

// Taps the centre of the visible node at PATH (as the scenario runner's `tap` does).
export async function tapNode(page, name) {
  const b = await find(page, name);
  if (!b) throw new Error("no visible node " + name);
  await tap(page, b.x + b.w / 2, b.y + b.h / 2);
}

// A finger drag in stage coordinates.
export async function drag(page, from, to, steps = 8) {
  const s = await stageRect(page);
  const points = [];
  for (let i = 0; i <= steps; i++) {
    const x = from[0] + ((to[0] - from[0]) * i) / steps, y = from[1] + ((to[1] - from[1]) * i) / steps;
    points.push([s.x + x * s.k, s.y + y * s.k]);
  }
  await page.drag(points);
}

// Taps the notice's button `key` (a page button, over the canvas).
export async function tapNoticeButton(page, key) {
  const r = await page.evaluate((k) => {
    const b = document.querySelector(`#notice-buttons button[data-key="${k}"]`);
    if (!b) return null;
    const q = b.getBoundingClientRect();
    return { x: q.left + q.width / 2, y: q.top + q.height / 2 };
  }, key);
  if (!r) throw new Error("no notice button " + key);
  await page.tap(r.x, r.y);
}

// The save record as the browser keeps it: lib.mjs's, which needs only the page's evaluate.
export { storedRecord };

// From a fresh record to the growth screen with the first-run hint closed: taps through
// the opening as a player does.
export async function throughOpening(page) {
  await until(page, (x) => x.screen === "op", "the opening");
  for (let i = 0; i < 120; i++) {
    const s = await state(page);
    if (s.screen !== "op") break;
    await tap(page, 320, 120);
    await page.wait(120);
  }
  await until(page, (x) => x.screen === "game" && x.items && x.items.length > 0, "items on the growth screen");
  await page.wait(500);
  await tapNode(page, "game/tyu1/cmwind_btn");
  await page.wait(300);
}

// Swipes across the field until her experience grows past `than`; the state once the
// items sent have all been absorbed.
export async function feed(page, than) {
  // The cross-promotion window of a later launch closes first. It also closes by itself
  // once its page cannot be reached (the tests reach nothing outside), which may come
  // between the look and the tap: then there is nothing left to tap.
  if (await find(page, "cm/cmwind_btn")) {
    try {
      await tapNode(page, "cm/cmwind_btn");
    } catch (e) {
      if (!/^no visible node/.test(e.message)) throw e;
    }
    await until(page, (gone) => gone === true, "the cross-promotion window to close", 10000,
      async () => !(await find(page, "cm/cmwind_btn")));
    await page.wait(300);
  }
  // One swipe at a time, looking after each: a few items a call, so that several calls in
  // a row stay under the first level's 30 and no story scene opens in the middle of a test.
  let s = await state(page);
  for (let tries = 0; tries < 80 && !(s.expp > than); tries++) {
    const y = [300, 450, 600, 750][tries % 4];
    await drag(page, [20, y], [620, y - 80], 12);
    await page.wait(700);
    s = await state(page);
  }
  if (!(s.expp > than)) throw new Error(`experience stayed at ${s.expp} (screen ${s.screen}, window ${JSON.stringify(s.window ?? null)})`);
  // Items sent a moment ago are still gliding or being absorbed: the state once they all
  // have counted (her experience stays the same over an absorb's length).
  for (let settle = 0; settle < 20; settle++) {
    await page.wait(1500);
    const next = await state(page);
    if (next.expp === s.expp) break;
    s = next;
  }
  return s;
}
