#!/usr/bin/env python3
"""The editor's journeys: a new user's first hour with the real NuvexEditor,
on its own X server with a window manager, by mouse and keys only.

    journeys.py [BUILD_DIR] [JOURNEY...]

Prints one line per step, leaves a screenshot per step (see journey.py) and
ends with 'N passed, N failed'; exit 77 when no X server can be started.
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402


def accept_licence(j):
    j.window("End User License Agreement")
    s = j.step("the licence shows with Agree greyed", lambda s: s.has("Disagree") and s.has("Revision 1"))
    # Agree waits until the whole text has been scrolled through.
    box = s.find("Revision 1")
    j.move(box[0] + 150, box[1] + 150)
    for _ in range(40):
        j.xdo("click", 5)
    j.step("the licence is read to its end", lambda s: s.has("Agree"))
    j.click_text("Agree")


def chooser_printer(s):
    """The box of the emulator's printer on the chooser's pop-up, or None;
    tesseract may read the name there as two words, the second ending in
    the address."""
    return s.find("HV-2120NWB(127.0.0.1)") or next(
        ((w[1], w[2], w[3], w[4]) for w in s.words() if w[0].endswith("NWB(127.0.0.1)")), None)


def connect_emulator_in_chooser(j):
    j.window("Choose a Layout")
    j.step("the layout chooser opens", lambda s: s.has("Choose a Layout") and s.has("Select Printer"))
    connect_emulator(j, "the chooser names the emulator's printer")


def connect_emulator(j, connected_step):
    """Picks the emulator's printer by its address from the Select Printer
    pop-up of the window in front."""
    j.click_text("Select Printer")
    # The pop-up's entries can be chosen while it searches.
    j.step("the printer pop-up offers IP Address", lambda s: s.has("IP Address") and s.has("Add Printer"))
    j.click_text("IP Address")
    j.step("the address sheet opens", lambda s: s.has("Enter Printer's IP Address"))
    j.type("127.0.0.1")
    s = j.step("the address is typed", lambda s: s.has("127.0.0.1"))
    box = s.find("Enter Printer's IP Address")
    j.click_text("Connect", region=(box[0] - 20, box[1], 400, 120))
    j.step(connected_step, chooser_printer, timeout=40)


def new_label(j):
    # The tile above the caption "New" makes a label.
    x, y, w, h = j.geometry(j.window("Choose a Layout"))
    j.click_text("New", region=(x, y + 100, w, 250), offset=(0, -70))
    j.wait("the chooser closes", lambda: not j.windows("Choose a Layout"))
    return j.step("a label window opens", lambda s: s.has("File") and s.has("Edit") and s.has("Insert"))


def another_label(j, first=None):
    """File > New, New in the chooser: a label in a window of its own over
    the window in front (or first), where the journeys' screen positions
    hold. The labels of before are saved, so the new one is the one
    Untitled. Its window's id."""
    first = first or j.xdo("getactivewindow").strip()
    j.key("ctrl+n")
    j.window("Choose a Layout")
    new_label(j)
    window = j.window("Untitled")
    j.move_over(window, first)
    return window


def insert_text_by_keys(j):
    """Insert > Text by Alt+I and the item's access key T: a new text being
    edited, its tab in the sidebar."""
    j.key("alt+i")
    j.step("Alt+I opens the Insert menu", lambda s: s.has("Timestamp") and s.has("Clip Art"))
    j.key("t")
    j.step("its access key T inserts a text being edited", lambda s: s.has("Numbering") and not s.has("Calender"))


def open_label_on(j, emu, env=None):
    """The editor started on the printer emulator (with `env` besides), its
    licence agreed, the emulator's printer chosen in the chooser and a new
    label open."""
    j.start_editor(env={**emu.env(), **(env or {})})
    accept_licence(j)
    connect_emulator_in_chooser(j)
    new_label(j)


def first_hour(j):
    """A new user's first hour on one editor start: the first start, a print
    preview, and Quit with two edited windows."""
    emu = journey.PrinterEmulator(j.build)
    try:
        first_start(j, emu)
        print_preview_without_database(j)
        quit_two_edited_windows(j)
    finally:
        emu.close()


def first_start(j, emu):
    """Licence, chooser with the printer found by its address, New: the
    label has the medium loaded in the printer."""
    j.start_editor(env=emu.env())
    accept_licence(j)
    connect_emulator_in_chooser(j)
    # The chooser's own medium list, behind its gear button. The user's
    # locale measures in inches: 62 x 100 mm shows as 2.4" x 3.9".
    s = j.peek()
    printer = chooser_printer(s)
    j.click(printer[0] + printer[2] + 70, printer[1] + printer[3] / 2)
    cx, cy, cw, ch = j.geometry(j.window("Choose a Layout"))

    def pane_inside(s):
        # Right of the window, at the pane's height, the bare (black)
        # screen shows: the pane does not reach past the window.
        media = s.find("Media Size")
        if not media:
            return False
        r, g, b = s.pixel(min(cx + cw + 12, 1279), media[1] + media[3] // 2)
        return r + g + b < 60

    j.step("the chooser's settings show the medium list inside the window", pane_inside)
    j.click_text("All")
    j.step("the medium list opens", lambda s: s.has('2.4" x 3.9"'))
    j.click_text('2.4" x 3.9"')
    j.step("the medium is chosen", lambda s: s.has("Media Size") and s.has('2.4" x 3.9"'))
    j.key("Escape")
    new_label(j)
    j.step("the label has the chosen 62 x 100 mm medium",
           lambda s: s.has('2.4" x 3.9"') or s.has('2.44" x 3.94"'))


def print_preview_without_database(j):
    """File > Print > Print Preview on a label without a database shows a
    picture per label and closes again; the editor lives on."""
    j.key("ctrl+p")
    j.step("the print settings open", lambda s: s.has("Print Preview"), timeout=30)
    j.click_text("Print Preview")
    s = j.step("the preview shows the label", lambda s: s.has("Copies : 1") and s.has("OK"), timeout=30)
    time.sleep(1)
    if j.editor.poll() is not None:
        raise journey.JourneyFailed(f"the editor ended with the preview open (exit {j.editor.returncode})")
    box = s.find("OK")
    j.click(box[0] + box[2] / 2, box[1] + box[3] / 2)
    j.step("the preview closes and the editor lives on", lambda s: j.editor.poll() is None and
           s.has("Print Preview"))
    j.click_text("Cancel")
    j.step("the print settings close", lambda s: not s.has("Print Preview") and s.has("Insert"))
    # The File menu's own item reaches the same preview.
    j.click_text("File", region=(0, 100, 300, 60))
    j.step("the File menu opens", lambda s: s.has("Print Preview") and s.has("Save As"))
    j.click_text("Print Preview")
    j.step("File > Print Preview shows the preview", lambda s: s.has("Copies : 1") and s.has("OK"),
           timeout=30)
    j.click_text("OK")
    j.step("the preview closes again", lambda s: j.editor.poll() is None and s.has("Print Preview"))
    j.click_text("Cancel")
    j.step("the print settings close again", lambda s: not s.has("Print Preview") and s.has("Insert"))


def edit_label(j, what):
    """Puts a text on the label of the window in front, by its toolbar; the
    object panel of that window then shows the text's settings."""
    x, y, w, h = j.geometry(j.xdo("getactivewindow").strip())
    j.click_text("Text", region=(x + 100, y + 10, 500, 120))
    # The object panel stands at the window's right edge.
    panel = (x + w - 360, y, 360, h)
    j.step(f"the {what} label has a new text", lambda s: s.has("Text Direction", region=panel, alone=True))


def quit_two_edited_windows(j):
    """The label of before and a second one edited in two windows; Quit asks
    about each in turn: Don't Save for the first, Save for the second, which
    writes the label where the user types it (a package with the label's XML
    inside, read back with unzip and xmllint); the program ends."""
    edit_label(j, "first")
    j.key("ctrl+n")
    j.window("Choose a Layout")
    j.step("File > New opens the chooser again", lambda s: s.has("Choose a Layout"))
    new_label(j)
    j.wait("two label windows", lambda: len(j.windows("Untitled")) >= 2)
    edit_label(j, "second")
    j.key("ctrl+q")
    for which in ("first", "second"):
        # The question names the label, and its title bar says which too.
        s = j.step(f"Quit asks about the {which} edited label, by its name",
                   lambda s: s.has("Do you want to save the changes made to the label Untitled") and
                   s.has("Don't Save"))
        question = j.xdo("getactivewindow").strip()
        if j.title(question) in ("", journey.BARE_TITLE):
            raise journey.JourneyFailed(f"the question about the {which} label is titled '{j.title(question)}'")
        if which == "first":
            j.click_text("Don't Save")
            j.wait("the first question closes", lambda: j.xdo("getactivewindow").strip() != question)
    # The Save button stands left of Don't Save.
    dont = s.find("Don't Save")
    j.click_text("Save", region=(dont[0] - 130, dont[1] - 8, 125, dont[3] + 16))
    # It starts in the user's documents folder, not where the program started.
    j.step("a save dialog opens in the Documents folder",
           lambda s: s.has("Look in") and any("/" in w[0] and journey.norm(w[0]).endswith("documents")
                                               for w in s.words()))
    target = os.path.join(j.documents, "journey-label.ngx")
    j.key("ctrl+a")
    j.type(target)
    j.key("Return")
    j.wait("the program ends after the save", lambda: j.editor.poll() is not None, 30)
    if j.editor.returncode != 0:
        raise journey.JourneyFailed(f"the editor ended with exit {j.editor.returncode}")
    j.step("no window is left", lambda s: not j.windows("Nuvex Editor"), alive=False)
    holds_a_text(target)


def holds_a_text(target):
    """The saved label is a package whose label XML is well-formed and holds
    a text object."""
    import subprocess
    if not os.path.isfile(target):
        raise journey.JourneyFailed(f"no label was saved at {target}")
    listing = subprocess.run(["unzip", "-Z1", target], capture_output=True, text=True)
    if listing.returncode != 0 or not listing.stdout.strip():
        raise journey.JourneyFailed(f"the saved label is no package: {listing.stderr.strip()}")
    for part in listing.stdout.split():
        if part.endswith(".xml"):
            xml = subprocess.run(["unzip", "-p", target, part], capture_output=True).stdout
            lint = subprocess.run(["xmllint", "--noout", "-"], input=xml, capture_output=True)
            if lint.returncode != 0:
                raise journey.JourneyFailed(f"{part} of the saved label is no well-formed XML")
            if b"text" not in xml.lower():
                continue
            return
    raise journey.JourneyFailed("the saved label holds no text object")


JOURNEYS = [first_hour]

if __name__ == "__main__":
    sys.exit(journey.run(JOURNEYS))
