#pragma once
// The people picker: a searchable multi-selection list of the address
// book's cards with a group pop-up, and Import…, which copies .vcf files into
// the store. A record is a card, known by its UID.
#include "Contacts/VCardContact.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class PeoplePickerView : public QWidget {
    Q_OBJECT
public:
    explicit PeoplePickerView(QWidget* parent = nullptr);

    QLineEdit* searchField = nullptr;
    QComboBox* groupPopUp = nullptr;
    QListWidget* peopleList = nullptr;
    QPushButton* importButton = nullptr;

    // The selected cards, in the list's order.
    std::vector<VCardContact> selectedRecords() const;
    void selectRecord(const VCardContact& record, bool byExtendingSelection);
    void clearSearchField();
    // Reads the store again, keeping the selection by UID and the group by
    // name.
    void reload();
    // The category the group pop-up shows; empty for all contacts.
    QString selectedGroup() const;
    // Copies the files into the store; the paths of the copies made. A file
    // with a card that cannot be read is not copied, and an alert names it.
    QStringList importFiles(const QStringList& paths);

    // The file chooser of Import…; tests put their own in.
    using OpenPanel = std::function<QStringList(QWidget*)>;
    static void setOpenPanel(OpenPanel panel);

signals:
    void groupSelectionDidChange();
    void nameSelectionDidChange();
    void valueSelectionDidChange();
    void displayedPropertyDidChange();

private:
    void reloadGroups();
    // Shows the cards of the chosen group that match the search; a hidden
    // card keeps its selection.
    void applySearch();
    std::vector<VCardContact> contacts_;
};
