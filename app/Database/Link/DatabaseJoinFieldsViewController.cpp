/*
 * Shows the document's joined fields in a one-column table whose row numbers are also the indexes
 * into the document's list. Adding and editing open an editor sheet on a copy of the field; its OK
 * comes back through the delegate method, which decides whether the result is stored. Changes to
 * the document run inside doc->edit, in a callback that returns false when there was nothing to
 * do. After a change to the list, reloadData fills the table again, and buttonStateUpdate has to
 * follow because the refill blocks the table's signals.
 */
#include "Database/Link/DatabaseJoinFieldsViewController.h"

#include "Database/Link/DatabaseLinkStrings.h"
#include "NCWDatabaseManager.h"
#include "NCWNgx.h"
#include "NCWSheet.h"
#include "Object/NCWText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// A candidate duplicates the edited field when the texts are equal and the
// edited table names the same fields at every position of the candidate's.
bool isDuplicate(const DatabaseJoinField& candidate, const DatabaseJoinField& edited) {
    if (candidate.str != edited.str) return false;
    // Equal text is not enough, as two database fields may share a name: "[Name]" with index 0 and
    // "[Name]" with index 2 are different joined fields.
    for (qsizetype i = 0; i < candidate.locationTable.size(); ++i)
        if (i >= edited.locationTable.size() ||
            edited.locationTable[i].index != candidate.locationTable[i].index)
            return false;
    return true;
}

}  // namespace

DatabaseJoinFieldsViewController::DatabaseJoinFieldsViewController(QWidget* parent) : LinkSheet(parent) {
    setWindowModality(Qt::WindowModal);
    joinFieldsTableView = new QTableWidget(0, 1, this);
    joinFieldsTableView->horizontalHeader()->hide();
    joinFieldsTableView->horizontalHeader()->setStretchLastSection(true);
    joinFieldsTableView->verticalHeader()->hide();
    joinFieldsTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    joinFieldsTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    joinFieldsTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Add = new QPushButton(this);
    Delete = new QPushButton(this);
    Edit = new QPushButton(this);
    okButton = new QPushButton(this);
    closeButton = new QPushButton(this);
    joinedField = new QLabel(this);

    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(Add);
    rowButtons->addWidget(Edit);
    rowButtons->addWidget(Delete);
    rowButtons->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(joinedField);
    bottom->addStretch();
    bottom->addWidget(closeButton);
    bottom->addWidget(okButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(joinFieldsTableView, 1);
    layout->addLayout(rowButtons);
    layout->addLayout(bottom);
    resize(460, 320);

    setLanguage();
    // The button stays hidden, and a double click on a row is the way to pushEdit.
    Edit->hide();
    connect(Add, &QPushButton::clicked, this, [this] { openEditor(true); });
    connect(Delete, &QPushButton::clicked, this, [this] { pushDelete(); });
    connect(Edit, &QPushButton::clicked, this, [this] { pushEdit(); });
    connect(joinFieldsTableView, &QTableWidget::itemDoubleClicked, this, [this] { pushEdit(); });
    connect(okButton, &QPushButton::clicked, this, [this] { pushOK(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { pushClose(); });
    connect(joinFieldsTableView, &QTableWidget::itemSelectionChanged, this, [this] { buttonStateUpdate(); });
}

void DatabaseJoinFieldsViewController::setLanguage() {
    setWindowTitle(databaseLinkString("Joined Field"));
    joinedField->setText(databaseLinkString("Insert all the items in the list"));
    Add->setText(databaseLinkString("Add\u2026"));
    Delete->setText(databaseLinkString("Delete"));
    okButton->setText(databaseLinkString("Insert All"));
    closeButton->setText(databaseLinkString("Close"));
}

void DatabaseJoinFieldsViewController::viewDidLoad() {
    // Has to come first, as the row count tested below is that of the filled table.
    reloadData();
    NGXDocument* doc = currentDocument();
    if (!doc) return;
    if (joinFieldsTableView->rowCount() > 0) {
        joinFieldsTableView->selectRow(0);
        joinFieldsTableView->scrollToTop();
    }
    // Called outright because an empty table selects no row and so sends no signal to do it.
    buttonStateUpdate();
}

void DatabaseJoinFieldsViewController::reloadData() {
    NGXDocument* doc = currentDocument();
    const QList<DatabaseJoinField> fields = doc ? doc->joinFields() : QList<DatabaseJoinField>();
    // Read before the row count changes, as dropping rows can drop the selection with them.
    const std::optional<int> selected = selectedRow();
    // Keeps itemSelectionChanged quiet during the refill, so callers refresh the buttons
    // themselves.
    QSignalBlocker block(joinFieldsTableView);
    joinFieldsTableView->setRowCount(int(fields.size()));
    for (int row = 0; row < fields.size(); ++row) {
        QString shown = fields[row].str;
        // A line break is shown as a visible \n, which keeps each field on one line. Only the
        // shown text changes, not the stored one.
        shown.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        joinFieldsTableView->setItem(row, 0, new QTableWidgetItem(shown));
    }
    // The selection stays on its row number.
    joinFieldsTableView->clearSelection();
    // With three rows, deleting row 1 leaves the former row 2 selected as row 1. After deleting
    // row 2 there is no such row, and nothing is selected.
    if (selected && *selected < fields.size()) joinFieldsTableView->selectRow(*selected);
}

std::optional<int> DatabaseJoinFieldsViewController::selectedRow() const {
    const QModelIndexList rows = joinFieldsTableView->selectionModel()->selectedRows();
    if (rows.isEmpty()) return std::nullopt;
    // Single selection mode allows one row at most, so the first is the only one.
    return rows.first().row();
}

void DatabaseJoinFieldsViewController::buttonStateUpdate() {
    const bool selected = selectedRow().has_value();
    Delete->setEnabled(selected);
    Edit->setEnabled(selected);
    NGXDocument* doc = currentDocument();
    // Depends on the list and not on the selection, as this button inserts all the fields.
    okButton->setEnabled(doc && !doc->joinFields().isEmpty());
}

DatabaseJoinFieldsEditViewController* DatabaseJoinFieldsViewController::openEditor(bool forNew) {
    NGXDocument* doc = currentDocument();
    const std::optional<int> row = selectedRow();
    // Editing needs a row. The dereference of row further down relies on this test.
    if (!forNew && !row) return nullptr;
    auto* editor = new DatabaseJoinFieldsEditViewController(this);
    // The editor is deleted once closed, so the returned pointer is good only while the sheet is
    // open.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    vcDatabaseJoinFieldsEditViewController = editor;
    if (doc) {
        editor->delegate = this;
        editor->representedObject = doc;
        editor->isNew = forNew;
        if (forNew) {
            editor->editJoinField = DatabaseJoinField{QString(), {}, true};
        } else {
            const QList<DatabaseJoinField> fields = doc->joinFields();
            if (*row < fields.size()) editor->editJoinField = fields[*row];
        }
    }
    // Opened last, since the editor fills its text and field list from the values set above.
    editor->open();
    return editor;
}

void DatabaseJoinFieldsViewController::pushEdit() {
    if (selectedRow()) openEditor(false);
}

void DatabaseJoinFieldsViewController::databaseJoinFieldsEditViewControllerDidOK(
    DatabaseJoinFieldsEditViewController&, const std::optional<DatabaseJoinField>& joinField, bool isNew) {
    NGXDocument* doc = currentDocument();
    if (!doc) return;
    // For an edit this must still be the row the editor was opened on. The editor is window-modal,
    // which keeps the user from selecting another one meanwhile.
    const std::optional<int> row = selectedRow();
    doc->edit([&](NGXDocument& d) {
        if (!joinField) return false;
        QList<DatabaseJoinField> fields = d.joinFields();
        if (!isNew && (!row || *row >= fields.size())) return false;
        // An edited field is not compared with itself. A duplicate is dropped without a change to
        // the list, and the editor closes all the same.
        for (qsizetype i = 0; i < fields.size(); ++i)
            if ((isNew || i != *row) && isDuplicate(fields[i], *joinField)) return false;
        if (isNew) {
            // A new field goes right below the selected one: with row 1 of four selected it gets
            // index 2. With no selection it goes to the end.
            fields.insert(row ? std::min<qsizetype>(*row + 1, fields.size()) : fields.size(), *joinField);
            d.setJoinFields(fields);
        } else {
            // A copy, as the slot is overwritten below while the old text is still needed to find
            // the linked objects.
            const DatabaseJoinField old = fields[*row];
            // An edit that changes nothing records nothing; a changed text
            // keeps the objects of the old one linked, now to the new text.
            if (old.str == joinField->str && old.removeEmptyLine == joinField->removeEmptyLine) return false;
            NCWDatabaseManager& manager = d.ngx().sheet().databaseManager();
            // Collected under the old text before the list changes, then linked to the new text
            // afterwards.
            const auto linked = manager.getDatabaseLinkedObjects(old.str.toStdString());
            fields[*row] = *joinField;
            d.setJoinFields(fields);
            if (!joinField->str.isEmpty())
                for (const auto& object : linked)
                    if (object) manager.link(*object, joinField->str.toStdString());
            d.reloadDatabaseTable();
        }
        // Comes after setJoinFields, as it reads the list back from the document. The selection
        // keeps its row number, so a field just added below it is not selected.
        reloadData();
        buttonStateUpdate();
        return true;
    });
}

void DatabaseJoinFieldsViewController::databaseJoinFieldsEditViewControllerDidCancel(
    DatabaseJoinFieldsEditViewController&) {
    buttonStateUpdate();
}

void DatabaseJoinFieldsViewController::pushDelete() {
    if (NGXDocument* doc = currentDocument()) {
        const std::optional<int> row = selectedRow();
        doc->edit([&](NGXDocument& d) {
            QList<DatabaseJoinField> fields = d.joinFields();
            // The row comes from the table, so it is checked against the document's own list
            // before anything is removed.
            if (!row || *row >= fields.size()) return false;
            fields.removeAt(*row);
            d.setJoinFields(fields);
            reloadData();
            return true;
        });
    }
    // Needed after the refill, which sent no signal; deleting the last field has to disable Delete
    // and Insert All.
    buttonStateUpdate();
}

// Creates one linked text object for each joined field of the database, whatever row is selected.
void DatabaseJoinFieldsViewController::pushOK() {
    if (NGXDocument* doc = currentDocument()) {
        doc->edit([](NGXDocument& d) {
            NCWDatabaseManager& manager = d.ngx().sheet().databaseManager();
            int created = 0;
            for (const auto& field : manager.fieldList()) {
                if (!field || !field->joinedField) continue;
                // Copied by value, so the callback works on a field of its own and not on the list
                // element.
                const DBFieldIOS entry = *field;
                const auto text = d.createConnectedTextObject([&](NCWText& t) {
                    manager.link(t, entry);
                    d.reloadDatabaseTable();
                });
                if (text) ++created;
            }
            // One created object is enough to count as a change: two out of three gives true, none
            // gives false.
            return created > 0;
        });
    }
    // A delegate that does not implement the interface is passed over, and the sheet closes
    // anyway.
    if (auto* target = dynamic_cast<DatabaseJoinFieldsViewControllerDelegate*>(delegate.data()))
        target->databaseJoinFieldsViewControllerDidOK(*this);
    accept();
}

void DatabaseJoinFieldsViewController::pushClose() {
    // Takes nothing back: fields added, edited or deleted went into the document when it happened.
    reject();
}
