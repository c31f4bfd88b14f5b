// Comfort on a phone: with less motion asked for, no sweeping scan lines, no
// flash of static and no fading fringe, and the shake a nudge; a buzz on an
// erase and on a win unless the effects are muted; and a screen reader told
// the level, the circles left and the win.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPhone, startGame, probe, swipe, waitFor, consoleErrors, intoLevelOne,
  visibleElements as visible } from "./harness.mjs";


// Into level 1 of the 6 x 6 set, noting the filter's moving layers every frame of the way.
async function intoLevelOneNoting(phone) {
  const seen = { static: false, scanLines: false, fringe: 0 };
  const note = async () => {
    const f = (await probe(phone)).filter;
    seen.static ||= f.static;
    seen.scanLines ||= f.scanLines;
    seen.fringe = Math.max(seen.fringe, f.fringe);
  };
  await intoLevelOne(phone, async () => {
    for (let i = 0; i < 8; i++) {
      await note();
      await phone.page.waitForTimeout(40);
    }
  });
  await note();
  return seen;
}

// Level 1 won by three swipes to the right; what the live region said along the way.
async function winLevelOne(phone) {
  const spoken = [];
  const say = async () => {
    const t = await phone.page.evaluate(() => document.getElementById("spoken").textContent);
    if (spoken[spoken.length - 1] !== t) spoken.push(t);
  };
  await say();
  for (let i = 0; i < 3; i++) {
    const tile = (await visible(phone, "tag", "case"))[0];
    if (!tile) break;
    await swipe(phone, { x: tile.x, y: tile.y }, { x: tile.x + 45, y: tile.y + 2 });
    await phone.page.waitForTimeout(700);
    await say();
  }
  await waitFor(phone, "the win", async () => { await say(); return spoken[spoken.length - 1].includes("solved"); });
  return spoken;
}

const cases = [
  { name: "less motion asked for, effects on", motion: "reduce", volume: 0.3, buzzes: [30, 120] },
  { name: "no preference, effects muted", motion: "no-preference", volume: 0, buzzes: [] },
];

test("less motion, buzzes and the screen reader", async (t) => {
  for (const c of cases) {
    await t.test(c.name, async () => {
      const phone = await openPhone({ context: { reducedMotion: c.motion } });
      try {
        await phone.page.addInitScript(() => {
          window.buzzes = [];
          navigator.vibrate = (ms) => { window.buzzes.push(ms); return true; };
        });
        await startGame(phone);
        await phone.page.evaluate((v) => {
          const s = JSON.parse(localStorage.getItem("vulmek:settings"));
          s.floats.volumesound = v;
          localStorage.setItem("vulmek:settings", JSON.stringify(s));
        }, c.volume);
        await startGame(phone);
        const seen = await intoLevelOneNoting(phone);
        if (c.motion === "reduce") assert.deepEqual(seen, { static: false, scanLines: false, fringe: 0 });
        else assert.ok(seen.scanLines && seen.fringe > 0, `the screen changes swept nothing: ${JSON.stringify(seen)}`);
        const spoken = await winLevelOne(phone);
        assert.deepEqual(spoken, ["Level 1. 1 circle left.", "Level 1 solved!"]);
        assert.deepEqual(await phone.page.evaluate(() => window.buzzes), c.buzzes);
        assert.deepEqual(consoleErrors(phone.log), []);
      } finally {
        await phone.close();
      }
    });
  }
});
