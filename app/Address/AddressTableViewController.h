#pragma once
// The address-book pane beside the label: the people picker whose selection
// is the label's record source. The first selected person is the current
// document's contact; all of them, in the picker's order, are what printing
// the selection prints. The pane keeps no document: it asks for the current
// one each time.
#include "Address/PeoplePickerView.h"
#include "Document/NGXDocument.h"

#include <QLabel>
#include <QWidget>

class AddressTableViewController : public QWidget {
    Q_OBJECT
public:
    explicit AddressTableViewController(QWidget* parent = nullptr);

    PeoplePickerView* peoplePickerView = nullptr;
    QLabel* addressLabel = nullptr;

    std::vector<VCardContact> currentSelectedContacts() const;
    void selectContact(const VCardContact& contact);

    void groupSelectionDidChange();
    void nameSelectionDidChange();
    void valueSelectionDidChange();
    void displayedPropertyDidChange();

protected:
    void showEvent(QShowEvent* event) override;

private:
    NGXDocument* ngxDocument() const;
    void reflectSelectionToDocument();
    // After an undo or a redo of its document: selects the person the label
    // shows again.
    void followRestoredContact();
    bool followingUndo_ = false;
};
