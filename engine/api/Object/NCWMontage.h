#pragma once
// A face montage: no operations of its own, so that callers tell the kind by
// its class.
#include "IMontageObjIOS.h"
#include "NCWObject.h"

class NCWMontage : public NCWObject {
public:
    NCWMontage(std::shared_ptr<IMontageObjIOS> iMontageObj, std::shared_ptr<INgxIOS> iNgx)
        : NCWObject(iMontageObj, std::move(iNgx)), iMontageObj_(std::move(iMontageObj)) {}
    std::string className() const override { return "TVNGXWrapperMac.NCWMontage"; }
    const std::shared_ptr<IMontageObjIOS>& iMontageObj() const { return iMontageObj_; }

private:
    std::shared_ptr<IMontageObjIOS> iMontageObj_;
};
