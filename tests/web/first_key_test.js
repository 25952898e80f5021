// The page's first moments. The title's picture, shown before the game's code has come,
// is pixel for pixel what the game then draws. Keys, a click and a window key typed
// before the game's code has come, or before the rest of it, are held and then acted
// on as if typed after it: the same trace, text for text, through the first deal.
// Usage: node first_key_test.js SITE_DIR   (CHROMIUM=path overrides the browser)
'use strict';

const { chromium } = require('playwright-core');
const { find_on_path, start_server, stop_server, screen_log, assert } = require('./support');

// Title (a click on the picture goes on), F3 (the page's look, never the game's key),
// Start Game, a bet of $10: the cards are dealt.
const keys = ['click', 'F3', 'Enter', '1', 'Enter'];
// The seed is the time of day: the same second for each run.
const fixed_clock = () => { Date.now = () => 1767225600000; };
const code_of = { title: '**/poker.title-*.wasm', rest: '**/poker.rest-*.wasm' };

async function fresh(browser, hold) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
  await context.addInitScript(fixed_clock);
  let release = () => {};
  const released = new Promise((r) => { release = r; });
  if (hold) {
    await context.route(code_of[hold], async (route) => {
      await released;
      await route.continue();
    });
  }
  const page = await context.newPage();
  const log = new screen_log();
  log.watch(page);
  return { context, page, log, release };
}

async function type(page) {
  for (const key of keys) {
    if (key === 'click') await page.mouse.click(700, 400);
    else await page.keyboard.press(key);
  }
}

const canvas_pixels = (page) => page.evaluate(() => {
  const c = document.getElementById('screen');
  return Array.from(new Uint32Array(c.getContext('2d').getImageData(0, 0, 640, 480).data.buffer));
});

async function title_picture(browser, url) {
  const { context, page, log, release } = await fresh(browser, 'title');
  await page.goto(url);
  await page.waitForFunction(() => window.poker_early && poker_early.title_ms > 0 && poker_early.frame_ms > 0);
  const before = await canvas_pixels(page);
  assert(await page.evaluate(() => poker_page.stats.presents) === 0, 'the game presented before its code came');
  release();
  await log.wait_for_text('Press any key...', 0);
  await page.waitForFunction(() => poker_page.stats.presents > 0);
  const after = await canvas_pixels(page);
  log.check();
  await context.close();
  const lit = before.filter((p) => p !== before[0]).length;
  assert(lit > 10000, `the title's picture has only ${lit} pixels off the background`);
  let differ = 0, first = -1;
  for (let i = 0; i < after.length; i++) {
    if (before[i] !== after[i]) {
      differ++;
      if (first < 0) first = i;
    }
  }
  assert(differ === 0, `the title's picture differs from the game's in ${differ} pixels, the first at ` +
                       `(${first % 640}, ${Math.floor(first / 640)})`);
  return lit;
}

async function trace_through_deal(browser, url, hold) {
  const { context, page, log, release } = await fresh(browser, hold);
  await page.goto(url);
  if (hold === 'title') {
    // The title's picture is up, the game is not: what is typed now is held.
    await page.waitForFunction(() => window.poker_early && poker_early.frame_ms > 0);
    await type(page);
    await new Promise((r) => setTimeout(r, 500));
    assert(log.mark() === 0, 'the game ran before its code came');
    const held = await page.evaluate(() => poker_early.held.length);
    assert(held >= keys.length * 2, `only ${held} events held before the game's code came`);
    release();
  } else if (hold === 'rest') {
    await log.wait_for_text('Press any key...', 0);
    const at = log.mark();
    await type(page);
    await new Promise((r) => setTimeout(r, 500));
    assert(log.mark() === at, 'the game went on before the rest of its code came');
    assert(await page.evaluate(() => poker_page.stats.rest_ms) === 0, 'the rest came while held');
    release();
  } else {
    await log.wait_for_text('Press any key...', 0);
    await page.waitForFunction(() => poker_page.stats.rest_ms > 0 && poker_page.titled);
    await type(page);
  }
  // The five face-up cards carry two labels each.
  const labels = () => log.texts.filter((t) => !t.clear && t.font === 3 && t.size === 2).length;
  const start = Date.now();
  while (labels() < 10) {
    assert(Date.now() - start < 20000, 'no deal: ' + JSON.stringify(log.texts.slice(-8)));
    await new Promise((r) => setTimeout(r, 20));
  }
  await new Promise((r) => setTimeout(r, 300));
  log.check();
  const early = await page.evaluate(() => poker_page.stats.rest_early);
  assert(early === 0, `the title called into the rest ${early} times`);
  const look = await page.evaluate(() => poker_page.look);
  assert(look === 'smooth', `F3 ${hold ? 'typed while the code was held ' : ''}left the look ${look}`);
  const trace = log.texts.map((t) => JSON.stringify(t));
  await context.close();
  return trace;
}

async function main() {
  const site = process.argv[2];
  if (!site) throw new Error('usage: first_key_test.js SITE_DIR');
  const server = await start_server(site);
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || find_on_path(['chromium', 'chromium-browser']),
    args: ['--disable-gpu'],
  });
  try {
    const url = `http://127.0.0.1:${server.port}/?trace=1`;
    const lit = await title_picture(browser, url);
    const after = await trace_through_deal(browser, url, null);
    for (const hold of ['title', 'rest']) {
      const before = await trace_through_deal(browser, url, hold);
      let i = 0;
      while (i < before.length && before[i] === after[i]) i++;
      assert(before.length === after.length && i === before.length,
             `keys before the ${hold} code came and after it differ at text ${i}: ${before[i]} against ${after[i]}`);
    }
    console.log(`first moments: the title's picture (${lit} pixels lit) is the game's, pixel for pixel; ` +
                `typed before the game's code or its rest came, the same ${after.length} texts through the deal ` +
                'as typed after it, and F3 changed the look');
  } finally {
    await browser.close();
    await stop_server(server);
  }
}

main().catch((e) => {
  console.error('FAIL: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
