// Lines and polylines with arrow heads in a 720-dpi print image, where one
// document unit is one pixel (drawn one row lower, as the print page does).
#include "../outline/PrintPage.h"
#include "shapes/PolyObj.h"

namespace ngxcore {
namespace {

void DrawArrowed(test::Page& page, IPolyObj::Shape shape, uint32_t penStyle) {
    CPolyObj o(CRect(0, 0, 1100, 200), shape);
    o.m_pen.m_nStyle = penStyle;
    o.m_pen.m_width = tagPOINT{8, 8};
    o.m_pen.m_rgbColor = 0;
    o.AddPoint(tagPOINT{0, 100}, false);
    o.AddPoint(tagPOINT{1000, 100}, false);
    o.m_nArrowBgn = 0;
    o.m_nArrowEnd = 16;
    o.Draw(&page.canvas, INxObj::Print);
    page.Snap();
}

TEST(PolyDraw, LineHeadEndsAtItsPointAndPolylineHeadBeyondIt) {
    struct {
        IPolyObj::Shape shape;
        int tip;
    } cases[] = {{IPolyObj::LINE, 1000}, {IPolyObj::POLYLINE, 1026}};
    for (const auto& c : cases) {
        test::Page page(1100, 200, 720);
        ASSERT_TRUE(page.ok);
        DrawArrowed(page, c.shape, 0);
        const int row = 101;
        EXPECT_TRUE(page.Ink(c.tip - 3, row)) << int(c.shape);
        EXPECT_FALSE(page.Ink(c.tip + 3, row)) << int(c.shape);
        // The head is about 2 x 19 units wide at its base, 39 units behind the tip.
        EXPECT_GT(page.InkInColumn(c.tip - 37, 60, 140), 25) << int(c.shape);
        EXPECT_LT(page.InkInColumn(c.tip - 37, 60, 140), 45) << int(c.shape);
        EXPECT_EQ(page.InkInColumn(c.tip - 37, 0, 75), 0) << int(c.shape);
        EXPECT_LT(page.InkInColumn(500, 60, 140), 12) << "the stroke itself is the pen's width";
    }
}

TEST(PolyDraw, NullPenDrawsNoHead) {
    test::Page page(1100, 200, 720);
    ASSERT_TRUE(page.ok);
    DrawArrowed(page, IPolyObj::LINE, 5);
    EXPECT_EQ(page.CountInk(), 0);
}

}  // namespace
}  // namespace ngxcore
