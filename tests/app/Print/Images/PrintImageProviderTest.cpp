// The print images: which images a request makes and in what order, each one
// rendered on the render thread exactly as the engine draws that label state,
// turned into the feed direction, and the document left as it was.
#include "../../AppTestSupport.h"
#include "Document/NGXDocument.h"
#include "LabelColor/MediaColor.h"
#include "Print/Images/PrintImageProvider.h"

#include "NCWAngle.h"
#include "NCWColor.h"
#include "NCWMedia.h"
#include "NCWPaper.h"
#include "NCWPrinter.h"
#include "NCWTextControl.h"
#include "NCWTextVerticalAlign.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWRect.h"
#include "Object/NCWTable.h"
#include "Object/NCWTableCell.h"
#include "Object/NCWText.h"

#include <QFileInfo>
#include <QImageReader>
#include <QThread>

#include <atomic>
#include <chrono>
#include <thread>

#include <sys/stat.h>

namespace {

const auto* const env = testing::AddGlobalTestEnvironment(new AppEngineEnvironment);

const auto* const hold = testing::AddGlobalTestEnvironment(new GuiThreadHoldEnvironment);

// Waits for a printer's thread as the editor's GUI thread would, asleep
// without its hold, so that the renders the printer asks for can run.
void joinAsTheWindowWaits(std::thread& printer) {
    const EngineLock::Suspension asleep;
    printer.join();
}

using Mode = AppPreferences::PrintSettings::DatabaseMode;

class ProviderTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        AppPreferences::PrintSettings::setMirrorPrint(false);
        doc = std::make_unique<NGXDocument>();
        doc->changePrinter(NCWPrinter::HV_620W);
        provider = PrintImageProvider::create();
        ASSERT_FALSE(provider->currentProcessTempDir().isEmpty());
    }
    std::shared_ptr<NCWText> text(const std::string& s, NGXDocument* in = nullptr) {
        auto t = (in ? in : doc.get())->createTextObject();
        t->setText(s);
        return t;
    }
    // The dots of the document's label as the engine prints it now.
    std::vector<uint8_t> labelDots() {
        const auto raster = doc->ngx().getPrintingImage(CorePrintingImageRegion::printableArea);
        return raster ? raster->data : std::vector<uint8_t>{};
    }
    std::shared_ptr<NCWText> numbered(NGXDocument* in = nullptr) {
        auto t = text("1", in);
        t->setSelection(0, 1);
        t->activateNumbering(true);
        return t;
    }
    void linkDatabase(NGXDocument* in = nullptr) {
        NGXDocument& d = in ? *in : *doc;
        const QString csv =
            writeFile(tmp.filePath(QStringLiteral("db.csv")), "Name\nAnn\nBob\nCid\nDee\nEve\n");
        ASSERT_TRUE(d.createDatabase(csv, true));
        d.setDatabaseField({});
        auto t = d.createTextObject();
        d.ngx().sheet().databaseManager().link(*t, "Name");
    }
    // The document and a twin of it, both linked to the records and
    // portrait: the twin renders what each page of the document shows.
    void linkWithTwin(NGXDocument& twin) {
        twin.changePrinter(NCWPrinter::HV_620W);
        for (NGXDocument* d : {doc.get(), &twin}) {
            linkDatabase(d);
            d->ngx().sheet().paper().setOrientation(NCWPaperOrientation::Portrait);
        }
    }
    PrintImageProviderParameter request(Mode mode, int64_t count, bool eachRecord, int64_t start = 1,
                                        int64_t end = 1) {
        return PrintImageProviderParameter(*doc, {mode, eachRecord, false}, count, start, end,
                                           CorePrintingImageRegion::printableArea);
    }
    // What the engine draws with the record current and the numbering moved on,
    // in the feed direction.
    // Each merge refits the linked text's frame anew, so the expectation is
    // drawn from a twin document that goes through the same merges.
    static QImage expected(NGXDocument& twin, int64_t record, int64_t numbering) {
        const int64_t before = twin.databaseCurrentRecord();
        twin.setDatabaseCurrentRecord(record);
        twin.ngx().increaseNumber(numbering);
        auto raster = twin.ngx().getPrintingImage(CorePrintingImageRegion::printableArea);
        twin.ngx().increaseNumber(-numbering);
        twin.setDatabaseCurrentRecord(before);
        EXPECT_TRUE(raster);
        QImage raw(raster->data.data(), raster->width, raster->height, raster->stride,
                   QImage::Format_ARGB32_Premultiplied);
        return raw.copy().transformed(QTransform().rotate(-90));  // landscape media print turned
    }
    static QImage load(const QString& path) {
        QImage image(path);
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }

    QTemporaryDir tmp;
    std::unique_ptr<NGXDocument> doc;
    std::shared_ptr<PrintImageProvider> provider;
};

TEST_F(ProviderTest, ASortDuringTheRunChangesNoRecordItPrints) {
    NGXDocument twin;
    linkWithTwin(twin);
    auto made = provider->createPrintImageClosures(request(Mode::All, 1, false));
    ASSERT_EQ(made.result, PrinterManagerError::success());
    ASSERT_EQ(made.closures.size(), 5u);
    // The grid sorts Z to A after the run has started.
    doc->database->sortZtoA(0);
    ASSERT_EQ(doc->database->rowArray(0)->last(), QStringLiteral("Eve"));
    for (size_t i = 0; i < made.closures.size(); ++i) {
        const QString path = made.closures[i](QString::number(i));
        EXPECT_TRUE(samePixels(load(path), expected(twin, static_cast<int64_t>(i), 0))) << i;
    }
    // Once the run is over, a merge reads the sorted records again.
    doc->setDatabaseCurrentRecord(0);
    EXPECT_TRUE(samePixels(expected(*doc, 0, 0), expected(twin, 4, 0)));
}

// The records were read when the file was linked: a file moved or deleted
// since still prints every record the grid shows, each with its own values,
// rather than one label.
TEST_F(ProviderTest, RecordsPrintAfterTheirFileIsGone) {
    NGXDocument twin;
    linkWithTwin(twin);
    ASSERT_TRUE(QFile::remove(tmp.filePath(QStringLiteral("db.csv"))));
    doc->databaseSelectedRecords = {1, 3};
    const struct {
        Mode mode;
        int64_t start, end;
        std::vector<int64_t> records;
    } cases[] = {
        {Mode::All, 1, 1, {0, 1, 2, 3, 4}}, {Mode::Selected, 1, 1, {1, 3}}, {Mode::Range, 2, 3, {1, 2}}};
    for (const auto& c : cases) {
        auto made = provider->createPrintImageClosures(request(c.mode, 1, false, c.start, c.end));
        ASSERT_EQ(made.result, PrinterManagerError::success());
        ASSERT_EQ(made.closures.size(), c.records.size()) << int(c.mode);
        for (size_t i = 0; i < made.closures.size(); ++i) {
            const QString path = made.closures[i](QStringLiteral("gone") + QString::number(i));
            EXPECT_TRUE(samePixels(load(path), expected(twin, c.records[i], 0))) << int(c.mode) << " " << i;
        }
    }
}

// A printer's thread asking for the pages in order has each one rendered
// ahead of it; every page still shows its own record, and a page made ahead
// of a document closed since is not handed out.
TEST_F(ProviderTest, PagesRenderedAheadShowTheirOwnRecord) {
    NGXDocument twin;
    linkWithTwin(twin);
    doc->setDatabaseCurrentRecord(3);
    const auto shown = [&] {
        const auto linked = doc->ngx().sheet().databaseManager().getDatabaseLinkedObjects("Name");
        const auto t = linked.empty() ? nullptr : std::dynamic_pointer_cast<NCWText>(linked.front());
        return std::make_pair(doc->databaseCurrentRecord(), t ? t->text() : std::string());
    };
    const auto before = std::make_pair(int64_t(3), std::string("Dee"));
    ASSERT_EQ(shown(), before);
    auto made = provider->createPrintImageClosures(request(Mode::All, 1, false));
    ASSERT_EQ(made.closures.size(), 5u);
    const std::vector<size_t> order = {0, 1, 2, 3, 4, 2};
    std::vector<QString> paths;
    std::atomic<bool> finished{false};
    std::thread printer([&] {
        for (size_t k = 0; k < order.size(); ++k)
            paths.push_back(made.closures[order[k]](QStringLiteral("p") + QString::number(k)));
        finished = true;
    });
    // The window, taking its turns with the renders, always finds the
    // document with its own record, however many pages go between.
    int changed = 0;
    while (!finished) {
        {
            const EngineLock::Suspension asleep;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        if (shown() != before) ++changed;
    }
    joinAsTheWindowWaits(printer);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(shown(), before);
    ASSERT_EQ(paths.size(), order.size());
    for (size_t k = 0; k < order.size(); ++k)
        EXPECT_TRUE(samePixels(load(paths[k]), expected(twin, static_cast<int64_t>(order[k]), 0))) << k;

    auto second = provider->createPrintImageClosures(request(Mode::All, 1, false));
    QString afterClose = QStringLiteral("unset"), replaced;
    std::thread again([&] {
        second.closures[0](QStringLiteral("a"));
        second.closures[1](QStringLiteral("b"));  // page 2 is now made ahead
        // A name asked for again takes the page asked for now.
        replaced = second.closures[0](QStringLiteral("b"));
    });
    joinAsTheWindowWaits(again);
    EXPECT_TRUE(samePixels(load(replaced), expected(twin, 0, 0)));
    PrintImageProvider::runOnRenderThread([] {});  // queued behind the page made ahead
    doc.reset();
    std::thread late([&] { afterClose = second.closures[2](QStringLiteral("c")); });
    joinAsTheWindowWaits(late);
    EXPECT_EQ(afterClose, QString());
    // The files made ahead are there under the names asked for, and the
    // pages made ahead that were not handed out left nothing behind.
    EXPECT_EQ(QDir(provider->currentProcessTempDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"a", "b", "p0", "p1", "p2", "p3", "p4", "p5"}));
}

// A printer numbers the pages it asks for one after the other: the pages
// made ahead are written under the numbers they will be asked by. A page
// asked for by another number than foreseen, even one foreseen for another
// page, is still the page asked for, and no file is left that was not.
TEST_F(ProviderTest, PagesAskedForByNumberAreWrittenAheadUnderTheirNumbers) {
    NGXDocument twin;
    linkWithTwin(twin);
    const QDir folder(provider->currentProcessTempDir());
    const auto files = [&] { return folder.entryList(QDir::Files | QDir::Hidden, QDir::Name); };
    const struct {
        std::vector<std::pair<size_t, QString>> asks;  // page, name
        QStringList left;                              // the provider's files once every ask is answered
    } cases[] = {
        // As printers ask: each page asked for is the one written ahead.
        {{{0, "7"}, {1, "8"}, {2, "9"}, {3, "10"}, {4, "11"}}, {"10", "11", "7", "8", "9"}},
        // Two pages asked for by each other's numbers.
        {{{0, "7"}, {1, "8"}, {2, "9"}, {3, "11"}, {4, "10"}}, {"10", "11", "7", "8", "9"}},
        // The numbering starts again, and a page is asked for by a name.
        {{{0, "1"}, {1, "2"}, {2, "1"}, {3, "2"}, {4, "x"}}, {"1", "2", "x"}},
    };
    for (const auto& c : cases) {
        const size_t at = size_t(&c - cases);
        std::vector<QString> paths;
        std::vector<QImage> read;
        {
            auto made = provider->createPrintImageClosures(request(Mode::All, 1, false));
            ASSERT_EQ(made.closures.size(), 5u);
            std::thread printer([&] {
                for (const auto& [page, name] : c.asks) {
                    paths.push_back(made.closures[page](name));
                    // Each page is read as soon as it is given, as the SDK
                    // reads it, before another page can take its name.
                    read.push_back(load(paths.back()));
                }
            });
            joinAsTheWindowWaits(printer);
            PrintImageProvider::runOnRenderThread([] {});  // the run made ahead is over
        }
        ASSERT_EQ(read.size(), c.asks.size());
        for (size_t k = 0; k < read.size(); ++k)
            EXPECT_TRUE(samePixels(read[k], expected(twin, int64_t(c.asks[k].first), 0)))
                << "case " << at << ", page " << c.asks[k].first << " as " << c.asks[k].second.toStdString();
        ASSERT_EQ(paths.size(), c.asks.size());
        for (size_t k = 0; k < paths.size(); ++k)
            EXPECT_EQ(paths[k], folder.filePath(c.asks[k].second)) << at << " " << k;
        EXPECT_EQ(files(), c.left) << "case " << at;
        for (const QString& name : files()) QFile::remove(folder.filePath(name));
    }
    // A printer that stops asking leaves the pages made ahead, written under
    // their numbers; they go with the print's closures, but for a file another
    // print has written under one of those numbers since.
    {
        auto made = provider->createPrintImageClosures(request(Mode::All, 1, false));
        std::thread printer([&] {
            made.closures[0](QStringLiteral("21"));
            made.closures[1](QStringLiteral("22"));
        });
        joinAsTheWindowWaits(printer);
        PrintImageProvider::runOnRenderThread([] {});
        auto next = provider->createPrintImageClosures(request(Mode::All, 1, false));
        QString taken;
        std::thread other([&] { taken = next.closures[4](QStringLiteral("23")); });
        joinAsTheWindowWaits(other);
        EXPECT_TRUE(samePixels(load(taken), expected(twin, 4, 0)));
    }
    provider->createPrintImageClosures(request(Mode::All, 1, false));
    PrintImageProvider::runOnRenderThread([] {});
    EXPECT_EQ(files(), (QStringList{"21", "22", "23"}));
    EXPECT_TRUE(samePixels(load(folder.filePath(QStringLiteral("23"))), expected(twin, 4, 0)));
}

// Records that leave a field as the record before had it (a column of few
// values, a code the same on every other record): each page made ahead still
// shows its own record in every object, and the document gets its own record
// back whichever values the last page left.
TEST_F(ProviderTest, RecordsLeavingAFieldAsItWasPrintAndGoBackWhole) {
    NGXDocument twin;
    twin.changePrinter(NCWPrinter::HV_620W);
    const QString csv = writeFile(tmp.filePath(QStringLiteral("groups.csv")),
                                  "Name,Group\nAnn,X\nBob,X\nCid,Y\nDee,Y\nEve,X\nFay,X\nGus,Y\n");
    for (NGXDocument* d : {doc.get(), &twin}) {
        ASSERT_TRUE(d->createDatabase(csv, true));
        d->setDatabaseField({});
        d->ngx().sheet().paper().setOrientation(NCWPaperOrientation::Portrait);
        auto& links = d->ngx().sheet().databaseManager();
        links.link(*d->createTextObject(), "Name");
        links.link(*d->createTextObject(), "Group");
        auto code = d->createBarcodeObject();
        NGXDocument::addObject(code, d->ngx());
        links.link(*code, "Group");
    }
    const auto shown = [&] {
        std::vector<std::string> out;
        for (const char* field : {"Name", "Group"})
            for (const auto& o : doc->ngx().sheet().databaseManager().getDatabaseLinkedObjects(field)) {
                if (const auto t = std::dynamic_pointer_cast<NCWText>(o)) out.push_back(t->text());
                if (const auto b = std::dynamic_pointer_cast<NCWBarcode>(o)) out.push_back(b->data());
            }
        return out;
    };
    // Dee's group is the one the last page leaves, Bob's is not.
    for (const int64_t own : {int64_t(3), int64_t(1)}) {
        doc->setDatabaseCurrentRecord(own);
        const std::vector<std::string> before = shown();
        ASSERT_EQ(before.size(), 3u);
        auto made = provider->createPrintImageClosures(request(Mode::All, 1, false));
        ASSERT_EQ(made.closures.size(), 7u);
        std::vector<QString> paths;
        std::thread printer([&] {
            for (size_t k = 0; k < made.closures.size(); ++k)
                paths.push_back(made.closures[k](QString::number(own) + QStringLiteral("-") + QString::number(k)));
        });
        joinAsTheWindowWaits(printer);
        ASSERT_EQ(paths.size(), 7u);
        for (size_t k = 0; k < paths.size(); ++k)
            EXPECT_TRUE(samePixels(load(paths[k]), expected(twin, static_cast<int64_t>(k), 0))) << own << " " << k;
        EXPECT_EQ(doc->databaseCurrentRecord(), own);
        EXPECT_EQ(shown(), before) << own;
    }
}

// A text that grows its frame for a long value (lines wrap, the frame grows
// in length) prints each record on the label as it was designed: a short
// value after a long one prints as it does first, the run leaves the label
// as it found it, and so does looking through the records.
TEST_F(ProviderTest, AGrowingTextPrintsEachRecordOnTheLabelAsItWasDesigned) {
    const QString csv = writeFile(tmp.filePath(QStringLiteral("grow.csv")),
                                  "Name\nAnn\nA value long enough to take several lines of the text\nAnn\n");
    struct Case {
        const char* name;
        bool vertical;
        NCWTextVerticalAlign align;
        bool grouped;
    };
    const Case cases[] = {
        {"vertical", true, NCWTextVerticalAlign::TOP, false},
        {"horizontal, centred", false, NCWTextVerticalAlign::CENTER, false},
        {"horizontal, centred, in a group", false, NCWTextVerticalAlign::CENTER, true},
    };
    for (const Case& c : cases) {
        doc = std::make_unique<NGXDocument>();
        doc->changePrinter(NCWPrinter::HV_620W);
        ASSERT_TRUE(doc->createDatabase(csv, true)) << c.name;
        doc->setDatabaseField({});
        auto t = doc->createTextObject();
        t->setText("Ann");
        t->setVertical(c.vertical);
        t->setVerticalAlign(c.align);
        t->setControl(NCWTextControl::LONGTEXT);
        doc->ngx().sheet().databaseManager().link(*t, "Name");
        if (c.grouped) {
            ASSERT_TRUE(doc->createGroupObject({t, text("beside")})) << c.name;
        }
        doc->setDatabaseCurrentRecord(0);
        const auto designed = labelDots();
        ASSERT_FALSE(designed.empty()) << c.name;

        auto made = provider->createPrintImageClosures(request(Mode::All, 1, false));
        ASSERT_EQ(made.closures.size(), 3u) << c.name;
        std::vector<QString> paths;
        std::thread printer([&] {
            for (size_t k = 0; k < made.closures.size(); ++k)
                paths.push_back(made.closures[k](QString::fromLatin1(c.name) + QString::number(k)));
        });
        joinAsTheWindowWaits(printer);
        ASSERT_EQ(paths.size(), 3u) << c.name;
        EXPECT_FALSE(samePixels(load(paths[0]), load(paths[1]))) << c.name << ": the long value shows";
        EXPECT_TRUE(samePixels(load(paths[0]), load(paths[2])))
            << c.name << ": the short value after the long one";
        EXPECT_TRUE(labelDots() == designed) << c.name << ": the label after the run";

        doc->setDatabaseCurrentRecord(1);
        doc->setDatabaseCurrentRecord(0);
        EXPECT_TRUE(labelDots() == designed) << c.name << ": the label after looking at the long value";

        // A frame the user changes is the design from then on.
        doc->setDatabaseCurrentRecord(1);
        DRect wider = t->objRect();
        wider.size.width += 300;
        t->setObjRect(wider);
        const DRect chosen = t->objRect();
        doc->setDatabaseCurrentRecord(0);
        EXPECT_EQ(t->objRect(), chosen) << c.name << ": the frame the user chose";
    }
}

TEST_F(ProviderTest, DatabaseRangeMakesCountImagesPerRecordWithRunningOrRestartedNumbering) {
    NGXDocument twin;
    twin.changePrinter(NCWPrinter::HV_620W);
    std::shared_ptr<NCWText> number;
    for (NGXDocument* d : {doc.get(), &twin}) {
        linkDatabase(d);
        if (auto n = numbered(d); d == doc.get()) number = n;
        d->ngx().sheet().paper().setOrientation(NCWPaperOrientation::Portrait);
        d->setDatabaseCurrentRecord(4);
    }
    const struct {
        bool eachRecord;
        std::vector<int64_t> offsets;
    } cases[] = {{false, {0, 1, 2, 3, 4, 5}}, {true, {0, 1, 0, 1, 0, 1}}};
    const std::vector<int64_t> records = {1, 1, 2, 2, 3, 3};
    for (const auto& c : cases) {
        auto made = provider->createPrintImageClosures(request(Mode::Range, 2, c.eachRecord, 2, 4));
        ASSERT_EQ(made.result, PrinterManagerError::success());
        ASSERT_EQ(made.closures.size(), 6u);
        for (size_t i = 0; i < made.closures.size(); ++i) {
            const QString path = made.closures[i](QString::number(i + 7));
            EXPECT_EQ(path, provider->currentProcessTempDir() + QString::number(i + 7));
            EXPECT_TRUE(samePixels(load(path), expected(twin, records[i], c.offsets[i])))
                << i << " each " << c.eachRecord;
        }
        // Each render put the document back.
        EXPECT_EQ(doc->databaseCurrentRecord(), 4);
        EXPECT_EQ(number->text(), "1");
    }
    // Independent readers find whole, valid PNG files: pngcheck checks every
    // chunk and its CRC, PIL decodes the pixels.
    const auto checked = runPython(
        "import sys,os,subprocess\nfrom PIL import Image\nd=sys.argv[1]\nfor n in sorted(os.listdir(d)):\n"
        "    p=os.path.join(d,n)\n    Image.open(p).verify()\n    im=Image.open(p); im.load()\n"
        "    print(im.format, subprocess.run(['pngcheck','-q',p]).returncode)\n",
        {provider->currentProcessTempDir()});
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->split(u'\n', Qt::SkipEmptyParts), QStringList(6, QStringLiteral("PNG 0")));
}

// Numbered labels in series leave the label as they found it, its spaces
// that grew into digits too: " 9" prints as " 9", "10" and "11" and is
// " 9" again after the run.
TEST_F(ProviderTest, ANumberedSeriesLeavesTheNumberAsItWas) {
    auto number = text(" 9");
    number->setSelection(0, 2);
    number->activateNumbering(true);
    NGXDocument twin;
    twin.changePrinter(NCWPrinter::HV_620W);
    std::shared_ptr<NCWText> shown = text(" 9", &twin);
    for (NGXDocument* d : {doc.get(), &twin})
        d->ngx().sheet().paper().setOrientation(NCWPaperOrientation::Portrait);
    auto made = provider->createPrintImageClosures(request(Mode::All, 3, false));
    ASSERT_EQ(made.result, PrinterManagerError::success());
    ASSERT_EQ(made.closures.size(), 3u);
    const char* const pages[] = {" 9", "10", "11"};
    for (size_t i = 0; i < made.closures.size(); ++i) {
        const QString path = made.closures[i](QStringLiteral("series") + QString::number(i));
        shown->setText(pages[i]);
        EXPECT_TRUE(samePixels(load(path), expected(twin, 0, 0))) << pages[i];
        EXPECT_EQ(number->text(), " 9") << "after the page of " << pages[i];
    }
}

// So does a numbered text in a cell of a self-sizing table, turned so that
// the table grows towards its top as the number widens.
TEST_F(ProviderTest, ANumberedSeriesInATurnedTableLeavesTheLabelAsItWas) {
    auto table = doc->createTableObject(2, 2);
    ASSERT_TRUE(table);
    table->setAutoSize(true);
    auto cell = table->cell(1, 1);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(doc->createTextObject(
        [cell](const std::shared_ptr<NCWObject>& text, NCWNgx&) { cell->assignObject(*text); }));
    auto number = std::dynamic_pointer_cast<NCWText>(table->cell(1, 1)->object());
    ASSERT_TRUE(number);
    number->setText("No 9");
    table->setAngle(NCWAngle::fromEngine(270));
    doc->updateTableCellSizeIfNeeded();
    number->setSelection(2, 4);
    number->activateNumbering(true);
    doc->updateTableCellSizeIfNeeded();
    const auto designed = labelDots();
    ASSERT_FALSE(designed.empty());
    auto made = provider->createPrintImageClosures(request(Mode::All, 3, false));
    ASSERT_EQ(made.closures.size(), 3u);
    for (size_t i = 0; i < made.closures.size(); ++i) {
        EXPECT_FALSE(made.closures[i](QStringLiteral("cells") + QString::number(i)).isEmpty());
        EXPECT_EQ(number->text(), "No 9") << "after page " << i;
        EXPECT_TRUE(labelDots() == designed) << "after page " << i;
    }
}

TEST_F(ProviderTest, ImageCountsPerLinkAndMode) {
    using R = PrinterManagerError;
    // Plain labels: numbering steps only when the label has numbering.
    text("plain");
    EXPECT_EQ(provider->createPrintImageClosures(request(Mode::All, 3, false)).closures.size(), 1u);
    numbered();
    EXPECT_EQ(provider->createPrintImageClosures(request(Mode::Range, 3, false, 9, 1)).closures.size(), 3u);
    EXPECT_EQ(provider->createPrintImageClosures(request(Mode::All, 0, false)).closures.size(), 0u);

    linkDatabase();
    const struct {
        Mode mode;
        int64_t start, end;
        std::set<int64_t> selected;
        size_t images;
    } cases[] = {
        {Mode::All, 1, 1, {}, 5 * 2},    {Mode::Selected, 1, 1, {}, 0}, {Mode::Selected, 1, 1, {0, 3}, 2 * 2},
        {Mode::Range, 0, 3, {}, 0},      {Mode::Range, 3, 2, {}, 0},    {Mode::Range, 1, -1, {}, 0},
        {Mode::Range, 4, 99, {}, 2 * 2},  // records past the end are skipped
    };
    for (const auto& c : cases) {
        doc->databaseSelectedRecords = c.selected;
        const auto made = provider->createPrintImageClosures(request(c.mode, 2, false, c.start, c.end));
        EXPECT_EQ(made.result, R::success());
        EXPECT_EQ(made.closures.size(), c.images) << int(c.mode) << " " << c.start << "-" << c.end;
    }
}

TEST_F(ProviderTest, ContactsRefuseRangeAndNumberPerContact) {
    auto number = numbered();
    // A label linked to the address book.
    std::vector<VCardContact> chosen(2);
    chosen[0].identifier = "a";
    chosen[0].givenName = chosen[0].fullName = "Ann";
    chosen[1].identifier = "b";
    chosen[1].givenName = chosen[1].fullName = "Bob";
    auto name = doc->createTextObject();
    doc->ngx().sheet().contactManager().link(*name, chosen[0], NCWContactType::Name);
    ASSERT_TRUE(doc->ngx().sheet().contactManager().hasContactObjects());
    doc->selectedContactsSource = [&] { return chosen; };

    const auto refused = provider->createPrintImageClosures(request(Mode::Range, 1, false, 1, 2));
    EXPECT_EQ(refused.result, PrinterManagerError::internalError(QStringLiteral("contacts range error")));
    EXPECT_TRUE(refused.closures.empty());

    const auto made = provider->createPrintImageClosures(request(Mode::Selected, 1, false));
    ASSERT_EQ(made.closures.size(), 2u);
    const QImage first = load(made.closures[0](QStringLiteral("a")));
    const QImage second = load(made.closures[1](QStringLiteral("b")));
    EXPECT_FALSE(first.isNull());
    EXPECT_NE(first, second);
    EXPECT_FALSE(doc->lastSelectedContact());
    EXPECT_EQ(number->text(), "1");
}

// So does a growing text linked to the address book, contact after contact.
TEST_F(ProviderTest, AGrowingTextPrintsEachContactOnTheLabelAsItWasDesigned) {
    std::vector<VCardContact> chosen(3);
    chosen[0].identifier = "a";
    chosen[0].givenName = chosen[0].fullName = "Ann";
    chosen[1].identifier = "b";
    chosen[1].givenName = chosen[1].fullName = "A name long enough to take several lines of the text";
    chosen[2] = chosen[0];
    chosen[2].identifier = "c";
    const struct {
        const char* name;
        bool vertical, grouped;
    } cases[] = {{"horizontal", false, false}, {"vertical", true, false}, {"in a group", false, true}};
    for (const auto& c : cases) {
        doc = std::make_unique<NGXDocument>();
        doc->changePrinter(NCWPrinter::HV_620W);
        auto name = text("Ann");
        name->setVertical(c.vertical);
        name->setVerticalAlign(NCWTextVerticalAlign::CENTER);
        name->setControl(NCWTextControl::LONGTEXT);
        doc->ngx().sheet().contactManager().link(*name, chosen[0], NCWContactType::Name);
        if (c.grouped) {
            ASSERT_TRUE(doc->createGroupObject({name, text("beside")})) << c.name;
        }
        doc->setCurrentContact(chosen[0]);
        doc->selectedContactsSource = [&] { return chosen; };
        const auto designed = labelDots();
        ASSERT_FALSE(designed.empty()) << c.name;

        const auto made = provider->createPrintImageClosures(request(Mode::Selected, 1, false));
        ASSERT_EQ(made.closures.size(), 3u) << c.name;
        std::vector<QImage> pages;
        for (size_t k = 0; k < made.closures.size(); ++k)
            pages.push_back(load(made.closures[k](QString::fromLatin1(c.name) + QString::number(k))));
        EXPECT_FALSE(samePixels(pages[0], pages[1])) << c.name << ": the long name shows";
        EXPECT_TRUE(samePixels(pages[0], pages[2])) << c.name << ": the short name after the long one";
        EXPECT_TRUE(labelDots() == designed) << c.name << ": the label after the run";

        doc->setCurrentContact(chosen[1]);
        doc->setCurrentContact(chosen[0]);
        EXPECT_TRUE(labelDots() == designed) << c.name << ": the label after showing the long name";
    }
}

TEST_F(ProviderTest, RendersOnTheOneRenderThreadAndFilesStayInThePrivateFolder) {
    numbered();
    EXPECT_FALSE(PrintImageProvider::isMakePrintImageThread());
    bool onRenderThread = false, flagged = false;
    PrintImageProvider::runOnRenderThread([&] {
        onRenderThread = PrintImageProvider::isMakePrintImageThread();
        flagged = NGXDocument::isMakePrintImageThread;
        // A hand-over from the render thread itself runs at once.
        PrintImageProvider::runOnRenderThread([] {});
    });
    EXPECT_TRUE(onRenderThread);
    EXPECT_TRUE(flagged);

    const QString folder = provider->currentProcessTempDir();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(QFileInfo(folder).fileName().size(), 0);  // ends with "/"
    EXPECT_EQ(QDir(folder).dirName().size(), 32);

    auto made = provider->createPrintImageClosures(request(Mode::All, 2, false));
    ASSERT_EQ(made.closures.size(), 2u);
    // Names that would leave the folder write nothing.
    for (const char* bad : {"../x", "", ".."})
        EXPECT_EQ(made.closures[0](QString::fromUtf8(bad)), QString()) << bad;
    const QString path = made.closures[0](QStringLiteral("7"));
    EXPECT_EQ(made.closures[0](QStringLiteral("7")), path);  // rewritten in place
    const QString outside = writeFile(tmp.filePath(QStringLiteral("keep")), "x");
    const QString beside = writeFile(folder + QStringLiteral("../keep"), "x");
    const auto remove = provider->createDeleteImageClosure();
    // Paths out of the folder, or the folder itself, are left alone.
    for (const QString& other : {outside, beside, folder, folder + u'.'}) remove(other);
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(QFile::exists(beside));
    EXPECT_TRUE(QDir(folder).exists());
    QFile::remove(beside);
    remove(path);
    EXPECT_FALSE(QFile::exists(path));

    made.closures[1](QStringLiteral("8"));
    provider.reset();
    EXPECT_FALSE(QDir(folder).exists());
    // A closure that outlives its provider makes nothing.
    EXPECT_EQ(made.closures[1](QStringLiteral("9")), QString());
}

// A document closed while the printer takes its images waits for the image
// under way; every later one of the run then makes nothing.
TEST_F(ProviderTest, ClosingTheDocumentMidRunWaitsForTheImageUnderWay) {
    numbered();
    auto made = provider->createPrintImageClosures(request(Mode::All, 200, false));
    ASSERT_EQ(made.closures.size(), 200u);
    std::atomic<int> rendered{0};
    std::atomic<bool> closed{false};
    QString first, afterClose;
    std::thread printer([&] {
        // The last closure is kept for once the document is gone.
        for (size_t i = 0; i + 1 < made.closures.size() && !closed; ++i) {
            const QString path = made.closures[i](QString::number(i));
            if (i == 0) first = path;
            ++rendered;
        }
        while (!closed) std::this_thread::yield();
        afterClose = made.closures.back()(QStringLiteral("last"));
    });
    {
        const EngineLock::Suspension asleep;
        while (rendered < 2) std::this_thread::yield();
    }
    doc.reset();
    closed = true;
    joinAsTheWindowWaits(printer);
    EXPECT_FALSE(first.isEmpty());
    EXPECT_TRUE(afterClose.isEmpty());
}

TEST_F(ProviderTest, FeedDirectionTurnAndMirrorFollowTheMedium) {
    doc->changePrinter(NCWPrinter::HV_2100);  // offers the 102 x 51 mm label
    text("Feed");
    const struct {
        NCWMedia media;
        NCWPaperOrientation orientation;
        bool turned;
    } cases[] = {
        {NCWMedia::HV_62mm, NCWPaperOrientation::Portrait, true},
        {NCWMedia::HV_62mm, NCWPaperOrientation::Landscape, false},
        {NCWMedia::HV_102mm_51mm, NCWPaperOrientation::Landscape, false},
        {NCWMedia::HV_102mm_51mm, NCWPaperOrientation::Portrait, true},
    };
    for (const bool mirror : {false, true}) {
        for (const auto& c : cases) {
            doc->ngx().sheet().paper().setMedia(c.media);
            doc->ngx().sheet().paper().setOrientation(c.orientation);
            auto raster = doc->ngx().getPrintingImage(CorePrintingImageRegion::printableArea);
            ASSERT_TRUE(raster);
            QImage want = QImage(raster->data.data(), raster->width, raster->height, raster->stride,
                                 QImage::Format_ARGB32_Premultiplied)
                              .copy();
            if (c.turned) want = want.transformed(QTransform().rotate(-90));
            if (mirror) want = want.mirrored(false, true);
            const auto image = generatePrintImage(*doc, 0, MakePrintImageParameter(1, mirror));
            ASSERT_TRUE(image);
            EXPECT_TRUE(samePixels(*image, want))
                << c.media.mediaName(false) << " " << int(c.orientation.value()) << " " << mirror;
        }
    }
    // The pages a printer's thread has rendered ahead, a run of them at a
    // time, take the turn of their own print's medium, not of the one before.
    linkDatabase();
    for (const auto& c : cases) {
        doc->ngx().sheet().paper().setMedia(c.media);
        doc->ngx().sheet().paper().setOrientation(c.orientation);
        auto raster = doc->ngx().getPrintingImage(CorePrintingImageRegion::printableArea);
        ASSERT_TRUE(raster);
        const QSize want = c.turned ? QSize(raster->height, raster->width) : QSize(raster->width, raster->height);
        auto made = provider->createPrintImageClosures(request(Mode::All, 1, false));
        ASSERT_EQ(made.closures.size(), 5u);
        std::vector<QString> paths;
        std::thread printer([&] {
            for (size_t k = 0; k < made.closures.size(); ++k)
                paths.push_back(made.closures[k](c.media.mediaName(false).c_str() + QString::number(k)));
        });
        joinAsTheWindowWaits(printer);
        for (const QString& path : paths) {
            EXPECT_EQ(QImage(path).size(), want) << path.toStdString();
        }
    }
}

// The page files a print makes, the first pages' and those made ahead, read
// back by an outside reader (PIL on libpng) as the very pixels of the
// label: every series of printer, labels of every kind of object, in one
// colour (grey files; a picture too on a series that prints it grey), with
// a picture in colour and in the red and black of a two-colour roll (colour
// files).
TEST_F(ProviderTest, PageFilesOfEveryKindAndColourReadBackAsTheLabel) {
    const NCWColor red = NCWColor::init(NCWColor::convertRGBIntToHex(255, 0, 0));
    QImage photo(90, 60, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb(x * 2, y * 4, 255 - x));
    const struct {
        NCWPrinter printer;
        bool picture, redAndBlack;
        const char* mode;  // PIL's mode of the files: one grey channel, or colour
    } cases[] = {
        {NCWPrinter::HV_620W, false, false, "L"},    {NCWPrinter::HV_2120NWB, false, false, "L"},
        {NCWPrinter::NX_S140W, false, false, "L"},   {NCWPrinter::XU_300W, false, false, "L"},
        {NCWPrinter::HV_620W, true, false, "L"},     {NCWPrinter::XU_300W, true, false, "RGB"},
        {NCWPrinter::HV_600, false, true, "RGB"},
    };
    for (const auto& c : cases) {
        const std::string name = c.printer.modelName() + (c.picture ? " picture" : "");
        doc = std::make_unique<NGXDocument>();
        doc->changePrinter(c.printer);
        if (c.redAndBlack) {
            doc->ngx().sheet().paper().setMedia(mediasForRedBlackLabel().front());
            doc->updateLabelShowMode();
        }
        auto number = numbered();
        auto words = text("Every kind 0123");
        auto code = doc->createBarcodeObject();
        code->setData("NUVEX-0042");
        NGXDocument::addObject(code, doc->ngx());
        doc->createTableObject(2, 3);
        doc->createEllipseObject();
        doc->createRectObject()->setBrushColor(c.redAndBlack ? red : NCWColor::init(NCWColor::BLACK));
        if (c.picture) doc->createImageObject(photo);
        if (c.redAndBlack) words->setColor(red);

        auto made = provider->createPrintImageClosures(request(Mode::All, 3, false));
        ASSERT_EQ(made.closures.size(), 3u) << name;
        QStringList paths;
        // From a printer's thread, so the third page is made ahead.
        std::thread printer([&] {
            for (size_t i = 0; i < made.closures.size(); ++i)
                paths << made.closures[i](QString::number(&c - cases) + QStringLiteral("-") + QString::number(i));
        });
        joinAsTheWindowWaits(printer);
        ASSERT_EQ(paths.size(), 3) << name;
        const QString raw = tmp.filePath(QString::number(&c - cases) + QStringLiteral(".rgb"));
        const auto read = runPython(
            "import sys\nfrom PIL import Image\nout=open(sys.argv[1],'wb')\nfor p in sys.argv[2:]:\n"
            "    im=Image.open(p); im.load(); print(im.format, im.mode, im.size[0], im.size[1])\n"
            "    out.write(im.convert('RGB').tobytes())\n",
            QStringList{raw} + paths);
        ASSERT_TRUE(read) << name;
        const QStringList lines = read->split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 3) << name;
        QFile bytes(raw);
        ASSERT_TRUE(bytes.open(QIODevice::ReadOnly)) << name;
        for (int k = 0; k < 3; ++k) {
            const auto image = generatePrintImage(*doc, k, MakePrintImageParameter(1, false));
            ASSERT_TRUE(image) << name;
            EXPECT_EQ(lines[k].toStdString(),
                      QStringLiteral("PNG %1 %2 %3").arg(c.mode).arg(image->width()).arg(image->height()).toStdString())
                << name << " page " << k;
            const QByteArray pixels = bytes.read(qint64(image->width()) * image->height() * 3);
            ASSERT_EQ(pixels.size(), qint64(image->width()) * image->height() * 3) << name << " page " << k;
            const QImage back(reinterpret_cast<const uchar*>(pixels.constData()), image->width(), image->height(),
                              image->width() * 3, QImage::Format_RGB888);
            // Compared whole at once; pixel by pixel only to tell where they differ.
            if (back != image->convertToFormat(QImage::Format_RGB888)) {
                EXPECT_TRUE(samePixels(back, *image)) << name << " page " << k;
            }
        }
        EXPECT_EQ(number->text(), "1") << name;
    }
}

// The file holds the pixels as they were, whichever way it was written.
TEST(PrintImageFile, OpaqueImagesLoseOnlyTheChannelsTheyDoNotUse) {
    QImage grey(7, 3, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) grey.setPixel(x, y, qRgb(x * 40, x * 40, x * 40));
    QImage colour = grey.copy();
    colour.setPixel(6, 2, qRgb(200, 0, 0));
    QImage translucent = grey.copy();
    translucent.setPixel(3, 1, qRgba(0, 0, 0, 0));
    const struct {
        const char* name;
        QImage in;
        QImage::Format format;
    } cases[] = {
        {"grey", grey, QImage::Format_Grayscale8},
        {"colour", colour, QImage::Format_RGB32},
        {"translucent", translucent, QImage::Format_ARGB32_Premultiplied},
        {"grey RGB32", grey.convertToFormat(QImage::Format_RGB32), QImage::Format_Grayscale8},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : cases) {
        const QImage out = PrintImageProvider::pixelsForFile(c.in);
        EXPECT_EQ(out.format(), c.format) << c.name;
        EXPECT_TRUE(samePixels(out, c.in)) << c.name;
        const QString path = dir.filePath(QString::fromUtf8(c.name) + ".png");
        ASSERT_TRUE(PrintImageProvider::writeImageFile(c.in, path)) << c.name;
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), "png");
        EXPECT_TRUE(samePixels(reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied), c.in)) << c.name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter(".part").size(), 0) << c.name;
    }
    // A folder that is not there takes no file and keeps no part of one.
    EXPECT_FALSE(PrintImageProvider::writeImageFile(grey, dir.filePath(QStringLiteral("gone/x.png"))));
}

// Labels as the printer gets them: long runs of white and black, rows that
// repeat the row above, in whole or from a point on, every grey level, noise
// that repeats nothing, and rows too long to refer back to. A reader of its own reads each file back
// to the same pixels, and the usual label takes a small part of its pixels.
// A grey label given as its grey levels makes the very file it makes as
// opaque pixels.
TEST(PrintImageFile, LabelsOfEveryKindReadBackAsTheyWere) {
    const auto make = [](int width, int height, auto pixel) {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) image.setPixel(x, y, pixel(x, y));
        return image;
    };
    const auto grey = [](int v) { return qRgb(v, v, v); };
    uint32_t seed = 7;
    const auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return int(seed >> 24);
    };
    const struct {
        const char* name;
        QImage in;
        qint64 atMost;  // bytes of the file, 0 for no bound
    } cases[] = {
        {"white", make(1109, 696, [&](int, int) { return grey(255); }), 12000},
        {"bars",
         make(1109, 696,
              [&](int x, int y) { return grey(y > 100 && y < 500 && (x / 3) % 4 == 0 ? 0 : 255); }),
         16000},
        {"every level", make(256, 40, [&](int x, int y) { return grey((x + y) % 256); }), 0},
        {"one dot", make(1, 1, [&](int, int) { return grey(0); }), 0},
        {"short rows", make(2, 9, [&](int x, int y) { return grey(x == y % 2 ? 0 : 255); }), 0},
        {"noise", make(300, 50, [&](int, int) { return grey(noise()); }), 0},
        {"runs of every length",
         make(700, 3, [&](int x, int y) { return grey(x * (y + 1) % 600 < 300 ? 0 : 255); }), 0},
        {"beyond the window",
         make(40000, 3, [&](int x, int y) { return grey(((x + y) / 257) % 2 ? 0 : 255); }), 0},
        {"repeats beyond the window", make(40000, 3, [&](int x, int) { return grey((x / 257) % 2 ? 0 : 255); }), 0},
        {"one column of one value", make(1, 50, [&](int, int) { return grey(0); }), 0},
        // A repeat of the row above one or two bytes longer than whole
        // pieces of the longest match (a row and its filter byte of 517 and
        // 518), and one of many pieces.
        {"a repeat one past whole pieces", make(516, 2, [&](int, int) { return grey(255); }), 0},
        {"a repeat two past whole pieces", make(517, 2, [&](int, int) { return grey(255); }), 0},
        {"a repeat of many pieces", make(1000, 300, [&](int x, int) { return grey(x < 500 ? 0 : 255); }), 0},
        {"rows ending as the one above, then repeating it",
         make(300, 9, [&](int x, int y) { return grey(x < 2 && y % 4 == 1 ? 0 : (x * 37) % 256); }), 0},
        {"colour", make(500, 60, [&](int x, int y) { return qRgb(x % 256, y * 4, x / 2 % 256); }), 0},
        {"colour rows beyond the window", make(11000, 2, [&](int x, int) { return qRgb(x % 7, 0, 255); }), 0},
        // Rows that are the row above but for a stretch: a line of text, a
        // dot at either end of the row or on either side of a block of the
        // widest compare, a row changed in its first and last dot only.
        {"a stretch changed in each row",
         make(733, 40, [&](int x, int y) { return grey(x >= 300 + y && x < 340 + 2 * y && (x + y) % 3 ? 0 : 255); }),
         0},
        {"a dot at either end or beside a block",
         make(97, 12,
              [&](int x, int y) {
                  const int at[] = {0, 96, 7, 8, 15, 16, 31, 32, 63, 64, 0, 96};
                  return grey(x == at[y] || (y == 11 && x == 0) ? 0 : 255);
              }),
         0},
        {"a colour stretch after grey rows",
         make(200, 6, [&](int x, int y) { return y == 4 && x > 90 && x < 110 ? qRgb(200, 10, 10) : grey(255 - y); }),
         0},
        {"a colour dot at the end of the last row",
         make(70, 5, [&](int x, int y) { return y == 4 && x == 69 ? qRgb(0, 0, 200) : grey(128); }), 0},
    };
    // A page with one dot seen through, after rows that are not: a file that
    // keeps the alpha channel.
    QImage translucent = make(150, 4, [&](int, int) { return grey(0); }).convertToFormat(QImage::Format_ARGB32);
    translucent.setPixel(75, 3, qRgba(0, 0, 0, 0));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    using Width = PrintImageProvider::RowCompareWidth;
    const struct {
        Width width;
        const char* name;
    } widths[] = {{Width::widest, "widest"}, {Width::sse2, "16 bytes"}, {Width::plain, "8 bytes"}};
    std::vector<QByteArray> widest;
    for (const auto& w : widths) {
        PrintImageProvider::useRowCompareWidth(w.width);
        for (size_t k = 0; k <= std::size(cases); ++k) {
            const QImage& in = k < std::size(cases) ? cases[k].in : translucent;
            const std::string name = std::string(k < std::size(cases) ? cases[k].name : "translucent") + ", " + w.name;
            const QString path = dir.filePath(QString::fromStdString(name));
            ASSERT_TRUE(PrintImageProvider::writeImageFile(in, path)) << name;
            QImageReader reader(path);
            const QImage back = reader.read();
            ASSERT_FALSE(back.isNull()) << name << " " << reader.errorString().toStdString();
            EXPECT_TRUE(samePixels(back.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                                   in.convertToFormat(QImage::Format_ARGB32_Premultiplied)))
                << name;
            if (k < std::size(cases) && cases[k].atMost) {
                EXPECT_LE(QFileInfo(path).size(), cases[k].atMost) << name;
            }
            // Every width of compare writes the same file.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
            const QByteArray written = file.readAll();
            if (w.width == Width::widest)
                widest.push_back(written);
            else
                EXPECT_EQ(written, widest[k]) << name;
            // A grey page handed over as its levels, as the engine hands a
            // grey print image over, makes the same file.
            const QImage levels = PrintImageProvider::pixelsForFile(in);
            if (levels.format() != QImage::Format_Grayscale8) continue;
            const QString levelsPath = path + QStringLiteral(" as levels");
            ASSERT_TRUE(PrintImageProvider::writeImageFile(levels, levelsPath)) << name;
            QFile levelsFile(levelsPath);
            ASSERT_TRUE(levelsFile.open(QIODevice::ReadOnly)) << name;
            EXPECT_EQ(levelsFile.readAll(), written) << name << " as levels";
        }
    }
    PrintImageProvider::useRowCompareWidth(Width::widest);
}

}  // namespace
