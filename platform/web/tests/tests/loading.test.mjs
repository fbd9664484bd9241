// The loading page is the title picture, placed where the stage will be: 2 : 3, centred,
// as large as fits, on phones of every shape, and the stage then comes exactly where it
// was; the title's top and bottom margins show behind it (screen.test.mjs). While it is up
// it is the page's content for the browser too (its largest contentful paint, which
// Chromium reports and the page's speed is judged by): a page
// whose title the browser does not count has the tap hint, seconds later, as its content.
// Chromium only: WebKit reports no largest paint. The program is held back meanwhile, and
// where it arrives at once its start-up waits for the title's paint all the same.
import { test } from "node:test";
import assert from "node:assert/strict";
import { serve, launch, phoneContext, stageRect } from "../lib.mjs";

// Portrait phones, a phone turned sideways and a tablet: the picture is 2 : 3, centred,
// as large as fits, and the stage comes exactly where it was.
const SCREENS = [
  { name: "a tall phone", width: 390, height: 844 },
  { name: "the phone of Lighthouse's mobile run", width: 412, height: 823, ratio: 1.75 },
  { name: "a short, wide phone", width: 412, height: 600 },
  { name: "sideways", width: 844, height: 390 },
  { name: "a tablet", width: 820, height: 1180 },
];

test("the title picture is the page's first content and sits where the stage comes", async () => {
  const srv = await serve();
  const browser = await launch();
  try {
    for (const screen of SCREENS) {
      const context = await phoneContext(browser, srv.url, {
        viewport: { width: screen.width, height: screen.height }, deviceScaleFactor: screen.ratio || 3,
      });
      await context.addInitScript(() => {
        window.paints = [];
        new PerformanceObserver((list) => {
          for (const e of list.getEntries()) window.paints.push(e.element ? e.element.id : "");
        }).observe({ type: "largest-contentful-paint", buffered: true });
      });
      // The program is held back until the loading page has been looked at.
      let release;
      const released = new Promise((r) => { release = r; });
      await context.route("**/pomrin2.wasm", async (route) => { await released; return route.continue(); });
      const page = await context.newPage();
      const errors = [];
      page.on("pageerror", (e) => errors.push(String(e)));
      await page.goto(srv.url + "?seed=4&nosw");
      await page.waitForFunction(() => {
        const img = document.getElementById("loading-title");
        return img.complete && img.naturalWidth > 0;
      });
      await page.waitForFunction(() => window.paints.length > 0, null, { timeout: 10000 }).catch(() => {});
      const seen = await page.evaluate(() => {
        const r = document.getElementById("loading-title").getBoundingClientRect();
        return { paints: window.paints.slice(), x: r.left, y: r.top, w: r.width, h: r.height, bw: innerWidth, bh: innerHeight };
      });
      const where = `${screen.name} (${screen.width} x ${screen.height})`;
      // The picture element, or the loading box behind it, whose background is the same
      // picture with the title's margins (where it does not cover the whole screen).
      assert.ok(["loading-title", "loading"].includes(seen.paints[0]), `${where}: the page's first content is ${JSON.stringify(seen.paints)}`);
      assert.ok(Math.abs(seen.w * 3 - seen.h * 2) <= 3, `${where}: the picture is ${seen.w} x ${seen.h}, not 2 : 3`);
      assert.ok(Math.abs(seen.w - seen.bw) <= 1 || Math.abs(seen.h - seen.bh) <= 1, `${where}: the picture is not as large as fits`);
      assert.ok(seen.w <= seen.bw + 1 && seen.h <= seen.bh + 1, `${where}: the picture overflows the screen`);
      release();
      await page.waitForFunction(() => window.pomrinReady === true, null, { timeout: 60000 });
      const stage = await stageRect(page);
      for (const [what, a, b] of [["left", seen.x, stage.x], ["top", seen.y, stage.y], ["width", seen.w, 640 * stage.k]]) {
        assert.ok(Math.abs(a - b) <= 1, `${where}: the title's ${what} ${a} is not the stage's ${b}`);
      }
      assert.deepEqual(errors, []);
      await context.close();
    }
  } finally {
    await browser.close();
    srv.close();
  }
});

// Served at once (no slowed network), the program would be in before the title's paint is
// on the screen: its start-up then held that paint back and took the loading page down,
// and the tap hint became the page's largest content.
test("the title stays the page's largest content when the program arrives at once", async () => {
  const srv = await serve();
  const browser = await launch();
  try {
    for (const [name, viewport, ratio] of [["a tall phone", { width: 390, height: 844 }, 3],
      ["the phone of Lighthouse's mobile run", { width: 412, height: 823 }, 1.75]]) {
      const context = await phoneContext(browser, srv.url, { viewport, deviceScaleFactor: ratio });
      await context.addInitScript(() => {
        window.paints = [];
        new PerformanceObserver((list) => {
          for (const e of list.getEntries()) window.paints.push(e.element ? e.element.id : "");
        }).observe({ type: "largest-contentful-paint", buffered: true });
      });
      const page = await context.newPage();
      await page.goto(srv.url + "?seed=4&nosw");
      await page.waitForFunction(() => window.pomrinTitleAt > 0, null, { timeout: 60000 });
      await page.waitForTimeout(1000);
      const paints = await page.evaluate(() => window.paints.slice());
      assert.deepEqual(paints, ["loading-title"], `${name}: the page's largest contents, in order`);
      await context.close();
    }
  } finally {
    await browser.close();
    srv.close();
  }
});

// The program's window is made at the page's size, so the canvas's drawing buffer has its
// final size when the drawing context is made: setting a canvas's size makes the browser
// make its drawing buffer anew (tens of ms on a phone). A page that changes its size
// afterwards (a phone turned) still gets a buffer of its new size. The drawing context,
// made in a step before the renderer's, has the renderer's attributes (no alpha, depth,
// stencil or antialiasing).
test("the canvas's drawing buffer is not sized again after its drawing context is made, until the page changes size", async () => {
  const srv = await serve();
  const browser = await launch();
  try {
    const context = await phoneContext(browser, srv.url, { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 });
    await context.addInitScript(() => {
      window.canvasSizes = { made: false, after: [] };
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (...args) {
        const c = getContext.apply(this, args);
        if (c && this.id === "canvas" && /webgl/.test(args[0])) window.canvasSizes.made = true;
        return c;
      };
      for (const side of ["width", "height"]) {
        const d = Object.getOwnPropertyDescriptor(HTMLCanvasElement.prototype, side);
        Object.defineProperty(HTMLCanvasElement.prototype, side, {
          get: d.get,
          set(v) {
            if (this.id === "canvas" && window.canvasSizes.made) window.canvasSizes.after.push(`${side} ${v}`);
            d.set.call(this, v);
          },
        });
      }
    });
    const page = await context.newPage();
    await page.goto(srv.url + "?seed=4&nosw");
    await page.waitForFunction(() => window.pomrinTitleAt > 0, null, { timeout: 60000 });
    await page.waitForTimeout(500);
    const upright = await page.evaluate(() => {
      const a = GLctx.getContextAttributes();
      return {
        made: window.canvasSizes.made, after: window.canvasSizes.after.slice(),
        w: document.getElementById("canvas").width, h: document.getElementById("canvas").height,
        same: GLctx === document.getElementById("canvas").getContext("webgl"),
        attributes: { alpha: a.alpha, depth: a.depth, stencil: a.stencil, antialias: a.antialias },
      };
    });
    assert.equal(upright.made, true, "the game draws through WebGL");
    // The context is made before the renderer asks for one: it has what the renderer asks.
    assert.equal(upright.same, true, "the renderer draws on the canvas's own context");
    assert.deepEqual(upright.attributes, { alpha: false, depth: false, stencil: false, antialias: false });
    assert.deepEqual(upright.after, [], "the canvas was sized again after its drawing context was made");
    assert.deepEqual([upright.w, upright.h], [390 * 3, 844 * 3], "the drawing buffer has the page's size in pixels");
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForFunction(() => document.getElementById("canvas").width === 844 * 3, null, { timeout: 10000 });
    assert.equal(await page.evaluate(() => document.getElementById("canvas").height), 390 * 3);
    await context.close();
  } finally {
    await browser.close();
    srv.close();
  }
});

test("a browser without WebGL is told so in Japanese instead of being left at the title", async () => {
  const srv = await serve();
  const browser = await launch();
  try {
    const context = await phoneContext(browser, srv.url, { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 });
    // The canvas gives no WebGL context, as on a phone whose browser has WebGL switched off.
    await context.addInitScript(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
      };
    });
    const page = await context.newPage();
    await page.goto(srv.url + "?seed=4&nosw");
    const failed = page.locator("#failed");
    await failed.waitFor({ state: "visible", timeout: 60000 });
    const text = await failed.textContent();
    assert.match(text, /WebGL/, `the line says what is missing: ${text}`);
    assert.match(text, /このブラウザでは/, `the line is the page's own: ${text}`);
    assert.ok(!(await page.evaluate(() => window.pomrinTitleAt > 0)), "no frame was drawn");
    await context.close();
  } finally {
    await browser.close();
    srv.close();
  }
});
