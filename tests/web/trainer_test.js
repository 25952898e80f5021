// The page's trainer in headless Chromium: off at first, F10 shows its panel
// beside the picture (never over it) with the odds of the hold and the advice
// once a hand is dealt, the game never sees F10, the canvas shows the same
// picture with it on, F10 again hides it, and a reload keeps it on.
// Usage: node trainer_test.js SITE_DIR   (CHROMIUM=path overrides the browser)
'use strict';

const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { find_on_path, start_server, stop_server, screen_log, assert, press } = require('./support');

async function open(context, url) {
  const page = await context.newPage();
  const log = new screen_log();
  log.watch(page);
  await page.goto(url);
  await log.wait_for_text('Press any key...', 0);
  await page.waitForFunction(() => poker_page.titled && poker_page.stats.presents > 0);
  return { page, log };
}

const panel = (page) => page.evaluate(() => {
  const p = document.getElementById('trainer');
  const r = p.getBoundingClientRect(), c = document.getElementById('screen').getBoundingClientRect();
  const apart = r.right <= c.left || r.left >= c.right || r.bottom <= c.top || r.top >= c.bottom;
  return { hidden: p.hidden, text: p.textContent, apart };
});

const canvas_pixels = (page) => page.evaluate(() => {
  const c = document.getElementById('screen');
  return Array.from(c.getContext('2d').getImageData(0, 0, 640, 480).data).join(',');
});

async function main() {
  const site = process.argv[2];
  assert(site && fs.existsSync(path.join(site, 'index.html')), 'usage: trainer_test.js SITE_DIR (the built page)');
  const browser_path = process.env.CHROMIUM || find_on_path(['chromium', 'chromium-browser']);
  assert(browser_path, 'chromium not found on PATH');
  const server = await start_server(site);
  const url = `http://127.0.0.1:${server.port}/?trace=1`;
  const browser = await chromium.launch({ executablePath: browser_path, args: ['--disable-gpu', '--no-first-run'] });
  try {
    const context = await browser.newContext({ viewport: { width: 1400, height: 1040 } });
    let { page, log } = await open(context, url);
    assert((await panel(page)).hidden, 'the trainer is on before F10');
    let at = log.mark();
    await press(page, ['Space', 'Enter']);
    await log.wait_for_text('Your bet: $0', at);
    at = log.mark();
    await page.keyboard.type('1');
    await press(page, ['Enter']);
    await log.wait_for('the cards', (t) => t.font === 3 && t.size === 2, at);
    await new Promise((r) => setTimeout(r, 300));
    const before = await canvas_pixels(page);

    // F10: the panel with the odds and the advice, beside the picture; the
    // game saw nothing and the picture is the same.
    at = log.mark();
    await press(page, ['F10']);
    await page.waitForFunction(() => !document.getElementById('trainer').hidden);
    let p = await panel(page);
    assert(/Best hold: /.test(p.text) && /%/.test(p.text), 'the panel says: ' + JSON.stringify(p.text));
    assert(p.apart, 'the trainer panel covers the picture');
    await new Promise((r) => setTimeout(r, 300));
    assert(log.mark() === at && (await page.evaluate(() => poker_page.keys.length)) === 0, 'F10 reached the game');
    assert((await canvas_pixels(page)) === before, 'the picture changed with the trainer on');

    // A hold: the odds follow it.
    const odds = p.text;
    await press(page, ['1']);
    await log.wait_for('the hold', (t) => t.text === 'HOLDING' && t.colour === 15, at);
    await page.waitForFunction((old) => document.getElementById('trainer').textContent !== old, odds);

    // A reload keeps it on; F10 turns it off.
    await page.close();
    ({ page, log } = await open(context, url));
    await page.waitForFunction(() => !document.getElementById('trainer').hidden);
    await press(page, ['F10']);
    await page.waitForFunction(() => document.getElementById('trainer').hidden);
    await page.close();
    ({ page, log } = await open(context, url));
    await new Promise((r) => setTimeout(r, 500));
    assert((await panel(page)).hidden, 'turned off, the trainer came back after a reload');
  } finally {
    await browser.close();
    await stop_server(server);
  }
  console.log('trainer: F10 shows the odds and the advice beside the picture, the picture unchanged, kept across a reload');
}

main().catch((e) => {
  console.error('FAIL: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
