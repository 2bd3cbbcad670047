#!/usr/bin/python3
"""Checks BMP files written by the toolbox tests against Pillow. Each line of
the manifest is "<op> <source> <result>": transpose90 / transpose180 /
transpose270 (the result must equal the source turned that way, as Pillow's
rotation by that many degrees counter-clockwise), or rgb (the result must
equal Pillow's convert('RGB') of the source). Prints every mismatch."""
import sys

import numpy as np
from PIL import Image

TURNS = {"transpose90": Image.Transpose.ROTATE_90,
         "transpose180": Image.Transpose.ROTATE_180,
         "transpose270": Image.Transpose.ROTATE_270}

bad = 0
for line in open(sys.argv[1]):
    op, src, res = line.split()
    a = Image.open(src).convert("RGB")
    b = np.asarray(Image.open(res).convert("RGB"))
    if op in TURNS:
        a = a.transpose(TURNS[op])
    a = np.asarray(a)
    if a.shape != b.shape or not np.array_equal(a, b):
        bad += 1
        print(f"{op} {src}: shapes {a.shape} {b.shape}, {int((a != b).sum()) if a.shape == b.shape else '-'} differ")
sys.exit(1 if bad else 0)
