// A small static server for the web build: serves one folder only, on
// 127.0.0.1 unless asked for another address, with the types browsers need
// (application/wasm for streaming compilation) and no caching by the browser
// itself (the service worker keeps the offline copy).
//   node web/serve.mjs SITE_DIR [--port 8000] [--host 127.0.0.1]
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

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
    const headers = {
      "Content-Type": TYPES[path.extname(real)] || "application/octet-stream",
      "Cache-Control": "no-cache",
      "Content-Length": fs.statSync(real).size,
    };
    res.writeHead(200, headers);
    if (req.method === "HEAD") {
      res.end();
      return;
    }
    fs.createReadStream(real).pipe(res);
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
