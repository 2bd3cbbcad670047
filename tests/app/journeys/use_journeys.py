#!/usr/bin/env python3
"""A demanding user's paths the other journeys leave: the media pop-up in
both units, a printer connected by its address kept over a restart, a CSV
file broken by a quote left open, record fields dropped into the cells of
a table, two cells merged, a text bent from a circle into an arc, a
camera-sized photo, the print settings sheet closed with Escape, and a
contact put on a new label from the address book.

    use_journeys.py [BUILD_DIR] [JOURNEY...]
"""
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import database_journeys  # noqa: E402
import inserts_journeys  # noqa: E402
import journey  # noqa: E402
import journeys  # noqa: E402
import view_journeys  # noqa: E402

# 72 points an inch, 96 screen dots an inch at 100 %.
POINTS_TO_SCREEN = 96 / 72 * 1.5


def use_local(tag):
    return tag.rsplit("}", 1)[-1]


def use_cell_texts(package):
    """{(column, row): (text, x in points)} of the saved label's first table,
    and the table's column edges in points from its left."""
    xml = subprocess.run(["unzip", "-p", package, "label.xml"], capture_output=True, check=True).stdout
    table = next(e for e in ET.fromstring(xml).iter() if use_local(e.tag) == "table")
    grid = next(e for e in table.iter() if use_local(e.tag) == "gridPosition")
    left = float(next(e for e in table if use_local(e.tag) == "objectStyle").get("x").rstrip("pt"))
    edges = [left + float(v.rstrip("pt")) for v in grid.get("x").split()]
    cells = {}
    for cell in table.iter():
        if use_local(cell.tag) != "cell":
            continue
        for text in cell:
            if use_local(text.tag) != "text":
                continue
            style = next(e for e in text if use_local(e.tag) == "objectStyle")
            data = next((e.text for e in text if use_local(e.tag) == "data"), "")
            cells[(int(cell.get("addressX")), int(cell.get("addressY")))] = (data, float(style.get("x").rstrip("pt")))
    return cells, edges


def use_arranged(package):
    """(category, text, width, height in points) of the saved label's first
    arranged text."""
    xml = subprocess.run(["unzip", "-p", package, "label.xml"], capture_output=True, check=True).stdout
    arranged = next(e for e in ET.fromstring(xml).iter() if use_local(e.tag) == "arrangetext")
    style = next(e for e in arranged if use_local(e.tag) == "objectStyle")
    shape = next(e for e in arranged.iter() if use_local(e.tag) == "arrangeTextStyle")
    text = next((e.text for e in arranged if use_local(e.tag) == "data"), "")
    return (shape.get("category"), text, float(style.get("width").rstrip("pt")),
            float(style.get("height").rstrip("pt")))


def odd_files_and_cells(j):
    """In millimetres the media pop-up shows 62mm x 100mm whole; after a
    restart the printer connected by its address is still chosen and
    listed. A CSV file whose second line opens a quote that a later line
    closes reads as too few records: the alert blames the quote, not the
    file's encoding. The right file's Name and Code headers dragged into
    the first two cells of a 2 x 3 table land in their own cells, on the
    canvas and in the saved file; the two cells below the code, merged,
    show the width of both their columns and share a typed one. A text on
    a circle bent into an arc takes the frame its text asks at the arc's
    height. A 9000 x 7000 photo goes on the label through the Image button. Escape closes
    the print settings sheet and gives the window its printer pop-up back.
    In a second window a contact inserted from the address book is the one
    the address-book pane selects, so the print preview of the selected
    records shows the label with the contact's name."""
    with open(os.path.join(j.documents, "quoted.csv"), "w") as f:
        f.write('Name,Code\n"Ann,A-1\nBo,B-2\nCy,C-3\n"Di",D-4\n')
    people = os.path.join(j.documents, "people.csv")
    with open(people, "w") as f:
        f.write("Name,Code\nAnna Berg,417-22\nBo Chen,582-31\n")
    photo = os.path.join(j.documents, "photo.jpg")
    subprocess.run(["convert", "-size", "9000x7000", "xc:white", "-fill", "black", "-draw",
                    "circle 4500,3500 4500,500", photo], check=True, env=journey._one_thread(j.env), timeout=120)
    contacts = os.path.join(j.env["XDG_DATA_HOME"], "Nuvex", "Nuvex Editor", "contacts")
    os.makedirs(contacts)
    with open(os.path.join(contacts, "people.vcf"), "w") as f:
        for uid, first, last in (("use-1", "Dana", "Evans"), ("use-2", "Eli", "Fox")):
            f.write(f"BEGIN:VCARD\r\nVERSION:3.0\r\nUID:{uid}\r\nFN:{first} {last}\r\n"
                    f"N:{last};{first};;;\r\nEND:VCARD\r\n")
    emu = journey.PrinterEmulator(j.build)
    try:
        journeys.open_label_on(j, emu)

        # The printer pane left of the canvas shows the loaded medium's
        # whole title in either unit.
        pane = (0, 250, 290, 260)
        view_journeys.menu_bar_item(j, "View")
        j.step("the View menu offers millimetres", lambda s: s.has("Unit to mm"))
        j.click_text("Unit to mm")
        j.step("in millimetres the media pop-up shows the whole 62mm x 100mm",
               lambda s: s.has("62mm x 100mm", region=pane))
        view_journeys.menu_bar_item(j, "View")
        j.step("the View menu offers inches", lambda s: s.has("Unit to inch"))
        j.click_text("Unit to inch")
        j.step("in inches again it shows 2.4\" x 3.9\"", lambda s: s.has('2.4" x 3.9"', region=pane))

        # Quit and start again: the printer connected by its address is
        # still the chosen one, and its pop-up lists it.
        j.key("ctrl+q")
        j.wait("the editor ends", lambda: j.editor.poll() is not None, 20)
        j.start_editor(env=emu.env())
        j.window("Choose a Layout")
        s = j.step("after a restart the chooser names the printer", journeys.chooser_printer)
        box = journeys.chooser_printer(s)
        j.click(box[0] + box[2] / 2, box[1] + box[3] / 2)
        below = (box[0] - 40, box[1] + box[3], box[2] + 120, 160)
        # The pop-up is read on its own: on the whole screen the first
        # tile's focus frame can make tesseract split the printer's name.
        j.step("its pop-up lists the printer above IP Address",
               lambda s: any(w[0].endswith("NWB(127.0.0.1)") and journey.inside(w, below)
                             for w in s.words_near(below)) and s.has("IP Address", region=below, alone=True))
        j.key("Escape")
        journeys.new_label(j)

        database_journeys.database_connect(j, os.path.join(j.documents, "quoted.csv"))
        s = j.step("the alert says a quote joins the lines", lambda s: s.has("double quote"))
        if s.has("not text in that encoding"):
            raise journey.JourneyFailed("the alert blames the encoding of a plain ASCII file")
        # OK is the alert's default button.
        j.key("Return")
        j.step("the alert closes", lambda s: not s.has("double quote") and s.has("Insert"))

        database_journeys.database_connect(j, people, by_menu=False)
        j.step("the file's records fill the grid", database_journeys.database_grid_shows(people, [("", "417-22"),
                                                                                                   ("", "582-31")]))
        inserts_journeys.inserts_toolbar_button(j, "Table")
        s = j.step("the table chooser opens", lambda s: s.has("Set Matrix Number Manually"))
        manual = s.find("Set Matrix Number Manually")
        # The chooser's grid of sizes stands above its button, 48 dots a step:
        # two rows of three columns.
        j.click(manual[0] + manual[2] / 2 + 24, manual[1] - 116)
        j.step("a table fills the label", lambda s: s.has("Matrix") and s.has("Column"))
        # The print area starts a tenth of an inch into the label; each of
        # the three columns is a third of it, each of the two rows a half.
        area = (journey.RENDER_AT[0] + 14, journey.RENDER_AT[1] + 14)
        cell_w, cell_h = 88.5 * POINTS_TO_SCREEN, 83.1 * POINTS_TO_SCREEN
        database_journeys.database_drag_header(j, "Name", (area[0] + cell_w / 2, area[1] + cell_h / 2))
        database_journeys.database_drag_header(j, "Code", (area[0] + cell_w * 1.5, area[1] + cell_h / 2))
        # The cell's left line may read as part of the word beside it.
        second = (int(area[0] + cell_w) - 20, area[1], int(cell_w) + 20, int(cell_h))
        j.step("the second cell shows the first record's code inside it",
               lambda s: database_journeys.database_shows(s, "417-", region=second))
        label = os.path.join(j.documents, "cells.ngx")
        j.save_new(label)
        cells, edges = use_cell_texts(label)
        for column, wanted in ((1, "Anna Berg"), (2, "417-22")):
            text, x = cells.get((column, 1), ("", -1))
            if text != wanted or not edges[column - 1] <= x < edges[column]:
                raise journey.JourneyFailed(f"cell {column},1 holds {text!r} at {x} pt, outside its column "
                                            f"{edges[column - 1]}..{edges[column]} pt")

        # The two lower right cells merged: Width is that of both columns,
        # and a width typed there is shared between them.
        x, y = area[0] + cell_w * 1.5, area[1] + cell_h * 1.5
        j.click(x, y)
        j.click(x - 20, y - 20)
        j.key("shift+Right")
        tabs = (955, 220, 200, 40)
        j.step("the lower right cells are chosen", lambda s: s.has("Cell", region=tabs))
        j.click_text("Table", region=tabs)
        j.step("the table tab offers Merge", lambda s: s.has("Merge") and s.has("Width"))
        j.click_text("Merge", region=(955, 400, 150, 60))

        def width_shows(s):
            caption = s.find("Width", region=(955, 450, 320, 100))
            return caption and [w[0] for w in s.words()
                                if journey.inside(w, (caption[0] + caption[2], caption[1] - 8, 200, caption[3] + 16))]

        s = j.step("the merged cell's Width is its two columns' 2.5 inches",
                   lambda s: s.has("Unmerge") and width_shows(s) == ['2.5"'])
        caption = s.find("Width", region=(955, 450, 320, 100))
        j.click(caption[0] + caption[2] + 80, caption[1] + caption[3] / 2)
        j.key("ctrl+a")
        j.type("2")
        j.key("Return")
        j.step("the typed width shows", lambda s: width_shows(s) in (['2"'], ['2.0"']))
        saved = os.path.getmtime(label)
        j.key("ctrl+s")
        j.wait("the label is saved again", lambda: os.path.getmtime(label) != saved)
        _, edges = use_cell_texts(label)
        shares = [round(b - a, 1) for a, b in zip(edges[1:], edges[2:])]
        if shares != [72.0, 72.0]:
            raise journey.JourneyFailed(f"2 inches typed for the merged cell gave its columns {shares} pt")
        # A click on the canvas above the label leaves the table.
        j.click(600, 275)

        # A text on a circle bent into an arc: its frame is fitted again
        # to the text standing at the arc's height between its guides, at
        # the default guides 0.425 of the frame's height, half of that a
        # glyph along the arc.
        inserts_journeys.inserts_toolbar_button(j, "Arrange")
        j.step("the arranged-text shapes are offered", lambda s: s.has("Circle") and s.has("Broken Line"))
        j.click_text("Circle")
        j.step("the arranged-text editor asks for the text", lambda s: s.has("Enter text"))
        words = "Arc around the label"
        j.type(words)
        j.key("Return")
        sidebar = (955, 220, 320, 500)
        s = j.step("the Arrange Text panel offers the arc", lambda s: s.has("Category", region=sidebar) and s.has(
            "Arc", region=(s.find("Category")[0], s.find("Category")[1] + 15, 320, 50)))
        # The segment below the caption, not the text field's first word.
        category = s.find("Category", region=sidebar)
        arc = s.find("Arc", region=(category[0], category[1] + category[3], 320, 50))
        saved = os.path.getmtime(label)
        j.click(arc[0] + arc[2] / 2, arc[1] + arc[3] / 2)
        j.key("ctrl+s")
        j.wait("the label is saved with the arc", lambda: os.path.getmtime(label) != saved and
               use_arranged(label)[0] == "ARC")
        _, text, width, height = use_arranged(label)
        fitted = max(0.425 * height * len(words) / 2, height)
        if text != words or abs(width - fitted) > 0.02 * fitted:
            raise journey.JourneyFailed(f"the arc of {text!r} is {width} x {height} pt, not {fitted:.1f} pt wide")
        j.step("the arc's frame is fitted to its text")
        j.click(600, 275)

        inserts_journeys.inserts_toolbar_button(j, "Image")
        j.step("the picture dialog opens", lambda s: s.has("File name"))
        j.type(photo)
        j.key("Return")
        # The dialog's own list names the file too: the sidebar's picture
        # panel, right of the canvas, is read once the dialog is gone.
        j.step("the photo is on the label, its panel names it",
               lambda s: not s.has("Look in") and s.has("photo.jpg", region=(950, 240, 330, 60)), timeout=40)

        j.key("ctrl+p")
        j.step("the print settings sheet opens", lambda s: s.has("Copies") and s.has("Print Preview"), timeout=30)
        j.key("Escape")
        j.step("Escape closes the sheet", lambda s: not s.has("Print Preview") and s.has("Insert"))
        j.click_text("HV-2120NWB(127.0.0.1)")
        j.step("the printer pop-up opens again", lambda s: s.has("IP Address") and s.has("Add Printer"))
        j.key("Escape")

        j.key("ctrl+n")
        journeys.new_label(j)
        inserts_journeys.inserts_toolbar_button(j, "AddressBook")
        j.step("the address book dialog lists the cards", lambda s: s.has("Select a People") and s.has("Eli Fox"))
        j.click_text("Dana Evans")
        s = j.step("the dialog shows Dana's attributes", lambda s: s.has("Attribute") and s.has("Company"))
        name = s.find("Name", region=(s.find("Attribute")[0], 0, 400, 1024))
        # The attribute's check box stands left of its caption.
        j.click(name[0] - 14, name[1] + name[3] / 2)
        cancel = s.find("Cancel", region=(s.find("Attribute")[0], 0, 500, 1024))
        j.click(cancel[0] + cancel[2] + 70, cancel[1] + cancel[3] / 2)
        j.step("the name is on the label and the pane lists the cards",
               lambda s: s.has("Eli Fox") and not s.has("Select a People") and s.has("Text Direction"))
        j.key("ctrl+p")
        j.step("the print settings offer the selected records", lambda s: s.has("Selected Records"), timeout=30)
        j.click_text("Print Preview")

        def preview_shows_dana(s):
            copies = s.find("Copies : 1")
            return bool(copies) and s.has("Evans", region=(copies[0], copies[1] + 15, 380, 330))

        j.step("the preview of the selected records shows Dana's label", preview_shows_dana, timeout=30)
    finally:
        emu.close()


JOURNEYS = [odd_files_and_cells]

if __name__ == "__main__":
    sys.exit(journey.run(JOURNEYS))
