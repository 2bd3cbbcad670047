#include "Database/Link/DatabaseLinkUpFieldViewController.h"

#include "Database/Link/DatabaseLinkStrings.h"
#include "Database/Link/LinkUpMenuDelegate.h"
#include "Document/NGXDocument.h"
#include "NCWDatabaseManager.h"
#include "NCWNgx.h"
#include "NCWSheet.h"
#include "Object/NCWTable.h"
#include "Object/NCWTableCell.h"
#include "Object/NCWText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QShowEvent>
#include <QVBoxLayout>

const QString& LinkUpFieldMenuNone() {
    static const QString none = QStringLiteral("(") + databaseLinkString("None") + QStringLiteral(")");
    return none;
}

namespace {

std::vector<std::string> mergeFields(NGXDocument& doc,
                                     const std::vector<std::shared_ptr<NCWText>>& cellTexts) {
    std::vector<std::string> out;
    for (const auto& object : doc.allObjects(false)) out.push_back(object->mergeField());
    for (const auto& text : cellTexts) out.push_back(text->mergeField());
    return out;
}

}  // namespace

DatabaseLinkUpFieldViewController::DatabaseLinkUpFieldViewController(QWidget* parent) : LinkSheet(parent) {
    setWindowModality(Qt::WindowModal);
    titleField = new QLabel(this);
    tableView = new QTableWidget(0, 2, this);
    tableView->horizontalHeader()->setStretchLastSection(true);
    tableView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    tableView->verticalHeader()->hide();
    tableView->setSelectionMode(QAbstractItemView::NoSelection);
    tableView->setItemDelegateForColumn(
        1, new LinkUpMenuDelegate({[this] {
                                       QStringList titles;
                                       for (const QString& entry : fieldSelectMenuItems())
                                           titles << linkUpMenuTitle(entry);
                                       return titles;
                                   },
                                   [this](int row) { return objectValue(row); },
                                   [this](int row, int i) { setObjectValue(row, i); }},
                                  this));
    cancelButton = new QPushButton(this);
    doneButton = new QPushButton(this);
    doneButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(doneButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleField);
    layout->addWidget(tableView, 1);
    layout->addLayout(buttons);
    resize(520, 360);
    connect(doneButton, &QPushButton::clicked, this, [this] { pushOK(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { pushCancel(); });
}

void DatabaseLinkUpFieldViewController::setLanguage() {
    setWindowTitle(databaseLinkString("Merge Field"));
    titleField->setText(databaseLinkString("Link up database field to layout object"));
    cancelButton->setText(databaseLinkString("Cancel"));
    doneButton->setText(databaseLinkString("OK"));
    auto* object = new QTableWidgetItem(databaseLinkString("Object"));
    object->setData(Qt::UserRole, QString::fromLatin1(layoutObjectColumn));
    auto* field = new QTableWidgetItem(databaseLinkString("Database Field"));
    field->setData(Qt::UserRole, QString::fromLatin1(databaseColumn));
    tableView->setHorizontalHeaderItem(0, object);
    tableView->setHorizontalHeaderItem(1, field);
}

void DatabaseLinkUpFieldViewController::viewDidLoad() {
    setLanguage();
    linkUpTable.clear();
    for (const auto& text : allTextObjects())
        linkUpTable.append(
            {QString::fromStdString(text->text()), QString::fromStdString(text->mergeField())});
    tableView->setRowCount(int(linkUpTable.size()));
    for (int row = 0; row < linkUpTable.size(); ++row) {
        auto* object = new QTableWidgetItem(linkUpTable[row].text);
        object->setFlags(Qt::ItemIsEnabled);
        tableView->setItem(row, 0, object);
        auto* field = new QTableWidgetItem;
        field->setFlags(Qt::ItemIsEnabled | Qt::ItemIsEditable);
        tableView->setItem(row, 1, field);
        tableView->openPersistentEditor(field);
    }
}

std::vector<std::shared_ptr<NCWText>> DatabaseLinkUpFieldViewController::allTextObjects() const {
    std::vector<std::shared_ptr<NCWText>> texts;
    NGXDocument* doc = currentDocument();
    if (!doc) return texts;
    const auto topLevel = doc->allObjects(false);
    for (const auto& object : topLevel)
        if (auto text = std::dynamic_pointer_cast<NCWText>(object);
            text && text->linkStatus() != NCWLinkState::Child)
            texts.push_back(text);
    for (const auto& object : topLevel) {
        auto table = std::dynamic_pointer_cast<NCWTable>(object);
        if (!table) continue;
        // A merged cell comes once for each position it covers.
        for (const auto& cell : table->allCells()) {
            auto text = cell ? std::dynamic_pointer_cast<NCWText>(cell->object()) : nullptr;
            if (text && text->linkStatus() != NCWLinkState::Child && text->charCount() != 0)
                texts.push_back(text);
        }
    }
    return texts;
}

QStringList DatabaseLinkUpFieldViewController::fieldSelectMenuItems() const {
    NGXDocument* doc = currentDocument();
    if (!doc) return {};
    QStringList items{LinkUpFieldMenuNone()};
    for (const auto& field : doc->ngx().sheet().databaseManager().fieldList())
        if (field) items << QString::fromStdString(field->fieldName);
    return items;
}

int DatabaseLinkUpFieldViewController::objectValue(int row) const {
    if (row < 0 || row >= linkUpTable.size()) return 0;
    const qsizetype at = fieldSelectMenuItems().indexOf(linkUpTable[row].margeField);
    return at < 0 ? 0 : int(at);
}

void DatabaseLinkUpFieldViewController::setObjectValue(int row, int menuIndex) {
    NGXDocument* doc = currentDocument();
    if (!doc || row < 0 || row >= linkUpTable.size() || menuIndex < 0) return;
    if (menuIndex == 0) {
        linkUpTable[row].margeField.clear();
        return;
    }
    const auto fields = doc->ngx().sheet().databaseManager().fieldList();
    if (size_t(menuIndex - 1) >= fields.size() || !fields[size_t(menuIndex - 1)]) return;
    linkUpTable[row].margeField = QString::fromStdString(fields[size_t(menuIndex - 1)]->fieldName);
}

void DatabaseLinkUpFieldViewController::pushOK() {
    if (NGXDocument* doc = currentDocument()) {
        const QList<LinkUpInfo> rows = linkUpTable;
        doc->edit([this, &rows](NGXDocument& d) {
            const auto texts = allTextObjects();
            // Cell texts are compared too: a change confined to a table is a
            // change of the label and gets its undo point.
            const auto before = mergeFields(d, texts);
            NCWDatabaseManager& manager = d.ngx().sheet().databaseManager();
            for (size_t i = 0; i < texts.size() && i < size_t(rows.size()); ++i) {
                const QString& field = rows[qsizetype(i)].margeField;
                if (field.isEmpty())
                    manager.unlink(*texts[i]);
                else
                    manager.link(*texts[i], field.toStdString());
            }
            d.reloadDatabaseTable();
            return mergeFields(d, texts) != before;
        });
    }
    accept();
}

void DatabaseLinkUpFieldViewController::pushCancel() {
    reject();
}
