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
  page.speak = function (text, assertive, interrupt) {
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

  // The title is up: what waited for it is said now.
  page.speak_held = function () {
    held_speech.forEach(function (line) { page.speak(line[0], line[1], line[2]); });
    held_speech = [];
  };
})();
