/*
 * Creates pens, brushes, fonts and bitmaps, reads them back into plain description structures and
 * compares field by field. Refused calls are tested as closely as successful ones: they must
 * return false and leave the object as it was, or empty if it held nothing. Several tests reuse
 * one object through a run of calls, so the order of the steps is part of what they check.
 */
#include "canvas/NxCanvas.h"
#include "gdi/NxBitmap.h"
#include "gdi/NxBrush.h"
#include "gdi/NxFont.h"
#include "gdi/NxPen.h"
#include "gdi/NxRgn.h"
#include "gdi/OSColor.h"

#include <gtest/gtest.h>

#include <string>

using namespace ngxcore;

// In these cases a pen is geometric when it is wider than 1, or exactly 1 wide and solid (style
// 0). Width 0 stays cosmetic and is stored as 0. The null pen, style 5, counts as geometric and
// drops the width it was given: 9 is stored as 1.
TEST(Pen, GeometryFollowsStyleAndWidth) {
    struct Case {
        int style, width;
        bool geometric;
        int64_t storedWidth;
    } cases[] = {
        {1, 1, false, 1},  // a dashed hairline is cosmetic
        {0, 1, true, 1},  {1, 2, true, 2},
        {0, 0, false, 0}, {5, 9, true, 1},  // the null pen always has width 1
        {4, 0, false, 0},
    };
    for (const Case& c : cases) {
        NxPen pen(c.style, c.width, 0x123456u);
        EXPECT_EQ(pen.IsGeometricPen(), c.geometric) << c.style << "," << c.width;
        tagLOGPEN lp{};
        ASSERT_TRUE(pen.GetLogPen(&lp));
        EXPECT_EQ(lp.lopnWidth.x, c.storedWidth);
        EXPECT_EQ(lp.lopnWidth.y, 0);
        EXPECT_EQ(lp.lopnColor, 0x123456u);
    }

    // A pen made without arguments is the null pen, so it reads back as style 5 and, as in the
    // table above, geometric.
    NxPen byDefault;
    tagLOGPEN lp{};
    ASSERT_TRUE(byDefault.GetLogPen(&lp));
    EXPECT_EQ(lp.lopnStyle, 5u);
    EXPECT_TRUE(byDefault.IsGeometricPen());
    EXPECT_FALSE(byDefault.GetLogPen(nullptr));
    EXPECT_FALSE(byDefault.CreatePenIndirect(nullptr));
}

TEST(Pen, BrushForms) {
    tagLOGBRUSH hatched{2, 0xFF, 3};
    NxPen pen;
    EXPECT_FALSE(pen.CreatePen(0, 2, &hatched)) << "a cosmetic pen takes only a solid brush";
    EXPECT_FALSE(pen.CreatePen(0, 2, nullptr));
    // The 0x10000 bit makes the pen geometric, so the hatched brush refused above is now accepted.
    // The style is kept whole: 0x10000 and 0x200 read back as 0x10200.
    EXPECT_TRUE(pen.CreatePen(0x10000 | 0x200, 4, &hatched));
    EXPECT_TRUE(pen.IsGeometricPen());
    tagLOGPEN lp{};
    pen.GetLogPen(&lp);
    EXPECT_EQ(lp.lopnColor, 0xFFu);
    EXPECT_EQ(lp.lopnStyle, 0x10200u);

    tagLOGBRUSH solid{0, 0x00FF00, 0};
    // The same wrapper is created anew over its geometric pen, so the geometric state must be
    // recomputed and not left from the earlier call.
    EXPECT_TRUE(pen.CreatePen(2, 1, &solid));
    EXPECT_FALSE(pen.IsGeometricPen());

    // The constructor differs from CreatePen: style 0 with a hatched brush still yields a pen with
    // the brush's colour, and width 3 does not make it geometric.
    NxPen fromBrush(0, 3, &hatched);
    EXPECT_FALSE(fromBrush.IsGeometricPen());
    fromBrush.GetLogPen(&lp);
    EXPECT_EQ(lp.lopnColor, 0xFFu);
}

TEST(Brush, StylesAndComparisons) {
    NxBrush brush;
    tagLOGBRUSH lb{};
    ASSERT_TRUE(brush.GetLogBrush(&lb));
    EXPECT_EQ(lb.lbStyle, 1u) << "the default brush is hollow";

    tagLOGBRUSH pattern{3, 0, 7};
    EXPECT_FALSE(brush.CreateBrushIndirect(&pattern));
    brush.GetLogBrush(&lb);
    EXPECT_EQ(lb.lbStyle, 1u) << "a refused brush changes nothing";
    tagLOGBRUSH indexed{4, 9, 0};
    EXPECT_TRUE(brush.CreateBrushIndirect(&indexed));

    NxBitmap bitmap;
    EXPECT_FALSE(brush.CreatePatternBrush(nullptr));
    // The brush reports style 5 and hands back the very bitmap pointer it was given, not a copy.
    EXPECT_TRUE(brush.CreateDIBPatternBrush(&bitmap, 0));
    brush.GetLogBrush(&lb);
    EXPECT_EQ(lb.lbStyle, 5u);
    EXPECT_EQ(brush.GetBitmapObj(), &bitmap);

    NxBrush red(0x0000FFu);
    red.GetLogBrush(&lb);
    EXPECT_EQ(lb.lbStyle, 0u);
    EXPECT_EQ(lb.lbColor, 0x0000FFu);

    // Styles 0 and 2 compare as the same whatever their colour and hatch. For style 3 the last
    // field decides, 7 against 8, while colours 1 and 2 make no difference.
    EXPECT_TRUE(NxBrush::IsSameBrushStyle({0, 0xFF, 0}, {2, 0xFF0000, 4}));
    EXPECT_FALSE(NxBrush::IsSameBrushStyle({3, 0, 7}, {3, 0, 8}));
    EXPECT_TRUE(NxBrush::IsSameBrushStyle({3, 1, 7}, {3, 2, 7}));
    EXPECT_FALSE(NxBrush::IsSameBrushStyle({3, 0, 7}, {0, 0, 7}));
    // Here the last field matters for style 5 but not for style 3, the reverse of what
    // IsSameBrushStyle does with style 3.
    EXPECT_FALSE(NxBrush::IsSameTextureStyle({5, 0, 1}, {5, 0, 2}));
    EXPECT_TRUE(NxBrush::IsSameTextureStyle({3, 0, 1}, {3, 0, 2}));
    EXPECT_EQ(OSColor::GetSysColor(15), 0u);
}

TEST(Font, DescriptionRoundTrip) {
    NxFont font;
    tagLOGFONT lf{};
    // A value the default font does not have, so that reading 0 proves GetLogFont wrote the field.
    lf.lfWeight = 99;
    ASSERT_TRUE(font.GetLogFont(&lf));
    EXPECT_EQ(lf.lfWeight, 0);
    EXPECT_EQ(lf.lfFaceName[0], 0);

    // The face name field holds 32 characters with its terminator, so 40 are cut to 31.
    const std::u16string longName(40, u'x');
    ASSERT_TRUE(font.CreateFont(-120, 0, 900, 900, 700, 1, 0, 0, 128, 0, 0, 0, 0, longName.c_str()));
    ASSERT_TRUE(font.GetLogFont(&lf));
    EXPECT_EQ(lf.lfHeight, -120);
    EXPECT_EQ(lf.lfCharSet, 128);
    EXPECT_EQ(std::u16string(lf.lfFaceName), std::u16string(31, u'x'));

    // The cast selects the constructor that takes a handle; given null, the wrapper starts without
    // a platform font.
    NxFont empty(static_cast<NxGdiBase*>(nullptr));
    EXPECT_EQ(empty.GetHandle(), nullptr);
    lf.lfWeight = 400;
    EXPECT_TRUE(empty.CreateFontIndirect(&lf)) << "makes its platform font on demand";
    EXPECT_NE(empty.GetHandle(), nullptr);
    EXPECT_FALSE(empty.CreateFontIndirect(nullptr));

    NxRgn region;
    // A region's handle is the wrong kind for a font, so the wrapper stays empty and the region
    // keeps its handle.
    NxFont notAFont(region.GetHandle());
    EXPECT_EQ(notAFont.GetHandle(), nullptr);
}

TEST(Bitmap, WrapperKeepsItsFirstBitmap) {
    NxBitmap bitmap;
    EXPECT_EQ(bitmap.GetWidth(), 0);
    // A depth of 16 is refused and leaves no handle behind, so the wrapper can still take the 3 x
    // 2 bitmap below.
    EXPECT_FALSE(bitmap.CreateBitmap(2, 2, 1, 16, nullptr));
    EXPECT_EQ(bitmap.GetHandle(), nullptr);
    ASSERT_TRUE(bitmap.CreateBitmap(3, 2, 1, 1, nullptr));
    EXPECT_FALSE(bitmap.CreateBitmap(8, 8, 1, 24, nullptr));
    EXPECT_EQ(bitmap.GetWidth(), 3);
    EXPECT_FALSE(bitmap.LoadBitmap(u"/nonexistent/picture.png"));
    EXPECT_EQ(bitmap.GetWidth(), 3);
    EXPECT_EQ(bitmap.GetBitmapDimension(), CSize(0, 0));

    tagBITMAP bm{};
    // Without a buffer the call returns the size needed. A buffer of 7 bytes is too small for the
    // structure and gives 0.
    EXPECT_EQ(bitmap.GetObject(0, nullptr), int(sizeof(tagBITMAP)));
    EXPECT_EQ(bitmap.GetObject(7, &bm), 0);
    EXPECT_EQ(bitmap.GetObject(sizeof bm, &bm), int(sizeof(tagBITMAP)));
    // Three pixels of 1 bit fit in one byte, but rows are padded to 4.
    EXPECT_EQ(bm.bmWidthBytes, 4);
    EXPECT_EQ(bm.bmBitsPixel, 1);
}

TEST(Bitmap, CompatibleBitmapTakesTheCanvasDepth) {
    NxCanvas canvas;
    ASSERT_TRUE(canvas.CreateCompatibleCanvas(nullptr));
    NxBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&canvas, 10, 5));
    tagBITMAP bm{};
    ASSERT_TRUE(bitmap.GetBitmap(&bm));
    EXPECT_EQ(bm.bmWidth, 10);
    EXPECT_EQ(bm.bmHeight, 5);
    // The depth is compared with what the canvas reports, not with a fixed number, so the test
    // holds for any canvas depth.
    EXPECT_EQ(int(bm.bmBitsPixel), canvas.GetDeviceCaps(12));
    NxBitmap none;
    EXPECT_FALSE(none.CreateCompatibleBitmap(static_cast<NxCanvas*>(nullptr), 10, 5));
    EXPECT_EQ(none.GetHandle(), nullptr);
}
