/*
 * Turns the picker's selection into the contact of a document, and turns a document's stored
 * contact back into a selection. A change of names runs inside the document's edit, which is told
 * whether the top-level texts came out different. Showing the pane goes the other way first: a
 * contact the document remembers is selected, and only without one does the current selection go
 * to the document. followingUndo_ keeps these two directions from feeding each other when a
 * snapshot is loaded.
 */
#include "Address/AddressTableViewController.h"

#include "CommonOperateWrapper.h"
#include "Database/Link/DatabaseLinkStrings.h"
#include "Document/DocumentController.h"
#include "Object/NCWText.h"

#include <QShowEvent>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// The texts of the label's top-level text objects, in the document's order.
std::vector<std::string> topLevelTexts(NGXDocument& doc) {
    std::vector<std::string> out;
    for (const auto& object : doc.allObjects(false))
        if (auto text = std::dynamic_pointer_cast<NCWText>(object)) out.push_back(text->text());
    return out;
}

}  // namespace

AddressTableViewController::AddressTableViewController(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AddressView"));
    addressLabel = new QLabel(this);
    peoplePickerView = new PeoplePickerView(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(addressLabel);
    layout->addWidget(peoplePickerView, 1);
    connect(peoplePickerView, &PeoplePickerView::groupSelectionDidChange, this,
            &AddressTableViewController::groupSelectionDidChange);
    connect(peoplePickerView, &PeoplePickerView::nameSelectionDidChange, this,
            &AddressTableViewController::nameSelectionDidChange);
    connect(peoplePickerView, &PeoplePickerView::valueSelectionDidChange, this,
            &AddressTableViewController::valueSelectionDidChange);
    connect(peoplePickerView, &PeoplePickerView::displayedPropertyDidChange, this,
            &AddressTableViewController::displayedPropertyDidChange);
    addressLabel->setText(databaseLinkString("AddressBook"));
}

NGXDocument* AddressTableViewController::ngxDocument() const {
    // The document of the window the pane stands in, first: the current
    // document follows the active window, and when the pane first shows,
    // after the insert-from-address-book dialog, no label window is active
    // yet; the pane would then select no one, and Selected Records would
    // print nothing.
    const QWidget* own = window();
    // windowForSheet may be a widget inside the window, so its own top-level window is compared as
    // well.
    for (NGXDocument* d : DocumentController::shared().documents())
        if (const QWidget* w = d->windowForSheet(); w && own && (w == own || w->window() == own)) return d;
    return DocumentController::shared().currentDocument();
}

std::vector<VCardContact> AddressTableViewController::currentSelectedContacts() const {
    std::vector<VCardContact> out;
    // Records that do not convert are dropped, so the result can be shorter than the selection,
    // and its front is the first one that converts.
    for (const VCardContact& record : peoplePickerView->selectedRecords())
        if (std::optional<VCardContact> contact = CommonOperateWrapper::convertContactFromRecord(record))
            out.push_back(*contact);
    return out;
}

void AddressTableViewController::reflectSelectionToDocument() {
    const std::vector<VCardContact> contacts = currentSelectedContacts();
    // An empty selection leaves the document with the contact it had; deselecting everyone does
    // not clear the label.
    if (contacts.empty()) return;
    NGXDocument* doc = ngxDocument();
    if (!doc) return;
    doc->setCurrentContact(contacts.front());
    if (QWidget* window = doc->windowForSheet()) window->update();
}

void AddressTableViewController::nameSelectionDidChange() {
    std::puts("name changed");
    // The label shows that person already, and an undo makes no new step.
    if (followingUndo_) return;
    NGXDocument* doc = ngxDocument();
    if (!doc) return;
    doc->edit([this](NGXDocument& d) {
        // The texts are compared by value around the change: picking a person whose linked fields
        // read the same returns false, although the current contact was still set.
        const auto before = topLevelTexts(d);
        reflectSelectionToDocument();
        return topLevelTexts(d) != before;
    });
}

void AddressTableViewController::groupSelectionDidChange() {
    std::puts("group changed");
}
void AddressTableViewController::valueSelectionDidChange() {
    std::puts("value changed");
}
void AddressTableViewController::displayedPropertyDidChange() {
    std::puts("displayed changed");
}

void AddressTableViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as on restoring a minimized
    // window; the selection is still in place then.
    if (event->spontaneous()) return;
    NGXDocument* doc = ngxDocument();
    if (!doc) return;
    // The pane can be shown many times, and a unique connection keeps one snapshot from being
    // followed more than once. It works with a member function but not with a lambda.
    connect(doc, &NGXDocument::snapshotLoaded, this, &AddressTableViewController::followRestoredContact,
            Qt::UniqueConnection);
    if (const std::optional<VCardContact>& last = doc->lastSelectedContact()) {
        selectContact(*last);
        return;
    }
    // Returns false whatever happens: showing the pane is not reported as a change to the
    // document.
    doc->edit([this](NGXDocument&) {
        reflectSelectionToDocument();
        return false;
    });
}

void AddressTableViewController::followRestoredContact() {
    NGXDocument* doc = ngxDocument();
    // Connections to documents met at earlier shows stay in place, so a snapshot of any but the
    // pane's present document is ignored.
    if (!doc || sender() != doc || !isVisible()) return;
    const std::optional<VCardContact>& shown = doc->lastSelectedContact();
    if (!shown) return;
    // The list signals its selection change before selectContact returns, so the flag has to be up
    // around the whole call for nameSelectionDidChange to see it.
    followingUndo_ = true;
    selectContact(*shown);
    followingUndo_ = false;
}

void AddressTableViewController::selectContact(const VCardContact& contact) {
    // The contact may be a reference into the document, so it is converted before the selection
    // changes and is not read afterwards.
    const std::optional<VCardContact> record = CommonOperateWrapper::convertContactToRecord(contact);
    if (!record) return;
    peoplePickerView->selectRecord(*record, false);
}
