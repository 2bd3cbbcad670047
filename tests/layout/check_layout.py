#!/usr/bin/env python3
"""Keeps the suite's layering honest: the engine and the SDK link no Qt and never
each other, and only the engine's platform back end includes the drawing, font and
image libraries. Usage: check_layout.py <source dir> <library dir>"""
import pathlib
import re
import subprocess
import sys

src = pathlib.Path(sys.argv[1])
libs = pathlib.Path(sys.argv[2])
problems = []


def needed(lib):
    out = subprocess.run(["readelf", "-d", str(lib)], capture_output=True, text=True, check=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)


for lib, other in (("libTVNGXWrapperMac.so", "libVandrel"), ("libVandrel.so", "libTVNGXWrapperMac")):
    path = libs / lib
    if not path.exists():
        problems.append(f"{lib} was not built")
        continue
    for n in needed(path):
        if n.startswith("libQt") or n.startswith(other):
            problems.append(f"{lib} links {n}")

include = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]', re.M)
platform_only = re.compile(r"^(cairo|fontconfig|png|pngconf|jpeglib|jerror|tiffio|tiff|gif_lib)[./]")
for root in ("engine", "sdk"):
    for f in (src / root).rglob("*"):
        if f.suffix not in (".h", ".hpp", ".cpp", ".c", ".cc"):
            continue
        rel = f.relative_to(src).as_posix()
        for inc in include.findall(f.read_text(errors="replace")):
            if re.match(r"^Q[A-Za-z]+(/|$)|^Qt", inc):
                problems.append(f"{rel} includes Qt header {inc}")
            if root == "engine" and (inc.startswith("SDKInterface/") or inc.startswith("sdk/")):
                problems.append(f"{rel} includes SDK header {inc}")
            if root == "sdk" and inc.startswith("ngxcore"):
                problems.append(f"{rel} includes engine header {inc}")
            if root == "engine" and platform_only.match(inc) and "/ngxcore.iOS/" not in "/" + rel:
                problems.append(f"{rel} includes platform library header {inc} outside ngxcore.iOS")

for p in problems:
    print(p)
print(f"{0 if problems else 1} passed, {1 if problems else 0} failed")
sys.exit(1 if problems else 0)
