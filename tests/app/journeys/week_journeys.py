#!/usr/bin/env python3
"""The editor after a week of use: the paths a user who knows it well takes
by the keyboard, which the first hour's journeys leave.

    week_journeys.py [BUILD_DIR] [JOURNEY...]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import journeys  # noqa: E402


def close_saves_a_name_without_suffix(j):
    """A new label closed with Ctrl+W asks to save; Save (Return) opens the
    save dialog, and a name typed there without ".ngx" is saved as that
    name with the suffix, as Save As does, not refused as a file the editor
    cannot write. After a restart the label opened from another label's
    window comes in front of it."""
    j.start_editor()
    journeys.accept_licence(j)
    journeys.new_label(j)
    journeys.insert_text_by_keys(j)
    j.type("Week one")
    j.step("the text is typed", lambda s: s.has("Week one"))
    j.key("ctrl+w")
    j.step("closing asks to save the label", lambda s: s.has("Don't Save"))
    j.key("Return")
    j.dialog_step("Save opens the save dialog", "Look in")
    target = os.path.join(j.documents, "week")
    j.key("ctrl+a")
    j.type(target)
    j.key("Return")
    j.wait("the last window closes and the program ends", lambda: j.editor.poll() is not None, 30)
    if not os.path.isfile(target + ".ngx"):
        raise journey.JourneyFailed(f"no {target}.ngx after Save with the name typed without its suffix "
                                    f"(in Documents: {sorted(os.listdir(j.documents))})")
    journeys.holds_a_text(target + ".ngx")

    # After a restart, a label opened with Ctrl+O from another label's
    # window comes in front and takes the keys.
    j.start_editor()
    j.window("Choose a Layout")
    journeys.new_label(j)
    j.key("ctrl+o")
    j.dialog_step("Ctrl+O opens the open dialog", "Look in")
    j.key("ctrl+a")
    j.type(target + ".ngx")
    j.key("Return")
    j.window("week")

    def week_in_front():
        active = j.xdo("getactivewindow").strip()
        return active and j.title(active).startswith("week")

    j.wait("the opened label's window is the active one", week_in_front, 10)
    j.step("it shows the saved text in front", lambda s: s.has("Week one"))


JOURNEYS = [close_saves_a_name_without_suffix]

if __name__ == "__main__":
    sys.exit(journey.run(JOURNEYS))
