#pragma once
#include "gdi/NxBrushBase.h"
#include "gdi/NxGdiObject.h"

namespace ngxcore {

class NxBrush : public NxGdiObject {
public:
    // Holds a new null brush.
    NxBrush();
    explicit NxBrush(NxGdiBase* h);
    // Holds a new solid brush.
    explicit NxBrush(unsigned colour);

    bool CreateBrushIndirect(tagLOGBRUSH* brush);
    bool CreateSolidBrush(unsigned colour);
    bool CreatePatternBrush(NxBitmap* bitmap);
    bool CreateDIBPatternBrush(NxBitmap* bitmap, unsigned usage);
    bool CreateHatchBrush(int hatch, unsigned colour);
    bool UnrealizeObject();
    bool GetLogBrush(tagLOGBRUSH* brush);
    NxBitmap* GetBitmapObj();

    // True unless exactly one is a pattern brush, or both are with different
    // pattern numbers; colours are not compared.
    static bool IsSameBrushStyle(const tagLOGBRUSH& a, const tagLOGBRUSH& b);
    // The same test for texture brushes.
    static bool IsSameTextureStyle(const tagLOGBRUSH& a, const tagLOGBRUSH& b);

    operator NxBrushBase*() const { return dynamic_cast<NxBrushBase*>(GetHandle()); }
};

}  // namespace ngxcore
