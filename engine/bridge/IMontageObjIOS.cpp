#include "IMontageObjIOS.h"

#include "KindWrapper.h"
#include "figures/IMontageObj.h"

void IMontageObjIOS::Initialize(ngxcore::INxObj* object) {
    INxObjIOS::Initialize(object);
    pMontageObj = KindOf<ngxcore::IMontageObj>(getObject());
}

std::shared_ptr<INxObjIOS> IMontageObjIOS::clone() {
    return CloneAsKind<IMontageObjIOS>(pMontageObj);
}
