/*
 * Binds the wrapper to an engine object and keeps a second pointer of the pictogram kind.
 */
#include "IPictObjIOS.h"

#include "KindWrapper.h"
#include "figures/IPictObj.h"

void IPictObjIOS::Initialize(ngxcore::INxObj* object) {
    INxObjIOS::Initialize(object);
    pPictObj = KindOf<ngxcore::IPictObj>(getObject());
}

std::shared_ptr<INxObjIOS> IPictObjIOS::clone() {
    return CloneAsKind<IPictObjIOS>(pPictObj);
}
