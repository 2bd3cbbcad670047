#!/usr/bin/env python3
"""Journeys of the label view: zoom in two windows and both units, read back
from the screen's pixels. At every scale the horizontal ruler's first whole
tick stands over the label's left edge on the canvas and its white band is
as long as the label is wide, so the ruler measures what the canvas shows.
Then the View menu's toolbar item, and a label made and saved from the
keyboard alone.

    view_journeys.py [BUILD_DIR] [JOURNEY...]
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import journeys  # noqa: E402


def pixel_row(screen, y, x0, x1):
    """The (r, g, b) of the screenshot's row y from x0 to x1 (exclusive)."""
    raw = subprocess.run(["convert", screen.path, "-crop", f"{x1 - x0}x1+{x0}+{y}", "-depth", "8", "rgb:-"],
                         capture_output=True, env=screen.env, check=True).stdout
    return [tuple(raw[i:i + 3]) for i in range(0, len(raw) - 2, 3)]


def near(c, grey, tolerance=14):
    return all(abs(v - grey) <= tolerance for v in c)


def ruler_and_canvas(screen, window_box):
    """What the active window shows: (first whole tick x, ruler band's white
    length, label's left edge x, label's width) in screen pixels, or None
    while no ruler or label is found."""
    x, y, w, h = window_box
    # The rulers' corner lies right of the printer pane, and the line under
    # the rulers crosses it in its grey.
    column_x = x + 220 + 10
    raw = subprocess.run(["convert", screen.path, "-crop", f"1x{h}+{column_x}+{y}", "-depth", "8", "rgb:-"],
                         capture_output=True, env=screen.env, check=True).stdout
    column = [tuple(raw[i:i + 3]) for i in range(0, len(raw) - 2, 3)]
    below = [i for i, c in enumerate(column) if i > 60 and near(c, 212, 3)]
    if not below:
        return None
    cx, cw, ch = column_x - 8, 16, 6
    cy = y + below[0] - 10 - ch // 2
    centre = cy + ch // 2
    start, end = cx + cw + 6, min(x + w - 330, 1279)
    # Only whole ticks reach the band's upper part; the numbers beside them
    # are darker than the ticks' grey.
    top = pixel_row(screen, centre - 6, start, end)
    ticks = [start + i for i, c in enumerate(top) if near(c, 172)]
    if not ticks:
        return None
    first = ticks[0]
    # The band's white part next to the label, just above the separator.
    low = pixel_row(screen, centre + 7, first, end)
    white = 0
    for c in low[1:]:
        if near(c, 255, 4) or near(c, 172, 14):
            white += 1
        else:
            break
    # The label on the canvas, 63 points below the rulers' inner corner.
    row = pixel_row(screen, centre + 10 + 63 + 12, first - 30, end)
    inside = [i for i, c in enumerate(row) if near(c, 255, 4)]
    if not inside:
        return None
    # The label runs from its outline, left of its first white, to the first
    # pixel of the background (or of the grey an auto-length label grows
    # into); the print area's dotted lines lie inside it.
    start_label = inside[0]
    end_label = start_label
    def outside(c):
        return max(c) - min(c) <= 3 and 195 <= c[0] <= 240

    while end_label < len(row) and not outside(row[end_label]):
        end_label += 1
    left = first - 30 + start_label - 1
    return first, white + 1, left, end_label - start_label + 1


def shows_unit(s, box, unit):
    """The printer pane names the medium in the unit: "24mm" or 0.94"."""
    x, y, w, h = box
    pane = (x, y, 240, h)
    if unit == "mm":
        return any(journey.norm(wd[0]).endswith("mm") for wd in s.words() if journey.inside(wd, pane))
    return any('"' in wd[0] or "”" in wd[0] for wd in s.words() if journey.inside(wd, pane))


def check_view(j, what, unit=None):
    box = j.geometry(j.xdo("getactivewindow").strip())

    def matches(s):
        seen = ruler_and_canvas(s, box)
        if not seen:
            return False
        tick, band, left, width = seen
        j.last_seen = seen
        return abs(tick - left) <= 2 and abs(band - width) <= 4 and (not unit or shows_unit(s, box, unit))

    j.last_seen = None
    try:
        j.step(f"{what}: the ruler measures the canvas", matches, timeout=8)
    except journey.JourneyFailed as e:
        raise journey.JourneyFailed(f"{e} (tick, band, label left, label width: {j.last_seen})") from None


def menu_bar_item(j, title):
    """Clicks `title` in the active window's menu bar, not a toolbar button
    of that name below it."""
    x, y, w, h = j.geometry(j.xdo("getactivewindow").strip())
    words = [wd for wd in j.peek().words() if journey.norm(wd[0]) == journey.norm(title) and
             journey.inside(wd, (x, y - 40, 600, 140))]
    if not words:
        raise journey.JourneyFailed(f"no {title} menu in the active window")
    _, mx, my, mw, mh = min(words, key=lambda wd: wd[2])
    j.click(mx + mw / 2, my + mh / 2)


def zoom_in_two_windows(j):
    """Zoom In, Zoom Out and Actual Size by their keys in two windows, the
    unit switched to millimetres by the View menu and back to inches by the
    preferences: in every window, at every scale, the ruler follows the
    canvas."""
    j.start_editor()
    journeys.accept_licence(j)
    j.window("Choose a Layout")
    journeys.new_label(j)
    check_view(j, "first window at 150 %")
    for percent in (200, 300, 400):
        j.key("ctrl+plus")
        check_view(j, f"first window at {percent} %")
    j.key("ctrl+0")
    check_view(j, "first window at 100 % by Actual Size")
    j.key("ctrl+n")
    j.window("Choose a Layout")
    j.step("File > New opens the chooser again", lambda s: s.has("Choose a Layout"))
    journeys.new_label(j)
    j.wait("two label windows", lambda: len(j.windows("Untitled")) >= 2)
    check_view(j, "second window opens at the last scale, 100 %")
    j.key("ctrl+minus")
    check_view(j, "second window at 75 %")
    j.key("ctrl+0")
    check_view(j, "second window at 100 % by Actual Size")
    # View > Unit to mm changes every window.
    menu_bar_item(j, "View")
    j.step("the View menu offers the unit", lambda s: s.has("Unit to mm"))
    j.click_text("Unit to mm")
    check_view(j, "second window in millimetres", "mm")
    j.key("ctrl+plus")
    j.key("ctrl+plus")
    check_view(j, "second window in millimetres at 200 %", "mm")
    first = [wid for wid in j.windows("Untitled") if wid != j.xdo("getactivewindow").strip()][0]
    j.activate(first)
    check_view(j, "first window also in millimetres", "mm")
    # The preferences' unit takes effect in the open window at once.
    menu_bar_item(j, "Edit")
    j.step("the Edit menu offers the preferences", lambda s: s.has("Preference"))
    j.click_text("Preference")
    j.step("the preferences open", lambda s: s.has("inches") and s.has("mm"))
    j.click_text("inches")
    j.key("Escape")
    j.activate(first)
    check_view(j, "the open window follows the preferences' inches", "inch")
    toolbar_item_says_what_it_does(j)
    new_label_by_keys(j)


def toolbar_item_says_what_it_does(j):
    """View > Hide Toolbar while the toolbar shows, Show Toolbar once hidden."""
    def toolbar(s):
        return s.has("Arrange Text")

    menu_bar_item(j, "View")
    j.step("with the toolbar shown the View menu offers Hide Toolbar",
           lambda s: s.has("Hide Toolbar") and not s.has("Show Toolbar"))
    j.click_text("Hide Toolbar")
    j.step("the toolbar is hidden", lambda s: not toolbar(s) and not s.has("Hide Toolbar"))
    menu_bar_item(j, "View")
    j.step("with the toolbar hidden the View menu offers Show Toolbar",
           lambda s: s.has("Show Toolbar") and not s.has("Hide Toolbar"))
    j.click_text("Show Toolbar")
    j.step("the toolbar shows again", toolbar)


def new_label_by_keys(j):
    """A whole label without the mouse: File > New by its key, the chooser's
    New tile by the arrows and Return, Insert > Text by Alt and the menus'
    access keys, the text typed, Save As by Ctrl+Shift+S."""
    j.move(*journey.EMPTY_SPOT)
    before = set(j.windows("Untitled"))
    j.key("ctrl+n")
    j.window("Choose a Layout")
    j.step("File > New opens the chooser", lambda s: s.has("Choose a Layout"))
    j.key("Right", "Left", "Return")
    j.wait("the chooser closes on its New tile", lambda: not j.windows("Choose a Layout"))
    j.wait("a new label window", lambda: set(j.windows("Untitled")) - before)
    j.step("the new label's window opens", lambda s: s.has("Insert") and s.has("Format"))
    journeys.insert_text_by_keys(j)
    j.type("Keys only")
    # At 200 % the label shows only the text's first word whole.
    j.step("the typed text is on the label", lambda s: s.has("Keys"))
    j.key("Escape")
    target = os.path.join(j.documents, "keys-only.ngx")
    j.save_new(target, keys="ctrl+shift+s")
    j.step("the dialog closes on the saved label", lambda s: not s.has("Look in") and s.has("Keys"))
    xml = subprocess.run(["unzip", "-p", target, "label.xml"], capture_output=True).stdout.decode("utf-8", "replace")
    if "Keys only" not in xml:
        raise journey.JourneyFailed("the label saved by Ctrl+Shift+S holds no text 'Keys only'")


JOURNEYS = [zoom_in_two_windows]

if __name__ == "__main__":
    sys.exit(journey.run(JOURNEYS))
