#pragma once
// The platform brush: the attributes the canvas fills with. A pattern or
// texture brush points at its bitmap's wrapper, which its caller keeps alive.
#include "gdi/NxBrushBase.h"

namespace ngxcore {

class NxBrushIOS : public NxBrushBase {
public:
    // The null brush.
    NxBrushIOS();
    // A solid brush of that colour.
    explicit NxBrushIOS(unsigned colour);

    bool CreateBrushIndirect(tagLOGBRUSH* brush) override;
    bool CreateSolidBrush(unsigned colour) override;
    bool CreatePatternBrush(NxBitmap* bitmap) override;
    bool CreateDIBPatternBrush(NxBitmap* bitmap, unsigned usage) override;
    bool CreateHatchBrush(int hatch, unsigned colour) override;
    bool UnrealizeObject() override { return true; }
    bool GetLogBrush(tagLOGBRUSH* brush) override;
    NxBitmap* GetBitmapObj() override { return bitmapObj_; }

    // The styles whose bitmap cannot travel in a tagLOGBRUSH.
    static bool IsHatchMemberPointer(unsigned style);

private:
    NxBitmap* bitmapObj_ = nullptr;
    tagLOGBRUSH brush_{};
};

}  // namespace ngxcore
