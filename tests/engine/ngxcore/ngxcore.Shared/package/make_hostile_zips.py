#!/usr/bin/env python3
"""Writes archives that a package reader must refuse into the folder given."""
import struct
import sys
import zipfile
import zlib

out = sys.argv[1]


def simple(name, entries):
    with zipfile.ZipFile(f"{out}/{name}", "w", zipfile.ZIP_DEFLATED) as z:
        for entry_name, data in entries:
            z.writestr(zipfile.ZipInfo(entry_name), data, zipfile.ZIP_DEFLATED)


label = b'<?xml version="1.0"?><nx:document xmlns:nx="http://nuvex.example/nuvex/2007/ngx/main"/>'
simple("dotdot.ngx", [("label.xml", label), ("../escaped.txt", b"x")])
simple("absolute.ngx", [("label.xml", label), ("/tmp/nuvex-absolute-escape.txt", b"x")])
simple("subfolder.ngx", [("label.xml", label), ("sub/inner.txt", b"x")])
simple("nolabel.ngx", [("prop.xml", b"<meta:properties/>")])
simple("badxml.ngx", [("label.xml", b"<document><unclosed></document>")])
with zipfile.ZipFile(f"{out}/empty.ngx", "w") as z:
    pass

# A good archive whose stored check sum of label.xml is then corrupted in both
# the local and the central header.
simple("badcrc.ngx", [("label.xml", label)])
data = bytearray(open(f"{out}/badcrc.ngx", "rb").read())
crc = struct.pack("<I", zlib.crc32(label))
bad = struct.pack("<I", zlib.crc32(label) ^ 0xFFFFFFFF)
data = data.replace(crc, bad)
open(f"{out}/badcrc.ngx", "wb").write(data)

# An entry that claims 100 bytes but inflates to 64 MiB: the sizes in both
# headers are patched down.
big = b"\0" * (64 << 20)
simple("liar.ngx", [("label.xml", label), ("Object0", big)])
data = bytearray(open(f"{out}/liar.ngx", "rb").read())
data = data.replace(struct.pack("<I", len(big)), struct.pack("<I", 100))
open(f"{out}/liar.ngx", "wb").write(data)

# Honest headers, but far more than a label package needs (checked against a
# small limit by the test).
simple("bomb.ngx", [("label.xml", label), ("Object0", b"\0" * (8 << 20))])
