#!/usr/bin/env python3
"""Laying out a label as a user meets it: one start of the real NuvexEditor
for a formatted text, three objects arranged by the Layout menu, a drag
that snaps onto another object's guide, a table edited cell by cell, and
files dropped onto the canvas from another program by an X drag.

    layout_journeys.py [BUILD_DIR] [JOURNEY...]

Every command is read back from the saved package's label.xml (checked
with xmllint) and, where a user sees it, from the screen; each one is a
single undo step: one Undo gives back exactly the label.xml of before.
"""
import difflib
import os
import subprocess
import sys
import time
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import journeys  # noqa: E402
import editing_journeys  # noqa: E402
import files_journeys  # noqa: E402

# The selected object's frame colour; guides are drawn in it at half strength.
LAYOUT_SELECTION = editing_journeys.SELECTION


def layout_local(tag):
    return tag.rsplit("}", 1)[-1]


def layout_points(value):
    return float(value[:-2]) if value.endswith("pt") else float(value)


def layout_objects(xml):
    """The sheet's top-level objects in file order: [(kind, element)]."""
    root = ET.fromstring(xml)
    for node in root.iter():
        if layout_local(node.tag) == "objects":
            return [(layout_local(o.tag), o) for o in node]
    return []


def layout_frame(element):
    """{x, y, width, height, angle} of an object's objectStyle, in points."""
    for child in element:
        if layout_local(child.tag) == "objectStyle":
            return {k: layout_points(child.get(k, "0")) for k in ("x", "y", "width", "height", "angle")}
    raise journey.JourneyFailed(f"a {layout_local(element.tag)} without objectStyle")


def layout_find(element, name):
    """The first descendant of `element` with the local name `name`."""
    return next((n for n in element.iter() if layout_local(n.tag) == name), None)


def layout_menu_item(s, phrase, column, top):
    """The box of the menu item `phrase` on the screen s: its first word
    starts within column (left, right) and below top."""
    wanted = [journey.norm(p) for p in phrase.split()]
    # The menu's part of the screen is read first, the whole screen only
    # where that reading lacks the item.
    for read in (s.words_near((column[0] - 16, top, 440, 480)), s.words()):
        words = [w for w in read if w[2] >= top]
        for i, w in enumerate(words):
            if not column[0] <= w[1] <= column[1]:
                continue
            run = words[i:i + len(wanted)]
            if len(run) == len(wanted) and all(journey.norm(r[0]) == n for r, n in zip(run, wanted)):
                x1 = max(r[1] + r[3] for r in run)
                return (w[1], min(r[2] for r in run), x1 - w[1],
                        max(r[2] + r[4] for r in run) - min(r[2] for r in run))
    return None


class LayoutLabel:
    """The label being laid out, saved to one path and read back; each
    command is held to what it must change and to its single undo step."""

    def __init__(self, j, path):
        self.j = j
        self.path = path
        self.menu_bar = {}
        self.menu_items = {}
        self.menu_screens = {}

    def save(self):
        before = os.path.getmtime(self.path) if os.path.exists(self.path) else 0
        self.j.key("ctrl+s")
        try:
            self.j.wait("the label is saved", lambda: os.path.exists(self.path) and
                        os.path.getmtime(self.path) != before and
                        subprocess.run(["unzip", "-tq", self.path], capture_output=True).returncode == 0, 15, 0.05)
        except journey.JourneyFailed:
            self.j.keep(self.j.peek(), "the label is not saved")
            raise
        return editing_journeys.editing_label_xml(self.path)

    # The canvas at the opening zoom of 150 % on a 96 dpi screen: two
    # pixels to a point.
    SCALE = 2.0

    def canvas(self):
        mx, my, mw, mh = self.j.geometry(self.main)
        return (mx + 245, my + 125, mw - 540, 330)

    def selection_box(self, s=None):
        """(left, top, right, bottom) of the selection frame and its handles."""
        return editing_journeys.editing_box(s or self.j.peek(), self.canvas(), LAYOUT_SELECTION)

    def find_origin(self, selected):
        """Where the label's point (0, 0) lies on the screen, from the
        middle of the selected object's frame (its handles are alike on
        every side)."""
        box = self.selection_box()
        f = layout_frame(selected)
        self.origin = ((box[0] + box[2]) / 2 - self.SCALE * (f["x"] + f["width"] / 2),
                       (box[1] + box[3]) / 2 - self.SCALE * (f["y"] + f["height"] / 2))

    def at(self, x, y):
        """The screen point of a label point."""
        return (self.origin[0] + self.SCALE * x, self.origin[1] + self.SCALE * y)

    def click_object(self, element):
        f = layout_frame(element)
        self.j.click(*self.at(f["x"] + f["width"] / 2, f["y"] + f["height"] / 2))

    def click_cell(self, objects, column, row, shift=False):
        """Clicks the middle of a cell of the first table."""
        table = next(e for kind, e in objects if kind == "table")
        f = layout_frame(table)
        grid = layout_find(table, "gridPosition")
        xs = [layout_points(v) for v in grid.get("x").split()]
        ys = [layout_points(v) for v in grid.get("y").split()]
        point = self.at(f["x"] + (xs[column - 1] + xs[column]) / 2, f["y"] + (ys[row - 1] + ys[row]) / 2)
        if shift:
            self.j.xdo("keydown", "shift")
        self.j.click(*point)
        if shift:
            self.j.xdo("keyup", "shift")

    def objects(self):
        return layout_objects(self.save())

    def menu(self, *path):
        """Runs a menu command by its titles (menu, submenu..., item). Each
        menu is read once; later runs click its items at once."""
        j = self.j
        title = path[0]
        if title not in self.menu_bar:
            box = j.click_text(title, region=(0, 100, 800, 80))
            self.menu_bar[title] = box
        else:
            box = self.menu_bar[title]
            j.click(box[0] + box[2] / 2, box[1] + box[3] / 2)
        time.sleep(0.2)
        # A menu's items start in one column: below its title, a little
        # right of the title's first letter; a submenu's right of the item
        # that opened it (the toolbar's captions beside do not count).
        column = (box[0] + 8, box[0] + 40)
        top = box[1] + box[3]
        for depth, name in enumerate(path[1:], 1):
            key = path[:depth + 1]
            if key not in self.menu_items:
                shown = self.menu_screens.get(path[:depth])
                found = layout_menu_item(shown, name, column, top) if shown else None
                if not found:
                    shown = j.step(f"the {' > '.join(path[:depth])} menu offers {name}",
                                   lambda s: layout_menu_item(s, name, column, top))
                    self.menu_screens[path[:depth]] = shown
                    found = layout_menu_item(shown, name, column, top)
                self.menu_items[key] = found
            found = self.menu_items[key]
            # A click on a submenu's title opens it.
            j.click(found[0] + min(found[2] / 2, 30), found[1] + found[3] / 2)
            if depth + 1 < len(path):
                time.sleep(0.3)
                column = (found[0] + 60, found[0] + 400)
                top = found[1] - 12
        time.sleep(0.15)

    def check(self, name, act, holds, redo=False, undo_menu=False):
        """Runs act(), then holds(objects_after, objects_before) must be
        true; one Undo gives back the label.xml of before, and Redo (unless
        redo is true) the change. Returns the objects of the label now."""
        j = self.j
        xml_before = self.save()
        act()
        time.sleep(0.3)
        xml_after = self.save()
        after = layout_objects(xml_after)
        if xml_after == xml_before or not holds(after, layout_objects(xml_before)):
            j.keep(j.peek(), name + "-failed")
            raise journey.JourneyFailed(f"{name}: label.xml does not show it: {layout_summary(after)}")
        # Through the Edit menu where a panel's field has the focus, so that
        # it cannot take the key for its own undo.
        self.menu("Edit", "Undo") if undo_menu else j.key("ctrl+z")
        xml_undone = self.save()
        if xml_undone != xml_before:
            # The objects' places alone may agree; the lines that differ tell what did not come back.
            before_lines = xml_before.decode("utf-8", "replace") if isinstance(xml_before, bytes) else str(xml_before)
            undone_lines = xml_undone.decode("utf-8", "replace") if isinstance(xml_undone, bytes) else str(xml_undone)
            differ = "".join(list(difflib.unified_diff(before_lines.replace(">", ">\n").splitlines(True),
                                                       undone_lines.replace(">", ">\n").splitlines(True),
                                                       "before", "undone", n=1))[:60])
            raise journey.JourneyFailed(f"{name}: one Undo did not give back the label of before: "
                                        f"{layout_summary(layout_objects(xml_undone))}\n{differ}")
        if not redo:
            j.step(f"{name}: seen in label.xml, one undo step")
            return layout_objects(xml_before)
        self.menu("Edit", "Redo") if undo_menu else j.key("ctrl+shift+z")
        if self.save() != xml_after:
            raise journey.JourneyFailed(f"{name}: Redo did not put it back")
        j.step(f"{name}: seen in label.xml, one undo step")
        return after


def layout_summary(objects):
    return [(kind, {k: round(v, 1) for k, v in layout_frame(e).items()}) for kind, e in objects]


def layout_start(j):
    """A new label in a window at the top left, saved once: its LayoutLabel."""
    j.start_editor()
    journeys.accept_licence(j)
    j.window("Choose a Layout")
    j.step("the layout chooser opens", lambda s: s.has("Choose a Layout"))
    journeys.new_label(j)
    label = LayoutLabel(j, os.path.join(j.documents, "layout.ngx"))
    label.main = j.xdo("getactivewindow").strip()
    return label


def layout_save_as(j, label):
    if os.path.exists(label.path):
        return
    j.key("ctrl+s")
    dialog = j.dialog_step("the save dialog opens", "Look in")
    j.key("ctrl+a")
    j.type(label.path)
    j.key("Return")
    j.wait("the label is saved", lambda: os.path.exists(label.path), 15)
    j.closed_step("the save dialog closes", dialog)


def layout_text_font(objects, name):
    """The attribute `name` of the first text's logFont or fontExt."""
    text = next(e for kind, e in objects if kind == "text")
    for part in ("logFont", "fontExt", "textAlign", "textStyle"):
        node = layout_find(text, part)
        if node is not None and name in node.attrib:
            return node.get(name)
    return None


def layout_format(j, label):
    """A typed text formatted by the Text panel and the Format menu: font
    family, size, bold, italic, underline, alignment, vertical text."""
    journeys.edit_label(j, "new")
    j.type("Hello")
    j.key("Escape")
    j.step("the text is typed")
    layout_save_as(j, label)
    s = j.step("the Text panel shows", lambda s: s.has("Font", region=(960, 255, 120, 30)))
    fx, fy = s.find("Font", region=(960, 255, 120, 30))[:2]
    family = layout_text_font(label.objects(), "name")

    def next_family():
        j.click(fx + 121, fy + 31)
        time.sleep(0.5)
        j.key("Down", "Return")

    def size_30():
        j.click(fx + 105, fy + 92)
        j.key("ctrl+a")
        j.type("30")
        j.key("Return")

    def font(name, wanted):
        return lambda after, before: layout_text_font(after, name) == wanted

    label.check("font family", next_family,
                lambda after, before: layout_text_font(after, "name") not in (None, family), undo_menu=True)
    label.check("font size", size_30, font("size", "30pt"), undo_menu=True)
    # The size field keeps the keyboard: Undo goes through the Edit menu.
    label.check("Format > Font > Bold", lambda: label.menu("Format", "Font", "Bold"), font("weight", "700"),
                undo_menu=True)
    label.check("Format > Font > Italic", lambda: label.menu("Format", "Font", "Italic"), font("italic", "true"),
                undo_menu=True)
    label.check("Format > Font > Underline", lambda: label.menu("Format", "Font", "Underline"),
                font("underline", "1"), undo_menu=True)
    label.check("Format > Text > Align Center", lambda: label.menu("Format", "Text", "Align Center of Text"),
                font("horizontalAlignment", "CENTER"), undo_menu=True)
    label.check("vertical text", lambda: j.click_text("Vertical", region=(960, 520, 220, 80)),
                font("vertical", "true"), undo_menu=True)


def layout_same(objects, edge):
    """Whether the objects' edge or centre ("left", "centre", "right",
    "top", "middle", "bottom") lies at one place, within 0.15 points."""
    at = []
    for _, e in objects:
        f = layout_frame(e)
        at.append({"left": f["x"], "centre": f["x"] + f["width"] / 2, "right": f["x"] + f["width"],
                   "top": f["y"], "middle": f["y"] + f["height"] / 2, "bottom": f["y"] + f["height"]}[edge])
    return max(at) - min(at) < 0.15


def layout_order(objects):
    """The objects' kinds and left edges, in file (drawing) order."""
    return [(kind, round(layout_frame(e)["x"], 1)) for kind, e in objects]


def layout_arrange(j, label):
    """The text and two rectangles of different places and sizes: every
    order command, rotation, the six alignments, group and ungroup."""
    for _ in range(2):
        j.click_text("Shape", region=(270, 190, 100, 30))
        j.click_text("Rectangle", region=(280, 210, 200, 40))
    j.step("two rectangles beside the text", lambda s: s.has("Pattern") and s.has("Weight"))
    # The second rectangle, selected, smaller and a little lower.
    label.menu("Layout", "Change Size", "Smaller")
    j.key("Down", "Down", "Down", "Down")
    objects = label.objects()
    if [k for k, _ in objects] != ["text", "rect", "rect"]:
        raise journey.JourneyFailed(f"not a text and two rectangles: {layout_summary(objects)}")
    label.find_origin(objects[2][1])
    text, first, second = layout_order(objects)

    def order(*wanted):
        return lambda after, before: layout_order(after) == list(wanted)

    label.check("Layout > Send to Back", lambda: label.menu("Layout", "Send to Back"),
                order(second, text, first))
    label.check("Layout > Send Backward", lambda: label.menu("Layout", "Send Backward"),
                order(text, second, first))
    label.click_object(objects[0][1])
    label.check("Layout > Bring to Front", lambda: label.menu("Layout", "Bring to Front"),
                order(first, second, text))
    label.check("Layout > Bring Forward", lambda: label.menu("Layout", "Bring Forward"),
                order(first, text, second))
    label.check("Layout > Rotate Right", lambda: label.menu("Layout", "Rotate Right"),
                lambda after, before: layout_frame(after[0][1])["angle"] in (90, 270))

    j.key("ctrl+a")
    for edge, item in (("left", "Align Left"), ("centre", "Align Center"), ("right", "Align Right"),
                       ("top", "Align Top"), ("middle", "Align Middle"), ("bottom", "Align Bottom")):
        label.check(f"Layout > Align > {item}", lambda: label.menu("Layout", "Align", item),
                    lambda after, before: layout_same(after, edge) and not layout_same(before, edge))
    label.check("Layout > Group", lambda: label.menu("Layout", "Group"),
                          lambda after, before: [k for k, _ in after] == ["group"] and
                          [layout_local(o.tag) for o in layout_find(after[0][1], "objects")] ==
                          ["text", "rect", "rect"], redo=True)
    label.check("Layout > Ungroup", lambda: label.menu("Layout", "Ungroup"),
                lambda after, before: layout_order(after) == [text, first, second], redo=True)


def layout_table_of(objects):
    """(rows, columns, {(column, row): (spanX, spanY, text)}, column
    widths) of the first table."""
    table = next(e for kind, e in objects if kind == "table")
    style = layout_find(table, "tableStyle")
    cells = {}
    for cell in table.iter():
        if layout_local(cell.tag) != "cell":
            continue
        data = layout_find(cell, "data")
        cells[(int(cell.get("addressX")), int(cell.get("addressY")))] = (
            int(cell.get("spanX")), int(cell.get("spanY")), data.text if data is not None else "")
    grid = [layout_points(v) for v in layout_find(table, "gridPosition").get("x").split()]
    return (int(style.get("row")), int(style.get("column")), cells,
            [round(b - a, 1) for a, b in zip(grid, grid[1:])])


def layout_insert_table(j):
    """A two-by-three table from the toolbar's grid."""
    j.click_text("Table", region=(380, 190, 90, 30))
    s = j.step("the table grid opens", lambda s: s.has("Set Matrix Number Manually"))
    b = s.find("Set Matrix Number Manually")
    # The tiles stand in rows of four above the button: two rows, three columns.
    j.click(b[0] + b[2] / 2 + 23, b[1] + b[3] / 2 - 116)
    j.step("a table is inserted", lambda s: not s.has("Set Matrix Number Manually"))


def layout_table(j, label):
    """A two-by-three table from the toolbar's grid: typing into cells,
    merging and splitting cells, a row and a column added and deleted,
    equal widths after a column border was dragged."""
    layout_insert_table(j)
    layout_save_as(j, label)
    objects = label.objects()
    rows, columns, cells, widths = layout_table_of(objects)
    if (rows, columns, len(cells)) != (2, 3, 6):
        raise journey.JourneyFailed(f"the tile made {rows} x {columns} with {len(cells)} cells, not 2 x 3")
    label.find_origin(objects[0][1])

    label.click_cell(objects, 1, 1)
    j.type("A1")
    j.key("Tab")
    j.type("B1")
    j.key("Escape")
    j.step("two cells are typed")
    objects = label.objects()
    texts = {a: c[2] for a, c in layout_table_of(objects)[2].items() if c[2]}
    if texts != {(1, 1): "A1", (2, 1): "B1"}:
        raise journey.JourneyFailed(f"the typed cells hold {texts}")

    def table(test):
        return lambda after, before: test(*layout_table_of(after))

    # The border between the first two columns, dragged 30 pixels right.
    t = layout_frame(objects[0][1])
    border = label.at(t["x"] + sum(widths[:1]), t["y"] + 12)
    label.check("a column border dragged", lambda: j.drag(border, (border[0] + 30, border[1])),
                table(lambda r, c, cells, w: w[0] > w[1] + 10), redo=True)
    def on_cells(item, *cells):
        """Selects the cells (column, row), the first by a click, the rest
        by Shift+click, then runs Format > Table > item."""
        def act():
            objects = label.objects()
            for i, (column, row) in enumerate(cells):
                label.click_cell(objects, column, row, shift=i > 0)
            label.menu("Format", "Table", item)
        return act

    label.check("Format > Table > Merge Cells", on_cells("Merge Cells", (1, 1), (2, 1)),
                table(lambda r, c, cells, w: cells[(1, 1)][:2] == (2, 1) and (2, 1) not in cells), redo=True)
    label.check("Format > Table > Unmerge Cells", on_cells("Unmerge Cells", (1, 1)),
                table(lambda r, c, cells, w: len(cells) == 6 and all(v[:2] == (1, 1) for v in cells.values())
                      and cells[(1, 1)][2] == "A1"), redo=True)
    label.check("Format > Table > Equal Width", on_cells("Equal Width", (1, 1), (2, 1)),
                table(lambda r, c, cells, w: abs(w[0] - w[1]) < 0.2))
    for item, shape in (("Add Row", (3, 3)), ("Add Column", (2, 4)), ("Delete Row", (1, 3)),
                        ("Delete Column", (2, 2))):
        label.check(f"Format > Table > {item}", on_cells(item, (1, 1)),
                    table(lambda r, c, cells, w: (r, c) == shape and len(cells) == r * c))
    j.key("Escape")
    j.key("ctrl+a")
    j.key("Delete")
    j.wait("the table is deleted", lambda: not label.objects(), 10)


def layout_guides(j, label):
    """The smaller rectangle dragged away and back to just right of the
    other one's right edge: a guide line runs down the canvas while it is
    dragged, and the rectangle snaps onto that edge; one undo step."""
    objects = label.objects()
    first, second = layout_frame(objects[1][1]), layout_frame(objects[2][1])
    edge = first["x"] + first["width"]
    canvas = label.canvas()
    # A click on the grey below the label takes the selection away; then
    # one on the rectangle selects it alone.
    j.click(canvas[0] + canvas[2] - 40, canvas[1] + canvas[3] - 20)
    j.wait("nothing is selected", lambda: not label.selection_box(), 5)
    j.click(*label.at(second["x"] + second["width"] / 2, second["y"] + second["height"] / 2))
    j.step("the second rectangle is selected alone", lambda s: (label.selection_box(s) or (0, 0, 0, 0))[0] >
           label.at(first["x"] + first["width"], 0)[0] - 10)
    # Shift+Right puts it 25 points away from the other one first.
    j.key("shift+Right")
    j.wait("the rectangle is moved away", lambda: layout_frame(label.objects()[2][1])["x"] > edge + 20, 10)
    second = layout_frame(label.objects()[2][1])
    start = label.at(second["x"] + second["width"] / 2, second["y"] + second["height"] / 2)
    # Away from the edge, then back to 1.25 points right of it.
    end = (start[0] + label.SCALE * (edge + 1.25 - second["x"]), start[1])

    def guide(s):
        rows = editing_journeys.editing_canvas(s, canvas)
        return sum(1 for c in range(len(rows[0]))
                   if sum(1 for row in rows if editing_journeys.editing_bluish(row[c])) > len(rows) * 3 // 4)

    def drag():
        j.move(*start)
        j.xdo("mousedown", 1)
        try:
            for dx in (4, 10, 20, 30, 20, 10):
                j.move(start[0] + dx, start[1])
            j.move(end[0] + 1, end[1])
            j.move(*end)
            j.step("while dragged beside the other rectangle a guide line runs down the canvas", guide, timeout=8)
        finally:
            j.xdo("mouseup", 1)

    def snapped(after, before):
        # The pointer alone would leave it 1.25 points right of the edge;
        # guides lie on whole view points and follow the frames as
        # selected (with their lines), so the snap lands within half a point.
        return abs(layout_frame(after[2][1])["x"] - edge) <= 0.5

    label.check("the drag snaps onto the other rectangle's right edge", drag, snapped)
    j.step("the guide line is gone once the button is released", lambda s: not guide(s))


def layout_drop(j, label):
    """A picture (PNG) and a text file dragged from another program onto
    the canvas: an image named after the file, and a text holding the
    file's path; each drop one undo step."""
    png = os.path.join(j.documents, "dropped.png")
    subprocess.run(["convert", "-size", "40x30", "xc:red", png], check=True, env=journey._one_thread(j.env))
    txt = os.path.join(j.documents, "notes.txt")
    with open(txt, "w") as f:
        f.write("dropped notes\n")
    exe = os.path.join(j.build, "bin", "nuvex_dragsource")
    if not os.path.isfile(exe):
        raise journey.JourneyFailed(f"{exe} is missing: build the target nuvex_dragsource")
    for path, kind, test in ((png, "image", lambda e: b"dropped.png" in ET.tostring(e)),
                             (txt, "text", lambda e: (layout_find(e, "data").text or "") == txt)):
        title = f"Drag {os.path.basename(path)}"
        source = subprocess.Popen([exe, path, title], env=j.env, stdout=subprocess.PIPE, text=True)
        j.processes.append(source)
        window = j.window(title)
        # Below the editor's window, where it covers nothing of it; the
        # editor keeps the keyboard.
        j.xdo("windowmove", "--sync", window, 60, 900)
        j.activate(label.main)
        j.xdo("windowraise", window)
        x, y, w, h = j.geometry(window)
        canvas = label.canvas()
        target = (canvas[0] + canvas[2] // 2, canvas[1] + canvas[3] - 40)

        def drop():
            j.drag((x + w // 2, y + h // 2), target, steps=20)
            # The press on the other program made its window the active one.
            j.activate(label.main)

        def made(after, before):
            new = [e for k, e in after if k == kind]
            return len(after) == len(before) + 1 and len(new) == len([1 for k, _ in before if k == kind]) + 1 \
                and test(new[-1])

        label.check(f"a {os.path.splitext(path)[1]} file dropped from another program", drop, made)
        if source.stdout.readline().strip() != "dropped copy":
            raise journey.JourneyFailed("the drag source was not told that the drop was taken")
        source.terminate()
        source.wait(5)


def layout_two_labels(j):
    """One label: a table edited cell by cell, then a text formatted. A
    second label in a window over the first: a text and two rectangles
    arranged, a drag that snaps onto a guide, and two files dropped from
    another program."""
    label = layout_start(j)
    layout_table(j, label)
    layout_format(j, label)
    second = LayoutLabel(j, os.path.join(j.documents, "arranged.ngx"))
    second.main = journeys.another_label(j, label.main)
    layout_arrange_and_drop(j, second)


def layout_arrange_and_drop(j, label):
    journeys.edit_label(j, "new")
    j.type("Hello")
    j.key("Escape")
    j.step("the text is typed")
    layout_save_as(j, label)
    layout_arrange(j, label)
    layout_guides(j, label)
    layout_drop(j, label)


def layout_cell_text(objects):
    """The first table's cell texts as saved: (frame, font sizes) by cell."""
    table = next(e for kind, e in objects if kind == "table")
    texts = {}
    for cell in table.iter():
        if layout_local(cell.tag) != "cell":
            continue
        for element in cell.iter():
            if layout_local(element.tag) != "text":
                continue
            sizes = sorted({e.get("size") for e in element.iter() if e.get("size")})
            texts[(int(cell.get("addressX")), int(cell.get("addressY")))] = (
                {k: round(v, 2) for k, v in layout_frame(element).items()}, sizes)
    return texts


def layout_self_sizing_table(j):
    """A table that sizes itself by its contents, a word typed into a cell
    and the table's frame dragged smaller: saved, opened again in a new
    start of the editor and saved under another name, the label holds the
    cell's text in the same frame at the same size."""
    label = layout_start(j)
    layout_insert_table(j)
    layout_save_as(j, label)
    objects = label.objects()
    label.find_origin(objects[0][1])
    j.click_text("Adjust Size by Input")
    j.step("the table sizes itself by its contents", lambda s: s.has("Adjust Size by Input"))
    label.click_cell(objects, 3, 1)
    j.type("Bin 7")
    j.key("Escape")
    j.step("a word is typed into a cell")
    # The selection's bottom right handle.
    _, _, right, bottom = label.selection_box()
    j.drag((right - 3, bottom - 3), (right - 60, bottom - 25), steps=20)
    j.step("the table's frame is dragged smaller")
    saved = layout_cell_text(label.objects())
    if not saved:
        raise journey.JourneyFailed("the saved table holds no cell text")
    j.key("ctrl+q")
    j.wait("Quit ends the editor", lambda: j.editor.poll() is not None, 30)

    j.start_editor(label.path)
    j.wait("the editor opens the saved label", lambda: "layout" in j.title(j.xdo("getactivewindow").strip()), 30)
    j.step("the saved label is open again", lambda s: s.has("Bin"))
    again = os.path.join(j.documents, "again.ngx")
    files_journeys.files_save_as_path(j, "the label opened again", again)
    reopened = layout_cell_text(layout_objects(editing_journeys.editing_label_xml(again)))
    if reopened != saved:
        raise journey.JourneyFailed(f"the cell text was saved as {saved}, and as {reopened} once opened again")
    j.key("ctrl+q")
    j.wait("the editor ends", lambda: j.editor.poll() is not None, 30)


JOURNEYS = [layout_two_labels, layout_self_sizing_table]

if __name__ == "__main__":
    sys.exit(journey.run(JOURNEYS))
