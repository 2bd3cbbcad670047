#!/usr/bin/env python3
"""Documents and their objects, as a user meets them: text pasted from another
program into chosen table cells, the settings of one label's objects kept
from the next label's new objects, a font family chosen for a text of
mixed fonts, and the barcode dialog's Control Codes button.

    documents_journeys.py [BUILD_DIR] [JOURNEY...]

Each change is read back from the saved package's label.xml (xmllint) and
from the screen.
"""
import contextlib
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import database_journeys as database  # noqa: E402
import journeys  # noqa: E402
import layout_journeys as layout  # noqa: E402

# The sidebar's tabs stand in one row above the panels.
SIDEBAR_TABS = (960, 225, 260, 30)
DATE = re.compile(r"^\d{4}/\d{2}/\d{2}$")


def documents_clipboard(j, text):
    """Another program owning the clipboard with plain text; terminate() it."""
    owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet"], stdin=subprocess.PIPE, env=j.env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    owner.stdin.write(text.encode())
    owner.stdin.close()
    j.wait("the clipboard holds the text", lambda: subprocess.run(
        ["xclip", "-selection", "clipboard", "-o"], capture_output=True, env=j.env).stdout == text.encode(), 10)
    return owner


def documents_datetime(objects):
    """{name: value} of the first date/time: its font, size and direction."""
    element = next(e for kind, e in objects if kind == "datetime")
    font = layout.layout_find(element, "logFont")
    ext = layout.layout_find(element, "fontExt")
    style = layout.layout_find(element, "dateTimeStyle")
    return {"font": font.get("name"), "size": ext.get("size"), "vertical": style.get("vertical")}


def documents_text(objects):
    """{name: value} of the first text: its font, size and direction."""
    return {"font": layout.layout_text_font(objects, "name"), "size": layout.layout_text_font(objects, "size"),
            "vertical": layout.layout_text_font(objects, "vertical")}


def documents_run_fonts(objects):
    """The font names of the first text's runs, in order."""
    text = next(e for kind, e in objects if kind == "text")
    names = []
    for node in text.iter():
        if layout.layout_local(node.tag) == "stringItem":
            font = layout.layout_find(node, "logFont")
            if font is not None:
                names.append(font.get("name"))
    return names


def documents_new_window(j, label, name):
    """File > New, New in the chooser: a second label, saved as `name`."""
    second = layout.LayoutLabel(j, os.path.join(j.documents, name))
    second.main = journeys.another_label(j, label.main)
    return second


def documents_timestamp(j):
    """Timestamp on the toolbar, then its date: the new date is selected."""
    j.click_text("Timestamp", region=(880, 190, 120, 30))
    s = j.step("the Timestamp pop-up offers today's date and time",
               lambda s: any(DATE.match(w[0]) for w in s.words() if w[2] < 300))
    date = next(w for w in s.words() if DATE.match(w[0]) and w[2] < 300)
    j.click(date[1] + date[3] / 2, date[2] + date[4] / 2)
    # The sidebar keeps the tab it showed last.
    return j.step("the date is on the label and its panels show",
                  lambda s: s.has("Timestamp", region=SIDEBAR_TABS) and s.has("Layout", region=SIDEBAR_TABS))


def documents_text_tab(j):
    j.click_text("Text", region=SIDEBAR_TABS)
    return j.step("the Text tab shows the font and the direction",
                  lambda s: s.has("Font", region=(920, 250, 140, 40)) and s.has("Vertical"))


def documents_pick_family(j, font, steps):
    """Opens the family pop-up below the caption Font and moves `steps`
    entries down (none: the family it shows), then Return."""
    j.click(font[0] + 121, font[1] + 31)
    time.sleep(0.5)
    for _ in range(steps):
        j.key("Down")
    j.key("Return")


def documents_cell_objects(objects):
    """{(column, row): [kinds of the cell's objects]} of the first table."""
    table = next(e for kind, e in objects if kind == "table")
    cells = {}
    for cell in table.iter():
        if layout.layout_local(cell.tag) == "cell":
            cells[(int(cell.get("addressX")), int(cell.get("addressY")))] = [
                layout.layout_local(o.tag) for o in cell if layout.layout_local(o.tag) not in ("brush", "pen")]
    return cells


def documents_barcode_in_cell(j, label, column, data):
    """The clicked cell's Attribute pop-up > Bar Code > CODE128, the data
    typed in the barcode dialog, OK."""
    label.click_cell(label.objects(), column, 1)
    j.click_text("Cell", region=SIDEBAR_TABS)
    s = j.step("the Cell tab offers the cell's attribute", lambda s: s.has("Attribute"))
    attribute = s.find("Attribute")
    j.click(attribute[0] + 170, attribute[1] + attribute[3] / 2)
    j.step("the attribute pop-up offers Bar Code", lambda s: s.has("Bar Code", region=(900, 230, 380, 600)))
    j.click_text("Bar Code", region=(900, 230, 380, 600))
    j.step("the Bar Code submenu offers CODE128", lambda s: s.has("CODE128"))
    j.click_text("CODE128")
    s = j.step("the CODE128 dialog asks for the data",
               lambda s: s.has("Numbering") and s.has("Data") and s.has("Cancel"))
    x, y, w, h = j.geometry(j.xdo("getactivewindow").strip())
    numbering = s.find("Numbering")
    j.click(numbering[0] + numbering[2] / 2, numbering[1] - 90)
    j.type(data)
    cancel = s.find("Cancel", region=(x, numbering[1], w, h))
    j.click(cancel[0] + cancel[2] + 70, cancel[1] + cancel[3] / 2)
    j.wait("the dialog closes", lambda: not j.peek().has("Numbering"), 15)


def documents_table_widths(objects):
    return layout.layout_table_of(objects)[3]


def documents_print(j, emu, collect=True):
    """Ctrl+P, Print: what the barcodes of the printed pages read; with
    collect False the emulator is left open for more prints."""
    j.key("ctrl+p")
    s = j.step("the print settings open", lambda s: s.has("Print Preview") and s.has("Cancel"), timeout=30)
    pages = database.database_print_from_sheet(j, s, emu, collect)
    return [database.database_decode(p) for p in pages] if collect else None


def documents_page_date(j, picture, date):
    """Whether the printed page reads `date` as one word, however the label
    lies on it (the page turned a quarter at a time, and mirrored). The
    page is kept with the screenshots."""
    for flip in ([], ["-flop"]):
        for turn in (0, 90, 180, 270):
            target = f"{picture[:-4]}-{turn}{'-flop' if flip else ''}.png"
            subprocess.run(["convert", picture, *flip, "-rotate", str(turn), target], check=True)
            page = journey.Screen(target, j.env)
            if not flip and not turn:
                j.keep(page, "the printed page")
            if any(w[0] == date for w in page.words()):
                return True
    return False


def documents_turned_stamp(j, first):
    """A date on a new portrait label is written top to bottom; Horizontal
    in its Text panel turns it and the saved label says so; then it is
    printed. The date it shows is returned."""
    j.key("ctrl+n")
    j.window("Choose a Layout")
    journeys.new_label(j)
    window = j.xdo("getactivewindow").strip()
    j.move_over(window, first)
    label = layout.LayoutLabel(j, os.path.join(j.documents, "stamp.ngx"))
    label.main = window
    j.click_text("Portrait", region=(0, 300, 300, 500))
    time.sleep(0.5)
    documents_timestamp(j)
    layout.layout_save_as(j, label)
    objects = label.objects()
    stamp = documents_datetime(objects)
    # The stamp shows its stored date in the pop-up's format, year/month/day.
    element = next(e for kind, e in objects if kind == "datetime")
    date = layout.layout_find(element, "dateAndTime").get("date").replace("-", "/")
    if stamp["vertical"] != "true":
        raise journey.JourneyFailed(f"a new date on a portrait label is not written top to bottom: {stamp}")
    documents_text_tab(j)
    j.click_text("Horizontal", region=(920, 520, 300, 120))
    j.wait("the saved date is horizontal", lambda: documents_datetime(label.objects())["vertical"] == "false", 15)
    documents_print(j, None, collect=False)
    return date


def documents_barcodes_in_cells(j, label, emu):
    """A three-by-three table filling the label: a CODE128 chosen for a cell
    takes a module width that fits the cell and leaves the table as it was;
    one whose data no module width fits is refused with a word to the user;
    Equal Width after a border drag gives equal columns; the printed page's
    barcode reads back."""
    j.key("Escape")
    j.click(*journey.EMPTY_SPOT)
    j.key("ctrl+a")
    j.key("Delete")
    j.wait("the label is empty", lambda: not label.objects(), 15)
    j.click_text("Table", region=(380, 190, 90, 30))
    s = j.step("the table grid opens", lambda s: s.has("Set Matrix Number Manually"))
    b = s.find("Set Matrix Number Manually")
    # The tiles stand in rows of four above the button: three rows, three columns.
    j.click(b[0] + b[2] / 2 + 23, b[1] + b[3] / 2 - 76)
    j.step("a table is inserted", lambda s: not s.has("Set Matrix Number Manually"))
    objects = label.objects()
    if layout.layout_table_of(objects)[:2] != (3, 3):
        raise journey.JourneyFailed(f"the tile made {layout.layout_table_of(objects)[:2]}, not 3 x 3")
    label.find_origin(objects[0][1])
    table = layout.layout_frame(objects[0][1])

    documents_barcode_in_cell(j, label, 3, "12")
    objects = j.wait("the barcode is in the cell", lambda: (
        lambda o: documents_cell_objects(o).get((3, 1)) == ["barcode"] and o)(label.objects()), 15)
    now = layout.layout_frame(objects[0][1])
    if abs(now["width"] - table["width"]) > 0.5:
        raise journey.JourneyFailed(f"the barcode's cell widened the table from {table['width']} to {now['width']} pt")
    j.step(f"the barcode fits its cell; the table is {now['width']} pt wide as before")

    documents_barcode_in_cell(j, label, 1, "FAR TOO LONG FOR ANY CELL HERE")
    j.step("the user is told the barcode does not fit", lambda s: s.has("does not fit in the cell"))
    # OK is the alert's default button.
    j.key("Return")
    j.step("the alert closes", lambda s: not s.has("does not fit in the cell"))
    if documents_cell_objects(label.objects()).get((1, 1)):
        raise journey.JourneyFailed("the refused barcode is in its cell")

    widths = documents_table_widths(objects)
    border = label.at(table["x"] + widths[0], table["y"] + 12)
    j.click(*journey.EMPTY_SPOT)
    label.click_object(objects[0][1])
    j.drag(border, (border[0] + 30, border[1]))
    j.wait("a column border is dragged", lambda: (lambda w: w[0] > w[1] + 10)(
        documents_table_widths(label.objects())), 15)

    def equal_width():
        objects = label.objects()
        for i, column in enumerate((1, 2, 3)):
            label.click_cell(objects, column, 1, shift=i > 0)
        label.menu("Format", "Table", "Equal Width")

    def equal(after, before):
        w = documents_table_widths(after)
        frame = layout.layout_frame(after[0][1])
        return (max(w) - min(w) < 0.2 and abs(frame["width"] - table["width"]) < 0.5 and
                documents_cell_objects(after).get((3, 1)) == ["barcode"])

    equal_width()
    j.wait("Format > Table > Equal Width gives equal columns", lambda: equal(label.objects(), None), 15)
    j.step("Format > Table > Equal Width gives equal columns; the table keeps its width and the barcode its cell")

    j.key("Escape")
    j.click(*journey.EMPTY_SPOT)
    read = documents_print(j, emu)
    if read != [["12"]]:
        raise journey.JourneyFailed(f"the printed page's barcode reads {read}, not 12")
    j.step(f"the printed page's barcode in its cell reads {read[0]}")


def documents_darkest(s, box):
    """The darkest grey (0 black to 1 white) inside box (x, y, w, h)."""
    x, y, w, h = box
    out = subprocess.run(["convert", s.path, "-crop", f"{w}x{h}+{x}+{y}", "-colorspace", "Gray", "-format",
                          "%[fx:minima]", "info:"], capture_output=True, text=True, env=journey._one_thread(s.env))
    return float(out.stdout or 1)


def documents_control_codes(j):
    """A new GS1 DataBar switched to Expanded, then to Expanded Stacked, in
    the barcode dialog: Control Codes is enabled for both (its caption dark
    and read)."""
    x, y, w, h = j.geometry(j.xdo("getactivewindow").strip())
    j.click_text("Bar", region=(x + 500, y, 400, 150))
    j.step("the Bar Code pull-down offers GS1 DataBar", lambda s: s.has("GS1 DataBar(RSS)"))
    j.click_text("GS1 DataBar(RSS)")
    s = j.step("the GS1 DataBar dialog opens", lambda s: s.has("Cancel") and s.has("Numbering"))

    def enabled(s):
        box = s.find("Control Codes")
        return box and documents_darkest(s, box) < 0.3

    if enabled(s):
        raise journey.JourneyFailed("Control Codes is enabled for GS1 DataBar Omnidirectional")
    for model in ("GS1 Databar Expanded", "GS1 Databar Expanded Stacked"):
        shown = s.find("GS1 Databar", region=(x, y + 100, w, 80))
        j.click(shown[0] + 100, shown[1] + shown[3] / 2)
        j.step(f"the model list offers {model}", lambda s: s.has(model))
        # Of the two entries that begin with "GS1 Databar Expanded", the
        # first read is that one.
        box = j.peek().find(model)
        j.click(box[0] + box[2] / 2, box[1] + box[3] / 2)
        s = j.step(f"{model}: Control Codes is enabled", enabled)
    j.click_text("Cancel", region=(x, y, w, h))
    j.step("the dialog closes", lambda s: not s.has("Numbering"))


def cells_and_documents(j):
    """Text from another program pasted into two chosen cells of a table;
    a date and a text whose font and direction are changed on one label,
    then a second label's new date and text with the defaults; a text of
    two fonts that takes the family its panel shows for every run; last,
    the barcode dialog's Control Codes for the GS1 DataBar models that take
    them; a barcode in a table cell, fitted, refused, under Equal Width and
    printed. Barcodes need a printer: the emulator's, connected in the
    chooser."""
    with contextlib.closing(database.DatabasePagesEmulator(j.build, os.path.join(j.home, "pages"))) as emu:
        journeys.open_label_on(j, emu)
        documents_labels(j, emu)


def documents_labels(j, emu):
    label = layout.LayoutLabel(j, os.path.join(j.documents, "cells.ngx"))
    label.main = j.xdo("getactivewindow").strip()

    # A two-by-two table from the toolbar's grid.
    j.click_text("Table", region=(380, 190, 90, 30))
    s = j.step("the table grid opens", lambda s: s.has("Set Matrix Number Manually"))
    box = s.find("Set Matrix Number Manually")
    j.click(box[0] + 57, box[1] - 102)
    j.step("the Table panel shows", lambda s: s.has("Matrix") and s.has("Row"))
    layout.layout_save_as(j, label)
    objects = label.objects()
    label.find_origin(objects[0][1])

    owner = documents_clipboard(j, "Pear")
    try:
        def paste():
            objects = label.objects()
            label.click_cell(objects, 1, 1)
            label.click_cell(objects, 2, 1, shift=True)
            j.key("ctrl+v")
            # The paste reads the other program's clipboard while events run:
            # the save of the check waits until both cells show the text.
            j.wait("both cells show the pasted text", lambda: sum(
                1 for w in j.peek().words() if journey.norm(w[0]) == "pear" and journey.inside(w, journey.CANVAS_VIEW))
                >= 2, 15)

        def pasted(after, before):
            kinds = [kind for kind, _ in after]
            texts = {a: c[2] for a, c in layout.layout_table_of(after)[2].items() if c[2]}
            return kinds == ["table"] and texts == {(1, 1): "Pear", (2, 1): "Pear"}

        label.check("Ctrl+V of plain text fills the two chosen cells", paste, pasted)
    finally:
        owner.terminate()

    # A date on the first label, then its font, size and direction changed.
    j.key("Escape")
    j.click(*journey.EMPTY_SPOT)
    documents_timestamp(j)
    defaults = documents_datetime(label.objects())
    if defaults["vertical"] != "false":
        raise journey.JourneyFailed(f"a new date on a landscape label is not horizontal: {defaults}")
    s = documents_text_tab(j)
    font = s.find("Font", region=(920, 250, 140, 40))
    documents_pick_family(j, font, 1)
    time.sleep(0.5)
    j.click(font[0] + 105, font[1] + 92)
    j.key("ctrl+a")
    j.type("6")
    j.key("Return")
    time.sleep(0.5)
    j.click_text("Vertical", region=(920, 520, 300, 120))
    changed = j.wait("the date's font, size and direction are changed", lambda: (
        lambda d: d["font"] != defaults["font"] and d["size"] != defaults["size"] and d["vertical"] == "true" and d)(
        documents_datetime(label.objects())), 15)
    j.step(f"the first label's date is {changed}")
    # And a text with another family, written top to bottom.
    j.key("Escape")
    j.click(*journey.EMPTY_SPOT)
    journeys.edit_label(j, "first")
    j.type("Fig")
    j.key("Escape")
    text_defaults = documents_text(label.objects())
    s = j.step("the text is typed and its panel shows", lambda s: s.has("Font", region=(920, 250, 140, 40)))
    documents_pick_family(j, s.find("Font", region=(920, 250, 140, 40)), 1)
    time.sleep(0.5)
    j.click_text("Vertical", region=(920, 520, 300, 120))
    changed = j.wait("the text's font and direction are changed", lambda: (
        lambda t: t["font"] != text_defaults["font"] and t["vertical"] == "true" and t)(
        documents_text(label.objects())), 15)
    j.step(f"the first label's text is {changed}")

    # The second label's new date starts from the kind's defaults.
    second = documents_new_window(j, label, "second.ngx")
    documents_timestamp(j)
    layout.layout_save_as(j, second)
    fresh = documents_datetime(second.objects())
    if fresh != defaults:
        raise journey.JourneyFailed(f"the second label's new date is {fresh}, not the defaults {defaults}")
    j.step(f"the second label's new date has the defaults {fresh}")

    # A text of two fonts: the family the panel shows reaches both runs.
    j.key("Escape")
    j.click(*journey.EMPTY_SPOT)
    journeys.edit_label(j, "second")
    j.type("Plum Pie")
    fresh = documents_text(second.objects())
    if fresh != text_defaults:
        raise journey.JourneyFailed(f"the second label's new text is {fresh}, not the defaults {text_defaults}")
    j.step(f"the second label's new text has the defaults {fresh}")
    for _ in range(3):
        j.key("shift+Left")
    s = j.step("the last word is chosen", lambda s: s.has("Font", region=(920, 250, 140, 40)))
    font = s.find("Font", region=(920, 250, 140, 40))
    documents_pick_family(j, font, 1)
    mixed = j.wait("the text has two fonts", lambda: (lambda f: len(set(f)) == 2 and f)(
        documents_run_fonts(second.objects())), 15)
    j.step(f"the text's runs have the fonts {mixed}")
    # With the whole text chosen the panel shows one family (the last
    # run's); choosing it gives it to every run.
    j.key("ctrl+a")
    time.sleep(0.3)
    documents_pick_family(j, font, 0)
    one = j.wait("every run takes the shown family", lambda: (lambda f: len(set(f)) == 1 and f)(
        documents_run_fonts(second.objects())), 15)
    j.step(f"the shown family reached every run: {one}")
    j.key("Escape")
    j.click(*journey.EMPTY_SPOT)
    documents_control_codes(j)
    documents_barcodes_in_cells(j, second, emu)

# The pane's medium pop-up, right of the caption Media.
PANE_MEDIUM = (40, 380, 220, 50)
LOADED_62x29 = "0x34,0x44,62,0x0B,29"
# 62 x 29 mm labels as the pane names them, in the inches of the user's locale.
MEDIUM_62x29 = '1.1" x 2.4"'


def documents_chooser_area(s):
    """Where the chooser stands on the screen: from its title down."""
    title = s.find("Choose a Layout")
    return (max(0, title[0] - 300), title[1], 1000, 1024 - title[1])


def documents_chooser_options(j, use_current):
    """The chooser's settings pane behind its gear button: Use Current
    Media Size set as asked."""
    j.activate(j.window("Choose a Layout"))
    s = j.step("the layout chooser opens in front", lambda s: s.has("Choose a Layout"))
    inside = documents_chooser_area(s)
    printer = j.wait("the chooser names the printer",
                     lambda: j.peek().find("HV-2120NWB(127.0.0.1)", region=inside), 10)
    j.click(printer[0] + printer[2] + 70, printer[1] + printer[3] / 2)
    s = j.step("the chooser's settings offer Use Current Media Size",
               lambda s: s.has("Use Current Media Size", region=inside))
    box = s.find("Use Current Media Size")
    # The check box stands left of its title, checked when it holds a dark tick.
    tick = (box[0] - 22, box[1] - 4, 14, 14)
    if (documents_darkest(s, tick) < 0.3) != use_current:
        j.click(box[0] - 15, box[1] + box[3] / 2)
        j.wait("the box takes the click", lambda: (documents_darkest(j.peek(), tick) < 0.3) == use_current, 10)
    j.key("Escape")


def documents_open_template(j, category, name, first):
    """The chooser's category tile, then the template's: its window, over
    the first one."""
    inside = documents_chooser_area(j.peek())
    j.click_text(category, region=inside, offset=(0, -70))
    s = j.step(f"the {category} category offers {name}", lambda s: s.has(name, region=inside) and
               not s.has("New", region=inside))
    box = s.find(name, region=inside)
    j.click(box[0] + box[2] / 2, box[1] - 70)
    j.wait("the chooser closes", lambda: not j.windows("Choose a Layout"))
    time.sleep(0.5)
    window = j.xdo("getactivewindow").strip()
    j.move_over(window, first)
    return window


def templates_and_current_medium(j):
    """With 62 x 29 mm labels in the printer: New makes its label on them;
    a template opened with Use Current Media Size takes the medium of the
    label in front; the shipped Return template on its own 62 x 29 mm
    shows its words whole, and its printed page's barcode reads back. Last,
    a date on a new portrait label turned to Horizontal prints on one line."""
    pages = os.path.join(j.home, "pages")
    with contextlib.closing(database.DatabasePagesEmulator(j.build, pages, status=LOADED_62x29)) as emu:
        journeys.open_label_on(j, emu)
        first = j.xdo("getactivewindow").strip()
        j.step("New makes the label on the loaded 62 x 29 mm labels", lambda s: s.has(MEDIUM_62x29, region=PANE_MEDIUM))

        j.key("ctrl+n")
        documents_chooser_options(j, use_current=True)
        documents_open_template(j, "Shipping", "Address", first)
        j.step("the Address template takes the medium of the label in front",
               lambda s: s.has(MEDIUM_62x29, region=PANE_MEDIUM) and s.has("Nuvex Warehouse"))

        j.key("ctrl+n")
        documents_chooser_options(j, use_current=False)
        documents_open_template(j, "Shipping", "Return", first)
        j.step("the Return template shows its words whole on its 62 x 29 mm labels",
               lambda s: s.has(MEDIUM_62x29, region=PANE_MEDIUM) and s.has("Return To Sender", region=journey.CANVAS_VIEW)
               and s.has("Parcel service", region=journey.CANVAS_VIEW))
        documents_print(j, emu, collect=False)
        date = documents_turned_stamp(j, first)
        pages = emu.pages()
        read = [database.database_decode(p) for p in pages[:-1]]
        if read != [["60477"]]:
            raise journey.JourneyFailed(f"the printed Return label's barcode reads {read}, not 60477")
        j.step(f"the printed Return label's barcode reads {read[0]}")
        if not documents_page_date(j, pages[-1], date):
            raise journey.JourneyFailed(f"the printed page of the turned date does not read {date} on one line")
        j.step(f"the printed page of the turned date reads {date}")
        j.step("the canvas shows the turned date on one line",
               lambda s: any(w[0] == date and journey.inside(w, journey.CANVAS_VIEW) for w in s.words()))


JOURNEYS = [cells_and_documents, templates_and_current_medium]

if __name__ == "__main__":
    sys.exit(journey.run(JOURNEYS))
