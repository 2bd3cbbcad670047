/*
 * Paints the background shared by date/time and calendar objects and computes calendar frame
 * proportions.
 */
#include "datetime/ObjectFrame.h"

#include "canvas/NxCanvas.h"
#include "fonts/objects/FontObj.h"
#include "objects/NxGdi.h"
#include "objects/NxObj.h"
#include "objects/NxObjRoot.h"
#include "printer/sheet/LaySheet.h"

namespace ngxcore {

CRect PaintObjectFrame(CFontObj& obj, NxCanvas* canvas, CNxGdi& gdi, INxObj::DrawFlag flags, int margin) {
    gdi.SelectObject(canvas, &obj, flags, true);
    if (obj.IsTextureUsed() || obj.IsPatternUsed()) obj.DrawTexture(canvas, obj.m_rect, flags);
    CRect text = obj.m_rect;
    text.DeflateRect(margin, margin);
    // A margin above half the size crosses the edges: 0 to 30 with margin 20 gives 20 to 10, put
    // back in order here.
    text.NormalizeRect();
    if (!gdi.DrawMask(canvas, &obj, flags)) obj.DrawPaint(canvas, obj.m_rect, flags);
    return text;
}

// Left and top stay put: at ratio 2 an unturned frame 100 high becomes 200 wide.
void ProportionCalendarFrame(const CNxObj& obj, CRect& r, int ratio) {
    if (obj.m_nAngle == 90 || obj.m_nAngle == 270)
        r.bottom = r.top + int64_t(ratio) * (r.right - r.left);
    else
        r.right = r.left + int64_t(ratio) * (r.bottom - r.top);
    if (ratio != 2 || !obj.m_pRoot) return;
    CLayoutSheet* sheet = NxObjRoot::LayoutSheet(obj.m_pRoot);
    if (!sheet) return;
    tagRECT whole{}, printable{};
    sheet->GetSheetRect(whole);
    sheet->GetPrintableRect(printable, whole);
    const CRect p(printable);
    // A frame that is too wide takes both printable edges, so it may also move and lose the exact
    // ratio.
    if (p.Width() >= 1133 && r.Width() > p.Width()) r.left = p.left, r.right = p.right;
    if (p.Height() >= 3118 && r.Height() > p.Height()) r.top = p.top, r.bottom = p.bottom;
}

}  // namespace ngxcore
