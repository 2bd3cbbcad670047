#!/usr/bin/python3
"""Writes outline data files (.rom) of the engine's rasteriser from cubic outlines.

A font is em 1000 with the first blue value 880, so its pictures span y -120..880
(y up). A glyph holds layers of contours; a contour is a list of segments in
design units: ("M", x, y) once at the start, then ("L", x, y) and
("C", x1, y1, x2, y2, x3, y3); every contour closes back to its start.

    font = Font(version=4, operands="nibble")
    font.add(Glyph(1, layers=[Layer([[("M", 0, 0), ("L", 500, 0), ...]])]))
    data = font.encode()        # the .rom bytes
    decode(data)                # {code: [(colour, [contour, ...]), ...]}, independent of the encoder
    font.write_otf(path)        # the same outlines as an OpenType (CFF) font, code c at U+E000 + c

Byte coding (versions 0-3) and nibble coding (version 4) of the commands and
either operand coding (operands beyond -65536 / -2437 have no form and are refused); composites (a glyph that refers to another code with an
offset); stems, blue zones, hint groups and version-4 colour layers.
"""
import struct
import sys

EM = 1000
BLUE_TOP = 880


class Layer:
    def __init__(self, contours, colour=None):
        self.contours = contours
        self.colour = colour  # 0xRRGGBB or None


class Glyph:
    def __init__(self, code, layers=None, contours=None, xstems=(), ystems=(), ygroups=(), axis=None,
                 composite=None, marks=()):
        self.code = code
        self.layers = layers if layers is not None else ([Layer(contours)] if contours is not None else [])
        self.xstems = list(xstems)  # (position, width) in design units, as x stems at the origin
        self.ystems = list(ystems)
        self.ygroups = list(ygroups)  # (contour index, first segment, last segment, reference segment)
        self.axis = axis  # axis control byte, or None
        self.composite = composite  # (code, dx, dy)
        self.marks = list(marks)


class Font:
    def __init__(self, version=4, operands="nibble", blues=((BLUE_TOP, BLUE_TOP),), zones=False,
                 thresholds=(0, 0, 0, 0, 0)):
        self.version = version
        self.operands = operands
        self.blues = list(blues)
        self.zones = zones  # whether the blues count as alignment zones
        self.thresholds = list(thresholds)
        self.glyphs = {}

    def add(self, glyph):
        self.glyphs[glyph.code] = glyph
        return glyph

    def encode(self):
        return _encode_font(self)

    def write(self, path):
        with open(path, "wb") as f:
            f.write(self.encode())

    def write_otf(self, path):
        _write_otf(self, path)


# ---- operand and command coding -------------------------------------------------

def _byte_operand(v):
    if -120 <= v <= 119:
        return bytes([v + 120])
    if -1664 <= v <= 1663:
        x = v + 63104
        return bytes([x >> 8, x & 255])
    if -65536 <= v <= 65535:
        x = v + 16646144
        return bytes([x >> 16, (x >> 8) & 255, x & 255])
    if not 0 <= v <= 0xFFFFFFFF:
        raise ValueError("operand %d has no byte form" % v)
    return bytes([255]) + struct.pack(">I", v)


def _nibble_operand(v):
    if -5 <= v <= 5:
        return [v + 5]
    if -37 <= v <= -6 or 6 <= v <= 37:
        x = v + 213 if v < 0 else v + 202
        return [x >> 4, x & 15]
    if -133 <= v <= -38 or 38 <= v <= 133:
        x = v + 3973 if v < 0 else v + 3898
        return [15, (x >> 4) & 15, x & 15]
    if -517 <= v <= -134 or 134 <= v <= 517:
        x = v + 65029 if v < 0 else v + 64762
        return [15, (x >> 8) & 15, (x >> 4) & 15, x & 15]
    if -2437 <= v <= -518 or 518 <= v <= 2437:
        x = v + 1046917 if v < 0 else v + 1045882
        return [15, 15, (x >> 8) & 15, (x >> 4) & 15, x & 15]
    if not 0 <= v <= 0xFFFFFFFF:
        raise ValueError("operand %d has no nibble form" % v)
    return [15, 15, 15] + [(v >> (28 - 4 * i)) & 15 for i in range(8)]


class _Stream:
    """Bytes or nibbles, high nibble first."""

    def __init__(self, nibbles):
        self.nibbles = nibbles
        self.items = []

    def nib(self, *values):
        self.items.extend(values)

    def byte(self, *values):
        for b in values:
            if self.nibbles:
                self.items.extend([b >> 4, b & 15])
            else:
                self.items.append(b)

    def raw(self, data):
        if self.nibbles:
            for b in data:
                self.items.extend([b >> 4, b & 15])
        else:
            self.items.extend(data)

    def bytes(self):
        if not self.nibbles:
            return bytes(self.items)
        n = self.items + ([0] if len(self.items) % 2 else [])
        return bytes(n[i] << 4 | n[i + 1] for i in range(0, len(n), 2))


# Command codes: (byte code, nibble codes).
_CMD = {
    "end": (0x01, [0x0]),
    "move": (0x03, [0x1]),
    "vmove": (0x04, [0xD, 0xB]),
    "hmove": (0x05, [0xD, 0xC]),
    "line": (0x06, [0xF, 0x2, 0x7]),
    "vline": (0x07, [0x2]),
    "hline": (0x08, [0x3]),
    "curve": (0x09, [0xD, 0xA]),
    "xstem_origin": (0x51, [0xF, 0x0, 0xA]),
    "ystem_origin": (0x52, [0xF, 0x0, 0xB]),
    "ygroup_start": (0x63, [0xF, 0x1, 0x6]),
    "ygroup_end": (0x64, [0xF, 0x1, 0x7]),
    "ygroup_ref": (0x65, [0xF, 0x1, 0x8]),
    "new_layer": (None, [0xF, 0x2, 0x8]),
    "layer_colour": (None, [0xF, 0x2, 0x9]),
    "mark100": (0x5F, [0xF, 0x2, 0x0]),
}


class _Charstring:
    def __init__(self, version, operands):
        self.cmd = _Stream(version >= 4)
        self.nibble_operands = operands == "nibble"
        self.opd = _Stream(self.nibble_operands)

    def op(self, name, *values):
        code, nib = _CMD[name]
        if self.cmd.nibbles:
            self.cmd.nib(*nib)
        else:
            self.cmd.byte(code)
        for v in values:
            if self.nibble_operands:
                self.opd.nib(*_nibble_operand(v))
            else:
                self.opd.raw(_byte_operand(v))


def _points_of(glyph):
    for layer in glyph.layers:
        for contour in layer.contours:
            for seg in contour:
                for i in range(1, len(seg), 2):
                    yield seg[i], seg[i + 1]


def _box(glyph):
    pts = list(_points_of(glyph))
    if not pts:
        return 0, 0, 0, 0
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return min(xs), max(xs), min(ys), max(ys)


def _charstring(font, glyph, box):
    cs = _Charstring(font.version, font.operands)
    cx, cy = box[0], box[2]  # the glyph's origin is its box corner
    for x, w in glyph.xstems:
        cs.op("xstem_origin", x - box[0], w)
    for y, w in glyph.ystems:
        cs.op("ystem_origin", y - box[2], w)
    for li, layer in enumerate(glyph.layers):
        if li > 0:
            if font.version < 4:
                raise ValueError("layers need version 4")
            cs.op("new_layer")
        if layer.colour is not None:
            if font.version < 4:
                raise ValueError("layer colours need version 4")
            cs.op("layer_colour", layer.colour)
        for ci, contour in enumerate(layer.contours):
            groups = [g for g in glyph.ygroups if g[0] == ci and li == 0]
            for si, seg in enumerate(contour):
                kind = seg[0]
                if kind == "M":
                    dx, dy = seg[1] - cx, seg[2] - cy
                    if dx == 0:
                        cs.op("vmove", dy)
                    elif dy == 0:
                        cs.op("hmove", dx)
                    else:
                        cs.op("move", dx, dy)
                    cx, cy = seg[1], seg[2]
                elif kind == "L":
                    dx, dy = seg[1] - cx, seg[2] - cy
                    if dx == 0:
                        cs.op("vline", dy)
                    elif dy == 0:
                        cs.op("hline", dx)
                    else:
                        cs.op("line", dx, dy)
                    cx, cy = seg[1], seg[2]
                elif kind == "C":
                    x1, y1, x2, y2, x3, y3 = seg[1:]
                    cs.op("curve", x1 - cx, y1 - cy, x2 - x1, y2 - y1, x3 - x2, y3 - y2)
                    cx, cy = x3, y3
                else:
                    raise ValueError(kind)
                for g in groups:
                    if si == g[1]:
                        cs.op("ygroup_start")
                    if si == g[3]:
                        cs.op("ygroup_ref")
                    if si == g[2]:
                        cs.op("ygroup_end")
                if (li, ci, si) in glyph.marks:
                    cs.op("mark100")
    cs.op("end")
    return cs.cmd.bytes(), cs.opd.bytes(), cs.nibble_operands


def _pack12(values):
    v = [x & 0xFFF for x in values]
    return bytes([v[0] >> 4, (v[0] & 15) << 4 | v[1] >> 8, v[1] & 255,
                  v[2] >> 4, (v[2] & 15) << 4 | v[3] >> 8, v[3] & 255])


def _glyph_bytes(font, glyph):
    if glyph.composite is not None:
        code, dx, dy = glyph.composite
        data = bytes([0x80 | 0x40 | 0x20 | 0x10]) + struct.pack(">Hhh", code, dx, dy)
        return data + (b"\0" if len(data) % 2 else b"")
    box = _box(glyph)
    cmd, opd, nibble = _charstring(font, glyph, box)
    wide = not all(-2048 <= v <= 2047 for v in box)
    w = (0x40 if wide else 0) | (0x20 if glyph.axis is not None else 0)
    block = b""
    if glyph.axis is not None:
        block += bytes([glyph.axis])
    block += struct.pack(">hhhh", box[0], box[1], box[2], box[3]) if wide else _pack12(box)
    start = 1 + len(block) + 2
    offset = start + len(cmd)
    if offset >= 0x4000:
        raise ValueError("glyph %d: command stream too long" % glyph.code)
    word = offset | (0x4000 if nibble else 0)
    data = bytes([w]) + block + struct.pack(">H", word) + cmd + opd
    return data + (b"\0" if len(data) % 2 else b"")


def _count_points(glyph):
    n = 0
    for layer in glyph.layers:
        for contour in layer.contours:
            for seg in contour:
                n += 3 if seg[0] == "C" else 1
    return n


def _encode_font(font):
    codes = sorted(font.glyphs)
    blobs = {c: _glyph_bytes(font, font.glyphs[c]) for c in codes}
    # Ranges of consecutive codes, each with its own data block of at most 64K entries of 2 bytes.
    ranges = []
    for c in codes:
        if ranges and c == ranges[-1][-1] + 1 and sum(len(blobs[k]) for k in ranges[-1]) + len(blobs[c]) < 120000:
            ranges[-1].append(c)
        else:
            ranges.append([c])
    max_points = max([_count_points(g) for g in font.glyphs.values()] + [4]) + 8
    max_layers = max([len(g.layers) for g in font.glyphs.values()] + [1])
    max_x = max([len(g.xstems) for g in font.glyphs.values()] + [0])
    max_y = max([len(g.ystems) for g in font.glyphs.values()] + [0])
    max_groups = max([len(g.ygroups) for g in font.glyphs.values()] + [0])
    shift = 8
    while codes and (codes[-1] >> shift) >= 255:
        shift += 1
    coarse_count = (codes[-1] >> shift) + 1 if codes else 0

    header = bytearray(56)
    header[0:4] = b"TVF1"
    header[4] = font.version
    struct.pack_into(">H", header, 12, min(max_points, 65535))
    header[14] = 4
    header[16] = max(0, max_x - 4)
    header[17] = max(0, max_y - 4)
    header[18] = 4
    struct.pack_into(">H", header, 20, 0)
    struct.pack_into(">H", header, 22, max(0, max_groups - 4))
    struct.pack_into(">H", header, 52, max(0, max_layers - 4))
    out = bytearray(header)

    def place(data):
        if len(out) % 2:
            out.append(0)
        at = len(out)
        out.extend(data)
        return at

    gryp = place(b"gryp\0\0\0\0")
    blue = place(b"".join(struct.pack(">HH", b, t) for b, t in font.blues))
    fb = _font_box(font)
    info = struct.pack(">HHIhHHH", 0, len(font.blues) if font.zones else 0, blue, EM, EM, EM, 0)
    info += struct.pack(">hhhh", *fb) + struct.pack(">5h", *font.thresholds)
    info_at = place(info)
    entries = []
    range_records = []
    for r in ranges:
        block = bytearray()
        base = len(entries)
        for c in r:
            entries.append(len(block) // 2)
            block.extend(blobs[c])
        data_at = place(bytes(block))
        range_records.append(struct.pack(">HHHHI", r[0], r[-1], base, 0, data_at))
    offsets_at = place(b"".join(struct.pack(">H", e) for e in entries))
    ranges_at = place(b"".join(range_records))
    coarse = []
    for m in range(coarse_count):
        lo = m << shift
        idx = next((i for i, r in enumerate(ranges) if r[-1] >= lo), max(len(ranges) - 1, 0))
        coarse.append(idx)
    coarse_at = place(b"".join(struct.pack(">H", i) for i in coarse))
    struct.pack_into(">I", out, 24, ranges_at)
    struct.pack_into(">H", out, 28, len(ranges))
    struct.pack_into(">I", out, 32, offsets_at)
    struct.pack_into(">I", out, 36, gryp)
    struct.pack_into(">I", out, 40, info_at)
    struct.pack_into(">I", out, 44, coarse_at)
    out[48] = coarse_count
    out[49] = shift
    return bytes(out)


def _font_box(font):
    boxes = [_box(g) for g in font.glyphs.values() if g.composite is None]
    if not boxes:
        return 0, 0, 0, 0
    return (min(b[0] for b in boxes), max(b[1] for b in boxes), min(b[2] for b in boxes), max(b[3] for b in boxes))


# ---- independent decoder -------------------------------------------------------

class _Reader:
    def __init__(self, data, pos, nibbles):
        self.data, self.pos, self.nibbles, self.phase = data, pos, nibbles, 0

    def nib(self):
        b = self.data[self.pos]
        if self.phase == 0:
            self.phase = 1
            return b >> 4
        self.phase = 0
        self.pos += 1
        return b & 15

    def byte(self):
        if self.nibbles:
            return self.nib() << 4 | self.nib()
        b = self.data[self.pos]
        self.pos += 1
        return b

    def operand(self):
        if not self.nibbles:
            b = self.byte()
            if b <= 239:
                return b - 120
            if b <= 252:
                return b * 256 + self.byte() - 63104
            if b <= 254:
                return b * 65536 + self.byte() * 256 + self.byte() - 16646144
            return struct.unpack(">I", bytes(self.byte() for _ in range(4)))[0]
        q0 = self.nib()
        if q0 <= 10:
            return q0 - 5
        q1 = self.nib()
        if q0 <= 14:
            v = q0 * 16 + q1
            return v - 213 if v < 208 else v - 202
        q2 = self.nib()
        if q1 <= 11:
            v = 3840 + q1 * 16 + q2
            return v - 3973 if v < 3936 else v - 3898
        q3 = self.nib()
        if q1 <= 14:
            v = 61440 + q1 * 256 + q2 * 16 + q3
            return v - 65029 if v < 64896 else v - 64762
        q4 = self.nib()
        if q2 <= 14:
            v = 1044480 + q2 * 256 + q3 * 16 + q4
            return v - 1046917 if v < 1046400 else v - 1045882
        v = q3 << 4 | q4
        for _ in range(6):
            v = v << 4 | self.nib()
        return v


def _s12(v):
    return v - 0x1000 if v & 0x800 else v


def _find(data, code):
    u16 = lambda o: struct.unpack_from(">H", data, o)[0]
    u32 = lambda o: struct.unpack_from(">I", data, o)[0]
    nranges, ranges, offsets = u16(28), u32(24), u32(32)
    for r in range(nranges):
        first, last, base, _, block = struct.unpack_from(">HHHHI", data, ranges + 12 * r)
        if first <= code <= last:
            e = u16(offsets + 2 * ((base + code - first) & 0xFFFF))
            return None if e == 0xFFFF else block + 2 * e
    return None


def decode(data):
    """Every glyph of a .rom as {code: [(colour, [[(x, y, kind), ...], ...]), ...]} in design units."""
    if data[0:4] != b"TVF1":
        raise ValueError("not an outline data file")
    version = data[4]
    u16 = lambda o: struct.unpack_from(">H", data, o)[0]
    u32 = lambda o: struct.unpack_from(">I", data, o)[0]
    codes = []
    for r in range(u16(28)):
        first, last = struct.unpack_from(">HH", data, u32(24) + 12 * r)
        codes.extend(range(first, last + 1))
    result = {}
    for code in codes:
        gh = _find(data, code)
        if gh is None:
            continue
        ox = oy = 0
        depth = 0
        while data[gh] & 0x80:
            w = data[gh]
            p = gh + 1 + (1 if w & 4 else 0) + (2 if w & 8 else 0)
            target = code
            if w & 0x40:
                target = u16(p)
                p += 2
            if w & 0x20:
                dx, dy = struct.unpack_from(">hh", data, p)
                ox, oy = ox + dx, oy + dy
            gh = _find(data, target)
            depth += 1
            if gh is None or depth > 3:
                break
        if gh is None or depth > 3:
            continue
        w = data[gh]
        p = gh + 1 + (1 if w & 4 else 0)
        if w & 0x20:
            p += 1
        if w & 0x10:
            p += 1
        if w & 0x40:
            box = struct.unpack_from(">hhhh", data, p)
            p += 8
        else:
            b = data[p:p + 6]
            box = (_s12(b[0] << 4 | b[1] >> 4), _s12((b[1] & 15) << 8 | b[2]),
                   _s12(b[3] << 4 | b[4] >> 4), _s12((b[4] & 15) << 8 | b[5]))
            p += 6
        p += (2 if w & 1 else 0) + (2 if w & 2 else 0) + (4 if w & 8 else 0)
        word = u16(p)
        cmd = _Reader(data, p + 2, version >= 4)
        opd = _Reader(data, gh + (word & 0x3FFF), (word & 0xC000) == 0x4000)
        x, y = box[0] + ox, box[2] + oy
        layers = [[None, []]]
        contour = None
        while True:
            if version >= 4:
                c = cmd.nib()
                if c >= 13:
                    c = c * 16 + cmd.nib()
                    if c >= 240:
                        c = c * 16 + cmd.nib()
                name = {0x0: "end", 0x1: "move", 0xDB: "vmove", 0xDC: "hmove", 0xF27: "line", 0x2: "vline",
                        0x3: "hline", 0xDA: "curve", 0xF0A: "xstem", 0xF0B: "ystem", 0xF16: "g", 0xF17: "g",
                        0xF18: "g", 0xF28: "layer", 0xF29: "colour", 0xF20: "g"}.get(c)
            else:
                c = cmd.byte()
                name = {0x01: "end", 0x03: "move", 0x04: "vmove", 0x05: "hmove", 0x06: "line", 0x07: "vline",
                        0x08: "hline", 0x09: "curve", 0x51: "xstem", 0x52: "ystem", 0x63: "g", 0x64: "g",
                        0x65: "g", 0x5F: "g"}.get(c)
            if name is None:
                raise ValueError("glyph %d: command %x" % (code, c))
            if name == "end":
                break
            if name in ("move", "vmove", "hmove"):
                dx = opd.operand() if name != "vmove" else 0
                dy = opd.operand() if name != "hmove" else 0
                x, y = x + dx, y + dy
                contour = [(x, y, "M")]
                layers[-1][1].append(contour)
            elif name in ("line", "vline", "hline"):
                dx = opd.operand() if name != "vline" else 0
                dy = opd.operand() if name != "hline" else 0
                x, y = x + dx, y + dy
                contour.append((x, y, "L"))
            elif name == "curve":
                v = [opd.operand() for _ in range(6)]
                for i, kind in enumerate(("c", "c", "C")):
                    x, y = x + v[2 * i], y + v[2 * i + 1]
                    contour.append((x, y, kind))
            elif name in ("xstem", "ystem"):
                opd.operand()
                opd.operand()
            elif name == "layer":
                layers.append([None, []])
            elif name == "colour":
                layers[-1][0] = opd.operand()
        result[code] = [tuple(l) for l in layers]
    return result


def emit(font, path, check=False):
    """Writes the font's .rom bytes to path, or with check compares them with the file
    there. Returns the problems found: pictures that do not decode to their number of
    contours, and a committed file that differs from the font."""
    import os

    data = font.encode()
    decoded = decode(data)
    name = os.path.basename(path)
    bad = []
    for code, glyph in font.glyphs.items():
        if glyph.composite is None and (code not in decoded or
                                        len(decoded[code][0][1]) != len(glyph.layers[0].contours)):
            bad.append("%s: picture %d does not decode" % (name, code))
    return bad + store(path, data, check)


def store(path, data, check=False, name=None):
    """Writes data to path, or with check compares it with the file there; the problems
    found (a committed file that differs from what the generator makes), naming the file
    by name or else by its base name."""
    import os

    if check:
        if not os.path.exists(path) or open(path, "rb").read() != data:
            return ["differs from the generator: " + (name or os.path.basename(path))]
        return []
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    return []


def run(fonts, argv, bundle, problems=()):
    """The command line of a generator of .rom files: writes each font of fonts (file name
    to font) into bundle, or into the folder after --out; with --check compares them with
    the files there instead. Prints the problems, the given ones first, and returns the exit
    status."""
    import os

    check = "--check" in argv
    out = argv[argv.index("--out") + 1] if "--out" in argv else bundle
    bad = list(problems)
    for name, font in fonts.items():
        bad += emit(font, os.path.join(out, name), check)
    for b in bad:
        print(b)
    return 1 if bad else 0


# ---- OpenType twin -------------------------------------------------------------

def _write_otf(font, path):
    from fontTools.fontBuilder import FontBuilder
    from fontTools.pens.t2CharStringPen import T2CharStringPen

    def resolve(glyph, depth=0):
        if glyph.composite is None:
            return glyph, 0, 0
        code, dx, dy = glyph.composite
        target, tx, ty = resolve(font.glyphs[code], depth + 1)
        return target, tx + dx, ty + dy

    names = [".notdef"] + ["g%d" % c for c in sorted(font.glyphs)]
    charstrings = {}
    metrics = {".notdef": (EM, 0)}
    empty = T2CharStringPen(EM, None)
    charstrings[".notdef"] = empty.getCharString()
    for c in sorted(font.glyphs):
        glyph, ox, oy = resolve(font.glyphs[c])
        pen = T2CharStringPen(EM, None)
        for layer in glyph.layers:
            for contour in layer.contours:
                for seg in contour:
                    pts = [(seg[i] + ox, seg[i + 1] + oy) for i in range(1, len(seg), 2)]
                    if seg[0] == "M":
                        pen.moveTo(pts[0])
                    elif seg[0] == "L":
                        pen.lineTo(pts[0])
                    else:
                        pen.curveTo(*pts)
                pen.closePath()
        charstrings["g%d" % c] = pen.getCharString()
        metrics["g%d" % c] = (EM, 0)
    fb = FontBuilder(EM, isTTF=False)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({0xE000 + c: "g%d" % c for c in font.glyphs})
    fb.setupCFF("NuvexRomTwin", {"FullName": "NuvexRomTwin"}, charstrings, {})
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=BLUE_TOP, descent=-(EM - BLUE_TOP))
    fb.setupNameTable({"familyName": "NuvexRomTwin", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=BLUE_TOP, sTypoDescender=-(EM - BLUE_TOP), usWinAscent=BLUE_TOP,
                usWinDescent=EM - BLUE_TOP)
    fb.setupPost()
    # A fixed date, so that the same outlines give the same file.
    fb.updateHead(created=0x7C259DC0, modified=0x7C259DC0)
    fb.save(path)


def main(argv):
    if len(argv) == 2 and argv[0] == "decode":
        for code, layers in sorted(decode(open(argv[1], "rb").read()).items()):
            print(code, [(colour, len(contours)) for colour, contours in layers])
        return 0
    print(__doc__)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
