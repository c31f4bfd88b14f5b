// The level in progress on a phone: a reload, or the tab closed and opened
// again (as a browser discarding it in the background does), brings the
// player straight back into the level with the board as it was, every move
// still there to undo.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPhone, startGame, tapElement, waitForScreen, probe, swipe, waitFor, consoleErrors } from "./harness.mjs";

const visible = async (phone, kind, value) => (await probe(phone, kind, value)).elements;
// The board as the player sees it: each tile and circle, its label and place.
const board = async (phone) => {
  const all = [...await visible(phone, "tag", "case"), ...await visible(phone, "tag", "rond")];
  return all.map((e) => `${e.name}:${e.text}@${Math.round(e.x)},${Math.round(e.y)}`).sort();
};

async function closeTutorial(phone) {
  await waitFor(phone, "the tutorial's OK button", async () => (await visible(phone, "handler", "Oktuto")).length);
  for (let i = 0; i < 4 && (await visible(phone, "handler", "Oktuto")).length; i++) {
    await tapElement(phone, "handler", "Oktuto");
    await phone.page.waitForTimeout(700);
  }
}

test("the level in progress across a reload and a closed tab", async (t) => {
  const phone = await openPhone();
  t.after(() => phone.close());
  await startGame(phone);
  for (const [handler, screen] of [["GoToMode", "Mode"], ["GoToDifficulty", "Difficulty"], ["GoToEasy", "Easy"],
                                   ["Level1", "EasyGrid"]]) {
    await waitFor(phone, `a button calling ${handler}`, async () => (await visible(phone, "handler", handler)).length);
    await tapElement(phone, "handler", handler);
    await waitForScreen(phone, screen);
  }
  await closeTutorial(phone);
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
