#!/usr/bin/env python3
"""Prints the symbols that have no glyph with an outline, blank-separated, and nothing when all have one.

Usage: outlined_glyphs.py <fonts folder> <entry>...
An entry is '<font name>=<code>,<code>,...' or '@<file>' holding one entry a line. A code is looked up at
U+F000 + code in the (3, 0) cmap of the bundle font of that family name, or of the first family the
folder's FaceAliases.json maps the name to that the folder has, as the engine resolves face names."""
import glob
import json
import sys

from fontTools.ttLib import TTFont

folder = sys.argv[1]
families = {}
for path in glob.glob(folder + "/*.ttf"):
    f = TTFont(path)
    families[f["name"].getDebugName(1)] = f
aliases = json.load(open(folder + "/FaceAliases.json"))["aliases"]


def entries(args):
    for arg in args:
        if arg.startswith("@"):
            with open(arg[1:], encoding="utf-8") as lines:
                yield from (line.rstrip("\n") for line in lines if line.strip())
        else:
            yield arg


missing = []
for entry in entries(sys.argv[2:]):
    name, _, codes = entry.partition("=")
    target = name if name in families else next((a for a in aliases.get(name, []) if a in families), None)
    if target is None:
        missing.append(name + ": no font")
        continue
    f = families[target]
    cmap = f["cmap"].getcmap(3, 0).cmap
    for c in (int(x) for x in codes.split(",") if x):
        g = f["glyf"][cmap[0xF000 + c]] if 0xF000 + c in cmap else None
        if g is None or g.numberOfContours == 0:
            missing.append("%s %d" % (name, c))
print(" ".join(missing), end="")
