/*
 * Passes the rectangle's shape to the engine, recomputing rounding before the properties are
 * re-read.
 */
#include "NCWRect.h"

NCWRectStyle NCWRect::rectStyle() {
    return NCWRectStyle::fromEngine(iRectObj_ ? iRectObj_->getShape() : 0);
}

void NCWRect::setRectStyle(NCWRectStyle style) {
    if (!iRectObj_) return;
    iRectObj_->setShape(style.rawValue());
    iRectObj_->recalcRoundness(true);
    updateProperties();
}
