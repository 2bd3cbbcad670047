"""What the capability files say of each model, worked out from the common
print library's model and media tables (sdk/common/data) and the SDK's element
names (sdk/SDKInterface/ZDElement.h) and media ids (the settings conversion)."""

import csv
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parents[3]
DATA = ROOT / "sdk" / "common" / "data"

# The models the SDK names, by their model-name element text.
MODELS = ["NX-R230BT", "HV-2100", "HV-2120NWB"]

KIND_HV, KIND_NX, KIND_NX3, KIND_NX36, KIND_TUBE, KIND_FLE, KIND_HV2000 = (
    0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400)
TWO_COLOUR_ROLL = "38"


def rows(name):
    with open(DATA / name, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def element_names():
    """Element class -> value names in number order, and the key texts."""
    text = (ROOT / "sdk" / "SDKInterface" / "ZDElement.h").read_text(encoding="utf-8")
    names, keys = {}, set()
    for cls, value in re.findall(r'inline constexpr const char\* ZDElement(\w+?)String\w*\s*=\s*"([^"]*)";', text):
        names.setdefault(cls, []).append(value)
    for value in re.findall(r'inline constexpr const char\* ZDElement\w+Key\s*=\s*"([^"]*)";', text):
        keys.add(value)
    return names, keys


def media_ids():
    """Common-library media id of each MediaSize number."""
    text = (ROOT / "sdk" / "agent" / "QSMPrintSettingsToOldCommon.cpp").read_text(encoding="utf-8")
    body = re.search(r"kMediaIds\{([^}]*)\}", text).group(1)
    return [int(v) for v in body.replace("\n", " ").split(",")]


def model_rows(name):
    base = next(r for r in rows("printer_spec_base.csv") if r["name"] == name)
    prn = next(r for r in rows("printer_spec_print.csv") if r["model"] == base["model"])
    return base, prn


def hex_field(value):
    return 0 if value in ("", "-") else int(value, 16)


def catalogue(name):
    """The media ids of the model's media lists."""
    _, prn = model_rows(name)
    kinds = hex_field(prn["paper_kinds"])
    ids = set()
    tape_lists = {KIND_NX: "nx", KIND_NX3: "nx3", KIND_NX36: "nx36", KIND_TUBE: "tube", KIND_FLE: "fle"}
    for bit, lst in tape_lists.items():
        if kinds & bit:
            ids |= {int(r["id"]) for r in rows("tape_media.csv") if r["list"] == lst}
    for bit, family in ((KIND_HV, "hv"), (KIND_HV2000, "hv2000")):
        if kinds & bit:
            ids |= {int(r["id"]) for r in rows("roll_media.csv") if r[f"{family}_position"]}
    if kinds & KIND_HV:
        ids.add(int(TWO_COLOUR_ROLL))
    known = KIND_HV | KIND_NX | KIND_NX3 | KIND_NX36 | KIND_TUBE | KIND_FLE | KIND_HV2000
    if kinds & ~known:
        raise SystemExit(f"{name}: sheet media lists are not described here")
    return ids


def capabilities(name):
    """Capability key -> (type key, content) of one model, in file order."""
    names, _ = element_names()
    base, prn = model_rows(name)
    various, advanced = hex_field(prn["various_mask"]), hex_field(prn["advanced_mask"])
    ids = media_ids()
    have = catalogue(name)
    sizes = [n for number, n in enumerate(names["MediaSize"][:-1]) if ids[number] in have]
    quality = [q for q in names["PrintQuality"][:-1]
               if q == "NormalResolutionNormalSpeed"
               or (q == "LowResolutionHighSpeed" and advanced & 0x80)
               or (q == "HighResolutionLowSpeed" and advanced & 0x10)]
    caps = [("ModelMajor", "=property", base["series"]),
            ("MediaSize", "=feature", sizes),
            ("PrintQuality", "=feature", quality),
            ("ImageHalftone", "=feature", ["Binary", "Dither", "ErrorDiffusion"])]
    if various & 0x01:
        caps.append(("PrintAutoCutEvery", "=property", [True]))
    if advanced & 0x04:
        caps.append(("PrintAutoCutLast", "=property", [True]))
    caps.append(("PrintBidirectionalCommunication", "=property", [base["bidirectional"] == "1"]))
    caps.append(("ImageTrimBlankDataFromTail", "=property", [True]))
    return caps
