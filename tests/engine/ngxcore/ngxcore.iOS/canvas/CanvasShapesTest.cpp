// Lines, shapes, fill rules and fills of the canvas, in device pixels (text
// mapping mode, so one logical unit is one pixel; alignment puts every point
// one pixel lower).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CanvasSurface.h"
#include "canvas/RasteriserReach.h"

namespace ngxcore {
namespace {

using test::CanvasSurface;

class CanvasShapes : public ::testing::Test {
protected:
    CanvasShapes() : s(64, 64) {
        c.SetMapMode(NxCanvasMappingModeText);
        c.SetAllowsAntialiasing(false);
    }
    CanvasSurface s;
    NxCanvas& c = s.canvas;
};

TEST_F(CanvasShapes, LinesStrokeOncePerMoveAndKeepThePosition) {
    NxPen pen(0x200, 1, 0u);  // butt ends, so the line stops at its end points
    NxPen* old = c.SelectObject(&pen);
    c.MoveTo(0, 0);
    EXPECT_FALSE(c.LineTo(0, 0));
    EXPECT_EQ(s.CountBlack(), 0);
    EXPECT_TRUE(c.LineTo(20, 0));
    EXPECT_EQ(c.MoveTo(5, 5), CPoint(20, 0));
    // The stroke used up the path, so a second line without a move draws nothing.
    c.MoveTo(0, 30);
    c.LineTo(20, 30);
    const int afterFirst = s.CountBlack();
    c.LineTo(20, 50);
    EXPECT_EQ(s.CountBlack(), afterFirst);
    EXPECT_GT(afterFirst, 0);

    // In path mode the whole polyline is stroked once.
    c.BeginPath();
    c.MoveTo(40, 10);
    c.LineTo(60, 10);
    c.LineTo(60, 30);
    c.LineTo(40, 30);
    c.EndPath();
    EXPECT_EQ(s.Pixel(50, 10) | s.Pixel(60, 20) | s.Pixel(50, 30), 0xFFFFFFu);
    c.StrokePath();
    EXPECT_TRUE(s.IsBlack(50, 10) || s.IsBlack(50, 11));
    EXPECT_TRUE(s.IsBlack(59, 20) || s.IsBlack(60, 20));
    c.SelectObject(old);
}

TEST_F(CanvasShapes, RectangleNeedsAPenOrABrush) {
    c.SelectStockObjectPen(8);
    c.SelectStockObjectBrush(5);
    EXPECT_FALSE(c.Rectangle(10, 10, 20, 20));
    c.SelectStockObjectBrush(4);
    EXPECT_TRUE(c.Rectangle(10, 10, 20, 20));
    EXPECT_TRUE(s.BlackWhere([](int x, int y) { return x >= 10 && x < 20 && y >= 11 && y < 21; }));
}

TEST_F(CanvasShapes, BrushAlphaInTheTopByte) {
    c.SelectStockObjectPen(8);
    // 0 in the top byte is opaque; 0x80 lets half of the white through.
    for (auto [colour, ink] : {std::pair{0x00000000u, 1.0}, std::pair{0x80000000u, 128 / 255.0}}) {
        NxBrush brush(colour);
        c.SelectObject(&brush);
        c.Rectangle(0, 0, 10, 10);
        EXPECT_NEAR(s.Ink(5, 5), ink, 0.01) << std::hex << colour;
        c.SelectStockObjectBrush(0);
        c.Rectangle(0, 0, 10, 10);
    }
    c.SelectStockObjectBrush(4);
}

TEST_F(CanvasShapes, InsideFramePenDrawsWithinTheRectangle) {
    NxPen pen(6, 10, 0u);
    c.SelectObject(&pen);
    c.SelectStockObjectBrush(5);
    c.Rectangle(10, 10, 50, 50);
    // The outline runs 5 units inside, so with width 10 it fills [10, 20).
    EXPECT_TRUE(s.IsBlack(10, 30));
    EXPECT_TRUE(s.IsBlack(19, 30));
    EXPECT_FALSE(s.IsBlack(9, 30));
    EXPECT_FALSE(s.IsBlack(21, 30));
    c.SelectStockObjectPen(7);
}

TEST_F(CanvasShapes, RoundRectWithAZeroCornerIsAPlainRectangle) {
    c.SelectStockObjectPen(8);
    c.SelectStockObjectBrush(4);
    tagRECT r{10, 10, 30, 30};
    EXPECT_TRUE(c.RoundRect(&r, tagPOINT{0, 10}));
    EXPECT_TRUE(s.IsBlack(10, 11));  // square corner
    // The platform canvas itself takes a zero corner as well.
    NxCanvasBase* platform = c;
    tagRECT r2{40, 10, 60, 30};
    EXPECT_TRUE(platform->RoundRect(&r2, tagPOINT{10, 0}));
    EXPECT_TRUE(s.IsBlack(40, 11));
    tagRECT r3{10, 40, 50, 60};
    EXPECT_TRUE(c.RoundRect(&r3, tagPOINT{20, 10}));
    EXPECT_FALSE(s.IsBlack(10, 41));  // rounded corner
    EXPECT_TRUE(s.IsBlack(30, 50));
}

// A corner is as wide and tall as its size, at most the box's: corners as
// large as the box draw its ellipse, and a corner of any size or sign (a
// metafile's record may hold any 32-bit one) stays inside the box.
TEST_F(CanvasShapes, ACornerLargerThanItsBoxIsTheBoxsSize) {
    struct Case {
        tagPOINT corner;
        tagPOINT same;  // the corner it draws as; {0, 0} for the box's ellipse
    };
    const Case cases[] = {
        {{20, 30}, {0, 0}},         {{41, 61}, {0, 0}},        {{200000000, 200000000}, {0, 0}},
        {{0x7fffffff, 8}, {20, 8}}, {{6, 200000000}, {6, 30}}, {{-20, -30}, {0, 0}},
        {{-6, 200000000}, {6, 30}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "corner " << k.corner.x << " x " << k.corner.y);
        CanvasSurface drawn(64, 64), expected(64, 64);
        for (CanvasSurface* t : {&drawn, &expected}) {
            t->canvas.SetMapMode(NxCanvasMappingModeText);
            t->canvas.SetAllowsAntialiasing(false);
            t->canvas.SelectStockObjectPen(8);
            t->canvas.SelectStockObjectBrush(4);
        }
        tagRECT box{10, 10, 30, 40};
        ASSERT_TRUE(drawn.canvas.RoundRect(&box, k.corner));
        tagRECT same{10, 10, 30, 40};
        if (k.same.x == 0)
            ASSERT_TRUE(expected.canvas.Ellipse(&same));
        else
            ASSERT_TRUE(expected.canvas.RoundRect(&same, k.same));
        EXPECT_GT(drawn.CountBlack(), 300);
        int differing = 0, outside = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                differing += drawn.IsBlack(x, y) != expected.IsBlack(x, y);
                outside += drawn.IsBlack(x, y) && (x < 10 || x >= 31 || y < 10 || y >= 41);
            }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(outside, 0);
    }
}

// Cairo holds device coordinates in fixed point: an edge running 2^23
// pixels or more overflows, and past about 8.4 million pixels an ellipse, a
// round rectangle or an arc wraps into stray curves. Filled or stroked
// through a clip of several boxes, such outlines crashed the rasteriser. A
// shape that reaches that far is left out; one four million pixels out is
// still drawn.
TEST_F(CanvasShapes, AShapePastTheRasterisersReachIsLeftOut) {
    enum Shape { ellipse, roundRect, arc, polygon, polyline, path };
    struct Case {
        const char* name;
        Shape shape;
        int reach;  // how far the shape runs above and below the page
        bool drawn;
    };
    const Case cases[] = {
        {"ellipse within reach", ellipse, 4000000, true},
        {"ellipse past it", ellipse, 100000000, false},
        {"round rectangle within reach", roundRect, 4000000, true},
        {"round rectangle past it", roundRect, 100000000, false},
        {"arc within reach", arc, 4000000, true},
        {"arc past it", arc, 100000000, false},
        {"crossing polygon within reach", polygon, 4000000, true},
        {"crossing polygon past it", polygon, 6000000, false},
        {"crossing polyline within reach", polyline, 4000000, true},
        {"crossing polyline past it", polyline, 6000000, false},
        {"stroked path within reach", path, 4000000, true},
        {"stroked path past it", path, 6000000, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CanvasSurface t(64, 64);
        NxCanvas& canvas = t.canvas;
        canvas.SetMapMode(NxCanvasMappingModeText);
        canvas.SetAllowsAntialiasing(false);
        // Cutting a rectangle out of the page leaves a clip of several boxes.
        const tagRECT cut{0, 1, 63, 12};
        canvas.ExcludeClipRect(&cut);
        tagRECT box{10, -k.reach, 54, 64 + k.reach};
        // An outline that crosses itself, its long edge from far below the
        // page to far above it across the page's middle.
        tagPOINT crossing[] = {{0, 0}, {63, 0}, {0, k.reach}, {63, -k.reach}};
        const bool outline = k.shape == arc || k.shape == polyline || k.shape == path;
        canvas.SelectStockObjectPen(outline ? 7 : 8);
        canvas.SelectStockObjectBrush(4);
        switch (k.shape) {
            case ellipse: EXPECT_TRUE(canvas.Ellipse(&box)); break;
            case roundRect: EXPECT_TRUE(canvas.RoundRect(&box, tagPOINT{20, 20})); break;
            case arc: EXPECT_TRUE(canvas.Arc(&box, tagPOINT{54, 32}, tagPOINT{54, 32})); break;
            case polygon: EXPECT_TRUE(canvas.Polygon(crossing, 4)); break;
            case polyline: EXPECT_TRUE(canvas.Polyline(crossing, 4)); break;
            case path:
                canvas.BeginPath();
                canvas.MoveTo(crossing[0]);
                for (int i = 1; i < 4; ++i) canvas.LineTo(crossing[i]);
                canvas.EndPath();
                EXPECT_TRUE(canvas.StrokePath());
                break;
        }
        if (!k.drawn) {
            EXPECT_EQ(t.CountBlack(), 0);
            continue;
        }
        // An outline passes the box's left side (or the long edge the
        // page's middle), flattened to within a pixel or two.
        const int near = k.shape == arc ? 10 : 32;
        double ink = 0;
        switch (k.shape) {
            case ellipse:
            case roundRect:
                EXPECT_TRUE(t.IsBlack(32, 32));
                EXPECT_FALSE(t.IsBlack(32, 5));  // cut out
                break;
            case polygon:
                EXPECT_TRUE(t.IsBlack(48, 32));
                EXPECT_FALSE(t.IsBlack(16, 32));
                break;
            default:
                for (int x = near - 2; x <= near + 2; ++x) ink += t.Ink(x, 32);
                EXPECT_GT(ink, 0.5);
                EXPECT_EQ(t.Pixel(near + 10, 32), 0xFFFFFFu);
        }
    }
}

// Dashes are stroked one by one, and a damaged metafile's dashes of a few
// units, each wider than the page, along an outline millions of units long
// took Cairo over a minute. A path of more than 65,536 periods of its
// pattern is stroked whole; a shorter one keeps its dashes.
TEST_F(CanvasShapes, APathOfMoreDashesThanAnyLabelShowsIsStrokedWhole) {
    struct Case {
        const char* name;
        std::vector<double> dashes;
        double length;  // of a line, or the side of a closed square when negative
        bool whole;
    };
    const double period = 16, limit = 65536;
    const Case cases[] = {
        {"no pattern", {}, 1e9, false},
        {"a pattern of nothing", {0, 0}, 1e9, false},
        {"the last period the pattern runs", {12, 4}, period * limit, false},
        {"a period more", {12, 4}, period * (limit + 1), true},
        // One length repeats on and off in turn: its period is twice its length.
        {"an odd pattern's periods", {8}, period * limit, false},
        {"an odd pattern a period more", {8}, period * (limit + 1), true},
        // Closing a square adds its fourth side.
        {"a closed square within", {12, 4}, -period * limit / 4, false},
        {"a closed square past it", {12, 4}, -period * (limit + 4) / 4, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 8);
        cairo_t* cr = cairo_create(surface);
        cairo_set_dash(cr, k.dashes.data(), int(k.dashes.size()), 0);
        cairo_move_to(cr, 0, 0);
        if (k.length > 0) {
            cairo_line_to(cr, k.length, 0);
        } else {
            cairo_rel_line_to(cr, -k.length, 0);
            cairo_rel_line_to(cr, 0, -k.length);
            cairo_rel_line_to(cr, k.length, 0);
            cairo_close_path(cr);
        }
        EXPECT_EQ(DashesBeyondReach(cr), k.whole);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // The canvas strokes a dashed line as it always has within the limit.
    NxPen pen(0x201, 3, 0u);  // dashed, 3 units wide (so geometric), butt ends
    NxPen* old = c.SelectObject(&pen);
    c.MoveTo(0, 32);
    EXPECT_TRUE(c.LineTo(64, 32));
    c.SelectObject(old);
    int row = 0;
    for (int x = 0; x < 64; ++x) row += s.IsBlack(x, 32);
    EXPECT_GT(row, 32);
    EXPECT_LT(row, 64);
}

// A box given right to left or bottom to top (a metafile's record may) is
// the same box: its rounded corners stay inside it.
TEST_F(CanvasShapes, ARoundRectangleOfAReversedBoxIsThatOfTheBox) {
    const tagRECT boxes[] = {{54, 44, 10, 20}, {10, 44, 54, 20}, {54, 20, 10, 44}};
    for (const tagRECT& given : boxes) {
        SCOPED_TRACE(testing::Message() << given.left << "," << given.top << " to " << given.right << ","
                                        << given.bottom);
        CanvasSurface drawn(64, 64), expected(64, 64);
        for (CanvasSurface* t : {&drawn, &expected}) {
            t->canvas.SetMapMode(NxCanvasMappingModeText);
            t->canvas.SetAllowsAntialiasing(false);
            t->canvas.SelectStockObjectPen(8);
            t->canvas.SelectStockObjectBrush(4);
        }
        tagRECT box = given, normal{10, 20, 54, 44};
        ASSERT_TRUE(drawn.canvas.RoundRect(&box, tagPOINT{20, 20}));
        ASSERT_TRUE(expected.canvas.RoundRect(&normal, tagPOINT{20, 20}));
        EXPECT_GT(expected.CountBlack(), 500);
        EXPECT_TRUE(drawn.BlackWhere([&](int x, int y) { return expected.IsBlack(x, y); }));
    }
}

// A five-pointed star drawn in one stroke crosses itself around a pentagon.
std::vector<tagPOINT> Star(double cx, double cy, double r) {
    std::vector<tagPOINT> pts;
    for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + i * 4 * M_PI / 5;
        pts.push_back({std::lround(cx + r * std::cos(a)), std::lround(cy + r * std::sin(a))});
    }
    return pts;
}

TEST_F(CanvasShapes, FillModeDecidesTheStarCentre) {
    c.SelectStockObjectPen(8);
    c.SelectStockObjectBrush(4);
    const std::vector<tagPOINT> star = Star(32, 32, 30);
    c.SetPolyFillMode(1);
    ASSERT_TRUE(c.Polygon(star.data(), 5));
    EXPECT_FALSE(s.IsBlack(32, 33));
    EXPECT_TRUE(s.IsBlack(32, 10));  // inside the top point
    c.SetPolyFillMode(2);
    ASSERT_TRUE(c.Polygon(star.data(), 5));
    EXPECT_TRUE(s.IsBlack(32, 33));

    // PolyPolygon follows the same rule.
    CanvasSurface t(64, 64);
    t.canvas.SetMapMode(NxCanvasMappingModeText);
    t.canvas.SelectStockObjectPen(8);
    t.canvas.SelectStockObjectBrush(4);
    t.canvas.SetPolyFillMode(1);
    std::vector<tagPOINT> pts = star;
    int counts[] = {5};
    ASSERT_TRUE(t.canvas.PolyPolygon(pts.data(), counts, 1));
    EXPECT_FALSE(t.IsBlack(32, 33));
    int bad[] = {0};
    EXPECT_FALSE(t.canvas.PolyPolygon(pts.data(), bad, 1));
    EXPECT_FALSE(t.canvas.Polygon(nullptr, 3));
}

TEST_F(CanvasShapes, ArcWithEqualEndsIsTheWholeEllipse) {
    NxPen pen(0, 1, 0u);
    c.SelectObject(&pen);
    EXPECT_TRUE(c.Arc(10, 10, 50, 50, 50, 30, 50, 30));
    EXPECT_GT(s.Ink(10, 30) + s.Ink(11, 30), 0.5);  // left
    EXPECT_GT(s.Ink(30, 10) + s.Ink(30, 11), 0.5);  // top
    EXPECT_GT(s.Ink(49, 30) + s.Ink(50, 30), 0.5);  // right
    EXPECT_EQ(s.Pixel(30, 30), 0xFFFFFFu);
    c.SelectStockObjectPen(8);
    EXPECT_FALSE(c.Arc(10, 10, 50, 50, 50, 30, 10, 30));
    c.SelectStockObjectPen(7);
}

TEST_F(CanvasShapes, HatchCrossRepeatsEvery16PixelsInFillRectOnly) {
    NxBrush hatch;
    hatch.CreateHatchBrush(4, 0x000000);
    const tagRECT r{0, -1, 64, 63};
    c.FillRect(&r, &hatch);
    // One vertical and one horizontal line in every 16-pixel cell.
    int columns = 0, rows = 0;
    for (int x = 0; x < 64; ++x) columns += s.IsBlack(x, 3);
    for (int y = 0; y < 64; ++y) rows += s.IsBlack(3, y);
    EXPECT_EQ(columns, 4);
    EXPECT_EQ(rows, 4);
    int firstColumn = -1;
    for (int x = 0; x < 64 && firstColumn < 0; ++x)
        if (s.IsBlack(x, 3)) firstColumn = x;
    EXPECT_TRUE(s.IsBlack(firstColumn + 16, 3) && s.IsBlack(firstColumn + 32, 3));

    // The same brush selected for a shape paints its plain colour.
    CanvasSurface t(32, 32);
    t.canvas.SetMapMode(NxCanvasMappingModeText);
    t.canvas.SelectStockObjectPen(8);
    t.canvas.SelectObject(&hatch);
    t.canvas.Rectangle(0, -1, 32, 31);
    EXPECT_EQ(t.CountBlack(), 32 * 32);
    t.canvas.SelectStockObjectBrush(4);
}

TEST_F(CanvasShapes, PatternBrushTilesItsBitmap) {
    NxBrush* halftone = c.GetHalftoneBrush();
    ASSERT_NE(halftone, nullptr);
    const tagRECT r{0, -1, 16, 15};
    c.FillRect(&r, halftone);
    // One black pixel in four, with the text colour on the black bits.
    EXPECT_EQ(s.CountBlack(), 16 * 16 / 4);
}

TEST_F(CanvasShapes, PatBltAndSolidFillsFollowTheirRules) {
    NxBrush white(unsigned(0xFFFFFF));
    c.SelectObject(&white);
    EXPECT_TRUE(c.PatBlt(0, -1, 10, 10, 0x42));
    EXPECT_EQ(s.CountBlack(), 100);
    c.SelectStockObjectBrush(5);
    EXPECT_FALSE(c.PatBlt(20, -1, 10, 10, 0x42));
    EXPECT_EQ(s.CountBlack(), 100);
    c.SelectStockObjectBrush(4);
    EXPECT_TRUE(c.PatBlt(0, -1, 10, 10, 0xFF0062));
    EXPECT_EQ(s.CountBlack(), 0);

    c.SelectStockObjectPen(8);
    EXPECT_FALSE(c.FillSolidRect(CRect(0, -1, 10, 9), 0));
    EXPECT_EQ(s.CountBlack(), 0);
    c.SelectStockObjectPen(7);
    EXPECT_TRUE(c.FillSolidRect(CRect(0, -1, 10, 9), 0));
    EXPECT_EQ(s.CountBlack(), 100);
}

TEST_F(CanvasShapes, DragRectWithoutBrushIsAHalfGreyFrame) {
    const tagRECT r{10, 10, 50, 50};
    c.DrawDragRect(&r, tagSIZE{4, 4}, nullptr, tagSIZE{0, 0});
    // Width 4, inset by 2: the frame covers [10, 14) on the left edge, in
    // grey at half opacity over the white.
    EXPECT_EQ(s.Pixel(10, 30), 0xBFBFBFu);
    EXPECT_EQ(s.Pixel(13, 30), 0xBFBFBFu);
    EXPECT_EQ(s.Pixel(15, 30), 0xFFFFFFu);
    EXPECT_EQ(s.Pixel(9, 30), 0xFFFFFFu);
    c.DrawDragRect(&r, tagSIZE{-1, 4}, nullptr, tagSIZE{0, 0});
    EXPECT_EQ(s.Pixel(30, 30), 0xFFFFFFu);
}

}  // namespace
}  // namespace ngxcore
