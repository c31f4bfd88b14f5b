// A small static server for the web build: serves one folder only, on
// 127.0.0.1 unless asked for another address, with the types browsers need
// (application/wasm for streaming compilation), compressed (brotli or gzip,
// as the browser accepts: the build's FILE.br / FILE.gz, else gzip made once
// and kept in memory) and with no caching by the browser itself (the
// service worker keeps the offline copy).
//   node web/serve.mjs SITE_DIR [--port 8000] [--host 127.0.0.1]
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".json": "application/json",
  ".png": "image/png",
  ".txt": "text/plain; charset=utf-8",
};

// Types worth compressing (pictures are compressed already).
const COMPRESSIBLE = new Set([".html", ".js", ".mjs", ".wasm", ".data", ".webmanifest", ".json", ".txt"]);

// Which encodings a request's Accept-Encoding allows ("br;q=0" refuses brotli).
function accepts(req, coding) {
  const header = String(req.headers["accept-encoding"] || "");
  return header.split(",").some((part) => {
    const [name, ...params] = part.trim().split(";");
    if (name.trim().toLowerCase() !== coding && name.trim() !== "*") return false;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    return !q || Number(q.slice(2)) > 0;
  });
}

// The body to send for `real` (a file in the served folder) and its encoding.
const memo = new Map();
function body(req, real, stat) {
  if (!COMPRESSIBLE.has(path.extname(real))) return { file: real, size: stat.size, encoding: null };
  for (const [coding, ext] of [["br", ".br"], ["gzip", ".gz"]]) {
    if (!accepts(req, coding)) continue;
    try {
      const s = fs.statSync(real + ext);
      if (s.isFile() && s.mtimeMs >= stat.mtimeMs) return { file: real + ext, size: s.size, encoding: coding };
    } catch {
      // not made by the build: try the next, or compress here
    }
  }
  if (!accepts(req, "gzip")) return { file: real, size: stat.size, encoding: null };
  const key = `${real}:${stat.mtimeMs}:${stat.size}`;
  let data = memo.get(real);
  if (!data || data.key !== key) {
    data = { key, bytes: zlib.gzipSync(fs.readFileSync(real), { level: 6 }) };
    memo.set(real, data);
  }
  return { bytes: data.bytes, size: data.bytes.length, encoding: "gzip" };
}

// Starts serving `root`; resolves to { server, port, url, close() }.
export function serve(root, { host = "127.0.0.1", port = 0, quiet = true } = {}) {
  const base = fs.realpathSync(root);
  const server = http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405).end();
      return;
    }
    if (rel.endsWith("/")) rel += "index.html";
    const file = path.resolve(base, "." + rel);
    // Nothing outside the served folder, links included.
    let real;
    try {
      real = fs.realpathSync(file);
    } catch {
      real = null;
    }
    if (!real || (real !== base && !real.startsWith(base + path.sep)) || !fs.statSync(real).isFile()) {
      res.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      if (!quiet) console.log(`404 ${rel}`);
      return;
    }
    const sent = body(req, real, fs.statSync(real));
    const headers = {
      "Content-Type": TYPES[path.extname(real)] || "application/octet-stream",
      "Cache-Control": "no-cache",
      "Content-Length": sent.size,
      "Vary": "Accept-Encoding",
    };
    if (sent.encoding) headers["Content-Encoding"] = sent.encoding;
    res.writeHead(200, headers);
    if (req.method === "HEAD") {
      res.end();
      return;
    }
    if (sent.bytes) res.end(sent.bytes);
    else fs.createReadStream(sent.file).pipe(res);
    if (!quiet) console.log(`200 ${rel}`);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => {
      const p = server.address().port;
      const shown = host.includes(":") ? `[${host}]` : host;
      resolve({ server, port: p, url: `http://${shown}:${p}/`, close: () => new Promise((r) => server.close(r)) });
    });
  });
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const args = process.argv.slice(2);
  const opt = (name, def) => {
    const i = args.indexOf(name);
    return i >= 0 && args[i + 1] ? args[i + 1] : def;
  };
  const root = args.find((a, i) => !a.startsWith("--") && !(i > 0 && args[i - 1].startsWith("--")));
  if (!root) {
    console.error("usage: node web/serve.mjs SITE_DIR [--port 8000] [--host 127.0.0.1]");
    process.exit(2);
  }
  const s = await serve(root, { host: opt("--host", "127.0.0.1"), port: Number(opt("--port", "8000")), quiet: false });
  console.log(`Vulmek is served on ${s.url} (Ctrl-C stops)`);
}
