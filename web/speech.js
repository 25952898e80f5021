// Speech: what the game says goes into the page's two live regions, out of
// sight, which a screen reader reads out.
'use strict';

(function () {
  var page = window.poker_page;
  var speech = document.getElementById('speech');
  var speech_news = document.getElementById('speech-news');

  // Results and messages assertively, the rest politely. A new screen empties
  // both first, so what was not read yet is not read late; each region keeps
  // only recent lines.
  var speech_lines_kept = 40;
  // Until the title is on the screen the lines wait, a frame at most: the
  // first text laid out sets up the browser's fonts (style.css).
  var held_speech = [];
  page.speak = function (text, assertive, interrupt) {
    if (!page.titled) {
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

  // The title is up: what waited for it is said now.
  page.speak_held = function () {
    held_speech.forEach(function (line) { page.speak(line[0], line[1], line[2]); });
    held_speech = [];
  };
})();
