#!/usr/bin/env python3
"""More of the sidebar's panels as a user meets them, on one editor start:
the text fitting panel and the font panel's fitting boxes, the image panel,
the table-cell panel with the date/time panel it hosts, and the frame
panel, each on a label of its own.

    panels2_journeys.py [BUILD_DIR] [JOURNEY...]

Each control is held to its value in the saved label.xml (xmllint), to its
single undo step (label.xml and canvas as before after one Undo), and the
canvas, with nothing selected, to the engine's own picture of the saved
file (tests/support/ngxrender) within a small tolerance for anti-aliasing.
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import journeys  # noqa: E402
import panels_journeys as panels  # noqa: E402


class RenderedLabel(panels.PanelsLabel):
    """A label whose every checked control is also held to the engine's
    render of the saved file. `reselect` brings the selection back after
    the canvas was grabbed with nothing selected."""

    def __init__(self, j, path):
        super().__init__(j, path)
        self.reselect = self.tab_to_first
        # Run after each Undo and Redo: the table cells' selection does not
        # outlive them (the table stays selected as a whole).
        self.after_edit = None

    def edit(self, item):
        super().edit(item)
        if self.after_edit:
            self.after_edit()

    def tab_to_first(self):
        # With nothing selected, Tab on the canvas selects the label's first
        # object.
        self.j.key("Tab")
        time.sleep(0.4)

    def deselect(self):
        self.j.click(*journey.EMPTY_SPOT)
        time.sleep(0.5)

    def check(self, name, act, expr, wanted, canvas_changes=True):
        try:
            super().check(name, act, expr, wanted, canvas_changes)
        except journey.JourneyFailed:
            self.j.keep(self.j.peek(), name + "-failed")
            raise
        self.deselect()
        said = journey.render_matches(self.j, self.path, name)
        self.j.step(f"{name}: with nothing selected the canvas is the engine's picture of the saved label ({said})")
        self.reselect()

    def remove_only_object(self):
        """Deletes the label's one object: selected by Tab, removed by Delete."""
        self.deselect()
        self.tab_to_first()
        self.j.key("Delete")
        time.sleep(0.4)
        self.last = None

    def save_as(self):
        j = self.j
        j.key("ctrl+s")
        dialog = j.dialog_step("the save dialog opens", "Look in")
        j.key("ctrl+a")
        j.type(self.path)
        j.key("Return")
        j.wait("the label is saved", lambda: os.path.exists(self.path), 15)
        j.closed_step("the save dialog closes", dialog)


OBJECTS = panels.panels_node("document", "body", "sheet", "objects")
TEXT = OBJECTS + panels.panels_node("text")


def start_with_text(j, path):
    """A new label holding the text Hello, saved to path."""
    panels.panels_new_label(j)
    journeys.edit_label(j, "new")
    j.type("Hello")
    j.key("Escape")
    j.step("the text is typed")
    label = RenderedLabel(j, path)
    label.save_as()
    return label


def start_with_table(j, path):
    """A new label holding a two-by-two table, saved to path."""
    panels.panels_new_label(j)
    j.click_text("Table", region=(380, 190, 90, 30))
    s = j.step("the table grid opens", lambda s: s.has("Set Matrix Number Manually"))
    box = s.find("Set Matrix Number Manually")
    j.click(box[0] + 57, box[1] - 102)
    j.step("the Table panel shows", lambda s: s.has("Matrix") and s.has("Row"))
    label = RenderedLabel(j, path)
    label.save_as()
    return label


def panels_of_three_labels(j):
    """One label after another on one editor start: a text and a picture,
    a table, a frame."""
    text_and_image_panels(j)
    cell_panels(j)
    frame_and_numbering(j)


def text_and_image_panels(j):
    """A text, then a picture in its place: the fitting controls of the
    Text panel, the image panel."""
    label = start_with_text(j, os.path.join(j.documents, "panels2.ngx"))
    label.deselect()
    said = journey.render_matches(j, label.path, "typed-text")
    j.step(f"the new text on the canvas is the engine's picture of the saved label ({said})")
    label.reselect()
    s = j.step("the Text panel shows", lambda s: s.has("Font", region=(960, 255, 120, 30)))
    text_fitting(j, label, s)
    label.remove_only_object()
    image_panel(j, label)


def cell_panels(j):
    """A table: the Cell tab and the panels it hosts for the selected cell."""
    cell_panel(j, start_with_table(j, os.path.join(j.documents, "cells.ngx")))

CONTROL = TEXT + panels.panels_node("textControl") + "/@control"


def text_fitting(j, label, s):
    """The font panel's fitting boxes and the fitting panel it opens: each
    sets the text's fitting mode."""
    height = s.find("Adjusts the height")
    label.check("fitting: the height box", lambda: j.click(height[0] - 12, height[1] + height[3] / 2),
                CONTROL, "FREE", canvas_changes=False)
    control = s.find("Control", region=(960, 600, 120, 150))

    def fitting_panel():
        j.click(control[0] + 210, control[1] + control[3] / 2)
        shown = j.step("the text fitting panel shows its five modes",
                       lambda s: s.has("Shrinks and wraps to fit") and s.has("Enlarges the text object"))
        box = shown.find("Shrinks and wraps to fit")
        j.click(box[0] + box[2] / 2, box[1] + box[3] / 2)
        time.sleep(0.3)
        j.key("Escape")

    label.check("fitting panel: shrinks and wraps", fitting_panel, CONTROL, "LONGTEXTFIXED", canvas_changes=False)


IMAGE = OBJECTS + panels.panels_node("image", "imageStyle") + "/@originalName"


def image_panel(j, label):
    """A picture from a file; the image panel's Change, Add To Favorite and
    a pick in its favourites."""
    # Two pictures a monochrome label tells apart.
    for name, fill in (("dark.png", "xc:black"), ("checks.png", "pattern:checkerboard")):
        subprocess.run(["convert", "-size", "90x60", fill, os.path.join(j.documents, name)], check=True,
                       env=journey._one_thread(j.env))
    j.click_text("Image", region=(230, 160, 80, 60))
    j.step("the picture's open dialog shows", lambda s: s.has("File name"))
    j.type(os.path.join(j.documents, "dark.png"))
    j.key("Return")
    s = j.step("the Image panel shows", lambda s: s.has("Change") and s.has("Add To Favorite"))
    got = panels.panels_xpath(label.save(), IMAGE)
    if got != "dark.png":
        raise journey.JourneyFailed(f"the inserted picture is named {got!r}, not dark.png")
    change = s.find("Change")
    first = os.path.join(j.documents, "dark-picture.ngx")
    shutil.copyfile(label.path, first)

    def change_to(path):
        def act():
            j.click(change[0] + change[2] / 2, change[1] + change[3] / 2)
            dialog = j.dialog_step("the Change dialog shows", "Look in")
            j.type(path)
            j.key("Return")
            # The save key goes to the window only once the dialog has gone
            # (the panel's own "File Name" stays, so the dialog's "Look in" tells).
            j.closed_step("the Change dialog closes", dialog)
        return act

    label.check("image: Change", change_to(os.path.join(j.documents, "checks.png")), IMAGE, "checks.png")
    label.deselect()
    said = journey.render_matches(j, first, "the label of before", expected=False)
    j.step(f"the comparison tells the label of before from the canvas ({said})")
    label.reselect()
    add = s.find("Add To")
    j.click(add[0] + add[2] / 2, add[1] + add[3])
    j.step("the picture is in the favourites: the hint gives way to its cell",
           lambda s: not s.has("will be displayed here"))
    change_to(os.path.join(j.documents, "dark.png"))()
    j.step("the picture is the first file again", lambda s: s.has("File Name dark.png"))
    label.last = None
    # The favourite's own file name, which the panel shows without its marker.
    label.check("image: a pick in the favourites", lambda: j.click(1020, 385), IMAGE,
                "checks###123!@#_FavoriteImageIdentifierStr_!@#123###.png")
    j.step("the panel names the favourite as the user knows it", lambda s: s.has("File Name checks.png"))


TABLE = OBJECTS + panels.panels_node("table")
CELL_TEXT = "(" + TABLE + "//*[local-name()='text'])[1]"


def cell_panel(j, label):
    """A two-by-two table, one cell selected: the Cell tab's Attribute menu
    puts an object into the cell."""
    cell = (380, 340)
    j.click(*cell)
    s = j.step("one cell selected: the Cell tab shows the text panel of its text",
               lambda s: s.has("Attribute") and s.has("Font"))
    j.type("42")
    j.key("Escape")
    j.step("the cell's text is typed")

    def select_cell(clicks):
        # From nothing selected a first click selects the table, the next
        # its cell; Undo and Redo leave the table selected.
        def select():
            for _ in range(clicks):
                j.click(*cell)
                time.sleep(0.5)
        return select

    label.reselect, label.after_edit = select_cell(2), select_cell(1)
    label.after_edit()
    s = j.step("the cell is selected again", lambda s: s.has("Attribute") and s.has("Font"))
    bold = s.find("B", region=(960, 430, 100, 40))
    label.last = None
    label.check("cell: bold in the hosted text panel", lambda: j.click(bold[0] + bold[2] / 2, bold[1] + bold[3] / 2),
                CELL_TEXT + panels.panels_node("nxFontInfo", "logFont") + "/@weight", "700")
    attribute = s.find("Attribute")

    def timestamp_into_cell():
        j.click(attribute[0] + 160, attribute[1] + attribute[3] / 2)
        j.step("the Attribute menu lists the kinds a cell can hold",
               lambda s: s.has("Timestamp", region=(1000, 260, 200, 200)) and s.has("Clip Art"))
        j.click_text("Timestamp", region=(1000, 260, 200, 200))
        time.sleep(0.4)
        j.key("Down", "Return")

    label.check("cell: Attribute puts a timestamp into the cell", timestamp_into_cell,
                "count(" + TABLE + "//*[local-name()='datetime'])", "1")
    s = j.step("the cell's Timestamp page shows the date/time panel",
               lambda s: s.has("Input the printed date") and s.has("Format"))
    DATE_STYLE = "(" + TABLE + "//*[local-name()='datetime'])[1]" + panels.panels_node("dateTimeStyle")
    printed = s.find("Input the printed date")
    label.check("timestamp: the printed date box", lambda: j.click(printed[0] - 12, printed[1] + printed[3] / 2),
                DATE_STYLE + "/@atPrint", "true", canvas_changes=False)
    fmt = s.find("Format", region=(960, 310, 100, 40))

    def next_format():
        j.click(fmt[0] + 150, fmt[1] + 28)
        time.sleep(0.4)
        j.key("Down", "Return")

    # The menu lists the formats in their order: the entry below the shown
    # one is the next format.
    label.check("timestamp: the next format", next_format, DATE_STYLE + "/@format", "8")
    s = j.step("the offset can be typed once the printed date is on", lambda s: s.has("Addition/Subtraction"))
    offset = s.find("Addition/Subtraction")

    def three_days():
        j.click(offset[0] + 40, offset[1] + 26)
        j.key("ctrl+a")
        j.type("3")
        j.key("Return")

    label.check("timestamp: an offset of three", three_days, DATE_STYLE + "/@addPeriod", "3")

FRAME = OBJECTS + panels.panels_node("frame", "frameStyle")
NUMBERED = "count(" + OBJECTS + "/*[local-name()='text']//*[local-name()='numArea'])"


def frame_and_numbering(j):
    """A frame from the toolbar's picker: a pick in the frame panel's grid;
    then a text beside it, numbered from the Text panel."""
    panels.panels_new_label(j)
    j.click_text("Frame", region=(790, 190, 80, 30))
    s = j.step("the frame picker opens", lambda s: s.has("Category") and s.has("Simple"))
    cat = s.find("Category")
    j.click(cat[0] + 80, cat[1] + 60)
    s = j.step("the Frame panel shows", lambda s: s.has("Frame", region=(960, 220, 100, 35)))
    label = RenderedLabel(j, os.path.join(j.documents, "frame.ngx"))
    label.save_as()
    if panels.panels_xpath(panels.panels_label_xml(label.path), FRAME + "/@style") != "0":
        raise journey.JourneyFailed("the picker's first frame is not style 0")
    cat = s.find("Category", region=(960, 250, 120, 40))
    label.check("frame: the second of the grid", lambda: j.click(cat[0] + 190, cat[1] + 50),
                FRAME + "/@style", "1")

    # A text whose last digit is selected while it is edited: the Text
    # panel's numbering box numbers that digit.
    journeys.edit_label(j, "framed")
    j.type("No 7")
    j.key("shift+Left")
    s = j.step("the numbering box is enabled for the selected digit", lambda s: s.has("To Number"))
    box = s.find("To Number")
    j.click(box[0] - 12, box[1] + box[3] / 2)
    time.sleep(0.5)
    numbered = panels.panels_xpath(label.save(), NUMBERED)
    if numbered != "1":
        raise journey.JourneyFailed(f"the To Number box left {numbered} numbered areas in label.xml, not 1")
    # Ticked while the digit is being typed: the typing is one undo step,
    # the numbering the next, so once the editing ends (Undo is off while a
    # text is edited, and ticking the box keeps the editing; the keys now go
    # to the box, so a click beside the label ends it) one Undo takes back
    # the numbering alone.
    label.deselect()
    j.step("the editing ends with the digit numbered")
    label.edit("Undo")
    undone = label.save()
    if panels.panels_xpath(undone, NUMBERED) != "0":
        raise journey.JourneyFailed("one Undo right after the To Number box left the numbered area in label.xml")
    if panels.panels_xpath(undone, TEXT + panels.panels_node("data")) != "No 7":
        raise journey.JourneyFailed("one Undo after the To Number box took the typing back too")
    j.step("numbering: one Undo takes the numbering back and keeps the typing")
    label.edit("Redo")
    if panels.panels_xpath(label.save(), NUMBERED) != "1":
        raise journey.JourneyFailed("Redo did not number the digit again")
    label.deselect()
    said = journey.render_matches(j, label.path, "numbering")
    j.step(f"numbering: the To Number box numbers the digit in label.xml and on the canvas ({said})")

JOURNEYS = [panels_of_three_labels]

if __name__ == "__main__":
    sys.exit(journey.run(JOURNEYS))
