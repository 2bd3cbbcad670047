// The address book from the window: its pane as the record source, the
// question before a database gives way, and the insert sheet's linked texts.
#include "../AppTestSupport.h"
#include "../Document/DocumentTestSupport.h"
#include "Address/AddressLinkUpFieldViewController.h"
#include "Address/AddressTableViewController.h"
#include "Address/InsertAddressViewController.h"
#include "AddressBook.h"
#include "Database/Grid/DatabaseDragAndDropViewController.h"
#include "Database/Grid/DatabasePane.h"
#include "NCWContactManager.h"
#include "NCWDatabaseManager.h"
#include "NCWSheet.h"
#include "Object/NCWText.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QTest>
#include <QDir>
#include <QTimer>

namespace {

class AddressCommandsTest : public DocumentWindowTest {
protected:
    void SetUp() override {
        DocumentWindowTest::SetUp();
        const QString contacts = dir.filePath(QStringLiteral("contacts"));
        QDir().mkpath(contacts);
        for (const char* f : {"a-rfc6350-example.vcf", "b-two-more.vcf"})
            QFile::copy(QStringLiteral(NUVEX_FIXTURES_DIR "/contacts/") + QLatin1String(f),
                        QDir(contacts).filePath(QLatin1String(f)));
        AddressBook::shared().setFolder(contacts);
        window->show();  // the pane picks the contact when it appears
        QApplication::setActiveWindow(window.get());
        MainWindowController::alertPresenter = [this](const QString& message, const QStringList&) {
            questions << message;
            return 0;
        };
    }
    void TearDown() override {
        MainWindowController::alertPresenter = {};
        DocumentWindowTest::TearDown();
    }
    AddressTableViewController* pane() const {
        return window->splitViewController
                   ? window->splitViewController->findChild<AddressTableViewController*>()
                   : nullptr;
    }
    QStringList questions;
};

TEST_F(AddressCommandsTest, InsertMakesLinkedTextsAndOpensThePane) {
    const VCardContact bo = *AddressBook::shared().contact("u-bo");
    window->perform(QStringLiteral("addressBook_Insert:"), nullptr);
    auto* sheet = window->findChild<InsertAddressViewController*>();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    window->insertAddressContact(bo, {NCWContactType::Name, NCWContactType::Phone});
    EXPECT_TRUE(window->hasAddressView());
    ASSERT_TRUE(pane());
    ASSERT_EQ(document->selectedObjects().size(), 2u);
    auto name = std::dynamic_pointer_cast<NCWText>(document->selectedObjects()[0]);
    auto phone = std::dynamic_pointer_cast<NCWText>(document->selectedObjects()[1]);
    ASSERT_TRUE(name && phone);
    EXPECT_EQ(name->text(), "Bo Chen");
    EXPECT_EQ(phone->text(), "+39 050 123 456");
    ASSERT_EQ(pane()->currentSelectedContacts().size(), 1u);
    ASSERT_EQ(document->currentSelectedContacts().size(), 1u);
    EXPECT_EQ(document->currentSelectedContacts().front().identifier, "u-bo");
    EXPECT_FALSE(document->undoManager().stack.canUndo());

    const QString label = dir.filePath(QStringLiteral("address.ngx"));
    bool saved = false;
    document->save(label, true, [&](bool ok) { saved = ok; });
    ASSERT_TRUE(saved);
    const QString xml = doc_test::extractLabelXml({label}).value(0);
    EXPECT_EQ(doc_test::xpath(xml, QStringLiteral("string((//*[local-name()='expanded'])[1]/@ID)")),
              QStringLiteral("1"));
    EXPECT_EQ(doc_test::xpath(xml, QStringLiteral("string((//*[local-name()='expanded'])[2]/@ID)")),
              QStringLiteral("12"));

    // The same texts linked through the engine alone print alike.
    const auto printed = document->ngx().getPrintingImage(0);
    NGXDocument plain;
    for (NCWContactType type : {NCWContactType::Name, NCWContactType::Phone})
        plain.createConnectedTextObject(
            [&](NCWText& t) { plain.ngx().sheet().contactManager().link(t, bo, type); });
    const auto expected = plain.ngx().getPrintingImage(0);
    ASSERT_TRUE(printed && expected);
    EXPECT_EQ(printed->width, expected->width);
    EXPECT_TRUE(printed->data == expected->data);
}

TEST_F(AddressCommandsTest, OpeningTheAddressBookAsksBeforeTheDatabaseGoesAndClosingUnlinks) {
    const QString csv = writeFile(dir.filePath(QStringLiteral("p.csv")), "Name\nAnn\nBo\n");
    window->connectDbFile(csv, true);
    ASSERT_TRUE(document->ngx().sheet().databaseManager().hasDatabase());
    AddressLinkUpFieldViewController* linkUp = nullptr;
    bool heldWhileOpen = false;
    QTimer::singleShot(0, [&] {
        linkUp = window->findChild<AddressLinkUpFieldViewController*>();
        heldWhileOpen = linkUp && window->addressMargeFieldWindowController.data() == linkUp;
        if (linkUp) linkUp->cancelButton->click();
    });
    window->perform(QStringLiteral("addressBook_Open_Close:"), nullptr);
    EXPECT_TRUE(linkUp);
    EXPECT_TRUE(heldWhileOpen);
    EXPECT_FALSE(window->addressMargeFieldWindowController);
    EXPECT_EQ(questions, QStringList{QStringLiteral("The Field setting\uFF53 will be reset")});
    EXPECT_FALSE(document->ngx().sheet().databaseManager().hasDatabase());
    EXPECT_TRUE(window->hasAddressView());
    EXPECT_FALSE(DatabasePane::grid(window->splitViewController));

    auto text = document->createTextObject();
    document->ngx().sheet().contactManager().link(*text, *AddressBook::shared().contact("u-ann"),
                                                  NCWContactType::Name);
    window->perform(QStringLiteral("addressBook_Open_Close:"), nullptr);
    EXPECT_FALSE(window->hasAddressView());
    EXPECT_EQ(text->attributeId(), 0);
    EXPECT_TRUE(document->currentSelectedContacts().empty());
}

TEST_F(AddressCommandsTest, AnOlderEditorsAddressLinkIsReportedAndOKGoesOnToTheLinkUp) {
    // As the older editor saved it: the address book, a merge field but no
    // attribute, no field list.
    auto plain = document->createTextObject();
    NCWContactManager& contacts = document->ngx().sheet().contactManager();
    contacts.link(*plain, *AddressBook::shared().contact("u-ann"), NCWContactType::Name);
    plain->setAttributeId(0);
    document->ngx().iNgx()->setDatabaseFieldList({});
    DBMergePropertyIOS merge = plain->databaseProperty();
    merge.mergeField = "Name";
    plain->setDatabaseProperty(merge);
    const QString label = dir.filePath(QStringLiteral("old.ngx"));
    ASSERT_EQ(document->ngx().save(label.toStdString()), NCWError::NoError);

    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        NGXDocument* old = DocumentController::shared().openDocument(label);
        ASSERT_TRUE(old);
        ASSERT_TRUE(old->ngx().sheet().contactManager().hasOldVersionAddressData());
        MainWindowController other;
        bool linkUpShown = false;
        questions.clear();
        MainWindowController::alertPresenter = [&](const QString& message, const QStringList& buttons) {
            questions << message;
            EXPECT_EQ(buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
            // The link-up runs modally once the alert is answered.
            QTimer::singleShot(0, &other, [&] {
                if (auto* linkUp = other.findChild<AddressLinkUpFieldViewController*>()) {
                    linkUpShown = linkUp->isVisible();
                    linkUp->cancelButton->click();
                }
            });
            return ok ? 0 : 1;
        };
        other.setDocument(old);
        // The alert waits for the window's first turn of the event loop.
        EXPECT_TRUE(questions.isEmpty());
        EXPECT_FALSE(other.hasAddressView());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !questions.isEmpty(); }, 2000));
        QTest::qWait(10);
        EXPECT_EQ(questions, QStringList{QStringLiteral("AddressBook settings are reset automatically")});
        EXPECT_EQ(other.hasAddressView(), ok);
        EXPECT_EQ(linkUpShown, ok);
        // The address pane takes the drop pane's place.
        EXPECT_EQ(other.splitViewController->findChild<DatabaseDragAndDropViewController*>() != nullptr, !ok);
        DocumentController::shared().removeDocument(*old);
    }
}

}  // namespace

namespace {

TEST_F(AddressCommandsTest, ALabelShowingTheAddressBookOpensWithItsPane) {
    NGXDocument* linked = DocumentController::shared().newDocument();
    auto text = linked->createTextObject();
    linked->ngx().sheet().contactManager().link(*text, *AddressBook::shared().contact("u-ann"),
                                                NCWContactType::Name);
    MainWindowController other;
    other.setDocument(linked);
    EXPECT_TRUE(other.hasAddressView());
    EXPECT_FALSE(DatabasePane::grid(other.splitViewController));
    EXPECT_FALSE(window->hasAddressView());
    DocumentController::shared().removeDocument(*linked);
}

}  // namespace
