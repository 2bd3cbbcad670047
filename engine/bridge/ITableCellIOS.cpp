/*
 * Guards a borrowed engine cell with a count of grid edits: Initialize stores the count it sees,
 * and getCell gives the pointer out only while the two still match. The other methods ask getCell
 * on every call and use its answer, so none of them should read pTableCell directly.
 */
#include "ITableCellIOS.h"

#include "INxObjIOS.h"
#include "ITableObjIOS.h"
#include "ITextObjIOS.h"
#include "table/ITableCell.h"
#include "text/ITextObj.h"

void ITableCellIOS::Initialize(ngxcore::ITableCell* cell) {
    pTableCell = cell;
    // Drops the count of an earlier binding; with none held, getCell returns the pointer
    // unchecked.
    edits_.reset();
    editsAtMaking_ = 0;
}

void ITableCellIOS::Initialize(ngxcore::ITableCell* cell, std::shared_ptr<const TableEditCount> edits) {
    pTableCell = cell;
    edits_ = std::move(edits);
    // Made at count 3, the cell answers until an edit raises the shared count to 4. Holding the
    // count keeps it alive after the table's wrappers are gone.
    editsAtMaking_ = edits_ ? edits_->edits : 0;
}

ngxcore::ITableCell* ITableCellIOS::getCell() const {
    if (edits_ && edits_->edits != editsAtMaking_) return nullptr;
    return pTableCell;
}

std::shared_ptr<INxObjIOS> ITableCellIOS::getObject() {
    ngxcore::ITableCell* cell = getCell();
    return cell ? INxObjIOS::objectWithCoreObject(cell->GetObject()) : nullptr;
}

std::shared_ptr<ITextObjIOS> ITableCellIOS::getTextObject(bool create) {
    ngxcore::ITableCell* cell = getCell();
    if (!cell) return nullptr;
    ngxcore::ITextObj* text = cell->GetTextObject(create);
    if (!text) return nullptr;
    auto wrapper = std::make_shared<ITextObjIOS>();
    wrapper->Initialize(text);
    return wrapper;
}

DPoint ITableCellIOS::getAddress() {
    ngxcore::ITableCell* cell = getCell();
    if (!cell) return {};
    return bridge::CPPPointToCGPoint(cell->GetAddress());
}

DSize ITableCellIOS::getSpan() {
    ngxcore::ITableCell* cell = getCell();
    if (!cell) return {};
    return bridge::CPPSizeToCGSize(cell->GetSpan());
}

bool ITableCellIOS::isEmptyCell() {
    ngxcore::ITableCell* cell = getCell();
    return !cell || cell->IsEmptyCell();
}

bool ITableCellIOS::assignObj(INxObjIOS& object) {
    ngxcore::ITableCell* cell = getCell();
    // Only a new object: one held already would be freed by two holders.
    if (!cell || !object.ownsUnplaced() || !cell->AssignObj(object.getObject())) return false;
    // Reached only once the engine has accepted the object; on false the wrapper still owns it.
    object.handedOver();
    return true;
}

bool ITableCellIOS::removeObj() {
    ngxcore::ITableCell* cell = getCell();
    return cell && cell->RemoveObj();
}

void ITableCellIOS::getDrawProperty(DrawPropertyIOS& p) {
    // Zeroed first, so a lapsed cell fills the caller's record from zeros rather than from
    // indeterminate values.
    ngxcore::_DrawProperty r{};
    if (ngxcore::ITableCell* cell = getCell()) cell->GetDrawProperties(r);
    INxObjIOS::fromCoreDrawProperty(r, p);
}

void ITableCellIOS::setDrawProperty(const DrawPropertyIOS& p) {
    if (ngxcore::ITableCell* cell = getCell()) cell->SetDrawProperties(INxObjIOS::toCoreDrawProperty(p));
}

void ITableCellIOS::getColorProperty(ColorPropertyIOS& p) {
    ngxcore::_ColorProperty r{};
    if (ngxcore::ITableCell* cell = getCell()) cell->GetColorProperties(r);
    INxObjIOS::fromCoreColorProperty(r, p);
}

void ITableCellIOS::setColorProperty(const ColorPropertyIOS& p) {
    if (ngxcore::ITableCell* cell = getCell()) cell->SetColorProperties(INxObjIOS::toCoreColorProperty(p));
}
