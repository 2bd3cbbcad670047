#pragma once
// The wrapper of a cable label: its own type and nothing more. The label is a
// table inside the engine, but callers reach none of the table operations
// through it.
#include "INxObjIOS.h"

namespace ngxcore {
class ICableObj;
}

class ICableObjIOS : public INxObjIOS {
public:
    void Initialize(ngxcore::INxObj* object) override;
    std::shared_ptr<INxObjIOS> clone() override;
    ngxcore::ICableObj* getCableObj() const { return pCableObj; }

private:
    ngxcore::ICableObj* pCableObj = nullptr;
};
