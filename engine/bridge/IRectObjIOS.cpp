/*
 * Passes shape and roundness calls to an engine rectangle through a typed pointer set in
 * Initialize; without one, reads give 0 and writes do nothing.
 */
#include "IRectObjIOS.h"

#include "KindWrapper.h"
#include "shapes/IRectObj.h"

using ngxcore::IRectObj;

void IRectObjIOS::Initialize(ngxcore::INxObj* object) {
    INxObjIOS::Initialize(object);
    pRectObj = KindOf<IRectObj>(getObject());
}

std::shared_ptr<INxObjIOS> IRectObjIOS::clone() {
    return CloneAsKind<IRectObjIOS>(pRectObj);
}

int64_t IRectObjIOS::getShape() {
    if (!pRectObj) return 0;
    const int32_t shape = pRectObj->GetShape();
    // An engine value of 7 reads as 0, as does a missing object.
    return shape == 1 || shape == 2 ? shape : 0;
}

void IRectObjIOS::setShape(int64_t shape) {
    if (pRectObj && shape >= 0 && shape <= 2) pRectObj->SetShape(static_cast<IRectObj::Shape>(shape));
}

void IRectObjIOS::recalcRoundness(bool reset) {
    if (pRectObj) pRectObj->RecalcRoundness(reset);
}
