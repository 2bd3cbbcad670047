/*
 * Adds points to an engine polygon, re-reading the object's properties after each change, and
 * widens hit testing around small shapes.
 */
#include "NCWPoly.h"

void NCWPoly::initialize() {
    if (!iPolyObj_) return;
    // A copy, because addPoint refreshes posProperty_; the second corner is taken from the
    // refreshed rectangle, and setObjRect then puts the starting one back.
    const DRect start = posProperty_.rcPos;
    addPoint({start.origin.x, start.origin.y});
    const DRect first = posProperty_.rcPos;
    addPoint({first.origin.x + first.size.width, first.origin.y + first.size.height});
    setObjRect(start);
    updateProperties();
}

void NCWPoly::addPoint(const DPoint& point) {
    if (!iPolyObj_) return;
    iPolyObj_->addPoint(point, false);
    updateProperties();
}

NCWPolyStyle NCWPoly::polyStyle() {
    return NCWPolyStyle::fromEngine(iPolyObj_ ? iPolyObj_->getShape() : 0);
}

void NCWPoly::setPolyStyle(NCWPolyStyle style) {
    if (!iPolyObj_) return;
    iPolyObj_->setShape(style.rawValue());
    updateProperties();
}

int64_t NCWPoly::getPointNum() {
    return iPolyObj_ ? iPolyObj_->getPointCount() : 0;
}

DPoint NCWPoly::getPoint(int64_t index) {
    return iPolyObj_ ? iPolyObj_->getPoint(index) : DPoint{};
}

int64_t NCWPoly::hitTest(const DPoint& point, INxCanvasIOS& canvas, const DSize& handleSize, int64_t mode) {
    const int64_t hit = NCWObject::hitTest(point, canvas, handleSize, mode);
    if (hit != 0 || mode != 0) return hit;
    // A query: the rectangle is re-read without marking the document modified.
    const DRect r = objRect();
    // Both sides must reach the click area to skip the widening. With the default 80 by 80, a 200
    // by 10 shape at (100, 100) is hit from x 60 up to but excluding 340, and from y 60 up to but
    // excluding 150.
    if (r.size.width >= clickAreaSize.width && r.size.height >= clickAreaSize.height) return 0;
    const double left = r.origin.x - clickAreaSize.width / 2, top = r.origin.y - clickAreaSize.height / 2;
    const double right = left + r.size.width + clickAreaSize.width;
    const double bottom = top + r.size.height + clickAreaSize.height;
    return point.x >= left && point.x < right && point.y >= top && point.y < bottom ? 1 : 0;
}
