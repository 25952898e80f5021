// First of all: the game's code, which the build puts inside the page in
// base64 (the element before this script), starts compiling off the main
// thread while the rest of the page is read and its scripts run. loader.js
// instantiates it once the loader (poker.js) asks.
'use strict';

window.poker_code = new Promise(function (resolve) {
  var element = document.getElementById('game-code');
  var text = element.textContent;
  // The rest of the code, fetched after the title (loader.js), if the build split it.
  window.poker_rest = element.getAttribute('data-rest');
  element.remove();
  var bytes;
  if (Uint8Array.fromBase64) {
    bytes = Uint8Array.fromBase64(text);
  } else {
    var binary = atob(text);
    bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  }
  resolve(WebAssembly.compile(bytes));
});
