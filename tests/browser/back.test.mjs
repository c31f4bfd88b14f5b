// The back key: Escape on a keyboard, and the browser's back button or
// gesture, which must step back in the game and never leave the page.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPhone, startGame, tapElement, waitForScreen, probe } from "./harness.mjs";

test("the back key", async (t) => {
  const phone = await openPhone();
  t.after(() => phone.close());
  await startGame(phone);
  const url0 = phone.page.url();

  await t.test("a tap on play goes to the parts screen", async () => {
    await tapElement(phone, "handler", "GoToMode");
    await waitForScreen(phone, "Mode");
  });

  await t.test("Escape goes back to the home screen", async () => {
    await phone.page.keyboard.press("Escape");
    await waitForScreen(phone, "Accueil");
  });

  await t.test("the browser's back goes back in the game, every time, and stays on the page", async () => {
    const url = phone.page.url();
    for (let i = 0; i < 2; i++) {
      await tapElement(phone, "handler", "GoToMode");
      await waitForScreen(phone, "Mode");
      await phone.page.evaluate(() => history.back());
      await waitForScreen(phone, "Accueil");
    }
    assert.equal(phone.page.url(), url);
    const p = await probe(phone);
    assert.ok(p.frame > 0);
  });

  await t.test("reloads do not pile up history entries, and back still works after one", async () => {
    const length = await phone.page.evaluate(() => history.length);
    await phone.page.reload();
    await phone.page.waitForFunction(() => window.vulmekPage && window.vulmekPage.firstFrameAt, null, { timeout: 30000 });
    await waitForScreen(phone, "Accueil");
    assert.equal(await phone.page.evaluate(() => history.length), length);
    await tapElement(phone, "handler", "GoToMode");
    await waitForScreen(phone, "Mode");
    await phone.page.evaluate(() => history.back());
    await waitForScreen(phone, "Accueil");
    assert.equal(phone.page.url(), url0);
  });
});
