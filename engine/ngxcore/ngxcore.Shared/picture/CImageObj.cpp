#include "picture/CImageObj.h"

#include <algorithm>

#include "base/CNxRect.h"
#include "package/NgxCtrl.h"

namespace ngxcore {

const char* const CImageObj::m_alignTable =
    "NONE,LEFT,RIGHT,TOP,MIDDLE,CENTER,BOTTOM,TEXTTOP,ABSMIDDLE,BASELINE,ABSBOTTOM";

bool CImageObj::MoveTo(const tagRECT& rect) {
    m_rect = CRect(rect);
    return true;
}

bool CImageObj::MoveTo(const tagRECT& rect, int32_t kind, int32_t anchor, const tagRECT& limit) {
    // Pictures keep their proportions when moved in mode 2, with no anchor.
    if (kind == 2) return CNxObj::MoveTo(rect, 1, 0, limit);
    return CNxObj::MoveTo(rect, kind, anchor, limit);
}

bool CImageObj::MoveTo(int32_t dx, int32_t dy) {
    m_rect.left += dx;
    m_rect.right += dx;
    m_rect.top += dy;
    m_rect.bottom += dy;
    return true;
}

bool CImageObj::Rotate(int32_t angle) {
    if (angle == m_nAngle) return false;
    // The turn is relative to the stored angle; the corners move about the
    // centre and the result is normalised.
    tagRECT rc = m_rect;
    tagPOINT pts[2] = {{m_rect.left, m_rect.top}, {m_rect.right, m_rect.bottom}};
    CNxRect::RotatePoint(&rc, pts, 2, angle - m_nAngle);
    m_rect.left = std::min(pts[0].x, pts[1].x);
    m_rect.right = std::max(pts[0].x, pts[1].x);
    m_rect.top = std::min(pts[0].y, pts[1].y);
    m_rect.bottom = std::max(pts[0].y, pts[1].y);
    m_nAngle = angle;
    return true;
}

void CImageObj::SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) {
    if (!node) return;
    if (store) {
        ctx.SetAttributeString("originalName", m_originalName, node);
        ctx.SetAttributeEnum("alignInText", m_alignInText, node, m_alignTable);
    } else {
        m_originalName = ctx.GetAttributeString("originalName", node);
        m_alignInText = ctx.GetAttributeEnum("alignInText", node, m_alignTable, 0);
    }
}

}  // namespace ngxcore
