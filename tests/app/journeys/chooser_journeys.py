#!/usr/bin/env python3
"""The layout chooser answered from the keyboard.

    chooser_journeys.py [BUILD_DIR] [JOURNEY...]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import journeys  # noqa: E402


def chooser_in_front(j):
    """The chooser's window once it is the active one, taking the keys."""
    def active():
        shown = j.windows("Choose a Layout")
        return shown and j.xdo("getactivewindow").strip() in shown and j.xdo("getactivewindow").strip()
    return j.wait("the chooser is in front, taking the keys", active)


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


JOURNEYS = [ctrl_n_and_return]

if __name__ == "__main__":
    sys.exit(journey.run(JOURNEYS))
