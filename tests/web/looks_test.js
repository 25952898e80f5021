// The page's looks in headless Chromium, each screenshot of the title checked
// against the headless runner's picture of it (docs/title.png): sharp is that
// picture pixel for pixel at twice the size, smooth fills the room at 4:3,
// scan lines are the sharp picture with every other row of device pixels
// dark. F3 and the key bar's Look key go round them without the game seeing a
// key, and the look chosen is there again after a reload. High contrast maps
// the colours shown and leaves the game's picture as it is; below twice the
// size the looks still differ, or the page says why scan lines cannot show.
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

const palette16 = new Set([0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
                           0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff]);

// The title's picture as the device shows it, in device pixels: how many
// pixels are in none of the 16 colours (blended), and a digest to compare.
async function device_picture(page) {
  const box = await canvas_box(page);
  const s = await shot(page, { x: Math.ceil(box.x), y: Math.ceil(box.y),
                               w: Math.floor(box.w) - 1, h: Math.floor(box.h) - 1 });
  let blended = 0, digest = 0;
  for (let y = 0; y < s.height; y++) {
    for (let x = 0; x < s.width; x++) {
      const c = s.rgb(x, y);
      if (!palette16.has(c)) blended++;
      digest = (Math.imul(digest, 31) + c) | 0;
    }
  }
  return { blended, digest, rows: s.height, factor: s.height / 480 };
}

// Below a whole 2x scale the three looks still differ: sharp takes the
// nearest pixel (only the 16 colours on the screen), smooth blends, and scan
// lines either dim a row of device pixels under each picture row or, where
// a row has fewer than two, say so on the note line.
async function looks_at_scale(browser, url, c) {
  const context = await browser.newContext(c.o);
  const { page } = await open(context, url);
  const seen = {};
  for (const look of ['sharp', 'smooth', 'scan_lines']) {
    await page.evaluate((want) => { while (poker_page.look !== want) poker_page.next_look(); }, look);
    await new Promise((r) => setTimeout(r, 100));
    seen[look] = await device_picture(page);
    seen[look].note = await page.evaluate(() => document.getElementById('note').textContent);
  }
  const what = `${c.name} (${seen.sharp.factor.toFixed(2)} device rows a picture row)`;
  assert(seen.sharp.blended === 0, `${what}: sharp blends ${seen.sharp.blended} pixels`);
  assert(seen.smooth.blended > 1000, `${what}: smooth is not smooth (${seen.smooth.blended} blended pixels)`);
  assert(seen.smooth.digest !== seen.sharp.digest, `${what}: smooth is sharp's picture`);
  const told = /Scan lines need 2 screen rows/.test(seen.scan_lines.note);
  if (seen.scan_lines.factor < 2) {
    assert(told, `${what}: scan lines cannot be shown and the note does not say so: "${seen.scan_lines.note}"`);
  } else {
    assert(!told && seen.scan_lines.digest !== seen.sharp.digest && seen.scan_lines.digest !== seen.smooth.digest,
           `${what}: scan lines look like another look`);
  }
  assert(seen.sharp.note === '' && seen.smooth.note === '', `${what}: a note for a look that shows: ` +
         JSON.stringify([seen.sharp.note, seen.smooth.note]));
  await context.close();
  return `${what}: sharp, smooth (${seen.smooth.blended} blended pixels) and scan lines ` +
    (told ? 'told' : 'shown');
}

// High contrast maps the palette where it is shown: every canvas pixel is a
// colour of the mapped palette, and mapped back it is the headless picture
// (the game's drawing is untouched); off again, the canvas is as before.
async function contrast_on_the_title(context, url) {
  const { page } = await open(context, url);
  const read = () => page.evaluate(() => {
    const c = document.getElementById('screen');
    return Array.from(c.getContext('2d').getImageData(0, 0, 640, 480).data);
  });
  const before = await read();
  await page.keyboard.press('Shift+F3');
  await page.waitForFunction(() => poker_page.high_contrast);
  await new Promise((r) => setTimeout(r, 100));
  const mapped = await read();
  const back = new Map();
  let bad = 0, changed = 0;
  for (let i = 0; i < mapped.length; i += 4) {
    const got = (mapped[i] << 16) | (mapped[i + 1] << 8) | mapped[i + 2];
    const want = reference.rgb((i / 4) % 640, Math.floor(i / 4 / 640));
    if (got !== want) changed++;
    if (!back.has(got)) back.set(got, want);
    else if (back.get(got) !== want) bad++;
  }
  assert(bad === 0, `high contrast: ${bad} pixels map back to another colour than the game drew`);
  assert(changed > 500, 'high contrast changed nothing on the title');
  await page.keyboard.press('Shift+F3');
  await new Promise((r) => setTimeout(r, 100));
  const again = await read();
  assert(again.every((v, i) => v === before[i]), 'high contrast off: the canvas is not as before');
  assert(await page.evaluate(() => localStorage.getItem('poker-contrast')) === '0', 'high contrast not kept');
  await page.close();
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
    await contrast_on_the_title(context, url);
    await context.close();

    const figures = [];
    const phone = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true };
    for (const c of [{ name: 'phone 390 x 844 at ratio 3', o: { ...phone, deviceScaleFactor: 3 } },
                     { name: 'phone 390 x 844 at ratio 2', o: { ...phone, deviceScaleFactor: 2 } },
                     { name: 'window 1280 x 960', o: { viewport: { width: 1280, height: 960 }, deviceScaleFactor: 1 } },
                     { name: 'window 900 x 700', o: { viewport: { width: 900, height: 700 }, deviceScaleFactor: 1 } },
                     { name: 'window 1300 x 1100 at ratio 1.75',
                       o: { viewport: { width: 1300, height: 1100 }, deviceScaleFactor: 1.75 } }])
      figures.push(await looks_at_scale(browser, url, c));
    for (const f of figures) console.log('looks: ' + f);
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
