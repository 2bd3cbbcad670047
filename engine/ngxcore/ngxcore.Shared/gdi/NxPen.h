#pragma once
#include "gdi/NxGdiObject.h"
#include "gdi/NxPenBase.h"

namespace ngxcore {

// A pen wrapper. The forwarders need a wrapper that holds a pen; on an
// empty one they report failure.
class NxPen : public NxGdiObject {
public:
    // Holds a new default (null) pen.
    NxPen();
    // Takes h as it is.
    explicit NxPen(NxGdiBase* h);
    NxPen(int style, int width, unsigned colour);
    NxPen(int style, int width, tagLOGBRUSH* brush);

    bool CreatePenIndirect(tagLOGPEN* pen);
    bool CreatePen(int style, int width, unsigned colour);
    bool CreatePen(int style, int width, tagLOGBRUSH* brush, int styleCount = 0,
                   const unsigned* styles = nullptr);
    bool GetLogPen(tagLOGPEN* pen);
    bool IsGeometricPen();

    operator NxPenBase*() const { return dynamic_cast<NxPenBase*>(GetHandle()); }
};

}  // namespace ngxcore
