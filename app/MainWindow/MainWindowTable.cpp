// The Table menu: rows and columns in and out, merge and split, equal sizes,
// each over the smallest block that holds the selected cells.
#include "MainWindow/MainWindowController.h"
#include "Object/NCWTable.h"
#include "Object/NCWTableCell.h"

namespace {

// Add Row / Add Column: false when the block's corner cell is not there.
bool insertAt(NCWTable& table, bool rows) {
    // The range is read before the insert, and both the insert and the new selection are worked
    // out from this copy.
    const NCWCellRange b = table.calSelectedCellRange();
    const auto corner = table.cell(b.row, b.column, true);
    // Leaves before anything is inserted, since the insert needs the handle of a real cell and 0
    // counts as none.
    if (!corner || corner->handle() == 0) return false;
    if (rows) {
        table.insertRow(corner->handle(), b.row, b.column, b.widht, b.height);
        // Selects full rows, counting columns from 1. With a block at row 2, column 3, one wide
        // and two high, in a table of four columns, this is {2, 1, 4, 2}: rows 2 and 3 from edge
        // to edge.
        table.selectCells({b.row, 1, table.columnNumber(), b.height});
    } else {
        table.insertColumn(corner->handle(), b.row, b.column, b.widht, b.height);
        // The same turned round: the block's columns, from row 1 down through the last row.
        table.selectCells({1, b.column, b.widht, table.rowNumber()});
    }
    return true;
}

}  // namespace

void MainWindowController::addRowToTableObject(QObject*) {
    tableObjectEdit([](NCWTable& t) { return insertAt(t, true); });
}

void MainWindowController::addColumnToTableObject(QObject*) {
    tableObjectEdit([](NCWTable& t) { return insertAt(t, false); });
}

void MainWindowController::deleteRowFromTableObject(QObject*) {
    tableObjectEdit([](NCWTable& t) {
        const NCWCellRange b = t.calSelectedCellRange();
        t.deleteRow(b.row, b.column, b.widht, b.height);
        // Emptied so that the selection does not go on naming cells of the deleted rows.
        t.selectedCells.clear();
        return true;
    });
}

void MainWindowController::deleteColumnFromTableObject(QObject*) {
    tableObjectEdit([](NCWTable& t) {
        const NCWCellRange b = t.calSelectedCellRange();
        t.deleteColumn(b.row, b.column, b.widht, b.height);
        t.selectedCells.clear();
        return true;
    });
}

void MainWindowController::mergeSelectedTableCell(QObject*) {
    tableObjectEdit([](NCWTable& t) {
        const NCWCellRange b = t.calSelectedCellRange();
        t.combineOn(b.row, b.column, b.widht, b.height);
        // The block is selected again by its old range, so the selection covers the same area
        // after the merge.
        t.selectCells(b);
        return true;
    });
}

void MainWindowController::unmergeSelectedTableCell(QObject*) {
    tableObjectEdit([](NCWTable& t) {
        const NCWCellRange b = t.calSelectedCellRange();
        t.combineOff(b.row, b.column, b.widht, b.height);
        // Selecting the range again takes in the separate cells the split leaves in that area.
        t.selectCells(b);
        return true;
    });
}

void MainWindowController::equalHeightOfSelectedTableCell(QObject*) {
    tableObjectEdit([](NCWTable& t) {
        const NCWCellRange b = t.calSelectedCellRange();
        // Sizes change but no cell comes or goes, so the selection stays as it is.
        t.equalizateRow(b.row, b.column, b.widht, b.height);
        return true;
    });
}

void MainWindowController::equalWidthOfSelectedTableCell(QObject*) {
    tableObjectEdit([](NCWTable& t) {
        const NCWCellRange b = t.calSelectedCellRange();
        t.equalizateColumn(b.row, b.column, b.widht, b.height);
        return true;
    });
}
