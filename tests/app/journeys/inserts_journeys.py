#!/usr/bin/env python3
"""The insert dialogs as a user meets them, from the toolbar: the table
chooser with its manual size sheet, the calendar and timestamp popovers,
the frame, symbol and clip-art galleries, the arranged-text editor, the
image open panel with its favourites, the address-book insert; then Save.
The saved package (label.xml through xmllint) says what each put on the
label.

    inserts_journeys.py [BUILD_DIR] [JOURNEY...]

One editor start for every check.
"""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import journeys  # noqa: E402
import insert_journeys as placing  # noqa: E402


def inserts_label_xml(path):
    """label.xml of a saved package, checked by xmllint."""
    xml = subprocess.run(["unzip", "-p", path, "label.xml"], capture_output=True).stdout
    if not xml:
        raise journey.JourneyFailed(f"{path} holds no label.xml")
    lint = subprocess.run(["xmllint", "--noout", "-"], input=xml, capture_output=True)
    if lint.returncode != 0:
        raise journey.JourneyFailed("the saved label.xml is no well-formed XML: " +
                                    lint.stderr.decode(errors="replace")[:300])
    return xml.decode("utf-8", errors="replace")


def inserts_toolbar_button(j, title):
    """Clicks the toolbar button captioned title, in the window in front.
    The small caption "Clip Art" reads as one word as often as two."""
    x, y, w, h = j.geometry(j.xdo("getactivewindow").strip())
    bar = (x, y + 10, w, 130)

    def caption():
        s = j.peek()
        return s.find(title, region=bar) or s.find(title.replace(" ", ""), region=bar)

    box = j.wait(f"the toolbar shows {title}", caption)
    j.click(box[0] + box[2] / 2, box[1] + box[3] / 2)


def inserts_sidebar_shows(j, tab):
    """A check: the sidebar's first tab, right of the canvas, reads tab."""
    x, y, w, h = j.geometry(j.xdo("getactivewindow").strip())
    side = (x + int(w * 0.74), y, int(w * 0.26), 220)
    return lambda s: s.has(tab, region=side) or s.has(tab.replace(" ", ""), region=side)


def inserts_pick_from_gallery(j, button, category, tab):
    """Opens a gallery popover from its toolbar button and clicks its first
    picture, just under the category pop-up. category None: any category
    (the popover's own caption, left of the sidebar, is enough)."""
    inserts_toolbar_button(j, button)
    x, y, w, h = j.geometry(j.xdo("getactivewindow").strip())
    popover = (x, y, int(w * 0.72), h)
    s = j.step(f"the {button} gallery opens on {category or 'its first category'}",
               lambda s: s.has("Category", region=popover) and (category is None or s.has(category)))
    caption = s.find("Category", region=popover)
    j.click(caption[0] + 40, caption[1] + caption[3] + 55)
    j.step(f"the new {button} object's panel shows", inserts_sidebar_shows(j, tab))


def inserts_refused_picture(j, path, what):
    """Insert > Image with a file the editor must refuse: an alert names it."""
    name = os.path.basename(path)
    inserts_toolbar_button(j, "Image")
    j.dialog_step("the image open panel opens for " + name, "Look in")
    j.key("ctrl+a")
    j.type(path)
    j.key("Return")
    j.step("an alert names " + what,
           lambda s: s.has("Failed to open") and s.has(name) and not s.has("Look in"))
    j.key("Return")
    j.step("the alert about " + name + " closes", lambda s: not s.has("Failed to open"))


def insert_dialogs(j):
    """Table by the manual size sheet (3 rows), a calendar from its popover,
    a date from the timestamp popover, a frame, a symbol and a clip art
    from their galleries, an arranged text typed into its editor, an image
    from disk kept as a favourite and inserted again from the favourites
    (a text file named .png before it: an alert names it, nothing goes in),
    and a card's name from the address book:
    each one new object, all in the saved label."""
    # The user's address book holds one card, without the optional UID.
    contacts = os.path.join(j.env["XDG_DATA_HOME"], "Nuvex", "Nuvex Editor", "contacts")
    os.makedirs(contacts)
    with open(os.path.join(contacts, "people.vcf"), "w") as f:
        f.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nN:Lee;Ann;;;\r\n"
                "ORG:Harbor Foods\r\nEND:VCARD\r\n")
    j.start_editor()
    journeys.accept_licence(j)
    j.window("Choose a Layout")
    journeys.new_label(j)

    # Table: the chooser's manual entry, three rows by two columns.
    inserts_toolbar_button(j, "Table")
    j.step("the table chooser offers the manual size", lambda s: s.has("Set Matrix Number Manually"))
    j.click_text("Set Matrix Number Manually")
    s = j.step("the size sheet starts at two by two",
               lambda s: s.has("Insert Table") and s.has("Row") and s.has("Column"))
    row = s.find("Row")
    # The row's text box stands right of its caption.
    j.click(row[0] + row[2] + 40, row[1] + row[3] / 2)
    j.key("ctrl+a")
    j.type("3")
    sheet = s.find("Insert Table")
    j.click_text("Insert", region=(sheet[0] - 200, sheet[1] + 40, 500, 300))
    j.step("the table is on the label", lambda s: not s.has("Insert Table"))

    # Calendar: the single-line button above its caption.
    inserts_toolbar_button(j, "Calendar")
    s = j.step("the calendar popover shows both layouts", lambda s: s.has("Normal") and s.has("Single Line"))
    j.click_text("Single Line", offset=(0, -34))
    # The popover closes; the sidebar then shows the new calendar's panel.
    j.step("the new calendar's panel shows its single-line format",
           lambda s: s.has("Start Month") and not s.has("Normal"))

    # Timestamp: the date button is titled with today's date.
    inserts_toolbar_button(j, "Timestamp")
    s = j.step("the timestamp popover shows today's date and the time", lambda s: s.find_date() is not None)
    word = s.find_date()
    j.click(word[1] + word[3] / 2, word[2] + word[4] / 2)
    # The popover closes; the sidebar shows the new date's panel.
    j.step("the new date's panel shows", lambda s: s.has("Input the printed date"))

    # The galleries: each click puts its first picture on the label.
    inserts_pick_from_gallery(j, "Frame", "Simple", "Frame")
    inserts_pick_from_gallery(j, "Symbol", "NX Dingbats 1", "Symbol")
    inserts_pick_from_gallery(j, "Clip Art", None, "Clip Art")

    # Arranged text: the toolbar's pull-down, then the text editor sheet.
    inserts_toolbar_button(j, "Arrange")
    j.step("the arranged-text shapes are offered", lambda s: s.has("Circle") and s.has("Broken Line"))
    j.click_text("Circle")
    j.step("the arranged-text editor asks for the text", lambda s: s.has("Enter text"))
    j.type("abc")
    s = j.step("the typed text shows", lambda s: s.has("abc"))
    prompt = s.find("Enter text")
    j.click_text("OK", region=(prompt[0] - 50, prompt[1], 600, 300))
    j.step("the editor closes", lambda s: not s.has("Enter text"))

    # A text file named as a picture inserts nothing, and an alert names
    # the file.
    fake = os.path.join(j.documents, "notes.png")
    with open(fake, "w") as f:
        f.write("these are words, not a picture\n")
    inserts_refused_picture(j, fake, "the file that is no picture")

    # A photo whose copy stopped half-way: its reader would make the rest up,
    # so it is refused as a file that is no picture is.
    photo = os.path.join(j.documents, "holiday.jpg")
    subprocess.run(["convert", "-size", "200x150", "gradient:red-blue", photo], check=True)
    with open(photo, "rb") as f:
        whole = f.read()
    with open(photo, "wb") as f:
        f.write(whole[:len(whole) // 2])
    inserts_refused_picture(j, photo, "the photo that was cut short")

    # Image from disk, then kept as a favourite: the store writes its file
    # under the plain name and the marker.
    picture = os.path.join(j.documents, "red.png")
    subprocess.run(["convert", "-size", "60x40", "xc:red", picture], check=True)
    inserts_toolbar_button(j, "Image")
    # It starts in the user's documents folder, not where the program started.
    j.step("the image open panel opens in the Documents folder",
           lambda s: s.has("Look in") and any("/" in w[0] and journey.norm(w[0]).endswith("documents")
                                              for w in s.words()))
    j.key("ctrl+a")
    j.type(picture)
    j.key("Return")
    # The button's title may break over two lines, read around its neighbour.
    j.step("the image's panel shows", lambda s: s.has("Favorite") and s.has("red.png"))
    j.click_text("Favorite")
    favourites = os.path.join(j.env["XDG_DATA_HOME"])
    marker = "red###123!@#_FavoriteImageIdentifierStr_!@#123###.png"

    def favourite_file():
        for root, _dirs, files in os.walk(favourites):
            if os.path.basename(root) == "Favorite" and marker in files:
                return os.path.join(root, marker)
        return None

    kept = j.wait("the favourite file is written", favourite_file)
    with open(kept, "rb") as f:
        if f.read(4) not in (b"II*\0", b"MM\0*"):
            raise journey.JourneyFailed("the favourite file is no TIFF")

    # With a favourite kept, the open panel's accessory leads to the picker,
    # whose Insert puts the favourite on the label as a second image.
    inserts_toolbar_button(j, "Image")
    j.step("the image open panel offers its favourites", lambda s: s.has("Open From Favorite"))
    j.click_text("Open From Favorite")
    s = j.step("the favourite-image picker opens",
               lambda s: s.has("Insert Favorite Image") and s.has("Open From Folder"))
    title = s.find("Insert Favorite Image")
    folder = s.find("Open From Folder")
    j.click(folder[0] + 50, title[1] + title[3] + 70)
    j.click_text("Insert", region=(folder[0], folder[1] - 10, 900, folder[3] + 20))
    j.step("the picker closes", lambda s: not s.has("Open From Folder"))

    # Address book: the person and the ticked attribute become a linked text.
    inserts_toolbar_button(j, "AddressBook")
    s = j.step("the address-book insert lists the card",
               lambda s: s.has("Select a People and Attributes to Insert") and s.has("Ann Lee"))
    j.click_text("Ann Lee")
    s = j.step("the rows show the person's values", lambda s: s.has("Harbor Foods"))
    # The Name row's check box stands left of its title.
    caption = s.find("Select a People and Attributes to Insert")
    name = s.find("Name", region=(caption[0] - 100, caption[1], 1280, 500))
    j.click(name[0] - 12, name[1] + name[3] / 2)
    j.click_text("Insert", region=(caption[0] - 100, caption[1] + 30, 1280, 700))
    j.step("the address-book insert closes",
           lambda s: not s.has("Select a People and Attributes to Insert"))

    target = os.path.join(j.documents, "inserts.ngx")
    j.key("ctrl+s")
    j.dialog_step("a save dialog opens", "Look in")
    j.key("ctrl+a")
    j.type(target)
    j.key("Return")
    j.wait("the label is saved", lambda: os.path.isfile(target), 30)
    xml = inserts_label_xml(target)
    tables = re.findall(r"<table:table[\s>]", xml)
    if len(tables) != 1:
        raise journey.JourneyFailed(f"expected one table, found {len(tables)}")
    grid = re.search(r'<table:gridPosition[^>]*\by="([^"]*)"', xml)
    rows = len(grid.group(1).split()) - 1 if grid else 0
    if rows != 3:
        raise journey.JourneyFailed(f"the table has {rows} rows, not the 3 typed")
    if len(re.findall(r"<text:calendar\b", xml)) != 1:
        raise journey.JourneyFailed("the saved label holds no single calendar")
    if len(re.findall(r"<text:datetime\b", xml)) != 1:
        raise journey.JourneyFailed("the saved label holds no single date object")
    arranged = re.findall(r"<text:arrangetext\b.*?</text:arrangetext>", xml, re.S)
    if len(arranged) != 1 or "<nx:data>abc</nx:data>" not in arranged[0] or \
            'category="CIRCLE"' not in arranged[0]:
        raise journey.JourneyFailed("the saved label holds no single circle of arranged text abc")
    if len(re.findall(r"<image:image\b", xml)) != 2:
        raise journey.JourneyFailed("the saved label holds not the image from disk and its favourite")
    if "Ann Lee" not in xml:
        raise journey.JourneyFailed("the saved label holds no text of the address-book card")
    for element in ("draw:frame", "draw:symbol", "image:clipart"):
        if len(re.findall(rf"<{element}\b", xml)) != 1:
            raise journey.JourneyFailed(f"the saved label holds no single {element} from its gallery")

    # Each new object lands inside the print area, beside or below the
    # earlier ones where there is room.
    area, objects = placing.placed_objects(xml.encode("utf-8"))
    placing.check_placed(area, objects, fitting={kind for kind, _ in objects})
    # The grey canvas below the tape; the address book's panel stands
    # lower.
    j.click(600, 560)
    time.sleep(0.5)
    # The tape is longer than the canvas: its start in view at the opening
    # scale; then at 50 %, where the views of its start and of its end hold
    # the whole tape between them.
    said = journey.render_matches(j, target, "inserts", view=journey.CANVAS_VIEW)
    j.step(f"with nothing selected the canvas is the engine's picture of the tape's start ({said})")
    # (Zooming out stops at 75 %: 50 % is the scale pop-up's own.)
    j.click(*journey.SCALE_POPUP)
    j.step("the scale pop-up lists 50 %", lambda s: s.has("50%") and s.has("400%"))
    j.click_text("50%")
    time.sleep(0.5)
    # Clicks on the scroll bar's track page to either end.
    track_y = journey.CANVAS_HSCROLL_Y
    for _ in range(4):
        j.click(300, track_y)
    time.sleep(0.5)
    said = journey.render_matches(j, target, "inserts-50-start", zoom=50, view=journey.CANVAS_VIEW, search=40)
    j.step(f"at 50 % the canvas is the engine's picture of the tape's start ({said})")
    for _ in range(4):
        j.click(926, track_y)
    time.sleep(0.5)
    said = journey.render_matches(j, target, "inserts-50-end", zoom=50, view=journey.CANVAS_VIEW,
                                  right=(883, 306), search=40)
    j.step(f"at 50 % the canvas is the engine's picture of the tape's end ({said})")


JOURNEYS = [insert_dialogs]

if __name__ == "__main__":
    sys.exit(journey.run(JOURNEYS))
