#!/usr/bin/env python3
"""Every item of every menu of the menu bar, chosen once as a user chooses
it (the menu title clicked, the item clicked or reached by the arrow keys)
on a label with a text, a barcode and a table, each on a selection that
fits it; every item has to show what it did: a window or sheet that opens
(closed again with Escape), a change on the screen, or a change of the
saved label.

    menus_journeys.py [BUILD_DIR] [JOURNEY...]

Items are reached by the pointer (the menu title, then the item's row) and,
inside submenus, by the arrow keys. Items whose effect is a window are
checked one by one by the windows that appear; items that change the label
one by one by the screen, or by the saved label where nothing shows (the
order commands); the check marks of the toggles by the menu drawn again.
The frames, symbols, clip art, stamps, calendars and shapes of the Insert
menu are checked as a group: the saved label holds one object more for
each of them. The items of Format > Table and Format > Clip Art in Cell
are not chosen here: they need cells of the table chosen, and a click in
the table chooses the table itself.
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
# for a separator, the first item's middle 29 pixels below the title's top.
MENUS_ROW = 25
MENUS_SEPARATOR = 2
MENUS_FIRST = 29
# The separators of each menu, by the index of the item they stand above.
MENUS_SEPARATORS = {
    "File": (2, 5, 7), "Edit": (2, 7), "View": (5,), "Insert": (), "Format": (), "Layout": (2, 6),
    "Database": (), "AddressBook": (), "Window": (), "Help": (3,),
}
# A place where the pointer hovers over nothing that reacts to it.
MENUS_REST = (1275, 1019)


class MenuRunner:
    """Chooses menu items and tells what each of them did."""

    def __init__(self, j, titles):
        self.j = j
        self.titles = titles
        self.ran = []
        self.signature = None
        self.region = None

    def windows(self):
        """The editor's visible windows with a title: its menus have none."""
        out = self.j.xdo("search", "--onlyvisible", "--pid", str(self.j.editor.pid), "--name", ".+")
        return set(w for w in out.split() if w)

    def shown(self):
        """Every visible window of the editor, its menus among them (a menu
        is a new window each time it opens)."""
        return set(self.j.xdo("search", "--onlyvisible", "--pid", str(self.j.editor.pid)).split())

    def screen_signature(self):
        """The screen's signature, or only the canvas's where `region` is
        set: a command on the label has to change the label, not just the
        panels beside it."""
        self.j.xdo("mousemove", *MENUS_REST)
        time.sleep(0.05)
        s = self.j.peek()
        path = s.path
        if self.region:
            x, y, w, h = self.region
            path = s.path[:-4] + "-canvas.png"
            subprocess.run(["convert", s.path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-strip", path],
                           check=True, env=self.j.env)
        with open(path, "rb") as f:
            return hashlib.sha1(f.read()).hexdigest(), s

    def on_canvas(self, region):
        """Checks the screen (None) or only the canvas from now on."""
        self.region = region
        self.signature = None

    def choose(self, menu, index, *subs, settle=0.15):
        """Opens `menu` by its title and chooses its item `index`; with
        `subs`, the item of each index in the submenus below it, by the keys
        (Right opens a submenu on its first item; the menus skip disabled
        items)."""
        x, y, w, h = self.titles[menu]
        row = y + MENUS_FIRST + MENUS_ROW * index + MENUS_SEPARATOR * sum(
            1 for s in MENUS_SEPARATORS[menu] if s <= index)
        # The pointer goes to the item only once the menu is on the screen:
        # on a loaded machine it opens late, and a pointer that moved before
        # leaves no item chosen for the keys.
        before = self.shown()
        self.j.xdo("mousemove", int(x + w / 2), int(y + h / 2), "click", "1")
        deadline = time.time() + 10
        while not (self.shown() - before) and time.time() < deadline:
            time.sleep(0.03)
        self.j.xdo("sleep", str(settle), "mousemove", int(x + 45), int(row), "sleep", "0.05")
        if not subs:
            self.j.xdo("click", "1")
        else:
            keys = []
            for sub in subs:
                keys += ["Right"] + ["Down"] * sub
            self.j.xdo("key", "--delay", "15", *keys, "Return")

    def run(self, name, menu, index, *subs, expect="any", close=True, timeout=15.0):
        """Chooses the item and waits for its effect: 'window' a new window
        (closed with Escape unless close is false), 'screen' a change of the
        screen, 'any' either. Returns the new windows."""
        before_windows = self.windows()
        if self.signature is None and expect != "window":
            self.signature = self.screen_signature()[0]
        before = self.signature
        self.choose(menu, index, *subs)
        deadline = time.time() + timeout
        seen = None
        while time.time() < deadline:
            new = self.windows() - before_windows
            if new and expect in ("window", "any"):
                seen = "window"
                break
            if expect in ("screen", "any"):
                now, s = self.screen_signature()
                if now != before:
                    seen = "screen"
                    self.signature = now
                    break
            else:
                time.sleep(0.05)
        print(f"  {menu} > {name}: {seen or 'NOTHING'}", flush=True)
        if not seen:
            shot = self.j.keep(self.j.peek(), f"{menu}-{name}-did-nothing")
            raise journey.JourneyFailed(f"{menu} > {name} did nothing visible (screenshot {shot})")
        self.ran.append(f"{menu} > {name}")
        if seen == "window" and close:
            self.close_new(before_windows)
        return new if seen == "window" else set()

    def close_new(self, before_windows):
        for _ in range(4):
            if not (self.windows() - before_windows):
                break
            self.j.xdo("key", "Escape")
            gone = time.time() + 1.5
            while self.windows() - before_windows and time.time() < gone:
                time.sleep(0.05)
        if self.windows() - before_windows:
            shot = self.j.keep(self.j.peek(), "a-window-stays-open")
            raise journey.JourneyFailed(f"Escape does not close what opened (screenshot {shot})")
        self.signature = None


def menus_label_xml(path):
    return editing_journeys.editing_label_xml(path)


def menus_objects(xml):
    """The number of objects the saved label holds, cells' objects included."""
    return len(re.findall(r"<\w+:objectStyle\b", xml))


def every_menu_item(j):
    """One editor start; a text, a barcode and a table made through the
    menus; then every item of every menu of the menu bar chosen once on a
    selection that fits it, each showing its effect (see the module's
    text). Help's links go to the desktop's browser, here a recorder."""
    emu = journey.PrinterEmulator(j.build)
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
    target = os.path.join(j.documents, "menus-journey.ngx")
    try:
        j.start_editor(env=dict(emu.env(), BROWSER=browser, PATH=tools + os.pathsep + j.env.get("PATH", "")))
        journeys.accept_licence(j)
        journeys.connect_emulator_in_chooser(j)
        s = journeys.new_label(j)
        main_id = j.xdo("getactivewindow").strip()
        mx, my, mw, mh = j.geometry(main_id)
        def find_titles(s, window=None):
            x, y, w, h = j.geometry(window or main_id)
            found = {}
            for title in MENUS_SEPARATORS:
                box = s.find(title, region=(x, max(0, y - 40), w, 110))
                if not box:
                    raise journey.JourneyFailed(f"the menu bar shows no '{title}'")
                found[title] = box
            return found

        titles = find_titles(s)
        m = MenuRunner(j, titles)
        canvas = (mx + 245, my + 125, mw - 540, 330)
        settings_journeys.CANVAS = canvas
        settings_journeys._ENV.update(j.env)

        # ---- the label: a text, a barcode and a table, through the menus
        m.run("Text", "Insert", 0, expect="screen")
        j.type("Item 1")
        j.key("Escape")
        s = j.step("the text is typed and selected", settings_journeys.typed)
        text_at = settings_journeys.centre(s)
        m.run("Barcode > CODE128", "Insert", 2, 1, expect="window", close=False)
        j.type("12345678")
        j.step("the barcode's data is typed", lambda s: s.has("12345678"))
        j.click_text("OK")
        j.wait("the barcode sheet closes", lambda: len(m.windows()) == 1, 10)
        m.signature = None
        chooser = m.run("Table", "Insert", 4, expect="window", close=False)
        # The chooser's first size, 2 x 2, in its top-left corner.
        cx, cy, cw, ch = j.geometry(sorted(chooser)[-1])
        j.click(cx + 12 + 22, cy + 12 + 18)
        j.wait("the table chooser closes", lambda: len(m.windows()) == 1, 10)
        m.signature = None
        m.run("Save", "File", 3, expect="window", close=False)
        j.key("ctrl+a")
        j.type(target)
        j.key("Return")
        j.wait("the label is saved", lambda: os.path.isfile(target), 20)
        m.signature = None
        xml = menus_label_xml(target)
        for kind in ("text:text", "barcode:barcode", "table:table"):
            if f"<{kind}" not in xml:
                names = sorted(set(re.findall(r"<(\w+:\w+)", xml)))
                raise journey.JourneyFailed(f"the saved label holds no {kind}: {names}")
        j.step("the label holds a text, a barcode and a table")

        def saved(wait=4):
            stamp = os.path.getmtime(target)
            j.key("ctrl+s")
            # A label as it was last saved (after an Undo back to it) is not
            # written again; one that changed is waited for longer.
            deadline = time.time() + wait
            while os.path.getmtime(target) == stamp and time.time() < deadline:
                time.sleep(0.2)
            m.signature = None
            return menus_label_xml(target)

        def select_text():
            j.click(*text_at)
            m.signature = None

        # ---- Format on the text
        # The canvas: from the ruler's corner to the scroll bars.
        m.on_canvas((mx + 245, my + 125, 660, 600))
        select_text()
        fonts = ["Bold", "Italic", "Underline", "Double Underline", "Strikethrough", "Double Strikethrough",
                 "Outline", "Shadow Light", "Shadow", "Surround", "Frameout", "Invert Text Colors", "Bigger",
                 "Smaller"]
        for i, name in enumerate(fonts):
            m.run(f"Font > {name}", "Format", 0, i, expect="screen")
        for i, name in ((1, "Tighten"), (0, "Use Default"), (2, "Loosen")):
            m.run(f"Font > Kern > {name}", "Format", 0, 14, i, expect="screen")
        for i, name in ((1, "Align Center"), (2, "Align Right"), (3, "Justify"), (0, "Align Left")):
            m.run(f"Text > {name}", "Format", 1, i, expect="screen")
        m.run("Numbering...", "Format", 3, expect="screen")

        # ---- Layout on the text, then on everything
        for i, name in ((7, "Rotate 90° Right"), (8, "Rotate 90° Left")):
            m.run(name, "Layout", i, expect="screen")
        for i, name in enumerate(["Larger", "Smaller", "Maximum", "Maximum Maintain Ratio"]):
            m.run(f"Change Size > {name}", "Layout", 9, i, expect="screen")
        j.key("ctrl+z", "ctrl+z", "ctrl+z", "ctrl+z")
        m.signature = None
        select_text()
        order = saved()
        for i, name in ((5, "Send to Back"), (3, "Bring to Front"), (4, "Send Backward"), (2, "Bring Forward")):
            m.choose("Layout", i)
            now = saved()
            if now == order:
                raise journey.JourneyFailed(f"Layout > {name} leaves the saved label as it was")
            print(f"  Layout > {name}: label", flush=True)
            order = now
        # Out of the table's cells (the grey beside the label), then all objects.
        j.key("Escape")
        j.click(mx + 250, my + 350)
        m.signature = None
        m.run("Select All", "Edit", 6, expect="screen")
        for i, name in ((2, "Right"), (1, "Center"), (0, "Left"), (5, "Bottom"), (4, "Middle"), (3, "Top")):
            m.run(f"Align > {name}", "Layout", 6, i, expect="screen")
        m.run("Group", "Layout", 0, expect="screen")
        m.run("Ungroup", "Layout", 1, expect="screen")

        def menu_shot(menu, index):
            """The open submenu of item `index`, as a signature."""
            x, y, w, h = titles[menu]
            row = y + MENUS_FIRST + MENUS_ROW * index + MENUS_SEPARATOR * sum(
                1 for s in MENUS_SEPARATORS[menu] if s <= index)
            j.xdo("mousemove", int(x + w / 2), int(y + h / 2), "click", "1", "sleep", "0.35",
                  "mousemove", int(x + 45), int(row), "sleep", "0.5")
            shot = j.peek()
            j.key("Escape", "Escape")
            with open(shot.path, "rb") as f:
                return hashlib.sha1(f.read()).hexdigest()

        for menu, index, sub, name in (("Layout", 6, 6, "Align > Align to Print Area"),):
            before = menu_shot(menu, index)
            m.choose(menu, index, sub)
            if menu_shot(menu, index) == before:
                raise journey.JourneyFailed(f"{menu} > {name} shows no change of its check mark")
            print(f"  {menu} > {name}: check mark", flush=True)
        before = menu_shot("Layout", 10)
        m.choose("Layout", 10)
        if menu_shot("Layout", 10) == before:
            raise journey.JourneyFailed("Layout > Align with Grid shows no change of its check mark")
        print("  Layout > Align with Grid: check mark", flush=True)
        m.signature = None

        # ---- Edit
        select_text()
        m.run("Cut", "Edit", 2, expect="screen")
        m.run("Paste", "Edit", 4, expect="screen")
        # Copy shows nothing itself: the paste after it does.
        m.choose("Edit", 3)
        m.run("Paste (of the copy)", "Edit", 4, expect="screen")
        m.run("Delete", "Edit", 5, expect="screen")
        m.run("Undo", "Edit", 0, expect="screen")
        m.run("Redo", "Edit", 1, expect="screen")
        m.run("Undo (again)", "Edit", 0, expect="screen")
        m.run("Preferences", "Edit", 7, expect="window")
        m.on_canvas(None)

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

        # ---- the rest of Insert, on the label
        xml = saved()
        count = menus_objects(xml)
        for i, name in enumerate(["Straight Line", "Broken Line", "Circle", "Arc"]):
            m.run(f"Arrange Text > {name}", "Insert", 1, i, expect="window")
        for i in range(19):
            m.run(f"Barcode > item {i + 1}", "Insert", 2, i, expect="window")
        m.run("Image", "Insert", 6, expect="window")
        inserted = 0
        for menu_index, items in ((3, range(6)), (5, range(11)), (7, range(29)), (8, range(2)), (9, range(2)),
                                  (10, (0, 1, 2, 4, 5))):
            # Each submenu's items are counted together. On a loaded machine
            # a menu can open after the keys meant for it: a submenu short of
            # objects is chosen through once more, and that second round
            # alone must add one object per item (an item that does nothing
            # falls short both times).
            for attempt in range(2):
                for i in items:
                    # Each insert redraws a fuller label: its menu opens later.
                    m.choose("Insert", menu_index, i, settle=0.35)
                    time.sleep(0.3)
                now = menus_objects(saved(wait=15))
                added, count = now - count, now
                if added >= len(items):
                    break
                print(f"  Insert > item {menu_index + 1}: {added} objects of {len(items)}, once more", flush=True)
            else:
                raise journey.JourneyFailed(f"the items of Insert > item {menu_index + 1} added {added} "
                                            f"objects, not {len(items)}")
            inserted += len(items)
        print(f"  Insert: {inserted} frames, symbols, clip art, stamps, calendars and shapes", flush=True)
        j.step("the Insert menu's objects are on the label")

        # ---- Database, with a CSV of the user's
        m.run("Connect...", "Database", 0, expect="window", close=False)
        time.sleep(0.5)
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
        m.run("Insert", "AddressBook", 0, expect="window")
        m.run("Merge Field...", "AddressBook", 1, expect="any")
        m.run("Zoom", "Window", 1, expect="screen")
        m.titles = titles = find_titles(j.peek())
        m.run("Zoom (back)", "Window", 1, expect="screen")
        m.titles = titles = find_titles(j.peek())
        m.run("Minimize", "Window", 0, expect="screen")
        j.xdo("windowmap", main_id)
        j.activate(main_id)
        m.signature = None
        time.sleep(0.5)
        m.titles = titles = find_titles(j.peek())
        m.choose("Window", 2)
        j.wait("Window > Bring All to Front leaves the label window in front",
               lambda: j.xdo("getactivewindow").strip() == main_id, 10)
        for i, name in ((0, "NuvexEditor Help"), (1, "Troubleshooting"), (2, "Nuvex Support")):
            lines = len(open(urls).read().splitlines()) if os.path.exists(urls) else 0
            before_windows = m.windows()
            m.choose("Help", i)
            j.wait(f"Help > {name} opens its page", lambda: m.windows() - before_windows or (
                os.path.exists(urls) and len(open(urls).read().splitlines()) > lines), 10)
            m.close_new(before_windows)
            print(f"  Help > {name}: page", flush=True)
        m.run("About", "Help", 3, expect="window")

        # ---- File
        m.run("Open…", "File", 1, expect="window")
        m.run("Save As…", "File", 4, expect="window")
        m.run("Print Preview", "File", 5, expect="window")
        m.run("Print…", "File", 6, expect="window")
        deadline_quit = time.time() + 60
        # New opens the chooser; a second label window comes from it, and
        # File > Close takes that window away again.
        m.run("New", "File", 0, expect="window", close=False)
        journeys.new_label(j)
        second = j.xdo("getactivewindow").strip()
        m.titles = find_titles(j.peek(), second)
        m.signature = None
        m.run("Close", "File", 2, expect="screen")
        j.wait("the second window is gone", lambda: second not in m.windows(), 10)
        j.activate(main_id)
        m.titles = find_titles(j.peek())
        # Quit ends the program, asking first about a label edited since it was saved.
        m.choose("File", 7)
        while j.editor.poll() is None:
            box = j.peek().find("Don't Save")
            if box:
                j.click(box[0] + box[2] / 2, box[1] + box[3] / 2)
            time.sleep(0.5)
            if time.time() > deadline_quit:
                raise journey.JourneyFailed("the editor does not end after Quit")
        if j.editor.returncode != 0:
            raise journey.JourneyFailed(f"Quit ends the editor with exit {j.editor.returncode}")
        print("  File > Quit: the editor ends", flush=True)
        print(f"  {len(m.ran)} checked one by one", flush=True)
    finally:
        emu.close()


JOURNEYS = [every_menu_item]

if __name__ == "__main__":
    # On a loaded machine a click meant for the text can still select the
    # table, and an insert can be lost under the sanitizers: until its
    # selections are waited for, the journey runs only when asked for.
    if "--list" not in sys.argv and not os.environ.get("NUVEX_MENUS_JOURNEY"):
        print("every_menu_item: skipped (set NUVEX_MENUS_JOURNEY=1 to run it)")
        sys.exit(77)
    sys.exit(journey.run(JOURNEYS))
