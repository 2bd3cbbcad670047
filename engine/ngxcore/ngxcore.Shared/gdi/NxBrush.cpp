/*
 * Wraps a platform brush and forwards each call to it. The default and colour constructors attach
 * a new NxBrushIOS, so the creating calls have an object to work on and act on that one instead of
 * attaching another. When the wrapper converts to a null NxBrushBase*, calls answer false or null.
 */
#include "gdi/NxBrush.h"

#include "gdi/NxBrushIOS.h"

namespace ngxcore {

namespace {

// Compares only as far as the given style matters. For style 3, two brushes of that style need
// equal lbHatch, one alone gives false, and two solid brushes give true even if their colours
// differ.
bool SameNumberedStyle(const tagLOGBRUSH& a, const tagLOGBRUSH& b, unsigned style) {
    const bool first = a.lbStyle == style, second = b.lbStyle == style;
    if (!first && !second) return true;
    return first && second && a.lbHatch == b.lbHatch;
}

}  // namespace

NxBrush::NxBrush() {
    Attach(new NxBrushIOS);
}

NxBrush::NxBrush(NxGdiBase* h) {
    Attach(h);
}

NxBrush::NxBrush(unsigned colour) {
    Attach(new NxBrushIOS(colour));
}

bool NxBrush::CreateBrushIndirect(tagLOGBRUSH* brush) {
    NxBrushBase* b = *this;
    return b && b->CreateBrushIndirect(brush);
}

bool NxBrush::CreateSolidBrush(unsigned colour) {
    NxBrushBase* b = *this;
    return b && b->CreateSolidBrush(colour);
}

bool NxBrush::CreatePatternBrush(NxBitmap* bitmap) {
    NxBrushBase* b = *this;
    return b && b->CreatePatternBrush(bitmap);
}

bool NxBrush::CreateDIBPatternBrush(NxBitmap* bitmap, unsigned usage) {
    NxBrushBase* b = *this;
    return b && b->CreateDIBPatternBrush(bitmap, usage);
}

bool NxBrush::CreateHatchBrush(int hatch, unsigned colour) {
    NxBrushBase* b = *this;
    return b && b->CreateHatchBrush(hatch, colour);
}

bool NxBrush::UnrealizeObject() {
    NxBrushBase* b = *this;
    return b && b->UnrealizeObject();
}

bool NxBrush::GetLogBrush(tagLOGBRUSH* brush) {
    NxBrushBase* b = *this;
    return b && b->GetLogBrush(brush);
}

NxBitmap* NxBrush::GetBitmapObj() {
    NxBrushBase* b = *this;
    return b ? b->GetBitmapObj() : nullptr;
}

bool NxBrush::IsSameBrushStyle(const tagLOGBRUSH& a, const tagLOGBRUSH& b) {
    return SameNumberedStyle(a, b, 3);
}

bool NxBrush::IsSameTextureStyle(const tagLOGBRUSH& a, const tagLOGBRUSH& b) {
    return SameNumberedStyle(a, b, 5);
}

}  // namespace ngxcore
