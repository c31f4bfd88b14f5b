// Keyboard play in the browser: the page keeps Tab and the arrows for the game
// (Tab does not leave the canvas, the arrows do not scroll), Enter presses the
// tutorial's OK, Tab gives a tile the focus, the arrows move it as swipes do and
// win level 1, Enter goes on; Escape on the board asks the back question and
// Escape again answers no.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPhone, startGame, tapElement, waitForScreen, probe, element, consoleErrors, waitFor } from "./harness.mjs";

async function visible(phone, kind, value) {
  return (await probe(phone, kind, value)).elements;
}

test("level 1 of part 1 easy, by the keyboard", async (t) => {
  const phone = await openPhone({ context: { viewport: { width: 500, height: 900 }, isMobile: false, hasTouch: false,
                                             deviceScaleFactor: 1 } });
  t.after(() => phone.close());
  await startGame(phone);
  for (const [handler, screen] of [["GoToMode", "Mode"], ["GoToDifficulty", "Difficulty"], ["GoToEasy", "Easy"],
                                   ["Level1", "EasyGrid"]]) {
    await waitFor(phone, `a button calling ${handler}`, async () => (await visible(phone, "handler", handler)).length);
    await tapElement(phone, "handler", handler);
    await waitForScreen(phone, screen);
  }

  await t.test("Enter closes the tutorial's two pages", async () => {
    await waitFor(phone, "the tutorial's OK button", async () => (await visible(phone, "handler", "Oktuto")).length);
    for (let i = 0; i < 2; i++) {
      await phone.page.keyboard.press("Enter");
      await phone.page.waitForTimeout(700);
    }
    assert.deepEqual(await visible(phone, "handler", "Oktuto"), [], "the tutorial panel is still open");
  });

  await t.test("Tab and three right arrows win the level; Enter goes on", async () => {
    const tile = (await visible(phone, "tag", "case"))[0];
    await phone.page.keyboard.press("Tab");
    await waitFor(phone, "the focus ring", async () => (await visible(phone, "name", "KeyFocusRing")).length);
    for (let i = 1; i <= 3; i++) {
      await phone.page.keyboard.press("ArrowRight");
      if (i < 3)
        await waitFor(phone, `the tile showing ${i}`, async () => {
          const now = await visible(phone, "name", tile.name);
          return now.length === 1 && now[0].text === String(i) && now[0].x > tile.x + 20 * i;
        });
      await phone.page.waitForTimeout(500);
    }
    await waitFor(phone, "the win panel", async () => (await visible(phone, "tag", "winpanel")).length, 10000);
    const score = await element(phone, "tag", "winscore");
    assert.match(score.text, /^\+2 POINTS\nMOVeS 3 · BeST 3 · PAR 3 ★$/);
    await phone.page.waitForTimeout(600);
    await phone.page.keyboard.press("Enter");
    await waitFor(phone, "level 2", async () => (await visible(phone, "name", "LevelText")).some((e) => e.text === "2"));
    const focused = await phone.page.evaluate(() => document.activeElement && document.activeElement.tagName);
    assert.notEqual(focused, "A", "Tab left the game for a link of the page");
  });

  await t.test("Escape asks the back question, Escape again answers no", async () => {
    await phone.page.waitForTimeout(1500);
    await phone.page.keyboard.press("Escape");
    await waitFor(phone, "the question", async () => (await visible(phone, "name", "YesReload")).length);
    await phone.page.keyboard.press("Escape");
    await waitFor(phone, "the question gone", async () => (await visible(phone, "name", "YesReload")).length === 0);
    assert.equal((await probe(phone)).screen, "EasyGrid");
  });

  await t.test("no errors", () => {
    assert.deepEqual(consoleErrors(phone.log), []);
  });
});
