/*
 * Drives the list of joined fields against a document linked to a three-record CSV file and checks
 * the document, the visible rows and the undo stack together. Adds and edits mostly go straight to
 * the list's editor callback, while one test goes through the real editor; deletes and inserts go
 * through the buttons. The fixture clears the undo history after its setup, so the step counts in
 * the tests cover just what each test does. The current record has an empty city, which lets the
 * tests see how merged text treats a missing value.
 */
#include "Database/Link/DatabaseJoinFieldsViewController.h"
#include "LinkTestSupport.h"
#include "NCWDatabaseManager.h"
#include "Object/NCWText.h"

namespace {

class DidOK : public QObject, public DatabaseJoinFieldsViewControllerDelegate {
public:
    // The list fixture and the dialogs that share this delegate add to one total.
    void databaseJoinFieldsViewControllerDidOK(DatabaseJoinFieldsViewController&) override { ++calls; }
    int calls = 0;
};

// The document is linked to three records and holds three joined fields, with record 1 (Bo, no
// city, zip 56100) current. Expected merge results such as "To Bo" depend on that record.
class JoinFieldsListTest : public link_test::LinkTest {
protected:
    void SetUp() override {
        link_test::LinkTest::SetUp();
        const QString csv = writeFile(path(QStringLiteral("people.csv")),
                                      "Name,City,Zip\nAnn,Oslo,0150\nBo,,56100\nCy,Rome,\n");
        ASSERT_TRUE(doc.createDatabase(csv, true));
        doc.setDatabaseField({joined("[Name]\n[City]"), joined("[City] [Zip]"), joined("To [Name]")});
        doc.setDatabaseCurrentRecord(1);
        // Without this, the setup's own changes could show up in steps().
        doc.clearUndoPoint();
        list.representedObject = &doc;
        list.delegate = &didOK;
        list.show();
    }
    // Builds the entry with the table read from its text, where each placeholder gives start,
    // length and field index. "[City] [Zip]" yields {0, 6, 1} and {7, 5, 2}, so the names here
    // must stay in the order of the CSV header.
    DatabaseJoinField joined(const QString& str, bool removeEmptyLine = false) const {
        const QStringList names{QStringLiteral("Name"), QStringLiteral("City"), QStringLiteral("Zip")};
        return {str, DatabaseJoinField::locationTableFor(str, names, false), removeEmptyLine};
    }
    // What the document stores, with real line breaks; rows() reads what the table displays.
    QStringList texts() {
        QStringList out;
        for (const DatabaseJoinField& f : doc.joinFields()) out << f.str;
        return out;
    }
    QStringList rows() const {
        QStringList out;
        for (int r = 0; r < list.joinFieldsTableView->rowCount(); ++r)
            out << list.joinFieldsTableView->item(r, 0)->text();
        return out;
    }
    // Stands in for the editor's OK. The local editor serves just as the callback's argument; with
    // isNew false the edit applies to the row selected in the list, so select one first.
    void ok(const DatabaseJoinField& field, bool isNew) {
        DatabaseJoinFieldsEditViewController editor;
        list.databaseJoinFieldsEditViewControllerDidOK(editor, field, isNew);
    }
    // Links a new text object to a joined field by the field's exact text, then reloads so the
    // object shows its merge. The undo history is cleared last, so steps() starts at 0 for the
    // caller.
    std::shared_ptr<NCWText> linkedText(const QString& field) {
        auto t = doc.createTextObject();
        doc.ngx().sheet().databaseManager().link(*t, field.toStdString());
        doc.reloadDatabaseTable();
        doc.clearUndoPoint();
        return t;
    }
    int steps() { return doc.undoManager().stack.count(); }

    NGXDocument doc;
    DidOK didOK;
    // Declared after doc and didOK, so it is destroyed before the two objects it points to.
    DatabaseJoinFieldsViewController list;
};

TEST_F(JoinFieldsListTest, OpensOnTheFirstRowWithLineBreaksShownAsBackslashN) {
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("[Name]\\n[City]"), QStringLiteral("[City] [Zip]"),
                                   QStringLiteral("To [Name]")}));
    EXPECT_EQ(list.selectedRow(), 0);
    EXPECT_TRUE(list.Delete->isEnabled());
    EXPECT_TRUE(list.okButton->isEnabled());
    EXPECT_TRUE(list.Edit->isHidden());

    // A document with no joined fields leaves nothing to select, so both actions are off.
    NGXDocument empty;
    DatabaseJoinFieldsViewController none;
    none.representedObject = &empty;
    none.show();
    EXPECT_EQ(none.selectedRow(), std::nullopt);
    EXPECT_FALSE(none.Delete->isEnabled());
    EXPECT_FALSE(none.okButton->isEnabled());
}

TEST_F(JoinFieldsListTest, AddPlacesAfterTheSelectionOrAtTheEndAndRefusesDuplicates) {
    list.joinFieldsTableView->selectRow(1);
    ok(joined("[Zip]"), true);
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("[Name]\n[City]"), QStringLiteral("[City] [Zip]"),
                                    QStringLiteral("[Zip]"), QStringLiteral("To [Name]")}));
    // The new entry went in at index 2, yet the selection stays on row 1.
    EXPECT_EQ(list.selectedRow(), 1);
    EXPECT_EQ(steps(), 1);

    // With no row selected, the new entry goes to the end of the list.
    list.joinFieldsTableView->clearSelection();
    ok(joined("Last [Name]"), true);
    EXPECT_EQ(texts().last(), QStringLiteral("Last [Name]"));
    EXPECT_EQ(steps(), 2);

    // Equal text and fields: nothing changes, no undo step.
    list.joinFieldsTableView->selectRow(0);
    ok(joined("[City] [Zip]"), true);
    // Three entries from the setup plus the two added above.
    EXPECT_EQ(texts().size(), 5);
    EXPECT_EQ(steps(), 2);
    // Editing one entry into another's twin is refused too.
    ok(joined("To [Name]"), false);
    EXPECT_EQ(texts().first(), QStringLiteral("[Name]\n[City]"));
    EXPECT_EQ(steps(), 2);
}

TEST_F(JoinFieldsListTest, EditsKeepTheirObjectsLinked) {
    auto text = linkedText(QStringLiteral("To [Name]"));
    EXPECT_EQ(text->text(), "To Bo");
    list.joinFieldsTableView->selectRow(2);

    // Unchanged: nothing happens, no undo step.
    ok(joined("To [Name]"), false);
    EXPECT_EQ(text->mergeField(), "To [Name]");
    EXPECT_EQ(steps(), 0);

    // Changed: the object follows the new text and shows its merge.
    ok(joined("Dear [Name] of [City]"), false);
    EXPECT_EQ(texts().value(2), QStringLiteral("Dear [Name] of [City]"));
    EXPECT_EQ(text->mergeField(), "Dear [Name] of [City]");
    // Bo has no city, so its placeholder merges to nothing and the space before it stays.
    EXPECT_EQ(text->text(), "Dear Bo of ");
    EXPECT_EQ(steps(), 1);
    doc.undoManager().undo();
    EXPECT_EQ(texts().value(2), QStringLiteral("To [Name]"));

    // The real editor, opened on the selected row, hands its edit back here.
    list.joinFieldsTableView->selectRow(0);
    // Passing false opens the selected entry for editing instead of starting a new one.
    DatabaseJoinFieldsEditViewController* editor = list.openEditor(false);
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->isNew);
    EXPECT_EQ(editor->joinField->toPlainText(), QStringLiteral("[Name]\n[City]"));
    editor->joinField->moveCursor(QTextCursor::End);
    editor->joinField->textCursor().insertText(QStringLiteral("!"));
    // OK reaches the list through the editor's delegate, the same route that ok() calls directly.
    editor->OK->click();
    EXPECT_EQ(texts().value(0), QStringLiteral("[Name]\n[City]!"));
}

TEST_F(JoinFieldsListTest, DeleteUnlinksInOneUndoStep) {
    auto text = linkedText(QStringLiteral("[City] [Zip]"));
    list.joinFieldsTableView->selectRow(1);
    list.Delete->click();
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("[Name]\n[City]"), QStringLiteral("To [Name]")}));
    // The text object itself is still there to query; it has just lost its merge field.
    EXPECT_EQ(text->mergeField(), "");
    EXPECT_EQ(steps(), 1);
    doc.undoManager().undo();
    EXPECT_EQ(texts().size(), 3);

    // Down to none: Delete and Insert All go off.
    DatabaseJoinFieldsViewController again;
    again.representedObject = &doc;
    again.show();
    for (int i = 0; i < 3; ++i) {
        // Row 0 is selected anew each time, since the remaining entries move up after a delete.
        again.joinFieldsTableView->selectRow(0);
        again.Delete->click();
    }
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_FALSE(again.Delete->isEnabled());
    EXPECT_FALSE(again.okButton->isEnabled());
}

TEST_F(JoinFieldsListTest, InsertAllMakesOneLinkedTextPerJoinedFieldInOneUndoStep) {
    for (bool fillUp : {false, true}) {
        // Replaces the fixture's three entries with two, which is why the insert below must add
        // exactly two objects.
        doc.setDatabaseField({joined("[Name]\n[City]\n[Zip]", fillUp), joined("[Zip]!", fillUp)});
        doc.clearUndoPoint();
        const size_t before = doc.allObjects(false).size();
        DatabaseJoinFieldsViewController insert;
        insert.representedObject = &doc;
        insert.delegate = &didOK;
        insert.show();
        insert.okButton->click();
        const auto objects = doc.allObjects(false);
        ASSERT_EQ(objects.size(), before + 2);
        // Keyed by merge field, so each text is found whatever order the objects come in.
        std::map<std::string, std::string> shown;
        for (const auto& o : objects)
            if (auto t = std::dynamic_pointer_cast<NCWText>(o)) shown[t->mergeField()] = t->text();
        // Record 1 has no city: with fill-up its line goes.
        for (const QString& field : {QStringLiteral("[Name]\n[City]\n[Zip]"), QStringLiteral("[Zip]!")}) {
            // The document's own merge for record 1 is the reference here; the literal strings
            // further down pin that reference, so the two cannot be wrong together unnoticed.
            const QString expected = doc.jointFieldData(1, field, fillUp);
            // Carriage returns in the object's text are turned into line feeds before comparing,
            // as the expected string uses line feeds.
            EXPECT_EQ(QString::fromStdString(shown[field.toStdString()]).replace(u'\r', u'\n'), expected)
                << fillUp << field.toStdString();
        }
        EXPECT_EQ(doc.jointFieldData(1, QStringLiteral("[Name]\n[City]\n[Zip]"), fillUp),
                  fillUp ? QStringLiteral("Bo\n56100") : QStringLiteral("Bo\n\n56100"));
        EXPECT_EQ(steps(), 1);
        EXPECT_FALSE(insert.isVisible());
        // One undo takes away both inserted texts, so the second pass starts from the same object
        // count.
        doc.undoManager().undo();
        EXPECT_EQ(doc.allObjects(false).size(), before);
    }
    // One call per pass of the loop, with fill-up off and then on.
    EXPECT_EQ(didOK.calls, 2);
}

TEST_F(JoinFieldsListTest, Screenshot) {
    doc_test::screenshot(list, QStringLiteral("database-joined-fields"));
}

}  // namespace
