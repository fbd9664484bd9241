// Shared by the browser tests and the figures script: the local server (127.0.0.1 only),
// Debian's Chromium driven by playwright-core (never a downloaded browser), and a phone
// profile. Every request to anything but the local server is refused inside the browser.
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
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

// Serves a folder on a free port of 127.0.0.1; resolves to { url, close }.
export function serve(folder = buildDir) {
  return new Promise((resolve, reject) => {
    const proc = spawn("python3", [path.join(repo, "platform/web/tools/serve.py"), folder, "--port", "0"],
      { stdio: ["ignore", "pipe", "inherit"] });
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

// Opens the game and waits until it runs; collects console errors and page errors.
export async function openGame(context, url, { waitStarted = true } = {}) {
  const page = await context.newPage();
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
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
