/*
 * Ties the wrapper to the engine's cable label and clones it through the same typed pointer.
 */
#include "ICableObjIOS.h"

#include "KindWrapper.h"
#include "cable/ICableObj.h"

void ICableObjIOS::Initialize(ngxcore::INxObj* object) {
    INxObjIOS::Initialize(object);
    pCableObj = KindOf<ngxcore::ICableObj>(getObject());
}

std::shared_ptr<INxObjIOS> ICableObjIOS::clone() {
    return CloneAsKind<ICableObjIOS>(pCableObj);
}
