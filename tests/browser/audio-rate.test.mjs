// Sound on a device whose output runs at another rate than the game's
// sounds (48 kHz against 44.1): each sound is converted once to the
// context's rate, the music still starts at the first touch, and its loop
// joins as it did (the conversion sees the loop's end run on into its start).
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPhone, startGame, tap, tapElement, waitForScreen, consoleErrors } from "./harness.mjs";

test("sounds at the output's rate", async (t) => {
  const phone = await openPhone();
  t.after(() => phone.close());
  // This machine's output runs at 44.1 kHz: a phone's usual 48 kHz instead.
  await phone.page.addInitScript(() => {
    const AC = window.AudioContext;
    window.AudioContext = class extends AC {
      constructor(options) {
        super(Object.assign({ sampleRate: 48000 }, options));
      }
    };
  });
  await startGame(phone);
  await phone.page.waitForFunction(() => Module.vulmekAudio && Module.vulmekAudio.soundsReady === 7, null,
    { timeout: 15000 });
  // The music as the game made it, kept aside before the touch hands it over.
  const source = await phone.page.evaluate(() => {
    const p = Module.vulmekAudio.pcm.music;
    window.musicAsMade = { rate: p.rate, frames: p.frames, samples: p.samples.slice() };
    return { rate: p.rate, frames: p.frames };
  });
  assert.equal(source.rate, 44100);

  await tap(phone, 30, 820);
  await phone.page.waitForFunction(() => {
    const a = Module.vulmekAudio;
    return a.ctx && a.ctx.state === "running" && a.music && !a.converting;
  }, null, { timeout: 10000 });

  await t.test("every buffer at the context's rate, as long as the sound", async () => {
    const got = await phone.page.evaluate(() => {
      const a = Module.vulmekAudio;
      return {
        rate: a.ctx.sampleRate,
        buffers: Object.fromEntries(Object.entries(a.buffers).map(([k, b]) => [k, b.sampleRate])),
        music: { rate: a.music.buffer.sampleRate, length: a.music.buffer.length, loop: a.music.loop },
        musicStarts: a.musicStarts,
      };
    });
    assert.equal(got.rate, 48000);
    assert.deepEqual(Object.keys(got.buffers).sort(), ["Click1", "Click2", "destroy", "merge", "music", "slide", "victory"]);
    for (const [name, rate] of Object.entries(got.buffers)) assert.equal(rate, 48000, name);
    assert.deepEqual(got.music, { rate: 48000, length: Math.round(source.frames * 48000 / 44100), loop: true });
    assert.equal(got.musicStarts, 1, "the music started once, from its converted buffer");
  });

  await t.test("the converted music follows the samples at its join as in its middle", async () => {
    // Each converted sample against the original read between its samples
    // (linear, good enough for a reference); at the join the reference wraps.
    const err = await phone.page.evaluate(() => {
      const m = window.musicAsMade, buf = Module.vulmekAudio.music.buffer;
      const out = [buf.getChannelData(0), buf.getChannelData(1)];
      const ref = (c, x) => {
        const i = Math.floor(x), f = x - i;
        const s0 = m.samples[2 * (((i % m.frames) + m.frames) % m.frames) + c];
        const s1 = m.samples[2 * ((((i + 1) % m.frames) + m.frames) % m.frames) + c];
        return (s0 + (s1 - s0) * f) / 32768;
      };
      const worst = (from, to) => {
        let e = 0;
        for (let j = from; j < to; j++) {
          const k = ((j % buf.length) + buf.length) % buf.length;
          for (let c = 0; c < 2; c++) e = Math.max(e, Math.abs(out[c][k] - ref(c, k * m.rate / buf.sampleRate)));
        }
        return e;
      };
      const mid = buf.length >> 1;
      let peak = 0;
      for (let j = -200; j < 200; j++) peak = Math.max(peak, Math.abs(out[0][(j + buf.length) % buf.length]));
      return { join: worst(-200, 200), middle: worst(mid - 200, mid + 200), peak };
    });
    assert.ok(err.peak > 0.01, `the music is not silent at its join (peak ${err.peak})`);
    // Converted as a file's edges (silence beyond) the join is off ten times the middle.
    assert.ok(err.join < 4 * err.middle, `join ${err.join} against middle ${err.middle}`);
  });

  await t.test("effects play at once", async () => {
    const before = await phone.page.evaluate(() => Module.vulmekAudio.effectsStarted);
    await tapElement(phone, "handler", "GoToMode");
    await waitForScreen(phone, "Mode");
    await phone.page.waitForTimeout(300);
    assert.ok((await phone.page.evaluate(() => Module.vulmekAudio.effectsStarted)) > before);
  });

  await t.test("no errors", () => {
    assert.deepEqual(consoleErrors(phone.log), []);
  });
});
