// The page for a player who uses the keyboard alone, a screen reader, low
// vision or eyes that flashing hurts, in headless Chromium: axe-core finds no
// fault on any screen; high contrast puts every text at 4.5:1 against what
// is behind it (measured in the canvas's pixels, by the WCAG formula); calm
// shows the banner's colour cycling at most three times a second (and comes
// by itself where the system asks for less motion); the window's own keys
// never reach the game; Tab and Shift+Tab walk the page's buttons, which take
// Enter and Space; and after Goodbye the focus is on Play again.
// Usage: node access_test.js SITE_DIR   (CHROMIUM=path overrides the browser)
'use strict';

const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { find_on_path, start_server, stop_server, screen_log, assert, press } = require('./support');

const axe_source = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const palette16 = [0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
                   0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff];

// WCAG 2 relative luminance and contrast ratio.
function luminance(rgb) {
  const lin = (v) => { const c = v / 255; return c <= 0.04045 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin((rgb >> 16) & 255) + 0.7152 * lin((rgb >> 8) & 255) + 0.0722 * lin(rgb & 255);
}
function contrast(a, b) {
  const la = luminance(a), lb = luminance(b);
  return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
}

async function axe_clean(page, screen) {
  await page.evaluate(axe_source);
  const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  const faults = result.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  assert(faults.length === 0, `${screen}: axe-core finds ${faults.length} faults:\n  ${faults.join('\n  ')}`);
}

async function canvas_rgb(page) {
  return page.evaluate(() => {
    const d = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
    const out = new Array(640 * 480);
    for (let i = 0; i < out.length; i++) out[i] = (d[4 * i] << 16) | (d[4 * i + 1] << 8) | d[4 * i + 2];
    return out;
  });
}

// The texts on the screen now: those drawn since the last clear, the last
// of each place and wording, the banner's cycling colours left out.
function texts_now(log) {
  let from = 0;
  log.texts.forEach((t, i) => { if (t.clear) from = i + 1; });
  const last = new Map();
  for (const t of log.texts.slice(from)) if (t.font !== 9) last.set(`${t.x},${t.y},${t.text}`, t);
  return Array.from(last.values()).filter((t) => t.text.trim() !== '');
}

// Each text's pixels (its colour as shown, near where it was drawn) against
// what touches them: the commonest colour beside the strokes is what is
// behind it. The colours as shown are read from the canvas itself, by
// switching high contrast off and on: game colour -> shown colour.
async function measure_contrast(page, log) {
  const on = await canvas_rgb(page);
  let off = on;
  if (await page.evaluate(() => poker_page.high_contrast)) {
    await page.keyboard.press('Shift+F3');
    await page.waitForFunction(() => !poker_page.high_contrast);
    await new Promise((r) => setTimeout(r, 50));
    off = await canvas_rgb(page);
    await page.keyboard.press('Shift+F3');
    await page.waitForFunction(() => poker_page.high_contrast);
  }
  const votes = new Map();
  for (let i = 0; i < on.length; i++) {
    const key = off[i] + ':' + on[i];
    votes.set(key, (votes.get(key) || 0) + 1);
  }
  const shown = new Map();
  for (const [key, n] of votes) {
    const [o, s] = key.split(':').map(Number);
    if (!shown.has(o) || votes.get(o + ':' + shown.get(o)) < n) shown.set(o, s);
  }
  let worst = { ratio: Infinity }, measured = 0;
  for (const t of texts_now(log)) {
    const colour = shown.get(palette16[t.colour]);
    if (colour === undefined) continue;  // not on the screen now
    const size = Math.max(t.size, 1);
    const x0 = Math.max(t.x - 4, 0), y0 = Math.max(t.y - 4, 0);
    const x1 = Math.min(t.x + t.text.length * 10 * size + 8, 639), y1 = Math.min(t.y + 12 * size + 8, 479);
    const behind = new Map();
    for (let y = y0; y <= y1; y++) {
      for (let x = x0; x <= x1; x++) {
        if (on[y * 640 + x] !== colour) continue;
        for (const [dx, dy] of [[1, 0], [-1, 0], [0, 1], [0, -1]]) {
          const nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx > 639 || ny > 479) continue;
          const c = on[ny * 640 + nx];
          if (c !== colour) behind.set(c, (behind.get(c) || 0) + 1);
        }
      }
    }
    if (!behind.size) continue;  // drawn over, or in the colour behind it (an erase)
    const bg = Array.from(behind.entries()).sort((a, b) => b[1] - a[1])[0][0];
    measured++;
    const ratio = contrast(colour, bg);
    if (ratio < worst.ratio) worst = { ratio, text: t.text, colour: colour.toString(16), bg: bg.toString(16) };
  }
  return { worst, measured };
}

// Changes of the canvas a second, counted at each display frame.
async function changes_a_second(page, ms) {
  return page.evaluate((ms) => new Promise((resolve) => {
    const c = document.getElementById('screen').getContext('2d');
    let last = null, changes = 0;
    const start = performance.now();
    const step = () => {
      const d = c.getImageData(0, 0, 640, 480).data;
      let h = 0;
      for (let i = 0; i < d.length; i += 12) h = (Math.imul(h, 31) + d[i] + d[i + 1] * 7 + d[i + 2] * 13) | 0;
      if (last !== null && h !== last) changes++;
      last = h;
      if (performance.now() - start < ms) requestAnimationFrame(step);
      else resolve(changes / ((performance.now() - start) / 1000));
    };
    requestAnimationFrame(step);
  }), ms);
}

// The window keys of the one table (as the README's table of keys and
// --help list them), pressed on the title: none may reach the game, which
// any key takes on from there.
const window_keys = ['F1', 'F2', 'F3', 'Shift+F3', 'Control+F3', 'F4', 'Shift+F4', 'F5', 'F6', 'F7', 'F8',
                     'F9', 'Shift+F9', 'F10', 'Shift+F10', 'Shift+F11', 'F12', 'Shift+F12', 'Control+F12',
                     'Alt+Enter', 'F11', 'Control'];

async function window_keys_stay_out(page, log) {
  const before = await page.evaluate(() => ({ look: poker_page.look, contrast: poker_page.high_contrast,
                                                calm: poker_page.calm }));
  const at = log.mark();
  for (const key of window_keys) {
    await page.keyboard.press(key);
    // Switches that would change the rest of the test are switched back.
    if (key === 'F4' || key === 'Shift+F11') await page.keyboard.press(key);
    if (key === 'Alt+Enter' || key === 'F11') {
      await page.waitForFunction(() => document.fullscreenElement !== null || !document.fullscreenEnabled);
      await page.keyboard.press(key);
      await page.waitForFunction(() => document.fullscreenElement === null);
    }
  }
  await new Promise((r) => setTimeout(r, 300));
  assert(log.mark() === at && await page.evaluate(() => poker_page.keys.length) === 0,
         'a window key reached the game: ' + JSON.stringify(log.texts.slice(at).map((t) => t.text)));
  const after = await page.evaluate(() => ({ look: poker_page.look, contrast: poker_page.high_contrast,
                                               calm: poker_page.calm }));
  assert(after.look === 'smooth' && after.contrast !== before.contrast && after.calm !== before.calm,
         `F3, Shift+F3 and Ctrl+F3 did not each change their setting once: ${JSON.stringify([before, after])}`);
  // Put back as they were; the page says each change in its log.
  await press(page, ['F3', 'F3', 'Shift+F3', 'Control+F3']);
  const said = await page.evaluate(() => Array.from(document.querySelectorAll('#speech p'), (p) => p.textContent));
  for (const line of ['Look: smooth', 'Look: scan lines', 'Look: sharp', 'High contrast on', 'High contrast off'])
    assert(said.includes(line), `"${line}" not said: ${JSON.stringify(said)}`);
  // A key the table leaves to the game still reaches it.
  await page.keyboard.press('Alt+F5');
  await log.wait_for_text('Start Game', at);
}

// Tab from the picture reaches every button of the page and Shift+Tab comes
// back; a focused button takes Enter and Space for itself, not for the game.
async function tab_walk(page) {
  const focused = () => page.evaluate(() => {
    const e = document.activeElement;
    return e === document.getElementById('screen') ? 'picture' : e.textContent;
  });
  await page.focus('#screen');
  await page.keyboard.press('Tab');
  assert(await focused() === 'Keys', 'Tab from the picture reaches ' + await focused());
  await page.keyboard.press('Shift+Tab');
  assert(await focused() === 'picture', 'Shift+Tab from Keys reaches ' + await focused());
  await page.keyboard.press('Tab');
  await page.evaluate(() => {
    window.typed = [];
    const type = poker_page.type;
    poker_page.type = function (codes) { window.typed.push(codes.slice()); type(codes); };
  });
  await page.keyboard.press('Enter');
  assert(await page.evaluate(() => !document.getElementById('keybar').hidden), 'Enter on Keys did not show the bar');
  const buttons = await page.evaluate(() => Array.from(document.querySelectorAll('#keybar button'),
                                                       (b) => b.textContent));
  assert(await focused() === buttons[0], 'the bar came and the focus is on ' + await focused());
  const walked = [buttons[0]];
  for (let i = 1; i < buttons.length; i++) {
    await page.keyboard.press('Tab');
    walked.push(await focused());
  }
  assert(JSON.stringify(walked) === JSON.stringify(buttons), 'Tab walks ' + JSON.stringify(walked));
  for (let i = buttons.length - 2; i >= 0; i--) {
    await page.keyboard.press('Shift+Tab');
    assert(await focused() === buttons[i], `Shift+Tab back reaches ${await focused()}, not ${buttons[i]}`);
  }
  // On "1": Space types a 1, Enter another; no 13 nor 32 reaches the game.
  await page.keyboard.press('Space');
  await page.keyboard.press('Enter');
  const typed = await page.evaluate(() => window.typed);
  assert(JSON.stringify(typed) === '[[49],[49]]', 'Space and Enter on the 1 key typed ' + JSON.stringify(typed));
  // Hide, by Space: the focus goes back to Keys.
  while (await focused() !== 'Hide') await page.keyboard.press('Tab');
  await page.keyboard.press('Space');
  assert(await page.evaluate(() => document.getElementById('keybar').hidden), 'Space on Hide did not hide the bar');
  assert(await focused() === 'Keys', 'the bar hidden, the focus is on ' + await focused());
  await page.focus('#screen');
  return buttons.length + 1;
}

// A whole game by keys with high contrast on, each screen checked by axe-core
// and measured; the banner counted with calm off and on; the end.
async function whole_game(browser, url, figures) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
  const page = await context.newPage();
  const log = new screen_log();
  log.watch(page);
  await page.goto(url);
  await log.wait_for_text('Press any key...', 0);
  await page.waitForFunction(() => poker_page.titled && document.getElementById('keybar-show'));
  await axe_clean(page, 'the title');
  await page.keyboard.press('Shift+F3');
  await page.waitForFunction(() => poker_page.high_contrast);
  await new Promise((r) => setTimeout(r, 100));
  const title = await measure_contrast(page, log);
  assert(title.measured > 0 && title.worst.ratio >= 4.5, 'the title in high contrast: ' + JSON.stringify(title));
  await page.keyboard.press('Shift+F3');
  await page.waitForFunction(() => !poker_page.high_contrast);
  await window_keys_stay_out(page, log);
  figures.push(`${window_keys.length} window keys kept from the game, Alt+F5 reached it`);
  figures.push(`Tab and Shift+Tab walk ${await tab_walk(page)} buttons; Enter and Space press them`);

  // Today's colours fail on the main menu (its dark blue): the measure sees it.
  const plain = await measure_contrast(page, log);
  assert(plain.worst.ratio < 4.5, 'the game\'s own menu colours measured at ' + plain.worst.ratio.toFixed(2));
  await page.keyboard.press('Shift+F3');
  await page.waitForFunction(() => poker_page.high_contrast);
  const screens = [];
  const check = async (screen) => {
    await new Promise((r) => setTimeout(r, 150));
    await axe_clean(page, screen);
    const m = await measure_contrast(page, log);
    assert(m.measured > 0, screen + ': no text measured');
    assert(m.worst.ratio >= 4.5, `${screen}: "${m.worst.text}" in ${m.worst.colour} on ${m.worst.bg} is ` +
           `${m.worst.ratio.toFixed(2)}:1 in high contrast`);
    screens.push(`${screen} ${m.worst.ratio.toFixed(2)}`);
  };
  await check('the main menu');
  let at = log.mark();
  await press(page, ['ArrowDown', 'ArrowDown', 'Enter']);
  await log.wait_for_text('Instructions:', at);
  await check('the instructions');
  // Its pages go on at any key, back to the menu.
  at = log.mark();
  for (let i = 0; i < 4 && !log.texts.slice(at).some((t) => t.text === 'Start Game'); i++) {
    const page_at = log.mark();
    await press(page, ['x']);
    await log.wait_for('the next page', () => true, page_at);
    await new Promise((r) => setTimeout(r, 300));
    if (!log.texts.slice(at).some((t) => t.text === 'Start Game')) await check('the instructions, page ' + (i + 2));
  }
  await log.wait_for_text('Start Game', at);
  at = log.mark();
  await press(page, ['ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']);
  await log.wait_for('the options', (t) => /wild/i.test(t.text), at);
  await check('the options');
  at = log.mark();
  await press(page, ['Escape']);
  await log.wait_for_text('Start Game', at);
  at = log.mark();
  await press(page, ['Enter']);  // the arrow starts on Start Game again
  await log.wait_for('the bet screen', (t) => t.text.startsWith('Your money: $'), at);
  await check('the bet screen');
  at = log.mark();
  await page.keyboard.type('1');
  await press(page, ['Enter']);
  await log.wait_for('the cards', (t) => t.font === 3 && t.size === 2, at);
  await press(page, ['2']);
  await log.wait_for('the hold', (t) => t.text === 'HOLDING', at);
  await check('the table');
  at = log.mark();
  await press(page, ['Enter']);
  await log.wait_for('the banner', (t) => /^YOU (WIN|LOSE|TIE)!$/.test(t.text), at);
  await check('the showdown');

  // The banner's colours cycle at every frame; calm shows three a second at most.
  const busy = await changes_a_second(page, 1500);
  await page.keyboard.press('Control+F3');
  await page.waitForFunction(() => poker_page.calm);
  const calm = await changes_a_second(page, 3000);
  assert(busy > 10, `the banner changes ${busy.toFixed(1)} times a second without calm`);
  assert(calm <= 3.4, `calm: the banner changes ${calm.toFixed(1)} times a second`);
  figures.push(`the banner: ${busy.toFixed(1)} changes a second, calm ${calm.toFixed(1)}`);
  assert(await page.evaluate(() => localStorage.getItem('poker-calm')) === '1', 'calm not kept');

  at = log.mark();
  await press(page, ['x']);
  await log.wait_for_text('Continue', at);
  await check('the in-game menu');
  at = log.mark();
  await press(page, ['ArrowDown', 'ArrowDown', 'Enter']);
  await log.wait_for_text('Select slot:', at);
  await check('the slot chooser');
  at = log.mark();
  await press(page, ['Enter']);
  await log.wait_for('the name editor', (t) => t.x === 295 && t.colour === 1, at);
  await page.keyboard.type('Vera');
  await log.wait_for_text('Vera', at);
  await check('the name editor');
  at = log.mark();
  await press(page, ['Enter']);
  await log.wait_for_message('GAME SAVED!', at);
  await check('the saved message');
  at = log.mark();
  await press(page, ['x']);
  await log.wait_for_text('Continue', at);
  at = log.mark();
  await press(page, ['Escape']);
  await log.wait_for_message('Goodbye!', at);

  // The end: the focus on Play again, the end said in the log, Enter plays again.
  await page.waitForFunction(() => document.body.classList.contains('ended'));
  const end = await page.evaluate(() => ({
    focused: document.activeElement && document.activeElement.id,
    said: Array.from(document.querySelectorAll('[role=log] p'), (p) => p.textContent),
  }));
  assert(end.focused === 'play-again', 'after Goodbye the focus is on ' + end.focused);
  assert(end.said.some((l) => /The game has ended/.test(l)), 'the end is not said: ' + JSON.stringify(end.said.slice(-4)));
  // What was said stays in the log: the round's result is still there.
  assert(end.said.some((l) => /^(You (win|lose) \$10\. |A tie\. )You have \$/.test(l)),
         'the round\'s result is gone from the log');
  await axe_clean(page, 'the end');
  at = log.mark();
  await page.keyboard.press('Enter');
  await log.wait_for_text('Press any key...', at);
  // Kept across the reload: high contrast and calm come back once the title is out.
  await page.waitForFunction(() => poker_page.titled && poker_page.high_contrast && poker_page.calm);
  log.check();
  await context.close();
  figures.push(`high contrast at 4.5:1 or more on the title ${title.worst.ratio.toFixed(2)}, ` + screens.join(', '));
}

// Where the system asks for reduced motion, calm is on without being asked.
async function reduced_motion(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 }, reducedMotion: 'reduce' });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => poker_page.titled);
  await page.waitForFunction(() => poker_page.calm);
  await context.close();
  return 'calm comes by itself with prefers-reduced-motion';
}

async function main() {
  const site = process.argv[2];
  assert(site && fs.existsSync(path.join(site, 'index.html')), 'usage: access_test.js SITE_DIR (the built page)');
  const browser_path = process.env.CHROMIUM || find_on_path(['chromium', 'chromium-browser']);
  assert(browser_path, 'chromium not found on PATH');
  const server = await start_server(site);
  const url = `http://127.0.0.1:${server.port}/?trace=1`;
  const browser = await chromium.launch({ executablePath: browser_path,
                                          args: ['--disable-gpu', '--no-first-run'] });
  const figures = [];
  try {
    await whole_game(browser, url, figures);
    figures.push(await reduced_motion(browser, url));
  } finally {
    await browser.close();
    await stop_server(server);
  }
  for (const f of figures) console.log('access: ' + f);
  console.log('page access test passed');
}

main().catch((e) => {
  console.error('FAIL: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
