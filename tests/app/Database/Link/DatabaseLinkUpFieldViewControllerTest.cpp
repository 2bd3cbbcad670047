#include "Database/Link/DatabaseLinkUpFieldViewController.h"
#include "LinkTestSupport.h"
#include "Object/NCWGroup.h"
#include "Object/NCWTable.h"
#include "Object/NCWTableCell.h"
#include "Object/NCWText.h"

#include <QComboBox>

#include <array>

namespace {

using doc_test::xpath;

class LinkUpTest : public link_test::LinkTest {
protected:
    void SetUp() override {
        link_test::LinkTest::SetUp();
        const QString csv = writeFile(path(QStringLiteral("people.csv")),
                                      "Name,City,\"Two\nLines\"\nAnn,Oslo,x\nBo,Rome,y\n");
        ASSERT_TRUE(doc.createDatabase(csv, true));
        doc.setDatabaseField({});
        build(doc, {"first", "second", "c11", "c12"});
        first = std::dynamic_pointer_cast<NCWText>(doc.allObjects(false).back());
        doc.clearUndoPoint();
    }
    // Two texts, a group of two, a table with texts in (1,1), (1,2) and an
    // empty one in (2,1).
    void build(NGXDocument& d, const std::array<const char*, 4>& texts) {
        text(d, texts[0]);
        text(d, texts[1]);
        auto g1 = text(d, "in group"), g2 = text(d, "in group too");
        d.createGroupObject({g1, g2});
        auto table = d.createTableObject(2, 2);
        const auto cells = table->allCells();
        cellText(d, cells[0], texts[2]);
        cellText(d, cells[1], texts[3]);
        cellText(d, cells[2], "");  // an empty cell text gets no row
    }
    static std::shared_ptr<NCWText> text(NGXDocument& d, const char* s) {
        auto t = d.createTextObject();
        t->setText(s);
        return t;
    }
    static std::shared_ptr<NCWText> cellText(NGXDocument& doc, const std::shared_ptr<NCWTableCell>& cell,
                                             const char* s) {
        return std::dynamic_pointer_cast<NCWText>(std::shared_ptr<NCWObject>(
            doc.createTextObject([&](const std::shared_ptr<NCWObject>& object, NCWNgx&) {
                auto t = std::dynamic_pointer_cast<NCWText>(object);
                t->setText(" ");
                cell->assignObject(*t);
                t->setText(s);
            })));
    }
    void open() {
        dialog.representedObject = &doc;
        dialog.show();
    }
    QString save(const QString& name) {
        const QString label = path(name);
        bool saved = false;
        doc.save(label, true, [&](bool ok) { saved = ok; });
        EXPECT_TRUE(saved);
        return doc_test::extractLabelXml({label}).value(0);
    }

    NGXDocument doc;
    std::shared_ptr<NCWText> first;  // the first text made
    DatabaseLinkUpFieldViewController dialog;
};

QStringList rowTexts(const DatabaseLinkUpFieldViewController& d) {
    QStringList out;
    for (const LinkUpInfo& row : d.linkUpTable) out << row.text;
    return out;
}

// The field of the n-th text object of the label file, in document order.
QString storedField(const QString& xml, int n) {
    return xpath(xml, QStringLiteral(
                          "string((//*[local-name()='text' and *[local-name()='data']])[%1]"
                          "/*[local-name()='objectStyle']/*[local-name()='expanded']/@dbMergeFieldStyleName)")
                          .arg(n));
}

QComboBox* fieldMenu(DatabaseLinkUpFieldViewController& d, int row) {
    return qobject_cast<QComboBox*>(d.tableView->indexWidget(d.tableView->model()->index(row, 1)));
}

TEST_F(LinkUpTest, RowsAreTopLevelTextsThenNonEmptyCellTexts) {
    open();
    // Top-level texts in the document's order (the group's members not
    // among them), then the cells' texts.
    QStringList topLevel;
    for (const auto& object : doc.allObjects(false))
        if (auto t = std::dynamic_pointer_cast<NCWText>(object))
            topLevel << QString::fromStdString(t->text());
    EXPECT_EQ(topLevel.size(), 2);
    EXPECT_EQ(rowTexts(dialog), (topLevel + QStringList{QStringLiteral("c11"), QStringLiteral("c12")}));
    EXPECT_EQ(dialog.tableView->rowCount(), 4);
    EXPECT_EQ(dialog.tableView->item(2, 0)->text(), QStringLiteral("c11"));
    // The menu: none first, then the fields; a line break shows as \n.
    QComboBox* menu = fieldMenu(dialog, 0);
    ASSERT_TRUE(menu);
    QStringList titles;
    for (int i = 0; i < menu->count(); ++i) titles << menu->itemText(i);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("(None)"), QStringLiteral("Name"), QStringLiteral("City"),
                                   QStringLiteral("Two\\nLines")}));
    EXPECT_EQ(menu->currentIndex(), 0);
    // Choosing the field with a line break stores its real name.
    menu->setCurrentIndex(3);
    emit menu->activated(3);
    EXPECT_EQ(dialog.linkUpTable[0].margeField, QStringLiteral("Two\nLines"));
    EXPECT_EQ(dialog.objectValue(0), 3);
}

TEST_F(LinkUpTest, OKLinksEveryRowAsOneUndoStepAndPrintsTheRecord) {
    doc.setDatabaseCurrentRecord(1);
    open();
    const auto texts = dialog.allTextObjects();
    ASSERT_EQ(texts.size(), 4u);
    const int firstRow = texts[0] == first ? 0 : 1;
    dialog.setObjectValue(firstRow, 1);      // Name
    dialog.setObjectValue(1 - firstRow, 2);  // City
    dialog.setObjectValue(2, 2);             // cell (1,1): City
    dialog.setObjectValue(3, 1);             // cell (1,2): Name
    const int steps = doc.undoManager().stack.count();
    dialog.doneButton->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(doc.undoManager().stack.count(), steps + 1);
    EXPECT_EQ(first->text(), "Bo");

    const QString xml = save(QStringLiteral("linked.ngx"));
    QStringList stored;
    for (int n = 1; n <= 6; ++n) stored << storedField(xml, n);
    // The two texts, the group's two members, then the cells.
    EXPECT_EQ(stored, (QStringList{QStringLiteral("Name"), QStringLiteral("City"), QString(), QString(),
                                   QStringLiteral("City"), QStringLiteral("Name")}));
    const auto linked = doc.ngx().getPrintingImage(0);
    ASSERT_TRUE(linked);

    // The same label with the record's values typed prints alike.
    NGXDocument typed;
    build(typed, {"first", "second", "c11", "c12"});
    DatabaseLinkUpFieldViewController probe;
    probe.representedObject = &typed;
    const auto typedTexts = probe.allTextObjects();
    ASSERT_EQ(typedTexts.size(), 4u);
    typedTexts[size_t(firstRow)]->setText("Bo");
    typedTexts[size_t(1 - firstRow)]->setText("Rome");
    typedTexts[2]->setText("Rome");
    typedTexts[3]->setText("Bo");
    typed.updateTableCellSizeIfNeeded();
    const auto plain = typed.ngx().getPrintingImage(0);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->width, linked->width);
    EXPECT_EQ(plain->height, linked->height);
    EXPECT_TRUE(plain->data == linked->data);

    // One undo takes every link and text back.
    doc.undoManager().undo();
    const auto restored = dialog.allTextObjects();
    ASSERT_EQ(restored.size(), 4u);
    QStringList back;
    for (const auto& t : restored) {
        EXPECT_EQ(t->mergeField(), "");
        back << QString::fromStdString(t->text());
    }
    back.sort();
    EXPECT_EQ(back, (QStringList{QStringLiteral("c11"), QStringLiteral("c12"), QStringLiteral("first"),
                                 QStringLiteral("second")}));
}

TEST_F(LinkUpTest, UnchangedRowsAddNoUndoStepAndCancelChangesNothing) {
    doc.ngx().sheet().databaseManager().link(*first, std::string("City"));
    doc.clearUndoPoint();
    open();
    const int row = dialog.allTextObjects()[0] == first ? 0 : 1;
    EXPECT_EQ(dialog.objectValue(row), 2);
    dialog.setObjectValue(row, 0);
    dialog.setObjectValue(1 - row, 1);
    dialog.cancelButton->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(first->mergeField(), "City");
    EXPECT_EQ(dialog.allTextObjects()[size_t(1 - row)]->mergeField(), "");
    EXPECT_EQ(doc.undoManager().stack.count(), 0);

    DatabaseLinkUpFieldViewController again;
    again.representedObject = &doc;
    again.show();
    again.doneButton->click();
    EXPECT_EQ(first->mergeField(), "City");
    EXPECT_EQ(doc.undoManager().stack.count(), 0);
}

TEST_F(LinkUpTest, AChangeInACellAloneIsAnUndoStep) {
    open();
    dialog.setObjectValue(3, 2);
    dialog.doneButton->click();
    EXPECT_EQ(doc.undoManager().stack.count(), 1);
    EXPECT_EQ(dialog.allTextObjects()[3]->mergeField(), "City");
}

TEST_F(LinkUpTest, NoDocumentShowsNothingAndOKOnlyCloses) {
    dialog.show();
    EXPECT_TRUE(dialog.linkUpTable.isEmpty());
    EXPECT_TRUE(dialog.fieldSelectMenuItems().isEmpty());
    dialog.doneButton->click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(LinkUpTest, Screenshot) {
    doc.ngx().sheet().databaseManager().link(*first, std::string("Name"));
    open();
    dialog.setObjectValue(2, 2);
    doc_test::screenshot(dialog, QStringLiteral("database-merge-field"));
}

}  // namespace
