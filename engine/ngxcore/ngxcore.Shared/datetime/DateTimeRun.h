#pragma once
// The thin frame that the frame-out effect of a date, time or calendar label
// draws around its frame.
#include <cstdint>

#include "base/CRect.h"

namespace ngxcore {

class NxCanvas;

// A hollow rectangle with a solid pen one unit wide; pen and brush are put back.
void DrawThinFrame(NxCanvas* canvas, const CRect& rect, uint32_t colour);

}  // namespace ngxcore
