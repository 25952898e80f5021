// The saved games' storage as the page shows it: one line along the bottom
// where the browser keeps no storage, or where it refused to store a save.
'use strict';

(function () {
  var page = window.poker_page;
  var refused = false;

  // One line along the bottom; page.fit leaves room for it.
  function say(text) {
    page.set_note('storage', text);
  }

  page.keep_saves_in_memory = function () {
    page.saves_in_memory = true;
    say('No browser storage here: saved games last until the page is closed.');
  };

  // The saves stay in this page's memory, so its choosers still list them;
  // the next copy to the storage takes them along.
  page.storage_refused = function (error) {
    var why = error && error.name === 'QuotaExceededError' ? 'the browser\'s storage is full'
      : String((error && error.message) || error);
    refused = true;
    say('Saves could not be stored: ' + why + '. They last while this page is open; ' +
        'the next save tries again.');
  };

  page.storage_works = function () {
    if (!refused) return;
    refused = false;
    say('');
  };
})();
