#!/usr/bin/env python3
"""Splits the game's code in two: the functions the title needs, which go
inside the page, and the rest, which the page fetches once the title is up.

The page's first picture waits for the browser to read all of the code that
comes with it, and the title needs only part of it. Which part is worked out
from the code at each build (wasm_calls.py): every function that the
module's exports (main, and what the page calls) reach through calls, where a
call through the table may reach any function of the table with its type, but
not through AFTER_TITLE, the function that holds the games after the title.
What only AFTER_TITLE reaches goes in the rest. Should no function bear that
name any more, the whole code stays inside the page: slower to the first
picture, but never wrong.

The linked module has no names, so they come from the linker's symbol map
(index:name, with \\xx escapes); a name matches with or without its
parameter list. --leave-out NAME moves that function to the rest even so
(the browser test's stale split).

Usage: web_split.py [--leave-out NAME]... WASM SYMBOLS AFTER_TITLE WASM_SPLIT TITLE_OUT REST_OUT
"""
import os
import re
import subprocess
import sys
import tempfile

import wasm_calls


def uleb(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        out.append(byte | (0x80 if value else 0))
        if not value:
            return bytes(out)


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


def title_functions(module, names, after_title, leave_out):
    """What main and the page's calls into the code reach without entering
    a function named after_title; after_title not found: everything."""
    def named(f, wanted):
        name = names[f]
        return name == wanted or name.split("(", 1)[0] == wanted
    cut = {f for f in module.calls if named(f, after_title)}
    if not cut:
        print(f"web_split: no function {after_title} in the code: the whole code goes inside the page",
              file=sys.stderr)
    keep = module.reachable(module.exports, cut)
    return {f for f in keep if not any(named(f, n) for n in leave_out)}


def main():
    args = sys.argv[1:]
    leave_out = []
    while args[:1] == ["--leave-out"] and len(args) >= 2:
        leave_out.append(args[1])
        args = args[2:]
    if len(args) != 6:
        sys.exit(__doc__)
    wasm, symbols, after_title, wasm_split, title_out, rest_out = args
    with open(wasm, "rb") as f:
        data = f.read()
    try:
        module = wasm_calls.Module(data)
    except wasm_calls.WasmError as e:
        sys.exit(f"web_split: {wasm}: {e}")
    count = module.imported + len(module.calls)
    names = symbol_names(symbols)
    if sorted(names) != list(range(count)):
        sys.exit(f"web_split: {symbols} does not name the {count} functions of {wasm}")
    keep = title_functions(module, names, after_title, leave_out)
    with tempfile.TemporaryDirectory() as tmp:
        named = os.path.join(tmp, "named.wasm")
        listed = os.path.join(tmp, "keep.txt")
        # wasm-split does not match C++ names as the symbol map spells them
        # (parentheses, commas, spaces): it gets plain names made from the
        # index, one a line.
        with open(named, "wb") as f:
            f.write(with_names(data, {i: f"f{i}" for i in names}))
        with open(listed, "w", encoding="utf-8") as f:
            f.write("".join(f"f{i}\n" for i in sorted(keep)))
        # The rest imports what it shares with the title's part from the
        # namespace "primary"; a call into the rest before it is there goes to
        # an import of the namespace "placeholder", named by its table slot.
        subprocess.run([wasm_split, "--split", named, "--keep-funcs=@" + listed,
                        "-o1", title_out, "-o2", rest_out, "--import-namespace=primary",
                        "--placeholder-namespace=placeholder", "--export-prefix=%", "-all", "-q"],
                       check=True)


if __name__ == "__main__":
    main()
