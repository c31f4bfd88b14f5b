// Saved settings live in localStorage under the "vulmek:" prefix: written on
// the first run, read on every later start, and an unreadable value is kept
// aside while the game starts as on a first run.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPhone, startGame, probe, savedSettings, settingValue, consoleErrors } from "./harness.mjs";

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
    await phone.page.evaluate((b) => localStorage.setItem("vulmek:settings", b), broken);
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
  });
});
