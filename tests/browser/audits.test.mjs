// Lighthouse's accessibility, best-practice and SEO audits of the page, on
// its mobile preset in Debian's chromium: every audit that counts passes.
// (Its performance figures are the benchmark's: bench/web/lighthouse.mjs.)
import { test } from "node:test";
import assert from "node:assert/strict";
import lighthouse from "lighthouse";
import * as chromeLauncher from "chrome-launcher";
import { chromiumPath, siteDir } from "./harness.mjs";
import { serve } from "../../web/serve.mjs";

test("the page passes Lighthouse's accessibility, best-practice and SEO audits", async (t) => {
  const server = await serve(siteDir());
  const flags = ["--headless=new"];
  if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
  const browser = await chromeLauncher.launch({ chromePath: process.env.CHROME_PATH || chromiumPath(), chromeFlags: flags });
  t.after(async () => {
    await browser.kill();
    await server.close();
  });
  const categories = ["accessibility", "best-practices", "seo"];
  const { lhr } = await lighthouse(server.url + "index.html", { port: browser.port, output: "json", logLevel: "error",
    onlyCategories: categories });
  for (const c of categories) {
    await t.test(c, () => {
      const failing = lhr.categories[c].auditRefs
        .filter((a) => a.weight > 0 && lhr.audits[a.id].score !== null && lhr.audits[a.id].score < 1)
        .map((a) => `${a.id}: ${lhr.audits[a.id].title}`);
      assert.deepEqual(failing, []);
      assert.equal(lhr.categories[c].score, 1);
    });
  }
});
