#include "outline/CDrawDashLine.h"

#include <gtest/gtest.h>

#include "PrintPage.h"

using namespace ngxcore;
using ngxcore::test::Page;

TEST(DrawDashLine, EngineWalksOnlyWideDashedPens) {
    Page page(10, 10);
    ASSERT_TRUE(page.ok);
    struct Case {
        int style, width;
        bool walked;
    } cases[] = {{1, 2, false}, {1, 3, true},  {2, 3, true},  {3, 9, true},          {4, 3, true},
                 {0, 3, false}, {5, 3, false}, {4, 2, false}, {0x10000 | 1, 4, true}};
    for (const Case& c : cases) {
        page.UsePen(c.style, c.width);
        CDrawDashLine dash(&page.canvas, 0, 0);
        EXPECT_EQ(dash.IsDraw(&page.canvas), c.walked) << c.style << " " << c.width;
    }
}

// A dashed pen of width 3 is walked with dashes of 18 and gaps of 6, drawn
// with flat caps so that each dash is exactly its length.
TEST(DrawDashLine, WideDashedLineFollowsThePattern) {
    Page page(130, 40);
    ASSERT_TRUE(page.ok);
    page.UsePen(1, 3);
    CDrawDashLine dash(&page.canvas, 0, 0);
    dash.MoveToLine(&page.canvas, CPoint(10, 20), CPoint(110, 20));
    page.Snap();
    for (int x = 0; x < 130; ++x) {
        const bool expected = x >= 10 && x < 110 && (x - 10) % 24 < 18;
        ASSERT_EQ(page.Ink(x, 21), expected) << x;
    }
    EXPECT_EQ(page.InkInColumn(15, 0, 40), 3);

    // A two-point polygon is walked there and not back: the gaps stay open.
    Page poly(130, 40);
    poly.UsePen(1, 3);
    CDrawDashLine polygon(&poly.canvas, 0, 0);
    tagPOINT two[] = {{10, 20}, {110, 20}};
    polygon.Polygon(&poly.canvas, two, 2);
    poly.Snap();
    EXPECT_EQ(poly.InkInRow(21, 0, 130), 18 * 4 + 4);
    EXPECT_FALSE(poly.Ink(30, 21));
}

TEST(DrawDashLine, SolidLineCaps) {
    struct Case {
        int width, startEnd;
        bool beyondEnds;
    } cases[] = {{3, 0, false}, {3, 1, true}, {6, 0, false}, {6, 1, true}};
    for (const Case& c : cases) {
        Page page(80, 40);
        ASSERT_TRUE(page.ok);
        page.UsePen(0, c.width);
        CDrawDashLine dash(&page.canvas, c.startEnd, 0);
        dash.MoveToLine(&page.canvas, CPoint(10, 20), CPoint(50, 20));
        page.Snap();
        EXPECT_EQ(page.InkInRow(21, 10, 50), 40) << c.width;
        EXPECT_EQ(page.Ink(9, 21), c.beyondEnds) << c.width << " " << c.startEnd;
        EXPECT_EQ(page.Ink(50, 21), c.beyondEnds) << c.width << " " << c.startEnd;
    }

    // The null pen draws nothing, thin or wide.
    Page page(80, 40);
    page.UsePen(5, 7);
    CDrawDashLine none(&page.canvas, 0, 0);
    none.MoveToLine(&page.canvas, CPoint(10, 20), CPoint(50, 20));
    tagPOINT line[] = {{10, 10}, {60, 30}};
    none.Polyline(&page.canvas, line, 2);
    page.Snap();
    EXPECT_EQ(page.MarkedOutside(0, 0, 0, 0), 0);
}

// Printing a portrait sheet at high resolution, a solid pen of width 5 draws
// vertical strokes one unit wider.
TEST(DrawDashLine, PortraitPrintWidensVerticalStrokes) {
    for (bool portrait : {true, false}) {
        Page page(200, 120);
        ASSERT_TRUE(page.ok);
        page.UsePen(0, 5);
        CDrawDashLine dash(&page.canvas, 0, 0, CDrawDashLine::kHighResolution, portrait);
        dash.Rectangle(&page.canvas, CRect(20, 20, 120, 100));
        dash.MoveToLine(&page.canvas, CPoint(160, 10), CPoint(160, 110));
        dash.MoveToLine(&page.canvas, CPoint(130, 110), CPoint(190, 75));  // 30 degrees
        page.Snap();
        const int vertical = portrait ? 6 : 5;
        EXPECT_EQ(page.InkInRow(60, 0, 70), vertical) << "left edge, portrait " << portrait;
        EXPECT_EQ(page.InkInRow(60, 70, 140), vertical) << "right edge";
        EXPECT_EQ(page.InkInColumn(70, 0, 60), 5) << "top edge";
        EXPECT_EQ(page.InkInColumn(70, 60, 120), 5) << "bottom edge";
        EXPECT_EQ(page.InkInRow(40, 140, 200), vertical) << "vertical line";
        EXPECT_LE(page.InkInColumn(175, 70, 120), 6) << "slanted line keeps width 5";
    }
}

TEST(DrawDashLine, DashedShapesStayInsideAndFillFirst) {
    Page page(200, 140);
    ASSERT_TRUE(page.ok);
    page.UseBrush(0x808080);
    page.UsePen(1, 4);
    CDrawDashLine dash(&page.canvas, 1, 1);  // round ends do not apply to shapes
    dash.Rectangle(&page.canvas, CRect(180, 100, 20, 20));
    page.Snap();
    EXPECT_EQ(page.MarkedOutside(20, 21, 180, 101), 0);
    EXPECT_EQ(page.Grey(100, 60), 128);
    // Along the top edge the dashes alternate with the filled interior.
    int dashes = 0, gaps = 0;
    for (int x = 21; x < 179; ++x) (page.Ink(x, 23) ? dashes : gaps) += 1;
    EXPECT_GT(dashes, 100);
    EXPECT_GT(gaps, 20);

    // A dotted ellipse: inside its box, with as many gaps as dots.
    Page oval(200, 140);
    oval.UsePen(2, 3);
    CDrawDashLine dotted(&oval.canvas, 0, 0);
    dotted.Ellipse(&oval.canvas, CRect(20, 20, 180, 120));
    oval.Snap();
    // The four arcs bulge a hair beyond the true ellipse, enough to tip a
    // pixel whose centre lies on the stroke's edge.
    EXPECT_EQ(oval.MarkedOutside(19, 20, 181, 122), 0);
    Page solid(200, 140);
    solid.UsePen(0, 3);
    CDrawDashLine(&solid.canvas, 0, 0).Ellipse(&solid.canvas, CRect(20, 20, 180, 120));
    solid.Snap();
    const double share = double(oval.CountInk()) / double(solid.CountInk());
    EXPECT_GT(share, 0.35);
    EXPECT_LT(share, 0.65);

    // A triangle is closed back to its first point.
    Page tri(200, 140);
    tri.UsePen(1, 3);
    tagPOINT points[] = {{20, 20}, {180, 20}, {100, 120}};
    CDrawDashLine(&tri.canvas, 0, 0).Polygon(&tri.canvas, points, 3);
    tri.Snap();
    int closing = 0;
    for (int i = 10; i < 90; ++i) closing += tri.Ink(20 + i, 21 + i * 100 / 80);
    EXPECT_GT(closing, 30);

    // A corner smaller than the pen leaves zero-sized corner arcs.
    Page round(200, 140);
    round.UsePen(3, 6);
    CDrawDashLine(&round.canvas, 0, 0).RoundRect(&round.canvas, CRect(20, 20, 180, 120), CPoint(4, 4));
    round.Snap();
    EXPECT_EQ(round.MarkedOutside(20, 21, 180, 121), 0);
    EXPECT_GT(round.InkInRow(24, 20, 180), 60);
}

// A corner wider or taller than the box (a stored roundness is read as it
// stands) is the box's size, as the canvas rounds it: the dashes stay in
// the box and go round the box's own ellipse, however large the corner.
TEST(DrawDashLine, ARoundedCornerLargerThanItsBoxIsTheBoxsSize) {
    const CRect box(20, 20, 60, 80);
    struct Case {
        CPoint corner, same;
    } cases[] = {{{2000, 2000}, {40, 60}},
                 {{2000000, 30}, {40, 30}},
                 {{12, -2000000}, {12, 60}},
                 {{-2000000, -2000000}, {40, 60}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "corner " << c.corner.x << " x " << c.corner.y);
        Page drawn(100, 100), expected(100, 100);
        ASSERT_TRUE(drawn.ok && expected.ok);
        for (Page* p : {&drawn, &expected}) p->UsePen(1, 3);
        CDrawDashLine(&drawn.canvas, 0, 0).RoundRect(&drawn.canvas, box, c.corner);
        CDrawDashLine(&expected.canvas, 0, 0).RoundRect(&expected.canvas, box, c.same);
        drawn.Snap();
        expected.Snap();
        EXPECT_GT(drawn.CountInk(), 60);
        // As for a dotted ellipse, the arcs tip a pixel past the box's edge.
        EXPECT_EQ(drawn.MarkedOutside(19, 20, 61, 82), 0);
        int differing = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) differing += drawn.Ink(x, y) != expected.Ink(x, y);
        EXPECT_EQ(differing, 0);
    }
}

// Direct printing at about 200 dpi draws hairline rectangles in device pixels.
TEST(DrawDashLine, DeviceDrawForHairlinesAtDirectPrint) {
    struct Case {
        int dpi, width;
        unsigned flag;
        bool device;
    } cases[] = {{203, 3, CDrawDashLine::kDirectPrint, true},  {203, 4, CDrawDashLine::kDirectPrint, true},
                 {203, 6, CDrawDashLine::kDirectPrint, false}, {300, 3, CDrawDashLine::kDirectPrint, false},
                 {224, 3, CDrawDashLine::kDirectPrint, true},  {203, 3, 0, false}};
    for (const Case& c : cases) {
        Page page(100, 100, c.dpi);
        ASSERT_TRUE(page.ok);
        page.UsePen(0, c.width);
        CDrawDashLine dash(&page.canvas, 0, 0, c.flag);
        EXPECT_EQ(dash.IsDeviceDraw(&page.canvas, c.flag), c.device) << c.dpi << " " << c.width;
    }

    Page page(100, 100, 203);
    page.UsePen(0, 3);
    CDrawDashLine dash(&page.canvas, 0, 0, CDrawDashLine::kDirectPrint);
    dash.Rectangle(&page.canvas, CRect(36, 36, 216, 216));  // 10 to 61 pixels at 203 dpi
    page.Snap();
    EXPECT_EQ(page.InkInRow(35, 0, 30), 1);
    EXPECT_EQ(page.InkInColumn(35, 0, 30), 1);
}
