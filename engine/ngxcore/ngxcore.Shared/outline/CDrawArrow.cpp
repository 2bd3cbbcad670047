/*
 * Works out triangular heads for a line or an open polyline and fills them on a canvas. The pen
 * has to be captured first, since its stored width sizes the heads and its colour fills them.
 * CalculateArrow turns two points into corners with the help of MakeHead, and LineArrow or
 * PolylineArrow keeps the six corners in arrow_. Nothing is drawn until MakePolygonArrow is handed
 * the triangles.
 */
#include "outline/CDrawArrow.h"

#include <cmath>
#include <cstdint>

#include "canvas/NxCanvas.h"
#include "gdi/NxBrush.h"
#include "gdi/NxPen.h"
#include "outline/CaptureCanvasPen.h"

namespace ngxcore {

namespace {

// The tangent of 63.43 degrees as first worked out with pi = 3.14159: the
// heads are a hair narrower than half their length on either side.
constexpr double kWingTangent = 1.9995635344648317;

// Clamps to about half the 64-bit range, which leaves room to add a coordinate afterwards. The
// negated test also catches NaN, which becomes 0.
int64_t Trunc(double v) {
    if (!(v > -4.6e18)) return v != v ? 0 : INT64_MIN / 2;
    if (v > 4.6e18) return INT64_MAX / 2;
    return static_cast<int64_t>(v);
}

CPoint At(int64_t x, int64_t y) {
    CPoint p;
    p.x = x;
    p.y = y;
    return p;
}

struct Head {
    CPoint a1, a2, pull;
};

// The wing vectors A1, A2 and the pull-back B of the head of length l on
// the line of direction (dx, dy), whose direction cosines are c and s.
Head MakeHead(int64_t dx, int64_t dy, double c, double s, double l) {
    Head h;
    const double k = 0.9 * l;
    // The cosine c is never negative, so the direction along x is lost in it and has to be
    // restored from the sign of dx.
    if (dx > 0)
        h.pull = At(Trunc(c * k), Trunc(s * k));
    else if (dx < 0)
        h.pull = At(-Trunc(c * k), -Trunc(s * k));
    else if (dy != 0)
        h.pull = At(0, dy > 0 ? Trunc(k) : -Trunc(k));
    // With l = 39 on a line pointing right, v is about 19.5: A1 becomes (-39, 19), A2 (-39, -19)
    // and the pull-back (35, 0).
    const double v = l / kWingTangent, w = -l / kWingTangent;
    if (dx != 0) {
        const double u = dx > 0 ? -l : l;
        h.a1 = At(Trunc(c * u - s * v), Trunc(c * v + s * u));
        h.a2 = At(Trunc(c * u - s * w), Trunc(c * w + s * u));
    } else {
        // A line of no length is treated as one running towards larger y.
        const double y0 = dy >= 0 ? -l : l;
        h.a1 = At(Trunc(w), Trunc(y0));
        h.a2 = At(Trunc(v), Trunc(y0));
    }
    return h;
}

}  // namespace

CDrawArrow::CDrawArrow(NxCanvas* canvas) {
    Capture(canvas);
}

NxPen* CDrawArrow::CreateArrow(NxCanvas* canvas) {
    return Capture(canvas);
}

NxPen* CDrawArrow::Capture(NxCanvas* canvas) {
    return CaptureCanvasPen(canvas, pen_, penWidth_, brush_);
}

double CDrawArrow::HeadLength(int style, int penWidth) {
    // The width counts in whole steps of four: 8 to 11 all give q = 2, hence lengths of 39, 51 and
    // 64 for the three styles.
    const uint32_t q = static_cast<uint32_t>(penWidth) >> 2;
    switch (style) {
        case ARROW1:
            return 4.5 * q + 30;
        case ARROW2:
            return 5.5 * q + 40;
        case ARROW3:
            return static_cast<double>(static_cast<uint32_t>(7 * q + 50));
        default:
            return 0;
    }
}

void CDrawArrow::CalculateArrow(const CPoint& start, const CPoint& end, tagDELTA* delta, int startStyle,
                                int endStyle) {
    const int64_t dx = end.x - start.x, dy = end.y - start.y;
    // These values stand for a vertical line in either direction and avoid a division by zero;
    // MakeHead then goes by the sign of dy.
    double c = 0, s = 1;
    if (dx != 0) {
        const double m = static_cast<double>(dy) / static_cast<double>(dx);
        const double n = std::sqrt(m * m + 1);
        c = 1 / n;
        s = m / n;
    }
    const Head first = MakeHead(dx, dy, c, s, HeadLength(startStyle, penWidth_));
    const Head second = MakeHead(dx, dy, c, s, HeadLength(endStyle, penWidth_));

    // The wing vectors point backwards from the end tip, so they are added there and subtracted at
    // the start, where the head faces the other way.
    if (delta != nullptr) {
        delta->pt[0] = start;
        delta->pt[1] = At(start.x - first.a1.x, start.y - first.a1.y);
        delta->pt[2] = At(start.x - first.a2.x, start.y - first.a2.y);
        delta->pt[3] = end;
        delta->pt[4] = At(end.x + second.a2.x, end.y + second.a2.y);
        delta->pt[5] = At(end.x + second.a1.x, end.y + second.a1.y);
        // The tip adds nothing to the sum, so a third of the two wings gives the centroid: 26
        // units from the tip for a length of 39.
        delta->pt[6] = At(-(first.a1.x + first.a2.x) / 3, -(first.a1.y + first.a2.y) / 3);
        delta->pt[7] = At((second.a1.x + second.a2.x) / 3, (second.a1.y + second.a2.y) / 3);
    }
    arrow_[6] = At(start.x + first.pull.x, start.y + first.pull.y);
    arrow_[7] = At(end.x - second.pull.x, end.y - second.pull.y);
}

void CDrawArrow::LineArrow(NxCanvas*, CPoint& start, CPoint& end, unsigned char startStyle,
                           unsigned char endStyle) {
    tagDELTA delta;
    CalculateArrow(start, end, &delta, startStyle, endStyle);
    for (int i = 0; i < 6; ++i) arrow_[i] = delta.pt[i];
}

void CDrawArrow::PolylineArrow(NxCanvas*, tagPOINT* points, int count, int startStyle, int endStyle) {
    if (points == nullptr || count < 2) return;
    const auto mean = [&](int first, int n) {
        int64_t x = 0, y = 0;
        for (int i = first; i < first + n; ++i) {
            x += points[i].x;
            y += points[i].y;
        }
        return At(x / n, y / n);
    };
    // Each head aims along the mean of up to three neighbouring vertices, so
    // it follows the course of a curved polyline rather than its last step.
    const int near = count == 2 ? 1 : count == 3 ? 2 : 3;
    // With five vertices the start head aims from the mean of vertices 1 to 3 at vertex 0, and the
    // end head from that same mean at vertex 4.
    const CPoint s0(points[0]), s1 = mean(1, near);
    const CPoint e0 = mean(count - 1 - near, near), e1(points[count - 1]);

    tagDELTA startDelta, endDelta;
    // Each call lays out both heads, but only the start half of the first result and the end half
    // of the second are used.
    CalculateArrow(s0, s1, &startDelta, startStyle, endStyle);
    CalculateArrow(e0, e1, &endDelta, startStyle, endStyle);
    // On a polyline the heads sit with their centroids on the end vertices.
    for (int i = 0; i < 3; ++i) {
        arrow_[i] = At(startDelta.pt[i].x - startDelta.pt[6].x, startDelta.pt[i].y - startDelta.pt[6].y);
        arrow_[3 + i] = At(endDelta.pt[3 + i].x - endDelta.pt[7].x, endDelta.pt[3 + i].y - endDelta.pt[7].y);
    }
}

void CDrawArrow::MakePolygonArrow(NxCanvas* canvas, tagPOINT* startHead, tagPOINT* endHead) {
    if (canvas == nullptr) return;
    // The pen now on the canvas decides whether anything is drawn, while the width and colour come
    // from the last capture.
    NxPen* current = canvas->GetCurrentPen();
    tagLOGPEN lp{};
    if (current == nullptr || !current->GetLogPen(&lp) || (lp.lopnStyle & 0x0F) == 5) return;

    NxPen outline(5, penWidth_, &brush_);
    NxBrush fill(pen_.lopnColor);
    NxPen* oldPen = canvas->SelectObject(&outline);
    NxBrush* oldBrush = canvas->SelectObject(&fill);
    if (startHead != nullptr) canvas->Polygon(startHead, 3);
    if (endHead != nullptr) canvas->Polygon(endHead, 3);
    // The previous pen and brush go back before the local ones are destroyed on return.
    canvas->SelectObject(oldPen);
    canvas->SelectObject(oldBrush);
}

}  // namespace ngxcore
