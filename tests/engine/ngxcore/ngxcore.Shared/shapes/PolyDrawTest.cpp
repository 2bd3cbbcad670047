// Lines and polylines with arrow heads: their exact points on a recording
// canvas, and in a 720-dpi print image, where one document unit is one pixel
// (drawn one row lower, as the print page does).
#include <memory>
#include <string>

#include "../outline/PrintPage.h"
#include "../outline/RecordingCanvas.h"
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

// The points that reach the platform canvas. Four device pixels a unit, so
// that a wide pen's one-pixel pull-in of the far edges moves no point.
std::string Recorded(IPolyObj::Shape shape, uint32_t penStyle) {
    auto owned = std::make_unique<test::RecordingCanvas>();
    test::RecordingCanvas* recorder = owned.get();
    NxCanvas canvas(std::move(owned));
    canvas.SetMapMode(NxCanvasMappingMode(8));
    canvas.SetWindowExt(720, 720);
    canvas.SetViewportExt(2880, 2880);
    CPolyObj o(CRect(0, -100, 1000, 100), shape);
    o.m_pen.m_nStyle = penStyle;
    o.m_pen.m_width = tagPOINT{8, 8};
    o.AddPoint(tagPOINT{0, 0}, false);
    o.AddPoint(tagPOINT{1000, 0}, false);
    o.m_nArrowBgn = 0;
    o.m_nArrowEnd = 16;
    o.Draw(&canvas, INxObj::Print);
    return recorder->Take();
}

TEST(PolyDraw, ArrowHeadsHaveTheirExactCorners) {
    const std::string line = Recorded(IPolyObj::LINE, 0);
    EXPECT_NE(line.find("M0,0 L965,0 "), std::string::npos) << line << ": the stroke stops inside the head";
    EXPECT_NE(line.find("P1000,0;961,-19;961,19"), std::string::npos) << line;
    const std::string polyline = Recorded(IPolyObj::POLYLINE, 0);
    EXPECT_NE(polyline.find("P1026,0;987,-19;987,19"), std::string::npos) << polyline << ": the tip lies beyond the point";
    EXPECT_EQ(Recorded(IPolyObj::LINE, 5).find("P1000"), std::string::npos) << "a null pen has no head";
}

}  // namespace
}  // namespace ngxcore
