// Plays the web build in headless Chromium as a phone (390 x 844, touch): a
// round by taps with the key bar for the bet, a save under a name typed
// through the device keyboard's input events, and a load; then the picture's
// size on phones, a laptop and a 125 % display.
// Usage: node touch_test.js SITE_DIR   (CHROMIUM=path overrides the browser)
'use strict';

const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { find_on_path, start_server, screen_log, assert, read_png } = require('./support');

const phone = { viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true,
                deviceScaleFactor: 3 };

async function rect_of(page, selector) {
  return page.evaluate((s) => {
    const e = document.querySelector(s);
    if (!e || e.hidden || getComputedStyle(e).display === 'none') return null;
    const r = e.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, w: r.width, h: r.height };
  }, selector);
}

// Taps pixel (x, y) of the game's 640 x 480 picture, wherever the page put it.
async function tap(page, x, y) {
  const r = await rect_of(page, '#screen');
  await page.touchscreen.tap(r.left + (x + 0.5) * r.w / 640, r.top + (y + 0.5) * r.h / 480);
}

// A key bar button, found by the name a screen reader reads out.
async function tap_key(page, name) {
  await page.getByRole('button', { name, exact: true }).tap();
}

async function open(browser, url, options) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  const log = new screen_log();
  log.watch(page);
  await page.goto(url);
  await log.wait_for_text('Press any key...', 0);
  await page.waitForFunction(() => poker_page.stats.presents > 0);
  return { context, page, log };
}

function overlaps(a, b) {
  return a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
}

function inside(a, w, h) {
  return a.left >= -0.5 && a.top >= -0.5 && a.right <= w + 0.5 && a.bottom <= h + 0.5;
}

async function play_on_a_phone(browser, url, figures) {
  const { context, page, log } = await open(browser, url, phone);
  try {
    // --- The picture fills the width; the bar is below it, every key named.
    const screen = await rect_of(page, '#screen');
    const bar = await rect_of(page, '#keybar');
    assert(bar, 'no key bar on a touch screen');
    assert(screen.w >= 360 && screen.w <= 390.5, 'picture not the width of the phone: ' + JSON.stringify(screen));
    assert(bar.top >= screen.bottom - 0.5 && inside(bar, 390, 844), 'key bar not below the picture: ' + JSON.stringify(bar));
    for (const name of ['0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'Bksp', 'Enter',
                        'Esc', 'Up', 'Down', 'Look', 'Say again', 'Full screen', 'Keyboard', 'Hide'])
      assert(await page.getByRole('button', { name, exact: true }).count() === 1, 'no key named ' + name);

    // What the player sees: the title's card (86 pixels of the picture wide)
    // measured in the screenshot, in device pixels.
    const shot = read_png(await page.screenshot());
    let left = shot.width, right = -1;
    for (let y = 0; y < shot.height; y += 2)
      for (let x = 0; x < shot.width; x++)
        if (shot.rgb(x, y) === 0xffffff) {
          left = Math.min(left, x);
          right = Math.max(right, x);
        }
    const picture_css = (right - left + 1) / 86 * 640 / phone.deviceScaleFactor;
    figures.push(`phone: picture ${picture_css.toFixed(0)} CSS px wide in the screenshot (${screen.w} by layout)`);
    assert(picture_css >= 355 && picture_css <= 395, 'the screenshot shows a picture ' + picture_css + ' px wide');

    // --- A round by taps: title, Start Game, the bet on the key bar, a hold, the draw.
    let at = log.mark();
    await tap(page, 320, 240);
    await log.wait_for_text('Start Game', at);
    at = log.mark();
    await tap(page, 300, 40);
    const money = await log.wait_for('the bet screen', (t) => t.text.startsWith('Your money: $'), at);
    assert(money.text === 'Your money: $100', 'not a new game: ' + money.text);
    at = log.mark();
    await tap_key(page, '1');
    await log.wait_for_text('Your bet: $10', at);
    at = log.mark();
    await tap_key(page, 'Enter');
    await log.wait_for('the cards', (t) => t.font === 3 && t.size === 2, at);
    at = log.mark();
    await tap(page, 280, 100);
    const hold = await log.wait_for('the hold', (t) => t.text === 'HOLDING' && t.colour === 15, at);
    assert(hold.x === 240, 'a tap on the third card held the card at x ' + hold.x);
    at = log.mark();
    await tap(page, 320, 400);
    await log.wait_for('the result', (t) => t.text.startsWith('You have '), at);
    await log.wait_for('the banner', (t) => /^YOU (WIN|LOSE|TIE)!$/.test(t.text), at);
    at = log.mark();
    await tap(page, 320, 240);
    await log.wait_for_text('Continue', at);

    // --- Save Game into slot 0, the name from the device's keyboard.
    at = log.mark();
    await tap(page, 300, 100);
    await log.wait_for_text('Select slot:', at);
    at = log.mark();
    await tap(page, 300, 50);
    const preview = await log.wait_for('the money preview', (t) => t.x === 295 && t.colour === 1, at);
    const saved_money = preview.text;
    await tap_key(page, 'Keyboard');
    assert(await page.evaluate(() => document.activeElement && document.activeElement.id === 'typing'),
           'the Keyboard key did not focus the typing field');
    // A device keyboard: keydown 229 with no key, then the text as input events.
    const device_key = () => page.evaluate(() => {
      const e = new KeyboardEvent('keydown', { key: 'Unidentified', bubbles: true, cancelable: true });
      Object.defineProperty(e, 'keyCode', { get: () => 229 });
      document.activeElement.dispatchEvent(e);
    });
    at = log.mark();
    await device_key();
    await page.keyboard.insertText('Testerx');
    await log.wait_for_text('Testerx', at);
    // Its Backspace deletes what the field holds and says so in an input event.
    at = log.mark();
    await device_key();
    await page.evaluate(() => {
      const f = document.getElementById('typing');
      f.value = '';
      f.dispatchEvent(new InputEvent('input', { inputType: 'deleteContentBackward', bubbles: true }));
    });
    await log.wait_for('the name "Tester"', (t) => t.text === 'Tester' && t.colour === 1, at);
    at = log.mark();
    await tap_key(page, 'Enter');
    at = await log.wait_for_message('GAME SAVED!', at);
    await tap(page, 10, 470);
    await log.wait_for_text('Continue', at);
    await page.waitForFunction(() => poker_page.stats.saves > 0 && !poker_page.saving);

    // --- Load Game: the slot shows the saved game; Continue plays on with its money.
    at = log.mark();
    await tap(page, 300, 70);
    await log.wait_for_text('Select slot:', at);
    await log.wait_for_text('Tester', at);
    await log.wait_for_text(saved_money, at);
    at = log.mark();
    await tap(page, 300, 50);
    at = await log.wait_for_message('GAME LOADED!', at);
    await tap(page, 630, 10);
    await log.wait_for_text('Continue', at);
    at = log.mark();
    await tap(page, 300, 40);
    const loaded = await log.wait_for('the bet screen', (t) => t.text.startsWith('Your money: $'), at);
    assert(loaded.text === 'Your money: ' + saved_money, `loaded "${loaded.text}", saved ${saved_money}`);
    log.check();
  } finally {
    await context.close();
  }
}

// The picture on other screens: as large as fits, whole-number scaled where
// that keeps three quarters of it, never under the key bar or its button.
async function layouts(browser, url, figures) {
  const cases = [
    { name: 'phone upright, ratio 1', o: { ...phone, deviceScaleFactor: 1 }, min_w: 360, bar: 'below' },
    { name: 'phone upright, ratio 2', o: { ...phone, deviceScaleFactor: 2 }, min_w: 360, bar: 'below' },
    { name: 'phone upright, ratio 2.625', o: { ...phone, deviceScaleFactor: 2.625 }, min_w: 360, bar: 'below' },
    { name: 'phone upright, ratio 3.5', o: { ...phone, deviceScaleFactor: 3.5 }, min_w: 360, bar: 'below' },
    { name: 'phone on its side', o: { ...phone, viewport: { width: 844, height: 390 } }, h: 390, bar: 'beside' },
    { name: 'laptop 1366 x 768', o: { viewport: { width: 1366, height: 768 } }, fill_h: true },
    { name: '125 % display', o: { viewport: { width: 1536, height: 730 }, deviceScaleFactor: 1.25 }, fill_h: true },
    { name: 'large desktop', o: { viewport: { width: 1400, height: 1000 } }, w: 1280, h: 960, crisp: true },
  ];
  for (const c of cases) {
    const { context, page, log } = await open(browser, url, c.o);
    try {
      const vw = c.o.viewport.width, vh = c.o.viewport.height;
      const s = await rect_of(page, '#screen');
      const bar = await rect_of(page, '#keybar');
      const show = await rect_of(page, '#keybar-show');
      const rendering = await page.evaluate(() => document.getElementById('screen').style.imageRendering);
      const what = `${c.name}: picture ${JSON.stringify(s)}, bar ${JSON.stringify(bar)}`;
      figures.push(`${c.name}: picture ${s.w.toFixed(1)} x ${s.h.toFixed(1)} CSS px, ${rendering === 'pixelated' ? 'whole-number' : 'smooth'} scale`);
      assert(Math.abs(s.w / s.h - 4 / 3) < 0.01, 'not 4:3: ' + what);
      assert(inside(s, vw, vh), 'off the page: ' + what);
      if (c.min_w) assert(s.w >= c.min_w, 'too narrow: ' + what);
      if (c.w) assert(Math.abs(s.w - c.w) < 1, 'not ' + c.w + ' wide: ' + what);
      if (c.h) assert(Math.abs(s.h - c.h) < 1, 'not ' + c.h + ' high: ' + what);
      // Where the height holds the picture, it takes all of it but the help line.
      if (c.fill_h) {
        const help = await rect_of(page, '#help');
        const room = vh - (help ? help.h : 0);
        assert(Math.abs(s.h - room) < 1, 'not ' + room + ' high: ' + what);
      }
      if (c.crisp) assert(rendering === 'pixelated', 'a whole-number scale should stay crisp: ' + what);
      if (c.bar === 'below') assert(bar && bar.top >= s.bottom - 0.5 && inside(bar, vw, vh), 'bar not below: ' + what);
      if (c.bar === 'beside') assert(bar && bar.left >= s.right - 0.5 && inside(bar, vw, vh), 'bar not beside: ' + what);
      if (!c.bar) {
        assert(!bar && show && !overlaps(show, s), 'the bar should wait behind its button: ' + what);
        // Asked for, it comes beside the picture, which gives it room.
        await page.getByRole('button', { name: 'Keys', exact: true }).click();
        const s2 = await rect_of(page, '#screen');
        const bar2 = await rect_of(page, '#keybar');
        assert(bar2 && !overlaps(bar2, s2) && inside(bar2, vw, vh) && inside(s2, vw, vh),
               `${c.name}: the bar shown: picture ${JSON.stringify(s2)}, bar ${JSON.stringify(bar2)}`);
        await page.getByRole('button', { name: 'Hide', exact: true }).click();
        const s3 = await rect_of(page, '#screen');
        assert(Math.abs(s3.w - s.w) < 0.5, c.name + ': hiding the bar did not give the room back');
        // A mouse click plays as a tap does: the title goes on, a row is chosen.
        const at = log.mark();
        await page.mouse.click(s3.left + s3.w / 2, s3.top + s3.h / 2);
        await log.wait_for_text('Start Game', at);
        const at2 = log.mark();
        await page.mouse.click(s3.left + 300 * s3.w / 640, s3.top + 100 * s3.h / 480);
        await log.wait_for_text('Instructions:', at2);
      }
      log.check();
    } finally {
      await context.close();
    }
  }
}

// Counts the presses the page hands the game and records the codes the key
// bar types, from here on.
async function watch_presses(page) {
  await page.evaluate(() => {
    window.presses = [];
    window.typed = [];
    const press = poker_page.press, type = poker_page.type;
    poker_page.press = function (x, y) { window.presses.push([x, y]); press(x, y); };
    poker_page.type = function (codes) { window.typed.push(codes.slice()); type(codes); };
  });
}

// Touches through Chromium's own input, one or more fingers at CSS pixels;
// each step is a list of points (id, x, y); an empty list lifts every finger.
async function touch(cdp, steps, pause_ms) {
  let type = 'touchStart';
  for (const points of steps) {
    await cdp.send('Input.dispatchTouchEvent', {
      type: points.length ? type : 'touchEnd',
      touchPoints: points.map((p) => ({ id: p[0], x: p[1], y: p[2], radiusX: 1, radiusY: 1 })),
    });
    type = 'touchMove';
    if (pause_ms) await new Promise((r) => setTimeout(r, pause_ms));
  }
}

// A tap presses; a swipe, a pinch, a long hold and two fingers press nothing,
// and the page neither scrolls nor zooms.
async function gestures(browser, url, figures) {
  const { context, page, log } = await open(browser, url, phone);
  try {
    const cdp = await context.newCDPSession(page);
    await watch_presses(page);
    const r = await rect_of(page, '#screen');
    const cx = r.left + r.w / 2, cy = r.top + r.h / 2;
    const cases = [
      { what: 'a swipe', steps: [[[0, cx - 100, cy]], [[0, cx - 40, cy]], [[0, cx + 60, cy]], []] },
      { what: 'a short drag of 20 px', steps: [[[0, cx, cy]], [[0, cx + 20, cy]], []] },
      { what: 'a pinch to 2.5 times', steps: [[[0, cx - 20, cy], [1, cx + 20, cy]],
                                              [[0, cx - 35, cy], [1, cx + 35, cy]],
                                              [[0, cx - 50, cy], [1, cx + 50, cy]], []] },
      { what: 'two fingers at once', steps: [[[0, cx - 30, cy], [1, cx + 30, cy]], []] },
      { what: 'a second finger during a tap', steps: [[[0, cx, cy]], [[0, cx, cy], [1, cx + 50, cy + 20]], []] },
      { what: 'a long hold', steps: [[[0, cx, cy]], [[0, cx + 1, cy]], []], pause_ms: 400 },
    ];
    for (const c of cases) {
      await touch(cdp, c.steps, c.pause_ms);
      await new Promise((done) => setTimeout(done, 150));
      const state = await page.evaluate(() => ({ presses: window.presses.length,
        scale: window.visualViewport.scale, x: window.scrollX, y: window.scrollY }));
      assert(state.presses === 0, c.what + ' pressed: ' + JSON.stringify(state));
      assert(state.scale === 1 && state.x === 0 && state.y === 0, c.what + ' moved the page: ' + JSON.stringify(state));
    }
    // The title is still up: none of them went on. A tap, a finger that hardly moves, does.
    assert(!log.texts.some((t) => t.text === 'Start Game'), 'a gesture went past the title');
    const at = log.mark();
    await touch(cdp, [[[0, cx, cy]], [[0, cx + 3, cy + 2]], []]);
    await log.wait_for_text('Start Game', at);
    const presses = await page.evaluate(() => window.presses);
    assert(presses.length === 1 && Math.abs(presses[0][0] - 320) <= 1 && Math.abs(presses[0][1] - 240) <= 1,
           'the tap pressed ' + JSON.stringify(presses));
    figures.push('gestures: a swipe, a 20 px drag, a pinch, two fingers, a second finger, a long hold pressed nothing; a tap pressed once');
    log.check();
  } finally {
    await context.close();
  }
}

// The key bar's keys and the codes each types (the DOS codes the game reads;
// Same bet a code of its own, resolved by the game), and where the bar goes
// on a phone on its side with the device keyboard up and on a small phone.
async function key_bar(browser, url, figures) {
  const table = [
    ['1', [49]], ['2', [50]], ['3', [51]], ['4', [52]], ['5', [53]], ['6', [54]], ['7', [55]],
    ['8', [56]], ['9', [57]], ['0', [48]], ['Bksp', [8]], ['Enter', [13]], ['Esc', [27]],
    ['Up', [0, 72]], ['Down', [0, 80]], ['Same bet', [256 + 640 * 480]],
  ];
  const sizes = [{ width: 844, height: 226 }, { width: 360, height: 640 }];
  for (const viewport of sizes) {
    const { context, page, log } = await open(browser, url, { ...phone, viewport });
    try {
      const name = `${viewport.width} x ${viewport.height}`;
      const s = await rect_of(page, '#screen');
      const bar = await rect_of(page, '#keybar');
      assert(bar && inside(bar, viewport.width, viewport.height) && !overlaps(bar, s),
             `${name}: bar ${JSON.stringify(bar)}, picture ${JSON.stringify(s)}`);
      const buttons = await page.evaluate(() => [...document.querySelectorAll('#keybar button')].map((b) => {
        const r = b.getBoundingClientRect();
        return { name: b.getAttribute('aria-label') || b.textContent, left: r.left, top: r.top,
                 right: r.right, bottom: r.bottom, w: r.width, h: r.height };
      }));
      for (const b of buttons) {
        assert(inside(b, viewport.width, viewport.height), `${name}: key ${b.name} off screen: ${JSON.stringify(b)}`);
        assert(b.w >= 44 - 0.5 && b.h >= 44 - 0.5, `${name}: key ${b.name} smaller than 44 px: ${JSON.stringify(b)}`);
      }
      figures.push(`key bar at ${name}: ${buttons.length} keys, the smallest ` +
                   `${Math.min(...buttons.map((b) => b.w)).toFixed(0)} x ${Math.min(...buttons.map((b) => b.h)).toFixed(0)} CSS px; ` +
                   `picture ${s.w.toFixed(0)} x ${s.h.toFixed(0)}`);
      if (viewport.width !== 844) continue;
      // Each key's codes, on the title (which any of them would end: the
      // codes are read by the page, not by the title).
      await watch_presses(page);
      for (const [key, codes] of table) {
        await page.evaluate(() => { window.typed = []; });
        await tap_key(page, key);
        const typed = await page.evaluate(() => window.typed);
        assert(JSON.stringify(typed) === JSON.stringify([codes]), `key ${key} typed ${JSON.stringify(typed)}, wanted ${JSON.stringify(codes)}`);
      }
      log.check();
    } finally {
      await context.close();
    }
  }
}

// Same bet in the game: after a round bet by digits, it types that bet again;
// then, after Goodbye, a press plays again from the title.
async function same_bet_and_again(browser, url) {
  const { context, page, log } = await open(browser, url, phone);
  try {
    const help = await rect_of(page, '#help');
    const help_text = await page.evaluate(() => document.getElementById('help').textContent);
    const help_cut = await page.evaluate(() => { const h = document.getElementById('help'); return h.scrollWidth > h.clientWidth; });
    assert(help && /Tap a row/.test(help_text) && /tap cards/.test(help_text) && !help_cut && help.h > 30,
           'the phone\'s help does not say what a tap does on lines of its own: ' + help_text + ' ' + JSON.stringify(help));
    let at = log.mark();
    await tap(page, 320, 240);
    await log.wait_for_text('Start Game', at);
    at = log.mark();
    await tap(page, 300, 40);
    await log.wait_for('the bet screen', (t) => t.text.startsWith('Your money: $'), at);
    at = log.mark();
    await tap_key(page, 'Same bet'); // no bet yet: nothing
    await tap_key(page, '2');
    await log.wait_for_text('Your bet: $20', at);
    await tap_key(page, 'Enter');
    await log.wait_for('the cards', (t) => t.font === 3 && t.size === 2, at);
    at = log.mark();
    await tap(page, 320, 400);
    await log.wait_for('the banner', (t) => /^YOU (WIN|LOSE|TIE)!$/.test(t.text), at);
    at = log.mark();
    await tap(page, 320, 240);
    await log.wait_for_text('Continue', at);
    at = log.mark();
    await tap(page, 300, 40);
    await log.wait_for('the bet screen', (t) => t.text.startsWith('Your money: $'), at);
    at = log.mark();
    await tap_key(page, 'Same bet');
    await log.wait_for_text('Your bet: $20', at);
    await log.wait_for('the cards', (t) => t.font === 3 && t.size === 2, at);
    // To the end: draw, and a tap at once, in the dealer's wait: kept as a
    // key typed then would be, it ends the banner as soon as it is drawn.
    at = log.mark();
    await tap(page, 320, 400);
    await log.wait_for('the dealer\'s cards shown', (t) => t.y >= 230 && t.font === 3 && t.size === 2, at);
    await tap(page, 320, 240);
    const tapped = log.mark();
    const result = await log.wait_for('the result', (t) => t.text.startsWith('You have '), at);
    assert(log.texts.indexOf(result) >= tapped, 'the tap came after the dealer\'s wait');
    const banner = await log.wait_for('the banner', (t) => /^YOU (WIN|LOSE|TIE)!$/.test(t.text), at);
    await log.wait_for_text('Continue', log.texts.indexOf(banner));
    await tap(page, 300, 160);
    await log.wait_for_message('Goodbye!', at);
    await page.waitForFunction(() => document.body.classList.contains('ended'));
    const again = await rect_of(page, '#play-again');
    assert(again && again.w >= 44 && again.h >= 44, 'no Play again button: ' + JSON.stringify(again));
    at = log.mark();
    await page.touchscreen.tap(again.left + again.w / 2, again.top + again.h / 2);
    await log.wait_for_text('Press any key...', at);
    log.check();
  } finally {
    await context.close();
  }
}

async function main() {
  const site = process.argv[2];
  assert(site && fs.existsSync(path.join(site, 'index.html')), 'usage: touch_test.js SITE_DIR (the built page)');
  const browser_path = process.env.CHROMIUM || find_on_path(['chromium', 'chromium-browser']);
  assert(browser_path, 'chromium not found on PATH');
  const server = await start_server(site);
  const url = `http://127.0.0.1:${server.port}/?trace=1`;
  const browser = await chromium.launch({
    executablePath: browser_path,
    args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--no-first-run'],
  });
  const figures = [];
  try {
    await play_on_a_phone(browser, url, figures);
    await gestures(browser, url, figures);
    await key_bar(browser, url, figures);
    await same_bet_and_again(browser, url);
    await layouts(browser, url, figures);
  } finally {
    await browser.close();
    process.kill(server.pid);
  }
  for (const f of figures) console.log('touch: ' + f);
  console.log('touch: a round by taps, a save typed on the device keyboard, a load, gestures, the key bar, Same bet, play again and the layouts all passed');
}

main().catch((e) => {
  console.error('FAIL: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
