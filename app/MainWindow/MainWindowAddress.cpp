// The address book as the window's record source: its pane in the label
// area, the commands that open and close it, its field link-up and the
// insert-from-address-book sheet, whose chosen attributes become linked texts.
#include "Address/AddressLinkUpFieldViewController.h"
#include "Address/AddressTableViewController.h"
#include "Address/InsertAddressViewController.h"
#include "Database/Grid/DatabaseDragAndDropViewController.h"
#include "Database/Grid/DatabaseTableViewController.h"
#include "MainWindow/EndCanvasEditing.h"
#include "MainWindow/MainWindowController.h"
#include "Database/Grid/DatabasePane.h"
#include "NCWContactManager.h"
#include "NCWNgx.h"
#include "NCWSheet.h"
#include "Object/NCWText.h"

#include <QPointer>
#include <QSplitter>

namespace {

// Receives the insert sheet's choice for the window.
class InsertAddressLink : public QObject, public InsertAddressViewControllerDelegate {
public:
    static constexpr const char* kName = "insertAddressLink";
    explicit InsertAddressLink(MainWindowController* window) : QObject(window), window_(window) {
        setObjectName(QLatin1String(kName));
    }
    void insertAddressViewControllerDidSelect(InsertAddressViewController&, const VCardContact& contact,
                                              const std::vector<NCWContactType>& types) override {
        if (window_) window_->insertAddressContact(contact, types);
    }

private:
    QPointer<MainWindowController> window_;
};

AddressTableViewController* addressPane(const QSplitter* split) {
    if (!split) return nullptr;
    for (int i = 0; i < split->count(); ++i)
        if (auto* pane = qobject_cast<AddressTableViewController*>(split->widget(i))) return pane;
    return nullptr;
}

}  // namespace

bool MainWindowController::hasAddressView() const {
    return addressPane(splitViewController) != nullptr;
}

// The store is the application's own folder of cards: nothing to ask for.
bool MainWindowController::confirmAddressBookPermission() {
    return true;
}

void MainWindowController::removeAddressView() {
    if (AddressTableViewController* pane = addressPane(splitViewController)) delete pane;
    if (NGXDocument* doc = document()) doc->selectedContactsSource = nullptr;
}

void MainWindowController::insertAddressView() {
    if (!confirmAddressBookPermission() || hasAddressView() || !splitViewController) return;
    // The label pane stays; the database pane gives way.
    for (int i = splitViewController->count() - 1; i >= 0; --i) {
        QWidget* w = splitViewController->widget(i);
        if (qobject_cast<DatabaseTableViewController*>(w) ||
            qobject_cast<DatabaseDragAndDropViewController*>(w))
            delete w;
    }
    auto* pane = new AddressTableViewController(splitViewController);
    splitViewController->addWidget(pane);
    DatabasePane::giveTheLabelTheRoom(*splitViewController, *pane);
    if (NGXDocument* doc = document()) {
        QPointer<AddressTableViewController> guarded(pane);
        doc->selectedContactsSource = [guarded] {
            return guarded ? guarded->currentSelectedContacts() : std::vector<VCardContact>{};
        };
    }
}

void MainWindowController::connectAddressBook() {
    if (!confirmAddressBookPermission()) return;
    insertAddressView();
    if (NGXDocument* doc = document()) doc->clearUndoPoint();
}

void MainWindowController::disconnectAddressBook() {
    NGXDocument* doc = document();
    if (!doc) return;
    endCanvasEditing(ngxView());
    insertDatabaseView(false);
    doc->ngx().sheet().contactManager().unlinkAllObjects();
    doc->clearUndoPoint();
}

void MainWindowController::showMergeField() {
    AddressLinkUpFieldViewController dialog(this);
    addressMargeFieldWindowController = &dialog;
    dialog.representedObject = document();
    dialog.exec();
}

void MainWindowController::showInsertAddressView() {
    if (!confirmAddressBookPermission() || !confirmDisconnect(false, true)) return;
    QObject* link = findChild<QObject*>(QLatin1String(InsertAddressLink::kName), Qt::FindDirectChildrenOnly);
    if (!link) link = new InsertAddressLink(this);
    auto* sheet = new InsertAddressViewController(this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->delegate = link;
    sheet->representedObject = document();
    sheet->open();
}

void MainWindowController::insertAddressContact(const VCardContact& contact,
                                                const std::vector<NCWContactType>& types) {
    NGXDocument* doc = document();
    if (!doc || types.empty() || !confirmAddressBookPermission()) return;
    doc->setCurrentContact(contact);
    if (AddressTableViewController* pane = addressPane(splitViewController)) {
        pane->peoplePickerView->clearSearchField();
        pane->selectContact(contact);
    }
    NCWContactManager& manager = doc->ngx().sheet().contactManager();
    NGXDocument::ObjectList made;
    for (NCWContactType type : types)
        if (auto text = doc->createConnectedTextObject([&](NCWText& t) { manager.link(t, contact, type); }))
            made.push_back(text);
    doc->setSelectedObjects(made);
    connectAddressBook();
}

void MainWindowController::addressBook_Insert(QObject*) {
    showInsertAddressView();
}

void MainWindowController::loadAddressConnecting(QObject*) {
    showInsertAddressView();
}

void MainWindowController::addressBook_MergeField(QObject*) {
    showMergeField();
}

void MainWindowController::addressBook_Open_Close(QObject* sender) {
    if (hasAddressView()) {
        confirmDisconnect(true, false);
        return;
    }
    if (confirmAddressBookPermission() && confirmDisconnect(false, true)) {
        connectAddressBook();
        addressBook_MergeField(sender);
    }
}
