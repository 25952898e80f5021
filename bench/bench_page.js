// The page's figures in headless Chromium, each beside its anchor measured in
// the same run on the same server: navigation to the first title pixels beside
// a minimal canvas page, navigation to the first key taken (keys typed from
// the start) beside the same page taking a key, and the renderer's
// main-thread time during the flashing banner beside a page that redraws one
// canvas band once per frame.
// Usage: node bench_page.js SITE_DIR [OTHER_SITE_DIR]
//   CHROMIUM=path overrides the browser; PARTS=first, PARTS=key or
//   PARTS=banner measures only that figure; RUNS=N the navigations to each page (default 21),
//   PAIRS=N the banner's turns of game and anchor (default 7).
//   A second site is measured in the same turns, to compare two builds: a
//   difference of a millisecond or two is within the noise of one run here.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require(path.join(__dirname, '..', 'tests', 'web', 'node_modules', 'playwright-core'));

// Single navigations on this machine range over 20 ms; a median of 9 moved
// by 0.2x between runs of the bench.
const runs = Number(process.env.RUNS || 21);
const banner_pairs = Number(process.env.PAIRS || 7);
// The window's inner size (VIEWPORT=WxH overrides): the picture shows at twice its size.
const viewport = (() => {
  const m = /^(\d+)x(\d+)$/.exec(process.env.VIEWPORT || '1400x1000');
  if (!m) throw new Error('VIEWPORT must look like 1400x1000');
  return { width: Number(m[1]), height: Number(m[2]) };
})();

// The anchors: a canvas drawn once on load, and one redrawn every frame.
const anchor_first = `<!DOCTYPE html><html><head><meta charset="utf-8"><title>anchor</title></head>
<body style="background:#000"><canvas id="c" width="640" height="480"></canvas><script>
var c = document.getElementById('c').getContext('2d', { alpha: false });
var img = c.createImageData(640, 480);
for (var i = 0; i < img.data.length; i += 4) { img.data[i] = 170; img.data[i + 3] = 255; }
c.putImageData(img, 0, 0);
window.first_pixels_ms = performance.now();
requestAnimationFrame(function () { window.first_frame_ms = performance.now(); });
addEventListener('keydown', function () {
  if (window.first_key_ms) return;
  window.first_key_ms = performance.now();
  c.fillRect(0, 0, 640, 480);
});
</script></body></html>`;
const anchor_frames = `<!DOCTYPE html><html><head><meta charset="utf-8"><title>anchor</title></head>
<body style="background:#000"><canvas id="c" width="640" height="480"></canvas><script>
var c = document.getElementById('c').getContext('2d', { alpha: false });
var band = c.createImageData(640, 40), n = 0;
function frame() {
  n = (n + 1) % 16;
  for (var i = 0; i < band.data.length; i += 4) { band.data[i] = n * 16; band.data[i + 3] = 255; }
  c.putImageData(band, 0, 100);
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
</script></body></html>`;

function find_browser() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter))
    for (const name of ['chromium', 'chromium-browser'])
      if (fs.existsSync(path.join(dir, name))) return path.join(dir, name);
  throw new Error('chromium not found on PATH');
}

function start_server(dir) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir],
                        { stdio: ['ignore', 'pipe', 'ignore'] });
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /port (\d+)/.exec(out);
      if (m) resolve({ child, port: Number(m[1]) });
    });
    child.on('error', reject);
  });
}

function quantile(values, q) {
  const v = values.slice().sort((a, b) => a - b);
  return v[Math.round((v.length - 1) * q)];
}
const median = (values) => quantile(values, 0.5);
// The product's goals for the page's first moments, each a ratio to its anchor.
const first_pixels_goal = 1.15, first_key_goal = 1.2;
const spread = (v) => `${quantile(v, 0.25).toFixed(1)}-${quantile(v, 0.75).toFixed(1)} ms`;
const against = (ratio, goal) => `${ratio.toFixed(2)}x, goal <= ${goal}x: ${ratio <= goal ? 'met' : 'not met'}`;

async function task_ms(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return 1000 * metrics.find((m) => m.name === 'TaskDuration').value;
}

// Main-thread task time per second of wall time over `seconds`.
async function busy_share(cdp, page, seconds) {
  const t0 = await task_ms(cdp), w0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  return (await task_ms(cdp) - t0) / (Date.now() - w0);
}

async function main() {
  const sites = process.argv.slice(2);
  if (sites.length < 1 || sites.length > 2 || !sites.every((s) => fs.existsSync(path.join(s, 'index.html'))))
    throw new Error('usage: bench_page.js SITE_DIR [OTHER_SITE_DIR]');
  // Each site on a server of its own; the anchors beside the first.
  const served = [], servers = [];
  for (const site of sites) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'poker-bench-page-'));
    fs.cpSync(site, dir, { recursive: true });
    served.push(dir);
    servers.push(await start_server(dir));
  }
  fs.writeFileSync(path.join(served[0], 'anchor_first.html'), anchor_first);
  fs.writeFileSync(path.join(served[0], 'anchor_frames.html'), anchor_frames);
  const bases = servers.map((s) => `http://127.0.0.1:${s.port}/`);
  const name = (k) => (sites.length > 1 ? ` [${sites[k]}]` : '');
  const browser = await chromium.launch({
    executablePath: find_browser(),
    args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--no-first-run'],
  });
  try {
    // A fresh context each time: nothing cached, no service worker yet.
    const fresh = async () => {
      const context = await browser.newContext({ viewport });
      const page = await context.newPage();
      return { context, page };
    };
    // Navigation returns at its commit and the figures are read a while
    // later: waiting in the page (waitForFunction) would run Playwright's own
    // script there, ~14 ms of it, right while the page starts.
    const parts = (process.env.PARTS || 'first,key,banner').split(',');
    const settle_ms = 1500;
    const anchor_ms = [], anchor_frame_ms = [];
    const game_ms = sites.map(() => []), game_frame_ms = sites.map(() => []);
    for (let i = 0; i < runs && parts.includes('first'); i++) {
      let { context, page } = await fresh();
      await page.goto(bases[0] + 'anchor_first.html', { waitUntil: 'commit' });
      await page.waitForTimeout(settle_ms);
      let got = await page.evaluate(() => [window.first_pixels_ms, window.first_frame_ms]);
      anchor_ms.push(got[0]);
      anchor_frame_ms.push(got[1]);
      await context.close();
      for (let k = 0; k < sites.length; k++) {
        ({ context, page } = await fresh());
        await page.goto(bases[k], { waitUntil: 'commit' });
        await page.waitForTimeout(settle_ms);
        await page.waitForFunction(() => window.poker_page && poker_page.stats.first_frame_ms > 0,
                                   null, { timeout: 30000 });
        got = await page.evaluate(() => [poker_page.stats.first_present_ms, poker_page.stats.first_frame_ms]);
        game_ms[k].push(got[0]);
        game_frame_ms[k].push(got[1]);
        await context.close();
      }
    }
    if (parts.includes('first')) {
      const a = median(anchor_ms), af = median(anchor_frame_ms);
      for (let k = 0; k < sites.length; k++) {
        const g = median(game_ms[k]), gf = median(game_frame_ms[k]);
        // Each navigation beside the anchor's of the same turn, as a check on drift.
        const turns = median(game_ms[k].map((v, i) => v / anchor_ms[i]));
        console.log(`page${name(k)}: navigation to the first title pixels ${g.toFixed(1)} ms, a minimal canvas page ` +
                    `${a.toFixed(1)} ms: ${against(g / a, first_pixels_goal)} (median of ${runs})`);
        console.log(`  middle halves ${spread(game_ms[k])} and ${spread(anchor_ms)}; median of the turns' ratios ${turns.toFixed(2)}x`);
        console.log(`page${name(k)}: navigation to the frame that shows them ${gf.toFixed(0)} ms, the minimal page's ` +
                    `${af.toFixed(0)} ms: ${(gf / af).toFixed(2)}x`);
      }
    }

    // The first key: typed every 10 ms from the navigation's commit, as by
    // someone who hammers a key until the page answers; taken when the game
    // reads it (the anchor: when its handler runs). Keys back to back would
    // measure the browser's input queue instead: they starve its loading.
    const type_keys = async (page) => {
      const until = Date.now() + 800;
      while (Date.now() < until) {
        await page.keyboard.press('x');
        await new Promise((r) => setTimeout(r, 10));
      }
    };
    const anchor_key_ms = [], game_key_ms = sites.map(() => []);
    const anchor_key_pixels = [], game_key_pixels = sites.map(() => []);
    const game_typed_ms = sites.map(() => []);
    for (let i = 0; i < runs && parts.includes('key'); i++) {
      let { context, page } = await fresh();
      await page.goto(bases[0] + 'anchor_first.html', { waitUntil: 'commit' });
      await type_keys(page);
      await page.waitForTimeout(200);
      let got = await page.evaluate(() => [window.first_key_ms, window.first_pixels_ms]);
      anchor_key_ms.push(got[0]);
      anchor_key_pixels.push(got[1]);
      await context.close();
      for (let k = 0; k < sites.length; k++) {
        ({ context, page } = await fresh());
        await page.goto(bases[k], { waitUntil: 'commit' });
        await type_keys(page);
        await page.waitForFunction(() => window.poker_page && poker_page.stats.first_key_ms > 0,
                                   null, { timeout: 30000 });
        got = await page.evaluate(() => [poker_page.stats.first_key_ms, poker_page.stats.first_present_ms,
                                         poker_page.stats.first_typed_ms]);
        game_key_ms[k].push(got[0]);
        game_key_pixels[k].push(got[1]);
        game_typed_ms[k].push(got[2] || got[0]);
        await context.close();
      }
    }
    if (parts.includes('key')) {
      const a = median(anchor_key_ms);
      const a_after = median(anchor_key_ms.map((v, i) => v - anchor_key_pixels[i]));
      for (let k = 0; k < sites.length; k++) {
        const g = median(game_key_ms[k]);
        const g_after = median(game_key_ms[k].map((v, i) => v - game_key_pixels[k][i]));
        const turns = median(game_key_ms[k].map((v, i) => v / anchor_key_ms[i]));
        // Taken at once (held from the page's first moments until the game
        // runs); read once the game waits for it with the rest of its code in place.
        const q = median(game_typed_ms[k]);
        const q_turns = median(game_typed_ms[k].map((v, i) => v / anchor_key_ms[i]));
        console.log(`page${name(k)}: navigation to the first key taken ${q.toFixed(1)} ms, a minimal canvas page ` +
                    `${a.toFixed(1)} ms: ${against(q / a, first_key_goal)} (median of ${runs})`);
        console.log(`  middle halves ${spread(game_typed_ms[k])} and ${spread(anchor_key_ms)}; ` +
                    `median of the turns' ratios ${q_turns.toFixed(2)}x`);
        console.log(`page${name(k)}: navigation to the first key read by the game ${g.toFixed(1)} ms: ` +
                    `${(g / a).toFixed(2)}x the canvas page's key`);
        console.log(`  from the first pixels ${g_after.toFixed(1)} ms and ${a_after.toFixed(1)} ms; ` +
                    `median of the turns' ratios ${turns.toFixed(2)}x`);
      }
    }

    if (!parts.includes('banner')) return;
    // The banner: title, Start Game, bet $10, draw; the banner follows the
    // dealer's two-second wait. Game and anchor take turns, seven times over:
    // one pair of samples moved with whatever else the machine was doing, and
    // single pairs on this machine range from 0.9x to 1.5x.
    const banner_share = async (base) => {
      const { context, page } = await fresh();
      const cdp = await context.newCDPSession(page);
      await cdp.send('Performance.enable');
      await page.goto(base);
      await page.waitForFunction(() => window.poker_page && poker_page.stats.first_present_ms > 0);
      for (const k of ['Space', 'Enter', 'Digit1', 'Enter', 'Enter']) {
        await page.keyboard.press(k);
        await page.waitForTimeout(300);
      }
      await page.waitForTimeout(3500);
      const share = await busy_share(cdp, page, 5);
      await context.close();
      return share;
    };
    const anchor_share = async () => {
      const { context, page } = await fresh();
      const cdp = await context.newCDPSession(page);
      await cdp.send('Performance.enable');
      await page.goto(bases[0] + 'anchor_frames.html');
      await page.waitForTimeout(1000);
      const share = await busy_share(cdp, page, 5);
      await context.close();
      return share;
    };
    const banners = sites.map(() => []), frames = [], ratios = sites.map(() => []);
    for (let i = 0; i < banner_pairs; i++) {
      for (let k = 0; k < sites.length; k++) banners[k].push(await banner_share(bases[k]));
      frames.push(await anchor_share());
      for (let k = 0; k < sites.length; k++) ratios[k].push(banners[k][i] / frames[i]);
    }
    for (let k = 0; k < sites.length; k++) {
      console.log(`page${name(k)}: renderer main thread during the banner ${(100 * median(banners[k])).toFixed(2)}%, a page ` +
                  `redrawing one canvas once per frame ${(100 * median(frames)).toFixed(2)}%: ` +
                  `${median(ratios[k]).toFixed(2)}x (median of ${banner_pairs} pairs: ` +
                  `${ratios[k].map((r) => r.toFixed(2)).join(', ')}; goal <= 1.1x)`);
    }
  } finally {
    await browser.close();
    servers.forEach((s) => s.child.kill());
    served.forEach((dir) => fs.rmSync(dir, { recursive: true, force: true }));
  }
}

main().catch((e) => {
  console.error('bench_page: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
