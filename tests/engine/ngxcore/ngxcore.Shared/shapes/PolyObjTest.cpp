// The polygon object: the reference-rectangle point model, point handles,
// the line's Shift constraint, turns, the hit band and the "polyStyle"
// element.
#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <memory>
#include <string>

#include "gdi/NxRgn.h"
#include "objects/NxObjRegistry.h"
#include "ObjectXml.h"
#include "package/NgxCtrl.h"
#include "shapes/PolyObj.h"

namespace ngxcore {

// Polygons, polylines and lines are built point by point and compared after resizing, dragging,
// turning, hit tests and a round trip through XML. Two sets of coordinates run through it:
// m_points are stored relative to the reference rectangle m_rcOrg, and GetPoint, called here
// through P, maps them to the object rectangle m_rect. Most operations change m_rect and leave the
// stored points alone, while a line has its points rewritten. PrintTo makes googletest show a
// failed point comparison as coordinates.
void PrintTo(const CPoint& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}

namespace {

// Figures with a hairline pen, so that the bounds are the points' own.
class ThinPoly : public CPolyObj {
public:
    explicit ThinPoly(const CRect& r, IPolyObj::Shape shape = IPolyObj::POLYGON) : CPolyObj(r, shape) {
        m_pen.m_width = tagPOINT{0, 0};
    }
};

// The point as shown, mapped from m_rcOrg to m_rect, wrapped as a CPoint for comparing and
// printing. Tests that mean the stored value read m_points instead.
CPoint P(CPolyObj& o, int i) {
    return CPoint(o.GetPoint(i));
}

TEST(PolyObj, PointsShrinkWrapTheRectangles) {
    ThinPoly o(CRect(0, 0, 100, 50));
    std::u16string name;
    o.GetObjectName(name);
    EXPECT_EQ(name, u"Polygon");
    EXPECT_EQ(o.GetShape(), IPolyObj::POLYGON);
    EXPECT_EQ(o.GetHandleCount(INxObj::SelectNone), 8);
    EXPECT_EQ(o.GetHandleCount(INxObj::SelectPoint), 0);

    // From here the pen counts: half its width, 2 units, is added around the points, so 10 becomes
    // 8, 90 becomes 92 and 40 becomes 42.
    o.m_pen.m_width = tagPOINT{4, 4};
    o.AddPoint(tagPOINT{10, 10}, false);
    o.AddPoint(tagPOINT{90, 40}, false);
    EXPECT_EQ(o.m_rcOrg, CRect(8, 8, 92, 42));
    EXPECT_EQ(o.m_rect, CRect(8, 8, 92, 42));
    EXPECT_EQ(P(o, 0), CPoint(10, 10));
    EXPECT_EQ(P(o, 1), CPoint(90, 40));
    // An index past the end or below zero gives (0, 0) and reads no memory outside the points.
    EXPECT_EQ(P(o, 2), CPoint(0, 0));
    EXPECT_EQ(P(o, -1), CPoint(0, 0));

    o.AddPoint(tagPOINT{90, 40}, true);
    EXPECT_EQ(o.GetPointCount(), 2) << "a repeated point adds nothing";
}

TEST(PolyObj, MergeAndCapacity) {
    for (bool merge : {true, false}) {
        ThinPoly o(CRect(0, 0, 100, 50), IPolyObj::POLYLINE);
        // The three points lie on one horizontal line. With merging, the third replaces the
        // second, which leaves 10 and 30; without it all three stay.
        for (int x : {10, 20, 30}) o.AddPoint(tagPOINT{x, 10}, merge);
        ASSERT_EQ(o.GetPointCount(), merge ? 2 : 3);
        EXPECT_EQ(P(o, o.GetPointCount() - 1), CPoint(30, 10));
        EXPECT_EQ(P(o, 0), CPoint(10, 10));
    }
    ThinPoly o(CRect(0, 0, 1000, 1000));
    // The eleventh point does not fit the first block of ten, so the capacity grows to 20. The
    // loop below checks that the points already there survive the growth.
    for (int i = 0; i < 11; ++i) o.AddPoint(tagPOINT{i * 10, (i % 2) * 50}, false);
    EXPECT_EQ(o.m_nCapacity, 20);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(P(o, i), CPoint(i * 10, (i % 2) * 50)) << i;
}

TEST(PolyObj, ChangePointCases) {
    tagPOINT two[2] = {{5, 0}, {5, 20}};
    // The source rectangle has no width, so x cannot be scaled. Two points are spread over the
    // target's sides instead, the first to the right and the second to the left, while y doubles
    // as usual from 20 to 40.
    CPolyObj::ChangePoint(two, 2, CRect(0, 0, 10, 40), CRect(5, 0, 5, 20));
    EXPECT_EQ(CPoint(two[0]), CPoint(10, 0));
    EXPECT_EQ(CPoint(two[1]), CPoint(0, 40));
    tagPOINT three[3] = {{5, 0}, {5, 10}, {5, 20}};
    // With three points the same zero width puts all of them on the middle of the target, x = 5.
    CPolyObj::ChangePoint(three, 3, CRect(0, 0, 10, 40), CRect(5, 0, 5, 20));
    for (const auto& p : three) EXPECT_EQ(p.x, 5);
    EXPECT_EQ(three[1].y, 20);
}

TEST(PolyObj, ResizeScalesShownPointsOrReBasesALine) {
    ThinPoly poly(CRect(0, 0, 100, 100), IPolyObj::POLYLINE);
    for (tagPOINT p : {tagPOINT{0, 0}, tagPOINT{100, 0}, tagPOINT{100, 100}}) poly.AddPoint(p, false);
    const auto stored = poly.m_points;
    // Resizing a polyline changes m_rect only. The stored 100 is shown as 200 because m_rect is
    // now twice as wide as m_rcOrg.
    ASSERT_TRUE(poly.MoveTo(CRect(0, 0, 200, 100)));
    EXPECT_EQ(poly.m_points, stored);
    EXPECT_EQ(P(poly, 1), CPoint(200, 0));

    ThinPoly line(CRect(0, 0, 100, 100), IPolyObj::LINE);
    line.AddPoint(tagPOINT{0, 0}, false);
    line.AddPoint(tagPOINT{100, 100}, false);
    // A line is re-based instead: the new coordinates are stored, and both rectangles are equal
    // again.
    ASSERT_TRUE(line.MoveTo(CRect(0, 0, 200, 100)));
    EXPECT_EQ(line.m_rcOrg, line.m_rect);
    EXPECT_EQ(line.m_points[1], CPoint(200, 100));
}

TEST(PolyObj, HandlesCursorsAndShift) {
    ThinPoly line(CRect(0, 0, 100, 100), IPolyObj::LINE);
    line.AddPoint(tagPOINT{0, 50}, false);
    line.AddPoint(tagPOINT{100, 50}, false);
    // A line has its two end points as handles in either mode. Handle numbers start at 1, so
    // handle 2 is the point with index 1.
    for (auto mode : {INxObj::SelectObject, INxObj::SelectPoint}) {
        EXPECT_EQ(line.GetHandleCount(mode), 2);
        EXPECT_EQ(CPoint(line.GetHandle(2, mode)), CPoint(100, 50));
    }
    EXPECT_EQ(line.GetHandleCursor(1, INxObj::SelectObject), 32644);
    EXPECT_TRUE(line.MoveHandleTo(nullptr, 2, tagPOINT{100, 150}, INxObj::SelectObject, false));
    EXPECT_EQ(P(line, 1), CPoint(100, 150));
    // The point is already there, so the call reports no change.
    EXPECT_FALSE(line.MoveHandleTo(nullptr, 2, tagPOINT{100, 150}, INxObj::SelectObject, false));
    // The cursor follows the slope: the line was level before the drag and now falls to the right.
    EXPECT_EQ(line.GetHandleCursor(1, INxObj::SelectObject), 32642);

    struct {
        tagPOINT a, b;
        int cursor;
    } cursors[] = {{{50, 0}, {50, 100}, 32645}, {{0, 100}, {100, 0}, 32643}};
    for (const auto& c : cursors) {
        ThinPoly l(CRect(0, 0, 100, 100), IPolyObj::LINE);
        l.AddPoint(c.a, false);
        l.AddPoint(c.b, false);
        EXPECT_EQ(l.GetHandleCursor(1, INxObj::SelectObject), c.cursor);
    }

    ThinPoly polyline(CRect(0, 0, 100, 100), IPolyObj::POLYLINE);
    polyline.AddPoint(tagPOINT{0, 0}, false);
    polyline.AddPoint(tagPOINT{100, 100}, false);
    EXPECT_EQ(polyline.GetHandleCount(INxObj::SelectObject), 8) << "points are handles only in mode 2";
    EXPECT_EQ(polyline.GetHandleCount(INxObj::SelectPoint), 2);

    // Shift keeps the slope of the given rectangle less the pen: 49 : 99.
    ThinPoly s(CRect(0, 0, 1000, 1000), IPolyObj::LINE);
    s.AddPoint(tagPOINT{0, 0}, false);
    s.AddPoint(tagPOINT{500, 500}, false);
    const tagPOINT shifted =
        s.GetShiftPoint(2, tagPOINT{990, 900}, INxObj::SelectObject, CRect(0, 0, 100, 50));
    // x is kept and y is worked out from the slope: 990 * 49 / 99 = 490. The given y of 900 is not
    // used.
    EXPECT_EQ(CPoint(shifted), CPoint(990, 490));
    // Less the pen this rectangle has no width, so there is no slope to divide by. The line
    // becomes upright instead: x falls back to that of the other end, 0, and y stays 700.
    const tagPOINT narrow = s.GetShiftPoint(2, tagPOINT{300, 700}, INxObj::SelectObject, CRect(0, 0, 1, 50));
    EXPECT_EQ(CPoint(narrow), CPoint(0, 700));
}

TEST(PolyObj, RotationTurnsStoredPoints) {
    ThinPoly o(CRect(0, 0, 200, 100));
    for (tagPOINT p : {tagPOINT{0, 0}, tagPOINT{200, 0}, tagPOINT{200, 100}}) o.AddPoint(p, false);
    const auto before = o.m_points;
    EXPECT_TRUE(o.Rotate(45));
    EXPECT_EQ(o.m_points, before) << "45 degrees moves no point";
    // The quarter turn exchanges the sides of the reference rectangle, 200 by 100 to 100 by 200,
    // and here the stored points change with it.
    EXPECT_TRUE(o.Rotate(135));
    EXPECT_EQ(o.m_rcOrg.Width(), 100);
    EXPECT_EQ(o.m_rcOrg.Height(), 200);
    EXPECT_EQ(o.m_rect.Width(), 100);
    // Each shown point lies inside the turned object rectangle.
    for (int i = 0; i < 3; ++i) {
        const CPoint p = P(o, i);
        EXPECT_TRUE(p.x >= o.m_rect.left && p.x <= o.m_rect.right && p.y >= o.m_rect.top &&
                    p.y <= o.m_rect.bottom)
            << i;
    }
}

TEST(PolyObj, HitBandTolerance) {
    // One end style for both ends, the pen width, and the distance of the probe below the line.
    // The pairs enclose the limit: between 20 and 40 units for a bare hairline, between 60 and 70
    // with an 8-unit pen and end style 19.
    struct {
        uint8_t ends;
        int pen, offset;
        bool hit;
    } cases[] = {{0, 0, 20, true}, {0, 0, 40, false}, {19, 8, 60, true}, {19, 8, 70, false}};
    for (const auto& c : cases) {
        ThinPoly line(CRect(0, 0, 1000, 1000), IPolyObj::LINE);
        line.m_pen.m_width = tagPOINT{c.pen, c.pen};
        line.AddPoint(tagPOINT{100, 500}, false);
        line.AddPoint(tagPOINT{900, 500}, false);
        line.m_nArrowBgn = line.m_nArrowEnd = c.ends;
        EXPECT_EQ(line.Intersects(CRect(500, 500 + c.offset, 501, 501 + c.offset)), c.hit)
            << int(c.ends) << " " << c.offset;
    }
    ThinPoly two(CRect(0, 0, 100, 100));
    two.AddPoint(tagPOINT{0, 0}, false);
    two.AddPoint(tagPOINT{100, 100}, false);
    // The probe is far from the diagonal, but two points enclose no area, so a polygon of two is
    // tested by its rectangle.
    EXPECT_TRUE(two.Intersects(CRect(90, 5, 95, 10))) << "fewer than three points hit the grown rectangle";

    ThinPoly triangle(CRect(0, 0, 100, 100));
    for (tagPOINT p : {tagPOINT{0, 0}, tagPOINT{100, 0}, tagPOINT{0, 100}}) triangle.AddPoint(p, false);
    EXPECT_TRUE(triangle.Intersects(CRect(10, 10, 11, 11)));
    // Inside the bounding rectangle but beyond the slanted side, where x + y is 100: the area
    // decides, not the box.
    EXPECT_FALSE(triangle.Intersects(CRect(90, 90, 91, 91)));
}

// A figure larger than a region's mask is hit like a small one, and a small
// one is hit exactly where a region of its points sets pixels.
TEST(PolyObj, HitTestsOfLargeFiguresAndAsARegionSetsPixels) {
    const int64_t n = 40000;  // about 1.4 m along the diagonal
    ThinPoly diagonal(CRect(0, 0, n, n), IPolyObj::LINE);
    diagonal.AddPoint(tagPOINT{0, 0}, false);
    diagonal.AddPoint(tagPOINT{n, n}, false);
    EXPECT_TRUE(diagonal.Intersects(CRect(n / 2, n / 2, n / 2 + 1, n / 2 + 1)));
    // At 45 degrees the band reaches twice the tolerance across.
    EXPECT_TRUE(diagonal.Intersects(CRect(n / 2 + 50, n / 2, n / 2 + 51, n / 2 + 1)));
    EXPECT_FALSE(diagonal.Intersects(CRect(n / 2 + 70, n / 2, n / 2 + 71, n / 2 + 1)));
    ThinPoly wedge(CRect(0, 0, n, n));
    for (tagPOINT p : {tagPOINT{0, 0}, tagPOINT{n, 0}, tagPOINT{0, n}}) wedge.AddPoint(p, false);
    // The slanted side is where x + y equals n. This probe has a sum of n / 2 and lies inside; the
    // next one has nearly 2n and lies outside.
    EXPECT_TRUE(wedge.Intersects(CRect(n / 4, n / 4, n / 4 + 1, n / 4 + 1)));
    EXPECT_FALSE(wedge.Intersects(CRect(n - 100, n - 100, n - 99, n - 99)));

    // A self-crossing star, probed pixel by pixel and in blocks.
    const tagPOINT star[] = {{20, 0}, {32, 38}, {0, 14}, {40, 14}, {8, 38}};
    ThinPoly o(CRect(0, 0, 40, 38));
    for (tagPOINT p : star) o.AddPoint(p, false);
    // With equal rectangles the shown points are the given ones. Otherwise the object and the
    // region below would be compared in different coordinates.
    ASSERT_EQ(o.m_rcOrg, o.m_rect);
    NxRgn region;
    tagPOINT points[5];
    std::copy(std::begin(star), std::end(star), points);
    ASSERT_TRUE(region.CreatePolygonRgn(points, 5, 1));
    int inside = 0;
    // Single pixels and 3 by 3 blocks. The ranges start before the figure and end beyond it, so
    // misses on all sides are compared as well.
    for (int size : {1, 3})
        for (int y = -2; y < 40; ++y)
            for (int x = -2; x < 42; ++x) {
                tagRECT probe{x, y, x + size, y + size};
                const bool expected = region.RectInRegion(&probe);
                inside += expected;
                EXPECT_EQ(o.Intersects(probe), expected) << x << ", " << y << " size " << size;
            }
    // Guards the loop above: if both tests answered false everywhere they would agree and prove
    // nothing.
    EXPECT_GT(inside, 500);
}

class PolyXml : public test::ObjectXml {
protected:
    // Adds a new draw:poly element to the body at each call, so one test can write several figures
    // side by side.
    xmlNodePtr Write(CPolyObj& o) {
        xmlNodePtr element = ctx.CreateNode("draw:poly", body);
        o.SerializeXML(ctx, element, true);
        return element;
    }
};

TEST_F(PolyXml, WritesPointsInPointsAndReadsThemBackUnchanged) {
    ThinPoly o(CRect(0, 0, 100, 50), IPolyObj::POLYLINE);
    o.m_pen.m_width = tagPOINT{4, 4};
    o.AddPoint(tagPOINT{10, 10}, false);
    o.AddPoint(tagPOINT{90, 40}, false);
    o.m_nArrowEnd = 16;
    // 2 is written as an empty attribute, which Attr tells apart from a missing one; 16 has the
    // name ARROW1.
    o.m_nArrowBgn = 2;
    xmlNodePtr element = Write(o);
    xmlNodePtr style = Child(element, "polyStyle");
    EXPECT_EQ(Attr(style, "shape"), "POLYLINE");
    EXPECT_EQ(Attr(style, "arrowBegin"), "");
    EXPECT_EQ(Attr(style, "arrowEnd"), "ARROW1");
    xmlNodePtr org = Child(style, "polyOrgPos");
    // Ten units make one point. The reference rectangle is (8, 8, 92, 42) with half the pen on
    // each side, so 8 gives 0.8pt, the width 84 gives 8.4pt and the height 34 gives 3.4pt. The
    // points themselves are written without the pen.
    EXPECT_EQ(Attr(org, "x"), "0.8pt");
    EXPECT_EQ(Attr(org, "y"), "0.8pt");
    EXPECT_EQ(Attr(org, "width"), "8.4pt");
    EXPECT_EQ(Attr(org, "height"), "3.4pt");
    EXPECT_EQ(Attr(Child(style, "polyLinePoints"), "points"), "1pt,1pt 9pt,4pt");

    // Reference and object rectangles that differ survive the round trip.
    ThinPoly scaled(CRect(0, 0, 100, 100));
    for (tagPOINT p : {tagPOINT{0, 0}, tagPOINT{100, 0}, tagPOINT{50, 100}}) scaled.AddPoint(p, false);
    // m_rcOrg stays 100 wide while m_rect becomes 300 wide, so a stored x of 100 is shown at 10 +
    // 300 = 310. Both rectangles must be saved to get this back.
    scaled.MoveTo(CRect(10, 10, 310, 110));
    xmlNodePtr e2 = Write(scaled);
    CPolyObj back;
    back.SerializeXML(ctx, e2, false);
    EXPECT_EQ(back.m_rcOrg, scaled.m_rcOrg);
    EXPECT_EQ(back.m_rect, scaled.m_rect);
    ASSERT_EQ(back.GetPointCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(P(back, i), P(scaled, i)) << i;
    EXPECT_EQ(back.m_nCapacity, 10);
}

TEST_F(PolyXml, ReadingDefaultsAndCapacity) {
    const std::string main = CNgxCtrl::kURIs[CNgxCtrl::NS_MAIN], draw = CNgxCtrl::kURIs[CNgxCtrl::NS_DRAW];
    // Reads into an object built as a LINE with the odd rectangle (1, 2, 3, 4), so that a value
    // kept from the constructor can be told from one that was read.
    auto read = [&](const std::string& inner) {
        const std::string text = "<nx:document xmlns=\"" + main + "\" xmlns:nx=\"" + main +
                                 "\" xmlns:draw=\"" + draw + "\"><nx:body><draw:poly>" + inner +
                                 "</draw:poly></nx:body></nx:document>";
        EXPECT_TRUE(ctx.LoadBuffer(text.c_str(), uint32_t(text.size())));
        auto o = std::make_unique<CPolyObj>(CRect(1, 2, 3, 4), IPolyObj::LINE);
        o->SerializeXML(ctx, Child(Child(ctx.GetDocNode(), "body"), "poly"), false);
        return o;
    };
    auto bare = read("<draw:polyStyle shape=\"POLYLINE\"/>");
    // Missing arrow attributes read as 2, the same value that is written as an empty text.
    EXPECT_EQ(bare->m_nArrowBgn, 2);
    EXPECT_EQ(bare->m_nArrowEnd, 2);
    EXPECT_EQ(bare->m_rcOrg, CRect(1, 2, 3, 4)) << "no polyOrgPos keeps the constructor's";
    EXPECT_EQ(read("")->GetShape(), IPolyObj::LINE) << "no polyStyle keeps what was constructed";

    std::string ten, nine;
    for (int i = 0; i < 10; ++i) ten += (i ? " " : "") + std::to_string(i) + "pt," + std::to_string(i) + "pt";
    for (int i = 0; i < 9; ++i) nine += (i ? " " : "") + std::to_string(i) + "pt";
    auto t = read("<draw:polyStyle><draw:polyLinePoints points=\"" + ten + "\"/></draw:polyStyle>");
    EXPECT_EQ(t->GetPointCount(), 10);
    // The capacity is the next multiple of ten above the count: ten points give 20, nine give 10,
    // so there is room for one more after loading.
    EXPECT_EQ(t->m_nCapacity, 20);
    EXPECT_EQ(t->m_points[9], CPoint(90, 90));
    auto n = read("<draw:polyStyle><draw:polyLinePoints points=\"" + nine + "\"/></draw:polyStyle>");
    EXPECT_EQ(n->m_nCapacity, 10);
    EXPECT_EQ(n->m_points[8], CPoint(80, 0)) << "a field without a comma reads y 0";
    // An element without the points attribute gives an empty figure and is no error.
    auto e = read("<draw:polyStyle><draw:polyLinePoints/></draw:polyStyle>");
    EXPECT_EQ(e->GetPointCount(), 0);
    EXPECT_TRUE(e->m_points.empty());

    // Four fields: the first pair, the empty text between the two spaces, the second pair, and the
    // empty text that the last space leaves. The empty ones become (0, 0).
    auto gaps = read("<draw:polyStyle><draw:polyLinePoints points=\"1pt,2pt  3pt,4pt \"/></draw:polyStyle>");
    ASSERT_EQ(gaps->GetPointCount(), 4) << "every space ends a field, empty ones too";
    EXPECT_EQ(gaps->m_points[1], CPoint(0, 0));
    EXPECT_EQ(gaps->m_points[2], CPoint(30, 40));
    EXPECT_EQ(gaps->m_points[3], CPoint(0, 0));

    // A file with very many points reads them all (each field once: read
    // from the start of the text again each time, this took a minute).
    std::string many;
    const int count = 200000;
    for (int i = 0; i < count; ++i) many += (i ? " " : "") + std::to_string(i % 50) + "pt,7pt";
    auto m = read("<draw:polyStyle><draw:polyLinePoints points=\"" + many + "\"/></draw:polyStyle>");
    ASSERT_EQ(m->GetPointCount(), count);
    // The last index is 199999, whose remainder by 50 is 49, so x is 49pt or 490 units and y is
    // 7pt or 70.
    EXPECT_EQ(m->m_points[count - 1], CPoint(490, 70));

    const tagNGXTAG* row = CNxObjRegistry::FindByElement("poly", draw.c_str());
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->className, "CPolyObj");
}

}  // namespace
}  // namespace ngxcore
