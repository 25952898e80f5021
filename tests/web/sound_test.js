// The page's sound cues in headless Chromium, with a stand-in AudioContext
// that records the audio graph: off at first (no context made), F12 makes one
// and a round's cues reach it in order, one after another, each under 300 ms,
// each cue's samples the same every time it plays and apart from every other
// cue's; Ctrl+F12 plays quieter; the change is said in the live region, the
// game never sees F12, and a reload keeps both.
// Usage: node sound_test.js SITE_DIR   (CHROMIUM=path overrides the browser)
'use strict';

const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const { find_on_path, start_server, stop_server, screen_log, assert, press } = require('./support');

// Every buffer started, with its samples, its start and the context it came from.
function stand_in_audio() {
  window.audio_log = { contexts: 0, closed: 0, started: [], connected: 0 };
  class StandInContext {
    constructor() {
      window.audio_log.contexts++;
      this.state = 'running';
      this.currentTime = 0;
      this.destination = { is: 'destination' };
      const started = performance.now();
      this.clock = setInterval(() => { this.currentTime = (performance.now() - started) / 1000; }, 5);
    }
    createBuffer(channels, length, rate) {
      const data = new Float32Array(length);
      return { numberOfChannels: channels, length, sampleRate: rate, data,
               copyToChannel(from, channel) { if (channel === 0) data.set(from); } };
    }
    createBufferSource() {
      const source = { buffer: null, to: null };
      source.connect = (to) => { source.to = to; window.audio_log.connected++; };
      source.start = (at) => {
        window.audio_log.started.push({ at, now: this.currentTime, rate: source.buffer.sampleRate,
                                        samples: Array.from(source.buffer.data),
                                        to_destination: source.to === this.destination });
      };
      return source;
    }
    resume() { this.state = 'running'; return Promise.resolve(); }
    close() { clearInterval(this.clock); window.audio_log.closed++; return Promise.resolve(); }
  }
  window.AudioContext = StandInContext;
  window.webkitAudioContext = undefined;
}

// A cue's fingerprint: its length and its energy in eight bands (Goertzel).
function signature(samples, rate) {
  const bands = [150, 300, 500, 800, 1200, 1800, 3000, 5000].map((hz) => {
    const c = 2 * Math.cos(2 * Math.PI * hz / rate);
    let p1 = 0, p2 = 0;
    for (const v of samples) {
      const p0 = v + c * p1 - p2;
      p2 = p1;
      p1 = p0;
    }
    return p1 * p1 + p2 * p2 - c * p1 * p2;
  });
  const total = bands.reduce((a, b) => a + b, 0) || 1;
  return { length: samples.length, bands: bands.map((b) => b / total) };
}

function apart(a, b) {
  if (Math.abs(a.length - b.length) > a.length / 10) return true;
  return a.bands.reduce((d, v, i) => d + Math.abs(v - b.bands[i]), 0) > 0.3;
}

async function open(context, url, cues) {
  const page = await context.newPage();
  const log = new screen_log();
  log.watch(page);
  page.on('console', (m) => {
    const c = /^cue (\w+)$/.exec(m.text());
    if (c) cues.push(c[1]);
  });
  await page.goto(url);
  await log.wait_for_text('Press any key...', 0);
  await page.waitForFunction(() => poker_page.titled && poker_page.stats.presents > 0);
  return { page, log };
}

const said = (page) => page.evaluate(() => document.getElementById('speech-news').textContent);
const audio = (page) => page.evaluate(() => window.audio_log);

async function main() {
  const site = process.argv[2];
  assert(site && fs.existsSync(path.join(site, 'index.html')), 'usage: sound_test.js SITE_DIR (the built page)');
  const browser_path = process.env.CHROMIUM || find_on_path(['chromium', 'chromium-browser']);
  assert(browser_path, 'chromium not found on PATH');
  const server = await start_server(site);
  const url = `http://127.0.0.1:${server.port}/?trace=1`;
  const browser = await chromium.launch({ executablePath: browser_path,
                                          args: ['--disable-gpu', '--no-first-run'] });
  try {
    const context = await browser.newContext({ viewport: { width: 1400, height: 1040 } });
    await context.addInitScript(stand_in_audio);
    const cues = [];
    let { page, log } = await open(context, url, cues);
    assert((await audio(page)).contexts === 0, 'an audio context was made with the cues off');

    // F12: on, said, and the game saw nothing (the title would have gone on).
    let at = log.mark();
    await press(page, ['F12']);
    await page.waitForFunction(() => window.audio_log.contexts === 1);
    assert(/Sound cues on, volume 60\./.test(await said(page)), 'not said: ' + (await said(page)));
    assert(log.mark() === at && (await page.evaluate(() => poker_page.keys.length)) === 0, 'F12 reached the game');

    // A round: deal, hold 1, release it, hold 2, draw, the dealer's draw, the result.
    await press(page, ['Space', 'Enter']);
    await log.wait_for_text('Your bet: $0', at);
    at = log.mark();
    await page.keyboard.type('1');
    await press(page, ['Enter']);
    await log.wait_for('the cards', (t) => t.font === 3 && t.size === 2, at);
    await press(page, ['1', '1', '2']);
    at = log.mark();
    await press(page, ['Enter']);
    await log.wait_for('the banner', (t) => /^YOU (WIN|LOSE|TIE)!$/.test(t.text), at);
    await press(page, ['Control+F12']);
    await page.waitForFunction(() => window.audio_log.started.length >= 8);
    await page.waitForTimeout(300);

    const want = /^deal hold release hold draw dealer_draw (win|lose|tie) hold$/;
    assert(want.test(cues.join(' ')), 'the round\'s cues: ' + cues.join(' '));
    const played = (await audio(page)).started;
    assert(played.length === cues.length, `${played.length} buffers for ${cues.length} cues`);
    const by_name = {};
    for (let i = 0; i < played.length; i++) {
      const p = played[i], name = cues[i];
      assert(p.to_destination, name + ' not connected to the destination');
      assert(p.samples.length < p.rate * 0.3, name + ' lasts ' + p.samples.length / p.rate + ' s');
      if (i > 0) {
        const before = played[i - 1];
        assert(p.at >= before.at + before.samples.length / before.rate - 1e-6,
               name + ' starts before ' + cues[i - 1] + ' has ended');
      }
      if (i < played.length - 1) by_name[name] = by_name[name] || p;
    }
    // Held twice: the same samples.
    const holds = played.filter((p, i) => cues[i] === 'hold').slice(0, 2);
    assert(JSON.stringify(holds[0].samples) === JSON.stringify(holds[1].samples), 'two holds differ');
    const names = Object.keys(by_name);
    for (let a = 0; a < names.length; a++) {
      for (let b = a + 1; b < names.length; b++) {
        assert(apart(signature(by_name[names[a]].samples, 44100), signature(by_name[names[b]].samples, 44100)),
               names[a] + ' and ' + names[b] + ' sound alike');
      }
    }
    // Ctrl+F12: the last hold is the first at 50 in place of 60, (50/60)^2 as loud.
    const peak = (s) => s.reduce((m, v) => Math.max(m, Math.abs(v)), 0);
    const ratio = peak(played[played.length - 1].samples) / peak(holds[0].samples);
    assert(Math.abs(ratio - 25 / 36) < 0.01, 'quieter by ' + ratio);
    assert(/Sound cues volume 50\./.test(await said(page)), 'quieter not said: ' + (await said(page)));
    assert(await page.evaluate(() => localStorage.getItem('poker-sound')) === '1 50', 'not kept');

    // A reload: on at 50 again; F12 turns them off and closes the context.
    await page.close();
    cues.length = 0;
    ({ page, log } = await open(context, url, cues));
    await page.waitForFunction(() => window.audio_log.contexts === 1);
    await press(page, ['F12']);
    await page.waitForFunction(() => window.audio_log.closed === 1);
    assert(/Sound cues off\./.test(await said(page)), 'off not said: ' + (await said(page)));
    assert(await page.evaluate(() => localStorage.getItem('poker-sound')) === '0 50', 'off not kept');
    log.check();
    await context.close();
    console.log('page sound test passed');
  } finally {
    await browser.close();
    await stop_server(server);
  }
}

main().catch((e) => {
  console.error('FAIL: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
