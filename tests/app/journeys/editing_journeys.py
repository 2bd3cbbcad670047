#!/usr/bin/env python3
"""Editing a label as a user meets it: one start of the real NuvexEditor, a
text on a new label, its selection frame, the object border of the
Preferences, and Format commands with their Undo, read back from the canvas
and from the saved label's XML.

    editing_journeys.py [BUILD_DIR] [JOURNEY...]
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import journeys  # noqa: E402
import settings_journeys  # noqa: E402

# The selected object's frame and handles, and the object border's grey.
SELECTION = (64, 112, 245)
BORDER = (230, 230, 230)


def editing_bluish(p):
    """A guide line's pixel: the frame colour at half strength over the
    label or the grey around it, blue well above red."""
    return p[2] - p[0] > 60


def editing_canvas(s, region):
    """The region's pixels as rows of (r, g, b)."""
    x, y, w, h = region
    raw = subprocess.run(["convert", s.path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "ppm:-"],
                         capture_output=True, env=journey._one_thread(s.env)).stdout
    # Binary PPM: "P6\nW H\n255\n" then the pixels.
    m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", raw)
    cw, ch = int(m.group(1)), int(m.group(2))
    data = raw[m.end():]
    return [[tuple(data[(r * cw + c) * 3:(r * cw + c) * 3 + 3]) for c in range(cw)] for r in range(ch)]


def editing_count(s, region, colour, fuzz=12):
    """How many pixels of the region are of the colour."""
    return sum(1 for row in editing_canvas(s, region) for p in row
               if all(abs(a - b) <= fuzz for a, b in zip(p, colour)))


def editing_box(s, region, colour, fuzz=12):
    """(left, top, right, bottom) on the screen of the colour's pixels, or None."""
    xs, ys = [], []
    for r, row in enumerate(editing_canvas(s, region)):
        for c, p in enumerate(row):
            if all(abs(a - b) <= fuzz for a, b in zip(p, colour)):
                xs.append(c)
                ys.append(r)
    if not xs:
        return None
    return (region[0] + min(xs), region[1] + min(ys), region[0] + max(xs), region[1] + max(ys))


def editing_rows(s, region, colour, length, fuzz=3):
    """How many rows of the region hold at least `length` pixels of the
    colour: the horizontal edges of a frame of that colour."""
    return sum(1 for row in editing_canvas(s, region)
               if sum(1 for p in row if all(abs(a - b) <= fuzz for a, b in zip(p, colour))) >= length)


def editing_label_xml(path):
    """The label's XML of the saved package, checked well-formed."""
    xml = subprocess.run(["unzip", "-p", path, "label.xml"], capture_output=True).stdout
    if not xml:
        raise journey.JourneyFailed(f"{path} holds no label.xml")
    lint = subprocess.run(["xmllint", "--noout", "-"], input=xml, capture_output=True)
    if lint.returncode != 0:
        raise journey.JourneyFailed(f"label.xml of {path} is no well-formed XML")
    return xml.decode("utf-8", "replace")


def editing_weight(xml):
    m = re.search(r'<text:logFont[^>]*\sweight="(\d+)"', xml)
    return int(m.group(1)) if m else None


def editing_style(xml):
    """The first object's frame in the saved label: {x, y, width, height} in
    the file's length units."""
    m = re.search(r"<(?:\w+:)?objectStyle\b([^>]*)>", xml)
    if not m:
        raise journey.JourneyFailed("the saved label holds no object")
    return {k: float(re.match(r"-?[\d.]+", v).group()) for k, v in re.findall(r'(\w+)="([^"]*)"', m.group(1))
            if k in ("x", "y", "width", "height")}


def editing_table_rows(xml):
    """(rows, columns, cells) of the saved label's table, or None."""
    m = re.search(r"<table:table>.*?</table:table>", xml, re.S)
    if not m:
        return None
    style = re.search(r'<table:tableStyle row="(\d+)" column="(\d+)"', m.group())
    return (int(style.group(1)), int(style.group(2)), m.group().count("<table:cell "))


def editing_a_text(j):
    """A typed text shows the selection frame and its handles in the frame
    colour and loses them when a click beside deselects it. The Preferences'
    Object Area Border draws a grey frame around the unselected text, and
    none once it is off again. Bold (Ctrl+B) on the selected text is stored
    in the saved label and one Undo takes it back; so is Layout > Change
    Size > Larger. Edit > Copy is greyed with nothing selected and enabled
    with the text selected. Dragged along the printable area's guide, the
    text shows guide lines across the canvas and snaps onto them. The
    toolbar's table tile inserts a 2 x 2 table; Format > Table > Add Row
    with a cell selected gives it a third row, and one Undo takes it back."""
    j.start_editor()
    journeys.accept_licence(j)
    j.window("Choose a Layout")
    j.step("the layout chooser opens", lambda s: s.has("Choose a Layout"))
    journeys.new_label(j)
    main_id = j.xdo("getactivewindow").strip()
    main = j.geometry(main_id)
    mx, my, mw, mh = main
    canvas = (mx + 245, my + 125, mw - 540, 330)
    settings_journeys.CANVAS = canvas
    settings_journeys._ENV.update(j.env)
    journeys.edit_label(j, "new")
    j.type("Hello")
    j.step("the text is typed on the label", settings_journeys.typed)
    j.key("Escape")
    s = j.step("editing ends with the text selected",
               lambda s: settings_journeys.typed(s) and editing_count(s, canvas, SELECTION) > 20)
    left, right = settings_journeys.typed(s)
    frame = editing_box(s, canvas, SELECTION)
    # The frame and its handles enclose the text's ink.
    if not (frame[0] <= left and frame[2] >= right):
        raise journey.JourneyFailed(f"the selection frame {frame} does not enclose the text {left}..{right}")
    cx, cy = settings_journeys.centre(s)
    ox, oy, ow, oh = canvas
    j.click(ox + ow - 40, oy + 60)
    j.step("a click beside the text takes the frame and handles away",
           lambda s: settings_journeys.typed(s) and editing_count(s, canvas, SELECTION) == 0)
    around = (left - 40, canvas[1], right - left + 80, canvas[3])
    span = (right - left) // 2
    j.step("without the object border no grey frame shows", lambda s: editing_rows(s, around, BORDER, span) == 0)

    # ---- menu validation: Copy is greyed with nothing selected
    def open_menu(menu, item):
        bar = j.peek().find(menu, region=(max(0, mx - 10), max(0, my - 40), 700, 110))
        j.click(bar[0] + bar[2] // 2, bar[1] + bar[3] // 2)
        return j.step(f"the {menu} menu opens", lambda s: s.has(item, region=(bar[0] - 10, bar[1] + bar[3], 400, 700)))

    def edit_ink():
        """The darkest pixels of the captions of Edit > Copy and Edit > Redo:
        enabled captions are black, greyed ones light (and too light to
        read). Copy is the row three above Select All, Redo the row below
        Undo. Undo (the text was typed), Select All and the last item read
        whatever else is greyed: Undo is six rows and a separator above
        Select All, the last item a row and a separator below it, which
        gives the height of a row."""
        s = open_menu("Edit", "Select All")
        undo, select, last = s.find("Undo"), s.find("Select All"), s.find("Open Preference")
        row = ((select[1] - undo[1]) - (last[1] - select[1])) / 5
        copy = (select[0], round(select[1] - 3 * row), 40, select[3])
        redo = (undo[0], round(undo[1] + row), 40, undo[3])
        j.key("Escape")
        return [min(sum(p) for line in editing_canvas(s, box) for p in line) for box in (copy, redo)]

    copy_ink, redo_ink = edit_ink()
    if copy_ink < 300:
        raise journey.JourneyFailed(f"Edit > Copy is enabled with nothing selected (darkest {copy_ink})")
    if redo_ink < 300:
        raise journey.JourneyFailed(f"Edit > Redo is enabled with nothing to redo (darkest {redo_ink})")

    # ---- the object border of the Preferences
    def toggle_border(on):
        prefs = settings_journeys.open_preferences(j, main)
        box = prefs.find("Object Area Border")
        j.click(box[0] - 12, box[1] + box[3] // 2)
        j.wait("the border setting is stored",
               lambda: settings_journeys.settings(j).get("ShowObjectFrame") == ("true" if on else "false"))
        j.key("Escape")
        j.no_window("Preferences")
        j.activate(main_id)

    toggle_border(True)

    j.step("the object border draws a grey frame around the text",
           lambda s: editing_rows(s, around, BORDER, span) >= 2)
    toggle_border(False)
    j.step("with the border off again no frame shows", lambda s: editing_rows(s, around, BORDER, span) == 0)

    # ---- Format: Bold, saved, and one Undo step
    target = os.path.join(j.documents, "editing-journey.ngx")
    j.key("ctrl+s")
    j.dialog_step("Save asks where", "Look in")
    j.key("ctrl+a")
    j.type(target)
    j.key("Return")
    j.wait("the label is saved", lambda: os.path.isfile(target), 20)
    before = editing_weight(editing_label_xml(target))
    if before is None or before >= 700:
        raise journey.JourneyFailed(f"the new text is stored with the weight {before}, not a regular one")
    j.click(cx, cy)
    j.step("a click selects the text again", lambda s: editing_count(s, canvas, SELECTION) > 20)
    ink, _ = edit_ink()
    if ink > 250:
        raise journey.JourneyFailed(f"Edit > Copy is greyed with the text selected (darkest {ink})")
    stamp = os.path.getmtime(target)
    j.key("ctrl+b")
    j.key("ctrl+s")
    j.wait("Bold is saved", lambda: os.path.getmtime(target) != stamp and
           editing_weight(editing_label_xml(target)) == 700, 20)
    stamp = os.path.getmtime(target)
    j.key("ctrl+z")
    j.key("ctrl+s")
    j.wait("one Undo takes Bold back", lambda: os.path.getmtime(target) != stamp and
           editing_weight(editing_label_xml(target)) == before, 20)
    j.step("the text still shows", settings_journeys.typed)

    # ---- Layout: Change Size > Larger, saved, and one Undo step
    size = editing_style(editing_label_xml(target))
    open_menu("Layout", "Change Size")
    j.click_text("Change Size")
    j.step("the Change Size menu opens", lambda s: s.has("Larger") and s.has("Smaller"))
    j.click_text("Larger")
    stamp = os.path.getmtime(target)
    j.activate(main_id)
    j.key("ctrl+s")
    j.wait("Larger is saved", lambda: os.path.getmtime(target) != stamp and
           editing_style(editing_label_xml(target))["width"] > size["width"], 20)
    stamp = os.path.getmtime(target)
    j.key("ctrl+z")
    j.key("ctrl+s")
    j.wait("one Undo takes Larger back", lambda: os.path.getmtime(target) != stamp and
           editing_style(editing_label_xml(target)) == size, 20)


    # ---- alignment guides: a drag that keeps the text on a guide snaps it
    size = editing_style(editing_label_xml(target))
    s = j.peek()
    cx, cy = settings_journeys.centre(s)
    j.move(cx, cy)
    j.xdo("mousedown", 1)
    for i in range(1, 9):
        j.move(cx + 5 * i, cy + (2 if i > 4 else 0))

    def guide_lines(s):
        rows = editing_canvas(s, canvas)
        across = sum(1 for row in rows if sum(1 for p in row if editing_bluish(p)) > len(row) * 3 // 4)
        down = sum(1 for c in range(len(rows[0]))
                   if sum(1 for row in rows if editing_bluish(row[c])) > len(rows) * 3 // 4)
        return across + down

    try:
        j.step("while the text is dragged a guide line runs across the canvas", guide_lines, timeout=8)
    finally:
        j.xdo("mouseup", 1)
    stamp = os.path.getmtime(target)
    j.key("ctrl+s")
    j.wait("the drag is saved", lambda: os.path.getmtime(target) != stamp, 20)
    moved = editing_style(editing_label_xml(target))
    # The mouse ended 2 pixels (1.3 points at 150 %) lower: the text stays
    # on the guide it was dragged along.
    if moved["x"] <= size["x"] + 10 or abs(moved["y"] - size["y"]) > 0.7:
        raise journey.JourneyFailed(f"the drag did not snap onto the guide: {size} became {moved}")


    # ---- Table: insert a table, add a row to it
    j.click(ox + ow - 40, oy + 60)
    j.click_text("Table", region=(mx + 100, my + 10, 600, 120))
    s = j.step("the table sizes show", lambda s: s.has("Set Matrix Number Manually"))
    b = s.find("Set Matrix Number Manually")
    # The two-by-two tile: second row, second column of the grid above.
    j.click(b[0] + b[2] // 2 - 25, b[1] + b[3] // 2 - 116)
    j.step("a table is inserted", lambda s: not s.has("Set Matrix Number Manually"))
    stamp = os.path.getmtime(target)
    j.key("ctrl+s")
    j.wait("the table is saved", lambda: os.path.getmtime(target) != stamp, 20)
    if editing_table_rows(editing_label_xml(target)) != (2, 2, 4):
        raise journey.JourneyFailed(f"the tile made {editing_table_rows(editing_label_xml(target))}, not 2 x 2")
    s = j.peek()
    t = editing_box(s, canvas, SELECTION)
    j.click(t[0] + (t[2] - t[0]) // 4, t[1] + (t[3] - t[1]) // 4)
    open_menu("Format", "Table")
    j.click_text("Table", region=(mx + 150, my + 40, 400, 500))
    j.step("the table menu opens", lambda s: s.has("Add Row"))
    j.click_text("Add Row")
    stamp = os.path.getmtime(target)
    j.key("ctrl+s")
    j.wait("Add Row is saved: three rows of two cells", lambda: os.path.getmtime(target) != stamp and
           editing_table_rows(editing_label_xml(target)) == (3, 2, 6), 20)
    stamp = os.path.getmtime(target)
    j.key("ctrl+z")
    j.key("ctrl+s")
    j.wait("one Undo takes the row back", lambda: os.path.getmtime(target) != stamp and
           editing_table_rows(editing_label_xml(target)) == (2, 2, 4), 20)


JOURNEYS = [editing_a_text]

if __name__ == "__main__":
    sys.exit(journey.run(JOURNEYS))
