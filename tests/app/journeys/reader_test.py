"""The journeys' in-process reading against convert and tesseract: the same
grey picture to the last byte and the same TSV table, for a whole picture
and for parts of it (inside, and at its edges, where the resize's filter
runs short). The picture is made here: small widget-sized type in colours
and on a gradient, so the grey conversion, the resize's rounding and the
8-bit cut all meet levels between the round ones.

BUILD_DIR as the only argument. Exit 77 where a program or library is
missing."""
import os
import shutil
import subprocess
import sys
import tempfile

import ocr

SKIP = 77


def picture(path):
    subprocess.run(["convert", "-size", "420x150", "gradient:#f4f4f4-#9a9ab0",
                    "-font", "DejaVu-Sans", "-pointsize", "12",
                    "-fill", "#202020", "-annotate", "+10+20", "File  Edit  View  Connect",
                    "-fill", "#2f6fc0", "-annotate", "+10+50", "Print Preview 2026/12/20 18:02",
                    "-fill", "#3a3a3a", "-draw", "rectangle 8,70 200,100",
                    "-fill", "#f0f0f0", "-annotate", "+14+90", "Cancel  OK",
                    "-fill", "#b03020", "-pointsize", "9", "-annotate", "+230+130", "62 x 100 mm",
                    "-depth", "8", "-type", "TrueColor", path], check=True)


def convert_grey(path, box):
    crop = ["-crop", "{2}x{3}+{0}+{1}".format(*box), "+repage"] if box else []
    pgm = subprocess.run(["convert", path, *crop, "-colorspace", "Gray", "-resize", "200%", "-depth", "8", "pgm:-"],
                         capture_output=True, check=True, env=ocr.one_thread(os.environ)).stdout
    return pgm[pgm.index(b"\n255\n") + 5:]


def main():
    if len(sys.argv) != 2:
        print("usage: reader_test.py BUILD_DIR")
        return 2
    if not all(shutil.which(t) for t in ("convert", "tesseract")):
        print("SKIPPED: convert or tesseract is not installed")
        return SKIP
    ocr.use_build(os.path.realpath(sys.argv[1]))
    reader = ocr.reader()
    if reader is None:
        print(f"SKIPPED: the libraries do not load ({ocr.reader_error()})")
        return SKIP
    if not reader.twice:
        print("FAILED: the build has no twice-size module (target journey_twice_grey)")
        return 1
    failed = 0
    with tempfile.TemporaryDirectory(prefix="nuvex-reader-") as home:
        path = os.path.join(home, "screen.png")
        picture(path)
        # ImageMagick's resize as it stands beside the module's, both against convert.
        ways = {"module": reader.twice, "ImageMagick": None}
        for box in (None, (0, 0, 420, 150), (4, 30, 260, 30), (0, 0, 90, 40), (300, 110, 120, 40), (200, 5, 1, 1)):
            for name, twice in ways.items():
                reader.twice = twice
                _, _, grey = reader._grey_levels(path, box)
                if grey != convert_grey(path, box):
                    failed += 1
                    print(f"FAILED: the grey picture of {box or 'the whole'} by {name} is not convert's")
            reader.twice = ways["module"]
            got, want = reader.tsv(path, box), ocr.read_with_programs(path, box, os.environ)
            if got != want:
                failed += 1
                print(f"FAILED: the table read of {box or 'the whole'} is not tesseract's:\n{got}\n--- tesseract:\n{want}")
            elif box is None and "Connect" not in got:
                failed += 1
                print(f"FAILED: the picture's words are not read at all:\n{got}")
    print(f"{'FAILED' if failed else 'passed'}: {failed} differences")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
