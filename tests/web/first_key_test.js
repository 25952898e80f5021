// The first keys typed before the rest of the game's code has come: held
// until it comes, then read as if typed after it. The same keys typed before
// and after give the same trace, text for text, through the first deal.
// Usage: node first_key_test.js SITE_DIR   (CHROMIUM=path overrides the browser)
'use strict';

const { chromium } = require('playwright-core');
const { find_on_path, start_server, stop_server, screen_log, assert, press } = require('./support');

// Title, Start Game, a bet of $10: the cards are dealt.
const keys = ['Space', 'Enter', '1', 'Enter'];
// The seed is the time of day: the same second for both runs.
const fixed_clock = () => { Date.now = () => 1767225600000; };

async function trace_through_deal(browser, url, hold_rest) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
  await context.addInitScript(fixed_clock);
  let release = () => {};
  const released = new Promise((r) => { release = r; });
  if (hold_rest) {
    await context.route('**/poker.rest-*.wasm', async (route) => {
      await released;
      await route.continue();
    });
  }
  const page = await context.newPage();
  const log = new screen_log();
  log.watch(page);
  await page.goto(url);
  await log.wait_for_text('Press any key...', 0);
  if (hold_rest) {
    const at = log.mark();
    await press(page, keys);
    await new Promise((r) => setTimeout(r, 500));
    assert(log.mark() === at, 'the game went on before the rest of its code came');
    assert(await page.evaluate(() => poker_page.stats.rest_ms) === 0, 'the rest came while held');
    release();
  } else {
    await page.waitForFunction(() => poker_page.stats.rest_ms > 0);
    await press(page, keys);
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
    const before = await trace_through_deal(browser, url, true);
    const after = await trace_through_deal(browser, url, false);
    let i = 0;
    while (i < before.length && before[i] === after[i]) i++;
    assert(before.length === after.length && i === before.length,
           `keys before the rest and after it differ at text ${i}: ${before[i]} against ${after[i]}`);
    console.log(`first keys: typed before the rest of the code came, the same ${before.length} texts ` +
                'through the deal as typed after it');
  } finally {
    await browser.close();
    await stop_server(server);
  }
}

main().catch((e) => {
  console.error('FAIL: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
