// How the picture looks on the page: sharp (whole-factor pixels), smooth (the
// room filled at 4:3) or scan lines (whole-factor pixels with a dark line
// under each row, from twice the size). F3 and the key bar's Look key go
// round them; the browser's storage keeps the choice. The game's canvas is
// never touched: the lines are a second canvas over it.
'use strict';

(function () {
  var page = window.poker_page;
  var looks = ['sharp', 'smooth', 'scan_lines'];
  var spoken = { sharp: 'sharp', smooth: 'smooth', scan_lines: 'scan lines' };
  var key = 'poker-look';
  var lines = null;  // the canvas of dark lines, made the first time it is needed

  function stored() {
    try {
      return window.localStorage.getItem(key);
    } catch (e) {
      return null;  // no storage here: the default look
    }
  }
  // The first read of the browser's storage costs several milliseconds on
  // the page's one thread: the title comes sharp, and the kept look follows
  // once the frame that shows it is out.
  page.look = 'sharp';

  page.look_name = function () { return spoken[page.look]; };

  function label() {
    var button = document.getElementById('look');
    if (button) button.setAttribute('aria-label', 'Change the look (now ' + page.look_name() + ')');
  }

  page.when_titled(function () {
    var kept = stored();
    if (looks.indexOf(kept) < 0 || kept === page.look) return;
    page.look = kept;
    label();
    page.fit();
  });

  page.next_look = function () {
    page.look = looks[(looks.indexOf(page.look) + 1) % looks.length];
    try {
      window.localStorage.setItem(key, page.look);
    } catch (e) {
      // Kept for this page only.
    }
    label();
    page.fit();
  };

  // From page.fit: the canvas's size on the page in CSS pixels, and the whole
  // factor in device pixels the picture is shown at (0: no lines).
  page.show_lines = function (canvas, css_w, css_h, factor) {
    if (!factor || factor < 2) {
      if (lines) lines.hidden = true;
      return;
    }
    if (!lines) {
      lines = document.createElement('canvas');
      lines.id = 'lines';
      lines.setAttribute('aria-hidden', 'true');
      canvas.parentNode.insertBefore(lines, canvas.nextSibling);
    }
    var w = 640 * factor, h = 480 * factor;
    if (lines.width !== w || lines.height !== h) {
      lines.width = w;
      lines.height = h;
      var c = lines.getContext('2d');
      // Black at three quarters: each row's last line of device pixels shows a
      // quarter of its colour.
      c.fillStyle = 'rgba(0, 0, 0, 0.75)';
      for (var y = 0; y < 480; y++) c.fillRect(0, y * factor + factor - 1, w, 1);
    }
    lines.hidden = false;
    lines.style.width = css_w + 'px';
    lines.style.height = css_h + 'px';
    lines.style.left = canvas.offsetLeft + 'px';
    lines.style.top = canvas.offsetTop + 'px';
  };
})();
