// Objects moving into and out of table cells.
#include "canvas/NxCanvas.h"
#include "table/TableObj.h"
#include "text/TextObj.h"

namespace ngxcore {

bool CTableObj::CanImportObjectAt(const CPoint& point, NxCanvas* canvas, CSize handleSize, CNxObj* object) {
    const int32_t handle = HitTest(point, canvas, handleSize, SelectPoint);
    if (!IsCellHandle(handle)) return false;
    const CTableCell* cell = GetCell(handle);
    if (!cell || !cell->IsEmptyCell()) return false;
    // A table never holds a cable label; other objects of any kind may go in.
    return !object || object->GetClassName() != u"Cable";
}

bool CTableObj::ImportObjectAt(const CPoint& point, NxCanvas* canvas, CSize handleSize, CNxObj* object, bool copy) {
    if (!object || !CanImportObjectAt(point, canvas, handleSize, object)) return false;
    CTableCell* cell = GetCell(HitTest(point, canvas, handleSize, SelectPoint));
    CNxObj* placed = copy ? dynamic_cast<CNxObj*>(object->Clone()) : object;
    if (!cell || !placed) return false;
    cell->AssignObj(placed);
    UpdateSize(0);
    UpdateCellObjSize(Normal);
    return true;
}

bool CTableObj::ImportObject(CNxObj* object, CTableCell* cell, bool copy) {
    if (!object || !cell) return false;
    object->SetRoot(m_pRoot);
    CNxObj* placed = copy ? dynamic_cast<CNxObj*>(object->Clone()) : object;
    if (!placed) return false;
    if (!cell->IsEmptyCell()) cell->RemoveObj();
    cell->AssignObj(placed);
    UpdateCellObjSize(Normal);
    UpdateSize(0);
    return true;
}

CNxObj* CTableObj::ReleaseObj(int32_t handle, bool keep) {
    CTableCell* cell = GetCell(handle);
    if (!cell || !cell->m_pObj) return nullptr;
    auto* copy = dynamic_cast<CNxObj*>(cell->m_pObj->Clone());
    if (!copy) return nullptr;
    copy->SetParent(nullptr);
    if (!keep) cell->RemoveObj();
    return copy;
}

}  // namespace ngxcore
