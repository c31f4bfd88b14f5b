// A reset of progress ends the game: on the web there is no app to close, so
// the page says so and a tap starts the game again, which is then a first run.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPhone, startGame, tap, tapElement, waitForScreen, savedSettings, settingValue, consoleErrors } from "./harness.mjs";

test("reset of progress, quit and a new start", async (t) => {
  const phone = await openPhone();
  t.after(() => phone.close());
  await startGame(phone);
  // Some progress to lose.
  await phone.page.evaluate(() => {
    const s = JSON.parse(localStorage.getItem("vulmek:settings"));
    s.ints.PlayerScore = 12;
    s.ints.Score1 = 7;
    s.ints.levelMore1 = 3;
    s.ints.LangueU = 2;  // German: the page's last words follow the game's language
    localStorage.setItem("vulmek:settings", JSON.stringify(s));
  });
  await startGame(phone);

  await t.test("the reset asked for and confirmed ends the game with a message", async () => {
    await tapElement(phone, "handler", "GoToOptions");
    await waitForScreen(phone, "Options");
    await phone.page.waitForTimeout(500);
    await tapElement(phone, "handler", "resetFunction");
    await phone.page.waitForTimeout(600);
    await tapElement(phone, "handler", "reset");
    await phone.page.waitForFunction(
      () => document.getElementById("status").textContent === "Tippen Sie, um wieder zu spielen", null, { timeout: 5000 });
    const s = await savedSettings(phone);
    assert.equal(settingValue(s, "PlayerScore"), -1);
    assert.equal(settingValue(s, "Score1"), undefined, "every other key is deleted");
  });

  await t.test("a tap starts again, as a first run", async () => {
    const nav = phone.page.waitForNavigation();
    await tap(phone, 60, 760);  // anywhere on the page
    await nav;
    await phone.page.waitForFunction(() => window.vulmekPage && window.vulmekPage.firstFrameAt, null, { timeout: 30000 });
    await waitForScreen(phone, "Accueil");
    const s = await savedSettings(phone);
    assert.equal(settingValue(s, "PlayerScore"), 0);
    assert.equal(settingValue(s, "Score1"), 0);
    assert.equal(settingValue(s, "levelMore1"), 8);
  });

  await t.test("no errors", () => {
    assert.deepEqual(consoleErrors(phone.log), []);
  });
});
