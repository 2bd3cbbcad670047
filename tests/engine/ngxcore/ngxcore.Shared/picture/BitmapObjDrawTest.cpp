// A picture drawn onto a canvas: effects through the cache, one transparent
// colour, and the trimming clip.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <array>
#include <vector>

#include "PictureTestSupport.h"
#include "canvas/NxCanvas.h"
#include "files/NxFolders.h"
#include "qek/QEKdata.h"
#include "image/bitmap/BmpBytes.h"
#include "image/bitmap/CBit_map.h"
#include "picture/CBitmapObj.h"
#include "picture/PictureCache.h"

namespace ngxcore {
namespace {

// A 24-bit BMP of w x h: the left half red, the right half (rgb).
std::vector<unsigned char> TwoColours(int w, int h, uint32_t rgb) {
    // BMP rows are padded to a multiple of four bytes: 20 pixels take 60 bytes and need none, 5
    // pixels take 15 and are padded to 16. The pixels start after 54 bytes of headers, so a 20 x
    // 10 image is 54 + 600 = 654 bytes.
    const uint32_t stride = (w * 3 + 3) & ~3u, size = 54 + stride * h;
    std::vector<unsigned char> b(size, 0);
    bmpbytes::PutBmp24Headers(b.data(), w, h, size, stride * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are identical, so it does not matter that a BMP stores the bottom row first.
            unsigned char* p = b.data() + 54 + y * stride + 3 * x;
            // The division drops the odd column: at width 5, columns 0 and 1 are red and columns 2
            // to 4 take rgb.
            const uint32_t c = x < w / 2 ? 0xFF0000 : rgb;
            // Within a pixel the bytes run blue, green, red, the reverse of how rgb is written.
            p[0] = c & 0xFF, p[1] = (c >> 8) & 0xFF, p[2] = c >> 16;
        }
    return b;
}

// Gives each test a white 200 x 100 surface with the canvas attached to it. Draws add up on that
// surface, so a test that wants a clean count after an earlier draw has to paint the paper white
// again itself.
class DrawnPicture : public ::testing::Test {
protected:
    DrawnPicture()
        : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 100)), cr(cairo_create(surface)) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        canvas.Attach(cr, tagSIZE{0, 0}, 1.0f);
    }
    ~DrawnPicture() override {
        // The canvas is a member and outlives this body, so it is detached while the cairo context
        // still exists.
        canvas.Detach();
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // Counts the pixels that match rgb (0xRRGGBB) exactly, so blended edge pixels count for no
    // colour. The flush completes pending drawing before the memory is read, and the mask drops
    // the top byte, which RGB24 leaves undefined.
    int Count(uint32_t rgb) {
        cairo_surface_flush(surface);
        int n = 0;
        for (int y = 0; y < 100; ++y) {
            // The stride is in bytes, so the row address is worked out on the byte pointer before
            // the cast to pixels.
            const uint32_t* row = reinterpret_cast<const uint32_t*>(
                cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface));
            for (int x = 0; x < 200; ++x) n += (row[x] & 0xFFFFFF) == rgb;
        }
        return n;
    }
    void DrawPicture(CBitmapObj& o) { o.Draw(&canvas, INxObj::DrawFlag(0x20)); }

    NxCanvas canvas;
    // Members are initialised in the order they are declared, and cr is created from surface, so
    // surface has to stay above it.
    cairo_surface_t* surface;
    cairo_t* cr;
};

// Nine tenths of one half of the canvas: 20000 / 2 = 10000 pixels, less a tenth for smoothed
// edges, gives 9000.
constexpr int kHalf = 200 * 100 / 2 * 9 / 10;

// A 20 x 10 image stretched over the whole canvas, so one image pixel covers 10 x 10 canvas pixels
// and the left half comes out red. A failed load is reported but does not stop the calling test.
std::unique_ptr<CBitmapObj> Picture(uint32_t rgb) {
    auto o = std::make_unique<CBitmapObj>(CRect(0, 0, 200, 100), 0);
    const auto bmp = TwoColours(20, 10, rgb);
    EXPECT_TRUE(o->SetImageBytes(bmp.data(), uint32_t(bmp.size()), false, false));
    return o;
}

// Two colour orders meet in this test: m_transparentColor is a COLORREF with blue in the high
// byte, while Count and Picture take red in the high byte. The same 0xFF0000 therefore means blue
// in one and red in the other.
TEST_F(DrawnPicture, TransparencyRemovesExactlyOneColour) {
    auto o = Picture(0x0000FF);
    o->m_bTransparent = true;
    o->m_transparentColor = 0xFF0000;  // blue as a COLORREF
    DrawPicture(*o);
    // The canvas smooths the few columns at the seam; everything else is
    // either the kept colour or the paper.
    EXPECT_EQ(Count(0x0000FF), 0);
    EXPECT_GE(Count(0xFF0000), kHalf);
    EXPECT_GE(Count(0xFFFFFF), kHalf);

    // Drawn over the first result without clearing: the right half is still white paper from the
    // removed blue, so finding 0x0001FF there proves that this picture covered it.
    auto near = Picture(0x0001FF);
    near->m_bTransparent = true;
    near->m_transparentColor = 0xFF0000;
    DrawPicture(*near);
    EXPECT_GE(Count(0x0001FF), kHalf) << "one level off stays opaque";
}

TEST_F(DrawnPicture, InvertIsDrawnAndLeavesTheImage) {
    // Pixels kept from another picture of these bytes would skip the effect.
    PictureCache::Clear();
    auto o = Picture(0x0000FF);
    o->m_effect = CBitmapObj::kEffectBase + 4;
    DrawPicture(*o);
    // Inverted, the red half 0xFF0000 becomes 0x00FFFF and the blue half 0x0000FF becomes
    // 0xFFFF00.
    EXPECT_GE(Count(0x00FFFF), kHalf);
    EXPECT_GE(Count(0xFFFF00), kHalf);
    // Offset 54 + 2 is the red byte of the first stored pixel, which lies in the red half: 0xFF as
    // loaded, 0x00 once inverted.
    EXPECT_EQ(o->m_pBmp[54 + 2], 0xFF) << "the image itself is unchanged";
    // The effect is applied as the draw pixels are made; its copy of the
    // image is made only for what reads it.
    EXPECT_EQ(o->m_pCashBmp, nullptr);
    // This call is what creates the copy, so it has to stay between the check that there is none
    // and the check that there is one.
    ASSERT_NE(o->GetPrintColorBmp(), nullptr);
    ASSERT_NE(o->m_pCashBmp, nullptr);
    EXPECT_EQ(o->m_pCashBmp[54 + 2], 0x00) << "the copy is inverted";

    auto plain = Picture(0x0000FF);
    DrawPicture(*plain);
    EXPECT_EQ(plain->m_pCashBmp, nullptr) << "neutral settings draw the image directly";
}

// A 16-bit picture has no colour table and no 24-bit rows: its colour
// effects still show, drawn and in the copy that printing reads.
TEST_F(DrawnPicture, ColourEffectsChangeASixteenBitPicture) {
    const int w = 20, h = 10;
    uint32_t stride = 0;
    std::vector<unsigned char> bmp = picture_test::BlankBmp(w, h, 16, stride);
    // In 5-5-5 pixels 0x7C00 sets the five red bits and nothing else; 31 of 31 widens to 255, the
    // value the expected colours start from.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bmpbytes::PutU16(&bmp[54 + y * stride + 2 * x], 0x7C00);  // pure red
    // The effect number is added to kEffectBase, and rgb is the expected colour of the whole
    // picture. For greyscale, 255 x 0.298912 = 76.2, stored as 76 or 0x4C in all three channels.
    struct Case {
        int effect;
        uint32_t rgb;
    } cases[] = {
        {2, 0x4C4C4C},  // greyscale: 255 x 0.298912
        {3, 0x473B2B},  // sepia of grey 76
        {4, 0x00FFFF},  // invert
    };
    for (const Case& c : cases) {
        // The rounds load the same bytes with different effects, so pixels kept from the previous
        // round must not be reused.
        PictureCache::Clear();
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        CBitmapObj o(CRect(0, 0, 200, 100), 0);
        ASSERT_TRUE(o.SetImageBytes(bmp.data(), uint32_t(bmp.size()), false, false));
        o.m_effect = CBitmapObj::kEffectBase + c.effect;
        DrawPicture(o);
        // The picture has a single colour, so both halves count towards it: at least 18000 of
        // 20000 pixels.
        EXPECT_GE(Count(c.rgb), 2 * kHalf) << c.effect;
        // Unlike the 24-bit picture in the invert test, this one is expected to have its copy
        // after drawing alone, with no call to GetPrintColorBmp.
        ASSERT_NE(o.m_pCashBmp, nullptr) << c.effect;
        // The pixel offset is read from the copy's own header at byte 10, so the check does not
        // assume that the copy is laid out like the source file.
        const unsigned char* p = o.m_pCashBmp.get() + bmpbytes::U32(o.m_pCashBmp.get() + 10);
        EXPECT_EQ(uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0], c.rgb) << c.effect;
    }
}

// A plain 32-bit BMP leaves its fourth bytes unused, mostly zero: such a
// picture is opaque, while one whose fourth bytes say otherwise keeps them
// as alpha. The label stores the file as it came either way.
TEST_F(DrawnPicture, APlainThirtyTwoBitBmpIsOpaque) {
    const int w = 20, h = 10;
    uint32_t stride = 0;
    std::vector<unsigned char> bmp = picture_test::BlankBmp(w, h, 32, stride);
    // 32-bit rows are a multiple of four bytes by nature, so there is no padding and one index can
    // run across all rows.
    for (int i = 0; i < w * h; ++i) bmp[54 + 4 * i + 2] = 0xFF;  // red, fourth byte 0
    for (bool withAlpha : {false, true}) {
        PictureCache::Clear();
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        // With alpha, the left half is opaque and the right half clear.
        for (int i = 0; i < w * h; ++i) bmp[54 + 4 * i + 3] = withAlpha && i % w < w / 2 ? 0xFF : 0;
        CBitmapObj o(CRect(0, 0, 200, 100), 0);
        ASSERT_TRUE(o.SetImageBytes(bmp.data(), uint32_t(bmp.size()), false, false));
        DrawPicture(o);
        // An opaque picture is red all over, at least 18000 pixels; with alpha the clear half
        // leaves paper showing, so 9000 of each colour are expected.
        EXPECT_GE(Count(0xFF0000), withAlpha ? kHalf : 2 * kHalf) << withAlpha;
        EXPECT_GE(Count(0xFFFFFF), withAlpha ? kHalf : 0) << withAlpha;
        uint32_t n = 0;
        const unsigned char* stored = o.GetStoredBytes(n);
        // The sizes have to agree before the comparison below, which would otherwise read beyond
        // the shorter buffer.
        ASSERT_EQ(n, bmp.size());
        EXPECT_EQ(0, std::memcmp(stored, bmp.data(), bmp.size())) << "the file is stored as it came";
    }
}

TEST_F(DrawnPicture, TrimmingClipsToTheVisiblePart) {
    auto o = Picture(0x0000FF);
    o->m_bTrimming = true;
    o->m_trimmingShape = 0;
    // The trimming rectangle is in image pixels, so this one keeps the whole 20 x 10 image, which
    // then has to fit the 100 x 50 corner.
    o->m_rcTrimming = CRect(0, 0, 20, 10);
    o->MoveTo(tagRECT{0, 0, 100, 50});
    DrawPicture(*o);
    // The picture covers 5000 pixels and 4500 must be pure red or blue, leaving room for the seam;
    // the other 15000 must stay white.
    EXPECT_GE(Count(0xFF0000) + Count(0x0000FF), 100 * 50 * 9 / 10);
    EXPECT_GE(Count(0xFFFFFF), 200 * 100 - 100 * 50) << "nothing outside the visible part";
}

// The five-pointed star of the trimming shapes, drawn from its geometry: ten
// points alternating between the outer and the inner radius, point upwards,
// stretched to fill the rectangle.
std::vector<std::array<double, 2>> Star(double w, double h) {
    // This ratio, sin 18° / sin 54° = 0.382, is the inner radius at which the edges of a regular
    // star line up in straight lines.
    const double pi = std::acos(-1.0), inner = std::sin(pi / 10) / std::sin(3 * pi / 10);
    std::vector<std::array<double, 2>> p;
    for (int i = 0; i < 10; ++i) {
        const double a = pi / 2 + 2 * pi * i / 10, r = i % 2 ? inner : 1.0;
        p.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    // The points lie within the unit circle, so starting at 9 and -9 lets the first point replace
    // all four bounds.
    double x0 = 9, x1 = -9, y0 = 9, y1 = -9;
    for (auto& q : p)
        x0 = std::min(x0, q[0]), x1 = std::max(x1, q[0]), y0 = std::min(y0, q[1]), y1 = std::max(y1, q[1]);
    // The y axis is turned over because canvas rows grow downwards: the top point lands on y = 0,
    // at (100, 0) for a 200 x 100 rectangle.
    for (auto& q : p) q = {(q[0] - x0) / (x1 - x0) * w, (y1 - q[1]) / (y1 - y0) * h};
    return p;
}

// Signed distance of (x, y) to the polygon's outline: negative inside.
double Distance(const std::vector<std::array<double, 2>>& p, double x, double y) {
    bool inside = false;
    double best = 1e9;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const double ax = p[j][0], ay = p[j][1], bx = p[i][0], by = p[i][1];
        // An edge counts only if its ends lie on different sides of y. That skips horizontal
        // edges, which would divide by zero, and counts a corner shared by two edges correctly.
        if ((ay > y) != (by > y) && x < (bx - ax) * (y - ay) / (by - ay) + ax) inside = !inside;
        const double dx = bx - ax, dy = by - ay;
        // The position of the nearest point along the edge; clamping to 0..1 keeps it on the
        // segment, so beyond an end the distance is to the corner.
        const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
    }
    return inside ? -best : best;
}

TEST_F(DrawnPicture, StarTrimmingLeavesEveryPixelOutsideTheStarUntouched) {
    std::string fonts, data, nxd, icu;
    GetResourceDir(fonts, data, nxd, icu);
    InitQEKdata(data);
    // Both halves are red, so inside the star any other colour means a hole and outside it
    // anything but white means a leak.
    auto o = Picture(0xFF0000);
    o->m_bTrimming = true;
    o->m_trimmingShape = 6;
    o->m_rcTrimming = CRect(0, 0, 20, 10);
    DrawPicture(*o);
    cairo_surface_flush(surface);
    const auto star = Star(200, 100);
    int outside = 0, inside = 0, touchedOutside = 0, paperInside = 0;
    for (int y = 0; y < 100; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                                y * cairo_image_surface_get_stride(surface));
        for (int x = 0; x < 200; ++x) {
            // Measured from the pixel's centre, hence the half.
            const double d = Distance(star, x + 0.5, y + 0.5);
            const uint32_t c = row[x] & 0xFFFFFF;
            // Pixels within two units of the outline are counted on neither side, since smoothing
            // may blend them.
            if (d > 2) ++outside, touchedOutside += c != 0xFFFFFF;
            if (d < -2) ++inside, paperInside += c != 0xFF0000;
        }
    }
    // The star fills about a third of its rectangle, some 6500 of 20000 pixels before the band is
    // left out. These bounds make sure that the two zero checks below looked at a real number of
    // pixels.
    EXPECT_GT(outside, 5000);
    EXPECT_GT(inside, 3000);
    EXPECT_EQ(touchedOutside, 0);
    EXPECT_EQ(paperInside, 0);
}

TEST(PictureTrimShapes, TheCommittedShapesAreWhatTheGeneratorWrites) {
    const std::string tools = std::string(NUVEX_FIXTURES_DIR) + "/../../resources/ngxdata.bundle/tools";
    // The result is 0 only if the interpreter starts and the script exits with success; the quotes
    // keep a path with spaces in one piece.
    EXPECT_EQ(std::system(("/usr/bin/python3 '" + tools + "/make_clip.py' --check").c_str()), 0);
}

TEST_F(DrawnPicture, EveryDecorativeShapeClipsAndOutlinesAtEachQuarterTurn) {
    std::string fonts, data, nxd, icu;
    GetResourceDir(fonts, data, nxd, icu);
    InitQEKdata(data);
    for (int shape = 2; shape <= 7; ++shape)
        for (int angle : {0, 90, 180, 270}) {
            // All 24 combinations share one surface, so each starts from fresh paper.
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            auto o = Picture(0xFF0000);
            o->m_bTrimming = true;
            o->m_trimmingShape = shape;
            o->m_rcTrimming = CRect(0, 0, 20, 10);
            o->m_nAngle = angle;
            DrawPicture(*o);
            const int red = Count(0xFF0000);
            // More than 5000 red pixels shows that the clip is not empty, and fewer than 19600
            // shows that something was cut away.
            EXPECT_GT(red, 200 * 100 / 4) << shape << " at " << angle;
            EXPECT_LT(red, 200 * 100 * 98 / 100) << shape << " at " << angle;
            // The pen is set only after the red pixels are counted, because the outline would
            // cover some of them. Green reads the same as a COLORREF and in Count.
            o->m_pen.m_nStyle = 0;
            o->m_pen.m_width = tagPOINT{3, 3};
            o->m_pen.m_rgbColor = 0x00FF00;
            DrawPicture(*o);
            EXPECT_GT(Count(0x00FF00), 150) << "outline of " << shape << " at " << angle;
        }
}

TEST_F(DrawnPicture, AnEmptyPictureShowsItsPlaceholderAndAMetafilePlays) {
    // No image bytes are set, so drawing has only the placeholder to show.
    CBitmapObj empty(CRect(0, 0, 200, 100));
    empty.Draw(&canvas, INxObj::Normal);
    EXPECT_GT(200 * 100 - Count(0xFFFFFF), 0) << "the halftone border of the placeholder";

    std::ifstream in(std::string(NUVEX_FIXTURES_DIR) + "/fuzz/fuzz_metafile_play/shapes.wmf",
                     std::ios::binary);
    std::vector<unsigned char> wmf((std::istreambuf_iterator<char>(in)), {});
    // A file that cannot be opened also ends up as an empty vector, so this stops the test before
    // the bytes are used.
    ASSERT_FALSE(wmf.empty());
    // Without fresh paper the placeholder's pixels would count as the metafile's shapes.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    CBitmapObj meta(CRect(0, 0, 200, 100));
    ASSERT_TRUE(meta.SetImageBytes(wmf.data(), uint32_t(wmf.size()), false, false));
    EXPECT_EQ(meta.GetDataSize().cx, 200);
    EXPECT_EQ(meta.GetDataSize().cy, 150);
    DrawPicture(meta);
    EXPECT_GT(200 * 100 - Count(0xFFFFFF), 200) << "the metafile's shapes";
}

TEST_F(DrawnPicture, OutlineFollowsTheTrimmingShapeOnlyWhenThePictureHasALine) {
    auto o = Picture(0xFF0000);
    DrawPicture(*o);
    EXPECT_EQ(Count(0x00FF00), 0);
    o->m_pen.m_nStyle = 0;
    o->m_pen.m_width = tagPOINT{4, 4};
    o->m_pen.m_rgbColor = 0x00FF00;
    DrawPicture(*o);
    const int rectangle = Count(0x00FF00);
    EXPECT_GT(rectangle, 200);
    // The green of the rectangle outline has to go, or it would be counted again after the next
    // draw; the pen stays set, so a count of zero is due to the shape number alone.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    o->m_bTrimming = true;
    o->m_trimmingShape = 9;
    o->m_rcTrimming = CRect(0, 0, 20, 10);
    DrawPicture(*o);
    EXPECT_EQ(Count(0x00FF00), 0) << "an unknown shape is neither clipped nor outlined";
}

TEST_F(DrawnPicture, AOneBitImageTakesTheTextColourOnAMonoScreen) {
    const int w = 32, h = 8;
    // One bit per pixel makes 4 bytes a row and 32 in all, every bit zero. Zero bits are the ones
    // expected to take the text colour, so the whole picture should turn red.
    std::vector<unsigned char> rows(size_t(w / 8) * h, 0x00);
    ByteArray file = BitmapDataToBMPFileFormat1(rows.data(), w, h, 0);
    CBitmapObj o(CRect(0, 0, 200, 100));
    ASSERT_TRUE(o.SetImageBytes(file.get(), BmpFileSize(file.get()), false, false));
    canvas.SetTextColor(0x0000FF);  // red as a COLORREF
    canvas.SetBkColor(0xFFFFFF);
    o.Draw(&canvas, INxObj::MonoDC);
    EXPECT_GE(Count(0xFF0000), 200 * 100 * 9 / 10);
}

// The canvas pixels of o drawn alone onto white, the text colour set for a
// mono screen.
std::vector<uint32_t> Rendered(CBitmapObj& o, uint32_t flags, uint32_t textColour = 0) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 100);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    std::vector<uint32_t> pixels;
    {
        // The inner block ends the canvas's life before the context it was attached to is
        // destroyed.
        NxCanvas canvas;
        canvas.Attach(cr, tagSIZE{0, 0}, 1.0f);
        canvas.SetTextColor(textColour);
        canvas.SetBkColor(0xFFFFFF);
        o.Draw(&canvas, INxObj::DrawFlag(flags));
        canvas.Detach();
    }
    cairo_surface_flush(surface);
    const auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
    // Rows of 200 four-byte pixels need no padding in cairo, so the image can be read as one run
    // of 20000 values.
    for (int i = 0; i < 200 * 100; ++i) pixels.push_back(data[i] & 0xFFFFFF);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return pixels;
}

// The object keeps its draw-ready image between draws: after each change a
// redraw must show what a fresh object in the same state shows.
TEST(PictureKeptImage, ARedrawShowsEveryChangeOfItsPixels) {
    struct Case {
        const char* what;
        uint32_t flags, textColour;
        void (*change)(CBitmapObj&);
        // The same final state without the history, when change draws.
        void (*fresh)(CBitmapObj&) = nullptr;
    };
    const Case cases[] = {
        {"transparency on", 0x20, 0,
         [](CBitmapObj& o) { o.m_bTransparent = true, o.m_transparentColor = 0xFF0000; }},
        {"another transparent colour", 0x20, 0,
         [](CBitmapObj& o) { o.m_bTransparent = true, o.m_transparentColor = 0x0000FF; }},
        {"an effect", 0x20, 0,
         [](CBitmapObj& o) {
             _BitmapProperty p;
             // The current properties are read first, so that writing them back changes nothing
             // but the effect.
             o.GetProperties(p);
             p.effect = 4;
             o.SetProperties(p);
         }},
        {"new pixels of the same size", 0x20, 0,
         [](CBitmapObj& o) {
             // Green replaces blue at the same 20 x 10 size, so a kept image judged by its
             // dimensions alone would wrongly pass as current. A failed assertion below leaves
             // only this lambda, not the test.
             const auto other = TwoColours(20, 10, 0x00FF00);
             ASSERT_TRUE(o.SetImageBytes(other.data(), uint32_t(other.size()), false, false));
         }},
        {"a flip", 0x20, 0, [](CBitmapObj& o) { o.m_nFlip = 1; }},
        {"another trimming shape", 0x20, 0,
         [](CBitmapObj& o) {
             o.m_bTrimming = true, o.m_trimmingShape = 0, o.m_rcTrimming = CRect(0, 0, 20, 10);
             // This extra draw makes the object keep an image for shape 0, so the step that
             // follows is a change of shape and nothing else.
             Rendered(o, 0x20);
             o.m_trimmingShape = 1;
         },
         [](CBitmapObj& o) {
             o.m_bTrimming = true, o.m_trimmingShape = 1, o.m_rcTrimming = CRect(0, 0, 20, 10);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto kept = Picture(0x0000FF);
        const auto before = Rendered(*kept, c.flags, c.textColour);
        c.change(*kept);
        const auto after = Rendered(*kept, c.flags, c.textColour);
        auto fresh = Picture(0x0000FF);
        (c.fresh ? c.fresh : c.change)(*fresh);
        EXPECT_EQ(after, Rendered(*fresh, c.flags, c.textColour));
        // Guards the comparison above, which would also hold if the change had no effect on either
        // object.
        EXPECT_NE(after, before) << "the change shows";
    }

    // A 1-bit picture on a mono screen takes the canvas's text colour,
    // rewritten into the kept mono image's colour table at each draw.
    const int w = 32, h = 8;
    std::vector<unsigned char> rows(size_t(w / 8) * h, 0x00);
    ByteArray file = BitmapDataToBMPFileFormat1(rows.data(), w, h, 0);
    CBitmapObj mono(CRect(0, 0, 200, 100));
    ASSERT_TRUE(mono.SetImageBytes(file.get(), BmpFileSize(file.get()), false, false));
    const auto red = Rendered(mono, INxObj::MonoDC, 0x0000FF);
    const auto blue = Rendered(mono, INxObj::MonoDC, 0xFF0000);
    // Both draws must colour the same number of pixels; red left over from the first would make
    // the blue count fall short. The text colours are COLORREFs, so 0x0000FF draws red and
    // 0xFF0000 draws blue.
    EXPECT_EQ(std::count(blue.begin(), blue.end(), 0x0000FFu), std::count(red.begin(), red.end(), 0xFF0000u));
    EXPECT_GT(std::count(blue.begin(), blue.end(), 0x0000FFu), 200 * 100 * 9 / 10);
}

TEST(PicturePhotoEnhance, AFlippedTrimmedPictureEnhancesTheMirroredPart) {
    const auto bmp = TwoColours(20, 10, 0x3080C0);
    CBitmapObj o(CRect(0, 0, 40, 20));
    ASSERT_TRUE(o.SetImageBytes(bmp.data(), uint32_t(bmp.size()), false, false));
    o.SetPhotoIndex(4);
    o.m_bTrimming = true;
    // The edges at 2 and 6 mirror to 20 - 6 = 14 and 20 - 2 = 18, so the part moves from the red
    // half into the other one.
    o.m_rcTrimming = CRect(2, 2, 6, 8);
    o.m_nFlip = 1;
    o.MakeCashBmp();
    ASSERT_NE(o.m_pCashBmp, nullptr);
    const unsigned char* c = o.m_pCashBmp.get();
    const uint32_t stride = (20 * 3 + 3) & ~3u;
    // Takes y from the top, while the rows are stored bottom up: in 10 rows, y = 4 is stored row
    // 5.
    auto at = [&](int x, int y) { return c + 54 + (9 - y) * stride + 3 * x; };
    // Mirrored, the part is columns 14..18, grown by one pixel: 13..18.
    EXPECT_NE(at(15, 4)[0] + at(15, 4)[1] + at(15, 4)[2], 0);
    // Column 3 lies in the part as it was before mirroring, so pixels left there would mean that
    // the flip was ignored.
    EXPECT_EQ(at(3, 4)[0] + at(3, 4)[1] + at(3, 4)[2], 0) << "outside the part: the window colour";
}

TEST(PictureSmoothing, HalvesRoundHalfUpAndAveragesWholeSamples) {
    const auto bmp = TwoColours(5, 3, 0x0000FF);
    ByteArray half = CBitmapObj::MakeSmoothinBmp(bmp.data(), 50, 50);
    ASSERT_NE(half, nullptr);
    // Header offsets 18 and 22 hold width and height. Half of 5 x 3 is 2.5 x 1.5, which rounds up
    // to 3 x 2.
    EXPECT_EQ(bmpbytes::S32(half.get() + 18), 3);
    EXPECT_EQ(bmpbytes::S32(half.get() + 22), 2);
    ByteArray same = CBitmapObj::MakeSmoothinBmp(bmp.data(), 100, 100);
    ASSERT_NE(same, nullptr);
    // At 100 percent all 48 bytes after the headers must match, the padding byte of each row
    // included.
    EXPECT_EQ(0, std::memcmp(same.get() + 54, bmp.data() + 54, bmp.size() - 54));
    EXPECT_EQ(CBitmapObj::MakeSmoothinBmp(bmp.data(), 0, 50), nullptr);
}

// The steps of the resampling on their own: the coordinate tables, the
// destination image and the fill agree with the whole.
TEST(PictureSmoothing, StepsMakeTheSameImage) {
    std::vector<int> whole;
    std::vector<double> fraction;
    // At 80 percent, step i reads from position i / 0.8: 0, 1.25, 2.5 and 3.75. The last would
    // pair column 3 with a column 4 that does not exist, so it becomes column 2 with fraction 1.
    CBitmapObj::MakeIdxTable(4, 4, 80, whole, fraction);
    EXPECT_EQ(whole, (std::vector<int>{0, 1, 2, 2}));
    EXPECT_DOUBLE_EQ(fraction[1], 0.25);
    EXPECT_DOUBLE_EQ(fraction[3], 1.0) << "on the last column: the last two pixels at fraction 1";

    const auto bmp = TwoColours(5, 3, 0x0000FF);
    ByteArray wide = CBit_map::Transform24Bitmap(bmp.data());
    ASSERT_TRUE(wide);
    // 5 x 3 at 80 and 67 percent is 4 x 2.01, hence 4 x 2. A row of 4 pixels takes 12 bytes
    // without padding, which makes the file 54 + 24 = 78 bytes.
    ByteArray dest = CBitmapObj::MakeDestFile(wide.get(), CSize(4, 2));
    ASSERT_TRUE(dest);
    EXPECT_EQ(bmpbytes::S32(dest.get() + 18), 4);
    EXPECT_EQ(bmpbytes::S32(dest.get() + 22), 2);
    EXPECT_EQ(bmpbytes::U16(dest.get() + 28), 24);
    EXPECT_EQ(bmpbytes::U32(dest.get() + 10), 54u);
    EXPECT_EQ(bmpbytes::U32(dest.get() + 2), 54u + 2 * 12);
    ASSERT_TRUE(CBitmapObj::SmoothingBitmap(wide.get(), dest.get(), 80, 67));
    ByteArray whole80 = CBitmapObj::MakeSmoothinBmp(bmp.data(), 80, 67);
    ASSERT_TRUE(whole80);
    // The length comes from the file size field at offset 2, so headers and pixels are both
    // compared.
    EXPECT_EQ(0, std::memcmp(dest.get(), whole80.get(), bmpbytes::U32(dest.get() + 2)));
    EXPECT_FALSE(CBitmapObj::MakeDestFile(wide.get(), CSize(0, 2)));
    EXPECT_FALSE(CBitmapObj::SmoothingBitmap(nullptr, dest.get(), 80, 67));

    // A bitmap object with nothing created in it is refused like a null pointer; the one below has
    // a 2 x 2 image and gets its mask.
    NxBitmap none;
    EXPECT_FALSE(CBitmapObj::MakeTransparentMask(&none, 0));
    EXPECT_FALSE(CBitmapObj::MakeTransparentMask(nullptr, 0));
    NxBitmap some;
    ASSERT_TRUE(some.CreateBitmap(2, 2, 1, 32, nullptr));
    EXPECT_TRUE(CBitmapObj::MakeTransparentMask(&some, 0));
}

}  // namespace
}  // namespace ngxcore
