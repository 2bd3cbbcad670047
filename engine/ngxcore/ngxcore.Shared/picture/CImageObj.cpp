#include "picture/CImageObj.h"

#include <algorithm>

#include "base/CNxRect.h"
#include "files/CNxFile.h"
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

CRect CImageObj::ResizeTogetherSameRatio(const CRect& from, const CRect& to, const CRect& r) {
    const int64_t w0 = from.right - from.left, h0 = from.bottom - from.top;
    if (w0 == 0 || h0 == 0) return from;
    const double sx = double(to.right - to.left) / double(w0), sy = double(to.bottom - to.top) / double(h0);
    auto map = [](int64_t v, int64_t origin, int64_t target, double scale) {
        return target + static_cast<int64_t>(double(v - origin) * scale + 0.5);
    };
    CRect out;
    out.left = map(r.left, from.left, to.left, sx);
    out.right = map(r.right, from.left, to.left, sx);
    out.top = map(r.top, from.top, to.top, sy);
    out.bottom = map(r.bottom, from.top, to.top, sy);
    return out;
}

void CImageObj::SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) {
    if (!node) return;
    if (store) {
        // A picture names only its file, not the folder it came from, unless
        // the name is a web address; clip art keeps its name whole.
        std::u16string name = m_originalName;
        if (IsPictureName() && name.compare(0, 4, u"http") != 0) name = CNxFile::SearchFileName(name.c_str());
        ctx.SetAttributeString("originalName", name, node);
        ctx.SetAttributeEnum("alignInText", m_alignInText, node, m_alignTable);
    } else {
        m_originalName = ctx.GetAttributeString("originalName", node);
        m_alignInText = ctx.GetAttributeEnum("alignInText", node, m_alignTable, 1);
    }
}

}  // namespace ngxcore
