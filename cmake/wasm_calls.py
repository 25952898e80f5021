"""The call graph of a WebAssembly module, read from its bytes: which
functions each function calls directly, which function types it calls through
the table, and which functions the table (or a ref.func) can reach.

Every instruction of every body is decoded, so an opcode this reader does not
know stops it with an error rather than a guess: a call it skipped would put a
function the title needs in the part that comes later.
"""

class WasmError(Exception):
    pass


class Reader:
    def __init__(self, data, at=0, end=None):
        self.data = data
        self.at = at
        self.end = len(data) if end is None else end

    def byte(self):
        if self.at >= self.end:
            raise WasmError("unexpected end of the module")
        b = self.data[self.at]
        self.at += 1
        return b

    def u32(self):
        value = shift = 0
        while True:
            b = self.byte()
            value |= (b & 0x7F) << shift
            shift += 7
            if b < 0x80:
                return value

    # Signed numbers are only skipped: their value never matters here.
    signed = u32

    def skip(self, n):
        if self.at + n > self.end:
            raise WasmError("unexpected end of the module")
        self.at += n

    def name(self):
        n = self.u32()
        self.skip(n)
        return self.data[self.at - n:self.at].decode("utf-8")


# Opcodes without immediates: control, parametric and every numeric one
# (comparisons, arithmetic, conversions, reinterpretations, sign extension).
_PLAIN = {0x00, 0x01, 0x05, 0x0B, 0x0F, 0x1A, 0x1B, 0xD1} | set(range(0x45, 0xC5))
# One index: br, br_if, local and global get/set/tee, table.get/set, catch,
# throw, rethrow, delegate.
_ONE_INDEX = {0x0C, 0x0D, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x08, 0x09, 0x18, 0x07}
# Loads and stores: a memarg (alignment, offset).
_MEMORY = set(range(0x28, 0x3F))
# 0xFC sub-opcodes: how many index immediates each takes.
_FC_INDICES = {8: 2, 9: 1, 10: 2, 11: 1, 12: 2, 13: 1, 14: 2, 15: 1, 16: 1, 17: 1}


def _block_type(r):
    b = r.data[r.at] if r.at < r.end else None
    if b == 0x40 or (b is not None and 0x6F <= b <= 0x7F):
        r.skip(1)
    else:
        r.signed()  # a type index, as a signed 33-bit number


def scan_code(r, calls, indirect, refs):
    """Decodes instructions from r to its end, adding the functions called
    to calls, the types called through a table to indirect, and the functions
    named by ref.func to refs."""
    while r.at < r.end:
        op = r.byte()
        if op in _PLAIN:
            continue
        if op in (0x02, 0x03, 0x04, 0x06):        # block, loop, if, try
            _block_type(r)
        elif op in _ONE_INDEX:
            r.u32()
        elif op in (0x10, 0x12):                  # call, return_call
            calls.add(r.u32())
        elif op in (0x11, 0x13):                  # call_indirect, return_call_indirect
            indirect.add(r.u32())
            r.u32()
        elif op == 0x0E:                          # br_table
            for _ in range(r.u32() + 1):
                r.u32()
        elif op == 0x1C:                          # select with types
            r.skip(r.u32())
        elif op in _MEMORY:
            r.u32()
            r.u32()
        elif op in (0x3F, 0x40):                  # memory.size, memory.grow
            r.u32()
        elif op in (0x41, 0x42):                  # i32.const, i64.const
            r.signed()
        elif op == 0x43:
            r.skip(4)
        elif op == 0x44:
            r.skip(8)
        elif op == 0xD0:                          # ref.null
            r.skip(1)
        elif op == 0xD2:                          # ref.func
            refs.add(r.u32())
        elif op == 0x19:                          # catch_all
            continue
        elif op == 0xFC:
            sub = r.u32()
            if sub <= 7:                          # saturating truncations
                continue
            if sub not in _FC_INDICES:
                raise WasmError(f"unknown instruction 0xFC {sub}")
            for _ in range(_FC_INDICES[sub]):
                r.u32()
        else:
            raise WasmError(f"unknown instruction 0x{op:02X} at byte {r.at - 1}")


def _sections(data):
    if data[:8] != b"\0asm\x01\0\0\0":
        raise WasmError("not a wasm module")
    r = Reader(data, 8)
    while r.at < r.end:
        kind = r.byte()
        size = r.u32()
        yield kind, Reader(data, r.at, r.at + size)
        r.skip(size)


class Module:
    """imported: how many functions are imported (they come first in the
    index space); types[f]: function f's type; calls[f], indirect[f]: what
    defined function f calls; table: every function the table or a ref.func
    can reach; exports: the exported functions."""

    def __init__(self, data):
        self.imported = 0
        self.types = []
        self.calls = {}
        self.indirect = {}
        self.table = set()
        self.exports = []
        defined_types = []
        for kind, r in _sections(data):
            if kind == 2:
                self._imports(r)
            elif kind == 3:
                defined_types = [r.u32() for _ in range(r.u32())]
            elif kind == 7:
                for _ in range(r.u32()):
                    r.name()
                    what, index = r.byte(), r.u32()
                    if what == 0:
                        self.exports.append(index)
            elif kind == 8:
                self.exports.append(r.u32())
            elif kind == 9:
                self._elements(r)
            elif kind == 10:
                self._code(r, len(defined_types))
        self.types += defined_types

    def _imports(self, r):
        for _ in range(r.u32()):
            r.name()
            r.name()
            what = r.byte()
            if what == 0:                 # function: its type
                self.types.append(r.u32())
                self.imported += 1
            elif what == 1:               # table: element type, limits
                r.skip(1)
                self._limits(r)
            elif what == 2:               # memory: limits
                self._limits(r)
            elif what == 3:               # global: type, mutability
                r.skip(2)
            elif what == 4:               # tag: attribute, type
                r.skip(1)
                r.u32()
            else:
                raise WasmError(f"unknown import kind {what}")

    @staticmethod
    def _limits(r):
        flags = r.byte()
        r.u32()
        if flags & 1:
            r.u32()

    def _expression(self, r):
        """Skips an initialiser up to its end; a ref.func in it reaches the table."""
        while True:
            op = r.byte()
            if op == 0x0B:
                return
            if op in (0x41, 0x42, 0x23):          # i32/i64.const, global.get
                r.u32()
            elif op == 0x43:
                r.skip(4)
            elif op == 0x44:
                r.skip(8)
            elif op == 0xD0:                      # ref.null
                r.skip(1)
            elif op == 0xD2:                      # ref.func
                self.table.add(r.u32())
            elif op not in (0x6A, 0x6B, 0x6C, 0x7C, 0x7D, 0x7E):  # extended constants
                raise WasmError(f"unknown instruction 0x{op:02X} in an initialiser")

    def _elements(self, r):
        for _ in range(r.u32()):
            flags = r.u32()
            if flags & 2 and not flags & 1:
                r.u32()                       # table index
            if not flags & 1:
                self._expression(r)           # offset
            if flags & 3:
                r.byte()                      # element kind or reference type
            for _ in range(r.u32()):
                if flags & 4:
                    self._expression(r)
                else:
                    self.table.add(r.u32())

    def _code(self, r, count):
        if r.u32() != count:
            raise WasmError("the code section does not match the function section")
        for k in range(count):
            size = r.u32()
            body = Reader(r.data, r.at, r.at + size)
            r.skip(size)
            for _ in range(body.u32()):   # local declarations
                body.u32()
                body.skip(1)
            calls, indirect, refs = set(), set(), set()
            scan_code(body, calls, indirect, refs)
            f = self.imported + k
            self.calls[f] = calls
            self.indirect[f] = indirect
            self.table |= refs

    def reachable(self, roots, cut=()):
        """The defined functions reachable from roots without entering cut.
        A call through the table may reach any table function of its type."""
        by_type = {}
        for f in self.table:
            by_type.setdefault(self.types[f], set()).add(f)
        seen, todo = set(), [f for f in roots if f not in cut]
        while todo:
            f = todo.pop()
            if f in seen or f in cut or f not in self.calls:
                continue
            seen.add(f)
            todo.extend(self.calls[f])
            for t in self.indirect[f]:
                todo.extend(by_type.get(t, ()))
        return seen


def read(path):
    with open(path, "rb") as f:
        return Module(f.read())


if __name__ == "__main__":
    import sys
    m = read(sys.argv[1])
    print(f"{len(m.calls)} functions, {len(m.table)} in the table, exports {m.exports}")
