// The windows' shell rules as the page's build has them (its wasm exports,
// shell_c.h): a table of window sizes, looks and screens worked out by hand
// from the rules (the largest whole factor where the look keeps whole
// pixels, else the largest 4:3; the key bar under the picture, the picture
// stepping down above it where the window has no room), and the key bar the
// page builds from them on the bet screen and on the name editor.
// Usage: node shell_test.js SITE_DIR   (CHROMIUM=path overrides the browser)
'use strict';

const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { find_on_path, start_server, stop_server, screen_log, assert, press } = require('./support');

const sharp = 0, smooth = 1, scan_lines = 2;
const nothing = 0, digits = 1, name = 2;

// [what, width, height, look, bar shown, typing] -> picture [x, y, w, h],
// whole, scale in thousandths, scan lines drawn, keys, key size, bar [x, y, w, h].
// clang-format off
const table = [
  ['a 2x window, sharp',         1280, 960, sharp,      0, nothing, [0, 0, 1280, 960], 1, 2000, 0, 0, 0, [0, 0, 0, 0]],
  ['a 2x window, scan lines',    1280, 960, scan_lines, 0, nothing, [0, 0, 1280, 960], 1, 2000, 1, 0, 0, [0, 0, 0, 0]],
  ['a 2x window, smooth',        1280, 960, smooth,     0, nothing, [0, 0, 1280, 960], 1, 2000, 0, 0, 0, [0, 0, 0, 0]],
  // 768 high holds one whole picture: 640 x 480 in the middle.
  ['a laptop, sharp',            1366, 768, sharp,      0, nothing, [363, 144, 640, 480], 1, 1000, 0, 0, 0, [0, 0, 0, 0]],
  // Smooth fills the height: 1024 x 768.
  ['a laptop, smooth',           1366, 768, smooth,     0, nothing, [171, 0, 1024, 768], 0, 1600, 0, 0, 0, [0, 0, 0, 0]],
  // One whole factor has no room for two rows a row.
  ['a laptop, scan lines',       1366, 768, scan_lines, 0, nothing, [363, 144, 640, 480], 1, 1000, 0, 0, 0, [0, 0, 0, 0]],
  // No room under the picture: 24 px keys (a twentieth of 480), two rows of
  // them with 2 px gaps (54 px), and the picture the largest 4:3 in the 426 above.
  ['640 x 480 with the bet\'s bar', 640, 480, sharp,    1, digits,  [36, 0, 568, 426], 0, 887, 0, 19, 24, [0, 426, 640, 54]],
  // Room enough: 44 px keys in a band as tall as the name editor's four
  // rows (4 + 4 x 48 = 196), the picture kept whole above it.
  ['a tall window with the name\'s bar', 1170, 2532, sharp, 1, name, [265, 928, 640, 480], 1, 1000, 0, 43, 44, [0, 2336, 1170, 196]],
];
// clang-format on

async function rules_through_exports(page) {
  const got = await page.evaluate((rows) => rows.map((r) => {
    const keys = Module._shell_lay_out(r[1], r[2], r[3], r[4], r[5]);
    const pic = [0, 1, 2, 3].map((i) => Module._shell_picture(i));
    const bar = [0, 1, 2, 3].map((i) => Module._shell_bar(i));
    return [r[0], r[1], r[2], r[3], r[4], r[5], pic, Module._shell_picture(4), Module._shell_picture(5),
            Module._shell_picture(6), keys, Module._shell_bar(4), bar];
  }), table);
  for (let i = 0; i < table.length; i++)
    assert(JSON.stringify(got[i]) === JSON.stringify(table[i]),
           `${table[i][0]}: the page's shell says\n  ${JSON.stringify(got[i])}\nwanted\n  ${JSON.stringify(table[i])}`);
  // The 640 x 480 bar's first key, "1": the first row (ten digits, Bksp,
  // Enter: 350 px with its gaps) centred, 2 px into the band.
  const first = await page.evaluate(() => {
    Module._shell_lay_out(640, 480, 0, 1, 1);
    return [0, 1, 2, 3, 4].map((i) => Module._shell_key(0, i)).concat([Module._shell_key_code(0, 0),
                                                                        Module._shell_key_at(150, 440)]);
  });
  assert(JSON.stringify(first) === JSON.stringify([145, 428, 24, 24, 1, 49, 0]),
         'the 640 x 480 bar\'s key "1": ' + JSON.stringify(first));
}

// The shell's own table (tests/test_shell.cpp, its cases of window size,
// look, bar and screen worked out by hand), read from its source and run
// through the page's exports: the page's build lays out as the windows do.
function shell_cases() {
  const source = fs.readFileSync(path.join(__dirname, '..', 'test_shell.cpp'), 'utf8');
  const start = source.indexOf('} cases[] = {');
  assert(start >= 0, 'no table of cases in tests/test_shell.cpp');
  const body = source.slice(start + '} cases[] = '.length, source.indexOf('\n    };', start) + 6);
  // C++ initialisers to JSON, the words outside the strings only.
  const words = { 'look::sharp': '0', 'look::smooth': '1', 'look::scan_lines': '2', none: '0', bet: '1', name: '2',
                  true: '1', false: '0', nullptr: 'null' };
  const json = body.replace(/\/\/[^\n]*/g, '').split(/("(?:[^"\\]|\\.)*")/).map((part, i) => i % 2 ? part
    : part.replace(/look::\w+|\b(none|bet|name|true|false|nullptr)\b/g, (w) => words[w])
      .replace(/\{/g, '[').replace(/\}/g, ']').replace(/,\s*\]/g, ']')).join('');
  return JSON.parse(json).map((c) => ({ what: c[0], width: c[1], height: c[2], look: c[3], bar: c[4], typing: c[5],
                                        picture: c[6], whole: c[7], scan_lines: c[8], band: c[9], key_size: c[10],
                                        keys: c[11], places: [c[12], c[13]] }));
}

async function shell_table_through_exports(page) {
  const cases = shell_cases();
  assert(cases.length >= 10, 'only ' + cases.length + ' cases read from the shell\'s table');
  const got = await page.evaluate((cases) => {
    const label = (i) => {
      let p = Module._shell_key_label(i), out = '';
      while (Module.HEAPU8[p]) out += String.fromCharCode(Module.HEAPU8[p++]);
      return out;
    };
    return cases.map((c) => {
      const keys = Module._shell_lay_out(c.width, c.height, c.look, c.bar, c.typing);
      const places = c.places.map((p) => {
        if (!p[0] || !p[1].length || p[1][2] === 0) return p;
        for (let i = 0; i < keys; i++)
          if (label(i) === p[0]) return [p[0], [0, 1, 2, 3].map((w) => Module._shell_key(i, w))];
        return [p[0], 'missing'];
      });
      return { what: c.what, width: c.width, height: c.height, look: c.look, bar: c.bar, typing: c.typing,
               picture: [0, 1, 2, 3].map((i) => Module._shell_picture(i)), whole: Module._shell_picture(4),
               scan_lines: Module._shell_picture(6), band: [0, 1, 2, 3].map((i) => Module._shell_bar(i)),
               key_size: Module._shell_bar(4), keys, places };
    });
  }, cases);
  for (let i = 0; i < cases.length; i++)
    assert(JSON.stringify(got[i]) === JSON.stringify(cases[i]),
           `${cases[i].what}: the page's shell says\n  ${JSON.stringify(got[i])}\nthe shell's table\n  ${JSON.stringify(cases[i])}`);
  return cases.length;
}

// The bar as the page shows it: the keys of each screen, in the shell's order.
const bet_keys = ['1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 'Bksp', 'Enter', 'Esc', 'Up', 'Down',
                  'Same bet', 'Look', 'Say again', 'Full screen', 'Keyboard', 'Hide'];
const name_keys = [...'ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890'].concat(['Bksp', 'Enter', 'Space', 'Esc', 'Look',
                                                                       'Say again', 'Full screen', 'Keyboard', 'Hide']);

async function bar_names(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('#keybar button'), (b) => b.textContent));
}

async function bar_by_screen(browser, url) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true,
                                             deviceScaleFactor: 3 });
  const page = await context.newPage();
  const log = new screen_log();
  log.watch(page);
  await page.goto(url);
  await log.wait_for_text('Press any key...', 0);
  await page.waitForFunction(() => document.querySelectorAll('#keybar button').length > 2);
  assert(JSON.stringify(await bar_names(page)) === JSON.stringify(bet_keys),
         'the title\'s bar: ' + JSON.stringify(await bar_names(page)));
  // To the name editor of a save: the bar has the letters, and they name it.
  let at = log.mark();
  await press(page, ['Space']);
  await log.wait_for_text('Start Game', at);
  at = log.mark();
  await press(page, ['Enter']);
  await log.wait_for('the bet screen', (t) => t.text.startsWith('Your money: $'), at);
  at = log.mark();
  await press(page, ['1', 'Enter']);
  await log.wait_for('the cards', (t) => t.font === 3 && t.size === 2, at);
  at = log.mark();
  await press(page, ['Enter']);
  await log.wait_for('the banner', (t) => /^YOU (WIN|LOSE|TIE)!$/.test(t.text), at);
  at = log.mark();
  await press(page, ['x']);
  await log.wait_for_text('Continue', at);
  at = log.mark();
  await press(page, ['ArrowDown', 'ArrowDown', 'Enter']);
  await log.wait_for_text('Select slot:', at);
  at = log.mark();
  await press(page, ['Enter']);
  await log.wait_for('the name editor', (t) => t.x === 295 && t.colour === 1, at);
  await page.waitForFunction(() => document.getElementById('keybar').classList.contains('letters'));
  assert(JSON.stringify(await bar_names(page)) === JSON.stringify(name_keys),
         'the name editor\'s bar: ' + JSON.stringify(await bar_names(page)));
  const sizes = await page.evaluate(() => Array.from(document.querySelectorAll('#keybar button'), (b) => {
    const r = b.getBoundingClientRect();
    return Math.min(r.width, r.height);
  }));
  assert(Math.min(...sizes) >= 44 - 0.5, 'a key of the name bar under 44 px: ' + Math.min(...sizes));
  at = log.mark();
  for (const key of ['Z', 'O', 'E']) await page.getByRole('button', { name: key, exact: true }).tap();
  await log.wait_for_text('ZOE', at);
  at = log.mark();
  await page.getByRole('button', { name: 'Enter', exact: true }).tap();
  at = await log.wait_for_message('GAME SAVED!', at);
  await press(page, ['x']);
  await log.wait_for_text('Continue', at);
  await page.waitForFunction(() => !document.getElementById('keybar').classList.contains('letters'));
  log.check();
  await context.close();
}

async function main() {
  const site = process.argv[2];
  assert(site && fs.existsSync(path.join(site, 'index.html')), 'usage: shell_test.js SITE_DIR (the built page)');
  const browser_path = process.env.CHROMIUM || find_on_path(['chromium', 'chromium-browser']);
  assert(browser_path, 'chromium not found on PATH');
  const server = await start_server(site);
  const url = `http://127.0.0.1:${server.port}/?trace=1`;
  const browser = await chromium.launch({ executablePath: browser_path, args: ['--disable-gpu', '--no-first-run'] });
  let shell_rows = 0;
  try {
    const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => poker_page.titled && window.Module && Module._shell_lay_out);
    await rules_through_exports(page);
    shell_rows = await shell_table_through_exports(page);
    await context.close();
    await bar_by_screen(browser, url);
  } finally {
    await browser.close();
    await stop_server(server);
  }
  console.log(`shell: ${table.length} layouts through the page's exports as worked out by hand, and the ` +
              `${shell_rows} of the shell's own table; ` +
              'the bar\'s keys on the bet screen and the name editor, a save named by its letters');
}

main().catch((e) => {
  console.error('FAIL: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
