// An update of the installed game: the new service worker fetches only the
// files whose revision changed, keeps the others from the copy before it,
// and the game still starts without a network afterwards.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { launch, PHONE, siteDir, waitFor } from "./harness.mjs";

const TYPES = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".webmanifest": "application/manifest+json", ".png": "image/png" };

// A plain static server over `dir` that notes every path asked for.
async function countingServer(dir) {
  const asked = [];
  const server = http.createServer((req, res) => {
    let p = decodeURIComponent(new URL(req.url, "http://x").pathname);
    if (p.endsWith("/")) p += "index.html";
    asked.push(p.slice(1));
    const file = path.join(dir, p);
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" });
    res.end(fs.readFileSync(file));
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return { url: `http://127.0.0.1:${server.address().port}/`, asked, close: () => new Promise((d) => server.close(d)) };
}

// The site as a new build with one file changed: its contents, its revision and the version in sw.js.
function changeOneFile(dir, name) {
  fs.appendFileSync(path.join(dir, name), "\n");
  let sw = fs.readFileSync(path.join(dir, "sw.js"), "utf8");
  sw = sw.replace(new RegExp(`(url: "\\./${name.replace(".", "\\.")}", revision: ")[0-9a-f]*`), "$1updated00000000");
  sw = sw.replace(/const VERSION = "[0-9a-f]*"/, 'const VERSION = "updated00000000"');
  fs.writeFileSync(path.join(dir, "sw.js"), sw);
}

const controlled = (page) => page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller,
  null, { timeout: 30000 });
const cacheNames = (page) => page.evaluate(() => caches.keys());

test("an update fetches only what changed, and plays offline after it", async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "vulmek-update-"));
  fs.cpSync(siteDir(), dir, { recursive: true });
  const server = await countingServer(dir);
  const browser = await launch();
  const ctx = await browser.newContext(PHONE);
  const page = await ctx.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  t.after(async () => {
    await browser.close();
    await server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  });
  const cached = fs.readFileSync(path.join(dir, "sw.js"), "utf8").match(/url: "\.\/[^"]*"/g).map((u) => u.slice(8, -1));

  await t.test("the first visit caches every file", async () => {
    await page.goto(server.url + "index.html");
    await controlled(page);
    assert.equal((await cacheNames(page)).length, 1);
  });

  await t.test("an update that changes one file fetches that file alone", async () => {
    changeOneFile(dir, "manifest.webmanifest");
    server.asked.length = 0;
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    // The new copy complete and the old one gone.
    await waitFor({ page }, "the new copy", () => page.evaluate(async (n) => {
      const keys = await caches.keys();
      return keys.length === 1 && keys[0] === "vulmek-updated00000000" &&
        (await (await caches.open(keys[0])).keys()).length === n;
    }, cached.length), 30000);
    const fetched = server.asked.filter((p) => cached.includes(p) || p === "index.html");
    assert.deepEqual(fetched, ["manifest.webmanifest"], `asked for: ${server.asked}`);
    const body = await page.evaluate(async () =>
      (await (await caches.open("vulmek-updated00000000")).match("./manifest.webmanifest")).text());
    assert.ok(body.endsWith("\n"), "the cached manifest is the changed one");
  });

  await t.test("after the update the game starts without a network", async () => {
    await ctx.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.vulmekPage && window.vulmekPage.firstFrameAt, null, { timeout: 30000 });
    await ctx.setOffline(false);
    assert.deepEqual(errors, []);
  });
});
