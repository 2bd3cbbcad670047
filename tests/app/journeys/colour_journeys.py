#!/usr/bin/env python3
"""The colour selector of the Text panel as a user meets it. On the first
start's monochrome label the selector stays hidden; the window's printer
pop-up switched to a private CUPS queue whose printer prints in full colour
shows it, and the text's colour, outline and background are each picked
from the palette that their swatch opens; the palette's last cell opens
the colour panel, whose pick colours the text as well.

    colour_journeys.py [BUILD_DIR] [JOURNEY...]

Each pick is held to its value in the saved label.xml (xmllint), to its
single undo step (label.xml and canvas as before after one Undo), and the
canvas, with nothing selected, to the engine's own picture of the saved
file (tests/support/ngxrender).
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
import panels_journeys as panels  # noqa: E402
from database_journeys import DatabaseCups  # noqa: E402
from journey import RENDER_AT, RENDER_RANGE, render_matches  # noqa: E402
from panels2_journeys import TEXT, RenderedLabel  # noqa: E402

# The engine's picture at the canvas's opening zoom, 150 %.
RENDER_SCALE = 96 * 1.5 / 720

TEXT_COLOUR = TEXT + panels.panels_node("nxFontInfo", "fontExt") + "/@textColor"
OUTLINE_COLOUR = TEXT + panels.panels_node("objectStyle", "brush") + "/@color"
BACKGROUND_COLOUR = TEXT + panels.panels_node("objectStyle") + "/@backColor"
INVERTED = "concat(" + TEXT + panels.panels_node("nxFontInfo", "fontExt") + "/@effect, ' ', " + \
    TEXT + panels.panels_node("objectStyle", "brush") + "/@style)"

# The sidebar, right of the canvas.
SIDEBAR = (960, 230, 320, 700)

# The palette's cells: 20 pixels a side, 3 apart, 6 from the popover's edge,
# seven to a row; the popover opens below the swatch, at its left edge.
PALETTE_CELL, PALETTE_GAP, PALETTE_MARGIN = 20, 3, 6

# Cells of the palette and the colour each shows: the grey column, the
# pure hues of the fourth row and a shade of the last.
PALETTE_SAMPLES = {6: (255, 255, 255), 13: (204, 204, 204), 21: (255, 0, 0), 25: (0, 0, 255),
                   41: (0, 0, 0), 42: (64, 0, 0)}


def colour_palette_cell(swatch, n):
    """The middle of palette cell n of the palette opened by the swatch
    (x, y, w, h)."""
    column, row = n % 7, n // 7
    step = PALETTE_CELL + PALETTE_GAP
    return (swatch[0] + PALETTE_MARGIN + column * step + PALETTE_CELL / 2,
            swatch[1] + swatch[3] + PALETTE_MARGIN + row * step + PALETTE_CELL / 2)


def colour_queue_word(s):
    """The box of the private queue's name on the screen: its hexadecimal
    tail reads poorly, so its stem is enough."""
    for w in s.words():
        if w[0].startswith("nuvex_journey"):
            return w[1:]
    return None


def colour_pixels(j, path, geometry):
    """The (r, g, b) of the pixels of the screenshot path within geometry
    (w x h + x + y), row by row."""
    out = subprocess.run(["convert", path, "-crop", geometry, "-depth", "8", "txt:-"],
                         capture_output=True, text=True, env=journey._one_thread(j.env)).stdout
    pixels = []
    for line in out.splitlines()[1:]:
        m = re.search(r"\((\d+),(\d+),(\d+)", line)
        if m:
            pixels.append(tuple(int(v) for v in m.groups()))
    return pixels


def colour_differs(p, ground):
    return max(abs(a - b) for a, b in zip(p, ground)) > 10


def colour_row_controls(j, s, title):
    """[(x, y, w, h)] of the controls right of the row title `title` in the
    sidebar, left to right: the runs of pixels past the title that differ
    from the panel's ground, each one's height measured likewise."""
    box = s.find(title, region=SIDEBAR)
    if not box:
        raise journey.JourneyFailed(f"the colour selector shows no row {title}")
    y = box[1] + box[3] // 2
    x0 = box[0] + box[2] + 4
    shot = os.path.join(j.home, "row.png")
    j.grab(shot)
    row = colour_pixels(j, shot, f"{1250 - x0}x1+{x0}+{y}")
    ground = row[0]
    runs = []
    i = 0
    while i < len(row):
        if not colour_differs(row[i], ground):
            i += 1
            continue
        left = i
        while i + 1 < len(row) and colour_differs(row[i + 1], ground):
            i += 1
        runs.append((left, i))
        i += 1
    controls = []
    for left, right in runs:
        x, w = x0 + left, right - left + 1
        column = colour_pixels(j, shot, f"1x60+{x + w // 2}+{y - 30}")
        top = bottom = 30
        while top > 0 and colour_differs(column[top - 1], ground):
            top -= 1
        while bottom + 1 < len(column) and colour_differs(column[bottom + 1], ground):
            bottom += 1
        controls.append((x, y - 30 + top, w, bottom - top + 1))
    return controls


def colour_swatch(j, s, title):
    """The swatch of the row `title`: its widest control (a disclosure's
    arrow is a few pixels wide)."""
    controls = colour_row_controls(j, s, title)
    if not controls:
        raise journey.JourneyFailed(f"no swatch right of {title}")
    return max(controls, key=lambda c: c[2])


def colour_near(a, b, tolerance=3):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def colour_hex(rgb):
    return "#%02X%02X%02X" % rgb


def colour_pick(j, swatch, cell, name):
    """Opens the palette by the swatch, picks the cell and closes the
    palette by a key, as a click outside it would; the swatch shows the
    pick at once."""
    def act():
        j.click(swatch[0] + swatch[2] / 2, swatch[1] + swatch[3] / 2)
        middle = colour_palette_cell(swatch, cell)
        shown = j.wait(f"{name}: the palette opens below the swatch",
                       lambda: (lambda s: colour_near(s.pixel(*middle), PALETTE_SAMPLES[cell]) and s)(j.peek()),
                       5, 0.3)
        for n, rgb in PALETTE_SAMPLES.items():
            got = shown.pixel(*colour_palette_cell(swatch, n))
            if not colour_near(got, rgb):
                j.keep(shown, name + "-palette")
                raise journey.JourneyFailed(f"{name}: palette cell {n} shows {got}, not {rgb}")
        j.keep(shown, name + ": the palette shows its colours")
        j.click(*middle)
        time.sleep(0.3)
        # A colour cell leaves the palette open.
        if not colour_near(j.peek().pixel(*middle), PALETTE_SAMPLES[cell]):
            raise journey.JourneyFailed(f"{name}: the palette closed on a colour cell")
        j.key("Escape")
        centre = (swatch[0] + swatch[2] / 2, swatch[1] + swatch[3] / 2)
        j.wait(f"{name}: the palette closes and the swatch shows the pick",
               lambda: colour_near(j.peek().pixel(*centre), PALETTE_SAMPLES[cell]), 5, 0.3)
    return act


def colour_count(path, rgb, crop, env):
    """How many pixels of the picture (within crop, w x h + x + y) have the
    colour rgb, give or take 3 a channel."""
    out = subprocess.run(["convert", path, "-crop", crop, "+repage", "-depth", "8", "-format", "%c",
                          "histogram:info:-"], capture_output=True, text=True, env=env).stdout
    total = 0
    for line in out.splitlines():
        m = re.match(r"\s*(\d+):\s*\(\s*(\d+),\s*(\d+),\s*(\d+)", line)
        if m and colour_near(tuple(int(v) for v in m.groups()[1:]), rgb):
            total += int(m.group(1))
    return total


def colour_render_matches(j, package, name, dots, expected=True):
    """render_matches for a label whose text is filled with a dot pattern.
    The canvas lays a pattern on the screen's pixel grid and the engine's
    picture on the label's, so their dots may stand a pixel apart: the
    comparison takes the dots out of both (a median over 3 by 3 pixels
    leaves strokes and areas, not single dots), and then holds the number
    of dots of the colour `dots` on the canvas to the picture's, within a
    fifth. With expected False, the picture must not be found."""
    tool = os.path.join(j.build, "bin", "ngxrender")
    picture = os.path.join(j.home, f"render-{name}.png")
    out = subprocess.run([tool, "render", package, str(RENDER_SCALE), picture], capture_output=True, text=True)
    if out.returncode != 0:
        raise journey.JourneyFailed(f"{name}: ngxrender could not draw the saved label: {out.stderr.strip()}")
    env = journey._one_thread(j.env)
    w, h = (int(v) for v in subprocess.run(["identify", "-format", "%w %h", picture], capture_output=True,
                                            text=True, env=env).stdout.split())
    smooth = os.path.join(j.home, f"render-{name}-smooth.png")
    subprocess.run(["convert", picture, "-statistic", "Median", "3x3", smooth], check=True, env=env)
    wanted = colour_count(picture, dots, f"{w}x{h}+0+0", env)
    grab = os.path.join(j.home, f"grab-{name}.png")
    grab_smooth = os.path.join(j.home, f"grab-{name}-smooth.png")
    last = None
    deadline = time.time() + 5
    while True:
        j.grab(grab)
        subprocess.run(["convert", grab, "-statistic", "Median", "3x3", grab_smooth], check=True, env=env)
        cmp = subprocess.run([tool, "compare", smooth, grab_smooth, str(RENDER_AT[0]), str(RENDER_AT[1]),
                              str(RENDER_RANGE)], capture_output=True, text=True)
        last = (cmp.stdout + cmp.stderr).strip()
        if cmp.returncode == 2:
            break
        at = re.search(r"at (\d+) (\d+)", last)
        found = colour_count(grab, dots, f"{w}x{h}+{at.group(1)}+{at.group(2)}", env) if at else 0
        last += f"; {found} dots of {colour_hex(dots)} where the picture has {wanted}"
        matches = cmp.returncode == 0 and wanted > 0 and 0.8 <= found / wanted <= 1.25
        if matches == expected:
            return last
        if time.time() > deadline:
            break
        time.sleep(0.4)
    kept = j.keep(journey.Screen(grab, j.env), name + "-render-differs")
    if not expected:
        raise journey.JourneyFailed(f"{name}: the canvas passes for another label's picture ({last})")
    raise journey.JourneyFailed(f"{name}: the canvas is not the engine's picture of the saved label ({last}; "
                                f"screenshot {kept}, render {picture})")


class ColourLabel(RenderedLabel):
    """A RenderedLabel whose text, once its colours are inverted (dots of
    `dots` fill it), is compared by colour_render_matches."""

    def __init__(self, j, path):
        super().__init__(j, path)
        self.dots = None

    def check(self, name, act, expr, wanted, canvas_changes=True):
        try:
            panels.PanelsLabel.check(self, name, act, expr, wanted, canvas_changes)
        except journey.JourneyFailed:
            self.j.keep(self.j.peek(), name + "-failed")
            raise
        self.deselect()
        if self.dots:
            said = colour_render_matches(self.j, self.path, name, self.dots)
        else:
            said = render_matches(self.j, self.path, name)
        self.j.step(f"{name}: with nothing selected the canvas is the engine's picture of the saved label ({said})")
        self.reselect()


def colour_selector(j):
    """A text on the first start's monochrome label, then on a full-colour
    label: the Text panel's colour swatches each open the palette, and a
    cell picked there colours the text, its outline or its background;
    Outline and Background show once the text's colours are inverted and
    the disclosure is opened; the palette's last cell gives way to the
    colour panel."""
    cups = DatabaseCups()
    why_not = cups.start()
    if why_not:
        print(f"SKIPPED: no private CUPS queue for a full-colour printer here ({why_not})", flush=True)
        sys.exit(journey.SKIP)
    try:
        j.start_editor(env=cups.env())
        journeys.accept_licence(j)
        j.window("Choose a Layout")
        journeys.new_label(j)
        journeys.edit_label(j, "monochrome")
        j.type("Hue")
        j.key("Escape")
        j.step("on the monochrome label the Text panel shows no colour selector",
               lambda s: s.has("Font", region=SIDEBAR) and s.has("Alignment", region=SIDEBAR) and
               not s.has("Color", region=SIDEBAR))

        j.click_text("Select Printer")
        s = j.step("the printer pop-up lists the CUPS queue", colour_queue_word)
        box = colour_queue_word(s)
        j.click(box[0] + box[2] / 2, box[1] + box[3] / 2)
        s = j.step("on the full-colour label the Text panel shows the colour selector",
                   lambda s: colour_queue_word(s) and not s.has("White/Black") and s.has("Color", region=SIDEBAR),
                   timeout=30)
        label = ColourLabel(j, os.path.join(j.documents, "colour.ngx"))
        label.save_as()
        s = j.step("the saved label is shown again", lambda s: s.has("Color", region=SIDEBAR))
        if panels.panels_xpath(panels.panels_label_xml(label.path), TEXT_COLOUR) != "#000000":
            raise journey.JourneyFailed("the new text is not black")

        main = colour_swatch(j, s, "Color")
        label.check("text colour: red from the palette", colour_pick(j, main, 21, "text colour"),
                    TEXT_COLOUR, colour_hex(PALETTE_SAMPLES[21]))
        # Inverted colours give the text its outline and background roles.
        s = j.step("the Text panel shows its decoration menu", lambda s: s.has("A", region=(1130, 380, 80, 40)))
        a = s.find("A", region=(1130, 380, 80, 40))

        def invert():
            j.click(a[0] + a[2] / 2, a[1] + a[3] / 2)
            shown = j.step("the decoration menu opens", lambda s: s.has("Invert Text Colors") and s.has("No Effects"))
            item = shown.find("Invert Text Colors")
            j.click(item[0] + item[2] / 2, item[1] + item[3] / 2)
        # The engine keeps inverted colours as the outline effect on a
        # pattern-filled text.
        label.dots = (0, 0, 0)
        label.check("decoration: inverted colours", invert, INVERTED, "OUTLINE PATTERN")
        s = j.step("inverted colours: the colour row has its disclosure, Outline and Background are closed",
                   lambda s: s.has("Color", region=SIDEBAR) and not s.has("Background", region=SIDEBAR))
        controls = colour_row_controls(j, s, "Color")
        if len(controls) < 2 or controls[0][2] > 16:
            raise journey.JourneyFailed(f"the colour row shows no disclosure before its swatch ({controls})")
        arrow = controls[0]
        j.click(arrow[0] + arrow[2] / 2, arrow[1] + arrow[3] / 2)
        s = j.step("the disclosure opens the Outline and Background rows",
                   lambda s: s.has("Outline", region=SIDEBAR) and s.has("Background", region=SIDEBAR))
        before_outline = os.path.join(j.documents, "before-outline.ngx")
        shutil.copyfile(label.path, before_outline)
        outline = colour_swatch(j, s, "Outline")
        label.dots = PALETTE_SAMPLES[25]
        label.check("outline colour: blue from the palette", colour_pick(j, outline, 25, "outline colour"),
                    OUTLINE_COLOUR, colour_hex(PALETTE_SAMPLES[25]))
        label.deselect()
        said = colour_render_matches(j, before_outline, "the label of before the outline", (0, 0, 0),
                                     expected=False)
        j.step(f"the comparison tells the black dots of before from the canvas ({said})")
        label.reselect()
        s = j.step("the rows stay open", lambda s: s.has("Background", region=SIDEBAR))
        background = colour_swatch(j, s, "Background")
        label.check("background colour: grey from the palette", colour_pick(j, background, 13, "background colour"),
                    BACKGROUND_COLOUR, colour_hex(PALETTE_SAMPLES[13]))
        s = j.step("the colour rows stay open", lambda s: s.has("Background", region=SIDEBAR))
        main = colour_swatch(j, s, "Color")

        def open_colour_panel():
            # The palette's last cell opens the colour panel in its place,
            # started at the swatch's colour.
            j.click(main[0] + main[2] / 2, main[1] + main[3] / 2)
            j.wait("the palette opens", lambda: colour_near(j.peek().pixel(*colour_palette_cell(main, 21)),
                                                            PALETTE_SAMPLES[21]), 5, 0.3)
            j.click(*colour_palette_cell(main, 48))
            shown = j.step("the palette's last cell opens the colour panel at the text's colour",
                           lambda s: s.has("Basic colors") and s.has("#ff0000"))
            basic = shown.find("Basic colors")
            # The seventh of the basic colours' first row.
            cell = (basic[0] + 182, basic[1] + basic[3] / 2 + 26)
            return shown, cell

        # The colour panel's own basic colours: the seventh of the first row is green.
        green = (0, 255, 0)

        def panel_pick():
            shown, at = open_colour_panel()
            if not colour_near(shown.pixel(*at), green):
                raise journey.JourneyFailed(f"the colour panel's basic colour is {shown.pixel(*at)}, not green")
            j.click(*at)
            j.wait("the swatch shows the colour panel's pick",
                   lambda: colour_near(j.peek().pixel(main[0] + main[2] / 2, main[1] + main[3] / 2), green), 5, 0.3)
            j.key("Escape")
            j.step("Escape closes the colour panel", lambda s: not s.has("Basic colors"))

        label.check("text colour: a basic colour of the colour panel", panel_pick, TEXT_COLOUR, colour_hex(green))
    finally:
        cups.close()


JOURNEYS = [colour_selector]

if __name__ == "__main__":
    sys.exit(journey.run(JOURNEYS))
