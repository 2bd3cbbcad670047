#!/usr/bin/env python3
"""Label files as a user meets them: opening from the layout chooser, the
window title's mark of unsaved changes, Save As and the chooser's Recent
after a restart, a pasted spreadsheet's temporary database at Save As, and
Help on a desktop that cannot open the help page.

    files_journeys.py [BUILD_DIR] [JOURNEY...]
"""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import database_journeys  # noqa: E402
import journey  # noqa: E402
import journeys  # noqa: E402

# What the desktop would open a web page with; none of them here means the
# help page cannot be opened.
BROWSERS = ("xdg-open", "google-chrome", "firefox", "mozilla", "opera", "kfmclient", "gnome-open")


def files_title(j):
    """The title of the window in front, as its title bar shows it."""
    return j.xdo("getactivewindow", "getwindowname").strip()


def files_title_is(j, what, wanted):
    """Waits until the front window's title passes `wanted`; the step's
    screenshot shows it in the title bar."""
    j.wait(f"the title {what}", lambda: wanted(files_title(j)), 20)
    title = files_title(j)
    j.step(f"the title {what} ({title})")
    return title


def files_save_as(j, what):
    """File > Save As… of the window in front."""
    x, y, w, h = j.geometry(j.xdo("getactivewindow").strip())
    j.click_text("File", region=(x - 20, y - 40, 300, 120))
    j.step(f"the File menu offers Save As ({what})", lambda s: s.has("Save As"))
    j.click_text("Save As")
    j.step(f"Save As opens the save dialog ({what})", lambda s: s.has("Look in"))


def files_open_dialog(j, how):
    j.step(f"{how} opens the Open dialog", lambda s: s.has("Look in") and s.has("File name"))


def label_files_and_help(j):
    """At the first start the chooser opens a file by Ctrl+O and by its File
    > Open. A new label's title marks each change (a text added, the text
    moved) and loses the mark when it is saved; Save As names it. A second,
    untitled label with pasted spreadsheet cells asks for its temporary
    database before its file is written, and a refusal writes nothing. Help
    on a desktop without a browser says the page cannot be opened. After a
    restart the chooser lists the saved label under Recent and Ctrl+O opens
    it."""
    env = {"BROWSER": "", "DEFAULT_BROWSER": ""}
    browser = next((b for b in BROWSERS if shutil.which(b)), None)
    saved = os.path.join(j.documents, "seams.ngx")
    untitled = os.path.join(j.documents, "pasted.ngx")
    spreadsheet = database_journeys.DatabaseSpreadsheet(j)
    try:
        j.start_editor(env=env)
        journeys.accept_licence(j)
        j.window("Choose a Layout")
        j.step("the layout chooser opens with a menu bar", lambda s: s.has("Choose a Layout") and s.has("File"))
        j.key("ctrl+o")
        files_open_dialog(j, "Ctrl+O in the chooser")
        j.key("Escape")
        j.step("the Open dialog closes on the chooser", lambda s: not s.has("Look in") and s.has("Choose a Layout"))
        # The menu bar stands over the chooser's heading.
        heading = j.peek().find("Choose a Layout")
        j.click_text("File", region=(heading[0] - 40, heading[1] - 60, 200, 55))
        j.step("the chooser's File menu offers Open", lambda s: s.has("Open") and s.has("Quit"))
        j.click_text("Open", region=(heading[0] - 40, heading[1] - 20, 300, 300))
        files_open_dialog(j, "File > Open in the chooser")
        j.key("Escape")
        j.step("the Open dialog closes again", lambda s: not s.has("Look in") and s.has("Choose a Layout"))

        journeys.new_label(j)
        files_title_is(j, "names an untitled label without a mark", lambda t: t.startswith("Untitled") and "*" not in t)
        journeys.edit_label(j, "new")
        files_title_is(j, "marks the added text", lambda t: t.startswith("Untitled*"))
        j.type("SEAMS")
        # Escape ends the editing; zoomed out the text reads well.
        j.key("Escape")
        j.key("ctrl+minus")
        j.key("ctrl+minus")
        s = j.step("the text is typed on the label", lambda s: "SEAMS" in s.text())
        files_save_as(j, "the new label")
        j.key("ctrl+a")
        j.type(saved)
        j.key("Return")
        j.wait("the label is saved", lambda: os.path.isfile(saved), 20)
        files_title_is(j, "names the saved label without a mark", lambda t: t.startswith("seams") and "*" not in t)
        word = j.step("the text shows on the saved label", lambda s: s.find("SEAMS")).find("SEAMS")
        j.click(word[0] + word[2] / 2, word[1] + word[3] / 2)
        j.drag((word[0] + word[2] / 2, word[1] + word[3] / 2), (word[0] + word[2] / 2 + 60, word[1] + word[3] / 2 + 20))
        files_title_is(j, "marks the moved text", lambda t: t.startswith("seams*"))
        before = os.stat(saved).st_mtime_ns
        j.key("ctrl+s")
        j.wait("the moved text is saved", lambda: os.stat(saved).st_mtime_ns != before, 20)
        files_title_is(j, "loses the mark on Save", lambda t: t.startswith("seams") and "*" not in t)

        # A second label, untitled, with a spreadsheet's cells pasted on it.
        j.key("ctrl+n")
        j.window("Choose a Layout")
        journeys.new_label(j)
        j.wait("a second, untitled window", lambda: files_title(j).startswith("Untitled"), 20)
        spreadsheet.copy()
        x, y, w, h = j.geometry(j.xdo("getactivewindow").strip())
        j.click(x + 600, y + 360)
        j.key("ctrl+v")
        j.step("the pasted cells become the label's temporary database",
               lambda s: s.has("Tea") and s.has("Cake"))
        files_save_as(j, "the pasted label")
        j.key("ctrl+a")
        j.type(untitled)
        j.key("Return")
        j.step("the rescue of the temporary database is asked first",
               lambda s: s.has("Temporary Database exists in workspace"))
        if os.path.exists(untitled):
            raise journey.JourneyFailed("Save As wrote the label before the temporary database was asked for")
        j.key("Return")
        j.step("the database save panel opens", lambda s: s.has("Database file (*.csv) will be saved"))
        j.key("Escape")
        j.step("refused, the panel closes on the untitled label",
               lambda s: not s.has("will be saved") and not s.has("Temporary Database"))
        j.wait("the title stays untitled", lambda: files_title(j).startswith("Untitled*"), 10)
        if os.path.exists(untitled):
            raise journey.JourneyFailed("a refused rescue still wrote the label")

        if browser:
            print(f"  SKIPPED Help without a browser: {browser} is installed here", flush=True)
        else:
            s = j.peek()
            bar = s.find("AddressBook")
            j.click_text("Help", region=(bar[0], bar[1] - 10, 1280 - bar[0], bar[3] + 20))
            j.step("the Help menu offers the editor's help", lambda s: s.has("Nuvex Editor Help"))
            j.click_text("Nuvex Editor Help")
            j.step("Help says the page cannot be opened, with its address",
                   lambda s: s.has("The page could not be opened") and "redirect" in s.text())
            j.key("Return")
            j.step("the message closes", lambda s: not s.has("could not be opened") and s.has("Insert"))

        j.key("ctrl+q")
        j.step("Quit asks about the untitled label",
               lambda s: s.has("Do you want to save the changes made to the label"))
        j.click_text("Don't Save")
        j.wait("the program ends", lambda: j.editor.poll() is not None, 30)

        # The next start: the chooser lists the label saved with Save As.
        j.start_editor(env=env)
        chooser = j.window("Choose a Layout")
        x, y, w, h = j.geometry(chooser)
        j.step("after a restart the chooser lists Recent", lambda s: s.has("Recent", region=(x, y, w, h)))
        j.key("ctrl+o")
        files_open_dialog(j, "Ctrl+O in the chooser after a restart")
        j.key("ctrl+a")
        j.type(saved)
        j.key("Return")
        j.wait("the chooser closes", lambda: not j.windows("Choose a Layout"), 20)
        files_title_is(j, "names the opened label", lambda t: t.startswith("seams") and "*" not in t)
        j.step("the opened label shows its text", lambda s: "SEAMS" in s.text())
    finally:
        spreadsheet.close()


JOURNEYS = [label_files_and_help]

if __name__ == "__main__":
    sys.exit(journey.run(JOURNEYS))
