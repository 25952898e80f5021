// The game's waits: for a key, for a time, or for the next display frame,
// each a suspension of the compiled game that a browser event ends.
'use strict';

(function () {
  var page = window.poker_page;

  // One animation-frame request serves every use of the next frame: the
  // present's frame_due and a game waiting for the frame.
  var frame_requested = false, frame_waiter = null;
  function on_frame() {
    frame_requested = false;
    page.frame_due = true;
    var waiting = frame_waiter;
    frame_waiter = null;
    if (waiting) waiting();
  }
  page.request_frame = function () {
    if (frame_requested) return;
    frame_requested = true;
    window.requestAnimationFrame(on_frame);
  };
  // A hidden page gets no frames: a game waiting for one goes on at once,
  // and waits on a timer while the page stays hidden.
  document.addEventListener('visibilitychange', function () {
    if (document.hidden && frame_waiter) frame_waiter();
  });
  var hidden_frame_ms = 100;

  // One suspension at a time, held here rather than in closures made for
  // each: a flashing banner suspends the game every display frame.
  var resume = null, wake_now = null, timer = 0;

  // The game goes on; the first key it takes is noted for the page's benchmark.
  function resume_game() {
    if (!page.stats.first_key_ms && page.keys.length) page.stats.first_key_ms = performance.now();
    var go = resume;
    resume = null;
    go();
  }

  // A key, the timer or the frame ends the suspension (once; none after the end).
  function finish() {
    if (page.waiter !== finish) return;
    page.waiter = null;
    frame_waiter = null;
    if (timer) clearTimeout(timer);
    timer = 0;
    var go = wake_now;
    wake_now = null;
    go();
  }

  // Suspends the game until a key comes in, or ms milliseconds pass (ms >= 0),
  // or, for_frame, the next display frame (in a hidden page: ms milliseconds).
  // A key already waiting wakes it at once.
  function suspend(wake, ms, for_frame) {
    resume = wake;
    var go = page.after_rest(resume_game);
    if (page.keys.length) {
      go();
      return;
    }
    wake_now = go;
    page.waiter = finish;
    if (for_frame && !document.hidden) {
      frame_waiter = finish;
      page.request_frame();
    } else if (ms >= 0) {
      timer = setTimeout(finish, ms);
    }
  }

  // ms < 0: until a key; otherwise that long or until a key.
  page.wait = function (ms, wake) {
    suspend(wake, ms, false);
  };

  page.wait_frame = function (wake) {
    suspend(wake, hidden_frame_ms, true);
  };
})();
