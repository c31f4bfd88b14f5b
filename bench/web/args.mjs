// The web benchmarks' command line: SITE_DIR (the built site to measure,
// made the harness's site) and --name VALUE options.
import path from "node:path";
import { siteDir } from "../../tests/browser/harness.mjs";

export function benchArgs() {
  const args = process.argv.slice(2);
  const text = (name) => (args.indexOf(name) >= 0 ? args[args.indexOf(name) + 1] ?? null : null);
  const number = (name, def) => {
    const v = text(name);
    return v ? Number(v) : def;
  };
  const site = args.find((a, i) => !a.startsWith("--") && !(i > 0 && args[i - 1].startsWith("--")));
  if (site) process.env.VULMEK_WEB_SITE = path.resolve(site);
  siteDir();
  return { text, number };
}
