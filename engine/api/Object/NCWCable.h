#pragma once
// A cable label: no operations of its own, so that callers tell the kind by
// its class. It is no NCWTable, whatever the engine builds it on.
#include "ICableObjIOS.h"
#include "NCWObject.h"

class NCWCable : public NCWObject {
public:
    NCWCable(std::shared_ptr<ICableObjIOS> iCableObj, std::shared_ptr<INgxIOS> iNgx)
        : NCWObject(iCableObj, std::move(iNgx)), iCableObj_(std::move(iCableObj)) {}
    std::string className() const override { return "TVNGXWrapperMac.NCWCable"; }
    const std::shared_ptr<ICableObjIOS>& iCableObj() const { return iCableObj_; }

private:
    std::shared_ptr<ICableObjIOS> iCableObj_;
};
