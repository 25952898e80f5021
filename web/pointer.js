// Presses and the key bar: a tap or click on the picture goes to the game as a
// press, and a bar of keys (with the device's own keyboard) serves devices without one.
// A tap is one finger, short and still: a swipe, a pinch, a long drag or a
// second finger presses nothing.
'use strict';

(function () {
  var page = window.poker_page;
  var canvas = document.getElementById('screen');
  var bar = document.getElementById('keybar');
  var width = 640, height = 480;

  // The picture pixel under a point, through the canvas's CSS scale.
  function press_at(client_x, client_y) {
    var r = canvas.getBoundingClientRect();
    var x = Math.floor((client_x - r.left) * width / r.width);
    var y = Math.floor((client_y - r.top) * height / r.height);
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    page.press(x, y);
  }

  // A tap is over within this long and strays no further (CSS px) from where it began.
  var tap_ms = 500, tap_stray = 12;
  var fingers = {};      // pointer id: down, not up yet
  var finger_count = 0;
  var tap = null;        // the one finger that may still become a tap
  canvas.addEventListener('pointerdown', function (event) {
    if (event.pointerType === 'mouse') {
      // A click presses at once, as a key does.
      if (event.button !== 0) return;
      event.preventDefault();
      press_at(event.clientX, event.clientY);
      return;
    }
    event.preventDefault();
    if (!fingers[event.pointerId]) finger_count++;
    fingers[event.pointerId] = true;
    // A second finger spoils the first one's tap, and is none itself.
    tap = finger_count === 1 ? { id: event.pointerId, x: event.clientX, y: event.clientY,
                                 at: event.timeStamp } : null;
  });
  canvas.addEventListener('pointermove', function (event) {
    if (!tap || event.pointerId !== tap.id) return;
    var dx = event.clientX - tap.x, dy = event.clientY - tap.y;
    if (dx * dx + dy * dy > tap_stray * tap_stray) tap = null;
  });
  function lift(event, cancelled) {
    if (!fingers[event.pointerId]) return;
    delete fingers[event.pointerId];
    finger_count--;
    var t = tap;
    if (!t || t.id !== event.pointerId) return;
    tap = null;
    var dx = event.clientX - t.x, dy = event.clientY - t.y;
    if (cancelled || event.timeStamp - t.at > tap_ms || dx * dx + dy * dy > tap_stray * tap_stray)
      return;
    press_at(t.x, t.y);
  }
  canvas.addEventListener('pointerup', function (event) { lift(event, false); });
  canvas.addEventListener('pointercancel', function (event) { lift(event, true); });

  // The field and the bar. On a touch screen the bar is part of the first
  // layout, so it is built at once; elsewhere it starts hidden, and is built
  // once the title is on the screen (screen.js), which need not wait for it.
  var coarse = window.matchMedia('(pointer: coarse)').matches;

  // The help says what a press does here: a tap on a touch screen, a click elsewhere.
  var help = document.querySelector('#help > span');
  if (help && coarse) {
    help.textContent = 'Tap a row to choose it \u00b7 tap cards to hold them, the table below to draw ' +
      '\u00b7 tap the picture to go on \u00b7 the key bar types the bet (Same bet: the last one)';
  } else if (help) {
    help.textContent = 'Arrows and Enter choose, or a click on a row \u00b7 1\u20135 or a click on a card ' +
      'holds, Enter or the table draws \u00b7 digits bet \u00b7 Esc leaves \u00b7 Alt+Enter full screen ' +
      '\u00b7 F2 says it again \u00b7 F3 look';
  }
  // The game's keys told before the bar is built wait for it.
  var shown_keys = null;
  page.bar_keys = function (keys) { shown_keys = keys; };

  function build() {
    // The device's own keyboard types into this field, out of sight. Mobile
    // keyboards send keydown code 229 without the key, so only the field's
    // input events tell what was typed. It always holds one character, so
    // that Backspace has something to delete (and so an event to send).
    var keep = '_';
    var field = document.createElement('input');
    field.id = 'typing';
    field.type = 'text';
    field.value = keep;
    field.setAttribute('autocomplete', 'off');
    field.setAttribute('autocorrect', 'off');
    field.setAttribute('autocapitalize', 'off');
    field.setAttribute('spellcheck', 'false');
    // Only a way in for the device keyboard: what it types reaches the game,
    // which says what it does, so assistive technology need not meet the
    // field, nor Tab stop on it.
    field.setAttribute('aria-hidden', 'true');
    field.tabIndex = -1;
    document.getElementById('page').appendChild(field);

    field.addEventListener('input', function () {
      var text = field.value;
      var codes = [];
      if (text.indexOf(keep) === 0) {
        text = text.slice(keep.length);
      } else {
        codes.push.apply(codes, page.named_codes.Backspace);
        text = text.split(keep).join('');
      }
      for (var i = 0; i < text.length; i++) {
        var c = text.charCodeAt(i);
        if (c === 10) codes.push.apply(codes, page.named_codes.Enter);
        else if (c >= 32 && c <= 126) codes.push(c);
      }
      field.value = keep;
      field.setSelectionRange(keep.length, keep.length);
      page.type(codes);
    });

    function button(text, label, action) {
      var b = document.createElement('button');
      b.type = 'button';
      b.textContent = text;
      if (label) b.setAttribute('aria-label', label);
      // Focus stays where it was (the typing field keeps the device keyboard up).
      b.addEventListener('mousedown', function (event) { event.preventDefault(); });
      b.addEventListener('click', action);
      return b;
    }

    // The game's keys, as the windows' shell lists them for the screen
    // (web_library.js's web_bar_typing): the digits, edit keys and arrows, or
    // on the name editor the letters too; Same bet; Look, Say again, Full
    // screen. Before the game tells, and on screens that take no typing,
    // the digits' keys (the cards' holds, the menus' arrows).
    var game_keys = [];
    function put_keys(keys) {
      game_keys.forEach(function (b) { bar.removeChild(b); });
      var before = bar.firstChild;
      game_keys = keys.map(function (k) {
        var b = button(k.label, null, function () {
          if (k.command) page.run_window_command(k.command);
          else if (k.codes.length === 1 && k.codes[0] === -1) page.same_bet();
          else page.type(k.codes);
        });
        b.className = 'key';
        if (k.codes[0] === -1) b.id = 'same-bet';
        if (k.label.length > 5) b.classList.add('wide');
        bar.insertBefore(b, before);
        return b;
      });
      bar.classList.toggle('letters', keys.length > 30);
      if (!bar.hidden) page.fit();
      if (page.bar_changed) page.bar_changed();
    }
    // The keys' buttons, in the order of the keys (pad.js marks the focused one).
    page.bar_buttons = function () { return game_keys; };
    page.bar_keys = function (keys) {
      if (JSON.stringify(keys) === JSON.stringify(shown_keys)) return;
      shown_keys = keys;
      put_keys(keys);
    };
    if (shown_keys) put_keys(shown_keys);

    // Each named as it reads: a screen reader says what the eye sees.
    var keyboard = button('Keyboard', null, function () {
      field.focus();
      field.setSelectionRange(keep.length, keep.length);
    });
    keyboard.id = 'keyboard';
    bar.appendChild(keyboard);

    // On a touch screen the bar shows from the start; elsewhere it waits to be asked for.
    var show = button('Keys', null, function () { shown(true); });
    show.id = 'keybar-show';
    document.getElementById('page').appendChild(show);
    var hide = button('Hide', null, function () { shown(false); });
    hide.id = 'keybar-hide';
    bar.appendChild(hide);

    // at_start: screen.js fits the picture at the first frame, and again once
    // the title is up.
    function shown(yes, at_start) {
      // A key that hides itself hands the focus on, so the keyboard's place is kept.
      var focused = document.activeElement === (yes ? show : hide);
      bar.hidden = !yes;
      show.hidden = yes;
      if (focused) (yes ? bar.firstChild : show).focus();
      if (!yes && document.activeElement === field) field.blur();
      if (!at_start) page.fit();
    }
    shown(coarse || bar_wanted, true);
    // A controller or one switch brings the bar, and one switch ended takes
    // it away again (pad.js): true when it came or went.
    page.show_bar = function (yes) {
      if (bar.hidden !== yes) return false;
      shown(yes);
      return true;
    };
  }
  var bar_wanted = false;
  page.show_bar = function (yes) {
    var changed = bar_wanted !== yes;
    bar_wanted = yes;
    return changed;
  };
  if (coarse) build();
  else page.when_titled(build);
})();
