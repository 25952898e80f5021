// The saved games' storage as the page shows it: one line along the bottom
// where the browser keeps no storage.
'use strict';

(function () {
  var page = window.poker_page;
  var note = document.getElementById('note');

  // One line along the bottom; page.fit leaves room for it.
  page.keep_saves_in_memory = function () {
    page.saves_in_memory = true;
    note.textContent = 'No browser storage here: saved games last until the page is closed.';
    page.fit();
  };
})();
