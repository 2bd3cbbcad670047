#!/usr/bin/python3
"""Writes the four face fonts of face montages, "TV Face J1" to "TV Face J4"
(TVFaceJ1.otf ... TVFaceJ4.otf), with fontTools. Every glyph is drawn here from
ellipses, rings and bands; nothing is taken from another font.

A face part of value v is the glyph at code base + v - 1 of its font; the head's
and the ears' solid fill glyphs lie 63 and 14 codes below them; font 1 also holds
the head mask 125, the sunburn 126 and the age marks 119 to 123. Each font is a
symbol font: a (3,0) cmap at U+F000 + code and code-page bit 31. Units per em
1000, ascent 1000, descent 0, every advance 1000, so that a glyph fills the box
the montage stretches it into.

    make_face_fonts.py            write the fonts into the bundle folder
    make_face_fonts.py --check    exit 1 when a committed font differs
    make_face_fonts.py --out DIR  write them into another folder
"""
import math
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import symbolfont  # noqa: E402

EM = 1000
K = 0.5523


def ellipse(pen, cx, cy, rx, ry, hole=False):
    """A closed ellipse; holes run the other way, so that the non-zero rule leaves them open."""
    if hole:
        ry = -ry
    kx, ky = K * rx, K * ry
    pts = [((cx + rx, cy + ky), (cx + kx, cy + ry), (cx, cy + ry)),
           ((cx - kx, cy + ry), (cx - rx, cy + ky), (cx - rx, cy)),
           ((cx - rx, cy - ky), (cx - kx, cy - ry), (cx, cy - ry)),
           ((cx + kx, cy - ry), (cx + rx, cy - ky), (cx + rx, cy))]
    pen.moveTo((cx + rx, cy))
    for c1, c2, p in pts:
        pen.curveTo(tuple(round(v) for v in c1), tuple(round(v) for v in c2), tuple(round(v) for v in p))
    pen.closePath()


def ring(pen, cx, cy, rx, ry, width):
    ellipse(pen, cx, cy, rx, ry)
    ellipse(pen, cx, cy, max(rx - width, 1), max(ry - width, 1), hole=True)


def band(pen, points):
    pen.moveTo(points[0])
    for p in points[1:]:
        pen.lineTo(p)
    pen.closePath()


def arc_band(pen, cx, cy, rx, ry, a0, a1, width, steps=12):
    """A curved stroke along the ellipse arc from angle a0 to a1 (degrees), width units thick."""
    outer, inner = [], []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        outer.append((round(cx + rx * math.cos(a)), round(cy + ry * math.sin(a))))
        inner.append((round(cx + (rx - width) * math.cos(a)), round(cy + (ry - width) * math.sin(a))))
    band(pen, outer + inner[::-1])


# ---- the parts, each a function of its value v (1 based) ----------------------------------

def head(pen, v, solid=False):
    rx = 400 + (v % 6) * 15
    ry = 470 - (v % 4) * 10
    if solid:
        ellipse(pen, 500, 500, rx, ry)
    else:
        ring(pen, 500, 500, rx, ry, 30 + (v % 3) * 10)


def mask(pen):
    ellipse(pen, 500, 500, 380, 450)


def sunburn(pen):
    for i in range(7):
        a = math.radians(200 + i * 20)
        ellipse(pen, round(500 + 250 * math.cos(a)), round(420 + 120 * math.sin(a)), 30, 30)


def age(pen, level):
    for i in range(level):
        y = 780 - i * 40
        band(pen, [(330, y), (670, y), (670, y + 12), (330, y + 12)])


def nose(pen, v):
    w = 120 + (v % 5) * 30
    h = 700 - (v % 4) * 60
    band(pen, [(500, 950), (500 + 40, 950), (500 + w // 2, 1000 - h), (500 - w // 2, 1000 - h),
               (500 - w // 2, 1000 - h + 50), (500 + w // 2 - 50, 1000 - h + 50)])


def beard(pen, v):
    ry = 300 + (v % 5) * 40
    arc_band(pen, 500, 1000, 450, ry + 400, 200, 340, 120 + (v % 4) * 40)


def brows(pen, v):
    lift = (v % 5) * 20
    for cx in (220, 780):
        arc_band(pen, cx, 200 + lift, 200, 400, 30, 150, 90 + (v % 3) * 20)


def eye(pen, v, mirrored=False):
    rx = 360 + (v % 4) * 30
    ry = 250 + (v % 6) * 25
    ring(pen, 500, 500, rx, ry, 45)
    px = 500 + ((v % 3) - 1) * 80 * (-1 if mirrored else 1)
    ellipse(pen, px, 500, 110, 110)


def glasses(pen, v):
    r = 200 + (v % 4) * 20
    ring(pen, 250, 500, r, r, 40)
    ring(pen, 750, 500, r, r, 40)
    band(pen, [(250 + r - 20, 520), (750 - r + 20, 520), (750 - r + 20, 560), (250 + r - 20, 560)])


def ear(pen, v, solid=False, mirrored=False):
    rx = 380 + (v % 3) * 30
    ry = 470
    cx = 550 if mirrored else 450
    if solid:
        ellipse(pen, cx, 500, rx, ry)
    else:
        ring(pen, cx, 500, rx, ry, 60)


def bangs(pen, v):
    n = 3 + v % 5
    top = 1000
    depth = 300 + (v % 4) * 80
    points = [(0, top)]
    for i in range(n + 1):
        x = round(1000 * i / n)
        points.append((x, top - depth if i % 2 == 0 else top - depth // 2))
    points.append((1000, top))
    band(pen, points)


def hair(pen, v):
    # Solid behind the whole face: the head's mask leaves only what lies outside it.
    rx = 460 + (v % 3) * 13
    ry = 480 + (v % 2) * 10
    ellipse(pen, 500, 500 + (v % 5) * 4, rx, ry)


def mouth(pen, v):
    rx = 300 + (v % 5) * 35
    ry = 120 + (v % 4) * 50
    if v % 2:
        ring(pen, 500, 500, rx, ry, 50)
    else:
        arc_band(pen, 500, 600, rx, ry + 100, 200, 340, 70)


def other(pen, v):
    ellipse(pen, 500, 500, 150 + (v % 4) * 60, 150 + (v % 4) * 60)


def repertoire(number):
    """{code: drawing function} of one font."""
    g = {}
    if number == 1:
        for v in range(1, 55):
            g[191 + v - 1] = lambda p, v=v: head(p, v)
            g[191 + v - 1 - 63] = lambda p, v=v: head(p, v, solid=True)
        for v in range(1, 44):
            g[33 + v - 1] = lambda p, v=v: nose(p, v)
        for v in range(1, 33):
            g[76 + v - 1] = lambda p, v=v: beard(p, v)
        g[125] = mask
        g[126] = sunburn
        for level in range(1, 6):
            g[118 + level] = lambda p, level=level: age(p, level)
    elif number == 2:
        for v in range(1, 66):
            g[33 + v - 1] = lambda p, v=v: brows(p, v)
        for v in range(1, 21):
            g[103 + v - 1] = lambda p, v=v: glasses(p, v)
        for v in range(1, 97):
            g[128 + v - 1] = lambda p, v=v: eye(p, v)
        for v in range(1, 15):
            g[241 + v - 1] = lambda p, v=v: ear(p, v)
            g[241 + v - 1 - 14] = lambda p, v=v: ear(p, v, solid=True)
    elif number == 3:
        for v in range(1, 87):
            g[33 + v - 1] = lambda p, v=v: bangs(p, v)
        for v in range(1, 110):
            g[128 + v - 1] = lambda p, v=v: hair(p, v)
    else:
        for v in range(1, 73):
            g[33 + v - 1] = lambda p, v=v: mouth(p, v)
        for v in range(1, 12):
            g[109 + v - 1] = lambda p, v=v: other(p, v)
        for v in range(1, 97):
            g[128 + v - 1] = lambda p, v=v: eye(p, v, mirrored=True)
        for v in range(1, 15):
            g[241 + v - 1] = lambda p, v=v: ear(p, v, mirrored=True)
            g[241 + v - 1 - 14] = lambda p, v=v: ear(p, v, solid=True, mirrored=True)
    return g


def build(number):
    family = "TV Face J%d" % number
    glyphs = repertoire(number)
    names = [".notdef"] + ["c%03d" % c for c in sorted(glyphs)]
    charstrings = {".notdef": T2CharStringPen(EM, None).getCharString()}
    metrics = {".notdef": (EM, 0)}
    for code in sorted(glyphs):
        pen = T2CharStringPen(EM, None)
        glyphs[code](pen)
        charstrings["c%03d" % code] = pen.getCharString()
        metrics["c%03d" % code] = (EM, 0)
    fb = FontBuilder(EM, isTTF=False)
    fb.setupGlyphOrder(names)
    postscript = family.replace(" ", "")
    fb.setupCFF(postscript, {"FullName": family}, charstrings, {})
    fb.setupHorizontalMetrics(metrics)
    data = symbolfont.finish(fb, family, {c: "c%03d" % c for c in glyphs}, EM, 0, xAvgCharWidth=EM)
    return "TVFaceJ%d.otf" % number, data


def outputs():
    return dict(build(number) for number in range(1, 5))


if __name__ == "__main__":
    symbolfont.main(outputs)
