// The editor as a user meets it, in one run: the first start with empty
// folders, a label built with the toolbar, the menus, an input method and the
// mouse, saved, undone and redone, closed and reopened, printed on the printer
// emulator, and printed through the system print dialog onto a private CUPS
// queue. Only events and the dialogs' own buttons change anything; the
// document and the engine are only read.
#include "../AppTestSupport.h"
#include "../Print/AirPrint/AirPrintCupsServer.h"
#include "../Print/AirPrint/AirPrintPdfCheck.h"
#include "../Printer/EmulatorSupport.h"
#include "About/EULAViewController.h"
#include "AppDelegate.h"
#include "BarcodeTestImage.h"
#include "Database/Grid/DatabaseTableHeaderView.h"
#include "Database/Link/TVDatabaseViewController.h"
#include "Document/DocumentController.h"
#include "Document/NGXDocument.h"
#include "LayoutTemplate/LayoutCollectionViewItem.h"
#include "LayoutTemplate/TVLayoutWindowController.h"
#include "MainWindow/MainWindowController.h"
#include "NGXView.h"
#include "NotificationCenter.h"
#include "PageCompare.h"
#include "PrintSheets.h"
#include "Print/ImageTurns.h"
#include "Print/Images/NGXDocument+PrintImage.h"
#include "Printer/AirPrintPrinterManager.h"
#include "Printer/ConnectManuallyViewController.h"
#include "Printer/PrintViewController.h"
#include "RasterDecoder.h"
#include "common/PaperBuilder.h"
#include "common/PrinterSpecBuilder.h"

#include "NCWMedia.h"
#include "NCWNgx.h"
#include "NCWObjectManager.h"
#include "NCWPaper.h"
#include "NCWPrinter.h"
#include "NCWSheet.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWRect.h"
#include "Object/NCWText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDrag>
#include <QDropEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include <cstdio>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTimer>
#include <QTransform>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using printer_test::waitUntil;

// Qt marks a menu title's shortcut letter with an ampersand, so "&File" has to become "File"
// before it can be compared with the titles the steps use. The title is taken by value because
// remove() changes the string in place.
QString plain(QString title) {
    return title.remove(u'&');
}

// Looks at the widget's own actions and not into submenus, which is why choose() walks down level
// by level. The whole title has to match, including the single "…" character, and null comes back
// when nothing does.
QAction* actionTitled(const QWidget* menu, const QString& title) {
    for (QAction* a : menu->actions())
        if (plain(a->text()) == title) return a;
    return nullptr;
}

// Points at an open menu's item and clicks it. A menu takes a click only
// once the pointer has moved over it, so that the press which opened it
// chooses nothing.
bool clickItem(QMenu* menu, QAction* item) {
    // The rectangle is in the menu's own coordinates, which the QTest calls below also take. A
    // hidden menu or an item without a place gives false, so that callers fail there instead of
    // clicking a point that means nothing.
    const QRect geometry = menu->actionGeometry(item);
    if (!menu->isVisible() || geometry.isEmpty()) return false;
    const QPoint at = geometry.center();
    // Nine moves, from 8 px left of the centre to the centre itself, so the pointer ends exactly
    // where the click falls.
    for (int dx = -8; dx <= 0; ++dx) QTest::mouseMove(menu, at + QPoint(dx, 0));
    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
    return true;
}

// The first visible window or sheet of the kind.
template <class T>
T* shown() {
    // Sheets and dialogs are top-level widgets too, so one search serves both. The order of that
    // list is not fixed, so a caller should expect a single visible window of the kind.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
    return nullptr;
}

// Polls shown() until it finds a window. On a timeout the result is null, so callers assert on the
// pointer and the outcome of waitUntil() itself can be dropped.
template <class T>
T* waitShown(int milliseconds = 10000) {
    T* found = nullptr;
    waitUntil([&] { return (found = shown<T>()) != nullptr; }, milliseconds);
    return found;
}

// The two parts of a saved package, canonical (xmllint --c14n).
std::optional<QStringList> canonicalParts(const QString& package) {
    // Canonical XML removes differences that mean nothing, such as the order of attributes, so two
    // saves can be compared as plain text. The byte 0x1e put after each part cannot occur in XML
    // 1.0, so splitting on it cannot cut a part in two.
    const auto out =
        runPython(QStringLiteral("import subprocess, sys, zipfile\n"
                                 "z = zipfile.ZipFile(sys.argv[1])\n"
                                 "for part in ('label.xml', 'prop.xml'):\n"
                                 "    c = subprocess.run(['xmllint', '--c14n', '-'], input=z.read(part),\n"
                                 "                       capture_output=True, check=True).stdout\n"
                                 "    sys.stdout.write(c.decode() + '\\n\\x1e\\n')\n"),
                  {package});
    if (!out) return std::nullopt;
    QStringList parts = out->split(QStringLiteral("\n\x1e\n"));
    // The script writes a separator after the last part as well: two parts split into three
    // pieces, the third of them empty. Once that is dropped, index 0 is label.xml and index 1 is
    // prop.xml, which callers rely on.
    parts.removeLast();
    if (parts.size() != 2) return std::nullopt;
    return parts;
}

// The page a printer would print from a saved label, read through the engine
// alone: its print image, turned as the print path turns it, on white.
QImage printImageOf(const QString& package, int64_t* dpi = nullptr) {
    // An engine object of its own reads the file, so the picture shows what was saved and not what
    // the open editor holds. On failure the image is null and dpi is left as it was, so callers
    // test the image first.
    NCWNgx ngx;
    if (ngx.open(package.toStdString()) != NCWError::NoError) return {};
    const auto raster = ngx.getPrintingImage(1);
    if (!raster) return {};
    QImage image = imageOfRaster(*raster);
    if (isPrintImageTurned(ngx.sheet().paper())) image = rotateImage(image, 90);
    if (dpi) *dpi = ngx.getCurrentPrinterDpi();
    // RGB32 has no transparency: dots the print image leaves clear become white paper here instead
    // of an undefined grey in a later comparison. The painter is a temporary that ends with its
    // statement, so the image is finished before it is returned.
    QImage white(image.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    QPainter(&white).drawImage(0, 0, image);
    return white;
}

// QImage pads each row to a multiple of four bytes, so the rows are copied one at a time. At a
// width of 5 a row takes 8 bytes in memory and 5 of them are copied.
pagecompare::Gray grayOf(const QImage& image) {
    const QImage g = image.convertToFormat(QImage::Format_Grayscale8);
    pagecompare::Gray out{g.width(), g.height(), {}};
    for (int y = 0; y < g.height(); ++y)
        out.pixels.insert(out.pixels.end(), g.constScanLine(y), g.constScanLine(y) + g.width());
    return out;
}

// Turns decoded printer dots into a picture the barcode reader can take: BLACK becomes 0 and any
// other value stays white at 255. The margin gives the code its quiet zone: a page of 100 x 50
// dots with a margin of 20 becomes 140 x 90, and its first dot lands at index 20 * 140 + 20 =
// 2820.
nuvex::testing::GreyImage greyOf(const rasterdecode::Page& page, int quiet = 20) {
    nuvex::testing::GreyImage g;
    g.width = page.width + 2 * quiet;
    g.height = page.height() + 2 * quiet;
    g.pixels.assign(size_t(g.width) * size_t(g.height), 255);
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.at(x, y) == rasterdecode::BLACK)
                g.pixels[size_t(y + quiet) * size_t(g.width) + size_t(x + quiet)] = 0;
    return g;
}

// The page across: a landscape job comes out turned a quarter, and the
// decoder's own search of turned and repeated rows fails an assertion of its
// own on these pages, so it reads the turned-back ink without trying harder.
nuvex::testing::GreyImage transposed(const nuvex::testing::GreyImage& g) {
    // Swaps rows and columns, so the new width is the old height. In a picture 3 wide and 2 high,
    // the pixel at x 2, y 0 moves from index 2 to index 2 * 2 + 0 = 4. This mirrors as well as
    // turns, which a linear barcode survives because it can be read from either end.
    nuvex::testing::GreyImage t{g.height, g.width, std::vector<uint8_t>(g.pixels.size())};
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            t.pixels[size_t(x) * size_t(t.width) + size_t(y)] =
                g.pixels[size_t(y) * size_t(g.width) + size_t(x)];
    return t;
}

// What of the page holds ink, with a quiet zone around.
nuvex::testing::GreyImage inked(const nuvex::testing::GreyImage& g, int quiet = 20) {
    // The bounds start inside out, so the first dark pixel sets all four, and right still at -1
    // means that no ink was found.
    int left = g.width, right = -1, top = g.height, bottom = -1;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.pixels[size_t(y) * size_t(g.width) + size_t(x)] < 128) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    // A blank page has no bounds to crop to and is returned as it came. Otherwise ink in columns
    // 30 to 49 and rows 10 to 14 gives, with a margin of 20, a picture of 60 x 45.
    if (right < 0) return g;
    nuvex::testing::GreyImage out{right - left + 1 + 2 * quiet, bottom - top + 1 + 2 * quiet, {}};
    out.pixels.assign(size_t(out.width) * size_t(out.height), 255);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            out.pixels[size_t(y - top + quiet) * size_t(out.width) + size_t(x - left + quiet)] =
                g.pixels[size_t(y) * size_t(g.width) + size_t(x)];
    return out;
}

// Holds what the steps hand on to each other: the open window, the printer in use and the labels
// saved in the home folder. Each step starts from the state the one before it left, for instance
// b.ngx, which is written by saveUndoRedo(), reopened by closeAndReopen() and compared in
// printOnTheEmulator(). The steps therefore can't be reordered or run alone.
class EditorPath : public printer_test::EmulatorTest {
public:
    void SetUp() override {
        EmulatorTest::SetUp();
        // The SDK's clock runs a thousand times fast here, so the fixture's
        // probe budget is a few real milliseconds, which a loaded machine
        // overruns. The emulator answers as soon as it can: the path waits
        // for that answer (up to 20 real seconds) instead.
        QSISettings::update([](QSISettings& s) { s.staticProbeTimeout = 20000.0; });
        ASSERT_TRUE(home.isValid());
        // A user who never ran the editor: settings, data and caches in
        // folders of the run's own.
        for (const char* v :
             {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            // The old value is kept before it is replaced, for TearDown() to put back. The new
            // folder is named after the variable in lower case, so XDG_CONFIG_HOME points to
            // "xdg_config_home" in the run's home folder.
            saved.emplace_back(v, qgetenv(v));
            const QString path = home.filePath(QString::fromLatin1(v).toLower());
            QDir().mkpath(path);
            qputenv(v, path.toUtf8());
        }
        home.holdStore(QStringLiteral("config/Nuvex/prefs.ini"));
        // File dialogs open in the working folder, where the labels go.
        workingFolder = QDir::currentPath();
        QDir::setCurrent(home.path());
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
        // The steps reach into file and print dialogs by their Qt children, such as "fileNameEdit"
        // and the button box. A platform's own dialog has no such widgets to find.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        // Hands out a pointer to a member of this fixture, so TearDown() has to take it back with
        // a null before the fixture is destroyed. The printing steps then check that the list is
        // still empty.
        acceptance::catchPrintAlerts(&alerts);
        TVAPPrinterManager::setPrintSystem(nullptr);
        // libcups keeps its server per thread: the private server is there
        // before any of the editor's threads asks for printers.
        const QString whyNot = cups.start(QStringLiteral(NUVEX_AIRPRINT_PPD));
        // A fatal failure here skips the test body, but GoogleTest still runs TearDown(). The
        // delegate has not been created at that point, hence the null check there.
        ASSERT_TRUE(whyNot.isEmpty()) << "no private cupsd: " << whyNot.toStdString();
        // Created last, so that the application already finds its folders, settings and print
        // server in place.
        delegate = std::make_unique<AppDelegate>();
    }
    void TearDown() override {
        // A step that failed halfway can leave a dialog open over its window, so dialogs are
        // dismissed before the windows they belong to are deleted.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
        TVLayoutWindowController::closeAll();
        // Deleting a null pointer does nothing, so this also holds when no licence window is left.
        delete EULAViewController::launchWindowController.data();
        // Loops over a copy of the list, so that a window leaving the delegate's list as it is
        // deleted cannot upset the iteration.
        if (delegate)
            for (MainWindowController* w : std::vector<MainWindowController*>(delegate->windows())) delete w;
        // Objects given to deleteLater() wait for an event loop that no longer runs here. They are
        // deleted now, while the delegate they may refer to still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delegate.reset();
        // The shared controller outlives this fixture, so a document left in it would still be
        // there for the next test in the process.
        for (NGXDocument* d : DocumentController::shared().documents())
            DocumentController::shared().removeDocument(*d);
        acceptance::catchPrintAlerts(nullptr);
        cups.stop();
        for (const auto& [name, value] : saved) qputenv(name, value);
        QDir::setCurrent(workingFolder);
        EmulatorTest::TearDown();
    }

    // ---- what a user does
    void shot(QWidget* w, const char* name) {
        // Pending layout and paint events are handled first, so the picture shows the finished
        // window. The numbers in the names keep the pictures in the order of the run.
        QApplication::processEvents();
        keepScreenshot(w->grab().toImage(), QString::fromLatin1(name));
    }
    // A click on the bar's title, then the keyboard down the menus.
    void choose(const QStringList& path) {
        // The first title is looked up in the menu bar and each later one in the menu the previous
        // click opened. A failed assertion returns from this method and not from its caller, so
        // callers test HasFatalFailure() before they go on.
        QMenuBar* bar = window->menuBar();
        QAction* top = actionTitled(bar, path.front());
        ASSERT_TRUE(top && top->menu()) << path.front().toStdString();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
        QMenu* menu = top->menu();
        for (qsizetype i = 1; i < path.size(); ++i) {
            // A menu may need a moment to open, and clickItem() refuses one that is hidden.
            // Looking the item up after this wait also finds entries that are filled in as the
            // menu opens.
            ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); })) << path[i - 1].toStdString();
            QAction* item = actionTitled(menu, path[i]);
            QStringList titles;
            for (QAction* a : menu->actions()) titles << plain(a->text());
            ASSERT_TRUE(item) << path[i].toStdString() << " not in " << titles.join(u'|').toStdString();
            ASSERT_TRUE(item->isEnabled()) << path[i].toStdString();
            ASSERT_TRUE(clickItem(menu, item)) << path[i].toStdString();
            // Another title follows, so this item has to carry a submenu, and the click has just
            // asked for it. For Insert, Bar Code, CODE128 the first round moves on to the submenu
            // of "Bar Code", and the second clicks "CODE128" and needs no menu below it.
            if (i + 1 < path.size()) {
                menu = item->menu();
                ASSERT_TRUE(menu) << path[i].toStdString();
            }
        }
        QApplication::processEvents();
    }
    // A pop-up button runs its menu in a loop of its own: the choice is made
    // from inside it, once the item is there.
    void choosePopUp(QPushButton* button, const QString& title) {
        // The click at the end does not return while the menu's own loop runs, so the timer that
        // makes the choice has to be started before it. The variables the timer's function uses
        // are locals of this method, which stays on the stack throughout.
        bool chose = false;
        QStringList seen;
        QTimer poll;
        QElapsedTimer clock;
        clock.start();
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* menu = button->menu();
            // The timer may fire before the menu is up, so such a tick does nothing and the next
            // one looks again.
            if (!menu || !menu->isVisible()) return;
            QAction* item = actionTitled(menu, title);
            // An item that is missing or disabled is awaited for up to 10 seconds, because
            // printers can enter the list after it opens. Past that time the code falls through
            // and gives up with chose still false.
            if (item && item->isEnabled())
                chose = clickItem(menu, item);
            else if (clock.elapsed() < 10000)
                return;
            poll.stop();
            for (QAction* a : menu->actions()) seen << plain(a->text());
            // Without a choice the menu would stay open and the click that opened it would not
            // return. Closing it ends the inner loop, and the assertion below can then list the
            // titles that were there.
            if (!chose) menu->close();
        });
        poll.start(20);
        QTest::mouseClick(button, Qt::LeftButton);
        // Also covers a click that returned without a menu opening, where the timer would still be
        // running.
        poll.stop();
        ASSERT_TRUE(chose) << title.toStdString() << " in " << seen.join(u'|').toStdString();
        QApplication::processEvents();
    }
    // Waits for the file and for the document's new name, since either may come first and later
    // steps need both. The existence test tells something because each step saves under a name not
    // used before.
    void saveAs(const QString& path) {
        choose({QStringLiteral("File"), QStringLiteral("Save As…")});
        if (HasFatalFailure()) return;
        fileDialog(path);
        ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(path) && document()->fileURL() == path; }))
            << path.toStdString();
    }
    // Types the path into the name field, one key at a time with the
    // completion list that opens put away, and accepts with the dialog's own
    // Open or Save button.
    void fileDialog(const QString& path) {
        // The dialog may be deleted as it closes. The guarded pointer then becomes null, and the
        // last wait takes a deleted dialog as well as a hidden one for closed.
        QPointer<QFileDialog> dialog = waitShown<QFileDialog>();
        ASSERT_TRUE(dialog);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        // A folder typed into an Open dialog's name is taken apart as it is
        // typed; in the dialog's own folder the file's name is enough.
        const QFileInfo target(path);
        // With the dialog already in the home folder, "a.ngx" is typed for a label there. With any
        // other folder showing, the whole path is typed.
        const QString typed =
            QFileInfo(dialog->directory().absolutePath()) == QFileInfo(target.absolutePath())
                ? target.fileName()
                : path;
        // Selects a name the dialog may already suggest, so that the first key replaces it instead
        // of adding to it.
        name->selectAll();
        for (QChar c : typed) {
            QTest::keyClicks(name, QString(c));
            if (QWidget* completions = QApplication::activePopupWidget()) completions->hide();
        }
        // Completion can change what was typed, so the field is compared before the dialog is
        // accepted; otherwise a label could be saved or opened under another name.
        ASSERT_EQ(name->text().toStdString(), typed.toStdString());
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_TRUE(buttons);
        QAbstractButton* accept = nullptr;
        // Searching by role serves the Open and the Save dialog alike. If no button has the role,
        // the pointer stays null and click() reports it.
        for (QAbstractButton* b : buttons->buttons())
            if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) accept = b;
        click(accept);
        ASSERT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); })) << typed.toStdString();
    }
    // Clicks near the left edge because a check box or radio button answers on its indicator and
    // label, not over its full width. A button of 200 x 20 is clicked at 8, 10 and one of 10 x 20
    // at 5, 10. A null or disabled button is a fatal failure, which the caller has to check for.
    void click(QAbstractButton* button) {
        ASSERT_TRUE(button && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton, {},
                          QPoint(qMin(8, button->width() / 2), button->height() / 2));
    }

    // ---- what is read back
    NGXDocument* document() const { return window ? window->document() : nullptr; }
    NGXView* view() const { return window->ngxView(); }
    template <class T>
    std::shared_ptr<T> first() {
        // Gives the first object of the type in the document's order, which is enough for a label
        // holding one of each. Steps ask again after undo, redo and reopening, since the document
        // may then hold other instances. Null means the label has no such object.
        for (const auto& o : document()->allObjects(false))
            if (auto t = std::dynamic_pointer_cast<T>(o)) return t;
        return nullptr;
    }
    // Gives the box in the view's pixels, the same coordinates the mouse events use. It depends on
    // the canvas as it is now, so it has to be taken again after a resize. Rounding to whole
    // pixels is why the size checks allow a pixel or two.
    QRect onScreen(NCWObject& object) {
        const DRect r =
            document()->ngx().sheet().objectManager().getSelectedObjRect(object, *view()->canvas.iNxCanvas());
        return QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height).toRect();
    }
    // The canvas as it stands with nothing selected.
    // A point of the object's box at least 10 px from the boxes given.
    std::optional<QPoint> clearPoint(NCWObject& object, const std::vector<QRect>& others) {
        // Scans in steps of 2 px from the top left, staying 10 px inside the box. For a box of 100
        // x 30 at 0, 0, partly covered by one of 40 x 30 at the same corner, the grown cover
        // reaches x 49, so the first clear point is 50, 10. A box that is covered, or too small
        // for the margins, gives no point.
        const QRect box = onScreen(object);
        for (int y = box.top() + 10; y < box.bottom() - 10; y += 2)
            for (int x = box.left() + 10; x < box.right() - 10; x += 2)
                if (std::none_of(others.begin(), others.end(),
                                 [&](const QRect& o) { return o.adjusted(-10, -10, 10, 10).contains(x, y); }))
                    return QPoint(x, y);
        return std::nullopt;
    }
    // Grabs are compared pixel for pixel between steps, so pending repaints are handled first.
    QImage canvasGrab() {
        QApplication::processEvents();
        return view()->grab().toImage();
    }
    // The emulator's stream once nothing more arrives.
    rasterdecode::Stream received(size_t from) {
        // The printer sends no end mark that this code could wait for, so ten checks in a row
        // without a new byte, 5 ms apart, count as the end, and any new byte starts the count
        // again. After 400 checks, about 2 seconds, it goes on with what has come. The argument is
        // the number of bytes received before the job, so earlier jobs are left out.
        size_t last = printer.received().size();
        for (int quiet = 0, rounds = 0; quiet < 10 && rounds < 400; ++rounds) {
            QTest::qWait(5);
            const size_t now = printer.received().size();
            quiet = now == last ? quiet + 1 : 0;
            last = now;
        }
        const auto all = printer.received();
        return rasterdecode::decode(std::vector<uint8_t>(all.begin() + long(from), all.end()));
    }
    QString file(const char* name) const { return home.filePath(QString::fromLatin1(name)); }

    // ---- the steps
    void firstStart();
    void connectPrinter();
    void connectByAddress(PrintViewController* panel);
    void buildLabel();
    void saveUndoRedo();
    void closeAndReopen();
    void printOnTheEmulator();
    void printThroughTheSystem();
    void printRecords();

    // Declared before the other members and so destroyed after them, which keeps the folders there
    // for as long as the delegate and the print server exist.
    PrefsFolder home;
    QString workingFolder;
    std::vector<std::pair<const char*, QByteArray>> saved;
    std::unique_ptr<AppDelegate> delegate;
    // A plain pointer taken from the delegate's list. closeAndReopen() sets it to null once the
    // window has closed and then points it at the new one.
    MainWindowController* window = nullptr;
    QStringList alerts;
    airprint_test::CupsServer cups;
    QImage closedCanvas;
};

void EditorPath::firstStart() {
    // Started without files to open, the application shows the licence and then the layout
    // chooser. The checks for an empty window list make sure no label window comes up before a
    // layout is picked.
    delegate->launch({});
    EULAViewController* eula = EULAViewController::launchWindowController;
    ASSERT_TRUE(eula && eula->isVisible());
    EXPECT_TRUE(delegate->windows().empty());
    shot(eula, "01-licence");
    // Agree waits for the end of the text.
    EXPECT_FALSE(eula->okButton->isEnabled());
    QScrollBar* bar = eula->eulaTextView->verticalScrollBar();
    // The limit of 500 keys keeps the loop from running forever if a key press no longer scrolls.
    // Should the end not be reached, the Agree button is still disabled and click() fails on it.
    for (int i = 0; i < 500 && bar->value() < bar->maximum(); ++i)
        QTest::keyClick(eula->eulaTextView, Qt::Key_PageDown);
    click(eula->okButton);
    if (HasFatalFailure()) return;

    TVLayoutWindowController* chooser = TVLayoutWindowController::launchWindowController();
    ASSERT_TRUE(chooser && chooser->isVisible());
    EXPECT_TRUE(delegate->windows().empty());
    shot(chooser, "02-chooser");
    // The tile is found by its caption, so its place among the layouts does not matter.
    LayoutCollectionViewItem* tile = nullptr;
    for (auto* t : chooser->findChildren<LayoutCollectionViewItem*>())
        if (t->isVisible() && t->textField()->text() == QStringLiteral("New")) tile = t;
    ASSERT_TRUE(tile);
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    ASSERT_TRUE(waitUntil([&] { return delegate->windows().size() == 1; }));
    window = delegate->windows().front();
    ASSERT_TRUE(window->isVisible());
    ASSERT_TRUE(document());
    EXPECT_TRUE(document()->allObjects(false).empty());
    // A fixed size, because canvas pictures are compared exactly later on. closeAndReopen() gives
    // the new window the same one.
    window->resize(1100, 760);
    window->activateWindow();
    QApplication::processEvents();
    EXPECT_FALSE(TVLayoutWindowController::launchWindowController());
    shot(window, "03-empty-label");
}

void EditorPath::connectByAddress(PrintViewController* panel) {
    // A search that finds nothing, or does not end, on a loaded machine (the
    // emulator's probe has a short wait) is tried again as a user would:
    // Connect once more, or Cancel and choose "IP Address…" anew.
    for (int attempt = 0; attempt < 3; ++attempt) {
        choosePopUp(panel->printerListPopUpButton(), QStringLiteral("IP Address…"));
        if (HasFatalFailure()) return;
        // A search that succeeds closes the sheet and may delete it, so each use below first
        // checks the guarded pointer.
        QPointer<ConnectManuallyViewController> sheet = waitShown<ConnectManuallyViewController>();
        ASSERT_TRUE(sheet);
        QTest::keyClicks(sheet->ipaddressTextField(), QStringLiteral("127.0.0.1"));
        // Two clicks on each of up to three sheets make at most six searches. A wait ends when the
        // sheet goes away, which means success, or when Connect is enabled again, which means the
        // search ended without a printer.
        for (int again = 0; again < 2 && sheet && sheet->isVisible(); ++again) {
            click(sheet->connectButton());
            if (HasFatalFailure()) return;
            waitUntil([&] { return !sheet || !sheet->isVisible() || sheet->connectButton()->isEnabled(); });
        }
        if (!sheet || !sheet->isVisible()) break;
        std::fprintf(stderr, "connect attempt %d: the address search found no printer in time\n", attempt + 1);
        click(sheet->cancelButton());
        if (HasFatalFailure()) return;
        ASSERT_TRUE(waitUntil([&] { return !sheet || !sheet->isVisible(); }));
        // The sheet was cancelled just before, so this failure leaves no sheet open over the
        // window.
        if (attempt == 2) FAIL() << "the address search never found the emulator";
    }
    // The sheet closing is not yet the end: the label's engine has to report the model before
    // media or printing can rely on it.
    ASSERT_TRUE(
        waitUntil([&] { return document()->ngx().currentPrinter() == NCWPrinter::HV_2120NWB; }));
}

void EditorPath::connectPrinter() {
    auto* panel = qobject_cast<PrintViewController*>(window->printViewController);
    ASSERT_TRUE(panel);
    connectByAddress(panel);
    if (HasFatalFailure()) return;
    EXPECT_EQ(panel->printerListPopUpButton()->text(), QStringLiteral("HV-2120NWB(127.0.0.1)"));

    // The loaded 62 x 100 mm labels become the label's medium.
    click(panel->checkButton());
    // The button being enabled again shows that the query has ended. With the media test alone,
    // the next step could start while the panel is still busy.
    ASSERT_TRUE(waitUntil([&] {
        return document()->ngx().sheet().paper().media() == NCWMedia::HV_62mm_100mm &&
               panel->checkButton()->isEnabled();
    }));
    EXPECT_EQ(panel->mediaSizePopUpButton()->currentText(),
              QString::fromStdString(NCWMedia(NCWMedia::HV_62mm_100mm).mediaName(false)));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u'|').toStdString();
    shot(window, "04-printer-connected");
}

void EditorPath::buildLabel() {
    // Text from the toolbar, one word composed by an input method.
    QWidget* textButton = window->toolbar->widgetForAction(window->textToolbarButton);
    ASSERT_TRUE(textButton);
    QTest::mouseClick(textButton, Qt::LeftButton);
    ASSERT_TRUE(std::holds_alternative<NGXView::EditText>(view()->editMode()));
    // Each preedit event replaces the one before and nothing is entered yet. Had the marked text
    // been kept as it came, the label would read "NNuNuvex" and the comparison below would fail.
    for (const QString& marked : {QStringLiteral("N"), QStringLiteral("Nu"), QStringLiteral("Nuvex")}) {
        QInputMethodEvent preedit(
            marked, {{QInputMethodEvent::TextFormat, 0, int(marked.size()), QTextCharFormat()}});
        QApplication::sendEvent(view(), &preedit);
    }
    // An event with a commit string and no preedit ends the composition and enters the word. The
    // rest of the text then follows as ordinary key presses.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("Nuvex"));
    QApplication::sendEvent(view(), &commit);
    QTest::keyClicks(view(), QStringLiteral(" 123"));
    auto text = first<NCWText>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "Nuvex 123");

    // A CODE128 barcode with its data typed in the data editor.
    choose({QStringLiteral("Insert"), QStringLiteral("Bar Code"), QStringLiteral("CODE128")});
    if (HasFatalFailure()) return;
    // The data editor is recognised by the input field inside it and not by its class, so any
    // visible top-level window with that field will do.
    QWidget* editor = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->findChild<QPlainTextEdit*>(QStringLiteral("inputField"))) editor = w;
        return editor != nullptr;
    }));
    QTest::keyClicks(editor->findChild<QPlainTextEdit*>(QStringLiteral("inputField")),
                     QStringLiteral("NUVEX-0001"));
    click(editor->findChild<QPushButton*>(QStringLiteral("doneButton")));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(waitUntil([&] { return first<NCWBarcode>() != nullptr; }));
    EXPECT_EQ(first<NCWBarcode>()->data(), "NUVEX-0001");

    // A rectangle, dragged 30 px right and grown by its bottom-right handle.
    choose({QStringLiteral("Insert"), QStringLiteral("Shape"), QStringLiteral("Rectangle")});
    if (HasFatalFailure()) return;
    auto rect = first<NCWRect>();
    ASSERT_TRUE(rect);
    // The editor chooses where a new object goes, so its box is measured first and the results of
    // the drags are checked as differences from it.
    const QRect placed = onScreen(*rect);
    const QPoint from = placed.center();
    QTest::mousePress(view(), Qt::LeftButton, {}, from);
    // Moves in steps of 10 px to 30 px, so the view sees a drag under way and not a single jump.
    // The release falls on the last point, so it adds no further movement.
    for (int dx = 10; dx <= 30; dx += 10) QTest::mouseMove(view(), from + QPoint(dx, 0));
    QTest::mouseRelease(view(), Qt::LeftButton, {}, from + QPoint(30, 0));
    const QRect moved = onScreen(*rect);
    EXPECT_NEAR(moved.left() - placed.left(), 30, 1);
    EXPECT_EQ(moved.size(), placed.size());
    // Grown by its top-left handle, towards the barcode that new objects now
    // leave free space beside, but not so far that its outline comes into
    // the barcode's quiet zone.
    std::optional<QPoint> corner;
    // Handles are numbered from 1. The wanted one is found by its place, with its centre less than
    // 4 px from the box's top-left corner, so the code needs no knowledge of how they are
    // numbered.
    for (int64_t h = 1; h <= rect->handleCount() && !corner; ++h) {
        const DRect hr = rect->handleRect(h, view()->canvas);
        const QPointF c(hr.origin.x + hr.size.width / 2, hr.origin.y + hr.size.height / 2);
        if (std::abs(c.x() - moved.left()) < 4 && std::abs(c.y() - moved.top()) < 4) corner = c.toPoint();
    }
    ASSERT_TRUE(corner);
    QTest::mousePress(view(), Qt::LeftButton, {}, *corner);
    // From the top-left handle, 30 px left and 40 px up makes the box 30 wider and 40 higher. The
    // opposite corner has to stay where it was, or the object was moved instead of resized.
    QTest::mouseMove(view(), *corner + QPoint(-15, -20));
    QTest::mouseMove(view(), *corner + QPoint(-30, -40));
    QTest::mouseRelease(view(), Qt::LeftButton, {}, *corner + QPoint(-30, -40));
    const QRect grown = onScreen(*rect);
    EXPECT_NEAR(grown.width() - moved.width(), 30, 2);
    EXPECT_NEAR(grown.height() - moved.height(), 40, 2);
    EXPECT_EQ(grown.bottomRight(), moved.bottomRight());

    // The text selected with a click, then Bold from the Format menu.
    // Where the text's box lies clear of the objects inserted over it.
    const QRect textRect = onScreen(*text), barcodeRect = onScreen(*first<NCWBarcode>());
    std::optional<QPoint> clear;
    for (int y = textRect.top() + 10; y < textRect.bottom() - 10 && !clear; y += 2)
        for (int x = textRect.left() + 10; x < textRect.right() - 10 && !clear; x += 2)
            if (!barcodeRect.adjusted(-10, -10, 10, 10).contains(x, y) &&
                !grown.adjusted(-10, -10, 10, 10).contains(x, y))
                clear = QPoint(x, y);
    ASSERT_TRUE(clear) << "the text lies under the other objects";
    QTest::mouseClick(view(), Qt::LeftButton, {}, *clear);
    // Checked before front() is used below, which is undefined on an empty list.
    ASSERT_EQ(document()->selectedObjects().size(), 1u);
    ASSERT_TRUE(*document()->selectedObjects().front() == *text)
        << "clicked " << clear->x() << "," << clear->y() << " text " << textRect.x() << "," << textRect.y()
        << " " << textRect.width() << "x" << textRect.height() << " barcode " << barcodeRect.x() << ","
        << barcodeRect.y() << " " << barcodeRect.width() << "x" << barcodeRect.height() << " rect "
        << grown.x() << "," << grown.y() << " " << grown.width() << "x" << grown.height() << " selected rect "
        << bool(std::dynamic_pointer_cast<NCWRect>(document()->selectedObjects().front()));
    EXPECT_FALSE(text->isBold());
    choose({QStringLiteral("Format"), QStringLiteral("Font"), QStringLiteral("Bold")});
    if (HasFatalFailure()) return;
    EXPECT_TRUE(first<NCWText>()->isBold());
    shot(window, "05-objects");
}

void EditorPath::saveUndoRedo() {
    // a.ngx is the label before undo and redo and b.ngx the one after. Equal label parts show that
    // redoing brings back the whole content, including what the canvas does not show.
    saveAs(file("a.ngx"));
    if (HasFatalFailure()) return;
    const QImage before = canvasGrab();
    const QRect boldText = onScreen(*first<NCWText>());
    for (const char* command : {"Undo", "Undo", "Undo"}) {
        choose({QStringLiteral("Edit"), QString::fromLatin1(command)});
        if (HasFatalFailure()) return;
    }
    EXPECT_FALSE(first<NCWText>()->isBold());
    // The picture has to change as well; otherwise the undo would have reached the document
    // without the view being redrawn.
    EXPECT_NE(canvasGrab(), before);
    for (const char* command : {"Redo", "Redo", "Redo"}) {
        choose({QStringLiteral("Edit"), QString::fromLatin1(command)});
        if (HasFatalFailure()) return;
    }
    EXPECT_TRUE(first<NCWText>()->isBold());
    EXPECT_EQ(onScreen(*first<NCWText>()), boldText);
    shot(window, "06-after-undo-redo");
    saveAs(file("b.ngx"));
    if (HasFatalFailure()) return;
    EXPECT_TRUE(canvasGrab() == before) << "the canvas differs after undo and redo";
    const auto a = canonicalParts(file("a.ngx"));
    const auto b = canonicalParts(file("b.ngx"));
    ASSERT_TRUE(a && b);
    // Compares label.xml alone, because prop.xml carries a time and a revision that differ between
    // two saves.
    EXPECT_EQ(a->at(0).toStdString(), b->at(0).toStdString());
}

void EditorPath::closeAndReopen() {
    // A click beside the label clears the selection, as a reopened label has none.
    QTest::mouseClick(view(), Qt::LeftButton, {}, view()->rect().bottomRight() - QPoint(6, 6));
    ASSERT_TRUE(document()->selectedObjects().empty());
    closedCanvas = canvasGrab();
    choose({QStringLiteral("File"), QStringLiteral("Close")});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(waitUntil([&] { return delegate->windows().empty(); }));
    // The window is gone, so the pointer is cleared before anything can use it, and document()
    // answers null until the label is open again. Handling the deferred deletes then removes the
    // old window before the next one is made.
    window = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // With no window the application's own File menu opens the label.
    QMenu* fileMenu = delegate->fileMenu;
    // popup() returns at once, unlike a menu run in its own loop, so the item can be clicked from
    // here without the timer choosePopUp() needs.
    fileMenu->popup(QPoint(40, 40));
    ASSERT_TRUE(waitUntil([&] { return fileMenu->isVisible(); }));
    ASSERT_TRUE(clickItem(fileMenu, actionTitled(fileMenu, QStringLiteral("Open…"))));
    fileDialog(file("b.ngx"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(waitUntil([&] { return delegate->windows().size() == 1; }, 5000));
    window = delegate->windows().front();
    // The same size as at the first start. At another size the canvas would be laid out
    // differently and could not equal the picture taken before closing.
    window->resize(1100, 760);
    window->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
    shot(window, "07-reopened-label");
    // Saving the reopened label under a third name checks reading and writing together: anything
    // lost on opening would be missing from c.ngx but present in b.ngx.
    saveAs(file("c.ngx"));
    if (HasFatalFailure()) return;
    const auto b = canonicalParts(file("b.ngx"));
    const auto c = canonicalParts(file("c.ngx"));
    ASSERT_TRUE(b && c);
    EXPECT_EQ(b->at(0).toStdString(), c->at(0).toStdString());
    // Every save stamps its time and counts a revision; the rest stays.
    const QRegularExpression stamps(
        QStringLiteral("<dcterms:modified>[^<]*</dcterms:modified>|<meta:revision>[^<]*</meta:revision>"));
    // The stamps are cut from both texts, so revisions of 2 and 3, for example, no longer differ,
    // while any other change in the properties still shows. Each text is copied first because
    // remove() changes the string it is called on.
    EXPECT_EQ(QString(b->at(1)).remove(stamps).toStdString(), QString(c->at(1)).remove(stamps).toStdString());
    EXPECT_TRUE(document()->selectedObjects().empty());
    const QImage reopened = canvasGrab();
    EXPECT_TRUE(reopened == closedCanvas) << "the reopened label draws otherwise";
    if (reopened != closedCanvas) {
        closedCanvas.save(file("closed.png"));
        reopened.save(file("reopened.png"));
    }
}

void EditorPath::printOnTheEmulator() {
    // Bytes from connecting are already in the emulator's record. received() starts from this
    // count, so the job alone is decoded.
    const size_t before = printer.received().size();
    choose({QStringLiteral("File"), QStringLiteral("Print…")});
    if (HasFatalFailure()) return;
    QDialog* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (sheet = acceptance::settingsSheet()) != nullptr; }));
    shot(sheet, "08-settings-sheet");
    click(acceptance::showDetailButton(sheet));
    if (HasFatalFailure()) return;
    QPointer<QDialog> detail;
    ASSERT_TRUE(waitUntil([&] { return (detail = acceptance::detailPanel()) != nullptr; }));
    // The button is fetched by its index and then checked by its text, so a changed order of
    // choices fails here and not later as differing dots.
    QAbstractButton* binary = acceptance::halftoneButton(detail, 0);
    ASSERT_TRUE(binary);
    ASSERT_EQ(binary->text(), QStringLiteral("For logo and text"));
    click(binary);
    EXPECT_TRUE(binary->isChecked());
    click(detail->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
    ASSERT_TRUE(waitUntil([&] { return !detail || !detail->isVisible(); }));

    // The observer is in place before Print is clicked, since the notification may arrive before
    // the click returns. It is declared after the flag it writes to and so destroyed before it.
    bool closed = false;
    ScopedObserver close(QStringLiteral("closePrintDialogNotification"), nullptr,
                         [&](const Notification&) { closed = true; });
    click(acceptance::printButton(sheet));
    // A small job may be finished by now, so the picture is taken if the progress sheet is still
    // there, and its absence is no failure.
    if (QDialog* progress = acceptance::progressSheet(sheet); progress && !closed)
        shot(progress, "09-progress");
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u'|').toStdString();
    EXPECT_FALSE(acceptance::isProgressSheetShown());

    const rasterdecode::Stream stream = received(before);
    ASSERT_TRUE(stream.ok()) << stream.error;
    ASSERT_EQ(stream.pages.size(), 1u);
    // The open label is now named c.ngx, but closeAndReopen() has shown that its label part equals
    // that of b.ngx, so either file can give the expected page.
    const QImage label = printImageOf(file("b.ngx"));
    ASSERT_FALSE(label.isNull());
    PrinterSpec spec;
    PrinterSpecBuilder().getPrinterSpec(spec, MODEL_HV_2120NWB);
    PaperMap papers;
    PaperBuilder().createPaperList(spec, RasterPrintOption(), papers);
    // The blank dots left of the label on the print head. The comparison needs this offset to lay
    // the label's picture over the right part of the page.
    const int leftBlank = papers.at(10).leftBlank_dot;  // 62 x 100 mm
    // The print path asks for a landscape job, which the raster generator
    // turns a quarter clockwise onto the head.
    const QImage fed = label.transformed(QTransform().rotate(90));
    const int differing = pagecompare::differingDots(stream.pages[0], grayOf(fed), leftBlank);
    EXPECT_EQ(differing, 0) << stream.pages[0].width << "x" << stream.pages[0].height()
                            << " dots for an image of " << label.width() << "x" << label.height() << " at "
                            << leftBlank;
    if (differing != 0) {
        fed.save(file("b-print.png"));
        // Written without a margin, so that a dot has the same row here as in the picture saved
        // beside it.
        nuvex::testing::WritePgm(greyOf(stream.pages[0], 0), file("b-page.pgm").toStdString());
    }
    // The dot comparison shows that the page matches the engine's picture; reading the barcode
    // shows that the page carries the data typed in buildLabel().
    const auto decoded = nuvex::testing::Decode(greyOf(stream.pages[0]), {.formats = "Code128"});
    EXPECT_EQ(decoded.text, "NUVEX-0001") << decoded.error;
}

void EditorPath::printThroughTheSystem() {
    // The print dialogs came and went; the label's window stays.
    ASSERT_TRUE(window->isVisible());
    auto* panel = qobject_cast<PrintViewController*>(window->printViewController);
    // The queue is chosen by name from the same list as the emulator, and choosePopUp() gives it
    // time to appear there.
    choosePopUp(panel->printerListPopUpButton(), cups.queue());
    if (HasFatalFailure()) return;
    ASSERT_TRUE(waitUntil([&] { return document()->ngx().currentPrinter() == NCWPrinter::XU_300W; }))
        << panel->printerListPopUpButton()->text().toStdString() << " stored "
        << AppPreferences::Printer::DisplayName().value_or(QStringLiteral("none")).toStdString() << " "
        << AppPreferences::Printer::DriverName().value_or(QStringLiteral("none")).toStdString() << " "
        << (AppPreferences::Printer::printer() ? AppPreferences::Printer::printer()->modelName()
                                               : std::string("none"));
    // Saved after the printer has changed, because printImageOf() takes the image and its
    // resolution from the file and both have to belong to the new printer.
    saveAs(file("d.ngx"));
    if (HasFatalFailure()) return;

    choose({QStringLiteral("File"), QStringLiteral("Print…")});
    if (HasFatalFailure()) return;
    QPrintDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (dialog = window->findChild<QPrintDialog*>()) && dialog->isVisible(); }, 5000));
    shot(dialog, "10-system-print-dialog");
    QDialogButtonBox* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_TRUE(buttons);
    QPushButton* print = buttons->button(QDialogButtonBox::Ok);
    ASSERT_TRUE(print);
    click(print);
    QApplication::processEvents();
    if (HasFatalFailure()) return;

    int64_t dpi = 0;
    const QImage label = printImageOf(file("d.ngx"), &dpi);
    ASSERT_FALSE(label.isNull());
    ASSERT_GT(dpi, 0);
    const QString png = file("d.png");
    ASSERT_TRUE(label.save(png));
    // The job goes through the print system, so the PDF appears some time after the dialog closes.
    const QStringList pdfs = cups.waitForPdfs(1);
    ASSERT_EQ(pdfs.size(), 1) << "cups-pdf wrote no PDF";
    const bool portrait = document()->ngx().sheet().paper().orientation() == NCWPaperOrientation::Portrait;
    const auto facts = airprint_test::checkPdf(pdfs[0], png, dpi, portrait ? 0 : 1);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->pages, 1);
    // Converts dots to points, 72 to the inch: 710 dots at 300 dpi are 170.4 points and become
    // 170. The tolerance of one point below covers this rounding. For a landscape label the sides
    // are swapped before they are compared with the page.
    const QSizeF size(std::floor(label.width() * 72.0 / dpi), std::floor(label.height() * 72.0 / dpi));
    const QSizeF paper = portrait ? size : size.transposed();
    EXPECT_LE(std::abs(facts->size.width() - paper.width()), 1.0)
        << facts->size.width() << " for " << paper.width();
    EXPECT_LE(std::abs(facts->size.height() - paper.height()), 1.0)
        << facts->size.height() << " for " << paper.height();
    // A small share of differing pixels is allowed here, unlike on the emulator where none is,
    // since the PDF is turned back into pixels before it is compared.
    EXPECT_LT(facts->differing, 0.005);
    const auto page =
        runPython(QStringLiteral("import subprocess, sys\n"
                                 "subprocess.run(['pdftoppm', '-r', '300', '-gray', '-singlefile', '-png',"
                                 " sys.argv[1], sys.argv[2]], check=True)\n"),
                  {pdfs[0], file("d-page")});
    ASSERT_TRUE(page);
    const QImage scanned = QImage(file("d-page.png")).convertToFormat(QImage::Format_Grayscale8);
    nuvex::testing::GreyImage grey{scanned.width(), scanned.height(), {}};
    for (int y = 0; y < scanned.height(); ++y)
        grey.pixels.insert(grey.pixels.end(), scanned.constScanLine(y),
                           scanned.constScanLine(y) + scanned.width());
    const auto decoded = nuvex::testing::Decode(grey, {.formats = "Code128"});
    EXPECT_EQ(decoded.text, "NUVEX-0001") << decoded.error;
}

void EditorPath::printRecords() {
    // Back on the emulator's printer and its labels.
    auto* panel = qobject_cast<PrintViewController*>(window->printViewController);
    connectByAddress(panel);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(
        waitUntil([&] { return document()->ngx().currentPrinter() == NCWPrinter::HV_2120NWB; }));
    // The query is made when the label has lost the emulator's medium. If it still has 62 x 100
    // mm, there is nothing to wait for.
    if (document()->ngx().sheet().paper().media() != NCWMedia::HV_62mm_100mm) {
        click(panel->checkButton());
        ASSERT_TRUE(waitUntil([&] {
            return document()->ngx().sheet().paper().media() == NCWMedia::HV_62mm_100mm &&
                   panel->checkButton()->isEnabled();
        }));
    }

    const QString csv =
        writeFile(file("records.csv"), "Name,Code\nAlpha,NUVEX-0101\nBeta,NUVEX-0102\nGamma,NUVEX-0103\n");
    choose({QStringLiteral("Database"), QStringLiteral("Open")});
    if (HasFatalFailure()) return;
    TVDatabaseViewController* connect = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (connect = shown<TVDatabaseViewController>()) != nullptr; }));
    click(connect->browseButton);
    fileDialog(csv);
    if (HasFatalFailure()) return;
    ASSERT_EQ(connect->connectDatabaseFile->text(), csv);
    // A click toggles the box, so one already checked is left alone. Unchecked, the line
    // "Name,Code" would count as a record and the wait for 3 rows would not be met.
    if (!connect->headerRowContainsFieldNames->isChecked())
        QTest::mouseClick(connect->headerRowContainsFieldNames, Qt::LeftButton, {},
                          QPoint(4, connect->headerRowContainsFieldNames->height() / 2));
    ASSERT_TRUE(connect->headerRowContainsFieldNames->isChecked());
    click(connect->connectButton);
    ASSERT_TRUE(waitUntil([&] { return document()->database && document()->database->numberOfRows() == 3; }));

    // Each field dragged from the grid's header and dropped on its object.
    DatabaseTableHeaderView* header = nullptr;
    waitUntil([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            for (auto* h : top->findChildren<DatabaseTableHeaderView*>())
                if (h->isVisible()) header = h;
        return header != nullptr;
    });
    ASSERT_TRUE(header);

    const QStringList fields = document()->database->fieldName();
    // Qt's drag object owns its data and deletes it with itself. The copy kept here is what the
    // drop events carry after the drag has ended.
    std::unique_ptr<QMimeData> carried;
    const auto runDrag = DatabaseTableHeaderView::runDrag;
    // Stands in for the real drag, which would run a loop of its own until the system reports a
    // drop. This one copies every format and returns at once, so the loop below can deliver the
    // drop itself.
    DatabaseTableHeaderView::runDrag = [&](QDrag& drag) {
        carried = std::make_unique<QMimeData>();
        for (const QString& format : drag.mimeData()->formats())
            carried->setData(format, drag.mimeData()->data(format));
        return Qt::IgnoreAction;
    };
    auto text = first<NCWText>();
    auto barcode = first<NCWBarcode>();
    // The grid took room from the label area: its canvas settles first.
    waitUntil([] { return false; }, 200);
    // The rectangle lies over the barcode and a drop goes to the topmost
    // object: the rectangle goes first, clicked where it covers nothing else
    // and deleted from the keyboard.
    const std::optional<QPoint> onRect = clearPoint(*first<NCWRect>(), {onScreen(*barcode), onScreen(*text)});
    ASSERT_TRUE(onRect);
    QTest::mouseClick(view(), Qt::LeftButton, {}, *onRect);
    // Makes sure the rectangle and nothing else is selected before Delete is pressed, which would
    // otherwise remove the text or the barcode.
    ASSERT_EQ(document()->selectedObjects().size(), 1u);
    ASSERT_TRUE(std::dynamic_pointer_cast<NCWRect>(document()->selectedObjects().front()));
    QTest::keyClick(view(), Qt::Key_Delete);
    ASSERT_FALSE(first<NCWRect>());
    // The barcode went in over the text's start: the text takes its field
    // where the barcode leaves it bare.
    const std::optional<QPoint> onText = clearPoint(*text, {onScreen(*barcode)});
    ASSERT_TRUE(onText);
    const QPoint onBarcode = onScreen(*barcode).center();
    for (const auto& [field, at] :
         {std::pair{QStringLiteral("Name"), *onText}, std::pair{QStringLiteral("Code"), onBarcode}}) {
        const int column = int(fields.indexOf(field));
        // indexOf() gives -1 for a missing field. Index 0 is refused too: "Name" is the first
        // column of the CSV file, yet it has to come after another entry in this list.
        ASSERT_GT(column, 0) << field.toStdString();
        QWidget* titles = header->viewport();
        // The middle of the column title, with scrolling taken into account: a section at 40 that
        // is 100 wide is pressed at x 90.
        const QPoint from(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                          header->height() / 2);
        // Cleared for each field, so that the check after the drag cannot pass on data left from
        // the field before.
        carried.reset();
        QTest::mousePress(titles, Qt::LeftButton, {}, from);
        // Built by hand so that the event states that the left button is held. The 12 px are more
        // than Qt's usual 10 px before a press becomes a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(12, 0)),
                         titles->mapToGlobal(QPointF(from + QPoint(12, 0))), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(titles, &move);
        QTest::mouseRelease(titles, Qt::LeftButton, {}, from + QPoint(12, 0));
        ASSERT_TRUE(carried) << "no drag from the " << field.toStdString() << " title";
        EXPECT_EQ(carried->text(), field);
        // Posted events belong to Qt, which deletes them after delivery. Enter has to come before
        // drop, since a view accepts a drag before it receives one. Both are delivered below while
        // the data they point to still exists.
        QCoreApplication::postEvent(
            view(), new QDragEnterEvent(at, Qt::CopyAction, carried.get(), Qt::LeftButton, {}));
        QCoreApplication::postEvent(
            view(), new QDropEvent(QPointF(at), Qt::CopyAction, carried.get(), Qt::LeftButton, {}));
        QCoreApplication::sendPostedEvents(view());
        QApplication::processEvents();
    }
    DatabaseTableHeaderView::runDrag = runDrag;
    EXPECT_EQ(first<NCWText>()->mergeField(), "Name");
    EXPECT_EQ(first<NCWBarcode>()->mergeField(), "Code");
    // Two objects are left, the text and the barcode. A third would mean that a drop had missed
    // its target and made an object of its own.
    EXPECT_EQ(document()->allObjects(false).size(), 2u);
    // Stops on the softer EXPECT failures above as well, because printing records with the wrong
    // fields would tell nothing more.
    if (HasFailure()) return;

    const size_t before = printer.received().size();
    choose({QStringLiteral("File"), QStringLiteral("Print…")});
    if (HasFatalFailure()) return;
    QDialog* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (sheet = acceptance::settingsSheet()) != nullptr; }));
    QAbstractButton* all = acceptance::recordsButton(sheet, 0);
    ASSERT_TRUE(all);
    ASSERT_EQ(all->text(), QStringLiteral("All Records"));
    click(all);
    EXPECT_TRUE(all->isChecked());
    bool closed = false;
    ScopedObserver close(QStringLiteral("closePrintDialogNotification"), nullptr,
                         [&](const Notification&) { closed = true; });
    click(acceptance::printButton(sheet));
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u'|').toStdString();
    const rasterdecode::Stream stream = received(before);
    ASSERT_TRUE(stream.ok()) << stream.error;
    // One page for each row of the CSV file, with the header line not counted.
    ASSERT_EQ(stream.pages.size(), 3u);
    // Each page is given a margin, cropped to its ink, turned and then read. The codes are
    // compared as a list, so a record that is missing, repeated or out of order fails.
    std::vector<std::string> read;
    for (const rasterdecode::Page& page : stream.pages)
        read.push_back(nuvex::testing::Decode(transposed(inked(greyOf(page))),
                                              {.formats = "Code128", .tryHarder = false})
                           .text);
    EXPECT_EQ(read, (std::vector<std::string>{"NUVEX-0101", "NUVEX-0102", "NUVEX-0103"}));
}

// One test and not one per step, because GoogleTest builds a new fixture for each test and the
// application's state has to last through the whole run.
TEST_F(EditorPath, FromFirstStartToPrintedLabels) {
    struct Step {
        const char* name;
        void (EditorPath::*run)();
    };
    for (const Step& step :
         {Step{"first start", &EditorPath::firstStart}, Step{"printer", &EditorPath::connectPrinter},
          Step{"label", &EditorPath::buildLabel}, Step{"save, undo, redo", &EditorPath::saveUndoRedo},
          Step{"close and reopen", &EditorPath::closeAndReopen},
          Step{"print on the emulator", &EditorPath::printOnTheEmulator},
          Step{"system print", &EditorPath::printThroughTheSystem},
          Step{"database records", &EditorPath::printRecords}}) {
        // Adds the step's name to any failure reported while it runs, including those from shared
        // helpers such as click().
        SCOPED_TRACE(step.name);
        (this->*step.run)();
        // An EXPECT failure also ends the run here, since later steps would start from a state
        // that is not what they need.
        if (HasFailure()) return;
    }
}

}  // namespace
