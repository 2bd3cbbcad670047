#pragma once
// The wrapper of a pictogram object: its own type and nothing more, so callers
// tell the kind by the class.
#include "INxObjIOS.h"

namespace ngxcore {
class IPictObj;
}

class IPictObjIOS : public INxObjIOS {
public:
    void Initialize(ngxcore::INxObj* object) override;
    std::shared_ptr<INxObjIOS> clone() override;
    ngxcore::IPictObj* getPictObj() const { return pPictObj; }

private:
    ngxcore::IPictObj* pPictObj = nullptr;
};
