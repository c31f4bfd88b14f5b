// A player's first level on a phone, by touch only: home, part 1, the 6 x 6
// board, level 1; the tutorial is closed with its OK button, the level is won
// by three swipes to the right, and the progress is saved in localStorage and
// is still there after a reload.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPhone, startGame, tapElement, waitForScreen, probe, element, swipe, savedSettings, settingValue,
  consoleErrors, waitFor } from "./harness.mjs";

async function visible(phone, kind, value) {
  return (await probe(phone, kind, value)).elements;
}

test("level 1 of part 1 easy, by touch, saved across a reload", async (t) => {
  const phone = await openPhone();
  t.after(() => phone.close());
  await startGame(phone);

  await t.test("taps lead from the home screen to level 1", async () => {
    for (const [handler, screen] of [["GoToMode", "Mode"], ["GoToDifficulty", "Difficulty"], ["GoToEasy", "Easy"],
                                     ["Level1", "EasyGrid"]]) {
      await waitFor(phone, `a button calling ${handler}`, async () => (await visible(phone, "handler", handler)).length);
      await tapElement(phone, "handler", handler);
      await waitForScreen(phone, screen);
    }
    const title = await visible(phone, "name", "LevelText");
    assert.ok(title.some((e) => e.text === "1"), `level title: ${JSON.stringify(title)}`);
  });

  await t.test("the tutorial closes with its OK button", async () => {
    await waitFor(phone, "the tutorial's OK button", async () => (await visible(phone, "handler", "Oktuto")).length);
    // Level 1's panel has two pages: the first OK turns the page, the second closes it.
    for (let i = 0; i < 4 && (await visible(phone, "handler", "Oktuto")).length; i++) {
      await tapElement(phone, "handler", "Oktuto");
      await phone.page.waitForTimeout(700);
    }
    assert.deepEqual(await visible(phone, "handler", "Oktuto"), [], "the tutorial panel is still open");
  });

  await t.test("three swipes to the right win the level", async () => {
    const tiles = await visible(phone, "tag", "case");
    assert.equal(tiles.length, 1, `level 1 has one tile: ${JSON.stringify(tiles)}`);
    assert.equal(tiles[0].text, "0");
    const circle = await element(phone, "tag", "rond");
    assert.equal(circle.text, "2");
    for (let i = 1; i <= 3; i++) {
      const tile = await element(phone, "name", tiles[0].name);
      await swipe(phone, { x: tile.x, y: tile.y }, { x: tile.x + 45, y: tile.y + 2 });
      // The tile slides one cell; after the third swipe it merges with the circle and vanishes.
      // The next swipe waits until the slide has ended (the tile at rest in its new cell):
      // a swipe on a tile still sliding is not a move, and a slow machine shows the new
      // number while the tile is still on its way.
      if (i < 3) {
        let lastX = null;
        await waitFor(phone, `tile showing ${i}, at rest`, async () => {
          const now = await visible(phone, "name", tiles[0].name);
          const moved = now.length === 1 && now[0].text === String(i) && Math.abs(now[0].x - tile.x) > 20;
          const still = moved && lastX !== null && Math.abs(now[0].x - lastX) < 0.5;
          lastX = moved ? now[0].x : null;
          return still;
        });
      }
    }
    await waitFor(phone, "the win panel", async () => (await visible(phone, "tag", "winpanel")).length, 10000);
    assert.deepEqual(await visible(phone, "tag", "rond"), [], "the circle is gone");
  });

  await t.test("the progress and the points are in localStorage", async () => {
    const s = await waitFor(phone, "the saved progress", async () => {
      const v = await savedSettings(phone);
      return settingValue(v, "Score1") >= 1 ? v : null;
    });
    assert.equal(settingValue(s, "Score1"), 2, "level 2 is the highest open level of the set");
    assert.equal(settingValue(s, "PlayerScore"), 2, "two points for a level won without hints");
  });

  await t.test("a reload keeps it: the progress is read back and the home screen shows the points", async () => {
    await startGame(phone);
    const s = await savedSettings(phone);
    assert.equal(settingValue(s, "Score1"), 2);
    assert.equal(settingValue(s, "PlayerScore"), 2);
    assert.equal((await visible(phone, "text", "2")).length, 1, "the home screen's score shows 2");
  });

  await t.test("no errors", () => {
    assert.deepEqual(consoleErrors(phone.log), []);
  });
});
