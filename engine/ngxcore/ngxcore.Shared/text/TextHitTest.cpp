// What a point on the canvas means to a text object: a resize handle, the
// ring around the frame (move), the leading edge (select whole lines), the
// text or the selected text.
#include "text/TextObj.h"

#include <algorithm>

#include "canvas/NxCanvas.h"
#include "document/Ngx.h"

namespace ngxcore {

namespace {

bool Inside(const CRect& r, tagPOINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

int32_t CTextObj::HitTest(tagPOINT point, INxCanvas* canvas, tagSIZE handleSize, SelectMode mode) {
    auto* nx = dynamic_cast<NxCanvas*>(canvas);
    if (NeedRotatedObj() && m_pRotatedCopy && !(nx && nx->IsPrinting()))
        return m_pRotatedCopy->HitTest(point, canvas, handleSize, mode);
    if (!canvas) return 0;
    if (mode == SelectPoint && IsLock()) return 0;
    CRect frame = m_rect;
    frame.NormalizeRect();
    if (mode != SelectObject && mode != SelectPoint) return Inside(frame, point) ? 1 : 0;
    const int cx = static_cast<int>(handleSize.cx), cy = static_cast<int>(handleSize.cy);
    CRect outer = frame;
    outer.InflateRect(2 * cx, 2 * cy);
    CRect inner = frame;
    inner.DeflateRect(cx / 2, cy / 2);
    // The strip before the lines' starting edge, across the whole frame.
    CRect edge = frame;
    switch (EffectiveAngle()) {
    case 90: edge.top = inner.top - cx, edge.bottom = inner.top; break;
    case 180: edge.left = inner.right, edge.right = inner.right + cx; break;
    case 270: edge.top = inner.bottom, edge.bottom = inner.bottom + cx; break;
    default: edge.left = inner.left - cx, edge.right = inner.left; break;
    }
    if (m_rect.IsRectEmpty()) return Inside(inner, point) ? 10 : 0;
    if (!m_pParent)
        for (int h = 8; h >= 1; --h)
            if (Inside(GetHandleRect(h, handleSize, mode), point)) return h;
    if (mode == SelectPoint && Inside(edge, point)) return 12;
    if (Inside(inner, point)) {
        bool handled = false;
        return HitTestInnerRect(point, canvas, mode, handled);
    }
    return Inside(outer, point) ? 9 : 0;
}

int32_t CTextObj::GetHandleCursor(int32_t handle, SelectMode mode) {
    constexpr int32_t kMove = 52, kIBeam = 32513, kVerticalIBeam = 56;
    if (handle == 9) return kMove;
    if (handle != 10) return CNxObj::GetHandleCursor(handle, mode);
    if (mode != SelectPoint) return kMove;
    // The lines run down the page when vertical writing is not turned back
    // by a quarter turn of the object, or horizontal writing is.
    const bool upright = m_nAngle % 180 == 0;
    return upright == (m_bVertical != 0) ? kVerticalIBeam : kIBeam;
}

int CTextObj::HitTestInnerRect(tagPOINT point, INxCanvas* canvas, SelectMode mode, bool& handled) {
    handled = true;
    if (mode != SelectPoint) return 0;
    GetSelectInfo();
    if (m_nSelStart == m_nSelEnd) return 10;
    const int a = std::clamp(std::min(m_nSelStart, m_nSelEnd), 0, m_nCharCount);
    const int b = std::clamp(std::max(m_nSelStart, m_nSelEnd), 0, m_nCharCount);
    auto* nx = dynamic_cast<NxCanvas*>(canvas);
    const int rtl = m_pRoot && m_pRoot->GetRTLMode() ? 1 : 0;
    int start = 0;
    for (const CNxString* run : m_listString) {
        const int len = static_cast<int>(run->size());
        const int from = std::max(a, start), to = std::min(b, start + len);
        if (from < to && Inside(run->GetSelectRect(nx, from - start, to - start, rtl), point)) return 11;
        start += len;
        if (start >= b) break;
    }
    return 10;
}

}  // namespace ngxcore
