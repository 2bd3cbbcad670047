// Ordering, measurement and the layout pass of text objects.
#include <algorithm>
#include <cmath>

#include "document/Ngx.h"
#include "text/TextObj.h"

namespace ngxcore {


bool CTextObj::MoveTo(const tagRECT& rect) {
    const bool moved = CFontObj::MoveTo(rect);
    if (m_nCharCount > 0) ResizeBlock(true, true, 0);
    return moved;
}

bool CTextObj::MoveTo(const tagRECT& rect, int32_t kind, int32_t anchor, const tagRECT& limit) {
    if (CRect(rect) == m_rect) return false;
    if ((m_nTextControl == LONGTEXT || m_bAutoLF) && (kind == 3 || kind == 4)) {
        // Scaling a wrapped text with the objects around it scales its
        // fonts by the square root of the change of its content area.
        const int margin = GetRectMargin();
        CRect n(rect), o(m_rect);
        n.NormalizeRect();
        o.NormalizeRect();
        n.DeflateRect(margin, margin);
        o.DeflateRect(margin, margin);
        const double f = std::sqrt(double(n.Height()) * n.Width() /
                                   std::max(1.0, double(o.Height()) * o.Width()));
        if (!(kind == 4 && f >= 1)) {
            m_nShrinkRatio = std::min(10000, static_cast<int>(10000 * f));
            if (kind == 4 && m_nCharCount > 0) m_fontCur.m_nPoint = static_cast<int>(m_fontCur.m_nPoint * f);
            for (CNxString* r : m_listString)
                r->SetFontSize(CSize(0, static_cast<int>(r->m_FontInfo.m_nPoint * f)));
            m_rect = CRect(rect);
            if (m_nCharCount > 0) ResizeBlock(true, true, 0);
            m_rect = CRect(rect);
            return true;
        }
    }
    return CFontObj::MoveTo(rect, kind, anchor, limit);
}
bool CTextObj::MoveTo(int32_t dx, int32_t dy) {
    for (CNxString* r : m_listString) r->MoveTo(dx, dy);
    m_rcInner.OffsetRect(dx, dy);
    return CFontObj::MoveTo(dx, dy);
}
bool CTextObj::MoveHandleTo(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode, bool flag) {
    return CFontObj::MoveHandleTo(canvas, handle, point, mode, flag);
}
bool CTextObj::Rotate(int32_t angle) { return CFontObj::Rotate(angle); }


void CTextObj::GetProperties(_TextProperty& p) {
    p.nTextControl = m_nTextControl;
    p.bShrink = m_bShrink;
    p.bAutoLF = m_bAutoLF;
    p.bAspectNormal = m_bAspectNormal;
    p.bClipFrame = m_bClipFrame;
    p.bAvoidImage = m_bAvoidImage;
    p.bVertical = m_bVertical;
    p.nHAlign = m_nHAlign;
    p.nVAlign = m_nVAlign;
    p.nCharSpace = m_nCharSpace;
    p.nLineSpace = m_nLineSpace;
}
void CTextObj::GetFontProperties(_FontProperty& p) { CFontObj::GetProperties(p); }
void CTextObj::SetFontProperties(_FontProperty p) { CFontObj::SetProperties(p); }

}  // namespace ngxcore
