"""Prints the fields of every card of a vCard file as python3-vobject reads
them, one JSON object a card, for the reader's comparison test."""
import base64
import json
import sys

import vobject


def values(card, name):
    return card.contents.get(name, [])


def text(card, name):
    v = values(card, name)
    return v[0].value if v else ""


def photo(card, raw):
    v = values(card, "photo")
    if not v:
        return ""
    value = v[0].value
    if isinstance(value, bytes):
        return value.hex()
    if value.startswith("data:"):
        # vobject reads vCard 4.0 by 3.0's rules and cuts a data: URI at its
        # comma; the URI itself is taken from the card's unfolded text.
        for line in raw:
            if line.upper().startswith("PHOTO:DATA:") and ";base64," in line:
                return base64.b64decode(line.split(",", 1)[1]).hex()
    return ""


out = []
with open(sys.argv[1], encoding="utf-8", newline="") as f:
    text_all = f.read()
cards_raw = [c.replace("\r\n ", "").split("\r\n") for c in text_all.split("BEGIN:VCARD")[1:]]
for card, raw in zip(vobject.readComponents(text_all), cards_raw):
    if True:
        n = text(card, "n")
        org = text(card, "org") or []
        if isinstance(org, str):
            org = org.split(";")
        adr = []
        for a in values(card, "adr"):
            v = a.value
            if isinstance(v, str):
                parts = (v.split(";") + [""] * 7)[:7]
                adr.append([parts[2], parts[3], parts[4], parts[5], parts[6]])
            else:
                adr.append([v.street, v.city, v.region, v.code, v.country])
        name = [n.family, n.given, n.additional, n.prefix, n.suffix] if n else []
        tel = [t.value[4:] if t.value.startswith("tel:") else t.value for t in values(card, "tel")]
        # Each category once, in the order the card first names it.
        categories = []
        for c in values(card, "categories"):
            for v in c.value:
                if v and v not in categories:
                    categories.append(v)
        out.append({
            "fn": text(card, "fn"),
            "n": name,
            "org": (list(org) + ["", ""])[:2],
            "title": text(card, "title"),
            "tel": tel,
            "email": [e.value for e in values(card, "email")],
            "url": [u.value for u in values(card, "url")],
            "adr": adr,
            "photo": photo(card, raw),
            "uid": text(card, "uid"),
            "categories": categories,
        })
json.dump(out, sys.stdout, ensure_ascii=False)
