/*
 * Puts an engine table behind calls that take grid positions, points or handles, and hands out its
 * cells as wrappers that can go stale. Wrappers of one table share an edit count, taken in
 * Initialize, and wrapCell gives it to each cell. A call that may rebuild the grid raises the
 * count before the engine runs, so older cells stop answering; tableEnded raises it when the
 * engine reports the table gone. A new object put into a cell passes to the engine only once the
 * engine accepts it.
 */
#include "ITableObjIOS.h"

#include "INxCanvasIOS.h"
#include "KindWrapper.h"
#include "table/ITableCell.h"
#include "table/ITableObj.h"
#include "table/TableObj.h"

#include <map>
#include <mutex>

using ngxcore::ITableObj;
using ngxcore::Low32;

namespace {

// The limit setProperty puts on width and on height, so a grid sized through it has at most 100 x
// 100 = 10000 positions.
constexpr int64_t kMaxCount = 100;

// One count per engine table, shared by all of its wrappers for as long as
// any of them lives, so a change through one wrapper lapses the cells made
// through another. Keyed by the table as a label object, the form in which
// the engine reports an object's end.
struct EditCounts {
    // Held for every lookup, sweep and erase of the map, which Initialize and the static
    // tableEnded both reach.
    std::mutex lock;
    // Weak, so the map keeps no count alive by itself; table wrappers and the cells they hand out
    // do.
    std::map<const ngxcore::INxObj*, std::weak_ptr<TableEditCount>> counts;
};

EditCounts& Counts() {
    // Never destroyed: tables may end after it at exit.
    static EditCounts* counts = new EditCounts;
    return *counts;
}

// Finds the table's live count or starts one at 0. Two wrappers initialized with the same table
// get the same count, as long as something still holds it.
std::shared_ptr<TableEditCount> EditCountOf(const ngxcore::INxObj* table) {
    EditCounts& all = Counts();
    std::lock_guard<std::mutex> hold(all.lock);
    // Sweeps out the counts nobody holds any more, so the map does not grow with each table ever
    // wrapped.
    for (auto it = all.counts.begin(); it != all.counts.end();)
        it = it->second.expired() ? all.counts.erase(it) : std::next(it);
    // Indexing adds an empty entry for a table not yet known; its lock() gives null, and the
    // branch below fills it.
    std::shared_ptr<TableEditCount> count = all.counts[table].lock();
    if (!count) {
        count = std::make_shared<TableEditCount>();
        all.counts[table] = count;
    }
    return count;
}

ITableObj::CellSide Side(int64_t side) {
    return static_cast<ITableObj::CellSide>(Low32(side));
}

// Turns row-first arguments into the engine's x, y order: row 2, column 5 becomes {5, 2}.
ngxcore::tagPOINT Address(int64_t row, int64_t column) {
    return {column, row};
}

DRect EngineRect(const ngxcore::CRect& r) {
    return bridge::CPPRectToCGRect(r);
}

// Whether the cell is one of the table's own, found again at its address.
bool IsCellOf(const ITableObj& table, ngxcore::ITableCell* cell) {
    // Compares pointers, not addresses: another table's cell at (0, 1) has a valid address here
    // too, but this table finds its own cell there. The false asks for the cell itself, not a
    // merged cell covering the position.
    return cell && table.GetCell(cell->GetAddress(), false) == cell;
}

}  // namespace

void ITableObjIOS::Initialize(ngxcore::INxObj* object) {
    INxObjIOS::Initialize(object);
    pTableObj = KindOf<ITableObj>(getObject());
    // Looked up by the same pointer that tableEnded receives; an object of another kind gets no
    // count.
    edits_ = pTableObj ? EditCountOf(getObject()) : nullptr;
}

// Uses the pointer only as a key and does not look into the object, so it works for one already
// destroyed and for objects that are no table.
void ITableObjIOS::tableEnded(const ngxcore::INxObj* object) {
    EditCounts& all = Counts();
    std::lock_guard<std::mutex> hold(all.lock);
    auto it = all.counts.find(object);
    if (it == all.counts.end()) return;
    // The cells may outlive the table and its wrappers; this step makes their stored count differ.
    if (std::shared_ptr<TableEditCount> count = it->second.lock()) ++count->edits;
    // Without the erase, a new table at the same address would share the count of the dead one.
    all.counts.erase(it);
}

std::shared_ptr<INxObjIOS> ITableObjIOS::clone() {
    return CloneAsKind<ITableObjIOS>(pTableObj);
}

void ITableObjIOS::noteStructuralChange() {
    // Shared by all wrappers of the table, so the cells they made lapse as well. The count is
    // raised even if the engine then changes nothing.
    if (edits_) ++edits_->edits;
}

std::shared_ptr<ITableCellIOS> ITableObjIOS::wrapCell(ngxcore::ITableCell* cell) const {
    if (!cell) return nullptr;
    auto wrapper = std::make_shared<ITableCellIOS>();
    // The cell takes the count as it is now, so wrap after an edit, not before it.
    wrapper->Initialize(cell, edits_);
    return wrapper;
}

void ITableObjIOS::getProperty(TablePropertyIOS& p) {
    // With no table the record comes back as zeros, which setProperty would refuse, since 0 is
    // below 1.
    ngxcore::_TableProperty r{};
    if (pTableObj) pTableObj->GetProperties(r);
    p.width = r.width;
    p.height = r.height;
    p.autoSize = r.autoSize;
    p.keepSize = r.keepSize;
}

void ITableObjIOS::setProperty(const TablePropertyIOS& p) {
    if (!pTableObj) return;
    // One count out of range drops the whole record, autoSize and keepSize included.
    if (p.width < 1 || p.width > kMaxCount || p.height < 1 || p.height > kMaxCount) return;
    ngxcore::_TableProperty r{};
    r.width = p.width;
    r.height = p.height;
    r.autoSize = p.autoSize;
    r.keepSize = p.keepSize;
    ngxcore::_TableProperty now{};
    pTableObj->GetProperties(now);
    // Only new counts make cells lapse: sending 3 x 4 to a 3 x 4 table with autoSize flipped
    // leaves the cells current.
    if (now.width != r.width || now.height != r.height) noteStructuralChange();
    pTableObj->SetProperties(r);
}

std::shared_ptr<ITableCellIOS> ITableObjIOS::getCellAt(const DPoint& point, int64_t side) {
    if (!pTableObj) return nullptr;
    return wrapCell(pTableObj->GetCellAt(CGPointToCPPPoint(point), Side(side)));
}

std::shared_ptr<INxObjIOS> ITableObjIOS::getObjAt(const DPoint& point, int64_t side) {
    if (!pTableObj) return nullptr;
    return objectWithCoreObject(pTableObj->GetObjAt(CGPointToCPPPoint(point), Side(side)));
}

int64_t ITableObjIOS::getHandleType(int64_t handle) {
    // Going through uint32_t keeps a type with its top bit set positive: 0x80000000 reads as
    // 2147483648, not as a negative number.
    return pTableObj ? int64_t{static_cast<uint32_t>(pTableObj->GetHandleType(Low32(handle)))} : 0;
}

DPoint ITableObjIOS::handleToAddress(int64_t handle) {
    if (!pTableObj) return {};
    return bridge::CPPPointToCGPoint(pTableObj->HandleToAddress(Low32(handle)));
}

int64_t ITableObjIOS::addressToHandle(const DPoint& address) {
    return pTableObj ? pTableObj->AdrToHandle(CGPointToCPPPoint(address)) : 0;
}

std::shared_ptr<ITableCellIOS> ITableObjIOS::getCell(int64_t handle) {
    return pTableObj ? wrapCell(pTableObj->GetCell(Low32(handle))) : nullptr;
}

std::shared_ptr<ITableCellIOS> ITableObjIOS::getCellAt(int64_t row, int64_t column, bool wholeCell) {
    return pTableObj ? wrapCell(pTableObj->GetCell(Address(row, column), wholeCell)) : nullptr;
}

std::shared_ptr<ITableCellIOS> ITableObjIOS::getCmbCellAt(int64_t row, int64_t column) {
    return pTableObj ? wrapCell(pTableObj->GetCmbCell(Address(row, column))) : nullptr;
}

std::shared_ptr<ITableCellIOS> ITableObjIOS::getCellHasObject(INxObjIOS& object) {
    if (!pTableObj || !object.getObject()) return nullptr;
    return wrapCell(pTableObj->GetCellHasObj(object.getObject()));
}

int64_t ITableObjIOS::getCellHandleHasObject(INxObjIOS& object) {
    if (!pTableObj || !object.getObject()) return 0;
    return pTableObj->GetCellHandleHasObj(object.getObject());
}

std::shared_ptr<INxObjIOS> ITableObjIOS::getObject(int64_t handle) {
    return pTableObj ? objectWithCoreObject(pTableObj->GetObject(Low32(handle))) : nullptr;
}

// The second argument has no effect; the rectangle asked for is the Inside one.
DRect ITableObjIOS::getCellRect(int64_t handle, int64_t) {
    if (!pTableObj) return {};
    return EngineRect(pTableObj->GetCellRect(Low32(handle), ITableObj::Inside, nullptr));
}

int64_t ITableObjIOS::getRangeCellCount(int64_t handle1, int64_t handle2) {
    return pTableObj ? pTableObj->GetRangeCellCount(Low32(handle1), Low32(handle2)) : 0;
}

DRect ITableObjIOS::getRangeCellRect(int64_t handle1, int64_t handle2) {
    if (!pTableObj) return {};
    return EngineRect(pTableObj->GetRangeCellRect(Low32(handle1), Low32(handle2)));
}

void ITableObjIOS::drawSelectCell(INxCanvasIOS& canvas, int64_t handle1, int64_t handle2) {
    if (pTableObj && canvas.GetCanvas())
        pTableObj->DrawSelectCell(canvas.GetCanvas(), Low32(handle1), Low32(handle2));
}

DSize ITableObjIOS::getSize() {
    return pTableObj ? bridge::CPPSizeToCGSize(pTableObj->GetSize()) : DSize{};
}

DSize ITableObjIOS::getCellSize(const ITableCellIOS& cell) {
    if (!pTableObj || !cell.getCell()) return {};
    return bridge::CPPSizeToCGSize(pTableObj->GetCellSize(cell.getCell()));
}

DSize ITableObjIOS::getSpanSize(const ITableCellIOS& cell) {
    // The cable label is a table too, with the same grid.
    auto* table = dynamic_cast<ngxcore::CTableObj*>(pTableObj);
    // A dynamic_cast of null gives null, so this one test covers both a missing table and one that
    // is no CTableObj.
    if (!table || !cell.getCell()) return {};
    return bridge::CPPSizeToCGSize(table->GetSpanSize(cell.getCell()));
}

void ITableObjIOS::updateSize() {
    if (pTableObj) pTableObj->UpdateSize(0);
}

bool ITableObjIOS::updateCellObjectSize(int64_t mode) {
    return pTableObj && pTableObj->UpdateCellObjSize(static_cast<ITableObj::UcpMode>(Low32(mode)));
}

void ITableObjIOS::clearLink() {
    if (pTableObj) pTableObj->ClearLink();
}

void ITableObjIOS::insertRow(int64_t handle, const DRect& range) {
    if (!pTableObj) return;
    // Counted before the engine call, so no cell wrapper can reach a cell the engine frees while
    // it works. The other grid edits keep this order.
    noteStructuralChange();
    pTableObj->InsertRow(Low32(handle), convertToCoreRect(range));
}

void ITableObjIOS::insertColumn(int64_t handle, const DRect& range) {
    if (!pTableObj) return;
    noteStructuralChange();
    pTableObj->InsertClm(Low32(handle), convertToCoreRect(range));
}

void ITableObjIOS::deleteRow(const DRect& range) {
    if (!pTableObj) return;
    noteStructuralChange();
    pTableObj->DeleteRow(convertToCoreRect(range));
}

void ITableObjIOS::deleteColumn(const DRect& range) {
    if (!pTableObj) return;
    noteStructuralChange();
    pTableObj->DeleteClm(convertToCoreRect(range));
}

// Counts no edit, unlike the insertions and deletions, so cells handed out earlier stay current.
void ITableObjIOS::equalizateRow(const DRect& range) {
    if (pTableObj) pTableObj->EquRow(convertToCoreRect(range));
}

void ITableObjIOS::equalizateColumn(const DRect& range) {
    if (pTableObj) pTableObj->EquClm(convertToCoreRect(range));
}

void ITableObjIOS::combineOn(const DRect& range) {
    if (!pTableObj) return;
    noteStructuralChange();
    pTableObj->CmbOn(convertToCoreRect(range));
}

void ITableObjIOS::combineOff(const DRect& range) {
    if (!pTableObj) return;
    noteStructuralChange();
    pTableObj->CmbOff(convertToCoreRect(range));
}

void ITableObjIOS::setCellWidth(const DRect& range, int64_t size) {
    if (pTableObj) pTableObj->SetCellWidth(convertToCoreRect(range), Low32(size));
}

void ITableObjIOS::setCellHeight(const DRect& range, int64_t size) {
    if (pTableObj) pTableObj->SetCellHeight(convertToCoreRect(range), Low32(size));
}

bool ITableObjIOS::removeCellObject(INxObjIOS& object) {
    if (!pTableObj || !object.getObject() || !pTableObj->RemoveCellObj(object.getObject())) return false;
    object.handedOver();
    return true;
}

int64_t ITableObjIOS::removeRangeObjects(const DRect& range) {
    return pTableObj ? pTableObj->RemoveRangeObjects(convertToCoreRect(range)) : 0;
}

bool ITableObjIOS::importObject(INxObjIOS& object, const ITableCellIOS& cell) {
    // Only a new object: one held already would be freed by two holders. And
    // only into a cell of this table: the engine would put the object into
    // another table's cell, perhaps on another label, and fit this table.
    if (!pTableObj || !object.ownsUnplaced() || !IsCellOf(*pTableObj, cell.getCell())) return false;
    // On failure the object stays with its wrapper, and the caller may try another cell.
    if (!pTableObj->ImportObject(object.getObject(), cell.getCell(), false)) return false;
    object.handedOver();
    return true;
}

bool ITableObjIOS::importObjectAt(const DPoint& point, INxCanvasIOS& canvas, const DSize& size,
                                  INxObjIOS& object) {
    // The engine picks the cell from the point, so there is no cell to check against this table;
    // only ownership is tested.
    if (!pTableObj || !object.ownsUnplaced()) return false;
    if (!pTableObj->ImportObjectAt(CGPointToCPPPoint(point), canvas.GetCanvas(), CGSizeToCPPSize(size),
                                   object.getObject(), false))
        return false;
    object.handedOver();
    return true;
}

bool ITableObjIOS::canImportObjectAt(const DPoint& point, INxCanvasIOS& canvas, const DSize& size,
                                     INxObjIOS& object) {
    // Asks less than importObjectAt, which also wants a new, unplaced object: a yes here for an
    // object already placed is still refused there.
    if (!pTableObj || !object.getObject()) return false;
    return pTableObj->CanImportObject(CGPointToCPPPoint(point), canvas.GetCanvas(), CGSizeToCPPSize(size),
                                      object.getObject());
}

void ITableObjIOS::setFontSize(int64_t size) {
    if (pTableObj) pTableObj->SetFontSize(Low32(size));
}

void ITableObjIOS::setFontName(const std::string& name) {
    if (pTableObj) pTableObj->SetFontName(bridge::ToEngineUnits(name));
}

void ITableObjIOS::setFontStyle(bool bold, bool italic) {
    if (pTableObj) pTableObj->SetFontStyle(bold, italic);
}

void ITableObjIOS::setFontEffect(int64_t effect) {
    if (pTableObj) pTableObj->SetFontEffect(convertToCoreEffect(effect));
}

void ITableObjIOS::setTextControl(int64_t control) {
    if (pTableObj) pTableObj->SetTextControl(convertToCoreControl(control));
}

void ITableObjIOS::setTextUnderLine(bool on) {
    if (pTableObj) pTableObj->SetTextUnderLine(on ? 1 : 0);
}

void ITableObjIOS::setTextVertical(bool on) {
    if (pTableObj) pTableObj->SetTextVertical(on);
}

void ITableObjIOS::setTextHAlign(int64_t align) {
    if (pTableObj) pTableObj->SetTextHAlign(convertToHAlign(align));
}

void ITableObjIOS::setTextVAlign(int64_t align) {
    if (pTableObj) pTableObj->SetTextVAlign(convertToVAlign(align));
}

void ITableObjIOS::setTextCharSpace(int64_t space) {
    if (pTableObj) pTableObj->SetTextCharSpace(Low32(space));
}

void ITableObjIOS::setTextLineSpace(int64_t space) {
    if (pTableObj) pTableObj->SetTextLineSpace(Low32(space));
}

// A value outside 1 to 7 is not ignored but becomes 0, so setFontEffect(9) overwrites the current
// effect with 0.
int32_t ITableObjIOS::convertToCoreEffect(int64_t effect) {
    return effect >= 1 && effect <= 7 ? static_cast<int32_t>(effect) : 0;
}

int32_t ITableObjIOS::convertToCoreControl(int64_t control) {
    switch (control) {
        case 1:
            return 1;
        case 2:
            return 2;
        // 3 and 4 both go out as 4; 3 is not passed on as it stands.
        case 3:
        case 4:
            return 4;
        default:
            return 0;
    }
}

int32_t ITableObjIOS::convertToHAlign(int64_t align) {
    return align >= 1 && align <= 4 ? static_cast<int32_t>(align) : 0;
}

// Accepts fewer values than convertToHAlign: 3 passes there but becomes 0 here.
int32_t ITableObjIOS::convertToVAlign(int64_t align) {
    return align == 1 || align == 2 ? static_cast<int32_t>(align) : 0;
}

// The size is added to the origin after truncation. Origin (1.7, 0) with size (2.5, 1) gives first
// (1, 0) and past (3, 1), since 1 + 2.5 = 3.5; adding to 1.7 would have given 4. A zero width
// makes left and right equal.
ngxcore::tagRECT ITableObjIOS::convertToCoreRect(const DRect& range) {
    const ngxcore::tagPOINT first = CGPointToCPPPoint(range.origin);
    const ngxcore::tagPOINT past =
        CGPointToCPPPoint({double(first.x) + range.size.width, double(first.y) + range.size.height});
    return {first.x, first.y, past.x, past.y};
}
