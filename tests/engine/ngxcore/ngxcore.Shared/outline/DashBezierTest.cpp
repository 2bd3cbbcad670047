#include "outline/CDashBezier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace ngxcore;

namespace {

struct Pt {
    double x, y;
};

Pt Eval(const CDashBezier& b, double t) {
    const double u = 1 - t;
    const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    return {w0 * b.x0 + w1 * b.x1 + w2 * b.x2 + w3 * b.x3, w0 * b.y0 + w1 * b.y1 + w2 * b.y2 + w3 * b.y3};
}

// Coarse samples of the ellipse, then a ternary search around the nearest.
double DistanceToEllipse(Pt q, double cx, double cy, double a, double b) {
    const auto at = [&](double phi) {
        return std::hypot(q.x - cx - a * std::cos(phi), q.y - cy - b * std::sin(phi));
    };
    const int n = 720;
    int best = 0;
    for (int i = 1; i < n; ++i)
        if (at(2 * M_PI * i / n) < at(2 * M_PI * best / n)) best = i;
    double lo = 2 * M_PI * (best - 1) / n, hi = 2 * M_PI * (best + 1) / n;
    for (int i = 0; i < 60; ++i) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        (at(m1) < at(m2) ? hi : lo) = at(m1) < at(m2) ? m2 : m1;
    }
    return at((lo + hi) / 2);
}

CDashBezier Straight(double length) {
    CDashBezier b;
    b.x1 = length / 3;
    b.x2 = 2 * length / 3;
    b.x3 = length;
    return b;
}

}  // namespace

TEST(EllipseToBezier, PointsFollowTheBoundingBox) {
    CRect r(0, 0, 100, 60);
    CPoint p[13];
    EXPECT_NEAR(EllipseToBezier(r, p), 60 * 0.2761423749154, 1e-9);
    const int64_t expected[13][2] = {{0, 30},   {0, 14},  {23, 0},  {50, 0},  {77, 0}, {100, 14}, {100, 30},
                                     {100, 46}, {77, 60}, {50, 60}, {23, 60}, {0, 46}, {0, 30}};
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(p[i].x, expected[i][0]) << i;
        EXPECT_EQ(p[i].y, expected[i][1]) << i;
    }

    // The centre truncates toward zero, also for negative coordinates.
    CRect n(-101, -61, 0, 0);
    EllipseToBezier(n, p);
    EXPECT_EQ(p[3].x, -50);
    EXPECT_EQ(p[0].y, -30);
}

// Drawn at 600 dpi, where a logical unit (1/720 inch) is 5/6 of a pixel, the
// four arcs must stay within half a pixel of the ellipse they stand for.
TEST(EllipseToBezier, StaysWithinHalfAPixelAt600Dpi) {
    // Label-sized shapes, odd sizes and negative coordinates among them.
    const CRect rects[] = {{0, 0, 100, 60},   {0, 0, 2880, 1440},   {13, 7, 1454, 731}, {0, 0, 3600, 1800},
                           {0, 0, 1000, 180}, {-500, -90, 500, 90}, {-60, -30, 40, 30}, {0, 0, 1, 1}};
    const double pixelsPerUnit = 600.0 / 720.0;
    for (CRect r : rects) {
        CPoint p[13];
        EllipseToBezier(r, p);
        const double a = r.Width() / 2.0, b = r.Height() / 2.0;
        const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
        double worst = 0;
        for (int arc = 0; arc < 4; ++arc) {
            const CDashBezier seg(p[3 * arc], p[3 * arc + 1], p[3 * arc + 2], p[3 * arc + 3]);
            for (int i = 0; i <= 100; ++i) {
                const Pt q = Eval(seg, i / 100.0);
                worst = std::max(worst, DistanceToEllipse(q, cx, cy, a, b));
            }
        }
        EXPECT_LE(worst * pixelsPerUnit, 0.5) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST(DashBezier, SplitsAgreeWithTheCurve) {
    const CDashBezier curve(tagPOINT{0, 0}, tagPOINT{40, 90}, tagPOINT{130, -20}, tagPOINT{170, 60});
    CDashBezier left, right;
    curve.Split(left, right);
    CDashBezier rest = curve, first;
    rest.TSplit(first, 0.5);
    EXPECT_DOUBLE_EQ(first.x2, left.x2);
    EXPECT_DOUBLE_EQ(first.y3, left.y3);
    EXPECT_DOUBLE_EQ(rest.x1, right.x1);
    EXPECT_DOUBLE_EQ(rest.y2, right.y2);

    rest = curve;
    rest.TSplit(first, 0.3);
    for (double s : {0.0, 0.25, 0.5, 1.0}) {
        const Pt a = Eval(first, s), b = Eval(curve, 0.3 * s);
        EXPECT_NEAR(a.x, b.x, 1e-9);
        EXPECT_NEAR(a.y, b.y, 1e-9);
        const Pt c = Eval(rest, s), d = Eval(curve, 0.3 + 0.7 * s);
        EXPECT_NEAR(c.x, d.x, 1e-9);
        EXPECT_NEAR(c.y, d.y, 1e-9);
    }
}

TEST(DashBezier, LengthOfLinesAndArcs) {
    EXPECT_NEAR(Straight(30).Length(0.5), 30, 1e-9);
    // A quarter of a circle of radius 1000 from the usual four-arc constant.
    const double k = 1000 * 0.5522847498;
    CDashBezier quarter;
    quarter.x0 = 1000;
    quarter.y1 = k;
    quarter.x1 = 1000;
    quarter.x2 = k;
    quarter.y2 = 1000;
    quarter.y3 = 1000;
    EXPECT_NEAR(quarter.Length(0.01), 1000 * M_PI / 2, 0.5);
}

TEST(DashBezier, ParameterAtArcLength) {
    const CDashBezier line = Straight(30);
    struct Case {
        unsigned length;
        double t;
        unsigned left;
    } cases[] = {
        {12, 0.4, 0},   // inside the curve: all of the length is used
        {30, 1.0, 0},   // exactly its length
        {50, 1.0, 20},  // longer than the curve: the rest is left over
    };
    for (const Case& c : cases) {
        unsigned length = c.length;
        EXPECT_NEAR(line.TAtLength(length), c.t, 0.02) << c.length;
        EXPECT_EQ(length, c.left) << c.length;
    }

    double fractional = 12.5;
    EXPECT_NEAR(line.TAtLength(fractional, 0), 12.5 / 30, 0.02);
    EXPECT_NEAR(fractional, 0, 0.5);

    // On a curve the parameter found splits off a piece of that arc length.
    const CDashBezier curve(tagPOINT{0, 0}, tagPOINT{40, 90}, tagPOINT{130, -20}, tagPOINT{170, 60});
    unsigned length = 100;
    const double t = curve.TAtLength(length);
    EXPECT_EQ(length, 0u);
    CDashBezier rest = curve, first;
    rest.TSplit(first, t);
    EXPECT_NEAR(first.Length(0.01), 100, 1.0);

    // A degenerate curve consumes nothing and does not hang the search.
    const CDashBezier dot(tagPOINT{5, 5}, tagPOINT{5, 5}, tagPOINT{5, 5}, tagPOINT{5, 5});
    length = 7;
    EXPECT_DOUBLE_EQ(dot.TAtLength(length), 1.0);
    EXPECT_EQ(length, 7u);
}

TEST(DashBezier, ControlPointsRoundHalfUp) {
    CDashBezier b;
    b.x0 = 2.5;
    b.y0 = -2.5;
    b.x1 = 2.49;
    b.y1 = -3.7;
    b.x3 = 1e12;
    CPoint p[4];
    b.GetCPoint(p);
    EXPECT_EQ(p[0].x, 3);
    EXPECT_EQ(p[0].y, -2);  // toward zero after adding one half
    EXPECT_EQ(p[1].x, 2);
    EXPECT_EQ(p[1].y, -3);
    EXPECT_EQ(p[3].x, INT32_MAX);
}
