"""What the font generators of the fonts bundle share: the symbol cmap, the tables
that finish a font, and writing or checking the files."""
import io
import os
import sys

from fontTools.ttLib.tables._c_m_a_p import cmap_format_4

# Writing or checking a generated file is the data bundle's tool's.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "ngxdata.bundle", "tools"))
import romtool  # noqa: E402

BUNDLE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
# A fixed date, so that two runs give the same bytes.
FIXED_DATE = 0x7C259DC0


def finish(fb, family, glyph_of_code, ascent, descent, **os2):
    """Gives the font a (3,0) symbol cmap at U+F000 + code, its names, code-page bit 31
    and a fixed date, and returns its bytes."""
    cmap = {0xF000 + code: name for code, name in glyph_of_code.items()}
    fb.setupCharacterMap(cmap)
    symbol = cmap_format_4(4)
    symbol.platformID, symbol.platEncID, symbol.language = 3, 0, 0
    symbol.cmap = cmap
    fb.font["cmap"].tables = [symbol]
    fb.setupHorizontalHeader(ascent=ascent, descent=-descent)
    fb.setupNameTable({"familyName": family, "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=ascent, sTypoDescender=-descent, usWinAscent=ascent, usWinDescent=descent,
                ulCodePageRange1=1 << 31, usFirstCharIndex=min(cmap), usLastCharIndex=max(cmap), **os2)
    fb.setupPost()
    fb.updateHead(created=FIXED_DATE, modified=FIXED_DATE)
    buf = io.BytesIO()
    fb.save(buf)
    return buf.getvalue()


def run(outputs, argv):
    """The generators' command line: write the files of outputs() (a dict of name to
    bytes) into the bundle, or another folder with --out DIR; with --check exit 1 when
    a committed file differs."""
    out = argv[argv.index("--out") + 1] if "--out" in argv else BUNDLE
    bad = []
    for name, data in outputs().items():
        bad += romtool.store(os.path.join(out, name), data, "--check" in argv, name)
    for b in bad:
        print(b)
    return 1 if bad else 0


def main(outputs):
    sys.exit(run(outputs, sys.argv[1:]))
