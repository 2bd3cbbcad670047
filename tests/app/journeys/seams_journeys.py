#!/usr/bin/env python3
"""The editor at its seams: what a killed editor leaves in the temporary
folder, files the editor is handed that it must not take as they come (a
broken contact card, a picture that is no PDF), and how its windows look:
titles, captions, panes and windows on the screen, in English and in
Japanese.

    seams_journeys.py [BUILD_DIR] [JOURNEY...]

One journey, three editors on one display and one temporary folder: the
first is used, then killed; the second, in Japanese, starts after it; the
third starts while the second still runs.
"""
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import journeys  # noqa: E402

APP_ID = "org.nuvex.NuvexEditor"
CONTACTS = ("Nuvex", "Nuvex Editor", "contacts")


def held_folders(j):
    """The folders of the temporary folder the editors make: the engine's
    NGX… ones and the application's own, by their names."""
    t = j.env["TMPDIR"]
    return {n for n in os.listdir(t) if os.path.isdir(os.path.join(t, n)) and
            (re.fullmatch(r"NGX\d{22}[A-Za-z0-9]{6}", n) or re.fullmatch(re.escape(APP_ID) + r"\.[A-Za-z0-9]{6}", n))}


def active(j):
    return j.xdo("getactivewindow").strip()


def toolbar(j, window):
    x, y, w, h = j.frame(window)
    return (x, y + 40, w, 110)


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def luminance(rgb):
    def channel(v):
        v /= 255
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ink_on_ground(rows):
    """(ground, ink) of a patch: the ground is its commonest colour, the ink
    the colour furthest from it in luminance that covers a few pixels."""
    counts = {}
    for row in rows:
        for p in row:
            counts[p] = counts.get(p, 0) + 1
    ground = max(counts, key=counts.get)
    lg = luminance(ground)
    ink = max((p for p, n in counts.items() if n >= 3), key=lambda p: abs(luminance(p) - lg))
    return ground, ink


def label_box(s, window):
    """(x0, y0, x1, y1) of the label's black outline on the canvas of the
    window: the first row with a long dark run, and the next row below it
    whose run starts there too."""
    fx, fy, fw, fh = j_frame = window
    box = (fx + 200, fy + 120, min(fw - 480, 700), min(fh - 180, 600))
    rows = s.pixels(box)
    found = []
    for r, row in enumerate(rows):
        run = start = 0
        for c, p in enumerate(row + [(255, 255, 255)]):
            if max(p) < 70:
                if run == 0:
                    start = c
                run += 1
            else:
                if run >= 120:
                    found.append((r, start, start + run - 1))
                    break
                run = 0
    if len(found) < 2:
        return None
    top = found[0]
    bottom = next((f for f in found[1:] if abs(f[1] - top[1]) <= 1 and f[0] - top[0] > 30), None)
    if not bottom:
        return None
    return box[0] + top[1], box[1] + top[0], box[0] + top[2], box[1] + bottom[0]


def find_in_part(j, s, box, phrase):
    """The box of `phrase` in the part (x, y, w, h) of the screenshot read on
    its own, its light greys darkened (a disabled button's title reads
    then), relative to the part; None when it does not read."""
    x, y, w, h = (int(v) for v in box)
    crop = s.path[:-4] + "-part.png"
    for levels in ("60%,95%", "55%,90%", "50%,85%"):
        subprocess.run(["convert", s.path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-colorspace", "Gray",
                        "-level", levels, crop], check=True, env=journey._one_thread(j.env))
        found = journey.Screen(crop, j.env).find(phrase)
        if found:
            return found
    return None


def title_bar_reads(j, s, window, phrase):
    """Whether the window's title bar, read on its own (white on the bar's
    blue reads poorly among the rest of the screen), shows `phrase`."""
    x, y, w, h = j.frame(window)
    bar = int(j._window_info(window)["Relative upper-left Y"]) + 4
    crop = s.path[:-4] + "-title.png"
    subprocess.run(["convert", s.path, "-crop", f"{w}x{bar}+{x}+{max(0, y - 2)}", "+repage", crop], check=True,
                   env=journey._one_thread(j.env))
    return journey.Screen(crop, j.env).has(phrase)


def seams(j):
    """Editor A (English): the chooser's settings pane, the medium's
    caption, a PNG inserted, a broken contact card refused, the table
    size sheet, the table panel, the record search, File > New twice.
    A is killed; editor B (Japanese) opens A's label, and A's folders are
    gone; its calendar and date show whole. Editor C starts while B runs,
    and B's folders stay."""
    t = j.env["TMPDIR"]
    # What else lies in the temporary folder is the user's and stays.
    os.makedirs(os.path.join(t, "NGXnotes"))
    with open(os.path.join(t, "NGXnotes", "keep.txt"), "w") as f:
        f.write("mine")
    with open(os.path.join(t, APP_ID + ".report"), "w") as f:
        f.write("mine")
    png = os.path.join(j.documents, "mark.png")
    shutil.copyfile(os.path.join(journey.ROOT, "tests", "fixtures", "image", "grey.png"), png)
    broken = os.path.join(j.documents, "broken.vcf")
    with open(broken, "w") as f:
        f.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nN:Lee;Ann;;;\r\n")  # never ends
    csv_path = os.path.join(j.documents, "fruit.csv")
    with open(csv_path, "w") as f:
        f.write("Name,Code\nApple,1001\nBanana,1002\nCherry,1003\n")
    picture = os.path.join(j.documents, "picture.ngx")
    store = os.path.join(j.env["XDG_DATA_HOME"], *CONTACTS)

    # ---- editor A
    a = j.start_editor(log_name="editor-a.log")
    journeys.accept_licence(j)
    chooser = j.window("Choose a Layout")
    s = j.step("the chooser shows its layouts", lambda s: s.has("Select Printer") and s.has("Home"))
    printer = s.find("Select Printer")
    j.click(printer[0] + printer[2] / 2 + 125, printer[1] + printer[3] / 2)
    s = j.step("the gear opens the settings pane", lambda s: s.has("Media Size") and s.has("Skip this dialog at startup")
               and s.has("Home") and s.has("Office"))
    media, skip = s.find("Media Size"), s.find("Skip this dialog at startup")
    cx, cy, cw, ch = j.frame(chooser)
    pane = (media[0] - 20, media[1] - 20, cx + cw - media[0] + 20, skip[1] + skip[3] + 40 - media[1])
    for name in ("New", "Office", "Home"):
        cap = s.find(name, region=(cx, cy, cw, ch))
        tile = (cap[0] + cap[2] / 2 - 80, cap[1] - 125, 160, 125)
        if overlaps(tile, pane):
            raise journey.JourneyFailed(f"the settings pane lies over the tile '{name}'")
    ground, inside = s.pixel(cx + 8, media[1] + media[3] // 2), s.pixel(media[0] - 8, media[1] + media[3] // 2)
    if max(abs(p - q) for p, q in zip(ground, inside)) <= 10:
        raise journey.JourneyFailed(f"the settings pane has no ground of its own ({inside} on {ground})")
    j.key("Escape")
    j.step("Escape closes the pane", lambda s: not s.has("Skip this dialog at startup"))
    journeys.new_label(j)
    w1 = active(j)

    # The medium's name beside the label is written in white on the grey
    # around it.
    s = j.peek()
    box = label_box(s, j.frame(w1))
    if not box:
        raise journey.JourneyFailed("no label outline on the canvas")
    x0, y0, x1, y1 = box
    ground, ink = ink_on_ground(s.pixels((x0 - 58, y0 + 4, 52, y1 - y0 - 8)))
    j.keep(s, "the medium's caption beside the label")
    if min(ink) < 245 or max(ground) > 225:
        raise journey.JourneyFailed(f"the medium's caption is {ink} on {ground}, not white on the grey")

    # A PNG goes in without a word on standard error.
    before = j.editor_log("editor-a.log")
    j.click_text("Image", region=toolbar(j, w1))
    j.window("Open")
    j.key("ctrl+a")
    j.type(png)
    j.key("Return")
    j.step("the picture is on the label", lambda s: not j.windows("Open") and s.has("Image", region=(
        j.frame(w1)[0] + 870, j.frame(w1)[1] + 90, 320, 60)))
    said = j.editor_log("editor-a.log")[len(before):]
    if said.strip():
        raise journey.JourneyFailed(f"inserting a PNG writes to standard error: {said.strip()[:300]}")
    j.key("ctrl+s")
    j.window("Save As")
    j.key("ctrl+a")
    j.type(picture)
    j.key("Return")
    j.wait("the label is saved", lambda: os.path.isfile(picture))

    # A card that never ends is refused, with an alert, and not stored.
    j.click_text("AddressBook", region=toolbar(j, w1))
    j.window("AddressBook")
    j.click_text("Import")
    j.window("Open")
    j.key("ctrl+a")
    j.type(broken)
    j.key("Return")
    j.step("the broken card is refused with an alert",
           lambda s: s.has("The contacts could not be read") and s.has("broken.vcf"))
    j.key("Return")
    j.step("the alert closes", lambda s: not s.has("The contacts could not be read"))
    stored = os.listdir(store) if os.path.isdir(store) else []
    if stored:
        raise journey.JourneyFailed(f"the contact store keeps {stored}")
    j.key("Escape")
    j.no_window("AddressBook")

    # The table size sheet's title bar holds its whole title.
    j.click_text("Table", region=toolbar(j, w1))
    j.click_text("Set Matrix Number Manually")
    sheet = j.window("Insert Table")
    j.step("the size sheet's title bar reads 'Insert Table — Nuvex Editor'",
           lambda s: title_bar_reads(j, s, sheet, "Insert Table — Nuvex Editor"))
    j.key("Return")
    fx, fy, fw, fh = j.frame(w1)
    sidebar = (fx + fw - 290, fy + 90, 290, 300)
    s = j.step("the table panel shows", lambda s: s.has("Column", region=sidebar) and s.has("Arrange Cell"))
    column = s.find("Column", region=sidebar)
    # The row of buttons below the column count.
    buttons = (sidebar[0], column[1] + column[3] + 4, 290, 46)
    above, before_col = find_in_part(j, s, buttons, "Add Row Above"), find_in_part(j, s, buttons, "Add Column Before")
    j.keep(s, "the table panel's buttons")
    if not above or not before_col:
        raise journey.JourneyFailed(f"the table panel's buttons read {above} and {before_col}")
    if before_col[3] > above[3] * 1.6:
        raise journey.JourneyFailed(f"'Add Column Before' breaks over lines ({before_col} beside {above})")

    # The find panel opens beside the search field, not over it.
    j.click_text("Database", region=toolbar(j, w1))
    j.window("Select Database File")
    j.type(csv_path)
    j.key("Return")
    s = j.step("the records show", lambda s: s.has("Banana") and s.has("Option"))
    option = s.find("Option")
    j.click(option[0] - 50, option[1] + option[3] / 2)
    j.type("Ban")
    # The field stands left of the options button.
    beside = (option[0] - 170, option[1] - 10, 170, 40)
    s = j.step("the search text is typed", lambda s: s.has("Ban", region=beside))
    typed = s.find("Ban", region=beside)
    field = (typed[0] - 4, typed[1] - 6, option[0] - typed[0], typed[3] + 12)
    j.key("Return")
    panel = j.window("Find")
    j.step("the find panel opens", lambda s: s.has("Find First"))
    if overlaps(j.frame(panel), field):
        raise journey.JourneyFailed(f"the find panel {j.frame(panel)} lies over the search field {field}")
    j.key("Escape")

    # File > New twice: the chooser over the label window, each window on the screen.
    for n in (2, 3):
        j.activate(active(j))
        front = j.frame(active(j))
        j.key("ctrl+n")
        chooser = j.window("Choose a Layout")
        j.step(f"File > New opens the chooser ({n})", lambda s: s.has("Choose a Layout"))
        c = j.frame(chooser)
        off = abs(c[0] + c[2] / 2 - front[0] - front[2] / 2) + abs(c[1] + c[3] / 2 - front[1] - front[3] / 2)
        if off > 40 or any(j.outside_screen(chooser)):
            raise journey.JourneyFailed(f"the chooser {c} opens away from the label window {front} "
                                        f"or past the screen by {j.outside_screen(chooser)}")
        journeys.new_label(j)
        if any(j.outside_screen(active(j))):
            raise journey.JourneyFailed(f"label window {n} reaches past the screen by {j.outside_screen(active(j))}")
    j.step("three label windows, each on the screen")

    a_folders = held_folders(j)
    if not a_folders:
        raise journey.JourneyFailed("editor A holds no folder in the temporary folder")
    a.kill()
    a.wait()
    if not all(os.path.isdir(os.path.join(t, n)) for n in a_folders):
        raise journey.JourneyFailed("the killed editor's folders went with it")

    # ---- editor B, in Japanese, on A's label
    ja = {"LANG": "ja_JP.UTF-8", "LC_ALL": "ja_JP.UTF-8", "LANGUAGE": "ja_JP:ja"}
    j.start_editor(picture, env=ja, log_name="editor-b.log")
    j.window("picture")
    j.step("editor B shows the label", lambda s: s.has("Timestamp"))
    # The sweep runs beside the window, once it is up.
    j.wait("the next start removes the killed editor's folders", lambda: not (held_folders(j) & a_folders),
           timeout=10.0, interval=0.2)
    b_folders = held_folders(j)
    if not b_folders:
        raise journey.JourneyFailed("editor B holds no folder in the temporary folder")
    j.key("ctrl+n")
    x, y, w, h = j.geometry(j.window("Choose a Layout"))
    # Japanese text reads poorly here: the window's title tells it opened.
    j.click_text("New", region=(x, y + 100, w, 250), offset=(0, -70))
    j.wait("the chooser closes", lambda: not j.windows("Choose a Layout"))
    wb = j.wait("a new label window is in front", lambda: j.title(active(j)).startswith("Untitled") and active(j))
    j.click_text("Calendar", region=toolbar(j, wb))
    j.click_text("Normal", offset=(0, -60))
    s = j.step("the calendar's Start Month picker shows", lambda s: s.has("Start Month") or s.has("Format"))
    time.sleep(0.5)
    s = j.peek()
    fx, fy, fw, fh = j.frame(wb)
    side = (fx + fw - 270, fy + 200, 260, 400)
    rows = s.pixels(side)
    blue = [(r, c) for r, row in enumerate(rows) for c, p in enumerate(row)
            if p[2] > 150 and p[0] < 90 and 100 < p[1] < 175]
    nav_rows = {}
    for r, c in blue:
        nav_rows.setdefault(r, []).append(c)
    nav = [r for r, cs in nav_rows.items() if len(cs) > 150]
    if not nav:
        j.keep(s, "no-calendar-picker")
        raise journey.JourneyFailed("the sidebar shows no calendar picker")
    nav_left = min(min(nav_rows[r]) for r in nav)
    red = [c for r, row in enumerate(rows) if r > max(nav) for c, p in enumerate(row)
           if p[0] > 190 and p[1] < 90 and p[2] < 90]
    j.keep(s, "the Start Month picker in Japanese")
    if not red or min(red) - nav_left < 5:
        raise journey.JourneyFailed(f"the picker's Sunday column is cut off (its red days from "
                                    f"{min(red) if red else None}, the picker from {nav_left})")
    j.click_text("Timestamp", region=toolbar(j, wb))
    s = j.step("the timestamp popover shows today's date", lambda s: s.find_date() is not None)
    word = s.find_date()
    j.click(word[1] + word[3] / 2, word[2] + word[4] / 2)
    canvas = (fx + 220, fy + 150, 700, 420)  # left of the sidebar, which shows the date too
    j.step("the date on the label reads as one word, without gaps",
           lambda s: any(re.match(r"^\d{4}/\d", w[0]) for w in s.words() if journey.inside(w, canvas)))

    # ---- editor C starts while B runs
    # A folder nobody holds shows when C's sweep has run.
    stale = os.path.join(t, APP_ID + ".Zz09aQ")
    os.makedirs(stale)
    j.start_editor(log_name="editor-c.log")
    j.step("editor C starts", lambda s: bool(j.windows("Choose a Layout")))
    j.wait("editor C sweeps the folder nobody holds", lambda: not os.path.isdir(stale), timeout=10.0, interval=0.2)
    gone = b_folders - held_folders(j)
    if gone:
        raise journey.JourneyFailed(f"a start removes the running editor's folders {sorted(gone)}")
    if not (os.path.isfile(os.path.join(t, "NGXnotes", "keep.txt")) and os.path.isfile(os.path.join(t, APP_ID + ".report"))):
        raise journey.JourneyFailed("a start removes what else lies in the temporary folder")


JOURNEYS = [seams]

if __name__ == "__main__":
    sys.exit(journey.run(JOURNEYS))
