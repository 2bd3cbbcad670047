/*
 * Pairs a check box titled after an attribute with the picked contact's value of it. The attribute
 * set by setContactType is also the one reflectContact looks up, so the type has to be in place
 * before a contact is shown. A short row widget, it keeps no copy of the contact.
 */
#include "Address/AddressTableItem.h"

#include "Database/Link/DatabaseLinkStrings.h"

#include <QHBoxLayout>

AddressTableItem::AddressTableItem(QWidget* parent) : QWidget(parent) {
    checkButton = new QCheckBox(this);
    label = new QLabel(this);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    // A contact's values come from a card file: one that looks like markup
    // is shown as the characters it holds.
    label->setTextFormat(Qt::PlainText);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->addWidget(checkButton);
    layout->addWidget(label, 1);
    checkButton->setMinimumWidth(110);
}

QString AddressTableItem::localizedTitle(NCWContactType type) {
    switch (type.value()) {
        case NCWContactType::Name:
            return databaseLinkString("Name");
        case NCWContactType::Company:
            return databaseLinkString("Company");
        case NCWContactType::Title:
            return databaseLinkString("Job Title");
        case NCWContactType::PostCode:
            return databaseLinkString("Postcode");
        case NCWContactType::Address:
            return databaseLinkString("Address");
        case NCWContactType::Phone:
            return databaseLinkString("Phone");
        case NCWContactType::Mail:
            return databaseLinkString("Email");
        case NCWContactType::URL:
            return databaseLinkString("URL");
        case NCWContactType::Department:
        case NCWContactType::Fax:
        case NCWContactType::Image:
            return QString();
    }
    // Reached only by a value outside the enumerators above; without a default label, a compiler's
    // switch warning can point out a newly added one.
    return QString();
}

void AddressTableItem::setContactType(NCWContactType type) {
    // A new row already holds Name, but its box has no title until this runs.
    contactType_ = type;
    checkButton->setText(localizedTitle(type));
}

void AddressTableItem::reflectContact(const std::optional<VCardContact>& contact) {
    // No contact empties the label, so the row drops the value of a person no longer picked.
    label->setText(contact ? QString::fromStdString(contactType_.getContactString(*contact)) : QString());
}
