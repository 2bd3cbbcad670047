#!/usr/bin/env python3
"""The sidebar's panels as a user meets them: two labels, one editor start,
every control clicked on the real NuvexEditor under Xvfb.

    panels_journeys.py [BUILD_DIR] [JOURNEY...]

Each control is checked three ways: the saved package's label.xml (read
with xmllint) holds the control's value for the selected object, the canvas
grab changes, and one Edit > Undo gives back exactly the label.xml and the
canvas of before; Redo puts the change back for the next control.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import journeys  # noqa: E402

# The label's paper on the screen at the editor's opening zoom, left of the
# sidebar: what the canvas grab compares.
PANELS_CANVAS = (290, 250, 655, 225)


def panels_label_xml(package):
    out = subprocess.run(["unzip", "-p", package, "label.xml"], capture_output=True)
    if out.returncode != 0:
        raise journey.JourneyFailed(f"no label.xml in {package}")
    return out.stdout


def panels_xpath(xml, expr):
    """The string value of an XPath over label.xml, by local names."""
    out = subprocess.run(["xmllint", "--xpath", f"string({expr})", "-"], input=xml, capture_output=True)
    if out.returncode not in (0, 10):  # 10: the expression matched nothing
        raise journey.JourneyFailed(f"xmllint refused the label: {out.stderr.decode(errors='replace')}")
    return out.stdout.decode().strip()


def panels_node(*names):
    return "".join(f"/*[local-name()='{n}']" for n in names)


class PanelsLabel:
    """The label being edited, saved to one path and read back."""

    def __init__(self, j, path):
        self.j = j
        self.path = path
        self.edit_menu = None
        self.last = None

    def save(self):
        before = os.path.getmtime(self.path) if os.path.exists(self.path) else 0
        self.j.key("ctrl+s")
        self.j.wait("the label is saved", lambda: os.path.exists(self.path) and
                    os.path.getmtime(self.path) != before and self._readable(), 15, 0.2)
        return panels_label_xml(self.path)

    def _readable(self):
        return subprocess.run(["unzip", "-tq", self.path], capture_output=True).returncode == 0

    def canvas(self, name):
        path = os.path.join(self.j.home, f"canvas-{name}.png")
        self.j.grab(path)
        return journey.rgb_crop(path, PANELS_CANVAS, self.j.env)

    def edit(self, item):
        """Edit > Undo or Redo through the menu, so that a text field with
        the focus cannot take the key for its own undo. The item is chosen
        by its underlined letter: one greyed while it has no step to take
        (Redo after a change) cannot be read to be clicked."""
        if self.edit_menu is None:
            box = self.j.click_text("Edit", region=(40, 130, 300, 40))
            self.edit_menu = (box[0] + box[2] / 2, box[1] + box[3] / 2)
            # Undo is the menu's first item, just below its title.
            top = (box[0] - 20, box[1] + box[3], 260, 70)
            self.j.step("the Edit menu offers Undo", lambda s: s.has("Undo", region=top, alone=True))
        else:
            self.j.click(*self.edit_menu)
            time.sleep(0.3)
        self.j.key({"Undo": "u", "Redo": "r"}[item])
        time.sleep(0.3)

    def check(self, name, act, expr, wanted, canvas_changes=True):
        """Runs one control and holds it to its value, its picture and its
        single undo step."""
        j = self.j
        # The last save after Redo is the label of before, unless a click
        # outside the checks (a new object) changed it since.
        xml_before = self.last if self.last is not None else self.save()
        pixels_before = self.canvas(name + "-before")
        act()
        time.sleep(0.5)
        xml_after = self.save()
        got = panels_xpath(xml_after, expr)
        if got != wanted:
            j.keep(j.peek(), name + "-failed")
            raise journey.JourneyFailed(f"{name}: label.xml holds {got!r} where {wanted!r} belongs "
                                        f"(was {panels_xpath(xml_before, expr)!r})")
        if canvas_changes:
            try:
                j.wait(f"{name}: the canvas changes", lambda: self.canvas(name + "-after") != pixels_before, 3, 0.3)
            except journey.JourneyFailed:
                j.keep(j.peek(), name + "-canvas-unchanged")
                raise
        self.edit("Undo")
        xml_undone = self.save()
        if xml_undone != xml_before:
            raise journey.JourneyFailed(f"{name}: one Undo did not give back the label of before "
                                        f"({expr} reads {panels_xpath(xml_undone, expr)!r})")
        j.wait(f"{name}: the canvas is drawn as before after Undo",
               lambda: self.canvas(name + "-undone") == pixels_before, 5, 0.3)
        j.step(f"{name}: label.xml held {wanted}; one Undo gave back the label and its picture")
        self.edit("Redo")
        self.last = self.save()
        if panels_xpath(self.last, expr) != wanted:
            raise journey.JourneyFailed(f"{name}: Redo did not put the change back")


TEXT = panels_node("document", "body", "sheet", "objects", "text")
TEXT_FONT = TEXT + panels_node("nxFontInfo")
RECT = panels_node("document", "body", "sheet", "objects", "rect")


def panels_new_label(j):
    """A new, empty label in front: on the editor's first start, or on a
    window of its own over the labels of before (saved, so the new one is
    the one Untitled), where the screen positions of the journeys hold."""
    if j.editor is None:
        j.start_editor()
        journeys.accept_licence(j)
        j.window("Choose a Layout")
        journeys.new_label(j)
        return
    journeys.another_label(j)


def sidebar_and_gallery_panels(j):
    """The sidebar's panels on a new label, then the gallery's panels on a
    second one."""
    panels_new_label(j)
    sidebar_panels(j)
    panels_new_label(j)
    gallery_panels(j)


def sidebar_panels(j):
    """A text and a rectangle on the new label in front; the Text, Layout
    and Shape panels' controls and the placeholder of nothing selected."""
    journeys.edit_label(j, "new")
    j.type("Hello")
    j.key("Escape")
    j.step("the text is typed")

    label = PanelsLabel(j, os.path.join(j.documents, "panels.ngx"))
    j.key("ctrl+s")
    dialog = j.dialog_step("the save dialog opens", "Look in")
    j.key("ctrl+a")
    j.type(label.path)
    j.key("Return")
    j.wait("the label is saved", lambda: os.path.exists(label.path), 15)
    j.closed_step("the save dialog closes", dialog)
    if panels_xpath(panels_label_xml(label.path), TEXT + panels_node("data")) != "Hello":
        raise journey.JourneyFailed("the saved text does not read Hello")

    # The Text panel: its controls stand at fixed places below its title.
    s = j.step("the Text panel shows", lambda s: s.has("Font", region=(960, 255, 120, 30)))
    fx, fy = s.find("Font", region=(960, 255, 120, 30))[:2]

    def at(dx, dy):
        return lambda: j.click(fx + dx, fy + dy)

    def popup_next(dx, dy, steps=1):
        def act():
            j.click(fx + dx, fy + dy)
            time.sleep(0.4)
            j.key(*["Down"] * steps, "Return")
        return act

    def typed(dx, dy, text):
        def act():
            j.click(fx + dx, fy + dy)
            j.key("ctrl+a")
            j.type(text)
            j.key("Return")
        return act

    label.check("bold", at(38, 123), TEXT_FONT + panels_node("logFont") + "/@weight", "700")
    label.check("italic", at(93, 123), TEXT_FONT + panels_node("logFont") + "/@italic", "true")
    label.check("underline", popup_next(163, 154), TEXT_FONT + panels_node("fontExt") + "/@underline", "1")
    label.check("centred", at(48, 240), TEXT + panels_node("textAlign") + "/@horizontalAlignment", "CENTER")
    label.check("character spacing", typed(173, 348, "4"), TEXT + panels_node("textStyle") + "/@charSpace", "4")
    label.check("font size", typed(105, 92, "30"), TEXT_FONT + panels_node("fontExt") + "/@size", "30pt")

    # The Layout panel of the same text.
    j.click_text("Layout", region=(960, 220, 200, 35))
    s = j.step("the Layout panel shows", lambda s: s.has("Position", region=(960, 255, 140, 30)))
    fx, fy = s.find("Position", region=(960, 255, 140, 30))[:2]
    label.check("x", typed(106, 119, "0.3"), TEXT + panels_node("objectStyle") + "/@x", "21.6pt")
    label.check("width", typed(106, 264, "1.5"), TEXT + panels_node("objectStyle") + "/@width", "108pt")
    # Return in a field without typing: the height field shows the text's
    # height to a tenth of an inch, and the label keeps the height it has.
    s = j.step("the Layout panel shows the height", lambda s: s.has("Height", region=(960, 255, 200, 400)))
    hy, hh = s.find("Height", region=(960, 255, 200, 400))[1::2]
    before = label.last if label.last is not None else label.save()
    j.click(fx + 106, hy + hh / 2)
    j.key("Return")
    time.sleep(0.5)
    label.last = label.save()
    height = TEXT + panels_node("objectStyle") + "/@height"
    if label.last != before:
        raise journey.JourneyFailed(f"Return in the height field without typing changed the label (height "
                                    f"{panels_xpath(before, height)!r}, then {panels_xpath(label.last, height)!r})")
    j.step("Return in the height field without typing leaves the label as it was")

    def key_up_on_x_stepper():
        # Tab goes from the X field to its stepper, whose Up key steps it.
        j.click(fx + 106, fy + 119)
        j.key("Tab")
        j.key("Up")

    label.check("x by the Up key", key_up_on_x_stepper, TEXT + panels_node("objectStyle") + "/@x", "28.8pt")
    label.check("rotate right", at(213, 326), TEXT + panels_node("objectStyle") + "/@angle", "90")

    # A rectangle and its Shape panel.
    label.last = None
    j.click_text("Shape", region=(270, 190, 100, 30))
    j.click_text("Rectangle", region=(280, 210, 200, 40))
    s = j.step("the Shape panel shows", lambda s: s.has("Pattern") and s.has("Weight"))
    px, py = s.find("Pattern")[:2]
    wx, wy = s.find("Weight")[:2]
    fx, fy = px, py
    label.check("pattern", popup_next(170, 8, 3), RECT + panels_node("objectStyle", "brush") + "/@style", "PATTERN")
    fx, fy = wx, wy
    label.check("line weight", popup_next(170, 8), RECT + panels_node("objectStyle", "pen") + "/@widthX", "1pt")

    # Nothing selected: a click on the grey beside the label.
    j.click(600, 560)
    j.step("nothing selected: the placeholder says so, and the label has objects",
           lambda s: s.has("Not Selected") and not s.has(NO_OBJECT))


# The placeholder's "None Object" key, as the editor's English table words it.
NO_OBJECT = "The label has no objects"

TABLE = panels_node("document", "body", "sheet", "objects", "table")
CLIPART = panels_node("document", "body", "sheet", "objects", "clipart")
SYMBOL = panels_node("document", "body", "sheet", "objects", "symbol")
ARRANGED = panels_node("document", "body", "sheet", "objects", "arrangetext")


def gallery_panels(j):
    """A table, a clip art, a symbol and an arranged text on the new label
    in front: the Table panel's counts and check box, a pick in the clip-art
    and symbol grids, the arranged text's shape."""
    j.step("an empty label: the placeholder says nothing is selected and there is no object",
           lambda s: s.has("Not Selected") and s.has(NO_OBJECT))
    label = PanelsLabel(j, os.path.join(j.documents, "gallery.ngx"))

    # A two-by-two table from the toolbar's grid.
    j.click_text("Table", region=(380, 190, 90, 30))
    s = j.step("the table grid opens", lambda s: s.has("Set Matrix Number Manually"))
    box = s.find("Set Matrix Number Manually")
    j.click(box[0] + 57, box[1] - 102)
    j.step("the Table panel shows", lambda s: s.has("Matrix") and s.has("Row"))
    j.key("ctrl+s")
    j.dialog_step("the save dialog opens", "Look in")
    j.key("ctrl+a")
    j.type(label.path)
    j.key("Return")
    j.wait("the label is saved", lambda: os.path.exists(label.path), 15)
    s = j.step("the save dialog closes", lambda s: not s.has("Look in") and s.has("Matrix"))
    if panels_xpath(panels_label_xml(label.path), TABLE + panels_node("tableStyle") + "/@row") != "2":
        raise journey.JourneyFailed("the new table does not have two rows")
    fx, fy = s.find("Matrix", region=(960, 250, 120, 30))[:2]

    def typed(dx, dy, text):
        def act():
            j.click(fx + dx, fy + dy)
            j.key("ctrl+a")
            j.type(text)
            j.key("Return")
        return act

    label.check("rows", typed(100, 27, "3"), TABLE + panels_node("tableStyle") + "/@row", "3")
    label.check("columns", typed(100, 58, "3"), TABLE + panels_node("tableStyle") + "/@column", "3")
    s = j.peek()
    hold = s.find("Hold Size by Change Number of Row")
    label.check("hold size", lambda: j.click(hold[0] - 12, hold[1] + hold[3] / 2),
                TABLE + panels_node("tableStyle") + "/@keepSize", "true", canvas_changes=False)

    # A clip art: the toolbar's picker puts the first of its category, the
    # panel's grid changes it.
    label.last = None
    # The toolbar's caption reads as one word to the OCR.
    j.click_text("ClipArt", region=(530, 190, 80, 30))
    j.step("the clip-art picker opens", lambda s: s.has("Category"))
    s = j.peek()
    cat = s.find("Category")
    j.click(cat[0] + 40, cat[1] + 80)
    s = j.step("the Clip Art panel shows", lambda s: s.has("Clip Art", region=(960, 220, 120, 35)))
    cat = s.find("Category", region=(960, 250, 120, 40))
    label.check("clip art", lambda: j.click(cat[0] + 115, cat[1] + 77),
                CLIPART + panels_node("clipartStyle") + "/@originalName", "QEK,DIRECTION,2,Upwards Arrow")

    # A symbol likewise.
    label.last = None
    j.click_text("Symbol", region=(840, 190, 90, 30))
    j.step("the symbol picker opens", lambda s: s.has("NX Dingbats 1"))
    s = j.peek()
    cat = s.find("Category")
    j.click(cat[0] + 40, cat[1] + 65)
    s = j.step("the Symbol panel shows", lambda s: s.has("Symbol", region=(960, 220, 100, 35)))
    cat = s.find("Category", region=(960, 250, 120, 40))
    label.check("symbol", lambda: j.click(cat[0] + 85, cat[1] + 62),
                SYMBOL + panels_node("symbolStyle") + "/@code", "34")

    # An arranged text on a straight line, bent into a circle by its panel.
    # It lands beyond the visible part of the canvas, so only its file tells.
    label.last = None
    j.click_text("Arrange", region=(590, 190, 80, 30))
    j.click_text("Straight Line", region=(590, 210, 150, 40))
    j.step("the arranged text asks for its text", lambda s: s.has("Enter text"))
    j.type("Curve")
    j.key("Return")
    s = j.step("the Arrange Text panel shows", lambda s: s.has("Category") and s.has("Circle"))
    circle = s.find("Circle")
    label.check("arranged on a circle", lambda: j.click(circle[0] + circle[2] / 2, circle[1] + circle[3] / 2),
                ARRANGED + panels_node("arrangeTextStyle") + "/@category", "CIRCLE", canvas_changes=False)


JOURNEYS = [sidebar_and_gallery_panels]

if __name__ == "__main__":
    sys.exit(journey.run(JOURNEYS))
