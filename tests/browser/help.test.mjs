// The help panel on a phone, by touch: on the 7 x 9 board of part 2 (fifteen
// entries) finger swipes scroll its list, which glides on and stops at its end,
// so that the last entry can be read; the wheel brings the list back up.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPhone, startGame, tapElement, waitForScreen, probe, element, swipe, consoleErrors, waitFor } from "./harness.mjs";

const visible = async (phone, kind, value) => (await probe(phone, kind, value)).elements;

// True when the entry lies wholly inside the panel's view.
async function entryShown(phone, n) {
  const panel = await element(phone, "name", "HelpPanel");
  const [entry] = await visible(phone, "tag", "panel" + n);
  if (!entry) return false;
  return entry.y - entry.h / 2 >= panel.y - panel.h / 2 - 1 && entry.y + entry.h / 2 <= panel.y + panel.h / 2 + 1 &&
    Math.abs(entry.x - panel.x) < 2;
}

test("the help panel's fifteen entries, scrolled by finger", async (t) => {
  const phone = await openPhone();
  t.after(() => phone.close());
  await startGame(phone);

  await t.test("taps lead to level 1 of part 2, hard", async () => {
    for (const [handler, screen] of [["GoToMode", "Mode"], ["GoTo2ndPart", "Difficulty 1"],
                                     ["GoToNotEasy2nd", "NotEasy 1"], ["Level1", "NotEasyGrid2nd"]]) {
      await waitFor(phone, `a button calling ${handler}`, async () => (await visible(phone, "handler", handler)).length);
      await tapElement(phone, "handler", handler);
      await waitForScreen(phone, screen);
    }
    await waitFor(phone, "the tutorial's OK button", async () => (await visible(phone, "handler", "Oktuto")).length);
    for (let i = 0; i < 4 && (await visible(phone, "handler", "Oktuto")).length; i++) {
      await tapElement(phone, "handler", "Oktuto");
      await phone.page.waitForTimeout(700);
    }
  });

  await t.test("a swipe while the panel is closed scrolls nothing", async () => {
    const before = await element(phone, "tag", "panel15");
    await swipe(phone, { x: 195, y: 700 }, { x: 195, y: 340 });
    await phone.page.waitForTimeout(1200);
    const after = await element(phone, "tag", "panel15");
    assert.equal(after.y, before.y, "the list has not moved");
  });

  await t.test("opened, its list reaches the last entry by finger", async () => {
    await tapElement(phone, "handler", "exclamation");
    await phone.page.waitForTimeout(2300);
    assert.ok(await entryShown(phone, 1), "the first entry shows at the start");
    assert.ok(!(await entryShown(phone, 15)), "the last entry is out of view at the start");
    let swipes = 0;
    while (!(await entryShown(phone, 15)) && swipes < 12) {
      await swipe(phone, { x: 195, y: 620 }, { x: 195, y: 260 });
      await phone.page.waitForTimeout(1200);  // the glide
      swipes++;
    }
    assert.ok(await entryShown(phone, 15), `the last entry is in view after ${swipes} swipes`);
    assert.ok(swipes <= 6, `each swipe glides on: ${swipes} swipes to the end`);
    // At the end, more swipes keep it there.
    await swipe(phone, { x: 195, y: 620 }, { x: 195, y: 260 });
    await phone.page.waitForTimeout(1200);
    assert.ok(await entryShown(phone, 15), "the list stops at its end");
  });

  await t.test("the wheel brings it back to the top", async () => {
    await phone.page.mouse.move(195, 450);
    for (let i = 0; i < 20 && !(await entryShown(phone, 1)); i++) {
      await phone.page.mouse.wheel(0, -1500);
      await phone.page.waitForTimeout(120);
    }
    assert.ok(await entryShown(phone, 1), "the first entry is back in view");
  });

  await t.test("no errors", () => {
    assert.deepEqual(consoleErrors(phone.log), []);
  });
});
