// What every browser test needs: Debian's chromium through playwright-core,
// a phone-sized touch context, the web build served on 127.0.0.1 by the test
// itself, touches through the DevTools protocol, and the game's probe.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serve } from "../../web/serve.mjs";
import { decodePng } from "./png.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "../..");

// The built site: $VULMEK_WEB_SITE, else the web preset's folder.
export function siteDir() {
  const dir = process.env.VULMEK_WEB_SITE || path.join(root, "build/web/site");
  if (!fs.existsSync(path.join(dir, "vulmek.wasm")))
    throw new Error(`no web build in ${dir}: run "cmake --preset web && cmake --build --preset web" first`);
  return dir;
}

// chromium from $CHROMIUM, else the first of chromium, chromium-browser on PATH.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error("chromium not found: install Debian's chromium or set CHROMIUM");
}

export async function launch(extraArgs = []) {
  const args = ["--autoplay-policy=user-gesture-required", ...extraArgs];
  // Chromium's sandbox refuses to run as root; anywhere else it stays on.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args });
}

export const PHONE = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };

// One browser, one phone context and page, one server; everything a test needs, and close().
export async function openPhone({ args = [], context = {}, query = "?nosw" } = {}) {
  const server = await serve(siteDir());
  const browser = await launch(args);
  const ctx = await browser.newContext({ ...PHONE, ...context });
  const page = await ctx.newPage();
  const log = { console: [], errors: [] };
  page.on("console", (m) => log.console.push({ type: m.type(), text: m.text() }));
  page.on("pageerror", (e) => log.errors.push(String(e && e.stack ? e.stack : e)));
  const cdp = await ctx.newCDPSession(page);
  const url = server.url + "index.html" + query;
  const phone = {
    server, browser, ctx, page, cdp, log, url,
    async close() {
      await browser.close().catch(() => {});
      await server.close();
    },
  };
  return phone;
}

// Console errors, ignoring the GPU's own performance chatter.
export function consoleErrors(log) {
  return log.console.filter((m) => m.type === "error").map((m) => m.text).concat(log.errors);
}

// Loads the page and waits for the first drawn frame and then the home screen.
export async function startGame(phone, { home = "Accueil", timeout = 30000 } = {}) {
  const t0 = Date.now();
  await phone.page.goto(phone.url);
  await phone.page.waitForFunction(() => window.vulmekPage && window.vulmekPage.firstFrameAt, null, { timeout });
  const firstFrameMs = await phone.page.evaluate(() => window.vulmekPage.firstFrameAt);
  if (home) await waitForScreen(phone, home, timeout);
  return { firstFrameMs, wallMs: Date.now() - t0 };
}

// The 7 x 9 set's level selection, unlocked (its score set) and opened from the home screen.
export async function openSevenByNineLevels(phone) {
  await phone.page.evaluate(() => {
    const s = JSON.parse(localStorage.getItem("vulmek:settings"));
    s.ints.Score2 = 100;
    localStorage.setItem("vulmek:settings", JSON.stringify(s));
  });
  await startGame(phone);
  for (const [h, screen] of [["GoToMode", "Mode"], ["GoToDifficulty", "Difficulty"], ["GoToNotEasy", "NotEasy"]]) {
    await tapElement(phone, "handler", h);
    await waitForScreen(phone, screen);
    await phone.page.waitForTimeout(600);
  }
}

export async function probe(phone, kind = "", value = "") {
  return phone.page.evaluate(([k, v]) => JSON.parse(Module.ccall("vulmek_web_probe", "string", ["string", "string"], [k, v])), [kind, value]);
}

export async function waitForScreen(phone, name, timeout = 15000) {
  await phone.page.waitForFunction((n) => {
    try {
      return JSON.parse(Module.ccall("vulmek_web_probe", "string", ["string", "string"], ["", ""])).screen === n;
    } catch {
      return false;
    }
  }, name, { timeout, polling: 50 });
}

// Polls `check` until it returns something true, or fails after `timeout` ms.
export async function waitFor(phone, what, check, timeout = 8000) {
  const end = Date.now() + timeout;
  for (;;) {
    const v = await check();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await phone.page.waitForTimeout(100);
  }
}

// The one visible element found by kind and value; fails the test when there is none.
export async function element(phone, kind, value) {
  const p = await probe(phone, kind, value);
  if (!p.elements || p.elements.length === 0) throw new Error(`no visible element with ${kind} "${value}" on screen ${p.screen}`);
  return p.elements[0];
}

const touch = (cdp, type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });

// A finger down and up at one place, as a player taps (two game frames apart).
export async function tap(phone, x, y) {
  await touch(phone.cdp, "touchStart", [{ x, y }]);
  await phone.page.waitForTimeout(80);
  await touch(phone.cdp, "touchEnd", []);
  await phone.page.waitForTimeout(80);
}

export async function tapElement(phone, kind, value) {
  const e = await element(phone, kind, value);
  await tap(phone, e.x, e.y);
  return e;
}

// A swipe from one point to another in `steps` moves over about `ms` milliseconds.
export async function swipe(phone, from, to, { steps = 6, ms = 180 } = {}) {
  await touch(phone.cdp, "touchStart", [{ x: from.x, y: from.y }]);
  for (let i = 1; i <= steps; i++) {
    await phone.page.waitForTimeout(ms / steps);
    const t = i / steps;
    await touch(phone.cdp, "touchMove", [{ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }]);
  }
  await phone.page.waitForTimeout(40);
  await touch(phone.cdp, "touchEnd", []);
  await phone.page.waitForTimeout(80);
}

export async function screenshot(phone) {
  return decodePng(await phone.page.screenshot());
}

// The game's saved settings as the page holds them in localStorage.
export async function savedSettings(phone) {
  return phone.page.evaluate(() => {
    const raw = localStorage.getItem("vulmek:settings");
    return raw === null ? null : JSON.parse(raw);
  });
}

// A value of the saved settings ({format, version, ints: {...}, floats: {...}}).
export function settingValue(settings, key) {
  if (!settings) return undefined;
  if (settings.ints && key in settings.ints) return settings.ints[key];
  if (settings.floats && key in settings.floats) return settings.floats[key];
  return undefined;
}

// The visible elements found by kind and value (maybe none).
export async function visibleElements(phone, kind, value) {
  return (await probe(phone, kind, value)).elements;
}

// Closes level 1's tutorial panel with its OK button (its two pages).
export async function closeTutorial(phone) {
  await waitFor(phone, "the tutorial's OK button", async () => (await visibleElements(phone, "handler", "Oktuto")).length);
  for (let i = 0; i < 4 && (await visibleElements(phone, "handler", "Oktuto")).length; i++) {
    await tapElement(phone, "handler", "Oktuto");
    await phone.page.waitForTimeout(700);
  }
}

// From the home screen into level 1 of the 6 x 6 set, by taps; `each` runs after every tap.
export async function intoLevelOne(phone, each = async () => {}) {
  for (const [handler, screen] of [["GoToMode", "Mode"], ["GoToDifficulty", "Difficulty"], ["GoToEasy", "Easy"],
                                   ["Level1", "EasyGrid"]]) {
    await waitFor(phone, `a button calling ${handler}`, async () => (await visibleElements(phone, "handler", handler)).length);
    await tapElement(phone, "handler", handler);
    await each();
    await waitForScreen(phone, screen);
  }
  await closeTutorial(phone);
}
