#!/usr/bin/env python3
"""Printing as a user meets it: the label settings pane of a window on the
emulator's printer, the print settings sheet, and a print that reaches the
printer emulator on 127.0.0.1.

    printing_journeys.py [BUILD_DIR] [JOURNEY...]
"""
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import database_journeys  # noqa: E402
import journey  # noqa: E402
import journeys  # noqa: E402

AIRPRINT = os.path.join(journey.ROOT, "tests", "app", "Print", "AirPrint")


def emulator_received(emu):
    """Closes the emulator and returns the bytes its print port took in."""
    # communicate() closes its standard input, which ends it.
    out, _ = emu.process.communicate(timeout=10)
    for line in out.splitlines():
        if line.startswith("received "):
            return int(line.split()[1])
    raise journey.JourneyFailed(f"the emulator said nothing of what it received: {out!r} "
                                f"(exit {emu.process.returncode})")


# The budget of one status read of the printer, shortened from its minute:
# a print on a printer that is gone ends when it runs out.
PULLED_BUDGET = 12


def print_to_emulator(j):
    """A label on the emulator's printer: New takes the roll the printer
    holds and the pane names its rows; printing a medium other than the
    loaded one is refused with the printer's reason;
    the pane's media check takes the loaded roll; two copies typed in the
    sheet show in its preview, then Print sends them to the printer and the
    sheet and its progress go away; pictures whose files are deleted go
    from a redrawn preview, and a window maximised by Window > Zoom stays
    so through the print. Fifty copies count their labels on the progress
    sheet; the printer pulled away in the middle, the print ends with the
    error once a status read's budget has run out, and Cancel ends it as
    soon as the job has stopped, both saying how many labels went out.
    Help > About then names the version, and where nothing can add a
    printer, the printer pop-up's Add Printer says what to open instead."""
    emu = journey.PrinterEmulator(j.build)
    try:
        # The journey's own temporary folder holds the preview's pictures.
        journeys.open_label_on(j, emu, env={"NUVEX_SDK_MIB_TIMEOUT": str(PULLED_BUDGET),
                                            "NUVEX_SDK_SNMP_RECEIVE_WAIT": "1"})
        s = j.step("the label settings pane names its rows",
                   lambda s: s.has("Printer") and s.has("Margin") and s.has("Direction") and s.has("Landscape") and
                   s.has("Portrait"))
        # Connecting asked the printer for its roll: New made the label on it.
        loaded = j.step("the new label has the loaded 62 x 100 mm roll",
                        lambda s: s.has('2.4" x 3.9"', region=(40, 380, 220, 50)) or
                        s.has('2.44" x 3.94"', region=(40, 380, 220, 50)))
        # Another medium from the pane's pop-up, right of the caption Media.
        media = loaded.find("Media", region=(40, 380, 100, 30))
        j.click(media[0] + 160, media[1] + 27)
        j.click_text('4.07" x 6.4"')
        j.step("the label takes another medium",
               lambda s: s.has('4.07" x 6.4"', region=(40, 380, 220, 50)))
        journeys.edit_label(j, "printed")
        # A text left empty goes when its editing ends; this one is kept.
        j.type("BANANA 42")
        # Escape ends the editing; zoomed out the whole label is in view.
        j.key("Escape")
        j.key("ctrl+minus")
        j.key("ctrl+minus")
        j.step("the text is typed on the label", lambda s: "BANANA" in s.text() and s.has("42"))

        def start_print(what, copies=None, by_return=False, preview=True):
            # The toolbar's Print item, then the sheet's Print button right of Cancel.
            x, y, w, h = j.active_geometry()
            j.click_text("Print", region=(x, y + 10, w, 120))
            s = j.step(f"the Print toolbar item opens the print settings ({what})",
                       lambda s: s.has("Copies") and s.has("Print Preview") and s.has("Mirror Printing"),
                       timeout=30)
            if copies:
                # The copies field has the focus; the preview counts what it holds.
                j.key("ctrl+a")
                j.type(str(copies))
            if copies and preview:
                j.click_text("Print Preview")

                def preview_shows(s):
                    # The label's text in the preview's own table, under its count.
                    count = s.find(f"Copies : {copies}")
                    return bool(count) and s.has("OK") and s.has("BANANA", region=(count[0], count[1], 380, 360))

                s = j.step(f"the preview counts {copies} copies and shows the label's text", preview_shows,
                           timeout=30)
                # The pictures are their files': with the files gone, a
                # redrawn preview shows none.
                pictures = glob.glob(os.path.join(j.home, "tmp", "**", "PreviewImage_*"), recursive=True)
                if not pictures:
                    raise journey.JourneyFailed("the preview's pictures are in no file")
                for picture in pictures:
                    os.unlink(picture)
                preview = j.xdo("getactivewindow").strip()
                px, py, pw, ph = j.geometry(preview)
                j.xdo("windowsize", preview, pw + 40, ph + 40)
                s = j.step("the redrawn preview shows no picture of a deleted file",
                           lambda s: s.has(f"Copies : {copies}") and not preview_shows(s), timeout=30)
                j.click_text("OK", region=(0, s.find(f"Copies : {copies}")[1] - 40, 1280, 1024))
                s = j.step("the preview closes on the print settings",
                           lambda s: s.has("Print Preview") and not s.has(f"Copies : {copies}"), timeout=30)
            if by_return:
                # Print is the sheet's default button.
                j.key("Return")
                return
            cancel = s.find("Cancel")
            j.click_text("Print", region=(cancel[0] + cancel[2], cancel[1] - 10, 300, cancel[3] + 20))

        # The label's medium is no longer the roll loaded in the printer; two
        # copies typed in the sheet show in its preview.
        start_print("wrong medium", copies=2)
        s = j.step("the printer refuses the medium the label has",
                   lambda s: s.has("does not match"), timeout=60)
        j.click_text("OK", region=s.find("does not match")[:2] + (600, 200))
        s = j.step("the alert and the sheet close", lambda s: not s.has("does not match") and
                   not s.has("Print Preview") and s.has("Insert"), timeout=30)
        # The pane's media check takes the loaded roll: 62 x 100 mm. Where
        # the button's title is clipped it is found beside the printer
        # picture, under the right end of the printer pop-up.
        check = s.find("Update Media Info")
        if check:
            j.click(check[0] + check[2] / 2, check[1] + check[3] / 2)
        else:
            popup = s.find("HV-2120NWB(127.0.0.1)")
            if not popup:
                raise journey.JourneyFailed("the pane shows no printer pop-up")
            j.click(popup[0] + popup[2] - 5, popup[1] + popup[3] / 2 + 50)
        j.step("the media check gives the label the loaded 62 x 100 mm roll",
               lambda s: s.has('2.44" x 3.94"') or s.has('2.4" x 3.9"'), timeout=40)
        # Window > Zoom maximises the window; the print leaves it so, as the
        # window manager tells it.
        window = j.xdo("getactivewindow").strip()

        def maximised():
            state = subprocess.run(["xprop", "-id", window, "_NET_WM_STATE"], env=j.env, capture_output=True,
                                   text=True).stdout
            return "_NET_WM_STATE_MAXIMIZED_HORZ" in state and "_NET_WM_STATE_MAXIMIZED_VERT" in state

        s = j.peek()
        bar = s.find("AddressBook")
        j.click_text("Window", region=(bar[0], bar[1] - 10, 1280 - bar[0], bar[3] + 20))
        j.step("the Window menu offers Zoom", lambda s: s.has("Zoom") and s.has("Minimize"))
        j.click_text("Zoom", region=(bar[0], bar[1] + bar[3], 600, 200))
        j.wait("the window is maximised", maximised, 10)
        j.step("the maximised window")
        start_print("loaded medium", by_return=True)
        j.step("the print ends and the sheet is gone",
               lambda s: not s.has("Print Preview") and not s.has("Printing") and not s.has("does not match") and
               s.has("Insert") and "BANANA" in s.text(), timeout=60)
        if not maximised():
            raise journey.JourneyFailed("the print left the window un-maximised")
        s = j.peek()
        bar = s.find("AddressBook")
        j.click_text("Window", region=(bar[0], bar[1] - 10, 1280 - bar[0], bar[3] + 20))
        j.step("the Window menu offers Zoom again", lambda s: s.has("Zoom") and s.has("Minimize"))
        j.click_text("Zoom", region=(bar[0], bar[1] + bar[3], 600, 200))
        # Only a window that still knows it is maximised goes back to its size.
        j.wait("Window > Zoom after the print restores the window's size", lambda: not maximised(), 10)
        time.sleep(1)
        if j.editor.poll() is not None:
            raise journey.JourneyFailed(f"the editor ended after printing (exit {j.editor.returncode})")
        printing_pulled_mid_print(j, emu, start_print)
        received = emulator_received(emu)
        # Two copies of a 62 x 100 mm label, each over a thousand raster lines.
        if received < 2000:
            raise journey.JourneyFailed(f"the printer received only {received} bytes")
        print(f"  the printer received {received} bytes", flush=True)

        # Help > About names the program's version and offers its licences.
        s = j.peek()
        bar = s.find("AddressBook")
        j.click_text("Help", region=(bar[0], bar[1] - 10, 1280 - bar[0], bar[3] + 20))
        s = j.step("the Help menu offers About", lambda s: s.has("Troubleshooting") and s.has("About"))
        trouble = s.find("Troubleshooting")
        j.click_text("About", region=(trouble[0] - 40, trouble[1], 400, 300))
        s = j.step("the About window names the version and the licences",
                   lambda s: s.has("Version") and s.has("End User License Agreement") and s.has("License"))
        ok = s.find("OK", region=(0, s.find("Version")[1], 1280, 400))
        if not ok:
            raise journey.JourneyFailed("the About window has no OK button")
        j.click(ok[0] + ok[2] / 2, ok[1] + ok[3] / 2)
        s = j.step("the About window closes", lambda s: not s.has("End User License Agreement") and s.has("Insert"))

        # The window's own printer pop-up lists the emulator's printer and
        # the ways to add one; Escape leaves the choice as it was.
        j.click_text("HV-2120NWB(127.0.0.1)")
        j.step("the window's printer pop-up offers IP Address and Add Printer",
               lambda s: s.has("IP Address") and s.has("Add Printer"))
        j.key("Escape")
        j.step("the pop-up closes on the same printer",
               lambda s: not s.has("Add Printer") and s.has("HV-2120NWB(127.0.0.1)"))
        # Where nothing can add a printer (no desktop printer settings, no
        # page opener), Add Printer says what to open instead.
        if not any(shutil.which(p) for p in ("system-config-printer", "xdg-open")) and not os.environ.get("BROWSER"):
            j.click_text("HV-2120NWB(127.0.0.1)")
            j.click_text("Add Printer")
            # The address may be broken after its "http://".
            s = j.step("Add Printer names the printer settings and the print system's page",
                       lambda s: s.has("To add a printer") and s.has("printer settings") and "631/admin" in s.text())
            j.click_text("OK", region=s.find("To add a printer")[:2] + (600, 200))
            j.step("the alert closes on the same printer",
                   lambda s: not s.has("To add a printer") and s.has("HV-2120NWB(127.0.0.1)"))
    finally:
        emu.close()


def printing_pulled_mid_print(j, emu, start_print):
    """Fifty copies on the emulator, pulled away (stopped: it answers
    nothing and takes nothing in) once the sheet counts a few labels: the
    print ends with the error within the status read's budget and says how
    many labels were sent; the same print cancelled while the printer does
    not answer says so too, counting the label under way if it went out
    whole."""
    counted = re.compile(r"Label (\d+) of 50")

    def label_shown(s):
        m = counted.search(s.text())
        return int(m.group(1)) if m else 0

    def pull(what, before_stop=None):
        start_print(what, copies=50, preview=False)
        s = j.step(f"the progress sheet counts the labels ({what})", lambda s: label_shown(s) >= 3, timeout=60)
        if before_stop:
            before_stop(s)
        emu.process.send_signal(signal.SIGSTOP)
        s = j.step(f"the sheet says that the printer does not answer ({what})",
                   lambda s: s.has("does not answer") and label_shown(s) > 0, timeout=30)
        told = time.monotonic()
        shown = label_shown(s)
        print(f"  pulled away at label {shown} of 50", flush=True)
        return s, shown, told

    def plug_in():
        emu.process.send_signal(signal.SIGCONT)

    try:
        _, shown, told = pull("pulled")
        sent = f"{shown - 1} of 50 labels were sent to the printer"
        # One budget and the attempt under way; the three budgets of
        # before are past the step's time.
        s = j.step("the print ends with the error and the labels sent",
                   lambda s: s.has("Cannot communicate with the device") and s.has(sent), timeout=2 * PULLED_BUDGET)
        print(f"  the error came {time.monotonic() - told:.0f} s after the printer stopped answering", flush=True)
        j.click_text("OK", region=s.find(sent)[:2] + (600, 200))
        j.step("the alert and the sheets close", lambda s: not s.has("Cannot communicate") and
               not s.has("Print Preview") and s.has("Insert"), timeout=30)
        plug_in()

        # The pointer goes over the cancel image while the labels still go
        # out: once the printer stops answering, the print ends with the
        # error a status read's budget later, its alert's OK where the image
        # was. On a busy machine reading the screen a few times takes most of
        # that budget, and a click that comes late dismisses the error.
        aimed = {}

        def aim_at_cancel(s):
            # The cancel image stands right of the bar, under the count: the
            # first dark grey disc on the bar's row (the bar fills in blue).
            count = s.find(f"Label {label_shown(s)} of 50")
            row = count[1] + count[3] / 2 + 27
            left = count[0] + 150
            dark = [left + i for i, p in enumerate(s.pixels((left, row, 250, 1))[0])
                    if sum(p) < 3 * 150 and max(p) - min(p) < 30]
            if not dark:
                raise journey.JourneyFailed("the progress sheet shows no cancel image right of its bar")
            # The first run of dark points, the gaps of its white cross within it.
            last = 0
            while last + 1 < len(dark) and dark[last + 1] - dark[last] <= 10:
                last += 1
            aimed.update(image=((dark[0] + dark[last]) / 2, row), count=count, row=row)
            j.move(*aimed["image"])

        _, shown, unanswered_at = pull("cancelled", aim_at_cancel)
        image, count, row = aimed["image"], aimed["count"], aimed["row"]
        # It says Cancel under the bar while the pointer is over it.
        j.step("the cancel image says Cancel under the pointer",
               lambda s: s.has("Cancel", region=(count[0] - 10, row + 10, 300, 50)), timeout=PULLED_BUDGET / 2)
        print(f"  Cancel clicked {time.monotonic() - unanswered_at:.0f} s after the sheet said the printer does not answer",
              flush=True)
        j.click(*image)
        # The label under way counts if it had gone out whole: the job is
        # let stop before the count is told.
        told = [f"{n} of 50 labels were sent to the printer" for n in (shown, shown - 1)]
        s = j.step("Cancel says the print was cancelled and the labels sent",
                   lambda s: s.has("Printing was cancelled") and any(s.has(t) for t in told), timeout=20)
        sent = next(t for t in told if s.has(t))
        j.click_text("OK", region=s.find(sent)[:2] + (600, 200))
        j.step("the alert and the sheets close", lambda s: not s.has("cancelled") and
               not s.has("Print Preview") and s.has("Insert"), timeout=30)
    finally:
        plug_in()


def printing_pdf_facts(j, pdf, name):
    """(page size in points, the picture's size in points, its resolution
    across and down, the codes read off the page drawn at 300 dpi)."""
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
    size = [float(v) for v in re.search(r"Page size:\s+([\d.]+) x ([\d.]+)", info).groups()]
    rows = subprocess.run(["pdfimages", "-list", pdf], capture_output=True, text=True, check=True).stdout
    first = rows.splitlines()[2].split()
    width, height, xppi, yppi = int(first[3]), int(first[4]), float(first[12]), float(first[13])
    stem = os.path.join(j.home, name)
    subprocess.run(["pdftoppm", "-r", "300", "-gray", "-singlefile", "-png", pdf, stem], check=True, timeout=60)
    # The tape around the label is white: a quiet zone past the page's edge.
    subprocess.run(["convert", stem + ".png", "-bordercolor", "white", "-border", "40", stem + ".png"], check=True)
    codes = database_journeys.database_decode(stem + ".png")
    return size, (width * 72 / xppi, height * 72 / yppi), (xppi, yppi), codes


def printing_choose_queue(j, queue, shown):
    """The window's printer pop-up, then the queue: the label takes its printer."""
    box = j.wait(f"'{shown}' on the screen", lambda: j.peek().find_name(shown), 15)

    clicked = 0.0

    def open_list():
        nonlocal clicked
        j.click(box[0] + box[2] / 2, box[1] + box[3] / 2)
        clicked = time.time()

    def choose():
        open_list()
        # A click can leave the pop-up shut (it is off until a print just
        # given up has ended, and the window may still be taking the focus
        # back from a closing message): once a list would long have opened,
        # the pop-up is clicked once more.
        entry = j.step(f"the printer pop-up lists {queue}", lambda s: s.has_name(queue),
                       lost=lambda s: time.time() - clicked > 4 and not s.has("Add Printer"),
                       again=open_list).find_name(queue)
        j.click(entry[0] + entry[2] / 2, entry[1] + entry[3] / 2)

    choose()
    # A click the list did not take closes it on the printer of before.
    j.step(f"the window prints to {queue}", lambda s: s.has_name(queue) and not s.has("IP Address"), timeout=30,
           lost=lambda s: not s.has("IP Address") and s.has_name(shown) and not s.has_name(queue), again=choose)


def printing_open_dialog(j, queue):
    """The system's print dialog on `queue`, drawn and in front: keys go to
    the window that has the focus, which a new dialog may not have yet."""
    return j.step(f"the system's print dialog names {queue}",
                  lambda s: s.has("Options") and s.has_name(queue) and s.has("Cancel") and
                  j.title(j.xdo("getactivewindow").strip()).startswith("Print"), timeout=30)


def printing_to_file(j, queue, label):
    """The same label printed to a PDF file from the dialog of `queue`: the
    editor writes the file itself, one page the label's size (`label`, in
    points as the queue printed it) and lying as the label does, whose code
    reads."""
    pdf = os.path.join(j.home, "saved-label.pdf")
    j.key("ctrl+p")
    box = printing_open_dialog(j, queue).find_name(queue)

    def choose_file():
        j.click(box[0] + box[2] / 2, box[1] + box[3] / 2)
        j.click_text("Print to File")

    choose_file()
    # The file's field stands greyed beside a queue: the PDF writer's type
    # shows that the choice has been taken, the queue still named that it
    # has not.
    box = j.step("the dialog asks for the file", lambda s: s.has("Output file") and s.has("Write PDF file"),
                 lost=lambda s: s.has_name(queue) and not s.has("Print to File"), again=choose_file).find("Output file")
    j.click(box[0] + box[2] + 120, box[1] + box[3] / 2)
    j.key("ctrl+a")
    j.type(pdf)
    # The field completes folder names in a list under it, which takes a
    # Return for itself; an editor behind the typing (listing a full /tmp)
    # can still show it after the last letter. Return goes once the field
    # ends in the file's name and the buttons under it are uncovered, on two
    # screens running.
    field = (box[0] + box[2], box[1] - 10, 180, box[3] + 20)
    below = (box[0] - 40, box[1] + box[3], 320, 60)
    seen = [False]

    def path_typed(s):
        seen.append("saved-label" in " ".join(w[0] for w in s.words() if journey.inside(w, field)) and
                    s.has("Print", region=below) and s.has("Cancel", region=below))
        return seen[-1] and seen[-2]

    j.step("the field holds the typed path", path_typed, timeout=30)
    j.key("Return")
    j.wait("the PDF file is saved", lambda: os.path.exists(pdf), 30)
    j.step("the print to the file ends", lambda s: not s.has("Options") and s.has("Insert"))
    time.sleep(1)
    size, _, ppi, codes = printing_pdf_facts(j, pdf, "saved-label")
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
    print(f"  {pdf}: page {size}, {ppi} dpi, codes {codes}", flush=True)
    if "Producer:" in info:
        raise journey.JourneyFailed(f"the file was not written by the editor's own writer:\n{info}")
    if any(abs(p - q) > 1 for p, q in zip(size, label)):
        raise journey.JourneyFailed(f"the file's page {size} is not the label's {label}")
    if abs(ppi[0] - 300) > 0.015 * 300 or abs(ppi[1] - 300) > 0.015 * 300:
        raise journey.JourneyFailed(f"the label in the file is drawn at {ppi} dpi, not at 300 both ways")
    if codes != ["SEAM-42"]:
        raise journey.JourneyFailed(f"the file's page reads {codes}")


def system_print_on_every_queue(j):
    """A label with a QR code printed through the system's print dialog on
    three private CUPS queues of the supported model: one that takes pages
    of any size prints the label's own page; one with papers of its own
    only, one narrower than the label, prints it on the other, at its size
    and undistorted (the page's picture at the same resolution across and
    down), the code whole and readable; one whose only paper is too narrow
    says so before anything is sent. From the dialog of the first the label
    is also printed to a PDF file, and printed on that queue again it comes
    out in a file of its own."""
    cups = database_journeys.DatabaseCups()
    why_not = cups.start()
    if why_not:
        print(f"SKIPPED: no private CUPS queue here ({why_not})", flush=True)
        cups.close()
        raise SystemExit(journey.SKIP)
    emu = None
    try:
        fixed, narrow = f"fixed{cups.tag}", f"narrow{cups.tag}"
        narrow_ppd = os.path.join(j.home, "narrow.ppd")
        with open(os.path.join(AIRPRINT, "AirPrintFixedQueue.ppd")) as f, open(narrow_ppd, "w") as out:
            out.writelines(line for line in f if "XU_50mm" not in line)
        for queue, ppd in ((fixed, os.path.join(AIRPRINT, "AirPrintFixedQueue.ppd")), (narrow, narrow_ppd)):
            why_not = cups.add_queue(queue, ppd)
            if why_not:
                raise journey.JourneyFailed(why_not)
        # The code is put on by a printer that has codes (the system queues'
        # model has none), then the label goes to the queues.
        emu = journey.PrinterEmulator(j.build)
        j.start_editor(env={**cups.env(), **emu.env()})
        journeys.accept_licence(j)
        journeys.connect_emulator_in_chooser(j)
        journeys.new_label(j)
        database_journeys.database_insert_qr(j, "SEAM-42")
        printing_choose_queue(j, cups.queue, "HV-2120NWB(127.0.0.1)")
        # Two inches long: shorter than the 50 x 100 mm paper of the fixed queue.
        length = j.peek().find("Length")
        j.click(length[0] + length[2] + 70, length[1] + length[3] / 2)
        j.key("ctrl+a")
        j.type("2")
        j.key("Tab")
        j.step("the label is two inches long", lambda s: s.has('2.0"') or s.has('2"'))

        def print_on(queue):
            before = cups.pdfs(queue)
            j.key("ctrl+p")
            printing_open_dialog(j, queue)
            j.key("Return")
            j.wait(f"cups-pdf writes the page of {queue}", lambda: len(cups.pdfs(queue)) > len(before), 60)
            j.step(f"the system print on {queue} ends", lambda s: not s.has("Options") and s.has("Insert"))
            time.sleep(1)
            if cups.pdfs(queue)[:len(before)] != before:
                raise journey.JourneyFailed(f"the print on {queue} took the place of an earlier one's file")
            page, picture, ppi, codes = printing_pdf_facts(j, cups.pdfs(queue)[-1], queue)
            print(f"  {queue}: page {page}, label {picture}, {ppi} dpi, codes {codes}", flush=True)
            if abs(ppi[0] - ppi[1]) > 0.015 * ppi[0] or abs(ppi[0] - 300) > 0.015 * 300:
                raise journey.JourneyFailed(f"the label on {queue} is drawn at {ppi} dpi, not at 300 both ways")
            # The picture stands turned on a paper the label's height wide.
            if any(p > q + 1 for p, q in zip(sorted(picture), sorted(page))):
                raise journey.JourneyFailed(f"the label ({picture} pt) does not fit {queue}'s page ({page} pt)")
            if codes != ["SEAM-42"]:
                raise journey.JourneyFailed(f"the page of {queue} reads {codes}")
            return page, picture

        page, picture = print_on(cups.queue)
        if any(abs(p - q) > 2 for p, q in zip(sorted(picture), sorted(page))):
            raise journey.JourneyFailed(f"the custom page {page} is not the label's {picture}")
        printing_to_file(j, cups.queue, picture)
        printing_choose_queue(j, fixed, cups.queue)
        page, picture = print_on(fixed)
        if abs(page[0] - 142) > 1 or abs(page[1] - 283) > 1:
            raise journey.JourneyFailed(f"the label is not on the 50 mm paper of {fixed}: {page}")

        printing_choose_queue(j, narrow, fixed)
        j.key("ctrl+p")
        j.step(f"{narrow} has no paper for the label, and says so",
               lambda s: s.has("no paper for a label of this size"), timeout=30)
        j.key("Return")
        j.step("the message closes on the label", lambda s: not s.has("no paper") and s.has("Insert"))
        time.sleep(1)
        if cups.pdfs(narrow):
            raise journey.JourneyFailed(f"something was printed on {narrow}")
        # Printed again on the first queue: a file of its own beside the first's.
        printing_choose_queue(j, cups.queue, narrow)
        print_on(cups.queue)
        # The printer connected by its address in the chooser is still
        # offered after three queues: chosen again without typing its address.
        printing_choose_queue(j, "HV-2120NWB(127.0.0.1)", cups.queue)
    finally:
        if emu:
            emu.close()
        cups.close()


def print_past_longest_label(j):
    """A text typed along a continuous roll in landscape until the label has
    stopped growing at the longest the printer prints: Print, File > Print
    Preview and the shortcut alone first ask whether to print a label that
    will be cut short; Cancel (or Escape) prints nothing, Print Anyway (or
    Return) goes on to the print settings."""
    emu = journey.PrinterEmulator(j.build)
    try:
        journeys.open_label_on(j, emu)
        loaded = j.step("the new label has the loaded roll",
                        lambda s: s.has('2.4" x 3.9"', region=(40, 380, 220, 50)) or
                        s.has('2.44" x 3.94"', region=(40, 380, 220, 50)))
        media = loaded.find("Media", region=(40, 380, 100, 30))
        j.click(media[0] + 160, media[1] + 27)
        listed = j.step("the medium list opens", lambda s: s.has('4.07" x 6.4"') and s.has('1.9"'))
        # The roll of 62 mm is the entry 2.4" standing alone on its row, not
        # the end of a die-cut label's "1.1" x 2.4"".
        words = listed.words()
        roll = [w for i, w in enumerate(words) if journey.norm(w[0]) == journey.norm('2.4"') and
                not any(journey.norm(o[0]) == "x" and abs(o[2] - w[2]) < 6 for o in words[max(0, i - 3):i + 3])]
        if not roll:
            raise journey.JourneyFailed("the medium list has no continuous 62 mm roll")
        j.click(roll[0][1] + roll[0][3] / 2, roll[0][2] + roll[0][4] / 2)
        j.step("the label takes the continuous roll", lambda s: s.has('2.4"', region=(40, 380, 220, 50)) and
               not s.has('2.4" x 3.9"', region=(40, 380, 220, 50)))
        j.click_text("Landscape")
        journeys.edit_label(j, "long")
        # Far more than a metre of label holds at this size.
        j.type("W" * 100)
        j.key("Escape")

        def press_print():
            x, y, w, h = j.active_geometry()
            j.click_text("Print", region=(x, y + 10, w, 120))
            return j.step("Print asks about the part beyond the longest label",
                          lambda s: s.has("lies beyond the longest label") and s.has("Print Anyway"), timeout=30)

        s = press_print()
        asked = s.find("lies beyond the longest label")
        j.click_text("Cancel", region=(asked[0] - 200, asked[1], 900, 300))
        j.step("Cancel leaves the label without printing", lambda s: not s.has("lies beyond") and s.has("Insert"))
        time.sleep(1)
        if j.peek().has("Mirror Printing"):
            raise journey.JourneyFailed("the print settings opened after Cancel")
        s = press_print()
        asked = s.find("lies beyond the longest label")
        j.click_text("Print Anyway", region=(asked[0] - 200, asked[1], 900, 300))
        s = j.step("Print Anyway opens the print settings",
                   lambda s: s.has("Copies") and s.has("Mirror Printing"), timeout=30)
        j.key("Escape")
        j.step("the print settings close", lambda s: not s.has("Mirror Printing") and s.has("Insert"))
        # File > Print Preview asks the same before the preview opens.
        x, y, w, h = j.active_geometry()
        j.click_text("File", region=(x - 20, y - 40, 300, 120))
        j.step("the File menu offers Print Preview", lambda s: s.has("Print Preview"))
        j.click_text("Print Preview")
        s = j.step("Print Preview asks about the part beyond the longest label",
                   lambda s: s.has("lies beyond the longest label") and s.has("Print Anyway"), timeout=30)
        asked = s.find("lies beyond the longest label")
        j.click_text("Cancel", region=(asked[0] - 200, asked[1], 900, 300))
        j.step("Cancel leaves the label without a preview", lambda s: not s.has("lies beyond") and s.has("Insert"))
        time.sleep(1)
        if j.peek().has("Mirror Printing"):
            raise journey.JourneyFailed("the print settings opened after Cancel in Print Preview")
        # By keys alone: the shortcut asks the same; Escape cancels, Return
        # is Print Anyway.
        j.key("ctrl+p")
        j.step("the shortcut asks about the part beyond the longest label",
               lambda s: s.has("lies beyond the longest label") and s.has("Print Anyway"), timeout=30)
        j.key("Escape")
        j.step("Escape leaves the label without printing", lambda s: not s.has("lies beyond") and s.has("Insert"))
        time.sleep(1)
        if j.peek().has("Mirror Printing"):
            raise journey.JourneyFailed("the print settings opened after Escape")
        j.key("ctrl+p")
        j.step("the shortcut asks again", lambda s: s.has("lies beyond the longest label"), timeout=30)
        j.key("Return")
        j.step("Return opens the print settings", lambda s: s.has("Copies") and s.has("Mirror Printing"), timeout=30)
        j.key("Escape")
        j.step("the print settings close again", lambda s: not s.has("Mirror Printing") and s.has("Insert"))
    finally:
        emu.close()


def quit_cancelled_past_an_open_print_sheet(j):
    """The print settings open over one label and a second label edited in
    a window of its own: Quit closes the first window, which has nothing to
    save, with its sheet, and Cancel at the second label's question keeps
    that window. Its Print still opens the print settings, and its printer
    pop-up still opens."""
    emu = journey.PrinterEmulator(j.build)
    try:
        journeys.open_label_on(j, emu)
        first = j.xdo("getactivewindow").strip()
        j.key("ctrl+n")
        j.window("Choose a Layout")
        journeys.new_label(j)
        second = j.xdo("getactivewindow").strip()
        if second == first:
            raise journey.JourneyFailed("New opened no second label window")
        j.move_over(second, first)
        journeys.edit_label(j, "second")
        j.type("SECOND")
        j.key("Escape")
        j.step("the second label has its text", lambda s: s.has("SECOND"))

        def open_print_settings(what):
            x, y, w, h = j.active_geometry()
            j.click_text("Print", region=(x, y + 10, w, 120))
            return j.step(f"Print opens the print settings ({what})",
                          lambda s: s.has("Copies") and s.has("Mirror Printing"), timeout=30)

        j.activate(first)
        open_print_settings("first window")
        j.activate(second)
        j.key("ctrl+q")
        s = j.step("Quit asks about the edited second label",
                   lambda s: s.has("Do you want to save the changes made to the label") and s.has("Don't Save"),
                   timeout=30)
        asked = s.find("Do you want to save the changes made to the label")
        j.click_text("Cancel", region=(asked[0] - 200, asked[1], 900, 300))
        j.wait("the first window has gone with its sheet", lambda: j._geometry(first) is None, 20)
        j.step("the second window stays, without the question or the sheet",
               lambda s: s.has("SECOND") and not s.has("Do you want to save") and not s.has("Mirror Printing"))
        if j.editor.poll() is not None:
            raise journey.JourneyFailed(f"the editor ended though Quit was cancelled (exit {j.editor.returncode})")
        j.activate(second)
        open_print_settings("second window, after the quit was cancelled")
        j.key("Escape")
        j.step("the print settings close", lambda s: not s.has("Mirror Printing") and s.has("Insert"))
        j.click_text("HV-2120NWB(127.0.0.1)")
        j.step("the printer pop-up opens", lambda s: s.has("IP Address") and s.has("Add Printer"))
        j.key("Escape")
    finally:
        emu.close()


JOURNEYS = [print_to_emulator, system_print_on_every_queue, print_past_longest_label,
            quit_cancelled_past_an_open_print_sheet]

if __name__ == "__main__":
    sys.exit(journey.run(JOURNEYS))
