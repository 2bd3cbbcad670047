// Outline pictures drawn on a print canvas.
#include "qekdraw/CQEKdata.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "DrawSurface.h"
#include "gdi/GdiRecords.h"
#include "gdi/NxBitmap.h"
#include "qek/QEKdata.h"

using namespace ngxcore;
using qektest::DrawSurface;

namespace {

// Exercises CQEKdata end to end: pictures come from two ROM fixtures registered once before the
// first test, are drawn on an off-screen print canvas, and the resulting pixels are read back and
// compared. Since a CQEKdata keeps its rectangle, layers and validity between calls, several tests
// use a fresh object for each case. Tests that draw first set the engine-started flag through a
// guard that must outlive the drawing, and clear the surface between pictures so that pixel counts
// don't add up. The stretch arithmetic is checked on points alone, and the texture test also runs
// Python scripts over the resource bundle.
const std::string kFixtures = std::string(NUVEX_FIXTURES_DIR) + "/qek/";
constexpr int kShapes = 9201, kLayers = 9202, kHumanClipart = 224;

// Runs before the first test, so the ids are registered whichever tests are filtered in.
// GoogleTest owns and deletes the environment object.
class Fonts : public ::testing::Environment {
public:
    void SetUp() override {
        AddExtRes(kShapes, kFixtures + "shapes.rom");
        AddExtRes(kLayers, kFixtures + "layers.rom");
        // The layered fixture is registered again under this id because the outline checked in
        // ClipartColours is expected here and not under kLayers.
        AddExtRes(kHumanClipart, kFixtures + "layers.rom");
    }
};
::testing::Environment* const fonts = ::testing::AddGlobalTestEnvironment(new Fonts);

// Only meaningful on a mono surface, where Pixels() gives grey levels; an opaque 0xAARRGGBB value
// is never below 128.
int Dark(const std::vector<std::uint32_t>& grey) {
    int n = 0;
    for (std::uint32_t g : grey) n += g < 128;
    return n;
}

// One call per surface is enough: Clear() swaps the pen for its fill and then puts the earlier one
// back.
void Ink(NxCanvas& canvas) {
    canvas.SelectStockObjectPen(8);
    canvas.SelectStockObjectBrush(4);
    canvas.SetPolyFillMode(2);
}

}  // namespace

TEST(CQEKdata, EmptyRectangleInvalidatesForGood) {
    qektest::EngineStarted started;
    DrawSurface s(200, 200, true);
    ASSERT_TRUE(s.ok());
    CQEKdata q(kShapes);
    // Top 10 and bottom 0 give a height of -10. The calls below pass good rectangles, so their
    // refusals come from the state this failure leaves in q.
    EXPECT_FALSE(q.GetPolygon(1, CRect(0, 10, 100, 0), 0));
    EXPECT_FALSE(q.DrawPolygon(&s.canvas, 1, CRect(0, 0, 100, 100), 0));
    EXPECT_FALSE(q.DrawClipartPolygon(&s.canvas, 1, CRect(0, 0, 100, 100), true, 0, 0, 0));
    EXPECT_FALSE(q.DrawFramePolygon(&s.canvas, 1, CRect(0, 0, 100, 100), 0, false));
    EXPECT_EQ(q.GetPolyPolygon(0), nullptr);
}

TEST(CQEKdata, StretchSizeFillsTheRectangle) {
    CQEKdata q(kShapes);
    ASSERT_TRUE(q.GetPolygon(3, CRect(0, 0, 300, 300), 0));
    ASSERT_TRUE(q.StretchSize());
    CPolyPolygon* layer = q.GetPolyPolygon(0);
    ASSERT_NE(layer, nullptr);
    const CRect box = CQEKdata::GetPictureRect(layer->GetTotalPointCount(), layer->m_lpPoint);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_GE(box.right, 299);
    EXPECT_GE(box.bottom, 299);
    // This picture has one layer, so index 1 is already past the end; both bad indices must give
    // null.
    EXPECT_EQ(q.GetPolyPolygon(1), nullptr);
    EXPECT_EQ(q.GetPolyPolygon(-1), nullptr);

    // Each point is scaled as offset x rectangle size / box size, so the box's far corner lands on the
    // rectangle's far corner exactly (a ratio taken first can fall one unit short, as 235 / 374 does).
    std::mt19937 rng(29105);
    // The fixed seed makes a failing round repeatable.
    for (int round = 0; round < 200; ++round) {
        CQEKdata s(kShapes);
        const std::int64_t left = rng() % 50, top = rng() % 50;
        // Adding 1 keeps the width and height between 1 and 900, so the rectangle is never empty.
        s.m_rect = CRect(left, top, left + 1 + rng() % 900, top + 1 + rng() % 900);
        // Height 279 - 44 = 235 pairs with the fixed points' y span of 179 + 195 = 374. With the
        // random fourth point inside that span, the lowest point gives 374 x 235 / 374 = 235 and
        // lands on 44 + 235 = 279.
        if (round == 0) s.m_rect = CRect(30, 44, 727, 279);
        // A layer built by hand, one polygon of four points, tests the scaling without any font
        // data.
        auto* l = new CPolyPolygon;
        l->m_nCount = 1;
        l->m_lpCount = new std::int32_t[1]{4};
        l->m_lpPoint = new tagPOINT[4];
        for (int i = 0; i < 4; ++i)
            l->m_lpPoint[i] = tagPOINT{std::int64_t(rng() % 400) - 200, std::int64_t(rng() % 400) - 200};
        if (round == 0)
            l->m_lpPoint[0] = {-83, -195}, l->m_lpPoint[1] = {91, 179}, l->m_lpPoint[2] = {-33, 148};
        // StretchSize overwrites the points in place, so the expected values need a copy.
        const std::vector<tagPOINT> before(l->m_lpPoint, l->m_lpPoint + 4);
        s.m_listPolygon.push_back(l);
        const CRect b = CQEKdata::GetPictureRect(4, l->m_lpPoint);
        // Four random points can share an x or y; the expected values below would then divide by
        // zero.
        if (b.Width() < 1 || b.Height() < 1) continue;
        ASSERT_TRUE(s.StretchSize());
        for (int i = 0; i < 4; ++i) {
            // Multiplying first keeps the product a whole number of at most 399 x 900, exact in a
            // double. Offsets from the box's corner are never negative, so the later cast rounds
            // down.
            const double x = double(before[i].x - b.left) * s.m_rect.Width() / b.Width();
            const double y = double(before[i].y - b.top) * s.m_rect.Height() / b.Height();
            ASSERT_EQ(l->m_lpPoint[i].x, s.m_rect.left + std::int64_t(x))
                << "round " << round << " point " << i;
            ASSERT_EQ(l->m_lpPoint[i].y, s.m_rect.top + std::int64_t(y))
                << "round " << round << " point " << i;
        }
    }
}

TEST(CQEKdata, OneOrTwoPictures) {
    qektest::EngineStarted started;
    DrawSurface s(200, 200, true);
    ASSERT_TRUE(s.ok());
    Ink(s.canvas);
    CQEKdata q(kShapes);
    s.Clear();
    // With two codes, 0 means "no picture here" and still succeeds; the single-code call further
    // down returns false for 0.
    EXPECT_TRUE(q.DrawPolygon(&s.canvas, 0, 0, CRect(0, 0, 100, 100), 0));
    EXPECT_EQ(Dark(s.Pixels()), 0) << "no code draws nothing";
    EXPECT_TRUE(q.DrawPolygon(&s.canvas, 0, 2, CRect(0, 0, 100, 100), 0));
    const int second = Dark(s.Pixels());
    EXPECT_GT(second, 500);
    s.Clear();
    EXPECT_TRUE(q.DrawPolygon(&s.canvas, 1, 2, CRect(0, 0, 100, 100), 0));
    EXPECT_GT(Dark(s.Pixels()), second) << "both parts";
    // 45 degrees draws as 0.
    s.Clear();
    ASSERT_TRUE(q.DrawPolygon(&s.canvas, 2L, CRect(0, 0, 100, 100), 0));
    const auto at0 = s.Pixels();
    s.Clear();
    ASSERT_TRUE(q.DrawPolygon(&s.canvas, 2L, CRect(0, 0, 100, 100), 45));
    EXPECT_EQ(s.Pixels(), at0);
    EXPECT_FALSE(q.DrawPolygon(&s.canvas, 0L, CRect(0, 0, 100, 100), 0));
    EXPECT_FALSE(q.DrawPolygon(&s.canvas, 99L, CRect(0, 0, 100, 100), 0));
}

TEST(CQEKdata, ClipartColours) {
    qektest::EngineStarted started;
    DrawSurface s(300, 300, false);
    ASSERT_TRUE(s.ok());
    // Canvas colours are 0x00BBGGRR but Pixels() returns 0xAARRGGBB, so this red reads back as
    // 0xFF0000.
    s.canvas.SetTextColor(0x0000FF);  // red
    s.canvas.SetBkColor(0x00FF00);    // green
    // Black outer layer, white inner layer (its edge from 75 to 225 px of a 300 px picture).
    auto drawn = [&](unsigned id, unsigned long code, bool colourMode) {
        s.Clear();
        CQEKdata q(id);
        EXPECT_TRUE(q.DrawClipartPolygon(&s.canvas, static_cast<long>(code), CRect(0, 0, 300, 300), colourMode, 0,
                                         0xFF0000, 0x00FFFF));
        return s.Pixels();
    };
    // The row length 300 must match the surface width; the mask drops alpha.
    const auto at = [](const std::vector<std::uint32_t>& p, int x, int y) { return p[y * 300 + x] & 0xFFFFFF; };
    const auto plain = drawn(kLayers, 1, true);
    EXPECT_EQ(at(plain, 20, 150), 0xFF0000u) << "dark layer in the text colour";
    EXPECT_EQ(at(plain, 150, 150), 0x00FF00u) << "light layer in the background colour";
    bool outline = false;
    // Columns 70 to 79 straddle the inner layer's left edge at 75. A third colour there would mean
    // an outline or blended edge pixels.
    for (int x = 70; x < 80; ++x) outline |= at(plain, x, 150) != 0xFF0000u && at(plain, x, 150) != 0x00FF00u;
    EXPECT_FALSE(outline);
    const auto outlined = drawn(kHumanClipart, 3, true);  // attribute 1
    EXPECT_EQ(at(outlined, 150, 150), 0x00FF00u);
    int edge = 0;
    // Counts pixels that are text colour here but not in the plain drawing, so the dark outer
    // layer itself doesn't count as outline.
    for (int x = 72; x < 80; ++x) edge += at(outlined, x, 150) == 0xFF0000u && at(plain, x, 150) != 0xFF0000u;
    EXPECT_GT(edge, 0) << "a one-pixel outline in the text colour round the light layer";
    const auto mono = drawn(kLayers, 1, false);
    EXPECT_EQ(at(mono, 20, 150), 0x0000FFu) << "colour 0 takes the first colour (0x00BBGGRR 0xFF0000 is blue)";
    EXPECT_EQ(at(mono, 150, 150), 0xFFFF00u) << "any other the second";
}

TEST(CQEKdata, FrameEndsKeepTheirShapeWhenStretched) {
    qektest::EngineStarted started;
    DrawSurface s(400, 100, true);
    ASSERT_TRUE(s.ok());
    Ink(s.canvas);
    CQEKdata q(kShapes);
    s.Clear();
    ASSERT_TRUE(q.DrawFramePolygon(&s.canvas, 4, CRect(0, 0, 100, 100), 0, true));
    const auto square = s.Pixels();
    s.Clear();
    ASSERT_TRUE(q.DrawFramePolygon(&s.canvas, 4, CRect(0, 0, 400, 100), 0, true));
    const auto wide = s.Pixels();
    int differ = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 50; ++x) differ += square[y * 400 + x] != wide[y * 400 + x];
        // The right half is compared 299 columns further on, so square columns 50 to 99 meet wide
        // columns 349 to 398. Rows are 400 pixels long in both images because the canvas is the
        // same.
        for (int x = 50; x < 100; ++x) differ += square[y * 400 + x] != wide[y * 400 + x + 299];
    }
    EXPECT_EQ(differ, 0) << "both end caps as in the square";
    s.Clear();
    ASSERT_TRUE(q.DrawFramePolygon(&s.canvas, 4, CRect(0, 0, 400, 100), 0, false));
    const auto scaled = s.Pixels();
    int stretchedBorder = 0, scaledBorder = 0;
    for (int x = 0; x < 60; ++x) {
        // Dark pixels in the first 60 columns of the middle row measure the left border's
        // thickness; a border of 10 scaled fourfold, 40, still fits in that window.
        stretchedBorder += wide[50 * 400 + x] < 128;
        scaledBorder += scaled[50 * 400 + x] < 128;
    }
    EXPECT_GE(stretchedBorder, 8);
    EXPECT_LE(stretchedBorder, 10);
    // The width grows from 100 to 400, so a 9-pixel border should become about 36; the slack of 4
    // accepts 32 for edge rounding.
    EXPECT_GE(scaledBorder, 4 * stretchedBorder - 4) << "without stretching the border scales with the width";
    // -90 leaves a remainder of -90 and takes its square as 0 does.
    s.Clear();
    // A C++ remainder keeps the dividend's sign, so -90 % 360 stays -90 and does not become 270.
    ASSERT_TRUE(q.DrawFramePolygon(&s.canvas, 4, CRect(0, 0, 400, 100), -90, true));
    EXPECT_EQ(s.Pixels(), wide);
    EXPECT_FALSE(q.DrawFramePolygon(&s.canvas, 0, CRect(0, 0, 400, 100), 0, true));
}

TEST(CQEKdata, TexturesLoad) {
    const std::string bundle = std::string(NUVEX_FIXTURES_DIR) + "/../../resources/ngxdata.bundle";
    InitQEKdata(bundle);
    for (int n = 1; n <= CQEKdata::GetMaxTexture(); ++n) {
        // Each texture number has two bitmaps, at ids from 530 and from 560. The check that 555
        // fails to load holds only while the maximum is below 26, as 529 + 26 is 555.
        for (unsigned id : {529u + n, 559u + n}) {
            NxBitmap bitmap;
            ASSERT_TRUE(CQEKdata::LoadTextureBitmap(&bitmap, id)) << id;
            tagBITMAP info{};
            ASSERT_TRUE(bitmap.GetBitmap(&info));
            EXPECT_EQ(info.bmWidth, 64);
            EXPECT_EQ(info.bmHeight, 64);
        }
    }
    NxBitmap none;
    EXPECT_FALSE(CQEKdata::LoadTextureBitmap(&none, 555));
    const std::string tools = bundle + "/tools";
    // A missing interpreter also gives a non-zero status, so the test then fails instead of being
    // skipped.
    EXPECT_EQ(std::system(("/usr/bin/python3 " + tools + "/make_bitmaps.py --check").c_str()), 0)
        << "the committed bitmaps are the generator's";
    // Pairs files by name, converts the tx_ image to grey and requires the red, green and blue
    // channels of its tm_ partner to equal it; getbbox() is None only when no pixel differs. The
    // real newlines in the string are needed, since Python's for block can't follow on one line.
    // Pillow must be installed.
    const std::string grey =
        "/usr/bin/python3 -c \"import sys, glob, os\nfrom PIL import Image, ImageChops\nb=sys.argv[1]\n"
        "for tx in glob.glob(os.path.join(b, 'tx_*.bmp')):\n"
        "    tm = tx.replace('tx_', 'tm_')\n"
        "    g = Image.open(tx).convert('L')\n"
        "    m = Image.open(tm).convert('RGB')\n"
        "    assert all(ImageChops.difference(c, g).getbbox() is None for c in m.split()), tm\n\" " +
        bundle;
    EXPECT_EQ(std::system(grey.c_str()), 0) << "each tm_ is the grey of its tx_";
}
