#!/usr/bin/env python3
"""The web build's split of the code: the call graph read from a module's
bytes (cmake/wasm_calls.py) and the title's part worked out from it
(cmake/web_split.py), on a small module written by hand and assembled by
binaryen's wasm-as. The expected sets are read off the module text below;
the direct calls are checked against binaryen's own call graph as well.

Usage: split_test.py   (exits 77, skipped, without binaryen)
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "cmake"))
import wasm_calls  # noqa: E402
import web_split  # noqa: E402

# A game in miniature: main draws a title, waits, then plays games; one
# callback the title reaches through the table, another only the games do.
# Function indices: 0 the import, then in order of definition from 1.
MODULE = r"""
(module
  (type $v_i (func (param i32)))
  (type $v_v (func))
  (import "env" "wait" (func $wait))
  (memory 1)
  (table 4 funcref)
  (elem (i32.const 0) $title_callback $games_callback $title_callback)
  (func $main                                   ;; 1
    (call $title)
    (call $games))
  (func $title                                  ;; 2
    (local $x i64)
    (local.set $x (i64.const -123456789012))
    (block $out
      (loop $again
        (br_table $out $again (i32.const 1))))
    (drop (f64.const 1.5))
    (memory.fill (i32.const 0) (i32.const 0) (i32.const 8))
    (i32.store offset=4 (i32.const 0) (i32.load8_u (i32.const 2)))
    (call_indirect (type $v_i) (i32.const 5) (i32.const 0))
    (call $draw)
    (call $wait))
  (func $draw)                                  ;; 3
  (func $games                                  ;; 4
    (call $menu)
    (drop (ref.func $only_referenced))
    (call_indirect (type $v_v) (i32.const 1)))
  (func $menu (call $draw))                     ;; 5
  (func $title_callback (param i32))            ;; 6
  (func $games_callback)                        ;; 7
  (func $never_called (call $menu))             ;; 8
  (func $only_referenced)                       ;; 9
  (func $asked_by_page (result i32)             ;; 10
    (return_call $helper))
  (func $helper (result i32) (i32.const 7))     ;; 11
  (export "main" (func $main))
  (export "asked_by_page" (func $asked_by_page))
)
"""
NAMES = ["wait", "main", "title()", "draw(int)", "games()", "menu", "title_callback",
         "games_callback", "never_called", "only_referenced", "asked_by_page", "helper"]
F = {name.split("(")[0]: i for i, name in enumerate(NAMES)}


def assemble(text, out):
    src = out + ".wat"
    with open(src, "w", encoding="utf-8") as f:
        f.write(text)
    subprocess.run(["wasm-as", "-all", src, "-o", out], check=True)
    return out


def binaryen_calls(wasm, imported):
    """The direct calls as binaryen's call graph has them: (caller, callee)."""
    graph = subprocess.run(["wasm-opt", "-all", wasm, "--print-call-graph", "-o", os.devnull],
                           check=True, capture_output=True, text=True).stdout
    # It numbers the defined functions from 0, the imports "fimport$N" (when unnamed).
    def index(name):
        return int(name[len("fimport$"):]) if name.startswith("fimport$") else int(name) + imported
    return {(index(a), index(b)) for a, b in re.findall(r'"([\w$]+)" -> "([\w$]+)"; // call', graph)}


def our_calls(module):
    return {(a, b) for a, called in module.calls.items() for b in called}


class SplitTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp()
        cls.wasm = assemble(MODULE, os.path.join(cls.tmp, "game.wasm"))
        cls.module = wasm_calls.read(cls.wasm)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def test_reads_calls_table_and_exports(self):
        m = self.module
        self.assertEqual(m.imported, 1)
        self.assertEqual(sorted(m.exports), [F["main"], F["asked_by_page"]])
        self.assertEqual(m.calls[F["main"]], {F["title"], F["games"]})
        self.assertEqual(m.calls[F["title"]], {F["draw"], F["wait"]})
        self.assertEqual(m.calls[F["asked_by_page"]], {F["helper"]})  # a tail call
        # Both table entries and the function only a ref.func names.
        self.assertEqual(m.table, {F["title_callback"], F["games_callback"], F["only_referenced"]})
        # Each call through the table by the type it calls with.
        self.assertEqual(m.indirect[F["title"]], {m.types[F["title_callback"]]})
        self.assertEqual(m.indirect[F["games"]], {m.types[F["games_callback"]]})
        self.assertNotEqual(m.types[F["title_callback"]], m.types[F["games_callback"]])

    def test_direct_calls_match_binaryen(self):
        self.assertEqual(our_calls(self.module), binaryen_calls(self.wasm, self.module.imported))

    @unittest.skipUnless(os.environ.get("POKER_WASM"), "POKER_WASM names no built game")
    def test_game_calls_match_binaryen(self):
        # The built game's code (POKER_WASM, from the web build) read the same way.
        module = wasm_calls.read(os.environ["POKER_WASM"])
        mine = our_calls(module)
        self.assertGreater(len(mine), 100)
        self.assertEqual(mine, binaryen_calls(os.environ["POKER_WASM"], module.imported))

    def test_title_part(self):
        names = dict(enumerate(NAMES))
        cases = [
            # after_title, leave_out, expected title part
            ("games", [], {"main", "title", "draw", "title_callback", "asked_by_page", "helper"}),
            # Matched by name with its parameter list too.
            ("games()", [], {"main", "title", "draw", "title_callback", "asked_by_page", "helper"}),
            ("games", ["draw"], {"main", "title", "title_callback", "asked_by_page", "helper"}),
            # No such function: everything reachable, the games too.
            # The games' call through the table reaches both functions of its type.
            ("no_such_function", [], {"main", "title", "draw", "games", "menu", "title_callback",
                                      "games_callback", "only_referenced", "asked_by_page", "helper"}),
        ]
        for after_title, leave_out, expected in cases:
            with self.subTest(after_title=after_title, leave_out=leave_out):
                got = web_split.title_functions(self.module, names, after_title, leave_out)
                self.assertEqual({NAMES[f].split("(")[0] for f in got}, expected)

    def test_unknown_instruction_stops_the_reader(self):
        simd = MODULE.replace("(func $draw)", "(func $draw (drop (v128.const i32x4 0 0 0 0)))")
        path = assemble(simd, os.path.join(self.tmp, "simd.wasm"))
        with self.assertRaises(wasm_calls.WasmError):
            wasm_calls.read(path)

    def test_split_runs_wasm_split(self):
        # wasm-split cannot move a function that holds a ref.func; the game's code has none.
        wasm = assemble(MODULE.replace("(drop (ref.func $only_referenced))", ""),
                        os.path.join(self.tmp, "plain.wasm"))
        symbols = os.path.join(self.tmp, "game.symbols")
        with open(symbols, "w", encoding="utf-8") as f:
            f.write("".join(f"{i}:{n}\n" for i, n in enumerate(NAMES)))
        title, rest = os.path.join(self.tmp, "title.wasm"), os.path.join(self.tmp, "rest.wasm")
        subprocess.run([sys.executable, os.path.join(ROOT, "cmake", "web_split.py"), wasm, symbols,
                        "games", "wasm-split", title, rest], check=True)
        # The games' functions went to the rest: the title's part has fewer bodies.
        self.assertLess(len(wasm_calls.read(title).calls), len(self.module.calls))
        self.assertGreater(len(wasm_calls.read(rest).calls), 0)


if __name__ == "__main__":
    if not shutil.which("wasm-as") or not shutil.which("wasm-split"):
        print("split test skipped: binaryen is not installed")
        sys.exit(77)
    unittest.main()
