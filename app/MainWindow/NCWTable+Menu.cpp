#include "MainWindow/NCWTable+Menu.h"

#include "Object/NCWCalendar.h"
#include "Object/NCWFrame.h"
#include "Object/NCWPoly.h"
#include "Object/NCWRect.h"

namespace table_menu {

bool canAddRow(NCWTable& t) { return !t.selectedCells.empty() && t.selectedCellRangeIsRect(); }
bool canAddColumn(NCWTable& t) { return canAddRow(t); }
bool canDeleteRow(NCWTable& t) {
    return !t.selectedCells.empty() && t.calSelectedCellRange().height < t.rowNumber();
}
bool canDeleteColumn(NCWTable& t) {
    return !t.selectedCells.empty() && t.calSelectedCellRange().widht < t.columnNumber();
}
bool canMergeSelectedCell(NCWTable& t) { return t.selectedCells.size() > 1 && t.selectedCellRangeIsRect(); }
bool canUnmergeSelectedCell(const NCWTable& t) { return t.selectedCellsContainsMergedCell(); }
bool canEqualHeightOfSelectedCell(NCWTable& t) {
    return t.selectedCellRangeIsRect() && t.calSelectedCellRange().height > 1;
}
bool canEqualWidthOfSelectedCell(NCWTable& t) {
    return t.selectedCellRangeIsRect() && t.calSelectedCellRange().widht > 1;
}
bool canChangeHeightOfSelectedCell(const NCWTable& t) { return !t.selectedCells.empty(); }
bool canChangeWidthOfSelectedCell(const NCWTable& t) { return !t.selectedCells.empty(); }

bool canImport(const NCWObject& o) {
    return !dynamic_cast<const NCWTable*>(&o) && !dynamic_cast<const NCWCalendar*>(&o) &&
           !dynamic_cast<const NCWPoly*>(&o) && !dynamic_cast<const NCWRect*>(&o) &&
           !dynamic_cast<const NCWFrame*>(&o);
}

}  // namespace table_menu
