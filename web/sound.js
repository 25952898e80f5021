// The sound cues through Web Audio: the game makes each cue's samples (the
// same as in the windows) and hands them here; each plays after the one
// before, on a channel of its own (the screen reader's speech is never cut).
// F12 turns them on and off, Shift+F12 and Ctrl+F12 set the volume (the
// game decides and says it); the browser's storage keeps both.
'use strict';

(function () {
  var page = window.poker_page;
  var key = 'poker-sound';
  var context = null;
  var next_free = 0;  // when the cue playing now ends, in the context's time

  page.sound_open = function () {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return false;
    if (!context) {
      try {
        context = new Context();
      } catch (e) {
        return false;
      }
    }
    return true;
  };

  page.sound_close = function () {
    if (context && context.close) context.close();
    context = null;
    next_free = 0;
  };

  page.sound_play = function (name, samples, rate) {
    if (!context) return;
    // A page may start its audio only after a key or a press: the first one wakes it.
    if (context.state === 'suspended' && context.resume) context.resume();
    var buffer = context.createBuffer(1, samples.length, rate);
    buffer.copyToChannel(new Float32Array(samples), 0);
    var source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(context.destination);
    var at = Math.max(context.currentTime, next_free);
    source.start(at);
    next_free = at + samples.length / rate;
    if (page.trace) console.log('cue ' + name);
  };

  page.sound_keep = function (on, volume) {
    try {
      window.localStorage.setItem(key, (on ? '1' : '0') + ' ' + volume);
    } catch (e) {
      // Kept for this page only.
    }
  };

  // The storage's first read is slow: what it keeps is taken once the title is out.
  page.when_titled(function () {
    var kept = null;
    try {
      kept = window.localStorage.getItem(key);
    } catch (e) {
      return;
    }
    var m = /^([01]) (\d{1,3})$/.exec(kept || '');
    if (m && Module._web_sound_restore) Module._web_sound_restore(Number(m[1]), Number(m[2]));
  });
})();
