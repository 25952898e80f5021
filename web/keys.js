// The keyboard: key presses turned into DOS key codes for the game, and the
// window's own keys (F1..F12, Alt+Enter, Ctrl alone) through the game's one
// table of them. Presses on the picture and the key bar are in pointer.js;
// both feed the one queue here.
'use strict';

(function () {
  var page = window.poker_page;
  var width = 640;

  // Keys with two codes (0, then the scan code) are the PC's extended keys.
  var named_keys = {
    // Tab is the page's: it moves the focus to the page's buttons and back.
    Enter: [13], Escape: [27], Backspace: [8],
    ArrowUp: [0, 72], ArrowDown: [0, 80], ArrowLeft: [0, 75], ArrowRight: [0, 77],
    Home: [0, 71], End: [0, 79], PageUp: [0, 73], PageDown: [0, 81],
    Insert: [0, 82], Delete: [0, 83],
    F1: [0, 59], F2: [0, 60], F3: [0, 61], F4: [0, 62], F5: [0, 63],
    F6: [0, 64], F7: [0, 65], F8: [0, 66], F9: [0, 67], F10: [0, 68],
  };

  // The codes by key, for the page's other scripts (pointer.js's typing field).
  page.named_codes = named_keys;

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
    // The first key the page takes (the game reads it when it waits), for the bench.
    // A key held from the start (first.js) was taken when it came.
    if (!page.stats.first_typed_ms)
      page.stats.first_typed_ms = (window.poker_early && poker_early.first_key_ms) || performance.now();
    for (var i = 0; i < codes.length; i++) page.keys.push(codes[i]);
    if (page.waiter) page.waiter();
  };

  // A press at pixel (x, y) of the picture; the game turns it into the keys
  // of the screen it lands on.
  page.press = function (x, y) {
    page.type([256 + y * width + x]);
  };

  // The key bar's Same bet, a code past every pixel's; the game types the
  // digits of the last bet and Enter where a bet is typed.
  page.same_bet = function () {
    page.type([256 + width * 480]);
  };

  // Full screen and back, as in the window.
  function toggle_fullscreen() {
    var done = document.fullscreenElement ? document.exitFullscreen()
                                          : document.documentElement.requestFullscreen();
    if (done && done.catch) {
      done.catch(function (e) { console.warn('poker: full screen refused: ' + e); });
    }
  }
  page.toggle_fullscreen = toggle_fullscreen;

  // What the game's web_window_key answers for the commands the page does
  // itself (web_backend.cpp); 1: done there, 0: the game's key.
  var page_commands = {
    2: toggle_fullscreen,
    3: function () { page.next_look(); },
    4: function () { page.toggle_contrast(); },
    5: function () { page.toggle_calm(); },
    6: function () { page.toggle_one_switch(); },
  };

  // A window command by its number (a key of the key bar): done as a window key is.
  page.run_window_command = function (command) {
    var answer = window.Module && Module._web_run_window_command ? Module._web_run_window_command(command) : 0;
    if (page_commands[answer]) page_commands[answer]();
  };

  // The window's own keys (F1..F12 with their modifiers, Alt+Enter, Ctrl
  // alone) are the windows' one table's, asked of the game: a key it claims
  // never reaches the game. True when the key was claimed.
  function window_key(event, ctrl_alone) {
    var m = /^F([1-9]|1[0-2])$/.exec(event.key);
    var enter = event.key === 'Enter';
    if (!m && !enter && !ctrl_alone) return false;
    var ask = window.Module && Module._web_window_key;
    // The game's table is not there yet: no F key nor Alt+Enter reaches the game.
    if (!ask) return !!m || (enter && event.altKey);
    var answer = ask(m ? Number(m[1]) : 0, enter ? 1 : 0, ctrl_alone ? 1 : 0,
                     event.shiftKey ? 1 : 0, event.ctrlKey ? 1 : 0, event.altKey ? 1 : 0);
    if (!answer) return false;
    if (!event.repeat && page_commands[answer]) page_commands[answer]();
    return true;
  }

  // Ctrl pressed and let go with nothing between.
  var ctrl_alone = false;
  window.addEventListener('keyup', function (event) {
    if (event.key === 'Control' && ctrl_alone && !page.over) window_key(event, true);
    ctrl_alone = false;
  });

  // Keys that go to a focused button or field of the page rather than the
  // game: Enter and Space press a button; Tab always moves the focus.
  function for_the_page(event) {
    if (event.key === 'Tab') return true;
    var t = event.target;
    return t && t !== document.body && t.id !== 'screen' && t.id !== 'typing' &&
      (t.tagName === 'BUTTON' || t.tagName === 'INPUT' || t.tagName === 'A');
  }

  window.addEventListener('keydown', function (event) {
    ctrl_alone = event.key === 'Control' && !event.repeat && !event.shiftKey && !event.altKey;
    if (page.over) return;
    if (window_key(event, false)) {
      event.preventDefault();
      return;
    }
    if (for_the_page(event)) return;
    // A device keyboard (code 229) or an input method composing: the text
    // comes as input events to pointer.js's field instead.
    if (event.isComposing || event.keyCode === 229) return;
    // Leave browser shortcuts alone; AltGr reports Ctrl too but types a character.
    if ((event.ctrlKey || event.metaKey) && !event.getModifierState('AltGraph')) return;
    var codes = codes_for(event);
    if (!codes) return;
    // The game owns these keys: no scrolling, no going back.
    event.preventDefault();
    page.type(codes);
  });
})();
