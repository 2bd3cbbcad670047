// Shapes in a 300-dpi print image: a filled rectangle covers exactly its
// pixels, an ellipse and the corners of a rounded rectangle follow the
// analytic curves up to their one-pixel boundary.
#include <cmath>

#include "../outline/PrintPage.h"
#include "shapes/RectObj.h"

namespace ngxcore {
namespace {

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, count = 0;
};

Box InkBox(const test::Page& page) {
    Box b;
    for (int y = 0; y < page.Height(); ++y)
        for (int x = 0; x < page.Width(); ++x)
            if (page.Ink(x, y)) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
                ++b.count;
            }
    return b;
}

void DrawFilled(test::Page& page, IRectObj::Shape shape, CPoint roundness = CPoint(0, 0)) {
    CRectObj o(CRect(720, 720, 1440, 1440));
    o.SetShape(shape);
    if (shape == IRectObj::ROUNDRECTANGLE) o.m_ptRoundness = roundness;
    o.m_pen.m_nStyle = 5;
    o.m_brush.m_nStyle = 0;
    o.m_brush.m_rgbColor = 0;
    o.Draw(&page.canvas, INxObj::Print);
    page.Snap();
}

TEST(ShapePrint, FilledRectangleCoversItsPixelsExactly) {
    test::Page page(900, 900, 300);
    ASSERT_TRUE(page.ok);
    DrawFilled(page, IRectObj::RECTANGLE);
    const Box b = InkBox(page);
    EXPECT_EQ(b.count, 300 * 300);
    EXPECT_EQ(b.x1 - b.x0 + 1, 300);
    EXPECT_EQ(b.y1 - b.y0 + 1, 300);
    EXPECT_EQ(b.x0, 300);
}

// The pixels whose ink differs from the analytic mask lie within one pixel of its boundary.
int FarMismatches(const test::Page& page, const Box& box, IRectObj::Shape shape, double rx, double ry) {
    const double cx = box.x0 + 150.0, cy = box.y0 + 150.0;
    int far = 0;
    for (int y = box.y0 - 5; y < box.y0 + 305; ++y)
        for (int x = box.x0 - 5; x < box.x0 + 305; ++x) {
            const double px = x + 0.5 - cx, py = y + 0.5 - cy;
            // Distance from the boundary, in pixels, through the implicit ellipse.
            auto inEllipse = [](double dx, double dy, double a, double b, double grow) {
                return (dx * dx) / ((a + grow) * (a + grow)) + (dy * dy) / ((b + grow) * (b + grow)) <= 1.0;
            };
            bool inside, outer, inner;
            if (shape == IRectObj::ELLIPSE) {
                inside = inEllipse(px, py, 150, 150, 0);
                outer = inEllipse(px, py, 150, 150, 1.5);
                inner = inEllipse(px, py, 150, 150, -1.5);
            } else {
                // Corners: quarter ellipses of radii rx, ry at the box corners.
                const double ax = std::fabs(px), ay = std::fabs(py);
                const double ex = 150 - rx, ey = 150 - ry;
                auto in = [&](double grow) {
                    if (ax > 150 + grow || ay > 150 + grow) return false;
                    if (ax <= ex || ay <= ey) return true;
                    return inEllipse(ax - ex, ay - ey, rx, ry, grow);
                };
                inside = in(0);
                outer = in(1.5);
                inner = in(-1.5);
            }
            (void)inside;
            const bool ink = page.Ink(x, y);
            if (ink && !outer) ++far;
            if (!ink && inner) ++far;
        }
    return far;
}

TEST(ShapePrint, EllipseAndRoundCornersFollowTheCurves) {
    test::Page rect(900, 900, 300);
    DrawFilled(rect, IRectObj::RECTANGLE);
    const Box box = InkBox(rect);

    test::Page ellipse(900, 900, 300);
    DrawFilled(ellipse, IRectObj::ELLIPSE);
    EXPECT_EQ(FarMismatches(ellipse, box, IRectObj::ELLIPSE, 0, 0), 0);

    // Roundness (240, 120) units is a 100 x 50-pixel corner ellipse: radii 50 and 25.
    test::Page round(900, 900, 300);
    DrawFilled(round, IRectObj::ROUNDRECTANGLE, CPoint(240, 120));
    EXPECT_EQ(FarMismatches(round, box, IRectObj::ROUNDRECTANGLE, 50, 25), 0);
}

}  // namespace
}  // namespace ngxcore
