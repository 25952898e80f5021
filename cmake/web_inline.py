#!/usr/bin/env python3
"""Writes the page: the template with its style sheet, its scripts and the
game's code put inside it.

One file then carries everything the first picture needs. Each
<link rel="stylesheet" href="X"> and <script src="X"></script> of the
template is replaced by X's text (found in the first of the folders named);
the element with id "game-code" receives the game (WASM) in base64, which the
page decodes and compiles while its scripts run, rather than fetching it after
them.

Usage: web_inline.py TEMPLATE OUT WASM DIR [DIR ...]
"""
import base64
import os
import re
import sys

CODE = '<script type="application/octet-stream" id="game-code"></script>'
LINKED = re.compile(r'<link rel="stylesheet" href="([^"]+)">|<script src="([^"]+)"[^>]*></script>')


def find(name, dirs):
    for d in dirs:
        path = os.path.join(d, name)
        if os.path.isfile(path):
            return path
    sys.exit(f"web_inline: {name} is in none of {', '.join(dirs)}")


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    template, out, wasm, dirs = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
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
        return f"<{tag}>\n{text}</{tag}>"

    page = LINKED.sub(inline, page)
    if page.count(CODE) != 1:
        sys.exit("web_inline: the template needs one " + CODE)
    with open(wasm, "rb") as f:
        encoded = base64.b64encode(f.read()).decode("ascii")
    page = page.replace(CODE, CODE.replace("></script>", ">" + encoded + "</script>"))
    with open(out, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
