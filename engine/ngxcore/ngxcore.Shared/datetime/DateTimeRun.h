#pragma once
// Putting a laid-out date/time or calendar run on the canvas: the run's
// font turned by its rotation at its position, in its colour, and the thin
// frame of the frame-out effect.
#include <cstdint>

#include "base/CRect.h"
#include "objects/INxObj.h"

namespace ngxcore {

class CNxString;
class NxCanvas;

// The run's text at its position: the centre of the baseline for text
// alignment 30, else the start of the baseline.
void DrawDateTimeRun(NxCanvas* canvas, CNxString& run, INxObj::DrawFlag flags);
// The frame-out box around the run from its frame ascent and descent.
void DrawDateTimeRunFrame(NxCanvas* canvas, CNxString& run, INxObj::DrawFlag flags);
// A hollow rectangle with a solid pen one unit wide; pen and brush are put back.
void DrawThinFrame(NxCanvas* canvas, const CRect& rect, uint32_t colour);

}  // namespace ngxcore
