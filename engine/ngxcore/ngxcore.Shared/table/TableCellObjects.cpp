// Objects moving into and out of table cells.
#include "canvas/NxCanvas.h"
#include "document/Ngx.h"
#include "objects/NxObjList.h"
#include "table/TableObj.h"
#include "text/TextObj.h"

namespace ngxcore {

// Answers whether a drop at this point would be taken: the hit test must give a cell handle, and
// that cell must be empty. A null object is allowed and asks about the cell alone.
bool CTableObj::CanImportObjectAt(const CPoint& point, NxCanvas* canvas, CSize handleSize, CNxObj* object) {
    const int32_t handle = HitTest(point, canvas, handleSize, SelectPoint);
    if (!IsCellHandle(handle)) return false;
    const CTableCell* cell = GetCell(handle);
    if (!cell || !cell->IsEmptyCell()) return false;
    // A table never holds a cable label; other objects of any kind may go in.
    return !object || !object->IsCableObject();
}

// Unlike the inner check, this form refuses a null object, because the cast then gives null as it
// does for a foreign implementation.
bool CTableObj::CanImportObject(tagPOINT point, INxCanvas* canvas, tagSIZE handleSize, INxObj* object) {
    auto* own = dynamic_cast<CNxObj*>(object);
    return own && CanImportObjectAt(point, dynamic_cast<NxCanvas*>(canvas), handleSize, own);
}

bool CTableObj::ImportObjectAt(const tagPOINT& point, INxCanvas* canvas, tagSIZE handleSize, INxObj* object,
                               bool copy) {
    auto* own = dynamic_cast<CNxObj*>(object);
    return own && ImportObjectAtImpl(point, dynamic_cast<NxCanvas*>(canvas), handleSize, own, copy);
}

// Puts the object, or with copy its clone, into the empty cell under the point. Without copy the
// cell takes the passed object itself, so the caller must give up ownership once this returns
// true.
bool CTableObj::ImportObjectAtImpl(const CPoint& point, NxCanvas* canvas, CSize handleSize, CNxObj* object,
                                   bool copy) {
    if (!object || !CanImportObjectAt(point, canvas, handleSize, object)) return false;
    CTableCell* cell = GetCell(HitTest(point, canvas, handleSize, SelectPoint));
    CNxObj* placed = copy ? dynamic_cast<CNxObj*>(object->Clone()) : object;
    if (!cell || !placed) return false;
    // A nested table takes no part in this document's database links.
    if (auto* table = dynamic_cast<CTableObj*>(placed)) table->ClearLink();
    // AssignObj does not free a previous object; none can be lost here because the check above
    // found the cell empty.
    cell->AssignObj(placed);
    UpdateSize(0);
    UpdateCellObjSize(Normal);
    return true;
}

// Unlike a drop at a point, this replaces whatever the cell already holds.
bool CTableObj::ImportObject(INxObj* objectInterface, ITableCell* cellInterface, bool copy) {
    auto* object = dynamic_cast<CNxObj*>(objectInterface);
    auto* cell = dynamic_cast<CTableCell*>(cellInterface);
    if (!object || !cell) return false;
    object->SetRoot(m_pRoot);
    // The clone is made before the old object is removed, so a failed clone leaves the cell's
    // content as it was.
    CNxObj* placed = copy ? dynamic_cast<CNxObj*>(object->Clone()) : object;
    if (!placed) return false;
    // AssignObj would just overwrite the pointer, so the old object has to be removed first.
    if (!cell->IsEmptyCell()) cell->RemoveObj();
    cell->AssignObj(placed);
    UpdateCellObjSize(Normal);
    if (auto* text = dynamic_cast<CTextObj*>(placed)) text->SetInitOption(m_pRoot, 0, false);
    UpdateSize(0);
    Invalidate(nullptr);
    return true;
}

// Hands out a clone rather than the cell's own object; keep decides whether the original stays in
// the cell. An empty cell or a failed clone gives null and changes nothing.
CNxObj* CTableObj::ReleaseObj(int32_t handle, bool keep) {
    CTableCell* cell = GetCell(handle);
    if (!cell || !cell->m_pObj) return nullptr;
    auto* copy = dynamic_cast<CNxObj*>(cell->m_pObj->Clone());
    if (!copy) return nullptr;
    copy->SetParent(nullptr);
    if (!keep) cell->RemoveObj();
    // Out of its cell a text is as large as what it holds.
    if (auto* text = dynamic_cast<CTextObj*>(copy)) text->AdjustFrameSize();
    return copy;
}

}  // namespace ngxcore

namespace ngxcore {

// The range is in cell addresses with right and bottom exclusive: (1,1,3,2) takes the cells at
// (1,1) and (2,1). A merged cell counts by its anchor alone, so a range covering just its other
// squares misses it. The list borrows the objects; the cells still own them.
int CTableObj::GetRangeObjects(const CRect& range, CNxObjList& list) const {
    list.clear();
    for (const auto& cell : m_CellList)
        if (cell->m_pObj && range.PtInRect(cell->m_Address)) list.push_back(cell->m_pObj);
    return int(list.size());
}

int CTableObj::GetRangeObjects(tagRECT range, std::list<INxObj*>& list) const {
    CNxObjList objects;
    const int count = GetRangeObjects(CRect(range), objects);
    list.assign(objects.begin(), objects.end());
    return count;
}

// Here count is a switch, not a limit: above zero it selects the given range, otherwise the whole
// table is used. Addresses start at 1, so a table of 3 columns and 2 rows becomes (1,1,4,3).
int CTableObj::GetObjects(CNxObjList& list, int count, const tagRECT* range) const {
    const CRect all(1, 1, int(m_TableSize.cx) + 1, int(m_TableSize.cy) + 1);
    return GetRangeObjects(count > 0 && range ? CRect(*range) : all, list);
}

bool CTableObj::GetCellObjects(CNxObjList& list, int32_t mode, const tagRECT* range) {
    return GetObjects(list, mode, range) > 0;
}

int CTableObj::RemoveRangeObjects(tagRECT rangeRecord) {
    const CRect range(rangeRecord);
    int removed = 0;
    for (auto& cell : m_CellList)
        if (range.PtInRect(cell->m_Address) && cell->RemoveObj()) ++removed;
    // Links are refreshed once after the loop, and not at all when nothing was removed or the
    // table has no root.
    if (removed > 0 && m_pRoot) m_pRoot->LinkObjRefresh(m_pRoot->GetObjects());
    return removed;
}

bool CTableObj::RemoveCellObj(const INxObj* object) {
    CTableCell* cell = GetCellHasObj(object);
    if (!cell) return false;
    cell->RemoveObj();
    return true;
}

// The create flag matters just for an empty cell; an occupied one is asked for its existing text.
CTextObj* CTableObj::GetTextObjAt(const CPoint& point, bool create, bool vertical, bool inside) {
    CTableCell* cell = GetCellAt(point, inside ? Inside : Outside);
    if (!cell) return nullptr;
    if (cell->IsEmptyCell()) return create ? cell->CreateTextObj(vertical, false, false) : nullptr;
    return cell->GetTextObj();
}

namespace {

// The texts of a table's cells, at any depth, after the table laid itself
// out around their numbering step.
void KeepNumberingStepFrames(const CTableObj& table) {
    // Nested tables are followed recursively; objects that are neither text nor table are passed
    // over.
    for (const auto& cell : table.m_CellList) {
        if (auto* text = dynamic_cast<CTextObj*>(cell->m_pObj)) {
            text->KeepNumberingStepFrame();
        } else if (const auto* inner = dynamic_cast<const CTableObj*>(cell->m_pObj)) {
            KeepNumberingStepFrames(*inner);
        }
    }
}

}  // namespace

void CTableObj::Numbering(int32_t step) {
    for (auto& cell : m_CellList)
        if (cell->m_pObj) cell->m_pObj->Numbering(step);
    // The layout waits until the cells' objects have all stepped, so it works from the complete
    // set of new values.
    UpdateSize(0);
    // Moved by the layout, a stepped text would take the step back for an
    // edit and count down by the rules: a space grown into a digit came
    // back a zero, and every print of a series left the label changed.
    KeepNumberingStepFrames(*this);
}

}  // namespace ngxcore

namespace ngxcore {

CNxObj* CTableObj::GetObjAt(tagPOINT point, CellSide side) const {
    const CTableCell* cell = GetCellAt(point, side);
    return cell ? cell->m_pObj : nullptr;
}

CTableCell* CTableObj::GetCmbCell(const tagPOINT& address) const {
    return GetCell(address, true);
}

// A null object asks for the first cell without one, in list order; otherwise the match is by
// identity, not content.
CTableCell* CTableObj::GetCellHasObj(const INxObj* object) const {
    for (const auto& cell : m_CellList)
        if (object ? static_cast<const INxObj*>(cell->m_pObj) == object : cell->m_pObj == nullptr)
            return cell.get();
    return nullptr;
}

int32_t CTableObj::GetCellHandleHasObj(INxObj* object) const {
    // Keeps null away from GetCellHasObj, which would answer it with an empty cell instead of with
    // no match.
    if (!dynamic_cast<CNxObj*>(object)) return 0;
    const CTableCell* cell = GetCellHasObj(object);
    return cell ? AdrToHandle(cell->m_Address) : 0;
}

CRect CTableObj::GetCellRect(int32_t handle, CellSide side, INxCanvas* canvas) const {
    return GetCellPosition(handle, side, dynamic_cast<NxCanvas*>(canvas));
}

ITextObj* CTableObj::GetTextObjectAt(tagPOINT point, bool create, bool vertical, bool inside) {
    return GetTextObjAt(point, create, vertical, inside);
}

}  // namespace ngxcore
