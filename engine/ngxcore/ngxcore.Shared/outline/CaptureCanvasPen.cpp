/*
 * Clears the three outputs before looking at the canvas, then derives width and brush from the pen
 * record, so both follow from zeros whenever that record stayed empty.
 */
#include "outline/CaptureCanvasPen.h"

#include "base/GeometryRecords.h"
#include "canvas/NxCanvas.h"
#include "gdi/NxPen.h"

namespace ngxcore {

NxPen* CaptureCanvasPen(NxCanvas* canvas, tagLOGPEN& pen, int& width, tagLOGBRUSH& brush) {
    pen = tagLOGPEN{};
    width = 0;
    brush = tagLOGBRUSH{};
    if (canvas == nullptr) return nullptr;
    NxPen* current = canvas->GetCurrentPen();
    if (current != nullptr) current->GetLogPen(&pen);
    width = Low32(pen.lopnWidth.x);
    brush = tagLOGBRUSH{0, pen.lopnColor, 0};
    return canvas->SelectObject(current);
}

}  // namespace ngxcore
