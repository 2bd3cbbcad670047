// The Print command of a document window, end to end: the window opens the
// settings sheet for a printer on the emulator, Print there sends the label,
// and the sheets close; a database run prints its records as they stood when
// it started.
#include "../../AppTestSupport.h"
#include "../../Printer/EmulatorSupport.h"
#include "BarcodeTestImage.h"
#include "Database/Grid/DatabasePane.h"
#include "Database/Grid/DatabaseTableViewController.h"
#include "Document/DocumentController.h"
#include "MainWindow/MainWindowController.h"
#include "NGXView.h"
#include "NotificationCenter.h"
#include "Print/Dialogs/PrintDetailViewController.h"
#include "Print/Dialogs/PrintStart.h"
#include "Print/Dialogs/TVPrintSettingsViewController.h"
#include "RasterDecoder.h"

#include "NCWDatabaseManager.h"
#include "NCWMedia.h"
#include "NCWPaper.h"
#include "NCWPaperOrientation.h"
#include "NCWPrinter.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

class PrintCommand : public printer_test::EmulatorTest {
protected:
    void SetUp() override {
        EmulatorTest::SetUp();
        AppPreferences::restoreDefaults();
        NCWNgx::initializeNGX(1033, "Nuvex Test");
        PrintStart::alertPresenter() = [this](QWidget*, const QString& m) { alerts << m; };
        PrintProgressViewController::alertPresenter = [this](QWidget*, const QString& m) { alerts << m; };
        window = std::make_unique<MainWindowController>();
        document = DocumentController::shared().newDocument();
        window->setDocument(document);
        document->setWindowForSheet(window.get());
    }
    void TearDown() override {
        window.reset();
        DocumentController::shared().removeDocument(*document);
        PrintProgressViewController::alertPresenter = {};
        EmulatorTest::TearDown();
    }
    static TVPrintSettingsViewController* openSheet() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<TVPrintSettingsViewController*>(w); s && s->isVisible()) return s;
        return nullptr;
    }
    QStringList alerts;
    std::unique_ptr<MainWindowController> window;
    NGXDocument* document = nullptr;
};

TEST_F(PrintCommand, WithoutAPrinterTheWindowSaysItIsNotFound) {
    AppPreferences::Printer::setDriverName(std::nullopt);
    ASSERT_TRUE(window->perform(QStringLiteral("printLabel:"), nullptr));
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Could not find the printer")});
    QTest::qWait(20);
    EXPECT_FALSE(openSheet());
}

// The application ending takes a window with its document while the print
// settings sheet is still open over it: the sheet goes first, without
// reading the document that is gone.
TEST_F(PrintCommand, AWindowThatGoesWithItsSheetOpenTakesTheSheetFirst) {
    AppPreferences::Printer::setDriverName(identity());
    document->createTextObject()->setText("Shelf 12");
    // Another label's window, whose Print the open sheet holds back.
    MainWindowController other;
    window->show();
    ASSERT_TRUE(window->perform(QStringLiteral("printLabel:"), nullptr));
    ASSERT_TRUE(QTest::qWaitFor([] { return openSheet() != nullptr; }));
    QPointer<TVPrintSettingsViewController> sheet = openSheet();
    ASSERT_FALSE(other.printToolbarButton->isEnabled());
    // Keys in one of its fields, so that its going ends an edit.
    if (auto* field = sheet->findChild<QLineEdit*>()) field->setFocus();
    window.reset();
    EXPECT_FALSE(sheet);
    EXPECT_FALSE(TVPrintSettingsViewController::isShown);
    // The other windows no longer wait for the sheet: their Print and
    // their printer menus are theirs again.
    EXPECT_FALSE(MainWindowController::isPrintDialogShown());
    EXPECT_TRUE(other.printToolbarButton->isEnabled());
}

TEST_F(PrintCommand, TheSheetsPrintTheLabelOnTheEmulator) {
    document->changePrinter(NCWPrinter::HV_2120NWB);
    // Small labels keep the run short.
    document->ngx().sheet().paper().setMedia(NCWMedia::HV_62mm_29mm);
    AppPreferences::Printer::setPrinter(NCWPrinter::HV_2120NWB);
    printeremu::StatusReply small = loaded();
    small.mediaLength = 29;
    printer.setStatus(small);
    document->createTextObject()->setText("Shelf 12");
    AppPreferences::Printer::setDriverName(identity());
    window->show();
    ASSERT_TRUE(window->perform(QStringLiteral("loadPrintSettings:"), nullptr));
    ASSERT_TRUE(QTest::qWaitFor([] { return openSheet() != nullptr; }));
    TVPrintSettingsViewController* sheet = openSheet();
    EXPECT_EQ(sheet->representedObject(), document);
    bool closed = false;
    ScopedObserver close(QStringLiteral("closePrintDialogNotification"), nullptr,
                         [&](const Notification&) { closed = true; });
    sheet->printButton->click();
    ASSERT_TRUE(printer_test::waitUntil([&] { return closed; }));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u'|').toStdString();
    const rasterdecode::Stream stream = rasterdecode::decode(printer.received());
    ASSERT_TRUE(stream.ok()) << stream.error;
    ASSERT_EQ(stream.pages.size(), 1u);
    // Some dots are black: the label's text reached the printer.
    int black = 0;
    for (const auto& row : stream.pages[0].rows)
        for (uint8_t dot : row) black += dot == rasterdecode::BLACK;
    EXPECT_GT(black, 50);
    QTest::qWait(20);
    EXPECT_FALSE(openSheet());
}

// A label that has grown to the longest the printer prints (1,000 mm), with its text
// running on past it: Print asks first, and only Print Anyway goes on to the
// print settings (and the preview's Print with them).
TEST_F(PrintCommand, PartOfTheLabelBeyondTheLongestLabelIsToldBeforePrinting) {
    QStringList asked;
    int answer = 1;
    MainWindowController::alertPresenter = [&](const QString& message, const QStringList& buttons) {
        asked << message + QStringLiteral(" [") + buttons.join(u'|') + u']';
        return answer;
    };
    AppPreferences::Printer::setPrinter(NCWPrinter::HV_2120NWB);
    AppPreferences::Printer::setDriverName(identity());
    window->show();
    const QString question =
        QStringLiteral("Part of the label lies beyond the longest label the printer can print.\n"
                       "It will not be printed. [Print Anyway|Cancel]");
    const struct {
        const char* name;
        NCWPrinter::Case printer;
        NCWMedia::Case medium;
        bool landscape;
        int characters;
        const char* command;
        // The text's frame then stands out across the label, as a label
        // laid out on a wider medium does on a narrower one.
        bool tallerThanTheLabel;
        bool asks;
    } cases[] = {
        {"a roll", NCWPrinter::HV_2120NWB, NCWMedia::HV_62mm, true, 100, "printLabel:", false, true},
        {"a roll from the preview", NCWPrinter::HV_2120NWB, NCWMedia::HV_62mm, true, 100,
         "printPreview:", false, true},
        {"a tape", NCWPrinter::NX_R250W, NCWMedia::NX_12mm, true, 150, "printLabel:", false, true},
        {"a roll that holds its text", NCWPrinter::HV_2120NWB, NCWMedia::HV_62mm, true, 10,
         "printLabel:", false, false},
        // Its frame is the print area, and its lines shrink into it.
        {"a roll in portrait", NCWPrinter::HV_2120NWB, NCWMedia::HV_62mm, false, 400, "printLabel:", false,
         false},
        {"a die-cut label", NCWPrinter::HV_2120NWB, NCWMedia::HV_62mm_29mm, true, 100, "printLabel:", false,
         false},
        // As wide as the widest tape: only the length is capped.
        {"a tape whose text stands out across it", NCWPrinter::XU_300W, NCWMedia::XU_50mm, true, 10,
         "printLabel:", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        document->changePrinter(c.printer);
        NCWPaper& paper = document->ngx().sheet().paper();
        paper.setMedia(c.medium);
        paper.setOrientation(c.landscape ? NCWPaperOrientation::Landscape : NCWPaperOrientation::Portrait);
        // Typed as the user types it: across a label in landscape the line
        // runs along its length; down one in portrait, lines of four.
        auto text = document->createTextObject();
        NGXView* view = window->ngxView();
        ASSERT_TRUE(view);
        view->startTextEdit(text, 0);
        const int line = c.landscape ? c.characters : 4;
        for (int typed = 0; typed < c.characters; typed += line) {
            if (typed > 0) QTest::keyClick(view, Qt::Key_Return);
            QTest::keyClicks(view, QString(line, u'W'));
        }
        view->stopTextEdit();
        if (c.tallerThanTheLabel) {
            const DRect label = paper.getRealSheetRect();
            DRect frame = text->objRect();
            frame.origin.y = label.origin.y - label.size.height / 4;
            frame.size.height = label.size.height * 3 / 2;
            text->setObjRect(frame);
        }
        for (const int chosen : {1, 0}) {
            asked.clear();
            answer = chosen;
            ASSERT_TRUE(window->perform(QString::fromLatin1(c.command), nullptr));
            const bool opens = !c.asks || chosen == 0;
            EXPECT_EQ(QTest::qWaitFor([] { return openSheet() != nullptr; }, opens ? 5000 : 200), opens);
            EXPECT_EQ(asked.join(u'|').toStdString(), c.asks ? question.toStdString() : std::string());
            if (TVPrintSettingsViewController* sheet = openSheet()) {
                sheet->cancelButton->click();
                EXPECT_TRUE(QTest::qWaitFor([] { return openSheet() == nullptr; })) << "the sheet closes";
            }
            if (!c.asks) break;
        }
        document->ngx().sheet().objectManager().deleteObject(*text);
    }
    MainWindowController::alertPresenter = nullptr;
}

// The page as the barcode decoder takes it: black dots on white, turned so
// that the feed runs across (the label lies sideways on the tape), with a
// margin of white around it.
nuvex::testing::GreyImage picture(const rasterdecode::Page& page) {
    constexpr int quiet = 40;
    nuvex::testing::GreyImage out;
    out.width = page.height() + 2 * quiet;
    out.height = page.width + 2 * quiet;
    out.pixels.assign(size_t(out.width) * size_t(out.height), 255);
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.at(x, y) == rasterdecode::BLACK)
                out.pixels[size_t(x + quiet) * size_t(out.width) + size_t(y + quiet)] = 0;
    return out;
}

TEST_F(PrintCommand, ASortDuringADatabasePrintLeavesThePagesInTheStartingOrder) {
    constexpr int records = 300;
    document->changePrinter(NCWPrinter::HV_2120NWB);
    // Small labels keep the run short.
    document->ngx().sheet().paper().setMedia(NCWMedia::HV_62mm_29mm);
    AppPreferences::Printer::setPrinter(NCWPrinter::HV_2120NWB);
    printeremu::StatusReply small = loaded();
    small.mediaLength = 29;
    printer.setStatus(small);
    QByteArray csv = "Code\n";
    for (int r = 0; r < records; ++r) csv += QByteArray::number(r + 100) + '\n';
    window->connectDbFile(writeFile(dir.filePath(QStringLiteral("codes.csv")), csv), true);
    ASSERT_TRUE(document->database);
    DatabaseTableViewController* grid = DatabasePane::grid(window->splitViewController);
    ASSERT_TRUE(grid);
    auto barcode = document->createBarcodeObject();
    ASSERT_TRUE(barcode);
    barcode->setBcdProtocol(7);  // CODE128
    barcode->setData("0");
    NGXDocument::addObject(barcode, document->ngx());
    barcode->setPosition(DPoint{0, 0});  // the whole symbol on the short label
    document->ngx().sheet().databaseManager().link(*barcode, std::string("Code"));
    AppPreferences::Printer::setDriverName(identity());
    window->show();

    ASSERT_TRUE(window->perform(QStringLiteral("loadPrintSettings:"), nullptr));
    ASSERT_TRUE(QTest::qWaitFor([] { return openSheet() != nullptr; }));
    bool closed = false;
    ScopedObserver close(QStringLiteral("closePrintDialogNotification"), nullptr,
                         [&](const Notification&) { closed = true; });
    TVPrintSettingsViewController* sheet = openSheet();
    sheet->databaseSettings->button(0)->click();  // All Records
    sheet->printButton->click();
    // The user sorts Z to A once the first page is on its way.
    ASSERT_TRUE(printer_test::waitUntil([&] { return closed || !printer.received().empty(); }));
    ASSERT_FALSE(closed) << "the run ended before the sort";
    grid->sortTableColumn(QStringLiteral("Code"), false);
    ASSERT_EQ(document->database->rowArray(0)->last(), QStringLiteral("399"));
    ASSERT_TRUE(printer_test::waitUntil([&] { return closed; }, 60000));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u'|').toStdString();

    const rasterdecode::Stream stream = rasterdecode::decode(printer.received());
    ASSERT_TRUE(stream.ok()) << stream.error;
    ASSERT_EQ(stream.pages.size(), size_t(records));
    nuvex::testing::DecodeOptions code128;
    code128.formats = "Code128";
    for (int r = 0; r < records; ++r) {
        const nuvex::testing::Decoded decoded =
            nuvex::testing::Decode(picture(stream.pages[size_t(r)]), code128);
        ASSERT_TRUE(decoded.ok) << "page " << r << ": " << decoded.error;
        EXPECT_EQ(decoded.text, std::to_string(r + 100)) << r;
    }
    // The grid keeps the order the user chose.
    EXPECT_EQ(document->database->rowArray(0)->last(), QStringLiteral("399"));
}

// The advanced settings of one print set the label's resolution; the next
// sheet starts again at standard quality, and its label must be drawn at
// the standard resolution too: a high-resolution picture sent as standard
// prints a tape twice as long.
TEST_F(PrintCommand, AfterAHighResolutionPrintTheNextStandardOneKeepsTheLabelsLength) {
    printer.setDeviceId("MFG:Tavimo;CMD:X;MDL:NX-R230BT;CLS:PRINTER;");
    printeremu::StatusReply tape;
    tape.seriesCode = 0x30;
    tape.modelCode = 0x76;
    tape.mediaWidth = 12;
    tape.mediaType = 0x01;
    printer.setStatus(tape);
    document->changePrinter(NCWPrinter::NX_R230BT);
    NCWPaper& paper = document->ngx().sheet().paper();
    paper.setMedia(NCWMedia::NX_12mm);
    paper.setAutoLength(false);
    paper.setPaperLength(NCWPaper::convertMMToPixel(40));
    AppPreferences::Printer::setPrinter(NCWPrinter::NX_R230BT);
    document->createTextObject()->setText("Shelf 12");
    AppPreferences::Printer::setDriverName(identity());
    window->show();
    // The page's raster lines and whether it went as high resolution.
    const auto print = [&](bool highResolution) -> std::pair<int, bool> {
        printer.clearReceived();
        if (!window->perform(QStringLiteral("loadPrintSettings:"), nullptr) ||
            !QTest::qWaitFor([] { return openSheet() != nullptr; }))
            return {-1, false};
        TVPrintSettingsViewController* sheet = openSheet();
        if (highResolution) {
            sheet->showDetailButton->click();
            PrintDetailViewController* detail = sheet->detailViewController();
            if (!detail || !detail->printQualityMatrix->button(1)) return {-1, false};
            EXPECT_EQ(detail->printQualityMatrix->button(1)->text(), QStringLiteral("High resolution"));
            detail->printQualityMatrix->button(1)->click();
            detail->close();
        }
        bool closed = false;
        ScopedObserver close(QStringLiteral("closePrintDialogNotification"), nullptr,
                             [&](const Notification&) { closed = true; });
        sheet->printButton->click();
        if (!printer_test::waitUntil([&] { return closed; })) return {-1, false};
        printer.waitUntilConnectionsClosed(10000);
        const rasterdecode::Stream stream = rasterdecode::decode(printer.received());
        EXPECT_TRUE(stream.ok()) << stream.error;
        if (stream.pages.size() != 1) return {-1, false};
        return {stream.pages[0].height(), (stream.commandByte("ESC i K", 0) & 0x40) != 0};
    };
    const auto standard = print(false);
    ASSERT_GT(standard.first, 0);
    EXPECT_FALSE(standard.second);
    const auto high = print(true);
    EXPECT_TRUE(high.second);
    EXPECT_EQ(high.first, 2 * standard.first);
    EXPECT_EQ(print(false), standard);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(u'|').toStdString();
}

}  // namespace

