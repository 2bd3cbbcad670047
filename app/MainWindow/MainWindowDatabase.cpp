// The database pane of a document window and the Database menu's record,
// search and sort commands, which reach its record grid.
#include "AppDelegate.h"
#include "Database/DatabaseControllerDelegate.h"
#include "Database/DatabasePathExtention.h"
#include "Database/Grid/DatabasePane.h"
#include "Database/Link/DatabaseJoinFieldsViewController.h"
#include "Database/Link/DatabaseLinkUpFieldViewController.h"
#include "Database/Link/TVDatabaseViewController.h"
#include "MainWindow/EndCanvasEditing.h"
#include "MainWindow/MainWindowController.h"
#include "NCWDatabaseManager.h"
#include "NCWNgx.h"
#include "NCWSheet.h"
#include "NGXView.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPointer>

namespace {

// Hears the database panes for the window: a file dropped on the drop pane
// or the grid opens the connect sheet with its path, the sheet's answer links
// the file, and Insert All of the joined fields puts the record in again.
class DatabaseDropLink : public QObject,
                         public DatabaseControllerDelegate,
                         public TVDatabaseViewControllerDelegate,
                         public DatabaseJoinFieldsViewControllerDelegate {
public:
    static constexpr const char* kName = "databaseDropLink";
    explicit DatabaseDropLink(MainWindowController* window) : QObject(window), window_(window) {
        setObjectName(QLatin1String(kName));
    }
    void databaseControllerDidGetDropped(const QString& path) override {
        // Only a file that can be linked opens the sheet, whoever handed it in.
        if (!databasePathExtention(QFileInfo(path).suffix().toLower())) return;
        if (window_) window_->showSelectDbFileView(path);
    }
    void databaseViewControllerDidConnect(TVDatabaseViewController&, const QString& path,
                                          bool header) override {
        if (window_) window_->connectDbFile(path, header);
    }
    void databaseJoinFieldsViewControllerDidOK(DatabaseJoinFieldsViewController&) override {
        if (NGXDocument* doc = window_ ? window_->document() : nullptr) doc->reloadDatabaseTable();
    }

private:
    QPointer<MainWindowController> window_;
};

// The pointer over a column of the record grid highlights, on the label, the
// objects linked to that field (the canvas hovers over its own objects);
// leaving the grid or the label clears the highlight. Without a grid the
// pointer changes nothing here.
class FieldHover : public QObject {
public:
    static constexpr const char* kName = "fieldHover";
    explicit FieldHover(MainWindowController* window) : QObject(window), window_(window) {
        setObjectName(QLatin1String(kName));
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The grid and the canvas it watches send events while the window
        // takes them down, when the window is no longer a window controller:
        // it is asked what it is, not taken to be one.
        auto* window = qobject_cast<MainWindowController*>(window_.data());
        DatabaseTableViewController* grid = window ? DatabasePane::grid(window->splitViewController) : nullptr;
        if (!grid) return false;
        if (event->type() == QEvent::MouseMove && watched == grid->tableView->viewport()) {
            grid->mouseOverlayed(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        } else if (event->type() == QEvent::Leave) {
            if (NGXDocument* doc = window->document()) doc->setHighlightFiled(std::nullopt);
        }
        return false;
    }

private:
    QPointer<QObject> window_;
};

FieldHover* fieldHover(MainWindowController& window) {
    QObject* hover = window.findChild<QObject*>(QLatin1String(FieldHover::kName), Qt::FindDirectChildrenOnly);
    return hover ? static_cast<FieldHover*>(hover) : new FieldHover(&window);
}

DatabaseDropLink* databaseLink(MainWindowController& window) {
    // The link has no meta-object of its own, so it is found by name.
    QObject* link =
        window.findChild<QObject*>(QLatin1String(DatabaseDropLink::kName), Qt::FindDirectChildrenOnly);
    return link ? static_cast<DatabaseDropLink*>(link) : new DatabaseDropLink(&window);
}

}  // namespace

void MainWindowController::insertDatabaseView(bool hasDatabase) {
    if (!splitViewController) return;
    removeAddressView();
    DatabasePane::insertDatabaseView(*splitViewController, document(), hasDatabase, databaseLink(*this));
    if (DatabaseTableViewController* grid = DatabasePane::grid(splitViewController)) {
        FieldHover* hover = fieldHover(*this);
        grid->tableView->viewport()->setMouseTracking(true);
        grid->tableView->viewport()->installEventFilter(hover);
        if (NGXView* canvas = ngxView()) canvas->installEventFilter(hover);
        if (grid->linkUpOnTableMenuItem)
            connect(grid->linkUpOnTableMenuItem, &QAction::triggered, this,
                    &MainWindowController::showDatabaseMergeField, Qt::UniqueConnection);
        if (grid->joinedFieldsMenuItem)
            connect(grid->joinedFieldsMenuItem, &QAction::triggered, this,
                    &MainWindowController::showJoinFields, Qt::UniqueConnection);
    }
}

bool MainWindowController::confirmDisconnect(bool addressBook, bool database) {
    NGXDocument* doc = document();
    if (!doc) return false;
    if (addressBook && hasAddressView()) {
        if (!showAlert(getString(QStringLiteral("The Field setting\uFF53 will be reset")))) return false;
        disconnectAddressBook();
    }
    if (database && isDatabaseLinked()) {
        if (!showAlert(getString(QStringLiteral("The Field setting\uFF53 will be reset")))) return false;
        disconnectDbFile();
    }
    return true;
}

void MainWindowController::disconnectDbFile() {
    NGXDocument* doc = document();
    if (!doc) return;
    endCanvasEditing(ngxView());
    insertDatabaseView(false);
    doc->ngx().sheet().databaseManager().disConnect();
    doc->clearUndoPoint();
}

void MainWindowController::connectDbFile(const QString& dbFilePath, bool headerRowContainsFieldNames) {
    NGXDocument* doc = document();
    if (!doc || !doc->createDatabase(dbFilePath, headerRowContainsFieldNames)) return;
    insertDatabaseView(true);
    doc->clearUndoPoint();
}

void MainWindowController::showSelectDbFileView(const std::optional<QString>& dbFilePath) {
    NGXDocument* doc = document();
    if (!doc) return;
    auto* pane = new TVDatabaseViewController(this);
    pane->setAttribute(Qt::WA_DeleteOnClose);
    pane->connectDatabaseFile->setText(
        QString::fromStdString(doc->ngx().sheet().databaseManager().filePath()));
    if (!confirmDisconnect(true, true)) {
        delete pane;
        return;
    }
    if (dbFilePath) pane->connectDatabaseFile->setText(*dbFilePath);
    pane->delegate = databaseLink(*this);
    pane->representedObject = doc;
    pane->open();
}

void MainWindowController::showDatabaseMergeField() {
    NGXDocument* doc = document();
    if (!doc || !isDatabaseLinked()) return;
    auto* dialog = new DatabaseLinkUpFieldViewController(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->representedObject = doc;
    dialog->open();
}

void MainWindowController::showJoinFields() {
    NGXDocument* doc = document();
    if (!doc || !isDatabaseLinked()) return;
    auto* list = new DatabaseJoinFieldsViewController(this);
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->representedObject = doc;
    list->delegate = databaseLink(*this);
    list->open();
}

void MainWindowController::database_Connect(QObject*) {
    showSelectDbFileView();
}

void MainWindowController::loadDatabaseConnecting(QObject*) {
    showSelectDbFileView();
}

void MainWindowController::database_Disconnect(QObject*) {
    confirmDisconnect(false, true);
}

void MainWindowController::database_MergeField(QObject*) {
    showDatabaseMergeField();
}

void MainWindowController::database_ConnectField(QObject*) {
    showJoinFields();
}

void MainWindowController::database_FirstRecord(QObject*) {
    DatabasePane::selectRecord(splitViewController, DatabaseSelectRecordType::first);
}

void MainWindowController::database_LastRecord(QObject*) {
    DatabasePane::selectRecord(splitViewController, DatabaseSelectRecordType::last);
}

void MainWindowController::database_Search(QObject*) {
    DatabasePane::focusOnSearchString(splitViewController);
}

void MainWindowController::database_Sort(QObject* sender) {
    auto* item = qobject_cast<QAction*>(sender);
    if (!item) return;
    AppDelegate* app = AppDelegate::shared();
    DatabasePane::sort(splitViewController, *item, app ? app->sortAscendingMenu : nullptr);
}
