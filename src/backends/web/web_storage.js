// The saved games' copy in the browser's IndexedDB: the in-memory folder
// (web_files.js) filled from it at the start, and its changes copied back.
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
    // new bytes never carry the number its old bytes were stored under.
    stored: null,
    database: null,

    // Reads what earlier visits stored for the folder dir into it; done(error)
    // once that is in place. The folder exists (empty) from the start.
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
        var db = request.result;
        var stored = new Map();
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
        transaction.onerror = function (event) {
          event.preventDefault();
          done(transaction.error || 'cannot read');
        };
        transaction.oncomplete = function () {
          found.sort(function (a, b) { return a[0].length - b[0].length; });
          found.forEach(function (entry) {
            var path = WEB_FILES.resolve(entry[0]), value = entry[1] || {};
            if (!path || !path.startsWith(dir + '/')) return;
            var kind = (value.mode | 0) & 0xf000;
            if (kind === WEB_FILES.S_IFDIR) {
              if (!WEB_FILES.nodes.has(path)) WEB_FILES.mkdir(path);
              stored.set(path, 0);
            } else if (kind === WEB_FILES.S_IFREG && !WEB_FILES.nodes.has(path) &&
                       !WEB_FILES.check_parent(path)) {
              var bytes = value.contents instanceof Uint8Array ? value.contents
                : new Uint8Array(value.contents || 0);
              var node = WEB_FILES.new_file(bytes);
              if (value.timestamp instanceof Date) node.mtime = value.timestamp.getTime();
              WEB_FILES.nodes.set(path, node);
              stored.set(path, node.version);
            }
          });
          WEB_STORAGE.database = db;
          WEB_STORAGE.stored = stored;
          done(null);
        };
      };
    },

    // Copies the folder's files that changed since the last copy to the
    // storage, and removes there what is gone here; done(error).
    store: function (dir, done) {
      var db = WEB_STORAGE.database, stored = WEB_STORAGE.stored;
      if (!db) {
        done('the storage is not open');
        return;
      }
      var transaction;
      try {
        transaction = db.transaction([WEB_STORAGE.DB_STORE], 'readwrite');
      } catch (e) {
        done(e);
        return;
      }
      var store = transaction.objectStore(WEB_STORAGE.DB_STORE);
      var now = new Map();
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
      transaction.oncomplete = function () {
        WEB_STORAGE.stored = now;
        done(null);
      };
      transaction.onerror = function (event) {
        event.preventDefault();
        done(transaction.error || 'cannot write');
      };
      transaction.onabort = function () {
        done(transaction.error || 'the copy was abandoned');
      };
    },
  },
});
