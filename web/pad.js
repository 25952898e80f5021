// A game controller (the Gamepad API) and one-switch play, by the shell's
// rules (shell_c.h, pad.h) as the windows play them: the key bar is the
// controller's keyboard, a frame marks the key its focus stands on; one
// switch lights the bar's keys in turn and any key, click, tap or button
// presses the lit one. The bar's keys for each screen are worked out here.
'use strict';

(function () {
  var page = window.poker_page;
  var bar = document.getElementById('keybar');

  function game() { return window.Module && Module._shell_pad ? Module : null; }
  function now() { return Math.floor(performance.now()); }

  function stored(key) {
    try {
      return window.localStorage.getItem(key);
    } catch (e) {
      return null;
    }
  }
  function store(key, value) {
    try {
      window.localStorage.setItem(key, value);
    } catch (e) {
      // Kept for this page only.
    }
  }

  page.pad_used = false;
  page.one_switch = false;

  // --- The bar's keys: the screen's as the shell lists them (the digits'
  // keys where nothing is typed: they hold cards and move the menus' arrows),
  // or, for a controller or one switch, the keys the shell gives those
  // (own: the focus and the light are over them).
  var screen_now = { typing: 0, screen: 0, told: false };
  var own = false, shown_labels = '';

  function keys_of(m, n) {
    var keys = [];
    for (var i = 0; i < n; i++) {
      var codes = [];
      for (var k = 0, c; (c = m._shell_key_code(i, k)) !== -2; k++) codes.push(c);
      keys.push({ label: label_at(m, i), codes: codes, command: m._shell_key(i, 5) });
    }
    return keys;
  }
  function label_at(m, i) {
    var s = '';
    for (var p = m._shell_key_label(i); m.HEAPU8[p]; p++) s += String.fromCharCode(m.HEAPU8[p]);
    return s;
  }

  function lay_out() {
    var m = game();
    if (!m || !screen_now.told) return;
    var t = screen_now.typing;
    var keys = keys_of(m, m._shell_lay_out(1280, 1920, 0, 1, t === 0 ? 1 : t));
    own = false;
    if (page.pad_used || page.one_switch) {
      // Last: the controller and the switch work over this layout.
      var n = m._shell_lay_out_for(1280, 1920, 0, 1, t, screen_now.screen, page.pad_used ? 1 : 0,
                                   page.one_switch ? 1 : 0);
      if (n > 0) {
        keys = keys_of(m, n);
        own = true;
      }
    }
    var labels = keys.map(function (k) { return k.label; }).join('\n');
    if (labels !== shown_labels) lit_said = -1;
    shown_labels = labels;
    // A new bar lights from its first key from now.
    if (page.one_switch) m._shell_switch_lit(now());
    page.bar_keys(keys);
    mark();
  }

  page.bar_for = function (typing, screen) {
    screen_now = { typing: typing, screen: screen, told: true };
    lay_out();
  };

  // --- The mark: a frame round the focused or lit key (style.css), and
  // aria-current for a screen reader; the lit key said as it lights.
  var lit_said = -1;
  function mark() {
    var m = game();
    var buttons = page.bar_buttons ? page.bar_buttons() : [];
    var at = -1;
    if (m && own) at = page.one_switch ? m._shell_switch_lit(now()) : page.pad_used ? m._shell_focus() : -1;
    // Touched only where it changes: this runs every frame in one-switch play.
    buttons.forEach(function (b, i) {
      if ((i === at) === b.classList.contains('marked')) return;
      b.classList.toggle('marked', i === at);
      if (i === at) b.setAttribute('aria-current', 'true');
      else b.removeAttribute('aria-current');
    });
    if (page.one_switch && at >= 0 && at !== lit_said && buttons[at]) {
      lit_said = at;
      page.speak(buttons[at].textContent, false, false);
    }
  }
  page.bar_changed = mark;

  // What a button or the switch left: the codes into the one queue (Same
  // bet, -1, as a press on its key makes it), then any window command.
  function type_left(m, command) {
    var codes = [];
    for (var k = 0, c; (c = m._shell_typed(k)) !== -2; k++) {
      if (c !== -1) {
        codes.push(c);
        continue;
      }
      page.type(codes);
      codes = [];
      page.same_bet();
    }
    if (codes.length) page.type(codes);
    if (command) page.run_window_command(command);
  }

  // The keys where the page drew them, so the D-pad moves as the eye sees
  // them; on the table the holds keep the shell's one row, so left and
  // right step over the cards and Draw in order however the grid wraps them.
  function send_boxes(m) {
    if (screen_now.typing === 0) return;
    page.bar_buttons().forEach(function (b, i) {
      var r = b.getBoundingClientRect();
      if (r.width > 0 && r.height > 0) {
        m._shell_set_key_box(i, Math.round(r.left * 4), Math.round(r.top * 4), Math.round(r.width * 4),
                             Math.round(r.height * 4));
      }
    });
  }

  // How a controller labels its buttons (pad.h's pad_style), by what its
  // name tells: the standard mapping hands the buttons over by place.
  function style_of(id) {
    if (/054c|playstation|dualshock|dualsense/i.test(id || '')) return 1;
    if (/057e|nintendo|pro controller|joy-con/i.test(id || '')) return 3;
    return 0;
  }
  var told_style = -1;

  // --- A controller: one button pressed (pad.h's pad_button as a number).
  function pad_press(button, id) {
    var m = game();
    if (!m || page.over) return;
    if (page.one_switch) {
      switch_press();
      return;
    }
    if (!page.pad_used) {
      page.pad_used = true;
      page.show_bar(true);
      lay_out();
    }
    // Its buttons named, the first time a controller of its kind plays.
    var style = style_of(id);
    if (style !== told_style) {
      told_style = style;
      var said = '';
      for (var p = m._shell_pad_note(style); m.HEAPU8[p]; p++) said += String.fromCharCode(m.HEAPU8[p]);
      page.set_note('pad', said);
      clearTimeout(page.pad_note_timer);
      page.pad_note_timer = setTimeout(function () { page.set_note('pad', ''); }, 6000);
      page.speak(said, false, false);
    }
    var before = m._shell_focus();
    if (own && page.bar_buttons) send_boxes(m);
    var command = m._shell_pad(button);
    var after = m._shell_focus();
    mark();
    // Said as it moves, as the arrow's item is.
    var buttons = page.bar_buttons ? page.bar_buttons() : [];
    if (own && after >= 0 && after !== before && buttons[after]) page.speak(buttons[after].textContent, false, false);
    type_left(m, command);
  }

  // The standard mapping's buttons, by index: the D-pad 12..15, A B X Y
  // 0..3, the shoulders 4 and 5, Back 8, Start 9.
  var pad_buttons = { 12: 0, 13: 1, 14: 2, 15: 3, 0: 4, 1: 5, 2: 6, 3: 7, 9: 8, 8: 9, 4: 10, 5: 11 };
  var held = {};  // by controller index: each button's state at the last poll
  var polling = false;

  function controllers() {
    var list = navigator.getGamepads ? navigator.getGamepads() : [];
    var out = [];
    for (var i = 0; i < list.length; i++) if (list[i] && list[i].connected !== false) out.push(list[i]);
    return out;
  }

  // Once a display frame while a controller is there; a press is a button's edge.
  function poll() {
    var pads = controllers();
    if (!pads.length || page.over) {
      polling = false;
      held = {};
      return;
    }
    pads.forEach(function (p) {
      var was = held[p.index] || [];
      var is = [];
      for (var i = 0; i < p.buttons.length; i++) is.push(!!p.buttons[i].pressed);
      held[p.index] = is;
      for (var j = 0; j < is.length; j++) {
        if (!is[j] || was[j] || !Object.prototype.hasOwnProperty.call(pad_buttons, j)) continue;
        if (page.one_switch) switch_press();
        else pad_press(pad_buttons[j], p.id);
      }
    });
    window.requestAnimationFrame(poll);
  }
  function start_polling() {
    if (polling) return;
    polling = true;
    window.requestAnimationFrame(poll);
  }
  // Plugged in during play too; gone, its buttons are forgotten.
  window.addEventListener('gamepadconnected', start_polling);
  window.addEventListener('gamepaddisconnected', function (event) {
    if (event.gamepad) delete held[event.gamepad.index];
  });
  // One already there (a page opened again): asked once the title is up.
  page.when_titled(function () { if (controllers().length) start_polling(); });

  // --- One switch: Shift+F11 (keys.js), remembered; the pace from the
  // address (?switch_ms=2500, remembered too), 1.5 s unless told.
  var one_switch_key = 'poker-one-switch', pace_key = 'poker-switch-ms';
  var pace_ms = 1500;
  var scanning = false;
  var brought_bar = false;  // one switch showed the bar

  function scan() {
    if (!page.one_switch || page.over) {
      scanning = false;
      mark();
      return;
    }
    mark();
    window.requestAnimationFrame(scan);
  }

  function set_one_switch(on, tell) {
    var m = game();
    page.one_switch = on;
    if (m) m._shell_switch_pace(pace_ms);
    // The bar as the player had it before, once one switch is over.
    if (on) brought_bar = page.show_bar(true) || brought_bar;
    else if (brought_bar && !page.pad_used) page.show_bar(false);
    if (!on) brought_bar = false;
    lay_out();
    if (on && !scanning) {
      scanning = true;
      window.requestAnimationFrame(scan);
    }
    if (!tell) return;
    store(one_switch_key, on ? '1' : '0');
    var said = on ? 'One-switch play on: any key, button or click takes the lit key'
                  : 'One-switch play off';
    page.set_note('switch', said);
    clearTimeout(page.switch_note_timer);
    page.switch_note_timer = setTimeout(function () { page.set_note('switch', ''); }, 4000);
    page.speak(said, false, false);
  }

  page.toggle_one_switch = function () { set_one_switch(!page.one_switch, true); };

  function switch_press() {
    var m = game();
    if (!m || page.over) return;
    var command = m._shell_switch_press(now());
    mark();
    type_left(m, command);
  }

  page.when_titled(function () {
    var asked = Number(new URLSearchParams(window.location.search).get('switch_ms'));
    if (asked >= 500 && asked <= 10000) store(pace_key, String(asked));
    var kept = Number(stored(pace_key));
    if (kept >= 500 && kept <= 10000) pace_ms = kept;
    if (stored(one_switch_key) === '1') set_one_switch(true, false);
  });

  // In one-switch play every key is the switch, but the window's own keys
  // (Shift+F11 among them) and Shift, Ctrl, Alt and the locks alone; held,
  // a key presses once. Before keys.js, which would type it.
  var modifiers = ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock', 'OS'];
  window.addEventListener('keydown', function (event) {
    if (!page.one_switch || page.over) return;
    if (/^F([1-9]|1[0-2])$/.test(event.key) || (event.key === 'Enter' && event.altKey)) return;
    if (modifiers.indexOf(event.key) >= 0) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    if (!event.repeat) switch_press();
  }, true);
  // A click or a tap anywhere, the bar's keys too: the switch.
  window.addEventListener('pointerdown', function (event) {
    if (!page.one_switch || page.over) return;
    if (event.pointerType === 'mouse' && event.button !== 0) return;
    event.preventDefault();
    event.stopPropagation();
    switch_press();
  }, true);
  window.addEventListener('click', function (event) {
    if (!page.one_switch || page.over) return;
    event.preventDefault();
    event.stopPropagation();
  }, true);

  // For the page's tests: a controller's button as the poll would press it.
  page.pad_press = pad_press;
})();
