/*
 * Builds the record grid and keeps the selected rows, the document's current record and the found
 * cell in step. Selection changes pass through one handler, which writes them into the document;
 * undo, sorting and searching change the selection too, and flags tell that handler how to treat
 * each case. Sort requests become a descriptor list whose change signal sorts the database and
 * reloads the model. Find requests arrive from the panel, run on the database and mark the hit
 * with a read-only editor. The flags work because Qt delivers these signals synchronously, inside
 * the call that makes the change.
 */
#include "Database/Grid/DatabaseTableViewController.h"

#include "Database/DatabaseControllerDelegate.h"
#include "Database/DatabaseHighlightColor.h"
#include "Database/Grid/DatabaseGridStrings.h"
#include "Document/DocumentAlerts.h"
#include "Document/NGXDocument.h"
#include "NCWDatabaseManager.h"
#include "NCWNgx.h"
#include "NCWObjectManager.h"
#include "NCWSheet.h"
#include "Object/NCWText.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QItemSelection>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

// Both hooks are empty until something assigns them, so each call here tests them first.
std::function<void(const CSVDatabase*)> DatabaseTableViewController::reloadSortMenu;
std::function<void(const QString&, bool)> DatabaseTableViewController::updateSortItemState;

namespace {

// The cell template "f1": record numbers grey and centred, fields left; the
// found cell opens in an editor that shows its text and takes no change.
class DatabaseCellDelegate : public QStyledItemDelegate {
public:
    explicit DatabaseCellDelegate(QObject* parent) : QStyledItemDelegate(parent) {
        setObjectName(QStringLiteral("f1"));
    }

    // The grid has no edit triggers, so this editor appears just where openPersistentEditor asks
    // for one, on the found cell. Being read-only, it still lets the user select and copy the
    // text.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* editor = new QLineEdit(parent);
        editor->setReadOnly(true);
        editor->setFrame(false);
        return editor;
    }
    // The editor gets the model's display value as it is, without the shownText conversion that
    // displayText applies to painted cells.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* line = static_cast<QLineEdit*>(editor);
        line->setText(index.data().toString());
        line->deselect();
    }
    // Left empty on purpose: the base class would write the editor's text back into the model when
    // the editor commits.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
    // Strings pass through shownText before painting; values of another type, such as numbers,
    // keep the standard locale formatting.
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        if (value.typeId() != QMetaType::QString) return QStyledItemDelegate::displayText(value, locale);
        return QStyledItemDelegate::displayText(DatabaseTableModel::shownText(value.toString()), locale);
    }

protected:
    // The base call comes first because it fills the option from the model and would overwrite the
    // alignment and colours set below.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() == 0) {
            option->displayAlignment = Qt::AlignCenter;
            const QColor secondary = option->palette.color(QPalette::PlaceholderText);
            option->palette.setColor(QPalette::Text, secondary);
            // Without this the number would switch to the normal highlight colour whenever its row
            // is selected.
            option->palette.setColor(QPalette::HighlightedText, secondary);
        } else {
            option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        }
    }
};

// The translucent fill over the highlighted field's column.
class HighlightOverlay : public QWidget {
public:
    explicit HighlightOverlay(QWidget* parent) : QWidget(parent) {
        // Clicks and hovering reach the table underneath, so a highlighted column can still be
        // selected.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), DatabaseHighlightColor()); }
};

}  // namespace

// Builds the widgets first, so that they exist even when there is no document or database and the
// constructor returns early. The model, the selection handling and the first selection follow only
// for a document with a database.
DatabaseTableViewController::DatabaseTableViewController(NGXDocument* document, QWidget* parent)
    : QWidget(parent), document_(document) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    dragHeadField = new QLabel(this);
    layout->addWidget(dragHeadField);
    auto* bar = new QHBoxLayout;
    filePath = new QLabel(this);
    filePath->setTextFormat(Qt::PlainText);  // a file name, not markup
    searchString = new QLineEdit(this);
    searchString->setClearButtonEnabled(true);
    Option = new QToolButton(this);
    Option->setPopupMode(QToolButton::InstantPopup);
    optionMenu = new QMenu(Option);
    linkUpOnTableMenuItem = optionMenu->addAction(QString());
    joinedFieldsMenuItem = optionMenu->addAction(QString());
    Option->setMenu(optionMenu);
    bar->addWidget(filePath, 1);
    bar->addWidget(searchString);
    bar->addWidget(Option);
    layout->addLayout(bar);

    tableView = new QTableView(this);
    tableHeaderView = new DatabaseTableHeaderView(*this, tableView);
    tableView->setHorizontalHeader(tableHeaderView);
    tableView->setItemDelegate(new DatabaseCellDelegate(tableView));
    // Whole-row selection is what selectedRows() relies on: Qt reports a row there only if all its
    // columns are selected.
    tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Header clicks must not sort through the view; sorting goes through the descriptor list
    // instead.
    tableView->setSortingEnabled(false);
    tableView->verticalHeader()->hide();
    tableView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One fixed height for all rows, the font's height plus 6 pixels, spares the view from
    // measuring rows.
    tableView->verticalHeader()->setDefaultSectionSize(tableView->fontMetrics().height() + 6);
    layout->addWidget(tableView, 1);
    databaseView = new DatabaseView(this);
    databaseView->setMinimumHeight(24);
    layout->addWidget(databaseView);

    // Over the viewport, not in it: a scroll of the rows must not carry it off.
    highlightView_ = new HighlightOverlay(tableView);
    highlightView_->hide();

    setLanguage();
    connect(searchString, &QLineEdit::returnPressed, this, [this] { openSearchPanel(); });
    if (!document_) return;
    // Registered before the database test, so the pane gets the document's notifications even
    // without a database.
    document_->addDelegate(this);
    if (!document_->database) return;

    model_.setDatabase(document_->database);
    // setModel creates the selection model, so the connection to selectionChanged below has to
    // come after it.
    tableView->setModel(&model_);
    connect(optionMenu, &QMenu::aboutToShow, this, [this] { menuWillOpen(); });
    databaseView->setDelegate(this);
    connect(this, &DatabaseTableViewController::sortDescriptorsChanged, this,
            [this] { tableViewSortDescriptorsDidChange(); });
    connect(tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { tableViewSelectionDidChange(); });
    // The grid follows the record an undo or a redo brought back, so that
    // it shows, and the print takes, the record the label shows.
    connect(document_, &NGXDocument::snapshotLoaded, this, [this] { followUndoneRecord(); });

    NCWDatabaseManager& manager = document_->ngx().sheet().databaseManager();
    filePath->setText(QFileInfo(QString::fromStdString(manager.filePath())).fileName());
    if (manager.fieldList().empty()) document_->setDatabaseField(document_->joinFields());
    // Comes last, with the handlers connected, so that row 0 also becomes the document's current
    // record. The grid has not been shown yet, so this is no undoable step.
    selectRecord(DatabaseSelectRecordType::first);
}

// The panel is a child widget and would otherwise be deleted by the QWidget base destructor, after
// this class's members are gone. The QPointer is null if the panel was deleted earlier.
DatabaseTableViewController::~DatabaseTableViewController() {
    if (vcDatabaseTableSearchViewController) delete vcDatabaseTableSearchViewController.data();
}

void DatabaseTableViewController::setLanguage() {
    dragHeadField->setText(databaseGridString("Drag database header to the label"));
    searchString->setPlaceholderText(databaseGridString("Search"));
    Option->setText(databaseGridString("Option"));
    linkUpOnTableMenuItem->setText(databaseGridString("Merge Fields\u2026"));
    joinedFieldsMenuItem->setText(databaseGridString("Connect Fields\u2026"));
}

// From here on selection changes count as undoable steps. The sort menu is rebuilt on each show
// because hideEvent empties it.
void DatabaseTableViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (document_ && document_->database) {
        if (reloadSortMenu) reloadSortMenu(document_->database.get());
        isViewAppeared_ = true;
    }
}

void DatabaseTableViewController::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (reloadSortMenu) reloadSortMenu(nullptr);
    isViewAppeared_ = false;
}

// Returns an ordered set, so its first element is the topmost selected row; callers use it as the
// current record. The set is empty while no model is attached, as there is then no selection
// model.
std::set<int> DatabaseTableViewController::selectedRows() const {
    std::set<int> rows;
    if (!tableView->selectionModel()) return rows;
    for (const QModelIndex& i : tableView->selectionModel()->selectedRows()) rows.insert(i.row());
    return rows;
}

// Collects the rows into one selection and applies it at once, so the handler runs once and not
// per row. Rows outside the model are skipped: with 4 records, {2, 5} selects row 2 alone. An
// empty set clears the selection, which the handler undoes unless restoringSelection_ is set.
void DatabaseTableViewController::selectRows(const std::set<int>& rows) {
    QItemSelectionModel* sel = tableView->selectionModel();
    if (!sel) return;
    QItemSelection selection;
    const int last = model_.columnCount() - 1;
    for (int r : rows)
        if (r >= 0 && r < model_.rowCount()) selection.select(model_.index(r, 0), model_.index(r, last));
    sel->select(selection, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the keyboard position to the first row without touching the selection just
    // made.
    if (!rows.empty()) sel->setCurrentIndex(model_.index(*rows.begin(), 0), QItemSelectionModel::NoUpdate);
}

// Previous and next count from the topmost selected row, and the result is always a single row.
// With nothing selected the start is -1, so next goes to row 0 and previous does nothing.
void DatabaseTableViewController::selectRecord(DatabaseSelectRecordType type) {
    const std::set<int> rows = selectedRows();
    const int selected = rows.empty() ? -1 : *rows.begin();
    const int count = model_.rowCount();
    int target = 0;
    switch (type) {
    case DatabaseSelectRecordType::first: target = 0; break;
    case DatabaseSelectRecordType::previous: target = selected - 1; break;
    case DatabaseSelectRecordType::last: target = count - 1; break;
    case DatabaseSelectRecordType::next: target = selected + 1; break;
    }
    // A target off either end leaves the selection alone: with 3 records and row 2 selected, next
    // gives 3 and returns. This also covers an empty grid, where last gives -1.
    if (target < 0 || target >= count) return;
    selectRows({target});
    tableView->scrollTo(model_.index(target, 0));
}

// Runs after every change of the view's selection, whether by the user, a search, an undo or
// selectRecord. Changes made while restoringSelection_ is set are ignored, which stops the restore
// below from calling back into the document.
void DatabaseTableViewController::tableViewSelectionDidChange() {
    if (restoringSelection_ || !document_) return;
    const std::set<int> rows = selectedRows();
    if (rows.empty() && !lastSelection_.empty()) {
        // The grid never empties: a click below the rows keeps what was chosen.
        restoringSelection_ = true;
        selectRows(lastSelection_);
        restoringSelection_ = false;
        return;
    }
    lastSelection_ = rows;
    // A search sets the flag just before it selects its row, so its own mark survives; any other
    // selection change removes the mark. The flag serves one change and is then reset.
    if (!changeSelectRangeBySearch) clearFoundCell();
    changeSelectRangeBySearch = false;
    // Following an undo is no new step: it would drop the redo.
    const bool undoable = isViewAppeared_ && !followingUndo_;
    // The lambda's result tells edit whether this is an undoable step. If no row is selected, the
    // current record stays as it is and the selected records become empty.
    document_->edit([&](NGXDocument& doc) {
        if (!rows.empty()) doc.setDatabaseCurrentRecord(*rows.begin());
        doc.databaseSelectedRecords = std::set<int64_t>(rows.begin(), rows.end());
        return undoable;
    });
}

// Selects the document's current record in the grid after a snapshot was loaded. Without a linked
// database object it goes on only if the records are in memory, a file path is known and at least
// one label object uses a merge field.
void DatabaseTableViewController::followUndoneRecord() {
    if (!document_) return;
    NCWDatabaseManager& manager = document_->ngx().sheet().databaseManager();
    // The grid shows the records read when the file was linked; a file moved
    // or deleted since leaves them here, and the label and the print go on
    // with them, so the grid must follow the undone record all the same.
    if (!manager.hasDatabaseLinkedObject()) {
        if (!document_->database || manager.filePath().empty()) return;
        const auto objects = document_->ngx().sheet().objectManager().allObjectList();
        if (std::none_of(objects.begin(), objects.end(),
                         [](const auto& o) { return !o->mergeField().empty(); }))
            return;
    }
    const int64_t record = manager.currentRecord();
    // The restored index may not fit the records held now, and is then ignored.
    if (record < 0 || record >= model_.rowCount()) return;
    // The flag must enclose the call, because the selection handler runs inside selectRows and
    // reads it there.
    followingUndo_ = true;
    selectRows({int(record)});
    followingUndo_ = false;
}

// Stores the list before emitting, so that slots see the new one through sortDescriptors(). The
// sort itself happens in the connected slot, before this call returns, even if the list is
// unchanged.
void DatabaseTableViewController::setSortDescriptors(const QList<DatabaseSortDescriptor>& list) {
    const QList<DatabaseSortDescriptor> old = sortDescriptors_;
    sortDescriptors_ = list;
    emit sortDescriptorsChanged(old);
}

// Makes the named field the first sort key and keeps the other descriptors behind it in their
// order. With [A, B], sorting by B first sets [A], then [B, A]. Both steps emit, so the database
// is sorted by A and then by B. An unknown name changes nothing.
void DatabaseTableViewController::sortTableColumn(const QString& name, bool ascending) {
    if (!document_ || !document_->database) return;
    const qsizetype idx = document_->database->fieldName().indexOf(name);
    if (idx < 0 || idx >= model_.columnCount()) return;
    const QString key = columnIdentifier(int(idx));
    QList<DatabaseSortDescriptor> list = sortDescriptors_;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].key == key) {
            list.removeAt(i);
            setSortDescriptors(list);
            break;
        }
    list = sortDescriptors_;
    list.prepend({key, ascending});
    setSortDescriptors(list);
}

// Sorts by the first descriptor alone; the later ones only take part when they move to the front.
// An empty list leaves the records in their present order.
void DatabaseTableViewController::tableViewSortDescriptorsDidChange() {
    if (!document_ || !document_->database || sortDescriptors_.isEmpty()) return;
    const DatabaseSortDescriptor first = sortDescriptors_.first();
    int p = -1;
    for (int c = 0; c < model_.columnCount(); ++c)
        if (columnIdentifier(c) == first.key) p = c;
    // The record-number column has no data column to sort by.
    if (p < 1) return;
    // fieldName() is indexed by grid column, while the sort counts data columns without the record
    // number. Grid column 3 therefore reads name 3 but sorts data column 2.
    if (updateSortItemState) updateSortItemState(document_->database->fieldName().value(p), first.ascending);
    if (first.ascending)
        document_->database->sortAtoZ(p - 1);
    else
        document_->database->sortZtoA(p - 1);
    // The found cell is a position, and after the sort another record stands there. The editor is
    // closed before the reload, while its index is still valid.
    if (findNextSearchResultRow >= 0) tableView->closePersistentEditor(model_.index(int(findNextSearchResultRow), int(findNextSearchResultColumn)));
    findNextSearchResultRow = findNextSearchResultColumn = -1;
    // A reset empties the view's selection; the same row indexes stand after
    // the sort and the document is not told.
    const std::set<int> rows = selectedRows();
    // Without the flag, the emptied selection would reach the handler and be treated as a change
    // by the user.
    restoringSelection_ = true;
    model_.reloadData();
    selectRows(rows);
    restoringSelection_ = false;
    // The current record index now names the record the sort put there, and
    // that is the one a print of the selection takes: the label shows it too.
    document_->reloadDatabaseTable();
}

// Takes the position into locals and resets the members before the editor closes. With no found
// cell it does nothing more.
void DatabaseTableViewController::clearFoundCell() {
    const int row = int(findNextSearchResultRow), col = int(findNextSearchResultColumn);
    findNextSearchResultRow = findNextSearchResultColumn = -1;
    if (row < 0 || col < 0) return;
    const QModelIndex index = model_.index(row, col);
    tableView->closePersistentEditor(index);
    tableView->update(index);
}

// Starts at row 0, column 0, over the selected rows or all rows. The old mark goes first, so it is
// also gone when nothing is found.
void DatabaseTableViewController::databaseTableSearchViewControllerDidPushFindFirst(DatabaseTableSearchViewController&,
                                                                                    Qt::CheckState matchCase,
                                                                                    Qt::CheckState entire,
                                                                                    Qt::CheckState selectedOnly) {
    if (!document_ || !document_->database) return;
    clearFoundCell();
    std::set<int> rows;
    if (selectedOnly == Qt::Checked) {
        rows = selectedRows();
    } else {
        const int count = document_->database->numberOfRows();
        // Rows come in ascending order, so the hint at the end makes each insertion constant time.
        for (int r = 0; r < count; ++r) rows.insert(rows.end(), r);
    }
    searchDataBase(rows, 0, 0, entire == Qt::Checked, matchCase == Qt::Checked, selectedOnly == Qt::Checked);
}

// Continues from the found cell, or from the first selected row if there is none. Limited to the
// selection, it searches the selected rows; otherwise it searches from the start row to the last
// record.
void DatabaseTableViewController::databaseTableSearchViewControllerDidPushFindNext(DatabaseTableSearchViewController&,
                                                                                   Qt::CheckState matchCase,
                                                                                   Qt::CheckState entire,
                                                                                   Qt::CheckState selectedOnly) {
    if (!document_ || !document_->database) return;
    const std::set<int> s = selectedRows();
    const bool found = findNextSearchResultRow >= 0 && findNextSearchResultColumn >= 0;
    int startRow = 0, startCol = 0;
    std::set<int> rows;
    if (selectedOnly == Qt::Checked) {
        if (s.empty()) {
            startRow = 0;
        } else if (!found) {
            startRow = *s.begin();
        } else if (findNextSearchResultColumn == document_->database->numberOfColumn() - 1) {
            startRow = int(findNextSearchResultRow) + 1;
        } else {
            startRow = int(findNextSearchResultRow);
            startCol = int(findNextSearchResultColumn);
        }
        rows = s;
    } else {
        if (!found) {
            // With neither a found cell nor a selection there is no place to continue from, so
            // nothing happens and no alert appears.
            if (s.empty()) return;
            startRow = *s.begin();
        } else {
            startRow = int(findNextSearchResultRow);
            startCol = int(findNextSearchResultColumn);
        }
        const int count = document_->database->numberOfRows();
        if (startRow >= count) return;
        for (int r = startRow; r < count; ++r) rows.insert(rows.end(), r);
    }
    // Must follow the computation above, since it resets the position that the start was read
    // from.
    clearFoundCell();
    searchDataBase(rows, startRow, startCol, entire == Qt::Checked, matchCase == Qt::Checked,
                   selectedOnly == Qt::Checked);
}

// Passes the rows to the database in one of two optional arguments, depending on whether the
// search is limited to the selection, and leaves the other empty. Both callers have already
// cleared the old mark, so after a miss the next Find Next begins at the first selected row again.
void DatabaseTableViewController::searchDataBase(const std::set<int>& rows, int startRow, int startCol, bool entire,
                                                 bool matchCase, bool selectedOnly) {
    if (!document_ || !document_->database) return;
    CSVDatabase::SearchResult hit;
    // An empty row set searches nothing and reads as not found.
    if (!rows.empty()) {
        // A typed empty optional gives both branches of the conditionals below a common type.
        const std::optional<std::set<int>> none;
        hit = document_->database->searchStringFromDatabase(searchString->text(), selectedOnly ? rows : none,
                                                            selectedOnly ? none : rows, startRow, startCol, entire,
                                                            matchCase);
    }
    if (!hit.ret) {
        DocumentAlerts::show(window(), databaseGridString("Reached the last element"));
        changeSelectRangeBySearch = false;
        return;
    }
    // A search within the selection keeps all its rows selected, so that the next one covers the
    // same rows. Otherwise the found row becomes the selection, and with it the label's current
    // record.
    std::set<int> newSelection = rows;
    if (!selectedOnly) {
        newSelection = {hit.foundRow};
        changeSelectRangeBySearch = true;
    }
    findNextSearchResultRow = hit.foundRow;
    findNextSearchResultColumn = hit.foundCol;
    searchResultCell(hit.foundRow, hit.foundCol, newSelection);
}

// Marks the cell by opening its editor, which stays open until clearFoundCell or a sort closes it,
// and then brings the selection and the scroll position in line.
void DatabaseTableViewController::searchResultCell(int row, int col, const std::set<int>& rows) {
    const QModelIndex index = model_.index(row, col);
    tableView->openPersistentEditor(index);
    // The view selects an editor's whole text; the mark is the editor alone.
    if (auto* editor = qobject_cast<QLineEdit*>(tableView->indexWidget(index))) editor->deselect();
    if (rows != selectedRows())
        selectRows(rows);
    else
        changeSelectRangeBySearch = false;
    tableView->scrollTo(index);
}

// Returns true only when a new panel was shown. A visible panel is left as it is; a closed one is
// deleted and built anew.
bool DatabaseTableViewController::openSearchPanel() {
    if (searchString->text().isEmpty()) {
        if (vcDatabaseTableSearchViewController) vcDatabaseTableSearchViewController->close();
        return false;
    }
    if (vcDatabaseTableSearchViewController && vcDatabaseTableSearchViewController->isVisible()) return false;
    if (vcDatabaseTableSearchViewController) delete vcDatabaseTableSearchViewController.data();
    auto* panel = new DatabaseTableSearchViewController(this);
    panel->delegate = this;
    vcDatabaseTableSearchViewController = panel;
    // Above the search field, its right edge at the field's: over the field
    // its title bar hid what is searched for, below it the records found.
    // (The panel's own area: the window manager adds its title bar above.)
    panel->adjustSize();
    constexpr int gap = 6, titleBar = 28;
    const QRect field(searchString->mapToGlobal(QPoint(0, 0)), searchString->size());
    // QRect::right() is the last pixel inside, hence the added 1. For a field at x 300, 200 wide,
    // and a panel 260 wide, the left edge is 499 + 1 - 260 = 240, and both end at pixel 499.
    QRect area(QPoint(field.right() + 1 - panel->width(), field.top() - gap - panel->height()), panel->size());
    const QScreen* screen = searchString->screen();
    // If the panel and its title bar would pass the top of the usable screen, it goes below the
    // field. A field with its bottom at 123 puts the panel's top at 123 + 1 + 6 + 28 = 158,
    // leaving room for the title bar.
    if (screen && area.top() - titleBar < screen->availableGeometry().top())
        area.moveTop(field.bottom() + 1 + gap + titleBar);
    panel->setGeometry(area);
    panel->show();
    return true;
}

// Puts the cursor at the end with nothing selected, so that typing extends the search text and
// does not replace it.
void DatabaseTableViewController::databaseTableSearchViewControllerDidAppear(DatabaseTableSearchViewController&) {
    if (!searchString->window()) return;
    searchString->setFocus(Qt::OtherFocusReason);
    searchString->deselect();
    searchString->end(false);
}

void DatabaseTableViewController::focusOnSearchString() { searchString->setFocus(Qt::OtherFocusReason); }

// Checked each time the menu opens, because text objects may have come or gone since. Merging
// fields is offered only if the document holds at least one text object.
void DatabaseTableViewController::menuWillOpen() {
    bool hasText = false;
    if (document_)
        for (const auto& o : document_->allObjects(false))
            if (std::dynamic_pointer_cast<NCWText>(o)) hasText = true;
    linkUpOnTableMenuItem->setEnabled(hasText);
}

// Hands the first dropped path to the delegate. If the delegate is gone or does not implement the
// interface, the cast gives null and the drop is ignored.
void DatabaseTableViewController::databaseViewDidDetect(DatabaseView&, const QMimeData& data) {
    const std::optional<QString> path = DatabaseView::firstPath(&data);
    if (!path) return;
    if (auto* d = dynamic_cast<DatabaseControllerDelegate*>(delegate.data())) d->databaseControllerDidGetDropped(*path);
}

// Highlights the field under the pointer if an object on the label is linked to it. Only the
// horizontal position counts. Outside the columns columnAt gives -1, and there, over the record
// numbers or over an unlinked field, the empty name clears the highlight.
void DatabaseTableViewController::mouseOverlayed(const QPoint& globalPos) {
    if (!document_) return;
    const QPoint at = tableView->viewport()->mapFromGlobal(globalPos);
    const int c = tableView->columnAt(at.x());
    std::optional<std::string> name;
    if (c >= 1 && document_->database && document_->database->fieldName().size() > c) {
        const std::string field = document_->database->fieldName()[c].toStdString();
        if (!document_->ngx().sheet().databaseManager().getDatabaseLinkedObjects(field).empty()) name = field;
    }
    document_->setHighlightFiled(name);
}

void DatabaseTableViewController::ngxDocumentDidChangeHighlightField(NGXDocument& doc,
                                                                     const std::optional<std::string>& field,
                                                                     const std::optional<std::string>&) {
    const qsizetype idx =
        field && doc.database ? doc.database->fieldName().indexOf(QString::fromStdString(*field)) : -1;
    // Covers both a field that is not found (-1) and the record-number column (0).
    if (idx <= 0) {
        highlightView_->hide();
        return;
    }
    const int c = int(idx);
    const QRect area = tableView->viewport()->geometry();
    // The overlay is a child of the table, not of its viewport, so the viewport's offset is added
    // to the column position. With the viewport at x 1 and the column at 120, the overlay starts
    // at 121.
    highlightView_->setGeometry(area.x() + tableView->columnViewportPosition(c), area.y(), tableView->columnWidth(c),
                                area.height());
    highlightView_->show();
    highlightView_->raise();
}
