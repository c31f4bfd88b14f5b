// Lighthouse (npm, pinned in tests/browser/package.json) on its mobile preset,
// in Debian's chromium ($CHROME_PATH, else the browser tests' chromium), and
// the longest main-thread task of the first 5 s after navigation (touch
// phone page, plain and at the preset's 4x CPU slowdown), one interleaved run:
//   - the build (SITE_DIR),
//   - the same build with its sound off (?noaudio: no Web Audio, nothing
//     synthesised), the yardstick for what sound may add,
//   - with --baseline DIR another build, say the one before a change.
//   node bench/web/lighthouse.mjs [SITE_DIR] [--baseline DIR] [--runs N]
// Prints medians over the runs, one line per page. Nothing passes or fails.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { serve } from "../../web/serve.mjs";
import { chromiumPath, launch, PHONE, siteDir } from "../../tests/browser/harness.mjs";
import { benchArgs } from "./args.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const modules = path.join(here, "../../tests/browser/node_modules");
if (!fs.existsSync(path.join(modules, "lighthouse"))) {
  console.log("(no lighthouse in tests/browser: run tests/browser/run once; the Lighthouse figures are left out)");
  process.exit(0);
}
const { default: lighthouse } = await import(path.join(modules, "lighthouse/core/index.js"));
const chromeLauncher = await import(path.join(modules, "chrome-launcher/dist/index.js"));

const { text, number } = benchArgs();
const runs = number("--runs", 3);
const baselineDir = text("--baseline") ? path.resolve(text("--baseline")) : null;
const chrome = process.env.CHROME_PATH || chromiumPath();

const servers = { build: await serve(siteDir()) };
if (baselineDir) servers.baseline = await serve(baselineDir);
const pages = [["build", servers.build.url + "index.html"], ["build, sound off", servers.build.url + "index.html?noaudio"]];
if (baselineDir) pages.push(["baseline", servers.baseline.url + "index.html"]);

const median = (xs) => {
  const known = xs.filter((x) => typeof x === "number");
  return known.length ? [...known].sort((a, b) => a - b)[Math.floor(known.length / 2)] : NaN;
};

async function lighthouseRun(url) {
  const flags = ["--headless=new"];
  if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
  const browser = await chromeLauncher.launch({ chromePath: chrome, chromeFlags: flags });
  try {
    const r = await lighthouse(url, { port: browser.port, output: "json", logLevel: "error",
      onlyCategories: ["performance", "accessibility", "best-practices", "seo"] });
    const lhr = r.lhr, score = (c) => Math.round(100 * (lhr.categories[c].score ?? 0));
    return {
      performance: score("performance"), accessibility: score("accessibility"),
      bestPractices: score("best-practices"), seo: score("seo"),
      tbt: lhr.audits["total-blocking-time"].numericValue,
      tti: lhr.audits.interactive.numericValue,
      failed: ["accessibility", "best-practices", "seo"].flatMap((c) => lhr.categories[c].auditRefs
        .filter((a) => a.weight > 0 && lhr.audits[a.id].score !== null && lhr.audits[a.id].score < 1).map((a) => a.id)),
    };
  } finally {
    await browser.kill();
    await new Promise((done) => setTimeout(done, 500));
  }
}

// The longest task the page's thread ran in the first 5 s (long-task entries:
// tasks over 50 ms; 0 means none was), with the CPU slowed `slowdown` times.
async function longestTask(url, slowdown) {
  const browser = await launch();
  try {
    const ctx = await browser.newContext(PHONE);
    const page = await ctx.newPage();
    const cdp = await ctx.newCDPSession(page);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: slowdown });
    await page.addInitScript(() => {
      window.longTasks = [];
      new PerformanceObserver((l) => l.getEntries().forEach((e) => window.longTasks.push(e.duration)))
        .observe({ type: "longtask", buffered: true });
    });
    await page.goto(url + (url.includes("?") ? "&" : "?") + "nosw");
    await page.waitForTimeout(5000);
    return await page.evaluate(() => Math.max(0, ...window.longTasks.filter((d) => d > 0)));
  } finally {
    await browser.close();
  }
}

const results = Object.fromEntries(pages.map(([name]) => [name, { lh: [], task: [], taskSlow: [] }]));
try {
  for (let i = 0; i < runs; i++) {
    // Every page in turn, in another order each run.
    const order = pages.map((p, k) => pages[(k + i) % pages.length]);
    for (const [name, url] of order) {
      const r = results[name];
      r.task.push(await longestTask(url, 1));
      r.taskSlow.push(await longestTask(url, 4));
      // Lantern now and then finds no largest paint and then gives no timings:
      // such a run is made again, twice at most.
      for (let attempt = 0; attempt < 3; attempt++) {
        try {
          const got = await lighthouseRun(url);
          if (got.tbt === undefined && attempt < 2) continue;
          r.lh.push(got);
          break;
        } catch (e) {
          console.log(`${name}: Lighthouse failed (${e.message || e})`);
        }
      }
    }
  }
} finally {
  for (const s of Object.values(servers)) await s.close();
}

console.log(`Lighthouse ${JSON.parse(fs.readFileSync(path.join(modules, "lighthouse/package.json"))).version}, mobile preset, ${runs} interleaved runs, medians; chromium ${chrome}`);
for (const [name] of pages) {
  const r = results[name], m = (k) => median(r.lh.map((x) => x[k]));
  const failed = [...new Set(r.lh.flatMap((x) => x.failed))];
  console.log(`${name.padEnd(18)} performance ${m("performance")}  accessibility ${m("accessibility")}  ` +
    `best practices ${m("bestPractices")}  SEO ${m("seo")}  TBT ${m("tbt").toFixed(0)} ms  TTI ${m("tti").toFixed(0)} ms  ` +
    `longest task in the first 5 s ${median(r.task).toFixed(0)} ms (4x slowdown ${median(r.taskSlow).toFixed(0)} ms)` +
    (failed.length ? `  failing audits: ${failed.join(", ")}` : ""));
}
const tbt = (n) => median(results[n].lh.map((x) => x.tbt));
console.log(`TBT of the build against the same build with its sound off: ${(tbt("build") / Math.max(1, tbt("build, sound off"))).toFixed(2)} x`);
