#!/usr/bin/python3
"""Reads the PJL part of a configuration job on its own and checks its values.

Usage: pjl_lines.py JOB EXPECTED. JOB holds the job's bytes; EXPECTED has one
line per value, "kind<TAB>key<TAB>value", kind being int, text, raw, ipv4 or
ipv6, the value as it was given to the writer. Exits 0 when every PJL line
between the two exit sequences has the set-line form and every expected value
decodes from it.
"""
import ipaddress
import re
import sys

UEL = b"\x1b%-12345X"
LINE = re.compile(rb'^@PJL DEFAULT OBJTVNET="\d+(\.\d+)*:[^"\r\n]*"\r\n$')


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def values(job):
    start = job.find(UEL)
    end = job.find(UEL, start + len(UEL))
    if start < 0 or end < 0:
        fail("no PJL envelope")
    body = job[start + len(UEL):end]
    if not body.startswith(b"@PJL\r\n"):
        fail("the envelope does not open with @PJL")
    lines = body[len(b"@PJL\r\n"):].split(b"\r\n")
    if lines[-1] != b"":
        fail("the last line is not ended")
    found, pending = {}, None
    for raw in lines[:-1]:
        line = raw + b"\r\n"
        if not LINE.match(line):
            fail("bad line %r" % line)
        key, _, value = line[len(b'@PJL DEFAULT OBJTVNET="'):-3].partition(b":")
        key, value = key.decode(), value.decode("latin-1")
        if pending is not None:
            if pending[0] != key or not value.startswith("="):
                fail("split value of %s not continued" % pending[0])
            value = pending[1] + value[1:]
            pending = None
        elif value.endswith("="):
            pending = (key, value[:-1])
            continue
        found[key] = value
    if pending is not None:
        fail("split value of %s not finished" % pending[0])
    return found


def hex_bytes(value):
    if value.startswith("0x"):
        value = value[2:]
    return bytes(int(piece, 16) for piece in value.split("-"))


def decode(kind, value):
    if kind == "int":
        return str(int(value))
    if kind == "raw":
        return value
    data = hex_bytes(value)
    if kind == "text":
        return data.decode("latin-1")
    if kind == "ipv4":
        return str(ipaddress.IPv4Address(data))
    if kind == "ipv6":
        return str(ipaddress.IPv6Address(data))
    fail("unknown kind " + kind)


def main():
    with open(sys.argv[1], "rb") as f:
        found = values(f.read())
    with open(sys.argv[2], encoding="latin-1") as f:
        for line in f:
            kind, key, expected = line.rstrip("\n").split("\t")
            if key not in found:
                fail("no line for " + key)
            got = decode(kind, found[key])
            if got != expected:
                fail("%s: %r, expected %r" % (key, got, expected))
    return 0


if __name__ == "__main__":
    sys.exit(main())
