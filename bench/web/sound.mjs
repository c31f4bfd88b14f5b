// What the game's music costs the browser to play, for each way of handing it
// over, in one interleaved run on the home screen (which draws nothing at
// rest): CPU of every chromium process and of its sound threads, as a share
// of one core, and the context's output latency.
//   node bench/web/sound.mjs [SITE_DIR] [--rounds N] [--seconds S]
// Ways: no context running; a context running with nothing playing; the music
// buffer at 44.1 kHz in a context at the device's rate (the browser converts
// it while it plays), with and without its gain node; the buffer converted
// once to the context's rate (decodeAudioData of the same samples as a WAV);
// a context made at 44.1 kHz. Nothing passes or fails.
import { openPhone, startGame, tap } from "../../tests/browser/harness.mjs";
import { childrenCpuMs, audioCpuMs } from "./cpu.mjs";
import { benchArgs } from "./args.mjs";

const { number } = benchArgs();
const rounds = number("--rounds", 3), seconds = number("--seconds", 10);

const WAYS = [
  ["no context running", { ctx: "none" }],
  ["context running, nothing playing", { ctx: "device", play: false }],
  ["44.1 kHz buffer, device-rate context, gain", { ctx: "device", buffer: "44100", gain: true }],
  ["44.1 kHz buffer, device-rate context, no gain", { ctx: "device", buffer: "44100", gain: false }],
  ["buffer converted once, device-rate context, gain", { ctx: "device", buffer: "converted", gain: true }],
  ["buffer converted once, device-rate context, no gain", { ctx: "device", buffer: "converted", gain: false }],
  ["44.1 kHz buffer, 44.1 kHz context, gain", { ctx: "44100", buffer: "44100", gain: true }],
  ["44.1 kHz buffer, 48 kHz context, gain", { ctx: "48000", buffer: "44100", gain: true }],
  ["buffer converted once, 48 kHz context, gain", { ctx: "48000", buffer: "converted", gain: true }],
];

const phone = await openPhone();
try {
  const { page } = phone;
  await startGame(phone);
  await page.waitForFunction(() => Module.vulmekAudio && Module.vulmekAudio.soundsReady === 7, null, { timeout: 20000 });
  await tap(phone, 30, 820);
  await page.waitForFunction(() => Module.vulmekAudio.ctx && Module.vulmekAudio.ctx.state === "running", null, { timeout: 5000 });
  await page.waitForTimeout(1000);
  // The game's own music stopped; its context and its 44.1 kHz music buffer kept.
  const device = await page.evaluate(async () => {
    const a = Module.vulmekAudio;
    if (a.music) a.music.stop();
    a.music = null;
    const src = a.buffers.music;
    // The same samples as a 16-bit WAV, for the browser's own converter.
    const n = src.length, wav = new DataView(new ArrayBuffer(44 + n * 4));
    const put = (at, s) => [...s].forEach((c, i) => wav.setUint8(at + i, c.charCodeAt(0)));
    put(0, "RIFF"); wav.setUint32(4, 36 + n * 4, true); put(8, "WAVEfmt ");
    wav.setUint32(16, 16, true); wav.setUint16(20, 1, true); wav.setUint16(22, 2, true);
    wav.setUint32(24, src.sampleRate, true); wav.setUint32(28, src.sampleRate * 4, true);
    wav.setUint16(32, 4, true); wav.setUint16(34, 16, true); put(36, "data"); wav.setUint32(40, n * 4, true);
    const l = src.getChannelData(0), r = src.getChannelData(1);
    for (let i = 0; i < n; i++) {
      wav.setInt16(44 + 4 * i, Math.max(-32768, Math.min(32767, Math.round(l[i] * 32768))), true);
      wav.setInt16(46 + 4 * i, Math.max(-32768, Math.min(32767, Math.round(r[i] * 32768))), true);
    }
    const t0 = performance.now();
    const converted = await a.ctx.decodeAudioData(wav.buffer.slice(0));
    const decodeMs = performance.now() - t0;
    window.soundBench = { game: a.ctx, other: null, src: null, music44: src, converted, wav: wav.buffer.slice(0) };
    return { rate: a.ctx.sampleRate, baseLatency: a.ctx.baseLatency, outputLatency: a.ctx.outputLatency,
             convertedRate: converted.sampleRate, convertedLength: converted.length, length: src.length, decodeMs };
  });
  console.log(`device-rate context: ${device.rate} Hz, baseLatency ${(device.baseLatency * 1000).toFixed(1)} ms, ` +
    `outputLatency ${(device.outputLatency * 1000).toFixed(1)} ms; music ${device.length} frames at 44.1 kHz, ` +
    `converted ${device.convertedLength} at ${device.convertedRate} Hz in ${device.decodeMs.toFixed(0)} ms`);

  const results = new Map(WAYS.map(([name]) => [name, { all: [], page: [], service: [] }]));
  for (let r = 0; r < rounds; r++) {
    for (const [name, way] of WAYS) {
      const info = await page.evaluate(async (w) => {
        const b = window.soundBench;
        if (b.src) { try { b.src.stop(); } catch (e) {} b.src = null; }
        if (b.other) { await b.other.close(); b.other = null; }
        if (w.ctx === "none") { await b.game.suspend(); return null; }
        let ctx = b.game;
        if (w.ctx !== "device") {
          await b.game.suspend();
          ctx = b.other = new AudioContext({ latencyHint: "interactive", sampleRate: Number(w.ctx) });
        } else await b.game.resume();
        if (w.play === false) return { baseLatency: ctx.baseLatency, outputLatency: ctx.outputLatency };
        const src = ctx.createBufferSource();
        src.buffer = w.buffer !== "converted" ? b.music44
          : ctx.sampleRate === b.converted.sampleRate ? b.converted : await ctx.decodeAudioData(b.wav.slice(0));
        src.loop = true;
        if (w.gain) {
          const g = ctx.createGain();
          g.gain.value = 0.8;
          src.connect(g);
          g.connect(ctx.destination);
        } else src.connect(ctx.destination);
        src.start();
        b.src = src;
        await new Promise((r) => setTimeout(r, 300));
        return { state: ctx.state, rate: ctx.sampleRate, baseLatency: ctx.baseLatency, outputLatency: ctx.outputLatency };
      }, way);
      if (info && r === 0) results.get(name).info = info;
      await page.waitForTimeout(1500);
      const c0 = childrenCpuMs(), a0 = audioCpuMs({ split: true }), t0 = Date.now();
      await page.waitForTimeout(seconds * 1000);
      const c1 = childrenCpuMs(), a1 = audioCpuMs({ split: true }), t1 = Date.now();
      const res = results.get(name);
      res.all.push((c1 - c0) / (t1 - t0));
      res.page.push((a1.page - a0.page) / (t1 - t0));
      res.service.push((a1.service - a0.service) / (t1 - t0));
    }
  }
  const pct = (xs) => xs.map((x) => (x * 100).toFixed(1)).join(", ");
  for (const [name, r] of results) {
    const lat = r.info ? `, ${r.info.rate ? r.info.rate + " Hz, " : ""}baseLatency ${(r.info.baseLatency * 1000).toFixed(1)} ms, outputLatency ${(r.info.outputLatency * 1000).toFixed(1)} ms` : "";
    console.log(`${name}: ${pct(r.all)} % of one core; the page's audio threads ${pct(r.page)} %, ` +
      `the audio service ${pct(r.service)} %${lat}`);
  }
} finally {
  await phone.close();
}
