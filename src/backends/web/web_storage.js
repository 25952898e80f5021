// The saved games' copy in the browser's IndexedDB: the in-memory folder
// (web_files.js) filled from it at the start and again before each save is
// decided, and its changes copied back. Every tab of the site shares the
// copy, so a save decides and writes under a Web Lock, as two programs on one
// folder of a disk would under a lock on it.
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
    // Without Web Locks, this page's own tasks one after another.
    queue: null,

    // Runs task(done) holding the folder against every other tab of the
    // site, until task calls done. Where the browser has no Web Locks (a page
    // that is not a secure context) the tasks of this page still take turns.
    exclusive: function (dir, task) {
      var started = false;
      var run = function () {
        started = true;
        return new Promise(function (done) { task(done); });
      };
      var in_turn = function () {
        WEB_STORAGE.queue = (WEB_STORAGE.queue || Promise.resolve()).then(run);
      };
      var locks = null;
      try {
        locks = navigator.locks;
      } catch (e) {
        // A sandboxed frame may refuse even to name them.
      }
      if (!locks || !locks.request) {
        in_turn();
        return;
      }
      locks.request('poker-files:' + dir, run).catch(function (e) {
        if (started) return;
        console.warn('poker: the saved games cannot be locked against other tabs: ' + e);
        in_turn();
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
    lock: function (dir, done) {
      WEB_STORAGE.exclusive(dir, function (release) {
        WEB_STORAGE.release = release;
        WEB_STORAGE.refresh(dir, done);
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
