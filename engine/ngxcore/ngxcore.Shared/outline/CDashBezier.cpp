#include "outline/CDashBezier.h"

#include <cmath>
#include <cstdint>

namespace ngxcore {

namespace {

// Pieces this deep are far below a logical unit for any coordinate in the
// 32-bit range; stopping here keeps a degenerate curve from recursing on.
constexpr int kMaxDepth = 48;

double Distance(double ax, double ay, double bx, double by) {
    return std::hypot(bx - ax, by - ay);
}

// Half up, then toward zero, as the drawing code has always rounded curve
// points; clamped so that no double outside the 32-bit range is converted.
int32_t RoundCoordinate(double v) {
    const double r = v + 0.5;
    if (!(r > -2147483648.0)) return INT32_MIN;
    if (r >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(r);
}

// The state of one arc-length walk. It travels with the walk rather than
// living in a static, so walks on different canvases or threads never meet.
struct ArcWalk {
    double target;
    double t = 0;
    double done = 0;
    int depth = 0;
};

void DoBezierPts(const CDashBezier& segment, ArcWalk& walk) {
    const double p = segment.ControlPolygonLength();
    const double h = segment.ChordLength();
    const bool fits = walk.done + p <= walk.target + 0.5;
    if ((p - h <= 0.5 && fits) || walk.depth >= kMaxDepth) {
        if (!fits) {
            // Only reached at the depth limit: the piece is negligible.
            walk.target = 0;
            return;
        }
        walk.done += p;
        walk.t += std::ldexp(1.0, -walk.depth);
        // A target of 0 tells the callers above that the length is reached.
        if (std::fabs(walk.done - walk.target) <= 0.5) walk.target = 0;
        return;
    }
    CDashBezier left, right;
    segment.Split(left, right);
    ++walk.depth;
    DoBezierPts(left, walk);
    if (walk.target != 0) DoBezierPts(right, walk);
    --walk.depth;
}

double LengthOf(const CDashBezier& segment, double tolerance, int depth) {
    const double p = segment.ControlPolygonLength();
    if (p - segment.ChordLength() <= tolerance || depth >= kMaxDepth) return p;
    CDashBezier left, right;
    segment.Split(left, right);
    return LengthOf(left, tolerance, depth + 1) + LengthOf(right, tolerance, depth + 1);
}

}  // namespace

CDashBezier::CDashBezier(const tagPOINT& p0, const tagPOINT& p1, const tagPOINT& p2, const tagPOINT& p3)
    : x0(static_cast<double>(p0.x)),
      y0(static_cast<double>(p0.y)),
      x1(static_cast<double>(p1.x)),
      y1(static_cast<double>(p1.y)),
      x2(static_cast<double>(p2.x)),
      y2(static_cast<double>(p2.y)),
      x3(static_cast<double>(p3.x)),
      y3(static_cast<double>(p3.y)) {}

void CDashBezier::GetCPoint(CPoint* points) const {
    points[0] = CPoint(RoundCoordinate(x0), RoundCoordinate(y0));
    points[1] = CPoint(RoundCoordinate(x1), RoundCoordinate(y1));
    points[2] = CPoint(RoundCoordinate(x2), RoundCoordinate(y2));
    points[3] = CPoint(RoundCoordinate(x3), RoundCoordinate(y3));
}

void CDashBezier::Split(CDashBezier& left, CDashBezier& right) const {
    const double mx = (x0 + 3 * x1 + 3 * x2 + x3) / 8, my = (y0 + 3 * y1 + 3 * y2 + y3) / 8;
    left.x0 = x0;
    left.y0 = y0;
    left.x1 = (x0 + x1) / 2;
    left.y1 = (y0 + y1) / 2;
    left.x2 = (x0 + 2 * x1 + x2) / 4;
    left.y2 = (y0 + 2 * y1 + y2) / 4;
    left.x3 = mx;
    left.y3 = my;
    right.x0 = mx;
    right.y0 = my;
    right.x1 = (x1 + 2 * x2 + x3) / 4;
    right.y1 = (y1 + 2 * y2 + y3) / 4;
    right.x2 = (x2 + x3) / 2;
    right.y2 = (y2 + y3) / 2;
    right.x3 = x3;
    right.y3 = y3;
}

void CDashBezier::TSplit(CDashBezier& first, double t) {
    const auto lerp = [t](double a, double b) { return a + (b - a) * t; };
    const double ax = lerp(x0, x1), ay = lerp(y0, y1);
    const double bx = lerp(x1, x2), by = lerp(y1, y2);
    const double cx = lerp(x2, x3), cy = lerp(y2, y3);
    const double dx = lerp(ax, bx), dy = lerp(ay, by);
    const double ex = lerp(bx, cx), ey = lerp(by, cy);
    const double mx = lerp(dx, ex), my = lerp(dy, ey);
    first.x0 = x0;
    first.y0 = y0;
    first.x1 = ax;
    first.y1 = ay;
    first.x2 = dx;
    first.y2 = dy;
    first.x3 = mx;
    first.y3 = my;
    x0 = mx;
    y0 = my;
    x1 = ex;
    y1 = ey;
    x2 = cx;
    y2 = cy;
}

double CDashBezier::ControlPolygonLength() const {
    return Distance(x0, y0, x1, y1) + Distance(x1, y1, x2, y2) + Distance(x2, y2, x3, y3);
}

double CDashBezier::ChordLength() const {
    return Distance(x0, y0, x3, y3);
}

double CDashBezier::Length(double tolerance) const {
    return LengthOf(*this, tolerance, 0);
}

double CDashBezier::TAtLength(unsigned& length) const {
    ArcWalk walk{static_cast<double>(length)};
    // A very short entry is measured from where the rounded start point
    // will be drawn, or dots near a curve's start come out visibly uneven.
    double correction = 0;
    if (length <= 2) {
        correction = ChordLength() - Distance(RoundCoordinate(x0), RoundCoordinate(y0), x3, y3);
        walk.target += correction;
    }
    DoBezierPts(*this, walk);
    const double consumed = std::trunc(walk.done - correction + 0.5);
    // The walk may overshoot by half a unit; never wrap the counter below 0.
    if (consumed >= static_cast<double>(length)) {
        length = 0;
    } else if (consumed > 0) {
        length -= static_cast<unsigned>(consumed);
    }
    return walk.t;
}

double CDashBezier::TAtLength(double& length, double) const {
    ArcWalk walk{length};
    double correction = 0;
    if (length < 3) {
        correction = ChordLength() - Distance(RoundCoordinate(x0), RoundCoordinate(y0), x3, y3);
        walk.target += correction;
    }
    DoBezierPts(*this, walk);
    length -= walk.done - correction;
    return walk.t;
}

double EllipseToBezier(CRect& rect, CPoint* points) {
    // Half the four-arc constant 4(sqrt 2 - 1)/3, since it scales the full
    // width and height rather than the radii.
    constexpr double k = 0.2761423749154;
    // Measured whole: a box wider or taller than the 32-bit range (a label's
    // rectangle is read as it stands) wrapped its width to a wrong curve.
    const int64_t left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    const int64_t width = right - left, height = bottom - top;
    const auto kx = static_cast<int64_t>(double(width) * k), ky = static_cast<int64_t>(double(height) * k);
    const int64_t cx = (left + right) / 2, cy = (top + bottom) / 2;
    const auto at = [](int64_t x, int64_t y) {
        CPoint p;
        p.x = x;
        p.y = y;
        return p;
    };
    points[0] = at(left, cy);
    points[1] = at(left, cy - ky);
    points[2] = at(cx - kx, top);
    points[3] = at(cx, top);
    points[4] = at(cx + kx, top);
    points[5] = at(right, cy - ky);
    points[6] = at(right, cy);
    points[7] = at(right, cy + ky);
    points[8] = at(cx + kx, bottom);
    points[9] = at(cx, bottom);
    points[10] = at(cx - kx, bottom);
    points[11] = at(left, cy + ky);
    points[12] = at(left, cy);
    return double(height) * k;
}

}  // namespace ngxcore
