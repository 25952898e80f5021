#!/usr/bin/env python3
"""Writes the page: the template with its style sheet, its scripts and the
game's code put inside it.

One file then carries everything the first picture needs. Each
<link rel="stylesheet" href="X"> and <script src="X"></script> of the
template is replaced by X's text (found in the first of the folders named);
a script marked data-after-first-frame goes in as text of type
text/x-after-first-frame, which the page runs once its first frame is out; the
element with id "game-code" receives the game (WASM) in base64, which the
page decodes and compiles while its scripts run, rather than fetching it after
them.

With --rest REST, REST (the rest of the game's code, which the page fetches
after the title) goes beside OUT as poker.rest-HASH.wasm, named by its bytes,
and the page's game-code element names it: a page can then never run with the
rest of another build, whatever a cache keeps. Older copies there go.

Usage: web_inline.py [--rest REST] TEMPLATE OUT WASM DIR [DIR ...]
"""
import base64
import glob
import hashlib
import os
import re
import shutil
import sys

LATER = "text/x-after-first-frame"
CODE = '<script type="application/octet-stream" id="game-code"></script>'
LINKED = re.compile(r'<link rel="stylesheet" href="([^"]+)">|<script src="([^"]+)"[^>]*></script>')


def find(name, dirs):
    for d in dirs:
        path = os.path.join(d, name)
        if os.path.isfile(path):
            return path
    sys.exit(f"web_inline: {name} is in none of {', '.join(dirs)}")


def main():
    args = sys.argv[1:]
    rest = None
    if args[:1] == ["--rest"] and len(args) >= 2:
        rest, args = args[1], args[2:]
    if len(args) < 4:
        sys.exit(__doc__)
    template, out, wasm, dirs = args[0], args[1], args[2], args[3:]
    with open(template, encoding="utf-8") as f:
        page = f.read()

    def inline(match):
        style, script = match.group(1), match.group(2)
        name = style or script
        with open(find(name, dirs), encoding="utf-8") as f:
            text = f.read()
        tag = "style" if style else "script"
        # Inside the element its own end tag would end it early.
        if f"</{tag}" in text.lower():
            sys.exit(f"web_inline: {name} holds </{tag}, which cannot go inside the page")
        if script and "data-after-first-frame" in match.group(0):
            # Kept as text, which the page runs itself after its first frame (first.js).
            return f'<script type="{LATER}">\n{text}</script>'
        return f"<{tag}>\n{text}</{tag}>"

    page = LINKED.sub(inline, page)
    if page.count(CODE) != 1:
        sys.exit("web_inline: the template needs one " + CODE)
    with open(wasm, "rb") as f:
        encoded = base64.b64encode(f.read()).decode("ascii")
    element = CODE
    if rest:
        with open(rest, "rb") as f:
            name = "poker.rest-" + hashlib.sha256(f.read()).hexdigest()[:16] + ".wasm"
        site = os.path.dirname(os.path.abspath(out))
        for old in glob.glob(os.path.join(site, "poker.rest-*.wasm")):
            if os.path.basename(old) != name:
                os.remove(old)
        shutil.copyfile(rest, os.path.join(site, name))
        element = CODE.replace(' id="game-code"', f' id="game-code" data-rest="{name}"')
    page = page.replace(CODE, element.replace("></script>", ">" + encoded + "</script>"))
    with open(out, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
