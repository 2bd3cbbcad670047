#include "Database/Link/DatabaseJoinFieldsEditViewController.h"
#include "LinkTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <initializer_list>
#include <random>

namespace {

class Recorder : public DatabaseJoinFieldsEditViewControllerDelegate {
public:
    void databaseJoinFieldsEditViewControllerDidOK(DatabaseJoinFieldsEditViewController&,
                                                   const std::optional<DatabaseJoinField>& field,
                                                   bool isNew) override {
        ok.push_back({field, isNew});
    }
    void databaseJoinFieldsEditViewControllerDidCancel(DatabaseJoinFieldsEditViewController&) override {
        ++cancels;
    }
    std::vector<std::pair<std::optional<DatabaseJoinField>, bool>> ok;
    int cancels = 0;
};

using Table = QList<Fieldlocation>;

class JoinFieldEditorTest : public link_test::LinkTest {
protected:
    void SetUp() override {
        link_test::LinkTest::SetUp();
        const QString csv =
            writeFile(path(QStringLiteral("people.csv")), "Name,City,Town\nAnn,Oslo,Bergen\nBo,Rome,Pisa\n");
        ASSERT_TRUE(doc.createDatabase(csv, true));
        doc.setDatabaseField(
            {{QStringLiteral("[Name] [City]"), {}, false}});  // a joined field is not offered
        editor.delegate = &recorder;
        editor.representedObject = &doc;
        editor.editJoinField = DatabaseJoinField{QString(), {}, true};
        editor.isNew = true;
        editor.show();
    }
    QString text() const { return editor.joinField->toPlainText(); }
    const Table& table() const { return editor.editJoinField->locationTable; }
    // Puts the caret (or a selection) where the user would.
    void caret(int position, std::optional<int> anchor = std::nullopt) {
        QTextCursor c = editor.joinField->textCursor();
        c.setPosition(anchor.value_or(position));
        c.setPosition(position, QTextCursor::KeepAnchor);
        editor.joinField->setTextCursor(c);
    }
    std::pair<int, int> selected() const {
        const QTextCursor c = editor.joinField->textCursor();
        return {c.selectionStart(), c.selectionEnd()};
    }
    void type(const QString& s) { editor.joinField->textCursor().insertText(s); }
    void add(int row) {
        editor.fieldName->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        editor.Add->click();
    }

    NGXDocument doc;
    Recorder recorder;
    DatabaseJoinFieldsEditViewController editor;
};

TEST_F(JoinFieldEditorTest, OpensEmptyWithTheFirstFieldSelected) {
    EXPECT_EQ(editor.fields(),
              (QStringList{QStringLiteral("Name"), QStringLiteral("City"), QStringLiteral("Town")}));
    EXPECT_EQ(editor.fieldName->currentRow(), 0);
    EXPECT_EQ(editor.fillUpLinesContainNoData->checkState(), Qt::Checked);
    EXPECT_TRUE(editor.Add->isEnabled());
    EXPECT_FALSE(editor.OK->isEnabled());
    EXPECT_TRUE(editor.controlCodesButton->isHidden());
    EXPECT_EQ(editor.databaseFileName->text(), QStringLiteral("people.csv"));
    type(QStringLiteral("x"));
    EXPECT_TRUE(editor.OK->isEnabled());
}

TEST_F(JoinFieldEditorTest, InsertingPlaceholdersKeepsTheTableInOrder) {
    type(QStringLiteral("Dear "));
    add(2);
    EXPECT_EQ(text(), QStringLiteral("Dear [Town]"));
    EXPECT_EQ(table(), (Table{{5, 6, 2}}));
    caret(0);
    add(0);
    EXPECT_EQ(text(), QStringLiteral("[Name]Dear [Town]"));
    EXPECT_EQ(table(), (Table{{0, 6, 0}, {11, 6, 2}}));
    // Typed text at a "[" moves that placeholder; after a "]" it does not.
    caret(11);
    type(QStringLiteral("ab"));
    caret(6);
    type(QStringLiteral("-"));
    EXPECT_EQ(text(), QStringLiteral("[Name]-Dear ab[Town]"));
    EXPECT_EQ(table(), (Table{{0, 6, 0}, {14, 6, 2}}));
    // The table is the one the document would read back from the text.
    EXPECT_EQ(table(), DatabaseJoinField::locationTableFor(text(), editor.fields(), false));
}

TEST_F(JoinFieldEditorTest, DeletingABracketRemovesThePlaceholder) {
    add(0);
    type(QStringLiteral(" "));
    add(1);
    type(QStringLiteral(" "));
    add(2);
    ASSERT_EQ(text(), QStringLiteral("[Name] [City] [Town]"));
    // Backspace right after "]".
    caret(13);
    QTest::keyClick(editor.joinField, Qt::Key_Backspace);
    EXPECT_EQ(text(), QStringLiteral("[Name]  [Town]"));
    EXPECT_EQ(table(), (Table{{0, 6, 0}, {8, 6, 2}}));
    // Delete right before "[".
    caret(0);
    QTest::keyClick(editor.joinField, Qt::Key_Delete);
    EXPECT_EQ(text(), QStringLiteral("  [Town]"));
    EXPECT_EQ(table(), (Table{{2, 6, 2}}));
    // Deleting a selection drops the placeholders wholly inside it.
    caret(8, 1);
    QTest::keyClick(editor.joinField, Qt::Key_Backspace);
    EXPECT_EQ(text(), QStringLiteral(" "));
    EXPECT_TRUE(table().isEmpty());
}

TEST_F(JoinFieldEditorTest, BracketsTabsAndMarksThatJoinABracketAreRefused) {
    add(1);
    const QString before = text();
    const Table tableBefore = table();
    // Each text, typed or pasted at the caret, leaves the field as it was.
    auto refusedAt = [&](int at, std::initializer_list<QString> texts) {
        for (const QString& s : texts) {
            caret(at);
            type(s);
            EXPECT_EQ(text(), before) << s.toStdString();
            EXPECT_EQ(table(), tableBefore);
            QApplication::clipboard()->setText(s);
            editor.joinField->paste();
            EXPECT_EQ(text(), before) << s.toStdString();
        }
    };
    refusedAt(0, {QStringLiteral("["), QStringLiteral("a]"), QStringLiteral("a\tb")});
    QTest::keyClicks(editor.joinField, QStringLiteral("["));
    EXPECT_EQ(text(), before);

    // A mark that would join a placeholder's "]" into one character: the
    // label would then read the placeholder as plain text.
    refusedAt(int(before.size()),
              {QStringLiteral("\u0301"), QStringLiteral("\u200Dx"), QStringLiteral("\uFE0F")});
    EXPECT_EQ(table(), DatabaseJoinField::locationTableFor(text(), editor.fields(), false));
    // Elsewhere the same mark is text like any other.
    caret(0);
    type(QStringLiteral("e\u0301"));
    EXPECT_EQ(text(), QStringLiteral("e\u0301") + before);
    EXPECT_EQ(table(), DatabaseJoinField::locationTableFor(text(), editor.fields(), false));
    // Nor is a placeholder added right before a mark that would join its "]".
    editor.clearAllButton->click();
    type(QStringLiteral("\u0301x"));
    caret(0);
    add(0);
    EXPECT_EQ(text(), QStringLiteral("\u0301x"));
    EXPECT_TRUE(table().isEmpty());
}

// Seeded edits of every kind, anywhere, with text of several code units per
// character: after each, the table is the one the label reads from the text.
TEST_F(JoinFieldEditorTest, AfterAnyEditTheTableIsTheOneTheLabelReadsFromTheText) {
    const QStringList pieces{
        QStringLiteral("a"),       QStringLiteral(" "),      QStringLiteral("\U0001F600"),
        QStringLiteral("e\u0301"), QStringLiteral("\u0301"), QStringLiteral("\n"),
        QStringLiteral("\u200D"),  QStringLiteral("\r\n"),   QStringLiteral("\U0001F1EF\U0001F1F5")};
    std::mt19937 random(1428);
    for (int round = 0; round < 30; ++round) {
        editor.clearAllButton->click();
        for (int step = 0; step < 30; ++step) {
            caret(std::uniform_int_distribution<int>(0, int(text().size()))(random));
            const QString before = text();
            switch (random() % 4) {
                case 0:
                    add(int(random() % 3));
                    break;
                case 1:
                    type(pieces[random() % pieces.size()]);
                    break;
                case 2:
                    QTest::keyClick(editor.joinField, Qt::Key_Backspace);
                    break;
                default:
                    QTest::keyClick(editor.joinField, Qt::Key_Delete);
                    break;
            }
            ASSERT_EQ(table(), DatabaseJoinField::locationTableFor(text(), editor.fields(), false))
                << round << "/" << step << " from " << before.toStdString() << " to " << text().toStdString();
        }
    }
}

TEST_F(JoinFieldEditorTest, CaretsAndSelectionsSnapToWholePlaceholders) {
    type(QStringLiteral("ab "));
    add(1);  // "ab [City]" with the placeholder at 3..9
    type(QStringLiteral(" cd"));
    ASSERT_EQ(text(), QStringLiteral("ab [City] cd"));
    struct Case {
        int from, anchor, position;
        std::pair<int, int> expected;
    };
    const Case cases[] = {
        {3, 4, 4, {9, 9}},    // right arrow from before "[" lands after "]"
        {9, 8, 8, {3, 3}},    // left arrow from after "]" lands before "["
        {1, 5, 5, {9, 9}},    // a click inside, after the old caret
        {11, 6, 6, {3, 3}},   // a click inside, before the old caret
        {0, 1, 3, {1, 9}},    // a selection ending at "[" takes the placeholder
        {0, 1, 9, {1, 9}},    // one ending after "]" is not widened
        {0, 9, 11, {9, 11}},  // one starting after "]" keeps its start
        {0, 5, 7, {3, 9}},    // a part of a placeholder selects all of it
        {0, 1, 6, {1, 9}},
    };
    for (const Case& c : cases) {
        caret(c.from);
        caret(c.position, c.anchor);
        EXPECT_EQ(selected(), c.expected) << c.anchor << "-" << c.position;
    }
}

TEST_F(JoinFieldEditorTest, PositionsCountUserPerceivedCharacters) {
    add(0);
    type(QStringLiteral(" "));
    add(1);
    ASSERT_EQ(table(), (Table{{0, 6, 0}, {7, 6, 1}}));
    caret(0);
    type(QStringLiteral("\U0001F600"));  // two UTF-16 units, one character
    EXPECT_EQ(table(), (Table{{1, 6, 0}, {8, 6, 1}}));
    caret(text().indexOf(QStringLiteral("[City]")));
    type(QStringLiteral("e"));
    type(QStringLiteral("\u0301"));  // joins the e: still one character
    EXPECT_EQ(table(), (Table{{1, 6, 0}, {9, 6, 1}}));
    EXPECT_EQ(table(), DatabaseJoinField::locationTableFor(text(), editor.fields(), false));
    // A placeholder after them still goes away whole.
    caret(int(text().size()));
    QTest::keyClick(editor.joinField, Qt::Key_Backspace);
    EXPECT_EQ(text(), QStringLiteral("\U0001F600[Name] e\u0301"));
    EXPECT_EQ(table(), (Table{{1, 6, 0}}));
}

TEST_F(JoinFieldEditorTest, ControlCodesClearAllAndOK) {
    add(2);
    caret(0);
    editor.databaseJoinFieldsEditControllCodeViewController(nullptr, QStringLiteral("\t"),
                                                            QStringLiteral("\\1"), QStringLiteral("TAB"));
    EXPECT_EQ(text(), QStringLiteral("\\1[Town]"));
    EXPECT_EQ(table(), (Table{{2, 6, 2}}));

    editor.fillUpLinesContainNoData->click();  // off
    editor.OK->click();
    ASSERT_EQ(recorder.ok.size(), 1u);
    ASSERT_TRUE(recorder.ok[0].first);
    EXPECT_EQ(recorder.ok[0].first->str, QStringLiteral("\\1[Town]"));
    EXPECT_EQ(recorder.ok[0].first->locationTable, (Table{{2, 6, 2}}));
    EXPECT_FALSE(recorder.ok[0].first->removeEmptyLine);
    EXPECT_TRUE(recorder.ok[0].second);
    EXPECT_FALSE(editor.isVisible());

    DatabaseJoinFieldsEditViewController other;
    other.delegate = &recorder;
    other.representedObject = &doc;
    other.editJoinField = DatabaseJoinField{QStringLiteral("[Name]"), {{0, 6, 0}}, false};
    other.show();
    EXPECT_EQ(other.fillUpLinesContainNoData->checkState(), Qt::Unchecked);
    other.ClearAll();
    EXPECT_EQ(other.joinField->toPlainText(), QString());
    EXPECT_TRUE(other.editJoinField->locationTable.isEmpty());
    EXPECT_FALSE(other.OK->isEnabled());
    other.cancelButton->click();
    EXPECT_EQ(recorder.cancels, 1);
}

TEST_F(JoinFieldEditorTest, Screenshot) {
    type(QStringLiteral("Dear "));
    add(0);
    type(QStringLiteral("\nfrom "));
    add(1);
    doc_test::screenshot(editor, QStringLiteral("database-joined-field-editor"));
}

}  // namespace
