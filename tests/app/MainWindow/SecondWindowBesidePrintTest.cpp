// While one window's label prints an image per database record, a second
// window is used as a user uses it: its menus, its property panel, the
// chooser's thumbnails and its own record grid. The engine's caches (drawing
// objects, faces, the font catalogue) are process-wide, so none of that may
// reach the engine beside a render; the ThreadSanitizer build
// (scripts/tsan-editor) reports any that does.
#include "../AppTestSupport.h"
#include "AppDelegate.h"
#include "AppPreferences.h"
#include "Database/Grid/DatabasePane.h"
#include "Document/DocumentController.h"
#include "Document/NGXDocument.h"
#include "LayoutTemplate/LayoutViewController.h"
#include "MainWindow/MainWindowController.h"
#include "Print/Images/PrintImageProvider.h"

#include "NCWDatabaseManager.h"
#include "NCWNgx.h"
#include "NCWPrinter.h"
#include "NCWSheet.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWText.h"

#include <QAction>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(SecondWindowBesidePrint, MenusPanelsThumbnailsAndTheRecordGridWhileTheFirstPrintsMergedRecords) {
    PrefsFolder dir;
    ASSERT_TRUE(dir.isValid());
    dir.holdStore();
    NCWNgx::initializeNGX(1033, "Nuvex Test");
    AppDelegate delegate;

    QByteArray csv = "Name\n";
    constexpr int kRecords = 40;
    for (int r = 0; r < kRecords; ++r) csv += QByteArray(1 + (r * 7) % 30, char('a' + r % 26)) + " Road\n";
    const QString path = writeFile(dir.filePath(QStringLiteral("db.csv")), csv);

    DocumentController& documents = DocumentController::shared();
    NGXDocument* printed = documents.newDocument();
    NGXDocument* used = documents.newDocument();
    ASSERT_TRUE(printed && used);
    printed->changePrinter(NCWPrinter::HV_620W);
    ASSERT_TRUE(printed->createDatabase(path, true));
    printed->setDatabaseField({});
    auto linked = printed->createTextObject();
    printed->ngx().sheet().databaseManager().link(*linked, "Name");
    printed->setDatabaseCurrentRecord(0);
    const std::string before = linked->text();

    auto text = used->createTextObject();
    text->setText("Second window");
    auto barcode = used->createBarcodeObject();
    QByteArray codes = "Code\n";
    for (int r = 0; r < kRecords; ++r) codes += "C-" + QByteArray::number((r * 17 + 5) % kRecords) + '\n';
    const QString codesPath = writeFile(dir.filePath(QStringLiteral("codes.csv")), codes);
    const QString saved = dir.filePath(QStringLiteral("saved.ngx"));
    ASSERT_TRUE(used->saveNGX(saved));

    auto first = std::make_unique<MainWindowController>();
    first->setDocument(printed);
    first->show();
    auto second = std::make_unique<MainWindowController>();
    second->setDocument(used);
    second->show();
    second->connectDbFile(codesPath, true);
    DatabaseTableViewController* grid = DatabasePane::grid(second->splitViewController);
    ASSERT_TRUE(grid && used->database);
    used->ngx().sheet().databaseManager().link(*text, "Code");
    QCoreApplication::processEvents();
    ASSERT_GT(grid->tableView->verticalScrollBar()->maximum(), 0)
        << "the grid shows every record: nothing to scroll";
    LayoutViewController chooser;
    ASSERT_TRUE(chooser.loadNgxFile(saved, false).second) << "the chooser draws no thumbnail of the saved label";

    auto provider = PrintImageProvider::create();
    auto made = provider->createPrintImageClosures(PrintImageProviderParameter(
        *printed, {AppPreferences::PrintSettings::DatabaseMode::All, false, false}, 1, 1, 1,
        CorePrintingImageRegion::printableArea));
    ASSERT_EQ(made.closures.size(), size_t(kRecords));

    // The second window's use comes from its event loop, one step a turn,
    // as it would from the user's clicks and the menus opening.
    int turns = 0, thumbnails = 0, sorts = 0;
    std::atomic<bool> done{false};
    QEventLoop waiting;
    QTimer use;
    use.setInterval(1);
    QObject::connect(&use, &QTimer::timeout, [&] {
        ++turns;
        for (QAction* top : second->menuBar()->actions())
            if (QMenu* menu = top->menu())
                for (QAction* a : menu->actions())
                    if (!a->property("selector").toString().isEmpty()) a->setEnabled(second->validateMenuItem(a));
        // The property panel follows each new selection.
        used->setSelectedObjects(turns % 2 ? NGXDocument::ObjectList{text} : NGXDocument::ObjectList{barcode});
        if (turns % 4 == 0 && chooser.loadNgxFile(saved, false).second) ++thumbnails;
        // The grid scrolls, now and then its field's header is clicked to
        // sort, and a row is clicked: the label merges that record.
        QScrollBar* scroll = grid->tableView->verticalScrollBar();
        scroll->setValue(scroll->maximum() > 0 ? turns % (scroll->maximum() + 1) : 0);
        grid->tableView->viewport()->repaint();
        if (turns % 5 == 0) {
            QHeaderView* header = grid->tableHeaderView;
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, 4));
            ++sorts;
        }
        grid->selectRows({turns % kRecords});
        if (done && sorts > 0) waiting.quit();
    });
    use.start();

    std::vector<QString> pages;
    std::thread printer([&] {
        for (size_t i = 0; i < made.closures.size(); ++i) pages.push_back(made.closures[i](QString::number(i)));
        done = true;
    });
    waiting.exec();
    printer.join();
    use.stop();

    EXPECT_GT(thumbnails, 0);
    ASSERT_GT(sorts, 0);
    // The header's clicks took: the grid shows its records in one order or the other.
    const QString top = grid->model().index(0, 1).data().toString();
    EXPECT_TRUE(top == QStringLiteral("C-0") || top == QStringLiteral("C-9")) << top.toStdString();
    EXPECT_EQ(text->text(),
              grid->model().index(*grid->selectedRows().begin(), 1).data().toString().toStdString());
    ASSERT_EQ(pages.size(), size_t(kRecords));
    for (size_t i = 0; i < pages.size(); ++i) EXPECT_FALSE(pages[i].isEmpty()) << i;
    EXPECT_EQ(linked->text(), before);

    first.reset();
    second.reset();
    documents.removeDocument(*printed);
    documents.removeDocument(*used);
}

}  // namespace
