// The transfer code across the two builds: a code made by the desktop build opens in the
// browser build with every key equal, the browser gives back the same code, and the
// desktop reads the browser's code into the same record. A mistyped code changes nothing.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { serve, launch, phoneContext, openGame, repo } from "../lib.mjs";

const desktop = process.env.POMRIN_DESKTOP_BINARY || path.join(repo, "build", "pomrin2");

// Runs the desktop build headless on a fresh folder; its answers, one a line.
function desktopRun(lines) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pomrin-transfer-"));
  try {
    const out = execFileSync(desktop, ["--headless", "--data-dir", dir, "--seed", "1"],
      { input: lines.join("\n") + "\nquit\n" }).toString();
    return out.trim().split("\n");
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

let srv, browser, page;
before(async () => {
  srv = await serve();
  browser = await launch();
  ({ page } = await openGame(await phoneContext(browser, srv.url), srv.url + "?nosw"));
});
after(async () => { await browser?.close(); srv?.close(); });

test("a desktop code opens in the browser with every key and comes back the same", { skip: !fs.existsSync(desktop) && "no desktop build" }, async () => {
  const sets = ["set ft true", "set lev 4", "set expp 77", "set mod 9", "set gen 4", "set cu 2",
    "set pa 1", "set m3 true", "set m8 true", "set m17 true", "set m22 true", "set endn 2",
    "set count 31", "set cp 3", "set mcunt 2", "set soundd true", "set oldtime 1798230000",
    "set ct 1798231800"];
  const answers = desktopRun([...sets, "transfer export", "state"]);
  const code = answers[sets.length];
  const desktopSave = JSON.parse(answers[sets.length + 1]).save;
  assert.match(code, /^[2-9A-HJ-NP-Z]{4}(-[2-9A-HJ-NP-Z]{4})+$/);

  const before = await page.evaluate(() => pomrinWeb.transfer("export"));
  const typo = code.slice(0, 3) + (code[3] === "A" ? "B" : "A") + code.slice(4);
  assert.match(await page.evaluate((c) => pomrinWeb.transfer("import " + c), typo), /^error: /);
  assert.equal(await page.evaluate(() => pomrinWeb.transfer("export")), before);  // unchanged

  // Read in, read back and the record's state in one go: the game plays on between two
  // evaluations, and its own writes (the field's count, the time of the last visit) would
  // change the record before it is read back.
  const [answer, webCode, webSave] = await page.evaluate((c) =>
    [pomrinWeb.transfer("import " + c), pomrinWeb.transfer("export"), pomrinWeb.state().save], code);
  assert.equal(answer, "ok");
  assert.equal(webCode, code);
  for (const [key, value] of Object.entries(desktopSave)) assert.deepEqual(webSave[key], value, key);

  // And back: the desktop reads the browser's code into the same record.
  const back = desktopRun([`transfer import ${webCode}`, "transfer export", "state"]);
  assert.equal(back[0], "ok");
  assert.equal(back[1], code);
  const backSave = JSON.parse(back[2]).save;
  for (const [key, value] of Object.entries(desktopSave)) assert.deepEqual(backSave[key], value, key);
});
