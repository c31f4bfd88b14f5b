// Saved settings live in localStorage under the "vulmek:" prefix: written on
// the first run, read on every later start, and an unreadable value is kept
// aside while the game reads the copy of an earlier session instead (or starts
// as on a first run when there is none). Two tabs keep each other's changes.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPhone, startGame, probe, element, tap, tapElement, waitForScreen, savedSettings, settingValue, consoleErrors } from "./harness.mjs";

test("saved settings in localStorage", async (t) => {
  const phone = await openPhone({ context: { locale: "fr-FR" } });
  t.after(() => phone.close());
  await startGame(phone);
  await phone.page.waitForTimeout(300);

  await t.test("the first run writes every first-run value, with the browser's language", async () => {
    const s = await savedSettings(phone);
    assert.ok(s, "nothing under vulmek:settings");
    assert.equal(settingValue(s, "PlayerScore"), 0);
    assert.equal(settingValue(s, "LangueU"), 1, "a French browser starts the game in French");
    for (const n of [1, 2, 3, 4]) {
      assert.equal(settingValue(s, `Score${n}`), 0);
      assert.equal(settingValue(s, `levelMore${n}`), 8);
    }
    assert.ok(Math.abs(settingValue(s, "volume") - 0.3) < 1e-6);
    assert.ok(Math.abs(settingValue(s, "volumesound") - 0.3) < 1e-6);
    const keys = await phone.page.evaluate(() => Object.keys(localStorage));
    assert.ok(keys.every((k) => k.startsWith("vulmek:")), `keys outside the prefix: ${keys}`);
  });

  await t.test("a later start reads the saved values back", async () => {
    await phone.page.evaluate(() => {
      const s = JSON.parse(localStorage.getItem("vulmek:settings"));
      s.ints.PlayerScore = 37;
      s.ints.LangueU = 0;
      localStorage.setItem("vulmek:settings", JSON.stringify(s));
    });
    await startGame(phone);
    await phone.page.waitForTimeout(300);
    const p = await probe(phone, "text", "37");
    assert.equal(p.elements.length, 1, "the home screen shows the saved score 37");
    const s = await savedSettings(phone);
    assert.equal(settingValue(s, "PlayerScore"), 37, "not a first run: the score is kept");
    assert.equal(settingValue(s, "LangueU"), 0, "the saved language wins over the browser's");
  });

  await t.test("an unreadable value is kept aside and the game starts afresh", async () => {
    const broken = '{"format": "vulmek-settings", "ints": {"PlayerScore": 5';
    await phone.page.evaluate((b) => {
      localStorage.setItem("vulmek:settings", b);
      localStorage.removeItem("vulmek:settings.bak");
    }, broken);
    phone.log.console.length = 0;
    await startGame(phone);
    await phone.page.waitForTimeout(300);
    const aside = await phone.page.evaluate(() => localStorage.getItem("vulmek:settings.corrupt"));
    assert.equal(aside, broken);
    const s = await savedSettings(phone);
    assert.equal(settingValue(s, "PlayerScore"), 0, "first-run values again");
    assert.equal(settingValue(s, "levelMore1"), 8);
    assert.ok(phone.log.console.some((m) => /unreadable/.test(m.text) && /settings\.corrupt/.test(m.text)),
      "a console message says what happened");
    assert.deepEqual(consoleErrors(phone.log), []);
    const told = await probe(phone, "text", "Votre progression n'a pas pu être lue en entier. Une copie en a été gardée.");
    assert.equal(told.elements.length, 1, "the player is told, in French");
  });

  await t.test("an unreadable value with the copy of an earlier session: the copy is read", async () => {
    await phone.page.evaluate(() => {
      const s = JSON.parse(localStorage.getItem("vulmek:settings"));
      s.ints.PlayerScore = 23;
      s.ints.Score1 = 6;
      localStorage.setItem("vulmek:settings.bak", JSON.stringify(s));
      localStorage.setItem("vulmek:settings", '{"format": "vulmek-settings", "ints": {"Score1": [[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]}}');
    });
    await startGame(phone);
    await phone.page.waitForTimeout(300);
    const s = await savedSettings(phone);
    assert.equal(settingValue(s, "PlayerScore"), 23, "the copy's score");
    assert.equal(settingValue(s, "Score1"), 6);
    const told = await probe(phone, "text", "Votre progression a été restaurée à partir d'une copie.");
    assert.equal(told.elements.length, 1, "the player is told, in French");
    await startGame(phone);
    await phone.page.waitForTimeout(300);
    assert.equal((await probe(phone, "tag", "loadnotice")).elements.length, 0, "told once");
  });
});

// Two tabs of the game on one localStorage: a change in one is never taken back
// by a later save of the other, and each sees the other's at once.
test("two tabs on one store", async (t) => {
  const a = await openPhone();
  t.after(() => a.close());
  await startGame(a);
  await a.page.evaluate(() => {
    const s = JSON.parse(localStorage.getItem("vulmek:settings"));
    s.ints.Score1 = 4;
    s.ints.PlayerScore = 30;
    localStorage.setItem("vulmek:settings", JSON.stringify(s));
  });
  await startGame(a);
  const page = await a.ctx.newPage();
  const b = { ...a, page, cdp: await a.ctx.newCDPSession(page), log: { console: [], errors: [] } };
  await startGame(b);
  // A tab in the background draws no frames: each is brought to the front to be played, as a player would.
  for (const tab of [a, b]) {
    await tab.page.bringToFront();
    await tapElement(tab, "handler", "GoToOptions");
    await waitForScreen(tab, "Options");
    await tab.page.waitForTimeout(500);
  }

  await t.test("the first tab's later save keeps the second tab's change", async () => {
    await b.page.bringToFront();
    await tapElement(b, "name", "ColorBlindToggle");
    await b.page.waitForTimeout(300);
    assert.equal(settingValue(await savedSettings(b), "colorBlind"), 1);
    // The music volume slider of the first tab, tapped near its right end.
    await a.page.bringToFront();
    const slider = await element(a, "name", "volumeSlider");
    await tap(a, slider.x + slider.w * 0.4, slider.y);
    await a.page.waitForTimeout(300);
    const s = await savedSettings(a);
    assert.ok(settingValue(s, "volume") > 0.6, `the first tab's change: volume ${settingValue(s, "volume")}`);
    assert.equal(settingValue(s, "colorBlind"), 1, "the second tab's change is kept");
    assert.equal(settingValue(s, "Score1"), 4);
    assert.equal(settingValue(s, "PlayerScore"), 30);
  });

  await t.test("a tab sees the other's change before its own next one", async () => {
    // The first tab's options screen opened again shows colour-blind mode on (the
    // second tab turned it on, this page was never loaded again), so its toggle turns it off.
    await tapElement(a, "handler", "back");
    await waitForScreen(a, "Accueil");
    await a.page.waitForTimeout(500);
    await tapElement(a, "handler", "GoToOptions");
    await waitForScreen(a, "Options");
    await a.page.waitForTimeout(500);
    await tapElement(a, "name", "ColorBlindToggle");
    await a.page.waitForTimeout(300);
    assert.equal(settingValue(await savedSettings(a), "colorBlind"), 0);
    assert.ok(settingValue(await savedSettings(b), "volume") > 0.6);
  });
});
