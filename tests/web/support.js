// Shared by the browser tests: the local server, the page's drawing trace, and
// reading a PNG screenshot back into pixels.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const step_timeout_ms = 20000;

function find_on_path(names) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (e) {
        // not here
      }
    }
  }
  return null;
}

// python3's http.server on a free port of 127.0.0.1, stopped by its process id.
function start_server(dir, port) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', ['-u', '-m', 'http.server', String(port || 0), '--bind', '127.0.0.1',
                                    '--directory', dir], { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    const timer = setTimeout(() => reject(new Error('the server did not start: ' + out)), 10000);
    child.stderr.on('data', () => {});   // request log: read and dropped
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /port (\d+)/.exec(out);
      if (m) {
        clearTimeout(timer);
        resolve({ pid: child.pid, port: Number(m[1]) });
      }
    });
    child.on('error', (e) => { clearTimeout(timer); reject(e); });
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error('server exited ' + code)); });
  });
}

function stop_server(server) {
  return new Promise((resolve) => {
    try {
      process.kill(server.pid);
    } catch (e) {
      resolve();
      return;
    }
    // Gone once the port refuses connections.
    const poll = () => {
      const socket = require('net').connect(server.port, '127.0.0.1');
      socket.on('connect', () => { socket.destroy(); setTimeout(poll, 50); });
      socket.on('error', () => resolve());
    };
    poll();
  });
}

// A copy of the site to serve, so the test can put a "new build" in place.
function copy_site(from) {
  const to = fs.mkdtempSync(path.join(require('os').tmpdir(), 'poker-site-'));
  fs.cpSync(from, to, { recursive: true });
  return to;
}

// What the page traces (?trace=1): one console line per text drawn, as
// `text X Y COLOUR FONT SIZE "TEXT"`, and `clear` per cleared screen.
class screen_log {
  constructor() {
    this.texts = [];
    this.errors = [];
  }

  watch(page) {
    page.on('console', (m) => {
      const line = m.text();
      const t = /^text (-?\d+) (-?\d+) (\d+) (\d+) (\d+) (".*")$/.exec(line);
      if (t) {
        this.texts.push({ x: +t[1], y: +t[2], colour: +t[3], font: +t[4], size: +t[5],
                          text: JSON.parse(t[6]) });
      } else if (line === 'clear') {
        this.texts.push({ clear: true });
      } else if (m.type() === 'error') {
        this.errors.push(line);
      } else {
        console.log('page ' + m.type() + ': ' + line);
      }
    });
    page.on('pageerror', (e) => this.errors.push('uncaught: ' + e.message));
  }

  mark() {
    return this.texts.length;
  }

  async wait_for(what, test, from) {
    const start = Date.now();
    for (;;) {
      this.check();
      for (let i = from; i < this.texts.length; i++) {
        if (!this.texts[i].clear && test(this.texts[i])) return this.texts[i];
      }
      if (Date.now() - start > step_timeout_ms)
        throw new Error('timed out waiting for ' + what + '; last texts: ' +
                        JSON.stringify(this.texts.slice(-12).map((t) => t.text)));
      await new Promise((r) => setTimeout(r, 20));
    }
  }

  async wait_for_text(text, from) {
    return this.wait_for('"' + text + '"', (t) => t.text === text, from);
  }

  // display_message draws its message one letter at a time; returns the mark after it.
  async wait_for_message(message, from) {
    let at = from;
    for (const letter of message) {
      const found = await this.wait_for('"' + message + '"', (t) => t.text === letter && t.size === 5, at);
      at = this.texts.indexOf(found) + 1;
    }
    return at;
  }

  // Errors matching pattern are what the test brings about: not a fault.
  allow(pattern) {
    this.allowed = pattern;
  }

  check() {
    const errors = this.errors.filter((e) => !(this.allowed && this.allowed.test(e)));
    if (errors.length) throw new Error('the page reported errors:\n' + errors.join('\n'));
  }
}

function assert(condition, message) {
  if (!condition) throw new Error(message);
}

// Playing through the keyboard: a round from the bet screen to the in-game
// menu, and a save from there into slot 0, or the slot given.
async function press(page, keys) {
  for (const key of keys) await page.keyboard.press(key);
}

// From the bet screen: a $10 round, held as dealt, through its banner to the
// in-game menu.
async function round_to_menu(page, log) {
  let at = log.mark();
  await page.keyboard.type('1');
  await press(page, ['Enter']);
  await log.wait_for('the cards', (t) => t.font === 3 && t.size === 2, at);
  at = log.mark();
  await press(page, ['Enter']);
  await log.wait_for('the banner', (t) => /^YOU (WIN|LOSE|TIE)!$/.test(t.text), at);
  at = log.mark();
  await press(page, ['x']);
  await log.wait_for_text('Continue', at);
}

// From the in-game menu: Save Game into slot 0 under the name (after erasing
// the `erase` letters of the name the slot had); returns the money the row previews.
async function save_as(page, log, name, erase = 0, slot = 0) {
  let at = log.mark();
  await press(page, ['ArrowDown', 'ArrowDown', 'Enter']);
  await log.wait_for_text('Select slot:', at);
  at = log.mark();
  for (let i = 0; i < slot; i++) await press(page, ['ArrowDown']);
  await press(page, ['Enter']);
  const preview = await log.wait_for('the money preview', (t) => t.x === 295 && t.colour === 1, at);
  at = log.mark();
  for (let i = 0; i < erase; i++) await press(page, ['Backspace']);
  await page.keyboard.type(name);
  await log.wait_for_text(name, at);
  at = log.mark();
  await press(page, ['Enter']);
  at = await log.wait_for_message('GAME SAVED!', at);
  await press(page, ['x']);
  await log.wait_for_text('Continue', at);
  return preview.text;
}

// Some private modes and embedded browsers have no IndexedDB: the game plays,
// keeps its saves for the life of the page, and one line below the screen says so.

// An 8-bit RGB or RGBA PNG, not interlaced (what Chromium's screenshots are),
// as { width, height, rgb(x, y) -> 0xRRGGBB }.
function read_png(buffer) {
  assert(buffer.readUInt32BE(0) === 0x89504e47, 'not a PNG');
  let at = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const data = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      assert(data[8] === 8 && (data[9] === 2 || data[9] === 6) && data[12] === 0,
             'unexpected PNG format');
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? pixels[y * stride + i - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? pixels[(y - 1) * stride + i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + i] = v & 255;
    }
  }
  return {
    width, height,
    rgb: (x, y) => {
      const k = y * stride + x * channels;
      return (pixels[k] << 16) | (pixels[k + 1] << 8) | pixels[k + 2];
    },
  };
}

module.exports = { step_timeout_ms, find_on_path, start_server, stop_server, copy_site, screen_log,
                   assert, read_png, press, round_to_menu, save_as };
