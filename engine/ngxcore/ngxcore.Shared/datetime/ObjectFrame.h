#pragma once
// The common start of drawing a date/time or calendar object.
#include "base/CRect.h"
#include "objects/INxObj.h"

namespace ngxcore {

class CFontObj;
class CNxGdi;
class CNxObj;
class NxCanvas;

// Selects the object's pen, brush and colours into gdi, fills its texture or
// pattern and draws its mask or else its frame and fill; the text rectangle
// inside the margin, normalised, comes back.
CRect PaintObjectFrame(CFontObj& obj, NxCanvas* canvas, CNxGdi& gdi, INxObj::DrawFlag flags, int margin);

// A calendar frame's proportions on r, a rectangle of obj: the length along
// the text (down at 90 and 270 degrees) becomes ratio times the cross size;
// at ratio 2 the printable area of obj's document sheet limits it.
void ProportionCalendarFrame(const CNxObj& obj, CRect& r, int ratio);

}  // namespace ngxcore
