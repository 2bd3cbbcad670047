#pragma once
#include "gdi/GdiRecords.h"
#include "gdi/NxGdiBase.h"

namespace ngxcore {

class NxPenBase : public NxGdiBase {
public:
    virtual bool CreatePenIndirect(tagLOGPEN* pen) = 0;
    virtual bool CreatePen(int style, int width, unsigned colour) = 0;
    // styleCount and styles (a custom dash array) are accepted and not used.
    virtual bool CreatePen(int style, int width, tagLOGBRUSH* brush, int styleCount,
                           const unsigned* styles) = 0;
    virtual bool GetLogPen(tagLOGPEN* pen) = 0;
    virtual bool IsGeometricPen() = 0;
};

}  // namespace ngxcore
