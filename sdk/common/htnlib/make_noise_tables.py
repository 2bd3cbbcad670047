#!/usr/bin/python3
"""Writes HTNLIBTables.cpp: the dither matrix, the tone curves and the two noise
tables of the halftoning library. The noise tables start with fixed values; the
rest comes from a seeded generator, so the output is the same on every run.

Usage: make_noise_tables.py [--check]   (--check compares instead of writing; exit 1 on a difference)
"""
import pathlib
import sys

import numpy as np

HERE = pathlib.Path(__file__).resolve().parent
OUT = HERE / "HTNLIBTables.cpp"

BLUE_FIRST_ROW = [23, -14, -27, -21, -7, 6, 4, 12, 24, -25, 25, 0, 15, -15, -28, 13,
                  -29, 18, -28, 32, -20, 26, 21, 1, -7, 26, 10, -7, -24, 29, -4, 2]
WHITE_FIRST = [-2, 4, -4, 3, 2, 0, -1, 0, 3, 0, -2, -1, 4, 1, -1, -4]
SEED = 20240917


def dither():
    order = [[0, 8, 32, 40, 3, 11, 35, 43], [16, 24, 48, 56, 19, 27, 51, 59],
             [39, 47, 4, 12, 36, 44, 7, 15], [55, 63, 20, 28, 52, 60, 23, 31],
             [2, 10, 34, 42, 1, 9, 33, 41], [18, 26, 50, 58, 17, 25, 49, 57],
             [37, 45, 6, 14, 38, 46, 5, 13], [53, 61, 22, 30, 54, 62, 21, 29]]
    return [min(255, 4 * (k + 1)) for row in order for k in row]


def tone_curve():
    return [int(255.0 * (i / 255.0) ** 0.625 + 0.5) for i in range(256)]


def blue_noise(rng):
    # High-pass filtered white noise on the 32 x 32 torus, ranked into an even
    # spread of -32..32: neighbouring thresholds differ, so flat greys stay
    # free of clumps.
    n = 32
    noise = rng.standard_normal((n, n))
    fy = np.fft.fftfreq(n)[:, None]
    fx = np.fft.fftfreq(n)[None, :]
    radius = np.sqrt(fx * fx + fy * fy)
    filtered = np.real(np.fft.ifft2(np.fft.fft2(noise) * np.clip(radius / 0.35, 0, 1) ** 2))
    ranks = np.argsort(np.argsort(filtered.ravel()))
    values = np.round(ranks * 64.0 / (n * n - 1) - 32).astype(int).reshape(n, n)
    values[0, :] = BLUE_FIRST_ROW
    # Pull the mean back to zero over the generated rows only.
    rest = values[1:, :].ravel()
    shift = int(round(values.sum() / rest.size))
    values[1:, :] = np.clip(values[1:, :] - shift, -32, 32)
    return values.ravel().tolist()


def white_noise(rng):
    values = rng.integers(-4, 5, 1024)
    values[:16] = WHITE_FIRST
    return values.tolist()


def table(kind, name, values, per_line=16):
    lines = [f"const {kind} {name}[{len(values)}] = {{"]
    for i in range(0, len(values), per_line):
        lines.append("    " + ", ".join(str(v) for v in values[i:i + per_line]) + ",")
    lines.append("};")
    return "\n".join(lines)


def main():
    rng = np.random.default_rng(SEED)
    curve = tone_curve()
    text = "\n\n".join([
        "// Written by make_noise_tables.py; edit that script, not this file.\n"
        '#include "common/htnlib/HTNLIB.h"',
        table("unsigned char", "tbl_Dither", dither(), 8),
        table("unsigned char", "tbl_LUT_DITHER", curve),
        table("unsigned char", "tbl_LUT_ERRORDIFFUSION", curve),
        table("signed char", "tbl_BlueNoise", blue_noise(rng), 32),
        table("signed char", "tbl_WhiteNoise", white_noise(rng), 32),
    ]) + "\n"
    if "--check" in sys.argv[1:]:
        if not OUT.exists() or OUT.read_text() != text:
            print(f"{OUT.name} differs from what make_noise_tables.py writes")
            return 1
        return 0
    OUT.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
