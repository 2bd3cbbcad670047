"""The editor as a user meets it: the real NuvexEditor on its own X server
(Xvfb) with a window manager (openbox), driven only by X input (xdotool's
XTest), read back only from what a user has: the screen (screenshots taken
by tests/support/screengrab, read with tesseract where words matter), the
files it saves and the pages a printer receives.

Each journey starts from empty settings (a fresh HOME and XDG folders) and
leaves one screenshot per step in NUVEX_SCREENSHOT_DIR/journeys/<journey>/
(default: screenshots/journeys/<journey>/ at the top of the source tree).

A journey is a function taking a Journey; run(journeys) is the program's
main. Steps are checked before the next one starts: Journey.step(name, check)
waits until check() holds, takes the step's screenshot, and fails the journey
with the step's name when the wait runs out.
"""
import contextlib
import csv
import hashlib
import io
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback
import zlib

import ocr
from ocr import one_thread as _one_thread

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
SKIP = 77  # ctest's SKIP_RETURN_CODE for these programs


class JourneyFailed(Exception):
    pass


def tool_missing():
    """The first program the journeys need that is not installed, if any."""
    for tool in ("Xvfb", "openbox", "xdotool", "convert", "tesseract"):
        if not shutil.which(tool):
            return tool
    return None


# The words read off each screen, by the screenshot's bytes: a step that
# polls an unchanged screen reads it once.
_WORDS_READ = {}
# What one journey spent reading the screen and taking screenshots.
STATS = {"reads": 0, "read_seconds": 0.0, "grabs": 0, "grab_seconds": 0.0}


class Screen:
    """A screenshot: its PNG file and, on demand, the words on it."""

    def __init__(self, path, env):
        self.path = path
        self.env = env
        self._words = None
        self._key = None

    def words(self):
        """[(text, left, top, width, height)] as tesseract reads them."""
        if self._words is None:
            key = self._file_key()
            self._words = _WORDS_READ.get(key)
        if self._words is None:
            started = time.monotonic()
            self._words = self._read()
            _WORDS_READ[key] = self._words
            STATS["reads"] += 1
            STATS["read_seconds"] += time.monotonic() - started
        return self._words

    def words_in(self, box):
        """The words of one part (x, y, w, h) of the screen, read on their
        own: a short line in small type is read far better without the rest
        of the screen around it."""
        box = tuple(max(0, int(v)) for v in box)
        started = time.monotonic()
        words = self._read(box)
        STATS["reads"] += 1
        STATS["read_seconds"] += time.monotonic() - started
        return words

    def _file_key(self):
        """The screenshot's digest, the key of what is read of it."""
        if self._key is None:
            with open(self.path, "rb") as f:
                self._key = hashlib.sha1(f.read()).hexdigest()
        return self._key

    def words_near(self, region):
        """The words for a look confined to region (x, y, w, h): the whole
        screen's where it is read already, else those of the region and a
        margin around it, read on their own. A reading costs as the area
        read, and many a step looks at one part of the screen alone; the
        margin keeps a word at the region's edge whole, so that inside()
        takes or leaves it as on the whole screen. A large region is read
        with the whole screen."""
        if region is None or self._words is not None:
            return self.words()
        size = _picture_size(self.path)
        x, y, w, h = (int(v) for v in region)
        x0, y0 = max(0, x - _AROUND), max(0, y - _AROUND)
        x1, y1 = x + w + _AROUND, y + h + _AROUND
        if size:
            x1, y1 = min(x1, size[0]), min(y1, size[1])
        if not size or x0 >= x1 or y0 >= y1 or (x1 - x0) * (y1 - y0) > size[0] * size[1] // 3:
            return self.words()
        box = (x0, y0, x1 - x0, y1 - y0)
        key = (self._file_key(), box)
        if key not in _WORDS_READ:
            _WORDS_READ[key] = self.words_in(box)
        return _WORDS_READ[key]

    def _read(self, box=None):
        # Twice the size reads the small widget text far better.
        x, y = box[:2] if box else (0, 0)
        words = []
        for row in csv.DictReader(io.StringIO(ocr.read_tsv(self.path, box, self.env)), delimiter="\t",
                                  quoting=csv.QUOTE_NONE):
            text = (row.get("text") or "").strip()
            if text and row.get("conf") not in (None, "-1"):
                words.append((text, x + int(row["left"]) // 2, y + int(row["top"]) // 2, int(row["width"]) // 2,
                              int(row["height"]) // 2))
        return words

    def find_date(self):
        """The word of a date written year/month/day, or None. A date next to
        a time (the timestamp pop-over's buttons) is read again in its row
        alone when the whole screen's reading garbles it, found by the time
        or by its year."""
        date = re.compile(r"^\d{4}/\d{2}/\d{2}$")
        found = next((w for w in self.words() if date.match(w[0])), None)
        if found:
            return found
        for t in (w for w in self.words() if re.match(r"^\d{1,2}:\d{2}$", w[0])):
            row = (t[1] - 260, t[2] - 8, 260 + t[3] + 8, t[4] + 16)
            found = next((w for w in self.words_in(row) if date.match(w[0])), None)
            if found:
                return found
        # The time garbled too: the row of a word that reads as a year.
        for t in (w for w in self.words() if re.match(r"^\d{4}\W?$", w[0])):
            row = (t[1] - 8, t[2] - 8, 260, t[4] + 16)
            found = next((w for w in self.words_in(row) if date.match(w[0])), None)
            if found:
                return found
        return None

    def text(self):
        return " ".join(w[0] for w in self.words())

    def find(self, phrase, region=None, alone=False):
        """The box (x, y, w, h) of the words of `phrase` in reading order, or None.
        Case and trailing punctuation do not count. With alone, the region
        is read on its own first (words_near): for a look that expects the
        phrase there (a click's target), that reading is all it costs."""
        if not (alone and region):
            return self._find(phrase, region, self.words())
        found = self._find(phrase, region, self.words_near(region))
        if found is None and self._words is None:
            # A part read alone is thresholded on its own, and now and then
            # loses a word the whole screen's reading has (a default button's
            # label): what it does not find is looked for on the whole screen.
            found = self._find(phrase, region, self.words())
        return found

    @staticmethod
    def _find(phrase, region, read):
        wanted = [norm(p) for p in phrase.split()]
        words = [w for w in read if not region or inside(w, region)]
        for i in range(len(words) - len(wanted) + 1):
            run = words[i:i + len(wanted)]
            if all(norm(w[0]) == want for w, want in zip(run, wanted)):
                x0 = min(w[1] for w in run)
                y0 = min(w[2] for w in run)
                x1 = max(w[1] + w[3] for w in run)
                y1 = max(w[2] + w[4] for w in run)
                return (x0, y0, x1 - x0, y1 - y0)
        return None

    def has(self, phrase, region=None, alone=False):
        return self.find(phrase, region, alone) is not None

    def find_name(self, name, region=None):
        """The box of a one-word name made up for the journey (a queue's):
        the OCR reads such words a letter wrong now and then (5 as S, t as
        x, mv as mvy), so one letter may differ, come in or go where the
        name is long enough that no other word on the screen comes that
        close."""
        want = norm(name)
        for w in self.words():
            got = norm(w[0])
            if (not region or inside(w, region)) and (got == want or (len(want) >= 8 and one_edit(got, want))):
                return w[1:]
        return None

    def has_name(self, name, region=None):
        return self.find_name(name, region) is not None

    def rgb(self, box):
        """The part (x, y, w, h) of the screenshot as 8-bit RGB bytes, row
        after row, as convert -crop ... rgb:- gives them: clipped to the
        screen, and empty for a part wholly outside it."""
        return rgb_crop(self.path, box, self.env)

    def pixels(self, box):
        """The (r, g, b) rows of the part (x, y, w, h) of the screenshot."""
        x, y, w, h = (int(v) for v in box)
        raw = self.rgb(box)
        w = _clipped_width(self.path, x, w) or w
        return [[tuple(raw[(r * w + c) * 3:(r * w + c) * 3 + 3]) for c in range(w)] for r in range(len(raw) // (3 * w))]

    def pixel(self, x, y):
        """(r, g, b) of one point of the screenshot, 0 to 255 each."""
        raw = self.rgb((x, y, 1, 1))
        return tuple(raw[:3]) if len(raw) >= 3 else (0, 0, 0)


# How far around a region its words are read (a word's height and more).
_AROUND = 24


def _picture_size(path):
    """(width, height) from a PNG's header, or None."""
    with contextlib.suppress(OSError), open(path, "rb") as f:
        head = f.read(24)
        if head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR":
            return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")
    return None


# The decoded screenshots, by path and the file's identity: the polls of a
# step read one picture at several places.
_DECODED = {}


def _screengrab_png(path):
    """(width, height, rgb) of a PNG as screengrab writes it (8-bit RGB, not
    interlaced, no row filters), decoded here; None for any other PNG, which
    convert reads instead. A look at a few pixels started a convert that
    decoded the whole screenshot, at every poll."""
    try:
        st = os.stat(path)
    except OSError:
        return None
    key = (path, st.st_mtime_ns, st.st_size, st.st_ino)
    if _DECODED.get("key") == key:
        return _DECODED["picture"]
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    at, idat, head = 8, [], None
    while at + 8 <= len(data):
        length = int.from_bytes(data[at:at + 4], "big")
        kind = data[at + 4:at + 8]
        body = data[at + 8:at + 8 + length]
        if len(body) != length:
            return None
        if kind == b"IHDR":
            head = body
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        at += 12 + length
    # Width, height, 8 bits, colour type 2 (RGB), deflate, filter method 0,
    # not interlaced.
    if not head or len(head) != 13 or head[8:13] != b"\x08\x02\x00\x00\x00":
        return None
    w, h = int.from_bytes(head[0:4], "big"), int.from_bytes(head[4:8], "big")
    try:
        raw = zlib.decompress(b"".join(idat))
    except zlib.error:
        return None
    line = 1 + 3 * w
    if len(raw) != line * h or any(raw[r * line] for r in range(h)):
        return None
    picture = (w, h, raw)
    _DECODED.update(key=key, picture=picture)
    return picture


def _clipped_width(path, x, w):
    picture = _screengrab_png(path)
    if picture is None:
        return None
    x0 = max(0, int(x))
    return max(0, min(picture[0], int(x) + int(w)) - x0)


def rgb_crop(path, box, env):
    """The part (x, y, w, h) of the picture at path as 8-bit RGB rows, as
    convert -crop WxH+X+Y +repage -depth 8 rgb:- writes it."""
    x, y, w, h = (int(v) for v in box)
    picture = _screengrab_png(path)
    if picture is None:
        return subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "rgb:-"],
                              capture_output=True, env=_one_thread(env), check=True).stdout
    pw, ph, raw = picture
    x0, y0, x1, y1 = max(0, x), max(0, y), min(pw, x + w), min(ph, y + h)
    if x0 >= x1 or y0 >= y1:
        return b""
    line = 1 + 3 * pw
    return b"".join(raw[r * line + 1 + 3 * x0:r * line + 1 + 3 * x1] for r in range(y0, y1))


def one_edit(a, b):
    """Whether a becomes b by changing, adding or dropping one letter."""
    if len(a) == len(b):
        return sum(x != y for x, y in zip(a, b)) == 1
    short, long = sorted((a, b), key=len)
    if len(long) - len(short) != 1:
        return False
    i = next((k for k, (x, y) in enumerate(zip(short, long)) if x != y), len(short))
    return short[i:] == long[i + 1:]


def norm(word):
    return re.sub(r"[\W_]+$", "", re.sub(r"^[\W_]+", "", word.lower().replace("…", "")))


def inside(word, region):
    x, y, w, h = region
    return x <= word[1] and y <= word[2] and word[1] + word[3] <= x + w and word[2] + word[4] <= y + h


class Journey:
    def __init__(self, name, build):
        self.name = name
        self.build = build
        self.editor_path = os.path.join(build, "bin", "NuvexEditor")
        shots = os.environ.get("NUVEX_SCREENSHOT_DIR") or os.path.join(ROOT, "screenshots")
        self.shots = os.path.join(shots, "journeys", name)
        shutil.rmtree(self.shots, ignore_errors=True)
        os.makedirs(self.shots)
        self.home = tempfile.mkdtemp(prefix=f"nuvex-journey-{name}-")
        self.documents = os.path.join(self.home, "Documents")
        os.makedirs(self.documents)
        self.count = 0
        self.processes = []
        self.editor = None
        self.env = dict(os.environ)
        for key in list(self.env):
            if key.startswith(("XDG_", "QT_", "NUVEX_SDK_")) or key in ("DISPLAY", "WAYLAND_DISPLAY"):
                del self.env[key]
        self.env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_RUNTIME_DIR": os.path.join(self.home, "run"),
            # A temporary folder of the journey's own: what the editor leaves
            # there is the journey's to see, and its start's clean-up of
            # leftovers never meets another program's folders.
            "TMPDIR": os.path.join(self.home, "tmp"),
            "LANG": "en_US.UTF-8",
            "LC_ALL": "en_US.UTF-8",
            "QT_QPA_PLATFORM": "xcb",
            "QT_ACCESSIBILITY": "0",
            "NO_AT_BRIDGE": "1",
        })
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)
        os.makedirs(self.env["TMPDIR"], mode=0o700)
        with open(os.path.join(self.home, ".config-user-dirs"), "w"):
            pass
        os.makedirs(self.env["XDG_CONFIG_HOME"])
        with open(os.path.join(self.env["XDG_CONFIG_HOME"], "user-dirs.dirs"), "w") as f:
            f.write('XDG_DOCUMENTS_DIR="$HOME/Documents"\n')

    # ---- the X server and the window manager
    def start_display(self, width=1280, height=1024):
        read, write = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24",
                                 "-nolisten", "tcp", "-noreset"], pass_fds=[write],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        self.processes.append(xvfb)
        number = b""
        deadline = time.time() + 20
        while not number.endswith(b"\n") and time.time() < deadline:
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        if not number.strip():
            raise JourneyFailed("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number.decode().strip()
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(wm)
        self.wait("the window manager runs", lambda: self.xdo_ok("search", "--class", "openbox") or
                  wm.poll() is None and time.sleep(0.5) is None, 5)

    def start_editor(self, *args, env=None, log_name="editor.log"):
        e = dict(self.env)
        e.update(env or {})
        log = open(os.path.join(self.home, log_name), "ab")
        self.editor = subprocess.Popen([self.editor_path, *args], env=e, cwd=self.home,
                                       stdout=log, stderr=subprocess.STDOUT)
        self.processes.append(self.editor)
        return self.editor

    def editor_log(self, log_name="editor.log"):
        with contextlib.suppress(OSError), open(os.path.join(self.home, log_name), errors="replace") as f:
            return f.read()
        return ""

    def close(self):
        for p in reversed(self.processes):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        shutil.rmtree(self.home, ignore_errors=True)

    # ---- input through XTest
    def xdo(self, *args):
        out = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True, env=self.env,
                             timeout=30)
        return out.stdout

    def xdo_ok(self, *args):
        return subprocess.run(["xdotool", *map(str, args)], capture_output=True, env=self.env,
                              timeout=30).returncode == 0

    def key(self, *keys):
        for k in keys:
            self.xdo("key", "--clearmodifiers", k)
            time.sleep(0.15)

    def type(self, text):
        self.xdo("type", "--delay", "40", text)
        time.sleep(0.2)

    def move(self, x, y):
        self.xdo("mousemove", int(x), int(y))
        time.sleep(0.1)

    def click(self, x, y, button=1, double=False):
        self.move(x, y)
        self.xdo("click", *(["--repeat", "2", "--delay", "80"] if double else []), button)
        time.sleep(0.3)

    def drag(self, start, end, steps=12):
        self.move(*start)
        self.xdo("mousedown", 1)
        for i in range(1, steps + 1):
            self.move(start[0] + (end[0] - start[0]) * i / steps, start[1] + (end[1] - start[1]) * i / steps)
        self.xdo("mouseup", 1)
        time.sleep(0.3)

    def search(self, *criteria):
        """The ids of the windows that xdotool's search finds. The search
        walks the whole window tree; a window that goes away on the way (a
        dialog the editor is closing) ends xdotool with an X error before it
        prints anything, which tells nothing of the windows, so the search is
        made again. Nothing found is an empty list."""
        for _ in range(50):
            out = subprocess.run(["xdotool", "search", *map(str, criteria)], capture_output=True, text=True,
                                 env=self.env, timeout=30)
            if "X Error" not in out.stderr:
                return out.stdout.split()
            time.sleep(0.05)
        raise JourneyFailed(f"xdotool search {' '.join(map(str, criteria))} fails again and again: "
                            f"{out.stderr.strip().splitlines()[0]}")

    def windows(self, name):
        return self.search("--onlyvisible", "--name", name)

    def geometry(self, window):
        found = self._geometry(window)
        if found is None:
            raise JourneyFailed(f"window {window} has no geometry (it is gone)")
        return found

    def _geometry(self, window):
        """(x, y, width, height), or None for a window that is gone."""
        out = self.xdo("getwindowgeometry", "--shell", window) if window else ""
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        if not all(k in values for k in ("X", "Y", "WIDTH", "HEIGHT")):
            return None
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def active_geometry(self, timeout=10.0):
        """The geometry of the active window; while a closing alert or sheet
        is still named the active window but already gone, the next one's."""
        deadline = time.time() + timeout
        while (found := self._geometry(self.xdo("getactivewindow").strip())) is None:
            if time.time() > deadline:
                raise JourneyFailed("no active window to read the geometry of")
            time.sleep(0.2)
        return found

    def title(self, window):
        """The window's title as the window manager shows it."""
        return self.xdo("getwindowname", window).strip()

    def screen_size(self):
        return tuple(int(v) for v in self.xdo("getdisplaygeometry").split())

    def _window_info(self, window):
        out = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True, env=self.env).stdout
        return {k.strip(): v.strip() for k, v in (line.split(":", 1) for line in out.splitlines() if ":" in line)}

    def describe(self, window):
        """One line telling a window as the X server and the window manager
        hold it: id, title, class, type, map state, geometry, override
        redirect, the window it stands for and its states."""
        info = self._window_info(window)
        props = subprocess.run(["xprop", "-id", window, "WM_CLASS", "_NET_WM_WINDOW_TYPE", "WM_TRANSIENT_FOR",
                                "_NET_WM_STATE"], capture_output=True, text=True, env=self.env).stdout
        value = {}
        for line in props.splitlines():
            name, _, rest = line.partition("=") if "=" in line else line.partition(":")
            value[name.split("(")[0].strip()] = rest.strip()
        geometry = (f"{info.get('Width', '?')}x{info.get('Height', '?')}+{info.get('Absolute upper-left X', '?')}"
                    f"+{info.get('Absolute upper-left Y', '?')}")
        return (f"{window} '{self.title(window)}' class {value.get('WM_CLASS', '?')} "
                f"type {value.get('_NET_WM_WINDOW_TYPE', '?')} {info.get('Map State', '?')} {geometry} "
                f"override-redirect {info.get('Override Redirect State', '?')} "
                f"transient-for {value.get('WM_TRANSIENT_FOR', '-')} state {value.get('_NET_WM_STATE', '-')}")

    def frame(self, window):
        """(x, y, w, h) of the window with the frame the window manager put
        around it (its title bar above, its borders beside and below), as
        the X server places it."""
        info = self._window_info(window)
        ax, ay = int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"])
        rx, ry = int(info["Relative upper-left X"]), int(info["Relative upper-left Y"])
        w, h = int(info["Width"]), int(info["Height"])
        return ax - rx, ay - ry, w + 2 * rx, h + ry + rx

    def outside_screen(self, window):
        """How far the window with its frame reaches past the screen's edges:
        (left, top, right, bottom), all 0 for a window wholly on the screen."""
        x, y, w, h = self.frame(window)
        sw, sh = self.screen_size()
        return (max(0, -x), max(0, -y), max(0, x + w - sw), max(0, y + h - sh))

    def managed(self, window):
        """False for a window that the window manager does not frame (a
        pop-up, a menu, a tool tip): it has no title bar to read."""
        return self._window_info(window).get("Override Redirect State") == "no"

    def move_over(self, window, first):
        """Moves the window over the first one, where the screen positions
        of the journeys hold, and brings it to the front."""
        x, y, _, _ = self.geometry(first)

        def placed():
            if self.geometry(window)[:2] != (x, y):
                # The move places the frame, the geometry tells the inside:
                # one more move makes up the difference. Under load the
                # window manager may place a new window after the first
                # move, so the pair is made again until the window stays.
                self.xdo("windowmove", "--sync", window, x, y)
                gx, gy, _, _ = self.geometry(window)
                self.xdo("windowmove", "--sync", window, 2 * x - gx, 2 * y - gy)
            if self.xdo("getactivewindow").strip() != window:
                self.activate(window)
            return self.geometry(window)[:2] == (x, y) and self.xdo("getactivewindow").strip() == window

        self.wait("the new window stands where the first does", placed, 20)

    def front(self):
        """(window id, (x, y, w, h)) of the active window, or (None, None).
        Its place is the X server's: xdotool's geometry of a framed window
        stands a title bar too low."""
        window = self.xdo("getactivewindow").strip()
        info = self._window_info(window) if window else {}
        try:
            return window, tuple(int(info[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y",
                                                         "Width", "Height"))
        except (KeyError, ValueError):
            return None, None

    def in_front(self, s, *phrases):
        """Whether the active window (a dialog) shows every phrase on the
        screenshot s, read in that window alone: a dialog's words cost a
        fraction of the whole screen's. The window's id, or None."""
        window, box = self.front()
        return window if box and all(s.has(p, region=box, alone=True) for p in phrases) else None

    def dialog_step(self, name, phrase, timeout=20.0):
        """step() until the active window shows phrase; its id."""
        shown = []
        self.step(name, lambda s: (shown.append(self.in_front(s, phrase)) or shown[-1]), timeout)
        return shown[-1]

    def viewable(self, window):
        """Whether the window is on the screen (mapped, and not gone)."""
        return self._window_info(window).get("Map State") == "IsViewable"

    def closed_step(self, name, window, timeout=20.0):
        """step() until the window (a dialog_step's) has left the screen."""
        self.step(name, lambda s: not self.viewable(window), timeout)

    def activate(self, window):
        self.xdo("windowactivate", "--sync", window)
        time.sleep(0.3)

    # ---- reading the screen
    def screen(self, label=None):
        self.count += 1
        slug = re.sub(r"[^A-Za-z0-9]+", "-", label or "screen").strip("-").lower()
        path = os.path.join(self.shots, f"{self.count:02d}-{slug}.png")
        self.grab(path)
        return Screen(path, self.env)

    def grab(self, path):
        # The screen with its pop-up menus, as ImageMagick's import would
        # read it at a fraction of the cost; equal screens give equal files.
        started = time.monotonic()
        tool = os.path.join(self.build, "bin", "screengrab")
        if not os.path.exists(tool):
            raise JourneyFailed(f"{tool} is not built (target screengrab)")
        out = subprocess.run([tool, path], env=self.env, timeout=60, capture_output=True, text=True)
        if out.returncode != 0:
            raise JourneyFailed(f"no screenshot: {out.stderr.strip() or f'exit {out.returncode}'}")
        STATS["grabs"] += 1
        STATS["grab_seconds"] += time.monotonic() - started

    def peek(self):
        """A screenshot for a check, kept only when it is the step's last."""
        path = os.path.join(self.home, "peek.png")
        self.grab(path)
        return Screen(path, self.env)

    def wait(self, what, condition, timeout=20.0, interval=0.4):
        deadline = time.time() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.time() > deadline:
                raise JourneyFailed(f"timed out: {what}")
            time.sleep(interval)

    def step(self, name, check=None, timeout=20.0, alive=True, lost=None, again=None):
        """Waits until check(screen) holds on a fresh screenshot, keeps that
        screenshot as the step's and returns it. Where the move before the
        step can be lost (a click on a list that closes without taking it),
        lost(screen) tells the screen that shows so: that screenshot is kept,
        again() makes the move once more and the wait goes on."""
        print(f"  step {self.count + 1}: {name}", flush=True)
        if alive and self.editor and self.editor.poll() is not None and check is not None:
            raise JourneyFailed(f"{name}: the editor ended (exit {self.editor.returncode})")
        result = None
        last = None
        deadline = time.time() + timeout
        while True:
            last = self.peek()
            result = check(last) if check else True
            if result:
                break
            if lost and lost(last):
                kept = self.keep(last, name + "-lost")
                print(f"    the move was lost (screenshot {kept}); made again", flush=True)
                lost = None
                again()
                deadline = time.time() + timeout
                continue
            if alive and self.editor and self.editor.poll() is not None:
                self.keep(last, name)
                raise JourneyFailed(f"{name}: the editor ended (exit {self.editor.returncode})")
            if time.time() > deadline:
                kept = self.keep(last, name + "-failed")
                raise JourneyFailed(f"{name}: not seen within {timeout:.0f} s (screenshot {kept})")
            time.sleep(0.5)
        self.keep(last, name)
        return last

    def keep(self, screen, name):
        self.count += 1
        slug = re.sub(r"[^A-Za-z0-9]+", "-", name).strip("-").lower()
        path = os.path.join(self.shots, f"{self.count:02d}-{slug}.png")
        shutil.copyfile(screen.path, path)
        return path

    # ---- the user's moves made of the above
    def click_text(self, phrase, region=None, timeout=15.0, offset=(0, 0), double=False):
        """Clicks the middle of the words `phrase` once they are on the screen."""
        box = self.wait(f"'{phrase}' on the screen", lambda: self.peek().find(phrase, region, alone=True), timeout)
        self.click(box[0] + box[2] / 2 + offset[0], box[1] + box[3] / 2 + offset[1], double=double)
        return box

    def window(self, name, timeout=20.0):
        """The id of the visible window whose title matches `name`."""
        found = self.wait(f"a window '{name}'", lambda: self.windows(name), timeout)
        return found[-1]

    def no_window(self, name, timeout=20.0):
        self.wait(f"no window '{name}'", lambda: not self.windows(name), timeout)

    def save_new(self, path, timeout=20.0, keys="ctrl+s"):
        """Ctrl+S (or keys) on a label not saved yet: the path typed in the
        save dialog. The dialog's window id (for closed_step)."""
        self.key(keys)
        dialog = self.dialog_step("Save opens the save dialog" if keys == "ctrl+s" else f"{keys} opens the save dialog",
                         "Look in")
        self.key("ctrl+a")
        self.type(path)
        self.key("Return")
        self.wait("the label is saved", lambda: os.path.isfile(path), timeout)
        return dialog


# The title a window without one of its own gets: the program's name alone.
BARE_TITLE = "Nuvex Editor"

# Where the label's top left corner stands on the screen (at every scale:
# the canvas keeps the same margin), and how far from there the comparison
# looks for it.
RENDER_AT = (345, 306)
RENDER_RANGE = 16
# A grey spot of the canvas beside the label: a click there selects nothing.
EMPTY_SPOT = (600, 760)
# The canvas's scroll view on the screen (x, y, w, h), inside its edges.
CANVAS_VIEW = (290, 250, 650, 590)
# The toolbar's scale pop-up.
SCALE_POPUP = (118, 191)
# The height of its horizontal scroll bar with the address book's panel
# open below the canvas.
CANVAS_HSCROLL_Y = 663


def render_matches(j, package, name, expected=True, zoom=150, at=None, view=None, right=None, search=None):
    """The canvas, with nothing selected, against the engine's picture of
    the saved package: ngxrender draws it at the canvas's zoom (percent),
    then finds it on the grab near at (the label's top left corner, by
    default where it stands at the opening zoom). With a view (x, y, w, h;
    CANVAS_VIEW for a label longer than the canvas), only the part of the
    label inside it is compared; right (x, y) then places the label by its
    top right corner instead (a canvas scrolled to the label's end), and
    search widens the look around the corner. With expected False, the
    picture must not be found (another label's)."""
    at = at or RENDER_AT
    tool = os.path.join(j.build, "bin", "ngxrender")
    if not os.path.exists(tool):
        raise JourneyFailed(f"{tool} is not built (target ngxrender)")
    picture = os.path.join(j.home, f"render-{name}.png")
    scale = 96 * zoom / 100 / 720
    out = subprocess.run([tool, "render", package, str(scale), picture], capture_output=True, text=True)
    if out.returncode != 0:
        raise JourneyFailed(f"{name}: ngxrender could not draw the saved label: {out.stderr.strip()}")
    if right:
        at = (right[0] - int(out.stdout.split()[0]), right[1])
    grab = os.path.join(j.home, f"grab-{name}.png")
    last = None
    deadline = time.time() + 5
    while True:
        j.grab(grab)
        clip = ["64"] + [str(v) for v in view] if view else []
        cmp = subprocess.run([tool, "compare", picture, grab, str(at[0]), str(at[1]),
                              str(search or RENDER_RANGE)] + clip, capture_output=True, text=True)
        last = (cmp.stdout + cmp.stderr).strip()
        if cmp.returncode == (0 if expected else 1):
            return last
        if cmp.returncode == 2 or time.time() > deadline:
            break
        time.sleep(0.4)
    kept = j.keep(Screen(grab, j.env), name + "-render-differs")
    if not expected:
        raise JourneyFailed(f"{name}: the canvas passes for another label's picture ({last})")
    raise JourneyFailed(f"{name}: the canvas is not the engine's picture of the saved label ({last}; "
                       f"screenshot {kept}, render {picture})")


class PrinterEmulator:
    """The printer emulator program on 127.0.0.1 (ephemeral ports)."""

    # 62 x 100 mm die-cut labels loaded in the model below.
    LOADED_62x100 = "0x34,0x44,62,0x0B,100"

    def __init__(self, build, device_id="MFG:Tavimo;CMD:X;MDL:HV-2120NWB;CLS:PRINTER;", status=LOADED_62x100):
        exe = os.path.join(build, "bin", "printeremu")
        self.process = subprocess.Popen([exe, "--device-id", device_id, "--status", status], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline().split()
        self.print_port, self.snmp_port = int(line[1]), int(line[3])

    def env(self):
        return {"NUVEX_SDK_TCP_PORT": str(self.print_port), "NUVEX_SDK_SNMP_PORT": str(self.snmp_port)}

    def close(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()


def run(journeys, argv=None):
    """Runs the journeys named on the command line (all without names):
    BUILD_DIR [NAME...]. Exit 0 when all pass, 1 when one fails, 77 when no
    X server can be started here."""
    argv = list(sys.argv[1:] if argv is None else argv)
    if argv == ["--list"]:
        # The build registers each journey as a test of its own.
        print("\n".join(j.__name__ for j in journeys))
        return 0
    build = os.path.realpath(argv.pop(0) if argv else os.path.join(ROOT, "build"))
    ocr.use_build(build)
    missing = tool_missing()
    if missing:
        print(f"SKIPPED: the journeys need {missing} (scripts/install-deps installs it)")
        return SKIP
    chosen = [j for j in journeys if not argv or j.__name__ in argv]
    failed = 0
    for journey in chosen:
        name = journey.__name__
        print(f"journey {name}", flush=True)
        started = time.monotonic()
        STATS.update(reads=0, read_seconds=0.0, grabs=0, grab_seconds=0.0)
        j = Journey(name, build)
        try:
            try:
                j.start_display()
            except JourneyFailed as e:
                print(f"SKIPPED: no X server could be started ({e})")
                return SKIP
            journey(j)
            print(f"journey {name}: passed", flush=True)
        except Exception as e:  # noqa: BLE001 - every fault fails the journey, with its story
            failed += 1
            print(f"journey {name}: FAILED: {e}", flush=True)
            if not isinstance(e, JourneyFailed):
                traceback.print_exc()
            log = j.editor_log()
            if log:
                print("  editor output (last lines):\n    " + "\n    ".join(log.splitlines()[-30:]))
        finally:
            j.close()
            # Where the journey's time went, to see which of them to make cheaper.
            print(f"journey {name}: {time.monotonic() - started:.0f} s; read {STATS['reads']} screens in "
                  f"{STATS['read_seconds']:.0f} s; took {STATS['grabs']} screenshots in "
                  f"{STATS['grab_seconds']:.0f} s", flush=True)
    print(f"{len(chosen) - failed} passed, {failed} failed")
    return 1 if failed else 0
