/*
 * Forwards calls to an engine shape through a typed pointer taken in Initialize; without one,
 * reads give zero values and writes do nothing.
 */
#include "IPolyObjIOS.h"

#include "KindWrapper.h"
#include "shapes/IPolyObj.h"

using ngxcore::IPolyObj;

void IPolyObjIOS::Initialize(ngxcore::INxObj* object) {
    // The base must come first, since getObject() below answers from what it stored.
    INxObjIOS::Initialize(object);
    pPolyObj = KindOf<IPolyObj>(getObject());
}

std::shared_ptr<INxObjIOS> IPolyObjIOS::clone() {
    return CloneAsKind<IPolyObjIOS>(pPolyObj);
}

int64_t IPolyObjIOS::getShape() {
    if (!pPolyObj) return 0;
    const int32_t shape = pPolyObj->GetShape();
    return shape == 1 || shape == 2 ? shape : 0;
}

void IPolyObjIOS::setShape(int64_t shape) {
    // The range is tested on the 64-bit value before the cast, so 4294967297 is dropped, not
    // narrowed to 1.
    if (pPolyObj && shape >= 0 && shape <= 2) pPolyObj->SetShape(static_cast<IPolyObj::Shape>(shape));
}

void IPolyObjIOS::addPoint(const DPoint& point, bool flag) {
    if (pPolyObj) pPolyObj->AddPoint(CGPointToCPPPoint(point), flag);
}

int64_t IPolyObjIOS::getPointCount() {
    return pPolyObj ? pPolyObj->GetPointCount() : 0;
}

DPoint IPolyObjIOS::getPoint(int64_t index) {
    if (!pPolyObj) return {};
    return bridge::CPPPointToCGPoint(pPolyObj->GetPoint(ngxcore::Low32(index)));
}
