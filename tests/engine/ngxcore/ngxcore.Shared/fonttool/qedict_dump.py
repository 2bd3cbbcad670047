#!/usr/bin/python3
"""Reads a font dictionary file from its byte layout and prints the tree that is
reachable from the root, one item a line, so two files can be compared.

usage: qedict_dump.py FILE [KEEP]   (KEEP: older shape versions to show, default all)
"""
import struct
import sys


def main():
    data = open(sys.argv[1], "rb").read()
    keep = int(sys.argv[2]) if len(sys.argv) > 2 else None
    out = []

    def cell(off):
        if off + 8 > len(data):
            raise ValueError("cell past the end at %d" % off)
        return struct.unpack(">BBHI", data[off:off + 8])

    def string(count, off):
        raw = data[off:off + count]
        if len(raw) != count or not raw.endswith(b"\0"):
            raise ValueError("bad string at %d" % off)
        return raw[:-1].decode("latin-1")

    def value(off, prefix):
        t, _, count, v = cell(off)
        if t == 0x10:
            out.append("%s = int %d" % (prefix, struct.unpack(">i", struct.pack(">I", v))[0]))
        elif t == 0x11:
            out.append("%s = real %r" % (prefix, struct.unpack(">f", struct.pack(">I", v))[0]))
        elif t == 0x20:
            out.append("%s = bool %d" % (prefix, v != 0))
        elif t == 0x41:
            out.append("%s = str %r" % (prefix, string(count, v)))
        elif t == 0x40:
            items = []
            for i in range(count):
                et, _, _, ev = cell(v + 8 * i)
                items.append("%02x:%08x" % (et, ev))
            out.append("%s = array [%s]" % (prefix, " ".join(items)))
        elif t == 0x30:
            versions, rec, seen = [], v, set()
            while rec and rec not in seen:
                seen.add(rec)
                back, size = struct.unpack(">II", data[rec:rec + 8])
                versions.append(data[rec + 8:rec + 8 + size].hex())
                rec = back
            if keep is not None:
                versions = versions[:keep + 1]
            out.append("%s = shape %s" % (prefix, ",".join(versions)))
        elif t == 0x42:
            dictionary(count, v, prefix)
        elif t == 0:
            out.append("%s = empty" % prefix)
        else:
            raise ValueError("unknown cell type %x" % t)

    def dictionary(count, off, prefix):
        capacity = struct.unpack(">H", data[off:off + 2])[0]
        if count > capacity:
            raise ValueError("count above capacity")
        out.append("%s = dict %d" % (prefix, count))
        for i in range(count):
            slot = off + 16 + 16 * i
            kt, _, kc, kv = cell(slot)
            key = string(kc, kv) if kt == 0x41 else "#%d" % kv
            value(slot + 8, prefix + "/" + key)

    t, _, count, off = cell(0)
    assert t == 0x42
    dictionary(count, off, "")
    print("\n".join(out))


if __name__ == "__main__":
    main()
