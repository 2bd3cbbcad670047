#include "Print/ImageTurns.h"

#include <gtest/gtest.h>

namespace {

// Every pixel different, with alpha that varies too (premultiplied values).
QImage numbered(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int a = (x * 7 + y * 3) % 256;
            image.setPixel(x, y, qRgba(qMin(a, x % 256), qMin(a, y % 256), qMin(a, (x + y) % 256), a));
        }
    return image;
}

}  // namespace

TEST(ImageTurns, QuarterTurnMovesEveryPixelCounterClockwise) {
    const QImage in = numbered(200, 100);
    const QImage out = rotateImage(in, 90);
    ASSERT_EQ(out.size(), QSize(100, 200));
    EXPECT_EQ(out.format(), QImage::Format_ARGB32_Premultiplied);
    // Column x, row y of the input lands in column y, row w - 1 - x.
    int wrong = 0;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x)
            if (out.pixel(y, in.width() - 1 - x) != in.pixel(x, y)) ++wrong;
    EXPECT_EQ(wrong, 0);
    // The input's right edge is the top edge, its top pixel at the left.
    EXPECT_EQ(out.pixel(0, 0), in.pixel(199, 0));
    EXPECT_EQ(out.pixel(0, 199), in.pixel(0, 0));
}

TEST(ImageTurns, NoTurnIsTheSameImage) {
    const QImage in = numbered(20, 10);
    EXPECT_EQ(rotateImage(in, 0).cacheKey(), in.cacheKey());
}

TEST(ImageTurns, MirrorReversesRowsOnly) {
    QImage in = numbered(200, 100);
    in.setPixel(5, 0, qRgba(0, 0, 0, 0));
    const QImage out = upsidedownImage(in);
    ASSERT_EQ(out.size(), in.size());
    int wrong = 0;
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x)
            if (out.pixel(x, in.height() - 1 - y) != in.pixel(x, y)) ++wrong;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(qAlpha(out.pixel(5, 99)), 0);
}

TEST(ImageTurns, EngineRowsBecomeAnImageOnlyWhenAllThere) {
    NCWRasterImage raster;
    raster.width = 3;
    raster.height = 2;
    raster.stride = 16;  // rows padded past the pixels
    raster.data.assign(32, 0);
    raster.data[16 + 4 * 2 + 3] = 0xff;  // alpha of the last pixel of row 1
    raster.data[16 + 4 * 2 + 2] = 0x80;  // its red
    const QImage image = imageOfRaster(raster);
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixel(2, 1), qRgba(0x80, 0, 0, 0xff));
    raster.data.resize(31);
    EXPECT_TRUE(imageOfRaster(raster).isNull());
    raster.data.resize(32);
    raster.stride = 8;  // shorter than a row of pixels
    EXPECT_TRUE(imageOfRaster(raster).isNull());
}

TEST(ImageTurns, TakenRowsGiveTheCopiedImageAndOutliveTheRaster) {
    QImage taken, copied;
    {
        NCWRasterImage raster;
        raster.width = 5;
        raster.height = 3;
        raster.stride = 24;  // padded rows
        raster.data.resize(72);
        for (size_t i = 0; i < raster.data.size(); ++i) raster.data[i] = uint8_t(i * 7);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) raster.data[size_t(y * 24 + x * 4 + 3)] = 0xff;  // opaque
        copied = imageOfRaster(raster);
        taken = imageOfRaster(std::move(raster));
        EXPECT_TRUE(raster.data.empty());
    }
    ASSERT_EQ(taken.size(), QSize(5, 3));
    EXPECT_EQ(taken.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(taken, copied);
    // A change to a copy of the image leaves the image itself alone.
    QImage changed = taken;
    changed.setPixel(0, 0, qRgba(1, 2, 3, 255));
    EXPECT_EQ(taken, copied);

    NCWRasterImage shortRows;
    shortRows.width = 2;
    shortRows.height = 2;
    shortRows.stride = 8;
    shortRows.data.resize(15);
    EXPECT_TRUE(imageOfRaster(std::move(shortRows)).isNull());
}

TEST(ImageTurns, OnlyOpaqueImagesLoseTheirAlphaChannel) {
    QImage opaque(4, 2, QImage::Format_ARGB32_Premultiplied);
    opaque.fill(qRgb(10, 200, 30));
    const QImage view = opaqueView(opaque);
    EXPECT_EQ(view.format(), QImage::Format_RGB32);
    EXPECT_EQ(view.constBits(), opaque.constBits());  // shared, not copied
    EXPECT_EQ(view.pixel(3, 1), opaque.pixel(3, 1));
    // A single clear pixel keeps the alpha channel: dropped, it would print black.
    QImage clear = opaque.copy();
    clear.setPixel(1, 1, qRgba(0, 0, 0, 0));
    EXPECT_EQ(opaqueView(clear).format(), QImage::Format_ARGB32_Premultiplied);
}
