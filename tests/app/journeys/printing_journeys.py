#!/usr/bin/env python3
"""Printing as a user meets it: the label settings pane of a window on the
emulator's printer, the print settings sheet, and a print that reaches the
printer emulator on 127.0.0.1.

    printing_journeys.py [BUILD_DIR] [JOURNEY...]
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import journeys  # noqa: E402


def emulator_received(emu):
    """Closes the emulator and returns the bytes its print port took in."""
    # communicate() closes its standard input, which ends it.
    out, _ = emu.process.communicate(timeout=10)
    for line in out.splitlines():
        if line.startswith("received "):
            return int(line.split()[1])
    raise journey.JourneyFailed(f"the emulator said nothing of what it received: {out!r}")


def print_to_emulator(j):
    """A label on the emulator's printer: New takes the roll the printer
    holds and the pane names its rows; printing a medium other than the
    loaded one is refused with the printer's reason;
    the pane's media check takes the loaded roll; two copies typed in the
    sheet show in its preview, then Print sends them to the printer and the
    sheet and its progress go away. Help > About
    then names the version."""
    emu = journey.PrinterEmulator(j.build)
    try:
        j.start_editor(env=emu.env())
        journeys.accept_licence(j)
        journeys.connect_emulator_in_chooser(j)
        journeys.new_label(j)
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

        def start_print(what, copies=None):
            # The toolbar's Print item, then the sheet's Print button right of Cancel.
            x, y, w, h = j.geometry(j.xdo("getactivewindow").strip())
            j.click_text("Print", region=(x, y + 10, w, 120))
            s = j.step(f"the Print toolbar item opens the print settings ({what})",
                       lambda s: s.has("Copies") and s.has("Print Preview") and s.has("Mirror Printing"),
                       timeout=30)
            if copies:
                # The copies field has the focus; the preview counts what it holds.
                j.key("ctrl+a")
                j.type(str(copies))
                j.click_text("Print Preview")

                def preview_shows(s):
                    # The label's text in the preview's own table, under its count.
                    count = s.find(f"Copies : {copies}")
                    return bool(count) and s.has("OK") and s.has("BANANA", region=(count[0], count[1], 380, 360))

                s = j.step(f"the preview counts {copies} copies and shows the label's text", preview_shows,
                           timeout=30)
                j.click_text("OK", region=(0, s.find(f"Copies : {copies}")[1] - 40, 1280, 1024))
                s = j.step("the preview closes on the print settings",
                           lambda s: s.has("Print Preview") and not s.has(f"Copies : {copies}"), timeout=30)
            cancel = s.find("Cancel")
            j.click_text("Print", region=(cancel[0] + cancel[2], cancel[1] - 10, 300, cancel[3] + 20))

        # The label's medium is no longer the roll loaded in the printer.
        start_print("wrong medium")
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
        start_print("loaded medium", copies=2)
        j.step("the print ends and the sheet is gone",
               lambda s: not s.has("Print Preview") and not s.has("Printing") and not s.has("does not match") and
               s.has("Insert") and "BANANA" in s.text(), timeout=60)
        time.sleep(1)
        if j.editor.poll() is not None:
            raise journey.JourneyFailed(f"the editor ended after printing (exit {j.editor.returncode})")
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
    finally:
        emu.close()


JOURNEYS = [print_to_emulator]

if __name__ == "__main__":
    sys.exit(journey.run(JOURNEYS))
