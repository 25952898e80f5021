// First of all: the game's code, which the build puts inside the page,
// deflated and in base64 (the element before this script), is inflated and
// starts compiling off the main thread while the rest of the page is read and
// its scripts run. page.js instantiates it once the loader (poker.js) asks.
'use strict';

window.poker_code = (function () {
  try {
    var element = document.getElementById('game-code');
    var text = element.textContent;
    element.remove();
    var packed;
    if (Uint8Array.fromBase64) {
      packed = Uint8Array.fromBase64(text);
    } else {
      var binary = atob(text);
      packed = new Uint8Array(binary.length);
      for (var i = 0; i < binary.length; i++) packed[i] = binary.charCodeAt(i);
    }
    // A stream of one chunk, read back by hand: every step is a promise, so
    // the bytes are whole at the end of this script, not behind a task that
    // would wait for the page's parsing.
    var reader = new ReadableStream({
      start: function (controller) {
        controller.enqueue(packed);
        controller.close();
      },
    }).pipeThrough(new DecompressionStream('deflate-raw')).getReader();
    var parts = [], size = 0;
    var next = function (chunk) {
      if (!chunk.done) {
        parts.push(chunk.value);
        size += chunk.value.length;
        return reader.read().then(next);
      }
      var bytes = new Uint8Array(size), at = 0;
      parts.forEach(function (part) {
        bytes.set(part, at);
        at += part.length;
      });
      return WebAssembly.compile(bytes);
    };
    return reader.read().then(next);
  } catch (e) {
    // page.js reports it: the game cannot start in this browser.
    return Promise.reject(e);
  }
})();
