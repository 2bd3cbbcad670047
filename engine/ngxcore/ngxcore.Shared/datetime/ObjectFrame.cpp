#include "datetime/ObjectFrame.h"

#include "canvas/NxCanvas.h"
#include "fonts/objects/FontObj.h"
#include "objects/NxGdi.h"

namespace ngxcore {

CRect PaintObjectFrame(CFontObj& obj, NxCanvas* canvas, CNxGdi& gdi, INxObj::DrawFlag flags, int margin) {
    gdi.SelectObject(canvas, &obj, flags, true);
    if (obj.IsTextureUsed() || obj.IsPatternUsed()) obj.DrawTexture(canvas, obj.m_rect, flags);
    CRect text = obj.m_rect;
    text.DeflateRect(margin, margin);
    text.NormalizeRect();
    if (!gdi.DrawMask(canvas, &obj, flags)) obj.DrawPaint(canvas, obj.m_rect, flags);
    return text;
}

}  // namespace ngxcore
