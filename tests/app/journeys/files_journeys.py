#!/usr/bin/env python3
"""Label files as a user meets them: opening from the layout chooser, the
window title's mark of unsaved changes, Save As and the chooser's Recent
after a restart, a pasted spreadsheet's temporary database at Save As,
Help on a desktop that cannot open the help page, File > Revert To after a
close saved the label in place, two editors on one label, a label left
unwritten when nothing changed, and the last saved version kept through a
close that saved in place and the restarts around it.

    files_journeys.py [BUILD_DIR] [JOURNEY...]
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import database_journeys  # noqa: E402
import inserts_journeys  # noqa: E402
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
    j.dialog_step(f"Save As opens the save dialog ({what})", "Look in")


def files_open_dialog(j, how):
    j.step(f"{how} opens the Open dialog", lambda s: s.has("Look in") and s.has("File name"))


def files_label_xml(path):
    """The label XML of a saved label file, as bytes."""
    return subprocess.run(["unzip", "-p", path, "label.xml"], capture_output=True).stdout


def files_read(path):
    with open(path, "rb") as f:
        return f.read()


def files_label_text(s):
    """The words on the label, read on their own: the label's texts in big
    type stand close together there."""
    x, y, w, h = journey.CANVAS_VIEW
    return " ".join(w[0] for w in s.words_in((x, y, w, 200)))


def files_clear_label(j):
    """Every object of the label in front selected and deleted, so that the
    texts added next stand apart on it and read well."""
    j.click(*journey.EMPTY_SPOT)
    j.key("ctrl+a")
    j.key("Delete")
    j.step("the label is empty", lambda s: not files_label_text(s).strip("|_ "))


def files_add_text(j, word):
    """A new text on the label of the window in front, typed in; the title
    then marks the change."""
    journeys.edit_label(j, word)
    j.type(word)
    j.key("Escape")
    files_title_is(j, f"marks the text {word}", lambda t: "*" in t)


def files_button(j, s, title):
    """Clicks a button of the question on the screen: the word on the row of
    its Cancel button (the question's own text may hold the word too)."""
    cancel = s.find("Cancel")
    box = s.find(title, region=(0, cancel[1] - 12, 1280, cancel[3] + 24))
    if not box:
        raise journey.JourneyFailed(f"the question has no button {title}")
    j.click(box[0] + box[2] / 2, box[1] + box[3] / 2)


def files_revert_to(j, version):
    """File > Revert To > `version` of the window in front, and the revert
    asked for and accepted."""
    x, y, w, h = j.geometry(j.xdo("getactivewindow").strip())
    j.click_text("File", region=(x - 20, y - 40, 300, 120))
    j.step("the File menu offers Revert To", lambda s: s.has("Revert To") and s.has("Save As"))
    revert = j.click_text("Revert To")
    # The submenu beside it, read on its own: the label's big type next to
    # it throws the reading of the whole screen, and of a wide part of it.
    x, y = revert[0] + revert[2], revert[1]
    word = version.split()[1]  # Saved, Opened

    def item(s):
        for beside in ((x + 80, y - 15, 200, 60), (x + 80, y - 15, 160, 60), (x, y - 30, 420, 100)):
            found = next((w for w in s.words_in(beside) if journey.norm(w[0]) == word.lower()), None)
            if found:
                return found
        return None

    def enabled(s):
        # Its caption dark: a greyed item does nothing when clicked.
        found = item(s)
        if not found:
            return None
        darkest = min(sum(p) / 765 for row in s.pixels(found[1:]) for p in row)
        return found if darkest < 0.3 else None

    s = j.step(f"Revert To offers the {version}, enabled", enabled)
    box = enabled(s)
    j.click(box[1] + box[3] / 2, box[2] + box[4] / 2)
    when = "opened" if "Opened" in version else "saved"
    s = j.step(f"the revert to the label as last {when} is asked first",
               lambda s: s.has(f"as it was last {when}") and s.has("cannot be undone") and s.has("Cancel"))
    files_button(j, s, "Revert")
    j.step("the question closes", lambda s: not s.has("cannot be undone"))


def files_saved_in_place(j, saved, word, keys, title):
    """Adds the text `word` to the label `saved` in the editor's only
    window, ends the editor by `keys`, which saves the label in place, and
    starts it again on the label, whose window is titled `title`."""
    before = files_read(saved)
    files_add_text(j, word)
    j.key(keys)
    j.wait(f"{keys} saves the label in place and the editor ends", lambda: j.editor.poll() is not None, 30)
    if files_read(saved) == before:
        raise journey.JourneyFailed(f"ending the editor by {keys} with the changed label did not save it in place")
    j.start_editor(saved)
    files_title_is(j, "names the label opened again", lambda t: t.startswith(title) and "*" not in t)


def files_versions_and_two_editors(j, saved):
    """The label `saved`, open without changes in the editor's only window:
    changed and saved in place by Ctrl+W, then opened again, File > Revert
    To > Last Opened Version gives the file back byte for byte; saved with
    Ctrl+S, changed and closed, Last Saved Version gives back what Ctrl+S
    wrote. Then two editors on it (files_two_editors)."""
    as_opened = files_read(saved)
    files_clear_label(j)
    files_saved_in_place(j, saved, "SCRATCH", "ctrl+w", "seams")
    j.step("the label opened again shows the text saved by closing", lambda s: "SCRATCH" in files_label_text(s))
    files_revert_to(j, "Last Opened Version")
    j.step("reverted, the label shows SEAMS again, no SCRATCH",
           lambda s: "SCRATCH" not in files_label_text(s) and "SEAM" in files_label_text(s))
    files_title_is(j, "shows the reverted label without a mark", lambda t: t.startswith("seams") and "*" not in t)
    if files_read(saved) != as_opened:
        raise journey.JourneyFailed("the file reverted to the last opened version is not the file as opened")

    files_clear_label(j)
    files_add_text(j, "KEPT")
    j.key("ctrl+s")
    files_title_is(j, "loses the mark on Ctrl+S", lambda t: t.startswith("seams") and "*" not in t)
    as_saved = files_read(saved)
    files_add_text(j, "LOST")
    j.key("ctrl+w")
    j.wait("Ctrl+W saves the label again and the editor ends", lambda: j.editor.poll() is not None, 30)
    j.start_editor(saved)
    j.step("opened again, the label shows the text saved by closing",
           lambda s: "LOST" in files_label_text(s) and "KEPT" in files_label_text(s))
    files_revert_to(j, "Last Saved Version")
    j.step("reverted, the label shows KEPT and no LOST",
           lambda s: "KEPT" in files_label_text(s) and "LOST" not in files_label_text(s))
    if files_read(saved) != as_saved:
        raise journey.JourneyFailed("the file reverted to the last saved version is not the file Ctrl+S wrote")

    files_two_editors(j, saved)


def files_two_editors(j, saved):
    """Two editors on the label `saved`, the first showing it unchanged in
    front: the second's save shows in the first, which had no changes; the
    second's close over a file the first changed meanwhile asks first, and
    Revert there keeps the file as the first wrote it. Then
    files_nothing_rewritten."""
    first = j.editor
    a = j.xdo("getactivewindow").strip()
    second = j.start_editor(saved, log_name="second.log")

    def second_window():
        active = j.xdo("getactivewindow").strip()
        return active if active != a and j.title(active).startswith("seams") else None

    b = j.wait("the second editor's window comes to the front", second_window, 30)
    j.move_over(b, a)
    j.step("the second editor shows the label", lambda s: "KEPT" in files_label_text(s))
    files_add_text(j, "BEE")
    j.key("ctrl+s")
    j.wait("the second editor saves BEE", lambda: b"BEE" in files_label_xml(saved), 20)
    j.activate(a)
    j.step("the first editor, unchanged, shows the second's BEE", lambda s: "BEE" in files_label_text(s))
    files_title_is(j, "of the first editor has no mark", lambda t: t.startswith("seams") and "*" not in t)
    files_add_text(j, "AYE")
    j.activate(b)
    files_add_text(j, "CEE")
    j.activate(a)
    j.key("ctrl+s")
    j.wait("the first editor saves AYE beside BEE", lambda: b"AYE" in files_label_xml(saved), 20)
    j.activate(b)
    j.key("ctrl+w")
    s = j.step("closing the second editor's label asks about the file changed meanwhile",
               lambda s: s.has("has been changed by another program") and s.has("Save Anyway"))
    files_button(j, s, "Revert")
    j.wait("the second editor ends", lambda: second.poll() is not None, 30)
    xml = files_label_xml(saved)
    if b"AYE" not in xml or b"BEE" not in xml or b"CEE" in xml:
        raise journey.JourneyFailed("the second editor's close wrote over the first's save")

    j.editor = first
    j.activate(a)
    j.step("the first editor's label shows AYE and BEE",
           lambda s: "AYE" in files_label_text(s) and "BEE" in files_label_text(s))
    files_nothing_rewritten(j, saved)


def files_nothing_rewritten(j, saved):
    """The label `saved`, unchanged in the only window of the editor: the
    address-book dialog opened and closed, a database linked and unlinked
    again, and the window closed, leave the file unwritten."""
    first = j.editor
    csv = os.path.join(j.documents, "fruit.csv")
    with open(csv, "w") as f:
        f.write(database_journeys.database_csv([("Banana", "B-1"), ("Apple", "A-2"), ("Pear", "P-3")]))
    os.utime(saved, (1000000000, 1000000000))
    inserts_journeys.inserts_toolbar_button(j, "AddressBook")
    j.step("the address-book dialog opens", lambda s: s.has("Select a People and Attributes to Insert"))
    j.key("Escape")
    j.step("the address-book dialog closes", lambda s: not s.has("Select a People and Attributes to Insert"))
    database_journeys.database_connect(j, csv)
    j.step("the database is linked", lambda s: s.has("Drag database header") and s.has("A-2"))
    toolbar = j.peek().find("Calendar")
    box = j.click_text("Database", region=(0, 0, 1280, toolbar[1] - 30))
    j.step("the Database menu offers Close", lambda s: s.has("Close", region=(box[0] - 10, box[1] + box[3], 260, 300)))
    j.click_text("Close", region=(box[0] - 10, box[1] + box[3], 260, 300))
    s = j.step("unlinking says the field links go", lambda s: s.has("will be reset") and s.has("OK"))
    box = s.find("will be reset")
    j.click_text("OK", region=(box[0] - 300, box[1], 700, 200))
    j.step("the database is unlinked", lambda s: not s.has("A-2") and s.has("Drag and drop a database file here"))
    files_title_is(j, "has no mark with nothing changed", lambda t: t.startswith("seams") and "*" not in t)
    j.key("ctrl+w")
    j.wait("the first editor ends", lambda: first.poll() is not None, 30)
    if os.stat(saved).st_mtime != 1000000000:
        raise journey.JourneyFailed("closing the unchanged label wrote it")


def label_files_and_help(j):
    """At the first start the chooser opens a file by Ctrl+O and by its File
    > Open; a file that is no label is named in an alert that Return closes.
    A new label's title marks each change (a text added, the text
    moved) and loses the mark when it is saved; Save As names it. A second,
    untitled label with pasted spreadsheet cells asks for its temporary
    database before its file is written, and a refusal writes nothing. Help
    on a desktop without a browser says the page cannot be opened. After a
    restart the chooser lists the saved label under Recent and Ctrl+O opens
    it; then the versions of the label and two editors on it
    (files_versions_and_two_editors)."""
    env = {"BROWSER": "", "DEFAULT_BROWSER": ""}
    browser = next((b for b in BROWSERS if shutil.which(b)), None)
    saved = os.path.join(j.documents, "seams.ngx")
    untitled = os.path.join(j.documents, "pasted.ngx")
    with open(os.path.join(j.documents, "broken.ngx"), "wb") as f:
        f.write(b"PK\x03\x04 a label cut short")
    spreadsheet = database_journeys.DatabaseSpreadsheet(j)
    try:
        j.start_editor(env=env)
        journeys.accept_licence(j)
        j.window("Choose a Layout")
        j.step("the layout chooser opens with a menu bar", lambda s: s.has("Choose a Layout") and s.has("File"))
        j.key("ctrl+o")
        files_open_dialog(j, "Ctrl+O in the chooser")
        # A file that is no label: the alert names it and takes Return.
        j.type("broken.ngx")
        j.key("Return")
        j.step("a broken label file is named in an alert",
               lambda s: s.has("could not be opened") and "broken.ngx" in s.text() and not s.has("Look in"))
        j.key("Return")
        j.step("Return closes the alert", lambda s: not s.has("could not be opened") and s.has("Choose a Layout"))
        j.key("ctrl+o")
        files_open_dialog(j, "Ctrl+O in the chooser again")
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
        files_versions_and_two_editors(j, saved)
    finally:
        spreadsheet.close()


def files_saved_version_after_restarts(j):
    """A new label saved with Ctrl+S, the editor quit; started again on the
    label, a text added and the editor quit, which saves the label in place;
    started once more, File > Revert To > Last Saved Version is there to
    choose and gives back the file Ctrl+S wrote, byte for byte."""
    saved = os.path.join(j.documents, "kept.ngx")
    j.start_editor()
    journeys.accept_licence(j)
    journeys.new_label(j)
    files_add_text(j, "KEPT")
    j.save_new(saved)
    files_title_is(j, "names the saved label without a mark", lambda t: t.startswith("kept") and "*" not in t)
    as_saved = files_read(saved)
    j.key("ctrl+q")
    j.wait("Quit ends the editor without a question", lambda: j.editor.poll() is not None, 30)

    j.start_editor(saved)
    files_title_is(j, "names the label opened after a restart", lambda t: t.startswith("kept") and "*" not in t)
    j.step("the label opened after a restart shows KEPT", lambda s: "KEPT" in files_label_text(s))
    files_saved_in_place(j, saved, "NEW", "ctrl+q", "kept")
    # Zoomed out, the texts side by side stay inside the view.
    j.key("ctrl+minus")
    j.step("the label shows the text saved by quitting",
           lambda s: "NEW" in files_label_text(s) and "KEPT" in files_label_text(s))
    files_revert_to(j, "Last Saved Version")
    j.step("reverted, the label shows KEPT and no NEW",
           lambda s: "KEPT" in files_label_text(s) and "NEW" not in files_label_text(s))
    files_title_is(j, "shows the reverted label without a mark", lambda t: t.startswith("kept") and "*" not in t)
    if files_read(saved) != as_saved:
        raise journey.JourneyFailed("the file reverted to the last saved version is not the file Ctrl+S wrote")
    j.key("ctrl+q")
    j.wait("the editor ends", lambda: j.editor.poll() is not None, 30)


JOURNEYS = [label_files_and_help, files_saved_version_after_restarts]

if __name__ == "__main__":
    sys.exit(journey.run(JOURNEYS))
