// The Table menu over a real table: what each command leaves selected, and the
// checks that offer them.
#include "AppPreferences.h"
#include "Document/DocumentController.h"
#include "MainWindow/MainWindowController.h"
#include "MainWindow/NCWTable+Menu.h"
#include "NCWNgx.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWImage.h"
#include "Object/NCWTable.h"
#include "Object/NCWTableCell.h"

#include <QTemporaryDir>

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Runs the window's table commands on a selected 3x3 table and checks its size, the cells left
// selected and the undo steps. The fixture makes and selects the table, selectCells puts the cells
// a command will work on straight into it, and each test then calls the window or a table_menu
// check. Rows and columns count from 1. Adding a row needs the table to be the only selected
// object, as the last test shows by selecting a barcode beside it.
class TableCommands : public DocumentWindowTest {
protected:
    void SetUp() override {
        DocumentWindowTest::SetUp();
        table = document->createTableObject(3, 3);
        document->setSelectedObjects({table});
    }
    void selectCells(std::initializer_list<std::pair<int, int>> cells) {
        table->selectedCells.clear();
        for (auto [r, c] : cells) table->selectedCells.push_back(table->cell(r, c));
    }

    std::shared_ptr<NCWTable> table;
};

}  // namespace

TEST_F(TableCommands, ChecksFollowTheSelectedBlock) {
    using namespace table_menu;
    struct Case {
        const char* what;
        std::initializer_list<std::pair<int, int>> cells;
        bool addRow, merge, equalHeight, equalWidth, deleteRow, deleteColumn;
    };
    // The L shape lacks (1, 2) of its 2x2 block, so adding and merging are refused while deleting
    // is still offered. The whole column touches all three rows, so deleting its rows is refused,
    // and being one column wide it has no widths to make equal.
    const Case cases[] = {
        {"one cell", {{1, 1}}, true, false, false, false, true, true},
        {"L shape", {{1, 1}, {2, 1}, {2, 2}}, false, false, false, false, true, true},
        {"whole column", {{1, 2}, {2, 2}, {3, 2}}, true, true, true, false, false, true},
        {"2x2", {{1, 1}, {1, 2}, {2, 1}, {2, 2}}, true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        selectCells(c.cells);
        EXPECT_EQ(canAddRow(*table), c.addRow) << c.what;
        EXPECT_EQ(canAddColumn(*table), c.addRow) << c.what;
        EXPECT_EQ(canMergeSelectedCell(*table), c.merge) << c.what;
        EXPECT_EQ(canEqualHeightOfSelectedCell(*table), c.equalHeight) << c.what;
        EXPECT_EQ(canEqualWidthOfSelectedCell(*table), c.equalWidth) << c.what;
        EXPECT_EQ(canDeleteRow(*table), c.deleteRow) << c.what;
        EXPECT_EQ(canDeleteColumn(*table), c.deleteColumn) << c.what;
    }
    EXPECT_FALSE(canImport(*table));
    EXPECT_TRUE(canImport(*document->createBarcodeObject()));
}

TEST_F(TableCommands, AddRowSelectsWholeRowsAndDeleteClearsTheSelection) {
    selectCells({{2, 1}, {3, 1}});
    const int before = steps();
    window->addRowToTableObject(nullptr);
    EXPECT_EQ(table->rowNumber(), 5);
    // The range reads first row, first column, number of columns, number of rows. Two rows were
    // selected, so two are added, 3 + 2 = 5, and rows 2 and 3 end up selected across 3 columns.
    EXPECT_EQ(table->calSelectedCellRange(), (NCWCellRange{2, 1, 3, 2}));
    EXPECT_EQ(steps(), before + 1);

    selectCells({{1, 2}});
    window->addColumnToTableObject(nullptr);
    EXPECT_EQ(table->columnNumber(), 4);
    EXPECT_EQ(table->calSelectedCellRange(), (NCWCellRange{1, 2, 1, 5}));

    selectCells({{1, 1}});
    window->deleteRowFromTableObject(nullptr);
    EXPECT_EQ(table->rowNumber(), 4);
    EXPECT_TRUE(table->selectedCells.empty());
}

TEST_F(TableCommands, MergeAndSplitKeepTheBlock) {
    selectCells({{1, 1}, {1, 2}, {2, 1}, {2, 2}});
    window->mergeSelectedTableCell(nullptr);
    EXPECT_TRUE(table->selectedCellsContainsMergedCell());
    EXPECT_EQ(table->calSelectedCellRange(), (NCWCellRange{1, 1, 2, 2}));
    window->unmergeSelectedTableCell(nullptr);
    EXPECT_FALSE(table->selectedCellsContainsMergedCell());
    EXPECT_EQ(table->calSelectedCellRange(), (NCWCellRange{1, 1, 2, 2}));
    // The count makes sure the split left all four single cells selected, not just a range of the
    // right extent.
    EXPECT_EQ(table->selectedCells.size(), 4u);
}

TEST_F(TableCommands, NothingHappensUnlessOneTableIsSelected) {
    document->setSelectedObjects({table, document->createBarcodeObject()});
    selectCells({{1, 1}});
    // Read after the barcode is made, so that only a step recorded by the command itself would
    // show.
    const int before = steps();
    window->addRowToTableObject(nullptr);
    EXPECT_EQ(table->rowNumber(), 3);
    EXPECT_EQ(steps(), before);
}
