// Where the sounds are made: in the worker (vulmek-synth.js), with the same
// samples the game itself makes; and where the worker cannot run (its file
// missing, a broken script), by the game on the page, one per frame, so
// the player still hears everything.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPhone, startGame, tap, consoleErrors } from "./harness.mjs";

const NAMES = ["Click1", "Click2", "destroy", "merge", "music", "slide", "victory"];

// The seven sounds as they wait for the first touch: length, rate, loop and
// a checksum of the samples, and whether the worker made them.
async function madeSounds(phone) {
  await phone.page.waitForFunction(() => Module.vulmekAudio && Module.vulmekAudio.soundsReady === 7, null,
    { timeout: 20000 });
  return phone.page.evaluate(() => {
    const a = Module.vulmekAudio, out = {};
    for (const [name, p] of Object.entries(a.pcm)) {
      let sum = 0;
      for (let i = 0; i < p.samples.length; i += 7) sum = (sum * 31 + p.samples[i]) | 0;
      out[name] = { frames: p.frames, rate: p.rate, loop: p.loop, sum, planar: !!p.left };
    }
    return { sounds: out, workerFailed: !!a.workerFailed };
  });
}

const ways = [
  { name: "the worker", route: null, failed: false },
  { name: "no worker file", route: (r) => r.fulfill({ status: 404, body: "" }), failed: true },
  { name: "a worker that throws", route: (r) => r.fulfill({ status: 200, contentType: "text/javascript",
    body: "throw new Error('broken');" }), failed: true },
];

test("the sounds, made in the worker or on the page", async (t) => {
  const seen = [];
  for (const way of ways) {
    await t.test(way.name, async () => {
      const phone = await openPhone();
      try {
        if (way.route) await phone.page.route(/vulmek-synth\.js/, way.route);
        await startGame(phone);
        const got = await madeSounds(phone);
        assert.equal(got.workerFailed, way.failed);
        assert.deepEqual(Object.keys(got.sounds).sort(), NAMES);
        for (const [name, s] of Object.entries(got.sounds)) {
          assert.equal(s.rate, 44100, name);
          assert.ok(s.frames > 1000, name);
          assert.equal(s.loop, name === "music", name);
          assert.equal(s.planar, !way.failed, `${name}: made by ${way.failed ? "the page" : "the worker"}`);
        }
        seen.push(got.sounds);
        // The first touch still starts the music and plays from those sounds.
        await tap(phone, 30, 820);
        await phone.page.waitForFunction(() => Module.vulmekAudio.music, null, { timeout: 8000 });
        assert.deepEqual(consoleErrors(phone.log).filter((e) => !/vulmek-synth|404|broken/.test(e)), []);
      } finally {
        await phone.close();
      }
    });
  }
  await t.test("the same samples whoever made them", () => {
    assert.equal(seen.length, ways.length);
    for (const s of seen.slice(1))
      for (const name of NAMES) assert.deepEqual(s[name], { ...seen[0][name], planar: s[name].planar }, name);
  });
});
