// Window-level behaviour that spans windows or menus: print-dialog
// notifications, alerts, timestamp titles and the database sort submenus.
#include "../PrefsFolder.h"
#include "AppDelegate.h"
#include "MenuAccessKeys.h"
#include "Database/CSVDatabase.h"
#include "Database/Grid/DatabasePane.h"
#include "Document/DocumentController.h"
#include "Document/NGXDocument.h"
#include "NCWNgx.h"
#include "MainWindow/MainWindowController.h"
#include "NotificationCenter.h"
#include "Printer/AirPrintService.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QMenu>
#include <QToolBar>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

class WindowCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.holdStore();
        first = std::make_unique<MainWindowController>();
        second = std::make_unique<MainWindowController>();
    }
    void TearDown() override {
        AirPrintService::isPrintSettingsSheetShown() = false;
        AirPrintService::isShowingPrintPanel() = false;
    }
    PrefsFolder dir;
    AppDelegate delegate;
    std::unique_ptr<MainWindowController> first, second;
};

TEST_F(WindowCommandsTest, PrintDialogNotificationsReachEveryWindow) {
    NotificationCenter::defaultCenter().post(QString::fromLatin1(MainWindowController::openPrintDialogNotification));
    EXPECT_FALSE(first->printToolbarButton->isEnabled());
    EXPECT_FALSE(second->printToolbarButton->isEnabled());
    NotificationCenter::defaultCenter().post(QString::fromLatin1(MainWindowController::closePrintDialogNotification));
    EXPECT_TRUE(first->printToolbarButton->isEnabled());
    EXPECT_TRUE(second->printToolbarButton->isEnabled());
    // A window opened while the print settings sheet or the system print
    // panel is up (the states they set while shown) starts with Print disabled.
    for (std::atomic<bool>* shown :
         {&AirPrintService::isPrintSettingsSheetShown(), &AirPrintService::isShowingPrintPanel()}) {
        *shown = true;
        MainWindowController late;
        EXPECT_FALSE(late.printToolbarButton->isEnabled());
        *shown = false;
    }
    MainWindowController afterwards;
    EXPECT_TRUE(afterwards.printToolbarButton->isEnabled());
}

TEST_F(WindowCommandsTest, TheMinimizeButtonComesAndGoesWithoutHidingTheWindow) {
    first->show();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.post(QString::fromLatin1(MainWindowController::disableMiniaturizeButtonNotification));
    QApplication::processEvents();
    EXPECT_FALSE(first->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    center.post(QString::fromLatin1(MainWindowController::enableMiniaturizeButtonNotification));
    QApplication::processEvents();
    EXPECT_TRUE(first->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
}

// A string table of a few keys in another language.
class FewKeys : public QTranslator {
public:
    QString translate(const char* context, const char* key, const char*, int) const override {
        if (QLatin1String(context) != QLatin1String("Localizable")) return {};
        const QLatin1String k(key);
        if (k == QLatin1String("Bar Code")) return QStringLiteral("Strichcode");
        if (k == QLatin1String("CODE39")) return QStringLiteral("Code 39 (de)");
        if (k == QLatin1String("Circle")) return QStringLiteral("Kreis");
        return {};
    }
    bool isEmpty() const override { return false; }
};

TEST_F(WindowCommandsTest, ToolbarAndPullDownsTakeTheirKeysTextsFoundByDesignTitle) {
    // No table: every text is its key, save the two barcode entries built from other keys.
    QStringList titles;
    QSet<int> tags;
    for (QAction* a : first->barcodeToolbarMenu->actions()) {
        titles << a->text();
        tags.insert(a->data().toInt());
    }
    ASSERT_EQ(titles.size(), 19);
    EXPECT_EQ(tags.size(), 19);
    EXPECT_EQ(titles[2], QStringLiteral("UCC/EAN128"));
    EXPECT_EQ(titles[16], QStringLiteral("QR Code/Micro QR Code"));
    EXPECT_EQ(titles[18], QStringLiteral("MaxiCode"));
    EXPECT_EQ(first->timestampToolbarButton->text(), QStringLiteral("Timestamp"));

    FewKeys german;
    QCoreApplication::installTranslator(&german);
    first->setLanguage();
    EXPECT_EQ(first->barcodeToolbarButton->text(), QStringLiteral("Strichcode"));
    EXPECT_EQ(first->barcodeToolbarMenu->actions()[0]->text(), QStringLiteral("Code 39 (de)"));
    EXPECT_EQ(first->arrangeTextToolbarMenu->actions()[2]->text(), QStringLiteral("Kreis"));
    QCoreApplication::removeTranslator(&german);
    // Back in English the toolbar is relabelled, but the entries are no
    // longer found by their design titles and keep their texts.
    first->setLanguage();
    EXPECT_EQ(first->barcodeToolbarButton->text(), QStringLiteral("Bar Code"));
    EXPECT_EQ(first->barcodeToolbarMenu->actions()[0]->text(), QStringLiteral("Code 39 (de)"));
    EXPECT_EQ(first->arrangeTextToolbarMenu->actions()[2]->text(), QStringLiteral("Kreis"));
    EXPECT_EQ(second->barcodeToolbarMenu->actions()[0]->text(), QStringLiteral("CODE39"));
}

TEST_F(WindowCommandsTest, LabelOnlyToolbarShowsMenuFormsInPlaceOfControls) {
    first->updateToolbarLabelOnlyMenu();
    QAction* frame = first->menuFormRepresentation(first->frameToolbarButton);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->property("selector").toString(), QStringLiteral("showPopoverView:"));
    QAction* scale = first->menuFormRepresentation(first->scaleToolbarButton);
    ASSERT_TRUE(scale && scale->menu());
    EXPECT_EQ(scale->menu()->actions().size(), first->scalePopupButton->count());
    scale->menu()->actions()[2]->trigger();
    EXPECT_EQ(first->scalePopupButton->currentText(), QStringLiteral("100%"));
    EXPECT_EQ(first->menuFormRepresentation(first->barcodeToolbarButton)->menu(), first->barcodeToolbarMenu);
    EXPECT_EQ(first->menuFormRepresentation(first->printToolbarButton)->property("selector").toString(),
              QStringLiteral("loadPrintSettings:"));

    first->customizeToolbar(nullptr);
    EXPECT_EQ(first->toolbar->toolButtonStyle(), Qt::ToolButtonTextOnly);
    EXPECT_FALSE(first->scaleToolbarButton->isVisible());
    EXPECT_TRUE(first->toolbar->actions().contains(scale));
    first->customizeToolbar(nullptr);
    EXPECT_TRUE(first->scaleToolbarButton->isVisible());
    EXPECT_FALSE(first->toolbar->actions().contains(scale));
}

TEST_F(WindowCommandsTest, AlertsOfferTheirButtonsInOrderAndAnswerTheFirst) {
    QStringList offered;
    int choose = 0;
    MainWindowController::alertPresenter = [&](const QString&, const QStringList& buttons) {
        offered = buttons;
        return choose;
    };
    EXPECT_TRUE(first->showAlert(QStringLiteral("m")));
    EXPECT_EQ(offered, QStringList({"OK", "Cancel"}));
    choose = 1;
    EXPECT_FALSE(first->showAlert(QStringLiteral("m"), std::nullopt, true, true, QStringLiteral("Go"),
                                  QStringLiteral("Stay")));
    EXPECT_EQ(offered, QStringList({"Go", "Stay"}));
    choose = 0;
    EXPECT_TRUE(first->showAlert(QStringLiteral("m"), std::nullopt, false, true));
    EXPECT_EQ(offered, QStringList({"Cancel"}));
    MainWindowController::alertPresenter = {};
}

TEST_F(WindowCommandsTest, TimestampItemsShowTheDateWhenTheirMenuOpens) {
    QMenu* timestamp = nullptr;
    for (QAction* a : delegate.insertMenu->actions())
        if (MenuAccessKeys::plainTitle(*a) == QStringLiteral("Timestamp")) timestamp = a->menu();
    ASSERT_TRUE(timestamp);
    delegate.menuWillOpen(timestamp);
    const QString year = QString::number(QDate::currentDate().year());
    ASSERT_EQ(timestamp->actions().size(), 2);
    EXPECT_TRUE(MenuAccessKeys::plainTitle(*timestamp->actions()[0]).startsWith(year)) << timestamp->actions()[0]->text().toStdString();
    EXPECT_TRUE(MenuAccessKeys::plainTitle(*timestamp->actions()[1]).contains(u':'));
}

TEST_F(WindowCommandsTest, SortSubmenusFollowTheDatabaseFieldsAndTickOneItem) {
    delegate.reloadDataBaseSortMenuItem(nullptr);
    EXPECT_FALSE(delegate.sortAscendingMenu->menuAction()->isEnabled());
    const QString csv = dir.filePath(QStringLiteral("fields.csv"));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Name,City,Name\nAda,Paris,x\nBo,Oslo,y\n");
    f.close();
    CSVDatabase database;
    database.headerRowContainsFieldNames = true;
    database.displayLineNo = true;
    ASSERT_TRUE(database.tableContentsDeploy(csv));
    ASSERT_EQ(database.fieldName().size(), 4);
    delegate.reloadDataBaseSortMenuItem(&database);
    EXPECT_TRUE(delegate.sortAscendingMenu->menuAction()->isEnabled());
    QStringList titles;
    for (QAction* a : delegate.sortDescendingMenu->actions()) titles << MenuAccessKeys::plainTitle(*a);
    EXPECT_EQ(titles, QStringList({"Name", "City", "Name-1"}));  // the database renames a repeated field

    delegate.updateDataBaseSortItemState(QStringLiteral("Name"), false);
    delegate.updateDataBaseSortItemState(QStringLiteral("Name"), true);
    int ticked = 0;
    for (QMenu* m : {delegate.sortAscendingMenu, delegate.sortDescendingMenu})
        for (QAction* a : m->actions()) ticked += a->isChecked();
    EXPECT_EQ(ticked, 1);
    EXPECT_TRUE(delegate.sortAscendingMenu->actions()[0]->isChecked());

    delegate.reloadDataBaseSortMenuItem(nullptr);
    EXPECT_TRUE(delegate.sortAscendingMenu->actions().isEmpty());
    EXPECT_FALSE(delegate.sortDescendingMenu->menuAction()->isEnabled());
}

// A window that becomes main shows its fields and ticks the sort its record
// grid has; any other window leaves the submenus empty.
TEST_F(WindowCommandsTest, AWindowBecomingMainTicksTheSortOfItsGrid) {
    NCWNgx::initializeNGX(1033, "Nuvex Test");
    const QString csv = dir.filePath(QStringLiteral("towns.csv"));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Name,City\nAda,Paris\nBo,Oslo\n");
    f.close();
    NGXDocument* document = DocumentController::shared().newDocument();
    first->setDocument(document);
    ASSERT_TRUE(document->createDatabase(csv, true));
    first->insertDatabaseView(true);
    DatabaseTableViewController* grid = DatabasePane::grid(first->splitViewController);
    ASSERT_TRUE(grid);
    grid->sortTableColumn(QStringLiteral("City"), false);

    delegate.windowDidBecomeMain(first.get());
    auto ticked = [&] {
        QStringList out;
        for (QMenu* m : {delegate.sortAscendingMenu, delegate.sortDescendingMenu})
            for (QAction* a : m->actions())
                if (a->isChecked()) out << MenuAccessKeys::plainTitle(m->title()) + QStringLiteral(":") + MenuAccessKeys::plainTitle(*a);
        return out;
    };
    ASSERT_EQ(delegate.sortDescendingMenu->actions().size(), 2);
    EXPECT_EQ(ticked(), QStringList{QStringLiteral("Sort Descending:City")});

    delegate.windowDidBecomeMain(second.get());
    EXPECT_TRUE(delegate.sortAscendingMenu->actions().isEmpty());
    first.reset();
    DocumentController::shared().removeDocument(*document);
}

}  // namespace
