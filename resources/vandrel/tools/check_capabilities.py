#!/usr/bin/env python3
"""Checks the shipped capability database: every file loads, every key and
every text is an element name, the index names exactly the SDK's models, and
every MediaSize of a model is a medium of its catalogue."""

import pathlib
import sys

sys.dont_write_bytecode = True  # leave no cache in the source tree

import yaml

import capabilities as caps

FOLDER = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[1]
TYPE_KEYS = {"=feature", "=parameter", "=property"}
BOOLEAN_KEYS = {"PrintAutoCutEvery", "PrintAutoCutLast", "PrintBidirectionalCommunication",
                "ImageTrimBlankDataFromTail"}
# Capability key -> element whose value names its texts may use.
ELEMENT_OF = {"ModelMajor": "ModelMajor", "MediaSize": "MediaSize", "PrintQuality": "PrintQuality",
              "ImageHalftone": "ImageHalftone"}

failures = []


def fail(message):
    failures.append(message)


def main():
    names, keys = caps.element_names()
    index = yaml.safe_load((FOLDER / "CapabilityDataBase.yml").read_text(encoding="utf-8"))
    if not isinstance(index, dict):
        fail("the index is not a mapping")
        return
    if sorted(index.values()) != sorted(caps.MODELS) or len(index) != len(caps.MODELS):
        fail(f"the index names {sorted(index.values())}, not {sorted(caps.MODELS)}")
    ids = caps.media_ids()
    for file, model in index.items():
        tree = yaml.safe_load((FOLDER / file).read_text(encoding="utf-8"))
        if not isinstance(tree, dict):
            fail(f"{file}: not a mapping")
            continue
        catalogue = caps.catalogue(model)
        for key, leaf in tree.items():
            if key not in keys:
                fail(f"{file}: {key!r} is no element key")
            if not isinstance(leaf, dict) or not set(leaf) <= TYPE_KEYS or len(leaf) != 1:
                fail(f"{file}: {key} is not a leaf of one type key")
                continue
            value = next(iter(leaf.values()))
            values = value if isinstance(value, list) else [value]
            for v in values:
                if key in BOOLEAN_KEYS:
                    if not isinstance(v, bool):
                        fail(f"{file}: {key} holds {v!r}, not a Boolean")
                elif not isinstance(v, str) or v not in names.get(ELEMENT_OF.get(key, ""), [])[:-1]:
                    fail(f"{file}: {key} holds {v!r}, not a name of its element")
            if key == "MediaSize":
                for v in values:
                    if v in names["MediaSize"] and ids[names["MediaSize"].index(v)] not in catalogue:
                        fail(f"{file}: {v} is not in the catalogue of {model}")


if __name__ == "__main__":
    main()
    for f in failures:
        print(f)
    sys.exit(1 if failures else 0)
