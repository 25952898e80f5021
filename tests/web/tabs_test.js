// Two tabs of the page on one browser's storage, a storage that refuses to
// store, and what the page shows assistive technology. Saves made in two tabs
// at once, with the lock on the saved games (a Web Lock, or without them a
// lease), are all there afterwards; a tab holding the lock for good makes
// the other's hold give up in words;
// saves made in turns through the game each list the other tab's; a refused
// save is said on the note line, still listed in its page, and stored with
// the next save; the accessibility tree holds the game and what a player
// needs beside it, nothing else.
// Usage: node tabs_test.js SITE_DIR   (CHROMIUM=path overrides the browser)
'use strict';

const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const {
  find_on_path, start_server, stop_server, copy_site, screen_log, assert, press, round_to_menu, save_as,
} = require('./support');

// A small seeded generator (mulberry32): each seed gives the same run.
function seeded(seed) {
  return () => {
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Everything the storage holds for the game's folder: path -> text.
async function stored_files(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('/poker');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result, out = {};
      const t = db.transaction(['FILE_DATA'], 'readonly');
      const cursor = t.objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) return;
        if (c.value.contents) out[c.key] = new TextDecoder().decode(c.value.contents);
        c.continue();
      };
      t.oncomplete = () => { db.close(); resolve(out); };
    };
  }));
}

async function files_in_place(page) {
  await page.waitForFunction(() => window.WEB_STORAGE && WEB_STORAGE.database && !poker_page.files_loading);
}

// In one page: `count` saves, each deciding its slot as a save does (the
// number of the last one, read under the lock, plus one), then writing the
// entry and the number, with seeded pauses inside and between. Driven from
// here through the same lock the game's saves take. Returns what it wrote.
function saves_in_page({ tab, count, seed }) {
  let state = seed;
  const random = () => {
    state = (state + 0x6d2b79f5) | 0;
    let t = Math.imul(state ^ (state >>> 15), 1 | state);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const pause = (ms) => new Promise((r) => setTimeout(r, ms));
  const read = (file) => {
    const node = WEB_FILES.nodes.get('/poker/' + file);
    return node ? new TextDecoder().decode(node.data.subarray(0, node.size)) : null;
  };
  // As a write through the file calls leaves it: new bytes, a new version.
  const write = (file, text) => {
    const bytes = new TextEncoder().encode(text);
    const node = WEB_FILES.nodes.get('/poker/' + file);
    if (!node) {
      WEB_FILES.nodes.set('/poker/' + file, WEB_FILES.new_file(bytes));
      return;
    }
    node.data = bytes;
    node.size = bytes.length;
    node.mtime = Date.now();
    node.version = ++WEB_FILES.last_version;
  };
  return (async () => {
    const wrote = [];
    for (let i = 0; i < count; i++) {
      await new Promise((r) => WEB_STORAGE.lock('/poker', r));
      const last = read('lock-test-last');
      const slot = last === null ? 0 : Number(last) + 1;
      await pause(random() * 6);
      write('lock-test-' + slot, `${tab} ${i}`);
      write('lock-test-last', String(slot));
      await new Promise((r) => WEB_STORAGE.unlock('/poker', r));
      wrote.push([slot, `${tab} ${i}`]);
      await pause(random() * 4);
    }
    return wrote;
  })();
}

// As a page served over plain http from another host, or an older browser, sees it.
function without_web_locks() {
  Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined, configurable: true });
}

async function two_tabs_at_once(browser, url, no_locks) {
  const figures = [];
  for (const seed of [1, 2, 3]) {
    const context = await browser.newContext();
    if (no_locks) await context.addInitScript(without_web_locks);
    const pages = [await context.newPage(), await context.newPage()];
    for (const page of pages) {
      await page.goto(url);
      await files_in_place(page);
    }
    const count = 25;
    const wrote = await Promise.all(pages.map((page, tab) =>
      page.evaluate(saves_in_page, { tab, count, seed: seed * 100 + tab })));
    const stored = await stored_files(pages[0]);
    let lost = 0;
    for (const [slot, text] of wrote.flat())
      if (stored['/poker/lock-test-' + slot] !== text) lost++;
    assert(lost === 0, `seed ${seed}: ${lost} of ${2 * count} saves made in two tabs at once were lost`);
    assert(stored['/poker/lock-test-last'] === String(2 * count - 1),
           `seed ${seed}: the last number is ${stored['/poker/lock-test-last']}, not ${2 * count - 1}`);
    if (no_locks) {
      const locks = await pages[0].evaluate(() => typeof navigator.locks);
      assert(locks === 'undefined', 'the pages still have Web Locks');
    }
    figures.push(`seed ${seed}: ${2 * count} saves, 0 lost`);
    await context.close();
  }
  return 'two tabs saving at once under the ' + (no_locks ? 'lease, without Web Locks' : 'lock') +
    ' (' + figures.join('; ') + ')';
}

// A tab that holds the saved games for good (with Web Locks, and without
// them, a lease it keeps renewing): the other tab's hold gives up within its
// wait and says so, where it used to wait without limit and without a word.
async function a_tab_holds_for_good(browser, url) {
  const figures = [];
  for (const no_locks of [false, true]) {
    const context = await browser.newContext();
    if (no_locks) await context.addInitScript(without_web_locks);
    const pages = [await context.newPage(), await context.newPage()];
    for (const page of pages) {
      await page.goto(url);
      await files_in_place(page);
    }
    await pages[0].evaluate(() => new Promise((r) => WEB_STORAGE.lock('/poker', r)));
    const outcome = await pages[1].evaluate(() => new Promise((resolve) => {
      WEB_STORAGE.WAIT_MS = 1500;
      const start = Date.now();
      WEB_STORAGE.lock('/poker', (error, not_held) =>
        resolve({ error: String(error), not_held: !!not_held, ms: Date.now() - start }));
    }));
    const how = no_locks ? 'without Web Locks' : 'with Web Locks';
    assert(outcome.not_held, `${how}: the second tab took the folder another tab holds`);
    assert(/held the saved games too long/.test(outcome.error), `${how}: the words were ${outcome.error}`);
    assert(outcome.ms >= 1400 && outcome.ms < 5000, `${how}: it gave up after ${outcome.ms} ms`);
    // Once the first lets go, the second holds it at once.
    await pages[0].evaluate(() => new Promise((r) => WEB_STORAGE.unlock('/poker', r)));
    const then = await pages[1].evaluate(() => new Promise((resolve) =>
      WEB_STORAGE.lock('/poker', (error, not_held) => {
        WEB_STORAGE.unlock('/poker', () => resolve(!not_held));
      })));
    assert(then, `${how}: the folder let go could not be held`);
    figures.push(`${how} gave up after ${outcome.ms} ms`);
    await context.close();
  }
  return 'a tab holding the saved games for good: the other ' + figures.join(', ');
}

// Two tabs, each through a round to the in-game menu, then saving in an
// order the seed draws, each save into the next new slot: each chooser must
// list what the other tab saved, and the storage must hold every save.
async function two_tabs_in_turns(browser, url, seed) {
  const saves = 6;
  const random = seeded(seed);
  const context = await browser.newContext({ viewport: { width: 900, height: 700 } });
  const tabs = [];
  for (let k = 0; k < 2; k++) {
    const page = await context.newPage();
    const log = new screen_log();
    log.watch(page);
    let at = log.mark();
    await page.goto(url);
    await log.wait_for_text('Press any key...', at);
    at = log.mark();
    await press(page, ['Space']);
    await log.wait_for_text('Start Game', at);
    at = log.mark();
    await press(page, ['Enter']);
    await log.wait_for('the bet screen', (t) => t.text.startsWith('Your money: $'), at);
    await round_to_menu(page, log);
    tabs.push({ page, log });
  }
  const names = [];
  for (let n = 0; n < saves; n++) {
    const { page, log } = tabs[random() < 0.5 ? 0 : 1];
    await page.bringToFront();
    const at = log.mark();
    const stores = await page.evaluate(() => poker_page.stats.saves);
    const name = 'Tab' + tabs.findIndex((t) => t.page === page) + 'Save' + n;
    await save_as(page, log, name, 0, n);
    // The chooser this save went through listed every save before it.
    const listed = new Set(log.texts.slice(at).filter((t) => t.x === 85).map((t) => t.text));
    const missing = names.filter((earlier) => !listed.has(earlier));
    assert(missing.length === 0, `the chooser for save ${n} did not list ${missing.join(', ')}`);
    names.push(name);
    await page.waitForFunction((s) => poker_page.stats.saves > s && !poker_page.saving &&
                                      !WEB_STORAGE.release, stores);
  }
  const stored = await stored_files(tabs[0].page);
  const kept = Object.values(stored).join('\n');
  const lost = names.filter((name) => !kept.includes(name));
  assert(lost.length === 0, `saves made in two tabs in turn were lost: ${lost.join(', ')}`);
  assert(stored['/poker/master.sve'] && stored['/poker/master.sve'].startsWith(String(saves - 1)),
         'the slot directory reads ' + JSON.stringify(stored['/poker/master.sve']));
  for (const t of tabs) t.log.check();
  await context.close();
  return `two tabs saving in turns through the game (seed ${seed}): ${saves} saves, each chooser listed the ones before, 0 lost`;
}

// A storage that refuses every write while the page's refuse_writes is set:
// at once (a put that throws) or later (a transaction that fails).
function refusing_storage() {
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (...args) {
    if (window.refuse_writes === 'at once')
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    const request = put.apply(this, args);
    if (window.refuse_writes === 'later') {
      const transaction = this.transaction;
      request.addEventListener('success', () => { try { transaction.abort(); } catch (e) { /* over */ } });
    }
    return request;
  };
}

async function storage_refuses(browser, url) {
  const cases = [
    { how: 'at once', says: /^Saves could not be stored: the browser's storage is full\./ },
    { how: 'later', says: /^Saves could not be stored: / },
  ];
  for (const c of cases) {
    const context = await browser.newContext({ viewport: { width: 900, height: 700 } });
    await context.addInitScript(refusing_storage);
    const page = await context.newPage();
    const log = new screen_log();
    log.watch(page);
    // The page reports each refusal on the console too.
    log.allow(/could not be stored in this browser/);
    let at = log.mark();
    await page.goto(url);
    await log.wait_for_text('Press any key...', at);
    await files_in_place(page);
    await page.evaluate((how) => { window.refuse_writes = how; }, c.how);
    at = log.mark();
    await press(page, ['Space']);
    await log.wait_for_text('Start Game', at);
    at = log.mark();
    await press(page, ['Enter']);
    await log.wait_for('the bet screen', (t) => t.text.startsWith('Your money: $'), at);
    await round_to_menu(page, log);
    await save_as(page, log, 'Refused');
    await page.waitForFunction(() => /^Saves could not be stored/.test(document.getElementById('note').textContent));
    const note = await page.evaluate(() => document.getElementById('note').textContent);
    assert(c.says.test(note), `${c.how}: the note says ${JSON.stringify(note)}`);
    log.check();

    // The chooser of this page still lists the save, and a load takes it.
    at = log.mark();
    await press(page, ['ArrowDown', 'Enter']);
    await log.wait_for_text('Select slot:', at);
    await log.wait_for_text('Refused', at);
    at = log.mark();
    await press(page, ['Escape']);
    await log.wait_for_text('Continue', at);

    // Storage back: the next save stores both, and the note goes.
    await page.evaluate(() => { window.refuse_writes = null; });
    await save_as(page, log, 'Stored', 0, 1);
    await page.waitForFunction(() => document.getElementById('note').textContent === '' && !poker_page.saving);
    const stored = await stored_files(page);
    const kept = Object.values(stored).join('\n');
    assert(kept.includes('Refused') && kept.includes('Stored'),
           `${c.how}: after the storage came back it holds ${JSON.stringify(stored)}`);
    log.check();
    await context.close();
  }
  return 'a storage that refuses writes (at once, later): said on the note line, listed in the page, stored with the next save';
}

// A save the other tab keeps from its folder: the player is told on the note
// line and by the narrator, "GAME SAVED!" never shows, and the game goes on
// in the in-game menu.
async function a_save_held_out(browser, url) {
  const context = await browser.newContext();
  const holder = await context.newPage();
  await holder.goto(url);
  await files_in_place(holder);
  await holder.evaluate(() => new Promise((r) => WEB_STORAGE.lock('/poker', r)));
  const page = await context.newPage();
  const log = new screen_log();
  log.watch(page);
  let at = log.mark();
  await page.goto(url);
  await log.wait_for_text('Press any key...', at);
  await files_in_place(page);
  await page.evaluate(() => { WEB_STORAGE.WAIT_MS = 1500; });
  at = log.mark();
  await press(page, ['Space']);
  await log.wait_for_text('Start Game', at);
  at = log.mark();
  await press(page, ['Enter']);
  await log.wait_for('the bet screen', (t) => t.text.startsWith('Your money: $'), at);
  await round_to_menu(page, log);
  at = log.mark();
  await press(page, ['ArrowDown', 'ArrowDown', 'Enter']);
  await log.wait_for_text('Select slot:', at);
  // The chooser's short hold of the folder fails first: the save ends there.
  await press(page, ['Enter']);
  await page.waitForFunction(() => /Game not saved/.test(document.getElementById('note').textContent),
                             null, { timeout: 10000 });
  await log.wait_for_text('Continue', at);
  assert(!log.texts.slice(at).some((t) => t.text === 'GAME SAVED!'), 'a held-out save showed GAME SAVED!');
  const said = await page.evaluate(() => Array.from(document.querySelectorAll('#speech-news p, #speech p'),
                                                      (p) => p.textContent));
  assert(said.some((l) => /Game not saved/.test(l)), 'the failed save was not said: ' + JSON.stringify(said));
  const note = await page.evaluate(() => document.getElementById('note').textContent);
  await holder.evaluate(() => new Promise((r) => WEB_STORAGE.unlock('/poker', r)));
  await context.close();
  return 'a save another tab holds out: "' + note + '" on the note line and said, no GAME SAVED!';
}

// The accessibility tree: the game (an application that takes the keys),
// the key help, what the game said, and the key bar or its button; no
// text box or anything else. On a touch screen the bar is there from the start.
async function accessibility_tree(browser, url) {
  const cases = [
    { what: 'a keyboard', options: { viewport: { width: 1400, height: 1000 } },
      want: ['main', 'heading "Poker"', 'application "Poker"', 'paragraph: Arrows and Enter choose', 'button "Keys"',
             'log "What the game said"', 'log "Results"'] },
    { what: 'a touch screen', options: { viewport: { width: 800, height: 400 }, hasTouch: true, isMobile: true },
      want: ['main', 'heading "Poker"', 'application "Poker"', 'group "Game keys"', 'button "Keyboard"', 'button "Hide"',
             'button "Look"', 'log "What the game said"', 'log "Results"'] },
  ];
  for (const c of cases) {
    const context = await browser.newContext(c.options);
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => document.body.classList.contains('titled') &&
                                      document.getElementById('speech').textContent !== '');
    const tree = await page.locator('body').ariaSnapshot();
    const lines = tree.split('\n').map((l) => l.replace(/^\s*- /, '').trim());
    for (const w of c.want)
      assert(lines.some((l) => l.startsWith(w)), `${c.what}: no ${w} in the tree:\n${tree}`);
    // The lines the game said, as the live regions hold them.
    const said = await page.evaluate(() => Array.from(document.querySelectorAll('#speech p, #speech-news p'),
                                                      (p) => 'paragraph: ' + p.textContent));
    const bar = /^button "(\d|Bksp|Enter|Esc|Up|Down|Same bet|Say again|Full screen)"/;
    const extra = lines.filter((l) => l && !c.want.some((w) => l.startsWith(w)) && !said.includes(l) &&
                                      !bar.test(l));
    assert(extra.length === 0, `${c.what}: the tree holds more than a player needs: ${JSON.stringify(extra)}\n${tree}`);
    await context.close();
  }
  return 'the accessibility tree holds the game, its help, what it said and the key bar: with a keyboard and on a touch screen';
}

async function main() {
  const site = process.argv[2];
  assert(site && fs.existsSync(path.join(site, 'index.html')), 'usage: tabs_test.js SITE_DIR (the built page)');
  const browser_path = process.env.CHROMIUM || find_on_path(['chromium', 'chromium-browser']);
  assert(browser_path, 'chromium not found on PATH');
  const served = copy_site(site);
  const server = await start_server(served);
  const url = `http://127.0.0.1:${server.port}/?trace=1`;
  const browser = await chromium.launch({
    executablePath: browser_path,
    args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--no-first-run'],
  });
  const figures = [];
  try {
    figures.push(await accessibility_tree(browser, url));
    figures.push(await two_tabs_at_once(browser, url, false));
    figures.push(await two_tabs_at_once(browser, url, true));
    figures.push(await a_tab_holds_for_good(browser, url));
    figures.push(await a_save_held_out(browser, url));
    for (const seed of [7, 8]) figures.push(await two_tabs_in_turns(browser, url, seed));
    figures.push(await storage_refuses(browser, url));
  } finally {
    await browser.close();
    await stop_server(server);
    fs.rmSync(served, { recursive: true, force: true });
  }
  for (const f of figures) console.log('tabs: ' + f);
}

main().catch((e) => {
  console.error('FAIL: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
