/*
 * Outlines a rectangle without filling it.
 */
#include "datetime/DateTimeRun.h"

#include "canvas/NxCanvas.h"
#include "gdi/NxBrush.h"
#include "gdi/NxPen.h"

namespace ngxcore {

void DrawThinFrame(NxCanvas* canvas, const CRect& rect, uint32_t colour) {
    if (!canvas) return;
    NxPen pen(0, 1, colour);
    NxPen* previousPen = canvas->SelectObject(&pen);
    NxBrush* previousBrush = canvas->SelectStockObjectBrush(5);
    canvas->Rectangle(rect);
    // The local pen must leave the canvas before it is destroyed at the end of this function.
    canvas->SelectObject(previousBrush);
    canvas->SelectObject(previousPen);
}

}  // namespace ngxcore
