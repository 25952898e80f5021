// Plays the web build in headless Chromium by a game controller alone (a
// scripted Gamepad, its buttons flipped between display frames): a bet raised
// and lowered by the D-pad, holds, the draw, a save named through the key
// bar's letters, a load and the end; then by one switch: a whole game, a
// save named too, from one key pressed over and over, each press timed
// against the pace. Each
// game's trace is the same, text for text, as a keyboard game's with the
// same keys.
// Usage: node pad_test.js SITE_DIR   (CHROMIUM=path overrides the browser)
'use strict';

const { chromium } = require('playwright-core');
const { find_on_path, start_server, stop_server, screen_log, assert, press, step_timeout_ms } =
  require('./support');

// The seed is the time of day: the same second for every run.
const fixed_clock = () => { Date.now = () => 1767225600000; };

// The standard mapping's buttons.
const A = 0, B = 1, START = 9, UP = 12, DOWN = 13, LEFT = 14, RIGHT = 15;

// One controller, in the standard mapping, that the test presses.
function scripted_pad() {
  const buttons = [];
  for (let i = 0; i < 17; i++) buttons.push({ pressed: false, touched: false, value: 0 });
  window.scripted_pad = { id: 'Scripted pad', index: 0, connected: true, mapping: 'standard',
                          axes: [0, 0, 0, 0], buttons, timestamp: 0 };
  let plugged = false;
  window.plug_pad = () => {
    plugged = true;
    const e = new Event('gamepadconnected');
    e.gamepad = window.scripted_pad;
    window.dispatchEvent(e);
  };
  Object.defineProperty(Navigator.prototype, 'getGamepads', {
    configurable: true,
    value: () => [plugged ? window.scripted_pad : null, null, null, null],
  });
}

async function open(browser, url, init) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
  await context.addInitScript(fixed_clock);
  for (const f of init || []) await context.addInitScript(f);
  const page = await context.newPage();
  const log = new screen_log();
  log.watch(page);
  await page.goto(url);
  await log.wait_for_text('Press any key...', 0);
  await page.waitForFunction(() => poker_page.titled && poker_page.stats.rest_ms > 0);
  return { context, page, log };
}

// A button down for two display frames, then up for two.
async function pad(page, button) {
  await page.evaluate(async (b) => {
    const frame = () => new Promise((r) => requestAnimationFrame(r));
    window.scripted_pad.buttons[b].pressed = true;
    await frame();
    await frame();
    window.scripted_pad.buttons[b].pressed = false;
    await frame();
    await frame();
  }, button);
}

// The bar's key marked for the controller or the switch: its label, and
// whether the eye and a screen reader can tell (an outline, aria-current).
async function marked(page) {
  return page.evaluate(() => {
    const keys = [...document.querySelectorAll('#keybar button.key')];
    const at = keys.filter((b) => b.getAttribute('aria-current') === 'true');
    if (at.length !== 1) return { label: null, count: at.length };
    const style = getComputedStyle(at[0]);
    return { label: at[0].textContent, count: 1, outline: style.outlineStyle + ' ' + style.outlineWidth };
  });
}

// To the bar key named `label` by the D-pad, as a player looking at the bar
// would go: up or down to its row, then left or right. Every step must move
// the mark the way pressed.
async function focus_key(page, label) {
  for (let steps = 0; steps < 40; steps++) {
    const s = await page.evaluate((label) => {
      const keys = [...document.querySelectorAll('#keybar button.key')];
      const at = keys.find((b) => b.getAttribute('aria-current') === 'true');
      const to = keys.find((b) => b.textContent === label);
      if (!at || !to) return null;
      const a = at.getBoundingClientRect(), t = to.getBoundingClientRect();
      return { at: at.textContent, x: a.left, y: a.top, dx: t.left - a.left, dy: t.top - a.top, h: a.height };
    }, label);
    assert(s, `no mark, or no key ${label}, on the bar`);
    if (s.at === label) return steps;
    const vertical = Math.abs(s.dy) > s.h / 2;
    const button = vertical ? (s.dy < 0 ? UP : DOWN) : (s.dx < 0 ? LEFT : RIGHT);
    await pad(page, button);
    const moved = await page.evaluate(() => {
      const at = document.querySelector('#keybar button.key[aria-current="true"]');
      const r = at.getBoundingClientRect();
      return { x: r.left, y: r.top };
    });
    const went = vertical ? (moved.y - s.y) * Math.sign(s.dy) : (moved.x - s.x) * Math.sign(s.dx);
    assert(went > 0, `the D-pad did not move the mark from ${s.at} toward ${label}`);
  }
  throw new Error('the mark never reached ' + label);
}

// The game by controller, and beside each step the keyboard's keys for it.
async function controller_game(browser, url) {
  const { context, page, log } = await open(browser, url, [scripted_pad]);
  // Each button that types, with the keyboard's keys for it and how far
  // the trace had come when it was pressed.
  const keys = [];
  const play = async (button, typed) => {
    keys.push({ typed, mark: log.mark() });
    await pad(page, button);
  };
  const figures = {};
  try {
    assert(await page.evaluate(() => document.getElementById('keybar').hidden), 'the bar showed unasked');
    await page.evaluate(() => window.plug_pad());
    let at = log.mark();
    await play(A, ['Enter']);
    await log.wait_for_text('Start Game', at);
    assert(!(await page.evaluate(() => document.getElementById('keybar').hidden)),
           'a controller was used and the bar did not show');
    // Its buttons named on the note line, as this kind of controller labels them.
    await page.waitForFunction(() => document.getElementById('note').textContent
      .includes('Controller: A presses the framed key, B is Esc, Start is Enter'));
    at = log.mark();
    await play(A, ['Enter']);
    await log.wait_for('the bet screen', (t) => t.text.startsWith('Your money: $'), at);
    await page.waitForFunction(() => document.querySelector('#keybar button.key[aria-current="true"]'));
    const first = await marked(page);
    assert(first.label === '1' && /^solid [3-9]/.test(first.outline),
           'the bet screen\'s focus is not a framed "1": ' + JSON.stringify(first));

    // Up twice and down once: $10, $20, $10, typed as a player types them
    // (the bet is typed in tens: 1 is $10, and the digit typed is erased).
    for (const [button, bet, typed] of [[UP, 10, ['1']], [UP, 20, ['Backspace', '2']],
                                        [DOWN, 10, ['Backspace', '1']]]) {
      at = log.mark();
      await play(button, typed);
      await log.wait_for_text('Your bet: $' + bet, at);
    }
    at = log.mark();
    await play(START, ['Enter']);
    await log.wait_for('the cards', (t) => t.font === 3 && t.size === 2, at);

    // The table: 1 to 5 and Draw, the focus on 1; hold the first and the third.
    await page.waitForFunction(() => [...document.querySelectorAll('#keybar button.key')]
      .map((b) => b.textContent).join(' ') === '1 2 3 4 5 Draw');
    assert((await marked(page)).label === '1', 'the table\'s focus is not on 1');
    at = log.mark();
    await play(A, ['1']);
    await log.wait_for('the first hold', (t) => t.text === 'HOLDING' && t.colour === 15 && t.x < 100, at);
    await pad(page, RIGHT);
    await pad(page, RIGHT);
    assert((await marked(page)).label === '3', 'two steps right from 1 are not on 3');
    at = log.mark();
    await play(A, ['3']);
    await log.wait_for('the third hold', (t) => t.text === 'HOLDING' && t.colour === 15 && t.x === 240, at);
    for (let i = 0; i < 3; i++) await pad(page, RIGHT);
    assert((await marked(page)).label === 'Draw', 'three more steps right are not on Draw');
    at = log.mark();
    await play(A, ['Enter']);
    await log.wait_for('the banner', (t) => /^YOU (WIN|LOSE|TIE)!$/.test(t.text), at);
    at = log.mark();
    await play(A, ['Enter']);
    await log.wait_for_text('Continue', at);

    // Save Game: the menu's arrow by the D-pad, the slot, a name by the letters.
    at = log.mark();
    await play(DOWN, ['ArrowDown']);
    await play(DOWN, ['ArrowDown']);
    await play(A, ['Enter']);
    await log.wait_for_text('Select slot:', at);
    at = log.mark();
    await play(A, ['Enter']);
    await log.wait_for('the money preview', (t) => t.x === 295 && t.colour === 1, at);
    await page.waitForFunction(() => document.querySelectorAll('#keybar button.key').length > 30);
    let steps = 0;
    for (const letter of 'PAD') {
      steps += await focus_key(page, letter);
      at = log.mark();
      await play(A, [letter]);
      await log.wait_for('the letter ' + letter, (t) => t.colour === 1 && t.text.endsWith(letter), at);
    }
    figures.name_steps = steps;
    await log.wait_for_text('PAD', 0);
    at = log.mark();
    await play(START, ['Enter']);
    at = await log.wait_for_message('GAME SAVED!', at);
    await play(A, ['Enter']);
    await log.wait_for_text('Continue', at);
    await page.waitForFunction(() => poker_page.stats.saves > 0 && !poker_page.saving);

    // Load Game: the slot lists the name; loaded, Continue; B (Esc) ends.
    at = log.mark();
    await play(DOWN, ['ArrowDown']);
    await play(A, ['Enter']);
    await log.wait_for_text('Select slot:', at);
    await log.wait_for_text('PAD', at);
    at = log.mark();
    await play(A, ['Enter']);
    at = await log.wait_for_message('GAME LOADED!', at);
    await play(A, ['Enter']);
    await log.wait_for_text('Continue', at);
    at = log.mark();
    await play(B, ['Escape']);
    await log.wait_for_message('Goodbye!', at);
    await page.waitForFunction(() => document.body.classList.contains('ended'), null,
                               { timeout: step_timeout_ms });
    log.check();
    return { trace: log.texts.map((t) => JSON.stringify(t)), keys, figures };
  } finally {
    await context.close();
  }
}

// The page marks a lit key at its next display frame, which a busy machine
// may give a few frames late.
const late = 150;

// Every key lit, as the page marks it, and every key pressed, with their
// times on the page's clock, and the bar the key was lit on.
function switch_recorder() {
  window.switch_record = { lit: [], pressed: [] };
  window.addEventListener('keydown', (e) => {
    if (e.key === ' ') window.switch_record.pressed.push(performance.now());
  }, true);
  new MutationObserver((changes) => {
    const t = performance.now();
    for (const c of changes) {
      if (c.target.getAttribute('aria-current') !== 'true' || !c.target.isConnected) continue;
      const bar = [...document.querySelectorAll('#keybar button.key')].map((b) => b.textContent).join('|');
      const lit = window.switch_record.lit, last = lit[lit.length - 1];
      if (last && last.bar === bar && last.label === c.target.textContent && last.node === c.target) continue;
      lit.push({ t, label: c.target.textContent, bar, node: c.target });
    }
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ['aria-current'] });
}

// Shift+F11 at the title: one-switch play, told, the bar's one key lit; each
// key lit for 1.5 s; remembered after a reload; Shift+F11 again ends it.
async function one_switch_setting(browser, url) {
  const { context, page, log } = await open(browser, url, [switch_recorder]);
  try {
    await press(page, ['Shift+F11']);
    await page.waitForFunction(() => document.getElementById('speech').textContent
      .includes('One-switch play on: any key, button or click takes the lit key'));
    const state = await page.evaluate(() => ({ stored: localStorage.getItem('poker-one-switch'),
                                                note: document.getElementById('note').textContent,
                                                bar: !document.getElementById('keybar').hidden }));
    assert(state.stored === '1' && state.bar && state.note.includes('One-switch play on'),
           'Shift+F11 did not turn one-switch play on: ' + JSON.stringify(state));
    await page.waitForFunction(() => document.querySelector('#keybar button.key[aria-current="true"]'));
    const go_on = await marked(page);
    assert(go_on.label === 'Go on' && /^solid/.test(go_on.outline), 'the title\'s lit key: ' + JSON.stringify(go_on));
    let at = log.mark();
    await press(page, ['Space']);
    await log.wait_for_text('Start Game', at);
    // The menu's keys lit in turn, each for the default 1.5 s.
    await page.waitForFunction(() => window.switch_record.lit.filter((r) => r.bar === 'Up|Down|Enter|Esc').length >= 3,
                               null, { timeout: step_timeout_ms });
    const menu = await page.evaluate(() => window.switch_record.lit.filter((r) => r.bar === 'Up|Down|Enter|Esc')
      .map((r) => ({ t: r.t, label: r.label, bar: r.bar })));
    assert(menu.slice(0, 3).map((r) => r.label).join(' ') === 'Up Down Enter', 'the menu lit ' + JSON.stringify(menu));
    for (let i = 1; i < 3; i++) {
      const took = menu[i].t - menu[i - 1].t;
      assert(Math.abs(took - 1500) < late,
             `the menu's ${menu[i - 1].label} was lit ${took.toFixed(0)} ms, not 1500`);
    }
    // Each lit key said in the polite log.
    const said = await page.evaluate(() => [...document.getElementById('speech').childNodes].map((n) => n.textContent));
    for (const label of ['Go on', 'Up', 'Down', 'Enter'])
      assert(said.includes(label), `"${label}" was lit and not said: ` + JSON.stringify(said.slice(-8)));

    // Remembered: a reload plays by one switch again once the title is up.
    at = log.mark();
    await page.reload();
    await log.wait_for_text('Press any key...', at);
    await page.waitForFunction(() => poker_page.titled && poker_page.one_switch &&
      document.querySelector('#keybar button.key[aria-current="true"]'));
    await press(page, ['Shift+F11']);
    const off = await page.evaluate(() => ({ stored: localStorage.getItem('poker-one-switch'),
                                              marked: document.querySelectorAll('#keybar [aria-current]').length,
                                              hidden: document.getElementById('keybar').hidden }));
    // The bar goes as it came: nothing else asked for it here.
    assert(off.stored === '0' && off.marked === 0 && off.hidden,
           'Shift+F11 did not end one-switch play: ' + JSON.stringify(off));
    // The keys are the game's again: Down moves the arrow, as it never would by one switch.
    at = log.mark();
    await press(page, ['Space']);
    await log.wait_for_text('Start Game', at);
    log.check();
    return menu[2].t - menu[0].t;
  } finally {
    await context.close();
  }
}

// A whole game by one switch, Space alone, at a pace of 700 ms: a hand, a
// save named AB letter by letter, a load and the end; each key pressed once
// the page lights it; a second press 150 ms after one is not taken.
async function one_switch_game(browser, url, pace) {
  const { context, page, log } = await open(browser, url + '&switch_ms=' + pace, [switch_recorder]);
  const keys = [];
  try {
    await press(page, ['Shift+F11']);
    // Each press's time on the page's clock, and whether it should be taken.
    const presses = [];
    const space = async (taken) => {
      await press(page, ['Space']);
      const t = await page.evaluate(() => window.switch_record.pressed[window.switch_record.pressed.length - 1]);
      presses.push({ t, taken });
    };
    // The key wanted lit, and half a second gone since the last press taken;
    // a save name's Enter comes round after some forty keys.
    const take = async (label, typed) => {
      const last = presses.filter((p) => p.taken).map((p) => p.t).pop() || -1e6;
      await page.waitForFunction(([l, last]) => {
        const at = document.querySelector('#keybar button.key[aria-current="true"]');
        return at && at.textContent === l && performance.now() - last > 520;
      }, [label, last], { timeout: step_timeout_ms + 45 * pace, polling: 5 });
      keys.push({ typed, mark: log.mark() });
      await space(true);
    };
    let at = log.mark();
    await take('Go on', ['Enter']);
    await log.wait_for_text('Start Game', at);
    at = log.mark();
    await take('Enter', ['Enter']);
    await log.wait_for('the bet screen', (t) => t.text.startsWith('Your money: $'), at);
    at = log.mark();
    await take('1', ['1']);
    await new Promise((r) => setTimeout(r, 150));
    await space(false);
    await log.wait_for_text('Your bet: $10', at);
    at = log.mark();
    await take('Enter', ['Enter']);
    await log.wait_for('the cards', (t) => t.font === 3 && t.size === 2, at);
    at = log.mark();
    await take('2', ['2']);
    await log.wait_for('the hold', (t) => t.text === 'HOLDING' && t.colour === 15 && t.x === 140, at);
    at = log.mark();
    await take('Draw', ['Enter']);
    await log.wait_for('the banner', (t) => /^YOU (WIN|LOSE|TIE)!$/.test(t.text), at);
    at = log.mark();
    await take('Go on', ['Enter']);
    await log.wait_for_text('Continue', at);

    // Save Game: the arrow down twice, the slot, the name letter by letter.
    at = log.mark();
    await take('Down', ['ArrowDown']);
    await take('Down', ['ArrowDown']);
    await take('Enter', ['Enter']);
    await log.wait_for_text('Select slot:', at);
    at = log.mark();
    await take('Enter', ['Enter']);
    await log.wait_for('the money preview', (t) => t.x === 295 && t.colour === 1, at);
    for (const letter of 'AB') {
      at = log.mark();
      await take(letter, [letter]);
      await log.wait_for('the letter ' + letter, (t) => t.colour === 1 && t.text.endsWith(letter), at);
    }
    at = log.mark();
    await take('Enter', ['Enter']);
    at = await log.wait_for_message('GAME SAVED!', at);
    await take('Go on', ['Enter']);
    await log.wait_for_text('Continue', at);
    await page.waitForFunction(() => poker_page.stats.saves > 0 && !poker_page.saving);

    // Load Game: the slot lists the name; loaded, Continue; Esc ends.
    at = log.mark();
    await take('Down', ['ArrowDown']);
    await take('Enter', ['Enter']);
    await log.wait_for_text('Select slot:', at);
    await log.wait_for_text('AB', at);
    at = log.mark();
    await take('Enter', ['Enter']);
    at = await log.wait_for_message('GAME LOADED!', at);
    await take('Go on', ['Enter']);
    await log.wait_for_text('Continue', at);
    at = log.mark();
    await take('Esc', ['Escape']);
    await log.wait_for_message('Goodbye!', at);
    await page.waitForFunction(() => document.body.classList.contains('ended'), null,
                               { timeout: step_timeout_ms });
    log.check();
    const record = await page.evaluate(() => ({
      lit: window.switch_record.lit.map((r) => ({ t: r.t, label: r.label, bar: r.bar })) }));
    record.pressed = presses;
    return { trace: log.texts.map((t) => JSON.stringify(t)), keys, record };
  } finally {
    await context.close();
  }
}

// The presses' times against the pace: between two presses each key of a
// bar is lit for the pace, and each press lands in the lit time of the key
// the player waited for: k paces after its bar was lit from the start.
function check_pace(record, pace) {
  const { lit, pressed } = record;
  let steps = 0, worst = 0;
  for (let i = 1; i < lit.length; i++) {
    const a = lit[i - 1], b = lit[i];
    const keys = a.bar.split('|');
    const next = keys[(keys.indexOf(a.label) + 1) % keys.length];
    if (keys.length < 2 || keys.indexOf(a.label) < 0 || a.bar !== b.bar || b.label !== next || pressed.some((p) => p.taken && p.t > a.t && p.t <= b.t)) continue;
    const took = b.t - a.t;
    worst = Math.max(worst, Math.abs(took - pace));
    assert(Math.abs(took - pace) < late,
           `${a.label} on "${a.bar}" was lit ${took.toFixed(0)} ms, not ${pace}`);
    steps++;
  }
  assert(steps >= 15, `only ${steps} keys were seen lit for a whole pace`);
  // Each press: the key lit then, counted from the bar's first key.
  // A press within half a second of the last one taken is not taken.
  for (let j = 0; j < pressed.length; j++) {
    const t = pressed[j].t;
    if (!pressed[j].taken) {
      const last = pressed.slice(0, j).filter((p) => p.taken).pop();
      assert(last && t - last.t < 500, `press ${j}, meant to come too soon, came ${(t - last.t).toFixed(0)} ms after`);
      continue;
    }
    const before = lit.filter((r) => r.t <= t);
    const last = before[before.length - 1];
    const keys = last.bar.split('|');
    let start = before.length - 1;
    while (start > 0 && before[start].label !== keys[0]) start--;
    const k = keys.indexOf(last.label);
    // The keys go round: the phase in the round.
    const since = (t - before[start].t) % (keys.length * pace);
    assert(since > k * pace - late && since < (k + 1) * pace,
           `press ${j} came ${since.toFixed(0)} ms after "${keys[0]}" lit, outside ${last.label}'s time`);
  }
  return { steps, worst };
}

// The same keys from the keyboard, each once the trace has come as far as
// it had when the controller's button was pressed.
async function keyboard_game(browser, url, keys, until_end) {
  const { context, page, log } = await open(browser, url);
  try {
    for (const k of keys) {
      await log.wait_for(`text ${k.mark}`, () => log.texts.length >= k.mark, 0);
      await press(page, k.typed);
    }
    if (until_end) {
      await page.waitForFunction(() => document.body.classList.contains('ended'), null,
                                 { timeout: step_timeout_ms });
    } else {
      await log.wait_for_text('Continue', keys[keys.length - 1].mark);
      await new Promise((r) => setTimeout(r, 300));
    }
    log.check();
    return log.texts.map((t) => JSON.stringify(t));
  } finally {
    await context.close();
  }
}

// The banner's colours cycle with the clock until a key comes: how many
// times a run sees its text drawn is the run's timing, not its keys. Such
// runs of one text at one place count as one, in the colour it came in.
function without_cycles(trace) {
  const out = [];
  let before = null;
  for (const line of trace) {
    const t = JSON.parse(line);
    const place = t.clear ? 'clear' : JSON.stringify([t.x, t.y, t.font, t.size, t.text]);
    if (place !== before || t.clear) out.push(line);
    before = place;
  }
  return out;
}

function same_trace(a, b, what) {
  a = without_cycles(a);
  b = without_cycles(b);
  let i = 0;
  while (i < a.length && a[i] === b[i]) i++;
  assert(a.length === b.length && i === a.length,
         `${what}: the traces differ at text ${i} of ${a.length} and ${b.length}: ${a[i]} against ${b[i]}`);
  return a.length;
}

async function main() {
  const site = process.argv[2];
  if (!site) throw new Error('usage: pad_test.js SITE_DIR');
  const server = await start_server(site);
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || find_on_path(['chromium', 'chromium-browser']),
    args: ['--disable-gpu'],
  });
  try {
    const url = `http://127.0.0.1:${server.port}/?trace=1`;
    const by_pad = await controller_game(browser, url);
    const by_keys = await keyboard_game(browser, url, by_pad.keys, true);
      const texts = same_trace(by_pad.trace, by_keys, 'a controller\'s game and the keyboard\'s');
    console.log(`controller: a whole game (bet up and down, two holds, draw, a save named PAD in ` +
                `${by_pad.figures.name_steps} D-pad steps, load, Esc) by ${by_pad.keys.length} buttons; ` +
                `its ${texts} texts the same as the keyboard's`);

    const lit_for = await one_switch_setting(browser, url);
    const pace = 700;
    const by_switch = await one_switch_game(browser, url, pace);
    const timing = check_pace(by_switch.record, pace);
    const switch_keys = await keyboard_game(browser, url, by_switch.keys, true);
    const game_texts = same_trace(by_switch.trace, switch_keys, 'a one-switch game and the keyboard\'s');
    console.log(`one switch: Shift+F11 on, said and remembered, the menu's keys lit 1.5 s each ` +
                `(two in ${lit_for.toFixed(0)} ms); a whole game (a hand, a save named AB, load, Esc) by ` +
                `${by_switch.record.pressed.length} presses ` +
                `of Space (one 150 ms after another, not taken), ${timing.steps} keys lit ${pace} ms each ` +
                `(the worst ${timing.worst.toFixed(0)} ms off), every press in its key's time; ` +
                `its ${game_texts} texts the same as the keyboard's`);
  } finally {
    await browser.close();
    await stop_server(server);
  }
}

main().catch((e) => {
  console.error('FAIL: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
