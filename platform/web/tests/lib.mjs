// Shared by the browser tests and the figures script: the local server (127.0.0.1 only),
// Debian's Chromium driven by playwright-core (never a downloaded browser), and a phone
// profile. Every request to anything but the local server is refused inside the browser.
import { execFileSync, spawn } from "node:child_process";
import { existsSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, "../../..");
export const buildDir = process.env.POMRIN_WEB_BUILD || path.join(repo, "build-web");

export function chromiumPath() {
  for (const p of [process.env.POMRIN_CHROMIUM, "/usr/bin/chromium", "/usr/bin/chromium-browser"]) {
    if (p && existsSync(p)) return p;
  }
  throw new Error("Debian's chromium is not installed (platform/web/tools/deps.sh installs it)");
}

// Serves a folder on a free port of 127.0.0.1; resolves to { url, close }. slow: "KBIT:MS",
// each answer at KBIT kbit/s after MS (serve.py --slow).
export function serve(folder = buildDir, { slow } = {}) {
  return new Promise((resolve, reject) => {
    const proc = spawn("python3", [path.join(repo, "platform/web/tools/serve.py"), folder, "--port", "0",
      ...(slow ? ["--slow", slow] : [])], { stdio: ["ignore", "pipe", "inherit"] });
    let out = "";
    proc.stdout.on("data", (d) => {
      out += d;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(out);
      if (m) resolve({ url: m[0], close: () => proc.kill() });
    });
    proc.on("exit", (code) => reject(new Error("server ended: " + code)));
  });
}

export async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: [
      "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
      "--autoplay-policy=user-gesture-required",
      // Nothing leaves the machine: every host name but the loopback's fails to resolve.
      "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
      "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--metrics-recording-only",
    ],
  });
}

export const phone = {
  viewport: { width: 390, height: 844 },
  screen: { width: 390, height: 844 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
  userAgent: "Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) " +
    "Chrome/120.0.0.0 Mobile Safari/537.36",
  locale: "ja-JP",
};

// A phone context whose requests may reach only the local server.
export async function phoneContext(browser, base, options = {}) {
  const context = await browser.newContext({ ...phone, ...options });
  const origin = new URL(base).origin;
  await context.route("**/*", (route) => {
    const u = new URL(route.request().url());
    if (u.origin === origin || u.protocol === "data:" || u.protocol === "blob:") return route.continue();
    return route.abort("blockedbyclient");
  });
  return context;
}

// A console error of the page's own: not the browser's note of a request that the tests'
// context or its resolver refused (every address outside the loopback is refused on
// purpose; a context without routing, as the service worker's tests use, meets the resolver).
export const pageError = (m) => m.type() === "error" &&
  !/^Failed to load resource: net::ERR_(BLOCKED_BY_CLIENT|NAME_NOT_RESOLVED)/.test(m.text());

// Opens the game and waits until it runs; collects console errors and page errors.
export async function openGame(context, url, { waitStarted = true } = {}) {
  const page = await context.newPage();
  const errors = [];
  page.on("console", (m) => { if (pageError(m)) errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.goto(url);
  if (waitStarted) await page.waitForFunction(() => window.pomrinReady === true, null, { timeout: 60000 });
  return { page, errors };
}

// The stage's rectangle in page pixels (the 640 x 960 stage letterboxed in the canvas).
export async function stageRect(page) {
  return page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    const k = Math.min(r.width / 640, r.height / 960);
    return { x: r.left + (r.width - 640 * k) / 2, y: r.top + (r.height - 960 * k) / 2, k };
  });
}

// A tap at stage coordinates, as a finger does it.
export async function tap(page, sx, sy) {
  const s = await stageRect(page);
  await page.touchscreen.tap(s.x + sx * s.k, s.y + sy * s.k);
}

// The game's state as the tests read it: the scenario runner's `state` answer, and from
// its `tree`: the frame of the screen's own clip (screenFrame) and, on the growth screen,
// where its items are (items) and the experience its bar shows (expp).
export const state = (page) => page.evaluate(() => {
  const s = pomrinWeb.state();
  const screen = s.screen ? pomrinWeb.tree(s.screen + "/") : null;
  if (screen && screen.frame !== undefined) s.screenFrame = screen.frame;
  const growth = pomrinWeb.tree("game/");
  if (growth && growth.visible) {
    s.items = growth.children.filter((c) => /^cosu[123]Mc$/.test(c.symbol)).map((c) => ({ x: c.x, y: c.y }));
    const named = (n, name) => n.name === name ? n : n.children.map((c) => named(c, name)).find(Boolean);
    const bar = named(growth, "expmTextField");
    if (bar) s.expp = parseInt(bar.text, 10);
  }
  return s;
});
export const find = (page, name) => page.evaluate((n) => pomrinWeb.find(n), name);

// Waits until the game's state passes a test (polling the page), or fails.
export async function until(page, test, what, timeout = 30000) {
  const end = Date.now() + timeout;
  let s;
  while (Date.now() < end) {
    s = await state(page);
    if (test(s)) return s;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(s)}`);
}

// Taps the centre of the visible node at PATH (as the scenario runner's `tap` does).
export async function tapNode(page, name) {
  const b = await find(page, name);
  if (!b) throw new Error("no visible node " + name);
  await tap(page, b.x + b.w / 2, b.y + b.h / 2);
}

// A finger drag in stage coordinates, through Chromium's touch input.
export async function drag(page, from, to, steps = 8) {
  const s = await stageRect(page);
  const cdp = await page.context().newCDPSession(page);
  const pt = ([x, y]) => ({ x: s.x + x * s.k, y: s.y + y * s.k });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [pt(from)] });
  for (let i = 1; i <= steps; i++) {
    const p = [from[0] + ((to[0] - from[0]) * i) / steps, from[1] + ((to[1] - from[1]) * i) / steps];
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [pt(p)] });
    await page.waitForTimeout(16);
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

// The save record as the browser keeps it: the newest whole copy in IndexedDB (or the
// page-away copy in localStorage when that is newer, as the page loads it), read with
// Python's sqlite3 (key -> value); null when none is kept. It needs only the page's
// evaluate, which the pages of both engines' drivers have.
export async function storedRecord(page, { withUrgent = false } = {}) {
  const bytes = await page.evaluate(async (urgentToo) => {
    const db = await new Promise((res, rej) => {
      const r = indexedDB.open("pomrin2-save", 1);
      r.onupgradeneeded = () => r.result.createObjectStore("slots");
      r.onsuccess = () => res(r.result); r.onerror = () => rej(r.error);
    });
    const slots = await new Promise((res) => {
      const out = [];
      const tx = db.transaction("slots", "readonly");
      for (const k of [0, 1]) tx.objectStore("slots").get(k).onsuccess = (e) => e.target.result && out.push(e.target.result);
      tx.oncomplete = () => res(out);
    });
    db.close();
    const list = slots.map((s) => ({ gen: s.gen, bytes: Array.from(s.bytes) }));
    const u = urgentToo ? JSON.parse(localStorage.getItem("pomrin2-save-urgent") || "null") : null;
    if (u) list.push({ gen: u.gen, bytes: Array.from(atob(u.b64), (c) => c.charCodeAt(0)) });
    list.sort((a, b) => b.gen - a.gen);
    return list.length ? list[0].bytes : null;
  }, withUrgent);
  if (!bytes) return null;
  const dir = mkdtempSync(path.join(os.tmpdir(), "pomrin-rec-"));
  try {
    writeFileSync(path.join(dir, "save.sqlite3"), Buffer.from(bytes));
    const out = execFileSync("python3", ["-c",
      "import sqlite3,json,sys; c=sqlite3.connect(sys.argv[1]); " +
      "print(json.dumps(dict(c.execute('select key, value from record'))))",
      path.join(dir, "save.sqlite3")]);
    return JSON.parse(out.toString());
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}
