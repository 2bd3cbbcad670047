/*
 * Answers questions about one grid cell and passes changes on to the engine cell it wraps. The
 * handle and the sizes need the table too, so they go through liveTable; address, span, held
 * object and emptiness are asked of the engine cell directly. Fill and colours are read from two
 * records cached at construction. Their setters check writable, change the cached record and call
 * writeBack, which sends both records and reads them back.
 */
#include "NCWTableCell.h"

#include "NCWObject.h"
#include "NCWObjectManager.h"
#include "NCWTable.h"

NCWTableCell::NCWTableCell(std::shared_ptr<ITableCellIOS> iCell, std::shared_ptr<INgxIOS> iNgx,
                           std::weak_ptr<NCWTable> table, std::weak_ptr<NCWObjectManager> manager)
    : iCell_(std::move(iCell)),
      iNgx_(std::move(iNgx)),
      manager_(std::move(manager)),
      table_(std::move(table)) {
    // Without an engine cell both records keep their default values, and the colour and fill
    // getters answer from those.
    if (iCell_) {
        iCell_->getDrawProperty(drawProperty_);
        iCell_->getColorProperty(colorProperty_);
    }
}

// A non-null result also proves that iCell_ is set, so callers use iCell_ without a check of their
// own. The returned pointer keeps the table alive while the caller works with it.
std::shared_ptr<NCWTable> NCWTableCell::liveTable() const {
    if (!iCell_ || !iCell_->isCurrent()) return nullptr;
    return table_.lock();
}

int64_t NCWTableCell::handle() const {
    std::shared_ptr<NCWTable> table = liveTable();
    if (!table || !table->iTableObj()) return 0;
    const DPoint a = iCell_->getAddress();
    return table->iTableObj()->addressToHandle(a);
}

DRect NCWTableCell::size() const {
    std::shared_ptr<NCWTable> table = liveTable();
    if (!table || !table->iTableObj()) return {};
    return table->iTableObj()->getCellRect(handle());
}

NCWCellExtent NCWTableCell::cellSize() const {
    std::shared_ptr<NCWTable> table = liveTable();
    // The fallback is one unit each way, not zero; span() by contrast falls back to 0 by 0.
    if (!table || !table->iTableObj()) return {1, 1};
    const DSize s = table->iTableObj()->getCellSize(*iCell_);
    return {static_cast<int64_t>(s.width), static_cast<int64_t>(s.height)};
}

NCWCellExtent NCWTableCell::spanSize() const {
    std::shared_ptr<NCWTable> table = liveTable();
    if (!table || !table->iTableObj()) return {1, 1};
    const DSize s = table->iTableObj()->getSpanSize(*iCell_);
    return {static_cast<int64_t>(s.width), static_cast<int64_t>(s.height)};
}

NCWCellAddress NCWTableCell::address() const {
    if (!iCell_) return {};
    const DPoint a = iCell_->getAddress();
    // The engine's point has the column in x and the row in y, so x 3, y 2 becomes row 2, column
    // 3.
    return {static_cast<int64_t>(a.y), static_cast<int64_t>(a.x)};
}

std::shared_ptr<NCWObject> NCWTableCell::object() const {
    if (!iCell_) return nullptr;
    std::shared_ptr<INxObjIOS> held = iCell_->getObject();
    if (!held) return nullptr;
    std::shared_ptr<NCWObjectManager> manager = manager_.lock();
    // An empty cell and a manager that is gone both give null.
    return manager ? manager->createObject(held) : nullptr;
}

NCWCellExtent NCWTableCell::span() const {
    if (!iCell_) return {};
    const DSize s = iCell_->getSpan();
    return {static_cast<int64_t>(s.width), static_cast<int64_t>(s.height)};
}

bool NCWTableCell::isEmpty() const {
    return !iCell_ || iCell_->isEmptyCell();
}

bool NCWTableCell::assignObject(NCWObject& object) {
    if (!iCell_ || !iCell_->isCurrent() || !object.iNxObj()) return false;
    const bool done = iCell_->assignObj(*object.iNxObj());
    // Runs whether or not the engine took the object, so its cached records are read again even
    // when the answer is false.
    object.updateProperties();
    return done;
}

bool NCWTableCell::removeObject() {
    return iCell_ && iCell_->removeObj();
}

NCWFillType NCWTableCell::fillMethod() const {
    switch (drawProperty_.fillMethod) {
        case 1:
            return NCWFillType::Pattern;
        case 2:
            return NCWFillType::Texture;
        default:
            return NCWFillType::None;
    }
}

bool NCWTableCell::writable() const {
    return iCell_ && iCell_->isCurrent();
}

// Uses iCell_ unchecked, so a setter must have passed writable() first. Reading both records back
// after the two writes leaves the cache with what the engine kept, which may differ from what was
// sent.
void NCWTableCell::writeBack() {
    iCell_->setDrawProperty(drawProperty_);
    iCell_->setColorProperty(colorProperty_);
    iCell_->getDrawProperty(drawProperty_);
    iCell_->getColorProperty(colorProperty_);
}

void NCWTableCell::setReverse(bool on) {
    if (!writable()) return;
    drawProperty_.bReverse = on;
    writeBack();
}

void NCWTableCell::setFillMethod(NCWFillType method) {
    if (!writable()) return;
    drawProperty_.fillMethod = method.rawValue();
    // Adjusts the draw record to suit the new method, so it has to come before writeBack sends
    // that record.
    NCWObject::applyFillBrush(method, drawProperty_);
    writeBack();
}

void NCWTableCell::setPenColor(const NCWColor& color) {
    if (!writable()) return;
    colorProperty_.rgbPen = color.colorValue();
    writeBack();
}

void NCWTableCell::setBrushColor(const NCWColor& color) {
    if (!writable()) return;
    colorProperty_.rgbBrush = color.colorValue();
    writeBack();
}

void NCWTableCell::setBackColor(const NCWColor& color) {
    if (!writable()) return;
    colorProperty_.rgbBack = color.colorValue();
    writeBack();
}
