// The installed game: a manifest for a portrait, standalone app, and a
// service worker whose cache is named after the build, so the game starts
// without a network and a new build replaces the old copy.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { openPhone, startGame, siteDir, consoleErrors } from "./harness.mjs";

test("manifest and offline copy", async (t) => {
  const phone = await openPhone({ query: "" });
  t.after(() => phone.close());

  await t.test("the manifest asks for a portrait, standalone app with its icons", async () => {
    const m = JSON.parse(fs.readFileSync(path.join(siteDir(), "manifest.webmanifest"), "utf8"));
    assert.equal(m.display, "standalone");
    assert.equal(m.orientation, "portrait");
    const sizes = m.icons.map((i) => i.sizes);
    assert.ok(sizes.includes("192x192") && sizes.includes("512x512"));
    for (const i of m.icons) {
      const png = fs.readFileSync(path.join(siteDir(), i.src));
      const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];
      assert.equal(`${w}x${h}`, i.sizes, i.src);
    }
  });

  await t.test("the service worker caches this build and deletes older copies", async () => {
    await phone.page.goto(phone.server.url + "index.html?nosw");
    // An older build's copy, which the new worker must remove.
    await phone.page.evaluate(async () => {
      const c = await caches.open("vulmek-0000000000000000");
      await c.put("./stale.txt", new Response("old build"));
    });
    await startGame(phone);
    await phone.page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, null,
      { timeout: 20000 });
    const version = fs.readFileSync(path.join(siteDir(), "version.txt"), "utf8").trim();
    const state = await phone.page.evaluate(async () => {
      const keys = await caches.keys();
      const out = { keys, files: [] };
      for (const k of keys) {
        if (k === "vulmek-0000000000000000") continue;
        const c = await caches.open(k);
        out.files = (await c.keys()).map((r) => new URL(r.url).pathname.replace(/^\//, ""));
      }
      return out;
    });
    assert.deepEqual(state.keys, [`vulmek-${version}`]);
    for (const f of ["index.html", "vulmek.js", "vulmek.wasm", "vulmek.data", "manifest.webmanifest"])
      assert.ok(state.files.includes(f), `${f} is not in the offline copy: ${state.files}`);
  });

  await t.test("without a network the game still starts", async () => {
    await phone.ctx.setOffline(true);
    await startGame(phone);
    await phone.ctx.setOffline(false);
  });

  await t.test("no errors", () => {
    assert.deepEqual(consoleErrors(phone.log), []);
  });
});
