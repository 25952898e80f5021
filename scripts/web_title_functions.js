// Writes web/title_functions.txt anew: the functions the game calls up to its
// title's wait for a key, which the web build keeps inside the page (the rest
// of the code comes after the title). Run it when the build says the list is
// out of date, or after changing what the title does:
//   node scripts/web_title_functions.js
// It builds the web version's code (build-web), marks each function's first
// call in a copy of it (wasm-split --instrument), shows that copy's title in
// headless Chromium and reads the marks back.
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const root = path.join(__dirname, '..');
const support = require(path.join(root, 'tests', 'web', 'support.js'));
const { chromium } = require(path.join(root, 'tests', 'web', 'node_modules', 'playwright-core'));

const header = `# The functions the title calls, up to its first wait for a key: they come
# inside the page, and the rest of the code after the title. One name a line,
# as the linker's symbol map gives it. scripts/web_title_functions.js writes it.
`;

function defined_functions(wasm, symbols) {
  // The instrumented copy marks function k of the module's own (not
  // imported) functions at byte k of memory; the symbol map counts imports too.
  const imports = execFileSync('wasm-opt', [wasm, '-all', '--func-metrics', '-o', os.devNull],
                               { encoding: 'utf8' });
  const m = /\[imports\]\s*:\s*(\d+)/.exec(imports);
  if (!m) throw new Error('wasm-opt did not count the imports');
  const first = Number(m[1]);
  const names = [];
  for (const line of fs.readFileSync(symbols, 'utf8').split('\n')) {
    const at = line.indexOf(':');
    if (at < 0) continue;
    const index = Number(line.slice(0, at));
    if (index >= first) names[index - first] = line.slice(at + 1).replace(/\\([0-9a-fA-F]{2})/g,
      (_, hex) => String.fromCharCode(parseInt(hex, 16)));
  }
  return names;
}

async function main() {
  execFileSync('cmake', ['--preset', 'web'], { cwd: root, stdio: 'inherit' });
  execFileSync('cmake', ['--build', '--preset', 'web', '--target', 'poker-web'], { cwd: root, stdio: 'inherit' });
  const code = path.join(root, 'build-web', 'web-code');
  const names = defined_functions(path.join(code, 'poker.wasm'), path.join(code, 'poker.js.symbols'));

  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'poker-title-functions-'));
  const marked = path.join(site, 'marked.wasm');
  execFileSync('wasm-split', ['--instrument', '--in-memory', path.join(code, 'poker.wasm'), '-o', marked, '-all']);
  execFileSync('python3', [path.join(root, 'cmake', 'web_inline.py'), path.join(root, 'web', 'index.html'),
                           path.join(site, 'index.html'), marked, path.join(root, 'web'), code]);
  const server = await support.start_server(site);
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || support.find_on_path(['chromium', 'chromium-browser']),
    args: ['--disable-gpu', '--no-first-run'],
  });
  try {
    const page = await browser.newPage();
    await page.goto(`http://127.0.0.1:${server.port}/`);
    await page.waitForFunction(() => window.poker_page && poker_page.stats.first_frame_ms > 0, null,
                               { timeout: support.step_timeout_ms });
    // Long enough for anything the title does after its picture.
    await page.waitForTimeout(2000);
    const marks = await page.evaluate((n) => Array.from(HEAPU8.subarray(0, n)), names.length);
    const called = names.filter((name, k) => marks[k]);
    if (!called.includes('main')) throw new Error('main is not among the functions marked: the marks are not where expected');
    fs.writeFileSync(path.join(root, 'web', 'title_functions.txt'), header + called.join('\n') + '\n');
    console.log(`web/title_functions.txt: ${called.length} of the ${names.length} functions`);
  } finally {
    await browser.close();
    await support.stop_server(server);
    fs.rmSync(site, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error('web_title_functions: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
