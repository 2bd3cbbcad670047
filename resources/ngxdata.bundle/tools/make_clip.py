#!/usr/bin/python3
"""Writes clip.rom (outline data 205) with romtool.py: the six decorative
trimming shapes of the picture object, drawn procedurally in the 1000-unit
square (x 0..1000, y -120..880):

    1 zigzagged   2 scalloped   3 banner   4 explosion   5 star   6 heart

Each picture is one counter-clockwise contour that touches all four sides of
the square, so that a shape fitted to a rectangle fills it edge to edge.

    make_clip.py            write the file into the bundle folder
    make_clip.py --check    exit 1 when the committed file differs or a picture does not decode
    make_clip.py --out DIR  write it into another folder
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import romtool  # noqa: E402
from romtool import Font, Glyph  # noqa: E402

BUNDLE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
NAME = "clip.rom"
LEFT, RIGHT, BOTTOM, TOP = 0, 1000, -120, 880
CX, CY = (LEFT + RIGHT) // 2, (BOTTOM + TOP) // 2
K = 0.5523  # cubic control distance of a quarter circle


def _polygon(points):
    points = [(round(x), round(y)) for x, y in points]
    return [("M",) + points[0]] + [("L",) + p for p in points[1:]]


def _edge_points(x0, y0, x1, y1, teeth, depth, nx, ny):
    """Points of a zigzag edge from (x0, y0) to (x1, y1), its teeth pointing
    inwards along (nx, ny); the end point is left out."""
    out = []
    for i in range(2 * teeth):
        t = i / (2 * teeth)
        d = depth if i % 2 else 0
        out.append((x0 + (x1 - x0) * t + nx * d, y0 + (y1 - y0) * t + ny * d))
    return out


def zigzag():
    depth, across, up = 45, 12, 10
    pts = []
    pts += _edge_points(RIGHT, TOP, LEFT, TOP, across, depth, 0, -1)
    pts += _edge_points(LEFT, TOP, LEFT, BOTTOM, up, depth, 1, 0)
    pts += _edge_points(LEFT, BOTTOM, RIGHT, BOTTOM, across, depth, 0, 1)
    pts += _edge_points(RIGHT, BOTTOM, RIGHT, TOP, up, depth, -1, 0)
    return [_polygon(pts)]


def scallop():
    """Half-disc bumps along every side, bulging outwards to the square's edge."""
    r = 50
    across, up = 9, 8
    x0, x1, y0, y1 = LEFT + r, RIGHT - r, BOTTOM + r, TOP - r
    contour = [("M", x1, y1)]

    def bumps(ax, ay, bx, by, n, ox, oy):
        for i in range(n):
            sx, sy = ax + (bx - ax) * i / n, ay + (by - ay) * i / n
            ex, ey = ax + (bx - ax) * (i + 1) / n, ay + (by - ay) * (i + 1) / n
            mx, my = (sx + ex) / 2 + ox * r, (sy + ey) / 2 + oy * r
            h = ((ex - sx) / 2, (ey - sy) / 2)
            contour.append(("C", round(sx + ox * r), round(sy + oy * r),
                            round(mx - h[0] * K), round(my - h[1] * K), round(mx), round(my)))
            contour.append(("C", round(mx + h[0] * K), round(my + h[1] * K),
                            round(ex + ox * r), round(ey + oy * r), round(ex), round(ey)))

    bumps(x1, y1, x0, y1, across, 0, 1)
    bumps(x0, y1, x0, y0, up, -1, 0)
    bumps(x0, y0, x1, y0, across, 0, -1)
    bumps(x1, y0, x1, y1, up, 1, 0)
    return [contour]


def banner():
    """A ribbon: gently waving top and bottom edges and a V-notch in each end."""
    wave, notch = 60, 160
    top = [(RIGHT, TOP - wave)]
    for i in range(1, 20):
        x = RIGHT - (RIGHT - LEFT) * i / 20
        top.append((x, TOP - wave + wave * math.sin(math.pi * i / 10)))
    left = [(LEFT, TOP - wave), (LEFT + notch, CY), (LEFT, BOTTOM + wave)]
    bottom = [(p[0], BOTTOM + TOP - p[1]) for p in reversed(top)]
    right = [(RIGHT - notch, CY)]
    pts = top + left + bottom[1:] + right
    # Stretch the waves so that the shape reaches the top and the bottom.
    ys = [p[1] for p in pts]
    lo, hi = min(ys), max(ys)
    pts = [(x, BOTTOM + (y - lo) * (TOP - BOTTOM) / (hi - lo)) for x, y in pts]
    return [_polygon(pts)]


def _radial(n, radii, turn):
    pts = []
    for i in range(n):
        a = math.pi / 2 + turn + 2 * math.pi * i / n
        r = radii[i % len(radii)]
        pts.append((math.cos(a) * r, math.sin(a) * r))
    return pts


def _fit(pts):
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    sx = (RIGHT - LEFT) / (max(xs) - min(xs))
    sy = (TOP - BOTTOM) / (max(ys) - min(ys))
    return [(LEFT + (x - min(xs)) * sx, BOTTOM + (y - min(ys)) * sy) for x, y in pts]


def explosion():
    radii = [1.0, 0.55, 0.86, 0.5, 0.95, 0.6, 0.8, 0.48, 0.92, 0.58, 0.84, 0.52]
    return [_polygon(_fit(_radial(24, radii, 0.13)))]


def star():
    inner = math.sin(math.radians(18)) / math.sin(math.radians(54))
    return [_polygon(_fit(_radial(10, [1.0, inner], 0.0)))]


def heart():
    # Two lobes meeting in a dip at the top and a point at the bottom.
    return [[("M", CX, BOTTOM),
             ("C", 300, 130, LEFT, 380, LEFT, 640),
             ("C", LEFT, 800, 110, TOP, 260, TOP),
             ("C", 390, TOP, 470, 800, CX, 720),
             ("C", 530, 800, 610, TOP, 740, TOP),
             ("C", 890, TOP, RIGHT, 800, RIGHT, 640),
             ("C", RIGHT, 380, 700, 130, CX, BOTTOM)]]


PICTURES = [zigzag, scallop, banner, explosion, star, heart]


def font():
    f = Font(version=4, operands="nibble")
    for code, make in enumerate(PICTURES, 1):
        contours = make()
        if contours[0][-1][-2:] == contours[0][0][1:]:
            contours[0].pop()
        f.add(Glyph(code, contours=contours))
    return f


def _extent(contour):
    xs = [seg[i] for seg in contour for i in range(1, len(seg), 2)]
    ys = [seg[i] for seg in contour for i in range(2, len(seg), 2)]
    return min(xs), max(xs), min(ys), max(ys)


def write_or_check(files, argv):
    """Writes the files (name relative to the bundle -> bytes), or with --check
    lists those that differ from what is committed; the problems found."""
    out = argv[argv.index("--out") + 1] if "--out" in argv else BUNDLE
    bad = []
    for name, data in files.items():
        bad += romtool.store(os.path.join(out, name), data, "--check" in argv, name)
    return bad


def main(argv):
    f = font()
    bad = []
    for code, glyph in f.glyphs.items():
        x0, x1, y0, y1 = _extent(glyph.layers[0].contours[0])
        if x0 < LEFT or x1 > RIGHT or y0 < BOTTOM or y1 > TOP:
            bad.append("%s: picture %d leaves the square" % (NAME, code))
    return romtool.run({NAME: f}, argv, BUNDLE, bad)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
