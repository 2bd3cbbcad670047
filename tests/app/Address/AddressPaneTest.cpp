/*
 * Drives the address pane, its people picker and the link-up dialog against a document and a
 * folder of vCard files, and checks linked texts, undo steps, saved labels and the store. Rows
 * selected in the picker become the document's current contacts through selectedContactsSource,
 * and the texts linked to a contact attribute then take their values from the first of them. The
 * dialog works the other way round: it links existing texts to the contact that is already
 * current. Tests that set selectedContactsSource capture a local pane in it and must reset it
 * before the pane goes.
 */
#include "Address/AddressLinkUpFieldViewController.h"
#include "Address/AddressTableItem.h"
#include "Address/AddressTableViewController.h"
#include "AddressTestSupport.h"
#include "Document/DocumentAlerts.h"
#include "Object/NCWCalendar.h"
#include "Object/NCWRect.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>

namespace {

using address_test::AddressTest;

// Keeps the order of the contacts, so a comparison also checks which of them comes first.
QStringList names(const std::vector<VCardContact>& contacts) {
    QStringList out;
    for (const VCardContact& c : contacts) out << QString::fromStdString(c.fullName);
    return out;
}

// Selects exactly these rows, but in several steps: the clearing and each added row are selection
// changes of their own. For rows 1 and 2 the pane therefore passes through {1} before it reaches
// {1, 2}. The rows must exist, as item() returns null beyond the end of the list.
void choose(PeoplePickerView& picker, std::initializer_list<int> rows) {
    picker.peopleList->clearSelection();
    for (int r : rows) picker.peopleList->item(r)->setSelected(true);
}

TEST(AddressTableItemTest, TitlesAndValues) {
    // Until a type is set, the box has no title and is not ticked.
    AddressTableItem item;
    EXPECT_EQ(item.checkButton->text(), QString());
    EXPECT_EQ(item.checkButton->checkState(), Qt::Unchecked);
    item.setContactType(NCWContactType::Mail);
    EXPECT_EQ(item.checkButton->text(), QStringLiteral("Email"));
    VCardContact c;
    c.emailAddresses.push_back({"", "a@example.org"});
    item.reflectContact(c);
    EXPECT_EQ(item.label->text(), QStringLiteral("a@example.org"));
    // A new attribute retitles the box; the value waits for the next contact.
    item.setContactType(NCWContactType::Fax);
    // Fax has no title of its own, so the box goes blank.
    EXPECT_EQ(item.checkButton->text(), QString());
    EXPECT_EQ(item.label->text(), QStringLiteral("a@example.org"));
    item.setContactType(NCWContactType::Phone);
    // This card has no phone number, so the address shown before must be cleared and not left
    // standing.
    item.reflectContact(c);
    EXPECT_EQ(item.label->text(), QString());
    // No contact at all also empties the label.
    item.reflectContact(std::nullopt);
    EXPECT_EQ(item.label->text(), QString());
    // A value that looks like markup shows as the card holds it.
    item.setContactType(NCWContactType::Name);
    c.fullName = "<b>Ann</b> & <i>Bo</i>";
    item.reflectContact(c);
    // QLabel::text() gives back the string that was set even when the label draws it as rich text,
    // so it could not tell whether the tags are visible.
    EXPECT_EQ(shownCharacters(*item.label), QString::fromStdString(c.fullName));
}

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class AddressPaneTest : public AddressTest {};

TEST_F(AddressPaneTest, TheSelectionIsTheRecordSourceAndChangesAreOneUndoStep) {
    auto name = text(NCWContactType::Name);
    auto company = text(NCWContactType::Company);
    auto g1 = text(NCWContactType::Name), g2 = text(NCWContactType::Phone);
    // Two of the linked texts go into a group, because changes inside a group are treated
    // differently for undo further down.
    doc->createGroupObject({g1, g2});
    // Creating the objects has recorded steps of its own; from here steps() counts only what the
    // pane causes.
    doc->clearUndoPoint();

    AddressTableViewController pane;
    // The document asks the pane for its selection each time it needs the contacts, so it holds no
    // copy that could go stale.
    doc->selectedContactsSource = [&pane] { return pane.currentSelectedContacts(); };
    pane.show();
    PeoplePickerView& picker = *pane.peoplePickerView;
    ASSERT_EQ(picker.peopleList->count(), 3);

    // Two people: the first is current, both are printed.
    choose(picker, {1, 2});
    EXPECT_EQ(names(doc->currentSelectedContacts()),
              (QStringList{QStringLiteral("Ann Lee"), QStringLiteral("Bo Chen")}));
    ASSERT_TRUE(doc->lastSelectedContact());
    // The first selected row counts as the current contact, even though row 2 was selected after
    // it.
    EXPECT_EQ(doc->lastSelectedContact()->identifier, "u-ann");
    EXPECT_EQ(name->text(), "Ann Lee");
    EXPECT_EQ(g1->text(), "Ann Lee");  // inside the group too
    const int afterAnn = steps();
    // Only a lower bound, since choosing two rows is more than one selection change.
    EXPECT_GE(afterAnn, 1);

    // Clearing the selection keeps the contact.
    picker.peopleList->clearSelection();
    EXPECT_EQ(doc->lastSelectedContact()->identifier, "u-ann");
    EXPECT_EQ(name->text(), "Ann Lee");

    // Only a group member changes: no undo step.
    doc->ngx().sheet().contactManager().unlink(*name);
    doc->ngx().sheet().contactManager().unlink(*company);
    doc->clearUndoPoint();
    choose(picker, {2});
    EXPECT_EQ(g1->text(), "Bo Chen");
    EXPECT_EQ(steps(), 0);

    // Hidden and shown again, the pane selects the last contact and changes nothing.
    pane.hide();
    // The selection is cleared while the pane is hidden, so the row found selected after show()
    // can only have been restored from the last contact.
    picker.peopleList->clearSelection();
    pane.show();
    EXPECT_EQ(names(pane.currentSelectedContacts()), QStringList{QStringLiteral("Bo Chen")});
    EXPECT_EQ(steps(), 0);

    // A linked top-level text that changes: one step each time.
    doc->ngx().sheet().contactManager().link(*name, *doc->lastSelectedContact(), NCWContactType::Name);
    // Clears whatever the linking recorded, so that the next change of person is counted alone.
    doc->clearUndoPoint();
    // Clearing the old selection keeps the contact, so only the selection of row 0 changes the
    // text, and that makes the one step.
    choose(picker, {0});
    EXPECT_EQ(name->text(), "Simon Perreault");
    EXPECT_EQ(steps(), 1);
    // An equal value adds none: a second card, same name.
    choose(picker, {0, 1});
    EXPECT_EQ(steps(), 1);
    // The pane is destroyed at the end of this test while the document belongs to the fixture, so
    // the reference to the pane must not stay behind.
    doc->selectedContactsSource = nullptr;
}

// The pane shows, and prints, the person the label shows after an undo or a
// redo of a change of person; following it is no step of its own.
TEST_F(AddressPaneTest, UndoAndRedoBringThePaneToThePersonTheLabelShows) {
    auto name = doc->createTextObject();
    AddressTableViewController pane;
    doc->selectedContactsSource = [&pane] { return pane.currentSelectedContacts(); };
    pane.show();
    PeoplePickerView& picker = *pane.peoplePickerView;
    // A contact has to be current before the text can be linked to it on the next line.
    choose(picker, {1});
    doc->ngx().sheet().contactManager().link(*name, *doc->lastSelectedContact(), NCWContactType::Name);
    // Leaves the change from row 1 to row 2 as the single step to undo and redo.
    doc->clearUndoPoint();
    choose(picker, {2});
    ASSERT_EQ(steps(), 1);
    // Looks the text up anew on every call and does not count on name still being the document's
    // object after an undo or a redo.
    auto shown = [&] { return std::dynamic_pointer_cast<NCWText>(doc->allObjects(false).front())->text(); };
    ASSERT_EQ(shown(), "Bo Chen");

    doc->undoManager().undo();
    EXPECT_EQ(shown(), "Ann Lee");
    EXPECT_EQ(names(doc->currentSelectedContacts()), QStringList{QStringLiteral("Ann Lee")});
    EXPECT_EQ(doc->lastSelectedContact()->fullName, "Ann Lee");
    // steps() is 1 after the undo as well as after the redo; a higher number would mean that the
    // pane, in following the label, had recorded a change.
    EXPECT_EQ(steps(), 1);
    // Recording a new step would also have thrown away the redo, which is the harm a pane that
    // follows carelessly would do.
    ASSERT_TRUE(doc->undoManager().canRedo());
    doc->undoManager().redo();
    EXPECT_EQ(shown(), "Bo Chen");
    EXPECT_EQ(names(doc->currentSelectedContacts()), QStringList{QStringLiteral("Bo Chen")});
    EXPECT_EQ(doc->lastSelectedContact()->fullName, "Bo Chen");
    EXPECT_EQ(steps(), 1);
    doc->selectedContactsSource = nullptr;
}

TEST_F(AddressPaneTest, LinkUpListsOnlyTheTopLevelTexts) {
    // Three top-level texts, two texts in a group, a rectangle and a calendar.
    auto a = doc->createTextObject(), b = doc->createTextObject();
    auto g1 = doc->createTextObject(), g2 = doc->createTextObject();
    // The grouped texts are of the right type but not at the top level, so the list must leave
    // them out.
    doc->createGroupObject({g1, g2});
    auto rect = doc->createRectObject();
    auto calendar = doc->createCalendarObject(NCWCalendarFormat::Other2);
    auto c = doc->createTextObject();
    EXPECT_TRUE(AddressLinkUpFieldViewController::isTargetObject(a));
    EXPECT_FALSE(AddressLinkUpFieldViewController::isTargetObject(rect));
    EXPECT_FALSE(AddressLinkUpFieldViewController::isTargetObject(calendar));
    // A null object is accepted and is simply no target.
    EXPECT_FALSE(AddressLinkUpFieldViewController::isTargetObject(nullptr));
    AddressLinkUpFieldViewController dialog;
    dialog.representedObject = doc;
    dialog.show();
    std::vector<std::shared_ptr<NCWObject>> listed;
    for (const auto& row : dialog.linkTableData()) listed.push_back(row.object);
    // In the document's stacking order.
    std::vector<std::shared_ptr<NCWObject>> texts;
    // The expected order is taken from the document and not from the order of creation; the
    // comparison picks out a, b and c by identity and passes over everything else.
    for (const auto& o : doc->allObjects(false))
        if (o == a || o == b || o == c) texts.push_back(o);
    ASSERT_EQ(texts.size(), 3u);
    // Pointers are compared, so the rows must hold the document's own objects and not equal
    // copies.
    EXPECT_EQ(listed, texts);
}

TEST_F(AddressPaneTest, LinkUpStoresTheAttributeWithTheCurrentContact) {
    auto plain = doc->createTextObject();
    plain->setText("plain");
    auto title = text(NCWContactType::Title);
    doc->clearUndoPoint();

    AddressLinkUpFieldViewController dialog;
    dialog.representedObject = doc;
    dialog.show();
    ASSERT_EQ(dialog.linkTableData().size(), 2u);
    // Column 1 of each row holds the menu of attributes.
    QComboBox* menu =
        qobject_cast<QComboBox*>(dialog.tableView->indexWidget(dialog.tableView->model()->index(0, 1)));
    ASSERT_TRUE(menu);
    QStringList titles;
    for (int i = 0; i < menu->count(); ++i) titles << menu->itemText(i);
    // The position in this list is what objectValue and setObjectValue work with: 0 is no link, 1
    // Name, 3 Job Title and 7 Email.
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("(None)"), QStringLiteral("Name"), QStringLiteral("Company"),
                           QStringLiteral("Job Title"), QStringLiteral("Address"), QStringLiteral("Postcode"),
                           QStringLiteral("Phone"), QStringLiteral("Email"), QStringLiteral("URL")}));
    // The row of the plain text depends on the stacking order. With two rows, the other one is 1 -
    // plainRow.
    const int plainRow = dialog.linkTableData()[0].object == plain ? 0 : 1;
    EXPECT_EQ(dialog.objectValue(plainRow), 0);
    EXPECT_EQ(dialog.objectValue(1 - plainRow), 3);

    // No current contact: nothing links.
    dialog.setObjectValue(plainRow, 7);
    dialog.okButton->click();
    EXPECT_EQ(plain->attributeId(), 0);
    EXPECT_EQ(steps(), 0);

    // Email links attribute 14 with the first address, one undo step.
    doc->setCurrentContact(AddressBook::shared().contacts().front());
    // A fresh dialog takes the same choice again, now that a contact is current.
    AddressLinkUpFieldViewController again;
    again.representedObject = doc;
    again.show();
    again.setObjectValue(plainRow, 7);
    again.okButton->click();
    // The stored attribute id is not the menu position: entry 7 of the menu is attribute 14.
    EXPECT_EQ(plain->attributeId(), 14);
    EXPECT_EQ(plain->text(), "simon.perreault@viagenie.ca");
    EXPECT_EQ(steps(), 1);
    const QString label = path(QStringLiteral("linked.ngx"));
    bool saved = false;
    doc->save(label, true, [&](bool ok) { saved = ok; });
    ASSERT_TRUE(saved);
    // value(0) gives an empty string when nothing was extracted, so a failed extraction shows up
    // in the comparison below instead of crashing.
    const QString xml = doc_test::extractLabelXml({label}).value(0);
    // local-name() matches the element whatever namespace prefix the label uses.
    EXPECT_EQ(doc_test::xpath(xml, QStringLiteral("count(//*[local-name()='expanded'][@ID='14'])")),
              QStringLiteral("1"));
    doc->undoManager().undo();
    // The row number also serves as the object's index, because both objects here are top-level
    // texts and the dialog lists them in stacking order. The object is fetched again since the
    // undo may have put another one in its place.
    auto restored = std::dynamic_pointer_cast<NCWText>(doc->allObjects(false)[size_t(plainRow)]);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->attributeId(), 0);
    // Undoing takes back the text as well as the link, though OK changed both.
    EXPECT_EQ(restored->text(), "plain");

    // Every row kept as it is: no step.
    AddressLinkUpFieldViewController unchanged;
    unchanged.representedObject = doc;
    unchanged.show();
    // This dialog does change something: it links the text as Name, so that there is a link to
    // keep. The next dialog is the one confirmed with untouched rows.
    unchanged.setObjectValue(plainRow, 1);
    unchanged.okButton->click();
    // Only the difference matters from here, so the count is taken after that change and not
    // reset.
    const int now = steps();
    AddressLinkUpFieldViewController same;
    same.representedObject = doc;
    same.show();
    same.okButton->click();
    EXPECT_EQ(steps(), now);
}

// Undoing the first link takes the label back to one without any database
// link, as it was saved before; redoing brings the address book back.
TEST_F(AddressPaneTest, UndoingTheFirstLinkLeavesNoAddressBookLink) {
    auto plain = doc->createTextObject();
    plain->setText("plain");
    doc->clearUndoPoint();
    doc->setCurrentContact(AddressBook::shared().contacts().front());
    // Saves the label under the given name and returns the type of its database element. The XPath
    // string() of an element that is not there is "", so a label without a database link gives an
    // empty result. Each call uses its own file name, so no result can come from an earlier save.
    const auto databases = [this](const char* name) {
        const QString label = path(QLatin1String(name));
        bool saved = false;
        doc->save(label, true, [&](bool ok) { saved = ok; });
        EXPECT_TRUE(saved);
        return doc_test::xpath(doc_test::extractLabelXml({label}).value(0),
                               QStringLiteral("string(//*[local-name()='database']/@type)"))
            .toStdString();
    };
    // The state before any link is measured first, as it is what the undo has to bring back.
    ASSERT_EQ(databases("before.ngx"), "");

    AddressLinkUpFieldViewController dialog;
    dialog.representedObject = doc;
    dialog.show();
    // Entry 1 is Name, which here is also attribute 1.
    dialog.setObjectValue(0, 1);
    dialog.okButton->click();
    ASSERT_EQ(plain->attributeId(), 1);
    EXPECT_EQ(databases("linked.ngx"), "ADDRESSBOOK");

    doc->undoManager().undo();
    EXPECT_EQ(databases("undone.ngx"), "");
    // The link has to be gone from the document in memory too, not only from what is saved.
    EXPECT_EQ(doc->ngx().sheet().databaseManager().tableName(), "");
    doc->undoManager().redo();
    EXPECT_EQ(databases("redone.ngx"), "ADDRESSBOOK");
}

// Filtering hides rows and does not remove them, so count() still includes them and each row has
// to be asked.
QStringList shownNames(const PeoplePickerView& picker) {
    QStringList out;
    for (int i = 0; i < picker.peopleList->count(); ++i)
        if (!picker.peopleList->item(i)->isHidden()) out << picker.peopleList->item(i)->text();
    return out;
}

QStringList groupTitles(const PeoplePickerView& picker) {
    QStringList out;
    for (int i = 0; i < picker.groupPopUp->count(); ++i) out << picker.groupPopUp->itemText(i);
    return out;
}

// Qt sends activated only when a user picks an entry, not when setCurrentIndex is called, so the
// signal is emitted by hand. A failed assertion leaves only this helper, and the test that called
// it goes on.
void chooseGroup(PeoplePickerView& picker, const QString& title) {
    const int index = picker.groupPopUp->findText(title);
    ASSERT_GE(index, 0) << title.toStdString();
    picker.groupPopUp->setCurrentIndex(index);
    emit picker.groupPopUp->activated(index);
}

TEST_F(AddressPaneTest, TheGroupPopUpFiltersByTheCardsCategories) {
    AddressTableViewController pane;
    doc->selectedContactsSource = [&pane] { return pane.currentSelectedContacts(); };
    pane.show();
    PeoplePickerView& picker = *pane.peoplePickerView;
    // Each category once, whatever number of cards name it.
    EXPECT_EQ(groupTitles(picker), (QStringList{QStringLiteral("All Contacts"), QStringLiteral("Customers"),
                                                QStringLiteral("Sales")}));
    const QStringList everyone{QStringLiteral("Simon Perreault"), QStringLiteral("Ann Lee"),
                               QStringLiteral("Bo Chen")};
    EXPECT_EQ(shownNames(picker), everyone);
    choose(picker, {0});
    // Row 0 is chosen before any filtering, so the loop below can show that hiding its row does
    // not unselect it.
    ASSERT_EQ(doc->lastSelectedContact()->identifier, "urn:uuid:rfc6350-example");

    // Group and search text apply together. Customers holds two cards, and "bo" leaves one of
    // them; Sales holds only the other card, so "bo" leaves none. The search ignores case.
    const struct {
        const char* group;
        const char* search;
        QStringList shown;
    } cases[] = {
        {"Sales", "", {QStringLiteral("Ann Lee")}},
        {"Customers", "", {QStringLiteral("Ann Lee"), QStringLiteral("Bo Chen")}},
        {"Customers", "bo", {QStringLiteral("Bo Chen")}},
        {"Sales", "bo", {}},
        {"All Contacts", "", everyone},
    };
    for (const auto& c : cases) {
        // The search text is set first, so the expected rows are those left once the group is
        // applied on top of it.
        picker.searchField->setText(QString::fromUtf8(c.search));
        // The capture covers just the choice, and the exact text means one message for each. The
        // third and fourth cases show this both for choosing the same group again and for moving
        // to another.
        testing::internal::CaptureStdout();
        chooseGroup(picker, QString::fromUtf8(c.group));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "group changed\n");
        EXPECT_EQ(shownNames(picker), c.shown) << c.group << " / " << c.search;
        // A group only filters: the selection and the current contact stay.
        EXPECT_EQ(names(doc->currentSelectedContacts()), QStringList{QStringLiteral("Simon Perreault")});
        EXPECT_EQ(doc->lastSelectedContact()->identifier, "urn:uuid:rfc6350-example");
    }
    picker.clearSearchField();

    // A new card's category joins the pop-up and the chosen group stays.
    chooseGroup(picker, QStringLiteral("Sales"));
    // Stands in for the file dialog, which would otherwise wait for a user. The lambda refers to
    // locals of this test, so it is taken out again right after the click.
    PeoplePickerView::setOpenPanel([&](QWidget*) {
        return QStringList{writeFile(path(QStringLiteral("dee.vcf")),
                                     "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:u-dee\r\nFN:Dee Amos\r\n"
                                     "CATEGORIES:Suppliers,Sales\r\nEND:VCARD\r\n")};
    });
    picker.importButton->click();
    PeoplePickerView::setOpenPanel({});
    // The card names Suppliers before Sales, but the pop-up lists it after Sales, so the titles do
    // not follow the card's order.
    EXPECT_EQ(groupTitles(picker), (QStringList{QStringLiteral("All Contacts"), QStringLiteral("Customers"),
                                                QStringLiteral("Sales"), QStringLiteral("Suppliers")}));
    EXPECT_EQ(picker.selectedGroup(), QStringLiteral("Sales"));
    // The imported card is filed under Sales as well, so it appears at once under the group still
    // chosen.
    EXPECT_EQ(shownNames(picker), (QStringList{QStringLiteral("Ann Lee"), QStringLiteral("Dee Amos")}));

    // Once no card is filed under the chosen group, every card shows again.
    chooseGroup(picker, QStringLiteral("Customers"));
    // Overwrites a file of the store: one of its two cards disappears and the other loses its
    // categories, which leaves Customers without a card.
    writeFile(path(QStringLiteral("contacts/b-two-more.vcf")),
              "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:u-ann\r\nFN:Ann Lee\r\nEND:VCARD\r\n");
    // The change was made behind the picker's back, so it has to read the store again.
    picker.reload();
    EXPECT_EQ(groupTitles(picker), (QStringList{QStringLiteral("All Contacts"), QStringLiteral("Sales"),
                                                QStringLiteral("Suppliers")}));
    // An empty group name stands for All Contacts.
    EXPECT_EQ(picker.selectedGroup(), QString());
    // Three rows: the first card, the one rewritten above and the imported one.
    EXPECT_EQ(shownNames(picker).size(), 3);
    doc->selectedContactsSource = nullptr;
}

TEST_F(AddressPaneTest, ACardWithoutANameStillShowsAndIsFound) {
    // No FN and no N: a company, an e-mail address, a number or nothing at all
    // names the row, the first number the card lists being the one shown.
    writeFile(path(QStringLiteral("contacts/c-nameless.vcf")),
              "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:u-org\r\nORG:Harbor Foods\r\nEND:VCARD\r\n"
              "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:u-mail\r\nEMAIL:desk@example.org\r\n"
              "TEL:+47 22 00 00 01\r\nEND:VCARD\r\n"
              "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:u-tel\r\nTEL;TYPE=FAX:+47 22 00 00 02\r\n"
              "TEL;TYPE=CELL:+47 22 00 00 03\r\nPHOTO;ENCODING=b;TYPE=PNG:iVBORw0KGgo=\r\n"
              "X-UNKNOWN:kept out\r\nEND:VCARD\r\n"
              "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:u-empty\r\nN:;;;;\r\nEND:VCARD\r\n");
    PeoplePickerView picker;
    // mid(3) skips the three cards every test starts with. The second new card has both an e-mail
    // address and a number, and the address wins. The third shows its fax number because that is
    // listed first. An N of empty parts counts as no name.
    EXPECT_EQ(shownNames(picker).mid(3),
              (QStringList{QStringLiteral("Harbor Foods"), QStringLiteral("desk@example.org"),
                           QStringLiteral("+47 22 00 00 02"), QStringLiteral("No Name")}));
    // The search also finds a card by the e-mail address that stands in for its name.
    picker.searchField->setText(QStringLiteral("desk@"));
    EXPECT_EQ(shownNames(picker), QStringList{QStringLiteral("desk@example.org")});
}

TEST_F(AddressPaneTest, ImportCopiesCardsIntoTheStore) {
    AddressTableViewController pane;
    const QString outside =
        writeFile(path(QStringLiteral("extra.vcf")),
                  "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:u-cy\r\nFN:Cy Diaz\r\nEND:VCARD\r\n");
    // A file that is no vCard is passed over: it is neither copied nor named in the alert.
    writeFile(path(QStringLiteral("notes.txt")), "x");
    // Neither a card that never ends nor a file with one unreadable card
    // beside a good one goes into the store: it would sit there unseen.
    const QString unended = writeFile(path(QStringLiteral("unended.vcf")),
                                      "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bo Chen\r\n");
    // The second card's version is not a known one, and that keeps the whole file out, its good
    // card included.
    const QString half = writeFile(path(QStringLiteral("half.vcf")),
                                   "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Di Ng\r\nEND:VCARD\r\n"
                                   "BEGIN:VCARD\r\nVERSION:9.9\r\nFN:Ed Fox\r\nEND:VCARD\r\n");
    QStringList alerts;
    // Collects the alerts, which would otherwise come up as message boxes for a user to close.
    DocumentAlerts::setPresenter([&](QWidget*, const QString& text) { alerts << text; });
    PeoplePickerView::setOpenPanel([&](QWidget*) {
        return QStringList{outside, path(QStringLiteral("notes.txt")), unended, half};
    });
    pane.peoplePickerView->importButton->click();
    PeoplePickerView::setOpenPanel({});
    DocumentAlerts::setPresenter({});
    // One alert covers all refused files, named without their folder and in the order they were
    // chosen.
    EXPECT_EQ(alerts, QStringList{"The contacts could not be read. Not imported:\nunended.vcf\nhalf.vcf"});
    // Three cards were there and one was added; the good card of half.vcf is not among them.
    EXPECT_EQ(pane.peoplePickerView->peopleList->count(), 4);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("contacts/extra.vcf"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("contacts/notes.txt"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("contacts/unended.vcf"))));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("contacts/half.vcf"))));
    pane.peoplePickerView->searchField->setText(QStringLiteral("diaz"));
    int shown = 0;
    for (int i = 0; i < 4; ++i) shown += pane.peoplePickerView->peopleList->item(i)->isHidden() ? 0 : 1;
    // Filtered rows stay in the list, so the visible ones are counted: only the imported card
    // matches.
    EXPECT_EQ(shown, 1);
    pane.peoplePickerView->clearSearchField();
    EXPECT_FALSE(pane.peoplePickerView->peopleList->item(0)->isHidden());
}

TEST_F(AddressPaneTest, ImportThatCannotWriteTheStoreSaysSo) {
    AddressTableViewController pane;
    // The store's folder cannot be made: a file stands where it would go.
    const QString blocker = writeFile(path(QStringLiteral("blocker")), "x");
    // A folder cannot be created below an ordinary file, so the copy fails whatever rights the
    // test runs with.
    AddressBook::shared().setFolder(blocker + QStringLiteral("/contacts"));
    const QString card = writeFile(path(QStringLiteral("cy.vcf")),
                                   "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:u-cy\r\nFN:Cy Diaz\r\nEND:VCARD\r\n");
    QStringList alerts;
    DocumentAlerts::setPresenter([&](QWidget*, const QString& text) { alerts << text; });
    // Nothing was imported, so the returned list is empty.
    EXPECT_TRUE(pane.peoplePickerView->importFiles({card}).isEmpty());
    DocumentAlerts::setPresenter({});
    // Joining with a bar lets a second alert show up in the comparison instead of going unnoticed.
    EXPECT_EQ(alerts.join(u'|').toStdString(),
              "The contacts could not be copied into the address book. Not imported:\ncy.vcf");
    // The store now points at a folder that does not exist, so the three cards from before are
    // gone from the list as well.
    EXPECT_EQ(pane.peoplePickerView->peopleList->count(), 0);
}

}  // namespace

namespace {

// Takes pictures for people to look at; no expectation is checked here beyond those in the
// helpers.
TEST_F(AddressPaneTest, Screenshots) {
    auto name = text(NCWContactType::Name);
    auto phone = text(NCWContactType::Phone);
    AddressTableViewController pane;
    pane.resize(320, 260);
    pane.show();
    choose(*pane.peoplePickerView, {0, 2});
    doc_test::screenshot(pane, QStringLiteral("address-book-pane"));
    // The group pop-up open over the pane, the list showing one group.
    PeoplePickerView& picker = *pane.peoplePickerView;
    chooseGroup(picker, QStringLiteral("Customers"));
    picker.groupPopUp->showPopup();
    // Lets the pop-up be laid out and painted before it is grabbed.
    QApplication::processEvents();
    QImage shot = pane.grab().toImage();
    // The open list is a window of its own, so a grab of the pane does not contain it. It is drawn
    // onto the picture separately, or left out where the platform did not show it.
    if (QWidget* popup = picker.groupPopUp->view()->window(); popup->isVisible()) {
        QPainter painter(&shot);
        // The pop-up's corner is taken to screen coordinates and back into the pane's, which
        // places it where a user would see it.
        painter.drawImage(pane.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab().toImage());
    }
    // Closed again so that it does not stay open over the dialog pictured next.
    picker.groupPopUp->hidePopup();
    keepScreenshot(shot, QStringLiteral("address-book-groups"));
    AddressLinkUpFieldViewController dialog;
    dialog.representedObject = doc;
    dialog.show();
    doc_test::screenshot(dialog, QStringLiteral("address-merge-field"));
}

}  // namespace
