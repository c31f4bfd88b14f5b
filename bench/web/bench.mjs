// The web build against a bare WebGL page (floor.html), in Debian's chromium
// on a phone-sized touch page, one interleaved run:
//   1. the download: bytes over the wire to the first frame on a first visit
//      (compressed as served);
//   2. first visits, each load in a fresh browser context (no cache, no
//      service worker): navigation to the first drawn frame (median of
//      interleaved loads), to the task after the browser's next rendering
//      step, when the frame is on the page (a software GPU may still be
//      drawing it after the first), and to the next animation frame, with the
//      longest wait between frames in the second after; 1 and 2 also against
//      the floor program compiled like the game (bench/floor, built by the web
//      preset into <build>/floor, served by the game's server, compressed
//      alike); then repeat visits, the service worker warm;
//   3. a still 7 x 9 play screen for 10 s against the floor redrawing at 30
//      frames a second: CPU of every chromium process (the software WebGL
//      included), as a share of one core; beside it the floor at rest (drawn
//      once, then nothing), what an idle WebGL page costs here;
//   4. moves on that screen (each tile swiped right, then back): CPU per frame
//      drawn (a change drawn only where it is, or whole) against the floor's
//      CPU per frame at 30 frames a second.
//   node bench/web/bench.mjs [SITE_DIR] [--loads N] [--seconds S] [--floor-site DIR] [--baseline DIR]
// (the compiled floor's folder: by default "floor" beside SITE_DIR; --baseline:
// another build of the game, say the one before a change, loaded in turn with
// the others and its still screen measured too, for before/after in one run;
// the floors are bare: one full-screen pass and one plain copy)
// Prints one line per figure with the game/floor ratio. Nothing passes or fails.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { openPhone, PHONE, siteDir, probe, tapElement, waitForScreen, startGame, openSevenByNineLevels, swipe } from "../../tests/browser/harness.mjs";
import { serve } from "../../web/serve.mjs";
import { childrenCpuMs, audioCpuMs } from "./cpu.mjs";
import { benchArgs } from "./args.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const { text, number } = benchArgs();
const loads = number("--loads", 5), seconds = number("--seconds", 10);
const floorSite = path.resolve(text("--floor-site") || path.join(siteDir(), "..", "floor"));
const hasCompiledFloor = fs.existsSync(path.join(floorSite, "floor.wasm"));
const baselineSite = text("--baseline") ? path.resolve(text("--baseline")) : null;
if (!hasCompiledFloor) console.log(`(no compiled floor in ${floorSite}: build the web preset; its lines are left out)`);

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const fmt = (x, d = 0) => x.toFixed(d);

const floorServer = await serve(here);
const compiledServer = hasCompiledFloor ? await serve(floorSite) : null;
const baselineServer = baselineSite ? await serve(baselineSite) : null;
const phone = await openPhone();
try {
  const { page } = phone;
  const baselinePhone = baselineServer ? { ...phone, url: baselineServer.url + "index.html?nosw" } : null;

  // A first visit: every load in a browser context of its own (no cache, no
  // service worker, no storage: a new player's browser; the browser itself,
  // its GPU process included, stays up between loads, as it would be). The
  // pages take turns in an order shuffled anew for every load (the same every
  // run), so none always comes after the same one, each after a settled pause.
  // Each load records its bytes on the wire to the first frame, when the
  // first frame was drawn and on the page, and the animation frames after it
  // (the page's requestAnimationFrame callbacks): the next one, and the
  // longest gap between two in the second after the first frame.
  const recordFrames = () => {
    const times = [];
    window.benchFrames = times;
    const raf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (cb) => raf((t) => {
      if (times[times.length - 1] !== t) times.push(t);
      cb(t);
    });
  };
  const visitInto = () => ({ first: [], shown: [], bytes: [], next: [], gap: [], marks: [] });
  const game = visitInto(), floor = visitInto(), compiled = visitInto(), baseline = visitInto();
  const visit = async (url, into, ctx = null) => {
    const own = !ctx;
    if (own) ctx = await phone.browser.newContext({ ...PHONE });
    await ctx.addInitScript(recordFrames);
    const p = await ctx.newPage();
    const c = await ctx.newCDPSession(p);
    await c.send("Network.enable");
    let bytes = 0, firstSeen = false;
    c.on("Network.loadingFinished", (e) => { if (!firstSeen) bytes += e.encodedDataLength; });
    await p.goto(url);
    await p.waitForFunction(() => (window.vulmekPage && window.vulmekPage.firstFrameAt) ||
      (window.floorPage && window.floorPage.firstFrameAt !== null), null, { timeout: 30000 });
    firstSeen = true;
    await p.waitForTimeout(1500);
    const r = await p.evaluate(() => {
      const v = window.vulmekPage || window.floorPage;
      return { first: v.firstFrameAt, shown: v.firstShownAt, marks: v.marks || {}, frames: window.benchFrames || [] };
    });
    into.first.push(r.first);
    if (r.shown) into.shown.push(r.shown);
    into.bytes.push(bytes);
    into.marks.push(r.marks);
    const after = r.frames.filter((t) => t > r.first && t < r.first + 1000);
    if (after.length) {
      into.next.push(after[0]);
      let gap = after[0] - r.first;
      for (let i = 1; i < after.length; i++) gap = Math.max(gap, after[i] - after[i - 1]);
      into.gap.push(gap);
    }
    await p.close();
    if (own) await ctx.close();
  };
  const settle = async () => {
    await page.goto("about:blank");
    await page.waitForTimeout(1500);
  };
  const gameUrl = phone.url.replace("?nosw", "");
  const pages = [
    [floor, () => visit(floorServer.url + "floor.html", floor)],
    ...(compiledServer ? [[compiled, () => visit(compiledServer.url + "index.html", compiled)]] : []),
    [game, () => visit(gameUrl, game)],
    ...(baselineServer ? [[baseline, () => visit(baselineServer.url + "index.html", baseline)]] : []),
  ];
  let seed = 16;
  const random = () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  };
  for (let i = 0; i < loads; i++) {
    const order = pages.map((p) => [random(), p]).sort((a, b) => a[0] - b[0]).map(([, p]) => p);
    for (const [, load] of order) {
      await settle();
      await load();
    }
  }
  const list = (xs) => xs.map((x) => fmt(x)).join(", ");
  const line = (what, g, f, name) => console.log(`${what} (median of ${loads}): game ${fmt(median(g))} ms, ${name} ` +
    `${fmt(median(f))} ms: ratio ${fmt(median(g) / median(f), 2)} (game ${list(g)}; ${name} ${list(f)})`);
  const gb = median(game.bytes), fb = median(floor.bytes);
  console.log(`first visits, each in a fresh browser context (no cache, no service worker), ${loads} of each page interleaved:`);
  console.log(`download to the first frame: game ${fmt(gb)} bytes (${fmt(gb / 1024)} KiB), bare WebGL page ${fmt(fb / 1024, 1)} KiB: ratio ${fmt(gb / fb, 1)}`);
  line("navigation to the first frame", game.first, floor.first, "bare WebGL page");
  if (game.shown.length) line("navigation to the first frame on the page", game.shown, floor.shown, "bare WebGL page");
  const steps = Object.keys(game.marks[0] || {})
    .map((k) => [k, median(game.marks.map((m) => m[k] ?? Infinity))])
    .sort((a, b) => a[1] - b[1]);
  if (steps.length) console.log(`  the game's start-up steps (median ms since navigation): ${steps.map(([k, v]) => `${k} ${fmt(v)}`).join(", ")}, first frame ${fmt(median(game.first))}`);
  for (const f of ["vulmek.js", "vulmek.wasm", "vulmek.data"]) {
    const size = (ext) => (fs.existsSync(path.join(siteDir(), f + ext)) ? fs.statSync(path.join(siteDir(), f + ext)).size : 0);
    console.log(`  ${f.padEnd(12)} ${fmt(size("") / 1024).padStart(5)} KiB, gzip ${fmt(size(".gz") / 1024).padStart(4)} KiB, brotli ${fmt(size(".br") / 1024).padStart(4)} KiB`);
  }
  if (compiledServer) {
    const cb = median(compiled.bytes);
    console.log(`download to the first frame against the compiled floor: game ${fmt(gb / 1024)} KiB, compiled floor ${fmt(cb / 1024, 1)} KiB: ratio ${fmt(gb / cb, 1)}`);
    line("navigation to the first frame against the compiled floor", game.first, compiled.first, "compiled floor");
    if (game.shown.length) line("navigation to the first frame on the page against the compiled floor", game.shown, compiled.shown, "compiled floor");
    if (game.next.length && compiled.next.length)
      line("navigation to the next animation frame against the compiled floor", game.next, compiled.next, "compiled floor");
    for (const f of ["floor.js", "floor.wasm"]) {
      const size = (ext) => (fs.existsSync(path.join(floorSite, f + ext)) ? fs.statSync(path.join(floorSite, f + ext)).size : 0);
      console.log(`  ${f.padEnd(12)} ${fmt(size("") / 1024).padStart(5)} KiB, gzip ${fmt(size(".gz") / 1024).padStart(4)} KiB, brotli ${fmt(size(".br") / 1024).padStart(4)} KiB`);
    }
  }
  if (game.gap.length)
    console.log(`  the longest wait between animation frames in the second after the first (median): game ${fmt(median(game.gap))} ms ` +
      `(${list(game.gap)}), bare WebGL page ${fmt(median(floor.gap))} ms` +
      (compiled.gap.length ? `, compiled floor ${fmt(median(compiled.gap))} ms` : ""));
  if (baselineServer) {
    console.log(`baseline build ${baselineSite}: download ${fmt(median(baseline.bytes))} bytes (${fmt(median(baseline.bytes) / 1024)} KiB); ` +
      `first frame ${fmt(median(baseline.first))} ms (${list(baseline.first)}): this build / baseline ${fmt(median(game.first) / median(baseline.first), 2)}` +
      (baseline.shown.length ? `; on the page ${fmt(median(baseline.shown))} ms: this build / baseline ${fmt(median(game.shown) / median(baseline.shown), 2)}` : "") +
      (baseline.next.length ? `; next animation frame ${fmt(median(baseline.next))} ms, longest wait ${fmt(median(baseline.gap))} ms` : "") +
      (compiledServer ? `; against the compiled floor ${fmt(median(baseline.first) / median(compiled.first), 2)}` : ""));
  }

  // A repeat visit: one browser context, the game's service worker installed
  // by a first load and the page loaded again, its files from the worker's
  // copy; the compiled floor (no worker) loaded again from the HTTP cache.
  {
    const again = { game: visitInto(), compiled: visitInto() };
    const ctx = await phone.browser.newContext({ ...PHONE });
    const p = await ctx.newPage();
    await p.goto(gameUrl);
    await p.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, null, { timeout: 20000 })
      .catch(() => {});
    await p.waitForTimeout(3000);  // the worker's copy made
    await p.close();
    const cctx = compiledServer ? await phone.browser.newContext({ ...PHONE }) : null;
    if (cctx) await visit(compiledServer.url + "index.html", visitInto(), cctx);
    for (let i = 0; i < loads; i++) {
      await settle();
      await visit(gameUrl, again.game, ctx);
      if (cctx) {
        await settle();
        await visit(compiledServer.url + "index.html", again.compiled, cctx);
      }
    }
    console.log(`repeat visits, the service worker warm (${loads}): first frame ${fmt(median(again.game.first))} ms (${list(again.game.first)}), ` +
      `${fmt(median(again.game.bytes) / 1024, 1)} KiB on the wire; next animation frame ${fmt(median(again.game.next))} ms` +
      (cctx ? `; the compiled floor from the HTTP cache ${fmt(median(again.compiled.first))} ms (${list(again.compiled.first)}): ratio ` +
        `${fmt(median(again.game.first) / median(again.compiled.first), 2)}` : ""));
    await ctx.close();
    if (cctx) await cctx.close();
  }

  // A still 7 x 9 play screen: its set opened, its busiest level, the tutorial put away.
  const openStillScreen = async (ph) => {
    await startGame(ph);
    await openSevenByNineLevels(ph);
    await tapElement(ph, "handler", "Level3");
    await waitForScreen(ph, "NotEasyGrid");
    await page.waitForTimeout(4000);
    for (let i = 0; i < 4 && (await probe(ph, "handler", "Oktuto")).elements.length; i++) {
      await tapElement(ph, "handler", "Oktuto");
      await page.waitForTimeout(600);
    }
    await page.waitForTimeout(3000);
  };
  let audioShare = 0;
  const measure = async () => {
    const c0 = childrenCpuMs(), a0 = audioCpuMs(), t0 = Date.now();
    await page.waitForTimeout(seconds * 1000);
    const c1 = childrenCpuMs(), a1 = audioCpuMs(), t1 = Date.now();
    audioShare = (a1 - a0) / (t1 - t0);
    return (c1 - c0) / (t1 - t0);
  };
  if (baselinePhone) {
    await openStillScreen(baselinePhone);
    const baselineShare = await measure();
    console.log(`still 7 x 9 play screen of the baseline build, ${seconds} s: ${fmt(baselineShare * 100, 1)} % of one core ` +
      `(${fmt(audioShare * 100, 1)} % of it the sound output)`);
  }
  await openStillScreen(phone);
  const p0 = await probe(phone);
  const gameShare = await measure();
  const gameAudio = audioShare;
  const p1 = await probe(phone);
  // Moves: every tile swiped right and back, the slides and the counters drawn.
  const tiles = (await probe(phone, "tag", "case")).elements.slice(0, 8);
  const m0 = await probe(phone), mc0 = childrenCpuMs(), mt0 = Date.now();
  for (const tile of tiles) {
    for (const dx of [45, -45]) {
      const now = (await probe(phone, "name", tile.name)).elements[0] || tile;
      await swipe(phone, { x: now.x, y: now.y }, { x: now.x + dx, y: now.y + 2 });
      await page.waitForTimeout(400);
    }
  }
  const mc1 = childrenCpuMs(), mt1 = Date.now(), m1 = await probe(phone);
  const moveWhole = m1.fullFrames - m0.fullFrames, movePart = (m1.partialFrames ?? 0) - (m0.partialFrames ?? 0);
  const moveDrawn = Math.max(1, moveWhole + movePart + (m1.ambientFrames - m0.ambientFrames));
  await page.goto(floorServer.url + "floor.html");
  await page.waitForTimeout(2000);
  const floorShare = await measure();
  // The floor drawn once, then nothing: what a WebGL page at rest costs (after
  // the previous page's teardown has settled).
  await page.goto(floorServer.url + "floor.html?still");
  await page.waitForTimeout(4000);
  const idleShare = await measure();
  console.log(`still 7 x 9 play screen, ${seconds} s: game ${fmt(gameShare * 100, 1)} % of one core ` +
    `(${p1.frame - p0.frame} ticks, ${p1.fullFrames - p0.fullFrames} whole and ${p1.ambientFrames - p0.ambientFrames} cheap frames drawn, ` +
    `${fmt(gameAudio * 100, 1)} % of it the sound output), ` +
    `floor redrawing ${fmt(floorShare * 100, 1)} %: ratio ${fmt(gameShare / floorShare, 3)}; ` +
    `floor at rest ${fmt(idleShare * 100, 1)} %`);
  const gameMoveMs = (mc1 - mc0) / moveDrawn, floorFrameMs = (floorShare * 1000) / 30;
  console.log(`moves on it (${tiles.length} tiles swiped right and back, ${fmt((mt1 - mt0) / 1000, 1)} s): game ` +
    `${fmt(gameMoveMs, 1)} ms CPU per frame drawn (${moveWhole} whole, ${movePart} in part), floor ` +
    `${fmt(floorFrameMs, 1)} ms per frame: ratio ${fmt(gameMoveMs / floorFrameMs, 2)}`);
} finally {
  await phone.close();
  await floorServer.close();
  if (compiledServer) await compiledServer.close();
  if (baselineServer) await baselineServer.close();
}
