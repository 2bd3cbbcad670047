// The offscreen drawing list: bitmap sizes, refusals, pixel-grid snapping and
// the y-up play-back with upright text.
#include "LabelRuler/DrawingOperateWrapper.h"
#include "LabelRuler/LabelViewDrawingWrapper.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <limits>

namespace {

// Rows counted from the bottom, as the list's coordinates run.
bool inkAt(const QImage& image, int x, int yUp) { return qAlpha(image.pixel(x, image.height() - 1 - yUp)) > 0; }

// A size is cut down to whole pixels, so 10.9 x 4.2 gives 10 x 4, and a refused size comes back as
// an empty optional, which is why each image is tested before it is read.
TEST(DrawingList, BitmapTakesTheWholePixelsOfItsSizeAndRefusesSizesNoBitmapCanHave) {
    LabelViewDrawingWrapper list(QSizeF(10.9, 4.2));
    const std::optional<QImage> image = list.makeImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(10, 4));

    // A list with nothing in it still gives a bitmap, fully transparent. The ink checks in the
    // other tests depend on that, since they take alpha above zero as something drawn.
    LabelViewDrawingWrapper empty(QSizeF(100, 20));
    const std::optional<QImage> blank = empty.makeImage();
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->size(), QSize(100, 20));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(qAlpha(blank->pixel(x, y)), 0);

    // The sizes fail for different reasons: 0.5 x 0.5 is positive but has no whole pixel, infinity
    // and NaN have no pixel count at all, and 20000 x 20000 has sides that are modest alone but
    // make 400 million pixels together.
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    for (QSizeF bad : {QSizeF(0, 10), QSizeF(10, -3), QSizeF(0.5, 0.5), QSizeF(inf, 10), QSizeF(10, nan),
                       QSizeF(1e7, 10), QSizeF(20000, 20000)})
        EXPECT_FALSE(LabelViewDrawingWrapper(bad).makeImage()) << bad.width() << " x " << bad.height();
}

TEST(DrawingList, OneUnitLineLandsOnOnePixelRowAndFillsAreNotSnapped) {
    LabelViewDrawingWrapper list(QSizeF(50, 20));
    // Both heights, 10.2 and 10.9, lie in pixel row 10, so the snapped line is level although the
    // given one slants. Unsnapped, its ink would spread over neighbouring rows and the count per
    // row would fail.
    list.drawingDataArray.emplace_back(LabelViewDrawingLineData(Qt::black, {QPointF(3.7, 10.2), QPointF(40.0, 10.9)}));
    const QImage image = *list.makeImage();
    for (int y = 0; y < 20; ++y) {
        int lit = 0;
        for (int x = 0; x < 50; ++x) lit += inkAt(image, x, y);
        EXPECT_EQ(lit, y == 10 ? 38 : 0) << "row " << y;  // 3.5 to 40.5: columns 3 to 40
    }
    EXPECT_TRUE(inkAt(image, 3, 10));
    EXPECT_TRUE(inkAt(image, 40, 10));
    EXPECT_FALSE(inkAt(image, 41, 10));

    // A line of even width has its centre on a whole coordinate, where it covers one full pixel on
    // either side. Here 0.3 and 0.8 both become 1, while the 20 x 10 size is kept.
    EXPECT_EQ(DrawingOperateWrapper::fixingLineCenter(QRectF(0.3, 0.8, 20, 10), 2), QRectF(1, 1, 20, 10));

    // A filled rectangle keeps its fractional edges: half-covered pixels.
    LabelViewDrawingWrapper fill(QSizeF(10, 10));
    // The rectangle runs from 2.5 to 6.5 across, so column 2 is half covered and column 4 fully.
    // Upwards it runs from 2 to 6, which is image rows 7 to 4, so row 6 is well inside it.
    fill.drawingDataArray.emplace_back(LabelViewFilledRectData(Qt::black, QRectF(2.5, 2, 4, 4)));
    const QImage filled = *fill.makeImage();
    // Half cover is an alpha near 128; the wide bounds leave room for the rasteriser's rounding
    // but still exclude a snapped edge, which would give 0 or 255.
    const int edge = qAlpha(filled.pixel(2, 6));
    EXPECT_GT(edge, 60);
    EXPECT_LT(edge, 200);
    EXPECT_EQ(qAlpha(filled.pixel(4, 6)), 255);
}

TEST(DrawingList, TranslationMovesOnlyWhatFollowsAndPlayingLeavesThePainterAsItWas) {
    LabelViewDrawingWrapper list(QSizeF(40, 40));
    list.drawingDataArray.emplace_back(LabelViewFilledRectData(Qt::red, QRectF(0, 0, 5, 5)));
    list.drawingDataArray.emplace_back(LabelViewTranslateByData(20, 20));
    list.drawingDataArray.emplace_back(LabelViewFilledRectData(Qt::blue, QRectF(0, 0, 5, 5)));
    const QImage image = *list.makeImage();
    // Image rows run down and the list runs up: row 37 of 40 is height 2, inside the first square,
    // and row 17 is height 22, inside the one moved by 20.
    EXPECT_EQ(QColor(image.pixel(2, 37)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(22, 17)), QColor(Qt::blue));
    // This point would be blue if the translation had moved the square sideways but not up.
    EXPECT_EQ(qAlpha(image.pixel(22, 37)), 0);

    QImage target(40, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    // The transform and pen are set away from their defaults, so the test fails both when the list
    // leaks its own state and when it resets the painter instead of restoring it.
    painter.translate(3, 4);
    painter.setPen(QPen(Qt::green, 3));
    const QTransform before = painter.worldTransform();
    list.drawImage(&painter, 40);
    EXPECT_EQ(painter.worldTransform(), before);
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
    EXPECT_EQ(painter.pen().widthF(), 3.0);
}

TEST(DrawingList, TextStaysUprightInTheFlippedList) {
    LabelViewDrawingWrapper list(QSizeF(60, 30));
    AttributedString text = CommonOperateWrapper::attributeString(QStringLiteral("T"), 18, Qt::black);
    list.drawingDataArray.emplace_back(LabelViewDrawingTextData(text, QPointF(10, 5)));
    const QImage image = *list.makeImage();
    // A "T" reads upright when its bar is above its stem: the top ink row is
    // wider than the bottom one.
    int top = -1, bottom = -1;
    // The scan goes down from the top row, so the first hit is the top of the letter and the last
    // hit its bottom. The threshold of 128 passes over faint antialiased edges.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128) {
                if (top < 0) top = y;
                bottom = y;
            }
    // Without ink both rows are still -1, and counting their width would read outside the image.
    ASSERT_GE(top, 0);
    auto width = [&](int y) {
        int n = 0;
        for (int x = 0; x < image.width(); ++x) n += qAlpha(image.pixel(x, y)) > 128;
        return n;
    };
    EXPECT_GT(width(top), 2 * width(bottom));
    // The baseline sits at y = 5 from the bottom: no ink below it.
    EXPECT_LE(bottom, image.height() - 1 - 5 + 1);
}

TEST(DrawingList, TurnedTextIsTurnedNotMirrored) {
    // An "L" leaves one corner of its box empty: top right when upright, then
    // one corner further anticlockwise per quarter turn of the y-up list. A
    // mirrored glyph leaves the corner beside it empty instead.
    struct Case {
        int degrees;
        bool right, top;  // the empty corner, seen on screen
    };
    for (const Case c : {Case{0, true, true}, Case{90, false, true}, Case{180, false, false}, Case{270, true, false}}) {
        SCOPED_TRACE(c.degrees);
        LabelViewDrawingWrapper list(QSizeF(120, 120));
        // The origin goes to the middle of the bitmap because the letter turns about it and
        // reaches into a different quarter each time.
        list.drawingDataArray.emplace_back(LabelViewTranslateByData(60, 60));
        list.drawingDataArray.emplace_back(LabelViewRotateData(c.degrees * std::numbers::pi / 180));
        AttributedString text = CommonOperateWrapper::attributeString(QStringLiteral("L"), 48, Qt::black);
        list.drawingDataArray.emplace_back(LabelViewDrawingTextData(text, QPointF(0, 0)));
        const QImage image = *list.makeImage();
        // The bounds start inside out, so the first ink pixel sets all four of them.
        int left = image.width(), right = -1, top = image.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 128) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0);
        // The corner squares are a quarter of the shorter side of the ink box, and at least 2
        // pixels: a box measuring 20 by 34 gives squares of 5.
        const int side = std::max(2, std::min(right - left, bottom - top) / 4);
        auto ink = [&](bool atRight, bool atTop) {
            // The bounds are inclusive, hence the + 1: with the right edge at 30 and a side of 5,
            // the square covers columns 26 to 30.
            const int x0 = atRight ? right - side + 1 : left, y0 = atTop ? top : bottom - side + 1;
            int n = 0;
            for (int y = y0; y < y0 + side; ++y)
                for (int x = x0; x < x0 + side; ++x) n += qAlpha(image.pixel(x, y)) > 128;
            return n;
        };
        // The expected corner must hold strictly less ink than each of the other three, so a
        // mirrored letter fails, as its emptiest corner is elsewhere.
        const int empty = ink(c.right, c.top);
        EXPECT_LT(empty, ink(c.right, !c.top));
        EXPECT_LT(empty, ink(!c.right, c.top));
        EXPECT_LT(empty, ink(!c.right, !c.top));
    }
}

}  // namespace
