// The picture: the game's frames put on the canvas, the page's furniture
// after the first one, and the canvas scaled to the room the window gives it.
'use strict';

(function () {
  var page = window.poker_page;
  var width = 640, height = 480;
  var canvas = document.getElementById('screen');
  var status = document.getElementById('status');
  var help = document.getElementById('help');
  var note = document.getElementById('note');
  // Opaque black from the start, as the game's first screen is before it draws.
  // Desynchronized (first.js asks for the context so, and the first asking
  // sets it): a frame's changed band goes to the display without the page's
  // own paint and commit, which cost the main thread more than the game's
  // drawing (a flashing banner presents every frame). Each present puts
  // whole bands of a finished picture, so what is shown is the same.
  var context = canvas.getContext('2d', { alpha: false, desynchronized: true });
  // Loading... only for a game that is slow to come (style.css), and not over
  // the title's picture that first.js put up already.
  var slow_timer = page.stats.first_present_ms ? 0 :
    setTimeout(function () { document.body.classList.add('slow'); }, 500);
  // The page's furniture waits for the game's own first present.
  var game_presented = false;

  // image (an ImageData) holds the rows first_row .. first_row + rows - 1
  // whole; of them, columns left .. left + columns - 1 changed, and the rest of
  // the canvas is unchanged. It is put straight from the game's memory.
  // image is the whole screen; the part at (left, top), columns x rows, changed.
  page.present = function (image, left, top, columns, rows) {
    context.putImageData(image, 0, 0, left, top, columns, rows);
    page.stats.presents++;
    if (!game_presented) {
      game_presented = true;
      if (!page.stats.first_present_ms) page.stats.first_present_ms = performance.now();
      status.textContent = '';
      clearTimeout(slow_timer);
      // The page's text after the frame that shows the title (style.css).
      window.requestAnimationFrame(function () {
        // The frame that shows it, unless first.js's picture showed it before.
        if (!page.stats.first_frame_ms) page.stats.first_frame_ms = performance.now();
        setTimeout(function () {
          page.titled = true;
          after_title.forEach(function (task) { task(); });
          after_title = [];
          document.body.classList.add('titled');
          // The corner button is there now, and the picture may give way to it.
          page.fit();
          page.speak_held();
          page.register_worker();
          page.load_rest();
        }, 0);
      });
    }
    page.frame_due = false;
    page.request_frame();
  };

  // Work for the page's furniture (the key bar) waits until the frame that
  // shows the title is out: the title need not wait for it.
  var after_title = [];
  page.when_titled = function (task) {
    if (page.titled) task();
    else after_title.push(task);
  };

  // The largest picture that fits beside the key bar (when shown). A whole
  // multiple of the screen in device pixels keeps every pixel square and
  // even, and is kept wherever it covers at least three quarters of that
  // largest picture; otherwise a fractional scale. A picture held by the
  // width of a narrow screen (a phone upright) fills the width. The smooth
  // look (look.js) always fills the room.
  function scale(room_w, room_h, ratio) {
    var across = room_w * ratio / width, down = room_h * ratio / height;
    var room = Math.max(Math.min(across, down), 0.1);
    if (page.look === 'smooth') return { factor: room, crisp: false };
    var whole = Math.floor(room);
    var narrow = across <= down && window.innerWidth < width;
    var crisp = whole >= 1 && (whole / room) * (whole / room) >= 0.75 && !narrow;
    return { factor: crisp ? whole : room, crisp: crisp };
  }

  // One line along the bottom, from any part of the page (the saved games'
  // storage, the look): each source's text, joined; page.fit leaves room.
  var notes = {}, note_order = [];
  page.set_note = function (source, text) {
    if ((notes[source] || '') === text) return;
    if (note_order.indexOf(source) < 0) note_order.push(source);
    notes[source] = text;
    note.textContent = note_order.map(function (k) { return notes[k]; })
      .filter(function (t) { return t; }).join(' ');
    page.fit();
  };

  var fitting = 0;
  page.fit = function () {
    // The note fit asks for may change the room once more; no further.
    if (fitting > 2) return;
    fitting++;
    try {
      fit();
    } finally {
      fitting--;
    }
  };

  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var bar = document.getElementById('keybar');
    var corner = document.getElementById('keybar-show');
    // The note's line along the bottom is room the picture cannot have.
    var below = note.textContent ? note.offsetHeight : 0;
    document.body.style.paddingBottom = below + 'px';
    var room_w = window.innerWidth, room_h = window.innerHeight - below;
    // The help line keeps its own room below the picture.
    room_h -= help && !page.over ? help.offsetHeight : 0;
    var upright = window.matchMedia('(orientation: portrait)').matches;
    if (bar && !bar.hidden) {
      if (upright) room_h -= bar.offsetHeight;
      else room_w -= bar.offsetWidth;
    }
    // The trainer's panel takes its room beside (or under) the picture.
    var trainer = document.getElementById('trainer');
    if (trainer && !trainer.hidden) {
      if (upright) room_h -= trainer.offsetHeight;
      else room_w -= trainer.offsetWidth;
    }
    var s = scale(room_w, room_h, ratio);
    // The button in the corner never covers the picture: where the
    // picture's margins are too thin for it, the picture gives way.
    if (corner && !corner.hidden) {
      var b = corner.getBoundingClientRect();
      var w = width * s.factor / ratio, h = height * s.factor / ratio;
      if (b.right > (room_w - w) / 2 && b.bottom > (room_h - h) / 2) {
        var by_width = scale(room_w - 2 * b.right, room_h, ratio);
        var by_height = scale(room_w, room_h - 2 * b.bottom, ratio);
        s = by_width.factor >= by_height.factor ? by_width : by_height;
      }
    }
    canvas.style.width = (width * s.factor / ratio) + 'px';
    canvas.style.height = (height * s.factor / ratio) + 'px';
    // Sharp and scan lines take the nearest pixel at any scale, whole or
    // not; smooth blends.
    canvas.style.imageRendering = page.look === 'smooth' ? 'auto' : 'pixelated';
    if (page.show_lines)
      page.show_lines(canvas, width * s.factor / ratio, height * s.factor / ratio, s.factor);
  }
  window.addEventListener('resize', page.fit);
  // At the first frame rather than now: measuring now would lay out the page
  // before the game starts, and again once the scripts below have added to it.
  window.requestAnimationFrame(page.fit);
})();
