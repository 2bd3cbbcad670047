/*
 * Lets the user pick a person, tick attributes and hand both to a delegate. The model supplies
 * only row positions and drag and drop; what a row shows is an AddressTableItem placed over its
 * index, and the ticks live in those widgets alone. Choosing a person refreshes the values in the
 * rows, and a choice or a tick re-evaluates the Insert button. Rows therefore have to be built
 * before the button state or the ticked types are read. A drop rewrites the stored order in
 * AppPreferences while the view carries the widgets along.
 */
#include "Address/InsertAddressViewController.h"

#include "AppPreferences.h"
#include "CommonOperateWrapper.h"
#include "Database/Link/DatabaseLinkStrings.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMimeData>
#include <QRegularExpression>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

const std::vector<const char*>& contactKeysToFetch() {
    static const std::vector<const char*> keys{
        "UID",      "N.prefix", "N.given", "N.additional", "N.family", "N.previous-family",
        "ORG.unit", "TITLE",    "PHOTO",   "LOGO",         "KIND",     "TEL",
        "EMAIL",    "ADR",      "BDAY",    "URL",          "FN"};
    return keys;
}

int AddressItemModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent has no children.
    return parent.isValid() ? 0 : int(AppPreferences::AddressBook::typeOrders().size());
}

Qt::ItemFlags AddressItemModel::flags(const QModelIndex& index) const {
    // Items take no drop: a drop lands between rows only.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsDragEnabled : Qt::ItemIsDropEnabled;
}

QMimeData* AddressItemModel::mimeData(const QModelIndexList& indexes) const {
    // The payload is the row numbers as text, joined by commas: rows 0 and 3 travel as "0,3".
    // draggedRows reads the same form back.
    QStringList rows;
    for (const QModelIndex& index : indexes)
        if (index.isValid()) rows << QString::number(index.row());
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(addressItemType), rows.join(QLatin1Char(',')).toLatin1());
    return data;
}

std::optional<std::vector<int>> AddressItemModel::draggedRows(const QMimeData* data) const {
    if (!data || !data->hasFormat(QString::fromLatin1(addressItemType))) return std::nullopt;
    const QString text = QString::fromLatin1(data->data(QString::fromLatin1(addressItemType)));
    const int count = rowCount();
    const QStringList parts = text.split(QLatin1Char(','));
    // An empty payload is refused here, so a result that is set holds at least one row;
    // dropMimeData relies on that when it takes the maximum.
    if (text.isEmpty() || parts.size() > count) return std::nullopt;
    // Nine digits at most keep the number below the int maximum, so toInt cannot overflow; the
    // range check against the row count follows.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    std::vector<int> rows;
    for (const QString& part : parts) {
        if (!digits.match(part).hasMatch()) return std::nullopt;
        const int row = part.toInt();
        if (row >= count) return std::nullopt;
        rows.push_back(row);
    }
    return rows;
}

bool AddressItemModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                       const QModelIndex& parent) const {
    // Onto a row: not offered. Row -1 is the empty space below the last row,
    // a drop between rows like any other (after the last one).
    if (action != Qt::MoveAction || parent.isValid() || row < -1) return false;
    return draggedRows(data).has_value();
}

bool AddressItemModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                    const QModelIndex& parent) {
    if (!canDropMimeData(data, action, row, column, parent)) return false;
    const std::vector<int> rows = *draggedRows(data);
    if (row < 0) row = rowCount();
    // One row moves per drop; if several were dragged, it is the one with the highest index.
    const int source = *std::max_element(rows.begin(), rows.end());
    // The target is the index after the move, when the source row is already gone. Dragging row 1
    // to the gap before row 4 gives 3; dragging row 3 to the gap before row 1 gives 1.
    const int target = row <= source ? row : row - 1;
    // A drop into the gap just above or just below the source changes nothing, and beginMoveRows
    // would reject it.
    if (target == source || target >= rowCount()) return false;
    std::vector<NCWContactType> order = AppPreferences::AddressBook::typeOrders();
    // beginMoveRows counts the gap with the source still in place, so a downward move adds the one
    // back: target 3 from source 1 is passed as 4. It has to come before the stored order changes,
    // because rowCount and the rows read that order directly.
    if (!beginMoveRows({}, source, source, {}, target < source ? target : target + 1)) return false;
    const NCWContactType moved = order[size_t(source)];
    order.erase(order.begin() + source);
    // The source was erased first, so the target needs no further shift, and target equal to the
    // shortened size appends.
    order.insert(order.begin() + target, moved);
    AppPreferences::AddressBook::setTypeOrders(order);
    endMoveRows();
    return true;
}

InsertAddressViewController::InsertAddressViewController(QWidget* parent) : LinkSheet(parent) {
    setWindowModality(Qt::WindowModal);
    captionLabel = new QLabel(this);
    addressTitleLabel = new QLabel(this);
    AttributeLabel = new QLabel(this);
    addressPicker = new PeoplePickerView(this);
    tableBackgroundView = new QWidget(this);
    // A plain child widget does not paint its palette's window colour unless it fills its
    // background itself.
    tableBackgroundView->setAutoFillBackground(true);
    QPalette white = tableBackgroundView->palette();
    white.setColor(QPalette::Window, Qt::white);
    tableBackgroundView->setPalette(white);
    tableView = new TVTableView(tableBackgroundView);
    model = new AddressItemModel(this);
    // The view connects to the model's reset here, ahead of the sheet's own connection below. On a
    // reset it thus discards its old row widgets before reloadRows looks for missing ones.
    tableView->setModel(model);
    tableView->horizontalHeader()->hide();
    tableView->horizontalHeader()->setStretchLastSection(true);
    tableView->verticalHeader()->hide();
    tableView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tableView->verticalHeader()->setDefaultSectionSize(38);
    auto* background = new QVBoxLayout(tableBackgroundView);
    background->setContentsMargins(0, 0, 0, 0);
    background->addWidget(tableView);
    insertButton = new QPushButton(this);
    insertButton->setDefault(true);
    cancelButton = new QPushButton(this);

    auto* left = new QVBoxLayout;
    left->addWidget(addressTitleLabel);
    left->addWidget(addressPicker, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(AttributeLabel);
    right->addWidget(tableBackgroundView, 1);
    auto* panes = new QHBoxLayout;
    panes->addLayout(left, 1);
    panes->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(insertButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(captionLabel);
    layout->addLayout(panes, 1);
    layout->addLayout(buttons);
    resize(640, 420);

    setLocalizedString();
    // Values are refreshed for the ticked and the unticked rows alike, so the user sees what an
    // attribute holds before ticking it.
    connect(addressPicker, &PeoplePickerView::nameSelectionDidChange, this, [this] {
        reflectSelectionToDocument();
        updateInsertButtonState();
    });
    connect(insertButton, &QPushButton::clicked, this, [this] { insert(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { reloadRows(); });
}

void InsertAddressViewController::setLocalizedString() {
    setWindowTitle(databaseLinkString("AddressBook"));
    captionLabel->setText(databaseLinkString("Select a People and Attributes to Insert"));
    addressTitleLabel->setText(databaseLinkString("Address"));
    AttributeLabel->setText(databaseLinkString("Attribute"));
    cancelButton->setText(databaseLinkString("Cancel"));
    insertButton->setText(databaseLinkString("Insert"));
}

void InsertAddressViewController::viewDidAppear() {
    // The rows come first, since the button state is worked out from their check boxes.
    reloadRows();
    updateInsertButtonState();
}

void InsertAddressViewController::reloadRows() {
    const std::vector<NCWContactType> order = AppPreferences::AddressBook::typeOrders();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        // A row that has its widget keeps it, and with it the tick and the value shown. This makes
        // repeated calls harmless to the user's choices.
        if (tableView->indexWidget(index) || size_t(row) >= order.size()) continue;
        auto* item = new AddressTableItem;
        // The type is set once, at creation. The view ties the widget to a persistent index, so
        // after a drag it moves with its attribute and needs no new type.
        item->setContactType(order[size_t(row)]);
        connect(item->checkButton, &QCheckBox::clicked, this, [this] { onClickCheckButton(); });
        // The view takes ownership of the widget.
        tableView->setIndexWidget(index, item);
    }
}

std::optional<VCardContact> InsertAddressViewController::currentSelectedContact() const {
    const std::vector<VCardContact> records = addressPicker->selectedRecords();
    // Only the first selected record counts. If that one does not convert the result is none, even
    // when a later one would.
    if (records.empty()) return std::nullopt;
    return CommonOperateWrapper::convertContactFromRecord(records.front());
}

std::vector<AddressTableItem*> InsertAddressViewController::addressTableItems() const {
    std::vector<AddressTableItem*> items;
    // Walks the rows from top to bottom, so the ticked types reach the delegate in the order on
    // screen.
    for (int row = 0; row < model->rowCount(); ++row)
        if (auto* item = qobject_cast<AddressTableItem*>(tableView->indexWidget(model->index(row, 0))))
            items.push_back(item);
    return items;
}

std::vector<NCWContactType> InsertAddressViewController::enableTypes() const {
    std::vector<NCWContactType> types;
    for (AddressTableItem* item : addressTableItems())
        if (item->checkButton->checkState() == Qt::Checked) types.push_back(item->contactType());
    return types;
}

void InsertAddressViewController::reflectSelectionToDocument() {
    const std::optional<VCardContact> contact = currentSelectedContact();
    for (AddressTableItem* item : addressTableItems()) item->reflectContact(contact);
}

void InsertAddressViewController::updateInsertButtonState() {
    // Needs both a ticked attribute and a person who converts; either one missing disables Insert.
    insertButton->setEnabled(!enableTypes().empty() && currentSelectedContact().has_value());
}

void InsertAddressViewController::insert() {
    const std::optional<VCardContact> contact = currentSelectedContact();
    // Checked again although the button is disabled without a contact, because insert can also be
    // called directly.
    if (!contact) return;
    const std::vector<NCWContactType> types = enableTypes();
    // The delegate is held as a QObject and cast across to the interface, so its class has to
    // inherit both. A deleted or unset delegate gives null here, and the sheet still closes as
    // accepted.
    if (auto* target = dynamic_cast<InsertAddressViewControllerDelegate*>(delegate.data()))
        target->insertAddressViewControllerDidSelect(*this, *contact, types);
    accept();
}

void InsertAddressViewController::cancel() {
    reject();
}
