// Connecting a database from the window: the connect sheet, a dropped file,
// the question before an existing link is dropped, and the merge-field dialog.
#include "../AppTestSupport.h"
#include "AppDelegate.h"
#include "Database/DatabaseControllerDelegate.h"
#include "Database/Grid/DatabasePane.h"
#include "Database/Grid/DatabaseTableViewController.h"
#include "Database/Link/DatabaseJoinFieldsViewController.h"
#include "Database/Link/DatabaseLinkUpFieldViewController.h"
#include "Database/Link/TVDatabaseViewController.h"
#include "NCWDatabaseManager.h"
#include "NCWSheet.h"
#include "Object/NCWText.h"
#include "WindowTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTableView>
#include <QTest>

namespace {

class DatabaseConnectCommandsTest : public DocumentWindowTest {
protected:
    void SetUp() override {
        DocumentWindowTest::SetUp();
        AppPreferences::restoreDefaults();
        MainWindowController::alertPresenter = [this](const QString& message, const QStringList&) {
            questions << message;
            return answer;
        };
    }
    void TearDown() override {
        MainWindowController::alertPresenter = {};
        DocumentWindowTest::TearDown();
    }
    QString csv(const QString& name) {
        return writeFile(dir.filePath(name), "Name,City\nAnn,Oslo\nBo,Rome\n");
    }
    TVDatabaseViewController* pane() const {
        for (auto* p : window->findChildren<TVDatabaseViewController*>())
            if (p->isVisible()) return p;
        return nullptr;
    }
    NCWDatabaseManager& manager() { return document->ngx().sheet().databaseManager(); }

    QStringList questions;
    int answer = 0;
};

TEST_F(DatabaseConnectCommandsTest, TheSheetLinksTheTypedFileAndShowsTheGrid) {
    const QString file = csv(QStringLiteral("people.csv"));
    ASSERT_TRUE(window->perform(QStringLiteral("database_Connect:"), nullptr));
    TVDatabaseViewController* sheet = pane();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->connectDatabaseFile->text(), QString());
    EXPECT_TRUE(questions.isEmpty());  // nothing linked, nothing asked
    QTest::keyClicks(sheet->connectDatabaseFile, file);
    sheet->connectButton->click();
    EXPECT_TRUE(manager().hasDatabase());
    EXPECT_EQ(QString::fromStdString(manager().filePath()), file);
    EXPECT_TRUE(DatabasePane::grid(window->splitViewController));
    EXPECT_FALSE(document->undoManager().stack.canUndo());
}

TEST_F(DatabaseConnectCommandsTest, ADroppedFileArrivesFilledInAndAnExistingLinkIsAskedFor) {
    const QString old = csv(QStringLiteral("old.csv"));
    window->connectDbFile(old, true);
    ASSERT_TRUE(manager().hasDatabase());

    // Cancel keeps the link and shows no sheet.
    answer = 1;
    window->showSelectDbFileView(csv(QStringLiteral("new.csv")));
    EXPECT_EQ(questions, QStringList{QStringLiteral("The Field setting\uFF53 will be reset")});
    EXPECT_FALSE(pane());
    EXPECT_TRUE(manager().hasDatabase());

    // A file dropped on the grid opens the sheet with its path, once the old
    // link is given up.
    answer = 0;
    QObject* link = window->findChild<QObject*>(QStringLiteral("databaseDropLink"));
    auto* dropped = dynamic_cast<DatabaseControllerDelegate*>(link);
    ASSERT_TRUE(dropped);
    // Only a file that can be linked is taken, its extension in any case.
    dropped->databaseControllerDidGetDropped(csv(QStringLiteral("sheet.xlsx")));
    EXPECT_FALSE(pane());
    EXPECT_TRUE(manager().hasDatabase());
    dropped->databaseControllerDidGetDropped(dir.filePath(QStringLiteral("new.csv")));
    EXPECT_FALSE(manager().hasDatabase());
    EXPECT_FALSE(DatabasePane::grid(window->splitViewController));
    TVDatabaseViewController* sheet = pane();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->connectDatabaseFile->text(), dir.filePath(QStringLiteral("new.csv")));
    EXPECT_TRUE(sheet->connectButton->isEnabled());
    sheet->cancelButton->click();
    EXPECT_FALSE(manager().hasDatabase());  // cancelling leaves no database

    // Opened without a path, the sheet shows the linked file's.
    window->connectDbFile(old, true);
    window->showSelectDbFileView();
    ASSERT_TRUE(pane());
    EXPECT_EQ(pane()->connectDatabaseFile->text(), old);
}

// A label read again from its file (its version as last saved put back,
// another program's write taken) shows the database that file links, or the
// drop pane when it links none; the grid kept showing the one linked before.
TEST_F(DatabaseConnectCommandsTest, ALabelReadAgainFromItsFileShowsTheDatabaseTheFileLinks) {
    const QString label = dir.filePath(QStringLiteral("shelf.ngx"));
    const QString stock = writeFile(dir.filePath(QStringLiteral("stock.csv")), "Item,Count\nNut,4\nBolt,9\n");
    auto shownFile = [&] {
        DatabaseTableViewController* grid = DatabasePane::grid(window->splitViewController);
        return grid ? grid->filePath->text() : QString();
    };
    window->connectDbFile(csv(QStringLiteral("people.csv")), true);
    bool saved = false;
    document->save(label, false, [&](bool ok) { saved = ok; });
    ASSERT_TRUE(saved);
    ASSERT_TRUE(shownFile().contains(QStringLiteral("people.csv"))) << shownFile().toStdString();
    struct Case {
        const char* what;
        QString database;  // empty: none
    };
    for (const Case& c : {Case{"another database", stock}, Case{"no database", QString()}}) {
        SCOPED_TRACE(c.what);
        // Another program writes the label with that link over the file.
        NGXDocument other;
        if (!c.database.isEmpty()) {
            ASSERT_TRUE(other.createDatabase(c.database, true));
        }
        bool written = false;
        other.save(label, false, [&](bool ok) { written = ok; });
        ASSERT_TRUE(written);
        ASSERT_TRUE(document->reloadIfChangedOnDisk());
        QApplication::processEvents();
        if (c.database.isEmpty()) {
            EXPECT_FALSE(document->database);
            EXPECT_FALSE(DatabasePane::grid(window->splitViewController));
        } else {
            ASSERT_TRUE(document->database);
            EXPECT_TRUE(shownFile().contains(QStringLiteral("stock.csv"))) << shownFile().toStdString();
        }
    }
}

// The linked file moved away while the label is open: its records are still
// held and shown, so the menu steps through them, sorts them and can drop the
// link; once dropped, nothing of it is offered any more.
TEST_F(DatabaseConnectCommandsTest, RecordsHeldFromAMovedFileStayWithinReachOfTheMenu) {
    AppDelegate app;
    const QString file = csv(QStringLiteral("people.csv"));
    window->connectDbFile(file, true);
    DatabaseTableViewController* grid = DatabasePane::grid(window->splitViewController);
    ASSERT_TRUE(grid);
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_FALSE(manager().hasDatabase());
    auto enabled = [&](const char* selector) {
        QAction item;
        item.setProperty("selector", QString::fromLatin1(selector));
        return window->validateMenuItem(&item);
    };
    const char* commands[] = {"database_Disconnect:", "database_Search:", "database_ConnectField:",
                              "database_LastRecord:", "database_Sort:"};
    for (const char* s : commands) EXPECT_TRUE(enabled(s)) << s;

    window->perform(QStringLiteral("database_LastRecord:"), nullptr);
    EXPECT_EQ(document->databaseSelectedRecords, std::set<int64_t>{1});
    EXPECT_TRUE(enabled("database_FirstRecord:"));
    window->perform(QStringLiteral("database_FirstRecord:"), nullptr);
    EXPECT_EQ(document->databaseSelectedRecords, std::set<int64_t>{0});

    // Back in front, the window offers its fields to sort by.
    app.windowDidBecomeMain(window.get());
    ASSERT_EQ(app.sortAscendingMenu->actions().size(), 2);
    window->perform(QStringLiteral("database_Sort:"), app.sortAscendingMenu->actions()[1]);
    ASSERT_EQ(grid->sortDescriptors().size(), 1);
    EXPECT_TRUE(grid->sortDescriptors().first().ascending);

    answer = 0;
    window->perform(QStringLiteral("database_Disconnect:"), nullptr);
    EXPECT_EQ(questions, QStringList{QStringLiteral("The Field setting\uFF53 will be reset")});
    EXPECT_TRUE(manager().filePath().empty());
    EXPECT_FALSE(DatabasePane::grid(window->splitViewController));
    ASSERT_TRUE(document->database);  // the records read last are kept, unlinked
    for (const char* s : commands) EXPECT_FALSE(enabled(s)) << s;
    EXPECT_FALSE(enabled("database_FirstRecord:"));
}

TEST_F(DatabaseConnectCommandsTest, MergeFieldOpensTheDialogOverTheDocument) {
    window->perform(QStringLiteral("database_MergeField:"), nullptr);
    EXPECT_TRUE(window->findChildren<DatabaseLinkUpFieldViewController*>().isEmpty());  // no database
    window->connectDbFile(csv(QStringLiteral("people.csv")), true);
    window->perform(QStringLiteral("database_MergeField:"), nullptr);
    const auto dialogs = window->findChildren<DatabaseLinkUpFieldViewController*>();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0]->currentDocument(), document);
    EXPECT_TRUE(dialogs[0]->isVisible());
    dialogs[0]->close();

    // The grid's Option menu opens the same dialogs.
    DatabaseTableViewController* grid = DatabasePane::grid(window->splitViewController);
    ASSERT_TRUE(grid);
    grid->linkUpOnTableMenuItem->trigger();
    EXPECT_EQ(window->findChildren<DatabaseLinkUpFieldViewController*>().size(), 2);
    grid->joinedFieldsMenuItem->trigger();
    window->perform(QStringLiteral("database_ConnectField:"), nullptr);
    const auto lists = window->findChildren<DatabaseJoinFieldsViewController*>();
    ASSERT_EQ(lists.size(), 2);
    EXPECT_EQ(lists[0]->currentDocument(), document);
}

// The pointer over a column of the record grid marks, on the label, the
// objects linked to that field; leaving the grid or the label clears it.
TEST_F(DatabaseConnectCommandsTest, ThePointerOverTheGridHighlightsItsFieldAndLeavingClearsIt) {
    window->connectDbFile(csv(QStringLiteral("people.csv")), true);
    DatabaseTableViewController* grid = DatabasePane::grid(window->splitViewController);
    ASSERT_TRUE(grid);
    auto text = document->createTextObject();
    manager().link(*text, std::string("City"));
    window->show();
    QApplication::processEvents();
    QWidget* viewport = grid->tableView->viewport();
    const QPoint city = grid->tableView->visualRect(grid->tableView->model()->index(1, 2)).center();
    QMouseEvent move(QEvent::MouseMove, QPointF(city), viewport->mapToGlobal(QPointF(city)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    EXPECT_EQ(document->highlightFiled(), std::optional<std::string>("City"));
    for (QWidget* left : {viewport, static_cast<QWidget*>(window->ngxView())}) {
        document->setHighlightFiled(std::string("City"));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(left, &leave);
        EXPECT_FALSE(document->highlightFiled()) << left->metaObject()->className();
    }
}

}  // namespace
