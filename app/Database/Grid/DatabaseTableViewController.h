#pragma once
// The record grid beside the label: one row per record of the document's
// database, a record-number column first. Every selection change makes the
// first selected row the label's record and the selection the records to
// print; the selection never empties. Sorting follows an ordered list of
// (column identifier, ascending) descriptors; the find panel searches the
// text of the grid's search field.
#include "Database/DatabaseSelectRecordType.h"
#include "Database/DatabaseTableModel.h"
#include "Database/Grid/DatabaseTableHeaderView.h"
#include "Database/Grid/DatabaseTableSearchViewController.h"
#include "Database/Grid/DatabaseView.h"
#include "Document/NGXDocumentDelegate.h"

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <set>

#include "Document/NGXDocument.h"

struct DatabaseSortDescriptor {
    QString key;
    bool ascending = true;
    bool operator==(const DatabaseSortDescriptor&) const = default;
};

class DatabaseTableViewController : public QWidget,
                                    public NGXDocumentDelegate,
                                    public DatabaseViewDelegate,
                                    public DatabaseTableSearchViewControllerDelegate {
    Q_OBJECT
public:
    // The grid of a document window; with no document or no database the
    // pane keeps only its texts.
    explicit DatabaseTableViewController(NGXDocument* document, QWidget* parent = nullptr);
    ~DatabaseTableViewController() override;

    QLabel* dragHeadField = nullptr;
    QToolButton* Option = nullptr;
    QTableView* tableView = nullptr;
    QLineEdit* searchString = nullptr;
    QLabel* filePath = nullptr;
    DatabaseTableHeaderView* tableHeaderView = nullptr;
    QMenu* optionMenu = nullptr;
    QAction* linkUpOnTableMenuItem = nullptr;
    QAction* joinedFieldsMenuItem = nullptr;
    DatabaseView* databaseView = nullptr;
    // A QObject that implements DatabaseControllerDelegate; held weakly.
    QPointer<QObject> delegate;

    // The window's Database menu, set by the main window: the sort submenus
    // rebuilt for a database (none empties them) and the sorted field marked.
    static std::function<void(const CSVDatabase*)> reloadSortMenu;
    static std::function<void(const QString& field, bool ascending)> updateSortItemState;

    NGXDocument* currentDocument() const { return document_.data(); }
    DatabaseTableModel& model() { return model_; }
    QString columnIdentifier(int column) const { return DatabaseTableModel::columnIdentifier(column); }

    void selectRecord(DatabaseSelectRecordType type);
    void sortTableColumn(const QString& name, bool ascending);
    void focusOnSearchString();
    void mouseOverlayed(const QPoint& globalPos);

    const QList<DatabaseSortDescriptor>& sortDescriptors() const { return sortDescriptors_; }
    void setSortDescriptors(const QList<DatabaseSortDescriptor>& list);

    std::set<int> selectedRows() const;
    void selectRows(const std::set<int>& rows);
    // The found cell (row, grid column), (-1, -1) when none.
    QPoint foundCell() const { return QPoint(int(findNextSearchResultColumn), int(findNextSearchResultRow)); }
    bool isViewAppeared() const { return isViewAppeared_; }
    QWidget* highlightView() const { return highlightView_; }

    // The find panel under the search field; an empty search field closes
    // an open one instead.
    bool openSearchPanel();
    DatabaseTableSearchViewController* searchPanel() const { return vcDatabaseTableSearchViewController; }

    void databaseTableSearchViewControllerDidPushFindFirst(DatabaseTableSearchViewController&, Qt::CheckState,
                                                           Qt::CheckState, Qt::CheckState) override;
    void databaseTableSearchViewControllerDidPushFindNext(DatabaseTableSearchViewController&, Qt::CheckState,
                                                          Qt::CheckState, Qt::CheckState) override;
    void databaseTableSearchViewControllerDidAppear(DatabaseTableSearchViewController&) override;
    void databaseViewDidDetect(DatabaseView& view, const QMimeData& data) override;
    void ngxDocumentDidChangeHighlightField(NGXDocument&, const std::optional<std::string>& field,
                                            const std::optional<std::string>& oldField) override;

signals:
    // The list before the change; the new one is sortDescriptors().
    void sortDescriptorsChanged(const QList<DatabaseSortDescriptor>& oldDescriptors);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setLanguage();
    void tableViewSortDescriptorsDidChange();
    void tableViewSelectionDidChange();
    void searchDataBase(const std::set<int>& rows, int startRow, int startCol, bool entire, bool matchCase,
                        bool selectedOnly);
    void searchResultCell(int row, int col, const std::set<int>& selectedRows);
    void clearFoundCell();
    void menuWillOpen();
    void followUndoneRecord();

    QPointer<NGXDocument> document_;
    DatabaseTableModel model_;
    QList<DatabaseSortDescriptor> sortDescriptors_;
    QPointer<DatabaseTableSearchViewController> vcDatabaseTableSearchViewController;
    QWidget* highlightView_ = nullptr;
    int64_t findNextSearchResultRow = -1;
    int64_t findNextSearchResultColumn = -1;
    bool changeSelectRangeBySearch = false;
    bool isViewAppeared_ = false;
    bool restoringSelection_ = false;
    bool followingUndo_ = false;
    std::set<int> lastSelection_;
};
