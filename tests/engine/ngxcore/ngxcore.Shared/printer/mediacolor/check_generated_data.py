#!/usr/bin/env python3
"""The shipped printer data is exactly what its generators make of their tables."""

import filecmp
import os
import subprocess
import sys
import tempfile

BUNDLE = sys.argv[1]
TOOLS = os.path.join(BUNDLE, "tools")


def main():
    with tempfile.TemporaryDirectory() as out:
        for tool in ("make_descriptions.py", "make_media_colors.py"):
            subprocess.run([sys.executable, os.path.join(TOOLS, tool), out], check=True)
        made = sorted(os.listdir(out))
        shipped = sorted(n for n in os.listdir(BUNDLE) if n not in ("README", "tools"))
        if made != shipped:
            print("generated files", made, "differ from the shipped ones", shipped)
            return 1
        _, mismatch, errors = filecmp.cmpfiles(out, BUNDLE, made, shallow=False)
        if mismatch or errors:
            print("shipped files differ from their generators' output:", mismatch + errors)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
