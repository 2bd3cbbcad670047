#!/usr/bin/env python3
"""Journeys of the Insert commands: objects put on the label one after the
other by the toolbar land inside the print area and beside or below what is
already there, read back from the saved label's XML.

    insert_journeys.py [BUILD_DIR] [JOURNEY...]
"""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import journeys  # noqa: E402


def toolbar(j, title):
    x, y, w, h = j.geometry(j.xdo("getactivewindow").strip())
    j.click_text(title, region=(x, y + 30, w, 90))


def saved_xml(j, path):
    listing = subprocess.run(["unzip", "-Z1", path], capture_output=True, text=True)
    if listing.returncode != 0:
        raise journey.JourneyFailed(f"the saved label is no package: {listing.stderr.strip()}")
    out = {}
    for part in listing.stdout.split():
        if part.endswith(".xml"):
            out[part] = subprocess.run(["unzip", "-p", path, part], capture_output=True).stdout
    return out


def points(value):
    return float(re.sub(r"pt$", "", value))


def placed_objects(xml):
    """The print area (the background's box) and [(kind, (x, y, w, h))] of the
    label's objects in points, as Python's own XML reader finds them."""
    import xml.etree.ElementTree as ET
    root = ET.fromstring(xml)
    style = "{http://nuvex.example/nuvex/2007/ngx/style}"
    main = "{http://nuvex.example/nuvex/2007/ngx/main}"
    background = root.find(f".//{style}backGround")
    if background is None:
        raise journey.JourneyFailed("the saved label has no print area")
    area = tuple(points(background.get(k)) for k in ("x", "y", "width", "height"))
    objects = []
    container = root.find(f".//{main}objects")
    for element in (container if container is not None else []):
        box = element.find(f"{main}objectStyle")
        if box is None:
            continue
        kind = element.tag.split("}")[-1]
        objects.append((kind, tuple(points(box.get(k)) for k in ("x", "y", "width", "height"))))
    return area, objects


def shapes_and_text_side_by_side(j):
    """A text, a rectangle and an oval by the toolbar, one after the other:
    in the saved label each starts inside the print area, the shapes fit its
    height, and none covers an earlier one."""
    j.start_editor()
    journeys.accept_licence(j)
    j.window("Choose a Layout")
    journeys.new_label(j)
    toolbar(j, "Text")
    j.step("a new text is edited", lambda s: s.has("Text Direction"))
    j.type("Hello")
    j.key("Escape")
    for shape in ("Rectangle", "Oval"):
        toolbar(j, "Shape")
        j.step(f"the Shape menu offers {shape}", lambda s: s.has(shape))
        j.click_text(shape)
        time.sleep(0.5)
    j.step("the oval is on the label")
    target = os.path.join(j.documents, "inserted.ngx")
    j.key("ctrl+s")
    j.step("a save dialog opens", lambda s: s.has("Look in"))
    j.key("ctrl+a")
    j.type(target)
    j.key("Return")
    j.wait("the label is saved", lambda: os.path.isfile(target), 20)
    xml = saved_xml(j, target).get("label.xml")
    if not xml:
        raise journey.JourneyFailed("the saved label holds no label.xml")
    if subprocess.run(["xmllint", "--noout", "-"], input=xml, capture_output=True).returncode != 0:
        raise journey.JourneyFailed("label.xml is no well-formed XML")
    area, objects = placed_objects(xml)
    kinds = [kind for kind, _ in objects]
    if len(objects) != 3 or kinds[0] != "text":
        raise journey.JourneyFailed(f"the label holds {kinds}, not a text and two shapes")
    ax, ay, aw, ah = area
    for i, (kind, (x, y, w, h)) in enumerate(objects):
        if x < ax - 0.5 or y < ay - 0.5:
            raise journey.JourneyFailed(f"the {kind} at ({x}, {y}) starts outside the print area {area}")
        # A text takes its font's height; the shapes fit the print area's.
        if kind != "text" and y + h > ay + ah + 0.5:
            raise journey.JourneyFailed(f"the {kind} {x, y, w, h} reaches below the print area {area}")
        for other_kind, (ox, oy, ow, oh) in objects[:i]:
            if x < ox + ow - 0.5 and ox < x + w - 0.5 and y < oy + oh - 0.5 and oy < y + h - 0.5:
                raise journey.JourneyFailed(f"the {kind} {x, y, w, h} covers the {other_kind} {ox, oy, ow, oh}")


JOURNEYS = [shapes_and_text_side_by_side]

if __name__ == "__main__":
    sys.exit(journey.run(JOURNEYS))
