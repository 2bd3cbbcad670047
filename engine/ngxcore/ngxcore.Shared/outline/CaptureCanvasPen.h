#pragma once
// The pen state the outline drawers take from a canvas: its record, its
// width and a solid brush of its colour for the filled parts.
#include "gdi/GdiRecords.h"

namespace ngxcore {

class NxCanvas;
class NxPen;

// Reads the canvas's current pen into pen, width and brush (all cleared
// first, so a missing canvas or pen leaves them empty) and reselects it;
// returns what the reselection gives back, null without a canvas.
NxPen* CaptureCanvasPen(NxCanvas* canvas, tagLOGPEN& pen, int& width, tagLOGBRUSH& brush);

}  // namespace ngxcore
