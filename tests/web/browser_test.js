// Plays the web build in headless Chromium with the keyboard: the title screen,
// a whole round, a save, a page reload, the load (again behind a slow storage),
// and the end of the program;
// then the page as an app: its manifest and icons, Alt+Enter, a reload with
// the server gone that still plays a round, and a new build picked up; then,
// in a browser without IndexedDB, a save and a load within one page; and what
// the live regions say through the first round.
// Usage: node browser_test.js SITE_DIR   (CHROMIUM=path overrides the browser)
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');
const {
  step_timeout_ms, find_on_path, start_server, stop_server, copy_site, screen_log, assert,
  press, round_to_menu, save_as,
} = require('./support');

const palette = { black: 0x000000, red: 0xaa0000, white: 0xffffff };

// Counts the canvas pixels of each colour (0xRRGGBB).
async function canvas_colours(page) {
  return page.evaluate(() => {
    const c = document.getElementById('screen');
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const counts = {};
    for (let i = 0; i < data.length; i += 4) {
      const rgb = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
      counts[rgb] = (counts[rgb] || 0) + 1;
    }
    return counts;
  });
}

async function cpu_share(cdp, ms) {
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const before = await task();
  await new Promise((r) => setTimeout(r, ms));
  return (await task() - before) / (ms / 1000);
}

// Every line the game puts into its live regions, with the region's politeness,
// recorded from the first moment of the page on.
function record_speech() {
  window.spoken = [];
  new MutationObserver((changes) => {
    for (const change of changes) {
      const region = change.target.closest && change.target.closest('[aria-live]');
      if (!region) continue;
      for (const node of change.addedNodes)
        window.spoken.push({ live: region.getAttribute('aria-live'), text: node.textContent });
    }
  }).observe(document, { childList: true, subtree: true });
}

// The help line's height just before its text is shown (the body's class
// "titled"), measured with the class taken off again for a moment.
function record_help_height() {
  new MutationObserver(() => {
    const body = document.body;
    if (window.help_height_before_text !== undefined || !body.classList.contains('titled')) return;
    body.classList.remove('titled');
    window.help_height_before_text = document.getElementById('help').getBoundingClientRect().height;
    body.classList.add('titled');
  }).observe(document, { attributes: true, subtree: true, attributeFilter: ['class'] });
}

async function spoken(page) {
  return page.evaluate(() => window.spoken);
}

// Waits for a line said in the given politeness, exactly or by pattern.
async function wait_for_speech(page, live, want, from) {
  const start = Date.now();
  for (;;) {
    const lines = await spoken(page);
    for (let i = from; i < lines.length; i++) {
      const ok = typeof want === 'string' ? lines[i].text === want : want.test(lines[i].text);
      if (ok && lines[i].live === live) return i + 1;
    }
    if (Date.now() - start > step_timeout_ms)
      throw new Error(`timed out waiting for ${live} speech ${want}; said: ` +
                      JSON.stringify(lines.slice(-10)));
    await new Promise((r) => setTimeout(r, 20));
  }
}

// Polls an async test in the page (waitForFunction would take its promise
// for a true value).
async function wait_in_page(page, what, test, arg) {
  const start = Date.now();
  while (!(await page.evaluate(test, arg))) {
    if (Date.now() - start > step_timeout_ms) throw new Error('timed out waiting for ' + what);
    await new Promise((r) => setTimeout(r, 50));
  }
}

async function without_indexeddb(browser, url) {
  // Tall enough for the picture at twice its size, the help line and the note.
  const context = await browser.newContext({ viewport: { width: 1400, height: 1040 } });
  await context.addInitScript(() => {
    delete window.indexedDB;
    if (window.indexedDB) Object.defineProperty(window, 'indexedDB', { value: undefined });
  });
  const page = await context.newPage();
  const log = new screen_log();
  log.watch(page);
  let at = log.mark();
  await page.goto(url);
  assert(await page.evaluate(() => typeof indexedDB === 'undefined'), 'IndexedDB is still there');
  await log.wait_for_text('Press any key...', at);

  const note = await page.evaluate(() => {
    const n = document.getElementById('note').getBoundingClientRect();
    const c = document.getElementById('screen').getBoundingClientRect();
    const h = document.getElementById('help').getBoundingClientRect();
    return { text: document.getElementById('note').textContent, note: n, canvas: c, help: h,
             lines: Math.round(n.height / parseFloat(getComputedStyle(document.getElementById('note')).lineHeight)) };
  });
  assert(/saved games last until the page is closed/.test(note.text), 'no note: ' + note.text);
  assert(note.lines === 1, 'the note takes ' + note.lines + ' lines');
  assert(note.note.top >= note.canvas.bottom && note.note.top >= note.help.bottom &&
         note.note.bottom <= 1040,
         'the note overlaps the screen or leaves the window: ' + JSON.stringify(note));
  assert(note.canvas.width === 1280 && note.canvas.height === 960,
         'the screen lost its whole scale: ' + JSON.stringify(note.canvas));

  // A round, a save, and the same game loaded back from the in-game menu.
  at = log.mark();
  await press(page, ['Space']);
  await log.wait_for_text('Start Game', at);
  at = log.mark();
  await press(page, ['Enter']);
  await log.wait_for('the bet screen', (t) => t.text.startsWith('Your money: $'), at);
  await round_to_menu(page, log);
  const saved_money = await save_as(page, log, 'Private');
  at = log.mark();
  await press(page, ['ArrowDown', 'Enter']);
  await log.wait_for_text('Select slot:', at);
  await log.wait_for_text('Private', at);
  await log.wait_for_text(saved_money, at);
  at = log.mark();
  await press(page, ['Enter']);
  at = await log.wait_for_message('GAME LOADED!', at);
  await press(page, ['x']);
  await log.wait_for_text('Continue', at);
  at = log.mark();
  await press(page, ['Enter']);
  const loaded = await log.wait_for('the bet screen', (t) => t.text.startsWith('Your money: $'), at);
  assert(loaded.text === 'Your money: ' + saved_money, `loaded "${loaded.text}", saved ${saved_money}`);
  assert(await page.evaluate(() => poker_page.stats.saves) === 0, 'stored in a storage that is not there');

  // The page's life is over: a reload starts with no saved games.
  at = log.mark();
  await page.reload();
  await log.wait_for_text('Press any key...', at);
  at = log.mark();
  await press(page, ['Space']);
  await log.wait_for_text('Load Game', at);
  at = log.mark();
  await press(page, ['ArrowDown', 'Enter']);
  await log.wait_for_text('There are no saved games!', at);
  log.check();
  await context.close();
}

// The 16 colours of the screen, in palette order.
const colours16 = [0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
                   0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff];

// The canvas as the game's picture: each pixel's palette index, CRC-32 of
// them all (the frame lines of the headless transcripts), or null when a pixel
// has a colour outside the palette.
async function canvas_crc(page) {
  return page.evaluate((palette) => {
    const index = new Map(palette.map((rgb, i) => [rgb, i]));
    const c = document.getElementById('screen');
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const table = [];
    for (let n = 0; n < 256; n++) {
      let v = n;
      for (let k = 0; k < 8; k++) v = v & 1 ? 0xedb88320 ^ (v >>> 1) : v >>> 1;
      table.push(v >>> 0);
    }
    let crc = 0xffffffff;
    for (let i = 0; i < data.length; i += 4) {
      const i16 = index.get((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      if (i16 === undefined) return null;
      crc = table[(crc ^ i16) & 0xff] ^ (crc >>> 8);
    }
    return ((crc ^ 0xffffffff) >>> 0).toString(16).padStart(8, '0');
  }, colours16);
}

// Screens drawn in steps (the title, the menu, its arrow moving) show on the
// canvas pixel for pixel as the headless runner draws them: the frames of the
// menus replay, in order. The browser here lacks Uint8Array.fromBase64 (as
// browsers before 2025 do), so the game's code is decoded the plain way.
async function picture_matches_replay(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
  await context.addInitScript(() => { delete Uint8Array.fromBase64; });
  const page = await context.newPage();
  await page.goto(url);
  const steps = [[null, '0716da33', 'the title'], ['x', '9f9a76cb', 'the main menu'],
                 ['ArrowUp', '021d30f6', 'the arrow on Exit'], ['ArrowDown', '9f9a76cb', 'the arrow back'],
                 ['ArrowDown', '94851452', 'the arrow on Load Game']];
  for (const [key, want, what] of steps) {
    if (key) await press(page, [key]);
    const start = Date.now();
    let got = null;
    while ((got = await canvas_crc(page)) !== want && Date.now() - start < step_timeout_ms)
      await new Promise((r) => setTimeout(r, 50));
    assert(got === want, `${what}: the canvas is frame ${got}, the headless runner drew ${want}`);
  }
  assert(await page.evaluate(() => Uint8Array.fromBase64 === undefined), 'fromBase64 is still there');
  await context.close();
}

// Saved games that earlier builds of the page left in the browser's storage
// (one IndexedDB database named after the folder, version 21, store FILE_DATA
// keyed by full path, values { timestamp, mode, contents }, an index on
// timestamp) load as they are, and a new save is stored the same way.
async function earlier_layout(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
  const page = await context.newPage();
  const fixture = path.join(__dirname, '..', 'replay', 'saves_load_and_play.before');
  const files = {};
  for (const name of ['master.sve', 'game0.sve'])
    files['/poker/' + name] = Array.from(fs.readFileSync(path.join(fixture, name)));
  // Any page of the same origin reaches its storage; this one runs no game.
  await page.goto(new URL('manifest.webmanifest', url).href);
  await page.evaluate((entries) => new Promise((resolve, reject) => {
    const request = indexedDB.open('/poker', 21);
    request.onupgradeneeded = () => {
      const store = request.result.createObjectStore('FILE_DATA');
      store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const t = request.result.transaction(['FILE_DATA'], 'readwrite');
      for (const key of Object.keys(entries))
        t.objectStore('FILE_DATA').put({ timestamp: new Date(2024, 0, 1), mode: 33206,
                                          contents: new Uint8Array(entries[key]) }, key);
      t.oncomplete = () => { request.result.close(); resolve(); };
      t.onerror = () => reject(t.error);
    };
  }), files);

  const log = new screen_log();
  log.watch(page);
  let at = log.mark();
  await page.goto(url);
  await log.wait_for_text('Press any key...', at);
  at = log.mark();
  await press(page, ['Space']);
  await log.wait_for_text('Load Game', at);
  at = log.mark();
  await press(page, ['ArrowDown', 'Enter']);
  await log.wait_for_text('Select slot:', at);
  await log.wait_for_text('Ann', at);
  await log.wait_for_text('$90', at);
  at = log.mark();
  await press(page, ['Enter']);
  at = await log.wait_for_message('GAME LOADED!', at);
  await press(page, ['x']);
  const loaded = await log.wait_for('the bet screen', (t) => t.text.startsWith('Your money: $'), at);
  assert(loaded.text === 'Your money: $90', 'the earlier save loaded as ' + loaded.text);

  // A round and a save over slot 0: the storage holds it in the same layout.
  await round_to_menu(page, log);
  const money = await save_as(page, log, 'Newer', 'Ann'.length);
  await page.waitForFunction(() => poker_page.stats.saves > 0 && !poker_page.saving);
  const stored = await page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('/poker');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const t = db.transaction(['FILE_DATA'], 'readonly');
      const store = t.objectStore('FILE_DATA');
      const out = { version: db.version, indexes: Array.from(store.indexNames), entries: {} };
      const cursor = store.openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) return;
        const v = c.value;
        out.entries[c.key] = { date: v.timestamp instanceof Date, mode: v.mode,
                               bytes: v.contents instanceof Uint8Array, text: new TextDecoder().decode(v.contents) };
        c.continue();
      };
      t.oncomplete = () => { db.close(); resolve(out); };
    };
  }));
  assert(stored.version === 21 && stored.indexes.includes('timestamp'), 'storage layout: ' + JSON.stringify(stored));
  assert(JSON.stringify(Object.keys(stored.entries).sort()) === JSON.stringify(['/poker/game0.sve', '/poker/master.sve']),
         'stored paths: ' + Object.keys(stored.entries));
  const game = stored.entries['/poker/game0.sve'];
  assert(game.date && game.bytes && (game.mode & 0xf000) === 0x8000, 'stored entry: ' + JSON.stringify(game));
  assert(game.text === 'Newer\r\n1\r\n' + money.slice(1) + '\r\n', 'stored save: ' + JSON.stringify(game.text));
  log.check();
  await context.close();
}

// A slow browser storage: the title comes before the saved games are read,
// and a Load Game asked for meanwhile waits for them, then lists and loads them.
async function slow_storage(context, url, saved_name, saved_money) {
  const page = await context.newPage();
  await page.addInitScript(() => {
    const open = IDBFactory.prototype.open;
    IDBFactory.prototype.open = function () {
      const request = open.apply(this, arguments);
      let handler = null;
      Object.defineProperty(request, 'onsuccess', { get: () => handler, set: (h) => { handler = h; } });
      request.addEventListener('success', (e) => {
        setTimeout(() => {
          window.storage_opened = true;
          if (handler) handler.call(request, e);
        }, 3000);
      });
      return request;
    };
  });
  const log = new screen_log();
  log.watch(page);
  let at = log.mark();
  await page.goto(url);
  await log.wait_for_text('Press any key...', at);
  assert(!(await page.evaluate(() => window.storage_opened)), 'the title waited for the storage');
  at = log.mark();
  await press(page, ['Space']);
  await log.wait_for_text('Load Game', at);
  at = log.mark();
  await press(page, ['ArrowDown', 'Enter']);
  assert(!(await page.evaluate(() => window.storage_opened)), 'the storage was read before Load Game');
  await log.wait_for_text(saved_name, at);
  await log.wait_for_text(saved_money, at);
  at = log.mark();
  await press(page, ['Enter']);
  at = await log.wait_for_message('GAME LOADED!', at);
  await press(page, ['x']);
  const loaded = await log.wait_for('the bet screen', (t) => t.text.startsWith('Your money: $'), at);
  assert(loaded.text === 'Your money: ' + saved_money, `loaded "${loaded.text}", saved ${saved_money}`);
  log.check();
  await page.close();
}

// The code in two parts: the title's, inside the page, and the rest, fetched
// after the title. A key pressed before the rest is there waits for it and is
// not lost; a rest that cannot be fetched says so; and a build whose list of
// the title's functions misses one still plays, fetching the rest at once.
async function split_code(browser, url, site) {
  const fresh = async () => {
    const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
    const page = await context.newPage();
    const log = new screen_log();
    log.watch(page);
    return { context, page, log };
  };

  let { context, page, log } = await fresh();
  let release = null;
  const released = new Promise((r) => { release = r; });
  await context.route('**/poker.rest-*.wasm', async (route) => {
    await released;
    await route.continue();
  });
  let at = log.mark();
  await page.goto(url);
  await log.wait_for_text('Press any key...', at);
  at = log.mark();
  await page.keyboard.press('Space');
  await new Promise((r) => setTimeout(r, 700));
  assert(log.mark() === at, 'the game went on before the rest of its code came: ' +
         JSON.stringify(log.texts.slice(at).map((t) => t.text)));
  release();
  await log.wait_for_text('Start Game', at);
  const early = await page.evaluate(() => poker_page.stats.rest_early);
  assert(early === 0, `the title called into the rest of the code ${early} times`);
  log.check();
  await context.close();

  ({ context, page, log } = await fresh());
  await context.route('**/poker.rest-*.wasm', (route) => route.abort());
  // The rest is asked for from the page's head on: its failed request comes
  // before the title; the message comes once the game needs it.
  log.allow(/could not be loaded|ERR_FAILED/);
  at = log.mark();
  await page.goto(url);
  await log.wait_for_text('Press any key...', at);
  await wait_in_page(page, 'the message that the game could not be loaded',
                     () => document.getElementById('status').textContent ===
                           'The game could not be loaded. Reload the page to try again.');
  log.check();
  await context.close();

  // The same build split with press_any_key() moved to the rest: the title
  // then calls into code that is not there yet.
  const root = path.join(__dirname, '..', '..');
  const code = path.join(site, '..', 'web-code');
  const stale = copy_site(site);
  try {
    const title = path.join(stale, 'title.wasm'), rest = path.join(stale, 'rest.wasm');
    execFileSync('python3', [path.join(root, 'cmake', 'web_split.py'), '--leave-out', 'press_any_key',
                             path.join(code, 'poker.wasm'), path.join(code, 'poker.js.symbols'), 'play_games',
                             'wasm-split', title, rest]);
    execFileSync('python3', [path.join(root, 'cmake', 'web_inline.py'), '--rest', rest,
                             path.join(root, 'web', 'index.html'), path.join(stale, 'index.html'), title,
                             path.join(root, 'web'), code]);
    const server = await start_server(stale);
    try {
      ({ context, page, log } = await fresh());
      at = log.mark();
      await page.goto(`http://127.0.0.1:${server.port}/?trace=1`);
      await log.wait_for_text('Press any key...', at);
      assert(await page.evaluate(() => poker_page.stats.rest_early) === 1,
             'the title\'s call into the rest did not fetch it at once');
      at = log.mark();
      await press(page, ['Space']);
      await log.wait_for_text('Start Game', at);
      log.check();
      await context.close();
    } finally {
      await stop_server(server);
    }
  } finally {
    fs.rmSync(stale, { recursive: true, force: true });
  }
}

// The title: drawn at twice the size, crisp and centred over its help line, said, its help line in the room kept for it.
async function title_screen(s) {
  const { page, log, figures, url } = s;
  let at;
  // --- Title screen: drawn, scaled by a whole factor, crisp, and idle.
  at = log.mark();
  await page.goto(url);
  await log.wait_for_text('Press any key...', at);
  await page.waitForFunction(() => poker_page.stats.presents > 0);
  const title_ms = await page.evaluate(() => poker_page.stats.first_present_ms);
  figures.push(`title screen ${title_ms.toFixed(0)} ms after navigation start`);
  const colours = await canvas_colours(page);
  assert((colours[palette.white] || 0) > 10000, 'no white card on the title screen');
  assert((colours[palette.red] || 0) > 500, 'no red title text');
  const box = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const r = c.getBoundingClientRect();
    const h = document.getElementById('help').getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height, rendering: getComputedStyle(c).imageRendering,
             help_top: h.top, help_bottom: h.bottom, help_height: h.height,
             help_text: document.getElementById('help').textContent };
  });
  assert(box.w === 1280 && box.h === 960, 'canvas not scaled 2x: ' + JSON.stringify(box));
  // The picture and the help line under it, centred together.
  const column_top = Math.floor((1000 - 960 - box.help_height) / 2);
  assert(box.x === 60 && Math.abs(box.y - column_top) <= 1, 'canvas not centred: ' + JSON.stringify(box));
  assert(box.rendering === 'pixelated', 'canvas not pixelated');
  const labelled = await page.evaluate(() => {
    const c = document.getElementById('screen');
    return { label: c.getAttribute('aria-label'), role: c.getAttribute('role'),
             focused: document.activeElement === c };
  });
  assert(labelled.label && labelled.role === 'application' && labelled.focused,
         'the canvas is not a labelled, focused application: ' + JSON.stringify(labelled));
  s.said = await wait_for_speech(page, 'polite', 'Press any key...', 0);
  s.said = await wait_for_speech(page, 'polite', 'ace of spades', s.said);
  assert(box.help_height >= 10 && box.help_top >= box.y + box.h && box.help_bottom <= 1000,
         'the key help is not a line under the picture: ' + JSON.stringify(box));
  // The help's text comes just after the title, into the room kept for it.
  await page.waitForFunction(() => document.querySelector('#help > span').offsetHeight > 0, null,
                             { timeout: step_timeout_ms });
  const help_heights = await page.evaluate(() => [window.help_height_before_text,
    document.getElementById('help').getBoundingClientRect().height]);
  assert(help_heights[0] === help_heights[1] && help_heights[1] === box.help_height,
         'the help line changed its height when its text came: ' + JSON.stringify(help_heights));
  for (const word of ['Enter', '1\u20135', 'Esc', 'Alt+Enter'])
    assert(box.help_text.includes(word), `the key help does not name ${word}: ${box.help_text}`);
}

async function page_as_app(s) {
  const { page } = s;
  // The page as an app: a manifest with icons, and a favicon, all drawn PNGs.
  const app = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const manifest = await (await fetch(link.href)).json();
    const size_of = (src) => new Promise((resolve) => {
      const img = new Image();
      img.onload = () => resolve(img.naturalWidth + 'x' + img.naturalHeight);
      img.onerror = () => resolve('broken');
      img.src = new URL(src, link.href).href;
    });
    const icons = [];
    for (const icon of manifest.icons) icons.push({ sizes: icon.sizes, real: await size_of(icon.src) });
    const favicon = await size_of(document.querySelector('link[rel="icon"]').href);
    return { manifest, icons, favicon };
  });
  assert(app.manifest.name === 'Poker' && app.manifest.display === 'standalone',
         'manifest: ' + JSON.stringify(app.manifest));
  assert(app.manifest.theme_color === '#000000' && app.manifest.background_color === '#000000',
         'the manifest is not black: ' + JSON.stringify(app.manifest));
  for (const want of ['192x192', '512x512'])
    assert(app.icons.some((i) => i.sizes === want && i.real === want), 'no working ' + want + ' icon: ' +
           JSON.stringify(app.icons));
  assert(app.favicon === '32x32', 'favicon: ' + app.favicon);
}

async function full_screen_key(s) {
  const { page, log, figures } = s;
  let at;
  // Alt+Enter toggles full screen and never reaches the game: the title
  // screen, which any key ends, stays.
  at = log.mark();
  const fullscreen_able = await page.evaluate(() => document.fullscreenEnabled);
  await page.keyboard.press('Alt+Enter');
  if (fullscreen_able) {
    await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: step_timeout_ms });
  }
  await page.keyboard.press('Alt+Enter');
  if (fullscreen_able) {
    await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: step_timeout_ms });
  }
  await new Promise((r) => setTimeout(r, 500));
  assert(log.mark() === at, 'Alt+Enter reached the game: ' + JSON.stringify(log.texts.slice(at)));
  assert(await page.evaluate(() => poker_page.keys.length) === 0, 'Alt+Enter queued keys');
  figures.push('full screen ' + (fullscreen_able ? 'toggled by Alt+Enter' : 'not offered by this browser'));
}

async function rest_after_title(s) {
  const { page, figures } = s;
  // The rest of the code came after the title, and the title needed none of it.
  await page.waitForFunction(() => poker_page.stats.rest_ms > 0, null, { timeout: step_timeout_ms });
  const rest = await page.evaluate(() => poker_page.stats);
  assert(rest.rest_ms > rest.first_present_ms && rest.rest_early === 0,
         'the rest of the code did not come after the title: ' + JSON.stringify(rest));
  figures.push(`the rest of the code in place ${(rest.rest_ms - rest.first_present_ms).toFixed(0)} ms after the title`);
}

// Waiting for a key costs next to nothing and presents nothing.
async function idle_while_waiting(s) {
  const { page, cdp, figures } = s;
  const presents = await page.evaluate(() => poker_page.stats.presents);
  const idle = await cpu_share(cdp, 2000);
  figures.push(`CPU while waiting for a key: ${(idle * 100).toFixed(1)}% of a core`);
  // A spinning wait would take the better part of a core.
  assert(idle < 0.2, `the page is busy while waiting for a key (${idle})`);
  assert(await page.evaluate(() => poker_page.stats.presents) === presents,
         'the page presented while nothing changed');
}

// A round from the main menu, with what the live regions say of it.
async function first_round(s) {
  const { page, log, figures } = s;
  let at;
  // The game's keys never reach the browser's own handling.
  await page.evaluate(() => {
    window.default_prevented = {};
    window.addEventListener('keydown', (e) => { window.default_prevented[e.key] = e.defaultPrevented; });
  });

  // --- Main menu, bet screen, one round.
  at = log.mark();
  await press(page, ['Space']);
  await log.wait_for_text('Start Game', at);
  at = log.mark();
  await press(page, ['Enter']);
  const money_line = await log.wait_for('the bet screen', (t) => t.text.startsWith('Your money: $'), at);
  assert(money_line.text === 'Your money: $100', 'a new game does not start with $100');
  s.said = await wait_for_speech(page, 'polite', 'Start Game, 1 of 5', s.said);
  s.said = await wait_for_speech(page, 'polite', 'Your money: $100', s.said);
  at = log.mark();
  await page.keyboard.type('1');
  await log.wait_for_text('Your bet: $10', at);
  s.said = await wait_for_speech(page, 'polite', 'Your bet: $10', s.said);
  at = log.mark();
  await press(page, ['Enter']);
  // The table: toggle a hold on and off again, then draw all five.
  await log.wait_for('the cards', (t) => t.font === 3 && t.size === 2, at);
  at = log.mark();
  await press(page, ['3']);
  await log.wait_for('the hold', (t) => t.text === 'HOLDING' && t.colour === 15, at);
  const card = '(ace|two|three|four|five|six|seven|eight|nine|ten|jack|queen|king) of (clubs|spades|hearts|diamonds)';
  s.said = await wait_for_speech(page, 'polite', new RegExp(`^Your hand: ${card}(, ${card}){4}$`), s.said);
  s.said = await wait_for_speech(page, 'polite', "Dealer's hand: face down", s.said);
  s.said = await wait_for_speech(page, 'polite', new RegExp(`^Holding card 3, ${card}$`), s.said);
  // F2 says the table again (the dealer's cards still face down) and never
  // reaches the game.
  at = log.mark();
  await page.keyboard.press('F2');
  s.said = await wait_for_speech(page, 'polite', new RegExp(`^Your hand: ${card}(, ${card}){4}$`), s.said);
  s.said = await wait_for_speech(page, 'polite', "Dealer's hand: face down", s.said);
  await new Promise((r) => setTimeout(r, 200));
  assert(log.mark() === at, 'F2 reached the game: ' + JSON.stringify(log.texts.slice(at)));
  assert(await page.evaluate(() => poker_page.keys.length) === 0, 'F2 queued keys');
  figures.push('F2 says the table again');
  await press(page, ['3', 'Enter']);
  await log.wait_for('the result', (t) => t.text.startsWith('You have '), at);
  await log.wait_for('the banner', (t) => /^YOU (WIN|LOSE|TIE)!$/.test(t.text), at);
  s.said = await wait_for_speech(page, 'polite', new RegExp(`^Not holding card 3, ${card}$`), s.said);
  s.said = await wait_for_speech(page, 'polite', new RegExp(`^Dealer's hand: ${card}(, ${card}){4}$`), s.said);
  s.said = await wait_for_speech(page, 'assertive', /^You have (nothing|an? |two pair|three of a kind|four of a kind|five of a kind)/, s.said);
  s.said = await wait_for_speech(page, 'assertive', /^Dealer has /, s.said);
  const result_line = /^(You (win|lose) \$10\. |A tie\. )You have \$(90|100|110)\.$/;
  s.said = await wait_for_speech(page, 'assertive', result_line, s.said);
  // Said once, though the banner flashes on and on.
  const banners = (await spoken(page)).filter((l) => result_line.test(l.text)).length;
  assert(banners === 1, `the banner was said ${banners} times`);
  at = log.mark();
  await press(page, ['x']);
  await log.wait_for_text('Continue', at);
  // F8 brings the result back on the menu; F4 says "Speech off" and goes
  // quiet, then "Speech on" and the screen; the game sees none of them.
  at = log.mark();
  await press(page, ['F8']);
  s.said = await wait_for_speech(page, 'assertive', result_line, s.said);
  await press(page, ['F4']);
  s.said = await wait_for_speech(page, 'assertive', 'Speech off', s.said);
  await press(page, ['F4']);
  s.said = await wait_for_speech(page, 'assertive', 'Speech on', s.said);
  s.said = await wait_for_speech(page, 'polite', 'In-Game Menu:', s.said);
  await new Promise((r) => setTimeout(r, 200));
  assert(log.mark() === at, 'a speech key reached the game: ' + JSON.stringify(log.texts.slice(at)));
  figures.push('F4 and F8 in the page');
}

async function save_game(s) {
  const { page, log } = s;
  // --- Save Game into slot 0 under a typed name. The row previews the
  // money about to be saved, in blue.
  s.saved_money = await save_as(page, log, 'Tester');
  assert(/^\$(90|100|110)$/.test(s.saved_money), 'unexpected money after one $10 round: ' + s.saved_money);
  s.said = await wait_for_speech(page, 'assertive', 'GAME SAVED!', s.said);
  assert(await page.evaluate(() => document.activeElement === document.getElementById('screen')),
         'the canvas lost the focus');
  await page.waitForFunction(() => poker_page.stats.saves > 0 && !poker_page.saving);

  const prevented = await page.evaluate(() => window.default_prevented);
  for (const key of [' ', 'Enter', 'ArrowDown', '3', 'x', 'T'])
    assert(prevented[key] === true, `the browser kept its default action for "${key}"`);
}

async function reload_and_load(s) {
  const { page, log, context, url } = s;
  let at;
  // --- Reload: the saved game is still there and loads with its money.
  at = log.mark();
  await page.reload();
  await log.wait_for_text('Press any key...', at);
  at = log.mark();
  await press(page, ['Space']);
  await log.wait_for_text('Load Game', at);
  at = log.mark();
  await press(page, ['ArrowDown', 'Enter']);
  await log.wait_for_text('Select slot:', at);
  await log.wait_for_text('Tester', at);
  await log.wait_for_text(s.saved_money, at);
  at = log.mark();
  await press(page, ['Enter']);
  at = await log.wait_for_message('GAME LOADED!', at);
  await press(page, ['x']);
  const loaded_line = await log.wait_for('the bet screen', (t) => t.text.startsWith('Your money: $'), at);
  assert(loaded_line.text === 'Your money: ' + s.saved_money,
         `loaded "${loaded_line.text}", saved ${s.saved_money}`);
  await slow_storage(context, url, 'Tester', s.saved_money);
}

async function end_of_program(s) {
  const { page, log } = s;
  let at;
  // --- Another round, then Esc in the in-game menu ends the program.
  await round_to_menu(page, log);
  at = log.mark();
  await press(page, ['Escape']);
  await log.wait_for_message('Goodbye!', at);
  await page.waitForFunction(() => document.body.classList.contains('ended'), null,
                             { timeout: step_timeout_ms });
  const ending = await page.evaluate(() => ({
    text: document.getElementById('status').textContent,
    canvas: getComputedStyle(document.getElementById('screen')).display,
  }));
  assert(/ended/.test(ending.text) && /[Rr]eload/.test(ending.text), 'no end message: ' + ending.text);
  assert(ending.canvas === 'none', 'the screen is still shown after the end');
  // After the end the browser has its keys back.
  const after = await page.evaluate(() => {
    const e = new KeyboardEvent('keydown', { key: 'ArrowDown', cancelable: true });
    window.dispatchEvent(e);
    return e.defaultPrevented;
  });
  assert(!after, 'keys are still taken after the end');
  assert(await page.evaluate(() => document.getElementById('note').textContent === ''),
         'the page says saves are not kept, though the browser keeps them');
}

async function offline(s) {
  const { page, log, context, figures } = s;
  let at;
  // --- Offline: the server stops, the reload comes from the page's own
  // copy, and a whole round plays.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await wait_in_page(page, 'the offline copy', async () => navigator.serviceWorker.controller !== null &&
                     (await caches.keys()).some((k) => k.startsWith('poker-')));
  s.port = s.server.port;
  await stop_server(s.server);
  await context.setOffline(true);
  at = log.mark();
  await page.reload();
  await log.wait_for_text('Press any key...', at);
  at = log.mark();
  await press(page, ['Space']);
  await log.wait_for_text('Start Game', at);
  at = log.mark();
  await press(page, ['Enter']);
  await log.wait_for('the bet screen offline', (t) => t.text.startsWith('Your money: $'), at);
  at = log.mark();
  await page.keyboard.type('2');
  await press(page, ['Enter']);
  await log.wait_for('the cards offline', (t) => t.font === 3 && t.size === 2, at);
  at = log.mark();
  await press(page, ['1', 'Enter']);
  await log.wait_for('the result offline', (t) => t.text.startsWith('You have '), at);
  await log.wait_for('the banner offline', (t) => /^YOU (WIN|LOSE|TIE)!$/.test(t.text), at);
  at = log.mark();
  await press(page, ['x']);
  await log.wait_for_text('Continue', at);
  figures.push('offline: reload and a round played with the server stopped');
}

async function new_build(s) {
  const { page, log, context, url, served } = s;
  let at;
  // --- A new build on the server: the next visit after the browser has
  // seen it runs it.
  await context.setOffline(false);
  const index = path.join(served, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8')
    .replace('<title>', '<meta name="poker-build" content="new">\n<title>'));
  const sw = path.join(served, 'sw.js');
  const old_build = /const BUILD = '([^']*)'/.exec(fs.readFileSync(sw, 'utf8'))[1];
  fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(old_build, old_build + 'new'));
  s.server = await start_server(served, s.port);
  await page.goto(url);
  // The old copy goes once the new one is complete.
  await wait_in_page(page, 'the new build\'s copy', async (name) => {
    const keys = await caches.keys();
    return keys.includes(name) && !keys.includes(name.slice(0, -3));
  }, 'poker-' + old_build + 'new');
  at = log.mark();
  await page.goto(url);
  await log.wait_for_text('Press any key...', at);
  assert(await page.evaluate(() => document.querySelector('meta[name="poker-build"]') !== null),
         'the new build was not picked up on the next visit');
  log.check();
  await context.close();
}

async function main() {
  const site = process.argv[2];
  assert(site && fs.existsSync(path.join(site, 'index.html')), 'usage: browser_test.js SITE_DIR (the built page)');
  const browser_path = process.env.CHROMIUM || find_on_path(['chromium', 'chromium-browser']);
  assert(browser_path, 'chromium not found on PATH');

  const figures = [];
  for (const f of ['index.html']) {
    const raw = fs.readFileSync(path.join(site, f));
    figures.push(`${f} ${raw.length} bytes, ${zlib.gzipSync(raw, { level: 9 }).length} gzipped`);
  }

  const served = copy_site(site);
  const server = await start_server(served);
  const url = `http://127.0.0.1:${server.port}/?trace=1`;
  // What the steps of the first page share: the page, what it drew and said,
  // and the server (stopped and started again on the way).
  let s = null;
  const browser = await chromium.launch({
    executablePath: browser_path,
    args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--no-first-run'],
  });
  try {
    const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
    await context.addInitScript(record_speech);
    await context.addInitScript(record_help_height);
    const page = await context.newPage();
    const log = new screen_log();
    log.watch(page);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');

    s = { page, log, cdp, context, figures, url, served, server, said: 0, saved_money: null };
    await title_screen(s);
    await page_as_app(s);
    await full_screen_key(s);
    await rest_after_title(s);
    await idle_while_waiting(s);
    await first_round(s);
    await save_game(s);
    await reload_and_load(s);
    await end_of_program(s);
    await offline(s);
    await new_build(s);

    await split_code(browser, url, site);
    figures.push('code in two parts: a key before the rest waits for it, a missing rest is reported, ' +
                 'a title that calls into the rest fetches it at once');
    await without_indexeddb(browser, url);
    await earlier_layout(browser, url);
    await picture_matches_replay(browser, url);
  } finally {
    await browser.close();
    await stop_server(s ? s.server : server);
    fs.rmSync(served, { recursive: true, force: true });
  }
  for (const f of figures) console.log('web: ' + f);
  console.log('web: title, round, save, reload, load, slow storage, end, app, offline and update all passed, ' +
              'and without IndexedDB, and saves stored by earlier builds; the canvas matched the headless frames');
}

main().catch((e) => {
  console.error('FAIL: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
