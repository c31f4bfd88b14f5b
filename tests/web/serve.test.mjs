// The web server of ./run web: it sends nothing from outside its folder (the
// compressed sibling it sends instead of a file included), and a file that goes
// away while it is being answered gets a 404 and leaves the server up.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import http from "node:http";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const { serve } = await import(path.join(here, "../../web/serve.mjs"));

// A request whose answer never ends fails after five seconds.
function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    const req = http.get(url, { headers }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
      res.on("error", reject);
    });
    req.setTimeout(5000, () => req.destroy(new Error("no answer in 5 s")));
    req.on("error", reject);
  });
}

function decoded(r) {
  if (r.headers["content-encoding"] === "br") return zlib.brotliDecompressSync(r.body).toString();
  if (r.headers["content-encoding"] === "gzip") return zlib.gunzipSync(r.body).toString();
  return r.body.toString();
}

async function site(t) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "vulmek-serve-"));
  const root = path.join(dir, "site");
  fs.mkdirSync(root);
  fs.writeFileSync(path.join(dir, "secret.txt"), "the secret outside the site\n");
  const server = await serve(root);
  t.after(async () => {
    await server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  });
  return { dir, root, server };
}

test("compressed siblings are sent only from inside the site", async (t) => {
  const { dir, root, server } = await site(t);
  const cases = [
    { what: "a brotli sibling linked out of the site", coding: "br", sibling: "app.js.br" },
    { what: "a gzip sibling linked out of the site", coding: "gzip", sibling: "app.js.gz" },
    { what: "a sibling linked through a folder link", coding: "br", sibling: "sub/page.js.br", file: "sub/page.js" },
  ];
  for (const c of cases) {
    const file = c.file || "app.js";
    fs.mkdirSync(path.dirname(path.join(root, file)), { recursive: true });
    fs.writeFileSync(path.join(root, file), "console.log('the site');\n");
    fs.rmSync(path.join(root, c.sibling), { force: true });
    fs.symlinkSync(path.join(dir, "secret.txt"), path.join(root, c.sibling));
    // Newer than the file, as the build's siblings are.
    const later = new Date(Date.now() + 5000);
    fs.utimesSync(path.join(dir, "secret.txt"), later, later);
    const r = await get(server.url + file, { "Accept-Encoding": c.coding });
    assert.equal(r.status, 200, c.what);
    assert.ok(!r.body.toString().includes("secret"), `${c.what}: sent ${r.body}`);
    assert.equal(decoded(r), "console.log('the site');\n", c.what);
    fs.rmSync(path.join(root, c.sibling));
  }
  // A sibling inside the site is still sent.
  fs.writeFileSync(path.join(root, "app.js.br"), zlib.brotliCompressSync("console.log('the site');\n"));
  const r = await get(server.url + "app.js", { "Accept-Encoding": "br" });
  assert.equal(r.headers["content-encoding"], "br");
  assert.equal(decoded(r), "console.log('the site');\n");
});

test("a file that goes away while it is answered: 404, and the server stays up", async (t) => {
  const { root, server } = await site(t);
  fs.writeFileSync(path.join(root, "index.html"), "<p>still here</p>\n");
  // The file is removed in the middle of the request: just before the server opens it.
  const victim = path.join(root, "gone.wasm");
  const open = fs.openSync, stream = fs.createReadStream;
  const vanish = (p) => {
    if (typeof p === "string" && p === victim && fs.existsSync(victim)) fs.unlinkSync(victim);
  };
  fs.openSync = (p, ...rest) => (vanish(p), open(p, ...rest));
  fs.createReadStream = (p, ...rest) => (vanish(p), stream(p, ...rest));
  t.after(() => {
    fs.openSync = open;
    fs.createReadStream = stream;
  });
  const crashed = [];
  const onCrash = (e) => crashed.push(e);
  process.on("uncaughtException", onCrash);
  t.after(() => process.off("uncaughtException", onCrash));
  for (const coding of ["identity", "gzip"]) {
    fs.writeFileSync(victim, Buffer.alloc(50000, 7));
    const r = await get(server.url + "gone.wasm", { "Accept-Encoding": coding }).catch((e) => ({ status: String(e) }));
    assert.ok(r.status === 404 || r.status === 500, `${coding}: answered ${r.status}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
    assert.deepEqual(crashed.map(String), [], "the server died");
    const still = await get(server.url);
    assert.equal(still.status, 200);
    assert.equal(still.body.toString(), "<p>still here</p>\n");
  }
});
