#!/usr/bin/env python3
"""The preferences window and the editing keys as a user meets them: one
start of the real NuvexEditor, a text on a new label, the canvas's keys
(arrows, Delete, Undo), then the Preferences (unit, border, guides).

    settings_journeys.py [BUILD_DIR] [JOURNEY...]
"""
import configparser
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import journeys  # noqa: E402


# The journey's environment, for the image tools the canvas reading runs.
_ENV = {}


def settings(j):
    """The editor's stored settings, as its settings file holds them."""
    path = os.path.join(j.env["XDG_CONFIG_HOME"], "Nuvex", "Nuvex Editor.ini")
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(path)
    return parser["General"] if parser.has_section("General") else {}


# Where the label's canvas lies on the screen, below and right of its
# rulers and between the two side panels; set once the label window shows.
CANVAS = None


def _ink(s, across):
    """(first, last) screen position of the runs of dark pixels on the
    canvas, by column (across false) or by row (across true): the columns
    or rows where more than one pixel in twenty is dark. The label's own
    edges are one pixel wide and do not count."""
    x, y, w, h = CANVAS
    out = subprocess.run(["convert", s.path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-colorspace", "Gray",
                          "-threshold", "20%", "-negate", "-scale", f"1x{h}!" if across else f"{w}x1!",
                          "-depth", "8", "txt:-"],
                         capture_output=True, text=True, env=journey._one_thread(_ENV)).stdout
    inked = []
    for line in out.splitlines()[1:]:
        head, _, rest = line.partition(":")
        m = re.search(r"\((\d+)", rest)
        if m and int(m.group(1)) > 255 // 20:
            inked.append(int(head.split(",")[1 if across else 0]))
    runs, start = [], None
    for i, c in enumerate(inked):
        if start is None:
            start = c
        if i + 1 == len(inked) or inked[i + 1] != c + 1:
            if c - start >= 3:
                runs.append((start, c))
            start = None
    origin = y if across else x
    return (origin + runs[0][0], origin + runs[-1][1]) if runs else None


def typed(s):
    """(left, right) of the typed text's ink on the canvas, or None. The big
    glyphs of the default size read badly by OCR, so the canvas is read by
    its pixels."""
    return _ink(s, False)


def centre(s):
    """The middle of the typed text's ink."""
    (left, right), (top, bottom) = _ink(s, False), _ink(s, True)
    return ((left + right) // 2, (top + bottom) // 2)


def focus_framed(s, box):
    """Whether lines in the focus colour run above and below the caption
    box: the frame round the control that has the keyboard. The style's own
    focus mark is a faint outline, which this does not count."""
    x, y, w, h = box

    def lined(band):
        return sum(1 for row in s.pixels(band) for r, g, b in row if b >= 150 and b - r >= 100) >= w // 2

    return lined((x, y - 7, w, 6)) and lined((x, y + h + 1, w, 6))


def open_preferences(j, main):
    x, y, w, h = main
    j.click_text("Edit", region=(max(0, x - 10), max(0, y - 40), 400, 110))
    j.step("the Edit menu opens", lambda s: s.has("Open Preference"))
    j.click_text("Open Preference")
    j.window("Preferences")
    return j.step("the preferences window opens on its General tab",
                  lambda s: s.has("Measurement Unit") and s.has("Object Area Border") and s.has("General"))


def preferences_and_keys(j):
    """Keys on the canvas: Shift+Right nudges the selected text 50 points,
    Delete removes it, Undo brings it back and a second Undo takes the move
    back. The mouse: a drag moves the text (one undo step), a click beside
    it deselects, a rubber band selects it, a double click edits it with all
    of it selected (one undo step for the edit). Preferences: the window
    shows the stored unit, each click stores its setting at once and mm
    shows in the open label window's fields. Save writes the label, Quit
    ends without asking, and the file opened at the next start shows the
    text where it was."""
    j.start_editor()
    journeys.accept_licence(j)
    j.window("Choose a Layout")
    j.step("the layout chooser opens", lambda s: s.has("Choose a Layout"))
    journeys.new_label(j)
    main_id = j.xdo("getactivewindow").strip()
    main = j.geometry(main_id)
    global CANVAS
    mx, my, mw, mh = main
    CANVAS = (mx + 245, my + 125, mw - 540, 330)
    _ENV.update(j.env)
    journeys.edit_label(j, "new")
    j.type("Hello")
    j.step("the text is typed on the label", typed)
    j.key("Escape")
    s = j.step("editing ends and the text stays", typed)
    word = typed(s)

    # ---- keys on the canvas
    j.key("shift+Right")
    moved = j.step("Shift+Right moves the text 50 points to the right",
                   lambda s: typed(s) and 40 <= typed(s)[0] - word[0] <= 60)
    j.key("Delete")
    j.step("Delete removes the selected text", lambda s: not typed(s))
    j.key("ctrl+z")
    j.step("Undo brings the text back where it was moved to",
           lambda s: typed(s) and abs(typed(s)[0] - typed(moved)[0]) <= 4)
    j.key("ctrl+z")
    j.step("a second Undo takes the move back",
           lambda s: typed(s) and abs(typed(s)[0] - word[0]) <= 4)

    # ---- the mouse on the canvas
    cx, cy = centre(j.peek())
    j.drag((cx, cy), (cx + 80, cy))
    dragged = j.step("dragging the text moves it by the drag's distance",
                     lambda s: typed(s) and 70 <= typed(s)[0] - word[0] <= 90)
    j.key("ctrl+z")
    j.step("one Undo takes the whole drag back", lambda s: typed(s) and abs(typed(s)[0] - word[0]) <= 4)
    ox, oy, ow, oh = CANVAS
    j.click(ox + ow - 40, oy + 60)
    j.key("Delete")
    j.step("a click beside the text leaves nothing selected for Delete", typed)
    # A rubber band from beside the label across part of the text selects it.
    j.drag((ox + ow - 40, oy + 5), (cx, cy))
    j.key("Delete")
    j.step("the rubber band selected the text it crossed", lambda s: not typed(s))
    j.key("ctrl+z")
    s = j.step("Undo brings it back", typed)
    # A double click edits the text with all of it selected: typing replaces it.
    cx, cy = centre(s)
    j.click(cx, cy, double=True)
    j.type("Yo")
    j.key("Escape")
    j.step("a double click and typing replace the whole text",
           lambda s: typed(s) and (typed(s)[1] - typed(s)[0]) < (word[1] - word[0]) * 0.7)
    j.key("ctrl+z")
    j.step("one Undo brings the whole text back",
           lambda s: typed(s) and abs((typed(s)[1] - typed(s)[0]) - (word[1] - word[0])) <= 6)

    # ---- the preferences window
    unit = settings(j).get("Label_DisplayUnit")
    if unit != "1":
        raise journey.JourneyFailed(f"the first start stored the unit {unit!r}, not inches (1)")
    prefs = open_preferences(j, main)
    px, py, pw, ph = j.geometry(j.window("Preferences"))
    inches = prefs.find("inches")
    mm = prefs.find("mm", region=(px, py, pw, ph))
    if not inches or not mm:
        raise journey.JourneyFailed("the unit choices are not shown")

    def radio_on(s, box):
        # The radio's dot sits left of its caption; on shows a dark centre.
        cx, cy = box[0] - 12, box[1] + box[3] // 2
        return min(sum(s.pixel(cx + dx, cy + dy)) for dx in (-1, 0, 1) for dy in (-1, 0, 1)) < 300

    s = j.peek()
    if not radio_on(s, inches) or radio_on(s, mm):
        raise journey.JourneyFailed("the window does not show the stored unit (inches) chosen")
    j.click(mm[0] - 12, mm[1] + mm[3] // 2)
    j.wait("mm is stored at once", lambda: settings(j).get("Label_DisplayUnit") == "0")
    # The label window's medium and margin fields follow at once.
    j.step("the open label window shows its medium and margin in millimetres",
           lambda s: s.has("24mm", region=(mx, my, 260, mh)) and s.has("2mm", region=(mx, my, 260, mh)))

    s = j.step("the window stays open with mm chosen", lambda s: s.has("Object Area Border"))
    for caption, key, stored in (("Object Area Border", "ShowObjectFrame", "true"),
                                 ("Align to Guides", "Label_isAllowShowGuideLine", "false")):
        box = s.find(caption)
        j.click(box[0] - 12, box[1] + box[3] // 2)
        j.wait(f"{caption} is stored at once", lambda: settings(j).get(key) == stored)
    # Tab walks the controls, and the one that has the keyboard is framed.
    j.move(px + pw - 10, py + ph - 10)
    captions = ("Object Area Border", "Show Layout Chooser", "Align to Guides")
    boxes = {caption: s.find(caption) for caption in captions}
    if not all(boxes.values()):
        raise journey.JourneyFailed(f"the window's captions are not all shown: {boxes}")
    for caption in captions:
        for _ in range(6):
            j.key("Tab")
            if focus_framed(j.peek(), boxes[caption]):
                break
        j.step(f"Tab brings the keyboard to {caption} and frames it, and only it",
               lambda s: focus_framed(s, boxes[caption])
               and not any(focus_framed(s, boxes[other]) for other in captions if other != caption))
    j.key("Escape")
    j.no_window("Preferences")
    # The next start shows the layout chooser unless the window says otherwise.
    if settings(j).get("General_LaunchWithNGXOpenDialog") != "true":
        raise journey.JourneyFailed("the start-up choice is not the layout chooser")

    # ---- the window moved and made smaller, its toolbar in labels alone
    j.activate(main_id)
    j.xdo("windowsize", "--sync", main_id, mw - 120, mh - 80)
    j.xdo("windowmove", "--sync", main_id, mx + 40, my + 30)
    j.wait("the window moves and shrinks", lambda: j.geometry(main_id)[2:] == (mw - 120, mh - 80)
           and j.geometry(main_id)[:2] != (mx, my))
    moved = j.geometry(main_id)
    # The geometry's top lies a title bar's height below the menu bar's.
    toolbar = (moved[0], moved[1] - 10, moved[2], 75)
    j.step("the moved window shows its toolbar with the scale pop-up", lambda s: s.has("150%", region=toolbar))
    j.click_text("View", region=(max(0, moved[0] - 10), max(0, moved[1] - 40), 400, 110))
    j.step("the View menu opens", lambda s: s.has("Customize Toolbar"))
    j.click_text("Customize Toolbar")
    s = j.step("the toolbar shows its labels alone, the scale pop-up as its Scale item",
               lambda s: s.has("Scale", region=toolbar) and not s.has("150%", region=toolbar))
    # The toolbar's own menu offers the same, beside the item that hides it.
    scale = s.find("Scale", region=toolbar)
    j.click(moved[0] + moved[2] - 15, scale[1] + scale[3] // 2, button=3)
    j.step("the toolbar's context menu offers Hide Toolbar and Customize Toolbar",
           lambda s: s.has("Hide Toolbar") and s.has("Customize Toolbar"))
    j.key("Escape")
    j.step("the menu closes", lambda s: not s.has("Hide Toolbar"))

    # ---- save, quit and open the file again
    j.activate(main_id)
    j.key("ctrl+s")
    j.dialog_step("Save asks where, in the Documents folder", "Look in")
    target = os.path.join(j.documents, "settings-journey.ngx")
    j.key("ctrl+a")
    j.type(target)
    j.key("Return")
    j.wait("the label is saved", lambda: os.path.isfile(target), 20)
    j.key("ctrl+q")
    j.wait("the program ends without asking", lambda: j.editor.poll() is not None, 20)
    kept = settings(j)
    # Kept in the editor's own screen coordinates, which need not be the
    # window tool's: the size at least is the same.
    if (kept.get("Window_Frame_DocumentWindow") or "").split()[2:] != [str(v) for v in moved[2:]]:
        raise journey.JourneyFailed(f"the window's frame {moved} was kept as "
                                    f"{kept.get('Window_Frame_DocumentWindow')!r}")
    if kept.get("Label_isToolbarLabelOnly") != "true":
        raise journey.JourneyFailed("the toolbar's label-only form was not kept")
    j.start_editor(target)
    j.wait("the saved label opens in a window of its own", lambda: j.windows("settings-journey"), 30)
    again = j.window("settings-journey")
    j.activate(again)
    j.wait("the window opens where and as large as it was left",
           lambda: all(abs(a - b) <= 2 for a, b in zip(j.geometry(again), moved)))
    ax, ay, aw, ah = j.geometry(again)
    CANVAS = (ax + 245, ay + 125, aw - 540, 330)
    j.step("the opened label shows the text where it was saved, its toolbar in labels alone",
           lambda s: typed(s) and abs((typed(s)[0] - ax) - (word[0] - mx)) <= 4 and not s.has("Choose a Layout")
           and s.has("Scale", region=(ax, ay - 10, aw, 75)) and not s.has("150%", region=(ax, ay - 10, aw, 75)))


JOURNEYS = [preferences_and_keys]

if __name__ == "__main__":
    sys.exit(journey.run(JOURNEYS))
