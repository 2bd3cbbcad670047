// Every kind of clip limits painting to its pixels, and saved states bring
// the clip back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

#include "CanvasSurface.h"
#include "gdi/NxRgnIOS.h"

namespace ngxcore {
namespace {

using test::CanvasSurface;
using Inside = std::function<bool(int, int)>;

constexpr int kSize = 40;

// Paints the whole surface black through whatever clip is set.
void PaintAll(NxCanvas& c) {
    NxBrush black(unsigned(0));
    const tagRECT all{-100, -100, 1000, 1000};
    c.FillRect(&all, &black);
}

Inside InRect(int l, int t, int r, int b) {
    return [=](int x, int y) { return x >= l && x < r && y >= t && y < b; };
}

struct ClipCase {
    const char* name;
    std::function<int(NxCanvas&)> select;  // returns the clip kind
    int kind;
    Inside inside;
};
// Test names show the case's name rather than the bytes of its functions.
void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.name;
}

class CanvasClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(CanvasClip, LimitsPaintingAndComesBackWithRestore) {
    const ClipCase& k = GetParam();
    CanvasSurface s(kSize, kSize);
    NxCanvas& c = s.canvas;
    c.SetMapMode(NxCanvasMappingModeText);
    c.SetAllowsAntialiasing(false);
    const int level = c.SaveCanvas();
    EXPECT_EQ(k.select(c), k.kind);
    PaintAll(c);
    EXPECT_TRUE(s.BlackWhere(k.inside));

    // The clip set after the save goes with the restore.
    CanvasSurface t(kSize, kSize);
    t.canvas.SetMapMode(NxCanvasMappingModeText);
    t.canvas.SetAllowsAntialiasing(false);
    t.canvas.SaveCanvas();
    k.select(t.canvas);
    ASSERT_TRUE(t.canvas.RestoreCanvas(level));
    PaintAll(t.canvas);
    EXPECT_EQ(t.CountBlack(), kSize * kSize);
}

NxRgnIOS* Platform(NxRgn& r) {
    return dynamic_cast<NxRgnIOS*>(static_cast<NxRgnBase*>(r));
}

// The ellipse's own mask says which pixels are inside.
NxRgn& Ellipse() {
    static NxRgn r;
    static bool made = r.CreateEllipticRgn(4, 6, 36, 30);
    (void)made;
    return r;
}

const ClipCase kCases[] = {
    {"IntersectRect", [](NxCanvas& c) { return c.IntersectClipRect(5, 5, 20, 15); }, 2, InRect(5, 5, 20, 15)},
    {"DisjointIntersectionIsEmpty",
     [](NxCanvas& c) {
         c.IntersectClipRect(0, 0, 10, 10);
         return c.IntersectClipRect(20, 20, 30, 30);
     },
     1, [](int, int) { return false; }},
    {"ComplexRegion", [](NxCanvas& c) { return c.SelectClipRgn(&Ellipse()); }, 3,
     [](int x, int y) { return Platform(Ellipse())->Contains(x, y); }},
    {"RegionAndRect",
     [](NxCanvas& c) {
         c.SelectClipRgn(&Ellipse());
         return c.IntersectClipRect(0, 0, 20, 40);
     },
     3, [](int x, int y) { return x < 20 && Platform(Ellipse())->Contains(x, y); }},
    {"ExcludeFromEverything",
     [](NxCanvas& c) {
         const CRect r(10, 10, 30, 30);
         return c.ExcludeClipRect(&r);
     },
     3, [](int x, int y) { return !InRect(10, 10, 30, 30)(x, y); }},
    {"UnionOfRects",
     [](NxCanvas& c) {
         NxRgn a, b;
         a.CreateRectRgn(0, 0, 10, 40);
         b.CreateRectRgn(10, 0, 20, 40);
         c.SelectClipRgn(&a);
         return c.SelectClipRgn(&b, RGN_OR);
     },
     2, InRect(0, 0, 20, 40)},
    {"ExclusiveOrWithNoClip",
     [](NxCanvas& c) {
         NxRgn a;
         a.CreateRectRgn(0, 0, 20, 20);
         return c.SelectClipRgn(&a, RGN_XOR);
     },
     3, [](int x, int y) { return !InRect(0, 0, 20, 20)(x, y); }},
    {"RectangleWithinARectangle",
     [](NxCanvas& c) {
         c.IntersectClipRect(5, 5, 30, 30);
         return c.IntersectClipRect(10, 0, 40, 20);
     },
     3, InRect(10, 5, 30, 20)},
    {"NullRegionRemovesTheClip",
     [](NxCanvas& c) {
         c.IntersectClipRect(0, 0, 5, 5);
         return c.SelectClipRgn(nullptr);
     },
     0, [](int, int) { return true; }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, CanvasClip, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasClipBox, ReportsTheVisibleArea) {
    CanvasSurface s(400, 300);
    NxCanvasBase* c = s.canvas;
    tagRECT r{};
    EXPECT_EQ(c->GetClipBoxDevice(&r), 2);
    EXPECT_EQ(CRect(r), CRect(0, 0, 400, 300));
    EXPECT_EQ(c->GetClipBox(&r), 2);
    EXPECT_EQ(CRect(r), CRect(0, 0, 400, 300));  // window and viewport are both 720

    s.canvas.SetViewportExt(300, 300);
    EXPECT_EQ(c->GetClipBox(&r), 2);
    EXPECT_EQ(CRect(r), CRect(0, 0, 960, 720));
    c->IntersectClipRect(0, 0, 10, 10);
    c->IntersectClipRect(20, 20, 30, 30);
    EXPECT_EQ(c->GetClipBox(&r), 1);
    EXPECT_EQ(CRect(r), CRect(0, 0, 0, 0));
    EXPECT_EQ(c->GetClipBox(nullptr), 0);
}

TEST(CanvasClipBox, IntersectRoundsOutwardsToDevicePixels) {
    CanvasSurface s(320, 320);
    s.canvas.SetViewportExt(300, 300);
    NxCanvasBase* c = s.canvas;
    EXPECT_EQ(c->IntersectClipRect(1, 1, 719, 719), 2);
    tagRECT r{};
    c->GetClipBoxDevice(&r);
    EXPECT_EQ(CRect(r), CRect(0, 0, 300, 300));
}

// Nothing is visible through an empty clip, and taking a rectangle away from
// it leaves nothing visible: the area taken from is the clip's, not the
// surface's.
TEST(CanvasClipBox, ExcludingFromAnEmptyClipShowsNothing) {
    CanvasSurface s(kSize, kSize);
    NxCanvas& c = s.canvas;
    c.SetMapMode(NxCanvasMappingModeText);
    c.SetAllowsAntialiasing(false);
    c.IntersectClipRect(0, 0, 10, 10);
    c.IntersectClipRect(20, 20, 30, 30);
    const tagRECT r{5, 5, 15, 15};
    c.ExcludeClipRect(&r);
    PaintAll(c);
    EXPECT_EQ(s.CountBlack(), 0);
}

// A metafile that counts y upwards, or mirrors its picture, maps through
// negative extents: the rectangles it clips with still clip, nested or
// taken away, to their own pixels.
TEST(CanvasClipBox, MirroredMappingClipsToTheRectanglesArea) {
    struct Mirror {
        int signX, signY;
    };
    for (const Mirror m : {Mirror{-1, 1}, Mirror{1, -1}, Mirror{-1, -1}}) {
        // Logical (x, y) lands on device pixel (40 - x) or x, and likewise y.
        auto device = [m](int v, int sign) { return sign < 0 ? kSize - v : v; };
        auto box = [&](int l, int t, int r, int b) {
            const int x1 = device(l, m.signX), x2 = device(r, m.signX);
            const int y1 = device(t, m.signY), y2 = device(b, m.signY);
            return InRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
        };
        auto mirrored = [m](CanvasSurface& s) {
            s.canvas.SetAllowsAntialiasing(false);
            s.canvas.SetViewportExt(720 * m.signX, 720 * m.signY);
            s.canvas.SetViewportOrg(m.signX < 0 ? float(kSize) : 0.0f, m.signY < 0 ? float(kSize) : 0.0f);
        };
        CanvasSurface nested(kSize, kSize);
        mirrored(nested);
        nested.canvas.IntersectClipRect(5, 5, 25, 30);
        nested.canvas.IntersectClipRect(15, 10, 35, 35);
        PaintAll(nested.canvas);
        EXPECT_TRUE(nested.BlackWhere(box(15, 10, 25, 30))) << m.signX << " " << m.signY;

        CanvasSurface cut(kSize, kSize);
        mirrored(cut);
        const tagRECT r{5, 10, 15, 30};
        cut.canvas.ExcludeClipRect(&r);
        PaintAll(cut.canvas);
        const Inside hole = box(5, 10, 15, 30);
        EXPECT_TRUE(cut.BlackWhere([&](int x, int y) { return !hole(x, y); })) << m.signX << " " << m.signY;
    }
}

TEST(CanvasClipBox, ClipSurvivesAPathInProgress) {
    CanvasSurface s(kSize, kSize);
    NxCanvas& c = s.canvas;
    c.SetMapMode(NxCanvasMappingModeText);
    c.SetAllowsAntialiasing(false);
    c.BeginPath();
    c.MoveTo(5, 20);
    c.LineTo(35, 20);
    c.IntersectClipRect(0, 0, 20, 40);
    c.EndPath();
    c.StrokePath();
    EXPECT_TRUE(s.IsBlack(10, 20) || s.IsBlack(10, 21));
    EXPECT_FALSE(s.IsBlack(30, 20) || s.IsBlack(30, 21));
}

}  // namespace
}  // namespace ngxcore
