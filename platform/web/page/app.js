// The page's part of the browser build: loads the game (progress bar), keeps the save
// record in IndexedDB (one tab at a time), turns the browser's pointer, page-visibility
// and audio rules into what the game expects of a phone, and does the browser's side of
// the platform services (new tabs, Web Share, frames over the canvas). app/web_host.cpp
// is the other side.
"use strict";

(function () {
  // Uncaught errors, kept for the tests of an engine whose driver hands over no console.
  window.pomrinErrors = [];
  window.addEventListener("error", (e) => window.pomrinErrors.push(String(e.message)));
  window.addEventListener("unhandledrejection", (e) => window.pomrinErrors.push(String(e.reason)));
  const DATA_DIR = "/data";
  const RECORD = DATA_DIR + "/save.sqlite3";
  const URGENT = "pomrin2-save-urgent";  // the copy made as the page goes away
  // The packs (in play order), their bytes, the packs each screen needs, filled in by the
  // build (platform/web/tools/make_page.py).
  const PLAN = __PLAN__;
  // The page's texts (assets/config/strings.json, keys "page.*"), filled in by the build;
  // "{0}" in a text is where the detail goes.
  const TEXT = __TEXT__;
  const say = (key, detail) => TEXT[key].replace("{0}", detail);
  const params = new URLSearchParams(location.search);
  const box = document.getElementById("box");
  const canvas = document.getElementById("canvas");
  const safeProbe = document.getElementById("safe-probe");
  const views = document.getElementById("views");
  const hint = document.getElementById("tap-hint");
  const loading = document.getElementById("loading");
  const failedBox = document.getElementById("failed");
  const mark = document.getElementById("pack-wait");
  const markLine = document.getElementById("pack-line");

  // ---- The page's own notices -------------------------------------------------------
  // One notice shows at a time, over the game, in the settings screen's colours and the
  // game's bold font: the first folder of fonts.json that holds it (the first pack's cut
  // holds these texts' characters; the whole cut comes with a later pack).
  const NOTICE = {
    elsewhere: TEXT["page.elsewhere"], not_kept: TEXT["page.notKept"], home_screen: TEXT["page.homeScreen"],
    ok: TEXT["page.ok"], no: TEXT["page.no"],
  };
  let fontLoaded = false;
  function loadFont() {
    if (fontLoaded || !window.FS) return;
    try {
      const fonts = JSON.parse(FS.readFile("/game/assets/config/fonts.json", { encoding: "utf8" }));
      const file = fonts.folders.map((d) => d + "/" + fonts.fonts.bold).find((f) => FS.analyzePath(f).exists);
      const face = new FontFace("pomrin-ui", FS.readFile(file));
      fontLoaded = true;
      face.load().then((f) => document.fonts.add(f)).catch(() => {});
    } catch (e) { /* not loaded yet: the page's own font meanwhile */ }
  }
  // The game's phrase boundaries (assets/text/phrases.json, in the first pack): a notice's
  // lines break only between phrases (a <wbr> at each; the style keeps the rest whole), as
  // the game's own text boxes do, instead of inside a word such as か/ら.
  let phrases = null;
  function setByPhrase(el, text) {
    if (!phrases) {
      try {
        phrases = JSON.parse(FS.readFile("/game/assets/text/phrases.json", { encoding: "utf8" })).phrases;
      } catch (e) { /* not loaded yet: the text whole, broken where the browser may */ }
    }
    const parts = (phrases && phrases[text]) || [text];
    el.replaceChildren();
    parts.forEach((part, i) => {
      if (i) el.appendChild(document.createElement("wbr"));
      el.appendChild(document.createTextNode(part));
    });
  }
  const noticeBox = document.getElementById("notice");
  const notices = [];  // waiting: { key, buttons, done }
  let noticeUp = null;
  // Shows the line `key` with buttons (keys of lines) until one is pressed; done(button).
  // A notice without buttons stays until hideNotice(key).
  function notice(key, buttons = [], done = () => {}) {
    notices.push({ key, buttons, done });
    nextNotice();
  }
  function hideNotice(key) {
    for (let i = notices.length - 1; i >= 0; i--) if (notices[i].key === key) notices.splice(i, 1);
    if (noticeUp && noticeUp.key === key) { noticeUp = null; noticeBox.hidden = true; nextNotice(); }
  }
  function nextNotice() {
    if (noticeUp || !notices.length) return;
    loadFont();
    const t = NOTICE;
    const n = notices.shift();
    noticeUp = n;
    noticeBox.dataset.key = n.key;
    setByPhrase(document.getElementById("notice-text"), t[n.key] || n.key);
    const row = document.getElementById("notice-buttons");
    row.replaceChildren();
    for (const b of n.buttons) {
      const el = document.createElement("button");
      el.type = "button";
      el.dataset.key = b;
      el.textContent = t[b] || b;
      el.addEventListener("click", () => {
        noticeUp = null;
        noticeBox.hidden = true;
        n.done(b);
        nextNotice();
      });
      row.appendChild(el);
    }
    noticeBox.hidden = false;
  }

  // ---- The save record in IndexedDB -------------------------------------------------
  // Two slots, each one whole SQLite file with its generation. A write-through fills the
  // slot that does not hold the newest copy, in one transaction, so the last good copy
  // stays until the new one is complete; loading takes the newest copy that is whole.
  // The game's store calls `committed` after every commit (its journal mode in the
  // browser is the rollback journal, so the file then holds the whole record): nothing
  // watches the file between commits.
  // When the browser refuses the record (no IndexedDB, as in some private windows, or a
  // write refused, as when its quota is full), the game plays on in memory and the page
  // says so once; a copy counts as stored only when its transaction completed.
  const save = {
    db: null, gen: 0, writing: false, again: false, writes: 0, commits: 0, failures: 0,
    leaving: false,   // the page is going away: the copy goes out at once
    unstored: false,  // a commit whose copy is not in IndexedDB yet
    refusedSaid: false,
    open() {
      return new Promise((resolve) => {
        let req;
        try {
          if (!window.indexedDB) return resolve(null);
          req = indexedDB.open("pomrin2-save", 1);
        } catch (e) { return resolve(null); }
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
      if (!this.db) { this.refused(); return null; }
      const slots = await new Promise((resolve) => {
        const out = [];
        try {
          const tx = this.db.transaction("slots", "readonly");
          const store = tx.objectStore("slots");
          for (const k of [0, 1]) store.get(k).onsuccess = (e) => { if (e.target.result) out.push(e.target.result); };
          tx.oncomplete = () => resolve(out);
          tx.onerror = tx.onabort = () => resolve(null);
        } catch (e) { resolve(null); }
      });
      if (!slots) { this.db = null; this.refused(); return null; }
      const urgent = this.readUrgent();
      if (urgent) slots.push(urgent);
      // Newest generation first; of two copies of one generation, the later one.
      slots.sort((a, b) => b.gen - a.gen || (b.at || 0) - (a.at || 0));
      for (const s of slots) {
        if (this.whole(s.bytes)) { this.gen = s.gen; return s.bytes; }
      }
      return null;
    },
    // The game's store committed: the file is copied through.
    committed() {
      this.commits++;
      this.unstored = true;
      this.write(this.leaving);
    },
    // The browser refused the record: said once, in the page's own words.
    refused() {
      this.failures++;
      if (this.refusedSaid) return;
      this.refusedSaid = true;
      notice("not_kept", ["ok"]);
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
      if (!this.db) return;
      if (this.writing && !now) { this.again = true; return; }
      let bytes;
      try { bytes = FS.readFile(RECORD); } catch (e) { return; }
      if (!this.whole(bytes)) return;
      this.writing = true;
      this.again = false;
      const gen = this.gen + 1;
      // Once the browser refused a copy, the page has said that progress is not kept:
      // from then on it keeps none in localStorage either, so a reload cannot contradict it.
      if (now && !this.refusedSaid) this.writeUrgent(gen, bytes);
      const failed = () => {
        this.writing = false;
        this.refused();
      };
      let tx;
      try {
        tx = this.db.transaction("slots", "readwrite", { durability: "strict" });
        tx.objectStore("slots").put({ gen, bytes, at: Date.now() }, gen % 2);
      } catch (e) { failed(); return; }
      tx.oncomplete = () => {
        this.gen = gen; this.writes++; this.writing = false;
        if (!now) this.dropUrgent(gen);
        if (this.again) { this.again = false; this.write(); } else this.unstored = false;
      };
      tx.onabort = failed;  // an error aborts the transaction too: one report
    },
  };

  // ---- One tab plays the record ------------------------------------------------------
  // A second tab of the game waits (and says that the game is open in another tab) until
  // the first one is closed, then starts from the record the first one left. Only the tab
  // holding the lock ever loads or writes the record, so no tab writes over another's.
  const LOCK = "pomrin2-record";
  let lockState = "none";  // "held", "waiting", or "none" where the browser has no Web Locks
  function holdRecord() {
    if (!navigator.locks || typeof navigator.locks.request !== "function") return Promise.resolve();
    return new Promise((resolve) => {
      const hold = () => {
        lockState = "held";
        hideNotice("elsewhere");
        resolve();
        return new Promise(() => {});  // held for the life of the page
      };
      navigator.locks.request(LOCK, { ifAvailable: true }, (lock) => {
        if (lock) return hold();
        lockState = "waiting";
        notice("elsewhere");
        navigator.locks.request(LOCK, hold).catch(() => resolve());
        return undefined;
      }).catch(() => resolve());
    });
  }

  // ---- Keeping the record: persistent storage, the home screen -----------------------
  // After the first real play (the first-run hint closed) the page asks the browser to
  // keep its storage and records the answer; on an iPhone or iPad, when the page is not
  // on the home screen, it then shows once how to add it there (a browser deletes the
  // storage of a site not visited for a while; one on the home screen keeps it).
  const SETTING = { ft: 0, keep: 1, homeh: 2 };
  const keeping = {
    asking: false, lineUp: false,
    check() {
      if (!running || this.asking || !save.db) return;
      if (Module._pomrin_web_setting(SETTING.ft) !== 1) return;
      if (Module._pomrin_web_setting(SETTING.keep) === 0) { this.ask(); return; }
      this.homeLine();
    },
    ask() {
      this.asking = true;
      const st = navigator.storage;
      const asked = st && typeof st.persist === "function" ? st.persist() : Promise.resolve(null);
      asked.then((granted) => (granted === null ? 3 : granted ? 1 : 2), () => 3).then((answer) => {
        this.asking = false;
        Module._pomrin_web_set_setting(SETTING.keep, answer);  // commits, which checks again
      });
    },
    homeLine() {
      if (this.lineUp || Module._pomrin_web_setting(SETTING.homeh) !== 0 || !onIos() || installed()) return;
      this.lineUp = true;
      notice("home_screen", ["ok", "no"], (b) => Module._pomrin_web_set_setting(SETTING.homeh, b === "no" ? 2 : 1));
    },
  };
  function onIos() {
    return Module.ccall("pomrin_web_system_of", "string", ["string", "string", "number"],
      [navigator.userAgent || "", navigator.platform || "", navigator.maxTouchPoints || 0]) === "iOS";
  }
  function installed() {
    return navigator.standalone === true || matchMedia("(display-mode: standalone)").matches ||
      matchMedia("(display-mode: fullscreen)").matches;
  }

  // ---- Audio: browsers start sound only after a touch ---------------------------------
  // A touch counts as the gesture that allows sound at its end (pointerup, touchend) in
  // WebKit and by the HTML rules, a mouse press at its start: each of them tries. WebKit
  // also wants a sound started inside the gesture, so a silent sample is played.
  let unlocked = false;
  function audioContext() { return window.Module && Module.SDL2 && Module.SDL2.audioContext; }
  function unlockAudio() {
    const ctx = audioContext();
    if (ctx && ctx.state !== "running") {
      ctx.resume().catch(() => {});
      try {
        const src = ctx.createBufferSource();
        src.buffer = ctx.createBuffer(1, 1, ctx.sampleRate);
        src.connect(ctx.destination);
        src.start(0);
      } catch (e) { /* the context is closed */ }
    }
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
      if (type === "pointerup") unlockAudio();
      if (e.pointerId !== pointer) return;
      pointer = null;
      send(2, e);
    });
  }
  // No scrolling, pinch zoom, pull-to-refresh or double-tap zoom on the game.
  for (const type of ["touchstart", "touchmove", "touchend", "gesturestart", "dblclick"]) {
    box.addEventListener(type, (e) => {
      if (type === "touchend") unlockAudio();
      if (e.target === canvas || e.target === box) e.preventDefault();
    }, { passive: false });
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
  // Going to the background, the game saves (a commit, copied at once, also to
  // localStorage); a copy still on its way from an earlier commit is sent again at once.
  function background(hidden) {
    if (!running) return;
    if (hidden) {
      const commits = save.commits;
      save.leaving = true;
      Module._pomrin_web_background(1);
      save.leaving = false;
      if (save.commits === commits && save.unstored) save.write(true);
    } else {
      Module._pomrin_web_background(0);
      const ctx = audioContext();
      if (ctx && unlocked && ctx.state !== "running") ctx.resume();
    }
  }
  document.addEventListener("visibilitychange", () => background(document.visibilityState === "hidden"));
  window.addEventListener("pagehide", () => background(true));
  window.addEventListener("pageshow", (e) => { if (e.persisted) background(false); });

  // ---- Web views: frames over the canvas ----------------------------------------------
  const frames = new Map();
  let viewsMade = 0;  // for the tests: frames asked for since the page started
  function report(id, kind, address) {
    if (!running) return;
    Module.ccall("pomrin_web_view_report", null, ["number", "number", "string"], [id, kind, address || ""]);
  }

  // ---- The helpers the game's side calls ----------------------------------------------
  // The box's size and the safe-area insets, read from the layout only after the window or
  // the box changed: the game asks for them every frame, and a read of the layout there
  // would make the browser lay the page out again inside the frame.
  const geometry = { stale: true, w: 0, h: 0, insets: [0, 0, 0, 0] };
  function measured() {
    if (geometry.stale) {
      geometry.stale = false;
      geometry.w = box.clientWidth;
      geometry.h = box.clientHeight;
      const cs = getComputedStyle(safeProbe);
      geometry.insets = [cs.paddingTop, cs.paddingRight, cs.paddingBottom, cs.paddingLeft].map((v) => parseFloat(v) || 0);
      // The stage fits the safe area at 2:3; where it leaves room beside it, the screen
      // shows the side margins, whose pack comes only then.
      const [t, r, b, l] = geometry.insets;
      const stageW = Math.min(geometry.w - l - r, ((geometry.h - t - b) * 2) / 3);
      if (stageW + 0.5 < geometry.w) packs.wide();
    }
    return geometry;
  }
  const restale = () => { geometry.stale = true; };
  window.addEventListener("resize", restale);
  window.addEventListener("orientationchange", restale);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", restale);
  if (window.ResizeObserver) {
    const watch = new ResizeObserver(restale);
    watch.observe(box);
    // The probe's padding is the insets: its outer box changes with them.
    watch.observe(safeProbe, { box: "border-box" });
  }

  window.pomrinWeb = {
    boxWidth: () => measured().w,
    boxHeight: () => measured().h,
    // The safe-area insets (CSS px) by side: 0 top, 1 right, 2 bottom, 3 left. The canvas
    // covers the whole screen; the game keeps its stage inside these.
    safeInset: (side) => measured().insets[side],
    committed() {
      save.committed();
      keeping.check();
    },
    // After the game's steps of one frame: the step that just ran made the waited-for
    // move once its packs were in.
    afterSteps() {
      if (packs.waiting && packs.screenReady(packs.waiting)) {
        packs.waiting = "";
        mark.hidden = true;
        for (const [k, x, y] of held.splice(0)) Module._pomrin_web_pointer(k, x, y);
      }
    },
    screenReady: (screen) => packs.screenReady(screen),
    wantScreen: (screen) => packs.want(screen),
    packsIn: () => [...packs.done],
    packsArrived: () => packs.done.size,
    packsAll: () => PLAN.order.slice(),
    missingPictures: () => Module._pomrin_web_missing_pictures(),
    missingGlyphs: () => Module._pomrin_web_missing_glyphs(),
    fontFile: (name) => Module.ccall("pomrin_web_font_file", "string", ["string"], [name]),
    // The browser's drawing (0) or sound (1) was set up off the page's thread (or cannot
    // be, or is taking too long to wait for).
    warmed: (what) => warmed(what ? "sound" : "drawing"),
    started() {
      window.pomrinStartedAt = performance.now();
      running = true;
      loading.hidden = true;
      hint.hidden = unlocked;
      keeping.check();
      document.title = TEXT["page.title"];
      window.pomrinReady = true;
      packs.stream();
    },
    // The game's first frame is drawn (its pictures were read before): the mark of the
    // time to the game, which the tests and the figures read.
    firstFrame() { window.pomrinTitleAt = performance.now(); },
    // The start-up stopped (the reason is on the console): the page says so instead of
    // showing its title for ever; without WebGL there is nothing the game can draw with.
    startFailed(canvas) { fail(TEXT[canvas ? "page.noCanvas" : "page.startFailed"]); },
    openTab(address) { window.open(address, "_blank", "noopener,noreferrer"); },
    shareSupported: () => typeof navigator.share === "function",
    // The transfer code: the Clipboard API where the page may write (a secure page), and
    // the browser's own dialog for typing or pasting a code.
    clipboardSupported: () => !!(window.isSecureContext && navigator.clipboard),
    // The game says it is copied only once the browser has said so.
    clipboardWrite(id, text) {
      const done = (copied) => { if (running) Module._pomrin_web_copy_done(id, copied); };
      let written;
      try {
        written = navigator.clipboard.writeText(text);
      } catch (e) {
        written = Promise.reject(e);
      }
      written.then(() => done(1), () => done(0));
    },
    askText: (prompt) => window.prompt(prompt, "") || "",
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
      viewsMade++;
      const f = document.createElement("iframe");
      // Scripts and the page's own links run; links that open a new window leave the frame
      // as a new tab; the frame can never navigate the game's page.
      f.setAttribute("sandbox", "allow-scripts allow-same-origin allow-popups allow-popups-to-escape-sandbox allow-forms");
      f.setAttribute("referrerpolicy", "no-referrer");
      const v = { frame: f, address: "", shown: false, loads: 0, asked: 0, intercept: false, timer: 0 };
      f.addEventListener("load", () => {
        if (!v.shown) return;  // the empty frame before its page, or a page still being asked for
        clearTimeout(v.timer);
        v.loads++;
        if (v.loads === 1) { report(id, 0); hook(v, id); return; }
        // A navigation inside a page of another site cannot be seen before it happens:
        // the frame is put back on its page.
        if (v.intercept) { v.loads = 0; f.src = v.address; }
      });
      frames.set(id, v);
      // The frame joins the page only with its first address (viewLoad): making even an
      // empty frame holds the page's thread for tens of ms on a phone, and a frame whose
      // site does not answer never needs to be made at all.
    },
    viewPlace(id, l, t, w, h) {
      const v = frames.get(id);
      if (!v) return;
      Object.assign(v.frame.style, { left: l + "px", top: t + "px", width: w + "px", height: h + "px" });
    },
    viewLoad(id, address) {
      const v = frames.get(id);
      if (!v) return;
      v.address = address; v.loads = 0; v.shown = false;
      const load = ++v.asked;
      const current = () => frames.get(id) === v && v.asked === load;
      if (navigator.onLine === false) { setTimeout(() => report(id, 1), 0); return; }
      // A frame says nothing when its page cannot load: no page in time is a failure.
      clearTimeout(v.timer);
      v.timer = setTimeout(() => { if (current() && v.loads === 0) report(id, 1); }, 15000);
      // A site that cannot be reached gives the frame the browser's own error page, and the
      // frame says "loaded": the address is asked for first (any answer, even one the page
      // may not read, means the site is there), and only then shown in the frame.
      fetch(address, { method: "HEAD", mode: "no-cors", credentials: "omit", cache: "no-store", referrerPolicy: "no-referrer" })
        .then(() => {
          if (!current()) return;
          v.shown = true;
          v.frame.src = address;
          if (!v.frame.isConnected) views.appendChild(v.frame);
        },
          () => { if (current()) { clearTimeout(v.timer); report(id, 1); } });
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
    // The scenario runner's `state` and `tree PATH` answers, and the stage rectangle of
    // what its finder finds.
    state: () => JSON.parse(Module.UTF8ToString(Module._pomrin_web_state())),
    tree: (path) => JSON.parse(Module.ccall("pomrin_web_tree", "string", ["string"], [path || ""])),
    find: (name) => JSON.parse(Module.ccall("pomrin_web_find", "string", ["string"], [name])),
    transfer: (command) => Module.ccall("pomrin_web_transfer", "string", ["string"], [command]),
    goto: (label) => Module.ccall("pomrin_web_goto", null, ["string"], [label]),
    // The pixel size [w, h] of the texture a picture was last drawn from ([0, 0]: never).
    drawnPixels: (name) => JSON.parse(Module.ccall("pomrin_web_drawn_pixels", "string", ["string"], [name])),
    compiledBy: () => compiledBy,
    frameMs: () => Module._pomrin_web_frame_ms(),
    frameReset: () => Module._pomrin_web_frame_reset(),
    saveWrites: () => save.writes,
    saveFailures: () => save.failures,
    recordLock: () => lockState,
    notice: () => (noticeBox.hidden ? null : noticeBox.dataset.key),
    setting: (name) => Module._pomrin_web_setting(SETTING[name]),
    pointerCounts: () => sent.slice(),
    viewsMade: () => viewsMade,
    viewsOpen: () => frames.size,  // made and not disposed of yet (a frame joins the page later)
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
  // The bar moves only when the whole percent changes (a chunk of a download is a few kB).
  const fill = document.getElementById("loading-fill");
  let shownPct = -1;
  function showProgress() {
    const total = PLAN.wasm + PLAN.sizes.start;
    const pct = Math.max(0, Math.min(100, Math.floor((100 * (progress.wasm + progress.start)) / total)));
    if (pct === shownPct) return;
    shownPct = pct;
    fill.style.transform = "scaleX(" + pct / 100 + ")";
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
  // The program is compiled while it downloads (streaming compilation, which also lets the
  // browser keep the compiled code for the next visit); a copy of the response counts the
  // bytes for the bar. A host that does not send application/wasm gets the bytes compiled
  // whole. A failed download is tried again as above; a program that arrived whole and
  // does not compile is a failure.
  async function compileProgram(onBytes, onTrouble) {
    const file = "pomrin2.wasm";
    for (let tries = 0; ; tries++) {
      let got = 0;
      let whole = false;
      try {
        const res = await fetch(file, { credentials: "same-origin" });
        if (!res.ok) throw new Error(file + ": " + res.status);
        const streaming = typeof WebAssembly.compileStreaming === "function" &&
          (res.headers.get("Content-Type") || "").split(";")[0].trim() === "application/wasm";
        const counter = res.clone().body.getReader();
        const counted = (async () => {
          for (;;) {
            const { done, value } = await counter.read();
            if (done) { whole = true; return; }
            got += value.length;
            onBytes(value.length);
          }
        })();
        const module = streaming ? WebAssembly.compileStreaming(res)
          : res.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
        const [compiled] = await Promise.all([module, counted]);
        onTrouble(false);
        return compiled;
      } catch (e) {
        if (whole && e instanceof WebAssembly.CompileError) throw e;
        if (got) onBytes(-got);
        onTrouble(true);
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
  // The loader of a pack is one line, pomrinPack(its .data, [[file, start, end], ...])
  // (make_page.py cuts the file packager's loader to that): the files go into the file
  // system as the packager's loader would put them, from the bytes fetched above, a few ms'
  // worth per task of the page's thread (a pack of a few hundred files written at once held
  // it for 20 ms at a desktop's speed). A pack counts as in (packs.done, which is how the
  // program learns of it) only once all its files are written. Before the program runs,
  // its start waits for the writing (a run dependency): the memory the files are copied
  // into is the program's, there from its instantiation on.
  // Each folder is made once: a pack holds hundreds of files in a few dozen folders, and
  // making a folder's whole path again looks up every part of it.
  const folders = new Set();
  const SLICE_MS = 4;
  // A task of its own, at once (a timer's is clamped to 4 ms once they nest).
  const nextTask = (() => {
    const channel = new MessageChannel();
    const waiting = [];
    channel.port1.onmessage = () => waiting.shift()();
    return () => new Promise((resolve) => { waiting.push(resolve); channel.port2.postMessage(0); });
  })();
  async function writeFiles(data, files) {
    const bytes = new Uint8Array(Module.getPreloadedPackage(data));
    for (let i = 0; i < files.length;) {
      await nextTask();
      const until = performance.now() + SLICE_MS;
      do {
        const [name, start, end] = files[i++];
        const at = name.lastIndexOf("/");
        const folder = name.slice(0, at);
        if (!folders.has(folder)) { FS.mkdirTree(folder); folders.add(folder); }
        FS.createDataFile(folder, name.slice(at + 1), bytes.subarray(start, end), true, true, true);
      } while (i < files.length && performance.now() < until);
    }
  }
  const writing = new Map();  // .data name -> its files' writing, on its way or done
  window.pomrinPack = (data, files) => {
    if (Module.calledRun) { writing.set(data, writeFiles(data, files)); return; }
    writing.set(data, new Promise((resolve, reject) => {
      Module.preRun.push(() => {
        Module.addRunDependency(data);
        writeFiles(data, files).then(() => { Module.removeRunDependency(data); resolve(); }, (e) => {
          fail(say("page.loadFailed", e.message));
          reject(e);
        });
      });
    }));
  };
  // Its loader as the data it is, not run as code (a page under a strict content policy
  // runs no text it fetched): pomrinPack("<its .data>", [[file, start, end], ...]);
  function runLoaderText(file, text) {
    const line = new TextDecoder().decode(text).trim();
    if (!line.startsWith("pomrinPack(") || !line.endsWith(");")) throw new Error(file);
    const [data, files] = JSON.parse("[" + line.slice("pomrinPack(".length, -2) + "]");
    window.pomrinPack(data, files);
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
      const early = this.early.get(name);
      if (early) {
        const [bytes, text] = await early;
        fetched.set("pack-" + name + ".data", bytes);
        runLoaderText("pack-" + name + ".js", text);
      } else {
        fetched.set("pack-" + name + ".data", await download("pack-" + name + ".data", null, onTrouble));
        await loader("pack-" + name + ".js", onTrouble);
      }
      await writing.get("pack-" + name + ".data");
      this.done.add(name);
    },
    // The next pack's files, fetched while the program starts up (the network is idle then:
    // the program and the first pack are in), put in place once the game runs. The opening's
    // pack holds the whole fonts; fetched only from the game's start on, it came half a
    // second later on a phone network.
    early: new Map(),  // pack name -> its .data's bytes and its loader's text, on their way
    prefetch() {
      const name = this.order[0];
      if (!name || this.early.has(name)) return;
      const onTrouble = (bad) => this.troubled(bad);
      this.early.set(name, Promise.all([download("pack-" + name + ".data", null, onTrouble),
        download("pack-" + name + ".js", null, onTrouble)]));
    },
    // The game asks for a screen whose packs are not in: they come next (then the side
    // margins, on a wide screen), and the mark shows.
    want(screen) {
      this.waiting = screen;
      const need = (PLAN.needs[screen] || []).filter((p) => !this.done.has(p));
      if (this.order.includes(PLAN.wide)) need.push(PLAN.wide);
      this.order = need.concat(this.order.filter((p) => !need.includes(p)));
      mark.hidden = false;
      markLine.textContent = this.trouble ? TEXT["page.offline"] : "";
    },
    troubled(bad) {
      this.trouble = bad;
      markLine.textContent = bad ? (navigator.onLine === false ? TEXT["page.offline"] : TEXT["page.retrying"]) : "";
    },
    // One pack at a time in play order (a screen the game waits for goes first); when all
    // are in, the service worker is set up and keeps every file for offline starts.
    streaming: false,
    async stream() {
      if (this.streaming) return;
      this.streaming = true;
      while (this.order.length) {
        const name = this.order.shift();
        if (!this.done.has(name)) await this.load(name);
      }
      this.streaming = false;
      if (!window.pomrinPacksAt) {
        window.pomrinPacksAt = performance.now();
        registerWorker();
      }
      if (this.done.has(PLAN.wide)) keepWide();
    },
    // The screen is (or was) wider than the stage: the side margins come right after the
    // next pack (a phone held upright never fetches them). No screen waits for them: until
    // they are in, the first pack's wallpaper shows beside the stage, and the program draws
    // them once their pack is in. Kept offline from then on, as every other pack.
    wide() {
      if (!PLAN.wide || this.done.has(PLAN.wide) || this.order.includes(PLAN.wide) || this.wideAsked) return;
      this.wideAsked = true;
      this.order.splice(this.streaming ? 0 : Math.min(1, this.order.length), 0, PLAN.wide);
      if (window.pomrinReady) this.stream();
    },
  };
  window.addEventListener("online", () => { if (packs.trouble) markLine.textContent = TEXT["page.retrying"]; });
  window.addEventListener("offline", () => { if (packs.trouble || packs.waiting) markLine.textContent = TEXT["page.offline"]; });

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
      Promise.all([wasmModule, startReady, titleUp])
        .then(([module]) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((e) => fail(say("page.loadFailed", e.message)));
      return {};
    },
    preRun: [() => {
      if (params.has("seed")) ENV.POMRIN_SEED = params.get("seed");
      FS.mkdirTree(DATA_DIR);
      Module.addRunDependency("save-record");
      holdRecord().then(() => save.load()).then((bytes) => {
        if (bytes) FS.writeFile(RECORD, bytes);
        Module.removeRunDependency("save-record");
      });
    }],
    onAbort: (what) => fail(say("page.failed", what)),
    // The runtime's set-up (the program's static data, the standard streams) and the
    // program's main, which starts SDL, each in a task of its own.
    noInitialRun: true,
    onRuntimeInitialized: () => nextTask().then(() => Module.callMain([])),
  };

  // The loading line under the title shows while a first download has trouble.
  const startTrouble = (bad) => {
    const line = document.getElementById("loading-line");
    line.textContent = bad ? (navigator.onLine === false ? TEXT["page.offline"] : TEXT["page.retrying"]) : "";
  };
  // The title picture comes first, alone on the network, and is painted before anything
  // else is asked for: the program, the first pack and the runtime come once the title is
  // on the screen. The program's start-up holds the page's thread for a while and takes
  // the loading page down when it ends, so the title is what the player (and the browser,
  // which counts it as the page's largest content) sees first, also where the program
  // would arrive at once; waiting for the paint costs the first frame about 0.1 s on a
  // phone network. The paint is the browser's report of the largest content being the
  // title (the picture element, or the loading box whose background is the same picture
  // with the margins, where that box does not cover the whole screen and so counts as
  // content); where the browser makes no such report, two animation frames after the picture
  // is decoded. A picture that is slow to come, or a page that is not shown (which paints
  // nothing), holds nothing back for more than a second after its bytes or two in all.
  function titlePainted() {
    const img = document.getElementById("loading-title");
    const loaded = img.complete ? Promise.resolve() : new Promise((resolve) => {
      img.addEventListener("load", resolve, { once: true });
      img.addEventListener("error", resolve, { once: true });
    });
    const shown = Promise.race([loaded, sleep(1000)]);
    return new Promise((resolve) => {
      shown.then(() => setTimeout(resolve, 1000));
      const types = (window.PerformanceObserver && PerformanceObserver.supportedEntryTypes) || [];
      if (types.includes("largest-contentful-paint")) {
        const watch = new PerformanceObserver((list) => {
          if (list.getEntries().some((e) => e.element === img || e.element === loading)) { watch.disconnect(); resolve(); }
        });
        watch.observe({ type: "largest-contentful-paint", buffered: true });
      } else {
        shown.then(() => img.decode()).catch(() => {})
          .then(() => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      }
    });
  }
  const titleUp = titlePainted();
  // The browser's first drawing context and first audio context each cost it the setting
  // up of its drawing or sound (half a second and a tenth of one on a slow machine), all of
  // it on the thread that asks. While the program is still on the network the page has both
  // set up off its thread: a worker asks for a throwaway WebGL context on an offscreen canvas
  // and compiles a pair of shaders, and the list of media devices has the browser start its
  // sound output. The canvas's context and the program's audio context then come in a few
  // ms. Where a browser can do neither (no OffscreenCanvas or WebGL in a worker, no device
  // list) nothing is warmed and nothing is lost; the program waits for neither for long.
  const warm = { at: 0, drawing: false, sound: false };
  titleUp.then(() => {
    warm.at = performance.now();
    warmSound();
  });
  function warmSound() {
    const done = () => { warm.sound = true; };
    try {
      navigator.mediaDevices.enumerateDevices().then(done, done);
    } catch (e) {
      done();
    }
  }
  // The same worker compiles the program, where the browser can hand a module compiled in a
  // worker to the page: a streaming compilation does part of its work on the thread that
  // fetched (reading the bytes as they come, finishing the module), two tasks of 20-30 ms at
  // a desktop's speed on the page's thread. It fetches and compiles the program once, as
  // compileProgram does, posting the bytes as they come (for the bar) and then the module
  // (null where it could not). One worker does both: each worker's start costs the page's
  // thread a little too.
  const HELPER = "onmessage=(e)=>{" +
    "if(e.data.wasm)(async()=>{let m=null;try{" +
    "const res=await fetch(e.data.wasm,{credentials:'same-origin'});" +
    "if(!res.ok||(res.headers.get('Content-Type')||'').split(';')[0].trim()!=='application/wasm')throw 0;" +
    "const counter=res.clone().body.getReader();" +
    "const counted=(async()=>{for(;;){const r=await counter.read();if(r.done)return;postMessage({bytes:r.value.length});}})();" +
    "[m]=await Promise.all([WebAssembly.compileStreaming(res),counted]);}catch(x){m=null;}" +
    "try{postMessage({module:m});}catch(x){postMessage({module:null});}})();" +
    "if(e.data.warm){try{const gl=new OffscreenCanvas(1,1).getContext('webgl');" +
    "if(gl){const sh=(k,s)=>{const x=gl.createShader(k);gl.shaderSource(x,s);gl.compileShader(x);return x;};" +
    "const p=gl.createProgram();" +
    "gl.attachShader(p,sh(gl.VERTEX_SHADER,'attribute vec2 a;varying vec2 v;void main(){v=a;gl_Position=vec4(a,0.0,1.0);}'));" +
    "gl.attachShader(p,sh(gl.FRAGMENT_SHADER,'precision mediump float;uniform sampler2D t;varying vec2 v;void main(){gl_FragColor=texture2D(t,v);}'));" +
    "gl.linkProgram(p);gl.getProgramParameter(p,gl.LINK_STATUS);}}catch(x){}postMessage({warm:1});}};";
  // The worker's script as an address of the page's, made while the page first loads: making
  // it waits for the browser's own process, which is busy with the downloads once the title
  // is up (up to 15 ms at a desktop's speed then).
  const helperUrl = (() => {
    try { return typeof Worker === "function" ? URL.createObjectURL(new Blob([HELPER], { type: "text/javascript" })) : ""; } catch (e) { return ""; }
  })();
  // Starts the worker; the program's module compiled by it, or null (no worker, no streaming
  // compilation, a module that cannot be posted, a failed try: the page compiles it itself).
  function startHelper(onBytes) {
    const canWarm = typeof OffscreenCanvas === "function";
    const canCompile = typeof WebAssembly.compileStreaming === "function";
    if (!helperUrl || (!canWarm && !canCompile)) { warm.drawing = true; return Promise.resolve(null); }
    return new Promise((resolve) => {
      let w, got = 0, compiled = !canCompile, warmedUp = !canWarm;
      if (!canWarm) warm.drawing = true;
      const finish = () => {
        if (!compiled || !warmedUp) return;
        w.terminate();
        URL.revokeObjectURL(helperUrl);
      };
      const give = (module) => {
        if (compiled) return;
        compiled = true;
        if (!module && got) onBytes(-got);
        resolve(module);
        finish();
      };
      const warmEnd = () => {
        warm.drawing = true;
        if (warmedUp) return;
        warmedUp = true;
        finish();
      };
      try {
        w = new Worker(helperUrl);
      } catch (e) { warm.drawing = true; resolve(null); return; }
      if (!canCompile) resolve(null);
      w.onmessage = (e) => {
        const d = e.data;
        if (d.warm) warmEnd();
        else if (d.bytes) { if (!compiled) { got += d.bytes; onBytes(d.bytes); } }
        else give(d.module instanceof WebAssembly.Module ? d.module : null);
      };
      w.onerror = w.onmessageerror = () => { give(null); warmEnd(); };
      w.postMessage({ wasm: canCompile ? new URL("pomrin2.wasm", location.href).href : "", warm: canWarm });
    });
  }
  // A warming that has not ended after 3 s is waited for no longer.
  const warmed = (what) => warm[what] || (warm.at > 0 && performance.now() - warm.at > 3000);
  const wasmBytes = (n) => { progress.wasm += n; showProgress(); };
  let compiledBy = "";  // "worker" or "page", once the program is compiled
  const wasmModule = titleUp.then(() => startHelper(wasmBytes)).then((module) => {
    if (module) { compiledBy = "worker"; return module; }
    return compileProgram(wasmBytes, startTrouble).then((m) => { compiledBy = "page"; return m; });
  });
  wasmModule.catch(() => {});  // a program that does not compile is said when it is asked for
  const startBytes = titleUp.then(() => download("pack-start.data", (n) => { progress.start += n; showProgress(); }, startTrouble));
  // The runtime (pomrin2.js) and the first pack's loader come at the same time: the runtime
  // is read while the bytes still arrive, and the program is instantiated once the first
  // pack's bytes and file list are in; its files are written before the program starts.
  const startLoader = titleUp.then(() => download("pack-start.js", null, startTrouble));
  const startReady = Promise.all([startBytes, startLoader]).then(([bytes, text]) => {
    fetched.set("pack-start.data", bytes);
    runLoaderText("pack-start.js", text);
    writing.get("pack-start.data").then(() => packs.done.add("start"), () => {});  // a failure is said where they are written
  });
  titleUp.then(() => loader("pomrin2.js", startTrouble));
  Promise.all([wasmModule, startReady]).then(() => packs.prefetch()).catch(() => {});

  function registerWorker() {
    if ("serviceWorker" in navigator && window.isSecureContext && !params.has("nosw")) {
      navigator.serviceWorker.register("sw.js").catch(() => {});
    }
  }
  // The worker keeps the side margins' pack too, once the page has it.
  function keepWide() {
    if ("serviceWorker" in navigator && window.isSecureContext && !params.has("nosw")) {
      navigator.serviceWorker.ready.then((reg) => { if (reg.active) reg.active.postMessage({ keep: "later" }); })
        .catch(() => {});
    }
  }
  // A visit after the first one: every file may be in the worker's copy already (the worker
  // was set up last time); the page asks for them as usual and it answers.
})();
