// The page as a phone sees it: the rotate screen over a paused game when the
// phone is held sideways (in the player's language, the level exactly as left
// when it is upright again), a desktop window of any shape playing on, and the
// picture inside the safe area.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPhone, startGame, probe, element, swipe, waitFor, tap, consoleErrors, launch, PHONE, intoLevelOne,
  visibleElements as visible } from "./harness.mjs";
import { serve } from "../../web/serve.mjs";
import { siteDir } from "./harness.mjs";

const rotateShown = (phone) => phone.page.evaluate(() => {
  const r = document.getElementById("rotate");
  return { shown: getComputedStyle(r).display !== "none", text: r.textContent, lang: r.querySelector("p").lang,
           paused: window.vulmekPage.sideways };
});
// What the board looks like to a player: every tile and circle, its label and place.
const board = async (phone) => {
  const all = [...await visible(phone, "tag", "case"), ...await visible(phone, "tag", "rond")];
  return all.map((e) => `${e.name}:${e.text}@${Math.round(e.x)},${Math.round(e.y)}`).sort();
};

test("a phone held sideways", async (t) => {
  const phone = await openPhone();
  t.after(() => phone.close());
  await startGame(phone);
  await intoLevelOne(phone);
  const tile = await element(phone, "tag", "case");
  await swipe(phone, { x: tile.x, y: tile.y }, { x: tile.x + 45, y: tile.y + 2 });
  await phone.page.waitForTimeout(800);
  const before = await board(phone);
  assert.equal((await rotateShown(phone)).shown, false, "no rotate screen upright");

  await t.test("the rotate screen covers a paused game", async () => {
    await phone.page.setViewportSize({ width: 844, height: 390 });
    await waitFor(phone, "the rotate screen", async () => { const r = await rotateShown(phone); return r.shown && r.paused; });
    const r = await rotateShown(phone);
    assert.equal(r.paused, true);
    assert.match(r.text, /Turn your phone upright to play/);
    const frame = (await probe(phone)).frame;
    // Swipes and taps on the rotate screen reach nothing, and no frame runs.
    await swipe(phone, { x: 300, y: 200 }, { x: 500, y: 200 });
    await tap(phone, 422, 195);
    await phone.page.waitForTimeout(600);
    assert.equal((await probe(phone)).frame, frame, "the game ran frames under the rotate screen");
  });

  await t.test("upright again: the level exactly as it was, and playing", async () => {
    await phone.page.setViewportSize(PHONE.viewport);
    await waitFor(phone, "the rotate screen gone", async () => { const r = await rotateShown(phone); return !r.shown && !r.paused; });
    await phone.page.waitForTimeout(500);
    assert.equal((await probe(phone)).screen, "EasyGrid");
    assert.deepEqual(await board(phone), before);
    const f0 = (await probe(phone)).frame;
    const t1 = await element(phone, "tag", "case");
    await swipe(phone, { x: t1.x, y: t1.y }, { x: t1.x + 45, y: t1.y + 2 });
    await phone.page.waitForTimeout(800);
    assert.ok((await probe(phone)).frame > f0);
    assert.notDeepEqual(await board(phone), before, "the swipe after the rotation moved nothing");
  });

  await t.test("in the player's language", async () => {
    for (const [n, text, lang] of [[1, /Tournez votre téléphone/, "fr"], [2, /Drehen Sie Ihr Handy/, "de"],
                                   [3, /Gira tu teléfono/, "es"], [0, /Turn your phone/, "en"]]) {
      await phone.page.evaluate((lang) => {
        const s = JSON.parse(localStorage.getItem("vulmek:settings"));
        s.ints.LangueU = lang;
        localStorage.setItem("vulmek:settings", JSON.stringify(s));
      }, n);
      await phone.page.setViewportSize({ width: 844, height: 390 });
      await waitFor(phone, "the rotate screen", async () => { const r = await rotateShown(phone); return r.shown && r.paused; });
      const r = await rotateShown(phone);
      assert.match(r.text, text);
      assert.equal(r.lang, lang);
      await phone.page.setViewportSize(PHONE.viewport);
      await waitFor(phone, "the rotate screen gone", async () => { const r = await rotateShown(phone); return !r.shown && !r.paused; });
    }
  });

  await t.test("no errors", () => assert.deepEqual(consoleErrors(phone.log), []));
});

test("a desktop window in landscape plays on, letterboxed", async () => {
  const server = await serve(siteDir());
  const browser = await launch();
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 400 } });
    await page.goto(server.url + "index.html?nosw");
    await page.waitForFunction(() => window.vulmekPage && window.vulmekPage.firstFrameAt, null, { timeout: 30000 });
    const f0 = await page.evaluate(() => JSON.parse(Module.ccall("vulmek_web_probe", "string", ["string", "string"], ["", ""])).frame);
    await page.waitForTimeout(500);
    const got = await page.evaluate(() => ({
      rotate: getComputedStyle(document.getElementById("rotate")).display,
      frame: JSON.parse(Module.ccall("vulmek_web_probe", "string", ["string", "string"], ["", ""])).frame,
    }));
    assert.equal(got.rotate, "none");
    assert.ok(got.frame > f0, "the game stopped in a wide window");
  } finally {
    await browser.close();
    await server.close();
  }
});

test("the picture inside the safe area", async () => {
  const phone = await openPhone();
  try {
    await phone.cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 59, bottom: 34, left: 0, right: 0 } });
    await startGame(phone);
    const rect = await phone.page.evaluate(() => {
      const r = document.getElementById("canvas").getBoundingClientRect();
      return { top: r.top, bottom: r.bottom, height: r.height, inner: innerHeight };
    });
    assert.equal(rect.top, 59);
    assert.equal(rect.bottom, rect.inner - 34);
    // Every button of the home screen lies below the inset, where a finger can reach it.
    const buttons = (await probe(phone, "handler", "GoToMode")).elements.concat((await probe(phone, "handler", "GoToOption")).elements);
    assert.ok(buttons.length > 0);
    for (const b of buttons) assert.ok(b.y - b.h / 2 >= 59, `${b.name} at ${b.y}`);
  } finally {
    await phone.close();
  }
});
