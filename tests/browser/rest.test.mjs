// A still screen rests in the browser: nothing is drawn, the game ticks ten
// times a second, and a touch brings back the animation frames at once. The
// 7 x 9 play screen, whose circles sparkle, rests too, and its sparkles stay
// on the picture. A resting screen still follows the window's size at once.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPhone, startGame, probe, waitForScreen, tapElement, openSevenByNineLevels, screenshot, waitFor } from "./harness.mjs";

// What changed over `ms`: ticks of the game and pictures drawn.
async function over(phone, ms) {
  const a = await probe(phone);
  await phone.page.waitForTimeout(ms);
  const b = await probe(phone);
  return {
    ticks: b.frame - a.frame,
    full: b.fullFrames - a.fullFrames,
    partial: b.partialFrames - a.partialFrames,
    cheap: b.ambientFrames - a.ambientFrames,
    resting: b.resting,
  };
}

test("a still screen rests and a touch wakes it", async (t) => {
  const phone = await openPhone();
  t.after(() => phone.close());
  await startGame(phone);
  await phone.page.waitForTimeout(2500);  // the start-of-screen sweep, then a second of nothing

  await t.test("the home screen draws nothing and ticks ten times a second", async () => {
    const still = await over(phone, 2000);
    assert.equal(still.resting, true);
    assert.equal(still.full + still.partial, 0, "no picture drawn while nothing changes");
    assert.ok(still.ticks >= 12 && still.ticks <= 26, `${still.ticks} ticks in 2 s`);
  });

  await t.test("a finger on an empty place brings back the frames at once", async () => {
    const before = (await probe(phone)).frame;
    await phone.cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: 30, y: 420 }] });
    const t0 = Date.now();
    await phone.page.waitForTimeout(450);
    const after = await probe(phone);
    const ms = Date.now() - t0;
    await phone.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    // Thirty frames a second while the finger is down; resting, it would be ten.
    const rate = ((after.frame - before) * 1000) / ms;
    assert.ok(rate > 18, `${after.frame - before} frames in ${ms} ms with a finger down`);
    assert.equal(after.resting, false);
  });

  // (A phone turned sideways shows the rotate screen over a paused game:
  // phone.test.mjs. A foldable opened out still plays, at its new size.)
  await t.test("a phone opened out is drawn at its new size at once, resting or not", async () => {
    await phone.page.waitForTimeout(1500);
    assert.equal((await probe(phone)).resting, true);
    const before = await probe(phone);
    const t0 = Date.now();
    await phone.page.setViewportSize({ width: 700, height: 844 });
    // A still screen looks at its size only when the window says it changed
    // (or once a second): it must not wait for that second.
    let now = before;
    while (Date.now() - t0 < 2000 && (now.native[0] !== 1400 || now.fullFrames === before.fullFrames)) {
      await phone.page.waitForTimeout(25);
      now = await probe(phone);
    }
    const ms = Date.now() - t0;
    assert.deepEqual(now.native, [1400, 1688], "the output follows the canvas");
    assert.ok(now.fullFrames > before.fullFrames, "a frame drawn at the new size");
    assert.ok(ms < 400, `the new size drawn after ${ms} ms`);
    const canvas = await phone.page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
    assert.deepEqual(canvas, [1400, 1688]);
    await phone.page.setViewportSize({ width: 390, height: 844 });
    await waitFor(phone, "the upright size back", async () => (await probe(phone)).native[0] === 780);
  });

  await t.test("the 7 x 9 play screen rests with its sparkles on the picture", async () => {
    await openSevenByNineLevels(phone);
    await tapElement(phone, "handler", "Level3");
    await waitForScreen(phone, "NotEasyGrid");
    await phone.page.waitForTimeout(4000);
    for (let i = 0; i < 4 && (await probe(phone, "handler", "Oktuto")).elements.length; i++) {
      await tapElement(phone, "handler", "Oktuto");
      await phone.page.waitForTimeout(600);
    }
    await phone.page.waitForTimeout(1500);
    const still = await over(phone, 2000);
    assert.equal(still.resting, true);
    assert.equal(still.full + still.partial + still.cheap, 0, "the sparkles keep their last picture");
    const img = await screenshot(phone);
    assert.equal(img.width, 780, "the canvas still shows the game");
  });
});
