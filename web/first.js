// The page's first moments, right after the canvas: the title's picture (made by the
// build from the game's own drawing, title_picture.js) put up at once, and every key
// and press from now on taken and held, in order, until the game can hear them; then
// each is handed on as if it came then (release, from loader.js).
'use strict';

window.poker_early = (function () {
  var early = { title_ms: 0, frame_ms: 0, first_key_ms: 0, held: [], holding: true };
  var canvas = document.getElementById('screen');

  // The same pixels the game's first present puts there: the game's colours, its
  // screen row by row in runs (tools/title_picture.cpp tells the coding).
  var picture = window.poker_title_picture;
  if (picture) {
    var context = canvas.getContext('2d', { alpha: false, desynchronized: true });
    var image = context.createImageData(640, 480);
    var pixels = new Uint32Array(image.data.buffer);
    // ImageData holds R, G, B, A bytes: as little-endian words, A B G R.
    var colours = picture.colours.map(function (rgb) {
      return (0xff000000 | (rgb & 0xff) << 16 | (rgb & 0xff00) | (rgb >> 16 & 0xff)) >>> 0;
    });
    // A run a string unit: (length - 1) * 16 + colour.
    var runs = picture.runs, at = 0;
    for (var i = 0; i < runs.length; i++) {
      var run = runs.charCodeAt(i), length = (run >> 4) + 1;
      pixels.fill(colours[run & 15], at, at + length);
      at += length;
    }
    context.putImageData(image, 0, 0);
    early.title_ms = performance.now();
  }

  // The page's other scripts (their text kept by the build, web_inline.py) run once
  // the frame that shows the title is out and the page is read: run before, they held
  // that frame back by some 20 ms, and every key typed meanwhile. A hidden page draws
  // no frame, and need not wait for one. On a touch screen the key bar is part of the
  // first layout (pointer.js): there they run as soon as the page is read.
  var coarse = window.matchMedia('(pointer: coarse)').matches;
  var framed = document.hidden || coarse, parsed = false;
  function run_later() {
    if (!framed || !parsed || early.later_run) return;
    early.later_run = true;
    var later = document.querySelectorAll('script[type="text/x-after-first-frame"]');
    for (var k = 0; k < later.length; k++) {
      var script = document.createElement('script');
      script.text = later[k].textContent;
      later[k].replaceWith(script);
    }
  }
  function on_frame() {
    framed = true;
    run_later();
  }
  window.requestAnimationFrame(function () {
    // The frame that shows the title, for the page's benchmark.
    early.frame_ms = performance.now();
    var page = window.poker_page;
    if (page && !page.stats.first_frame_ms) page.stats.first_frame_ms = early.frame_ms;
    setTimeout(on_frame, 0);
  });
  document.addEventListener('visibilitychange', function () { if (document.hidden) on_frame(); });
  // From the page's last element.
  early.page_read = function () {
    parsed = true;
    run_later();
  };

  // The keys the page keeps from the browser, as keys.js does before the game's table
  // of window keys is there: every F key and Alt+Enter, and the keys that type a code,
  // but not Tab, a browser shortcut or what an input method composes.
  var window_key = /^F([1-9]|1[0-2])$/;
  function the_pages(event) {
    if (window_key.test(event.key) || (event.key === 'Enter' && event.altKey)) return true;
    if (event.key === 'Tab' || event.isComposing || event.keyCode === 229) return false;
    if ((event.ctrlKey || event.metaKey) && !event.getModifierState('AltGraph')) return false;
    return event.key.length === 1 ||
      /^(Enter|Escape|Backspace|Arrow(Up|Down|Left|Right)|Home|End|Page(Up|Down)|Insert|Delete)$/.test(event.key);
  }

  // Before every other listener (this one is first, on the window, capturing), none of
  // which may be there yet: the event is kept whole, its target and time with it.
  function hold(event) {
    if (!early.holding) return;
    event.stopImmediatePropagation();
    early.held.push({ event: event, target: event.target });
    if (event.type === 'keydown' && the_pages(event)) {
      event.preventDefault();
      // The first key for the game (not a window key), for the page's benchmark.
      if (!early.first_key_ms && !window_key.test(event.key)) early.first_key_ms = performance.now();
    } else if (event.type === 'pointerdown' && event.target === canvas &&
               (event.pointerType !== 'mouse' || event.button === 0)) {
      event.preventDefault();
    }
  }
  var kinds = ['keydown', 'keyup', 'pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'click'];
  kinds.forEach(function (kind) { window.addEventListener(kind, hold, true); });

  // The game is there: what was held goes to the page's listeners, in order, as it
  // came (an event dispatched once may be dispatched again; its time stays its own).
  early.release = function () {
    if (!early.holding) return;
    early.holding = false;
    kinds.forEach(function (kind) { window.removeEventListener(kind, hold, true); });
    var held = early.held;
    early.held = [];
    held.forEach(function (h) {
      var target = h.target && h.target.isConnected ? h.target : window;
      target.dispatchEvent(h.event);
    });
  };
  return early;
})();
