/*
 * Keeps a text that runs along a guide shape, together with the shapes it runs between. A base
 * line, a sub line and a centre line are owned as separate objects whose class depends on the
 * category. Base and sub line are placed from rectangles held in percent of the frame: resizing or
 * turning the frame recomputes them from those percentages, while dragging one of their handles
 * derives the percentages anew. Text takes another path: it is made into one line, shaped, and
 * copied into the glyph arrays that the layout methods read.
 */
#include "arrange/ArrangeObj.h"

#include <algorithm>
#include <cmath>

#include "arrange/SineObj.h"
#include "base/StringU16.h"
#include "document/Ngx.h"
#include "objects/NxObjRegistry.h"
#include "objects/NxObjRoot.h"
#include "shapes/PolyObj.h"
#include "shapes/RectObj.h"
#include "table/TableFontDispatch.h"

namespace ngxcore {

// Shared by all objects of this kind and filled by GetArrangePanel on first use. The registration
// below takes the address of this pointer, as no panel exists yet at that time.
CNxPanel* CArrangeObj::m_pArrangePanel = nullptr;

namespace {

CNxObj* NewArrange(const CRect& rect) { return new CArrangeObj(rect); }
const NxObjKindRegistration<CArrangeObj> kArrangeKind("CArrangeObj", &CArrangeObj::m_pArrangePanel, &NewArrange,
                                                      6000);
const TableFontPropertyRegistration kTableFontRow(u"ArrangeText", TableFontPropertiesOf<IArrangeObj>());

CRect Normalised(const CRect& r) {
    CRect n = r;
    n.NormalizeRect();
    return n;
}

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

struct DefaultParams {
    // Percent of the frame, as left, top, right and bottom. The distance from base to sub becomes
    // the letter height: for a line the tops are at 60 and 20, so a frame 200 high sets the two 80
    // apart.
    CRect base, sub, centre;
};

DefaultParams DefaultsFor(int category) {
    switch (category) {
    case CAT_LINE:
    case CAT_POLYLINE: return {CRect(10, 60, 90, 80), CRect(10, 20, 90, 40), CRect(10, 20, 90, 40)};
    case CAT_CIRCLE:
    case CAT_RECTANGLE: return {CRect(25, 25, 75, 75), CRect(0, 0, 100, 100), CRect(0, 0, 100, 100)};
    case CAT_ARC: return {CRect(10, 60, 90, 90), CRect(10, 10, 90, 70), CRect(10, 10, 90, 70)};
    default: return {CRect(0, 40, 100, 99), CRect(0, 0, 100, 60), CRect(0, 0, 100, 60)};
    }
}

}  // namespace

void CArrangePanel::LoadProfile() {
    m_nCategory = 0;
    m_nCharWidth = 100;
    m_nCharGap = 0;
    m_nOrient = 0;
    m_nOffsetFromBaseline = 0;
    m_nBeginOfRange = 0;
    m_nEndOfRange = 100;
    m_nHAlign = 1;
    m_nVAlign = 1;
    m_bReverse = false;
    CFontPanel::Copy(*CFontObj::GetFontPanel());
    CNxPanel::LoadProfile();
}

CArrangePanel* CArrangeObj::GetArrangePanel() {
    if (!m_pArrangePanel) {
        auto* panel = new CArrangePanel;
        panel->LoadProfile();
        NxObjRoot::AddPanel(panel);
        m_pArrangePanel = panel;
    }
    return static_cast<CArrangePanel*>(m_pArrangePanel);
}

CNxPanel* CArrangeObj::GetPanel() { return GetArrangePanel(); }

CArrangeObj::CArrangeObj() { Init(); }

CArrangeObj::CArrangeObj(const CRect& rect) : CFontObj(rect) { Init(); }

void CArrangeObj::Init() {
    m_nLock = 0;
    // The panel's values go in first, so the pen, brush and fill settings that follow have the
    // last word.
    UpdateAttributes(0xFFFFFFFFu, 0, GetArrangePanel());
    m_pen.m_nStyle = 5;
    m_brush.m_nStyle = 1;
    m_nFillMethod = 0;
}

CArrangeObj::~CArrangeObj() { DeleteGuides(); }

void CArrangeObj::DeleteGuides() {
    // SetInitParam builds a guide only where the pointer is null, so each pointer is cleared along
    // with its object.
    for (CNxObj** g : {&m_pGuideLine, &m_pSubLine, &m_pCenterLine}) {
        delete *g;
        *g = nullptr;
    }
}

// ---- percent frame mapping ----

CRect CArrangeObj::GetDrawObjRect(const CRect& rect, bool toPercent) const {
    // Converts between percent and drawing units, turning clockwise by m_nAngle. At angle 90 in a
    // frame from (0, 0) to (200, 100), percent (25, 0, 75, 50) becomes (100, 25, 200, 75), and the
    // other direction leads back. Divisions drop fractions, so in small frames a round trip can
    // lose a little: 33 percent of a width of 30 is 9, which reads back as 30.
    const CRect f = Normalised(m_rect);
    const int64_t L = f.left, T = f.top, R = f.right, B = f.bottom;
    const int64_t W = f.Width(), H = f.Height();
    CRect out;
    if (!toPercent) {
        const int64_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
        switch (m_nAngle) {
        case 90: out = CRect(R - W * b / 100, T + H * l / 100, R - W * t / 100, T + H * r / 100); break;
        case 180: out = CRect(R - W * r / 100, B - H * b / 100, R - W * l / 100, B - H * t / 100); break;
        case 270: out = CRect(L + W * t / 100, B - H * r / 100, L + W * b / 100, B - H * l / 100); break;
        default: out = CRect(L + W * l / 100, T + H * t / 100, L + W * r / 100, T + H * b / 100); break;
        }
    } else {
        // A frame of no width or height counts as 100 units.
        const int64_t w = W ? W : 100, h = H ? H : 100;
        const CRect a = rect;
        switch (m_nAngle) {
        case 90:
            out = CRect((a.top - T) * 100 / h, (R - a.right) * 100 / w, (a.bottom - T) * 100 / h,
                        (R - a.left) * 100 / w);
            break;
        case 180:
            out = CRect((R - a.right) * 100 / w, (B - a.bottom) * 100 / h, (R - a.left) * 100 / w,
                        (B - a.top) * 100 / h);
            break;
        case 270:
            out = CRect((B - a.bottom) * 100 / h, (a.left - L) * 100 / w, (B - a.top) * 100 / h,
                        (a.right - L) * 100 / w);
            break;
        default:
            out = CRect((a.left - L) * 100 / w, (a.top - T) * 100 / h, (a.right - L) * 100 / w,
                        (a.bottom - T) * 100 / h);
            break;
        }
    }
    out.NormalizeRect();
    return out;
}

// ---- guide objects ----

void CArrangeObj::SetPolyPoint(CNxObj* guide, const CRect& rect, bool baseLine) {
    // Points are appended, so the guide must be new and still without points. Their order is the
    // direction in which the text runs, and it turns clockwise with m_nAngle: bottom left to top
    // right at 0, top left to bottom right at 90.
    auto* poly = dynamic_cast<CPolyObj*>(guide);
    if (!poly) return;
    const int64_t L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    const int64_t MX = (L + R) / 2, MY = (T + B) / 2;
    std::vector<CPoint> pts;
    if (m_nCategory == CAT_LINE) {
        poly->m_nShape = IPolyObj::LINE;
        switch (m_nAngle) {
        case 90: pts = {CPoint(L, T), CPoint(R, B)}; break;
        case 180: pts = {CPoint(R, T), CPoint(L, B)}; break;
        case 270: pts = {CPoint(R, B), CPoint(L, T)}; break;
        default: pts = {CPoint(L, B), CPoint(R, T)}; break;
        }
    } else {
        poly->m_nShape = IPolyObj::POLYLINE;
        switch (m_nAngle) {
        // The base line bends towards the sub line and the sub line towards the base line. At
        // angle 0 the base is a peak and the sub a valley, so the letters are tallest at the two
        // ends.
        case 90:
            pts = baseLine ? std::vector<CPoint>{CPoint(L, T), CPoint(R, MY), CPoint(L, B)}
                           : std::vector<CPoint>{CPoint(R, T), CPoint(L, MY), CPoint(R, B)};
            break;
        case 180:
            pts = baseLine ? std::vector<CPoint>{CPoint(R, T), CPoint(MX, B), CPoint(L, T)}
                           : std::vector<CPoint>{CPoint(R, B), CPoint(MX, T), CPoint(L, B)};
            break;
        case 270:
            pts = baseLine ? std::vector<CPoint>{CPoint(R, B), CPoint(L, MY), CPoint(R, T)}
                           : std::vector<CPoint>{CPoint(L, B), CPoint(R, MY), CPoint(L, T)};
            break;
        default:
            pts = baseLine ? std::vector<CPoint>{CPoint(L, B), CPoint(MX, T), CPoint(R, B)}
                           : std::vector<CPoint>{CPoint(L, T), CPoint(MX, B), CPoint(R, T)};
            break;
        }
    }
    for (const CPoint& p : pts) poly->AddPoint(p, nullptr, false);
}

// Makes a bare guide of the class the category calls for, without placing it or setting its shape;
// the caller owns it. An arc shares CSineObj with the sine wave.
CNxObj* CArrangeObj::CreateGuideObj() {
    CNxObj* g = nullptr;
    switch (m_nCategory) {
    case CAT_LINE:
    case CAT_POLYLINE: g = new CPolyObj(); break;
    case CAT_CIRCLE:
    case CAT_RECTANGLE: g = new CRectObj(); break;
    default: g = new CSineObj(); break;
    }
    g->SetRoot(m_pRoot);
    return g;
}

void CArrangeObj::SetInitParam() {
    // An unknown category becomes a sine only while there is no guide line; with one present the
    // number is kept and handled by the default branches.
    if (m_nCategory < 0 || m_nCategory > CAT_SINE) {
        if (!m_pGuideLine) m_nCategory = CAT_SINE;
    }
    const DefaultParams d = DefaultsFor(m_nCategory);
    auto make = [this](const CRect& percent, bool baseLine) -> CNxObj* {
        const CRect abs = GetDrawObjRect(percent, false);
        switch (m_nCategory) {
        case CAT_LINE:
        case CAT_POLYLINE: {
            auto* p = new CPolyObj(abs);
            SetPolyPoint(p, abs, baseLine);
            return p;
        }
        case CAT_CIRCLE:
        case CAT_RECTANGLE: {
            auto* r = new CRectObj(abs);
            r->m_nShape = m_nCategory == CAT_CIRCLE ? IRectObj::ELLIPSE : IRectObj::RECTANGLE;
            return r;
        }
        default: {
            auto* s = new CSineObj(abs);
            s->shape = m_nCategory == CAT_ARC ? 1 : 0;
            return s;
        }
        }
    };
    // Only missing guides are made, and only their percentages are reset; a guide that exists
    // keeps its place.
    if (!m_pGuideLine) {
        m_rcBaseParam = d.base;
        m_pGuideLine = make(d.base, true);
    }
    if (!m_pSubLine) {
        m_rcSubParam = d.sub;
        m_pSubLine = make(d.sub, false);
    }
    if (!m_pCenterLine) {
        m_rcCenterParam = d.centre;
        m_pCenterLine = make(d.centre, false);
    }
    // None of the three can be null here. The angle is assigned without calling Rotate, because
    // GetDrawObjRect and SetPolyPoint have already turned the new rectangles and points.
    for (CNxObj* g : {m_pGuideLine, m_pSubLine, m_pCenterLine}) {
        g->SetRoot(m_pRoot);
        g->m_nAngle = m_nAngle;
    }
}

void CArrangeObj::InitObjBase() {
    // The guides must exist first, since GetAveFontHeight measures between them and gives -1
    // without them.
    SetInitParam();
    if (m_nCategory != CAT_CIRCLE && m_nCategory != CAT_RECTANGLE) {
        const int32_t h = GetAveFontHeight();
        if (h > 0) {
            CRect f = Normalised(m_rect);
            // Allows half the letter height per glyph: 10 glyphs at height 40 ask for a width of
            // 200. The frame never gets narrower than it is high, and MoveTo then places the
            // guides in the new frame.
            const int32_t width = h * int32_t(m_Glyphs.size()) / 2;
            f.right = f.left + std::max<int64_t>(width, f.Height());
            MoveTo(tagRECT(f));
        }
    }
    if (m_pGuideLine) m_pGuideLine->CopyAttributes(this, 0xFFFFFFFFu);
}

int32_t CArrangeObj::GetAveFontHeight() {
    if (!m_pSubLine || !m_pGuideLine) return -1;
    const bool circle = m_nCategory == CAT_CIRCLE;
    // Four stops a quarter apart: tenths of a degree on a circle, thousandths of the guide
    // otherwise.
    const int stops[4] = {0, circle ? 900 : 250, circle ? 1800 : 500, circle ? 2700 : 750};
    int64_t lo = INT64_MAX, hi = 0;
    for (int s : stops) {
        const CPoint b = GetPointKatamukiOnLine(m_pGuideLine, s, nullptr);
        const CPoint u = GetPointKatamukiOnLine(m_pSubLine, s, nullptr);
        const double dx = double(u.x - b.x), dy = double(u.y - b.y);
        const int64_t d = int64_t(std::sqrt(dx * dx + dy * dy));
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    // Outside a circle this is the middle between the extremes, not the mean of the four:
    // distances of 20, 40, 40 and 40 give 30. A circle takes the smallest, so the letters fit at
    // its narrowest place.
    return circle ? int32_t(lo) : int32_t((hi + lo) / 2);
}

// Expects m_nCategory to hold the new value already and oldCategory the one before. A change of
// category discards all guides, and with them any place the user gave them.
void CArrangeObj::UpdateEditProperties(int32_t oldCategory) {
    if (oldCategory == m_nCategory) {
        if (m_pGuideLine)
            m_pGuideLine->CopyAttributes(this, 0xFFFFFFFFu);
        else
            InitObjBase();
    } else {
        DeleteGuides();
        InitObjBase();
    }
    if (m_pSubLine) {
        m_pSubLine->CopyAttributes(this, 0xFFFFFFFFu);
    } else if (m_pGuideLine) {
        // With a base line but no sub line, the frame is built around the base line instead. An
        // offset of 0 and a point size of 20 give a = 20, and p = 2000 / 140 = 14, so the base
        // takes 14 to 86 percent. The test for 0 covers a = -50.
        const int32_t a = (m_nOffsetFromBaseline + 100) * m_fontCur.m_nPoint / 100;
        CRect f = Normalised(m_pGuideLine->m_rect);
        f.InflateRect(a, a);
        m_rect = f;
        const int32_t p = 2 * a + 100 != 0 ? a * 100 / (2 * a + 100) : 0;
        m_rcBaseParam = CRect(p, p, 100 - p, 100 - p);
    }
    // SetInitParam fills every gap, so a missing sub line is created here too when the centre line
    // is missing.
    if (!m_pCenterLine) SetInitParam();
    ClearLineMarks();
    m_nArrowBgn = 0;
    m_nArrowEnd = 0;
}

void CArrangeObj::SetRoot(Ngx* root) {
    CFontObj::SetRoot(root);
    for (CNxObj* g : {m_pGuideLine, m_pSubLine, m_pCenterLine})
        if (g) g->SetRoot(root);
}

// ---- editing ----

bool CArrangeObj::MoveTo(int32_t dx, int32_t dy) {
    if (dx == 0 && dy == 0) return false;
    // Frame and guides shift by the same amount, so the stored percentages stay valid and need no
    // update.
    if (m_pGuideLine) m_pGuideLine->MoveTo(dx, dy);
    if (m_pSubLine) m_pSubLine->MoveTo(dx, dy);
    CFontObj::MoveTo(dx, dy);
    return true;
}

bool CArrangeObj::MoveTo(const tagRECT& rect) {
    if (m_rect == rect) return false;
    // The frame must be stored before the guides are placed, because GetDrawObjRect reads m_rect.
    // An unchanged frame returns earlier and leaves the guides where they are.
    m_rect = rect;
    const int w = int(m_pen.m_width.x);
    auto place = [this, w](CNxObj* g, const CRect& percent) {
        if (!g) return;
        CRect target = GetDrawObjRect(percent, false);
        if (dynamic_cast<CPolyObj*>(g)) {
            // Keeps a flat or upright polyline from collapsing: with a pen width of 3 each side is
            // at least 7 units.
            target.right = std::max<int64_t>(target.right, target.left + 2 * w + 1);
            target.bottom = std::max<int64_t>(target.bottom, target.top + 2 * w + 1);
        }
        g->MoveTo(tagRECT(target));
    };
    place(m_pGuideLine, m_rcBaseParam);
    place(m_pSubLine, m_rcSubParam);
    return true;
}

bool CArrangeObj::Rotate(int32_t angle) {
    if (angle == m_nAngle) return false;
    CFontObj::Rotate(angle);
    // The new angle has to be set before GetDrawObjRect is called, which maps the unchanged
    // percentages by it.
    m_nAngle = angle;
    if (m_pGuideLine) {
        m_pGuideLine->Rotate(angle);
        m_pGuideLine->m_nAngle = angle;
        m_pGuideLine->MoveTo(tagRECT(GetDrawObjRect(m_rcBaseParam, false)));
    }
    if (m_pSubLine) {
        m_pSubLine->Rotate(angle);
        m_pSubLine->m_nAngle = angle;
        m_pSubLine->MoveTo(tagRECT(GetDrawObjRect(m_rcSubParam, false)));
    }
    return true;
}

tagPOINT CArrangeObj::GetShiftPoint(int32_t handle, tagPOINT point, SelectMode mode, const tagRECT& limit) {
    if (mode != SelectPoint) return CFontObj::GetShiftPoint(handle, point, mode, limit);
    if (m_nCategory != CAT_CIRCLE && m_nCategory != CAT_RECTANGLE) return point;
    CNxObj* g = handle == 1 ? m_pGuideLine : m_pSubLine;
    if (!g) return point;
    const CRect f = Normalised(g->m_rect);
    const CPoint c((f.left + f.right) / 2, (f.top + f.bottom) / 2);
    const int64_t sw = f.Width(), sh = f.Height();
    const int64_t dx = point.x - c.x, dy = point.y - c.y;
    tagPOINT out = point;
    if (sw == 0) {
        out.x = c.x;
    } else if (sh == 0) {
        out.y = c.y;
    } else {
        // Keeps the proportions of the guide by pushing out the coordinate that lags behind. For a
        // 200 by 100 guide centred at (100, 50), the point (180, 60) has dx 80 and dy 10; ky is
        // 40, so y moves to 90 while x stays.
        const int64_t fx = Abs64(dy * sw / sh), ky = Abs64(dx * sh / sw);
        if (Abs64(dx) < fx) out.x = c.x + (dx < 0 ? -fx : fx);
        if (Abs64(dy) < ky) out.y = c.y + (dy < 0 ? -ky : ky);
    }
    return out;
}

bool CArrangeObj::MoveHandleTo(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode, bool flag) {
    // The proportions are applied before the point is limited to the frame, so near an edge the
    // limit wins.
    if (mode == SelectPoint && m_bFixRate) point = GetShiftPoint(handle, point, mode, tagRECT(m_rect));
    if (mode != SelectPoint) {
        tagRECT r = m_rect;
        GetMoveHandleRect(handle, point, r);
        return MoveTo(r);
    }
    const CRect f = Normalised(m_rect);
    point.x = std::clamp<int64_t>(point.x, f.left, f.right);
    point.y = std::clamp<int64_t>(point.y, f.top, f.bottom);
    // The guide is normalised first, as a handle dragged past its opposite can swap the edges. The
    // percentages follow the guide, so a later resize keeps the user's change.
    auto rederive = [this](CNxObj* g, CRect& percent) {
        g->m_rect.NormalizeRect();
        percent = GetDrawObjRect(g->m_rect, true);
    };
    if (m_nCategory == CAT_CIRCLE || m_nCategory == CAT_RECTANGLE) {
        const bool base = handle == 1;
        CNxObj* g = base ? m_pGuideLine : m_pSubLine;
        if (!g) return false;
        int dragged = 1, opposite = 8;
        switch (m_nAngle) {
        case 90: dragged = 3, opposite = 6; break;
        case 180: dragged = 8, opposite = 1; break;
        case 270: dragged = 6, opposite = 3; break;
        default: break;
        }
        // The opposite corner is moved to the mirror image of the point about the frame's centre,
        // which keeps the guide centred. In a frame of 200 by 100, dragging to (40, 20) sends the
        // other corner to (160, 80).
        const tagPOINT mirror{f.left + f.right - point.x, f.top + f.bottom - point.y};
        g->MoveHandleTo(canvas, opposite, mirror, SelectPoint, false);
        g->MoveHandleTo(canvas, dragged, point, SelectPoint, false);
        rederive(g, base ? m_rcBaseParam : m_rcSubParam);
        return true;
    }
    if (!m_pGuideLine) return false;
    const int n = m_pGuideLine->GetHandleCount(SelectPoint);
    // Handles are numbered through both guides, the base line first: if it has 3, handle 5 is the
    // second of the sub line.
    if (handle <= n) {
        m_pGuideLine->MoveHandleTo(canvas, handle, point, SelectPoint, flag);
        rederive(m_pGuideLine, m_rcBaseParam);
    } else if (m_pSubLine) {
        m_pSubLine->MoveHandleTo(canvas, handle - n, point, SelectPoint, flag);
        rederive(m_pSubLine, m_rcSubParam);
    }
    return MoveTo(tagRECT(m_rect));
}

int64_t CArrangeObj::QueryObject(uint32_t code, uint64_t parameter, int64_t out) {
    switch (code) {
    // Codes 4 and 14 answer 0 while the lowest bit of m_nLinkState is set.
    case 4: return (m_nLinkState & 1) ? 0 : 1;
    case 14: return (m_nLinkState & 1) ? 0 : 264959;
    case 17: return 0;
    case 19:
    case 34:
    case 38: return 1;
    case 22: return 197;
    case 33: return m_pGuideLine ? m_pGuideLine->QueryObject(33, parameter, out) : 1;
    default: return CFontObj::QueryObject(code, parameter, out);
    }
}

// ---- text ----

void CArrangeObj::SetText(const std::u16string& text, bool) {
    // The lowest bit of m_nLock refuses new text without any report to the caller.
    if (m_nLock & 1) return;
    // Cleared before shaping, so if that fails DivBaseline finds no glyphs and returns early.
    m_Glyphs.clear();
    m_strText = LineBreaksToSpaces(text);
    // The font must suit the text before it is shaped, so this check comes before
    // GetUniscribeText.
    if (!m_fontCur.IsMBFont() && IsMBCodeIncluded()) ChangeFontToMBFont();
    GetUniscribeText(nullptr);
    if ((m_nLinkState & 2) && m_pRoot) m_pRoot->UpdateLinkObj(this);
}

int CArrangeObj::GetLine(const CPoint* point) {
    CRect r;
    GetStringRect(r);
    return point && r.PtInRect(*point) ? 0 : -1;
}

void CArrangeObj::GetSelectMarkPos(CPoint* pos) {
    CRect r;
    GetStringRect(r);
    if (pos) *pos = CPoint(r.left, r.top);
}

bool CArrangeObj::IsMBCodeIncluded() const { return HasMultiByteUnits(m_strText); }

void CArrangeObj::ChangeFontToMBFont() {
    CNxFontInfo mb = m_fontCur;
    GetMBFontInfo(mb);
    m_fontCur.elfLogFont = mb.elfLogFont;
    m_fontCur.m_color = mb.m_color;
    m_fontCur.m_nReserved = mb.m_nReserved;
    m_fontCur.QueryEnumLogFont(m_fontCur.FaceName(),
                               unsigned((m_fontCur.IsItalic() ? 1 : 0) | (m_fontCur.IsBold() ? 2 : 0)), -1,
                               long(m_fontCur.elfLogFont.lfWeight));
    // Glyphs belong to the font they were shaped with, so a change of font calls for shaping
    // again.
    GetUniscribeText(nullptr);
}

bool CArrangeObj::GetUniscribeText(NxCanvas* canvas) {
    const bool rtl = m_pRoot && m_pRoot->GetRTLMode();
    // On failure the arrays and flags copied from earlier shaping stay as they were.
    if (!m_line.Shape(m_strText, m_fontCur.elfLogFont, rtl, canvas)) return false;
    m_Glyphs = m_line.glyphs;
    m_Advances.assign(m_line.advances.size(), 0);
    for (size_t i = 0; i < m_line.advances.size(); ++i) m_Advances[i] = int32_t(m_line.advances[i]);
    m_GlyphOffsets = m_line.offsets;
    m_ClusterMap = m_line.clusterMap;
    m_FirstRun = m_line.firstRun;
    // Once set by any text the flag stays set, and DivBaseline chooses its measuring mode by it.
    m_bShaped = m_bShaped || m_line.shaped;
    return true;
}

int32_t CArrangeObj::GetCharData(int glyph) const {
    if (m_strText.empty() || glyph < 0) return 0;
    return m_line.CharOfGlyph(size_t(glyph));
}

void CArrangeObj::SetRTLMode(bool on) {
    // Shaping takes the direction from m_pRoot and not from the parameter, so the root has to be
    // in the new mode before this call.
    GetUniscribeText(nullptr);
    CArrangeTxtStatus status;
    status.m_nHAlign = m_nHAlign;
    // Left and right change places with the reading direction; other alignments pass through
    // unchanged.
    if (on && m_nHAlign == ARRANGE_LEFT) status.m_nHAlign = ARRANGE_RIGHT;
    if (!on && m_nHAlign == ARRANGE_RIGHT) status.m_nHAlign = ARRANGE_LEFT;
    UpdateAttributes(0x200, 1, &status);
    Invalidate(nullptr);
}

}  // namespace ngxcore
