// A print renders merged records into the very document its window keeps
// drawing; the two must never use the engine at the same time.
#include "../../AppTestSupport.h"
#include "Document/NGXDocument.h"
#include "LabelRuler/LabelViewController.h"
#include "NGXView.h"
#include "Print/Images/PrintImageProvider.h"

#include "NCWDatabaseManager.h"
#include "NCWPrinter.h"
#include "NCWSheet.h"
#include "Object/NCWText.h"

#include <QApplication>
#include <QEventLoop>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <thread>

namespace {

// The engine is started, and the test thread holds the engine lock as the
// editor's GUI thread does, by the environments the provider's tests register.

TEST(RenderBesideTheView, WindowDrawsWhileAPrinterThreadMergesEveryRecord) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Records of very different lengths, so each merge lays the linked text
    // out in other runs than the one before.
    QByteArray csv = "Name\n";
    constexpr int kRecords = 120;
    for (int r = 0; r < kRecords; ++r)
        csv += QByteArray(1 + (r * 7) % 40, char('a' + r % 26)) + (r % 3 ? " Road " : "\n") +
               (r % 3 ? QByteArray::number(r) + "\n" : QByteArray());
    const QString path = writeFile(tmp.filePath(QStringLiteral("db.csv")), csv);

    NGXDocument document;
    document.changePrinter(NCWPrinter::HV_620W);
    ASSERT_TRUE(document.createDatabase(path, true));
    document.setDatabaseField({});
    auto linked = document.createTextObject();
    document.ngx().sheet().databaseManager().link(*linked, "Name");
    auto plain = document.createTextObject();
    plain->setText("Fixed text beside the merged one");
    document.setDatabaseCurrentRecord(3);
    const std::string before = linked->text();
    ASSERT_FALSE(before.empty());

    LabelViewController controller;
    controller.resize(900, 600);
    controller.setRepresentedObject(&document);
    controller.show();
    QApplication::processEvents();
    NGXView& view = *controller.ngxView;

    auto provider = PrintImageProvider::create();
    auto made = provider->createPrintImageClosures(PrintImageProviderParameter(
        document, {AppPreferences::PrintSettings::DatabaseMode::All, false, false}, 1, 1, 1, CorePrintingImageRegion::printableArea));
    ASSERT_EQ(made.closures.size(), size_t(kRecords));

    // The window repaints from its event loop, as fast as the loop turns,
    // while the printer's thread merges; the loop lets go of the engine
    // between turns.
    int paints = 0;
    std::atomic<bool> done{false};
    QEventLoop waiting;
    QTimer painting;
    QObject::connect(&painting, &QTimer::timeout, [&] {
        view.repaint();
        ++paints;
        if (done) waiting.quit();
    });
    painting.start(0);
    std::vector<QString> pages;
    std::thread printer([&] {
        for (size_t i = 0; i < made.closures.size(); ++i)
            pages.push_back(made.closures[i](QString::number(i)));
        done = true;
    });
    waiting.exec();
    painting.stop();
    printer.join();
    EXPECT_GT(paints, 0);

    ASSERT_EQ(pages.size(), size_t(kRecords));
    for (size_t i = 0; i < pages.size(); ++i) EXPECT_FALSE(QImageReader(pages[i]).read().isNull()) << i;
    // Every merge was undone again: the window shows the label as it was.
    EXPECT_EQ(linked->text(), before);
}

// A print started from inside an engine use on the GUI thread (a command the
// view's own event runs) lets go of the lock while it waits for its render,
// and holds it again as deep as before.
TEST(RenderBesideTheView, APrintFromInsideAnEngineUseRendersAndKeepsTheHold) {
    NGXDocument document;
    document.createTextObject()->setText("Inside");
    auto provider = PrintImageProvider::create();
    auto made = provider->createPrintImageClosures(PrintImageProviderParameter(
        document, {AppPreferences::PrintSettings::DatabaseMode::All, false, false}, 1, 1, 1,
        CorePrintingImageRegion::printableArea));
    ASSERT_EQ(made.closures.size(), 1u);
    const EngineUse outer;
    QString page;
    {
        const EngineUse inner;
        page = made.closures[0](QStringLiteral("inside"));
        EXPECT_TRUE(EngineLock::shared().heldByCurrentThread());
    }
    EXPECT_FALSE(page.isEmpty());
    EXPECT_TRUE(EngineLock::shared().heldByCurrentThread());
}

}  // namespace
