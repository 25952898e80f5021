// The page's looks in headless Chromium, each screenshot of the title checked
// against the headless runner's picture of it (docs/title.png): sharp is that
// picture pixel for pixel at twice the size, smooth fills the room at 4:3,
// scan lines are the sharp picture with every other row of device pixels
// dark. F3 and the key bar's Look key go round them without the game seeing a
// key, and the look chosen is there again after a reload.
// Usage: node looks_test.js SITE_DIR   (CHROMIUM=path overrides the browser)
'use strict';

const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { find_on_path, start_server, stop_server, screen_log, assert, read_png } = require('./support');

const reference = read_png(fs.readFileSync(path.join(__dirname, '..', '..', 'docs', 'title.png')));
const viewport = { width: 1400, height: 1040 };

async function canvas_box(page) {
  return page.evaluate(() => {
    const c = document.getElementById('screen');
    const r = c.getBoundingClientRect();
    const help = document.getElementById('help').getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height, rendering: getComputedStyle(c).imageRendering,
             help_h: help.height, look: poker_page.look, keys: poker_page.keys.length };
  });
}

async function shot(page, box) {
  return read_png(await page.screenshot({ clip: { x: box.x, y: box.y, width: box.w, height: box.h } }));
}

function channels(c) { return [(c >> 16) & 255, (c >> 8) & 255, c & 255]; }

// Sharp at twice the size: every 2 x 2 block is the reference's pixel.
async function check_sharp(page, what) {
  const box = await canvas_box(page);
  assert(box.w === 1280 && box.h === 960 && box.rendering === 'pixelated',
         what + ': not sharp at twice the size: ' + JSON.stringify(box));
  const s = await shot(page, box);
  let bad = 0, first = '';
  for (let y = 0; y < 960; y++) {
    for (let x = 0; x < 1280; x++) {
      const want = reference.rgb(x >> 1, y >> 1);
      if (s.rgb(x, y) !== want && bad++ === 0) first = `${x},${y} is ${s.rgb(x, y).toString(16)}, wanted ${want.toString(16)}`;
    }
  }
  assert(bad === 0, `${what}: ${bad} pixels differ from the headless picture (first ${first})`);
}

// Scan lines at twice the size: even rows the reference's pixels, odd rows a
// quarter of them (within rounding).
async function check_scan_lines(page, what) {
  const box = await canvas_box(page);
  assert(box.w === 1280 && box.h === 960 && box.rendering === 'pixelated',
         what + ': scan lines not at twice the size: ' + JSON.stringify(box));
  const s = await shot(page, box);
  let bad = 0, first = '', lit = 0;
  for (let y = 0; y < 960; y++) {
    for (let x = 0; x < 1280; x++) {
      const want = reference.rgb(x >> 1, y >> 1), got = s.rgb(x, y);
      let ok;
      if (y % 2 === 0) {
        ok = got === want;
      } else {
        const g = channels(got), w = channels(want);
        ok = g.every((v, i) => Math.abs(v - w[i] / 4) <= 2);
        if (want === 0xffffff) lit++;
      }
      if (!ok && bad++ === 0) first = `${x},${y} is ${got.toString(16)} over ${want.toString(16)}`;
    }
  }
  assert(lit > 10000, what + ': the card is not under the lines');
  assert(bad === 0, `${what}: ${bad} pixels are not the picture with dark lines between its rows (first ${first})`);
}

// Smooth: the largest 4:3 picture in the room above the help line, blended,
// that leaves the Keys button in the corner uncovered (centred, so a margin
// as wide as the button on both sides); the title's white card (277, 157,
// 86 x 161 in the reference) where that scale puts it.
async function check_smooth(page, what) {
  const box = await canvas_box(page);
  const corner = await page.evaluate(() => {
    const r = document.getElementById('keybar-show').getBoundingClientRect();
    return { right: r.right, bottom: r.bottom };
  });
  const room_w = viewport.width, room_h = viewport.height - box.help_h;
  const fill = (w, h) => Math.min(h, w * 3 / 4);
  const want_h = Math.max(fill(room_w - 2 * corner.right, room_h), fill(room_w, room_h - 2 * corner.bottom));
  const want_w = want_h * 4 / 3;
  assert(Math.abs(box.w - want_w) <= 1 && Math.abs(box.h - want_h) <= 1 && box.rendering === 'auto',
         `${what}: not the ${want_w}x${want_h} fill: ${JSON.stringify(box)}`);
  const s = await shot(page, { x: Math.ceil(box.x), y: Math.ceil(box.y),
                                w: Math.floor(box.w) - 1, h: Math.floor(box.h) - 1 });
  let left = s.width, right = -1, top = s.height, bottom = -1;
  for (let y = 0; y < s.height; y++) {
    for (let x = 0; x < s.width; x++) {
      const [r, g, b] = channels(s.rgb(x, y));
      if (r > 128 && g > 128 && b > 128) {
        left = Math.min(left, x); right = Math.max(right, x);
        top = Math.min(top, y); bottom = Math.max(bottom, y);
      }
    }
  }
  const f = box.w / 640, near = (a, b) => Math.abs(a - b) <= 2;
  assert(near(left, 277 * f) && near(top, 157 * f) && near(right + 1, (277 + 86) * f) &&
         near(bottom + 1, (157 + 161) * f),
         `${what}: the card is at ${left}..${right} x ${top}..${bottom}, not where ${f.toFixed(3)}x puts it`);
  // Blended: the card's edge has colours between white and black.
  let between = 0;
  for (let x = 0; x < s.width; x++) {
    const [r] = channels(s.rgb(x, Math.round(200 * f)));
    if (r > 20 && r < 235) between++;
  }
  assert(between > 0, what + ': no blended pixels at the card\'s edges');
}

async function open(context, url) {
  const page = await context.newPage();
  const log = new screen_log();
  log.watch(page);
  await page.goto(url);
  await log.wait_for_text('Press any key...', 0);
  await page.waitForFunction(() => poker_page.titled && poker_page.stats.presents > 0);
  return { page, log };
}

async function main() {
  const site = process.argv[2];
  assert(site && fs.existsSync(path.join(site, 'index.html')), 'usage: looks_test.js SITE_DIR (the built page)');
  const browser_path = process.env.CHROMIUM || find_on_path(['chromium', 'chromium-browser']);
  assert(browser_path, 'chromium not found on PATH');
  const server = await start_server(site);
  const url = `http://127.0.0.1:${server.port}/?trace=1`;
  const browser = await chromium.launch({ executablePath: browser_path,
                                          args: ['--disable-gpu', '--no-first-run'] });
  try {
    const context = await browser.newContext({ viewport, deviceScaleFactor: 1 });
    let { page, log } = await open(context, url);
    const at = log.mark();
    await check_sharp(page, 'sharp, the default');
    await page.keyboard.press('F3');
    await check_smooth(page, 'smooth after F3');
    await page.keyboard.press('F3');
    await check_scan_lines(page, 'scan lines after F3 twice');
    // The game saw none of it: the title would have gone on.
    assert(log.mark() === at && (await canvas_box(page)).keys === 0, 'F3 reached the game');

    // A reload keeps the look; F3 then goes round to sharp.
    await page.close();
    ({ page, log } = await open(context, url));
    await check_scan_lines(page, 'scan lines after a reload');
    await page.keyboard.press('F3');
    await check_sharp(page, 'sharp after scan lines');

    // The key bar's Look key does the same.
    await page.getByRole('button', { name: 'Keys', exact: true }).click();
    await page.getByRole('button', { name: 'Look', exact: true }).click();
    assert((await canvas_box(page)).look === 'smooth', 'the Look key did not change the look');
    await page.waitForFunction(() => Array.from(document.querySelectorAll('#speech p'))
      .some((p) => p.textContent === 'Look: smooth'));
    assert(await page.evaluate(() => localStorage.getItem('poker-look')) === 'smooth',
           'the look was not kept in the browser\'s storage');
    log.check();
    await context.close();
    console.log('page looks test passed');
  } finally {
    await browser.close();
    await stop_server(server);
  }
}

main().catch((e) => {
  console.error('FAIL: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
