// First of all: the game's code, which the build puts inside the page in
// base64 (the element before this script), starts compiling off the main
// thread while the rest of the page is read and its scripts run. loader.js
// instantiates it once the loader (poker.js) asks. The rest of the code is
// asked for at once too.
'use strict';

window.poker_code = new Promise(function (resolve) {
  var element = document.getElementById('game-code');
  var text = element.textContent;
  // The rest of the code, if the build split it: asked for now (the page's
  // head preloads it), so that loader.js can put it in place at the title.
  window.poker_rest = element.getAttribute('data-rest');
  var rest = window.poker_rest_bytes = window.poker_rest && fetch(window.poker_rest).then(function (r) {
    if (!r.ok) throw new Error(window.poker_rest + ': ' + r.status);
    return r.arrayBuffer();
  });
  // Its failure is told by loader.js, which may take it up only later.
  if (rest) rest.catch(function () {});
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
