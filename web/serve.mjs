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

// True when `real` (a path with its links resolved) is `base` or inside it.
function inside(base, real) {
  return real === base || real.startsWith(base + path.sep);
}

// An open descriptor of the regular file `file` resolves to inside `base`, with its
// stat, or null (missing, outside, not a file). Read through the descriptor, the
// file is the one checked even if it is replaced or removed meanwhile.
function openInside(base, file) {
  let real;
  try {
    real = fs.realpathSync(file);
  } catch {
    return null;
  }
  if (!inside(base, real)) return null;
  let fd;
  try {
    fd = fs.openSync(real, "r");
    const stat = fs.fstatSync(fd);
    if (stat.isFile()) return { real, fd, stat };
  } catch {
    // gone between the two calls, or unreadable: as missing
  }
  if (fd !== undefined) fs.closeSync(fd);
  return null;
}

// The body to send for `opened` (a file in the served folder) and its encoding:
// the build's compressed sibling when it is as new and inside the folder too.
const memo = new Map();
function body(req, base, opened) {
  const { real, fd, stat } = opened;
  if (!COMPRESSIBLE.has(path.extname(real))) return { fd, size: stat.size, encoding: null };
  for (const [coding, ext] of [["br", ".br"], ["gzip", ".gz"]]) {
    if (!accepts(req, coding)) continue;
    const sibling = openInside(base, real + ext);
    if (!sibling) continue;  // not made by the build, or a link out of the folder: try the next
    if (sibling.stat.mtimeMs >= stat.mtimeMs) {
      fs.closeSync(fd);
      return { fd: sibling.fd, size: sibling.stat.size, encoding: coding };
    }
    fs.closeSync(sibling.fd);
  }
  if (!accepts(req, "gzip")) return { fd, size: stat.size, encoding: null };
  const key = `${real}:${stat.mtimeMs}:${stat.size}`;
  let data = memo.get(real);
  if (!data || data.key !== key) {
    try {
      data = { key, bytes: zlib.gzipSync(fs.readFileSync(fd), { level: 6 }) };
    } finally {
      fs.closeSync(fd);
    }
    memo.set(real, data);
  } else {
    fs.closeSync(fd);
  }
  return { bytes: data.bytes, size: data.bytes.length, encoding: "gzip" };
}

function notFound(res, rel, quiet) {
  res.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
  if (!quiet) console.log(`404 ${rel}`);
}

// Starts serving `root`; resolves to { server, port, url, close() }.
export function serve(root, { host = "127.0.0.1", port = 0, quiet = true } = {}) {
  const base = fs.realpathSync(root);
  const handle = (req, res) => {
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
    // Nothing outside the served folder, links included, compressed siblings too.
    const opened = openInside(base, path.resolve(base, "." + rel));
    if (!opened) {
      notFound(res, rel, quiet);
      return;
    }
    const sent = body(req, base, opened);
    const headers = {
      "Content-Type": TYPES[path.extname(opened.real)] || "application/octet-stream",
      "Cache-Control": "no-cache",
      "Content-Length": sent.size,
      "Vary": "Accept-Encoding",
    };
    if (sent.encoding) headers["Content-Encoding"] = sent.encoding;
    if (sent.bytes || req.method === "HEAD") {
      if (sent.fd !== undefined) fs.closeSync(sent.fd);
      res.writeHead(200, headers);
      res.end(req.method === "HEAD" ? undefined : sent.bytes);
    } else {
      res.writeHead(200, headers);
      const stream = fs.createReadStream(null, { fd: sent.fd, autoClose: true });
      // A read that fails midway (a disk fault) cuts the answer short; the server goes on.
      stream.on("error", () => res.destroy());
      stream.pipe(res);
    }
    if (!quiet) console.log(`200 ${rel}`);
  };
  const server = http.createServer((req, res) => {
    try {
      handle(req, res);
    } catch (e) {
      // A file that went away or turned unreadable while it was being answered.
      if (!res.headersSent) res.writeHead(e && e.code === "ENOENT" ? 404 : 500, { "Content-Type": "text/plain" });
      res.end();
      if (!quiet) console.log(`error ${req.url}: ${e && e.message}`);
    }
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
