#!/usr/bin/python3
"""Writes the symbol fonts of the symbol objects with fontTools, every glyph taken
from the Symbola font of Debian's fonts-symbola (free for any use):

    NXDingbats1-4.ttf   "NX Dingbats 1" ... "NX Dingbats 4" (151, 167, 103, 105 glyphs)
    NXSymbol1-2.ttf     "NX Symbol 1", "NX Symbol 2" (203 glyphs each)
    NXCompat*.ttf       "NX Compat Symbol", "NX Compat Webdings", "NX Compat Wingdings",
                        "NX Compat Wingdings 2", "NX Compat Wingdings 3": stand-ins that
                        FaceAliases.json enters for the five face names documents use

Each font holds the codes that the symbol galleries' index lists give (index i is
code 33 + i, and in the NX Dingbats fonts code 67 + i from index 94 on) in a
(3,0) symbol cmap at U+F000 + code, with code-page bit 31 and 1000 units per em.
The Symbol stand-in follows the Symbol encoding (Greek letters, mathematics,
arrows); the others fill their codes in order from blocks of pictographs.

    make_symbol_fonts.py            write the fonts into the bundle folder
    make_symbol_fonts.py --check    exit 1 when a committed font differs
    make_symbol_fonts.py --out DIR  write them into another folder
"""
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import symbolfont  # noqa: E402

SYMBOLA = "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf"
EM = 1000


def runs(text):
    out = []
    for part in text.split(","):
        a, _, b = part.strip().partition("-")
        out.extend(range(int(a), int(b or a) + 1))
    return out


NX_SYMBOL = runs("0-24, 28-35, 38-47, 52-93, 95-101, 107-120, 124-220")
SYMBOL = runs("0-62, 64-93, 127-221")

# (file, family, indices, Dingbats numbering, code point ranges that fill the codes in order)
FONTS = [
    ("NXDingbats1.ttf", "NX Dingbats 1", range(151), True, [(0x2701, 0x27BF), (0x2600, 0x26FF)]),
    ("NXDingbats2.ttf", "NX Dingbats 2", range(167), True, [(0x2600, 0x26FF), (0x2700, 0x27BF)]),
    ("NXDingbats3.ttf", "NX Dingbats 3", range(103), True, [(0x2190, 0x21FF), (0x27F0, 0x27FF), (0x2900, 0x297F)]),
    ("NXDingbats4.ttf", "NX Dingbats 4", range(105), True, [(0x25A0, 0x25FF), (0x2B00, 0x2BFF)]),
    ("NXSymbol1.ttf", "NX Symbol 1", NX_SYMBOL, False, [(0x1F300, 0x1F3FF), (0x1F400, 0x1F4FF)]),
    ("NXSymbol2.ttf", "NX Symbol 2", NX_SYMBOL, False, [(0x1F400, 0x1F5FF), (0x1F600, 0x1F6FF)]),
    ("NXCompatWebdings.ttf", "NX Compat Webdings", [i for i in range(223) if i != 94], False,
     [(0x1F500, 0x1F6FF), (0x1F300, 0x1F4FF)]),
    ("NXCompatWingdings.ttf", "NX Compat Wingdings", [i for i in range(223) if i != 94], False,
     [(0x1F4C0, 0x1F5FF), (0x2700, 0x27BF), (0x2600, 0x26FF)]),
    ("NXCompatWingdings2.ttf", "NX Compat Wingdings 2", [i for i in range(217) if i != 94], False,
     [(0x2460, 0x24FF), (0x25A0, 0x25FF), (0x2B00, 0x2BFF), (0x2600, 0x26FF)]),
    ("NXCompatWingdings3.ttf", "NX Compat Wingdings 3", [i for i in range(208) if i != 94], False,
     [(0x2190, 0x21FF), (0x2900, 0x297F), (0x2B00, 0x2BFF), (0x27F0, 0x27FF)]),
]

# The Symbol encoding for the codes the Symbol stand-in holds; codes not named here take
# the next unused pictograph.
_GREEK_UPPER = "ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ"
_GREEK_LOWER = "αβχδεφγηιϕκλμνοπθρστυϖωξψζ"
SYMBOL_ENCODING = {
    0x21: "!", 0x22: "∀", 0x23: "#", 0x24: "∃", 0x25: "%", 0x26: "&", 0x27: "∋", 0x28: "(", 0x29: ")",
    0x2A: "∗", 0x2B: "+", 0x2C: ",", 0x2D: "−", 0x2E: ".", 0x2F: "/", 0x3A: ":", 0x3B: ";", 0x3C: "<",
    0x3D: "=", 0x3E: ">", 0x3F: "?", 0x40: "≅", 0x5B: "[", 0x5C: "∴", 0x5D: "]", 0x5E: "⊥", 0x5F: "_",
    0x7B: "{", 0x7C: "|", 0x7D: "}", 0x7E: "∼", 0xA0: "€", 0xA1: "ϒ", 0xA2: "′", 0xA3: "≤", 0xA4: "⁄",
    0xA5: "∞", 0xA6: "ƒ", 0xA7: "♣", 0xA8: "♦", 0xA9: "♥", 0xAA: "♠", 0xAB: "↔", 0xAC: "←", 0xAD: "↑",
    0xAE: "→", 0xAF: "↓", 0xB0: "°", 0xB1: "±", 0xB2: "″", 0xB3: "≥", 0xB4: "×", 0xB5: "∝", 0xB6: "∂",
    0xB7: "•", 0xB8: "÷", 0xB9: "≠", 0xBA: "≡", 0xBB: "≈", 0xBC: "…", 0xBD: "⏐", 0xBE: "⎯", 0xBF: "↵",
    0xC0: "ℵ", 0xC1: "ℑ", 0xC2: "ℜ", 0xC3: "℘", 0xC4: "⊗", 0xC5: "⊕", 0xC6: "∅", 0xC7: "∩", 0xC8: "∪",
    0xC9: "⊃", 0xCA: "⊇", 0xCB: "⊄", 0xCC: "⊂", 0xCD: "⊆", 0xCE: "∈", 0xCF: "∉", 0xD0: "∠", 0xD1: "∇",
    0xD2: "®", 0xD3: "©", 0xD4: "™", 0xD5: "∏", 0xD6: "√", 0xD7: "⋅", 0xD8: "¬", 0xD9: "∧", 0xDA: "∨",
    0xDB: "⇔", 0xDC: "⇐", 0xDD: "⇑", 0xDE: "⇒", 0xDF: "⇓", 0xE0: "◊", 0xE1: "〈", 0xE2: "®", 0xE3: "©",
    0xE4: "™", 0xE5: "∑", 0xE6: "⎛", 0xE7: "⎜", 0xE8: "⎝", 0xE9: "⎡", 0xEA: "⎢", 0xEB: "⎣", 0xEC: "⎧",
    0xED: "⎨", 0xEE: "⎩", 0xEF: "⎪", 0xF1: "〉", 0xF2: "∫", 0xF3: "⌠", 0xF4: "⎮", 0xF5: "⌡", 0xF6: "⎞",
    0xF7: "⎟", 0xF8: "⎠", 0xF9: "⎤", 0xFA: "⎥", 0xFB: "⎦", 0xFC: "⎫", 0xFD: "⎬", 0xFE: "⎭",
}
for _i, _c in enumerate(_GREEK_UPPER):
    SYMBOL_ENCODING[0x41 + _i] = _c
for _i, _c in enumerate(_GREEK_LOWER):
    SYMBOL_ENCODING[0x61 + _i] = _c
for _d in range(10):
    SYMBOL_ENCODING[0x30 + _d] = str(_d)
SYMBOL_FILL = [(0x2200, 0x22FF), (0x2190, 0x21FF)]


class Source:
    def __init__(self):
        self.font = TTFont(SYMBOLA)
        self.cmap = self.font.getBestCmap()
        self.glyphs = self.font.getGlyphSet()
        self.scale = EM / self.font["head"].unitsPerEm

    def has_outline(self, cp):
        if cp not in self.cmap:
            return False
        pen = DecomposingRecordingPen(self.glyphs)
        self.glyphs[self.cmap[cp]].draw(pen)
        return any(op in ("lineTo", "qCurveTo", "curveTo") for op, _ in pen.value)

    def glyph(self, cp):
        name = self.cmap[cp]
        # Composite glyphs become plain outlines.
        recorded = DecomposingRecordingPen(self.glyphs)
        self.glyphs[name].draw(recorded)
        pen = TTGlyphPen(None)
        recorded.replay(TransformPen(pen, (self.scale, 0, 0, self.scale, 0, 0)))
        advance = round(self.font["hmtx"][name][0] * self.scale)
        return pen.glyph(), advance


def assign(source, codes, ranges, fixed=None):
    """{code: code point}: the fixed ones first, then the pictographs of the ranges in order."""
    out, used = {}, set()
    for code in codes:
        cp = ord(fixed[code]) if fixed and code in fixed else None
        if cp is not None and source.has_outline(cp):
            out[code] = cp
            used.add(cp)
    pool = (cp for a, b in ranges for cp in range(a, b + 1) if source.has_outline(cp))
    for code in codes:
        if code in out:
            continue
        for cp in pool:
            if cp not in used:
                out[code] = cp
                used.add(cp)
                break
        else:
            raise ValueError("not enough pictographs for code %d" % code)
    return out


def build(source, family, mapping):
    names = [".notdef"] + ["c%03d" % c for c in sorted(mapping)]
    glyphs = {".notdef": TTGlyphPen(None).glyph()}
    metrics = {".notdef": (EM // 2, 0)}
    for code, cp in sorted(mapping.items()):
        glyph, advance = source.glyph(cp)
        glyphs["c%03d" % code] = glyph
        metrics["c%03d" % code] = (advance, 0)
    fb = FontBuilder(EM, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupGlyf(glyphs)
    for name, (advance, _) in metrics.items():
        g = fb.font["glyf"][name]
        g.recalcBounds(fb.font["glyf"])
        metrics[name] = (advance, getattr(g, "xMin", 0))
    fb.setupHorizontalMetrics(metrics)
    return symbolfont.finish(fb, family, {c: "c%03d" % c for c in mapping}, 900, 250)


def outputs():
    source = Source()
    out = {}
    for file, family, indices, dingbats, ranges in FONTS:
        codes = [i + 67 if dingbats and i >= 94 else i + 33 for i in indices]
        out[file] = build(source, family, assign(source, codes, ranges))
    codes = [i + 33 for i in SYMBOL]
    out["NXCompatSymbol.ttf"] = build(source, "NX Compat Symbol", assign(source, codes, SYMBOL_FILL, SYMBOL_ENCODING))
    return out


if __name__ == "__main__":
    symbolfont.main(outputs)
