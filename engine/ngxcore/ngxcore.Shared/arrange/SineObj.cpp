/*
 * Computes, draws, hit-tests and stores a curve inside an object's rectangle, either one period of
 * a sine or a circular arc. The curve is held as two percentages across the rectangle, base for
 * the baseline and minMax for the extreme, and a quarter turn decides which side they are measured
 * from. CalcPoints turns them into the polyline that DrawPaint and DrawTracker both draw.
 * GetHandle and GetInnerRect repeat its arithmetic on their own, and GetRatioFromPoint inverts it
 * for dragging, so a change to the geometry has to be made in all of them.
 */
#include "arrange/SineObj.h"

#include <algorithm>
#include <cmath>

#include "canvas/NxCanvas.h"
#include "gdi/NxBrush.h"
#include "gdi/NxPen.h"
#include "objects/NxGdi.h"
#include "objects/NxObjRegistry.h"
#include "objects/NxObjRoot.h"
#include "outline/CDrawDashLine.h"
#include "package/NgxCtrl.h"
#include "package/NxArchive.h"
#include "printer/sheet/LaySheet.h"

namespace ngxcore {

namespace {

CNxObj* NewSine(const CRect& rect) { return new CSineObj(rect); }
// Nothing refers to this constant; its construction at program start is its whole use, handing
// over the kind's name and factory.
const NxObjKindRegistration<CSineObj> kSineKind("CSineObj", nullptr, &NewSine);

CRect Normalised(const CRect& r) {
    CRect n = r;
    n.NormalizeRect();
    return n;
}

// Angles other than the three quarter turns count as 0.
int Quarter(int angle) { return angle == 90 || angle == 180 || angle == 270 ? angle : 0; }

// The centre of the circle through three points; false when they lie on one line.
bool CircleCentre(double x1, double y1, double x2, double y2, double x3, double y3, double& cx, double& cy) {
    // Twice the signed doubled area of the triangle, so 0 means collinear or coinciding points.
    // For (0,50), (100,0), (200,50) it is 20000 and the centre comes out as (100,125), 125 from
    // each point.
    const double d = 2 * (x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2));
    if (d == 0) return false;
    const double s1 = x1 * x1 + y1 * y1, s2 = x2 * x2 + y2 * y2, s3 = x3 * x3 + y3 * y3;
    cx = (s1 * (y2 - y3) + s2 * (y3 - y1) + s3 * (y1 - y2)) / d;
    cy = (s1 * (x3 - x2) + s2 * (x1 - x3) + s3 * (x2 - x1)) / d;
    return true;
}

}  // namespace

CSineObj::CSineObj() = default;

CSineObj::CSineObj(const CRect& rect) : CNxObj(rect) {}

// A null or identical source leaves the object as it is. Clone relies on this method too, so a new
// field has to be added here or clones lose it.
CSineObj* CSineObj::Copy(CSineObj* other) {
    if (!other || other == this) return this;
    base = other->base;
    minMax = other->minMax;
    shape = other->shape;
    CNxObj::Copy(other);
    return this;
}

CSineObj* CSineObj::Clone() {
    auto* copy = new CSineObj();
    copy->Copy(this);
    return copy;
}

int64_t CSineObj::QueryObject(uint32_t code, uint64_t parameter, int64_t out) {
    if (code == 6 || code == 19 || code == 33) return 1;
    return CNxObj::QueryObject(code, parameter, out);
}

// Lengths and products are kept in 64 bits: a guide read from a file may hold
// any percentage, and a 32-bit product of one with a length overflows.
int CSineObj::CalcPoints(CPoint* points, int, const CRect& r) const {
    // The count argument is ignored: kPointCount points are written whatever the caller passes, so
    // the buffer must hold that many. The rectangle should be normalised, as both callers make it,
    // since the sides are used as they stand.
    const int64_t W = int32_t(r.Width()), H = int32_t(r.Height());
    const int angle = Quarter(m_nAngle);
    const bool across = angle == 90 || angle == 270;  // the curve runs top to bottom
    const int64_t span = across ? W : H;
    // The signed swing from baseline to extreme. With base 50, minMax 20 and a height of 1000 it
    // is 300: the baseline lies at 500, the extreme at 200 and the opposite extreme of the sine at
    // 800.
    const int64_t A = (int64_t(base) - minMax) * span / 100;
    // The phase of 3.14 starts the wave towards minMax: at i = 25 the sine is about -1 and gives
    // -A, at i = 75 about +1 and gives A.
    auto sineTerm = [A](int i) { return int64_t(std::sin(i * 6.28 / 100 + 3.14) * double(A)); };
    const int64_t L = r.left, T = r.top, R = r.right, B = r.bottom;
    int64_t origin = 0;  // the baseline across the curve
    // Percentages count from the top at 0, the right at 90, the bottom at 180 and the left at 270,
    // so the curve turns with the object.
    switch (angle) {
    case 90: origin = R - base * W / 100; break;
    case 180: origin = B - base * H / 100; break;
    case 270: origin = L + base * W / 100; break;
    default: origin = T + base * H / 100; break;
    }
    if (shape != 1) {
        const int64_t s = (across ? H : W) / 99;
        for (int i = 0; i < kPointCount; ++i) {
            switch (angle) {
            case 90: points[i] = CPoint(origin - sineTerm(i), T + int64_t(i) * s); break;
            case 180: points[i] = CPoint(R - int64_t(i) * s, origin - sineTerm(i)); break;
            case 270: points[i] = CPoint(origin + sineTerm(i), B - int64_t(i) * s); break;
            default: points[i] = CPoint(L + int64_t(i) * s, origin + sineTerm(i)); break;
            }
        }
        return kPointCount;
    }
    // The arc: the circle through both ends on the baseline and the apex.
    double p[6];
    // Start, apex and end in drawing order. Subtracting A from the baseline at 0 puts the apex at
    // minMax per cent of the height; at 90 and 180 the percentages count backwards, so A is added.
    switch (angle) {
    case 90: p[0] = double(origin), p[1] = double(T), p[2] = double(origin + A), p[3] = double(T + H / 2),
             p[4] = double(origin), p[5] = double(B); break;
    case 180: p[0] = double(R), p[1] = double(origin), p[2] = double(L + W / 2), p[3] = double(origin + A),
              p[4] = double(L), p[5] = double(origin); break;
    case 270: p[0] = double(origin), p[1] = double(B), p[2] = double(origin - A), p[3] = double(T + H / 2),
              p[4] = double(origin), p[5] = double(T); break;
    default: p[0] = double(L), p[1] = double(origin), p[2] = double(L + W / 2), p[3] = double(origin - A),
             p[4] = double(R), p[5] = double(origin); break;
    }
    double dcx = 0, dcy = 0;
    // When base equals minMax the three points are collinear and there is no circle; the loop
    // below then draws a straight line on the baseline.
    const bool round = CircleCentre(p[0], p[1], p[2], p[3], p[4], p[5], dcx, dcy);
    const int64_t cx = int64_t(dcx), cy = int64_t(dcy);
    // The radius is taken from the truncated centre, not the exact one, so that the starting point
    // still lies on the circle being sampled.
    const double r2 = (p[0] - double(cx)) * (p[0] - double(cx)) + (p[1] - double(cy)) * (p[1] - double(cy));
    auto offset = [&](int64_t along, int64_t centre) {
        const double d = double(along - centre);
        // The floor of 1 keeps the root real when rounding of the centre puts a sample just
        // outside the radius.
        return int64_t(std::sqrt(std::max(1.0, r2 - d * d)));
    };
    for (int i = 0; i < kPointCount; ++i) {
        int64_t x = 0, y = 0;
        switch (angle) {
        case 90: y = T + int64_t(i) * H / 100; x = round ? cx + offset(y, cy) : origin; break;
        case 180: x = R - int64_t(i) * W / 100; y = round ? cy + offset(x, cx) : origin; break;
        case 270: y = B - int64_t(i) * H / 100; x = round ? cx - offset(y, cy) : origin; break;
        default: x = L + int64_t(i) * W / 100; y = round ? cy - offset(x, cx) : origin; break;
        }
        points[i] = CPoint(x, y);
    }
    return kPointCount;
}

int CSineObj::GetRatioFromPoint(tagPOINT point) const {
    const CRect r = Normalised(m_rect);
    const int64_t W = r.Width(), H = r.Height();
    int64_t v = 0;
    // A guide of no width or height has every point at 0.
    switch (Quarter(m_nAngle)) {
    case 270: v = W ? (point.x - r.left) * 100 / W : 0; break;
    case 180: v = H ? (r.bottom - point.y) * 100 / H : 0; break;
    case 90: v = W ? (r.right - point.x) * 100 / W : 0; break;
    default: v = H ? (point.y - r.top) * 100 / H : 0; break;
    }
    // A drag beyond the rectangle stops at its edge. At angle 0, a top of 100 and a height of 500,
    // y = 225 gives 25 and y = 50 gives 0.
    return int(std::clamp<int64_t>(v, 0, 100));
}

bool CSineObj::GetInnerRect(CRect& out) const {
    const CRect r = Normalised(m_rect);
    const int64_t W = int32_t(r.Width()), H = int32_t(r.Height());
    // The opposite extreme, as far beyond the baseline as minMax is before it: base 50 and minMax
    // 20 give 80. It may leave 0 to 100, as base 80 and minMax 20 give 140, which is why the band
    // is clipped to the rectangle at the end.
    const int64_t c = 2 * int64_t(base) - minMax;
    CRect band = r;
    switch (Quarter(m_nAngle)) {
        case 90:
            band.left = r.left + (100 - int64_t(minMax)) * W / 100;
            band.right = r.left + (100 - c) * W / 100;
            break;
        case 180:
            band.top = r.top + (100 - int64_t(minMax)) * H / 100;
            band.bottom = r.top + (100 - c) * H / 100;
            break;
        case 270:
            band.left = r.left + minMax * W / 100;
            band.right = r.left + c * W / 100;
            break;
        default:
            band.top = r.top + minMax * H / 100;
            band.bottom = r.top + c * H / 100;
            break;
    }
    // With minMax above base, or at the turns that count backwards, the edges come out swapped,
    // and intersecting needs them in order.
    band.NormalizeRect();
    return out.IntersectRect(&band, &r);
}

// Tests against the band the curve swings through, not the line itself, so a rectangle between the
// line and the band's edge also hits.
bool CSineObj::Intersects(const tagRECT& rect) {
    CRect given = rect;
    given.NormalizeRect();
    CRect grown = Normalised(m_rect);
    const int pen = std::max<int>(30, int(m_pen.m_width.x));
    grown.InflateRect(pen, pen);
    CRect hit, band, bandHit;
    if (!hit.IntersectRect(&given, &grown)) return false;
    return GetInnerRect(band) && bandHit.IntersectRect(&given, &band);
}

int32_t CSineObj::GetHandleCount(SelectMode mode) {
    return mode == SelectPoint ? 2 : CNxObj::GetHandleCount(mode);
}

tagPOINT CSineObj::GetHandle(int32_t handle, SelectMode mode) {
    if (mode != SelectPoint) return CNxObj::GetHandle(handle, mode);
    const CRect r = Normalised(m_rect);
    const int64_t W = int32_t(r.Width()), H = int32_t(r.Height());
    // Handle 1 sits on the baseline at the start of the curve, the other one on the extreme.
    const int64_t v = handle == 1 ? base : minMax;
    const bool second = handle != 1;
    // The sine reaches its extreme a quarter of the way along, the arc half way, so the second
    // handle sits on the curve in both shapes.
    const int64_t quarterW = shape != 1 ? W / 4 : W / 2, quarterH = shape != 1 ? H / 4 : H / 2;
    switch (Quarter(m_nAngle)) {
    case 90: return tagPOINT{r.left + (100 - v) * W / 100, r.top + (second ? quarterH : 0)};
    case 180: return tagPOINT{r.right - (second ? quarterW : 0), r.top + (100 - v) * H / 100};
    case 270: return tagPOINT{r.left + v * W / 100, r.bottom - (second ? quarterH : 0)};
    default: return tagPOINT{r.left + (second ? quarterW : 0), r.top + v * H / 100};
    }
}

int32_t CSineObj::GetHandleCursor(int32_t handle, SelectMode mode) {
    if (mode != SelectPoint) return CNxObj::GetHandleCursor(handle, mode);
    // The handles slide along y at 0 and 180 and along x at 90 and 270, and the cursor follows
    // that axis.
    return m_nAngle % 180 == 0 ? 32645 : 32644;
}

bool CSineObj::MoveHandleTo(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode, bool flag) {
    if (mode != SelectPoint) return CNxObj::MoveHandleTo(canvas, handle, point, mode, flag);
    const int ratio = GetRatioFromPoint(point);
    int32_t& value = handle == 1 ? base : minMax;
    // False tells the caller that nothing changed.
    if (ratio == value) return false;
    if (shape != 1)
        value = ratio;
    else if (handle == 1)
        value = int32_t(std::clamp<int64_t>(std::max<int64_t>(ratio, int64_t(minMax) + 10), 10, 100));
    else
        value = int32_t(std::clamp<int64_t>(std::min<int64_t>(ratio, int64_t(base) - 10), 0, 90));
    return true;
}

void CSineObj::Draw(INxCanvas* canvasInterface, DrawFlag flags) {
    if (auto* canvas = dynamic_cast<NxCanvas*>(canvasInterface)) {
        CNxGdi gdi;
        gdi.SelectObject(canvas, this, flags, true);
        // DrawPaint runs only when DrawMask returns false, and between selecting and unselecting,
        // so it draws with what gdi has put on the canvas.
        if (!gdi.DrawMask(canvas, this, flags)) DrawPaint(canvas, m_rect, flags);
        gdi.UnSelectObject(canvas);
    }
    CNxObj::Draw(canvasInterface, flags);
}

void CSineObj::DrawPaint(NxCanvas* canvas, const CRect& rect, DrawFlag flags) {
    if (!canvas) return;
    CRect r = Normalised(rect);
    // The adjustment must precede CalcPoints, because the points are derived from the adjusted
    // rectangle.
    AdjustRect(canvas, r);
    CPoint points[kPointCount];
    CalcPoints(points, kPointCount, r);
    CLayoutSheet* sheet = m_pRoot ? NxObjRoot::LayoutSheet(m_pRoot) : nullptr;
    CDrawDashLine line(canvas, m_nArrowBgn, m_nArrowEnd, unsigned(flags), sheet && sheet->IsPortrait());
    line.Polyline(canvas, points, kPointCount);
}

void CSineObj::DrawTracker(INxCanvas* canvasInterface, const tagRECT& rect) {
    auto* c = dynamic_cast<NxCanvas*>(canvasInterface);
    if (!c) return;
    const int oldMode = c->SetBkMode(1);
    NxBrush* oldBrush = c->SelectStockObjectBrush(5);
    NxPen dotted(2, 0, 0u);
    NxPen* oldPen = c->SelectObject(&dotted);
    const bool antialias = c->SetAllowsAntialiasing(false);
    // The curve is computed for the rectangle passed in, not m_rect, so the object itself stays
    // unchanged while it is tracked.
    CRect r = Normalised(CRect(rect));
    AdjustRect(c, r);
    CPoint points[kPointCount];
    CalcPoints(points, kPointCount, r);
    c->Polyline(points, kPointCount);
    c->SetAllowsAntialiasing(antialias);
    // The dotted pen is a local, so the old pen has to be back on the canvas before this function
    // returns.
    c->SelectObject(oldPen);
    c->SelectObject(oldBrush);
    c->SetBkMode(oldMode);
}

void CSineObj::SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) {
    CNxObj::SerializeXML(ctx, node, store);
    if (store) {
        xmlNodePtr style = ctx.CreateNode("draw:sineStyle", node);
        if (!style) return;
        // Both percentages are written as point lengths and read back with GetAttributeLength, so
        // the two conversions have to stay inverses; shape is a plain number.
        ctx.SetAttributeString("base", CNgxCtrl::PtdpiToPt(base), style);
        ctx.SetAttributeString("minMax", CNgxCtrl::PtdpiToPt(minMax), style);
        ctx.SetAttributeLong("shape", shape, style);
        return;
    }
    xmlNodePtr style = node ? ctx.GetNode("draw:sineStyle", node, 0) : nullptr;
    // Without a style node the present values stay.
    if (!style) return;
    base = int32_t(ctx.GetAttributeLength("base", style, u"5pt"));
    minMax = int32_t(ctx.GetAttributeLength("minMax", style, u"0pt"));
    shape = int32_t(ctx.GetAttributeLong("shape", style, 0));
}

void CSineObj::Serialize(NxArchive& ar) {
    CNxObj::Serialize(ar);
    if (ar.IsStoring())
        ar << int16_t(0) << int16_t(1) << int16_t(base) << int16_t(minMax) << int16_t(shape) << int16_t(0);
}

}  // namespace ngxcore
