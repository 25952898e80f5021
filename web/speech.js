// Speech: what the game says goes into the page's two live regions, out of
// sight, which a screen reader reads out. They are logs: what was said stays
// (the last few hundred lines), so a reader can walk back through a result
// after the next screen has come.
'use strict';

(function () {
  var page = window.poker_page;
  var speech = document.getElementById('speech');
  var speech_news = document.getElementById('speech-news');

  // Results and messages assertively, the rest politely.
  var speech_lines_kept = 300;
  // Until the title is on the screen the lines wait, a frame at most: the
  // first text laid out sets up the browser's fonts (style.css).
  var held_speech = [];
  // interrupt (a new screen) matters only to lines not out yet: a result
  // said before the screen that follows it stays in the log.
  // F4 switches the words off and on, as in the window; the browser's
  // storage keeps the choice (read once the title is out, as the look is).
  var speech_key = 'poker-speech';
  var speech_on = true;
  var level_key = 'poker-verbosity';
  page.when_titled(function () {
    try {
      speech_on = window.localStorage.getItem(speech_key) !== 'off';
      var level = window.localStorage.getItem(level_key);
      if (level !== null && window.Module && Module._web_speech_level) {
        Module._web_speech_level(Number(level));
      }
    } catch (e) {
      // No storage here: speech stays on, at normal.
    }
  });

  page.speak = function (text, assertive, interrupt) {
    if (!speech_on) return;
    if (!page.titled) {
      if (interrupt) held_speech = [];
      held_speech.push([text, assertive, interrupt]);
      return;
    }
    var region = assertive ? speech_news : speech;
    var line = document.createElement('p');
    line.textContent = text;
    region.appendChild(line);
    while (region.childNodes.length > speech_lines_kept) region.removeChild(region.firstChild);
  };

  function switch_speech() {
    if (speech_on) {
      page.speak('Speech off', true, true);
      speech_on = false;
    } else {
      speech_on = true;
      page.speak('Speech on', true, true);
      // The screen as it stands, as F2 says it.
      if (window.Module && Module._web_say_again) Module._web_say_again();
    }
    try {
      window.localStorage.setItem(speech_key, speech_on ? 'on' : 'off');
    } catch (e) {
      // Kept for this page only.
    }
  }

  // The speech keys, the window's own: F4, Shift+F4, F1, F5 to F9, Shift+F9
  // and Ctrl alone. The game never sees them.
  var ctrl_alone = false;
  window.addEventListener('keydown', function (event) {
    ctrl_alone = event.key === 'Control' && (ctrl_alone || !event.repeat);
    var match = /^F([0-9]+)$/.exec(event.key);
    if (!match || event.altKey || event.metaKey || event.ctrlKey) return;
    var f = Number(match[1]);
    var speech_keys = event.shiftKey ? [4, 9] : [1, 4, 5, 6, 7, 8, 9];
    if (speech_keys.indexOf(f) < 0) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    if (event.repeat) return;
    if (f === 4 && !event.shiftKey) {
      switch_speech();
    } else if (window.Module && Module._web_speech_key) {
      var level = Module._web_speech_key(f, event.shiftKey ? 1 : 0, 0);
      if (f === 4) {
        try {
          window.localStorage.setItem(level_key, String(level));
        } catch (e) {
          // Kept for this page only.
        }
      }
    }
  }, true);
  window.addEventListener('keyup', function (event) {
    if (event.key !== 'Control' || !ctrl_alone) return;
    ctrl_alone = false;
    // Ctrl alone: stop speaking (a screen reader stops on Ctrl itself; the
    // logs keep what was said).
    if (window.Module && Module._web_speech_key) Module._web_speech_key(0, 0, 1);
  }, true);

  // The title is up: what waited for it is said now.
  page.speak_held = function () {
    held_speech.forEach(function (line) { page.speak(line[0], line[1], line[2]); });
    held_speech = [];
  };
})();
