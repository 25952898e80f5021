#!/usr/bin/env python3
"""Splits the game's code in two: the functions the title needs, which go
inside the page, and the rest, which the page fetches once the title is up.

The page's first picture waits for the browser to read all of the code that
comes with it; the title calls only about a third of the functions.

The linked module has no names, so they come from the linker's symbol map
(index:name, with \\xx escapes). The functions to keep are listed by name,
one per line, in KEEP (a line that starts with '#' is a comment); a listed name that is not in
the module stops the build, since the title would then call into the part
that is not there yet. scripts/web_title_functions.js writes the list anew.

Usage: web_split.py WASM SYMBOLS KEEP WASM_SPLIT TITLE_OUT REST_OUT
"""
import os
import re
import subprocess
import sys
import tempfile


def leb(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def uleb(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        out.append(byte | (0x80 if value else 0))
        if not value:
            return bytes(out)


def sections(data):
    if data[:8] != b"\0asm\x01\0\0\0":
        sys.exit("web_split: not a wasm module")
    at = 8
    while at < len(data):
        kind = data[at]
        size, body = leb(data, at + 1)
        yield kind, data[body:body + size]
        at = body + size


def function_count(data):
    """Imported and defined functions, from the import and function sections."""
    imported = defined = 0
    for kind, body in sections(data):
        if kind == 2:
            count, at = leb(body, 0)
            for _ in range(count):
                for _ in range(2):  # module and field names
                    length, at = leb(body, at)
                    at += length
                what = body[at]
                at += 1
                if what == 0:       # function: type index
                    _, at = leb(body, at)
                    imported += 1
                elif what == 1:     # table: element type, limits
                    at += 1
                    flags, at = leb(body, at)
                    _, at = leb(body, at)
                    if flags & 1:
                        _, at = leb(body, at)
                elif what == 2:     # memory: limits
                    flags, at = leb(body, at)
                    _, at = leb(body, at)
                    if flags & 1:
                        _, at = leb(body, at)
                elif what == 3:     # global: type, mutability
                    at += 2
                else:
                    sys.exit(f"web_split: unknown import kind {what}")
        elif kind == 3:
            defined, _ = leb(body, 0)
    return imported, defined


def symbol_names(path):
    names = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            index, name = line.split(":", 1)
            names[int(index)] = re.sub(r"\\([0-9a-fA-F]{2})", lambda m: chr(int(m.group(1), 16)), name)
    return names


def with_names(data, names):
    """The module with a name section naming every function."""
    entries = b"".join(uleb(i) + uleb(len(n.encode())) + n.encode() for i, n in sorted(names.items()))
    function_names = bytes([1]) + uleb(len(uleb(len(names)) + entries)) + uleb(len(names)) + entries
    payload = uleb(4) + b"name" + function_names
    return data + bytes([0]) + uleb(len(payload)) + payload


def keep_list(path):
    with open(path, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f]
    return [line for line in lines if line.strip() and not line.startswith("#")]


def main():
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    wasm, symbols, keep, wasm_split, title_out, rest_out = sys.argv[1:]
    with open(wasm, "rb") as f:
        data = f.read()
    imported, defined = function_count(data)
    names = symbol_names(symbols)
    if sorted(names) != list(range(imported + defined)):
        sys.exit(f"web_split: {symbols} does not name the {imported + defined} functions of {wasm}")
    wanted = keep_list(keep)
    defined_names = {names[i] for i in range(imported, imported + defined)}
    missing = [n for n in wanted if n not in defined_names]
    if missing:
        sys.exit("web_split: the title's functions are no longer all in the code; "
                 "run node scripts/web_title_functions.js. Not found:\n  " + "\n  ".join(missing))
    with tempfile.TemporaryDirectory() as tmp:
        named = os.path.join(tmp, "named.wasm")
        listed = os.path.join(tmp, "keep.txt")
        # wasm-split does not match C++ names as the symbol map spells them
        # (parentheses, commas, spaces): it gets plain names made from the
        # index, one a line.
        index_of = {names[i]: i for i in range(imported, imported + defined)}
        with open(named, "wb") as f:
            f.write(with_names(data, {i: f"f{i}" for i in names}))
        with open(listed, "w", encoding="utf-8") as f:
            f.write("".join(f"f{index_of[n]}\n" for n in wanted))
        # The rest imports what it shares with the title's part from the
        # namespace "primary"; a call into the rest before it is there goes to
        # an import of the namespace "placeholder", named by its table slot.
        subprocess.run([wasm_split, "--split", named, "--keep-funcs=@" + listed,
                        "-o1", title_out, "-o2", rest_out, "--import-namespace=primary",
                        "--placeholder-namespace=placeholder", "--export-prefix=%", "-all", "-q"],
                       check=True)


if __name__ == "__main__":
    main()
