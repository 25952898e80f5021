// The browser side of the web backend: what web_backend.cpp calls. The page
// (web/*.js) owns the canvas and the keyboard and hands them over as Module.page.

mergeInto(LibraryManager.library, {
  web_trace_enabled: function () {
    return Module.page.trace ? 1 : 0;
  },

  // One line per text drawn, in the headless transcript's form, for tests.
  web_trace_text: function (x, y, colour, font, size, text) {
    var s = '';
    for (var p = text; HEAPU8[p]; p++) s += String.fromCharCode(HEAPU8[p]);
    console.log('text ' + x + ' ' + y + ' ' + colour + ' ' + font + ' ' + size + ' ' +
                JSON.stringify(s));
  },

  // The note line says it for eight seconds, unless another notice comes.
  web_notice: function (text) {
    var s = '';
    for (var p = text; HEAPU8[p]; p++) s += String.fromCharCode(HEAPU8[p]);
    var page = Module.page;
    if (!page || !page.set_note) return;
    page.set_note('notice', s);
    clearTimeout(page.notice_timer);
    page.notice_timer = setTimeout(function () { page.set_note('notice', ''); }, 8000);
  },

  web_trainer_lines: function (text, on) {
    if (Module.page && Module.page.trainer_lines) Module.page.trainer_lines(UTF8ToString(text), on !== 0);
  },

  web_trace_clear: function () {
    console.log('clear');
  },

  web_take_key: function () {
    var keys = Module.page.keys;
    return keys.length ? keys.shift() : -1;
  },

  // Suspends the program until a key is typed.
  web_wait_key: function () {
    return Asyncify.handleSleep(function (wake) {
      Module.page.wait(-1, wake);
    });
  },

  // Suspends the program for ms milliseconds or until a key is typed.
  web_sleep: function (ms) {
    return Asyncify.handleSleep(function (wake) {
      Module.page.wait(ms, wake);
    });
  },

  // Suspends the program until the next display frame or a key.
  web_wait_frame: function () {
    return Asyncify.handleSleep(function (wake) {
      Module.page.wait_frame(wake);
    });
  },

  // Makes the folder dir and starts reading what earlier visits saved into
  // it; the game goes on to its title meanwhile, and its first file open waits
  // (web_wait_files). Without IndexedDB (some private modes and embedded
  // browsers) the folder stays in memory: saves then last as long as the
  // page, and the page says so.
  web_load_files__deps: ['$WEB_FILES', '$WEB_STORAGE'],
  web_load_files: function (dir) {
    var path = UTF8ToString(dir);
    var page = Module.page;
    page.files_loading = true;
    page.files_dir = path;
    function wake() {
      page.files_loading = false;
      var waiter = page.files_waiter;
      page.files_waiter = null;
      if (waiter) waiter();
    }
    // Mended: the game stopped with an error where the browser has no IndexedDB.
    function in_memory(why) {
      console.warn('poker: ' + why + '; saved games are kept only while the page is open');
      Module.page.keep_saves_in_memory();
      wake();
    }
    WEB_FILES.start();
    if (WEB_FILES.mkdir(path)) {
      console.warn('poker: cannot make the saved-games folder ' + path);
      wake();
      return;
    }
    var database = null;
    try {
      database = window.indexedDB;
    } catch (e) {
      // A sandboxed frame may refuse even to name it.
    }
    if (!database) {
      in_memory('this browser offers no IndexedDB');
      return;
    }
    // The folder in memory works whatever the storage does. Opened once the
    // program has drawn the title and waits (a task later), so the storage
    // costs the first picture nothing; a file open waits for it meanwhile.
    setTimeout(function () {
      WEB_STORAGE.load(path, function (error) {
        if (error) in_memory('the browser storage cannot be read: ' + error);
        else wake();
      });
    }, 0);
  },

  web_files_ready: function () {
    return Module.page.files_loading ? 0 : 1;
  },

  // Suspends the program until the saved games are in place. Always through
  // handleSleep, even when they already are: the resumed program calls this
  // again to finish its rewind, and must find the same way back.
  web_wait_files: function () {
    return Asyncify.handleSleep(function (wake) {
      wake = Module.page.after_rest(wake);
      if (Module.page.files_loading) Module.page.files_waiter = wake;
      else wake();
    });
  },

  // What a copy to the storage came to, for the page's note line: a copy the
  // storage refused is said there, and the next copy tries again.
  $web_stored__deps: ['$WEB_STORAGE'],
  $web_stored: function (error) {
    if (error) {
      console.error('poker: the game could not be stored in this browser: ' + error);
      Module.page.storage_refused(error);
    } else {
      Module.page.stats.saves++;
      Module.page.storage_works();
    }
  },

  // Copies the in-memory files to the browser's storage, holding them against
  // the other tabs. One copy at a time: a request while one runs is served by
  // another run after it.
  web_save_files__deps: ['$WEB_STORAGE', '$web_stored'],
  web_save_files: function () {
    var page = Module.page;
    if (page.saves_in_memory || !page.files_dir) return;
    if (page.saving) {
      page.save_again = true;
      return;
    }
    page.saving = true;
    WEB_STORAGE.exclusive(page.files_dir, function (release) {
      WEB_STORAGE.store(page.files_dir, function (error) {
        release();
        page.saving = false;
        web_stored(error);
        if (page.save_again) {
          page.save_again = false;
          _web_save_files();
        }
      });
    });
  },

  // Suspends the program until the folder is held against the other tabs
  // and read anew from the storage: 1 then (the folder in memory alone is
  // held at once), 0 when another tab held it too long. web_unlock_files stores what the program wrote meanwhile
  // and lets the folder go; the program goes on while the copy is made.
  web_lock_files__deps: ['$WEB_STORAGE'],
  web_lock_files: function () {
    return Asyncify.handleSleep(function (wake) {
      var page = Module.page;
      if (page.saves_in_memory || !page.files_dir) {
        wake(1);
        return;
      }
      WEB_STORAGE.lock(page.files_dir, function (error, not_held) {
        if (not_held) {
          console.warn('poker: the saved games could not be held: ' + error);
          wake(0);
          return;
        }
        if (error) console.warn('poker: the saved games could not be read anew: ' + error);
        wake(1);
      });
    });
  },

  web_unlock_files__deps: ['$WEB_STORAGE', '$web_stored'],
  web_unlock_files: function () {
    var page = Module.page;
    if (!page.files_dir) return;
    WEB_STORAGE.unlock(page.files_dir, function (error) {
      if (!page.saves_in_memory) web_stored(error);
    });
  },

  // Suspends the program while the folder is read anew from the storage,
  // where another tab may have saved since: before a chooser lists it.
  web_refresh_files__deps: ['$WEB_STORAGE'],
  web_refresh_files: function () {
    return Asyncify.handleSleep(function (wake) {
      var page = Module.page;
      if (page.saves_in_memory || !page.files_dir) {
        wake();
        return;
      }
      WEB_STORAGE.refresh(page.files_dir, function (error) {
        if (error) console.warn('poker: the saved games could not be read anew: ' + error);
        wake();
      });
    });
  },

  web_frame_due: function () {
    return Module.page.frame_due ? 1 : 0;
  },

  // The whole screen's RGBA in the program's memory, seen as one ImageData
  // (the memory never grows, so the view stays good); each present puts the
  // part that changed.
  $web_screen: { at: -1, image: null },
  web_present__deps: ['$web_screen'],
  web_present: function (rgba, first_row, rows, left, columns) {
    if (web_screen.at !== rgba) {
      web_screen.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4), 640, 480);
      web_screen.at = rgba;
    }
    Module.page.present(web_screen.image, left, first_row, columns, rows);
  },

  web_speak: function (text, assertive, interrupt) {
    Module.page.speak(UTF8ToString(text), assertive !== 0, interrupt !== 0);
  },

  // The screen waiting now: what it takes typed and what kind it is; the
  // page's key bar follows them (web/pad.js, from the shell's rules).
  web_bar_typing: function (typing, screen) {
    Module.page.bar_for(typing, screen);
  },

  web_program_ended: function () {
    Module.page.ended();
  },
});
