/*
 * Holds a brush as one tagLOGBRUSH, with a pattern's bitmap pointer kept beside it. The create
 * methods overwrite the record when their arguments are accepted, and GetLogBrush hands out a
 * copy.
 */
#include "gdi/NxBrushIOS.h"

namespace ngxcore {

NxBrushIOS::NxBrushIOS() : brush_{1, 0, 0} {}

NxBrushIOS::NxBrushIOS(unsigned colour) : brush_{0, colour, 0} {}

bool NxBrushIOS::IsHatchMemberPointer(unsigned style) {
    return style == 3 || style == 5 || style == 6 || style == 7 || style == 8;
}

bool NxBrushIOS::CreateBrushIndirect(tagLOGBRUSH* brush) {
    // A tagLOGBRUSH gives no NxBitmap to keep, so bitmap styles are refused and the current brush
    // stays; the two pattern methods set styles 3 and 5.
    if (!brush || IsHatchMemberPointer(brush->lbStyle)) return false;
    brush_ = *brush;
    return true;
}

bool NxBrushIOS::CreateSolidBrush(unsigned colour) {
    brush_ = {0, colour, 0};
    return true;
}

bool NxBrushIOS::CreateHatchBrush(int hatch, unsigned colour) {
    brush_ = {2, colour, hatch};
    return true;
}

bool NxBrushIOS::CreatePatternBrush(NxBitmap* bitmap) {
    if (!bitmap) return false;
    brush_ = {3, 0, 0};
    bitmapObj_ = bitmap;
    return true;
}

bool NxBrushIOS::CreateDIBPatternBrush(NxBitmap* bitmap, unsigned) {
    if (!bitmap) return false;
    brush_ = {5, 0, 0};
    bitmapObj_ = bitmap;
    return true;
}

bool NxBrushIOS::GetLogBrush(tagLOGBRUSH* brush) {
    if (!brush) return false;
    *brush = brush_;
    return true;
}

}  // namespace ngxcore
