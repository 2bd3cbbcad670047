/*
 * Turns cell queries, grid edits and selection into calls on the engine's table, keeping a local
 * record of its properties. Property setters go through writeProperty and range edits through
 * rangeOperation; both send the change, empty the selection if the grid changed and then re-read
 * the record. Walks over the grid are bounded by that record, so it has to be refreshed after the
 * counts change. Cell lookups give null or an empty list once the object manager is gone.
 */
#include "NCWTable.h"

#include "NCWCanvas.h"
#include "NCWObjectManager.h"
#include "RefusalMessage.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int64_t kMaxCount = 100;

bool CountInRange(int64_t n) {
    return n >= 1 && n <= kMaxCount;
}

// The last position of a run of n from first, without overflowing.
int64_t LastOf(int64_t first, int64_t n) {
    // An empty run ends just before it starts, so a loop from first to last does nothing: first 3
    // with n 0 gives 2.
    if (n <= 0) return first - 1;
    // Compares by subtracting from the maximum, because first + (n - 1) could itself overflow. A
    // run that is too long is cut at the maximum, and forEachPosition then clips it to the grid.
    if (first > std::numeric_limits<int64_t>::max() - (n - 1)) return std::numeric_limits<int64_t>::max();
    return first + (n - 1);
}

// Columns become x and rows become y, so the arguments swap places: row 2, column 3, width 4,
// height 1 gives DRect(3, 2, 4, 1).
DRect RangeRect(int64_t row, int64_t column, int64_t width, int64_t height) {
    return DRect(double(column), double(row), double(width), double(height));
}

}  // namespace

NCWTable::NCWTable(std::shared_ptr<ITableObjIOS> iObj, std::shared_ptr<INgxIOS> iNgx,
                   std::weak_ptr<NCWObjectManager> manager)
    : NCWObject(iObj, std::move(iNgx)), iTableObj_(std::move(iObj)), manager_(std::move(manager)) {
    // Reads through the member, because iObj was moved into it above.
    if (iTableObj_) iTableObj_->getProperty(tableProperty_);
}

void NCWTable::updateProperties() {
    NCWObject::updateProperties();
    if (iTableObj_) iTableObj_->getProperty(tableProperty_);
}

// Each call makes a new view, so two views of one cell differ as pointers and have to be compared
// by address or rectangle. The view gets a weak reference to this table, which is empty unless a
// shared_ptr owns the table.
std::shared_ptr<NCWTableCell> NCWTable::wrap(std::shared_ptr<ITableCellIOS> cell) {
    if (!cell) return nullptr;
    return std::make_shared<NCWTableCell>(std::move(cell), iNgx_, weak_from_this(), manager_);
}

template <class Visit>
void NCWTable::forEachPosition(const NCWCellRange& range, Visit visit) const {
    // Positions off the grid hold no cell, so the walk never leaves it.
    const int64_t firstRow = std::max<int64_t>(range.row, 1);
    // The end is counted from the unclipped start, so positions before the grid use up part of the
    // range: row -1 with height 3 covers -1, 0 and 1, and only row 1 is visited.
    const int64_t lastRow = std::min(LastOf(range.row, range.height), tableProperty_.height);
    const int64_t firstColumn = std::max<int64_t>(range.column, 1);
    const int64_t lastColumn = std::min(LastOf(range.column, range.widht), tableProperty_.width);
    for (int64_t r = firstRow; r <= lastRow; ++r)
        for (int64_t c = firstColumn; c <= lastColumn; ++c) visit(r, c);
}

NCWTableSize NCWTable::tableSize() const {
    if (!iTableObj_) return {};
    const DSize s = iTableObj_->getSize();
    // The engine's size holds rows as height and columns as width. It is asked directly here,
    // while rowNumber and columnNumber answer from the record.
    return {static_cast<int64_t>(s.height), static_cast<int64_t>(s.width)};
}

std::vector<std::shared_ptr<NCWObject>> NCWTable::selectedCellObjects() const {
    std::vector<std::shared_ptr<NCWObject>> out;
    for (const auto& cell : selectedCells)
        if (auto object = cell ? cell->object() : nullptr) out.push_back(std::move(object));
    return out;
}

NCWTable::CellList NCWTable::allCells() {
    CellList out;
    if (!iTableObj_ || manager_.expired()) return out;
    forEachPosition({1, 1, tableProperty_.width, tableProperty_.height}, [&](int64_t r, int64_t c) {
        if (auto cell = wrap(iTableObj_->getCellAt(r, c, true))) out.push_back(std::move(cell));
    });
    return out;
}

void NCWTable::writeProperty(const TablePropertyIOS& property) {
    if (!iTableObj_) return;
    // Compared before the write and the refresh, since updateProperties replaces the old counts.
    // Writing the same counts again, or changing only a flag, keeps the selection.
    const bool grid = property.width != tableProperty_.width || property.height != tableProperty_.height;
    iTableObj_->setProperty(property);
    if (grid) selectedCells.clear();
    updateProperties();
}

void NCWTable::setRowNumber(int64_t rows) {
    if (!CountInRange(rows)) {
        ReportRefusal("rowNumber did NOT update because of invalid value");
        return;
    }
    // Edits a copy: changing tableProperty_ in place would make writeProperty see equal counts and
    // keep a selection of cells that may be gone.
    TablePropertyIOS p = tableProperty_;
    p.height = rows;
    writeProperty(p);
}

void NCWTable::setColumnNumber(int64_t columns) {
    if (!CountInRange(columns)) {
        ReportRefusal("columnNumber did NOT update because of invalid value");
        return;
    }
    TablePropertyIOS p = tableProperty_;
    p.width = columns;
    writeProperty(p);
}

void NCWTable::setAutoSize(bool on) {
    TablePropertyIOS p = tableProperty_;
    p.autoSize = on;
    writeProperty(p);
}

void NCWTable::setKeepSize(bool on) {
    TablePropertyIOS p = tableProperty_;
    p.keepSize = on;
    writeProperty(p);
}

std::shared_ptr<NCWTableCell> NCWTable::cell(int64_t handle) {
    if (!iTableObj_ || manager_.expired()) return nullptr;
    return wrap(iTableObj_->getCell(handle));
}

std::shared_ptr<NCWTableCell> NCWTable::cell(const DPoint& point, NCWCanvas& canvas) {
    if (!iTableObj_ || manager_.expired()) return nullptr;
    return wrap(
        iTableObj_->getCellAt(canvas.dPToLPPoint(point), NCWCellSide(NCWCellSide::Outside).rawValue()));
}

std::shared_ptr<NCWTableCell> NCWTable::cell(int64_t row, int64_t column, bool combinedCell) {
    if (!iTableObj_ || manager_.expired()) return nullptr;
    return wrap(iTableObj_->getCellAt(row, column, combinedCell));
}

std::shared_ptr<NCWObject> NCWTable::object(const DPoint& point, NCWCanvas& canvas) {
    // The lock keeps the manager alive until the object has been created from it; a mere expiry
    // test would not.
    std::shared_ptr<NCWObjectManager> manager = manager_.lock();
    if (!iTableObj_ || !manager) return nullptr;
    std::shared_ptr<INxObjIOS> held =
        iTableObj_->getObjAt(canvas.dPToLPPoint(point), NCWCellSide(NCWCellSide::Outside).rawValue());
    return held ? manager->createObject(held) : nullptr;
}

bool NCWTable::importObject(const NCWObject& object, const NCWTableCell& cell) {
    std::shared_ptr<NCWObjectManager> manager = manager_.lock();
    // The conditional yields a temporary list, which the const reference keeps alive to the end of
    // the method.
    const auto& list = manager ? manager->objectList() : NCWObjectManager::ObjectList{};
    // An object another page, group or cell holds is no more imported than
    // one of this label's own.
    const bool held = object.iNxObj() && !object.iNxObj()->ownsUnplaced();
    // A missing manager, an object held elsewhere and one already in the label's list are reported
    // as refusals; a missing engine object or cell below returns false without a report.
    if (!manager || held ||
        std::any_of(list.begin(), list.end(), [&](const auto& e) { return e && *e == object; })) {
        ReportRefusal("Object is not imported");
        return false;
    }
    if (!iTableObj_ || !object.iNxObj() || !cell.iCell()) return false;
    return iTableObj_->importObject(*object.iNxObj(), *cell.iCell());
}

bool NCWTable::removeCellObject(const NCWObject& object) {
    return iTableObj_ && object.iNxObj() && iTableObj_->removeCellObject(*object.iNxObj());
}

NCWHandleType NCWTable::handleType(int64_t handle) {
    // Without an engine table the number 0 is used, which reads as NoWhere.
    return NCWHandleType::fromEngine(iTableObj_ ? iTableObj_->getHandleType(handle) : 0);
}

NCWCellAddress NCWTable::handleToAddress(int64_t handle) {
    if (!iTableObj_) return {};
    // The engine's address has the column in x and the row in y, so (3, 2) means row 2, column 3.
    // addressToHandle packs it the same way.
    const DPoint a = iTableObj_->handleToAddress(handle);
    return {static_cast<int64_t>(a.y), static_cast<int64_t>(a.x)};
}

int64_t NCWTable::addressToHandle(int64_t row, int64_t column) {
    return iTableObj_ ? iTableObj_->addressToHandle(DPoint{double(column), double(row)}) : 0;
}

void NCWTable::updateSize() {
    if (!iTableObj_) return;
    iTableObj_->updateSize();
    updateProperties();
}

bool NCWTable::updateCellObjectSize(NCWUcpMode mode) {
    if (!iTableObj_) return false;
    const bool fitted = iTableObj_->updateCellObjectSize(mode.rawValue());
    // Refreshes whatever the result, which is kept from before the refresh.
    updateProperties();
    return fitted;
}

void NCWTable::clearLink() {
    if (iTableObj_) iTableObj_->clearLink();
}

template <class Send>
void NCWTable::rangeOperation(int64_t row, int64_t column, int64_t width, int64_t height, Edit edit,
                              Send send) {
    // Tested before the engine object, so a bad start is reported even without one. Only the start
    // is checked; width and height go to the engine as given.
    if (row < 1 || column < 1) {
        ReportRefusal("Table index start at (1, 1)");
        return;
    }
    if (!iTableObj_) return;
    send(*iTableObj_, RangeRect(row, column, width, height));
    // Emptied once the engine has made the edit, as the selected views may refer to cells that no
    // longer exist. Layout edits keep the cells and so the selection.
    if (edit == Edit::Grid) selectedCells.clear();
    updateProperties();
}

void NCWTable::insertRow(int64_t handle, int64_t row, int64_t column, int64_t width, int64_t height) {
    rangeOperation(row, column, width, height, Edit::Grid,
                   [&](ITableObjIOS& t, const DRect& r) { t.insertRow(handle, r); });
}

void NCWTable::insertColumn(int64_t handle, int64_t row, int64_t column, int64_t width, int64_t height) {
    rangeOperation(row, column, width, height, Edit::Grid,
                   [&](ITableObjIOS& t, const DRect& r) { t.insertColumn(handle, r); });
}

void NCWTable::deleteRow(int64_t row, int64_t column, int64_t width, int64_t height) {
    rangeOperation(row, column, width, height, Edit::Grid,
                   [](ITableObjIOS& t, const DRect& r) { t.deleteRow(r); });
}

void NCWTable::deleteColumn(int64_t row, int64_t column, int64_t width, int64_t height) {
    rangeOperation(row, column, width, height, Edit::Grid,
                   [](ITableObjIOS& t, const DRect& r) { t.deleteColumn(r); });
}

void NCWTable::equalizateRow(int64_t row, int64_t column, int64_t width, int64_t height) {
    rangeOperation(row, column, width, height, Edit::Layout,
                   [](ITableObjIOS& t, const DRect& r) { t.equalizateRow(r); });
}

void NCWTable::equalizateColumn(int64_t row, int64_t column, int64_t width, int64_t height) {
    rangeOperation(row, column, width, height, Edit::Layout,
                   [](ITableObjIOS& t, const DRect& r) { t.equalizateColumn(r); });
}

void NCWTable::combineOn(int64_t row, int64_t column, int64_t width, int64_t height) {
    rangeOperation(row, column, width, height, Edit::Grid,
                   [](ITableObjIOS& t, const DRect& r) { t.combineOn(r); });
}

void NCWTable::combineOff(int64_t row, int64_t column, int64_t width, int64_t height) {
    rangeOperation(row, column, width, height, Edit::Grid,
                   [](ITableObjIOS& t, const DRect& r) { t.combineOff(r); });
}

void NCWTable::setCellWidth(int64_t row, int64_t column, int64_t width, int64_t height, int64_t size) {
    rangeOperation(row, column, width, height, Edit::Layout,
                   [&](ITableObjIOS& t, const DRect& r) { t.setCellWidth(r, size); });
}

void NCWTable::setCellHeight(int64_t row, int64_t column, int64_t width, int64_t height, int64_t size) {
    rangeOperation(row, column, width, height, Edit::Layout,
                   [&](ITableObjIOS& t, const DRect& r) { t.setCellHeight(r, size); });
}

// Finds the smallest range enclosing the selected cells; right and bottom are one past the last
// position. In a 4 by 4 table, a plain cell at (2, 2) and one at (3, 2) spanning two columns give
// right 4 and bottom 4, so row 2, column 2, width 2, height 2. With nothing selected the minima
// stay at the table's counts and the extents are not positive, which is why
// selectedCellRangeIsRect tests for an empty selection first.
NCWCellRange NCWTable::calSelectedCellRange() const {
    int64_t minColumn = tableProperty_.width, minRow = tableProperty_.height, right = 0, bottom = 0;
    for (const auto& cell : selectedCells) {
        if (!cell) continue;
        const NCWCellAddress a = cell->address();
        const NCWCellExtent s = cell->span();
        minColumn = std::min(minColumn, a.column);
        minRow = std::min(minRow, a.row);
        right = std::max(right, a.column + s.width);
        bottom = std::max(bottom, a.row + s.height);
    }
    return {minRow, minColumn, right - minColumn, bottom - minRow};
}

void NCWTable::selectCells(const NCWCellRange& range) {
    CellList kept;
    if (iTableObj_ && !manager_.expired())
        forEachPosition(range, [&](int64_t r, int64_t c) {
            auto cell = wrap(iTableObj_->getCellAt(r, c, true));
            // A position covered by a merged cell answers with that cell, so comparing addresses
            // keeps it once. A cell merged over (1, 1) and (1, 2) is kept at the first and dropped
            // at the second; if the range starts at column 2, it is left out.
            if (cell && cell->address() == NCWCellAddress{r, c}) kept.push_back(std::move(cell));
        });
    // Replaces the old selection even when nothing was found or the table or manager is missing.
    selectedCells = std::move(kept);
}

bool NCWTable::selectedCellRangeIsRect() {
    if (selectedCells.empty()) return false;
    const NCWCellRange range = calSelectedCellRange();
    if (range.height == 0) return true;
    if (!iTableObj_ || manager_.expired()) return true;
    // Cells are matched by rectangle, because the walk below gets new views whose pointers would
    // not match the selected ones. A merged cell matches at every position it covers.
    std::vector<DRect> chosen;
    for (const auto& cell : selectedCells)
        if (cell) chosen.push_back(cell->size());
    bool rect = true;
    // Each cell in the enclosing range must be among the chosen ones. Selecting (1, 1), (1, 2) and
    // (2, 1) encloses two rows and two columns, and the plain cell at (2, 2) is not chosen, so the
    // answer is false.
    forEachPosition(range, [&](int64_t r, int64_t c) {
        // The walk cannot be stopped early, so the remaining positions are passed over without
        // asking the engine.
        if (!rect) return;
        auto cell = wrap(iTableObj_->getCellAt(r, c, true));
        if (cell && std::find(chosen.begin(), chosen.end(), cell->size()) == chosen.end()) rect = false;
    });
    return rect;
}

bool NCWTable::selectedCellsContainsMergedCell() const {
    return std::any_of(selectedCells.begin(), selectedCells.end(), [](const auto& cell) {
        if (!cell) return false;
        const NCWCellExtent s = cell->span();
        return s.width > 1 || s.height > 1;
    });
}

void NCWTable::resetColor() {
    NCWObject::resetColor();
    // A merged cell is listed for each position it covers, so its object is reset that many times.
    for (const auto& cell : allCells())
        if (auto object = cell->object()) object->resetColor();
}
