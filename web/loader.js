// Loading the game: its code, compiled as it comes since the first frame (boot.js),
// instantiated for the loader (poker.js) as Module, the rest of the code
// asked for at once, and the site's copy for offline play.
'use strict';

(function () {
  var page = window.poker_page;
  // Compiled as it comes since the first frame (boot.js).
  var wasm_module = window.poker_code;
  var canvas = document.getElementById('screen');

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
    page.show_message('The game could not be loaded. Reload the page to try again.');
  }

  // The game's code comes in two parts: the functions the title can call,
  // and the rest (rest.url, named by the build), asked for as soon as this
  // script runs (after the first frame, as boot.js asks for the first) and
  // put in place once the game first waits and its bytes are in.
  // The first part reaches the rest through the shared table, whose slots
  // hold placeholders until the rest's instance fills them. The title's part
  // is all the game runs before; a key typed before the rest is there waits
  // for it and is read as soon as it comes. A placeholder called even so (a
  // split that left out a function the title calls) fetches the rest there
  // and then, and the game goes on.
  var rest = { url: window.poker_rest, ready: true, waiting: [], imports: null, table: null,
               bytes: null };
  page.stats.rest_ms = 0;     // when the rest was in place
  page.stats.rest_early = 0;  // placeholders that had to fetch the rest at once

  page.after_rest = function (wake) {
    if (!rest.waited) {
      rest.waited = true;
      page.load_rest();
    }
    if (!rest.ready && rest.bytes && rest.imports) rest_from_bytes();
    if (rest.failure) tell_failure();
    if (rest.ready) return wake;
    return function () {
      if (rest.ready) {
        wake();
      } else {
        rest.waiting.push(wake);
        page.load_rest();
      }
    };
  };

  function tell_failure() {
    if (rest.told) return;
    rest.told = true;
    cannot_load(rest.failure);
  }

  function rest_from_bytes() {
    var module = new WebAssembly.Module(rest.bytes);
    rest.bytes = null;
    rest_in_place(module);
  }

  function rest_in_place(module) {
    if (rest.ready) return;
    new WebAssembly.Instance(module, rest.imports);
    rest.ready = true;
    page.stats.rest_ms = performance.now();
    var waiting = rest.waiting;
    rest.waiting = [];
    waiting.forEach(function (wake) { wake(); });
  }

  // The browser hands a response's body over only after the page's first
  // frame, which the title's picture (first.js) brings early. The module is
  // made from the bytes at once: with lazy compilation that only checks them
  // (under a millisecond), where a compile promise's answer came 10 to 30 ms
  // later, behind the page's own tasks. A failure is told once the game
  // waits for the rest.
  page.load_rest = function () {
    if (rest.loading || !rest.url) return;
    rest.loading = true;
    fetch(rest.url).then(function (r) {
      if (!r.ok) throw new Error(rest.url + ': ' + r.status);
      return r.arrayBuffer();
    }).then(function (bytes) {
      rest.bytes = bytes;
      if (rest.waited && rest.imports) rest_from_bytes();
    }).catch(function (e) {
      rest.failure = e;
      if (rest.waited) tell_failure();
    });
  };

  function load_rest_now() {
    page.stats.rest_early++;
    console.warn('poker: the title called code from the rest of the game; fetched it at once');
    if (rest.bytes) {
      rest_from_bytes();
      return;
    }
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

  function release_early() {
    if (window.poker_early) window.poker_early.release();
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
      // The game has started and waits for its first key: the keys and presses
      // held since the page began (first.js) go to the page's listeners now.
      release_early();
    }).catch(function (e) {
      cannot_load(e);
      release_early();
    });
    return {};  // the exports come later, through done
  }
  // A screen reader then hands the keys to the game (role application), and
  // nothing on the page takes the focus away from it. At the first frame: a
  // focus now would work out the page's style before the game starts.
  window.requestAnimationFrame(function () { canvas.focus(); });

  page.load_rest();

  window.Module = {
    page: page,
    instantiateWasm: instantiate,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onAbort: function () {
      page.show_message('The game stopped because of an error. Reload the page to start again.');
    },
  };
})();
