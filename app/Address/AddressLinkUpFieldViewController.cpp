/*
 * Lets the user tie each text object of a layout to a field of a contact. viewDidAppear fills the
 * captions and rebuilds one row per text object; the delegate in the second column then reads and
 * writes a row's choice by menu index through objectValue and setObjectValue. Choices stay in
 * linkTableData_ until OK applies them to the document in one edit, while Cancel leaves the
 * document alone. Table rows and linkTableData_ entries share the same index, so the two must be
 * filled together.
 */
#include "Address/AddressLinkUpFieldViewController.h"

#include "Database/Link/DatabaseLinkStrings.h"
#include "Database/Link/LinkUpInfo.h"
#include "Database/Link/LinkUpMenuDelegate.h"
#include "NCWContactManager.h"
#include "NCWNgx.h"
#include "NCWSheet.h"
#include "Object/NCWText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QShowEvent>
#include <QVBoxLayout>

AddressLinkUpFieldViewController::AddressLinkUpFieldViewController(QWidget* parent) : LinkSheet(parent) {
    setWindowModality(Qt::ApplicationModal);
    captionTextField = new QLabel(this);
    tableView = new QTableWidget(0, 2, this);
    tableView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    tableView->horizontalHeader()->setStretchLastSection(true);
    tableView->verticalHeader()->hide();
    tableView->setSelectionMode(QAbstractItemView::NoSelection);
    // The three callbacks give the delegate the menu titles, the chosen index of a row and a way
    // to store a new one. The view does not take ownership of a column delegate, so the dialog is
    // made its parent.
    tableView->setItemDelegateForColumn(
        1, new LinkUpMenuDelegate(
               {[] { return targetAttributesString(); }, [this](int row) { return objectValue(row); },
                [this](int row, int i) { setObjectValue(row, i); }},
               this));
    okButton = new QPushButton(this);
    okButton->setDefault(true);
    cancelButton = new QPushButton(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(captionTextField);
    layout->addWidget(tableView, 1);
    layout->addLayout(buttons);
    resize(480, 320);
    connect(okButton, &QPushButton::clicked, this, [this] { onClickOK(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { onClickCancel(); });
}

const std::vector<NCWContactType>& AddressLinkUpFieldViewController::targetAttributes() {
    // The order here is the order of the menu, where entry 0 is the none title: attribute i sits
    // at menu index i + 1, and setObjectValue relies on that shift.
    static const std::vector<NCWContactType> attributes{
        NCWContactType::Name,     NCWContactType::Company, NCWContactType::Title, NCWContactType::Address,
        NCWContactType::PostCode, NCWContactType::Phone,   NCWContactType::Mail,  NCWContactType::URL};
    return attributes;
}

QString AddressLinkUpFieldViewController::tableDescription(NCWContactType type) {
    // position() indexes this table directly, so the keys have to keep the order of the positions,
    // and a type must report 0 to 10.
    static const char* const keys[] = {"Name",  "Company", "Department", "Job Title", "Postcode", "Address",
                                       "Phone", "Fax",     "Email",      "URL",       "Image"};
    return databaseLinkString(keys[type.position()]);
}

QStringList AddressLinkUpFieldViewController::targetAttributesString() {
    QStringList titles{LinkUpFieldMenuNone()};
    for (NCWContactType type : targetAttributes()) titles << tableDescription(type);
    return titles;
}

void AddressLinkUpFieldViewController::localizeString() {
    captionTextField->setText(databaseLinkString("Link up database field to layout object"));
    auto* object = new QTableWidgetItem(databaseLinkString("Object"));
    object->setData(Qt::UserRole, QStringLiteral("layoutObject"));
    auto* attribute = new QTableWidgetItem(databaseLinkString("Database Field"));
    attribute->setData(Qt::UserRole, QStringLiteral("addressBookAttribute"));
    tableView->setHorizontalHeaderItem(0, object);
    tableView->setHorizontalHeaderItem(1, attribute);
    setWindowTitle(databaseLinkString("Merge Field"));
    okButton->setText(databaseLinkString("OK"));
    cancelButton->setText(databaseLinkString("Cancel"));
}

void AddressLinkUpFieldViewController::viewDidAppear() {
    localizeString();
    buildRows();
}

bool AddressLinkUpFieldViewController::isTargetObject(const std::shared_ptr<NCWObject>& object) {
    return std::dynamic_pointer_cast<NCWText>(object) != nullptr;
}

void AddressLinkUpFieldViewController::buildRows() {
    linkTableData_.clear();
    if (NGXDocument* doc = representedObject.data())
        for (const auto& object : doc->allObjects(false))
            if (isTargetObject(object))
                linkTableData_.push_back({object, NCWContactType::initId(object->attributeId())});
    // Image reports 0, which names no attribute here.
    for (Row& row : linkTableData_)
        if (row.contact == NCWContactType::Image) row.contact.reset();
    tableView->setRowCount(int(linkTableData_.size()));
    for (int r = 0; r < int(linkTableData_.size()); ++r) {
        auto text = std::dynamic_pointer_cast<NCWText>(linkTableData_[size_t(r)].object);
        auto* item = new QTableWidgetItem(text ? QString::fromStdString(text->text()) : QString());
        item->setFlags(Qt::ItemIsEnabled);
        tableView->setItem(r, 0, item);
        auto* menu = new QTableWidgetItem;
        menu->setFlags(Qt::ItemIsEnabled | Qt::ItemIsEditable);
        tableView->setItem(r, 1, menu);
        // The editor stays open so the menu shows without a click. It can only open once the item
        // is in the table, and the row's entry in linkTableData_ must exist by then because
        // objectValue reads it.
        tableView->openPersistentEditor(menu);
    }
}

int AddressLinkUpFieldViewController::objectValue(int row) const {
    if (row < 0 || size_t(row) >= linkTableData_.size()) return -1;
    const std::optional<NCWContactType>& contact = linkTableData_[size_t(row)].contact;
    if (!contact) return 0;
    // Looks the title up in the menu, none title included: Company is second among the attributes
    // and gives 2. A field that the menu does not offer gives -1, as a row out of range does.
    return int(targetAttributesString().indexOf(tableDescription(*contact)));
}

void AddressLinkUpFieldViewController::setObjectValue(int row, int menuIndex) {
    if (row < 0 || size_t(row) >= linkTableData_.size()) return;
    // Index 0 clears the choice; 5 takes element 4, PostCode. An index outside the menu changes
    // nothing.
    if (menuIndex == 0)
        linkTableData_[size_t(row)].contact.reset();
    else if (menuIndex >= 1 && size_t(menuIndex) <= targetAttributes().size())
        linkTableData_[size_t(row)].contact = targetAttributes()[size_t(menuIndex - 1)];
}

void AddressLinkUpFieldViewController::onClickOK() {
    if (NGXDocument* doc = representedObject.data()) {
        doc->edit([this](NGXDocument& d) {
            bool changed = false;
            const std::optional<VCardContact>& contact = d.lastSelectedContact();
            // link takes a contact as its argument; without a selected one no object is touched,
            // and the dialog still closes with accept.
            if (!contact) return false;
            NCWContactManager& manager = d.ngx().sheet().contactManager();
            for (const Row& row : linkTableData_) {
                // Compared before link or unlink runs on the row, so the test sees the attribute
                // id the object had until now. Once one row differs, the rest are applied without
                // comparing.
                if (!changed)
                    changed = !row.contact || row.object->attributeId() != row.contact->getCoreAttributeId();
                if (!row.contact)
                    manager.unlink(*row.object);
                else
                    manager.link(*row.object, *contact, *row.contact);
            }
            return changed;
        });
    }
    accept();
}

void AddressLinkUpFieldViewController::onClickCancel() {
    reject();
}
