#!/usr/bin/env python3
"""Holds the README to what it describes: the number of steps of scripts/run's
build of the programs (configured in a scratch folder exactly as scripts/run
configures build/), that the package step of scripts/run needs root where
scripts/install-deps calls sudo, and the system print queues offered, named
by the make and model of every entry of the editor's system-print list.
Usage: check_readme.py <source dir> [cmake]"""
import pathlib
import plistlib
import re
import shlex
import subprocess
import sys
import tempfile

src = pathlib.Path(sys.argv[1])
cmake = sys.argv[2] if len(sys.argv) > 2 else "cmake"
readme = (src / "README.md").read_text()
# The README wraps its sentences anywhere: read it as one line.
flat = " ".join(readme.split())
problems = []

# scripts/run's configure and build commands, continuation lines joined.
run = (src / "scripts/run").read_text().replace("\\\n", " ")
configure = next(shlex.split(line) for line in run.splitlines() if line.strip().startswith("cmake -S"))
build = next(shlex.split(line) for line in run.splitlines() if line.strip().startswith("cmake --build"))
target = build[build.index("--target") + 1]

stated = re.search(r"build of the programs \((\d+) steps\)", flat)
if not stated:
    problems.append("the README gives no step count for scripts/run's build of the programs")
else:
    with tempfile.TemporaryDirectory(prefix="readme-build-") as scratch:
        args = [cmake] + configure[1:]
        args[args.index("-S") + 1] = str(src)
        args[args.index("-B") + 1] = scratch
        subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
        commands = subprocess.run(["ninja", "-C", scratch, "-t", "commands", target], check=True,
                                  capture_output=True, text=True).stdout
        steps = len(commands.splitlines())
    if int(stated.group(1)) != steps:
        problems.append(f"the README counts {stated.group(1)} steps for the programs' build; it has {steps}")

# Packages are installed through sudo for anyone but root.
if re.search(r'sudo="sudo"', (src / "scripts/install-deps").read_text()):
    if "needs root" not in flat or "sudo: command not found" not in flat:
        problems.append("the README does not say that scripts/run's package step needs root or sudo")

# A queue is offered when its make and model is an entry of the list with
# "-AirPrint" after it.
with open(src / "resources/nuvex-editor/AirPrintModelList.plist", "rb") as f:
    models = list(plistlib.load(f).keys())
for model in models:
    if f'"{model}-AirPrint"' not in flat:
        problems.append(f'the README does not name the system-print model "{model}-AirPrint"')
if re.search(r"\bsupported (printer )?models?\b", flat):
    problems.append("the README speaks of supported models without naming them")

for p in problems:
    print(p)
sys.exit(1 if problems else 0)
