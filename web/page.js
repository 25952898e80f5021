// The page side of the game: scales the canvas, turns key presses into DOS key
// codes, and hands both to the compiled game (poker.js) as Module.page.
// Presses on the picture and the key bar are in pointer.js.
'use strict';

var poker_page = (function () {
  // Compiling since the page's head (boot.js).
  var wasm_module = window.poker_code;

  var width = 640, height = 480;
  var canvas = document.getElementById('screen');
  var status = document.getElementById('status');
  var speech = document.getElementById('speech');
  var speech_news = document.getElementById('speech-news');
  var help = document.getElementById('help');
  var note = document.getElementById('note');
  // Opaque black from the start, as the game's first screen is before it draws.
  var context = canvas.getContext('2d', { alpha: false });
  // Loading... only for a game that is slow to come (style.css).
  var slow_timer = setTimeout(function () { document.body.classList.add('slow'); }, 500);

  // Keys with two codes (0, then the scan code) are the PC's extended keys.
  var named_keys = {
    Enter: [13], Escape: [27], Backspace: [8], Tab: [9],
    ArrowUp: [0, 72], ArrowDown: [0, 80], ArrowLeft: [0, 75], ArrowRight: [0, 77],
    Home: [0, 71], End: [0, 79], PageUp: [0, 73], PageDown: [0, 81],
    Insert: [0, 82], Delete: [0, 83],
    F1: [0, 59], F2: [0, 60], F3: [0, 61], F4: [0, 62], F5: [0, 63],
    F6: [0, 64], F7: [0, 65], F8: [0, 66], F9: [0, 67], F10: [0, 68],
  };

  var page = {
    trace: new URLSearchParams(window.location.search).get('trace') === '1',
    keys: [],             // DOS key codes (and presses, 256 + y * 640 + x) not yet taken
    frame_due: true,      // a display frame has come since the last present
    saving: false,
    save_again: false,
    saves_in_memory: false,  // no browser storage: saved games last as long as the page
    over: false,
    stats: { first_present_ms: 0, first_frame_ms: 0, presents: 0, saves: 0 },
  };
  var waiter = null;      // wakes the suspended game, if it waits with keys in mind

  function codes_for(event) {
    if (Object.prototype.hasOwnProperty.call(named_keys, event.key))
      return named_keys[event.key];
    if (event.key.length === 1) {
      var code = event.key.charCodeAt(0);
      if (code >= 32 && code <= 126) return [code];
    }
    return null;
  }

  // Codes from any source join the one queue in arrival order.
  page.type = function (codes) {
    if (page.over) return;
    for (var i = 0; i < codes.length; i++) page.keys.push(codes[i]);
    if (waiter) waiter();
  };

  // A press at pixel (x, y) of the picture; the game turns it into the keys
  // of the screen it lands on.
  page.press = function (x, y) {
    page.type([256 + y * width + x]);
  };

  // Alt+Enter: full screen and back, as in the window. A window-level key the
  // game never sees, so it is not Enter to the game.
  function toggle_fullscreen() {
    var done = document.fullscreenElement ? document.exitFullscreen()
                                          : document.documentElement.requestFullscreen();
    if (done && done.catch) {
      done.catch(function (e) { console.warn('poker: full screen refused: ' + e); });
    }
  }

  window.addEventListener('keydown', function (event) {
    if (page.over) return;
    if (event.altKey && event.key === 'Enter') {
      event.preventDefault();
      if (!event.repeat) toggle_fullscreen();
      return;
    }
    // A device keyboard (code 229) or an input method composing: the text
    // comes as input events to pointer.js's field instead.
    if (event.isComposing || event.keyCode === 229) return;
    // Leave browser shortcuts alone; AltGr reports Ctrl too but types a character.
    if ((event.ctrlKey || event.metaKey) && !event.getModifierState('AltGraph')) return;
    var codes = codes_for(event);
    if (!codes) return;
    // The game owns these keys: no scrolling, no going back, no focus moves.
    event.preventDefault();
    page.type(codes);
  });

  // One animation-frame request serves every use of the next frame: the
  // present's frame_due and a game waiting for the frame.
  var frame_requested = false, frame_waiter = null;
  function on_frame() {
    frame_requested = false;
    page.frame_due = true;
    var waiting = frame_waiter;
    frame_waiter = null;
    if (waiting) waiting();
  }
  function request_frame() {
    if (frame_requested) return;
    frame_requested = true;
    window.requestAnimationFrame(on_frame);
  }
  // A hidden page gets no frames: a game waiting for one goes on at once,
  // and waits on a timer while the page stays hidden.
  document.addEventListener('visibilitychange', function () {
    if (document.hidden && frame_waiter) frame_waiter();
  });
  var hidden_frame_ms = 100;

  // Suspends the game until a key comes in, or ms milliseconds pass (ms >= 0),
  // or, for_frame, the next display frame (in a hidden page: ms milliseconds).
  // A key already waiting wakes it at once.
  function suspend(wake, ms, for_frame) {
    wake = page.after_rest(wake);
    if (page.keys.length) {
      wake();
      return;
    }
    var timer = 0;
    var finish = function () {
      if (waiter !== finish) return;
      waiter = null;
      if (frame_waiter === finish) frame_waiter = null;
      if (timer) clearTimeout(timer);
      wake();
    };
    waiter = finish;
    if (for_frame && !document.hidden) {
      frame_waiter = finish;
      request_frame();
    } else if (ms >= 0) {
      timer = setTimeout(finish, ms);
    }
  }

  // ms < 0: until a key; otherwise that long or until a key.
  page.wait = function (ms, wake) {
    suspend(wake, ms, false);
  };

  page.wait_frame = function (wake) {
    suspend(wake, hidden_frame_ms, true);
  };

  // image (an ImageData) holds the rows first_row .. first_row + rows - 1
  // whole; of them, columns left .. left + columns - 1 changed, and the rest of
  // the canvas is unchanged. It is put straight from the game's memory.
  // image is the whole screen; the part at (left, top), columns x rows, changed.
  page.present = function (image, left, top, columns, rows) {
    context.putImageData(image, 0, 0, left, top, columns, rows);
    page.stats.presents++;
    if (!page.stats.first_present_ms) {
      page.stats.first_present_ms = performance.now();
      status.textContent = '';
      clearTimeout(slow_timer);
      // The page's text after the frame that shows the title (style.css).
      window.requestAnimationFrame(function () {
        page.stats.first_frame_ms = performance.now();  // the frame that shows it
        setTimeout(function () {
          titled = true;
          after_title.forEach(function (task) { task(); });
          after_title = [];
          document.body.classList.add('titled');
          // The corner button is there now, and the picture may give way to it.
          page.fit();
          held_speech.forEach(function (line) { page.speak(line[0], line[1], line[2]); });
          held_speech = [];
          page.register_worker();
          load_rest();
        }, 0);
      });
    }
    page.frame_due = false;
    request_frame();
  };

  // Work for the page's furniture (the key bar) waits until the frame that
  // shows the title is out: the title need not wait for it.
  var after_title = [];
  page.when_titled = function (task) {
    if (titled) task();
    else after_title.push(task);
  };

  // What the game says goes into the live regions: results and messages
  // assertively, the rest politely. A new screen empties both first, so what
  // was not read yet is not read late; each region keeps only recent lines.
  var speech_lines_kept = 40;
  // Until the title is on the screen the lines wait, a frame at most: the
  // first text laid out sets up the browser's fonts (style.css).
  var titled = false, held_speech = [];
  page.speak = function (text, assertive, interrupt) {
    if (!titled) {
      if (interrupt) held_speech = [];
      held_speech.push([text, assertive, interrupt]);
      return;
    }
    if (interrupt) {
      speech.textContent = '';
      speech_news.textContent = '';
    }
    var region = assertive ? speech_news : speech;
    var line = document.createElement('p');
    line.textContent = text;
    region.appendChild(line);
    while (region.childNodes.length > speech_lines_kept) region.removeChild(region.firstChild);
  };

  // One line along the bottom; page.fit leaves room for it.
  page.keep_saves_in_memory = function () {
    page.saves_in_memory = true;
    note.textContent = 'No browser storage here: saved games last until the page is closed.';
    page.fit();
  };

  function show_message(text) {
    page.over = true;
    waiter = null;
    document.body.classList.add('ended');
    status.textContent = text;
  }

  page.ended = function () {
    show_message('The game has ended. Reload the page to play again.');
  };

  // The largest picture that fits beside the key bar (when shown). A whole
  // multiple of the screen in device pixels keeps every pixel square and
  // crisp, and is kept wherever it covers at least three quarters of that
  // largest picture; otherwise a smooth fractional scale. A picture held by
  // the width of a narrow screen (a phone upright) fills the width.
  function scale(room_w, room_h, ratio) {
    var across = room_w * ratio / width, down = room_h * ratio / height;
    var room = Math.max(Math.min(across, down), 0.1);
    var whole = Math.floor(room);
    var narrow = across <= down && window.innerWidth < width;
    var crisp = whole >= 1 && (whole / room) * (whole / room) >= 0.75 && !narrow;
    return { factor: crisp ? whole : room, crisp: crisp };
  }

  page.fit = function () {
    var ratio = window.devicePixelRatio || 1;
    var bar = document.getElementById('keybar');
    var corner = document.getElementById('keybar-show');
    // The note's line along the bottom is room the picture cannot have.
    var below = note.textContent ? note.offsetHeight : 0;
    document.body.style.paddingBottom = below + 'px';
    var room_w = window.innerWidth, room_h = window.innerHeight - below;
    // The help line keeps its own room below the picture.
    room_h -= help && !page.over ? help.offsetHeight : 0;
    if (bar && !bar.hidden) {
      if (window.matchMedia('(orientation: portrait)').matches) room_h -= bar.offsetHeight;
      else room_w -= bar.offsetWidth;
    }
    var s = scale(room_w, room_h, ratio);
    // The button in the corner never covers the picture: where the
    // picture's margins are too thin for it, the picture gives way.
    if (corner && !corner.hidden) {
      var b = corner.getBoundingClientRect();
      var w = width * s.factor / ratio, h = height * s.factor / ratio;
      if (b.right > (room_w - w) / 2 && b.bottom > (room_h - h) / 2) {
        var by_width = scale(room_w - 2 * b.right, room_h, ratio);
        var by_height = scale(room_w, room_h - 2 * b.bottom, ratio);
        s = by_width.factor >= by_height.factor ? by_width : by_height;
      }
    }
    canvas.style.width = (width * s.factor / ratio) + 'px';
    canvas.style.height = (height * s.factor / ratio) + 'px';
    canvas.style.imageRendering = s.crisp ? 'pixelated' : 'auto';
  };
  window.addEventListener('resize', page.fit);
  // At the first frame rather than now: measuring now would lay out the page
  // before the game starts, and again once the scripts below have added to it.
  window.requestAnimationFrame(page.fit);

  // A copy of the site for offline play (sw.js); not there on file:// pages.
  // Asked for once the title is up: on a first visit the worker fetches the
  // whole site again, which must not hold up the game's own first picture.
  page.register_worker = function () {
    if (page.worker_asked || !('serviceWorker' in navigator) || !window.isSecureContext) return;
    page.worker_asked = true;
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('poker: no offline copy: ' + e);
    });
  };

  function cannot_load(e) {
    console.error('poker: the game could not be loaded: ' + e);
    show_message('The game could not be loaded. Reload the page to try again.');
  }

  // The game's code comes in two parts. The page carries the functions the
  // title calls; the rest (rest.url, named by the build) comes once the title
  // is on the screen.
  // The first part reaches the rest through the shared table, whose slots
  // hold placeholders until the rest's instance fills them. The game's first
  // wait ends only once the rest is there, so the title's part is all it
  // runs before. A placeholder called even so (a function missing from the
  // build's list) fetches the rest there and then, and the game goes on.
  var rest = { url: window.poker_rest, ready: true, waiting: [], imports: null, table: null };
  page.stats.rest_ms = 0;     // when the rest was in place
  page.stats.rest_early = 0;  // placeholders that had to fetch the rest at once

  page.after_rest = function (wake) {
    if (rest.ready) return wake;
    return function () {
      if (rest.ready) {
        wake();
      } else {
        rest.waiting.push(wake);
        load_rest();  // a page hidden before its first frame has not asked yet
      }
    };
  };

  function rest_in_place(module) {
    if (rest.ready) return;
    new WebAssembly.Instance(module, rest.imports);
    rest.ready = true;
    page.stats.rest_ms = performance.now();
    var waiting = rest.waiting;
    rest.waiting = [];
    waiting.forEach(function (wake) { wake(); });
  }

  function load_rest() {
    if (rest.ready || rest.loading) return;
    rest.loading = true;
    fetch(rest.url).then(function (response) {
      if (!response.ok) throw new Error(rest.url + ': ' + response.status);
      return response.arrayBuffer();
    }).then(function (bytes) {
      return WebAssembly.compile(bytes);
    }).then(rest_in_place).catch(cannot_load);
  }

  function load_rest_now() {
    page.stats.rest_early++;
    console.warn('poker: the title called code from the rest of the game; fetched it at once');
    var request = new XMLHttpRequest();
    request.open('GET', rest.url, false);
    // A synchronous request in a page cannot ask for bytes; this text is them.
    request.overrideMimeType('text/plain; charset=x-user-defined');
    request.send();
    if (request.status !== 200) throw new Error(rest.url + ': ' + request.status);
    var text = request.responseText, bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i) & 0xff;
    rest_in_place(new WebAssembly.Module(bytes));
  }

  function with_placeholders(module, imports) {
    var split = WebAssembly.Module.imports(module).some(function (i) { return i.module === 'placeholder'; });
    if (!split) return imports;
    rest.ready = false;
    var all = Object.assign({}, imports);
    all.placeholder = new Proxy({}, {
      get: function (target, slot) {
        return function () {
          if (!rest.ready) load_rest_now();
          return rest.table.get(Number(slot)).apply(null, arguments);
        };
      },
    });
    return all;
  }

  function instantiate(imports, done) {
    wasm_module.then(function (module) {
      // At once: a compiled module this small instantiates in well under a
      // millisecond, and the promise form would wait for a later task.
      var instance = new WebAssembly.Instance(module, with_placeholders(module, imports));
      if (!rest.ready) {
        rest.imports = Object.assign({ primary: instance.exports }, imports);
        for (var name in instance.exports) {
          if (instance.exports[name] instanceof WebAssembly.Table) rest.table = instance.exports[name];
        }
      }
      done(instance, module);
    }).catch(cannot_load);
    return {};  // the exports come later, through done
  }
  // A screen reader then hands the keys to the game (role application), and
  // nothing on the page takes the focus away from it. At the first frame: a
  // focus now would work out the page's style before the game starts.
  window.requestAnimationFrame(function () { canvas.focus(); });

  window.Module = {
    page: page,
    instantiateWasm: instantiate,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onAbort: function () {
      show_message('The game stopped because of an error. Reload the page to start again.');
    },
  };
  return page;
})();
