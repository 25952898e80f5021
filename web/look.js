// How the picture looks on the page: sharp (square pixels, each picture pixel
// the nearest device pixels), smooth (the room filled at 4:3, blended) or scan
// lines (sharp with a dark line under each picture row, where each row has
// two device rows or more; where not, the note line says so). High contrast
// (the palette mapped as shown) and calm (colour cycling slowed) go with any
// look. F3, Shift+F3, Ctrl+F3 and the key bar's Look key change them; the
// browser's storage keeps them. The game's canvas is never touched but for
// the colours it is shown in: the lines are a second canvas over it.
'use strict';

(function () {
  var page = window.poker_page;
  var looks = ['sharp', 'smooth', 'scan_lines'];
  var spoken = { sharp: 'sharp', smooth: 'smooth', scan_lines: 'scan lines' };
  var look_key = 'poker-look', contrast_key = 'poker-contrast', calm_key = 'poker-calm';
  var lines = null;  // the canvas of dark lines, made the first time it is needed

  function stored(key) {
    try {
      return window.localStorage.getItem(key);
    } catch (e) {
      return null;  // no storage here: the defaults
    }
  }
  function store(key, value) {
    try {
      window.localStorage.setItem(key, value);
    } catch (e) {
      // Kept for this page only.
    }
  }
  // The first read of the browser's storage costs several milliseconds on
  // the page's one thread: the title comes sharp, in the game's colours, and
  // what is kept follows once the frame that shows it is out.
  page.look = 'sharp';
  page.high_contrast = false;
  page.calm = false;

  page.look_name = function () { return spoken[page.look]; };

  // The game's palette and pace as chosen (web_backend.cpp's web_set_view).
  function send_view() {
    if (window.Module && Module._web_set_view)
      Module._web_set_view(page.high_contrast ? 1 : 0, page.calm ? 1 : 0);
  }

  function reduced_motion() {
    return !!(window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches);
  }

  page.when_titled(function () {
    var kept = stored(look_key);
    var contrast = stored(contrast_key), calm = stored(calm_key);
    page.high_contrast = contrast === '1';
    // Calm comes by itself where the system asks for less motion, unless
    // the player has said otherwise here.
    page.calm = calm === '1' || (calm !== '0' && reduced_motion());
    if (page.high_contrast || page.calm) send_view();
    if (looks.indexOf(kept) < 0 || kept === page.look) return;
    page.look = kept;
    page.fit();
  });

  page.next_look = function () {
    page.look = looks[(looks.indexOf(page.look) + 1) % looks.length];
    store(look_key, page.look);
    page.fit();
    page.speak('Look: ' + page.look_name(), false, false);
  };

  page.toggle_contrast = function () {
    page.high_contrast = !page.high_contrast;
    store(contrast_key, page.high_contrast ? '1' : '0');
    send_view();
    page.speak('High contrast ' + (page.high_contrast ? 'on' : 'off'), false, false);
  };

  page.toggle_calm = function () {
    page.calm = !page.calm;
    store(calm_key, page.calm ? '1' : '0');
    send_view();
    page.speak('Calm colours ' + (page.calm ? 'on' : 'off'), false, false);
  };

  // From page.fit: the canvas's size on the page in CSS pixels, and the
  // factor in device pixels the picture is shown at. Each picture row gets
  // its last device row darkened, where it has two or more.
  page.show_lines = function (canvas, css_w, css_h, factor) {
    var wanted = page.look === 'scan_lines';
    var room = wanted && factor < 2;
    page.set_note('look', room ? 'Scan lines need 2 screen rows a row (here ' + factor.toFixed(1) + ').' : '');
    if (!wanted || room) {
      if (lines) lines.hidden = true;
      return;
    }
    if (!lines) {
      lines = document.createElement('canvas');
      lines.id = 'lines';
      lines.setAttribute('aria-hidden', 'true');
      canvas.parentNode.insertBefore(lines, canvas.nextSibling);
    }
    // One canvas pixel a device pixel; rows as the browser's nearest-pixel
    // scaling gives them to each picture row.
    var w = Math.round(640 * factor), h = Math.round(480 * factor);
    if (lines.width !== w || lines.height !== h) {
      lines.width = w;
      lines.height = h;
      var c = lines.getContext('2d');
      // Black at three quarters: each row's last line of device pixels shows a
      // quarter of its colour.
      c.fillStyle = 'rgba(0, 0, 0, 0.75)';
      for (var y = 0; y < 480; y++) c.fillRect(0, Math.round((y + 1) * h / 480) - 1, w, 1);
    }
    lines.hidden = false;
    lines.style.width = css_w + 'px';
    lines.style.height = css_h + 'px';
    lines.style.left = canvas.offsetLeft + 'px';
    lines.style.top = canvas.offsetTop + 'px';
  };
})();
