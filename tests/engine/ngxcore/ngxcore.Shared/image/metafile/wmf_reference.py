#!/usr/bin/python3
"""Renders a metafile with wmf2svg and rsvg-convert and reports the
intersection over union of its ink (pixels not white) with our rendering.
Usage: wmf_reference.py <file.wmf> <ours.png> <minimum IoU>. wmf2svg leaves
an image's link namespace undeclared; it is added before rendering."""
import subprocess
import sys

import numpy as np
from PIL import Image

wmf, ours, minimum = sys.argv[1], sys.argv[2], float(sys.argv[3])
svg = wmf + ".svg"
subprocess.run(["wmf2svg", "--inline", "-o", svg, wmf], check=True, capture_output=True, timeout=30)
text = open(svg, "rb").read()
if b"xmlns:xlink" not in text:
    text = text.replace(b"<svg ", b'<svg xmlns:xlink="http://www.w3.org/1999/xlink" ', 1)
open(svg, "wb").write(text)
mine = Image.open(ours).convert("RGB")
ref_png = wmf + ".ref.png"
subprocess.run(["rsvg-convert", "-b", "white", "-w", str(mine.width), "-h", str(mine.height), svg, "-o", ref_png],
               check=True, capture_output=True, timeout=30)
ref = np.asarray(Image.open(ref_png).convert("RGB")).astype(int)
got = np.asarray(mine).astype(int)
ink_ref = (ref < 200).any(axis=2)
ink_got = (got < 200).any(axis=2)
union = (ink_ref | ink_got).sum()
iou = (ink_ref & ink_got).sum() / union if union else 1.0
print(f"{wmf}: IoU {iou:.4f}")
sys.exit(0 if iou >= minimum else 1)
