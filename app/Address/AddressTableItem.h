#pragma once
// One attribute row of the insert-from-address-book sheet: a check box
// titled with the attribute and the picked contact's value of it.
#include "NCWContactType.h"

#include <QCheckBox>
#include <QLabel>
#include <QWidget>

#include <optional>

class AddressTableItem : public QWidget {
    Q_OBJECT
public:
    explicit AddressTableItem(QWidget* parent = nullptr);

    QCheckBox* checkButton = nullptr;
    QLabel* label = nullptr;

    NCWContactType contactType() const { return contactType_; }
    // Retitles the check box; the value shown stays until reflectContact.
    void setContactType(NCWContactType type);
    void reflectContact(const std::optional<VCardContact>& contact);

    // The check box title of an attribute; Department, Fax and Image have none.
    static QString localizedTitle(NCWContactType type);

private:
    NCWContactType contactType_ = NCWContactType::Name;
};
