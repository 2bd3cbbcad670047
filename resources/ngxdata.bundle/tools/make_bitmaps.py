#!/usr/bin/python3
"""Writes every engine bitmap of the data bundle (ngxdata.bundle).

One table of outputs, one function per group of bitmaps. Each function returns
a list of (file name, Pillow image); the images are procedural and the same on
every run, so the committed files can be checked against this generator:

    make_bitmaps.py            write the bitmaps into the bundle folder
    make_bitmaps.py --check    exit 1 when a committed file differs
    make_bitmaps.py --out DIR  write them into another folder
"""
import io
import os
import sys

import numpy as np
from PIL import Image

BUNDLE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

TEXTURE_NAMES = ["linen", "floor", "plate", "washi", "tile", "brick", "hana", "metal", "wood", "glass",
                 "marbl", "rock", "water", "pool", "kawa", "hana2", "arab", "wedge", "check", "ethnc"]
TEXTURE_SIZE = 64


def _grid(n=TEXTURE_SIZE):
    y, x = np.mgrid[0:n, 0:n].astype(np.float64)
    return x, y


def _noise(seed, n=TEXTURE_SIZE, cells=8):
    """Smooth value noise that tiles: random values on a coarse grid, bilinear between them."""
    rng = np.random.RandomState(seed)
    g = rng.rand(cells, cells)
    x, y = _grid(n)
    fx, fy = x * cells / n, y * cells / n
    x0, y0 = np.floor(fx).astype(int), np.floor(fy).astype(int)
    tx, ty = fx - x0, fy - y0
    tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
    x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
    a = g[y0 % cells, x0 % cells] * (1 - tx) + g[y0 % cells, x1] * tx
    b = g[y1, x0 % cells] * (1 - tx) + g[y1, x1] * tx
    return a * (1 - ty) + b * ty


def _fractal(seed, n=TEXTURE_SIZE):
    return (_noise(seed, n, 4) * 0.5 + _noise(seed + 1, n, 8) * 0.3 + _noise(seed + 2, n, 16) * 0.2)


def _mix(c0, c1, t):
    t = np.clip(t, 0.0, 1.0)[..., None]
    return np.asarray(c0, np.float64) * (1 - t) + np.asarray(c1, np.float64) * t


def _texture_pixels(name, seed):
    n = TEXTURE_SIZE
    x, y = _grid(n)
    two_pi = 2 * np.pi
    if name == "linen":
        t = 0.5 + 0.25 * np.sin(x * two_pi / 4) + 0.25 * np.sin(y * two_pi / 4) + 0.2 * (_noise(seed) - 0.5)
        return _mix((200, 190, 170), (240, 234, 220), t)
    if name == "floor":
        board = (y // 16).astype(int)
        t = 0.5 + 0.35 * np.sin((x + board * 23) * two_pi / 32) * 0.5 + 0.3 * (_noise(seed) - 0.5)
        t = np.where(y % 16 == 0, 0.0, t)
        return _mix((120, 80, 40), (190, 140, 90), t)
    if name == "plate":
        t = ((x // 8 + y // 8) % 2) * 0.3 + 0.4 + 0.3 * (_noise(seed) - 0.5)
        t = np.where((x % 16 == 4) & (y % 16 == 4), 1.0, t)
        return _mix((90, 95, 105), (200, 205, 215), t)
    if name == "washi":
        fibres = np.abs(np.sin((x * 0.7 + y * 0.2 + 9 * _noise(seed)) * 1.3))
        return _mix((225, 215, 195), (250, 246, 236), 0.6 * fibres + 0.4 * _fractal(seed + 5))
    if name == "tile":
        t = np.where((x % 16 < 1) | (y % 16 < 1), 0.0, 0.8 + 0.2 * _noise(seed))
        return _mix((150, 150, 140), (210, 230, 240), t)
    if name == "brick":
        row = (y // 8).astype(int)
        shift = np.where(row % 2 == 0, 0, 8)
        mortar = (y % 8 == 0) | ((x + shift) % 16 == 0)
        t = np.where(mortar, 1.0, 0.3 * _noise(seed))
        return _mix((160, 60, 40), (220, 215, 205), t)
    if name == "hana" or name == "hana2":
        cx, cy = (x % 32) - 16, (y % 32) - 16
        r, a = np.hypot(cx, cy), np.arctan2(cy, cx)
        petals = 9 + 4 * np.cos(a * (5 if name == "hana" else 6))
        t = np.where(r < petals, 1.0 - r / 16, 0.1 * _noise(seed))
        return _mix((250, 240, 245), (230, 90, 140) if name == "hana" else (240, 170, 60), t)
    if name == "metal":
        t = 0.5 + 0.4 * (_noise(seed, n, 32) - 0.5) + 0.3 * np.sin(y * two_pi / 64)
        return _mix((110, 115, 120), (220, 225, 230), t)
    if name == "wood":
        rings = np.sin((np.hypot(x - 20, (y - 90) * 0.25) + 6 * _noise(seed)) * 0.9)
        return _mix((140, 90, 45), (205, 160, 105), 0.5 + 0.5 * rings)
    if name == "glass":
        t = 0.5 + 0.5 * np.sin((x + y) * two_pi / 32 + 3 * _noise(seed))
        return _mix((170, 210, 225), (235, 248, 252), t)
    if name == "marbl":
        veins = np.abs(np.sin((x * 0.12 + y * 0.05) * two_pi + 8 * _fractal(seed)))
        return _mix((120, 120, 125), (245, 243, 238), veins ** 0.3)
    if name == "rock":
        return _mix((80, 75, 70), (170, 160, 150), _fractal(seed))
    if name == "water":
        t = 0.5 + 0.5 * np.sin(y * two_pi / 16 + 4 * np.sin(x * two_pi / 64) + 3 * _noise(seed))
        return _mix((30, 90, 170), (140, 200, 240), t)
    if name == "pool":
        t = np.abs(np.sin(x * two_pi / 32 + 2 * _noise(seed))) * np.abs(np.sin(y * two_pi / 32 + 2 * _noise(seed + 3)))
        return _mix((40, 150, 200), (210, 245, 255), t ** 0.5)
    if name == "kawa":
        t = _fractal(seed) * 0.6 + 0.4 * ((np.sin(x * 0.9) * np.sin(y * 0.9)) > 0.2)
        return _mix((110, 70, 40), (180, 130, 85), t)
    if name == "arab":
        cx, cy = (x % 16) - 8, (y % 16) - 8
        t = ((np.abs(cx) + np.abs(cy)) % 8 < 2).astype(np.float64)
        return _mix((30, 60, 120), (230, 190, 80), t)
    if name == "wedge":
        t = ((x + y) % 16 < 8).astype(np.float64) * 0.7 + 0.3 * ((x - y) % 16 < 8)
        return _mix((60, 110, 60), (200, 225, 170), t)
    if name == "check":
        t = ((x // 8 + y // 8) % 2).astype(np.float64)
        return _mix((40, 40, 120), (235, 235, 245), t)
    if name == "ethnc":
        band = (y // 8).astype(int) % 4
        zig = np.abs((x % 16) - 8) < (y % 8)
        palette = np.array([(170, 50, 30), (230, 180, 60), (40, 40, 40), (240, 230, 210)], np.float64)
        colour = palette[band]
        return np.where(zig[..., None], colour, palette[(band + 1) % 4])
    raise ValueError(name)


def _to_image(pixels):
    return Image.fromarray(np.clip(np.rint(pixels), 0, 255).astype(np.uint8), "RGB")


def textures():
    """Textures 530-549 (tx_, colour) and 560-579 (tm_, the grey form of each tx_)."""
    out = []
    for i, name in enumerate(TEXTURE_NAMES):
        colour = _to_image(_texture_pixels(name, 1000 + i))
        grey = colour.convert("L").convert("RGB")
        out.append(("tx_%s.bmp" % name, colour))
        out.append(("tm_%s.bmp" % name, grey))
    return out


PATTERN_COUNT = 60
_BAYER8 = np.array([[0, 32, 8, 40, 2, 34, 10, 42], [48, 16, 56, 24, 50, 18, 58, 26],
                    [12, 44, 4, 36, 14, 46, 6, 38], [60, 28, 52, 20, 62, 30, 54, 22],
                    [3, 35, 11, 43, 1, 33, 9, 41], [51, 19, 59, 27, 49, 17, 57, 25],
                    [15, 47, 7, 39, 13, 45, 5, 37], [63, 31, 55, 23, 61, 29, 53, 21]])


def _pattern_ink(n):
    """The 8 x 8 ink mask of fill pattern n: 16 grey ramps, then horizontal, vertical and
    diagonal lines and grids, each in 11 spacings and weights."""
    y, x = np.mgrid[0:8, 0:8]
    if n < 16:  # ordered-dither greys, 0 all paper ... 15 all ink
        return _BAYER8 < (n * 64) // 15
    family, k = divmod(n - 16, 11)
    step, width = [(2, 1), (4, 3), (4, 1), (8, 1), (4, 2), (8, 2), (8, 3), (8, 4), (8, 5), (8, 6), (8, 7)][k]
    if family == 0:
        return (y % step) < width
    if family == 1:
        return (x % step) < width
    if family == 2:
        return ((x + y) % step) < width
    return ((x % step) < width) | ((y % step) < width)


def fill_patterns():
    """3000 NxBrush.bmp: the fill patterns as 8 x 8 tiles in one row, and 3001 NxBrush360.bmp:
    the same tiles doubled to 16 x 16. Black ink on white paper, so that an 8-bit cut keeps each tile."""
    strip = np.full((8, 8 * PATTERN_COUNT, 3), 255, np.uint8)
    for n in range(PATTERN_COUNT):
        strip[:, 8 * n:8 * n + 8][_pattern_ink(n)] = 0
    high = strip.repeat(2, axis=0).repeat(2, axis=1)
    return [("NxBrush.bmp", Image.fromarray(strip, "RGB")), ("NxBrush360.bmp", Image.fromarray(high, "RGB"))]


LOCK_CELL = 19
MAGENTA = (255, 0, 255)
LOCK_MOVE = (31, 78, 180)
LOCK_EDIT = (200, 60, 30)


def _padlock(draw, left, body_colours):
    """A padlock in a 19 x 19 cell: a dark shackle over a body filled with the given colours, side by side."""
    shackle = (60, 60, 60)
    draw.rectangle([left + 5, 2, left + 13, 3], fill=shackle)
    draw.rectangle([left + 5, 2, left + 6, 8], fill=shackle)
    draw.rectangle([left + 12, 2, left + 13, 8], fill=shackle)
    x0, x1 = left + 3, left + 15
    step = (x1 - x0 + 1) // len(body_colours)
    for i, colour in enumerate(body_colours):
        right = x1 if i == len(body_colours) - 1 else x0 + (i + 1) * step - 1
        draw.rectangle([x0 + i * step, 9, right, 17], fill=colour)
    draw.rectangle([left + 8, 12, left + 10, 14], fill=(255, 255, 255))


def engine_icons():
    """11001 merge.bmp (the database-merge icon) and 11010 LockIcon.bmp: three 19 x 19 cells
    (move lock, edit lock, both locks) on magenta, the colour drawn transparent."""
    from PIL import ImageDraw

    merge = Image.new("RGB", (16, 16), (255, 255, 255))
    d = ImageDraw.Draw(merge)
    green, light = (30, 130, 70), (150, 215, 170)
    d.rectangle([3, 3, 12, 13], fill=green)
    d.ellipse([3, 1, 12, 5], fill=light, outline=green)
    d.line([3, 8, 12, 8], fill=light)
    d.ellipse([3, 11, 12, 14], fill=green)

    lock = Image.new("RGB", (3 * LOCK_CELL, LOCK_CELL), MAGENTA)
    d = ImageDraw.Draw(lock)
    _padlock(d, 0, [LOCK_MOVE])
    _padlock(d, LOCK_CELL, [LOCK_EDIT])
    _padlock(d, 2 * LOCK_CELL, [LOCK_MOVE, LOCK_EDIT])
    return [("merge.bmp", merge), ("LockIcon.bmp", lock)]


def numbering_icon():
    """14000 TextNumIcon.bmp: the marker drawn at a text's numbering area, a 16 x 16 tag with a
    counting sign on magenta, the colour drawn transparent."""
    from PIL import ImageDraw

    icon = Image.new("RGB", (16, 16), MAGENTA)
    d = ImageDraw.Draw(icon)
    blue, white = (30, 80, 170), (255, 255, 255)
    d.rectangle([1, 2, 14, 13], fill=blue)
    # A hash sign: two uprights and two bars.
    d.line([6, 4, 5, 11], fill=white)
    d.line([10, 4, 9, 11], fill=white)
    d.line([3, 6, 12, 6], fill=white)
    d.line([3, 9, 12, 9], fill=white)
    return [("TextNumIcon.bmp", icon)]


def datetime_marker():
    """18510 Stparea.bmp: the marker drawn at a date or time that is taken from the clock, a
    16 x 16 calendar leaf with a clock hand on magenta, the colour drawn transparent."""
    from PIL import ImageDraw

    icon = Image.new("RGB", (16, 16), MAGENTA)
    d = ImageDraw.Draw(icon)
    blue, red, white = (30, 80, 170), (200, 40, 40), (255, 255, 255)
    d.rectangle([1, 2, 14, 14], fill=white, outline=blue)
    d.rectangle([1, 2, 14, 5], fill=red, outline=blue)
    d.line([4, 1, 4, 3], fill=blue)
    d.line([11, 1, 11, 3], fill=blue)
    # The hands of a clock on the leaf: the value follows the time of printing.
    d.ellipse([4, 7, 11, 14], outline=blue)
    d.line([7, 8, 7, 10], fill=blue)
    d.line([8, 11, 9, 11], fill=blue)
    return [("Stparea.bmp", icon)]

# Frame bitmaps: (file name at 180 dpi, file name at 360 dpi, border in pixels at 180 dpi, styles).
# The cell side is three borders; its outer third is the frame, cut by the engine into corner
# pieces and edge pieces that it repeats along the sides.
FRAME_SHEETS = [
    ("FrmThick.bmp", "FrmThic2.bmp", 16, "thick"),
    ("FrmThin.bmp", "FrmThin2.bmp", 8, "thin"),
    ("FrmBasic8.bmp", "FrmBasic16.bmp", 8, "basic"),
    ("FrmHorz16.bmp", "FrmHorz32.bmp", 12, "horz"),
]

# Line sets in eighths of the border, counted from the outer edge.
_FRAME_LINES = [
    [(0, 1)], [(0, 2)], [(3, 5)], [(0, 1), (3, 4)], [(0, 2), (4, 5)],
    [(0, 1), (3, 5)], [(0, 1), (2, 3), (4, 5)], [(0, 4)], [(1, 2), (5, 6)], [(0, 1), (2, 6)],
]


def _frame_styles(group):
    """Each style as (corner, line set, dash): corner "square", "round" or "cut"; dash None or
    (period, ink) in quarters of the border, so that a repeated edge piece stays continuous."""
    if group == "thin":
        return [("square" if s < 10 else "round", _FRAME_LINES[s % 10], None) for s in range(20)]
    if group == "thick":
        return [("cut" if s % 2 else "square", _FRAME_LINES[(s * 3) % 10], None) for s in range(10)]
    if group == "basic":
        return [(("square", "round", "cut")[s // 4], _FRAME_LINES[[1, 3, 4, 7][s % 4]], None) for s in range(12)]
    dashes = [(2, 1), (1, 1), (4, 3)]
    return [(("square", "round", "cut")[s // 3], _FRAME_LINES[[1, 4, 7][s % 3]], dashes[s % 3]) for s in range(9)]


def _frame_cell(style, k):
    """Ink mask of one c x c cell, c = 3k, for a border of k pixels."""
    corner, lines, dash = style
    c = 3 * k
    y, x = np.mgrid[0:c, 0:c].astype(np.float64) + 0.5
    depth = np.minimum(np.minimum(x, y), np.minimum(c - x, c - y))
    # Distance into the corner square from its inner corner, mirrored for all four corners.
    ux, uy = np.minimum(x, c - x), np.minimum(y, c - y)
    in_corner = (ux < k) & (uy < k)
    if corner == "round":
        depth = np.where(in_corner, k - np.hypot(k - ux, k - uy), depth)
    elif corner == "cut":
        depth = np.where(in_corner, np.minimum(depth, (ux + uy - k / 2) / np.sqrt(2)), depth)
    ink = np.zeros((c, c), bool)
    for a, b in lines:
        ink |= (depth >= a * k / 8) & (depth < b * k / 8)
    if dash is not None:
        period, on = dash[0] * k // 4, dash[1] * k // 4
        along = np.where(uy < ux, x, y) - 0.5
        ink &= in_corner | ((along % period) < on)
    ink &= (ux < k) | (uy < k)  # the centre third is never drawn
    return ink


def frame_bitmaps():
    """17400-17407: the bitmap frames, ten square cells to a row, 8-bit indexed black on white,
    each style drawn from one description at 180 dpi and, with every length doubled, at 360 dpi."""
    out = []
    for normal, high, border, group in FRAME_SHEETS:
        styles = _frame_styles(group)
        for name, k in ((normal, border), (high, 2 * border)):
            c = 3 * k
            rows = (len(styles) + 9) // 10
            sheet = np.full((rows * c, 10 * c), 255, np.uint8)
            for s, style in enumerate(styles):
                r, col = divmod(s, 10)
                sheet[r * c:(r + 1) * c, col * c:(col + 1) * c][_frame_cell(style, k)] = 0
            # A full grey colour table: readers take a two-entry table for a one-bit image.
            out.append((name, Image.fromarray(sheet, "L")))
    return out


# Every group of engine bitmaps, in the order they are written.
OUTPUTS = [
    textures,
    fill_patterns,
    engine_icons,
    numbering_icon,
    datetime_marker,
    frame_bitmaps,
]


def _encode(image):
    buf = io.BytesIO()
    image.save(buf, "BMP")
    return buf.getvalue()


def generate():
    files = {}
    for group in OUTPUTS:
        for name, image in group():
            files[name] = _encode(image)
    return files


def main(argv):
    out = BUNDLE
    check = "--check" in argv
    if "--out" in argv:
        out = argv[argv.index("--out") + 1]
    files = generate()
    if check:
        bad = []
        for name, data in files.items():
            path = os.path.join(out, name)
            if not os.path.exists(path) or open(path, "rb").read() != data:
                bad.append(name)
        for name in bad:
            print("differs from the generator: " + name)
        return 1 if bad else 0
    os.makedirs(out, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
