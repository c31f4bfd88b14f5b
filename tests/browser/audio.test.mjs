// Sound in the browser: nothing is started before the player touches the
// page (browsers refuse it), and the first touch starts the music and the
// effects without errors.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPhone, startGame, tap, tapElement, waitForScreen, consoleErrors } from "./harness.mjs";

test("sound starts at the first touch", async (t) => {
  const phone = await openPhone();
  t.after(() => phone.close());
  await startGame(phone);
  await phone.page.waitForTimeout(500);
  const audio = () => phone.page.evaluate(() => {
    const a = Module.vulmekAudio;
    if (!a) return null;
    return {
      context: a.ctx ? a.ctx.state : null,
      buffers: Object.keys(a.buffers).sort(),
      waiting: Object.keys(a.pcm).length,
      music: !!a.music, pendingMusic: a.pendingMusic && a.pendingMusic.name,
      effects: a.effectsStarted,
    };
  });

  await t.test("before any touch: the sounds are ready, no audio context yet", async () => {
    // They are synthesised after the first picture, one per frame.
    await phone.page.waitForFunction(() => Module.vulmekAudio && Module.vulmekAudio.soundsReady === 7, null,
      { timeout: 15000 });
    const a = await audio();
    assert.ok(a, "no Web Audio output");
    assert.equal(a.context, null);
    assert.equal(a.waiting, 7, "the seven synthesised sounds wait for the first touch");
    assert.ok(!phone.log.console.some((m) => /AudioContext/.test(m.text)), "no autoplay warning");
  });

  await t.test("the first touch starts the context and the music", async () => {
    await tap(phone, 30, 820);  // an empty corner
    await phone.page.waitForFunction(() => Module.vulmekAudio.ctx && Module.vulmekAudio.ctx.state === "running",
      null, { timeout: 5000 });
    const a = await audio();
    assert.deepEqual(a.buffers, ["Click1", "Click2", "destroy", "merge", "music", "slide", "victory"]);
    if (a.pendingMusic) assert.ok(a.music, `the music "${a.pendingMusic}" asked for before the touch plays now`);
  });

  await t.test("a button press plays an effect", async () => {
    const before = (await audio()).effects;
    await tapElement(phone, "handler", "GoToMode");
    await waitForScreen(phone, "Mode");
    await phone.page.waitForTimeout(300);
    const a = await audio();
    assert.ok(a.effects > before, `effects started: ${before} then ${a.effects}`);
  });

  await t.test("a hidden page is silent, and sound comes back when it shows again", async () => {
    const setHidden = (hidden) => phone.page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await setHidden(true);
    await phone.page.waitForFunction(() => Module.vulmekAudio.ctx.state === "suspended", null, { timeout: 5000 });
    await setHidden(false);
    await phone.page.waitForFunction(() => Module.vulmekAudio.ctx.state === "running", null, { timeout: 5000 });
  });

  await t.test("no errors", () => {
    assert.deepEqual(consoleErrors(phone.log), []);
  });
});
