// The files of the web build: the program's system calls for files, served
// from a small folder tree in memory. It stands in for Emscripten's own file
// system, whose start-up held up the page's first picture by ~10 ms; the game
// needs only plain files in one folder, read and written whole, renamed and
// removed. Their copy in the browser's storage is web_storage.js.

mergeInto(LibraryManager.library, {
  $WEB_FILES: {
    // Error numbers as the C library here knows them.
    ENOENT: 44, EEXIST: 20, EISDIR: 31, ENOTDIR: 54, EBADF: 8, EINVAL: 28,
    ENOTEMPTY: 55, ENOTTY: 59, ESPIPE: 70, EBUSY: 10, ENAMETOOLONG: 37,
    S_IFDIR: 0x4000, S_IFREG: 0x8000, S_IFCHR: 0x2000,
    O_ACCMODE: 3, O_WRONLY: 1, O_CREAT: 0x40, O_EXCL: 0x80, O_TRUNC: 0x200,
    O_APPEND: 0x400, O_DIRECTORY: 0x10000,

    // path -> { dir: true } or { data: Uint8Array, size, mtime, version }
    nodes: null,
    cwd: '/',
    // fd -> { path, node, position, flags }; 0, 1 and 2 are the console.
    streams: [],
    console_lines: ['', '', ''],
    next_inode: 1,
    last_version: 0,

    start: function () {
      if (WEB_FILES.nodes) return;
      WEB_FILES.nodes = new Map();
      WEB_FILES.nodes.set('/', { dir: true, ino: WEB_FILES.next_inode++ });
      WEB_FILES.streams = [{ console: 0 }, { console: 1 }, { console: 2 }];
    },

    // The absolute, normalised form of path, or null for an empty one.
    resolve: function (path) {
      if (!path) return null;
      var whole = path.charAt(0) === '/' ? path : WEB_FILES.cwd + '/' + path;
      var parts = [];
      whole.split('/').forEach(function (p) {
        if (p === '' || p === '.') return;
        if (p === '..') parts.pop();
        else parts.push(p);
      });
      return '/' + parts.join('/');
    },

    parent_of: function (path) {
      var at = path.lastIndexOf('/');
      return at <= 0 ? '/' : path.slice(0, at);
    },

    // 0 when path's folder is there, otherwise the error.
    check_parent: function (path) {
      var parent = WEB_FILES.nodes.get(WEB_FILES.parent_of(path));
      if (!parent) return WEB_FILES.ENOENT;
      return parent.dir ? 0 : WEB_FILES.ENOTDIR;
    },

    new_file: function (data) {
      return { data: data || new Uint8Array(0), size: data ? data.length : 0,
               mtime: Date.now(), version: ++WEB_FILES.last_version, ino: WEB_FILES.next_inode++ };
    },

    mkdir: function (path) {
      path = WEB_FILES.resolve(path);
      if (WEB_FILES.nodes.has(path)) return WEB_FILES.EEXIST;
      var error = WEB_FILES.check_parent(path);
      if (error) return error;
      WEB_FILES.nodes.set(path, { dir: true, ino: WEB_FILES.next_inode++ });
      return 0;
    },

    has_children: function (path) {
      var prefix = path === '/' ? '/' : path + '/';
      for (var key of WEB_FILES.nodes.keys())
        if (key !== path && key.startsWith(prefix)) return true;
      return false;
    },

    // Each file's path and bytes under the folder dir (for the storage).
    files_under: function (dir) {
      var out = [];
      WEB_FILES.nodes.forEach(function (node, path) {
        if (!node.dir && path.startsWith(dir + '/')) out.push([path, node]);
      });
      return out;
    },

    grow: function (node, size) {
      if (size <= node.data.length) return;
      var bigger = new Uint8Array(Math.max(size, node.data.length * 2, 256));
      bigger.set(node.data.subarray(0, node.size));
      node.data = bigger;
    },

    stream: function (fd) {
      WEB_FILES.start();
      return fd >= 0 ? WEB_FILES.streams[fd] || null : null;
    },

    write_console: function (which, bytes) {
      var line = WEB_FILES.console_lines[which];
      for (var i = 0; i < bytes.length; i++) {
        if (bytes[i] === 10) {
          (which === 2 ? err : out)(line);
          line = '';
        } else {
          line += String.fromCharCode(bytes[i]);
        }
      }
      WEB_FILES.console_lines[which] = line;
    },

    write_stat: function (node, buf) {
      var size = node.dir ? 4096 : node.size;
      var mode = node.dir ? WEB_FILES.S_IFDIR | 0x1ff : node.console !== undefined
        ? WEB_FILES.S_IFCHR | 0x1b6 : WEB_FILES.S_IFREG | 0x1b6;
      var seconds = ((node.mtime || Date.now()) / 1000) | 0;
      for (var i = 0; i < 88; i += 4) HEAP32[(buf + i) >> 2] = 0;
      HEAP32[(buf + 8) >> 2] = node.ino || 0;
      HEAP32[(buf + 12) >> 2] = mode;
      HEAP32[(buf + 16) >> 2] = 1;
      HEAP32[(buf + 40) >> 2] = size;
      HEAP32[(buf + 48) >> 2] = 4096;
      HEAP32[(buf + 52) >> 2] = Math.ceil(size / 512);
      HEAP32[(buf + 56) >> 2] = seconds;
      HEAP32[(buf + 64) >> 2] = seconds;
      HEAP32[(buf + 72) >> 2] = seconds;
      HEAP32[(buf + 80) >> 2] = node.ino || 0;
    },
  },

  __syscall_open__deps: ['$WEB_FILES'],
  __syscall_open: function (path_ptr, flags, varargs) {
    WEB_FILES.start();
    var path = WEB_FILES.resolve(UTF8ToString(path_ptr));
    if (!path) return -WEB_FILES.ENOENT;
    if (path.length >= 4096) return -WEB_FILES.ENAMETOOLONG;
    var node = WEB_FILES.nodes.get(path);
    var writing = (flags & WEB_FILES.O_ACCMODE) !== 0;
    if (node && (flags & WEB_FILES.O_CREAT) && (flags & WEB_FILES.O_EXCL)) return -WEB_FILES.EEXIST;
    if (!node) {
      if (!(flags & WEB_FILES.O_CREAT)) return -WEB_FILES.ENOENT;
      var error = WEB_FILES.check_parent(path);
      if (error) return -error;
      node = WEB_FILES.new_file(null);
      WEB_FILES.nodes.set(path, node);
    } else if (node.dir) {
      if (writing) return -WEB_FILES.EISDIR;
    } else if (flags & WEB_FILES.O_DIRECTORY) {
      return -WEB_FILES.ENOTDIR;
    } else if (writing && (flags & WEB_FILES.O_TRUNC) && node.size) {
      node.size = 0;
      node.mtime = Date.now();
      node.version = ++WEB_FILES.last_version;
    }
    var fd = 3;
    while (WEB_FILES.streams[fd]) fd++;
    WEB_FILES.streams[fd] = { path: path, node: node, position: 0, flags: flags };
    return fd;
  },

  __syscall_fcntl64__deps: ['$WEB_FILES'],
  __syscall_fcntl64: function (fd, cmd, varargs) {
    var stream = WEB_FILES.stream(fd);
    if (!stream) return -WEB_FILES.EBADF;
    switch (cmd) {
      case 1:  // F_GETFD
      case 2:  // F_SETFD
        return 0;
      case 3:  // F_GETFL
        return stream.flags || 0;
      case 4:  // F_SETFL: only the status flags change
        stream.flags = (stream.flags & WEB_FILES.O_ACCMODE) | (HEAP32[varargs >> 2] & ~WEB_FILES.O_ACCMODE);
        return 0;
      default:
        return -WEB_FILES.EINVAL;
    }
  },

  __syscall_fstat64__deps: ['$WEB_FILES'],
  __syscall_fstat64: function (fd, buf) {
    var stream = WEB_FILES.stream(fd);
    if (!stream) return -WEB_FILES.EBADF;
    WEB_FILES.write_stat(stream.console !== undefined ? stream : stream.node, buf);
    return 0;
  },

  __syscall_fstatat64__deps: ['$WEB_FILES'],
  __syscall_fstatat64: function (dirfd, path_ptr, buf, flags) {
    WEB_FILES.start();
    var name = UTF8ToString(path_ptr);
    if (name.charAt(0) !== '/' && dirfd !== -100) {
      var dir = WEB_FILES.stream(dirfd);
      if (!dir) return -WEB_FILES.EBADF;
      name = dir.path + '/' + name;
    }
    var node = WEB_FILES.nodes.get(WEB_FILES.resolve(name));
    if (!node) return -WEB_FILES.ENOENT;
    WEB_FILES.write_stat(node, buf);
    return 0;
  },

  __syscall_ioctl__deps: ['$WEB_FILES'],
  __syscall_ioctl: function (fd, op, varargs) {
    var stream = WEB_FILES.stream(fd);
    if (!stream) return -WEB_FILES.EBADF;
    // Only the console counts as a terminal.
    return stream.console !== undefined ? 0 : -WEB_FILES.ENOTTY;
  },

  __syscall_rename__deps: ['$WEB_FILES'],
  __syscall_rename: function (old_ptr, new_ptr) {
    WEB_FILES.start();
    var from = WEB_FILES.resolve(UTF8ToString(old_ptr));
    var to = WEB_FILES.resolve(UTF8ToString(new_ptr));
    var node = from && WEB_FILES.nodes.get(from);
    if (!node || !to) return -WEB_FILES.ENOENT;
    if (node.dir) return -WEB_FILES.EBUSY;  // no folder here is ever renamed
    var error = WEB_FILES.check_parent(to);
    if (error) return -error;
    var there = WEB_FILES.nodes.get(to);
    if (there && there.dir) return -WEB_FILES.EISDIR;
    if (from === to) return 0;
    WEB_FILES.nodes.delete(from);
    // A new version tells the storage copy that this path has new bytes.
    node.version = ++WEB_FILES.last_version;
    WEB_FILES.nodes.set(to, node);
    WEB_FILES.streams.forEach(function (s) { if (s && s.node === node) s.path = to; });
    return 0;
  },

  __syscall_unlink__deps: ['$WEB_FILES'],
  __syscall_unlink: function (path_ptr) {
    WEB_FILES.start();
    var path = WEB_FILES.resolve(UTF8ToString(path_ptr));
    var node = path && WEB_FILES.nodes.get(path);
    if (!node) return -WEB_FILES.ENOENT;
    if (node.dir) return -WEB_FILES.EISDIR;
    WEB_FILES.nodes.delete(path);
    return 0;
  },

  __syscall_rmdir__deps: ['$WEB_FILES'],
  __syscall_rmdir: function (path_ptr) {
    WEB_FILES.start();
    var path = WEB_FILES.resolve(UTF8ToString(path_ptr));
    var node = path && WEB_FILES.nodes.get(path);
    if (!node) return -WEB_FILES.ENOENT;
    if (!node.dir) return -WEB_FILES.ENOTDIR;
    if (path === '/' || WEB_FILES.cwd === path) return -WEB_FILES.EBUSY;
    if (WEB_FILES.has_children(path)) return -WEB_FILES.ENOTEMPTY;
    WEB_FILES.nodes.delete(path);
    return 0;
  },

  __syscall_chdir__deps: ['$WEB_FILES'],
  __syscall_chdir: function (path_ptr) {
    WEB_FILES.start();
    var path = WEB_FILES.resolve(UTF8ToString(path_ptr));
    var node = path && WEB_FILES.nodes.get(path);
    if (!node) return -WEB_FILES.ENOENT;
    if (!node.dir) return -WEB_FILES.ENOTDIR;
    WEB_FILES.cwd = path;
    return 0;
  },

  fd_close__deps: ['$WEB_FILES'],
  fd_close: function (fd) {
    var stream = WEB_FILES.stream(fd);
    if (!stream) return WEB_FILES.EBADF;
    if (stream.console === undefined) WEB_FILES.streams[fd] = null;
    return 0;
  },

  fd_read__deps: ['$WEB_FILES'],
  fd_read: function (fd, iov, iovcnt, pnum) {
    var stream = WEB_FILES.stream(fd);
    if (!stream || (stream.flags & WEB_FILES.O_ACCMODE) === WEB_FILES.O_WRONLY)
      return WEB_FILES.EBADF;
    var total = 0;
    if (stream.console === undefined) {
      var node = stream.node;
      if (node.dir) return WEB_FILES.EISDIR;
      for (var i = 0; i < iovcnt; i++) {
        var ptr = HEAP32[(iov + i * 8) >> 2], len = HEAP32[(iov + i * 8 + 4) >> 2];
        var n = Math.max(0, Math.min(len, node.size - stream.position));
        HEAPU8.set(node.data.subarray(stream.position, stream.position + n), ptr);
        stream.position += n;
        total += n;
        if (n < len) break;
      }
    }
    HEAP32[pnum >> 2] = total;
    return 0;
  },

  fd_write__deps: ['$WEB_FILES'],
  fd_write: function (fd, iov, iovcnt, pnum) {
    var stream = WEB_FILES.stream(fd);
    if (!stream) return WEB_FILES.EBADF;
    var total = 0;
    for (var i = 0; i < iovcnt; i++) {
      var ptr = HEAP32[(iov + i * 8) >> 2], len = HEAP32[(iov + i * 8 + 4) >> 2];
      var bytes = HEAPU8.subarray(ptr, ptr + len);
      if (stream.console !== undefined) {
        WEB_FILES.write_console(stream.console, bytes);
      } else {
        if ((stream.flags & WEB_FILES.O_ACCMODE) === 0) return WEB_FILES.EBADF;
        var node = stream.node;
        if (stream.flags & WEB_FILES.O_APPEND) stream.position = node.size;
        WEB_FILES.grow(node, stream.position + len);
        node.data.set(bytes, stream.position);
        stream.position += len;
        if (stream.position > node.size) node.size = stream.position;
        node.mtime = Date.now();
        node.version = ++WEB_FILES.last_version;
      }
      total += len;
    }
    HEAP32[pnum >> 2] = total;
    return 0;
  },

  fd_seek__deps: ['$WEB_FILES'],
  fd_seek: function (fd, offset_low, offset_high, whence, new_offset) {
    var stream = WEB_FILES.stream(fd);
    if (!stream) return WEB_FILES.EBADF;
    if (stream.console !== undefined) return WEB_FILES.ESPIPE;
    var offset = offset_high * 4294967296 + (offset_low >>> 0);
    var base = whence === 0 ? 0 : whence === 1 ? stream.position
      : whence === 2 ? (stream.node.dir ? 0 : stream.node.size) : NaN;
    var at = base + offset;
    if (!(at >= 0) || at > 2147483647) return WEB_FILES.EINVAL;
    stream.position = at;
    HEAP32[new_offset >> 2] = at;
    HEAP32[(new_offset + 4) >> 2] = 0;
    return 0;
  },

  // The bytes are in memory already; the copy to the browser's storage
  // follows at the program's next wait (web_save_files).
  fd_sync__deps: ['$WEB_FILES'],
  fd_sync: function (fd) {
    return WEB_FILES.stream(fd) ? 0 : WEB_FILES.EBADF;
  },
});
