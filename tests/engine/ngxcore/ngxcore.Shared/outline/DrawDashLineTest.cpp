#include "outline/CDrawDashLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "PrintPage.h"
#include "RecordingCanvas.h"
#include "canvas/NxCanvasIOS.h"

using namespace ngxcore;
using ngxcore::test::Page;

namespace {

// A canvas that cannot tell what it shows, so that every dash is walked and
// stroked: the drawing as it is with nothing left out.
class UnboundedCanvas : public NxCanvasIOS {
public:
    bool GetDrawableBox(tagRECT*) override { return false; }
};

// A recording canvas that shows a 200 by 200 page.
class PageRecorder : public test::RecordingCanvas {
public:
    bool GetDrawableBox(tagRECT* box) override {
        *box = {0, 0, 200, 200};
        return true;
    }
};

int Differing(const Page& a, const Page& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += a.Grey(x, y) != b.Grey(x, y);
    return n;
}

int InkIn(const Page& page, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) n += page.InkInRow(y, x0, x1);
    return n;
}

// One outline drawn through a CDrawDashLine.
struct Outline {
    enum Shape { Rect, Round, Oval, Line, Poly, Open } shape;
    CRect box{};
    CPoint corner{};                 // Round; Line takes the box's corners as its ends
    std::vector<tagPOINT> points{};  // Poly, Open

    void Draw(CDrawDashLine& dash, NxCanvas& canvas) const {
        std::vector<tagPOINT> p = points;
        switch (shape) {
            case Rect:
                dash.Rectangle(&canvas, box);
                break;
            case Round:
                dash.RoundRect(&canvas, box, corner);
                break;
            case Oval:
                dash.Ellipse(&canvas, box);
                break;
            case Line:
                dash.MoveToLine(&canvas, box.TopLeft(), box.BottomRight());
                break;
            case Poly:
                dash.Polygon(&canvas, p.data(), int(p.size()));
                break;
            case Open:
                dash.Polyline(&canvas, p.data(), int(p.size()));
                break;
        }
    }
};

}  // namespace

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

// What the page cannot show is left out of the walk, and what it shows is
// drawn to the pixel as when every dash is walked and stroked: outlines far
// larger than the page, curves searched dash by dash or laid out by their
// measured length, and outlines that only leave the page a little.
TEST(DrawDashLine, LeavingOutWhatThePageCannotShowChangesNoPixel) {
    constexpr int R = 100000;
    const struct Case {
        const char* what;
        int style, width, startEnd;
        Outline outline;
    } cases[] = {
        {"box far larger than the page", 1, 3, 0, {Outline::Rect, {-200000, -150000, 150, 170}}},
        {"dash-dot box off two sides", 3, 4, 0, {Outline::Rect, {60, -300000, 100000, 130}}},
        {"box a little off the page", 4, 5, 0, {Outline::Rect, {-30, 20, 150, 230}}},
        {"wide pen along the page's edge, just off it", 1, 10, 0, {Outline::Rect, {-50, -9, 150, 150}}},
        {"box as tall as its pen, out past the page", 1, 12, 0, {Outline::Rect, {-50, 150, 900, 162}}},
        {"rounded box with a near corner", 1, 3, 0, {Outline::Round, {-100000, -100000, 160, 160}, {60, 40}}},
        {"rounded box a little off", 2, 5, 0, {Outline::Round, {-80, 20, 150, 260}, {90, 70}}},
        {"rounded box whose long corners cross",
         4,
         3,
         0,
         {Outline::Round, {150 - 2 * R, 100 - R, 150, 100 + R}, {2 * R, R}}},
        {"ellipse whose long arcs cross", 2, 3, 0, {Outline::Oval, {150 - 2 * R, 100 - R, 150, 100 + R}}},
        {"ellipse a little off", 1, 5, 0, {Outline::Oval, {-60, -40, 140, 120}}},
        {"long slanted line", 4, 3, 0, {Outline::Line, {-300000, -2000, 300000, 2200}}},
        {"round-ended line", 1, 4, 1, {Outline::Line, {-90000, 170, 80000, -30}}},
        {"polygon far larger than the page",
         3,
         6,
         0,
         {Outline::Poly, {}, {}, {{-100000, 180}, {100, -100000}, {190, 190}}}},
        {"round-ended polyline out and back",
         1,
         4,
         1,
         {Outline::Open, {}, {}, {{-100000, 50}, {250, 60}, {-5000, 100000}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page drawn(200, 200), walked(200, 200, 720, std::make_unique<UnboundedCanvas>());
        ASSERT_TRUE(drawn.ok && walked.ok);
        for (Page* p : {&drawn, &walked}) {
            p->UsePen(c.style, c.width);
            CDrawDashLine dash(&p->canvas, c.startEnd, 0);
            c.outline.Draw(dash, p->canvas);
            p->Snap();
        }
        EXPECT_GT(walked.CountInk(), 40);
        EXPECT_EQ(Differing(drawn, walked, 0, 0, 200, 200), 0);
    }
}

// A box millions of units across, or reaching the ends of the 32-bit range,
// draws the edges the page shows at once, the pattern where the far corners
// put it: as a small box whose sides are as long modulo the pattern's period
// (24 units for a dashed pen of width 3).
TEST(DrawDashLine, AHugeBoxDrawsTheEdgesThePageShowsInPhase) {
    for (int64_t far : {int64_t(-20000000), int64_t(-2000000000), int64_t(INT32_MIN)}) {
        const int near = int(((far % 24) + 24) % 24) - 48;
        const auto outlines = [](int64_t corner) {
            const int c = int(corner);
            return std::vector<Outline>{{Outline::Rect, {c, c, 150, 150}},
                                        {Outline::Round, {c, c, 150, 150}, {40, 40}},
                                        {Outline::Poly, {}, {}, {{150, c}, {150, 150}, {c, 150}}}};
        };
        const std::vector<Outline> huge = outlines(far), small = outlines(near);
        for (size_t i = 0; i < huge.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "corner at " << far << ", outline " << i);
            Page drawn(200, 200), expected(200, 200, 720, std::make_unique<UnboundedCanvas>());
            ASSERT_TRUE(drawn.ok && expected.ok);
            for (Page* p : {&drawn, &expected}) p->UsePen(1, 3);
            {
                CDrawDashLine dash(&drawn.canvas, 0, 0);
                huge[i].Draw(dash, drawn.canvas);
            }
            {
                CDrawDashLine dash(&expected.canvas, 0, 0);
                small[i].Draw(dash, expected.canvas);
            }
            drawn.Snap();
            expected.Snap();
            // Where only the near edges of either box can be.
            EXPECT_GT(InkIn(expected, 100, 100, 200, 200), 60);
            EXPECT_EQ(Differing(drawn, expected, 100, 100, 200, 200), 0);
        }
    }
}

// A curve wider than the 32-bit range is measured whole (wrapped, its width
// bent the ellipse), and where its long arcs cross the page their dashes and
// gaps are as long as the pattern's, without the billions of units before
// them walked.
TEST(DrawDashLine, ACurveWiderThanThe32BitRangeKeepsItsDashLengths) {
    // Centred on x = 100, its top on y = 100: the arcs cross the page flat.
    const CRect box(100 - 2147483000, 100, 100 + 2147483000, 2000000100);
    // The rounded box's top edge is walked leftwards from where its corner,
    // as wide as the 32-bit range allows, ends: half a corner in from the
    // right of the stroke's box (pulled in by 2 for a pen of width 3).
    const int64_t edgeStart = box.right - 2 - (INT32_MAX / 2 - 1);
    const struct Case {
        Outline outline;
        int style, dash, gap;
        int64_t start;
    } cases[] = {{{Outline::Oval, box}, 1, 18, 6, 0},
                 {{Outline::Oval, box}, 2, 6, 6, 0},
                 {{Outline::Round, box, {INT32_MAX, INT32_MAX}}, 1, 18, 6, edgeStart}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.outline.shape << ", style " << c.style);
        Page page(200, 200);
        ASSERT_TRUE(page.ok);
        page.UsePen(c.style, 3);
        CDrawDashLine dash(&page.canvas, 0, 0);
        c.outline.Draw(dash, page.canvas);
        page.Snap();
        EXPECT_EQ(page.MarkedOutside(0, 100, 200, 104), 0);
        // The runs of ink and of paper along the middle of the stroke, but
        // for those the page's sides cut.
        std::vector<std::pair<bool, int>> runs;
        for (int x = 0; x < 200; ++x) {
            const bool ink = page.Ink(x, 102);
            if (runs.empty() || runs.back().first != ink) runs.push_back({ink, 0});
            ++runs.back().second;
        }
        ASSERT_GT(runs.size(), 8u);
        for (size_t i = 1; i + 1 < runs.size(); ++i) {
            const int length = runs[i].first ? c.dash : c.gap;
            EXPECT_NEAR(runs[i].second, length, 1) << "run " << i << (runs[i].first ? ", ink" : ", paper");
        }
        if (c.start == 0) continue;
        for (int x = 0; x < 200; ++x) EXPECT_EQ(page.Ink(x, 102), (c.start - 1 - x) % 24 < 18) << x;
    }
}

// However large the outline, the walk issues what the page can show and
// little else: a box millions of units across had all its dashes walked and
// stroked, and one near the ends of the 32-bit range hung the editor for
// minutes whenever it was drawn.
TEST(DrawDashLine, AHugeOutlineIssuesOnlyWhatThePageCanShow) {
    const CRect whole(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    const CRect crossing(100 - 2147483000, 100, 100 + 2147483000, 2000000100);
    const struct Case {
        const char* what;
        int style, startEnd;
        Outline outline;
    } cases[] = {
        {"box 20 million units across", 1, 0, {Outline::Rect, {-20000000, -20000000, 150, 150}}},
        {"box to the 32-bit ends", 2, 0, {Outline::Rect, whole}},
        {"box 2 billion units across", 3, 0, {Outline::Rect, {-2000000000, -2000000000, 150, 150}}},
        {"rounded box", 4, 0, {Outline::Round, {-2000000000, -2000000000, 150, 150}, {40, 40}}},
        {"rounded box of huge corners", 1, 0, {Outline::Round, crossing, {INT32_MAX, INT32_MAX}}},
        {"rounded box to the 32-bit ends", 1, 0, {Outline::Round, whole, {INT32_MAX, INT32_MAX}}},
        {"ellipse", 2, 0, {Outline::Oval, crossing}},
        {"ellipse to the 32-bit ends", 1, 0, {Outline::Oval, whole}},
        {"line across the range",
         4,
         0,
         {Outline::Line, {INT32_MIN, INT32_MIN + 5, INT32_MAX, INT32_MAX - 3}}},
        {"polygon", 1, 0, {Outline::Poly, {}, {}, {{-2000000000, 150}, {150, 150}, {150, -2000000000}}}},
        {"round-ended polyline", 1, 1, {Outline::Open, {}, {}, {{INT32_MIN, 100}, {INT32_MAX, 100}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto owned = std::make_unique<PageRecorder>();
        PageRecorder* recorder = owned.get();
        NxCanvas canvas(std::move(owned));
        NxPen pen(c.style, 3, 0u);
        NxPen* previous = canvas.SelectObject(&pen);
        {
            CDrawDashLine dash(&canvas, c.startEnd, 0);
            c.outline.Draw(dash, canvas);
        }
        canvas.SelectObject(previous);
        const std::string log = recorder->Take();
        std::vector<std::string> calls;
        for (size_t at = 0; at < log.size();) {
            const size_t end = std::min(log.find(' ', at), log.size());
            calls.push_back(log.substr(at, end - at));
            at = end + 1;
        }
        EXPECT_LE(calls.size(), 120u);
        // Lines and curves are drawn near the page; only the moves that
        // begin a walk lie far out.
        for (const std::string& call : calls) {
            if (call[0] == 'M' || call[0] == 'P') continue;
            for (size_t at = 1; at < call.size();) {
                size_t used = 0;
                const long long v = std::stoll(call.substr(at), &used);
                EXPECT_LE(std::llabs(v - 100), 200) << call;
                at += used + 1;
            }
        }
    }
}

// A pen as wide as the 32-bit range reaches the page from a line far off
// it: the stroke's reach is measured whole, not wrapped to a narrow pen's.
TEST(DrawDashLine, TheWidestPensLineFarOffThePageIsWalked) {
    auto owned = std::make_unique<PageRecorder>();
    PageRecorder* recorder = owned.get();
    NxCanvas canvas(std::move(owned));
    NxPen pen(1, INT32_MAX, 0u);
    NxPen* previous = canvas.SelectObject(&pen);
    {
        CDrawDashLine dash(&canvas, 0, 0);
        dash.MoveToLine(&canvas, CPoint(-1000, 100000), CPoint(1000, 100000));
    }
    canvas.SelectObject(previous);
    EXPECT_EQ(recorder->Take(), "M-1000,100000 L1000,100000");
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
