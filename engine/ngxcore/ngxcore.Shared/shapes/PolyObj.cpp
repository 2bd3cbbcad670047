/*
 * Draws, hit-tests, edits and stores a figure made of points. The points live in the frame m_rcOrg
 * and appear mapped into m_rect, and ChangePoint does that mapping for IPtoLP, LPtoIP, drawing and
 * hit tests. Resizing therefore leaves the points alone, until RecalcBounds(true) works the
 * pending scale into them and fits both rectangles to the result. Code that edits a point first
 * converts it with LPtoIP, then stores it, then calls RecalcBounds(true); in another order the new
 * point would be scaled differently from its neighbours. Valid points are the first m_nCount
 * entries of m_points, which holds m_nCapacity slots.
 */
#include "shapes/PolyObj.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/CNxRect.h"
#include "base/MulDiv.h"
#include "canvas/NxCanvas.h"
#include "gdi/NxBrush.h"
#include "gdi/NxPen.h"
#include "gdi/NxRgn.h"
#include "objects/NxGdi.h"
#include "objects/NxObjRegistry.h"
#include "objects/NxObjRoot.h"
#include "outline/CDrawArrow.h"
#include "outline/CDrawDashLine.h"
#include "package/NgxCtrl.h"
#include "package/NxArchive.h"
#include "printer/sheet/LaySheet.h"

namespace ngxcore {

// The names stand in the order of IPolyObj::Shape, whose numbers SerializeXML passes along with
// this table, so a new shape must take the same position in both.
const char* const CPolyObj::m_shapeTable = "POLYGON,POLYLINE,LINE";
// Positions count here, too: the empty entries hold the places of numbers without a name, and
// removing one would shift every arrow name after it.
const char* const CPolyObj::m_arrowTable = "SQUARE,ROUND,,,,,,,,,,,,,,,ARROW1,,ARROW2,ARROW3";
CNxPanel* CPolyObj::m_pPolyPanel = nullptr;

namespace {

// The fill mode for the texture region in DrawTexture, the same alternate rule that PolygonMeets
// applies to hit tests.
constexpr int kAlternate = 1;

CNxObj* NewPolyObj(const CRect& rect) {
    return new CPolyObj(rect);
}

const NxObjKindRegistration<CPolyObj> kPolyKind("CPolyObj", &CPolyObj::m_pPolyPanel, &NewPolyObj);

CRect Normalised(const CRect& r) {
    CRect n = r;
    n.NormalizeRect();
    return n;
}

int64_t Abs(int64_t v) {
    return v < 0 ? -v : v;
}

// Whether a pixel of the probe has its centre inside the polygon under the
// alternate rule, pixel for pixel as a polygon region sets its mask, looking
// only at the probe's rows. A region's mask covers the polygon's whole box in
// label units: a metre-long diagonal line took most of a gigabyte at every
// hit test, and a longer one, too large for a mask, was met nothing at all.
bool PolygonMeets(const tagPOINT* points, int32_t count, const tagRECT& probe) {
    // From here the polygon's own box is found, to bound the rows that have to be scanned.
    if (!points || count < 1) return false;
    int64_t left = points[0].x, top = points[0].y, right = left, bottom = top;
    for (int32_t i = 1; i < count; ++i) {
        left = std::min(left, points[i].x), right = std::max(right, points[i].x);
        top = std::min(top, points[i].y), bottom = std::max(bottom, points[i].y);
    }
    // The probe may have its sides swapped, so min and max put them in order while cutting it down
    // to the polygon's box. Right and bottom are exclusive: a polygon without width or height
    // leaves nothing to scan and is not met.
    const int64_t l = std::max(std::min(probe.left, probe.right), left);
    const int64_t r = std::min(std::max(probe.left, probe.right), right);
    const int64_t t = std::max(std::min(probe.top, probe.bottom), top);
    const int64_t b = std::min(std::max(probe.top, probe.bottom), bottom);
    if (l >= r || t >= b) return false;
    std::vector<double> crossings;
    for (int64_t y = t; y < b; ++y) {
        // Rows are sampled through the middle of their pixels, so row 7 is tested at y = 7.5 and
        // whole-numbered vertices never lie on the scan line.
        const double sy = double(y) + 0.5;
        crossings.clear();
        for (int32_t i = 0; i < count; ++i) {
            const tagPOINT& p = points[i];
            const tagPOINT& q = points[(i + 1) % count];
            // Half-open in y, so a vertex on the scan line counts once.
            if ((double(p.y) <= sy) == (double(q.y) <= sy)) continue;
            // The edge's ends lie on different sides of the scan line here, so p.y and q.y differ
            // and the division is by a non-zero number.
            crossings.push_back(double(p.x) + (sy - double(p.y)) * double(q.x - p.x) / double(q.y - p.y));
        }
        std::sort(crossings.begin(), crossings.end());
        // Between every odd crossing and the next one the row is inside.
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Gives the first pixel whose centre is at or right of the crossing: 2.3 gives
            // ceil(1.8) = 2, centre 2.5, while 2.6 gives ceil(2.1) = 3. Used for both ends, it
            // makes the run include its start and exclude its end.
            const double from = std::max(double(l), std::ceil(crossings[i] - 0.5));
            const double to = std::min(double(r), std::ceil(crossings[i + 1] - 0.5));
            if (from < to) return true;
        }
    }
    return false;
}

}  // namespace

CPolyObj::CPolyObj() {
    m_strObjectName = u"Polygon";
}

CPolyObj::CPolyObj(const CRect& rect) : CPolyObj(rect, POLYGON) {}

// The reference frame starts out as the given rectangle; RecalcBounds replaces it once there are
// points to measure.
CPolyObj::CPolyObj(const CRect& rect, IPolyObj::Shape shape) : CNxObj(rect), m_nShape(shape), m_rcOrg(rect) {
    m_strObjectName = u"Polygon";
}

// Returns this unchanged for null or for itself. The self check matters, because the assign below
// would wipe the very points that are to be copied. Slots beyond the count are zeroed rather than
// taken over.
CPolyObj* CPolyObj::Copy(CPolyObj* source) {
    if (!source || source == this) return this;
    m_nShape = source->m_nShape;
    m_nCapacity = source->m_nCapacity;
    m_nCount = source->m_nCount;
    m_rcOrg = source->m_rcOrg;
    m_points.assign(size_t(m_nCapacity), CPoint());
    std::copy_n(source->m_points.begin(), std::min<size_t>(size_t(m_nCount), source->m_points.size()),
                m_points.begin());
    CNxObj::Copy(source);
    return this;
}

// The caller owns the new object.
CPolyObj* CPolyObj::Clone() {
    auto* copy = new CPolyObj();
    copy->Copy(this);
    return copy;
}

// One matching bit is enough. Closed and open figures accept different groups: 0x1 is enabled only
// for a polygon, 0x40 only for a polyline or line.
bool CPolyObj::IsAtrEnable(uint64_t groups) {
    return (groups & (m_nShape == POLYGON ? 0x303F : 0x207A)) != 0;
}

tagPOINT CPolyObj::GetPoint(int32_t index) {
    if (index < 0 || index >= m_nCount) return tagPOINT{0, 0};
    tagPOINT p = m_points[size_t(index)];
    IPtoLP(&p, 1);
    return p;
}

// Maps points in place from one rectangle to another, each axis on its own. With from spanning 0
// to 100 and to spanning 50 to 250, x = 25 becomes 50 + 25 * 200 / 100 = 100. A zero side in from
// has no scale, so the points go to the middle of to, or, when there are exactly two, to its
// opposite sides.
void CPolyObj::ChangePoint(tagPOINT* points, int32_t count, const tagRECT& to, const tagRECT& from) {
    // Equal frames return early, so points stay exactly as stored and the zero-side branches below
    // cannot move them.
    if (from.left == to.left && from.top == to.top && from.right == to.right && from.bottom == to.bottom)
        return;
    const int sw = int(from.right - from.left), sh = int(from.bottom - from.top);
    const int dw = int(to.right - to.left), dh = int(to.bottom - to.top);
    if (count <= 0 || !points) return;
    for (int32_t i = 0; i < count; ++i) {
        tagPOINT& p = points[i];
        // A line's two ends spread over a zero side instead of collapsing onto its middle.
        if (sw != 0)
            p.x = to.left + MulDiv(int(p.x - from.left), dw, sw);
        else if (count == 2)
            p.x = i == 0 ? to.right : to.left;
        else
            p.x = (to.left + to.right) / 2;
        if (sh != 0)
            p.y = to.top + MulDiv(int(p.y - from.top), dh, sh);
        else if (count == 2)
            p.y = i == 0 ? to.bottom : to.top;
        else
            p.y = (to.top + to.bottom) / 2;
    }
}

// Frame to document coordinates. m_rect is normalised first, so a rectangle with swapped sides
// does not show the figure mirrored.
void CPolyObj::IPtoLP(tagPOINT* points, int32_t count) {
    ChangePoint(points, count, Normalised(m_rect), m_rcOrg);
}

// The inverse of IPtoLP, apart from rounding. It depends on the current m_rect and m_rcOrg, so
// call it before anything changes either of them.
void CPolyObj::LPtoIP(tagPOINT* points, int32_t count) {
    ChangePoint(points, count, m_rcOrg, Normalised(m_rect));
}

// Measures the bare points, without any pen margin. Without points rect is left as it was, so a
// caller has to check the count first, as RecalcBounds does.
void CPolyObj::GetBoundsRect(tagRECT& rect) const {
    if (m_nCount <= 0) return;
    rect = tagRECT{m_points[0].x, m_points[0].y, m_points[0].x, m_points[0].y};
    for (int32_t i = 1; i < m_nCount; ++i) {
        const CPoint& p = m_points[size_t(i)];
        rect.left = std::min(rect.left, p.x);
        rect.top = std::min(rect.top, p.y);
        rect.right = std::max(rect.right, p.x);
        rect.bottom = std::max(rect.bottom, p.y);
    }
}

// Fits the frame to the stored points plus a pen margin. With apply, a pending resize is first
// worked into the points and m_rect follows the new frame; without it only m_rcOrg changes, so
// m_rect keeps its place and the figure is scaled into it. Returns whether the frame changed, and
// true regardless for two points.
bool CPolyObj::RecalcBounds(bool apply) {
    if (m_nCount <= 0) return false;
    // Half the pen width, rounded up: a pen of 3 gives a margin of 2, so points spanning 0 to 100
    // get a frame from -2 to 102.
    const int m = (PenWidth() + 1) / 2;
    if (apply && m_rcOrg != m_rect) {
        CRect from = m_rcOrg;
        from.DeflateRect(m, m);
        CRect to = m_rect;
        // The margin is capped at half the side, so a thin target shrinks to nothing at worst and
        // does not turn inside out: a side of 4 with a margin of 5 is deflated by 2.
        const int mx = int(std::min<int64_t>(Abs(to.right - to.left) / 2, m));
        const int my = int(std::min<int64_t>(Abs(to.bottom - to.top) / 2, m));
        to.DeflateRect(mx, my);
        ChangePoint(m_points.data(), m_nCount, to, from);
    }
    tagRECT bounds;
    GetBoundsRect(bounds);
    CRect b(bounds);
    b.InflateRect(m, m);
    if (b != m_rcOrg) {
        m_rcOrg = b;
        if (apply) m_rect = b;
        return true;
    }
    // With two points the rectangle is set back to the frame even when the frame itself stayed the
    // same.
    if (m_nCount == 2 && apply) m_rect = m_rcOrg;
    return m_nCount == 2;
}

// Takes a point in document coordinates. With merge, a point that carries on the last segment in a
// straight line replaces the end of that segment instead of adding a vertex.
void CPolyObj::AddPoint(CPoint point, CNxView*, bool merge) {
    // Growing comes before the references below are taken, since resize may move the storage and
    // leave them dangling.
    if (m_nCount >= m_nCapacity) {
        m_nCapacity += 10;
        m_points.resize(size_t(m_nCapacity), CPoint());
    }
    tagPOINT p = point;
    LPtoIP(&p, 1);
    const int32_t n = m_nCount;
    if (merge && n >= 2) {
        const CPoint& before = m_points[size_t(n - 2)];
        const CPoint& last = m_points[size_t(n - 1)];
        const int64_t ax = before.x - last.x, ay = before.y - last.y;
        const int64_t bx = before.x - p.x, by = before.y - p.y;
        const int64_t cx = last.x - p.x, cy = last.y - p.y;
        // The first test says the three points lie on one line, the other two that the new one
        // does not turn back. After (0,0) and (10,0), adding (20,0) drops (10,0); adding (5,0)
        // gives cx * ax = 5 * -10, below zero, and keeps it.
        if (cx * by == bx * cy && cx * ax >= 0 && cy * ay >= 0) --m_nCount;
    }
    // A repeat of the last point is ignored, so no segment of zero length is added.
    if (m_nCount > 0 && m_points[size_t(m_nCount - 1)] == CPoint(p)) return;
    m_points[size_t(m_nCount++)] = p;
    // The new point is already in frame coordinates, so a pending resize scales it together with
    // the older ones.
    RecalcBounds(true);
}

// n is the number of points to keep, not an index: of five points, 3 keeps the first three, and 0
// still keeps two. The second limit holds the count within the allocated slots, so a figure
// without any stays at 0.
int32_t CPolyObj::DeletePoint(int32_t n) {
    m_nCount = std::max(std::min(n, m_nCount), 2);
    m_nCount = std::min(m_nCount, m_nCapacity);
    RecalcBounds(true);
    return m_nCount;
}

// In point mode, and for a LINE in every mode, each point is a handle. Handles count from 1, so
// handle 1 is point 0.
int32_t CPolyObj::GetHandleCount(SelectMode mode) {
    return PointHandles(mode) ? m_nCount : CNxObj::GetHandleCount(mode);
}

tagPOINT CPolyObj::GetHandle(int32_t handle, SelectMode mode) {
    if (PointHandles(mode)) return GetPoint(handle - 1);
    return CNxObj::GetHandle(handle, mode);
}

// Picks the cursor from the direction in which the point sticks out from its neighbours, measured
// on the stored points.
int32_t CPolyObj::GetHandleCursor(int32_t handle, SelectMode mode) {
    if (!PointHandles(mode)) return CNxObj::GetHandleCursor(handle, mode);
    if (handle < 1 || handle > m_nCount || m_nCount < 2) return CNxObj::GetHandleCursor(handle, mode);
    const auto P = [&](int32_t i) { return m_points[size_t(i)]; };
    const int32_t i = handle - 1, last = m_nCount - 1;
    CPoint r;
    // The end of an open figure has one neighbour and is compared with that. Other vertices are
    // compared with the midpoint of both neighbours, wrapping round at the ends of a polygon.
    if (m_nShape != POLYGON && i == 0) {
        r = P(1);
    } else if (m_nShape != POLYGON && i == last) {
        r = P(last - 1);
    } else {
        const CPoint prev = P(i == 0 ? last : i - 1), next = P(i == last ? 0 : i + 1);
        r = CPoint(0, 0);
        r.x = (prev.x + next.x) / 2;
        r.y = (prev.y + next.y) / 2;
    }
    const int64_t dx = P(i).x - r.x, dy = P(i).y - r.y;
    // A direction within one part in eight of an axis counts as straight: dx = 10, dy = 100 gives
    // 80 <= 100 and so 32645. The remaining diagonals are told apart by whether dx and dy share a
    // sign.
    if (8 * Abs(dx) <= Abs(dy)) return 32645;
    if (8 * Abs(dy) <= Abs(dx)) return 32644;
    return dx * dy >= 0 ? 32642 : 32643;
}

// Returns true only if the stored point really changed; an unknown handle or a move to the same
// place gives false and leaves the bounds alone.
bool CPolyObj::MoveHandleTo(INxCanvas* canvas, int32_t handle, tagPOINT point, SelectMode mode, bool) {
    if (!PointHandles(mode)) return CNxObj::MoveHandleTo(canvas, handle, point, mode, false);
    if (handle < 1 || handle > m_nCount) return false;
    tagPOINT p = point;
    LPtoIP(&p, 1);
    CPoint& stored = m_points[size_t(handle - 1)];
    if (stored == CPoint(p)) return false;
    stored = p;
    RecalcBounds(true);
    return true;
}

// Limits the dragged end of a line so that the line keeps within the proportions of reference.
// Other shapes and modes go to the base class.
tagPOINT CPolyObj::GetShiftPoint(int32_t handle, tagPOINT point, SelectMode mode, const tagRECT& reference) {
    if (mode != SelectObject || m_nShape != LINE || m_nCount < 2)
        return CNxObj::GetShiftPoint(handle, point, mode, reference);
    // The anchor is the opposite end: handle 1 gives index 1, handle 2 gives index 0.
    tagPOINT anchor = m_points[size_t(handle % 2)];
    IPtoLP(&anchor, 1);
    const int64_t dx = point.x - anchor.x, dy = point.y - anchor.y;
    const int64_t t = PenWidth() + 1;
    const int64_t w = (reference.right - reference.left) - t, h = (reference.bottom - reference.top) - t;
    // A reference with no width beyond the pen keeps the line vertical, one with no height keeps
    // it horizontal. These returns also keep the divisions by h and w below away from zero.
    if (w <= 0) return tagPOINT{anchor.x, point.y};
    if (h <= 0) return tagPOINT{point.x, anchor.y};
    tagPOINT out = point;
    // The longer offset is cut to the reference's slope. With w = 200, h = 100 and a drag of (300,
    // 50), k is 100, so x is cut to 100 from the anchor; j is 150, so y stays at 50.
    const int64_t k = Abs(w * dy / h);
    if (Abs(dx) > k) out.x = anchor.x + (dx < 0 ? -k : k);
    const int64_t j = Abs(dx * h / w);
    if (Abs(dy) > j) out.y = anchor.y + (dy < 0 ? -j : j);
    return out;
}

bool CPolyObj::MoveTo(const tagRECT& rect) {
    const bool moved = CNxObj::MoveTo(rect);
    // A figure of two points takes the new size into its points at once, while larger ones keep it
    // pending as the difference between m_rect and m_rcOrg.
    if (m_nCount == 2) RecalcBounds(true);
    return moved;
}

bool CPolyObj::Rotate(int32_t angle) {
    // Read before the base call, because the points turn by the difference between the new and the
    // old angle.
    const int32_t old = m_nAngle;
    if (!CNxObj::Rotate(angle)) return false;
    // A copy, so that points and frame corners turn about the same rectangle although m_rcOrg is
    // replaced below.
    const tagRECT around = m_rcOrg;
    if (m_nCount > 0) CNxRect::RotatePoint(&around, m_points.data(), m_nCount, angle - old);
    tagPOINT corners[2] = {{m_rcOrg.left, m_rcOrg.top}, {m_rcOrg.right, m_rcOrg.bottom}};
    CNxRect::RotatePoint(&around, corners, 2, angle - old);
    m_rcOrg = CRect(corners[0], corners[1]);
    // Turning can swap the order of the corners, and the frame has to run from its smaller to its
    // larger sides again.
    m_rcOrg.NormalizeRect();
    return true;
}

double CPolyObj::ArrowLength() const {
    return CDrawArrow::HeadLength(std::max(m_nArrowBgn, m_nArrowEnd), PenWidth());
}

// Tests the probe against a four-cornered band laid along the segment. The band ends at the
// segment's ends and does not reach past them.
bool CPolyObj::RectInPoints(const tagRECT& rect, tagPOINT p1, tagPOINT p2, int32_t tolerance) {
    const int64_t dx = p2.x - p1.x, dy = p2.y - p1.y;
    // The offset stands at right angles to the segment, and its larger part is the tolerance. For
    // a segment of (100, 50) and a tolerance of 30 it is (-15, 30); for a horizontal one it is (0,
    // 30).
    int64_t ox = dx * dy > 0 ? -tolerance : tolerance, oy = tolerance;
    const int64_t ax = Abs(dx), ay = Abs(dy);
    if (ax > ay)
        ox = MulDiv(int(ox), int(ay), int(std::max<int64_t>(ax, 1)));
    else if (ax < ay)
        oy = MulDiv(tolerance, int(ax), int(std::max<int64_t>(ay, 1)));
    tagPOINT band[4] = {
        {p1.x - ox, p1.y - oy}, {p1.x + ox, p1.y + oy}, {p2.x + ox, p2.y + oy}, {p2.x - ox, p2.y - oy}};
    return PolygonMeets(band, 4, rect);
}

bool CPolyObj::Intersects(const tagRECT& rect) {
    const int32_t w = PenWidth();
    // Thin lines are still caught within 30 units, and large arrow heads widen the reach further.
    const int32_t tol = std::max(std::max(w, 30), int32_t(ArrowLength()));
    CRect grown = Normalised(m_rect);
    grown.InflateRect(tol, tol);
    CRect h;
    // A cheap box test that spares the walk over the points when the probe is nowhere near.
    if (!h.IntersectRect(Normalised(rect), grown)) return false;
    tagPOINT corners[2] = {{h.left, h.top}, {h.right, h.bottom}};
    // The probe is brought into the frame once, instead of mapping every point out to the
    // document.
    ChangePoint(corners, 2, m_rcOrg, Normalised(m_rect));
    h = CRect(corners[0], corners[1]);
    // A probe one unit wide could shrink to nothing when the figure is shown enlarged, and an
    // empty probe meets nothing, so it is held at one unit.
    if (rect.right - rect.left == 1) h.right = h.left + 1;
    if (rect.bottom - rect.top == 1) h.bottom = h.top + 1;
    switch (m_nShape) {
        case POLYLINE:
        case LINE:
            if (m_nCount < 2) return false;
            for (int32_t i = 1; i < m_nCount; ++i)
                if (RectInPoints(h, m_points[size_t(i - 1)], m_points[size_t(i)], tol)) return true;
            return false;
        case POLYGON: {
            // Fewer than three points enclose no area, so passing the box test is enough.
            if (m_nCount < 3) return true;
            std::vector<tagPOINT> copy(m_points.begin(), m_points.begin() + m_nCount);
            return PolygonMeets(copy.data(), m_nCount, h);
        }
    }
    return false;
}

// Codes 33 and 6 are answered here without reaching the base class; 6 also settles the bounds of a
// two-point figure.
int64_t CPolyObj::QueryObject(uint32_t code, uint64_t parameter, int64_t out) {
    if (code == 33) return 1;
    if (code == 6) {
        if (m_nCount == 2) RecalcBounds(true);
        return 1;
    }
    return CNxObj::QueryObject(code, parameter, out);
}

// A new pen width changes the margin in the frame. Only a two-point figure lets m_rect follow;
// others keep their rectangle and are scaled to fit the wider frame inside it.
void CPolyObj::SetDrawProperties(_DrawProperty property) {
    CNxObj::SetDrawProperties(property);
    RecalcBounds(m_nCount == 2);
}

void CPolyObj::SetPosProperties(_PosProperty property) {
    CNxObj::SetPosProperties(property);
    RecalcBounds(m_nCount == 2);
}

void CPolyObj::Draw(INxCanvas* canvasInterface, DrawFlag flags) {
    auto* canvas = dynamic_cast<NxCanvas*>(canvasInterface);
    if (canvas) {
        CNxGdi gdi;
        gdi.SelectObject(canvas, this, flags, true);
        // The texture goes down before the outline, which would otherwise be painted over.
        if (IsTextureUsed() || IsPatternUsed2()) DrawTexture(canvas, flags);
        if (!gdi.DrawMask(canvas, this, flags)) DrawPaint(canvas, m_rect, flags);
        gdi.UnSelectObject(canvas);
    }
    CNxObj::Draw(canvasInterface, flags);
}

void CPolyObj::DrawTexture(NxCanvas* canvas, DrawFlag flags) {
    if (!canvas || m_nShape != POLYGON || m_nCount <= 0) return;
    const CRect n = Normalised(m_rect);
    tagPOINT corners[2] = {{n.left, n.top}, {n.right, n.bottom}};
    canvas->LPtoDP(corners, 2);
    const CRect device(corners[0], corners[1]);
    std::vector<tagPOINT> copy(m_points.begin(), m_points.begin() + m_nCount);
    // The region is built in device units, so the points are mapped from the frame straight to the
    // device rectangle, on a copy that leaves the stored ones alone.
    ChangePoint(copy.data(), m_nCount, device, m_rcOrg);
    NxRgn region;
    if (!region.CreatePolygonRgn(copy.data(), m_nCount, kAlternate)) return;
    const bool mono = (flags & (Mono | PrintColorShowMode)) != 0;
    if (IsTextureUsed())
        CNxGdi::DrawTexture(canvas, m_rect, int32_t(m_brush.m_nHatch), &region, mono);
    else
        CNxGdi::DrawPattern(canvas, m_rect, int32_t(m_brush.m_nHatch), &region, mono);
}

void CPolyObj::DrawPaint(NxCanvas* canvas, const CRect& rect, DrawFlag flags) {
    if (!canvas || m_nCount <= 0) return;
    CRect r = Normalised(rect);
    AdjustRect(canvas, r);
    std::vector<tagPOINT> copy(m_points.begin(), m_points.begin() + m_nCount);
    ChangePoint(copy.data(), m_nCount, r, m_rcOrg);
    CLayoutSheet* sheet = m_pRoot ? NxObjRoot::LayoutSheet(m_pRoot) : nullptr;
    CDrawDashLine line(canvas, m_nArrowBgn, m_nArrowEnd, unsigned(flags), sheet && sheet->IsPortrait());
    CDrawArrow arrow(canvas);
    switch (m_nShape) {
        case POLYGON:
            line.Polygon(canvas, copy.data(), m_nCount);
            break;
        case POLYLINE:
            // The arrow helper runs before the line and its heads are painted after it, so they
            // lie on top.
            arrow.PolylineArrow(canvas, copy.data(), m_nCount, m_nArrowBgn, m_nArrowEnd);
            line.Polyline(canvas, copy.data(), m_nCount);
            arrow.MakePolygonArrow(canvas, arrow.StartHead(), arrow.EndHead());
            break;
        case LINE: {
            if (m_nCount < 2) break;
            CPoint from = copy[0], to = copy[1];
            arrow.LineArrow(canvas, from, to, m_nArrowBgn, m_nArrowEnd);
            // The line runs between the points the arrow helper worked out, not between the
            // figure's own ends.
            line.MoveToLine(canvas, arrow.ArrowPoint(6), arrow.ArrowPoint(7));
            arrow.MakePolygonArrow(canvas, arrow.StartHead(), arrow.EndHead());
            break;
        }
    }
}

// Outlines the figure as it would look in rect, without touching m_rect or the stored points.
void CPolyObj::DrawTracker(INxCanvas* canvasInterface, const tagRECT& rect) {
    auto* c = dynamic_cast<NxCanvas*>(canvasInterface);
    if (!c || m_nCount <= 0) return;
    const int oldMode = c->SetBkMode(1);
    NxBrush* oldBrush = c->SelectStockObjectBrush(5);
    NxPen dotted(2, 0, 0u);
    NxPen* oldPen = c->SelectObject(&dotted);
    const bool antialias = c->SetAllowsAntialiasing(false);
    CRect r = Normalised(CRect(rect));
    AdjustRect(c, r);
    std::vector<tagPOINT> copy(m_points.begin(), m_points.begin() + m_nCount);
    ChangePoint(copy.data(), m_nCount, r, m_rcOrg);
    switch (m_nShape) {
        case POLYGON:
            c->Polygon(copy.data(), m_nCount);
            break;
        case POLYLINE:
            c->Polyline(copy.data(), m_nCount);
            break;
        case LINE:
            if (m_nCount >= 2) {
                c->MoveTo(copy[0]);
                c->LineTo(copy[1]);
            }
            break;
    }
    // The canvas gets its former state back; the dotted pen in particular is local and must not
    // stay selected once this method returns.
    c->SetAllowsAntialiasing(antialias);
    c->SelectObject(oldPen);
    c->SelectObject(oldBrush);
    c->SetBkMode(oldMode);
}

void CPolyObj::Invalidate(INxCanvas* canvasInterface) {
    auto* c = dynamic_cast<NxCanvas*>(canvasInterface);
    if (!c) return;
    const int32_t t = std::max(PenWidth(), 30);
    const int32_t L = int32_t(ArrowLength());
    CRect r = m_rect;
    c->LPtoDP(&r);
    r.NormalizeRect();
    if (L > t) r.InflateRect(L - t, L - t);
    tagSIZE half = NxObjRoot::HandleSize(m_pRoot);
    c->LPtoDP(&half);
    // Leaves room for the selection handles, which reach beyond the rectangle's edge.
    r.InflateRect(int(half.cx) + 1, int(half.cy) + 1);
    c->InvalidateRect(r);
}

// Stores the points in frame coordinates together with the frame itself, so a pending resize
// survives saving and loading.
void CPolyObj::SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) {
    CNxObj::SerializeXML(ctx, node, store);
    if (store) {
        xmlNodePtr style = ctx.CreateNode("draw:polyStyle", node);
        if (!style) return;
        ctx.SetAttributeEnum("shape", int32_t(m_nShape), style, m_shapeTable);
        ctx.SetAttributeEnum("arrowBegin", m_nArrowBgn, style, m_arrowTable);
        ctx.SetAttributeEnum("arrowEnd", m_nArrowEnd, style, m_arrowTable);
        if (xmlNodePtr org = ctx.CreateNode("draw:polyOrgPos", style)) {
            ctx.SetAttributeString("x", CNgxCtrl::PtdpiToPt(m_rcOrg.left), org);
            ctx.SetAttributeString("y", CNgxCtrl::PtdpiToPt(m_rcOrg.top), org);
            ctx.SetAttributeString("width", CNgxCtrl::PtdpiToPt(m_rcOrg.Width()), org);
            ctx.SetAttributeString("height", CNgxCtrl::PtdpiToPt(m_rcOrg.Height()), org);
        }
        xmlNodePtr points = ctx.CreateNode("draw:polyLinePoints", style);
        if (points && m_nCount > 0) {
            std::u16string text;
            for (int32_t i = 0; i < m_nCount; ++i) {
                if (i) text += u' ';
                text += CNgxCtrl::PtdpiToPt(m_points[size_t(i)].x) + u"," +
                        CNgxCtrl::PtdpiToPt(m_points[size_t(i)].y);
            }
            ctx.SetAttributeString("points", text, points);
        }
        return;
    }
    xmlNodePtr style = node ? ctx.GetNode("draw:polyStyle", node, 0) : nullptr;
    if (!style) return;
    const int32_t shape = ctx.GetAttributeEnum("shape", style, m_shapeTable, 0);
    // A number outside the enum falls back to POLYGON, so the switches on m_nShape meet only known
    // shapes.
    m_nShape = shape >= POLYGON && shape <= LINE ? Shape(shape) : POLYGON;
    m_nArrowBgn = uint8_t(ctx.GetAttributeEnum("arrowBegin", style, m_arrowTable, 0));
    m_nArrowEnd = uint8_t(ctx.GetAttributeEnum("arrowEnd", style, m_arrowTable, 0));
    if (xmlNodePtr org = ctx.GetNode("draw:polyOrgPos", style, 0)) {
        const int64_t x = ctx.GetAttributeLength("x", org, u"0pt");
        const int64_t y = ctx.GetAttributeLength("y", org, u"0pt");
        const int64_t w = ctx.GetAttributeLength("width", org, u"0pt");
        const int64_t h = ctx.GetAttributeLength("height", org, u"0pt");
        m_rcOrg = CRect(x, y, x + w, y + h);
    }
    xmlNodePtr pointsNode = ctx.GetNode("draw:polyLinePoints", style, 0);
    // Without the node the present points stay; with an empty list they are cleared.
    if (!pointsNode) return;
    const std::u16string text = ctx.GetAttributeString("points", pointsNode);
    m_nCount = 0;
    m_nCapacity = 0;
    m_points.clear();
    if (text.empty()) return;
    // Fields are separated by single spaces, so "0,0 10,5 20,0" has two spaces and three points.
    const int32_t count = int32_t(std::count(text.begin(), text.end(), u' ')) + 1;
    // Rounds up to the next ten and always leaves a spare slot: 10 points get 20, 25 get 30.
    m_nCapacity = (count / 10) * 10 + 10;
    m_points.assign(size_t(m_nCapacity), CPoint());
    // One pass over the text: looking each field up from the start again
    // takes hours for a file with a million points.
    size_t start = 0;
    for (int32_t i = 0; i < count; ++i) {
        // The last field has no space after it; find then returns npos and min turns that into the
        // end of the text.
        const size_t end = std::min(text.find(u' ', start), text.size());
        const std::u16string field = text.substr(start, end - start);
        start = end + 1;
        const size_t comma = field.find(u',');
        // A field without a comma is read whole as x, and y becomes 0.
        m_points[size_t(i)].x = CNgxCtrl::PtToPtdpi(field.substr(0, comma));
        m_points[size_t(i)].y =
            comma == std::u16string::npos ? 0 : CNgxCtrl::PtToPtdpi(field.substr(comma + 1));
    }
    m_nCount = count;
}

// Writes only; when the archive is loading, nothing beyond the base part is touched. The count
// goes ahead of the points, and unused slots are not written.
void CPolyObj::Serialize(NxArchive& ar) {
    CNxObj::Serialize(ar);
    if (!ar.IsStoring()) return;
    ar << int16_t(1) << int16_t(m_nShape) << m_nArrowBgn << m_nArrowEnd << int16_t(1) << int16_t(m_nCount)
       << int16_t(m_nCapacity) << m_rcOrg;
    for (int32_t i = 0; i < m_nCount; ++i) ar << m_points[size_t(i)];
}

}  // namespace ngxcore
