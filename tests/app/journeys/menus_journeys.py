#!/usr/bin/env python3
"""Every item of every menu of the menu bar, chosen once as a user chooses
it (the menu title clicked, then each row by the pointer, a submenu opened
with the Right key) on a selection that fits it; every item has to show
what it did: a window or sheet that opens (closed again with Escape), a
change of the saved label, or a change on the screen.

    menus_journeys.py [BUILD_DIR] [JOURNEY...]

Two journeys, each with an editor of its own, so that ctest can run them
side by side: the label's menus (File, Edit, View, Format with its Table
and Clip Art in Cell items on the cells of a 2 x 2 table, Layout) on a
text, a barcode and a table; and Insert, Database, AddressBook, Window and
Help on a label that gains one object per Insert item.

Nothing is timed: each move waits for what a user would see (a menu's
window mapped, the label saved again with a difference, the screen unlike
every look it had before, a window shown). Objects are chosen by the keyboard (Tab
walks through the objects; the Object Inspector's tab names the chosen
one), and cells by clicks well inside a table that lies on top of the
rest; a click is made again only when its effect provably did not come.
"""
import hashlib
import os
import re
import stat
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import journeys  # noqa: E402
import editing_journeys  # noqa: E402
import settings_journeys  # noqa: E402

# Menu rows as the desktop's style draws them: 25 pixels an item, 2 more
# for a separator, the first item's middle 12 pixels below the top of the
# menu's window; an item's caption starts about 45 pixels right of its edge.
MENUS_ROW = 25
MENUS_SEPARATOR = 2
MENUS_FIRST = 12
MENUS_CAPTION = 45
# The separators of each menu, by the index of the item they stand above.
MENUS_SEPARATORS = {
    "File": (2, 6, 8), "Edit": (2, 7), "View": (5,), "Insert": (), "Format": (), "Layout": (2, 6),
    "Database": (), "AddressBook": (), "Window": (), "Help": (3,),
    ("Format", 2): (4,),
}
# A place where the pointer hovers over nothing that reacts to it.
MENUS_REST = (1275, 1019)
# How long an effect may take to show on a loaded machine; only an item
# that does nothing waits this long.
MENUS_EFFECT = 20.0


class MenuRunner:
    """Chooses menu items and tells what each of them did."""

    def __init__(self, j, main_id, target):
        self.j = j
        self.main_id = main_id
        self.target = target
        self.ran = []
        self.signature = None
        self.region = None
        self.xml = None
        self.menu_ids = set()
        self.tips = set()
        self.faults = []
        self.find_titles()

    # ---- the editor's windows
    def visible(self):
        return self.j.search("--onlyvisible", "--pid", self.j.editor.pid)

    def menus(self):
        """The menus on the screen, the last opened last. A menu is known by
        its window coming when a menu title is clicked or a submenu opened
        (the toolkit gives a menu that opens again a window of the ordinary
        type, and the table chooser is an override-redirect window too)."""
        return [w for w in self.visible() if w in self.menu_ids]

    def windows(self):
        """The editor's visible windows other than its menus and tool tips."""
        return set(w for w in self.visible() if w not in self.menu_ids and not self.is_tip(w))

    def is_tip(self, window):
        # Only a tip is remembered: the toolkit may show a window it made
        # for one thing as another later.
        if window not in self.tips:
            out = subprocess.run(["xprop", "-id", window, "_NET_WM_WINDOW_TYPE"], capture_output=True, text=True,
                                 env=self.j.env).stdout
            if "_NET_WM_WINDOW_TYPE_TOOLTIP" not in out:
                return False
            self.tips.add(window)
        return True

    def new_menu(self, before, act, what):
        """Runs act() (a click or key that opens a menu) and returns the menu's
        window, once it shows; an act that showed nothing is made once more."""
        for _ in range(2):
            act()
            deadline = time.time() + MENUS_EFFECT
            while time.time() < deadline:
                new = [w for w in self.visible() if w not in before]
                if new:
                    self.menu_ids.update(new)
                    return new[-1]
                time.sleep(0.05)
        raise journey.JourneyFailed(f"{what} shows no menu")

    def close_menus(self):
        for _ in range(6):
            if not self.menus():
                return
            self.j.xdo("key", "Escape")
            deadline = time.time() + 3
            while self.menus() and time.time() < deadline:
                time.sleep(0.05)
        if self.menus():
            raise journey.JourneyFailed("a menu stays open after Escape")

    def find_titles(self, window=None):
        x, y, w, h = self.j.geometry(window or self.main_id)
        s = self.j.peek()
        self.titles = {}
        for title in (t for t in MENUS_SEPARATORS if isinstance(t, str)):
            box = s.find(title, region=(x, max(0, y - 40), w, 110))
            if not box:
                raise journey.JourneyFailed(f"the menu bar shows no '{title}'")
            self.titles[title] = box

    # ---- the screen
    def grab_signature(self):
        self.j.xdo("mousemove", *MENUS_REST)
        s = self.j.peek()
        if self.region:
            # The region's pixels as they stand: equal pixels, equal looks.
            return hashlib.sha1(s.rgb(self.region)).hexdigest()
        with open(s.path, "rb") as f:
            return hashlib.sha1(f.read()).hexdigest()

    def settled(self, timeout=MENUS_EFFECT):
        """The looks of the screen (or region) once no menu shows: every
        signature of a second's grabs, so that a caret that blinks counts as
        one look."""
        deadline = time.time() + timeout
        while self.menus():
            if time.time() > deadline:
                raise journey.JourneyFailed("a menu stays on the screen")
            time.sleep(0.05)
        looks, grabs, until = set(), 0, time.time() + 1.0
        while grabs < 4 or time.time() < until:
            looks.add(self.grab_signature())
            grabs += 1
            time.sleep(0.1)
        return looks

    def on_region(self, region):
        """Checks the screen (None) or only a region of it from now on."""
        self.region = region
        self.signature = None

    # ---- the saved label
    def save(self, wait=MENUS_EFFECT):
        """The label's XML after Ctrl+S, or None when the label is not
        written again within `wait` (a label as it was saved is not)."""
        stamp = os.path.getmtime(self.target)
        self.j.key("ctrl+s")
        deadline = time.time() + wait
        while os.path.getmtime(self.target) == stamp:
            if time.time() > deadline:
                return None
            time.sleep(0.1)
        self.xml = menus_label_xml(self.target)
        return self.xml

    # ---- choosing
    def open_menu(self, menu):
        """Clicks the menu's title and waits for its window."""
        self.close_menus()
        x, y, w, h = self.titles[menu]
        before = set(self.visible())
        return self.new_menu(before, lambda: self.j.xdo("mousemove", int(x + w / 2), int(y + h / 2), "click", "1"),
                             f"a click on {menu}")

    def row(self, popup, key, index):
        px, py, pw, ph = self.j.geometry(popup)
        y = py + MENUS_FIRST + MENUS_ROW * index + MENUS_SEPARATOR * sum(
            1 for s in MENUS_SEPARATORS.get(key, ()) if s <= index)
        return int(px + MENUS_CAPTION), int(y)

    def open_path(self, menu, *path):
        """Opens the menu and the submenus of the item indices in `path`;
        returns the last menu's window."""
        popup = self.open_menu(menu)
        key = menu
        for i in path:
            before = set(self.visible())
            x, y = self.row(popup, key, i)
            # Right opens the submenu at once (the pointer alone opens it
            # after a pause).
            popup = self.new_menu(before, lambda: self.j.xdo("mousemove", x, y, "key", "Right"),
                                  f"{menu} > item {i + 1}")
            key = (key, i) if isinstance(key, str) else key + (i,)
        return popup, key

    def choose(self, menu, index, *subs):
        """Chooses item `index` of `menu`, or with `subs` the item of each
        index in the submenus below it, by the pointer."""
        path = (index,) + subs
        popup, key = self.open_path(menu, *path[:-1])
        x, y = self.row(popup, key, path[-1])
        # The pointer leaves at once: where the item was, a toolbar button
        # would show its tool tip.
        self.j.xdo("mousemove", x, y, "click", "1", "mousemove", *MENUS_REST)

    def look(self, menu, *path):
        """The signature of the menu (or the submenu at `path`) as drawn, to
        read its check marks by; the menus are closed again."""
        popup, _ = self.open_path(menu, *path) if path else (self.open_menu(menu), None)
        self.j.xdo("mousemove", *MENUS_REST)
        x, y, w, h = self.j.geometry(popup)
        region, self.region = self.region, (x, y, w, h)
        try:
            last, same = None, 0
            deadline = time.time() + MENUS_EFFECT
            while same < 2 and time.time() < deadline:
                now = self.grab_signature()
                same = same + 1 if now == last else 0
                last = now
        finally:
            self.region = region
        self.close_menus()
        return last

    def run(self, name, menu, index, *subs, expect="screen", close=True, holds=None):
        """Chooses the item and waits for its effect: 'window' a new window
        (closed with Escape unless close is false), 'label' the saved label
        changed (and holds(xml) true, if given), 'screen' the screen changed
        once settled, 'any' a window or the screen. Returns the new windows."""
        before_windows = self.windows()
        if expect in ("screen", "any") and self.signature is None:
            self.signature = self.settled()
        if expect == "label" and self.xml is None:
            self.xml = menus_label_xml(self.target)
        before_xml = self.xml
        self.choose(menu, index, *subs)
        seen, new = None, set()
        deadline = time.time() + MENUS_EFFECT
        if expect == "label":
            now = self.save()
            if now is not None and now != before_xml and (holds is None or holds(now)):
                seen = "label"
        differ = 0
        while not seen and expect != "label" and time.time() < deadline:
            new = self.windows() - before_windows
            if new and expect in ("window", "any"):
                seen = "window"
                break
            if expect in ("screen", "any"):
                # Three grabs in a row unlike every look of before: a closing
                # menu's leftover picture lasts only until the editor draws
                # the place again.
                differ = differ + 1 if not self.menus() and self.grab_signature() not in self.signature else 0
                if differ >= 3:
                    seen = "screen"
                    break
            time.sleep(0.15)
        print(f"  {menu} > {name}: {seen or 'NOTHING'}", flush=True)
        label = f"{menu}-{name}"
        if not seen:
            shot = self.j.keep(self.j.peek(), f"{label}-did-nothing")
            raise journey.JourneyFailed(f"{menu} > {name} did nothing visible (screenshot {shot})")
        self.j.keep(self.j.peek(), label)
        self.ran.append(f"{menu} > {name}")
        if seen == "window":
            self.check_windows(f"{menu} > {name}", new)
        if seen == "window" and close:
            self.close_new(before_windows)
        self.signature = None
        return new

    def check_windows(self, what, new):
        """Each framed window that came is titled for what it is (not with the
        program's name alone) and lies wholly on the screen; what is not is
        noted, and the journey fails on it at its end."""
        for w in sorted(new):
            if not self.j.managed(w):
                continue
            title = self.j.title(w)
            if title in ("", journey.BARE_TITLE):
                self.faults.append(f"{what} opens a window titled only '{title}'")
            outside = self.j.outside_screen(w)
            if any(outside):
                self.faults.append(f"{what} opens '{title}' past the screen's edges by {outside}")

    def check_faults(self):
        if self.faults:
            raise journey.JourneyFailed("; ".join(self.faults))

    def wait_active(self, new):
        """Waits until one of the new windows has the keyboard: keys typed
        before would go to the window behind."""
        try:
            self.j.wait("the new window takes the keys", lambda: self.j.xdo("getactivewindow").strip() in new, 10)
        except journey.JourneyFailed:
            self.j.activate(sorted(new)[-1])

    def close_new(self, before_windows):
        for _ in range(4):
            new = self.windows() - before_windows
            if not new:
                break
            # An Escape that comes before the window has the keyboard goes to
            # the label window behind it.
            framed = set(w for w in new if self.j.managed(w))
            if framed:
                self.wait_active(framed)
            self.j.xdo("key", "Escape")
            gone = time.time() + 3
            while self.windows() - before_windows and time.time() < gone:
                time.sleep(0.05)
        stays = self.windows() - before_windows
        if stays:
            shot = self.j.keep(self.j.peek(), "a-window-stays-open")
            for w in sorted(stays):
                print(f"    stays open: {self.j.describe(w)}", flush=True)
            raise journey.JourneyFailed(f"Escape does not close what opened (screenshot {shot})")
        self.signature = None


def menus_label_xml(path):
    return editing_journeys.editing_label_xml(path)


def menus_objects(xml):
    """The number of objects the saved label holds, cells' objects included."""
    return len(re.findall(r"<\w+:objectStyle\b", xml))


def menus_table(xml):
    """(rows, columns, {(column, row): (spanX, spanY, kinds of its object)})
    of the saved label's first table."""
    m = re.search(r"<table:table>.*?</table:table>", xml, re.S)
    if not m:
        raise journey.JourneyFailed("the saved label holds no table")
    style = re.search(r'<table:tableStyle row="(\d+)" column="(\d+)"', m.group())
    cells = {}
    for cell in re.finditer(r"<table:cell ([^>]*)>(.*?)</table:cell>", m.group(), re.S):
        a = dict(re.findall(r'(\w+)="([^"]*)"', cell.group(1)))
        cells[(int(a["addressX"]), int(a["addressY"]))] = (int(a["spanX"]), int(a["spanY"]),
                                                           tuple(re.findall(r"<(\w+):objectStyle\b", cell.group(2))))
    return int(style.group(1)), int(style.group(2)), cells


def menus_cell_xml(xml, address=(1, 1)):
    """What the first table's cell at (column, row) holds, as saved."""
    for cell in re.finditer(r"<table:cell ([^>]*)>(.*?)</table:cell>", xml, re.S):
        a = dict(re.findall(r'(\w+)="([^"]*)"', cell.group(1)))
        if (int(a["addressX"]), int(a["addressY"])) == address:
            return cell.group(2)
    return None


def menus_sizes(xml, axis):
    """The widths (axis 'x') or heights ('y') of the first table's columns or rows."""
    m = re.search(r'<table:gridPosition\b[^>]*\s' + axis + r'="([^"]*)"', xml)
    edges = [float(re.match(r"-?[\d.]+", v).group()) for v in m.group(1).split()]
    return [round(b - a, 1) for a, b in zip(edges, edges[1:])]


def menus_equal(sizes):
    """Sizes equal but for the file's last digit: an odd total of its
    units cannot be halved."""
    return max(sizes) - min(sizes) <= 0.2


def menus_start(j, extra_env=None):
    """The editor started from empty settings with the emulator's printer
    chosen and a new label open; returns (emulator, main window id)."""
    emu = journey.PrinterEmulator(j.build)
    env = dict(emu.env())
    env.update(extra_env or {})
    j.start_editor(env=env)
    journeys.accept_licence(j)
    j.window("Choose a Layout")
    j.step("the layout chooser opens", lambda s: s.has("Choose a Layout"))
    # The printer SDK's USB and Bluetooth transports, with all they load,
    # come when they are first used, not for the editor's first windows.
    with open(f"/proc/{j.editor.pid}/maps") as f:
        mapped = f.read()
    loaded = [name for name in ("libusb-1.0", "libbluetooth") if name in mapped]
    if loaded:
        raise journey.JourneyFailed(f"the first windows loaded {', '.join(loaded)}")
    journeys.connect_emulator_in_chooser(j)
    journeys.new_label(j)
    return emu, j.xdo("getactivewindow").strip()


def menus_type_text(j, m, text):
    m.run("Text", "Insert", 0, expect="screen")
    j.type(text)
    j.key("Escape")
    return j.step("the text is typed and selected", settings_journeys.typed)


def menus_save_as(j, m):
    m.wait_active(m.run("Save", "File", 3, expect="window", close=False))
    j.key("ctrl+a")
    j.type(m.target)
    j.key("Return")
    j.wait("the label is saved", lambda: os.path.isfile(m.target), MENUS_EFFECT)
    m.xml = menus_label_xml(m.target)
    m.signature = None


class Chooser:
    """Chooses objects by the keyboard and cells by the pointer, each
    checked on the screen before the next move."""

    def __init__(self, j, m, main):
        self.j = j
        self.m = m
        mx, my, mw, mh = main
        # The Object Inspector's tab bar, which names what is chosen.
        self.tabs = (mx + 918, my + 56, 250, 38)
        # The grey beside the label: a click there chooses nothing.
        self.empty = (mx + 250, my + 350)
        # The canvas's view, inside its rulers and scroll bars.
        self.view = (mx + 250, my + 130, 650, 520)
        self.last_click = 0.0

    def chosen(self, s=None):
        """What the Object Inspector's tabs name: 'Text', 'Table', 'Cell',
        'Bar Code', 'Multiple', 'Unselected'..."""
        s = s or self.j.peek()
        x, y, w, h = self.tabs
        crop = s.path[:-4] + "-tabs.png"
        subprocess.run(["convert", s.path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", crop], check=True,
                       env=journey._one_thread(self.j.env))
        words = [w[0] for w in sorted(journey.Screen(crop, self.j.env).words(), key=lambda w: w[1])]
        # Chosen cells show their table's tab before their own.
        if "Cell" in words:
            return "Cell"
        return " ".join(words[:2]) if words[:2] == ["Bar", "Code"] else (words[0] if words else "")

    def wait_chosen(self, wanted, timeout=MENUS_EFFECT):
        deadline = time.time() + timeout
        while True:
            now = self.chosen()
            if now in wanted:
                return now
            if time.time() > deadline:
                return now
            time.sleep(0.2)

    def click(self, x, y):
        # Clicks apart by more than the double-click time stay single clicks
        # however late the editor reads them: the X server stamps their times.
        pause = self.last_click + 0.8 - time.time()
        if pause > 0:
            time.sleep(pause)
        self.j.xdo("mousemove", int(x), int(y), "click", "1")
        self.last_click = time.time()

    def nothing(self):
        """Nothing chosen, by a click on the grey beside the label, made
        again if the Object Inspector still names an object."""
        self.m.close_menus()
        for _ in range(2):
            self.click(*self.empty)
            if self.wait_chosen(("Unselected",), 10) == "Unselected":
                self.m.signature = None
                return
        raise journey.JourneyFailed("a click beside the label leaves an object chosen")

    def object(self, kind, count):
        """Chooses the object whose Object Inspector tab is `kind` by Tab
        from nothing chosen; the label holds `count` objects."""
        self.nothing()
        now = "Unselected"
        for _ in range(count):
            before = now
            self.j.key("Tab")
            now = self.wait_chosen(tuple(k for k in ("Text", "Table", "Bar Code", "Multiple", "Cell")
                                         if k != before or count == 1))
            if now == kind:
                self.m.signature = None
                self.j.xdo("mousemove", *MENUS_REST)
                return
        raise journey.JourneyFailed(f"Tab through {count} objects chooses no {kind} (last: {now})")

    def frame(self, s=None):
        """(left, top, right, bottom) of the selection colour on the canvas."""
        s = s or self.j.peek()
        x, y, w, h = self.view
        out = subprocess.run(["convert", s.path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-fuzz", "4%",
                              "-fill", "black", "+opaque", "rgb(64,112,245)", "-fill", "white", "-opaque",
                              "rgb(64,112,245)", "-bordercolor", "black", "-border", "1", "-format", "%@", "info:"],
                             capture_output=True, text=True, env=journey._one_thread(self.j.env)).stdout
        m = re.match(r"(\d+)x(\d+)\+(-?\d+)\+(-?\d+)", out.strip())
        if not m or int(m.group(1)) <= 1:
            return None
        fw, fh, fx, fy = (int(v) for v in m.groups())
        return (x + fx - 1, y + fy - 1, x + fx - 1 + fw, y + fy - 1 + fh)

    def cell(self, table_frame, inset=(60, 60)):
        """Chooses the table's top left cell alone: the table chosen by
        Tab, a click in it chooses its cells, a second click (elsewhere in
        the cell) that cell. Returns the cell's frame on the screen."""
        left, top = table_frame[0], table_frame[1]
        self.click(left + inset[0] + 15, top + inset[1] + 15)
        for _ in range(2):
            self.click(left + inset[0], top + inset[1])
            now = self.wait_chosen(("Cell",), 10)
            if now == "Cell":
                break
        else:
            shot = self.j.keep(self.j.peek(), "no-cell-chosen")
            raise journey.JourneyFailed(f"a click into the chosen table chooses no cell: the Object Inspector "
                                        f"names '{now}' (screenshot {shot})")
        f = self.j.wait("the cell's frame shows", lambda: self.frame(), MENUS_EFFECT)
        if f[2] - f[0] >= table_frame[2] - table_frame[0]:
            raise journey.JourneyFailed(f"the chosen cell's frame {f} is as wide as the table's {table_frame}")
        self.m.signature = None
        self.j.xdo("mousemove", *MENUS_REST)
        return f

    def extend(self, key, cell_frame):
        """Widens the cell choice by Shift and an arrow key: the frame grows."""
        self.j.key(f"shift+{key}")
        grown = self.j.wait(f"Shift+{key} widens the chosen cells", lambda: (lambda f: f and (
            f[2] - f[0] > cell_frame[2] - cell_frame[0] + 20 or f[3] - f[1] > cell_frame[3] - cell_frame[1] + 20)
            and f)(self.frame()), MENUS_EFFECT)
        self.m.signature = None
        return grown


def menus_runner(j, main_id, target):
    """The main window's place and a runner of its menus saving to target;
    the panel helpers of the settings journeys look at this window's canvas."""
    main = j.geometry(main_id)
    mx, my, mw, mh = main
    m = MenuRunner(j, main_id, target)
    settings_journeys.CANVAS = (mx + 245, my + 125, mw - 540, 330)
    settings_journeys._ENV.update(j.env)
    return main, m


def label_menus(j):
    """One editor start; a text, a barcode and a 2 x 2 table made through
    the menus; then every item of Format (its Table and Clip Art in Cell
    items on the table's cells), Layout, Edit, View and File chosen once on
    a selection that fits it, each showing its effect."""
    target = os.path.join(j.documents, "menus-journey.ngx")
    emu, main_id = menus_start(j)
    try:
        main, m = menus_runner(j, main_id, target)
        mx, my, mw, mh = main
        pick = Chooser(j, m, main)

        # ---- the label: a text, a barcode and a table, through the menus
        menus_type_text(j, m, "Item 1")
        m.wait_active(m.run("Barcode > CODE128", "Insert", 2, 1, expect="window", close=False))
        j.type("12345678")
        j.step("the barcode's data is typed", lambda s: s.has("12345678"))
        before = m.windows()
        j.click_text("OK")
        j.wait("the barcode sheet closes", lambda: len(m.windows()) < len(before), MENUS_EFFECT)
        chooser = m.run("Table", "Insert", 4, expect="window", close=False)
        # The chooser's tiles: 1 x 1 in its top-left corner, 2 x 2 one down and right.
        cx, cy, cw, ch = j.geometry(sorted(chooser)[-1])
        j.click(cx + 12 + 22 + 48, cy + 12 + 18 + 40)
        j.wait("the table chooser closes", lambda: not (m.windows() & chooser), MENUS_EFFECT)
        table_frame = j.wait("the new table is chosen", lambda: pick.frame(), MENUS_EFFECT)
        menus_save_as(j, m)
        xml = m.xml
        for kind in ("text:text", "barcode:barcode", "table:table"):
            if f"<{kind}" not in xml:
                names = sorted(set(re.findall(r"<(\w+:\w+)", xml)))
                raise journey.JourneyFailed(f"the saved label holds no {kind}: {names}")
        if menus_table(xml)[:2] != (2, 2):
            raise journey.JourneyFailed(f"the table chooser's 2 x 2 tile made {menus_table(xml)[:2]}")
        j.step("the label holds a text, a barcode and a 2 x 2 table")

        # ---- Format > Table and Format > Clip Art in Cell, on the cells of
        # the table, which lies beside the barcode, above the text's line.
        def table_is(rows, columns):
            return lambda xml: menus_table(xml)[:2] == (rows, columns)

        def first_cell():
            # Into the middle of the top left cell, however small the
            # dragged borders below make it (2 screen dots a point).
            pick.object("Table", 3)
            w, h = menus_sizes(m.xml, "x")[0], menus_sizes(m.xml, "y")[0]
            return pick.cell(table_frame, inset=(min(60, int(w) - 8), min(60, int(h) - 8)))

        for i, name, shape in ((0, "Add Row", (3, 2)), (1, "Add Column", (3, 3)), (2, "Delete Row", (2, 3)),
                               (3, "Delete Column", (2, 2))):
            first_cell()
            m.run(f"Table > {name}", "Format", 2, i, expect="label", holds=table_is(*shape))
        cell = first_cell()
        pick.extend("Right", cell)
        m.run("Table > Merge Cells", "Format", 2, 4, expect="label",
              holds=lambda xml: menus_table(xml)[2].get((1, 1), (0, 0))[:2] == (2, 1))
        m.run("Table > Unmerge Cells", "Format", 2, 5, expect="label",
              holds=lambda xml: all(c[:2] == (1, 1) for c in menus_table(xml)[2].values()) and
              len(menus_table(xml)[2]) == 4)
        # Clip art in the top left cell makes its column and row larger
        # than the others, which the equal sizes then undo.
        first_cell()
        for i in range(29):
            before = menus_cell_xml(m.xml)
            m.run(f"Clip Art in Cell > item {i + 1}", "Format", 4, i, expect="label",
                  holds=lambda xml: menus_cell_xml(xml) != before)
        # The table inserts rows and columns as large as their neighbours:
        # the border between the first two rows and the one between the
        # first two columns, dragged, make them differ for the equal sizes.
        # The table's corner lies inside its frame by the handles' radius.
        corner = (table_frame[0] + 5, table_frame[1] + 5)

        def drag_border(axis):
            pick.object("Table", 3)
            widths, heights = menus_sizes(m.xml, "x"), menus_sizes(m.xml, "y")
            w0, h0 = 2 * widths[0], 2 * heights[0]
            # By at most half the first row or column, so that it stays a
            # cell to click into.
            if axis == "y":
                start = (corner[0] + w0 + min(60, w0 // 2), corner[1] + h0)
                end = (start[0], start[1] - min(60, h0 // 2))
            else:
                start = (corner[0] + w0, corner[1] + h0 + min(60, h0 // 2))
                end = (start[0] - min(60, w0 // 2), start[1])
            for _ in range(2):
                j.drag(start, end)
                if m.save() is not None:
                    break
            sizes = menus_sizes(m.xml, axis)
            if abs(sizes[0] - sizes[1]) < 10:
                shot = j.keep(j.peek(), f"border-{axis}-not-dragged")
                raise journey.JourneyFailed(f"the dragged table border leaves sizes {sizes} (screenshot {shot})")
            j.step(f"the table's {'rows' if axis == 'y' else 'columns'} differ: {sizes}")

        drag_border("y")
        drag_border("x")
        cell = first_cell()
        pick.extend("Down", cell)
        m.run("Table > Equal Height", "Format", 2, 6, expect="label",
              holds=lambda xml: menus_equal(menus_sizes(xml, "y")))
        cell = first_cell()
        pick.extend("Right", cell)
        m.run("Table > Equal Width", "Format", 2, 7, expect="label",
              holds=lambda xml: menus_equal(menus_sizes(xml, "x")))
        m.run("Table > Matrix > Manually", "Format", 2, 8, 0, expect="window")

        # ---- Format on the text
        pick.object("Text", 3)
        fonts = ["Bold", "Italic", "Underline", "Double Underline", "Strikethrough", "Double Strikethrough",
                 "Outline", "Shadow Light", "Shadow", "Surround", "Frameout", "Invert Text Colors", "Bigger",
                 "Smaller"]
        for i, name in enumerate(fonts):
            m.run(f"Font > {name}", "Format", 0, i, expect="label")
        for i, name in ((1, "Tighten"), (0, "Use Default"), (2, "Loosen")):
            m.run(f"Font > Kern > {name}", "Format", 0, 14, i, expect="label")
        for i, name in ((1, "Align Center"), (2, "Align Right"), (3, "Justify"), (0, "Align Left")):
            m.run(f"Text > {name}", "Format", 1, i, expect="label")
        # Numbering numbers the characters chosen in the text: Return edits
        # the chosen text and Ctrl+A chooses all its characters; the number
        # area is saved once Escape ends the editing.
        j.key("Return", "ctrl+a")
        numbered = m.xml
        m.choose("Format", 3)
        j.key("Escape")
        now = m.save()
        if now is None or now == numbered:
            shot = j.keep(j.peek(), "Format-Numbering-did-nothing")
            raise journey.JourneyFailed(f"Format > Numbering... on the text's characters did nothing (screenshot {shot})")
        m.ran.append("Format > Numbering...")
        print("  Format > Numbering...: label", flush=True)

        # ---- Layout on the text, then on everything
        for i, name in ((7, "Rotate 90° Right"), (8, "Rotate 90° Left")):
            m.run(name, "Layout", i, expect="label")
        # Maximum Maintain Ratio before Maximum: a text as large as the print
        # area cannot grow further.
        for i, name in ((0, "Larger"), (1, "Smaller"), (3, "Maximum Maintain Ratio"), (2, "Maximum")):
            m.run(f"Change Size > {name}", "Layout", 9, i, expect="label")
        # The text, made first, lies at the back: each of these moves it.
        for i, name in ((3, "Bring to Front"), (4, "Send Backward"), (2, "Bring Forward"), (5, "Send to Back")):
            m.run(name, "Layout", i, expect="label")
        pick.nothing()
        m.run("Select All", "Edit", 6, expect="screen")
        for i, name in ((2, "Right"), (1, "Center"), (0, "Left"), (5, "Bottom"), (4, "Middle"), (3, "Top")):
            m.run(f"Align > {name}", "Layout", 6, i, expect="label")
        m.run("Group", "Layout", 0, expect="label")
        m.run("Ungroup", "Layout", 1, expect="label")

        for path, name in (((6, 6), "Align > Align to Print Area"), ((10,), "Align with Grid")):
            before = m.look("Layout", *path[:-1])
            m.choose("Layout", *path)
            if m.look("Layout", *path[:-1]) == before:
                raise journey.JourneyFailed(f"Layout > {name} shows no change of its check mark")
            print(f"  Layout > {name}: check mark", flush=True)
            m.ran.append(f"Layout > {name}")

        # ---- Edit
        pick.object("Text", 3)
        m.run("Cut", "Edit", 2, expect="label")
        m.run("Paste", "Edit", 4, expect="label")
        # Copy shows nothing itself: the paste after it does.
        m.choose("Edit", 3)
        m.ran.append("Edit > Copy")
        m.run("Paste (of the copy)", "Edit", 4, expect="label")
        m.run("Delete", "Edit", 5, expect="label")
        m.run("Undo", "Edit", 0, expect="label")
        m.run("Redo", "Edit", 1, expect="label")
        m.run("Undo (again)", "Edit", 0, expect="label")
        m.run("Preferences", "Edit", 7, expect="window")

        # ---- View
        for i, name in ((0, "Label Inspector"), (0, "Label Inspector (back)"), (1, "Object Inspector"),
                        (1, "Object Inspector (back)"), (2, "Show Rulers"), (2, "Show Rulers (back)"),
                        (3, "Unit"), (3, "Unit (back)")):
            m.run(name, "View", i, expect="screen")
        for i, name in ((0, "Zoom In"), (2, "Actual Size"), (1, "Zoom Out"), (2, "Actual Size (back)")):
            m.run(f"Zoom > {name}", "View", 4, i, expect="screen")
        m.run("Customize Toolbar…", "View", 6, expect="screen")
        m.run("Customize Toolbar… (back)", "View", 6, expect="screen")
        m.run("Show Toolbar", "View", 5, expect="screen")
        m.run("Show Toolbar (back)", "View", 5, expect="screen")

        # ---- File
        m.run("Open…", "File", 1, expect="window")
        m.run("Save As…", "File", 4, expect="window")
        m.run("Print Preview", "File", 6, expect="window")
        m.run("Print…", "File", 7, expect="window")
        # New opens the chooser; a second label window comes from it, and
        # File > Close takes that window away again.
        m.run("New", "File", 0, expect="window", close=False)
        journeys.new_label(j)
        second = j.xdo("getactivewindow").strip()
        m.find_titles(second)
        m.run("Close", "File", 2, expect="screen")
        j.wait("the second window is gone", lambda: second not in m.windows(), MENUS_EFFECT)
        j.activate(main_id)
        m.find_titles()
        menus_quit(j, m)
        print(f"  {len(m.ran)} items checked one by one", flush=True)
    finally:
        emu.close()


def menus_quit(j, m):
    """File > Quit ends the program, asking first about a label edited
    since it was saved."""
    deadline = time.time() + 60
    m.choose("File", 8)
    while j.editor.poll() is None:
        box = j.peek().find("Don't Save")
        if box:
            j.click(box[0] + box[2] / 2, box[1] + box[3] / 2)
        time.sleep(0.5)
        if time.time() > deadline:
            raise journey.JourneyFailed("the editor does not end after Quit")
    if j.editor.returncode != 0:
        raise journey.JourneyFailed(f"Quit ends the editor with exit {j.editor.returncode}")
    m.ran.append("File > Quit")
    print("  File > Quit: the editor ends", flush=True)
    m.check_faults()


def insert_and_data_menus(j):
    """One editor start; a text; then every item of Insert (each object
    item adds one object to the saved label, each dialog item opens its
    window), Database on a CSV of the user's, AddressBook on a card of the
    user's, Window and Help chosen once. Help's links go to the desktop's browser, here a recorder."""
    urls = os.path.join(j.home, "urls.txt")
    # The desktop's opener of links, here one that writes them down.
    tools = os.path.join(j.home, "bin")
    os.makedirs(tools)
    browser = os.path.join(tools, "xdg-open")
    with open(browser, "w") as f:
        f.write(f'#!/bin/sh\necho "$@" >> "{urls}"\n')
    os.chmod(browser, stat.S_IRWXU)
    csv_path = os.path.join(j.documents, "fruit.csv")
    with open(csv_path, "w") as f:
        f.write("Name,Code\nApple,1001\nBanana,1002\nCherry,1003\n")
    # The user's address book holds one card.
    contacts = os.path.join(j.env["XDG_DATA_HOME"], "Nuvex", "Nuvex Editor", "contacts")
    os.makedirs(contacts)
    with open(os.path.join(contacts, "people.vcf"), "w") as f:
        f.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nN:Lee;Ann;;;\r\n"
                "ORG:Harbor Foods\r\nUID:menus-ann\r\nEND:VCARD\r\n")
    target = os.path.join(j.documents, "menus-inserts.ngx")
    emu, main_id = menus_start(j, dict(BROWSER=browser, PATH=tools + os.pathsep + j.env.get("PATH", "")))
    try:
        main, m = menus_runner(j, main_id, target)
        mx, my, mw, mh = main
        menus_type_text(j, m, "Item 1")
        menus_save_as(j, m)

        # ---- Insert: the dialogs, then one object per item
        for i, name in enumerate(["Straight Line", "Broken Line", "Circle", "Arc"]):
            m.run(f"Arrange Text > {name}", "Insert", 1, i, expect="window")
        for i in range(19):
            m.run(f"Barcode > item {i + 1}", "Insert", 2, i, expect="window")
        m.run("Image", "Insert", 6, expect="window")
        chooser = m.run("Table", "Insert", 4, expect="window", close=False)
        count = menus_objects(m.xml)
        cx, cy, cw, ch = j.geometry(sorted(chooser)[-1])
        j.click(cx + 12 + 22, cy + 12 + 18)
        j.wait("the table chooser closes", lambda: not (m.windows() & chooser), MENUS_EFFECT)
        if m.save() is None or menus_objects(m.xml) <= count:
            raise journey.JourneyFailed("the table chooser's tile adds no table")
        count = menus_objects(m.xml)
        inserted = 0
        for menu_index, items in ((3, range(6)), (5, range(11)), (7, range(29)), (8, range(2)), (9, range(2)),
                                  (10, (0, 1, 2, 4, 5))):
            for i in items:
                before = count
                m.run(f"item {menu_index + 1} > item {i + 1}", "Insert", menu_index, i, expect="label",
                      holds=lambda xml: menus_objects(xml) == before + 1)
                count += 1
                inserted += 1
        # Shape > Polygon takes its corners from the clicks that follow, on
        # the label's free lower part, and closes on the first corner again.
        before = count
        m.choose("Insert", 10, 3)
        ox, oy = mx + 420, my + 520
        for x, y in ((0, 0), (120, 0), (60, 80), (0, 0)):
            j.xdo("mousemove", ox + x, oy + y, "click", "1")
            time.sleep(0.8)
        if m.save() is None or menus_objects(m.xml) != before + 1:
            raise journey.JourneyFailed("Insert > Shape > Polygon and four clicks add no polygon")
        m.ran.append("Insert > Shape > Polygon")
        print("  Insert > Shape > Polygon: label", flush=True)
        inserted += 1
        print(f"  Insert: {inserted} frames, symbols, clip art, stamps, calendars and shapes", flush=True)
        j.step("the Insert menu's objects are on the label")

        # ---- Database, with a CSV of the user's
        m.wait_active(m.run("Connect...", "Database", 0, expect="window", close=False))
        j.key("ctrl+a")
        j.type(csv_path)
        j.key("Return")
        j.step("the database connects", lambda s: s.has("Banana"), timeout=30)
        m.signature = None
        for i, name in ((4, "Last Record"), (3, "First Record")):
            m.run(name, "Database", i, expect="screen")
        m.run("Sort Descending > Name", "Database", 6, 0, expect="screen")
        m.run("Sort Ascending > Name", "Database", 5, 0, expect="screen")
        m.run("Find", "Database", 2, expect="any")
        m.run("Merge Field...", "Database", 7, expect="window")
        m.run("Connect Fields...", "Database", 8, expect="window")
        m.run("Disconnect", "Database", 1, expect="any")

        # ---- Address book, Window, Help
        # Insert first warns that the database's field settings go (the
        # database is still connected: Escape kept it); OK opens the card
        # chooser. The card's name, inserted, opens the address book's pane,
        # on which Merge Field... works.
        before_book = m.windows()
        alert = m.run("Insert", "AddressBook", 0, expect="window", close=False)
        j.click_text("OK", region=j.geometry(sorted(alert)[-1]))
        s = j.step("the address book's card chooser lists the card",
                   lambda s: s.has("Select a People and Attributes to Insert") and s.has("Ann Lee"))
        for _ in range(2):
            j.click_text("Ann Lee")
            try:
                s = j.step("the chooser shows the card's values", lambda s: s.has("Harbor Foods"), timeout=10)
                break
            except journey.JourneyFailed:
                pass
        else:
            raise journey.JourneyFailed("a click on the card shows none of its values")
        # The Name row's check box stands left of its title.
        caption = s.find("Select a People and Attributes to Insert")
        name = s.find("Name", region=(caption[0] - 100, caption[1], 1280, 500))
        j.click(name[0] - 12, name[1] + name[3] / 2)
        count = menus_objects(m.xml)
        j.click_text("Insert", region=(caption[0] - 100, caption[1] + 30, 1280, 700))
        j.wait("the card chooser closes", lambda: not (m.windows() - before_book), MENUS_EFFECT)
        if m.save() is None or menus_objects(m.xml) != count + 1:
            raise journey.JourneyFailed("the card chooser's Insert adds no text for the card's name")
        j.step("the card's name is on the label")
        m.run("Merge Field...", "AddressBook", 1, expect="window")
        m.run("Zoom", "Window", 1, expect="screen")
        m.find_titles()
        m.run("Zoom (back)", "Window", 1, expect="screen")
        m.find_titles()
        m.run("Minimize", "Window", 0, expect="screen")
        j.xdo("windowmap", main_id)
        j.activate(main_id)
        m.signature = None
        j.wait("the label window is back", lambda: main_id in m.windows(), MENUS_EFFECT)
        m.settled()
        m.find_titles()
        m.choose("Window", 2)
        j.wait("Window > Bring All to Front leaves the label window in front",
               lambda: j.xdo("getactivewindow").strip() == main_id, MENUS_EFFECT)
        m.ran.append("Window > Bring All to Front")
        for i, name in ((0, "NuvexEditor Help"), (1, "Troubleshooting"), (2, "Nuvex Support")):
            lines = len(open(urls).read().splitlines()) if os.path.exists(urls) else 0
            before_windows = m.windows()
            m.choose("Help", i)
            j.wait(f"Help > {name} opens its page", lambda: m.windows() - before_windows or (
                os.path.exists(urls) and len(open(urls).read().splitlines()) > lines), MENUS_EFFECT)
            m.close_new(before_windows)
            print(f"  Help > {name}: page", flush=True)
            m.ran.append(f"Help > {name}")
        m.run("About", "Help", 3, expect="window")
        menus_quit(j, m)
        print(f"  {len(m.ran)} items checked one by one", flush=True)
    finally:
        emu.close()


JOURNEYS = [label_menus, insert_and_data_menus]

if __name__ == "__main__":
    sys.exit(journey.run(JOURNEYS))
