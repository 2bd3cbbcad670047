#!/usr/bin/env python3
"""Journeys of the Insert commands: objects put on the label one after the
other by the toolbar and the Insert menu land inside the print area and
beside or below what is already there, read back from the saved label's
XML, and the canvas then shows the engine's own picture of the saved file;
on a second label, the 29 mm tape, a barcode and the first label's
objects pasted stay inside its print area.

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
import database_journeys  # noqa: E402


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


# One barcode of each family the Bar Code menu offers, with data it takes:
# (menu title, data, by the Insert menu rather than the toolbar).
BARCODE_FAMILIES = [
    ("CODE128", "AB128", False),                # linear
    ("QR Code/Micro QR Code", "QR-1", False),    # 2D matrix
    ("PDF417", "STACKED", True),                 # stacked
    ("POSTNET", "12345", True),                  # postal
]


def insert_barcode(j, title, data, by_menu, panel=True):
    """A barcode from the toolbar's Bar Code pull-down or from the Insert
    menu's Bar Code submenu, its data typed into the barcode dialog, OK;
    panel: its panel then shows (a second window's sidebar may open on
    another tab)."""
    x, y, w, h = j.geometry(j.xdo("getactivewindow").strip())
    if by_menu:
        # The menu bar stands above the toolbar's captions.
        toolbar_caption = j.peek().find("Calendar")
        box = j.click_text("Insert", region=(0, 0, 1280, toolbar_caption[1] - 30))
        under = (box[0] - 10, box[1] + box[3], 300, 500)
        s = j.step("the Insert menu offers Bar Code", lambda s: s.has("Bar Code", region=under))
        item = s.find("Bar Code", region=under)
        j.click(item[0] + item[2] / 2, item[1] + item[3] / 2)
        beside = (item[0] + item[2], item[1] - 40, 500, 700)
        j.step(f"the Bar Code submenu offers {title}", lambda s: s.has(title, region=beside))
        j.click_text(title, region=beside)
    else:
        j.click_text("Bar", region=(x + 500, y, 400, 150))
        j.step(f"the Bar Code pull-down offers {title}", lambda s: s.has(title))
        j.click_text(title)
    s = j.step(f"the {title} dialog asks for the data",
               lambda s: s.has("Numbering") and s.has("Data") and s.has("Cancel"))
    # The data box stands right above the line of allowed characters, above
    # the Numbering caption.
    numbering = s.find("Numbering")
    j.click(numbering[0] + numbering[2] / 2, numbering[1] - 90)
    j.type(data)
    cancel = s.find("Cancel", region=(x, numbering[1], w, h))
    # OK stands right of Cancel.
    j.click(cancel[0] + cancel[2] + 70, cancel[1] + cancel[3] / 2)
    j.step(f"the {title} barcode is on the label" + (" and its panel shows" if panel else ""),
           lambda s: (s.has("Protocol") or not panel) and not s.has("Cancel"))


def covers(a, b, slack=0.5):
    """Whether boxes a and b (x, y, w, h) overlap by more than slack."""
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw - slack and bx < ax + aw - slack and ay < by + bh - slack and by < ay + ah - slack


def free_spot(area, size, earlier):
    """A place for a box of size inside the print area that covers none of
    the earlier boxes, tried at the area's corner and at the right and
    bottom edges of each earlier box; None where there is no room."""
    ax, ay, aw, ah = area
    w, h = size
    xs = sorted({ax} | {x + ow for x, _, ow, _ in earlier})
    ys = sorted({ay} | {y + oh for _, y, _, oh in earlier})
    for y in ys:
        for x in xs:
            box = (x, y, w, h)
            if x + w <= ax + aw + 0.5 and y + h <= ay + ah + 0.5 and \
                    not any(covers(box, other) for other in earlier):
                return box
    return None


def check_placed(area, objects, fitting):
    """Each object starts inside the print area; those of a kind in fitting
    lie wholly inside it; none covers an earlier one where the print area
    had room for it beside or below them. A frame is drawn around what is
    on the label and behind it, so it neither covers nor is covered."""
    ax, ay, aw, ah = area
    objects = [(kind, box) for kind, box in objects if kind != "frame"]
    for i, (kind, box) in enumerate(objects):
        x, y, w, h = box
        if x < ax - 0.5 or y < ay - 0.5:
            raise journey.JourneyFailed(f"the {kind} at ({x}, {y}) starts outside the print area {area}")
        if kind in fitting and (x + w > ax + aw + 0.5 or y + h > ay + ah + 0.5):
            raise journey.JourneyFailed(f"the {kind} {box} reaches out of the print area {area}")
        earlier = [other for _, other in objects[:i]]
        covered = [(k, other) for k, other in objects[:i] if covers(box, other)]
        room = free_spot(area, (w, h), earlier) if covered else None
        if room:
            raise journey.JourneyFailed(f"the {kind} {box} covers the {covered[0][0]} {covered[0][1]} "
                                        f"though {room} was free")


def shapes_and_text_side_by_side(j):
    """On a 62 x 100 mm label, a linear, a 2D matrix, a stacked and a postal
    barcode by the toolbar and the Insert menu, then a rectangle, an oval
    and a text by the toolbar, one after the other: in the saved label each
    starts inside the print area, the shapes and barcodes fit it, none
    covers an earlier one where there was room for it, and with nothing
    selected the canvas is the engine's picture of the saved file. (A text
    on a die-cut label takes the whole print area, so it comes last.)"""
    # The barcode commands ask for a printer: the emulator's, chosen in the
    # chooser.
    emu = journey.PrinterEmulator(j.build)
    try:
        inserted_side_by_side(j, emu)
    finally:
        emu.close()


def inserted_side_by_side(j, emu):
    j.start_editor(env=emu.env())
    journeys.accept_licence(j)
    journeys.connect_emulator_in_chooser(j)
    database_journeys.database_choose_loaded_medium(j)
    journeys.new_label(j)
    for title, data, by_menu in BARCODE_FAMILIES:
        insert_barcode(j, title, data, by_menu)
    for shape in ("Rectangle", "Oval"):
        toolbar(j, "Shape")
        j.step(f"the Shape menu offers {shape}", lambda s: s.has(shape))
        j.click_text(shape)
        time.sleep(0.5)
    j.step("the oval is on the label")
    toolbar(j, "Text")
    j.step("a new text is edited", lambda s: s.has("Text Direction"))
    j.type("Hello")
    j.key("Escape")
    target = os.path.join(j.documents, "inserted.ngx")
    j.key("ctrl+s")
    dialog = j.dialog_step("a save dialog opens", "Look in")
    j.key("ctrl+a")
    j.type(target)
    j.key("Return")
    j.wait("the label is saved", lambda: os.path.isfile(target), 20)
    j.closed_step("the save dialog closes", dialog)
    xml = saved_xml(j, target).get("label.xml")
    if not xml:
        raise journey.JourneyFailed("the saved label holds no label.xml")
    if subprocess.run(["xmllint", "--noout", "-"], input=xml, capture_output=True).returncode != 0:
        raise journey.JourneyFailed("label.xml is no well-formed XML")
    area, objects = placed_objects(xml)
    kinds = [kind for kind, _ in objects]
    wanted = ["barcode"] * len(BARCODE_FAMILIES) + ["rect", "rect", "text"]
    if kinds != wanted:
        raise journey.JourneyFailed(f"the label holds {kinds}, not {len(BARCODE_FAMILIES)} barcodes, "
                                    "two shapes and a text")
    # A text takes its font's height; the shapes and barcodes fit the
    # print area.
    check_placed(area, objects, fitting={k for k in kinds if k != "text"})
    j.click(*journey.EMPTY_SPOT)
    time.sleep(0.5)
    said = journey.render_matches(j, target, "inserted")
    j.step(f"with nothing selected the canvas is the engine's picture of the saved label ({said})")
    narrow_tape_barcode_and_paste(j, kinds)


def alone_in_row(s, word, region):
    """The box of a list entry that is `word` alone on its row, or None."""
    inside = [w for w in s.words() if journey.inside(w, region)]
    for w in inside:
        if w[0] == word and not any(o is not w and abs(o[2] - w[2]) < 6 for o in inside):
            return w[1:]
    return None


def narrow_tape_barcode_and_paste(j, kinds):
    """Everything on the 62 x 100 mm label (its objects `kinds`, back to
    front) copied; a second label on the 29 mm tape standing upright: a
    barcode inserted there and the copied objects pasted there lie across
    the tape inside its print area (a barcode once stood 8 mm past the
    tape's edge, and pasted objects kept their place on the wider label),
    and the pasted objects stack over the barcode and each other as they
    did on the first label (they once came back front to back)."""
    copied = len(kinds)
    first = j.xdo("getactivewindow").strip()
    j.key("ctrl+a")
    j.key("ctrl+c")
    j.step("everything on the first label is selected and copied")
    journeys.another_label(j, first)
    x, y, w, h = j.geometry(j.xdo("getactivewindow").strip())
    pane = (x, y + 150, 260, 450)
    # The media pop-up shows the loaded 62 x 100 mm labels; the tape's
    # entry is its width alone.
    j.step("the second label's pane shows its medium", lambda s: s.has('2.4" x 3.9"', region=pane))
    j.click_text('2.4" x 3.9"', region=pane)
    listing = (0, 0, 300, 1024)
    s = j.step("the media list offers the 29 mm tape", lambda s: alone_in_row(s, '1.1"', listing))
    tape = alone_in_row(s, '1.1"', listing)
    j.click(tape[0] + tape[2] / 2, tape[1] + tape[3] / 2)
    j.step("the 29 mm tape is chosen", lambda s: alone_in_row(s, '1.1"', pane))
    j.click_text("Portrait", region=pane)
    time.sleep(0.5)
    j.step("the tape stands upright")
    insert_barcode(j, "CODE128", "NARROW29", False, panel=False)
    j.key("ctrl+v")
    time.sleep(1)
    j.step("the copied objects are pasted on the tape")
    narrow = os.path.join(j.documents, "narrow.ngx")
    j.closed_step("the save dialog closes", j.save_new(narrow))
    area, objects = placed_objects(saved_xml(j, narrow).get("label.xml") or b"")
    if len(objects) != copied + 1:
        raise journey.JourneyFailed(f"the tape holds {len(objects)} objects, not the barcode and {copied} pasted")
    stacked = [kind for kind, _ in objects]
    if stacked != ["barcode"] + kinds:
        raise journey.JourneyFailed(f"the tape's objects stack back to front as {stacked}, not as the barcode "
                                    f"under {kinds}")
    ax, ay, aw, ah = area
    off = [f"the {kind} ({ox}, {oy}, {ow} x {oh} pt)" for kind, (ox, oy, ow, oh) in objects
           if ox < ax - 0.5 or ox + ow > ax + aw + 0.5 or oy < ay - 0.5]
    if off:
        raise journey.JourneyFailed(f"off the tape's print area {area}: " + "; ".join(off))
    j.step("the barcode and every pasted object lie across the tape inside its print area, stacked as copied")


JOURNEYS = [shapes_and_text_side_by_side]

if __name__ == "__main__":
    sys.exit(journey.run(JOURNEYS))
