// Images, bitmaps, blits and masks of the canvas, compared pixel by pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CanvasSurface.h"
#include "image/BitmapFormat.h"

namespace ngxcore {
namespace {

using test::CanvasSurface;

// 0x00RRGGBB colours of a small picture, top row first.
constexpr int kW = 5, kH = 3;
uint32_t Picture(int x, int y) {
    return uint32_t(0x102030 + x * 0x200000 + y * 0x003000);
}

// The picture as a BMP image: its rows are stored bottom row first.
ByteArray PictureBmp() {
    std::vector<unsigned char> rows(kW * kH * 4);
    for (int stored = 0; stored < kH; ++stored)
        for (int x = 0; x < kW; ++x) {
            const uint32_t c = Picture(x, kH - 1 - stored);
            unsigned char* p = &rows[(stored * kW + x) * 4];
            p[0] = c & 0xFF;
            p[1] = (c >> 8) & 0xFF;
            p[2] = (c >> 16) & 0xFF;
            p[3] = 0xFF;
        }
    return BitmapDataToBMPFileFormat32(rows.data(), kW, kH, 0);
}

CanvasSurface& TextMode(CanvasSurface& s) {
    s.canvas.SetMapMode(NxCanvasMappingModeText);
    return s;
}

TEST(CanvasImage, EachOrientationTurnsOrMirrorsThePicture) {
    ByteArray bmp = PictureBmp();
    ASSERT_TRUE(bmp);
    struct Case {
        int orientation;
        int (*sx)(int);
        int (*sy)(int);
    } cases[] = {
        {0, [](int x) { return x; }, [](int y) { return y; }},
        {2, [](int x) { return kW - 1 - x; }, [](int y) { return kH - 1 - y; }},
        {4, [](int x) { return kW - 1 - x; }, [](int y) { return y; }},
        {6, [](int x) { return x; }, [](int y) { return kH - 1 - y; }},
    };
    for (const Case& k : cases) {
        CanvasSurface s(20, 20);
        TextMode(s);
        ASSERT_TRUE(
            s.canvas.DrawImage(bmp.get(), CRect(7, 9, 7 + kW, 9 + kH), 0, 0, kW, kH, k.orientation, false));
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                ASSERT_EQ(s.Pixel(7 + x, 9 + y), Picture(k.sx(x), k.sy(y)))
                    << "orientation " << k.orientation << " at " << x << "," << y;
        EXPECT_EQ(s.Pixel(6, 9), 0xFFFFFFu);
        EXPECT_EQ(s.Pixel(7, 8), 0xFFFFFFu);
        EXPECT_EQ(s.Pixel(7 + kW, 9 + kH - 1), 0xFFFFFFu);
    }
}

TEST(CanvasImage, SourceRectangleCountsFromThePictureTop) {
    ByteArray bmp = PictureBmp();
    CanvasSurface s(10, 10);
    TextMode(s);
    ASSERT_TRUE(s.canvas.DrawImage(bmp.get(), CRect(0, 0, 2, 2), 0, 0, 2, 2, 0, false));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(s.Pixel(x, y), Picture(x, y));
}

TEST(CanvasImage, RefusesAnImageWhoseHeaderDoesNotHoldUp) {
    ByteArray bmp = PictureBmp();
    CanvasSurface s(10, 10);
    // A width larger than the pixel data the image records.
    const int32_t wide = 5000;
    std::memcpy(bmp.get() + 18, &wide, 4);
    EXPECT_FALSE(s.canvas.DrawImage(bmp.get(), CRect(0, 0, 5, 3), 0, 0, 5, 3, 0, false));
    EXPECT_FALSE(s.canvas.DrawImage(nullptr, CRect(0, 0, 5, 3), 0, 0, 5, 3, 0, false));
    EXPECT_EQ(s.CountBlack(), 0);
}

// A 32-bit bitmap whose first stored row is the picture's top row.
void MakePictureBitmap(NxBitmap& bitmap) {
    std::vector<unsigned char> rows(kW * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint32_t c = Picture(x, y);
            unsigned char* p = &rows[(y * kW + x) * 4];
            p[0] = c & 0xFF;
            p[1] = (c >> 8) & 0xFF;
            p[2] = (c >> 16) & 0xFF;
            p[3] = 0xFF;
        }
    ASSERT_TRUE(bitmap.CreateBitmap(kW, kH, 1, 32, rows.data()));
}

TEST(CanvasImage, DrawBmpShowsABitmapUpright) {
    NxBitmap bitmap;
    MakePictureBitmap(bitmap);
    CanvasSurface s(10, 10);
    TextMode(s);
    ASSERT_TRUE(s.canvas.DrawBmp(1, 2, kW, kH, &bitmap, 0, 0, kW, kH, false));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) ASSERT_EQ(s.Pixel(1 + x, 2 + y), Picture(x, y));
    EXPECT_FALSE(s.canvas.DrawBmp(0, 0, 1, 1, nullptr, 0, 0, 1, 1, false));
}

// Draws a black square into a memory canvas over a white bitmap and copies
// it out 1:1.
void RoundTrip(unsigned bitsPerPixel) {
    constexpr int n = 16;
    std::vector<unsigned char> white(size_t(n) * n * 4, 0xFF);
    NxBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(n, n, 1, bitsPerPixel, white.data()));

    CanvasSurface screen(n, n);
    TextMode(screen);
    NxCanvas memory;
    ASSERT_TRUE(memory.CreateCompatibleCanvas(&screen.canvas));
    NxBitmap* old = memory.SelectObject(&bitmap);
    EXPECT_EQ(memory.GetDeviceCaps(12), int(bitsPerPixel));
    memory.SelectStockObjectPen(8);
    memory.SelectStockObjectBrush(4);
    ASSERT_TRUE(memory.Rectangle(4, 3, 10, 9));
    ASSERT_TRUE(screen.canvas.BitBlt(0, 0, n, n, &memory, 0, 0, 0xCC0020, false));
    EXPECT_EQ(screen.CountBlack(), 36);

    // The copy shows the square where the same call draws it on screen.
    CanvasSurface direct(n, n);
    TextMode(direct);
    direct.canvas.SelectStockObjectPen(8);
    direct.canvas.Rectangle(4, 3, 10, 9);
    EXPECT_TRUE(screen.BlackWhere([&](int x, int y) { return direct.IsBlack(x, y); }));

    // Deselecting writes the drawing into the bitmap's own rows.
    memory.SelectObject(old);
    tagBITMAP bm{};
    ASSERT_TRUE(bitmap.GetBitmap(&bm));
    int inked = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const unsigned char* p = static_cast<unsigned char*>(bm.bmBits) + y * bm.bmWidthBytes;
            inked += (bitsPerPixel == 8 ? p[x] : p[x * 4 + 1]) == 0;
        }
    EXPECT_EQ(inked, 36);
}

TEST(CanvasImage, MemoryCanvasRoundTripsColourAndGrey) {
    RoundTrip(32);
    RoundTrip(8);
}

TEST(CanvasImage, OnlyAMemoryCanvasTakesABitmap) {
    NxBitmap bitmap;
    MakePictureBitmap(bitmap);
    CanvasSurface s(4, 4);
    EXPECT_EQ(s.canvas.SelectObject(&bitmap), nullptr);
    EXPECT_EQ(s.canvas.GetCurrentBitmap(), nullptr);
    EXPECT_FALSE(bitmap.selected);  // so that its wrapper can still free it
}

TEST(CanvasImage, RasterOperationsOnColourAndGreyBitmaps) {
    // Grey bitmap: black, mid grey and white columns.
    const unsigned char greyRows[4] = {0x00, 0x80, 0xFF, 0};
    NxBitmap grey;
    ASSERT_TRUE(grey.CreateBitmap(3, 1, 1, 8, greyRows));
    NxBitmapBase* platform = grey;
    tagBITMAP gb{};
    ASSERT_TRUE(platform->GetBitmap(&gb));

    struct Case {
        unsigned rop;
        uint32_t under;  // what the canvas holds before, as 0xRRGGBB
        uint32_t expect[3];
    } cases[] = {
        // Copy: text colour (red) on black, background (blue) on white.
        {0xCC0020, 0xFFFFFF, {0xFF0000, 0x7F0080, 0x0000FF}},
        // And: only the text colour goes down, through the mask.
        {0x8800C6, 0xFFFFFF, {0xFF0000, 0xFF7F7F, 0xFFFFFF}},
        // Paint: both colours composed, then lightened into the canvas.
        {0xEE0086, 0x000000, {0xFF0000, 0x7F0080, 0x0000FF}},
    };
    for (const Case& k : cases) {
        CanvasSurface s(3, 1);
        TextMode(s);
        NxCanvas& c = s.canvas;
        NxBrush under(unsigned(((k.under & 0xFF) << 16) | (k.under & 0xFF00) | (k.under >> 16)));
        const tagRECT all{0, -1, 3, 0};
        c.FillRect(&all, &under);
        c.SetTextColor(0x0000FF);
        c.SetBkColor(0xFF0000);
        NxCanvas memory;
        memory.CreateCompatibleCanvas(&c);
        memory.SelectObject(&grey);
        c.BitBlt(0, 0, 3, 1, &memory, 0, 0, k.rop, false);
        for (int x = 0; x < 3; ++x) EXPECT_NEAR(int(s.Pixel(x, 0) >> 16), int(k.expect[x] >> 16), 1) << k.rop;
        for (int x = 0; x < 3; ++x)
            EXPECT_NEAR(int(s.Pixel(x, 0) & 0xFF), int(k.expect[x] & 0xFF), 1) << k.rop;
    }

    // Colour bitmap: multiply with and, plain copy (not inverted) with
    // inverted copy.
    const unsigned char greyPixel[4] = {0x80, 0x80, 0x80, 0xFF};
    NxBitmap colour;
    ASSERT_TRUE(colour.CreateBitmap(1, 1, 1, 32, greyPixel));
    for (auto [rop, under, expect] :
         {std::tuple{0x8800C6u, 0x000000FFu, 0x800000u}, std::tuple{0x330008u, 0x000000FFu, 0x808080u}}) {
        CanvasSurface s(1, 1);
        TextMode(s);
        NxBrush red(under);
        const tagRECT all{0, -1, 1, 0};
        s.canvas.FillRect(&all, &red);
        NxCanvas memory;
        memory.CreateCompatibleCanvas(&s.canvas);
        memory.SelectObject(&colour);
        s.canvas.BitBlt(0, 0, 1, 1, &memory, 0, 0, rop, false);
        EXPECT_NEAR(int(s.Pixel(0, 0) >> 16), int(expect >> 16), 1) << rop;
        EXPECT_NEAR(int(s.Pixel(0, 0) & 0xFF), int(expect & 0xFF), 1) << rop;
    }
}

// A monochrome bitmap (a metafile's line art) blits as the grey one does:
// its clear bits, black in its palette, in the text colour and its set bits
// in the background colour.
TEST(CanvasImage, MonochromeBitmapsBlitInTextAndBackgroundColours) {
    const unsigned char row[4] = {0x40, 0, 0, 0};  // clear, set, clear
    NxBitmap mono;
    ASSERT_TRUE(mono.CreateBitmap(3, 1, 1, 1, row));
    const uint32_t want[3] = {0xFF0000, 0x0000FF, 0xFF0000};
    for (bool viaMemory : {true, false}) {
        CanvasSurface s(3, 1);
        TextMode(s);
        s.canvas.SetTextColor(0x0000FF);
        s.canvas.SetBkColor(0xFF0000);
        if (viaMemory) {
            NxCanvas memory;
            memory.CreateCompatibleCanvas(&s.canvas);
            NxBitmap* previous = memory.SelectObject(&mono);
            EXPECT_TRUE(s.canvas.BitBlt(0, 0, 3, 1, &memory, 0, 0, 0xCC0020, false));
            memory.SelectObject(previous);
        } else {
            EXPECT_TRUE(s.canvas.DrawBmp(0, 0, 3, 1, &mono, 0, 0, 3, 1, false));
        }
        for (int x = 0; x < 3; ++x) EXPECT_EQ(s.Pixel(x, 0), want[x]) << x << (viaMemory ? " blit" : " bmp");
    }
}

TEST(CanvasImage, StretchModeDecidesSmoothing) {
    const unsigned char rows[8] = {0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    NxBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(2, 1, 1, 32, rows));
    for (int mode : {1, 4}) {
        CanvasSurface s(40, 1);
        TextMode(s);
        s.canvas.SetStretchBltMode(mode);
        NxCanvas memory;
        memory.CreateCompatibleCanvas(&s.canvas);
        memory.SelectObject(&bitmap);
        s.canvas.StretchBlt(0, 0, 40, 1, &memory, 0, 0, -2, 1, 0xCC0020, false);
        int between = 0;
        for (int x = 0; x < 40; ++x) {
            const uint32_t p = s.Pixel(x, 0);
            between += p != 0 && p != 0xFFFFFF;
        }
        if (mode == 4)
            EXPECT_GT(between, 2);
        else
            EXPECT_EQ(between, 0);
        EXPECT_TRUE(s.canvas.SetAllowsAntialiasing(true));  // back on after the draw
    }
}

TEST(CanvasImage, MaskImagePaintsCoverageAndSetsTheTextColour) {
    CanvasSurface s(8, 8);
    TextMode(s);
    std::vector<unsigned char> coverage(4 * 3, 0);
    for (int x = 0; x < 3; ++x) coverage[size_t(4 + x)] = 255;  // the middle row
    coverage[0] = 128;
    ASSERT_TRUE(s.canvas.DrawMaskImage(coverage.data(), 2, 2, 3, 3, 4, 0x000000));
    EXPECT_TRUE(s.IsBlack(2, 3) && s.IsBlack(3, 3) && s.IsBlack(4, 3));
    EXPECT_NEAR(s.Ink(2, 2), 0.5, 0.02);
    EXPECT_EQ(s.Pixel(3, 2), 0xFFFFFFu);
    EXPECT_EQ(s.Pixel(3, 4), 0xFFFFFFu);

    ASSERT_TRUE(s.canvas.DrawMaskImage(coverage.data(), 0, 0, 3, 3, 4, 0x00FF00));
    EXPECT_EQ(s.canvas.GetTextColor(), 0x00FF00u);
    EXPECT_FALSE(s.canvas.DrawMaskImage(nullptr, 0, 0, 3, 3, 4, 0));
    EXPECT_FALSE(s.canvas.DrawMaskImage(coverage.data(), 0, 0, 3, 3, 2, 0));  // rows shorter than the width
}

}  // namespace
}  // namespace ngxcore
