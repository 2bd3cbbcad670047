/*
 * Holds a pen as a tagLOGPEN, a flag for geometric or cosmetic, and the brush of a geometric pen.
 * The create methods write the record through SetPenInternal, while the constructors fill it
 * directly.
 */
#include "gdi/NxPenIOS.h"

namespace ngxcore {

namespace {

constexpr unsigned kNullPen = 5;
constexpr unsigned kGeometric = 0x10000;

// The null pen strokes nothing, but code that sets one still expects width 1.
int64_t PenWidth(unsigned style, int width) {
    return style == kNullPen ? 1 : width;
}

}  // namespace

NxPenIOS::NxPenIOS() {
    pen_ = {kNullPen, {1, 0}, 0};
}

NxPenIOS::NxPenIOS(int style, int width, unsigned colour) {
    pen_ = {unsigned(style), {PenWidth(unsigned(style), width), 0}, colour};
    // Broken-line styles only stay cosmetic at hairline width.
    const unsigned line = unsigned(style) & 0x0F;
    // Style 1 at width 1 is cosmetic, but at width 3 geometric; style 0 is geometric at width 1
    // and cosmetic at width 0.
    geometric_ = (width <= 1 && line >= 1 && line <= 4) ? false : width > 0;
}

NxPenIOS::NxPenIOS(int style, int width, tagLOGBRUSH* brush) {
    pen_ = {unsigned(style), {PenWidth(unsigned(style), width), 0}, 0};
    geometric_ = (unsigned(style) & kGeometric) != 0;
    if (brush) {
        pen_.lopnColor = brush->lbColor;
        // A cosmetic pen takes only the colour from the brush.
        if (geometric_) brush_ = *brush;
    }
}

// Leaves geometric_ and brush_ untouched; a caller that changes the kind of pen sets them itself.
void NxPenIOS::SetPenInternal(int style, int width, unsigned colour) {
    pen_.lopnStyle = unsigned(style);
    pen_.lopnWidth = {PenWidth(unsigned(style), width), 0};
    pen_.lopnColor = colour;
}

bool NxPenIOS::CreatePen(int style, int width, unsigned colour) {
    SetPenInternal(style, width, colour);
    return true;
}

bool NxPenIOS::CreatePenIndirect(tagLOGPEN* pen) {
    if (!pen) return false;
    SetPenInternal(int(pen->lopnStyle), Low32(pen->lopnWidth.x), pen->lopnColor);
    return true;
}

bool NxPenIOS::CreatePen(int style, int width, tagLOGBRUSH* brush, int, const unsigned*) {
    if (!brush) return false;
    if (unsigned(style) & kGeometric) {
        SetPenInternal(style, width, brush->lbColor);
        brush_ = *brush;
        geometric_ = true;
        return true;
    }
    // Without the geometric bit only brush style 0 is accepted, and a refusal comes before any
    // field has changed.
    if (brush->lbStyle != 0) return false;
    SetPenInternal(style, width, brush->lbColor);
    geometric_ = false;
    return true;
}

bool NxPenIOS::GetLogPen(tagLOGPEN* pen) {
    if (!pen) return false;
    *pen = pen_;
    return true;
}

}  // namespace ngxcore
