#pragma once
// One cubic Bezier segment as the dash walker sees it: split in halves or at
// a parameter, measured, and searched for the parameter at an arc length.
#include "base/CPoint.h"
#include "base/CRect.h"
#include "base/GeometryRecords.h"

namespace ngxcore {

class CDashBezier {
public:
    CDashBezier() = default;
    CDashBezier(const tagPOINT& p0, const tagPOINT& p1, const tagPOINT& p2, const tagPOINT& p3);

    // The four control points rounded half up to whole logical units.
    void GetCPoint(CPoint* points) const;
    // The two halves at t = 1/2.
    void Split(CDashBezier& left, CDashBezier& right) const;
    // first receives the part from 0 to t; this segment keeps t to 1.
    void TSplit(CDashBezier& first, double t);
    // Arc length, refined until each piece's control polygon is within
    // tolerance of its chord.
    double Length(double tolerance) const;
    // The parameter where the arc length from P0 reaches length; length is
    // reduced by what was consumed (all of the curve when it is shorter).
    double TAtLength(unsigned& length) const;
    // The same on a fractional length (the second argument is not used);
    // the start-point correction applies below 3 units.
    double TAtLength(double& length, double) const;

    double ControlPolygonLength() const;
    double ChordLength() const;

    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
};

// Four Bezier arcs approximating the ellipse inscribed in rect: points[0] is
// the start on the left, then three points an arc (to the top, right, bottom
// and back to the left). Writes 13 points; returns height times the arc
// constant.
double EllipseToBezier(CRect& rect, CPoint* points);

}  // namespace ngxcore
