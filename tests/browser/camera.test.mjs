// The tube's reflection from the front camera, with chromium's fake camera:
// never asked for before the player's first touch, then its picture shows on
// the glass. Without a camera the game runs the same, with no reflection and
// no error.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPhone, startGame, tap, tapElement, waitForScreen, screenshot, consoleErrors } from "./harness.mjs";
import { blockDifference } from "./png.mjs";

const FAKE_CAMERA = ["--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream"];

const cameraState = (phone) => phone.page.evaluate(() => {
  const c = Module.vulmekCamera;
  return c ? { wanted: c.wanted, asked: c.asked, frames: c.frames, refused: c.refused } : null;
});

// The home screen, a first touch in an empty corner, then the parts screen and back.
async function visitScreens(phone) {
  await tap(phone, 30, 820);
  await tapElement(phone, "handler", "GoToMode");
  await waitForScreen(phone, "Mode");
  await phone.page.keyboard.press("Escape");
  await waitForScreen(phone, "Accueil");
  await phone.page.waitForTimeout(1500);
}

test("the camera reflection", async (t) => {
  const cam = await openPhone({ args: FAKE_CAMERA, context: { permissions: ["camera"] } });
  t.after(() => cam.close());
  await startGame(cam);

  await t.test("nothing is asked before the first touch", async () => {
    await cam.page.waitForTimeout(800);
    const s = await cameraState(cam);
    assert.ok(s, "no camera support in this page");
    assert.equal(s.asked, false);
    assert.equal(s.frames, 0);
  });

  await visitScreens(cam);
  const state = await cameraState(cam);
  if (!state.wanted) {
    t.skip("no screen of the home and parts screens carries the camera reflection (CameraReflexNew) yet");
    return;
  }

  await t.test("after the first touch the fake camera's frames arrive", async () => {
    await cam.page.waitForFunction(() => Module.vulmekCamera.frames > 5, null, { timeout: 10000 });
    assert.equal((await cameraState(cam)).refused, false);
  });

  await t.test("the picture differs from the same screen without a camera", async () => {
    const none = await openPhone();
    try {
      await startGame(none);
      await visitScreens(none);
      const a1 = await screenshot(none);
      await none.page.waitForTimeout(300);
      const a2 = await screenshot(none);
      const b = await screenshot(cam);
      const region = [a1.width * 0.05, a1.height * 0.55, a1.width * 0.9, a1.height * 0.4];
      // Block averages: the tube's grain and static differ from frame to frame, the reflection is a picture.
      const noise = blockDifference(a1, a2, ...region);
      const withCamera = blockDifference(a1, b, ...region);
      t.diagnostic(`difference: ${withCamera.toFixed(2)} with the camera, ${noise.toFixed(2)} between two frames without`);
      assert.ok(withCamera > 2 * noise + 1, `camera ${withCamera.toFixed(2)} vs noise ${noise.toFixed(2)}`);
      assert.deepEqual(consoleErrors(none.log), [], "no camera is no error");
    } finally {
      await none.close();
    }
  });

  await t.test("no errors", () => {
    assert.deepEqual(consoleErrors(cam.log), []);
  });
});
