// The page side of the game: the one object (Module.page) through which the
// compiled game (poker.js) reaches the page, and the page's end messages.
// Its parts, one subject a script: screen.js draws and fits the picture,
// look.js keeps its look (sharp, smooth, scan lines),
// waits.js suspends the game, keys.js and pointer.js turn key presses and
// presses on the picture into key codes, pad.js plays by a game controller
// or one switch, speech.js speaks, storage.js holds
// what the saved games' storage tells the page, loader.js loads the game.
'use strict';

var poker_page = (function () {
  var status = document.getElementById('status');

  var page = {
    trace: new URLSearchParams(window.location.search).get('trace') === '1',
    keys: [],             // DOS key codes (and presses, 256 + y * 640 + x) not yet taken
    frame_due: true,      // a display frame has come since the last present
    saving: false,
    save_again: false,
    saves_in_memory: false,  // no browser storage: saved games last as long as the page
    over: false,
    titled: false,        // the frame that shows the title is out
    waiter: null,         // wakes the suspended game, if it waits with keys in mind
    stats: { first_present_ms: 0, first_frame_ms: 0, presents: 0, saves: 0 },
  };
  // The title's first pixels, if first.js put them up before the game's code ran.
  var early = window.poker_early;
  page.stats.first_present_ms = early ? early.title_ms : 0;
  page.stats.first_frame_ms = early ? early.frame_ms : 0;

  page.show_message = function (text) {
    page.over = true;
    page.waiter = null;
    document.body.classList.add('ended');
    status.textContent = text;
  };

  // After "Goodbye!" a press anywhere, or the button, plays again: a fresh
  // page, the saved games kept in the browser's storage as ever. The focus
  // goes to the button, which a screen reader then reads out, and the end
  // is said in the log too.
  page.ended = function () {
    var text = 'The game has ended. Press Play again, or reload the page, to play again.';
    page.show_message(text + ' ');
    var again = document.createElement('button');
    again.type = 'button';
    again.id = 'play-again';
    again.textContent = 'Play again';
    status.appendChild(again);
    var restart = function () { window.location.reload(); };
    again.addEventListener('click', restart);
    again.focus();
    if (page.speak) page.speak(text, true, false);
    // Not the press that said goodbye: only one that begins after the end.
    document.addEventListener('pointerdown', function (event) {
      if (event.target !== again) restart();
    });
  };

  return page;
})();
