/*
 * Gives picture objects their common behaviour: moving, turning, queries, attribute panel and
 * storage. Most overrides settle the picture's own case and pass the rest to CNxObj. All image
 * objects share one panel, created on first use and handed to the object root. BandBlt and
 * ResizeTogetherSameRatio are geometry helpers in which rounding matters. SerializeXML handles
 * only the two attributes of this class, so a derived class has to store the common ones itself.
 */
#include "picture/CImageObj.h"

#include <algorithm>
#include <cmath>

#include "base/CNxRect.h"
#include "base/MulDiv.h"
#include "canvas/NxCanvas.h"
#include "files/CNxFile.h"
#include "image/panel/CImagePanel.h"
#include "objects/NxObjRoot.h"
#include "objects/NxPanelList.h"
#include "package/NgxCtrl.h"
#include "package/NxArchive.h"
#include "printer/sheet/LaySheet.h"

namespace ngxcore {

// SerializeXML writes and reads alignInText through this one table, so its spelling and order
// belong to the file format.
const char* const CImageObj::m_alignTable =
    "NONE,LEFT,RIGHT,TOP,MIDDLE,CENTER,BOTTOM,TEXTTOP,ABSMIDDLE,BASELINE,ABSBOTTOM";
CNxPanel* CImageObj::m_pImagePanel = nullptr;

namespace {
// The engine frees the panels at shutdown; the pointer must forget it then.
const bool kImagePanelRegistered = (CNxPanelList::RegisterPanelPointer(&CImageObj::m_pImagePanel), true);
}  // namespace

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
    m_rect.OffsetRect(dx, dy);
    return true;
}

bool CImageObj::MoveHandleTo(INxCanvas*, int32_t handle, tagPOINT point, SelectMode, bool) {
    // The base changes a plain tagRECT in place, so the move is worked out on a copy and then
    // stored.
    tagRECT r = m_rect;
    CNxObj::GetMoveHandleRect(handle, point, r);
    m_rect = CRect(r);
    return true;
}

// Marks more than the object's rectangle, since the outline and the selection handles reach beyond
// it and would leave traces on the screen.
void CImageObj::Invalidate(INxCanvas* canvasInterface) {
    NxCanvas* canvas = dynamic_cast<NxCanvas*>(canvasInterface);
    if (!canvas) return;
    // LPtoDP converts in place, so a copy is used and m_rect stays in logical units.
    tagRECT device = m_rect;
    canvas->LPtoDP(&device);
    CRect r(device);
    // Mapping to device units can flip an axis. Inflating a rectangle with swapped edges would
    // shrink it, so it is put in order first.
    r.NormalizeRect();
    const int halfPen = int(m_pen.m_width.x / 2);
    r.InflateRect(halfPen, halfPen);
    tagSIZE handle = NxObjRoot::HandleSize(m_pRoot);
    // The handle size is converted like the rectangle before the two are combined; the extra 1
    // below leaves room for rounding.
    canvas->LPtoDP(&handle);
    r.InflateRect(int(handle.cx) + 1, int(handle.cy) + 1);
    canvas->InvalidateRect(r);
}

INxObj* CImageObj::Clone() {
    auto* copy = new CImageObj();
    copy->Copy(*this);
    return copy;
}

CImageObj* CImageObj::Copy(CImageObj& source) {
    m_nAngle = source.m_nAngle;
    m_originalName = source.m_originalName;
    CNxObj::Copy(&source);
    return this;
}

// Queries that no derived class answers arrive here. For code 25, out is the address of a
// u16string that receives the name; with 0 the call still returns 1 and so only reports that a
// name can be asked for.
int64_t CImageObj::QueryObject(uint32_t code, uint64_t parameter, int64_t out) {
    switch (code) {
        case 2:
        case 3:
        case 5:
        case 14:
        case 16:
        case 19:
        case 23:
        case 27:
        case 33:
            return 0;
        case 22:
            return 85;
        case 25:
            if (out) *reinterpret_cast<std::u16string*>(out) = m_originalName;
            return 1;
        case 17:
        case 26:
        case 34:
            return 1;
        default:
            return CNxObj::QueryObject(code, parameter, out);
    }
}

// The profile is loaded before the pointer is set, so no caller gets a panel without its values.
// AddPanel hands the panel over to the list the engine frees, and the registration above resets
// the pointer then, so a later call creates a new panel.
CNxPanel* CImageObj::GetPanel() {
    if (!m_pImagePanel) {
        auto* panel = new CImagePanel();
        panel->LoadProfile();
        m_pImagePanel = panel;
        NxObjRoot::AddPanel(panel);
    }
    return m_pImagePanel;
}

bool CImageObj::UpdateAttributes(uint64_t groups, int64_t unused, CObject* panel) {
    // The base always runs first; the test below only raises the result to true when all groups
    // were asked for and the panel is an image panel.
    const bool result = CNxObj::UpdateAttributes(groups, unused, panel);
    if (!panel) panel = GetPanel();
    if (groups == 0xFFFFFFFFu && dynamic_cast<CImagePanel*>(panel)) return true;
    return result;
}

bool CImageObj::UpdatePanel(uint64_t groups, int64_t colourSelector, CObject* panel) {
    bool result = false;
    // The group 0x80000000 alone is not passed to the base. Every other mask is, including the one
    // with all groups set.
    if (groups != 0x80000000u) result = CNxObj::UpdatePanel(groups, colourSelector, panel);
    if (!panel) panel = GetPanel();
    if ((groups == 0xFFFFFFFFu || groups == 0x80000000u) && dynamic_cast<CImagePanel*>(panel)) return true;
    return result;
}

bool CImageObj::CopyAttributes(CNxObj* source, uint64_t groups) {
    // A mask with the top bit reaches the base only if all 32 bits are set: 0x5 and 0xFFFFFFFF are
    // passed on, 0x80000000 and 0x80000001 are not. The method reports success either way.
    if (groups == 0xFFFFFFFFu || (groups & 0x80000000u) == 0) CNxObj::CopyAttributes(source, groups);
    return true;
}

void CImageObj::Serialize(NxArchive& ar) {
    CNxObj::Serialize(ar);
    if (ar.IsStoring()) ar << int32_t(1) << m_originalName << m_alignInText;
}

CSize CImageObj::GetPrinterDPI() const {
    if (const CLayoutSheet* sheet = NxObjRoot::LayoutSheet(m_pRoot)) {
        const tagSIZE r = sheet->GetPrinterResolution();
        // The smaller of the two resolutions serves both axes, so 720 by 360 gives 360 by 360.
        // Without a sheet, or with a value of 0 or less, 360 is used.
        const int64_t side = std::min(r.cx, r.cy);
        if (side > 0) return CSize(long(side), long(side));
    }
    return CSize(360, 360);
}

// Stretches in tiles of at most 200 by 200 target units. Each tile's source offset is computed
// from the full size, so rounding errors do not add up. A target width of 500 from a source width
// of 250 gives tiles of 200, 200 and 100 that read 100, 100 and 50 from offsets 0, 100 and 200. A
// negative width or height draws nothing.
void CImageObj::BandBlt(NxCanvas* dst, int x, int y, int w, int h, NxCanvas* src, int sx, int sy, int sw,
                        int sh) {
    if (!dst || w == 0 || h == 0) return;
    constexpr int kTile = 200;
    for (int oy = 0; oy < h; oy += kTile) {
        const int th = std::min(kTile, h - oy);
        const int tsy = MulDiv(oy, sh, h);
        // Offset and height are rounded separately, so their sum could exceed the source; the
        // minimum keeps the last row of tiles inside it.
        const int tsh = std::min(MulDiv(th, sh, h), sh - tsy);
        for (int ox = 0; ox < w; ox += kTile) {
            const int tw = std::min(kTile, w - ox);
            const int tsx = MulDiv(ox, sw, w);
            const int tsw = std::min(MulDiv(tw, sw, w), sw - tsx);
            dst->StretchBlt(x + ox, y + oy, tw, th, src, sx + tsx, sy + tsy, tsw, tsh, 0xCC0020, false);
        }
    }
}

bool CImageObj::Rotate(int32_t angle) {
    if (angle == m_nAngle) return false;
    // The turn is relative to the stored angle; the corners move about the
    // centre and the result is normalised.
    tagRECT rc = m_rect;
    // Two opposite corners are enough for a quarter turn: 0,0,100,50 turns about 50,25 into
    // 25,-25,75,75, so width and height change places.
    tagPOINT pts[2] = {{m_rect.left, m_rect.top}, {m_rect.right, m_rect.bottom}};
    CNxRect::RotatePoint(&rc, pts, 2, angle - m_nAngle);
    m_rect = tagRECT{std::min(pts[0].x, pts[1].x), std::min(pts[0].y, pts[1].y), std::max(pts[0].x, pts[1].x),
                     std::max(pts[0].y, pts[1].y)};
    // Set only after the turn, because the difference above needs the old angle.
    m_nAngle = angle;
    return true;
}

// Maps r from one frame into another by moving each edge separately, so pictures that share an
// edge before still share it afterwards. A frame without width or height would mean dividing by
// zero, so it is returned as it is.
CRect CImageObj::ResizeTogetherSameRatio(const CRect& from, const CRect& to, const CRect& r) {
    const int64_t w0 = from.right - from.left, h0 = from.bottom - from.top;
    if (w0 == 0 || h0 == 0) return from;
    const double sx = double(to.right - to.left) / double(w0), sy = double(to.bottom - to.top) / double(h0);
    // Halves round up on both sides of the frame's corner, so an offset
    // before it that maps to a whole number stays that number.
    auto map = [](int64_t v, int64_t origin, int64_t target, double scale) {
        // With a scale of 0.5 and both origins at 0, 25 gives 12.5 and becomes 13, while -25 gives
        // -12.5 and becomes -12. A plain cast would cut towards zero and treat the two sides
        // differently.
        return target + static_cast<int64_t>(std::floor(double(v - origin) * scale + 0.5));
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
        // "pics/a.png" is stored as "a.png". The prefix test is case-sensitive and also covers
        // names starting with https.
        if (IsPictureName() && name.compare(0, 4, u"http") != 0) name = CNxFile::SearchFileName(name.c_str());
        ctx.SetAttributeString("originalName", name, node);
        ctx.SetAttributeEnum("alignInText", m_alignInText, node, m_alignTable);
    } else {
        m_originalName = ctx.GetAttributeString("originalName", node);
        // A missing attribute falls back to the default 1 given here.
        m_alignInText = ctx.GetAttributeEnum("alignInText", node, m_alignTable, 1);
    }
}

}  // namespace ngxcore
