// The page loads on a phone and shows the home screen, drawn by WebGL at the
// phone's pixel density, and the page itself never scrolls or zooms.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openPhone, startGame, probe, element, screenshot, tap, swipe, consoleErrors, waitForScreen } from "./harness.mjs";
import { shareNear, meanColour } from "./png.mjs";

test("the home screen on a phone", async (t) => {
  const phone = await openPhone();
  t.after(() => phone.close());
  const { firstFrameMs } = await startGame(phone);
  t.diagnostic(`first frame ${Math.round(firstFrameMs)} ms after navigation`);
  await phone.page.waitForTimeout(1500);  // the start-of-screen sweep settles

  await t.test("canvas at two device pixels per CSS pixel, render resolution native / 1.4", async () => {
    const size = await phone.page.evaluate(() => {
      const c = document.getElementById("canvas");
      return [c.width, c.height, c.clientWidth, c.clientHeight];
    });
    assert.deepEqual(size, [780, 1688, 390, 844]);
    const p = await probe(phone);
    assert.deepEqual(p.native, [780, 1688]);
    assert.deepEqual(p.screenSize, [Math.trunc(780 / 1.4), Math.trunc(1688 / 1.4)]);
    assert.equal(p.screen, "Accueil");
  });

  await t.test("the picture shows the title, the play button and the score", async () => {
    const img = await screenshot(phone);
    assert.equal(img.width, 780);
    assert.equal(img.height, 1688);
    const play = await element(phone, "text", "PLAY");
    // Screenshot pixels are CSS pixels x 2. The button's middle band is its blue
    // (2A63B8, lit a little by the tube); the white label sits in it.
    const bx = (play.x - play.w * 0.45) * 2, by = (play.y - play.h * 0.4) * 2;
    const blue = shareNear(img, bx, by, play.w * 0.9 * 2, play.h * 0.8 * 2, [0x2a, 0x63, 0xb8], 45);
    assert.ok(blue > 0.4, `play button: ${(blue * 100).toFixed(0)} % of its pixels are its blue`);
    const white = shareNear(img, bx, by, play.w * 0.9 * 2, play.h * 0.8 * 2, [255, 255, 255], 40);
    assert.ok(white > 0.03, `play button label: ${(white * 100).toFixed(1)} % white pixels`);
    // The title in yellow (FAD15B) in the upper part of the screen.
    const yellow = shareNear(img, 0, img.height * 0.1, img.width, img.height * 0.2, [0xfa, 0xd1, 0x5b], 50);
    assert.ok(yellow > 0.03, `title: ${(yellow * 100).toFixed(1)} % yellow pixels`);
    // The background is the dark screen colour, not black (not an empty canvas) and not white.
    const bg = meanColour(img, img.width * 0.05, img.height * 0.5, img.width * 0.08, img.height * 0.1);
    assert.ok(bg[2] > 20 && bg[2] < 90, `background ${bg.map(Math.round)}`);
  });

  await t.test("touches are the game's: no scrolling, no zoom, no emulated mouse events", async () => {
    await phone.page.evaluate(() => {
      window.__mouse = 0;
      for (const type of ["mousedown", "mouseup", "click"]) window.addEventListener(type, () => window.__mouse++, true);
    });
    // A swipe over an empty part of the screen, then a double tap.
    await swipe(phone, { x: 60, y: 700 }, { x: 60, y: 150 });
    await tap(phone, 40, 800);
    await tap(phone, 40, 800);
    await phone.page.waitForTimeout(300);
    const after = await phone.page.evaluate(() => ({
      mouse: window.__mouse, scrollY: window.scrollY, scrollX: window.scrollX,
      zoom: window.visualViewport ? window.visualViewport.scale : 1,
    }));
    assert.deepEqual(after, { mouse: 0, scrollY: 0, scrollX: 0, zoom: 1 });
    assert.equal((await probe(phone)).screen, "Accueil");
  });

  await t.test("the first finger down is the pointer; a second finger is ignored", async () => {
    const play = await element(phone, "text", "PLAY");
    const send = (type, points) => phone.cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
    const pause = () => phone.page.waitForTimeout(100);
    // First finger on empty ground, a second one on the play button: nothing happens.
    const empty = { x: 40, y: 800, id: 1 }, onPlay = { x: play.x, y: play.y, id: 2 };
    await send("touchStart", [empty]); await pause();
    await send("touchStart", [empty, onPlay]); await pause();
    await send("touchEnd", [empty]); await pause();
    await send("touchEnd", []); await phone.page.waitForTimeout(500);
    assert.equal((await probe(phone)).screen, "Accueil");
    // First finger on the play button, a second one elsewhere lifting first: the tap is the first finger's.
    await send("touchStart", [onPlay]); await pause();
    await send("touchStart", [onPlay, empty]); await pause();
    await send("touchEnd", [onPlay]); await pause();
    await send("touchEnd", []);
    await waitForScreen(phone, "Mode");
    await phone.page.keyboard.press("Escape");
    await waitForScreen(phone, "Accueil");
  });

  await t.test("no errors on the console", () => {
    assert.deepEqual(consoleErrors(phone.log), []);
  });
});

test("a landscape desktop window letterboxes the portrait picture, and the mouse plays", async (t) => {
  const phone = await openPhone({ context: { viewport: { width: 900, height: 500 }, isMobile: false, deviceScaleFactor: 1 } });
  t.after(() => phone.close());
  await startGame(phone);
  await phone.page.waitForTimeout(1200);
  const img = await screenshot(phone);
  const play = await element(phone, "text", "PLAY");
  // Left and right of the picture is the bezel, darker than the screen's background.
  const side = meanColour(img, 5, 200, 40, 100);
  const middle = meanColour(img, img.width / 2 - 20, img.height * 0.85, 40, 20);
  assert.ok(side[2] + 10 < middle[2], `bezel ${side.map(Math.round)} vs screen ${middle.map(Math.round)}`);
  // The play button is in the middle and narrower than the window by far.
  assert.ok(Math.abs(play.x - 450) < 5, `play button centre x ${play.x}`);
  assert.ok(play.w < 200, `play button width ${play.w}`);
  // A desktop browser: the mouse is the pointer, through the same letterbox.
  await phone.page.mouse.click(play.x, play.y);
  await waitForScreen(phone, "Mode");
});
