// A picture drawn onto a canvas: effects through the cache, one transparent
// colour, and the trimming clip.
#include <cairo.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "canvas/NxCanvas.h"
#include "image/bitmap/BmpBytes.h"
#include "picture/CBitmapObj.h"

namespace ngxcore {
namespace {

// A 24-bit BMP of w x h: the left half red, the right half (rgb).
std::vector<unsigned char> TwoColours(int w, int h, uint32_t rgb) {
    const uint32_t stride = (w * 3 + 3) & ~3u, size = 54 + stride * h;
    std::vector<unsigned char> b(size, 0);
    bmpbytes::PutBmp24Headers(b.data(), w, h, size, stride * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = b.data() + 54 + y * stride + 3 * x;
            const uint32_t c = x < w / 2 ? 0xFF0000 : rgb;
            p[0] = c & 0xFF, p[1] = (c >> 8) & 0xFF, p[2] = c >> 16;
        }
    return b;
}

class DrawnPicture : public ::testing::Test {
protected:
    DrawnPicture()
        : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 100)), cr(cairo_create(surface)) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        canvas.Attach(cr, tagSIZE{0, 0}, 1.0f);
    }
    ~DrawnPicture() override {
        canvas.Detach();
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    int Count(uint32_t rgb) {
        cairo_surface_flush(surface);
        int n = 0;
        for (int y = 0; y < 100; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                                     y * cairo_image_surface_get_stride(surface));
            for (int x = 0; x < 200; ++x) n += (row[x] & 0xFFFFFF) == rgb;
        }
        return n;
    }
    void DrawPicture(CBitmapObj& o) { o.Draw(&canvas, INxObj::DrawFlag(0x20)); }

    NxCanvas canvas;
    cairo_surface_t* surface;
    cairo_t* cr;
};

constexpr int kHalf = 200 * 100 / 2 * 9 / 10;

std::unique_ptr<CBitmapObj> Picture(uint32_t rgb) {
    auto o = std::make_unique<CBitmapObj>(CRect(0, 0, 200, 100), 0);
    const auto bmp = TwoColours(20, 10, rgb);
    EXPECT_TRUE(o->SetImageBytes(bmp.data(), uint32_t(bmp.size()), false, false));
    return o;
}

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

    auto near = Picture(0x0001FF);
    near->m_bTransparent = true;
    near->m_transparentColor = 0xFF0000;
    DrawPicture(*near);
    EXPECT_GE(Count(0x0001FF), kHalf) << "one level off stays opaque";
}

TEST_F(DrawnPicture, InvertGoesThroughTheCacheAndLeavesTheImage) {
    auto o = Picture(0x0000FF);
    o->m_effect = CBitmapObj::kEffectBase + 4;
    DrawPicture(*o);
    EXPECT_GE(Count(0x00FFFF), kHalf);
    EXPECT_GE(Count(0xFFFF00), kHalf);
    ASSERT_NE(o->m_pCashBmp, nullptr);
    EXPECT_EQ(o->m_pBmp[54 + 2], 0xFF) << "the image itself is unchanged";

    auto plain = Picture(0x0000FF);
    DrawPicture(*plain);
    EXPECT_EQ(plain->m_pCashBmp, nullptr) << "neutral settings draw the image directly";
}

TEST_F(DrawnPicture, TrimmingClipsToTheVisiblePart) {
    auto o = Picture(0x0000FF);
    o->m_bTrimming = true;
    o->m_trimmingShape = 0;
    o->m_rcTrimming = CRect(0, 0, 20, 10);
    o->MoveTo(tagRECT{0, 0, 100, 50});
    DrawPicture(*o);
    EXPECT_GE(Count(0xFF0000) + Count(0x0000FF), 100 * 50 * 9 / 10);
    EXPECT_GE(Count(0xFFFFFF), 200 * 100 - 100 * 50) << "nothing outside the visible part";
}

TEST_F(DrawnPicture, AnEmptyPictureShowsItsPlaceholderAndAMetafilePlays) {
    CBitmapObj empty(CRect(0, 0, 200, 100));
    empty.Draw(&canvas, INxObj::Normal);
    EXPECT_GT(200 * 100 - Count(0xFFFFFF), 0) << "the halftone border of the placeholder";

    std::ifstream in(std::string(NUVEX_FIXTURES_DIR) + "/fuzz/fuzz_metafile_play/shapes.wmf", std::ios::binary);
    std::vector<unsigned char> wmf((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(wmf.empty());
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
    std::vector<unsigned char> rows(size_t(w / 8) * h, 0x00);
    ByteArray file = BitmapDataToBMPFileFormat1(rows.data(), w, h, 0);
    CBitmapObj o(CRect(0, 0, 200, 100));
    ASSERT_TRUE(o.SetImageBytes(file.get(), BmpFileSize(file.get()), false, false));
    canvas.SetTextColor(0x0000FF);  // red as a COLORREF
    canvas.SetBkColor(0xFFFFFF);
    o.Draw(&canvas, INxObj::MonoDC);
    EXPECT_GE(Count(0xFF0000), 200 * 100 * 9 / 10);
}

TEST(PicturePhotoEnhance, AFlippedTrimmedPictureEnhancesTheMirroredPart) {
    const auto bmp = TwoColours(20, 10, 0x3080C0);
    CBitmapObj o(CRect(0, 0, 40, 20));
    ASSERT_TRUE(o.SetImageBytes(bmp.data(), uint32_t(bmp.size()), false, false));
    o.SetPhotoIndex(4);
    o.m_bTrimming = true;
    o.m_rcTrimming = CRect(2, 2, 6, 8);
    o.m_nFlip = 1;
    o.MakeCashBmp();
    ASSERT_NE(o.m_pCashBmp, nullptr);
    const unsigned char* c = o.m_pCashBmp.get();
    const uint32_t stride = (20 * 3 + 3) & ~3u;
    auto at = [&](int x, int y) { return c + 54 + (9 - y) * stride + 3 * x; };
    // Mirrored, the part is columns 14..18, grown by one pixel: 13..18.
    EXPECT_NE(at(15, 4)[0] + at(15, 4)[1] + at(15, 4)[2], 0);
    EXPECT_EQ(at(3, 4)[0] + at(3, 4)[1] + at(3, 4)[2], 0) << "outside the part: the window colour";
}

TEST(PictureSmoothing, HalvesRoundHalfUpAndAveragesWholeSamples) {
    const auto bmp = TwoColours(5, 3, 0x0000FF);
    ByteArray half = CBitmapObj::MakeSmoothinBmp(bmp.data(), 50, 50);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(bmpbytes::S32(half.get() + 18), 3);
    EXPECT_EQ(bmpbytes::S32(half.get() + 22), 2);
    ByteArray same = CBitmapObj::MakeSmoothinBmp(bmp.data(), 100, 100);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(0, std::memcmp(same.get() + 54, bmp.data() + 54, bmp.size() - 54));
    EXPECT_EQ(CBitmapObj::MakeSmoothinBmp(bmp.data(), 0, 50), nullptr);
}

}  // namespace
}  // namespace ngxcore
