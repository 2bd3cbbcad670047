#pragma once
// An embedded OLE object: the engine keeps its size and its data as opaque
// bytes so a document holding one saves again with the data intact.
#include <cstdint>

#include "base/CSize.h"
#include "image/BitmapFormat.h"
#include "objects/NxObj.h"

namespace ngxcore {

class CNxOleObj : public CNxObj {
public:
    CNxOleObj() = default;
    // The rectangle is not used: the object keeps the base's default place.
    explicit CNxOleObj(const CRect&) {}
    ~CNxOleObj() override = default;

    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) override;
    // The base's copy would be a plain label object: a duplicated page or
    // group would lose the embedded object and its bytes at the next save.
    INxObj* Clone() override;

    CSize m_size{0, 0};
    ByteArray m_pData;
    uint32_t m_nDataLength = 0;
};

}  // namespace ngxcore
