// The saved games' copy in the browser's IndexedDB: the in-memory folder
// (web_files.js) filled from it at the start and again before each save is
// decided, and its changes copied back. Every tab of the site shares the
// copy, so a save decides and writes under a Web Lock (or, without them, a
// lease in IndexedDB), as two programs on one folder of a disk would under a
// lock on it.
//
// The copy keeps the layout the earlier builds of this page wrote
// (Emscripten's IDBFS): one database named after the folder, version 21, one
// store "FILE_DATA" keyed by the file's full path, each value
// { timestamp: Date, mode, contents: Uint8Array }, and an index on timestamp.
// Saved games from those builds load as they are.

mergeInto(LibraryManager.library, {
  $WEB_STORAGE__deps: ['$WEB_FILES'],
  $WEB_STORAGE: {
    DB_VERSION: 21,
    DB_STORE: 'FILE_DATA',
    // What the browser's storage holds: path -> the version stored there.
    // Every change to any file takes the next version of all, so a path's
    // new bytes never carry the number its old bytes were stored under. A
    // file whose version is not the stored one has changes not stored yet.
    stored: null,
    database: null,
    // Ends the lock that lock() took, once the changes are out.
    release: null,
    // Without any lock, this page's own tasks one after another.
    queue: null,

    // How long a save waits for the folder before it gives up and says so.
    WAIT_MS: 10000,
    // A lease without Web Locks lasts this long unless renewed by its holder.
    LEASE_MS: 8000,
    LEASE_STORE: 'lease',
    // This page's name on a lease: drawn once, never shown.
    owner: null,

    // Runs task(done) holding the folder against every other tab of the
    // site, until task calls done; or failed(error) when it cannot be held
    // within WAIT_MS. Where the browser has no Web Locks (a page that is not
    // a secure context, an older browser) the hold is a lease in IndexedDB.
    exclusive: function (dir, task, failed) {
      var started = false;
      var run = function () {
        started = true;
        return new Promise(function (done) { task(done); });
      };
      var locks = null;
      try {
        locks = navigator.locks;
      } catch (e) {
        // A sandboxed frame may refuse even to name them.
      }
      if (!locks || !locks.request) {
        WEB_STORAGE.leased(dir, task, failed);
        return;
      }
      // Mended: a tab that held the lock for good froze this one's save
      // without limit and without a word.
      var abort = typeof AbortController === 'function' ? new AbortController() : null;
      var timer = abort && setTimeout(function () { abort.abort(); }, WEB_STORAGE.WAIT_MS);
      var options = abort ? { signal: abort.signal } : {};
      locks.request('poker-files:' + dir, options, function () {
        if (timer) clearTimeout(timer);
        return run();
      }).catch(function (e) {
        if (started) return;
        if (timer) clearTimeout(timer);
        if (abort && abort.signal.aborted) {
          failed('another tab held the saved games too long');
          return;
        }
        console.warn('poker: the saved games cannot be locked against other tabs: ' + e);
        WEB_STORAGE.leased(dir, task, failed);
      });
    },

    // Mended: without Web Locks two tabs saving at once both said "GAME
    // SAVED!" and one save was gone. The hold is then a lease record in a
    // database of its own: taken in a readwrite transaction (which the
    // browser runs one at a time across tabs) when no other page holds it
    // or its time is up, read again to be sure, renewed while held and
    // removed at the end.
    leased: function (dir, task, failed) {
      if (!WEB_STORAGE.owner)
        WEB_STORAGE.owner = Date.now().toString(36) + '-' + Math.random().toString(36).slice(2);
      var owner = WEB_STORAGE.owner, key = dir, start = Date.now();
      var request;
      try {
        request = window.indexedDB.open('poker-lease:' + dir, 1);
      } catch (e) {
        WEB_STORAGE.in_turn(task);
        return;
      }
      request.onupgradeneeded = function () {
        request.result.createObjectStore(WEB_STORAGE.LEASE_STORE);
      };
      request.onerror = function (event) {
        event.preventDefault();
        // No database for a lease either: this page's own tasks still take turns.
        WEB_STORAGE.in_turn(task);
      };
      request.onsuccess = function () {
        var db = request.result;
        var renew = null;
        var give_up = function (error) {
          db.close();
          failed(error);
        };
        var again = function () {
          if (Date.now() - start > WEB_STORAGE.WAIT_MS) {
            give_up('another tab held the saved games too long');
            return;
          }
          setTimeout(attempt, 20 + Math.random() * 30);
        };
        // Puts this page's lease when it may; then(got).
        var claim = function (then) {
          var t, got = false;
          try {
            t = db.transaction([WEB_STORAGE.LEASE_STORE], 'readwrite');
          } catch (e) {
            then(false);
            return;
          }
          var store = t.objectStore(WEB_STORAGE.LEASE_STORE);
          var read = store.get(key);
          read.onsuccess = function () {
            var lease = read.result, now = Date.now();
            if (!lease || lease.owner === owner || !(lease.expires > now)) {
              store.put({ owner: owner, expires: now + WEB_STORAGE.LEASE_MS }, key);
              got = true;
            }
          };
          var once = WEB_STORAGE.once(then);
          t.oncomplete = function () { once(got); };
          t.onerror = function (event) { event.preventDefault(); once(false); };
          t.onabort = function () { once(false); };
        };
        var confirm = function (then) {
          var t = db.transaction([WEB_STORAGE.LEASE_STORE], 'readonly');
          var read = t.objectStore(WEB_STORAGE.LEASE_STORE).get(key);
          read.onsuccess = function () { then(!!read.result && read.result.owner === owner); };
          read.onerror = function (event) { event.preventDefault(); then(false); };
        };
        var release = function () {
          clearInterval(renew);
          var t = db.transaction([WEB_STORAGE.LEASE_STORE], 'readwrite');
          var store = t.objectStore(WEB_STORAGE.LEASE_STORE);
          var read = store.get(key);
          read.onsuccess = function () {
            if (read.result && read.result.owner === owner) store.delete(key);
          };
          t.oncomplete = t.onabort = function () { db.close(); };
          t.onerror = function (event) { event.preventDefault(); };
        };
        var attempt = function () {
          claim(function (got) {
            if (!got) {
              again();
              return;
            }
            confirm(function (mine) {
              if (!mine) {
                again();
                return;
              }
              renew = setInterval(function () { claim(function () {}); }, WEB_STORAGE.LEASE_MS / 3);
              task(release);
            });
          });
        };
        attempt();
      };
    },

    // This page's own tasks one after another.
    in_turn: function (task) {
      WEB_STORAGE.queue = (WEB_STORAGE.queue || Promise.resolve()).then(function () {
        return new Promise(function (done) { task(done); });
      });
    },

    // Opens the storage of the folder dir and reads what earlier visits
    // stored into it; done(error) once that is in place.
    load: function (dir, done) {
      var request;
      try {
        request = window.indexedDB.open(dir, WEB_STORAGE.DB_VERSION);
      } catch (e) {
        done(e);
        return;
      }
      request.onupgradeneeded = function (event) {
        var db = event.target.result;
        var store = db.objectStoreNames.contains(WEB_STORAGE.DB_STORE)
          ? event.target.transaction.objectStore(WEB_STORAGE.DB_STORE)
          : db.createObjectStore(WEB_STORAGE.DB_STORE);
        if (!store.indexNames.contains('timestamp'))
          store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onerror = function (event) {
        event.preventDefault();
        done(request.error || 'cannot open');
      };
      request.onsuccess = function () {
        WEB_STORAGE.database = request.result;
        WEB_STORAGE.stored = new Map();
        WEB_STORAGE.refresh(dir, done);
      };
    },

    // Reads the folder dir anew from the storage: what another tab stored
    // replaces this page's copy, except where this page has changes not
    // stored yet, which stay as the player saw them. done(error).
    refresh: function (dir, done) {
      var db = WEB_STORAGE.database;
      if (!db) {
        done(null);
        return;
      }
      var transaction;
      try {
        transaction = db.transaction([WEB_STORAGE.DB_STORE], 'readonly');
      } catch (e) {
        done(e);
        return;
      }
      var cursor_request = transaction.objectStore(WEB_STORAGE.DB_STORE).openCursor();
      var found = [];
      cursor_request.onsuccess = function () {
        var cursor = cursor_request.result;
        if (!cursor) return;
        found.push([String(cursor.key), cursor.value]);
        cursor.continue();
      };
      var once = WEB_STORAGE.once(done);
      transaction.onerror = function (event) {
        event.preventDefault();
        once(transaction.error || 'cannot read');
      };
      transaction.onabort = function () {
        once(transaction.error || 'the reading was abandoned');
      };
      transaction.oncomplete = function () {
        WEB_STORAGE.take(dir, found);
        once(null);
      };
    },

    // Puts the entries [path, value] read from the storage into the folder dir.
    take: function (dir, found) {
      var stored = WEB_STORAGE.stored, there = new Set();
      // Folders before the files in them.
      found.sort(function (a, b) { return a[0].length - b[0].length; });
      found.forEach(function (entry) {
        var path = WEB_FILES.resolve(entry[0]), value = entry[1] || {};
        if (!path || !path.startsWith(dir + '/')) return;
        var kind = (value.mode | 0) & 0xf000;
        var node = WEB_FILES.nodes.get(path);
        if (kind === WEB_FILES.S_IFDIR) {
          there.add(path);
          if (!node) WEB_FILES.mkdir(path);
          stored.set(path, 0);
          return;
        }
        if (kind !== WEB_FILES.S_IFREG) return;
        there.add(path);
        var unstored = node ? stored.get(path) !== node.version : stored.has(path);
        if (unstored || (node && node.dir) || WEB_FILES.check_parent(path)) return;
        var bytes = value.contents instanceof Uint8Array ? value.contents
          : new Uint8Array(value.contents || 0);
        if (!node) {
          node = WEB_FILES.new_file(bytes);
          WEB_FILES.nodes.set(path, node);
        } else {
          // In place: a stream open on the file reads the new bytes.
          node.data = bytes;
          node.size = bytes.length;
          node.version = ++WEB_FILES.last_version;
        }
        node.mtime = value.timestamp instanceof Date ? value.timestamp.getTime() : Date.now();
        stored.set(path, node.version);
      });
      // What another tab removed goes here too, unless changed here since.
      stored.forEach(function (version, path) {
        if (there.has(path)) return;
        var node = WEB_FILES.nodes.get(path);
        if (node && !node.dir && node.version === version) WEB_FILES.nodes.delete(path);
        stored.delete(path);
      });
    },

    // Copies the folder's files that changed since the last copy to the
    // storage, and removes there what is gone here; done(error). A copy the
    // storage refuses leaves them changed, for the next copy to try again.
    store: function (dir, done) {
      var db = WEB_STORAGE.database, stored = WEB_STORAGE.stored;
      if (!db) {
        done('the storage is not open');
        return;
      }
      var transaction;
      var now = new Map();
      try {
        transaction = db.transaction([WEB_STORAGE.DB_STORE], 'readwrite');
        var store = transaction.objectStore(WEB_STORAGE.DB_STORE);
        WEB_FILES.nodes.forEach(function (node, path) {
          if (!path.startsWith(dir + '/')) return;
          now.set(path, node.dir ? 0 : node.version);
          if (stored.has(path) && stored.get(path) === (node.dir ? 0 : node.version)) return;
          if (node.dir) {
            store.put({ timestamp: new Date(), mode: WEB_FILES.S_IFDIR | 0x1ff }, path);
          } else {
            store.put({ timestamp: new Date(node.mtime), mode: WEB_FILES.S_IFREG | 0x1b6,
                        contents: node.data.slice(0, node.size) }, path);
          }
        });
        stored.forEach(function (version, path) {
          if (!now.has(path)) store.delete(path);
        });
      } catch (e) {
        // Mended: a put the storage refused at once escaped as an uncaught error.
        if (transaction) {
          try { transaction.abort(); } catch (ignored) { /* already over */ }
        }
        done(e);
        return;
      }
      var once = WEB_STORAGE.once(done);
      transaction.oncomplete = function () {
        WEB_STORAGE.stored = now;
        once(null);
      };
      transaction.onerror = function (event) {
        event.preventDefault();
        once(transaction.error || 'cannot write');
      };
      transaction.onabort = function () {
        once(transaction.error || 'the copy was abandoned');
      };
    },

    // Holds the folder against the other tabs and reads it anew; done(error)
    // once it is held (even when the reading failed: the folder is then as
    // this page last knew it). unlock() stores the changes and lets it go.
    // done(error, true) when the folder could not be held at all.
    lock: function (dir, done) {
      WEB_STORAGE.exclusive(dir, function (release) {
        WEB_STORAGE.release = release;
        WEB_STORAGE.refresh(dir, done);
      }, function (error) {
        done(error, true);
      });
    },

    unlock: function (dir, done) {
      var release = WEB_STORAGE.release;
      WEB_STORAGE.release = null;
      if (!release) {
        done(null);
        return;
      }
      WEB_STORAGE.store(dir, function (error) {
        release();
        done(error);
      });
    },

    // done, called the first time only: a failed transaction reports both an
    // error and its abort.
    // Mended: a failed copy answered twice, and a second copy then ran beside the next.
    once: function (done) {
      var called = false;
      return function (error) {
        if (called) return;
        called = true;
        done(error);
      };
    },
  },
});
