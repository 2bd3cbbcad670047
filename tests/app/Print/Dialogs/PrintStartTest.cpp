// The Print command: which road the stored printer takes.
#include "DialogTestSupport.h"
#include "Print/Dialogs/PrintStart.h"
#include "Print/Dialogs/TVPrintSettingsViewController.h"
#include "NotificationCenter.h"
#include "Printer/AirPrintPrinterManager.h"

#include <QApplication>

using namespace dialog_test;

namespace {

// One system queue of a supported model, named as the test wishes.
class OneQueue : public AirPrintPrintSystem {
public:
    explicit OneQueue(QString name) : name_(std::move(name)) {}
    QStringList printerNames() override { return {name_}; }
    bool hasPrinter(const QString& name) override { return name == name_; }
    // Any name but the queue's own has no type. The type holds the model name "Tavimo XU-300W"
    // that the sheet test lists as supported, followed by a suffix.
    std::optional<QString> printerType(const QString& name) override {
        if (name != name_) return std::nullopt;
        return QStringLiteral("Tavimo XU-300W-AirPrint");
    }
    std::optional<std::vector<AirPrintPaper>> paperList(const QString&) override { return std::nullopt; }

private:
    QString name_;
};

// Collects the command's alert texts in a list, so a test can compare them and no message box
// waits for an answer.
class StartTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        PrintStart::alertPresenter() = [this](QWidget*, const QString& m) { alerts << m; };
    }
    void TearDown() override {
        // The print system is shared by the whole process, so the CUPS one goes back in or later
        // tests would still see the fake queue.
        TVAPPrinterManager::setPrintSystem(makeCupsPrintSystem());
        DialogTest::TearDown();
    }
    QStringList alerts;
};

TEST_F(StartTest, NoPrinterOrAnUnknownQueueIsNotFound) {
    TVAPPrinterManager::setPrintSystem(std::make_shared<OneQueue>(QStringLiteral("Shelf")));
    QWidget window;
    // Nothing stored at all, then "Gone", which hasPrinter() refuses because the only queue is
    // "Shelf".
    for (const std::optional<QString>& stored :
         {std::optional<QString>(), std::optional<QString>(QStringLiteral("Gone"))}) {
        // Without this the second round would hold two messages and fail the comparison with a
        // list of one.
        alerts.clear();
        AppPreferences::Printer::setDriverName(stored);
        PrintStart::startPrinting(doc.get(), &window);
        EXPECT_EQ(alerts, QStringList{QStringLiteral("Could not find the printer")});
    }
}

TEST_F(StartTest, AnSDKIdentityOpensTheSheetEvenWhenAQueueHasThatName) {
    // The queue bears this very text as its name, so a lookup by queue name alone would find it.
    const QString identity = QStringLiteral("{\"name\":\"x\"}");
    TVAPPrinterManager::setPrintSystem(std::make_shared<OneQueue>(identity));
    TVAPPrinterManager::sharedManager().setSupportedModelNames({QStringLiteral("Tavimo XU-300W")});
    AppPreferences::Printer::setDriverName(identity);
    // The stored name does count as an AirPrint printer here, which is what makes the sheet
    // opening below worth checking.
    ASSERT_TRUE(PrintStart::isAirPrintPrinterSelected());
    QWidget window;
    window.show();
    TVPrintSettingsViewController* sheet = nullptr;
    // The callback writes to a local by reference and runs later, so the test has to wait for it
    // before that local goes out of scope.
    PrintStart::showSdkPrintDialog(doc.get(), &window, [&](TVPrintSettingsViewController* s) { sheet = s; });
    EXPECT_FALSE(sheet);  // not before the event loop runs
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet != nullptr; }));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(TVPrintSettingsViewController::isShown);
    EXPECT_EQ(sheet->representedObject(), doc.get());
    EXPECT_TRUE(alerts.isEmpty());
    // Closing the first sheet clears isShown before the second start.
    sheet->cancel();
    EXPECT_FALSE(TVPrintSettingsViewController::isShown);

    // The start itself takes the same road.
    bool opened = false;
    // startPrinting() takes no callback, so the notification tells when the sheet opens; the
    // observer is in place before the start so as not to miss it.
    ScopedObserver open(QStringLiteral("openPrintDialogNotification"), nullptr,
                        [&](const Notification&) { opened = true; });
    PrintStart::startPrinting(doc.get(), &window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened; }));
    EXPECT_TRUE(alerts.isEmpty());
    // No pointer to this second sheet was handed over, so it is looked up among the top-level
    // widgets to be closed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<TVPrintSettingsViewController*>(w)) s->cancel();
}

}  // namespace
