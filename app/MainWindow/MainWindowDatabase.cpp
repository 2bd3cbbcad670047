// The database pane of a document window and the Database menu's record,
// search and sort commands, which reach its record grid.
#include "AppDelegate.h"
#include "Database/DatabaseControllerDelegate.h"
#include "Database/Grid/DatabasePane.h"
#include "MainWindow/MainWindowController.h"

#include <QPointer>

namespace {

// Links a file dropped on the drop pane to the window's document and shows
// its records in place of the pane.
class DatabaseDropLink : public QObject, public DatabaseControllerDelegate {
public:
    static constexpr const char* kName = "databaseDropLink";
    explicit DatabaseDropLink(MainWindowController* window) : QObject(window), window_(window) {
        setObjectName(QLatin1String(kName));
    }
    void databaseControllerDidGetDropped(const QString& path) override {
        NGXDocument* doc = window_ ? window_->document() : nullptr;
        if (!doc) return;
        if (doc->createDatabase(path, true)) window_->insertDatabaseView(true);
    }

private:
    QPointer<MainWindowController> window_;
};

}  // namespace

void MainWindowController::insertDatabaseView(bool hasDatabase) {
    if (!splitViewController) return;
    // The link has no meta-object of its own, so it is found by name.
    QObject* link = findChild<QObject*>(QLatin1String(DatabaseDropLink::kName), Qt::FindDirectChildrenOnly);
    if (!link) link = new DatabaseDropLink(this);
    DatabasePane::insertDatabaseView(*splitViewController, document(), hasDatabase, link);
}

void MainWindowController::database_FirstRecord(QObject*) {
    DatabasePane::selectRecord(splitViewController, DatabaseSelectRecordType::first);
}

void MainWindowController::database_LastRecord(QObject*) {
    DatabasePane::selectRecord(splitViewController, DatabaseSelectRecordType::last);
}

void MainWindowController::database_Search(QObject*) { DatabasePane::focusOnSearchString(splitViewController); }

void MainWindowController::database_Sort(QObject* sender) {
    auto* item = qobject_cast<QAction*>(sender);
    if (!item) return;
    AppDelegate* app = AppDelegate::shared();
    DatabasePane::sort(splitViewController, *item, app ? app->sortAscendingMenu : nullptr);
}
