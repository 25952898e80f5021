// The flashing result banner in the page: one pass of the game and one present
// each display frame, each the banner's band alone, with no style or layout
// work on the page; and what the device shows once it ends (the screen after
// it, put in bands, then put whole again by high contrast, in sharp and in
// scan lines) is the canvas's own picture, pixel for pixel.
// Usage: node banner_test.js SITE_DIR   (CHROMIUM=path overrides the browser)
'use strict';

const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { find_on_path, start_server, stop_server, screen_log, assert, read_png, press } = require('./support');

// Twice the picture's size fits: sharp and scan lines show each picture pixel
// as a 2 x 2 block.
const viewport = { width: 1400, height: 1040 };

// Every band the page puts on the canvas, as the test's own record.
function record_puts() {
  window.banner_puts = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, dx, dy, x, y, w, h) {
    window.banner_puts.push(w === undefined ? image.width * image.height : w * h);
    return put.apply(this, arguments);
  };
}

async function page_counts(cdp, page) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  const m = (name) => metrics.find((x) => x.name === name).value;
  const p = await page.evaluate(() => ({ presents: poker_page.stats.presents, frames: window.frames_counted,
                                         puts: window.banner_puts.length }));
  return { layouts: m('LayoutCount'), styles: m('RecalcStyleCount'), ...p };
}

// The banner for two seconds, its frames counted by a frame callback of the test's own.
async function banner_frames(page, cdp, log) {
  let at = log.mark();
  await press(page, ['Space']);
  await log.wait_for_text('Start Game', at);
  at = log.mark();
  await press(page, ['Enter']);
  await log.wait_for('the bet screen', (t) => t.text.startsWith('Your money: $'), at);
  at = log.mark();
  await press(page, ['Digit1', 'Enter']);
  await log.wait_for('the cards', (t) => t.font === 3 && t.size === 2, at);
  at = log.mark();
  await press(page, ['Enter']);
  await log.wait_for('the banner', (t) => /^YOU (WIN|LOSE|TIE)!$/.test(t.text), at);
  await page.evaluate(() => {
    window.frames_counted = 0;
    const count = () => { window.frames_counted++; requestAnimationFrame(count); };
    requestAnimationFrame(count);
  });
  await new Promise((r) => setTimeout(r, 300));
  const before = await page_counts(cdp, page);
  await new Promise((r) => setTimeout(r, 2000));
  const after = await page_counts(cdp, page);
  const frames = after.frames - before.frames, presents = after.presents - before.presents;
  assert(frames > 30, `only ${frames} display frames in two seconds`);
  // The colour changes with every pass, so every pass presents.
  assert(presents >= frames * 0.9 - 2 && presents <= frames + 2,
         `${presents} presents in ${frames} display frames: not one pass a frame`);
  assert(after.layouts === before.layouts && after.styles === before.styles,
         `the page laid out ${after.layouts - before.layouts} and styled ${after.styles - before.styles} times ` +
         'during the banner');
  // The banner's line of text: well under the anchor's 640 x 40 band.
  const areas = await page.evaluate(([from, to]) => window.banner_puts.slice(from, to), [before.puts, after.puts]);
  const largest = Math.max(...areas);
  assert(areas.length === presents && largest <= 640 * 40,
         `${areas.length} puts for ${presents} presents, the largest ${largest} pixels`);
  return `${presents} presents in ${frames} frames, each at most ${largest} pixels, no layout or style`;
}

async function canvas_pixels(page) {
  return page.evaluate(() => {
    const c = document.getElementById('screen');
    const r = c.getBoundingClientRect();
    const d = c.getContext('2d').getImageData(0, 0, 640, 480).data;
    const rgb = new Array(640 * 480);
    for (let i = 0; i < rgb.length; i++) rgb[i] = (d[4 * i] << 16) | (d[4 * i + 1] << 8) | d[4 * i + 2];
    return { rgb, box: { x: r.x, y: r.y, w: r.width, h: r.height } };
  });
}

// The device's picture against the canvas: each picture pixel a 2 x 2 block,
// its lower row a quarter of its colour under scan lines. A busy machine may
// take a few frames to show the last band: what is checked is that it comes.
async function shown_is_canvas(page, what, lines) {
  let bad = 0, first = '';
  for (let attempt = 0; attempt < 5; attempt++) {
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const { rgb, box } = await canvas_pixels(page);
    assert(box.w === 1280 && box.h === 960, `${what}: not at twice the size: ${JSON.stringify(box)}`);
    const s = read_png(await page.screenshot({ clip: { x: box.x, y: box.y, width: box.w, height: box.h } }));
    bad = 0;
    for (let y = 0; y < 960; y++) {
      for (let x = 0; x < 1280; x++) {
        const want = rgb[(y >> 1) * 640 + (x >> 1)], got = s.rgb(x, y);
        let ok = got === want;
        if (lines && y % 2 === 1)
          ok = [16, 8, 0].every((k) => Math.abs(((got >> k) & 255) - ((want >> k) & 255) / 4) <= 2);
        if (!ok && bad++ === 0) first = `${x},${y} is ${got.toString(16)}, the canvas ${want.toString(16)}`;
      }
    }
    if (bad === 0) return;
    await new Promise((r) => setTimeout(r, 200));
  }
  assert(false, `${what}: ${bad} device pixels are not the canvas's picture (first ${first})`);
}

async function main() {
  const site = process.argv[2];
  assert(site && fs.existsSync(path.join(site, 'index.html')), 'usage: banner_test.js SITE_DIR (the built page)');
  const browser_path = process.env.CHROMIUM || find_on_path(['chromium', 'chromium-browser']);
  assert(browser_path, 'chromium not found on PATH');
  const server = await start_server(site);
  const browser = await chromium.launch({ executablePath: browser_path, args: ['--disable-gpu', '--no-first-run'] });
  try {
    const context = await browser.newContext({ viewport, deviceScaleFactor: 1 });
    await context.addInitScript(record_puts);
    const page = await context.newPage();
    const log = new screen_log();
    log.watch(page);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    await page.goto(`http://127.0.0.1:${server.port}/?trace=1`);
    await log.wait_for_text('Press any key...', 0);
    await page.waitForFunction(() => poker_page.titled && poker_page.stats.presents > 0);
    const figure = await banner_frames(page, cdp, log);

    // The in-game menu after the banner, put in bands over the table.
    const at = log.mark();
    await press(page, ['x']);
    await log.wait_for_text('Continue', at);
    await shown_is_canvas(page, 'the menu after the banner', false);
    await press(page, ['Shift+F3']);
    await page.waitForFunction(() => poker_page.high_contrast);
    await shown_is_canvas(page, 'the menu in high contrast', false);
    await press(page, ['F3', 'F3']);
    await page.waitForFunction(() => poker_page.look === 'scan_lines');
    await shown_is_canvas(page, 'the menu in high contrast under scan lines', true);
    log.check();
    console.log('banner: ' + figure + '; the screen after it shown as the canvas holds it');
    console.log('page banner test passed');
  } finally {
    await browser.close();
    await stop_server(server);
  }
}

main().catch((e) => {
  console.error('FAIL: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
