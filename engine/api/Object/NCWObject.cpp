/*
 * Mirrors one engine object in five property records, read once at construction and again after
 * changes. A typical setter edits a cached record, writes it to the engine and calls
 * updateProperties, which reloads the records and marks the document modified. Position changes
 * first re-read the position, because the engine can move objects by itself. Without an engine
 * object the calls do nothing to the document, and queries answer from the cached records or with
 * zero.
 */
#include "NCWObject.h"

#include "NCWPaper.h"
#include "RefusalMessage.h"

#include <cmath>
#include <optional>

namespace {

// Offsets reach the engine as whole numbers; one that cannot be held is no move.
std::optional<int64_t> WholeOffset(double d) {
    // The limits are 2^63 and -2^63: the upper one does not fit an int64_t and the lower one does,
    // hence >= on one side and < on the other.
    if (!std::isfinite(d) || d >= 9.2233720368547758e18 || d < -9.2233720368547758e18) return std::nullopt;
    // Cuts toward zero, so 2.9 becomes 2 and -2.9 becomes -2.
    return static_cast<int64_t>(std::trunc(d));
}

}  // namespace

// Reads the records directly instead of through updateProperties, so wrapping an object does not
// mark the document modified.
NCWObject::NCWObject(std::shared_ptr<INxObjIOS> iNxObj, std::shared_ptr<INgxIOS> iNgx)
    : iNgx_(std::move(iNgx)), iNxObj_(std::move(iNxObj)) {
    if (iNxObj_) {
        iNxObj_->getPosProperty(posProperty_);
        iNxObj_->getDrawProperty(drawProperty_);
        iNxObj_->getColorProperty(colorProperty_);
        iNxObj_->getExtraProperty(extraProperty_);
        iNxObj_->getDatabaseProperty(databaseProperty_);
    }
}

void NCWObject::updatePosition() {
    if (iNxObj_) iNxObj_->getPosProperty(posProperty_);
}

// Virtual, so a setter here also refreshes the extra record of a derived kind such as NCWImage.
void NCWObject::updateProperties() {
    if (!iNxObj_) return;
    iNxObj_->getPosProperty(posProperty_);
    if (iNgx_) iNgx_->setModifiedFlag();
    iNxObj_->getDrawProperty(drawProperty_);
    iNxObj_->getColorProperty(colorProperty_);
    iNxObj_->getExtraProperty(extraProperty_);
    iNxObj_->getDatabaseProperty(databaseProperty_);
}

void NCWObject::moveByDistance(const DPoint& distance) {
    auto dx = WholeOffset(distance.x), dy = WholeOffset(distance.y);
    // One unusable offset cancels the move on both axes.
    if (!iNxObj_ || !dx || !dy) return;
    iNxObj_->MoveTo(*dx, *dy);
    updatePosition();
    if (iNgx_) iNgx_->setModifiedFlag();
}

void NCWObject::setPosition(const DPoint& point) {
    // The engine moves and sizes objects by itself (a line takes room for a
    // wider pen, a text follows its lines): the distance is from where the
    // object is now.
    updatePosition();
    // The distance loses its fraction: from 10 to 25.9 is 15.9, sent as 15, so the object lands at
    // 25. setObjRect passes its rectangle on without this cut.
    moveByDistance({point.x - posProperty_.rcPos.origin.x, point.y - posProperty_.rcPos.origin.y});
    updateProperties();
}

DRect NCWObject::objRect() {
    updatePosition();
    return posProperty_.rcPos;
}

void NCWObject::setObjRect(const DRect& rect) {
    if (!iNxObj_) return;
    posProperty_.rcPos = rect;
    iNxObj_->MoveTo(rect);
    updateProperties();
}

void NCWObject::setAngle(NCWAngle angle) {
    if (!iNxObj_) return;
    // The whole position goes back to the engine: as it is now, not as it
    // was when last read, which would move the object back there.
    updatePosition();
    posProperty_.angle = angle.rawValue();
    iNxObj_->setPosProperty(posProperty_);
    updateProperties();
}

void NCWObject::setReverse(bool on) {
    if (!iNxObj_) return;
    drawProperty_.bReverse = on;
    iNxObj_->setDrawProperty(drawProperty_);
    updateProperties();
}

void NCWObject::setFillMethod(NCWFillType method) {
    if (!iNxObj_) return;
    drawProperty_.fillMethod = method.rawValue();
    // Brush and method must go out in the same write, or the engine would hold a method with
    // another one's brush style.
    applyFillBrush(method, drawProperty_);
    iNxObj_->setDrawProperty(drawProperty_);
    updateProperties();
}

void NCWObject::applyFillBrush(NCWFillType method, DrawPropertyIOS& draw) {
    // The engine's brush styles: 5 device-independent pattern, 3 pattern,
    // 1 hollow.
    if (method == NCWFillType::Texture) {
        draw.brushStyle = 5;
    } else if (method == NCWFillType::Pattern) {
        draw.brushStyle = 3;
    } else {
        // Only this branch clears the hatch; texture and pattern keep the one already set.
        draw.brushStyle = 1;
        draw.brushHatch = 0;
    }
}

void NCWObject::setBrushHatch(int64_t hatch) {
    if (!iNxObj_) return;
    if (hatch < 0) {
        ReportRefusal("brushHatch did NOT update because of invalid value");
        return;
    }
    drawProperty_.brushHatch = hatch;
    iNxObj_->setDrawProperty(drawProperty_);
    updateProperties();
}

bool NCWObject::inPrintRect(NCWPaper& paper) {
    const DRect a = paper.printRect(), b = objRect();
    // Touching edges count as inside.
    const bool contains = b.origin.x >= a.origin.x && b.origin.y >= a.origin.y &&
                          b.origin.x + b.size.width <= a.origin.x + a.size.width &&
                          b.origin.y + b.size.height <= a.origin.y + a.size.height;
    return contains || a == b;
}

int64_t NCWObject::hitTest(const DPoint& point, INxCanvasIOS& canvas, const DSize& handleSize, int64_t mode) {
    return iNxObj_ ? iNxObj_->hitTest(point, canvas, handleSize, mode) : 0;
}

// The cached record changes even without an engine object, unlike in the setters that return
// early.
void NCWObject::setAttributeId(int64_t id) {
    extraProperty_.attributeId = id;
    if (iNxObj_) iNxObj_->setExtraProperty(extraProperty_);
}

void NCWObject::setExtraProperty(const ExtraPropertyIOS& property) {
    extraProperty_ = property;
    if (iNxObj_) iNxObj_->setExtraProperty(extraProperty_);
}

void NCWObject::setDatabaseProperty(const DBMergePropertyIOS& property) {
    databaseProperty_ = property;
    if (iNxObj_) iNxObj_->setDatabaseProperty(databaseProperty_);
}
