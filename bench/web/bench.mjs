// The web build against a bare WebGL page (floor.html), in Debian's chromium
// on a phone-sized touch page, one interleaved run:
//   1. the download: bytes over the wire to the first frame (compressed as served);
//   2. navigation to the first drawn frame (median of interleaved loads, no cache),
//      and to the task after the browser's next rendering step, when the frame
//      is on the page (a software GPU may still be drawing it after the first);
//      1 and 2 also against the floor program compiled like the game
//      (bench/floor, built by the web preset into <build>/floor, served by the
//      game's server, compressed alike);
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
// the others and its still screen measured too, for before/after in one run)
// Prints one line per figure with the game/floor ratio. Nothing passes or fails.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { openPhone, siteDir, probe, tapElement, waitForScreen, startGame, openSevenByNineLevels, swipe } from "../../tests/browser/harness.mjs";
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
  const { page, cdp } = phone;
  await cdp.send("Network.enable");
  await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
  let wire = 0;
  cdp.on("Network.loadingFinished", (e) => (wire += e.encodedDataLength));

  const game = { first: [], shown: [], bytes: [] }, floor = { first: [], shown: [], bytes: [] };
  const compiled = { first: [], shown: [], bytes: [] }, baseline = { first: [], shown: [], bytes: [] };
  const baselinePhone = baselineServer ? { ...phone, url: baselineServer.url + "index.html?nosw" } : null;
  // Each load starts on a settled browser, from a blank page: a software GPU
  // may still be drawing the page before's first frame, and a floor left
  // redrawing would slow the next load. The pages take turns in an order
  // shuffled anew for every load (the same every run), so none always comes
  // after the same one: whatever follows a floor redrawing starts slower.
  const settle = async () => {
    await page.goto("about:blank");
    await page.waitForTimeout(1500);
  };
  const gamePage = async (ph, into) => {
    into.first.push((await startGame(ph, { home: null })).firstFrameMs);
    // (An older page does not say: the line is left out.)
    await page.waitForFunction(() => window.vulmekPage.firstShownAt, null, { timeout: 5000 }).catch(() => {});
    const shown = await page.evaluate(() => window.vulmekPage.firstShownAt);
    if (shown) into.shown.push(shown);
    into.marks = (into.marks || []).concat([await page.evaluate(() => window.vulmekPage.marks || {})]);
  };
  const floorPage = async (url, into) => {
    await page.goto(url);
    await page.waitForFunction(() => window.floorPage && window.floorPage.firstShownAt !== null, null, { timeout: 15000 });
    into.first.push(await page.evaluate(() => window.floorPage.firstFrameAt));
    into.shown.push(await page.evaluate(() => window.floorPage.firstShownAt));
  };
  const pages = [
    [floor, () => floorPage(floorServer.url + "floor.html", floor)],
    ...(compiledServer ? [[compiled, () => floorPage(compiledServer.url + "index.html", compiled)]] : []),
    [game, () => gamePage(phone, game)],
    ...(baselinePhone ? [[baseline, () => gamePage(baselinePhone, baseline)]] : []),
  ];
  let seed = 16;
  const random = () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  };
  for (let i = 0; i < loads; i++) {
    const order = pages.map((p) => [random(), p]).sort((a, b) => a[0] - b[0]).map(([, p]) => p);
    for (const [into, load] of order) {
      await settle();
      wire = 0;
      await load();
      into.bytes.push(wire);
    }
  }
  const gb = median(game.bytes), fb = median(floor.bytes);
  console.log(`download to the first frame: game ${fmt(gb / 1024)} KiB, floor ${fmt(fb / 1024, 1)} KiB: ratio ${fmt(gb / fb, 1)}`);
  const gf = median(game.first), ff = median(floor.first);
  console.log(`navigation to the first frame (median of ${loads}): game ${fmt(gf)} ms, floor ${fmt(ff)} ms: ratio ${fmt(gf / ff, 2)}` +
    ` (game ${game.first.map((x) => fmt(x)).join(", ")}; floor ${floor.first.map((x) => fmt(x)).join(", ")})`);
  const gs = median(game.shown), fs_ = median(floor.shown);
  if (game.shown.length) console.log(`navigation to the first frame on the page (median of ${loads}): game ${fmt(gs)} ms, floor ${fmt(fs_)} ms: ratio ${fmt(gs / fs_, 2)}` +
    ` (game ${game.shown.map((x) => fmt(x)).join(", ")}; floor ${floor.shown.map((x) => fmt(x)).join(", ")})`);
  const steps = Object.keys(game.marks[0] || {})
    .map((k) => [k, median(game.marks.map((m) => m[k] ?? Infinity))])
    .sort((a, b) => a[1] - b[1]);
  if (steps.length) console.log(`  the game's start-up steps (median ms since navigation): ${steps.map(([k, v]) => `${k} ${fmt(v)}`).join(", ")}, first frame ${fmt(gf)}`);
  for (const f of ["vulmek.js", "vulmek.wasm", "vulmek.data"]) {
    const size = (ext) => (fs.existsSync(path.join(siteDir(), f + ext)) ? fs.statSync(path.join(siteDir(), f + ext)).size : 0);
    console.log(`  ${f.padEnd(12)} ${fmt(size("") / 1024).padStart(5)} KiB, gzip ${fmt(size(".gz") / 1024).padStart(4)} KiB, brotli ${fmt(size(".br") / 1024).padStart(4)} KiB`);
  }
  if (compiledServer) {
    const cb = median(compiled.bytes), cf = median(compiled.first), cs = median(compiled.shown);
    console.log(`download to the first frame against the compiled floor: game ${fmt(gb / 1024)} KiB, compiled floor ${fmt(cb / 1024, 1)} KiB: ratio ${fmt(gb / cb, 1)}`);
    console.log(`navigation to the first frame against the compiled floor (median of ${loads}): game ${fmt(gf)} ms, compiled floor ${fmt(cf)} ms: ratio ${fmt(gf / cf, 2)}` +
      ` (compiled floor ${compiled.first.map((x) => fmt(x)).join(", ")})`);
    if (game.shown.length) console.log(`navigation to the first frame on the page against the compiled floor (median of ${loads}): game ${fmt(gs)} ms, compiled floor ${fmt(cs)} ms: ratio ${fmt(gs / cs, 2)}` +
      ` (compiled floor ${compiled.shown.map((x) => fmt(x)).join(", ")})`);
    for (const f of ["floor.js", "floor.wasm"]) {
      const size = (ext) => (fs.existsSync(path.join(floorSite, f + ext)) ? fs.statSync(path.join(floorSite, f + ext)).size : 0);
      console.log(`  ${f.padEnd(12)} ${fmt(size("") / 1024).padStart(5)} KiB, gzip ${fmt(size(".gz") / 1024).padStart(4)} KiB, brotli ${fmt(size(".br") / 1024).padStart(4)} KiB`);
    }
  }

  if (baselinePhone) {
    const bb = median(baseline.bytes), bf = median(baseline.first), bs = median(baseline.shown);
    console.log(`baseline build ${baselineSite}: download ${fmt(bb / 1024)} KiB; navigation to the first frame (median of ${loads}) ` +
      `${fmt(bf)} ms (${baseline.first.map((x) => fmt(x)).join(", ")}): this build / baseline ${fmt(gf / bf, 2)}` +
      (baseline.shown.length ? `; on the page ${fmt(bs)} ms (${baseline.shown.map((x) => fmt(x)).join(", ")}): this build / baseline ${fmt(gs / bs, 2)}` : ""));
  }

  // A still 7 x 9 play screen: its set opened, its busiest level, the tutorial put away.
  await cdp.send("Network.setCacheDisabled", { cacheDisabled: false });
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
