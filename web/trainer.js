// The trainer beside the picture (F10): the lines the game hands over while it
// is on, and the setting kept in the browser's storage (read once the title
// is out, as the look is).
'use strict';

(function () {
  var page = window.poker_page;
  var panel = document.getElementById('trainer');
  var text = panel.querySelector('pre');
  var key = 'poker-trainer';
  var was_on = null;

  page.trainer_lines = function (lines, on) {
    text.textContent = lines;
    var hide = !on || !lines;
    if (panel.hidden !== hide) {
      panel.hidden = hide;
      page.fit();
    }
    if (was_on !== null && on !== was_on) {
      try {
        window.localStorage.setItem(key, on ? '1' : '0');
      } catch (e) {
        // Kept for this page only.
      }
    }
    was_on = on;
  };

  page.when_titled(function () {
    var kept = null;
    try {
      kept = window.localStorage.getItem(key);
    } catch (e) {
      return;
    }
    if (kept === '1' && window.Module && Module._web_trainer_restore) Module._web_trainer_restore(1);
  });
})();
