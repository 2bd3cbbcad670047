/*
 * Prepares the document that the dialog tests open their panels on. SetUp puts the preferences
 * back to their defaults and then makes an empty document, and the helpers add to that one
 * document on request. A test therefore chooses its printer and content first and makes the dialog
 * afterwards.
 */
#pragma once
// What the print dialog tests share: a started engine, a settings store of
// each test's own, and small labels with numbering, a database or contacts.
#include "../../AppTestSupport.h"
#include "Document/NGXDocument.h"

#include "NCWPrinter.h"
#include "Object/NCWText.h"

#include <QLineEdit>
#include <QTest>

namespace dialog_test {

class DialogTest : public PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        AppPreferences::restoreDefaults();  // as the editor's launch does
        doc = std::make_unique<NGXDocument>();
    }
    void usePrinter(NCWPrinter printer) {
        // The printer is kept in the preferences and in the document, and both have to name the
        // same one.
        AppPreferences::Printer::setPrinter(printer);
        doc->changePrinter(printer);
    }
    std::shared_ptr<NCWText> numbered() {
        auto t = doc->createTextObject();
        t->setText("1");
        // Selects the "1", the text to be numbered, before numbering is switched on.
        t->setSelection(0, 1);
        t->activateNumbering(true);
        return t;
    }
    void linkDatabase(int rows) {
        QByteArray csv = "Name\n";
        // Two rows, for example, give the records N0 and N1 under the header Name.
        for (int r = 0; r < rows; ++r) csv += "N" + QByteArray::number(r) + "\n";
        ASSERT_TRUE(doc->createDatabase(writeFile(dir.filePath(QStringLiteral("db.csv")), csv), true));
        doc->setDatabaseField({});
        auto t = doc->createTextObject();
        doc->ngx().sheet().databaseManager().link(*t, "Name");
    }
    void linkContacts() {
        VCardContact c;
        c.identifier = "a";
        c.givenName = c.fullName = "Ann";
        auto t = doc->createTextObject();
        doc->ngx().sheet().contactManager().link(*t, c, NCWContactType::Name);
    }
    std::unique_ptr<NGXDocument> doc;
};

inline void type(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

}  // namespace dialog_test
