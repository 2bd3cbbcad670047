#!/usr/bin/env python3
"""Writes the printer descriptions and the two registry files of nxd.bundle.

One description JSON per model, driverlist.json and printerlist.json all come
from the tables below, so that a medium has the same geometry in every model
that takes it and the registry always names the files that exist.

    python3 resources/nxd.bundle/tools/make_descriptions.py

rewrites the files next to this folder (or writes them into the folder given
as the argument). Lengths are tenths of a millimetre,
everything named *_dot or *res is in printer dots at the model's default
resolution.
"""

import json
import os
import sys

# The bundle folder, or the folder given as the only argument.
BUNDLE = sys.argv[1] if len(sys.argv) > 1 else \
    os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

MAKER = "Tavimo"

# Paper types (the "ntype" of a paper).
CONTINUOUS = 0x0A  # free length: the user chooses the label length
DIE_CUT = 0x0B     # fixed length: labels on a liner, cut by the medium
TUBE = 0x11        # heat-shrink tube: continuous, kept apart when fitting a width

# Paper ability bits ("dwpaperability01").
PAPER_FREE_LENGTH = 0x1  # continuous medium; lowers the minimum feed to its top margin
PAPER_ROUND = 0x8        # round print area


class Medium:
    """One medium as a printer of its series sees it.

    width, printable_width: 0.1 mm; width_dot, printable_dot, left_dot, top_dot:
    dots across and along; length values only for die-cut labels.
    """

    def __init__(self, mid, name_mm, name_inch, ntype, width, width_dot, printable_dot, printable_width,
                 left_dot, top_dot, length=0, length_dot=0, printable_length_dot=0, printable_length=0,
                 round_=False, width_inch=None, length_inch=""):
        self.mid = mid
        self.name_mm = name_mm
        self.name_inch = name_inch
        self.ntype = ntype
        self.width = width
        self.width_dot = width_dot
        self.printable_dot = printable_dot
        self.printable_width = printable_width
        self.left_dot = left_dot
        self.top_dot = top_dot
        self.length = length
        self.length_dot = length_dot
        self.printable_length_dot = printable_length_dot
        self.printable_length = printable_length
        self.round = round_
        self.width_inch = width_inch if width_inch is not None else name_inch
        self.length_inch = length_inch

    @property
    def fixed_length(self):
        return self.ntype == DIE_CUT


def tape(mid, mm, inch, width, wd, pd, pw, left, top, ntype=CONTINUOUS):
    return Medium(mid, mm, inch, ntype, width, wd, pd, pw, left, top)


def inches(mm10):
    return f'{mm10 / 254:.2f}"'


def label(mid, mm, inch, width, length, wd, ld, pd, pld, left, top, pw, pl, round_=False):
    # The width and length texts come from the sizes: some display names give
    # the two in the other order.
    w_inch, l_inch = inches(width), inches(length)
    return Medium(mid, mm, inch, DIE_CUT, width, wd, pd, pw, left, top, length, ld, pld, pl, round_,
                  w_inch, l_inch)


# ---------------------------------------------------------------------------
# Tape printers, 180 dpi, 128-pin head (3.5 mm to 24 mm tapes, heat-shrink
# tubes to 23.6 mm).
NX180 = [
    tape(263, "3.5mm", '0.13"', 34, 24, 24, 34, 0, 14),
    tape(257, "6mm", '0.23"', 59, 42, 32, 45, 5, 14),
    tape(258, "9mm", '0.35"', 90, 64, 50, 71, 7, 14),
    tape(259, "12mm", '0.47"', 119, 84, 70, 99, 7, 14),
    tape(260, "18mm", '0.70"', 181, 128, 112, 158, 8, 14),
    tape(261, "24mm", '0.94"', 240, 170, 128, 181, 21, 14),
    tape(415, "HS 5.8mm", 'HS 0.23"', 56, 40, 28, 39, 6, 14, TUBE),
    tape(416, "HS 8.8mm", 'HS 0.34"', 87, 62, 48, 68, 7, 14, TUBE),
    tape(417, "HS 11.7mm", 'HS 0.46"', 116, 82, 66, 93, 8, 14, TUBE),
    tape(418, "HS 17.7mm", 'HS 0.69"', 178, 126, 106, 149, 10, 14, TUBE),
    tape(419, "HS 23.6mm", 'HS 0.93"', 237, 168, 128, 181, 20, 14, TUBE),
]

# The small 180-dpi model: tapes up to 12 mm, with narrower print on 3.5 mm
# and 12 mm.
NX180_SMALL = [
    tape(263, "3.5mm", '0.13"', 34, 24, 18, 34, 4, 14),
    tape(257, "6mm", '0.23"', 59, 42, 32, 45, 5, 14),
    tape(258, "9mm", '0.35"', 90, 64, 50, 71, 7, 14),
    tape(259, "12mm", '0.47"', 119, 84, 64, 99, 11, 14),
]

# Tape printers, 360 dpi, 560-pin head (tapes to 36 mm, tubes, flag labels).
NX360 = [
    tape(263, "3.5mm", '0.13"', 34, 48, 48, 34, 0, 14),
    tape(257, "6mm", '0.23"', 59, 84, 64, 45, 10, 14),
    tape(258, "9mm", '0.35"', 90, 128, 106, 75, 11, 14),
    tape(259, "12mm", '0.47"', 120, 170, 150, 106, 10, 14),
    tape(260, "18mm", '0.70"', 181, 256, 234, 165, 11, 14),
    tape(261, "24mm", '0.94"', 240, 340, 320, 226, 10, 14),
    tape(262, "36mm", '1.4"', 361, 512, 454, 320, 29, 14),
    tape(415, "HS 5.8mm", 'HS 0.23"', 56, 80, 56, 40, 12, 28, TUBE),
    tape(416, "HS 8.8mm", 'HS 0.34"', 87, 124, 96, 68, 14, 28, TUBE),
    tape(417, "HS 11.7mm", 'HS 0.46"', 116, 164, 132, 93, 16, 28, TUBE),
    tape(418, "HS 17.7mm", 'HS 0.69"', 178, 252, 212, 150, 20, 28, TUBE),
    tape(419, "HS 23.6mm", 'HS 0.93"', 237, 336, 256, 181, 40, 28, TUBE),
    label(447, "FL 21mm x 45mm", 'FL 0.82" x 1.77"', 210, 450, 298, 638, 254, 496, 22, 70, 180, 350),
]

# Label-roll printers, 300 dpi. Geometry shared by both head widths.
HV_ROLLS = {
    m.mid: m
    for m in [
        label(269, "17mm x 54mm", '0.66" x 2.1"', 170, 539, 201, 636, 165, 566, 18, 35, 140, 479),
        label(270, "17mm x 87mm", '0.66" x 3.4"', 170, 869, 201, 1026, 165, 956, 18, 35, 140, 809),
        label(370, "23mm x 23mm", '0.9" x 0.9"', 230, 230, 272, 272, 236, 202, 18, 35, 200, 171),
        label(358, "29mm x 42mm", '1.1" x 1.6"', 290, 419, 342, 495, 306, 425, 18, 35, 259, 360),
        label(271, "29mm x 90mm", '1.1" x 3.5"', 290, 898, 342, 1061, 306, 991, 18, 35, 259, 839),
        label(272, "38mm x 90mm", '1.4" x 3.5"', 380, 898, 449, 1061, 413, 991, 18, 35, 350, 839),
        label(367, "39mm x 48mm", '1.5" x 1.8"', 390, 478, 461, 565, 425, 495, 18, 35, 360, 419),
        label(374, "52mm x 29mm", '2" x 1.1"', 520, 289, 614, 341, 578, 271, 18, 35, 489, 229),
        label(382, "54mm x 29mm", '2.1" x 1.1"', 540, 289, 638, 341, 602, 271, 18, 35, 510, 229),
        label(383, "60mm x 86mm", '2.3" x 3.4"', 600, 868, 708, 1024, 672, 954, 18, 35, 569, 808),
        label(274, "62mm x 29mm", '1.1" x 2.4"', 620, 289, 732, 341, 696, 271, 18, 35, 589, 229),
        label(275, "62mm x 100mm", '2.4" x 3.9"', 620, 998, 732, 1179, 696, 1109, 18, 35, 589, 939),
        label(365, "102mm x 51mm", '1.9" x 4"', 1016, 505, 1200, 596, 1164, 526, 18, 36, 986, 445),
        label(366, "102mm x 152mm", '4" x 6"', 1016, 1528, 1200, 1804, 1164, 1660, 18, 72, 986, 1406),
        label(385, "103mm x 164mm", '4.07" x 6.4"', 1036, 1643, 1224, 1941, 1200, 1822, 12, 59, 1016, 1543),
        label(362, "12mm Dia", '0.47" Dia', 120, 120, 142, 142, 94, 94, 24, 24, 80, 80, round_=True),
        label(363, "24mm Dia", '0.94" Dia', 240, 240, 284, 284, 236, 236, 24, 24, 200, 200, round_=True),
        label(273, "58mm Dia", '2.2" Dia', 583, 583, 688, 688, 618, 618, 35, 35, 523, 523, round_=True),
        tape(257, "12mm", '0.47"', 120, 142, 106, 90, 18, 35),
        tape(258, "29mm", '1.1"', 290, 342, 306, 259, 18, 35),
        tape(264, "38mm", '1.4"', 380, 449, 413, 350, 18, 35),
        tape(262, "50mm", '1.9"', 500, 590, 554, 469, 18, 35),
        tape(261, "54mm", '2.1"', 538, 636, 590, 500, 23, 35),
        tape(259, "62mm", '2.4"', 620, 732, 696, 589, 18, 35),
        tape(260, "102mm", '4"', 1016, 1200, 1164, 986, 18, 35),
        tape(265, "103mm", '4.07"', 1036, 1224, 1200, 1016, 12, 35),
    ]
}

HV_LIST = [HV_ROLLS[i] for i in (269, 270, 370, 358, 271, 272, 367, 374, 382, 383, 274, 275,
                                  257, 258, 264, 262, 261, 259)]
HV2000_LIST = [HV_ROLLS[i] for i in (269, 270, 370, 358, 271, 272, 367, 374, 383, 274, 275, 365, 366,
                                      385, 257, 258, 264, 262, 261, 259, 260, 265, 362, 363, 273)]


def dots(mm10, dpi):
    return int(dpi * mm10 / 254 + 0.5)


# Full-colour tape printer, 300 dpi, 600-pin head, printing edge to edge.
def xu_tape(mid, mm, inch, width):
    wd = dots(width, 300)
    return tape(mid, mm, inch, width, wd, wd, width, 0, 0)


XU_LIST = [
    xu_tape(262, "9mm", '3/8"', 90),
    xu_tape(263, "12mm", '1/2"', 120),
    xu_tape(264, "19mm", '3/4"', 190),
    xu_tape(265, "25mm", '1"', 250),
    xu_tape(266, "50mm", '~2"(1.97")', 500),
]

# Split media: the whole tape is the sheet, printed as 2 to 4 labels side by
# side. Ids by series: {base id: (x2, x3, x4)}.
SPLIT_IDS = {
    "NX": {259: (279, 285, 291), 260: (280, 286, 292), 261: (281, 287, 293), 262: (282, 288, 294)},
    "HV": {257: (277, 283, 289), 258: (278, 284, 290), 259: (279, 285, 291), 260: (280, 286, 292),
           261: (281, 287, 293), 262: (282, 288, 294), 264: (296, 300, 304), 265: (297, 301, 305)},
    "XU": {},
}


# ---------------------------------------------------------------------------
# The driver's ability words ("f1", "f2"), as the printer object reads them.
# Every model keeps the base device abilities (barcodes, automatic length).
F1_MARGIN_FEED = 0x00100000   # with F1_SERIES_RULES: margin changes move the feed margin
F1_FIT_PAPER = 0x00800000     # a width or length change picks the paper that fits
F1_TWO_COLOUR = 0x01000000    # prints red and black on two-colour rolls
F1_SERIES_RULES = 0x10000000  # media kind and margin rules by series
F2_MONO_COLOURS = 0x00000010  # the printer supplies tape and ink colours

F1_COMMON = F1_MARGIN_FEED | F1_FIT_PAPER | F1_SERIES_RULES


class Family:
    def __init__(self, series, dpi, pins, papers, resolutions, f1, f2, feed_min, feed_precut,
                 default_paper, margin, min_length=254, max_length=10000):
        self.series = series
        self.dpi = dpi
        self.pins = pins
        self.papers = papers
        self.resolutions = resolutions
        self.f1 = f1
        self.f2 = f2
        self.feed_min = feed_min
        self.feed_precut = feed_precut
        self.default_paper = default_paper
        self.margin = margin
        self.min_length = min_length
        self.max_length = max_length


# Tape printers cut about 25 mm ahead of the head: that is the feed before a
# pre-cut, and so the shortest label that leaves the printer whole.
NX_180 = Family("NX", 180, 128, NX180, [(180, 180), (180, 360)], F1_COMMON, F2_MONO_COLOURS,
                14, dots(250, 180), 261, 20)
NX_180_SMALL = Family("NX", 180, 128, NX180_SMALL, [(180, 180)], F1_COMMON, F2_MONO_COLOURS,
                      14, dots(250, 180), 259, 20)
NX_360 = Family("NX", 360, 560, NX360, [(360, 360), (360, 180), (360, 720)], F1_COMMON, F2_MONO_COLOURS,
                14, dots(250, 360), 262, 20)
HV_STD = Family("HV", 300, 720, HV_LIST, [(300, 300), (300, 600)], F1_COMMON, 0, 35, 0, 275, 30)
HV_TWO = Family("HV", 300, 720, HV_LIST, [(300, 300), (300, 600)], F1_COMMON | F1_TWO_COLOUR, 0, 35, 0,
                275, 30)
HV_WIDE = Family("HV", 300, 1296, HV2000_LIST, [(300, 300), (300, 600)], F1_COMMON, 0, 35, 0, 385, 30)
XU_FULL = Family("XU", 300, 600, XU_LIST, [(300, 300)], F1_COMMON, 0, 0, 0, 266, 0)

# (printer id, model name without the maker, family), in the order of the
# engine API's model table.
MODELS = [
    (0x4B34, "HV-310N", HV_STD),
    (0x4C34, "HV-420W", HV_STD),
    (0x4D34, "HV-440NW", HV_STD),
    (0x4E34, "HV-600", HV_TWO),
    (0x5034, "HV-620W", HV_TWO),
    (0x5134, "HV-640NWB", HV_TWO),
    (0x5234, "HV-2100", HV_WIDE),
    (0x5334, "HV-2120NWB", HV_WIDE),
    (0x5434, "HV-2140NWB", HV_WIDE),
    (0x6130, "NX-R250W", NX_180),
    (0x6230, "NX-S140W", NX_180),
    (0x6330, "NX-S180TKW", NX_360),
    (0x6430, "NX-S160W", NX_360),
    (0x6530, "NX-T410W", NX_360),
    (0x6730, "NX-R270W", NX_360),
    (0x6930, "NX-R290NW", NX_360),
    (0x6A30, "NX-R210BT", NX_180_SMALL),
    (0x6B30, "NX-R230BT", NX_180),
    (0x3542, "XU-300W", XU_FULL),
]

# The engine's default printer is the first registered one; it is the model
# the engine API falls back to.
DEFAULT_MODEL = "NX-S140W"


def paper_object(m, family, split=1, split_id=None):
    pid = split_id if split_id else m.mid
    suffix = f" x {split}" if split > 1 else ""
    head_left = (family.pins - m.printable_dot) // 2 if family.series == "XU" else None
    p = {
        "szpapername_mm": m.name_mm + suffix,
        "szpapername_inch": m.name_inch + suffix,
        "szpaperwidthstring_inch": m.width_inch,
        "szpaperlengthstring_inch": m.length_inch,
        "ntype": f"{m.ntype:02X}",
        "npapersize": pid,
        "npaperwidth": m.width,
        "nimageareawidth": m.printable_width,
        "npaperwidthres": m.width_dot,
        "nimageareawidthres": m.printable_dot,
        "nphysicaloffsetx": m.left_dot,
        "nphysicaloffsety": m.top_dot,
    }
    if m.fixed_length:
        p.update({
            "npaperlength": m.length,
            "nimagearealength": m.printable_length,
            "npaperlengthres": m.length_dot,
            "nimagearealengthres": m.printable_length_dot,
        })
    else:
        p.update({"nminlength": family.min_length, "nmaxlength": family.max_length})
    # Head pins left and right of the printable area: labels run against the
    # head's right end on the label-roll printers, tapes sit in the middle.
    left, right = head_blanks(m, family, head_left)
    p["wpinoffsetleft"] = left
    p["wpinoffsetright"] = right
    ability = 0
    if not m.fixed_length:
        ability |= PAPER_FREE_LENGTH
    if m.round:
        ability |= PAPER_ROUND
    p["dwpaperability01"] = f"{ability:08X}"
    p["dwpaperability02"] = "00000000"
    if split > 1:
        p["wsplit"] = split - 1
        p["ncompatiblepapersizes"] = f"{m.mid},0,0,0"
    p["byrollwidmm"] = (m.width + 5) // 10
    return p


# Blank pins beside the printable area, as each head places its media.
HV_BLANKS = {
    269: (555, 0), 270: (555, 0), 370: (442, 42), 358: (408, 6), 271: (408, 6), 272: (295, 12),
    367: (289, 6), 374: (142, 0), 382: (59, 59), 383: (24, 24), 274: (12, 12), 275: (12, 12),
    257: (585, 29), 258: (408, 6), 264: (295, 12), 262: (154, 12), 261: (130, 0), 259: (12, 12),
}
HV2000_BLANKS = {
    269: (1087, 44), 270: (1087, 44), 370: (975, 85), 358: (939, 50), 271: (940, 50), 272: (827, 56),
    367: (821, 50), 374: (674, 44), 383: (556, 68), 274: (544, 56), 275: (544, 56), 365: (76, 56),
    366: (76, 56), 385: (58, 38), 257: (1116, 74), 258: (940, 50), 264: (827, 56), 262: (686, 56),
    261: (662, 44), 259: (544, 56), 260: (76, 56), 265: (58, 38), 362: (1046, 156), 363: (975, 85),
    273: (584, 94),
}
NX180_BLANKS = {263: (52, 52), 257: (48, 48), 258: (39, 39), 259: (29, 29), 260: (8, 8), 261: (0, 0),
                415: (50, 50), 416: (40, 40), 417: (31, 31), 418: (11, 11), 419: (0, 0)}
NX180_SMALL_BLANKS = {263: (55, 55), 257: (48, 48), 258: (39, 39), 259: (32, 32)}
NX360_BLANKS = {263: (248, 264), 257: (240, 256), 258: (219, 235), 259: (197, 213), 260: (155, 171),
                261: (112, 128), 262: (45, 61), 415: (244, 260), 416: (224, 240), 417: (206, 222),
                418: (166, 182), 419: (144, 160), 447: (146, 160)}


def head_blanks(m, family, xu_left):
    if family.series == "XU":
        return xu_left, family.pins - m.printable_dot - xu_left
    table = {
        id(HV_STD): HV_BLANKS, id(HV_TWO): HV_BLANKS, id(HV_WIDE): HV2000_BLANKS,
        id(NX_180): NX180_BLANKS, id(NX_180_SMALL): NX180_SMALL_BLANKS, id(NX_360): NX360_BLANKS,
    }[id(family)]
    left, right = table[m.mid]
    if left + m.printable_dot + right > family.pins:
        raise SystemExit(f"medium {m.mid} does not fit the {family.pins}-pin head")
    return left, right


def description(printer_id, model, family):
    res = ",".join(f"{x},{y}" for x, y in family.resolutions)
    doc = {
        "Version": {"modelversion": "1.0.0.0"},
        "Model": {
            "byseriescode": f"{printer_id & 0xFF:02X}",
            "bymodelcode": f"{printer_id >> 8:02X}",
            "dmdevicename": f"{MAKER} {model}",
            "dwdeviceability01": "00000000",
            "dwdeviceability02": "00000000",
            "dwheadpinnum": family.pins,
            "wmincopies": 1,
            "wmaxcopies": 999,
            "wmincuteverynum": 1,
            "wmaxcuteverynum": 99,
            "ndefaultpapersize": family.default_paper,
            "ndefaultpaperlength": 1000,
            "ndefaultpaperlengthres": dots(1000, family.dpi),
            "wresolutionnum": len(family.resolutions),
            "wresolutions": res,
            "ndefaultresolution": 0,
            "nnxpaperresolution": family.dpi,
            "ndefaultpapermargin": family.margin,
            "ndefaultpapermarginres": dots(family.margin, family.dpi),
            "ndefaultlandscape": 2 if family.series != "HV" else 1,
            "nminpaperlength": family.min_length,
            "nmaxpaperlength": family.max_length,
            "nminmargin": 0,
            "nmaxmargin": 500,
        },
    }
    slot = 0
    for m in family.papers:
        doc[f"Paper{slot:02d}"] = paper_object(m, family)
        slot += 1
    for m in family.papers:
        for n, sid in enumerate(SPLIT_IDS[family.series].get(m.mid, ()), start=2):
            doc[f"Paper{slot:02d}"] = paper_object(m, family, n, sid)
            slot += 1
    if slot > 99:
        raise SystemExit(f"{model}: more than 99 papers")
    if not any(m.mid == family.default_paper for m in family.papers):
        raise SystemExit(f"{model}: default paper {family.default_paper} is not one of its papers")
    return doc


def write_json(name, value):
    path = os.path.join(BUNDLE, name)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        json.dump(value, f, indent=2, ensure_ascii=False)
        f.write("\n")


def main():
    drivers, printers = [], []
    for printer_id, model, family in MODELS:
        file_name = f"{model}.json"
        write_json(file_name, description(printer_id, model, family))
        full = f"{MAKER} {model}"
        drivers.append({
            "name": full,
            "nxd_json": [file_name],
            "f1": family.f1,
            "f2": family.f2,
            "feed": {"min": family.feed_min, "precut_free": family.feed_precut},
        })
        printers.append({"printer_name": full, "driver_name": full, "libfile_name": "", "port_name": "USB"})
    first = f"{MAKER} {DEFAULT_MODEL}"
    printers.sort(key=lambda p: p["printer_name"] != first)
    write_json("driverlist.json", drivers)
    write_json("printerlist.json", printers)
    return 0


if __name__ == "__main__":
    sys.exit(main())
