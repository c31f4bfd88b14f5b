// Compresses the site's files once at build time, next to them (FILE.br with
// brotli, FILE.gz with gzip), so web/serve.mjs can hand a browser the smaller
// download at no cost per request. A file already compressed from its
// current contents is left alone.
//   node web/compress.mjs SITE_DIR
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

const COMPRESSED = [".html", ".js", ".mjs", ".wasm", ".data", ".webmanifest", ".json", ".txt"];

const site = process.argv[2];
if (!site) {
  console.error("usage: node web/compress.mjs SITE_DIR");
  process.exit(2);
}
for (const name of fs.readdirSync(site)) {
  const file = path.join(site, name);
  if (!COMPRESSED.includes(path.extname(name)) || !fs.statSync(file).isFile()) continue;
  const data = fs.readFileSync(file);
  const made = [
    [".br", () => zlib.brotliCompressSync(data, { params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length } })],
    [".gz", () => zlib.gzipSync(data, { level: 9 })],
  ];
  for (const [ext, compress] of made) {
    const out = file + ext;
    if (fs.existsSync(out) && fs.statSync(out).mtimeMs >= fs.statSync(file).mtimeMs) continue;
    const tmp = out + ".tmp";
    fs.writeFileSync(tmp, compress());
    fs.renameSync(tmp, out);
  }
}
