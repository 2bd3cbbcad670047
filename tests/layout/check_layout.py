#!/usr/bin/env python3
"""Keeps the suite's layering honest: the engine and the SDK link no Qt and never
each other, and only the engine's platform back end includes the drawing, font and
image libraries, and the editor reaches the engine only through its API and the SDK
only through its interface. Each deliverable links the outside libraries it calls,
so the loader, ldd and the packaging tools see them; only the SDK's optional
transports are opened when first used, through its one loader (what the SDK
links is checked by tests/sdk/deliverable).
Usage: check_layout.py <source dir> <library dir>"""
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

# The outside libraries each deliverable calls, by the start of their file names.
linked = {
    "libTVNGXWrapperMac.so": ("libxml2", "libminizip", "libtiff", "libjpeg", "libgif", "libcairo"),
    "libVandrel.so": ("libxml2", "libtiff", "libjpeg", "libgif"),
    "NuvexEditor": ("libTVNGXWrapperMac", "libVandrel", "libcurl", "libcups", "libcairo"),
    "nuvex-pdf-page": ("libpoppler-cpp",),
}
for lib, wanted in linked.items():
    path = libs / lib
    if not path.exists():
        if lib not in ("NuvexEditor", "nuvex-pdf-page") or (src / "app").is_dir():
            problems.append(f"{lib} was not built")
        continue
    names = needed(path)
    for w in wanted:
        if not any(n.startswith(w + ".") or n.startswith(w + "-") for n in names):
            problems.append(f"{lib} does not link {w}")

# poppler and the libraries behind it are loaded by nuvex-pdf-page, which reads
# the PDFs the editor places, never at the editor's start.
editor = libs / "NuvexEditor"
if editor.exists():
    loaded = subprocess.run(["ldd", str(editor)], capture_output=True, text=True, check=True).stdout
    for name in ("libpoppler", "libnss3", "libsmime3", "liblcms2", "libopenjp2"):
        if re.search(r"^\s*" + name + r"[.-]", loaded, re.M):
            problems.append(f"NuvexEditor loads {name}")

# A library opened by hand hides a dependency from all of them.
dlopen = re.compile(r"\bdl(open|sym)\s*\(")
shared_loader = "sdk/Utility/QSMOnDemandLibrary.cpp"
for root in ("engine", "sdk", "app"):
    for f in (src / root).rglob("*"):
        if f.suffix not in (".h", ".hpp", ".cpp", ".c", ".cc"):
            continue
        rel = f.relative_to(src).as_posix()
        if rel != shared_loader and dlopen.search(f.read_text(errors="replace")):
            problems.append(f"{rel} opens a library itself; link it, or for a transport use {shared_loader}")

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

# The editor (app/) includes its own headers, Qt and the standard library, and of
# the two libraries only the engine API and the SDK interface. An include is
# resolved the way the compiler would find it in the project: beside the file,
# from app/, then from the libraries' include roots.
app = src / "app"
allowed_roots = [src / "engine/api", src / "sdk/SDKInterface"]
engine_roots = [src / "engine" / d for d in ("ngxcore/ngxcore.Shared", "ngxcore/ngxcore.iOS", "bridge", "api")]
library_roots = engine_roots + [src / "sdk"]


def inside(path, root):
    try:
        path.resolve().relative_to(root.resolve())
        return True
    except ValueError:
        return False


if app.is_dir():
    for f in app.rglob("*"):
        if f.suffix not in (".h", ".hpp", ".cpp", ".c", ".cc"):
            continue
        rel = f.relative_to(src).as_posix()
        for inc in include.findall(f.read_text(errors="replace")):
            local = [f.parent / inc, app / inc]
            if any(c.is_file() and inside(c, app) for c in local):
                continue
            found = [r / inc for r in library_roots if (r / inc).is_file()]
            if found and not any(inside(c, r) for c in found[:1] for r in allowed_roots):
                problems.append(f"{rel} includes {inc}, which is neither the engine API nor the SDK interface")

for p in problems:
    print(p)
print(f"{0 if problems else 1} passed, {1 if problems else 0} failed")
sys.exit(1 if problems else 0)
