// Figures for the performance report (not a test: nothing here passes or fails):
//   node tests/browser/perf.mjs [SITE_DIR]
// 1. download size of the build, raw and gzip-compressed;
// 2. time from navigation to the first drawn frame in headless chromium (median of five loads);
// 3. engine frame times (CPU, in the page) on the home screen and during the
//    busiest play screen there is: the 7 x 9 board's appearance and swipes.
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { openPhone, startGame, siteDir, probe, tapElement, waitForScreen, element, swipe, openSevenByNineLevels } from "./harness.mjs";

if (process.argv[2]) process.env.VULMEK_WEB_SITE = path.resolve(process.argv[2]);
const site = siteDir();

const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;
let raw = 0, gz = 0;
console.log("download (the files the page fetches):");
for (const f of ["index.html", "vulmek.js", "vulmek.wasm", "vulmek.data"]) {
  const b = fs.readFileSync(path.join(site, f));
  const g = zlib.gzipSync(b, { level: 9 }).length;
  raw += b.length;
  gz += g;
  console.log(`  ${f.padEnd(14)} ${kb(b.length).padStart(10)}  gzip ${kb(g).padStart(9)}`);
}
console.log(`  ${"total".padEnd(14)} ${kb(raw).padStart(10)}  gzip ${kb(gz).padStart(9)} (${(gz / 1048576).toFixed(2)} MiB)`);

function stats(list) {
  const s = [...list].sort((a, b) => a - b);
  const pick = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
  const mean = s.reduce((a, b) => a + b, 0) / Math.max(1, s.length);
  return `n=${s.length} mean ${mean.toFixed(2)} ms, median ${pick(0.5).toFixed(2)}, p95 ${pick(0.95).toFixed(2)}, max ${s[s.length - 1].toFixed(2)}`;
}

const phone = await openPhone();
try {
  const firsts = [];
  for (let i = 0; i < 5; i++) firsts.push((await startGame(phone)).firstFrameMs);
  firsts.sort((a, b) => a - b);
  console.log(`navigation to first frame: median ${firsts[2].toFixed(0)} ms (of ${firsts.map((x) => x.toFixed(0)).join(", ")})`);

  await phone.page.waitForTimeout(4000);
  const f0 = (await probe(phone)).frame;
  const t0 = Date.now();
  await phone.page.waitForTimeout(4000);
  const p = await probe(phone);
  console.log(`home screen: ${((p.frame - f0) / ((Date.now() - t0) / 1000)).toFixed(1)} frames/s; frame ${stats(p.frameTimes)}`);

  // Open the 7 x 9 set's levels, then its busiest level.
  await openSevenByNineLevels(phone);
  const levels = JSON.parse(fs.readFileSync(path.join(siteDir(), "..", "..", "..", "leveldata", "LevelBuildHard.json"), "utf8")).levels;
  const busiest = levels.reduce((a, b) => (b.LevelChosen.filter(Boolean).length > a.LevelChosen.filter(Boolean).length ? b : a));
  await tapElement(phone, "handler", busiest.name);
  await waitForScreen(phone, "NotEasyGrid");
  await phone.page.waitForTimeout(3800);  // 120 frames: the appearance of every element
  console.log(`7 x 9 board, ${busiest.name} (${busiest.LevelChosen.filter(Boolean).length} tiles and circles), appearing: frame ${stats((await probe(phone)).frameTimes)}`);
  for (let i = 0; i < 4 && (await probe(phone, "handler", "Oktuto")).elements.length; i++) {
    await tapElement(phone, "handler", "Oktuto");
    await phone.page.waitForTimeout(600);
  }
  const tiles = (await probe(phone, "tag", "case")).elements;
  for (let i = 0; i < 8 && tiles.length; i++) {
    const tile = await element(phone, "name", tiles[i % tiles.length].name).catch(() => null);
    if (!tile) continue;
    const d = [[45, 0], [0, 45], [-45, 0], [0, -45]][i % 4];
    await swipe(phone, { x: tile.x, y: tile.y }, { x: tile.x + d[0], y: tile.y + d[1] });
    await phone.page.waitForTimeout(350);
  }
  console.log(`7 x 9 board, swipes: frame ${stats((await probe(phone)).frameTimes)}`);
} finally {
  await phone.close();
}
