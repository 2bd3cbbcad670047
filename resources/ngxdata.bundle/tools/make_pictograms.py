#!/usr/bin/python3
"""Writes the pictogram outline data of the bundle with romtool.py:

    mkpict01.rom  201: child, adult and varied faces (codes 251-286, 301-360, 401-420), their
                  mouths and chins (101-233), profiles (501-532) and profile chins (551-574)
    mkpict02.rom  202: heads (601-652) and bodies (701-778) of figures
    mkpict03.rom  203: single pictures of animals, creatures, events, utilities, vehicles,
                  food, sports, babies and others (801-872, 901-929, 951-970, 1001-1031,
                  1051-1073, 1101-1141, 1151-1185, 1301-1310, 1201-1248), from the
                  pictographs of the Symbola font (fonts-symbola, free for any use)

A pictogram of two parts draws both pictures into one square, so each picture of
the first two files is drawn procedurally inside its part's place in a 55 x 55
design box, mapped onto the 1000-unit square (x 0..1000, y 880 at the top down
to -120). Holes run against their outline.

    make_pictograms.py            write the files into the bundle folder
    make_pictograms.py --check    exit 1 when a committed file differs or a picture does not decode
    make_pictograms.py --out DIR  write them into another folder
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import romtool  # noqa: E402
from romtool import Font, Glyph  # noqa: E402

BUNDLE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SYMBOLA = "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf"
TOP = 880


class Box:
    """A part's place in the 55-unit design box, in font units."""

    def __init__(self, left, top, right, bottom):
        self.x0, self.x1 = left * 1000 / 55, right * 1000 / 55
        self.y0, self.y1 = TOP - top * 1000 / 55, TOP - bottom * 1000 / 55  # y0 above y1

    def at(self, u, v):
        """The point u, v in 0..1 of the place, v downwards."""
        return round(self.x0 + (self.x1 - self.x0) * u), round(self.y0 + (self.y1 - self.y0) * v)

    def size(self, u, v):
        return abs(self.x1 - self.x0) * u, abs(self.y0 - self.y1) * v


def ellipse(box, u, v, ru, rv, hole=False):
    cx, cy = box.at(u, v)
    rx, ry = box.size(ru, rv)
    rx, ry = max(round(rx), 2), max(round(ry), 2)
    if hole:
        ry = -ry
    kx, ky = round(rx * 0.5523), round(ry * 0.5523)
    return [("M", cx + rx, cy), ("C", cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry),
            ("C", cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy),
            ("C", cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry),
            ("C", cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy)]


def polygon(box, points, hole=False):
    pts = [box.at(u, v) for u, v in points]
    if hole:
        pts = pts[::-1]
    return [("M",) + pts[0]] + [("L",) + p for p in pts[1:]]


def ring(box, u, v, ru, rv, width):
    return [ellipse(box, u, v, ru, rv), ellipse(box, u, v, ru - width, rv - width, hole=True)]


# ---- procedural faces and figures, each a function of its index i (0 based) ----------------

def face(i, variety):
    """A head seen from the front: outline, hair and eyes; the mouth is another part."""
    b = Box(0, 0, 55, 55)
    w = 0.40 + 0.02 * (i % 4)
    contours = ring(b, 0.5, 0.55, w, 0.42, 0.04)
    hair = i % 6
    if hair == 0:
        contours.append(polygon(b, [(0.12, 0.42), (0.25, 0.12), (0.5, 0.08), (0.75, 0.12), (0.88, 0.42),
                                    (0.7, 0.3), (0.3, 0.3)]))
    elif hair == 1:
        contours.append(ellipse(b, 0.5, 0.2, 0.3, 0.1))
    elif hair == 2:
        for k in range(3 + variety):
            contours.append(ellipse(b, 0.25 + 0.5 * k / max(2 + variety, 1), 0.18, 0.08, 0.07))
    elif hair == 3:
        contours.append(polygon(b, [(0.15, 0.35), (0.5, 0.05), (0.85, 0.35), (0.5, 0.22)]))
    elif hair == 4:
        contours += ring(b, 0.5, 0.16, 0.12, 0.06, 0.03)
    else:
        contours.append(polygon(b, [(0.1, 0.5), (0.18, 0.15), (0.82, 0.15), (0.9, 0.5), (0.8, 0.3),
                                    (0.2, 0.3)]))
    eye = (i // 6) % 4
    for u in (0.36, 0.64):
        if eye == 0:
            contours.append(ellipse(b, u, 0.48, 0.05, 0.05))
        elif eye == 1:
            contours += ring(b, u, 0.48, 0.07, 0.05, 0.02)
        elif eye == 2:
            contours.append(polygon(b, [(u - 0.07, 0.47), (u + 0.07, 0.47), (u + 0.07, 0.5), (u - 0.07, 0.5)]))
        else:
            contours.append(ellipse(b, u, 0.48, 0.04, 0.07))
    if variety and i % 3 == 0:  # cheeks
        for u in (0.26, 0.74):
            contours.append(ellipse(b, u, 0.62, 0.04, 0.03))
    return contours


def mouth(i, place):
    """The mouth and chin of a face, inside the place of its part."""
    b = Box(*place)
    kind = i % 7
    wide = 0.25 + 0.05 * (i % 5)
    if kind == 0:
        return [ellipse(b, 0.5, 0.35, wide, 0.1)]
    if kind == 1:
        return ring(b, 0.5, 0.35, wide, 0.16, 0.06)
    if kind == 2:
        return [polygon(b, [(0.5 - wide, 0.3), (0.5 + wide, 0.3), (0.5, 0.5)])]
    if kind == 3:
        return [polygon(b, [(0.5 - wide, 0.33), (0.5 + wide, 0.33), (0.5 + wide, 0.4), (0.5 - wide, 0.4)])]
    if kind == 4:
        return [polygon(b, [(0.5 - wide, 0.3), (0.5, 0.42), (0.5 + wide, 0.3), (0.5 + wide, 0.36), (0.5, 0.5),
                            (0.5 - wide, 0.36)])]
    if kind == 5:
        return [ellipse(b, 0.5, 0.35, 0.1, 0.12), ellipse(b, 0.5, 0.12, 0.06, 0.05)]
    return ring(b, 0.5, 0.45, wide + 0.1, 0.3, 0.05)


def profile(i):
    b = Box(0, 0, 54, 55)
    back = 0.2 + 0.02 * (i % 5)
    contours = [polygon(b, [(back, 0.2), (0.45, 0.08), (0.72, 0.15), (0.8, 0.35), (0.86 + 0.02 * (i % 3), 0.5),
                            (0.78, 0.55), (0.74, 0.8), (0.45, 0.95), (back, 0.7)]),
                ellipse(b, 0.62, 0.4, 0.04, 0.04 + 0.01 * (i % 2), hole=True)]
    if i % 4 == 1:
        contours.append(polygon(b, [(back - 0.1, 0.15), (0.5, 0.0), (0.8, 0.1), (0.5, 0.05)]))
    elif i % 4 == 2:
        contours.append(ellipse(b, back, 0.45, 0.08, 0.12))
    return contours


def head(i):
    b = Box(0, 0, 55, 35)
    contours = ring(b, 0.5, 0.55, 0.22 + 0.01 * (i % 5), 0.4, 0.05)
    contours.append(ellipse(b, 0.42, 0.5, 0.025, 0.04))
    contours.append(ellipse(b, 0.58, 0.5, 0.025, 0.04))
    if i % 4 == 0:
        contours.append(polygon(b, [(0.26, 0.3), (0.5, 0.05), (0.74, 0.3)]))
    elif i % 4 == 1:
        contours.append(ellipse(b, 0.5, 0.18, 0.24, 0.08))
    elif i % 4 == 2:
        contours.append(polygon(b, [(0.2, 0.25), (0.8, 0.25), (0.8, 0.32), (0.2, 0.32)]))
    return contours


def body(i):
    b = Box(0, 24, 55, 55)
    arms = 0.05 * (i % 4)
    contours = [polygon(b, [(0.35, 0.35), (0.65, 0.35), (0.8, 0.55 - arms), (0.75, 0.6 - arms), (0.63, 0.5),
                            (0.6, 1.0), (0.52, 1.0), (0.5, 0.7), (0.48, 1.0), (0.4, 1.0), (0.37, 0.5),
                            (0.25, 0.6 - arms), (0.2, 0.55 - arms)])]
    if i % 3 == 1:
        contours.append(polygon(b, [(0.3, 0.6), (0.7, 0.6), (0.78, 0.85), (0.22, 0.85)]))
    elif i % 3 == 2:
        contours.append(ellipse(b, 0.5, 0.5, 0.05, 0.05, hole=True))
    return contours


# ---- Symbola pictographs -----------------------------------------------------------------

def symbola_pictures(ranges, count):
    """The first count glyphs with outlines in the ranges, in font units of a 1000 em."""
    from fontTools.pens.basePen import decomposeQuadraticSegment
    from fontTools.pens.recordingPen import DecomposingRecordingPen
    from fontTools.ttLib import TTFont

    font = TTFont(SYMBOLA)
    cmap, glyphs = font.getBestCmap(), font.getGlyphSet()
    scale = 1000.0 / font["head"].unitsPerEm
    out = []
    for first, last in ranges:
        for cp in range(first, last + 1):
            if len(out) == count:
                return out
            if cp not in cmap:
                continue
            pen = DecomposingRecordingPen(glyphs)
            glyphs[cmap[cp]].draw(pen)
            contours, contour, last_pt = [], None, None
            p = lambda pt: (round(pt[0] * scale), round(pt[1] * scale))  # noqa: E731
            for op, args in pen.value:
                if op == "moveTo":
                    contour = [("M",) + p(args[0])]
                    contours.append(contour)
                    last_pt = args[0]
                elif op == "lineTo":
                    contour.append(("L",) + p(args[0]))
                    last_pt = args[0]
                elif op == "curveTo":
                    contour.append(("C",) + p(args[0]) + p(args[1]) + p(args[2]))
                    last_pt = args[2]
                elif op == "qCurveTo":
                    for c, end in decomposeQuadraticSegment(args):
                        c1 = (last_pt[0] + 2 * (c[0] - last_pt[0]) / 3, last_pt[1] + 2 * (c[1] - last_pt[1]) / 3)
                        c2 = (end[0] + 2 * (c[0] - end[0]) / 3, end[1] + 2 * (c[1] - end[1]) / 3)
                        contour.append(("C",) + p(c1) + p(c2) + p(end))
                        last_pt = end
            contours = [c for c in contours if len(c) > 1]
            if contours:
                out.append(_fit(contours))
    if len(out) < count:
        raise ValueError("Symbola has only %d pictures in %s" % (len(out), ranges))
    return out


def _fit(contours):
    """The picture scaled down, when it is larger, and centred in the 1000-unit square."""
    xs = [seg[i] for c in contours for seg in c for i in range(1, len(seg), 2)]
    ys = [seg[i] for c in contours for seg in c for i in range(2, len(seg), 2)]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    scale = min(1.0, 980.0 / max(x1 - x0, 1), 980.0 / max(y1 - y0, 1))
    dx = 500 - (x0 + x1) * scale / 2
    dy = (TOP - 500) - (y0 + y1) * scale / 2
    return [[(seg[0],) + tuple(round(v * scale + (dx if i % 2 == 0 else dy)) for i, v in enumerate(seg[1:]))
             for seg in c] for c in contours]


# Single-part categories: (first code, count, code point ranges).
SINGLE = [
    (801, 72, [(0x1F400, 0x1F43F), (0x1F330, 0x1F344)]),              # animals
    (901, 29, [(0x1F479, 0x1F47F), (0x1F600, 0x1F64F)]),              # creatures
    (951, 20, [(0x1F380, 0x1F393)]),                                  # events
    (1001, 31, [(0x1F527, 0x1F53D), (0x1F4A0, 0x1F4FC)]),             # utilities
    (1051, 23, [(0x1F680, 0x1F6C5)]),                                 # vehicles
    (1101, 41, [(0x1F345, 0x1F37F)]),                                 # food
    (1151, 35, [(0x1F3BD, 0x1F3F0)]),                                 # sports
    (1301, 10, [(0x1F476, 0x1F476), (0x1F466, 0x1F478)]),             # babies
    (1201, 48, [(0x2600, 0x26FF)]),                                   # others
]


def fonts():
    f1, f2, f3 = (Font(version=4, operands="nibble") for _ in range(3))
    for i in range(36):
        f1.add(Glyph(251 + i, contours=face(i, 0)))
    for i in range(60):
        f1.add(Glyph(301 + i, contours=face(i + 3, 1)))
    for i in range(20):
        f1.add(Glyph(401 + i, contours=face(i + 5, 2)))
    for i in range(133):
        f1.add(Glyph(101 + i, contours=mouth(i, (14, 24, 42, 55))))
    for i in range(32):
        f1.add(Glyph(501 + i, contours=profile(i)))
    for i in range(24):
        f1.add(Glyph(551 + i, contours=mouth(i, (10, 24, 28, 55))))
    for i in range(52):
        f2.add(Glyph(601 + i, contours=head(i)))
    for i in range(78):
        f2.add(Glyph(701 + i, contours=body(i)))
    for first, count, ranges in SINGLE:
        for i, contours in enumerate(symbola_pictures(ranges, count)):
            f3.add(Glyph(first + i, contours=contours))
    return {"mkpict01.rom": f1, "mkpict02.rom": f2, "mkpict03.rom": f3}


def main(argv):
    return romtool.run(fonts(), argv, BUNDLE)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
