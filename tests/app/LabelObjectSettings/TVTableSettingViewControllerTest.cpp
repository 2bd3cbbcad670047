/*
 * Drives the Table tab in a document window over a real 3 by 3 table: row and column counts, cell
 * sizes, grid buttons and the two size flags. Tests select cells through selectCells(), act as the
 * user would through type() or a control's signal, and then compare the table with what the panel
 * shows. settle() has to run between an action and its checks. The undo step count tells recorded
 * changes from input that changed nothing.
 */
#include "LayoutPanelsTestSupport.h"

#include "../Document/DocumentTestSupport.h"

#include "LabelObjectSettings/TVDrawingViewController.h"
#include "LabelObjectSettings/TVTableSettingViewController.h"
#include "Print/Stepper/TVStepper.h"

#include "CommonOperateWrapper.h"
#include "Object/NCWTableCell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class TablePanel : public PanelWindow {
protected:
    void SetUp() override {
        // The document and the window come from the base fixture, so it runs first.
        PanelWindow::SetUp();
        // Made inside an edit so that undo comes back to the table.
        document->edit([this](NGXDocument& d) {
            table = d.createTableObject(3, 3);
            return true;
        });
        ASSERT_TRUE(table);
        // The table is selected with no cell in it, which is the whole-table state that the first
        // test checks.
        select({table});
        panel = show<TVTableSettingViewController>(SidebarTabItem::table);
        ASSERT_TRUE(panel);
    }
    // Replaces the selected cells, given as row and column from 1. The cell list is set directly
    // on the table, so both notifications are sent by hand for the panel to notice.
    void selectCells(std::initializer_list<std::pair<int, int>> addresses) {
        table->selectedCells.clear();
        for (auto [row, column] : addresses) table->selectedCells.push_back(table->cell(row, column));
        document->notifyTableCellSelectionModification();
        document->notifyObjectsParameterModification();
        settle();
        // Selected cells may bring the cell tab to the front.
        show<TVTableSettingViewController>(SidebarTabItem::table);
    }
    // Typed as the user types: the field counts as edited.
    void type(QLineEdit* field, const QString& text) {
        field->setText(text);
        // Must follow setText, which clears the flag. Without it the field counts as untouched,
        // the case that ACellSizeLeftAsShownChangesNothing relies on.
        field->setModified(true);
        emit field->editingFinished();
        settle();
    }
    // Gives addresses in the order of the selection, so comparing two results also compares their
    // order.
    std::vector<std::pair<int64_t, int64_t>> selection() const {
        std::vector<std::pair<int64_t, int64_t>> out;
        for (const auto& c : table->selectedCells) out.emplace_back(c->address().row, c->address().column);
        return out;
    }
    std::vector<QPushButton*> gridButtons() const {
        return {panel->addRowButton,  panel->addColumnButton,   panel->deleteRowButton,  panel->deleteColumnButton,
                panel->mergeButton,   panel->unmergeButton,     panel->equalHeightButton, panel->equalWidthButton};
    }

    // Tests that undo take this pointer again from the document's selection before they go on
    // using it.
    std::shared_ptr<NCWTable> table;
    TVTableSettingViewController* panel = nullptr;
};

TEST_F(TablePanel, AWholeTableShowsItsCountsAndOnlyTheFlagsAreOn) {
    EXPECT_EQ(panel->rowTextFiled->text(), QStringLiteral("3"));
    EXPECT_EQ(panel->columnStepper->value(), 3);
    // With no cell selected there is no cell size to show, so the field is empty as well as
    // disabled.
    EXPECT_TRUE(panel->cellHeightTextFiled->text().isEmpty());
    EXPECT_FALSE(panel->cellHeightTextFiled->isEnabled());
    EXPECT_FALSE(panel->cellWidthStepper->isEnabled());
    for (QPushButton* b : gridButtons()) EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(panel->adjustSizeCheckButton->isEnabled());
    EXPECT_TRUE(panel->holdSizeCheckButton->isEnabled());
    // The check box means the opposite of the table's flag, so it is compared with the negation.
    EXPECT_EQ(panel->adjustSizeCheckButton->isChecked(), !table->autoSize());
    EXPECT_EQ(panel->drawingViewController->lineStylePopup->count(), 6) << "the table's styles include None";
    keepScreenshot(window->grab().toImage(), QStringLiteral("table-panel-whole-table"));
}

TEST_F(TablePanel, GridButtonsFollowTheTableMenuRules) {
    // Adding, merging and equal heights need the selected cells to fill a rectangle, which the L
    // does not. Merging and equal heights also need more than one cell. Deleting rows needs only
    // that a row is left over: the L covers rows 1 and 2 of 3, so it may, while three selected
    // rows may not.
    const struct {
        const char* what;
        std::initializer_list<std::pair<int, int>> cells;
        bool addRow, deleteRow, merge, equalHeight;
    } cases[] = {
        {"one cell", {{1, 1}}, true, true, false, false},
        {"two of three rows", {{1, 1}, {2, 1}}, true, true, true, true},
        {"all three rows", {{1, 1}, {2, 1}, {3, 1}}, true, false, true, true},
        {"an L", {{1, 1}, {2, 1}, {2, 2}}, false, true, false, false},
    };
    for (const auto& c : cases) {
        selectCells(c.cells);
        EXPECT_EQ(panel->addRowButton->isEnabled(), c.addRow) << c.what;
        EXPECT_EQ(panel->addColumnButton->isEnabled(), c.addRow) << c.what;
        EXPECT_EQ(panel->deleteRowButton->isEnabled(), c.deleteRow) << c.what;
        EXPECT_EQ(panel->mergeButton->isEnabled(), c.merge) << c.what;
        EXPECT_EQ(panel->equalHeightButton->isEnabled(), c.equalHeight) << c.what;
        // The flag belongs to the whole table and is off while cells are selected, the reverse of
        // the cell size controls.
        EXPECT_FALSE(panel->adjustSizeCheckButton->isEnabled()) << c.what;
        EXPECT_TRUE(panel->cellHeightStepper->isEnabled()) << c.what;
    }
}

TEST_F(TablePanel, CellHeightsTypedAndSteppedInMillimetres) {
    selectCells({{1, 1}, {1, 2}});
    type(panel->cellHeightTextFiled, QStringLiteral("12.7"));
    // The table counts 720 units to the inch: 12.7 / 25.4 * 720 = 360. The field then shows 12.7
    // rounded to 13.
    EXPECT_EQ(table->cell(1, 1)->cellSize().height, 360);
    EXPECT_EQ(panel->cellHeightTextFiled->text(), QStringLiteral("13mm"));
    EXPECT_EQ(panel->cellHeightStepper->value(), 13);
    const int before = steps();
    panel->cellHeightStepper->setValue(14);
    // Setting the value from code is not a click, so the stepper's action is emitted by hand.
    emit panel->cellHeightStepper->action(14);
    settle();
    // 14 / 25.4 * 720 = 396.85, cut to 396. This looks at the second selected cell, after the
    // first was checked above.
    EXPECT_EQ(table->cell(1, 2)->cellSize().height, 396);
    EXPECT_EQ(steps(), before + 1);
    // The engine holds a cell to its own largest height; beyond 3000 mm
    // the field asks no more than 3000 mm.
    type(panel->cellHeightTextFiled, QStringLiteral("3000"));
    const int64_t largest = table->cell(1, 1)->cellSize().height;
    // Brings the height down again, so that the next check shows that 5000 was applied as the
    // limit and not just ignored.
    type(panel->cellHeightTextFiled, QStringLiteral("2"));
    type(panel->cellHeightTextFiled, QStringLiteral("5000"));
    EXPECT_EQ(table->cell(1, 1)->cellSize().height, largest);
    type(panel->cellHeightTextFiled, QStringLiteral("-1"));
    EXPECT_LE(table->cell(1, 1)->cellSize().height, 396) << "asked for 0; the engine keeps its own least height";
    const int64_t least = table->cell(1, 1)->cellSize().height;
    const int unchanged = steps();
    type(panel->cellHeightTextFiled, QStringLiteral("no number"));
    // Text that holds no number leaves both the height and the undo history alone.
    EXPECT_EQ(steps(), unchanged);
    EXPECT_EQ(table->cell(1, 1)->cellSize().height, least);
}

// A cell size the user leaves without typing shows the size rounded to a
// whole millimetre: leaving the field changes no cell and records nothing.
TEST_F(TablePanel, ACellSizeLeftAsShownChangesNothing) {
    selectCells({{1, 1}});
    type(panel->cellHeightTextFiled, QStringLiteral("12.7"));
    type(panel->cellWidthTextFiled, QStringLiteral("12.7"));
    const auto size = table->cell(1, 1)->cellSize();
    // The mismatch this test needs: the cell has 360 units, but the 13mm on show would be 13 /
    // 25.4 * 720 = 368 units. Writing the shown text back would change the cell.
    ASSERT_EQ(size.height, 360);
    ASSERT_EQ(size.width, 360);
    ASSERT_EQ(panel->cellHeightTextFiled->text(), QStringLiteral("13mm"));
    const int before = steps();
    for (QLineEdit* f : {panel->cellHeightTextFiled, panel->cellWidthTextFiled}) {
        // Emitted without setModified, as when the user tabs through the field without typing.
        emit f->editingFinished();
        settle();
    }
    EXPECT_EQ(table->cell(1, 1)->cellSize().height, 360);
    EXPECT_EQ(table->cell(1, 1)->cellSize().width, 360);
    EXPECT_EQ(steps(), before);
}

// A merged cell's size is that of all its columns (rows): shown as their
// sum, and a typed one shared out among them, the units left over going to
// the first.
TEST_F(TablePanel, AMergedCellShowsAndTakesTheSizeOfAllItsColumns) {
    table->combineOn(1, 1, 2, 2);
    // Row 3 and column 3 lie outside the merged block, so their cells give the width of a single
    // column and the height of a single row.
    const int64_t third = table->cell(3, 3)->cellSize().width;
    selectCells({{1, 1}});
    ASSERT_EQ(table->selectedCells.front()->span(), (NCWCellExtent{2, 2}));
    const NCWCellExtent whole = table->selectedCells.front()->spanSize();
    EXPECT_EQ(whole.width, table->cell(3, 1)->cellSize().width + table->cell(3, 2)->cellSize().width);
    EXPECT_EQ(
        panel->cellWidthTextFiled->text(),
        CommonOperateWrapper::displayValue(CommonOperateWrapper::currentUnitValue(double(whole.width))));

    type(panel->cellWidthTextFiled, QStringLiteral("25.44"));  // 721 units
    // 25.44 / 25.4 * 720 = 721.1, cut to 721. Halved, that is 360 for each column with 1 left
    // over, which the first column takes.
    EXPECT_EQ(table->cell(3, 1)->cellSize().width, 361);
    EXPECT_EQ(table->cell(3, 2)->cellSize().width, 360);
    EXPECT_EQ(table->cell(3, 3)->cellSize().width, third)
        << "the column after the merged cell keeps its width";
    EXPECT_EQ(table->cell(1, 1)->spanSize().width, 721);
    EXPECT_EQ(panel->cellWidthTextFiled->text(), QStringLiteral("25mm"));

    type(panel->cellHeightTextFiled, QStringLiteral("25.4"));
    // 25.4 mm is 720 units and divides evenly between the two rows, so nothing is left over.
    EXPECT_EQ(table->cell(1, 3)->cellSize().height, 360);
    EXPECT_EQ(table->cell(2, 3)->cellSize().height, 360);
    EXPECT_EQ(table->cell(1, 1)->spanSize().height, 720);

    // With a plain cell beside it, each takes the size over its own columns.
    selectCells({{1, 1}, {1, 3}});
    EXPECT_TRUE(panel->cellWidthTextFiled->text().isEmpty()) << "the two widths differ";
    type(panel->cellWidthTextFiled, QStringLiteral("12.7"));
    // The merged cell gets 360 over its two columns together, while the plain cell gets 360 for
    // its one. The widths now agree, so the field has a value to show again.
    EXPECT_EQ(table->cell(1, 1)->spanSize().width, 360);
    EXPECT_EQ(table->cell(1, 3)->spanSize().width, 360);
    EXPECT_EQ(panel->cellWidthTextFiled->text(), QStringLiteral("13mm"));
}

TEST_F(TablePanel, RowCountsRecordOnlyRealChangesAndKeepTheSelectedCells) {
    selectCells({{2, 2}});
    int before = steps();
    // The number at the start of the text counts and the words after it are ignored.
    type(panel->rowTextFiled, QStringLiteral("4 rows"));
    EXPECT_EQ(table->rowNumber(), 4);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(selection(), (std::vector<std::pair<int64_t, int64_t>>{{2, 2}}));
    // The table already has 4 rows, so no step is added.
    type(panel->rowTextFiled, QStringLiteral("4"));
    EXPECT_EQ(steps(), before + 1);
    type(panel->rowTextFiled, QStringLiteral("x"));
    // Input without a number is replaced by the count the table has.
    EXPECT_EQ(panel->rowTextFiled->text(), QStringLiteral("4"));
    type(panel->rowTextFiled, QStringLiteral("1 0"));
    EXPECT_EQ(table->rowNumber(), 10) << "spaces go before the number is read";
    type(panel->rowTextFiled, QStringLiteral("500"));
    // 500 is cut to the most rows the panel allows, 100.
    EXPECT_EQ(table->rowNumber(), 100);
    before = steps();
    // The value is unchanged, so this differs from typing the same count, which records nothing.
    emit panel->columnStepper->action(panel->columnStepper->value());
    settle();
    EXPECT_EQ(steps(), before + 1) << "a stepper click always records";
}

TEST_F(TablePanel, AddRowFromThePanelEqualsTheTableMenu) {
    selectCells({{2, 1}});
    const int before = steps();
    panel->addRowButton->click();
    settle();
    ASSERT_EQ(table->rowNumber(), 4);
    ASSERT_EQ(steps(), before + 1);
    // Kept for later, because undo and the second run replace the selection.
    const auto fromPanel = selection();
    const QString panelFile = dir.filePath(QStringLiteral("panel.ngx"));
    ASSERT_TRUE(document->saveNGX(panelFile));
    document->undoManager().undo();
    settle();
    // After undo the table is taken from the document again; the old pointer need not be the table
    // now on the label.
    table = std::dynamic_pointer_cast<NCWTable>(document->selectedObjects().front());
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rowNumber(), 3);
    // The menu command has to start from the same cell as the button did, or the two results could
    // not be compared.
    selectCells({{2, 1}});
    window->addRowToTableObject(nullptr);
    settle();
    EXPECT_EQ(table->rowNumber(), 4);
    EXPECT_EQ(selection(), fromPanel);
    const QString menuFile = dir.filePath(QStringLiteral("menu.ngx"));
    ASSERT_TRUE(document->saveNGX(menuFile));
    const QStringList xml = doc_test::extractLabelXml({panelFile, menuFile});
    const QString rows = QStringLiteral("string(//*[local-name()='tableStyle']/@row)");
    // Equal files alone could both lack the new row, so the row count is checked in the saved file
    // as well.
    EXPECT_EQ(doc_test::xpath(xml[0], rows), QStringLiteral("4"));
    const auto c14n = [](const QString& f) { return doc_test::run(QStringLiteral("xmllint"), {QStringLiteral("--c14n"), f}); };
    // Canonical XML removes differences in writing, such as the order of attributes, so only
    // differences in content fail.
    EXPECT_EQ(c14n(xml[0]), c14n(xml[1]));
}

TEST_F(TablePanel, AdjustSizeShowsTheInverseOfAutoSize) {
    table->setAutoSize(false);
    document->notifyObjectsParameterModification();
    settle();
    EXPECT_TRUE(panel->adjustSizeCheckButton->isChecked());
    // The click clears the box, and a cleared box means that auto size is on.
    panel->adjustSizeCheckButton->click();
    settle();
    EXPECT_TRUE(table->autoSize());
    // Sets a known starting state without a click, so the click below turns the box on whatever
    // the table held before.
    panel->holdSizeCheckButton->setChecked(false);
    panel->holdSizeCheckButton->click();
    settle();
    EXPECT_TRUE(table->keepSize());
}

TEST_F(TablePanel, InchesChangeTheCellRangesAtOnce) {
    AppPreferences::Label::setLabelUnit(LabelDisplayUnit::inch);
    EXPECT_DOUBLE_EQ(panel->cellHeightStepper->increment(), 0.1);
    // 3000 mm / 25.4 = 118.11, shown to one decimal as 118.1. There is no settle() here, as the
    // ranges must change within the call.
    EXPECT_DOUBLE_EQ(panel->cellWidthStepper->maximum(), 118.1);
    // Checks the way back and also leaves the unit in millimetres.
    AppPreferences::Label::setLabelUnit(LabelDisplayUnit::millimeter);
    EXPECT_DOUBLE_EQ(panel->cellWidthStepper->maximum(), 3000);
}

TEST_F(TablePanel, ScreenshotWithSelectedCells) {
    selectCells({{1, 1}, {1, 2}, {2, 1}, {2, 2}});
    keepScreenshot(window->grab().toImage(), QStringLiteral("table-panel-selected-cells"));
    // Two rows by two columns fill a rectangle, so merging is offered.
    EXPECT_TRUE(panel->mergeButton->isEnabled());
}

}  // namespace
