#pragma once
// A pictogram: no operations of its own, so that callers tell the kind by its
// class.
#include "IPictObjIOS.h"
#include "NCWObject.h"

class NCWPict : public NCWObject {
public:
    NCWPict(std::shared_ptr<IPictObjIOS> iPictObj, std::shared_ptr<INgxIOS> iNgx)
        : NCWObject(iPictObj, std::move(iNgx)), iPictObj_(std::move(iPictObj)) {}
    std::string className() const override { return "TVNGXWrapperMac.NCWPict"; }
    const std::shared_ptr<IPictObjIOS>& iPictObj() const { return iPictObj_; }

private:
    std::shared_ptr<IPictObjIOS> iPictObj_;
};
