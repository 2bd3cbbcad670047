#include "outline/CDrawArrow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "PrintPage.h"
#include "canvas/NxCanvas.h"
#include "gdi/NxPen.h"

using namespace ngxcore;

namespace {

// A canvas with a pen of the given width selected, as an object has when it
// draws its line.
struct PenCanvas {
    explicit PenCanvas(int width, int style = 0) : pen(style, width, 0x0000FFu) {
        previous = canvas.SelectObject(&pen);
    }
    ~PenCanvas() { canvas.SelectObject(previous); }
    NxCanvas canvas;
    NxPen pen;
    NxPen* previous = nullptr;
};

double Distance(const tagPOINT& a, const tagPOINT& b) {
    return std::hypot(double(a.x - b.x), double(a.y - b.y));
}

}  // namespace

TEST(DrawArrow, HeadLengthsFollowStyleAndPenWidth) {
    struct Case {
        int width;
        double arrow1, arrow2, arrow3;
    } cases[] = {{0, 30, 40, 50}, {3, 30, 40, 50}, {8, 39, 51, 64}, {10, 39, 51, 64}, {12, 43.5, 56.5, 71}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(CDrawArrow::HeadLength(CDrawArrow::ARROW1, c.width), c.arrow1) << c.width;
        EXPECT_DOUBLE_EQ(CDrawArrow::HeadLength(CDrawArrow::ARROW2, c.width), c.arrow2) << c.width;
        EXPECT_DOUBLE_EQ(CDrawArrow::HeadLength(CDrawArrow::ARROW3, c.width), c.arrow3) << c.width;
    }
    for (int style : {0, 1, 17, 20}) EXPECT_EQ(CDrawArrow::HeadLength(style, 8), 0);
}

// At pen width 8 the heads are 39, 51 and 64 units long, their tips on the
// line's ends, their bases square to the line, and the line stops 0.9 of a
// head inside each tip.
TEST(DrawArrow, HeadsOnALineAtPenWidth8) {
    PenCanvas pc(8);
    CDrawArrow arrow(&pc.canvas);
    CPoint start(100, 200), end(1100, 200);
    arrow.LineArrow(&pc.canvas, start, end, CDrawArrow::ARROW1, CDrawArrow::ARROW3);

    EXPECT_EQ(arrow.ArrowPoint(0), start);
    EXPECT_EQ(arrow.ArrowPoint(1), CPoint(139, 181));  // 39 back, 39 / 2.0 to one side
    EXPECT_EQ(arrow.ArrowPoint(2), CPoint(139, 219));
    EXPECT_EQ(arrow.ArrowPoint(3), end);
    EXPECT_EQ(arrow.ArrowPoint(4), CPoint(1036, 168));  // 64 back, 32 to each side
    EXPECT_EQ(arrow.ArrowPoint(5), CPoint(1036, 232));
    EXPECT_EQ(arrow.ArrowPoint(6), CPoint(135, 200));   // trunc(0.9 * 39)
    EXPECT_EQ(arrow.ArrowPoint(7), CPoint(1043, 200));  // trunc(0.9 * 64)

    // The same heads on a slanted line, drawn right to left.
    CPoint a(1000, 1000), b(200, 400);
    arrow.LineArrow(&pc.canvas, a, b, CDrawArrow::ARROW2, CDrawArrow::ARROW2);
    for (int head : {0, 3}) {
        const tagPOINT tip = arrow.ArrowPoint(head);
        const tagPOINT w1 = arrow.ArrowPoint(head + 1), w2 = arrow.ArrowPoint(head + 2);
        const tagPOINT mid{(w1.x + w2.x) / 2, (w1.y + w2.y) / 2};
        EXPECT_NEAR(Distance(tip, mid), 51, 1.5) << head;
        EXPECT_NEAR(Distance(w1, w2), 51, 2) << head;
    }
    EXPECT_NEAR(Distance(arrow.ArrowPoint(6), a), 0.9 * 51, 1.5);
    EXPECT_NEAR(Distance(arrow.ArrowPoint(7), b), 0.9 * 51, 1.5);
    // Both heads point outward: the start wings lie toward the end and back.
    EXPECT_LT(arrow.ArrowPoint(1).x, a.x);
    EXPECT_GT(arrow.ArrowPoint(4).x, b.x);
}

TEST(DrawArrow, VerticalAndDegenerateLines) {
    PenCanvas pc(0);
    CDrawArrow arrow(&pc.canvas);
    CPoint top(50, 0), bottom(50, 500);
    arrow.LineArrow(&pc.canvas, top, bottom, CDrawArrow::ARROW1, CDrawArrow::ARROW1);
    // Drawn downward: the start head opens toward larger y, the end head
    // toward smaller y.
    EXPECT_EQ(arrow.ArrowPoint(1), CPoint(65, 30));
    EXPECT_EQ(arrow.ArrowPoint(2), CPoint(35, 30));
    EXPECT_EQ(arrow.ArrowPoint(4), CPoint(65, 470));
    EXPECT_EQ(arrow.ArrowPoint(5), CPoint(35, 470));
    EXPECT_EQ(arrow.ArrowPoint(6), CPoint(50, 27));
    EXPECT_EQ(arrow.ArrowPoint(7), CPoint(50, 473));

    // Coinciding points: no pull-back, and a start head opening downward.
    CPoint same(10, 10);
    arrow.LineArrow(&pc.canvas, same, same, CDrawArrow::ARROW1, 0);
    EXPECT_EQ(arrow.ArrowPoint(1).y, 40);
    EXPECT_EQ(arrow.ArrowPoint(6), same);

    // A style without a head collapses onto the end point and leaves the
    // line its full length.
    arrow.LineArrow(&pc.canvas, top, bottom, 0, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(arrow.ArrowPoint(i), top);
    for (int i = 3; i < 6; ++i) EXPECT_EQ(arrow.ArrowPoint(i), bottom);
    EXPECT_EQ(arrow.ArrowPoint(6), top);
    EXPECT_EQ(arrow.ArrowPoint(7), bottom);
}

TEST(DrawArrow, PolylineHeadsCentreOnTheEndVertices) {
    PenCanvas pc(0);
    CDrawArrow arrow(&pc.canvas);

    // One point: nothing is computed.
    tagPOINT one[] = {{5, 5}};
    arrow.PolylineArrow(&pc.canvas, one, 1, CDrawArrow::ARROW1, CDrawArrow::ARROW1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(arrow.ArrowPoint(i), CPoint(0, 0));

    tagPOINT two[] = {{0, 0}, {1000, 0}};
    arrow.PolylineArrow(&pc.canvas, two, 2, CDrawArrow::ARROW1, CDrawArrow::ARROW1);
    for (int head : {0, 3}) {
        const CPoint& a = arrow.ArrowPoint(head);
        const CPoint& b = arrow.ArrowPoint(head + 1);
        const CPoint& c = arrow.ArrowPoint(head + 2);
        const CPoint vertex(two[head ? 1 : 0]);
        EXPECT_LE(std::llabs((a.x + b.x + c.x) / 3 - vertex.x), 1) << head;
        EXPECT_LE(std::llabs((a.y + b.y + c.y) / 3 - vertex.y), 1) << head;
    }
    EXPECT_LT(arrow.ArrowPoint(0).x, 0);  // the tip sticks out past the vertex
    EXPECT_GT(arrow.ArrowPoint(3).x, 1000);

    // Three points: each head aims at the midpoint of the other two.
    tagPOINT three[] = {{0, 0}, {400, 0}, {400, 400}};
    arrow.PolylineArrow(&pc.canvas, three, 3, CDrawArrow::ARROW1, CDrawArrow::ARROW1);
    const CPoint& startTip = arrow.ArrowPoint(0);
    const CPoint& endTip = arrow.ArrowPoint(3);
    // Start toward (400, 200), end from (200, 0): both along 26.6 degrees.
    EXPECT_NEAR(double(startTip.y) / double(startTip.x), 0.5, 0.05);
    EXPECT_NEAR(double(endTip.y - 400) / double(endTip.x - 400), 2.0, 0.2);
}

// The heads are filled in the pen's colour without an outline; the null pen
// gets none.
TEST(DrawArrow, HeadsArePaintedOnlyWithAVisiblePen) {
    test::Page page(200, 60);
    ASSERT_TRUE(page.ok);
    page.UseBrush(0xFFFFFF);
    page.UsePen(0, 8);
    CDrawArrow arrow(&page.canvas);
    CPoint start(20, 30), end(180, 30);
    arrow.LineArrow(&page.canvas, start, end, CDrawArrow::ARROW1, CDrawArrow::ARROW1);
    arrow.MakePolygonArrow(&page.canvas, arrow.StartHead(), arrow.EndHead());
    page.Snap();
    // Inside each triangle, near its base, and nothing beyond its tip.
    EXPECT_TRUE(page.Ink(20 + 30, 31));
    EXPECT_TRUE(page.Ink(20 + 30, 31 - 12));
    EXPECT_TRUE(page.Ink(180 - 30, 31 + 12));
    EXPECT_FALSE(page.Ink(18, 31));
    EXPECT_FALSE(page.Ink(182, 31));
    // Between the heads the line itself is not drawn by this call.
    EXPECT_FALSE(page.Ink(100, 31));

    // The null pen is line style 5 whatever its end and join bits say.
    for (int style : {5, 5 | 0x100, 5 | 0x2000}) {
        test::Page none(200, 60);
        none.UsePen(style, 8);
        CDrawArrow hidden(&none.canvas);
        hidden.LineArrow(&none.canvas, start, end, CDrawArrow::ARROW3, CDrawArrow::ARROW3);
        hidden.MakePolygonArrow(&none.canvas, hidden.StartHead(), hidden.EndHead());
        none.Snap();
        EXPECT_EQ(none.MarkedOutside(0, 0, 0, 0), 0) << style;
    }
}
