#!/usr/bin/env python3
"""Writes the page: the template with its style sheet and its scripts put
inside it, and the game's code beside it.

One file then carries everything the first picture needs. Each
<link rel="stylesheet" href="X"> and <script src="X"></script> of the
template is replaced by X's text (found in the first of the folders named); a
script marked data-after-first-frame goes in as text of type
text/x-after-first-frame, which the page runs once its first frame is out.

The game's code (WASM, the title's part when the build split it) goes beside
OUT as poker.title-HASH.wasm, and with --rest REST the rest of it as
poker.rest-HASH.wasm, each named by its bytes: a page can then never run with
the code of another build, whatever a cache keeps. Older copies there go. The
element with id "game-code" names them (data-code, data-rest).

Usage: web_inline.py [--rest REST] TEMPLATE OUT WASM DIR [DIR ...]
"""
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


def put_beside(site, source, kind):
    """Copies source into site as poker.KIND-HASH.wasm, removing older ones; returns the name."""
    with open(source, "rb") as f:
        name = f"poker.{kind}-" + hashlib.sha256(f.read()).hexdigest()[:16] + ".wasm"
    for old in glob.glob(os.path.join(site, f"poker.{kind}-*.wasm")):
        if os.path.basename(old) != name:
            os.remove(old)
    shutil.copyfile(source, os.path.join(site, name))
    return name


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
            return f'<script type="{LATER}">\n{text}</script>'
        return f"<{tag}>\n{text}</{tag}>"

    page = LINKED.sub(inline, page)
    if page.count(CODE) != 1:
        sys.exit("web_inline: the template needs one " + CODE)
    site = os.path.dirname(os.path.abspath(out))
    title = put_beside(site, wasm, "title")
    element = CODE.replace(' id="game-code"', f' id="game-code" data-code="{title}"')
    rest_name = put_beside(site, rest, "rest") if rest else None
    if rest_name:
        element = element.replace(' id="game-code"', f' id="game-code" data-rest="{rest_name}"')
    page = page.replace(CODE, element)
    with open(out, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
