// Drawing the pattern fill: an off-screen area for the whole sheet, the text
// pattern's copies along parallel rows, the image pattern's tiles on a turned
// canvas, and the seamless fit of the spacing to the printed length.
#include <algorithm>
#include <cmath>

#include "arrange/UserPatternObj.h"
#include "base/MulDiv.h"
#include "canvas/NxCanvas.h"
#include "document/Ngx.h"
#include "fonts/NxFreeType.h"
#include "gdi/NxBrush.h"
#include "gdi/NxPen.h"
#include "image/BitmapFormat.h"
#include "image/BmpHeader.h"
#include "image/bitmap/CBit_map.h"
#include "objects/NxObjRoot.h"
#include "printer/sheet/LaySheet.h"
#include "shapes/PolyObj.h"

namespace ngxcore {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Angles are whole degrees and the functions are periodic, so an angle of -30 gives the same
// values as 330.
double Sin(int degrees) { return std::sin(degrees * kPi / 180); }
double Cos(int degrees) { return std::cos(degrees * kPi / 180); }
// Truncates toward zero, so T(-2.5) is -2 and T(2.5) is 2. Its partner Up rounds toward positive
// infinity, giving -2 and 3. The two agree below zero and differ above it, so exchanging them
// shifts copies by one unit.
int64_t T(double v) { return int64_t(v); }
int64_t Up(double v) { return int64_t(std::ceil(v)); }

// Spacings and sizes come from the label file: a fill that would need more
// copies than this is not drawn rather than hold the drawing for minutes.
constexpr double kMaxCopies = 1 << 20;

// The effective spacing keeps a fitted fraction until its integer setting changes.
void Refresh(double& effective, int32_t setting) {
    // After a fit, 24.7 stands beside the setting 24, the whole parts match and 24.7 survives.
    // Once the setting becomes 30, the fraction is dropped and the effective value is 30.
    if (int32_t(effective) != setting) effective = setting;
}

}  // namespace

// ---- moving ----

bool CUserPatternObj::MoveTo(int32_t dx, int32_t dy) {
    // The guide line moves by the same amount as the object, so it stays on the first copy without
    // being rebuilt.
    if (dx == 0 && dy == 0) return false;
    if (m_pGuidePoly) m_pGuidePoly->MoveTo(dx, dy);
    CFontObj::MoveTo(dx, dy);
    return true;
}

// The rectangle is stored before the guide is looked at, because GetFirstTextRect reads m_rect. A
// false result can therefore mean either that nothing changed or that the rectangle did change but
// gave no line for the guide.
bool CUserPatternObj::MoveTo(const tagRECT& rect) {
    if (m_rect == rect) return false;
    m_rect = rect;
    if (!m_pGuidePoly) return true;
    const CRect first = GetFirstTextRect();
    if (first.IsRectNull()) return false;
    m_pGuidePoly->MoveTo(tagRECT(first));
    return true;
}

// ---- the first copy's line ----

CRect CUserPatternObj::GetFirstTextRect() const {
    // The length is zero until DivBaseline has measured the text, so 2000 stands in for it and a
    // guide can still be built. The line height comes from the same measurement, made in
    // GetAllPitch.
    const double L = m_nTextLength ? m_nTextLength : 2000;
    const double s = Sin(m_nAngle), c = Cos(m_nAngle);
    const double W = m_rect.Width(), H = m_rect.Height(), H0 = m_nLineHeight;
    int64_t left = 0, right = 0, top = 0, bottom = 0;
    // The unsigned cast turns a negative angle into a huge number, which lands in the last branch.
    // Each branch starts the line so that the copy fits at the corner where its quadrant begins.
    const uint32_t a = uint32_t(m_nAngle);
    if (a < 90) {
        // For angle 0, a length of 300 and a line height of 60, left is 0, right 300, and top and
        // bottom are both 60. The result is a flat rectangle on the line's baseline, 60 below the
        // top of the object.
        left = T(-H * c * s);
        right = left + T(L * c);
        bottom = T(H * s * s) + T(H0);
        top = bottom - T(L * s);
    } else if (a < 180) {
        // At 90 degrees with an object 500 high, length 300 and line height 60, the line stands at
        // x 60 and runs from y 500 up to y 200.
        right = T(W * c * c) + T(H0);
        left = right + T(L * c);
        bottom = T(H) - T(W * c * s);
        top = bottom - T(L * s);
    } else if (a < 270) {
        right = T(W) + T(H * c * s);
        left = right + T(L * c);
        top = T(H) - T(H * s * s) - T(H0);
        bottom = top - T(L * s);
    } else {
        left = T(W) - T(W * c * c) - T(H0);
        right = left + T(L * c);
        top = T(W * c * s);
        bottom = top - T(L * s);
    }
    CRect r(left, top, right, bottom);
    r.OffsetRect(int(m_rect.left), int(m_rect.top));
    // Normalizing loses which end the text starts from. SetPolyPoint recovers it from the angle's
    // quadrant, so its branches have to match the ones here.
    r.NormalizeRect();
    return r;
}

// Puts the two ends of the line in reading order, start first. With y growing downward, text at 45
// degrees starts at the lower left corner and ends at the upper right one. Swapping the points
// would run the glyph positions backwards.
void CUserPatternObj::SetPolyPoint(CPolyObj* line, const CRect& r, bool) {
    if (!line) return;
    const uint32_t a = uint32_t(m_nAngle);
    CPoint p0, p1;
    if (a < 90)
        p0 = CPoint(r.left, r.bottom), p1 = CPoint(r.right, r.top);
    else if (a < 180)
        p0 = CPoint(r.right, r.bottom), p1 = CPoint(r.left, r.top);
    else if (a < 270)
        p0 = CPoint(r.right, r.top), p1 = CPoint(r.left, r.bottom);
    else
        p0 = CPoint(r.left, r.top), p1 = CPoint(r.right, r.bottom);
    line->m_nShape = IPolyObj::LINE;
    line->AddPoint(p0, nullptr, false);
    line->AddPoint(p1, nullptr, false);
}

// Rebuilds the guide line from the current rectangle, angle and measured length, so it has to run
// after DivBaseline when the text has changed. An empty object rectangle leaves the existing guide
// in place, while a null first line leaves none.
void CUserPatternObj::InitObjBase() {
    if (m_rect.IsRectEmpty()) return;
    delete m_pGuidePoly;
    // Cleared at once because the next check can return, and the other methods test this pointer
    // before using it.
    m_pGuidePoly = nullptr;
    const CRect first = GetFirstTextRect();
    if (first.IsRectNull()) return;
    m_pGuidePoly = new CPolyObj(first);
    SetPolyPoint(m_pGuidePoly, first, false);
    m_pGuidePoly->SetRoot(m_pRoot);
    m_pGuidePoly->m_nAngle = m_nAngle;
    m_pGuidePoly->CopyAttributes(this, 0xFFFFFFFFu);
}

// Turns a position in thousandths of the line into a point, and the text angle into an escapement
// in tenths of a degree. Vertical text adds a quarter turn: 300 degrees gives 3000 + 900 = 3900,
// which wraps to 300. If the object is not a line with two points, the escapement is left as it
// was.
CPoint CUserPatternObj::GetPointKatamukiOnLine(CNxObj* line, int position, long* escapement) const {
    auto* poly = dynamic_cast<CPolyObj*>(line);
    if (!poly || poly->m_nCount < 2) return CPoint();
    std::vector<tagPOINT> pts{poly->m_points[0], poly->m_points[1]};
    // The points are mapped using the line's current and original rectangles, so that a moved copy
    // yields its own end points rather than those of the guide.
    CPolyObj::ChangePoint(pts.data(), 2, poly->m_rect, poly->m_rcOrg);
    const std::vector<CPoint> v{CPoint(pts[0]), CPoint(pts[1])};
    const double dx = double(v[1].x - v[0].x), dy = double(v[1].y - v[0].y);
    // The length is held in tenths, and the minimum of 1 keeps a line whose ends coincide from
    // having a total length of zero.
    const std::vector<int> lengths{std::max(1, int(std::sqrt(dx * dx + dy * dy) * 10))};
    if (escapement) *escapement = (long(m_nAngle) * 10 + (m_bVertical ? 900 : 0)) % 3600;
    return PointOnSegments(v, lengths, lengths[0], position, nullptr);
}

// ---- measuring a copy ----

int CUserPatternObj::GetAllPitch(NxCanvas* canvas, const tagTEXTMETRIC& tm, std::vector<int>& pitch, int charSpace,
                                 unsigned format) {
    // Measures one copy: pitch[g + 1] receives the advance of glyph g, pitch[0] stays 0 as the
    // start that GetDivTbl relies on, and m_nLineHeight is set as a side effect. A glyph with no
    // advance adds just the character spacing, and one that can't be measured counts as zero wide.
    const size_t count = m_vecGlyph.size();
    pitch.assign(count + 2, 0);
    m_nLineHeight = 0;
    // Character spacing is a percentage of the average width: 50 percent of 28 gives 14 units.
    const int c = int(int64_t(charSpace) * tm.tmAveCharWidth / 100);
    int64_t sum = 0;
    for (size_t g = 0; g < count; ++g) {
        int w = 0;
        _GLYPHMETRICS gm{};
        if (m_vecAdvance[g] > 0 &&
            MeasureLineGlyph(m_line, g, m_fontCur.elfLogFont, format, m_fontCur.IsMBFont() != 0, canvas, false, gm)) {
            // The height is the black box plus the blank at the sides of the glyph. For a box 20
            // wide and 30 high with an advance of 24, horizontal text takes 24 along the line and
            // needs a height of 34. Vertical text exchanges the two.
            const int bw = int(gm.gmBlackBoxX), bh = int(gm.gmBlackBoxY), inc = gm.gmCellIncX;
            if (!m_bVertical) {
                w = inc;
                m_nLineHeight = std::max(m_nLineHeight, inc - bw + bh);
            } else {
                w = bh - bw + inc;
                m_nLineHeight = std::max<int32_t>(m_nLineHeight, inc);
            }
        }
        pitch[g + 1] = w + c;
        sum += pitch[g + 1];
    }
    // The spacing after the last glyph is taken off again, since the gap between copies is
    // governed by the column spacing.
    return int(sum - c);
}

// Gives the centre of each glyph in thousandths of the copy's length. With pitches 0, 100, 60 and
// length 160, the centres 50 and 130 become 312 and 812. Values are capped at 999, and a length of
// zero or less puts every glyph at 0.
void CUserPatternObj::GetDivTbl(int32_t* p, int length, const std::vector<int>& pitch, int count) {
    int64_t sum = 0;
    for (int k = 0; k < count; ++k) {
        sum += pitch[size_t(k)];
        const int64_t centre = sum + pitch[size_t(k) + 1] / 2;
        const int v = length > 0 ? int(double(centre) * (1000.0 / length)) : 0;
        p[k] = std::min(v, 999);
    }
}

void CUserPatternObj::InitDCFontData(NxCanvas* canvas, int& saved, tagTEXTMETRIC& metrics) {
    MeasureFontInTextMode(canvas, m_fontCur.elfLogFont, saved, metrics);
}

// Measures the text and fills positions, which must have room for one entry per glyph. It also
// updates m_nTextLength, m_nLineHeight and the font width, on which the spacing and the guide line
// depend.
void CUserPatternObj::DivBaseline(NxCanvas* canvas, int32_t* positions) {
    int saved = 0;
    tagTEXTMETRIC tm{};
    InitDCFontData(canvas, saved, tm);
    // Fixes the width at the measured average, or at the font height when the average is below 1.
    // This stays in m_fontCur after the call, so the caller compares it with the width the text
    // was shaped for.
    const long w = tm.tmAveCharWidth >= 1 ? long(tm.tmAveCharWidth) : std::labs(long(m_fontCur.elfLogFont.lfHeight));
    m_fontCur.elfLogFont.lfWidth = w;
    std::vector<int> pitch;
    m_nTextLength = GetAllPitch(canvas, tm, pitch, m_nCharSpace, m_bGlyphIndex ? 0x80 : 2);
    GetDivTbl(positions, m_nTextLength, pitch, int(m_vecGlyph.size()));
    if (canvas) canvas->RestoreCanvas(saved);
}

// ---- copies ----

std::vector<CRect> CUserPatternObj::CopyRects(double stepX, double stepY) const {
    // Returns the line rectangle of every copy needed to cover the object, with one extra row and
    // column before the start. For a 1000 by 500 object at angle 0 and steps of 300 and 100, N is
    // 4 and M is 5, which gives 6 columns in 7 rows, or 42 copies.
    std::vector<CRect> rects;
    const double s = Sin(m_nAngle), c = Cos(m_nAngle);
    const double W = m_rect.Width(), H = m_rect.Height();
    // The object's extent along the text direction and across it. For turned text both sides
    // contribute, so at 90 degrees the width and height change places.
    const double BW = std::fabs(c) * W + std::fabs(s) * H, BH = std::fabs(c) * H + std::fabs(s) * W;
    const int sX = int(stepX);
    // A step between 0 and 1 passes the first tests but truncates to 0, and the row shift below
    // takes a remainder by sX.
    if (stepX <= 0 || stepY <= 0 || sX == 0) return rects;
    // Tested in floating point before N and M become integers, because a tiny step could give a
    // count too large for an int.
    if ((std::ceil(BW / stepX) + 2) * (std::ceil(BH / stepY) + 2) > kMaxCopies) return rects;
    const int N = int(std::ceil(BW / stepX)), M = int(std::ceil(BH / stepY));
    if (M < -1) return rects;
    CRect R = GetFirstTextRect();
    // One step back along the text, whose direction is (c, -s), and one row back across it, whose
    // direction is (s, c). The loops therefore begin outside the object, and shifted rows still
    // cover its leading edge.
    R.OffsetRect(int(T(-c * stepX - s * stepY)), int(T(s * stepX - c * stepY)));
    // Half of the gap goes before a copy and half after it, so the spacing is shared between both
    // sides.
    const double gx = m_nTextLength * 0.5 * m_dTextColumnSpace / 100;
    const double gy = m_nLineHeight * 0.5 * m_dTextLineSpace / 100;
    const int64_t cx = Up(c * gx + s * gy), cy = Up(c * gy - s * gx);
    const int64_t colX = Up(c * stepX), colY = -Up(s * stepX);
    for (int j = 0; j <= M + 1; ++j) {
        CRect line = R;
        line.OffsetRect(int(cx), int(cy));
        line.OffsetRect(int(Up(s * stepY * j)), int(Up(stepY * j * c)));
        // Each row is shifted by a percentage of the step, and the remainder keeps the shift under
        // one step. With an offset of 50 and a step of 300, the rows shift by 0, 150, 0, 150, like
        // bricks. Without the remainder, later rows would drift away from the leading edge.
        int r = int(Up(m_nOffset * (j * stepX) / 100));
        r %= sX;
        line.OffsetRect(int(Up(c * r)), int(-Up(r * s)));
        if (N < -1) continue;
        for (int i = -1; i <= N; ++i) {
            rects.push_back(line);
            line.OffsetRect(int(colX), int(colY));
        }
    }
    return rects;
}

void CUserPatternObj::SetInitDrawUserPattern(NxCanvas* canvas, int& saved, CSize& viewport, int& aspect) {
    saved = canvas->SaveCanvas();
    viewport = canvas->GetViewportExt();
    // The ratio of horizontal to vertical extent in percent: 200 by 100 gives 200. A vertical
    // extent of zero counts as equal scales.
    aspect = viewport.cy ? int(viewport.cx * 100 / viewport.cy) : 100;
}

void CUserPatternObj::SetInfoToEachLine(CPoint point, long angle, CPoint& out, long* outAngle) {
    out = point;
    if (angle != 0 && outAngle) *outAngle = angle;
}

void CUserPatternObj::DrawTextPattern(NxCanvas* canvas, DrawFlag flags) {
    int saved = 0, aspect = 100;
    CSize viewport;
    SetInitDrawUserPattern(canvas, saved, viewport, aspect);
    std::vector<int32_t> positions(m_vecGlyph.size(), 0);
    // The order from here on matters: measuring supplies the length and line height, fitting uses
    // them to change the spacing, the steps are worked out from the fitted spacing, and the guide
    // is built from the measured length.
    DivBaseline(canvas, positions.data());
    // As for an arranged text: marks are placed for the width drawn at.
    if (m_line.shapedWidth != long(m_fontCur.elfLogFont.lfWidth)) GetUniscribeText(nullptr);
    if (m_nSeamless == 1 && m_bAdjustSpace) {
        CLayoutSheet* sheet = m_pRoot ? NxObjRoot::LayoutSheet(m_pRoot) : nullptr;
        // The length to fit is the sample length for a sample, otherwise the object's height on a
        // portrait sheet and its width on any other sheet or with no sheet.
        AdjustSpace((flags & Sample) ? m_nSampleLength : sheet && sheet->IsPortrait() ? m_rect.Height() : m_rect.Width());
    }
    Refresh(m_dTextColumnSpace, m_nTextColumnSpace);
    Refresh(m_dTextLineSpace, m_nTextLineSpace);
    // The step is the copy plus its gap as a percentage of the copy: length 400 with a spacing of
    // 25 gives 500.
    const double stepX = m_nTextLength * m_dTextColumnSpace / 100 + m_nTextLength;
    const double stepY = m_nLineHeight * m_dTextLineSpace / 100 + m_nLineHeight;
    InitObjBase();
    m_rgnHorizontal.DeleteObject();
    if (m_pGuidePoly && m_nTextLength > 0) {
        // One clone is moved from copy to copy. The guide itself stays put, because DrawFrameBand
        // measures each copy's displacement from it.
        std::unique_ptr<CPolyObj> moving(m_pGuidePoly->Clone());
        for (const CRect& r : CopyRects(stepX, stepY)) {
            moving->MoveTo(tagRECT(r));
            DrawTextOnEachLine(canvas, flags, viewport, aspect, positions.data(), moving.get());
            if (m_fontCur.m_nEffect == 6) DrawFrameBand(canvas, moving.get());
        }
    }
    m_rgnHorizontal.DeleteObject();
    canvas->RestoreCanvas(saved);
}

void CUserPatternObj::DrawTextOnEachLine(NxCanvas* canvas, DrawFlag flags, CSize viewport, int aspect,
                                         const int32_t* positions, CNxObj* line) {
    const size_t count = m_vecGlyph.size();
    // Here q picks the position and k the glyph. A glyph without advance is drawn at the position
    // of the base before it, and pending remembers the entry it skipped. With advances 10, 0, 8
    // the glyphs use positions 0, 0 and 2.
    size_t q = 0;
    int pending = 0;
    for (size_t k = 0; k < count; ++k) {
        if (k > 0) {
            if (m_vecAdvance[k] > 0)
                ++q;
            else
                ++pending;
        }
        tagLOGFONT lf = m_fontCur.elfLogFont;
        long escapement = long(lf.lfEscapement);
        CPoint pt = GetPointKatamukiOnLine(line, positions[std::min(q, count - 1)], &escapement);
        lf.lfEscapement = escapement;
        // Compensates the font width for unequal scales on the two axes: a ratio of 200 turns a
        // width of 28 into 14. A width of 0 is taken as 28, and a ratio of 0 gives 100 instead of
        // a division by zero.
        if (!(flags & DirectPrint) && viewport.cx != viewport.cy)
            lf.lfWidth = aspect ? (lf.lfWidth ? lf.lfWidth : 28) * 100 / aspect : 100;
        // The shaping offset runs right and up in horizontal text, and y grows downward, so dv is
        // subtracted. For vertical text both signs are reversed.
        const tagGOFFSET& o = m_vecGlyphOffset[k];
        if (!m_bVertical)
            pt.x += o.du, pt.y -= o.dv;
        else
            pt.x -= o.du, pt.y += o.dv;
        DrawTextByGlyph(canvas, lf, int(pt.x), int(pt.y), unsigned(k), flags);
        if (pending > 0 && k + 1 < count && m_vecAdvance[k + 1] > 0) {
            q += size_t(pending);
            pending = 0;
        }
    }
}

void CUserPatternObj::DrawTextByGlyph(NxCanvas* canvas, tagLOGFONT& lf, int x, int y, unsigned k, DrawFlag flags) {
    if (k >= m_vecGlyph.size()) return;
    GlyphDraw g;
    g.canvas = canvas;
    g.line = &m_line;
    g.glyph = k;
    g.lf = lf;
    g.x = x;
    g.y = y;
    g.flags = flags;
    g.pointSize = m_fontCur.m_nPoint;
    g.byIndex = m_bGlyphIndex;
    g.mbFont = m_fontCur.IsMBFont() != 0;
    // A glyph without advance is treated as a mark, and the search backwards finds the nearest
    // glyph with an advance, stopping at the first glyph if there is none. The very first glyph is
    // never a mark.
    g.mark = k > 0 && m_vecAdvance[k] <= 0;
    if (g.mark) {
        size_t j = k - 1;
        while (j > 0 && m_vecAdvance[j] <= 0) --j;
        g.baseGlyph = m_vecGlyph[j];
    }
    g.lift = 0.5;
    g.back = canvas->GetBkColor();
    g.colour = BlendDepthColor(canvas->GetTextColor(), g.back, m_nColorDepth);
    // Effects 6 and 7 are passed on as 0 because they are not made glyph by glyph: DrawFrameBand
    // outlines the whole copy for 6, and Draw has already swapped the colours for 7.
    g.effect = m_fontCur.m_nEffect == 6 || m_fontCur.m_nEffect == 7 ? 0 : m_fontCur.m_nEffect;
    g.stripes = &m_rgnHorizontal;
    DrawLineGlyph(g);
}

void CUserPatternObj::DrawFrameBand(NxCanvas* canvas, CNxObj* line) {
    if (!m_pGuidePoly || !line) return;
    NxBrush* oldBrush = canvas->SelectStockObjectBrush(5);
    tagTEXTMETRIC tm{};
    canvas->GetTextMetrics(&tm);
    const uint32_t colour = BlendDepthColor(canvas->GetTextColor(), canvas->GetBkColor(), m_nColorDepth);
    // The width grows by one for each 60 in m_nPoint: 120 gives 4, halved to 2, and anything below
    // 60 gives 0.
    NxPen pen(0, std::max(1, m_fontCur.m_nPoint / 30) >> 1, colour);
    NxPen* oldPen = canvas->SelectObject(&pen);
    // How far this copy lies from the guide. The band is built from the guide's own end points and
    // carried over by this amount, plus half the character spacing.
    CPoint d(line->m_rect.left - m_pGuidePoly->m_rect.left, line->m_rect.top - m_pGuidePoly->m_rect.top);
    d.x += T(m_nCharSpace * (m_bVertical ? tm.tmHeight : tm.tmAveCharWidth) * 0.5 / 100);
    // The step from the baseline to the other long side of the band, at right angles to the text.
    // At angle 0 it is straight up by the line height.
    const CPoint n(T(-m_nLineHeight * Sin(m_nAngle)), T(-m_nLineHeight * Cos(m_nAngle)));
    std::vector<tagPOINT> p{m_pGuidePoly->m_points[0], m_pGuidePoly->m_points[1]};
    CPolyObj::ChangePoint(p.data(), 2, m_pGuidePoly->m_rect, m_pGuidePoly->m_rcOrg);
    tagPOINT band[4] = {{p[0].x + d.x, p[0].y + d.y},
                        {p[1].x + d.x, p[1].y + d.y},
                        {p[1].x + n.x + d.x, p[1].y + n.y + d.y},
                        {p[0].x + n.x + d.x, p[0].y + n.y + d.y}};
    canvas->Polygon(band, 4);
    // The pen is a local object, so the old one has to be selected again before this function
    // ends.
    canvas->SelectObject(oldPen);
    canvas->SelectObject(oldBrush);
}

void CUserPatternObj::DrawPolygon(NxCanvas* canvas, float dx, float dy, const tagPOINTF* points, const int* counts,
                                  int count, int penWidth, uint32_t colour) {
    DrawGlyphPolygon(canvas, dx, dy, points, counts, count, penWidth, colour);
}

void CUserPatternObj::GetDefaultTextMetrics(tagTEXTMETRIC& tm) {
    // Fixed metrics that agree with each other: ascent 56 and descent 7 make up the height of 63.
    // The average width of 28 is the same fallback that DrawTextOnEachLine uses for a zero width.
    tm.tmHeight = 63;
    tm.tmAscent = 56;
    tm.tmDescent = 7;
    tm.tmInternalLeading = 0;
    tm.tmExternalLeading = 7;
    tm.tmAveCharWidth = 28;
    tm.tmMaxCharWidth = 56;
    tm.tmWeight = 400;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
}

void CUserPatternObj::AdjustVAlignPoint(const tagLOGFONT* lf, const tagTEXTMETRIC& tm, tagPOINTF* point) {
    if (!lf || !point || tm.tmHeight == 0) return;
    // Moves the point by half of the font height's usable share, at right angles to the text. With
    // ascent 56, external leading 7 and height 63, a font height of 90 gives a shift of 35,
    // straight up at escapement 0. A negative height shifts the other way.
    const double share = double(tm.tmAscent - tm.tmExternalLeading - tm.tmInternalLeading) / double(tm.tmHeight);
    const double d = share * double(lf->lfHeight) * 0.5;
    const double e = GetFontRadian(long(lf->lfEscapement));
    point->x = float(point->x - d * std::sin(e));
    point->y = float(point->y - d * std::cos(e));
}

double CUserPatternObj::GetFontRadian(long tenths) { return double(tenths) / 1800 * kPi; }

// ---- the fill ----

void CUserPatternObj::Draw(INxCanvas* canvasInterface, DrawFlag flags) {
    // A negative pattern id leaves everything untouched, including m_bNeedBalloon. A canvas that
    // is not an NxCanvas, or a pattern without content, draws nothing but still clears that flag.
    if (m_nPatternId < 0) return;
    auto* canvas = dynamic_cast<NxCanvas*>(canvasInterface);
    if (canvas && m_bSeamlessEnable) m_nSeamless = m_nSeamlessSetting;
    const bool text = m_bTextPattern && !m_vecGlyph.empty();
    const bool image = !m_bTextPattern && !m_pBmp.empty();
    if (canvas && (text || image)) {
        if (!m_fontCur.IsMBFont() && IsMBCodeIncluded()) ChangeFontToMBFont();
        const int saved = canvas->SaveCanvas();
        // The area filled below can be the whole sheet, so this clip is what keeps the background
        // and the copies inside the object.
        canvas->IntersectClipRect(&m_rect);
        // The fill covers the whole area in its background colour before the
        // copies go on it, so it is painted straight onto the canvas: an
        // off-screen copy of the sheet would end up as the same pixels.
        tagRECT area = m_rect;
        if (!(flags & Sample) && m_pRoot) m_pRoot->GetSheetRect(&area, nullptr, true);
        const uint32_t t = canvas->GetTextColor(), b = canvas->GetBkColor();
        // Effect 7 swaps text and background colour on the canvas itself. The glyph drawing reads
        // both from there, so it needs no case of its own for the swap.
        const bool reversal = m_fontCur.m_nEffect == 7 && m_bTextPattern;
        canvas->FillSolidRect(CRect(area), reversal ? t : b);
        canvas->SetTextColor(reversal ? b : t);
        canvas->SetBkColor(reversal ? t : b);
        if (text)
            DrawTextPattern(canvas, flags);
        else
            DrawImagePattern(canvas, flags);
        canvas->SetTextColor(t);
        canvas->SetBkColor(b);
        canvas->RestoreCanvas(saved);
    }
    m_bNeedBalloon = false;
}

// ---- image pattern ----

CSize CUserPatternObj::GetOrgSize() const {
    BmpHeader h;
    if (m_pBmp.size() >= 2 && m_pBmp[0] == 'B' && m_pBmp[1] == 'M' && ReadBmpHeader(m_pBmp.data(), m_pBmp.size(), h))
        return CSize(MulDiv(720, h.width, 192), MulDiv(720, h.AbsHeight(), 192));
    return CSize(48, 48);
}

// The upright box around the object after turning it about its centre, found from its four corners
// at half a diagonal's distance. A 400 by 300 object turned by 90 degrees gives a box about 300
// wide and 400 high around the same centre.
CRect CUserPatternObj::GetDrawRegion() const {
    const double W = m_rect.Width(), H = m_rect.Height();
    const double theta = m_nAngle * kPi / 180;
    const double alpha = W != 0 ? std::atan(H / W) : (H > 0 ? kPi / 2 : 0);
    const double R = std::sqrt(W * W + H * H) / 2;
    const int64_t cx = m_rect.Width() / 2, cy = m_rect.Height() / 2;
    int64_t l = INT64_MAX, t = INT64_MAX, r = INT64_MIN, b = INT64_MIN;
    for (double a : {alpha + theta, kPi + theta - alpha, kPi + theta + alpha, theta - alpha}) {
        const int64_t x = cx - T(std::cos(a) * R), y = cy - T(std::sin(a) * R);
        l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
    }
    CRect out(l, t, r, b);
    out.OffsetRect(int(m_rect.left), int(m_rect.top));
    return out;
}

std::vector<CRect> CUserPatternObj::TileRects(CSize size) const {
    std::vector<CRect> tiles;
    const CRect G = GetDrawRegion();
    // Tiles are set 4 units closer than their size and spacing suggest, so they overlap slightly:
    // a tile of 240 with no spacing advances by 236. AdjustSpace subtracts the same 4, and the two
    // have to stay equal for a fit to hold.
    const double stepX = m_dImageColumnSpace * size.cx / 100 + size.cx - 4;
    const double stepY = m_dImageLineSpace * size.cy / 100 + size.cy - 4;
    const int sX = int(stepX);
    if (stepX <= 0 || stepY <= 0 || sX == 0) return tiles;
    if ((std::ceil(G.Width() / stepX) + 2) * (std::ceil(G.Height() / stepY) + 3) > kMaxCopies) return tiles;
    const int N = int(std::ceil(G.Width() / stepX)), M = int(std::ceil(G.Height() / stepY));
    if (M < -2 || N < -1) return tiles;
    CRect first(G.left, G.top, G.left + size.cx, G.top + size.cy);
    // Starts one column and two rows outside the region, and the loops run far enough past the
    // other side to make up for it. This leaves cover for the half gap and the row shift added
    // below.
    first.OffsetRect(int(T(-stepX)), int(T(-2 * stepY)));
    const int hx = int(T((size.cx / 2) * m_dImageColumnSpace / 100));
    const int hy = int(T((size.cy / 2) * m_dImageLineSpace / 100));
    for (int j = 0; j <= M + 2; ++j) {
        CRect row = first;
        row.OffsetRect(hx, hy);
        row.OffsetRect(int(T(m_nOffset * (j * stepX) / 100)) % sX, int(T(j * stepY)));
        for (int i = -1; i <= N; ++i) {
            tiles.push_back(row);
            row.OffsetRect(sX, 0);
        }
    }
    return tiles;
}

void CUserPatternObj::DrawImagePattern(NxCanvas* canvas, DrawFlag flags) {
    const int saved = canvas->SaveCanvas();
    const CSize size = GetOrgSize();
    if (m_nSeamless == 1 && m_bAdjustSpace) {
        CLayoutSheet* sheet = m_pRoot ? NxObjRoot::LayoutSheet(m_pRoot) : nullptr;
        AdjustSpace((flags & Sample) ? m_nSampleLength : sheet && sheet->IsPortrait() ? m_rect.Height() : m_rect.Width());
    }
    Refresh(m_dImageColumnSpace, m_nImageColumnSpace);
    Refresh(m_dImageLineSpace, m_nImageLineSpace);
    // The canvas is turned rather than the tiles, so TileRects can lay them upright. RestoreCanvas
    // undoes the turn.
    canvas->RotateAt(-m_nAngle, m_rect.Width() / 2, m_rect.Height() / 2);
    for (const CRect& tile : TileRects(size)) PutImage(canvas, tile, flags);
    canvas->RestoreCanvas(saved);
}

void CUserPatternObj::PutImage(NxCanvas* canvas, const CRect& tile, DrawFlag flags) {
    BmpHeader h;
    if (m_pBmp.size() < 2 || m_pBmp[0] != 'B' || m_pBmp[1] != 'M' || !ReadBmpHeader(m_pBmp.data(), m_pBmp.size(), h))
        return;
    DrawBMP(canvas, tile, flags, CRect(0, 0, h.width, h.AbsHeight()));
}

bool CUserPatternObj::DrawBMP(NxCanvas* canvas, const CRect& destination, DrawFlag flags, const CRect& source) {
    if (m_pBmp.empty()) return false;
    const std::vector<unsigned char>* bmp = GetDrawBmp(canvas, flags);
    BmpHeader h;
    if (!bmp || !ReadBmpHeader(bmp->data(), bmp->size(), h) || h.width <= 0 || h.AbsHeight() <= 0) return false;
    const int width = h.width, height = h.AbsHeight();
    const unsigned char* bits = bmp->data() + h.dataOffset;
    const size_t available = bmp->size() - h.dataOffset;
    ByteArray pixels;
    // Every format is brought to 32 bits per pixel, after checking that the data holds enough
    // bytes for the stated size. These pixels are a copy, so the recolouring below leaves the
    // stored bitmap unchanged. Formats not handled directly go through a 24-bit conversion first.
    if (h.bitsPerPixel == 32 && h.compression == 0 && available >= size_t(width) * height * 4) {
        pixels.reset(new unsigned char[size_t(width) * height * 4]);
        std::copy_n(bits, size_t(width) * height * 4, pixels.get());
    } else if (h.bitsPerPixel == 24 && h.compression == 0 && available >= size_t(h.rowBytes) * height) {
        pixels = BitmapData24To32(bits, width, height);
    } else if (h.bitsPerPixel == 1 && h.compression == 0 && available >= size_t(h.rowBytes) * height) {
        pixels = BitmapData1To32(bits, width, height);
    } else {
        ByteArray wide = CBit_map::Transform24Bitmap(bmp->data());
        BmpHeader w;
        if (!wide || !ReadBmpHeader(wide.get(), BmpFileSize(wide.get()), w)) return false;
        pixels = BitmapData24To32(wide.get() + w.dataOffset, w.width, w.AbsHeight());
    }
    if (!pixels) return false;
    const bool printing = canvas->IsPrinting();
    if ((flags & Mono) && (flags & MonoWithPaperColor) && !printing && m_bGrayScale && m_pRoot) {
        if (CLayoutSheet* sheet = NxObjRoot::LayoutSheet(m_pRoot)) {
            const uint32_t ink = sheet->GetDrawMonoInkColor(), paper = sheet->GetDrawMonoPaperColor();
            // The high byte comes first so that index ch matches the pixel's byte order, which in
            // a BMP is blue, green, red. A value of 0 becomes the ink and 255 the paper: with ink
            // 0 and paper 200, 128 becomes 100. The fourth byte is left alone.
            const int inkC[3] = {int((ink >> 16) & 0xFF), int((ink >> 8) & 0xFF), int(ink & 0xFF)};
            const int paperC[3] = {int((paper >> 16) & 0xFF), int((paper >> 8) & 0xFF), int(paper & 0xFF)};
            for (size_t i = 0; i < size_t(width) * height; ++i)
                for (int ch = 0; ch < 3; ++ch) {
                    unsigned char& v = pixels[i * 4 + size_t(ch)];
                    // Halves away from zero, so white reaches the paper colour
                    // also in a channel where the paper is darker than the ink.
                    v = (unsigned char)(inkC[ch] + MulDivRounded(v, paperC[ch] - inkC[ch], 255));
                }
        }
    }
    ByteArray file = BitmapDataToBMPFileFormat32(pixels.get(), width, height, 0);
    if (!file) return false;
    canvas->DrawImage(file.get(), destination, int(source.left), int(source.top), source.Width(), source.Height(),
                      0, (flags & Mono) && printing && !m_bGrayScale);
    return true;
}

// ---- seamless fit ----

void CUserPatternObj::AdjustSpace(int length) {
    if (m_nSeamless != 1 || !m_bAdjustSpace) return;
    // Cleared before any work, so one request leads to one attempt, even when the steps turn out
    // unusable and the settings stay as they are.
    m_bAdjustSpace = false;
    const bool textKind = m_bTextPattern;
    // The references let one calculation serve both kinds of pattern and write straight into the
    // matching members.
    double& lineSpace = textKind ? m_dTextLineSpace : m_dImageLineSpace;
    double& columnSpace = textKind ? m_dTextColumnSpace : m_dImageColumnSpace;
    int32_t& lineSetting = textKind ? m_nTextLineSpace : m_nImageLineSpace;
    int32_t& columnSetting = textKind ? m_nTextColumnSpace : m_nImageColumnSpace;
    const double s = Sin(m_nAngle), c = Cos(m_nAngle);
    const int64_t L0 = m_nTextLength, H0 = m_nLineHeight;
    const CSize tile = GetOrgSize();
    double stepX = 0, stepY = 0;
    if (textKind) {
        stepY = H0 + (H0 * lineSetting) / 100.0;
        stepX = L0 + (L0 * columnSetting) / 100.0;
    } else {
        stepY = tile.cy + (int64_t(lineSetting) * tile.cy) / 100.0 - 4;
        stepX = tile.cx + (int64_t(columnSetting) * tile.cx) / 100.0 - 4;
    }
    if (stepY <= 0 || stepX <= 0) return;
    CLayoutSheet* sheet = m_pRoot ? NxObjRoot::LayoutSheet(m_pRoot) : nullptr;
    const bool portrait = sheet && sheet->IsPortrait();
    const int o = portrait ? -m_nOffset : m_nOffset;
    // Splits the printed length into a part A along the text and a part B across the rows. The
    // pattern joins up when a whole number of rows fills B and a whole number of columns, plus the
    // shift gathered over those rows, fills A.
    const double A = portrait ? s * length : c * length, B = portrait ? c * length : s * length;
    // Rounds to the counts nearest the present spacing, so a fit changes it as little as it can.
    // At angle 0 with length 1000, text length 200 and spacing 20, the step is 240 and 4.17
    // columns become 4. The step is then 250 and the spacing 25.
    int nR = int(std::floor(B / stepY + 0.5));
    const double t = A / stepX + int32_t(o * nR) / -100.0;
    int nC = int(std::floor(t + 0.5));
    // Turns a step back into a spacing percentage, the reverse of the formulas above. A step of
    // almost zero means this direction has nothing to fit, and the setting is kept.
    auto lineFor = [&](double pitchY) {
        if (AlmostZero(pitchY)) return double(lineSetting);
        return textKind ? (pitchY - H0) * 100 / H0 : (pitchY - tile.cy + 4) * 100 / tile.cy;
    };
    auto columnFor = [&](double pitchX) {
        if (AlmostZero(pitchX)) return double(columnSetting);
        return textKind ? (pitchX - L0) * 100 / L0 : (pitchX - tile.cx + 4) * 100 / tile.cx;
    };
    bool done = false;
    // With no length along the text, changing the column step can't close a remaining row shift,
    // so no fit is tried.
    if (!(AlmostZero(A) && !AlmostZero(nC - t))) {
        // Rows across the length.
        const int sR = B >= 0 ? 1 : -1;
        // The divisor must not be zero and has to carry the sign of B, or the resulting step would
        // be infinite or negative.
        int nD = nR;
        if (B >= 0 && nR < 1) nD = 1;
        if (B < 0 && nR >= 0) nD = -1;
        lineSpace = lineFor(B / nD);
        bool lineOk = true;
        // Line spacing has to stay between -50 and 200. Too wide a gap is closed with one more
        // row: with line height 60 and B 210, one row gives 250 percent, while two rows give a
        // step of 105 and 75 percent. Too tight a gap is opened with one row fewer, if there are
        // at least two.
        if (lineSpace > 200) {
            nR += sR;
            lineSpace = lineFor(nR ? B / nR : 0);
        }
        if (lineSpace < -50) {
            lineOk = false;
            if (std::abs(nR) >= 2) {
                nR -= sR;
                lineSpace = lineFor(nR ? B / nR : 0);
                lineOk = lineSpace <= 200;
            }
            if (!lineOk) lineSpace = -50;
        }
        if (lineOk) {
            // Columns along it, counting the row offset.
            double pitchX = 0;
            bool failed = false;
            if (o == 0 || nR == 0) {
                const bool sameSign = (A >= 0) == (nC >= 0);
                const int d = sameSign && nC != 0 ? nC : (A >= 0 ? 1 : -1);
                pitchX = A / d;
            } else {
                // The row shift counts as part of the columns. Three rows at an offset of 50 add
                // 1.5, so with nC 3 and A 1000 the step is 1000 / 4.5, or 222.2, and a text length
                // of 200 gets a spacing of 11.1.
                const double d = (nR * o) / 100.0 + nC;
                if (!AlmostZero(d))
                    pitchX = A / d;
                else
                    failed = !AlmostZero(A);
            }
            columnSpace = columnFor(pitchX);
            const int sA = A >= 0 ? 1 : -1;
            bool columnOk = true;
            if (columnSpace > 200) {
                nC += sA;
                const double d = (nR * o) / 100.0 + nC;
                columnSpace = columnFor(AlmostZero(d) ? 0 : A / d);
            }
            // Columns may not overlap, so their lower limit is 0 where lines allow -50. One column
            // fewer is tried if at least two remain in the count, otherwise the spacing settles at
            // 0 and the fit counts as failed.
            if (columnSpace < 0) {
                columnOk = false;
                const int k = int((nR * o) / 100.0) + nC;
                if (std::abs(k) >= 2) {
                    const double d = (nR * o) / 100.0 + nC - sA;
                    columnSpace = columnFor(AlmostZero(d) ? 0 : A / d);
                    columnOk = columnSpace <= 200;
                }
                if (!columnOk) columnSpace = 0;
            }
            done = columnOk && !failed;
        }
    }
    if (done) {
        if (lineSpace > 200 || lineSpace < -50) lineSpace = -50;
        if (columnSpace > 200 || columnSpace < 0) columnSpace = 0;
    }
    // The settings take the whole part of the result, while the effective values keep the
    // fraction. Refresh, called next by the drawing methods, then finds them equal and leaves the
    // fitted value in force.
    lineSetting = int32_t(lineSpace);
    columnSetting = int32_t(columnSpace);
}

}  // namespace ngxcore
