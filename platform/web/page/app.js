// The page's part of the browser build: loads the game (progress bar), keeps the save
// record in IndexedDB, turns the browser's pointer, page-visibility and audio rules into
// what the game expects of a phone, and does the browser's side of the platform services
// (new tabs, Web Share, frames over the canvas). platform/web/host/web_main.cpp is the
// other side.
"use strict";

(function () {
  const DATA_DIR = "/data";
  const RECORD = DATA_DIR + "/save.sqlite3";
  const URGENT = "pomrin2-save-urgent";  // the copy made as the page goes away
  // The packs (in play order), their bytes, the packs each screen needs, filled in by the
  // build (platform/web/tools/make_page.py); the page's texts from assets/config/page.json.
  const PLAN = __PLAN__;
  const TEXTS = __TEXTS__;
  const params = new URLSearchParams(location.search);
  const box = document.getElementById("box");
  const canvas = document.getElementById("canvas");
  const views = document.getElementById("views");
  const hint = document.getElementById("tap-hint");
  const loading = document.getElementById("loading");
  const failedBox = document.getElementById("failed");
  const mark = document.getElementById("pack-wait");
  const markLine = document.getElementById("pack-line");

  // ---- The save record in IndexedDB -------------------------------------------------
  // Two slots, each one whole SQLite file with its generation. A write-through fills the
  // slot that does not hold the newest copy, in one transaction, so the last good copy
  // stays until the new one is complete; loading takes the newest copy that is whole.
  const save = {
    db: null, gen: 0, writing: false, again: false, lastMtime: -1, lastSize: -1, writes: 0,
    open() {
      return new Promise((resolve) => {
        if (!window.indexedDB) return resolve(null);
        const req = indexedDB.open("pomrin2-save", 1);
        req.onupgradeneeded = () => req.result.createObjectStore("slots");
        req.onsuccess = () => resolve(req.result);
        req.onerror = () => resolve(null);
      });
    },
    whole(bytes) {
      // An SQLite file: its header, a page size, and as many pages as the header counts.
      if (!(bytes instanceof Uint8Array) || bytes.length < 100) return false;
      const head = "SQLite format 3\0";
      for (let i = 0; i < 16; i++) if (bytes[i] !== head.charCodeAt(i)) return false;
      let page = (bytes[16] << 8) | bytes[17];
      if (page === 1) page = 65536;
      const pages = ((bytes[28] << 24) | (bytes[29] << 16) | (bytes[30] << 8) | bytes[31]) >>> 0;
      return page >= 512 && bytes.length % page === 0 && (pages === 0 || pages * page === bytes.length);
    },
    async load() {
      this.db = await this.open();
      if (!this.db) return null;
      const slots = await new Promise((resolve) => {
        const out = [];
        const tx = this.db.transaction("slots", "readonly");
        const store = tx.objectStore("slots");
        for (const k of [0, 1]) store.get(k).onsuccess = (e) => { if (e.target.result) out.push(e.target.result); };
        tx.oncomplete = () => resolve(out);
        tx.onerror = () => resolve([]);
      });
      const urgent = this.readUrgent();
      if (urgent) slots.push(urgent);
      // Newest generation first; of two copies of one generation, the later one.
      slots.sort((a, b) => b.gen - a.gen || (b.at || 0) - (a.at || 0));
      for (const s of slots) {
        if (this.whole(s.bytes)) { this.gen = s.gen; return s.bytes; }
      }
      return null;
    },
    // After every tick: a commit that changed the file (and left no journal) is written through.
    check(force) {
      if (!this.db || !window.FS) return;
      let st;
      try {
        if (FS.analyzePath(RECORD + "-journal").exists) return;  // inside a transaction
        st = FS.stat(RECORD);
      } catch (e) { return; }
      const mtime = st.mtime.getTime();
      if (!force && mtime === this.lastMtime && st.size === this.lastSize) return;
      this.lastMtime = mtime; this.lastSize = st.size;
      this.write(force);
    },
    // A reload or a closed tab ends the page before an IndexedDB transaction begun in
    // `pagehide` completes; localStorage is written at once. So the copy made when the
    // page goes away is kept there too (the record is a few kilobytes) until a later
    // IndexedDB copy holds it.
    writeUrgent(gen, bytes) {
      try {
        let bin = "";
        for (let i = 0; i < bytes.length; i += 0x8000) bin += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        localStorage.setItem(URGENT, JSON.stringify({ gen, at: Date.now(), b64: btoa(bin) }));
      } catch (e) { /* no localStorage (or full): IndexedDB alone */ }
    },
    readUrgent() {
      try {
        const u = JSON.parse(localStorage.getItem(URGENT) || "null");
        if (!u || typeof u.gen !== "number" || typeof u.b64 !== "string") return null;
        const bin = atob(u.b64);
        const bytes = new Uint8Array(bin.length);
        for (let i = 0; i < bin.length; i++) bytes[i] = bin.charCodeAt(i);
        return { gen: u.gen, at: u.at, bytes };
      } catch (e) { return null; }
    },
    dropUrgent(gen) {
      try {
        const u = JSON.parse(localStorage.getItem(URGENT) || "null");
        if (u && u.gen < gen) localStorage.removeItem(URGENT);
      } catch (e) { /* nothing kept */ }
    },
    // `now`: the page is going away (pagehide), so no later write can follow: the copy
    // goes out at once even while another is on its way. Both fill the same slot (the one
    // without the newest whole copy) and IndexedDB runs them in order, so the later wins.
    write(now) {
      if (this.writing && !now) { this.again = true; return; }
      let bytes;
      try { bytes = FS.readFile(RECORD); } catch (e) { return; }
      if (!this.whole(bytes)) return;
      this.writing = true;
      this.again = false;
      const gen = this.gen + 1;
      if (now) this.writeUrgent(gen, bytes);
      const tx = this.db.transaction("slots", "readwrite", { durability: "strict" });
      tx.objectStore("slots").put({ gen, bytes, at: Date.now() }, gen % 2);
      tx.oncomplete = () => {
        this.gen = gen; this.writes++; this.writing = false;
        if (!now) this.dropUrgent(gen);
        if (this.again) { this.again = false; this.write(); }
      };
      tx.onerror = tx.onabort = () => { this.writing = false; };
    },
  };

  // ---- Audio: browsers start sound only after a touch ---------------------------------
  let unlocked = false;
  function audioContext() { return window.Module && Module.SDL2 && Module.SDL2.audioContext; }
  function unlockAudio() {
    const ctx = audioContext();
    if (ctx && ctx.state !== "running") ctx.resume();
    if (!unlocked) { unlocked = true; hint.hidden = true; }
  }

  // ---- One pointer stream ----------------------------------------------------------
  let pointer = null;  // the id of the pointer that is down
  function at(e) {
    const r = canvas.getBoundingClientRect();
    return [e.clientX - r.left, e.clientY - r.top];
  }
  const sent = [0, 0, 0];  // presses, moves, releases handed to the game
  // While the game waits for a screen's pack it does not tick: the pointer's events wait
  // too, and reach the new screen in their order once it is there.
  const held = [];
  function send(kind, e) {
    if (!window.Module || !Module._pomrin_web_pointer) return;
    const [x, y] = at(e);
    sent[kind]++;
    if (packs.waiting) { held.push([kind, x, y]); return; }
    Module._pomrin_web_pointer(kind, x, y);
  }
  canvas.addEventListener("pointerdown", (e) => {
    e.preventDefault();  // no emulated mouse events after a touch
    unlockAudio();
    if (pointer !== null || !e.isPrimary) return;
    pointer = e.pointerId;
    try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* already gone */ }
    send(0, e);
  });
  canvas.addEventListener("pointermove", (e) => {
    e.preventDefault();
    if (e.pointerId === pointer) send(1, e);
  });
  for (const type of ["pointerup", "pointercancel"]) {
    canvas.addEventListener(type, (e) => {
      e.preventDefault();
      if (e.pointerId !== pointer) return;
      pointer = null;
      send(2, e);
    });
  }
  // No scrolling, pinch zoom, pull-to-refresh or double-tap zoom on the game.
  for (const type of ["touchstart", "touchmove", "touchend", "gesturestart", "dblclick"]) {
    box.addEventListener(type, (e) => { if (e.target === canvas || e.target === box) e.preventDefault(); },
      { passive: false });
  }
  document.addEventListener("contextmenu", (e) => e.preventDefault());
  document.addEventListener("keydown", (e) => {
    unlockAudio();
    if (!window.Module || !Module._pomrin_web_swipe) return;
    if (e.key === "ArrowRight") Module._pomrin_web_swipe(-1);  // the next page comes from the right
    if (e.key === "ArrowLeft") Module._pomrin_web_swipe(1);
  });

  // ---- The page hidden and shown: the app to the background and back -----------------
  let running = false;
  function background(hidden) {
    if (!running) return;
    Module._pomrin_web_background(hidden ? 1 : 0);
    if (hidden) save.check(true);
    else { const ctx = audioContext(); if (ctx && unlocked && ctx.state !== "running") ctx.resume(); }
  }
  document.addEventListener("visibilitychange", () => background(document.visibilityState === "hidden"));
  window.addEventListener("pagehide", () => background(true));
  window.addEventListener("pageshow", (e) => { if (e.persisted) background(false); });

  // ---- Web views: frames over the canvas ----------------------------------------------
  const frames = new Map();
  function report(id, kind, address) {
    if (!running) return;
    Module.ccall("pomrin_web_view_report", null, ["number", "number", "string"], [id, kind, address || ""]);
  }

  // ---- The helpers the game's side calls ----------------------------------------------
  window.pomrinWeb = {
    boxWidth: () => box.clientWidth,
    boxHeight: () => box.clientHeight,
    afterTick() {
      save.check(false);
      // The step that just ran made the waited-for move once its packs were in.
      if (packs.waiting && packs.screenReady(packs.waiting)) {
        packs.waiting = "";
        mark.hidden = true;
        for (const [k, x, y] of held.splice(0)) Module._pomrin_web_pointer(k, x, y);
      }
    },
    screenReady: (screen) => packs.screenReady(screen),
    wantScreen: (screen) => packs.want(screen),
    packsIn: () => [...packs.done],
    packsAll: () => PLAN.order.slice(),
    started() {
      running = true;
      loading.hidden = true;
      hint.hidden = unlocked;
      document.title = "育成！ポムリン２";
      window.pomrinReady = true;
      requestAnimationFrame(() => { window.pomrinTitleAt = performance.now(); });
      packs.stream();
    },
    openTab(address) { window.open(address, "_blank", "noopener,noreferrer"); },
    shareSupported: () => typeof navigator.share === "function",
    share(id, text, rgba, w, h) {
      const done = (outcome) => { if (running) Module._pomrin_web_share_done(id, outcome); };
      const c = document.createElement("canvas");
      c.width = w; c.height = h;
      c.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), w, h), 0, 0);
      c.toBlob(async (blob) => {
        try {
          const data = { text };
          if (blob) {
            const file = new File([blob], "pomrin2.png", { type: "image/png" });
            if (!navigator.canShare || navigator.canShare({ files: [file] })) data.files = [file];
          }
          await navigator.share(data);
          done(0);
        } catch (e) {
          done(e && e.name === "AbortError" ? 1 : 2);
        }
      }, "image/png");
    },
    viewCreate(id) {
      const f = document.createElement("iframe");
      // Scripts and the page's own links run; links that open a new window leave the frame
      // as a new tab; the frame can never navigate the game's page.
      f.setAttribute("sandbox", "allow-scripts allow-same-origin allow-popups allow-popups-to-escape-sandbox allow-forms");
      f.setAttribute("referrerpolicy", "no-referrer");
      const v = { frame: f, address: "", loads: 0, intercept: false, timer: 0 };
      f.addEventListener("load", () => {
        if (!v.address) return;
        clearTimeout(v.timer);
        v.loads++;
        if (v.loads === 1) { report(id, 0); hook(v, id); return; }
        // A navigation inside a page of another site cannot be seen before it happens:
        // the frame is put back on its page.
        if (v.intercept) { v.loads = 0; f.src = v.address; }
      });
      frames.set(id, v);
      views.appendChild(f);
    },
    viewPlace(id, l, t, w, h) {
      const v = frames.get(id);
      if (!v) return;
      Object.assign(v.frame.style, { left: l + "px", top: t + "px", width: w + "px", height: h + "px" });
    },
    viewLoad(id, address) {
      const v = frames.get(id);
      if (!v) return;
      v.address = address; v.loads = 0;
      if (navigator.onLine === false) { setTimeout(() => report(id, 1), 0); return; }
      // A frame says nothing when its page cannot load: no page in time is a failure.
      v.timer = setTimeout(() => { if (frames.has(id) && v.loads === 0) report(id, 1); }, 15000);
      v.frame.src = address;
    },
    viewIntercept(id) {
      const v = frames.get(id);
      if (!v) return;
      v.intercept = true;
      hook(v, id);
    },
    viewDispose(id) {
      const v = frames.get(id);
      if (!v) return;
      clearTimeout(v.timer);
      v.frame.remove();
      frames.delete(id);
    },
    // For tests and the figures script.
    state: () => JSON.parse(Module.UTF8ToString(Module._pomrin_web_state())),
    find: (name) => JSON.parse(Module.ccall("pomrin_web_find", "string", ["string"], [name])),
    frameMs: () => Module._pomrin_web_frame_ms(),
    frameReset: () => Module._pomrin_web_frame_reset(),
    saveWrites: () => save.writes,
    pointerCounts: () => sent.slice(),
    audioState: () => { const c = audioContext(); return c ? c.state : "none"; },
  };

  // A page of our own site: its link taps are seen, cancelled and reported.
  function hook(v, id) {
    if (!v.intercept) return;
    let doc = null;
    try { doc = v.frame.contentDocument; } catch (e) { doc = null; }
    if (!doc || doc.__pomrinHooked) return;
    doc.__pomrinHooked = true;
    doc.addEventListener("click", (e) => {
      const a = e.target && e.target.closest ? e.target.closest("a[href]") : null;
      if (!a) return;
      e.preventDefault();
      report(id, 2, a.href);
    }, true);
  }

  // ---- Loading: the program and the first pack, then the rest in play order ----------
  // A pack is one file packager bundle (pack-NAME.data and its loader pack-NAME.js). The
  // page fetches the bytes itself (progress, retries with back-off), then runs the loader,
  // which takes them through Module.getPreloadedPackage and writes the files at once.
  const fetched = new Map();  // file name -> bytes waiting for their loader
  const progress = { wasm: 0, start: 0 };
  function showProgress() {
    const total = PLAN.wasm + PLAN.sizes.start;
    const pct = Math.min(100, Math.floor((100 * (progress.wasm + progress.start)) / total));
    document.getElementById("loading-fill").style.width = pct + "%";
    loading.setAttribute("aria-valuenow", String(pct));
  }
  function fail(text) {
    failedBox.textContent = text;
    failedBox.hidden = false;
  }
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  // Fetches a file whole, reporting its bytes as they come; a failed try (network gone,
  // server error, a cut transfer) is tried again after 0.5, 1, 2, 4 ... up to 15 s, for
  // as long as it takes. onTrouble(true) says the line should show, (false) it is back.
  async function download(file, onBytes, onTrouble) {
    for (let tries = 0; ; tries++) {
      let got = 0;
      try {
        const res = await fetch(file, { credentials: "same-origin" });
        if (!res.ok) throw new Error(file + ": " + res.status);
        const reader = res.body.getReader();
        const chunks = [];
        for (;;) {
          const { done, value } = await reader.read();
          if (done) break;
          chunks.push(value);
          got += value.length;
          if (onBytes) onBytes(value.length);
        }
        const bytes = new Uint8Array(got);
        let o = 0;
        for (const c of chunks) { bytes.set(c, o); o += c.length; }
        if (onTrouble) onTrouble(false);
        return bytes;
      } catch (e) {
        if (onBytes && got) onBytes(-got);
        if (onTrouble) onTrouble(true);
        await sleep(Math.min(15000, 500 * 2 ** tries));
      }
    }
  }
  function script(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement("script");
      s.src = src; s.async = false;
      s.onload = resolve; s.onerror = () => reject(new Error(src));
      document.body.appendChild(s);
    });
  }
  // The loaders are small; one that fails to arrive is tried again like the bytes.
  async function loader(src, onTrouble) {
    for (let tries = 0; ; tries++) {
      try { await script(src); onTrouble(false); return; } catch (e) {
        onTrouble(true);
        await sleep(Math.min(15000, 500 * 2 ** tries));
      }
    }
  }

  const packs = {
    done: new Set(),
    order: PLAN.order.slice(1),  // what is still to come, the next first
    waiting: "",  // the screen the game waits for
    trouble: false,
    screenReady(screen) {
      const need = PLAN.needs[screen];
      return !need || need.every((p) => this.done.has(p));
    },
    async load(name) {
      const onTrouble = (bad) => this.troubled(bad);
      fetched.set("pack-" + name + ".data", await download("pack-" + name + ".data", null, onTrouble));
      await loader("pack-" + name + ".js", onTrouble);
      this.done.add(name);
    },
    // The game asks for a screen whose packs are not in: they come next, and the mark shows.
    want(screen) {
      this.waiting = screen;
      const need = (PLAN.needs[screen] || []).filter((p) => !this.done.has(p));
      this.order = need.concat(this.order.filter((p) => !need.includes(p)));
      mark.hidden = false;
      markLine.textContent = this.trouble ? TEXTS.offline : "";
    },
    troubled(bad) {
      this.trouble = bad;
      markLine.textContent = bad ? (navigator.onLine === false ? TEXTS.offline : TEXTS.retrying) : "";
    },
    // One pack at a time in play order (a screen the game waits for goes first); when all
    // are in, the service worker is set up and keeps every file for offline starts.
    async stream() {
      while (this.order.length) {
        const name = this.order.shift();
        if (!this.done.has(name)) await this.load(name);
      }
      window.pomrinPacksAt = performance.now();
      registerWorker();
    },
  };
  window.addEventListener("online", () => { if (packs.trouble) markLine.textContent = TEXTS.retrying; });
  window.addEventListener("offline", () => { if (packs.trouble || packs.waiting) markLine.textContent = TEXTS.offline; });

  window.Module = {
    canvas,
    noExitRuntime: true,
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    locateFile: (path) => path,
    getPreloadedPackage(name) {
      const bytes = fetched.get(name);
      fetched.delete(name);
      return bytes ? bytes.buffer : null;
    },
    instantiateWasm(imports, receive) {
      wasmBytes.then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then(({ instance, module }) => receive(instance, module))
        .catch((e) => fail(TEXTS.failed + "（" + e.message + "）"));
      return {};
    },
    preRun: [() => {
      if (params.has("seed")) ENV.POMRIN_SEED = params.get("seed");
      FS.mkdirTree(DATA_DIR);
      Module.addRunDependency("save-record");
      save.load().then((bytes) => {
        if (bytes) FS.writeFile(RECORD, bytes);
        try { const st = FS.stat(RECORD); save.lastMtime = st.mtime.getTime(); save.lastSize = st.size; } catch (e) { /* none yet */ }
        Module.removeRunDependency("save-record");
      });
    }],
    onAbort: (what) => fail("エラーが起きました（" + what + "）"),
  };

  // The loading line under the title shows while a first download has trouble.
  const startTrouble = (bad) => {
    const line = document.getElementById("loading-line");
    line.textContent = bad ? (navigator.onLine === false ? TEXTS.offline : TEXTS.retrying) : "";
  };
  const wasmBytes = download("pomrin2.wasm", (n) => { progress.wasm += n; showProgress(); }, startTrouble);
  const startBytes = download("pack-start.data", (n) => { progress.start += n; showProgress(); }, startTrouble);
  startBytes.then(async (bytes) => {
    fetched.set("pack-start.data", bytes);
    await loader("pack-start.js", startTrouble);
    packs.done.add("start");
    await loader("pomrin2.js", startTrouble);
  });

  function registerWorker() {
    if ("serviceWorker" in navigator && window.isSecureContext && !params.has("nosw")) {
      navigator.serviceWorker.register("sw.js").catch(() => {});
    }
  }
  // A visit after the first one: every file may be in the worker's copy already (the worker
  // was set up last time); the page asks for them as usual and it answers.
})();
