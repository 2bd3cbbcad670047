#pragma once
// What the Table menu and the table panel may do with a table's selected cells.
#include "Object/NCWTable.h"

class NCWObject;

namespace table_menu {
bool canAddRow(NCWTable& table);
bool canAddColumn(NCWTable& table);
bool canDeleteRow(NCWTable& table);
bool canDeleteColumn(NCWTable& table);
bool canMergeSelectedCell(NCWTable& table);
bool canUnmergeSelectedCell(const NCWTable& table);
bool canEqualHeightOfSelectedCell(NCWTable& table);
bool canEqualWidthOfSelectedCell(NCWTable& table);
bool canChangeHeightOfSelectedCell(const NCWTable& table);
bool canChangeWidthOfSelectedCell(const NCWTable& table);
// Whether the object may go into a cell: tables, calendars, shapes and frames may not.
bool canImport(const NCWObject& object);
}  // namespace table_menu
