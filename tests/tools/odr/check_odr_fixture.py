#!/usr/bin/env python3
"""Runs scripts/check-odr over the fixture: it must refuse the two RowModel
classes (in the objects and in the sources) and pass their sound form.

    check_odr_fixture.py CHECK-ODR FIXTURE_DIR TYPES_TOOL --duplicate OBJ... --duplicate-line OBJ... --distinct OBJ...
"""
import subprocess
import sys

TOOL = None


def run(check, args):
    out = subprocess.run([sys.executable, check, "--types-tool", TOOL] + args, capture_output=True, text=True)
    return out.returncode, out.stdout + out.stderr


def main():
    global TOOL
    check, fixture, TOOL = sys.argv[1], sys.argv[2], sys.argv[3]
    rest = sys.argv[4:]
    line_at, split = rest.index("--duplicate-line"), rest.index("--distinct")
    duplicate, duplicate_line, distinct = rest[1:line_at], rest[line_at + 1:split], rest[split + 1:]
    failures = []

    code, text = run(check, ["--objects"] + duplicate)
    if code != 1 or "second definition of 'RowModel'" not in text or "PageList.cpp" not in text \
            or "RecordList.cpp" not in text:
        failures.append(f"duplicated objects: exit {code}, expected 1 naming both files:\n{text}")

    # Built with line tables only, the objects have no types: the inline
    # members still name the two files.
    code, text = run(check, ["--objects"] + duplicate_line)
    if code != 1 or "second definition of 'RowModel::rowCount() const' (an inline function)" not in text \
            or "PageList.cpp" not in text or "RecordList.cpp" not in text:
        failures.append(f"duplicated objects with -g1: exit {code}, expected 1 naming both files:\n{text}")

    code, text = run(check, ["--objects", "--sources", f"{fixture}/duplicate"])
    if code != 1 or text.count("class 'RowModel' is defined at namespace scope") != 2 \
            or "second definition of 'odr_fixture::ColumnRecord' in the headers" not in text:
        failures.append(f"duplicated sources: exit {code}, expected both classes and both headers:\n{text}")

    code, text = run(check, ["--objects"] + distinct + ["--sources", f"{fixture}/distinct"])
    if code != 0:
        failures.append(f"sound fixture: exit {code}, expected 0:\n{text}")

    for f in failures:
        print(f)
    print(f"{4 - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
