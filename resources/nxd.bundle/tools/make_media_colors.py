#!/usr/bin/env python3
"""Writes nxd.bundle/nxemct.ini, the media-colour file, from the table below.

    python3 resources/nxd.bundle/tools/make_media_colors.py

The file is UTF-16 little-endian with CR LF line ends. Its first line holds
only a byte-order mark, so that text readers take the right byte order while
the engine, which reads raw units and knows no mark, sees an empty line
before the first section.

Entry format (value of key = colour code 0 to 255):
    red,green,blue,kind,0,0,Name,ratio;Display name
red, green and blue are decimal 0-255 with commas between them (the
application reads them with a pattern that wants exactly that); kind is
hexadecimal: 0 an ordinary colour, 1 a metallic or fluorescent one, 2 a
see-through tape (never matched by colour, since what shows is the surface
beneath); the two zeros are reserved; Name is one word (fields split at
blanks); ratio is the opacity the colour is shown with, in (0, 1]; the
display name after ";" may hold blanks.

Within one section every colour has its own RGB value: a document's colours
are mapped back to a code by the first entry with the same RGB.
"""

import os
import sys

# The bundle folder, or the folder given as the only argument.
BUNDLE = sys.argv[1] if len(sys.argv) > 1 else \
    os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

OPAQUE, METALLIC, CLEAR = 0, 1, 2

# code: (red, green, blue, kind, name, ratio, display name)
TAPES = {
    1: (255, 255, 255, OPAQUE, "White", 1.0, "White"),
    3: (254, 254, 254, CLEAR, "Clear", 0.3, "Clear"),
    4: (230, 0, 18, OPAQUE, "Red", 1.0, "Red"),
    5: (0, 104, 183, OPAQUE, "Blue", 1.0, "Blue"),
    6: (255, 241, 0, OPAQUE, "Yellow", 1.0, "Yellow"),
    7: (0, 153, 68, OPAQUE, "Green", 1.0, "Green"),
    8: (0, 0, 0, OPAQUE, "Black", 1.0, "Black"),
    9: (253, 253, 253, CLEAR, "ClearWhite", 0.3, "Clear"),
    11: (212, 175, 55, METALLIC, "PremiumGold", 1.0, "Premium Gold"),
    12: (192, 192, 192, METALLIC, "PremiumSilver", 1.0, "Premium Silver"),
    32: (250, 250, 245, OPAQUE, "MatteWhite", 1.0, "Matte White"),
    33: (252, 252, 252, CLEAR, "MatteClear", 0.4, "Clear"),
    34: (170, 170, 170, METALLIC, "MatteSilver", 1.0, "Matte Silver"),
    35: (222, 184, 65, METALLIC, "SatinGold", 1.0, "Satin Gold"),
    36: (200, 200, 205, METALLIC, "SatinSilver", 1.0, "Satin Silver"),
    37: (204, 153, 255, OPAQUE, "PastelPurple", 1.0, "Pastel Purple"),
    48: (0, 105, 184, OPAQUE, "BlueWhite", 1.0, "Blue"),
    49: (231, 0, 19, OPAQUE, "RedWhite", 1.0, "Red"),
    64: (255, 102, 0, METALLIC, "FluorescentOrange", 1.0, "Fluorescent Orange"),
    65: (230, 255, 0, METALLIC, "FluorescentYellow", 1.0, "Fluorescent Yellow"),
    80: (233, 84, 148, OPAQUE, "BerryPink", 1.0, "Berry Pink"),
    81: (211, 211, 211, OPAQUE, "LightGray", 1.0, "Light Gray"),
    82: (154, 205, 50, OPAQUE, "LimeGreen", 1.0, "Lime Green"),
    83: (0, 32, 96, METALLIC, "NavyBlue", 1.0, "Satin Navy Blue"),
    84: (128, 0, 32, METALLIC, "WineRed", 1.0, "Satin Wine Red"),
    96: (255, 236, 110, OPAQUE, "FabricYellow", 1.0, "Yellow"),
    97: (255, 192, 203, OPAQUE, "FabricPink", 1.0, "Pink"),
    98: (160, 216, 239, OPAQUE, "FabricBlue", 1.0, "Blue"),
    112: (248, 248, 248, OPAQUE, "TubeWhite", 1.0, "White"),
    128: (246, 246, 246, OPAQUE, "SelfWhite", 1.0, "White"),
    144: (244, 244, 244, OPAQUE, "FlexibleWhite", 1.0, "White"),
    145: (255, 230, 0, OPAQUE, "FlexibleYellow", 1.0, "Yellow"),
    240: (240, 240, 240, OPAQUE, "Cleaning", 1.0, "Cleaning Tape"),
    241: (236, 236, 236, OPAQUE, "Stencil", 1.0, "Stencil Tape"),
}

INKS = {
    1: (255, 255, 255, OPAQUE, "White", 1.0, "White"),
    4: (255, 0, 0, OPAQUE, "Red", 1.0, "Red"),
    5: (0, 0, 255, OPAQUE, "Blue", 1.0, "Blue"),
    8: (0, 0, 0, OPAQUE, "Black", 1.0, "Black"),
    10: (212, 175, 55, METALLIC, "Gold", 1.0, "Gold"),
    98: (0, 70, 160, OPAQUE, "FabricBlue", 1.0, "Blue"),
}


def pick(table, *codes):
    return {c: table[c] for c in codes}


# Section names: "****" every printer, "**SS" one series (SS the series
# character in hex), "TTSS" one model (TT its sub-series character).
SECTIONS = [
    ("Ink****", pick(INKS, 8)),                            # black prints everywhere
    ("Ink**30", INKS),                                     # tape printers: every tape ink
    # The label printers that print red and black on two-colour rolls.
    ("Ink4E34", pick(INKS, 4)),
    ("Ink5034", pick(INKS, 4)),
    ("Ink5134", pick(INKS, 4)),
    ("Paper****", pick(TAPES, 1)),                         # white paper everywhere
    ("Paper**30", TAPES),                                  # tape printers: every tape colour
]


def entry(code, c):
    red, green, blue, kind, name, ratio, display = c
    return f"{code}={red},{green},{blue},{kind:X},0,0,{name},{ratio:g};{display}"


def main():
    lines = ["\ufeff"]
    for name, colours in SECTIONS:
        lines.append(f"[{name}]")
        lines.extend(entry(code, c) for code, c in sorted(colours.items()))
    text = "\r\n".join(lines) + "\r\n"
    with open(os.path.join(BUNDLE, "nxemct.ini"), "wb") as f:
        f.write(text.encode("utf-16-le"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
