// A phone may take the WebGL context away (another app, memory pressure).
// When the browser gives it back, the game makes its textures, buffers and
// programs again and draws the same screen as before.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPhone, startGame, probe, element, screenshot, consoleErrors, tapElement, waitForScreen } from "./harness.mjs";
import { shareNear } from "./png.mjs";

async function playButtonBlue(phone) {
  const img = await screenshot(phone);
  const play = await element(phone, "text", "PLAY");
  return shareNear(img, (play.x - play.w * 0.45) * 2, (play.y - play.h * 0.4) * 2, play.w * 0.9 * 2, play.h * 0.8 * 2,
    [0x3a, 0x7b, 0xd5], 45);
}

test("WebGL context lost and restored", async (t) => {
  const phone = await openPhone();
  t.after(() => phone.close());
  await startGame(phone);
  await phone.page.waitForTimeout(1500);
  const before = await playButtonBlue(phone);
  assert.ok(before > 0.4, `play button drawn before the loss: ${before}`);

  await t.test("while lost, the game goes on without drawing", async () => {
    await phone.page.evaluate(() => {
      window.__lose = document.getElementById("canvas").getContext("webgl").getExtension("WEBGL_lose_context");
      window.__lose.loseContext();
    });
    await phone.page.waitForFunction(() => JSON.parse(Module.ccall("vulmek_web_probe", "string", ["string", "string"],
      ["", ""])).contextLost === true, null, { timeout: 5000 });
    const f0 = (await probe(phone)).frame;
    await phone.page.waitForTimeout(500);
    assert.ok((await probe(phone)).frame > f0, "frames go on");
  });

  await t.test("once restored, everything is made again and the screen looks as before", async () => {
    const made = (await probe(phone)).renderersMade;
    await phone.page.evaluate(() => window.__lose.restoreContext());
    await phone.page.waitForFunction((m) => {
      const p = JSON.parse(Module.ccall("vulmek_web_probe", "string", ["string", "string"], ["", ""]));
      return !p.contextLost && p.renderersMade > m;
    }, made, { timeout: 5000 });
    await phone.page.waitForTimeout(800);
    const after = await playButtonBlue(phone);
    assert.ok(Math.abs(after - before) < 0.1, `play button blue ${before.toFixed(2)} before, ${after.toFixed(2)} after`);
    // And the game still answers touches.
    await tapElement(phone, "handler", "GoToMode");
    await waitForScreen(phone, "Mode");
  });

  await t.test("no errors", () => {
    assert.deepEqual(consoleErrors(phone.log), []);
  });
});
