#!/usr/bin/python3
"""Writes the 29 clip-art outline data sets (206 to 234) and their English
catalogues with romtool.py. One manifest below drives both: each set takes the
pictographs of the Symbola font (fonts-symbola) found in its Unicode ranges,
one black layer a picture, fitted into the 1000-unit square; a few pictures
of the sets that have attribute bytes are two-tone (a black picture with a
white inner copy). Each set holds at least 10 pictures and every code its
attribute table names.

    en/Clipart<ID>.xml  one catalogue per set: items "QEK,IDNAME,code,title",
                        Type 1, Order 0 to 28 in manifest order

    make_clipart.py            write the files into the bundle folder
    make_clipart.py --check    exit 1 when a committed file differs
    make_clipart.py --out DIR  write them into another folder
"""
import os
import sys
import unicodedata
from xml.sax.saxutils import quoteattr, escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_clip import write_or_check  # noqa: E402
from romtool import Font, Glyph, Layer  # noqa: E402

SYMBOLA = "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf"
LEFT, RIGHT, BOTTOM, TOP = 0, 1000, -120, 880

R = lambda a, b: list(range(a, b + 1))  # noqa: E731

# (data id, file, ID name, catalogue title, minimum count, Unicode code points)
MANIFEST = [
    (206, "Ilarm267.rom", "DIRECTION", "Directions", 10, R(0x2190, 0x21FF)),
    (207, "Ilasm265.rom", "STAR", "General Shapes1", 10, R(0x2721, 0x274B) + [0x2605, 0x2606]),
    (208, "ILBUM271.rom", "BUILDING", "Vehicles and Buildings", 10, R(0x1F3E0, 0x1F3F0)),
    (209, "Ilhom243.rom", "HOSPITAL", "Hospital", 10, [0x2695, 0x2624, 0x1F489, 0x1F48A, 0x1F691, 0x1F3E5,
                                                       0x1F637, 0x2764, 0x1F48C, 0x1F4CB, 0x1F321, 0x2624]),
    (210, "Illam269.rom", "LABORATORY", "Laboratory", 10, R(0x1F700, 0x1F773)),
    (211, "ILOFM241.rom", "OFFICE", "Office", 17, R(0x1F4BC, 0x1F4DD)),
    (212, "ILSPM247.rom", "SPORTS", "Sports", 10, R(0x1F3BD, 0x1F3CA) + [0x26BD, 0x26BE]),
    (213, "Iltrm249.rom", "VEHICLE", "Travelling and Outdoors", 10, R(0x1F680, 0x1F6C5)),
    (214, "Ilvim273.rom", "VIDEO", "Videos", 10, R(0x1F4F7, 0x1F4FC) + [0x1F3A5, 0x1F3AC, 0x1F39E, 0x1F39F, 0x1F3A6]),
    (215, "Ilwem275.rom", "WEATHER", "Weather and Celestial Bodies", 10, R(0x2600, 0x2604) + R(0x1F300, 0x1F320)),
    (216, "Ilanm251.rom", "ANIMAL", "Animals", 64, R(0x1F400, 0x1F43F)),
    (217, "Ilbim253.rom", "BIRD", "Birds and Fishes", 17, [0x1F414, 0x1F423, 0x1F424, 0x1F425, 0x1F426, 0x1F427,
                                                           0x1F413, 0x1F41F, 0x1F420, 0x1F421, 0x1F42C, 0x1F433,
                                                           0x1F40B, 0x1F419, 0x1F41A, 0x1F422, 0x1F54A]),
    (218, "ILEVM245.rom", "EVENT", "Seasons and Holidays", 63, R(0x1F380, 0x1F3BE)),
    (219, "Ilfim255.rom", "FISH", "Fishes", 10, [0x1F41F, 0x1F420, 0x1F421, 0x1F42C, 0x1F433, 0x1F40B, 0x1F419,
                                                 0x1F41A, 0x1F980, 0x1F990, 0x1F991, 0x1F3A3]),
    (220, "ILFOM261.rom", "FOOD", "Food (Snacks and Specialty Foods)", 25,
     R(0x1F345, 0x1F37B)),
    (221, "Ilinm257.rom", "INSECT", "Insects", 10, [0x1F41B, 0x1F41C, 0x1F41D, 0x1F41E, 0x1F577, 0x1F578, 0x1F98B,
                                                    0x1F997, 0x1F40C, 0x1F982, 0x1F99F]),
    (222, "Ilplm259.rom", "PLANT", "Flowers", 31, R(0x1F330, 0x1F344)),
    (223, "Iltom263.rom", "TOOL", "Tools and Equipment", 10, [0x2692, 0x2694, 0x2699, 0x1F527, 0x1F528, 0x1F529,
                                                              0x1F52A, 0x26CF, 0x2702, 0x1F526, 0x1F50D, 0x1F511]),
    (224, "ILHUM279.rom", "HUMAN", "People", 25, R(0x1F464, 0x1F487)),
    (225, "ILSTM281.rom", "STORE", "Stores (Others)", 145, R(0x1F4A0, 0x1F53D)),
    (226, "Iltym277.rom", "TOY", "Toys", 10, R(0x1F3A0, 0x1F3AF)),
    (227, "Yrpro296.rom", "PARTSKV310PC", "Template parts 1", 10, R(0x25A0, 0x25FF)),
    (228, "Yrsta297.rom", "PARTSKV320", "Template parts 2", 10, R(0x2B12, 0x2B54)),
    (229, "Kkrem293.rom", "SIGN", "Signs1 (guidance markings)", 10, R(0x26A0, 0x26FF)),
    (230, "NX4_ADD.rom", "NX4_ADD", "General Shapes2", 10, R(0x2700, 0x271F)),
    (231, "NX4_KIGOU.rom", "NX4_KIGOU", "Signs2 (other guidance markings)", 10, R(0x2620, 0x266F)),
    (232, "NX4_KIGOU2.rom", "NX4_KIGOU2", "Signs3 (prohibitive)", 10, R(0x1F6AB, 0x1F6C5) + [0x26D4]),
    (233, "Electrical.rom", "ELECTRICAL", "Electrical / Electronic", 10, R(0x23FB, 0x23FE) +
     [0x1F4A1, 0x1F50C, 0x1F50B, 0x1F4F1, 0x1F4F2, 0x1F4BB, 0x1F4BD, 0x1F4BE, 0x1F4BF, 0x1F4C0, 0x26A1]),
    (234, "AudioVisual.rom", "AUDIOVISUAL", "Audio Visual", 10, R(0x1F3B5, 0x1F3BC) + R(0x1F4FB, 0x1F4FF) +
     R(0x1F507, 0x1F50A)),
]
# Fillers for sets whose ranges hold fewer pictographs than they need.
SPARE = R(0x1F300, 0x1F5FF)
# Codes drawn two-tone, in sets with attribute bytes.
TWO_TONE = {216: [1, 2, 3], 218: [2, 3], 211: [1, 2]}


class _OutlinePen:
    """Collects a glyph's contours as romtool segments; quadratic pieces become cubics."""

    def __init__(self, glyphset):
        from fontTools.pens.basePen import BasePen

        outer = self

        class Pen(BasePen):
            def _moveTo(self, p):
                outer.contours.append([("M", p[0], p[1])])

            def _lineTo(self, p):
                outer.contours[-1].append(("L", p[0], p[1]))

            def _curveToOne(self, a, b, c):
                outer.contours[-1].append(("C", a[0], a[1], b[0], b[1], c[0], c[1]))

            def _qCurveToOne(self, a, b):
                p0 = self._getCurrentPoint()
                c1 = (p0[0] + 2 * (a[0] - p0[0]) / 3, p0[1] + 2 * (a[1] - p0[1]) / 3)
                c2 = (b[0] + 2 * (a[0] - b[0]) / 3, b[1] + 2 * (a[1] - b[1]) / 3)
                self._curveToOne(c1, c2, b)

            def _closePath(self):
                pass

        self.contours = []
        self.pen = Pen(glyphset)


def _fit(contours):
    xs = [s[i] for c in contours for s in c for i in range(1, len(s), 2)]
    ys = [s[i] for c in contours for s in c for i in range(2, len(s), 2)]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    k = 1000.0 / max(x1 - x0, y1 - y0)
    ox = LEFT + (1000 - (x1 - x0) * k) / 2 - x0 * k
    oy = BOTTOM + (1000 - (y1 - y0) * k) / 2 - y0 * k
    out = []
    for c in contours:
        seg = [(s[0],) + tuple(round(v * k + (ox if i % 2 == 0 else oy)) for i, v in enumerate(s[1:])) for s in c]
        if len(seg) > 1 and seg[-1][-2:] == seg[0][1:]:
            seg.pop()
        if len(seg) >= 3:
            out.append(seg)
    return out


def _shrink(contours, f):
    cx, cy = (LEFT + RIGHT) / 2, (BOTTOM + TOP) / 2
    return [[(s[0],) + tuple(round((v - (cx if i % 2 == 0 else cy)) * f + (cx if i % 2 == 0 else cy))
                            for i, v in enumerate(s[1:])) for s in c] for c in contours]


def _pictures(font, cmap, glyphset, points, need):
    seen, out = set(), []
    for cp in points + SPARE:
        if len(out) >= max(need, len([p for p in points if p in cmap])) and cp not in points:
            break
        if cp in seen or cp not in cmap:
            continue
        seen.add(cp)
        pen = _OutlinePen(glyphset)
        glyphset[cmap[cp]].draw(pen.pen)
        if not pen.contours:
            continue
        contours = _fit(pen.contours)
        if contours:
            try:
                title = unicodedata.name(chr(cp)).title()
            except ValueError:
                title = "U+%04X" % cp
            out.append((title, contours))
    return out


def build():
    from fontTools.ttLib import TTFont

    tt = TTFont(SYMBOLA)
    cmap = tt.getBestCmap()
    glyphset = tt.getGlyphSet()
    fonts, catalogues = {}, {}
    for order, (data_id, name, id_name, title, need, points) in enumerate(MANIFEST):
        pictures = _pictures(tt, cmap, glyphset, points, need)
        if len(pictures) < need:
            raise SystemExit("%s: only %d pictures" % (name, len(pictures)))
        font = Font(version=4, operands="nibble")
        items = []
        for code, (picture_title, contours) in enumerate(pictures, 1):
            if code in TWO_TONE.get(data_id, []):
                font.add(Glyph(code, layers=[Layer(contours, 0x000000), Layer(_shrink(contours, 0.55), 0xFFFFFF)]))
            else:
                font.add(Glyph(code, contours=contours))
            items.append("QEK,%s,%d,%s" % (id_name, code, picture_title.replace(",", " ")))
        fonts[name] = font.encode()
        xml = ('<?xml version="1.0" encoding="UTF-8"?>\n<ClipArtFile><BaseData name="Title">%s</BaseData>'
               '<BaseData name="Type">1</BaseData><BaseData name="Order">%d</BaseData><List name="FileList">'
               % (escape(title), order))
        xml += "".join("<FilePath name=%s/>" % quoteattr(i) for i in items)
        xml += "</List></ClipArtFile>\n"
        catalogues["en/ClipCatalogue%d.xml" % data_id] = xml.encode("utf-8")
    return fonts, catalogues


def main(argv):
    fonts, catalogues = build()
    bad = write_or_check({**fonts, **catalogues}, argv)
    for b in bad:
        print(b)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
