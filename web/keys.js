// The keyboard: key presses turned into DOS key codes for the game, and
// Alt+Enter for full screen, F2 to hear the table again and F3 for the look
// (look.js). Presses on the picture and the key bar are in
// pointer.js; both feed the one queue here.
'use strict';

(function () {
  var page = window.poker_page;
  var width = 640;

  // Keys with two codes (0, then the scan code) are the PC's extended keys.
  var named_keys = {
    Enter: [13], Escape: [27], Backspace: [8], Tab: [9],
    ArrowUp: [0, 72], ArrowDown: [0, 80], ArrowLeft: [0, 75], ArrowRight: [0, 77],
    Home: [0, 71], End: [0, 79], PageUp: [0, 73], PageDown: [0, 81],
    Insert: [0, 82], Delete: [0, 83],
    F1: [0, 59], F2: [0, 60], F3: [0, 61], F4: [0, 62], F5: [0, 63],
    F6: [0, 64], F7: [0, 65], F8: [0, 66], F9: [0, 67], F10: [0, 68],
  };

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
    if (!page.stats.first_typed_ms) page.stats.first_typed_ms = performance.now();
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
    // F2: the whole table (or screen) said again, as in the window; the game
    // never sees it. The game may be waiting inside a key read: the call only
    // speaks, it neither draws nor waits.
    if (event.key === 'F2' && !event.altKey && !event.ctrlKey && !event.metaKey) {
      event.preventDefault();
      if (!event.repeat && window.Module && Module._web_say_again) Module._web_say_again();
      return;
    }
    // F3: the look, as in the window; the game never sees it.
    if (event.key === 'F3') {
      event.preventDefault();
      if (!event.repeat) page.next_look();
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
})();
