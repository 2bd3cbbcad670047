#!/usr/bin/python3
"""Writes the outline frame data of the bundle with romtool.py:

    Frame45.rom   204, 45 frames (the SPECIAL category)
    Frame50.rom   300, 30 frames (SPECIAL2)
    Frame51.rom   301, 28 frames (SPECIAL3)

Picture code s + 1 is style s. Each picture is a ring in the 1000-unit square
(x 0..1000, y -120..880): its left and right halves are end caps and only
straight bands cross the middle, x = 500, so that the engine can keep the caps'
proportions and stretch the middle along a long side. Styles 32 and above are
filled shapes drawn without a pen: wide rings with ornaments inside the caps.

    make_frames.py            write the files into the bundle folder
    make_frames.py --check    exit 1 when a committed file differs or a picture does not decode
    make_frames.py --out DIR  write them into another folder
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import romtool  # noqa: E402
from romtool import Font, Glyph  # noqa: E402

BUNDLE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
BOTTOM, TOP = -120, 880
MIDDLE_Y = (BOTTOM + TOP) // 2
CAP = 420  # cap width; every cap point lies left of x = 500

FILES = [("Frame45.rom", 45, 0), ("Frame50.rom", 30, 5), ("Frame51.rom", 28, 11)]
FILLED_FROM = 32


def _cap(family, x0, x1, yb, yt):
    """The left cap of the box x0..x1 (x1 where the bands begin), yb..yt, as segments
    from the top (x1, yt) round to the bottom (x1, yb), leaving out the start point."""
    ym = (yb + yt) // 2
    h = yt - yb
    w = x1 - x0
    k = 0.5523
    if family == "square":
        return [("L", x0, yt), ("L", x0, yb), ("L", x1, yb)]
    if family == "round":
        return [("C", round(x1 - w * k), yt, x0, round(ym + h / 2 * k), x0, ym),
                ("C", x0, round(ym - h / 2 * k), round(x1 - w * k), yb, x1, yb)]
    if family == "point":
        return [("L", x0 + w // 2, yt), ("L", x0, ym), ("L", x0 + w // 2, yb), ("L", x1, yb)]
    if family == "notch":
        # The inner outline's notch lies deeper, so that the band keeps its width along it.
        return [("L", x0, yt), ("L", 2 * x0 + 140, ym), ("L", x0, yb), ("L", x1, yb)]
    if family == "chamfer":
        c = min(w, h) // 3
        return [("L", x0 + c, yt), ("L", x0, yt - c), ("L", x0, yb + c), ("L", x0 + c, yb), ("L", x1, yb)]
    if family == "scallop":
        c = min(w, h) // 3
        return [("L", x0 + c, yt), ("C", x0 + c, round(yt - c * k), round(x0 + c * k), yt - c, x0, yt - c),
                ("L", x0, yb + c), ("C", round(x0 + c * k), yb + c, x0 + c, round(yb + c * k), x0 + c, yb),
                ("L", x1, yb)]
    if family == "step":
        c = w // 3
        q = h // 4
        return [("L", x0 + c, yt), ("L", x0 + c, yt - q), ("L", x0, yt - q), ("L", x0, yb + q),
                ("L", x0 + c, yb + q), ("L", x0 + c, yb), ("L", x1, yb)]
    if family == "bracket":
        return [("C", x0, yt, round(x0 + w * 0.6), ym + h // 6, x0, ym),
                ("C", round(x0 + w * 0.6), ym - h // 6, x0, yb, x1, yb)]
    raise ValueError(family)


FAMILIES = ["round", "square", "point", "chamfer", "scallop", "notch", "step", "bracket"]


def _mirror(segments):
    return [(s[0],) + tuple(1000 - v if i % 2 == 0 else v for i, v in enumerate(s[1:])) for s in segments]


def _reverse(contour):
    """The same closed contour walked the other way."""
    points = [(contour[0][1], contour[0][2])]
    for seg in contour[1:]:
        points.append((seg[-2], seg[-1]))
    out = [("M",) + points[-1]]
    for i in range(len(contour) - 1, 0, -1):
        seg = contour[i]
        start = points[i - 1]
        if seg[0] == "C":
            out.append(("C", seg[3], seg[4], seg[1], seg[2]) + start)
        else:
            out.append(("L",) + start)
    if out[-1][1:] == out[0][1:]:
        out.pop()
    return out


def _ring_contour(left, right, inset):
    """The outline of the box inset by inset units, with its two caps."""
    x1 = CAP
    yb, yt = BOTTOM + inset, TOP - inset
    contour = [("M", x1, yt)]
    contour += _cap(left, inset, x1, yb, yt)
    right_cap = _reverse([("M", x1, yt)] + _cap(right, inset, x1, yb, yt))
    # The mirrored cap runs from the bottom round to the top on the right side.
    contour += [("L", 1000 - x1, yb)] + _mirror(right_cap)[1:] + [("L", 1000 - x1, yt)]
    return contour


def _diamond(cx, cy, r):
    return [("M", cx, cy + r), ("L", cx - r, cy), ("L", cx, cy - r), ("L", cx + r, cy)]


def _disc(cx, cy, r):
    k = round(r * 0.5523)
    return [("M", cx + r, cy), ("C", cx + r, cy + k, cx + k, cy + r, cx, cy + r),
            ("C", cx - k, cy + r, cx - r, cy + k, cx - r, cy), ("C", cx - r, cy - k, cx - k, cy - r, cx, cy - r),
            ("C", cx + k, cy - r, cx + r, cy - k, cx + r, cy)]


def frame_picture(style, offset):
    """The contours of one frame: an outer outline, its hole, and for some styles a second,
    inner ring or the ornaments of a filled frame."""
    n = len(FAMILIES)
    left = FAMILIES[(style + offset) % n]
    right = left if (style // n) % 2 == 0 else FAMILIES[(style + offset + 3) % n]
    filled = style >= FILLED_FROM
    band = 90 if filled else (30, 45, 60)[(style // 2) % 3]
    contours = [_ring_contour(left, right, 0), _reverse(_ring_contour(left, right, band))]
    if filled:
        r = 55 + 10 * (style % 3)
        shape = _disc if style % 2 else _diamond
        contours.append(shape(band + 230, MIDDLE_Y, r))
        contours.append(shape(1000 - band - 230, MIDDLE_Y, r))
    elif style % 4 == 3:
        gap = band + 25
        contours.append(_ring_contour(left, right, gap))
        contours.append(_reverse(_ring_contour(left, right, gap + 20)))
    return contours


def fonts():
    out = {}
    for name, count, offset in FILES:
        font = Font(version=4, operands="nibble")
        for style in range(count):
            font.add(Glyph(style + 1, contours=frame_picture(style, offset)))
        out[name] = font
    return out


def _inside(contour):
    xs = [seg[i] for seg in contour for i in range(1, len(seg), 2)]
    ys = [seg[i] for seg in contour for i in range(2, len(seg), 2)]
    return 0 <= min(xs) and max(xs) <= 1000 and BOTTOM <= min(ys) and max(ys) <= TOP


def main(argv):
    made = fonts()
    bad = []
    for name, font in made.items():
        for code, glyph in font.glyphs.items():
            if not all(_inside(c) for c in glyph.layers[0].contours):
                bad.append("%s: picture %d leaves the square" % (name, code))
            if any(seg[i] == 500 for c in glyph.layers[0].contours for seg in c for i in range(1, len(seg), 2)):
                bad.append("%s: picture %d has a point on the middle" % (name, code))
    return romtool.run(made, argv, BUNDLE, bad)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
