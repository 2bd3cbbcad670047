#!/usr/bin/python3
"""Writes placeable Windows metafiles for the player's tests from the
published record layouts: shapes, Shift-JIS and Cyrillic text, a DIB
stretch, and the object-slot cases. Usage: make_wmf.py <folder>."""
import struct
import sys

out = sys.argv[1]


def rec(func, *words, data=b""):
    body = b"".join(struct.pack("<h" if w < 0 else "<H", w) for w in words) + data
    if len(body) % 2:
        body += b"\0"
    return struct.pack("<IH", (6 + len(body)) // 2, func) + body


def colour(r, g, b):
    v = r | g << 8 | b << 16
    return v & 0xFFFF, v >> 16


def wmf(name, width, height, records, objects=8):
    records = list(records) + [rec(0x0000)]  # META_EOF
    body = b"".join(records)
    size_words = 9 + len(body) // 2
    biggest = max(len(r) for r in records) // 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, size_words, objects, biggest, 0)
    place = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, width, height, 1440, 0)
    check = 0
    for (w,) in struct.iter_unpack("<H", place):
        check ^= w
    with open(f"{out}/{name}", "wb") as f:
        f.write(place + struct.pack("<H", check) + header + body)


def window(w, h):
    return [rec(0x020B, 0, 0), rec(0x020C, h, w)]  # SETWINDOWORG (y, x), SETWINDOWEXT (y, x)


def pen(style, width, rgb):
    return rec(0x02FA, style, width, 0, *colour(*rgb))


def brush(style, rgb, hatch=0):
    return rec(0x02FC, style, *colour(*rgb), hatch)


def select(i):
    return rec(0x012D, i)


def delete(i):
    return rec(0x01F0, i)


def font(height, charset, face, weight=400):
    # Height, width, escapement, orientation, weight, then the bytes.
    fixed = struct.pack("<hhhhhBBBBBBBB", height, 0, 0, 0, weight, 0, 0, 0, charset, 0, 0, 0, 0)
    return rec(0x02FB, data=fixed + face.ljust(32, b"\0")[:32])


def ext_text(x, y, data, dx=None):
    words = [y, x, len(data), 0]
    payload = data + (b"\0" if len(data) % 2 else b"")
    if dx is not None:
        payload += b"".join(struct.pack("<h", d) for d in dx)
    return rec(0x0A32, *words, data=payload)


def rect(l, t, r, b):
    return rec(0x041B, b, r, t, l)


def ellipse(l, t, r, b):
    return rec(0x0418, b, r, t, l)


def polygon(points):
    return rec(0x0324, len(points), *[c for p in points for c in p])


# A frame around the whole picture first, since libwmf fits the drawing's
# own extent, not the header's box, to its output.
shapes = window(400, 300) + [
    pen(0, 1, (0, 0, 0)), brush(1, (0, 0, 0)), select(0), select(1), rect(0, 0, 400, 300), delete(1),
    brush(0, (220, 30, 30)), select(1),
    rect(20, 20, 180, 120),
    brush(0, (30, 60, 200)), select(2), ellipse(200, 40, 380, 160),
    brush(0, (20, 150, 40)), select(3), polygon([(40, 280), (120, 160), (200, 280)]),
    pen(0, 12, (0, 0, 0)), select(4), rec(0x0214, 200, 230), rec(0x0213, 280, 380),  # MOVETO, LINETO (y, x)
    rec(0x061C, 40, 40, 290, 390, 190, 250),  # ROUNDRECT: corner h, w, bottom, right, top, left
]
wmf("shapes.wmf", 400, 300, shapes)

# Text: a big CJK line in Shift-JIS, a Cyrillic line in windows-1251.
sjis = "日本語のテキスト".encode("shift_jis")
cyr = "Привет мир".encode("cp1251")
text = window(400, 200) + [
    rec(0x012E, 0),  # SETTEXTALIGN top left
    rec(0x0102, 1),  # SETBKMODE transparent
    font(-56, 128, "Noto Sans CJK JP".encode("shift_jis")), select(0),
    ext_text(10, 10, sjis),
    font(-56, 204, b"DejaVu Sans"), select(1),
    ext_text(10, 110, cyr),
]
wmf("text.wmf", 400, 200, text)

# A 4 x 4 24-bit checkerboard stretched over the picture.
rows = b""
for y in range(4):
    row = b"".join(bytes((0, 0, 0)) if (x + y) % 2 else bytes((255, 200, 0)) for x in range(4))
    rows += row
dib = struct.pack("<IiiHHIIiiII", 40, 4, 4, 1, 24, 0, len(rows), 0, 0, 0, 0) + rows
stretch = window(200, 200) + [rec(0x0F43, 0x0020, 0x00CC, 0, 4, 4, 0, 0, 200, 200, 0, 0, data=dib)]
wmf("stretch.wmf", 200, 200, stretch)

# Slot reuse: slot 1 freed, the next pen takes it, and a palette holds a
# slot of its own. Draws a blue rectangle with the pen in slot 1.
palette = rec(0x00F7, 0x0300, 1, 0, 0)
slots = window(100, 100) + [
    pen(0, 1, (255, 0, 0)), pen(0, 1, (0, 255, 0)), pen(0, 1, (0, 0, 255)),  # slots 0, 1, 2
    delete(1), pen(5, 1, (0, 0, 0)),  # the null pen takes slot 1
    palette,  # slot 3
    brush(0, (0, 0, 255)),  # slot 4
    select(1), select(4), rect(10, 10, 90, 90),
]
wmf("slots.wmf", 100, 100, slots)

# RESTOREDC -2 restores the latest state only: the window extent of 200
# set before the second save comes back, not the 100 before the first; the
# rectangle then covers half of each side.
restore = window(100, 100) + [
    brush(0, (255, 0, 0)), pen(5, 1, (0, 0, 0)), select(0), select(1),
    rec(0x001E), rec(0x020C, 200, 200), rec(0x001E), rec(0x020C, 400, 400), rec(0x0127, 0xFFFE),
    rect(0, 0, 100, 100),
]
wmf("restore.wmf", 100, 100, restore)

# Big5 text with five spacing entries.
big5 = window(200, 60) + [font(-40, 136, b"Noto Sans CJK TC"), select(0), ext_text(0, 0, "中文".encode("big5") + b"A",
                                                                                  [40, 0, 40, 0, 40])]
wmf("big5.wmf", 200, 60, big5)
