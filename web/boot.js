// First after the first frame: the game's code (its title's part), asked for
// and compiled off the page's thread as its bytes come; loader.js
// instantiates it once the loader (poker.js) asks.
'use strict';

window.poker_code = (function () {
  var element = document.getElementById('game-code');
  var url = element.getAttribute('data-code');
  // The rest of the code, fetched by loader.js, if the build split it.
  window.poker_rest = element.getAttribute('data-rest');
  element.remove();
  return fetch(url).then(function (response) {
    if (!response.ok) throw new Error(url + ': ' + response.status);
    // A server that does not call the file application/wasm cannot stream it.
    var whole = function () { return response.arrayBuffer().then(WebAssembly.compile); };
    if (!WebAssembly.compileStreaming) return whole();
    var copy = response.clone();
    return WebAssembly.compileStreaming(copy).catch(whole);
  });
})();
