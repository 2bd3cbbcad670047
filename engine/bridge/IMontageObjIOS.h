#pragma once
// The wrapper of a face-montage object: its own type and nothing more, so callers
// tell the kind by the class.
#include "INxObjIOS.h"

namespace ngxcore {
class IMontageObj;
}

class IMontageObjIOS : public INxObjIOS {
public:
    void Initialize(ngxcore::INxObj* object) override;
    std::shared_ptr<INxObjIOS> clone() override;
    ngxcore::IMontageObj* getMontageObj() const { return pMontageObj; }

private:
    ngxcore::IMontageObj* pMontageObj = nullptr;
};
