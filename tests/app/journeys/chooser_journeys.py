#!/usr/bin/env python3
"""The layout chooser answered from the keyboard, and a recent label that
cannot be opened any more.

    chooser_journeys.py [BUILD_DIR] [JOURNEY...]
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import journeys  # noqa: E402


def chooser_in_front(j):
    """The chooser's window once it is the active one, taking the keys."""
    def active():
        shown = j.windows("Choose a Layout")
        return shown and j.xdo("getactivewindow").strip() in shown and j.xdo("getactivewindow").strip()
    return j.wait("the chooser is in front, taking the keys", active)


def tiles_area(j, chooser):
    """The chooser's tiles: its window below the heading and printer row."""
    x, y, w, h = j.geometry(chooser)
    return (x, y + 100, w, h - 100)


def framed_below(s, caption):
    """Whether the focus frame's blue edge runs under a tile's caption."""
    if not caption:
        return False
    x = int(caption[0] + caption[2] / 2)
    for y in range(caption[1] + caption[3], caption[1] + caption[3] + 80):
        r, g, b = s.pixel(x, y)
        if b > r + 80 and b > g + 20:
            return True
    return False


def ctrl_n_and_return(j):
    """Ctrl+N over a label opens the chooser with its first tile, New,
    framed: Return alone makes a second label."""
    j.start_editor()
    journeys.accept_licence(j)
    j.window("Choose a Layout")
    j.step("the layout chooser opens at the start", lambda s: s.has("Choose a Layout"))
    journeys.new_label(j)
    j.wait("one label window", lambda: len(j.windows("Untitled")) == 1)
    j.key("ctrl+n")
    chooser_in_front(j)
    j.step("Ctrl+N opens the chooser with its first tile, New, framed",
           lambda s: s.has("Choose a Layout") and framed_below(s, s.find("New")))
    j.key("Return")
    j.step("Return opens the framed first tile: the chooser closes",
           lambda s: not j.windows("Choose a Layout"), timeout=10)
    j.step("a second label window opens", lambda s: len(j.windows("Untitled")) == 2, timeout=10)


def damaged_recent_label(j):
    """A label saved, the editor started again: the chooser, its only
    window, offers it under Recent. The file is damaged after its tile was
    drawn; chosen, it gives an alert, and after OK the editor still runs
    with the chooser, without the damaged label's tile."""
    j.start_editor()
    journeys.accept_licence(j)
    j.window("Choose a Layout")
    journeys.new_label(j)
    label = os.path.join(j.documents, "Pantry.ngx")
    j.closed_step("the label is saved as Pantry", j.save_new(label))
    j.key("ctrl+q")
    j.wait("the editor ends", lambda: j.editor.poll() is not None, 30)

    j.start_editor()
    chooser = j.window("Choose a Layout")
    area = tiles_area(j, chooser)
    j.step("started again, the chooser offers Recent", lambda s: s.has("Recent", region=area))
    j.click_text("Recent", region=area, offset=(0, -70))
    s = j.step("Recent shows the Pantry label", lambda s: s.has("Pantry", region=area) and
               not s.has("New", region=area))
    with open(label, "wb") as f:
        f.write(b"no longer a label package\n" * 64)
    box = s.find("Pantry", region=area)
    j.click(box[0] + box[2] / 2, box[1] - 70)
    alert = j.dialog_step("an alert says the label could not be opened", "could not be opened")
    j.key("Return")
    j.closed_step("OK closes the alert", alert)
    time.sleep(2)
    if j.editor.poll() is not None:
        raise journey.JourneyFailed(f"the editor ended after the alert (exit {j.editor.returncode})")
    j.step("the editor still runs, the chooser open without the damaged label's tile",
           lambda s: j.windows("Choose a Layout") and s.has("Choose a Layout") and
           not s.has("Pantry", region=area))
    if j.editor.poll() is not None:
        raise journey.JourneyFailed(f"the editor ended (exit {j.editor.returncode})")


JOURNEYS = [ctrl_n_and_return, damaged_recent_label]

if __name__ == "__main__":
    sys.exit(journey.run(JOURNEYS))
