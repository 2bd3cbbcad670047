// The Print command of a document window, end to end: the window opens the
// settings sheet for a printer on the emulator, Print there sends the label,
// and the sheets close.
#include "../../AppTestSupport.h"
#include "../../Printer/EmulatorSupport.h"
#include "Document/DocumentController.h"
#include "MainWindow/MainWindowController.h"
#include "NotificationCenter.h"
#include "Print/Dialogs/PrintStart.h"
#include "Print/Dialogs/TVPrintSettingsViewController.h"
#include "RasterDecoder.h"

#include "NCWMedia.h"
#include "NCWPaper.h"
#include "NCWPrinter.h"
#include "Object/NCWText.h"

#include <QApplication>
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

TEST_F(PrintCommand, TheSheetsPrintTheLabelOnTheEmulator) {
    document->changePrinter(NCWPrinter::HV_2120NWB);
    document->ngx().sheet().paper().setMedia(NCWMedia::HV_62mm_100mm);
    AppPreferences::Printer::setPrinter(NCWPrinter::HV_2120NWB);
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

}  // namespace
