/*
 * Lists the address book's contacts, narrows them by group and search text, and imports card files
 * into the book's folder. Row i of the list always stands for contacts_[i]: filtering hides rows
 * instead of removing them, and the list is not sorted, so a position leads straight to a record.
 * reload refills both together, then rebuilds the groups and applies the filter again. An import
 * copies readable files into the store and ends in the same reload.
 */
#include "Address/PeoplePickerView.h"

#include "AddressBook.h"
#include "CommonFileWrapper.h"
#include "Contacts/VCardReader.h"
#include "Database/Link/DatabaseLinkStrings.h"
#include "Document/DocumentAlerts.h"
#include "FileDialogFolder.h"
#include "NCWContactType.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace {

PeoplePickerView::OpenPanel& openPanel() {
    // One panel shared by all pickers. While it is empty, the import button opens the standard
    // file dialog.
    static PeoplePickerView::OpenPanel panel;
    return panel;
}

// A card need not hold a name: one with only a number or an address would
// otherwise be a blank row that can be neither told apart nor searched for.
QString shownName(const VCardContact& c) {
    // Each candidate is trimmed before the test, so a name of blanks counts as empty. The order is
    // full name, organization, first e-mail address, first phone number; a card with only a number
    // is listed under that number.
    QString name = QString::fromStdString(NCWContactType::fullName(c)).trimmed();
    if (name.isEmpty()) name = QString::fromStdString(c.organizationName).trimmed();
    if (name.isEmpty() && !c.emailAddresses.empty())
        name = QString::fromStdString(c.emailAddresses.front().value).trimmed();
    if (name.isEmpty() && !c.phoneNumbers.empty())
        name = QString::fromStdString(c.phoneNumbers.front().value).trimmed();
    if (name.isEmpty()) name = databaseLinkString("No Name");
    return name;
}

}  // namespace

void PeoplePickerView::setOpenPanel(OpenPanel panel) {
    openPanel() = std::move(panel);
}

PeoplePickerView::PeoplePickerView(QWidget* parent) : QWidget(parent) {
    groupPopUp = new QComboBox(this);
    searchField = new QLineEdit(this);
    searchField->setPlaceholderText(databaseLinkString("Search"));
    searchField->setClearButtonEnabled(true);
    peopleList = new QListWidget(this);
    peopleList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    importButton = new QPushButton(databaseLinkString("Import\u2026"), this);
    auto* top = new QHBoxLayout;
    top->addWidget(groupPopUp);
    top->addWidget(searchField, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(peopleList, 1);
    layout->addWidget(importButton, 0, Qt::AlignLeft);

    // activated fires on a user's choice only, so refilling the groups in code does not announce a
    // group change.
    connect(groupPopUp, &QComboBox::activated, this, [this] {
        applySearch();
        emit groupSelectionDidChange();
    });
    // textChanged also fires for changes made in code, which is how clearSearchField brings the
    // hidden rows back.
    connect(searchField, &QLineEdit::textChanged, this, [this] { applySearch(); });
    connect(peopleList, &QListWidget::itemSelectionChanged, this, [this] { emit nameSelectionDidChange(); });
    connect(importButton, &QPushButton::clicked, this, [this] {
        const OpenPanel& panel = openPanel();
        const QStringList files =
            panel ? panel(this)
                  : QFileDialog::getOpenFileNames(this, QString(), FileDialogFolder::start(),
                                                  QStringLiteral("*.vcf"));
        // A cancelled dialog gives an empty list, and then neither the remembered folder nor the
        // store is touched.
        if (!files.isEmpty()) FileDialogFolder::remember(files.front());
        if (!files.isEmpty()) importFiles(files);
    });
    reload();
}

void PeoplePickerView::reload() {
    QSet<QString> selected;
    // The selection is saved by identifier before contacts_ is replaced, as the rows may stand at
    // other positions afterwards.
    for (const VCardContact& c : selectedRecords()) selected.insert(QString::fromStdString(c.identifier));
    contacts_ = AddressBook::shared().contacts();
    // Clearing and reselecting would otherwise report selection changes in the middle of the
    // refill. The block lasts to the end of the function, so a reload emits no
    // nameSelectionDidChange, even if a selected card is gone.
    QSignalBlocker block(peopleList);
    peopleList->clear();
    for (const VCardContact& c : contacts_) {
        // The item joins the list on construction; setSelected below needs it there, because the
        // selection belongs to the list.
        auto* item = new QListWidgetItem(shownName(c), peopleList);
        item->setData(Qt::UserRole, QString::fromStdString(c.identifier));
        item->setSelected(selected.contains(QString::fromStdString(c.identifier)));
    }
    reloadGroups();
    applySearch();
}

void PeoplePickerView::reloadGroups() {
    // Read before the combo box is cleared, or the chosen group would be lost.
    const QString chosen = selectedGroup();
    QStringList groups;
    for (const VCardContact& c : contacts_)
        for (const std::string& category : c.categories) {
            const QString name = QString::fromStdString(category);
            if (!groups.contains(name)) groups << name;
        }
    std::sort(groups.begin(), groups.end(),
              [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    QSignalBlocker block(groupPopUp);
    groupPopUp->clear();
    // This entry carries no data, so selectedGroup returns an empty string for it and applySearch
    // takes that as no group filter. Groups carry their name as data, which keeps one that happens
    // to have the same title distinct.
    groupPopUp->addItem(databaseLinkString("All Contacts"));
    for (const QString& g : groups) groupPopUp->addItem(g, g);
    // A group whose last card went away falls back to all contacts.
    groupPopUp->setCurrentIndex(std::max(0, groupPopUp->findData(chosen)));
}

QString PeoplePickerView::selectedGroup() const {
    return groupPopUp->currentData().toString();
}

void PeoplePickerView::applySearch() {
    const QString needle = searchField->text().trimmed();
    const std::string group = selectedGroup().toStdString();
    for (int i = 0; i < peopleList->count() && size_t(i) < contacts_.size(); ++i) {
        QListWidgetItem* item = peopleList->item(i);
        const std::vector<std::string>& in = contacts_[size_t(i)].categories;
        // A card in several groups passes if any of them is the chosen one; a card in none shows
        // only under all contacts.
        const bool outsideGroup = !group.empty() && std::find(in.begin(), in.end(), group) == in.end();
        // Both filters have to pass. The search looks at the text shown in the row, so a card
        // listed by name is not found by its phone number. Hiding does not deselect: a selected
        // row that is filtered out still counts in selectedRecords.
        item->setHidden(outsideGroup ||
                        (!needle.isEmpty() && !item->text().contains(needle, Qt::CaseInsensitive)));
    }
}

void PeoplePickerView::clearSearchField() {
    searchField->clear();
}

std::vector<VCardContact> PeoplePickerView::selectedRecords() const {
    std::vector<VCardContact> out;
    // Records come out in list order, not in the order they were clicked.
    for (int i = 0; i < peopleList->count() && size_t(i) < contacts_.size(); ++i)
        if (peopleList->item(i)->isSelected()) out.push_back(contacts_[size_t(i)]);
    return out;
}

void PeoplePickerView::selectRecord(const VCardContact& record, bool byExtendingSelection) {
    for (int i = 0; i < peopleList->count() && size_t(i) < contacts_.size(); ++i) {
        // An empty identifier matches nothing, so cards without one cannot be mistaken for each
        // other. If no card matches, the selection stays as it was.
        if (contacts_[size_t(i)].identifier != record.identifier || record.identifier.empty()) continue;
        // Select adds the row to the selection, ClearAndSelect makes it the only one. A resulting
        // change goes out as nameSelectionDidChange.
        peopleList->setCurrentRow(
            i, byExtendingSelection ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
        peopleList->scrollToItem(peopleList->item(i));
        return;
    }
}

QStringList PeoplePickerView::importFiles(const QStringList& paths) {
    const QString folder = AddressBook::shared().folder();
    QDir().mkpath(folder);
    QStringList copied, refused, unwritten;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        // Other files and folders are passed over without a message; the two alerts below do not
        // list them.
        if (!info.isFile() || info.suffix().compare(QLatin1String("vcf"), Qt::CaseInsensitive) != 0) continue;
        // The store keeps only what it can read back: a file with no card, or
        // with a card the reader leaves out, would sit there unseen.
        const std::optional<VCardReader::Result> read = VCardReader::readFile(QFile::encodeName(path).toStdString());
        // A file is taken whole or not at all: with three cards of which one is skipped, none is
        // imported.
        if (!read || read->contacts.empty() || read->skipped > 0) {
            refused << info.fileName();
            continue;
        }
        // A name already in the store gets a number rather than replacing it.
        QString target = QDir(folder).filePath(info.fileName());
        // If team.vcf exists the copy becomes team-2.vcf, then team-3.vcf. Each copy is made
        // before the next file is looked at, so two files of the same name in one import also end
        // up apart.
        for (int n = 2; QFileInfo::exists(target); ++n)
            target = QDir(folder).filePath(info.completeBaseName() + QStringLiteral("-%1.vcf").arg(n));
        if (CommonFileWrapper::copy(path, target))
            copied << target;
        else
            unwritten << info.fileName();
    }
    // Comes before the alerts, so the imported cards are already listed when a message appears.
    reload();
    if (!refused.isEmpty())
        DocumentAlerts::show(window(), databaseLinkString("The contacts could not be read. Not imported:") +
                                           QStringLiteral("\n") + refused.join(u'\n'));
    // A store that cannot be written (its folder not made, a full disk)
    // would otherwise leave the import looking done with no card shown.
    if (!unwritten.isEmpty())
        DocumentAlerts::show(
            window(),
            databaseLinkString("The contacts could not be copied into the address book. Not imported:") +
                QStringLiteral("\n") + unwritten.join(u'\n'));
    // These are the paths inside the store, numbered names included, not the paths passed in.
    return copied;
}
