#!/usr/bin/env python3
"""A label merged with the user's own CSV files, as a user meets it: the
Database menu's connect sheet, the record grid's headers dragged onto the
label, Print Preview and a print of every record to the printer emulator
(each page decoded back with zbar), the file read as Shift-JIS, UTF-8,
UTF-16 with a byte-order mark and Latin-1, and Save and Quit; then numbered labels, a system print
through a private CUPS queue, and a temporary database made from cells
pasted from a spreadsheet.

    database_journeys.py [BUILD_DIR] [JOURNEY...]
"""
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journey  # noqa: E402
import journeys  # noqa: E402

NS = {
    "nx": "http://nuvex.example/nuvex/2007/ngx/main",
    "barcode": "http://nuvex.example/nuvex/2007/ngx/barcode",
    "text": "http://nuvex.example/nuvex/2007/ngx/text",
    "database": "http://nuvex.example/nuvex/2007/ngx/database",
}

# The user's own address lists: one header row, three records; the names
# go into a QR code, the codes into a text.
DATABASE_JAPANESE = [("山田 太郎", "JP-1001"), ("佐藤 花子", "JP-1002"), ("鈴木 一郎", "JP-1003")]
DATABASE_WESTERN = [("Zoë Ågren", "W-2001"), ("José Peña", "W-2002"), ("Café Crème", "W-2003")]


def database_csv(records):
    return "Name,Code\r\n" + "".join(f"{name},{code}\r\n" for name, code in records)


def database_write_files(folder):
    """{encoding: (path, records)}, the files written where the user keeps them."""
    files = {}
    for name, records, data in (
            ("Shift-JIS", DATABASE_JAPANESE, database_csv(DATABASE_JAPANESE).encode("shift_jis")),
            ("UTF-8", DATABASE_WESTERN, database_csv(DATABASE_WESTERN).encode("utf-8")),
            ("UTF-16", DATABASE_JAPANESE, b"\xff\xfe" + database_csv(DATABASE_JAPANESE).encode("utf-16-le")),
            ("Latin-1", DATABASE_WESTERN, database_csv(DATABASE_WESTERN).encode("latin-1"))):
        path = os.path.join(folder, f"people-{name.lower()}.csv")
        with open(path, "wb") as f:
            f.write(data)
        files[name] = (path, records)
    return files


class DatabasePagesEmulator(journey.PrinterEmulator):
    """The emulator that writes each page it took in as a picture on closing."""

    def __init__(self, build, folder, status=journey.PrinterEmulator.LOADED_62x100):
        self.folder = folder
        os.makedirs(folder, exist_ok=True)
        exe = os.path.join(build, "bin", "printeremu")
        self.process = subprocess.Popen([exe, "--device-id", "MFG:Tavimo;CMD:X;MDL:HV-2120NWB;CLS:PRINTER;",
                                         "--status", status, "--pages", folder],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline().split()
        self.print_port, self.snmp_port = int(line[1]), int(line[3])

    def pages(self):
        """Closes the emulator; the pictures of the pages it printed, in order."""
        out, _ = self.process.communicate(timeout=30)
        if not re.search(r"^pages \d+$", out, re.M):
            raise journey.JourneyFailed(f"the emulator could not decode what it received: {out!r}")
        return sorted(os.path.join(self.folder, f) for f in os.listdir(self.folder) if f.endswith(".pbm"))


class DatabaseCups:
    """A private cupsd for one journey: its own server root in a temporary
    folder, on a free loopback port, with one cups-pdf queue on the system
    printer's PPD of the AirPrint tests (more with add_queue). env() points
    the editor at it."""

    PPD = os.path.join(journey.ROOT, "tests", "app", "Print", "AirPrint", "AirPrintQueue.ppd")

    # No v: two of them side by side read as w.
    TAG_LETTERS = "bcdhkmnstwxz"

    def __init__(self):
        self.daemon = None
        self.root = None
        self.pdf_confs = []
        # Queue names are read back off the screen: spelt in letters the
        # OCR never takes for others (a hex digit 5 after "fixed" reads S),
        # and never one letter twice in a row (the name of a queue spelt
        # "smmmc" was not found on the screen).
        n, self.tag, last = os.getpid(), "", None
        while True:
            letters = [c for c in self.TAG_LETTERS if c != last]
            n, digit = divmod(n, len(letters))
            last = letters[digit]
            self.tag += last
            if not n:
                break
        self.queue = f"nuvex_journey_{self.tag}"

    def start(self):
        """None when the queue is up; else why not."""
        if os.geteuid() != 0:
            return "the cups-pdf backend runs only for a root cupsd"
        for tool in ("/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/lib/cups/backend/cups-pdf"):
            if not os.path.exists(tool):
                return f"{tool} is not installed"
        if not os.access("/etc/cups", os.W_OK):
            return "/etc/cups is not writable for the cups-pdf queue's settings"
        self.root = tempfile.mkdtemp(prefix="nuvex-journey-cupsd-")
        # Filters run as the lp user: they must reach the folders inside.
        os.chmod(self.root, 0o711)
        for sub in ("spool", "tmp", "cache", "state", "out"):
            os.mkdir(os.path.join(self.root, sub))
        os.chmod(os.path.join(self.root, "tmp"), 0o1777)
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            self.port = probe.getsockname()[1]
        with open(os.path.join(self.root, "cupsd.conf"), "w") as f:
            f.write(f"Listen 127.0.0.1:{self.port}\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                    "DefaultPolicy open\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                    "<Policy open>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
        r = self.root
        with open(os.path.join(r, "cups-files.conf"), "w") as f:
            f.write(f"ServerRoot {r}\nRequestRoot {r}/spool\nTempDir {r}/tmp\nCacheDir {r}/cache\n"
                    f"StateDir {r}/state\nErrorLog {r}/error_log\nAccessLog {r}/access_log\n"
                    f"PageLog {r}/page_log\nFileDevice No\n")
        self.daemon = subprocess.Popen(["/usr/sbin/cupsd", "-f", "-c", os.path.join(r, "cupsd.conf"),
                                        "-s", os.path.join(r, "cups-files.conf")],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 10
        while True:
            with socket.socket() as probe:
                if probe.connect_ex(("127.0.0.1", self.port)) == 0:
                    break
            if self.daemon.poll() is not None or time.time() > deadline:
                return "cupsd does not listen"
            time.sleep(0.05)
        return self.add_queue(self.queue, self.PPD)

    def add_queue(self, queue, ppd):
        """Adds a cups-pdf queue on that PPD, writing to out(queue); None when
        it is up, else why not."""
        os.makedirs(self.out(queue), exist_ok=True)
        conf = f"/etc/cups/cups-pdf-{queue}.conf"
        self.pdf_confs.append(conf)
        # The editor's jobs carry no title, and cups-pdf names an untitled
        # job's file by a name that stays the same from job to job: each
        # print would replace the last one's file. Label 1 puts the job's
        # number in front of every name.
        with open(conf, "w") as f:
            f.write(f"Out {self.out(queue)}\nAnonDirName {self.out(queue)}\nLog {self.root}\nLabel 1\n")
        admin = subprocess.run(["/usr/sbin/lpadmin", "-h", self.server(), "-p", queue, "-E",
                                "-v", f"cups-pdf:/{queue}", "-P", ppd], capture_output=True, text=True)
        if admin.returncode != 0:
            return "lpadmin failed: " + admin.stdout + admin.stderr
        return None

    def server(self):
        return f"127.0.0.1:{self.port}"

    def env(self):
        return {"CUPS_SERVER": self.server()}

    def out(self, queue=None):
        return os.path.join(self.root, "out" if queue in (None, self.queue) else f"out-{queue}")

    def pdfs(self, queue=None):
        """The queue's PDF files in the order of their jobs, the last printed last."""
        out = self.out(queue)

        def job(name):
            number = re.match(r"job_(\d+)-", name)
            return (int(number.group(1)) if number else 0, name)

        return sorted((os.path.join(out, f) for f in os.listdir(out) if f.endswith(".pdf")),
                      key=lambda path: job(os.path.basename(path)))

    def close(self):
        if self.daemon and self.daemon.poll() is None:
            self.daemon.terminate()
            try:
                self.daemon.wait(5)
            except subprocess.TimeoutExpired:
                self.daemon.kill()
                self.daemon.wait()
        for conf in self.pdf_confs:
            if os.path.exists(conf):
                os.unlink(conf)
        if self.root:
            shutil.rmtree(self.root, ignore_errors=True)


class DatabaseSpreadsheet:
    """A spreadsheet stand-in holding three rows of cells (Item, Price; Tea,
    Cake): copy() puts them on the clipboard as a spreadsheet's copied
    cells, close() lets them go."""

    def __init__(self, j):
        self.j = j
        self.cells = os.path.join(j.home, "cells.tsv")
        with open(self.cells, "w") as f:
            f.write("Item\tPrice\nTea\t3\nCake\t5\n")
        self.process = None

    def copy(self):
        self.process = subprocess.Popen([os.path.join(self.j.build, "bin", "clipboardowner"), self.cells],
                                        env=self.j.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True)
        if self.process.stdout.readline().strip() != "ready":
            raise journey.JourneyFailed("the spreadsheet stand-in did not take the clipboard")

    def close(self):
        if self.process and self.process.poll() is None:
            self.process.stdin.close()
            self.process.wait(5)


def database_print_from_sheet(j, s, emu, collect=True):
    """Print, right of the open print sheet's Cancel (s its screen): once
    the print has ended, the pictures of the pages the emulator took in
    (with collect False, nothing: the emulator stays open)."""
    cancel = s.find("Cancel", region=(0, s.find("Print Preview")[1] - 10, 1280, 40))
    j.click(cancel[0] + cancel[2] + 60, cancel[1] + cancel[3] / 2)
    j.step("the print ends and the sheet is gone",
           lambda s: not s.has("Print Preview") and not s.has("Printing") and s.has("Insert"), timeout=60)
    if not collect:
        return None
    time.sleep(1.5)
    return emu.pages()


def database_decode(picture):
    """The codes zbar reads off a picture, as text (a mirrored page read too)."""
    for flip in ([], ["-flop"]):
        target = picture
        if flip:
            target = picture[:-4] + "-flop.png"
            subprocess.run(["convert", picture, *flip, target], check=True)
        out = subprocess.run(["zbarimg", "-q", "--raw", target], capture_output=True)
        found = [line for line in out.stdout.decode("utf-8", errors="replace").splitlines() if line]
        if found:
            return found
    return []


def database_label_xml(path):
    """The root of label.xml in a saved package, checked by xmllint."""
    xml = subprocess.run(["unzip", "-p", path, "label.xml"], capture_output=True).stdout
    if not xml:
        raise journey.JourneyFailed(f"{path} holds no label.xml")
    lint = subprocess.run(["xmllint", "--noout", "-"], input=xml, capture_output=True)
    if lint.returncode != 0:
        raise journey.JourneyFailed("label.xml is no well-formed XML: " + lint.stderr.decode(errors="replace")[:300])
    return ET.fromstring(xml)


def database_links(root):
    """(database path, {object kind: (linked field, data shown)})."""
    db = root.find(".//database:database", NS)
    links = {}
    for kind in ("barcode:barcode", "text:text"):
        for element in root.iter(f"{{{NS[kind.split(':')[0]]}}}{kind.split(':')[1]}"):
            expanded = element.find("nx:objectStyle/nx:expanded", NS)
            data = element.find("nx:data", NS)
            links[kind.split(":")[1]] = (expanded.get("dbMergeFieldStyleName") if expanded is not None else None,
                                         data.text if data is not None else None)
    return (db.get("databasePath") if db is not None else None), links


def database_shows(s, text, region=None):
    """A word on the screen holds text (a big text's frame can join its
    first letter to a stroke)."""
    return any(text in w[0] for w in s.words() if not region or journey.inside(w, region))


def database_window(j):
    return j.geometry(j.xdo("getactivewindow").strip())


def database_choose_loaded_medium(j):
    """The chooser's own medium list: the 62 x 100 mm roll the emulator has."""
    s = j.peek()
    printer = journeys.chooser_printer(s)
    j.click(printer[0] + printer[2] + 70, printer[1] + printer[3] / 2)
    j.step("the chooser's settings offer the medium list", lambda s: s.has("Media Size") and s.has("All"))
    j.click_text("All")
    j.step("the medium list opens", lambda s: s.has('2.4" x 3.9"'))
    j.click_text('2.4" x 3.9"')
    j.step("the 62 x 100 mm medium is chosen", lambda s: s.has("Media Size") and s.has('2.4" x 3.9"'))
    j.key("Escape")


def database_insert_qr(j, data):
    """Insert > a QR code by the toolbar's Bar Code menu, with data typed in
    its dialog; the QR code's panel then shows it."""
    x, y, w, h = database_window(j)
    j.click_text("Bar", region=(x + 500, y, 400, 150))
    j.step("the Bar Code menu lists the symbologies", lambda s: s.has("QR Code/Micro QR Code"))
    j.click_text("QR Code/Micro QR Code")
    s = j.step("the QR code dialog asks for the data",
               lambda s: s.has("Remove Character") and s.has("Data") and s.has("Cancel"))
    label = s.find("Data", region=(x, s.find("Remove Character")[1], w, 200))
    j.click(label[0] + 120, label[1] + 90)
    j.type(data)
    cancel = s.find("Cancel", region=(x, label[1], w, h))
    j.click(cancel[0] + cancel[2] + 70, cancel[1] + cancel[3] / 2)
    return j.step("the QR code is on the label and its panel shows the data",
                  lambda s: s.has("Protocol") and s.has(data) and not s.has("Remove Character"))


def database_open_sheet(j, reset_links, by_menu=True):
    """Database > Open, or the toolbar's Database item; with a database
    already linked, its alert first."""
    toolbar = j.peek().find("Calendar")
    if by_menu:
        # The menu bar stands above the toolbar's captions.
        box = j.click_text("Database", region=(0, 0, 1280, toolbar[1] - 30))
        # Its other items stay grey until a database is linked.
        under = (box[0] - 10, box[1] + box[3], 200, 60)
        j.step("the Database menu opens", lambda s: s.has("Open", region=under))
        j.click_text("Open", region=under)
    else:
        j.click_text("Database", region=(0, toolbar[1] - 5, 1280, toolbar[3] + 10))
    if reset_links:
        s = j.step("the alert says the field links go", lambda s: s.has("will be reset") and s.has("OK"))
        box = s.find("will be reset")
        j.click_text("OK", region=(box[0] - 300, box[1], 700, 200))
    j.step("the connect sheet opens", lambda s: s.has("Select Database File") and s.has("Browse"))


def database_connect(j, path, reset_links=False, by_menu=True):
    database_open_sheet(j, reset_links, by_menu)
    # The path field has the focus and may hold the linked file's path.
    j.key("ctrl+a")
    j.type(path)
    s = j.peek()
    cancel = s.find("Cancel", region=(0, s.find("Select Database File")[1], 1280, 300))
    j.click(cancel[0] + cancel[2] + 70, cancel[1] + cancel[3] / 2)


def database_grid_shows(name, records):
    # The first row is selected: its white on blue reads poorly, so the
    # rows below it are read.
    def check(s):
        return (s.has("Drag database header") and s.has(os.path.basename(name)) and
                all(s.has(code) for _, code in records[1:]))
    return check


def database_drag_header(j, field, target):
    s = j.peek()
    grid = s.find("Drag database header")
    header = s.find(field, region=(grid[0], grid[1] + 40, 700, 60))
    if not header:
        raise journey.JourneyFailed(f"the record grid shows no header {field}")
    j.drag((header[0] + header[2] / 2, header[1] + header[3] / 2), target, steps=20)


def database_save_in_place(j, path, why):
    before = os.stat(path).st_mtime_ns
    j.key("ctrl+s")
    j.wait(f"the label is saved again ({why})", lambda: os.stat(path).st_mtime_ns != before, 20)
    j.step(f"the save asked nothing ({why})",
           lambda s: not s.has("Temporary Database") and not s.has("Look in") and s.has("Insert"))


def database_records(j):
    """The user's own CSV files: a Shift-JIS file linked to a QR code and a
    text by dragging the grid's headers, Print Preview of every record and
    a print of all three to the emulator, where each page's QR code reads
    that record's name; Save writes the links. The same lists saved as
    UTF-8, UTF-16 with a byte-order mark and Latin-1 are connected in
    turn, each checked in the grid and in the saved label's data; Quit then
    ends the program with no question about the CSV file."""
    files = database_write_files(j.documents)
    emu = DatabasePagesEmulator(j.build, os.path.join(j.home, "pages"))
    try:
        j.start_editor(env=emu.env())
        journeys.accept_licence(j)
        journeys.connect_emulator_in_chooser(j)
        database_choose_loaded_medium(j)
        journeys.new_label(j)
        x, y, w, h = database_window(j)
        database_insert_qr(j, "PLACEHOLDER")
        # The new code stands at the print area's top left corner.
        qr = (x + 356, y + 189)
        free = (x + 600, y + 360)

        sjis, records = files["Shift-JIS"]
        database_connect(j, sjis)
        j.step("the Shift-JIS file's records fill the grid", database_grid_shows(sjis, records))
        database_drag_header(j, "Name", qr)
        database_drag_header(j, "Code", free)
        canvas = (x + 250, y + 110, 700, 450)
        j.step("the dragged Code header makes a text showing the first record",
               lambda s: database_shows(s, records[0][1][-4:], region=canvas))

        j.key("ctrl+p")
        j.step("the print settings offer all records", lambda s: s.has("All Records") and s.has("Print Preview"),
               timeout=30)
        j.click_text("All Records")
        j.click_text("Print Preview")
        s = j.step("the preview shows the first records", lambda s: s.has("Copies : 1") and
                   database_shows(s, records[0][1][-4:]) and database_shows(s, records[1][1][-4:]) and
                   s.has("OK"), timeout=30)
        copies = s.find("Copies : 1")
        j.move(copies[0] + 150, copies[1] + 200)
        for _ in range(6):
            j.xdo("click", 5)
        s = j.step("the preview scrolls to the last record", lambda s: database_shows(s, records[2][1][-4:]))
        j.click_text("OK", region=(copies[0], copies[1], 500, 500))
        s = j.step("the preview closes on the print settings", lambda s: s.has("Print Preview") and
                   not s.has("Copies : 1"))
        pages = database_print_from_sheet(j, s, emu)
        read = [database_decode(p) for p in pages]
        wanted = [[name] for name, _ in records]
        if read != wanted:
            raise journey.JourneyFailed(f"the printed pages' QR codes read {read}, not {wanted}")
        print(f"  the {len(pages)} printed pages read {read}", flush=True)

        label = os.path.join(j.documents, "people.ngx")
        j.key("ctrl+s")
        j.dialog_step("Save opens the save dialog in the Documents folder", "Look in")
        j.key("ctrl+a")
        j.type(label)
        j.key("Return")
        j.wait("the label is saved", lambda: os.path.isfile(label), 20)
        j.step("the label is saved with no question about the CSV file",
               lambda s: not s.has("Temporary Database") and not s.has("Look in") and s.has("Insert"))
        path, links = database_links(database_label_xml(label))
        if path != sjis or links.get("barcode") != ("Name", records[0][0]) or \
                links.get("text") != ("Code", records[0][1]):
            raise journey.JourneyFailed(f"the saved label links {path} as {links}")

        # The saved label's data is the first record as the editor decoded
        # it: "Zoë Ågren" reads "ZoëĹgren" where Latin-1 is taken for
        # Central European, and "ZoÃ« Ã…gren" where UTF-8 is taken for a
        # code page.
        for encoding in ("UTF-8", "UTF-16", "Latin-1"):
            csv, records = files[encoding]
            database_connect(j, csv, reset_links=True, by_menu=False)
            j.step(f"the {encoding} file's records fill the grid", database_grid_shows(csv, records))
            database_drag_header(j, "Name", qr)
            database_save_in_place(j, label, encoding)
            path, links = database_links(database_label_xml(label))
            if path != csv or links.get("barcode") != ("Name", records[0][0]):
                raise journey.JourneyFailed(f"the label saved with the {encoding} file links {path} as {links}")

        j.key("ctrl+q")
        j.wait("the program ends", lambda: j.editor.poll() is not None, 20)
        j.step("Quit asked nothing about the CSV file and no window is left",
               lambda s: not s.has("Temporary Database") and not j.windows("Nuvex Editor"), alive=False)
        if j.editor.returncode != 0:
            raise journey.JourneyFailed(f"the editor ended with exit {j.editor.returncode}")
    finally:
        emu.close()


def database_print_now(j, what):
    """Print from the toolbar's sheet, its Print button right of Cancel."""
    j.key("ctrl+p")
    s = j.step(f"the print settings open ({what})", lambda s: s.has("Print Preview") and s.has("Copies"),
               timeout=30)
    cancel = s.find("Cancel", region=(0, s.find("Print Preview")[1] - 10, 1280, 40))
    j.click(cancel[0] + cancel[2] + 60, cancel[1] + cancel[3] / 2)
    return s


def database_pdf_codes(j, pdf):
    stem = os.path.join(j.home, "system-page")
    subprocess.run(["pdftoppm", "-r", "300", "-gray", "-singlefile", "-png", pdf, stem], check=True, timeout=60)
    # The tape around the label is white: a quiet zone past the page's edge.
    subprocess.run(["convert", stem + ".png", "-bordercolor", "white", "-border", "40", stem + ".png"], check=True)
    return database_decode(stem + ".png")


def database_numbering_and_import_copy(j):
    """A QR code whose last three digits are numbered, by To Number in its
    data sheet: three labels printed to the emulator read N-001, N-002 and
    N-003. The same label printed through a private CUPS queue: the PDF's
    page reads the next number, N-004. Cells pasted from a spreadsheet
    become a temporary database: Save shows the rescue alert and the
    database save panel, and Cancel leaves the saved label as it was; Quit
    asks again and Cancel keeps the window open."""
    emu = DatabasePagesEmulator(j.build, os.path.join(j.home, "pages"))
    cups = DatabaseCups()
    why_not = cups.start()
    env = emu.env()
    if why_not:
        print(f"  SKIPPED the system print: no private CUPS queue here ({why_not})", flush=True)
    else:
        env.update(cups.env())
    spreadsheet = DatabaseSpreadsheet(j)
    try:
        j.start_editor(env=env)
        journeys.accept_licence(j)
        journeys.connect_emulator_in_chooser(j)
        database_choose_loaded_medium(j)
        journeys.new_label(j)
        x, y, w, h = database_window(j)

        j.click_text("Bar", region=(x + 500, y, 400, 150))
        j.step("the Bar Code menu lists the symbologies", lambda s: s.has("QR Code/Micro QR Code"))
        j.click_text("QR Code/Micro QR Code")
        s = j.step("the QR code dialog asks for the data", lambda s: s.has("Remove Character") and s.has("Cancel"))
        label = s.find("Data", region=(x, s.find("Remove Character")[1], w, 200))
        j.click(label[0] + 120, label[1] + 90)
        j.type("N-001")
        j.key("shift+Left", "shift+Left", "shift+Left")
        s = j.step("the selected digits can be numbered", lambda s: s.has("To Number") and s.has("Count"))
        j.click_text("To Number")
        # The marks around the digits read poorly under the selection; the
        # printed pages tell whether they are numbered.
        s = j.step("To Number is clicked", lambda s: s.has("To Number") and s.has("Count"))
        count = s.find("Count", region=(x, s.find("To Number")[1], w, 80))
        j.click(count[0] + count[2] + 60, count[1] + count[3] / 2)
        j.key("ctrl+a")
        j.type("3")
        j.key("Tab")
        cancel = s.find("Cancel", region=(x, count[1], w, h))
        j.click(cancel[0] + cancel[2] + 70, cancel[1] + cancel[3] / 2)
        j.step("the numbered QR code is on the label", lambda s: s.has("Protocol") and not s.has("Remove Character"))

        s = database_print_now(j, "numbering")
        j.step("the three numbered labels are printed and the sheet is gone",
               lambda s: not s.has("Print Preview") and not s.has("Printing") and s.has("Insert"), timeout=60)
        time.sleep(1.5)
        read = [database_decode(p) for p in emu.pages()]
        wanted = [["N-001"], ["N-002"], ["N-003"]]
        if read != wanted:
            raise journey.JourneyFailed(f"the numbered pages read {read}, not {wanted}")
        print(f"  the numbered pages read {read}", flush=True)

        saved = os.path.join(j.documents, "numbered.ngx")
        j.key("ctrl+s")
        j.dialog_step("Save opens the save dialog", "Look in")
        j.key("ctrl+a")
        j.type(saved)
        j.key("Return")
        j.wait("the label is saved", lambda: os.path.isfile(saved), 20)
        j.step("the numbered label is saved", lambda s: not s.has("Look in") and s.has("Insert"))

        if not why_not:
            s = j.peek()
            popup = s.find("HV-2120NWB(127.0.0.1)", region=(x, y, 260, 200))
            j.click(popup[0] + popup[2] / 2, popup[1] + popup[3] / 2)
            box = j.step("the printer pop-up lists the CUPS queue", lambda s: s.has_name(cups.queue)).find_name(cups.queue)
            j.click(box[0] + box[2] / 2, box[1] + box[3] / 2)
            j.step("the window prints to the CUPS queue", lambda s: s.has_name(cups.queue) and not s.has("IP Address"),
                   timeout=30)
            # A queue of the system prints through the system's print dialog.
            j.key("ctrl+p")
            j.step("the system's print dialog names the queue",
                   lambda s: s.has("Options") and s.has_name(cups.queue) and s.has("Cancel"), timeout=30)
            j.key("Return")
            j.wait("cups-pdf writes the page", lambda: cups.pdfs(), 60)
            j.step("the system print ends", lambda s: not s.has("Print Preview") and s.has("Insert"), timeout=30)
            time.sleep(1)
            codes = database_pdf_codes(j, cups.pdfs()[0])
            # The series goes on where the three printed labels left it.
            if codes != ["N-004"]:
                raise journey.JourneyFailed(f"the system print's page reads {codes}")
            print(f"  the PDF page reads {codes}", flush=True)

        # Saved again, so no autosave of an earlier edit can come between
        # the reading of the file and the Save below.
        database_save_in_place(j, saved, "before the paste")

        # A spreadsheet's copied cells, pasted on the label.
        spreadsheet.copy()
        j.click(x + 600, y + 360)
        j.key("ctrl+v")
        j.step("the pasted cells become the label's temporary database",
               lambda s: database_shows(s, "TempDatabase") and s.has("Tea") and s.has("Cake"))
        with open(saved, "rb") as f:
            before = f.read()
        j.key("ctrl+s")
        j.step("Save shows the rescue alert", lambda s: s.has("Temporary Database exists in workspace"))
        j.key("Return")
        j.step("the database save panel opens", lambda s: s.has("Database file (*.csv) will be saved"))
        j.key("Escape")
        j.step("Cancel closes the panel", lambda s: not s.has("will be saved") and database_shows(s, "TempDatabase"))
        time.sleep(1)
        with open(saved, "rb") as f:
            if f.read() != before:
                raise journey.JourneyFailed("Save wrote the label although the rescue was cancelled")

        j.key("ctrl+q")
        j.step("Quit shows the rescue alert", lambda s: s.has("Temporary Database exists in workspace"))
        j.key("Return")
        j.step("the database save panel opens for Quit", lambda s: s.has("Database file (*.csv) will be saved"))
        j.key("Escape")
        time.sleep(1.5)
        j.step("Cancel keeps the window open", lambda s: j.editor.poll() is None and
               database_shows(s, "TempDatabase") and not s.has("will be saved"))
    finally:
        spreadsheet.close()
        cups.close()
        emu.close()


def database_dark(s, box):
    """The darkest grey of a word's box: a caption in the standard text
    colour is near black, a greyed one light."""
    return min(min(c) for row in s.pixels(box) for c in row)


def database_browse_folder_and_text_numbering(j):
    """Browse in the connect sheet starts where the user last chose a file,
    after the editor was quit and started again. Then To Number on a digit
    of a text being edited: the digit stays chosen and To Number and Count
    stay usable."""
    lists = os.path.join(j.documents, "lists")
    os.makedirs(lists)
    csv = os.path.join(lists, "fruitlist.csv")
    with open(csv, "w", encoding="utf-8") as f:
        f.write(database_csv(DATABASE_WESTERN))

    def browse(what, check):
        database_open_sheet(j, reset_links=False)
        s = j.peek()
        sheet = s.find("Select Database File")
        j.click_text("Browse", region=(0, sheet[1], 1280, 300))
        return j.step(what, check)

    j.start_editor()
    journeys.accept_licence(j)
    j.window("Choose a Layout")
    journeys.new_label(j)
    browse("Browse opens in the Documents folder",
           lambda s: s.has("Look in") and s.has("lists") and not s.has("fruitlist.csv"))
    j.type(csv)
    j.key("Return")
    j.step("the chosen file is in the sheet", lambda s: not s.has("Look in") and s.has("Select Database File"))
    j.key("Escape")
    j.step("the sheet closes", lambda s: not s.has("Select Database File"))
    j.key("ctrl+q")
    j.wait("the editor ends", lambda: j.editor.poll() is not None, 20)

    j.start_editor(log_name="editor-again.log")
    j.window("Choose a Layout")
    journeys.new_label(j)
    browse("after a restart Browse opens in the folder last chosen",
           lambda s: s.has("Look in") and s.has("fruitlist.csv"))
    j.key("Escape")
    j.step("the file dialog closes", lambda s: not s.has("Look in") and s.has("Select Database File"))
    j.key("Escape")
    j.step("the sheet closes again", lambda s: not s.has("Select Database File"))

    journeys.insert_text_by_keys(j)
    j.type("No 7")
    j.key("shift+Left")
    # The numbering switch and its count lie at the sidebar's foot: the
    # wheel over its scroll bar brings them up, touching no control.
    j.step("the text tab shows its numbering switch", lambda s: s.has("To Number"))
    j.move(1231, 600)
    for _ in range(10):
        j.xdo("click", 5)
    s = j.step("the typed digit is chosen and can be numbered",
               lambda s: s.has("To Number") and s.has("Count") and database_dark(s, s.find("Count")) < 90)
    j.click_text("To Number")
    time.sleep(1)
    j.step("To Number and Count stay usable with the digit still chosen",
           lambda s: s.has("To Number") and s.has("Count") and database_dark(s, s.find("Count")) < 90 and
           database_dark(s, s.find("To Number")) < 90, timeout=8)


JOURNEYS = [database_records, database_numbering_and_import_copy, database_browse_folder_and_text_numbering]

if __name__ == "__main__":
    sys.exit(journey.run(JOURNEYS))
