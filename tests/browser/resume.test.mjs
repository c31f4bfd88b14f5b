// The level in progress on a phone: a reload, or the tab closed and opened
// again (as a browser discarding it in the background does), brings the
// player straight back into the level with the board as it was, every move
// still there to undo.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPhone, startGame, tapElement, swipe, waitFor, consoleErrors, intoLevelOne, closeTutorial,
  visibleElements as visible } from "./harness.mjs";

// The board as the player sees it: each tile and circle, its label and place.
const board = async (phone) => {
  const all = [...await visible(phone, "tag", "case"), ...await visible(phone, "tag", "rond")];
  return all.map((e) => `${e.name}:${e.text}@${Math.round(e.x)},${Math.round(e.y)}`).sort();
};

test("the level in progress across a reload and a closed tab", async (t) => {
  const phone = await openPhone();
  t.after(() => phone.close());
  await startGame(phone);
  await intoLevelOne(phone);
  const start = await board(phone);
  for (let i = 0; i < 2; i++) {
    const tile = (await visible(phone, "tag", "case"))[0];
    await swipe(phone, { x: tile.x, y: tile.y }, { x: tile.x + 45, y: tile.y + 2 });
    await phone.page.waitForTimeout(900);
  }
  const played = await board(phone);
  assert.notDeepEqual(played, start);

  await t.test("a reload lands in the level, the board as it was", async () => {
    await startGame(phone, { home: "EasyGrid" });
    await closeTutorial(phone);
    await waitFor(phone, "the board as it was", async () => JSON.stringify(await board(phone)) === JSON.stringify(played));
  });

  await t.test("a closed tab opened again: the same", async () => {
    const page = await phone.ctx.newPage();
    await phone.page.close();
    phone.page = page;
    phone.cdp = await phone.ctx.newCDPSession(page);
    await startGame(phone, { home: "EasyGrid" });
    await closeTutorial(phone);
    await waitFor(phone, "the board as it was", async () => JSON.stringify(await board(phone)) === JSON.stringify(played));
  });

  await t.test("undo takes it back to the level's start", async () => {
    for (let i = 0; i < 2; i++) {
      await tapElement(phone, "handler", "cancelFonction");
      await phone.page.waitForTimeout(900);
    }
    assert.deepEqual(await board(phone), start);
  });

  await t.test("no errors", () => assert.deepEqual(consoleErrors(phone.log), []));
});
