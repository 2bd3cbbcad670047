// Mapping modes, pixel alignment, pen widths and saved states of the canvas.
#include <gtest/gtest.h>

#include <limits>

#include "CanvasSurface.h"
#include "canvas/NxCanvasIOS.h"

namespace ngxcore {
namespace {

using test::CanvasSurface;

// Sets 720 logical units to 300 device pixels, so one unit is 300/720, about 0.417 of a pixel; the
// pixel widths and positions expected by the tests that call this follow from that ratio.
void Use300Dpi(NxCanvas& c) {
    c.SetMapMode(NxCanvasMappingModeAnisotropic);
    c.SetWindowExt(720, 720);
    c.SetViewportExt(300, 300);
}

TEST(CanvasMapping, NewCanvasDefaults) {
    NxCanvasIOS c;
    EXPECT_EQ(c.GetMapMode(), 8);
    EXPECT_EQ(c.GetWindowExt(), CSize(720, 720));
    EXPECT_EQ(c.GetViewportExt(), CSize(720, 720));
    EXPECT_EQ(c.GetWindowOrg().x, 0.0f);
    EXPECT_EQ(c.GetViewportOrg().y, 0.0f);
    EXPECT_EQ(c.GetBkColor(), 0xFFFFFFu);
    EXPECT_EQ(c.GetTextColor(), 0u);
    // The setters return the value they replace, so the defaults of the fill, stretch and align
    // modes are read from the first call to each.
    EXPECT_EQ(c.SetPolyFillMode(1), 2);
    EXPECT_EQ(c.SetStretchBltMode(4), 1);
    EXPECT_EQ(c.SetTextAlign(0), 0u);
    EXPECT_EQ(c.GetDeviceCaps(88), 160);
    EXPECT_EQ(c.GetDeviceCaps(90), 160);
    EXPECT_EQ(c.GetDeviceCaps(12), 32);  // no context yet
    EXPECT_EQ(c.GetScale(), 1.0f);
    EXPECT_EQ(c.SaveCanvas(), 0);  // nothing to save without a context
}

TEST(CanvasMapping, AttachTakesTheSurfaceSizeAndRefusesASecondContext) {
    CanvasSurface s(300, 200);
    EXPECT_EQ(s.canvas.GetDeviceCaps(8), 300);
    EXPECT_EQ(s.canvas.GetDeviceCaps(10), 200);
    cairo_surface_t* other = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4, 4);
    cairo_t* cr = cairo_create(other);
    // The canvas already holds the surface's context, so the call must fail and change nothing:
    // the width below still reads 300, not the 4 of the second surface.
    EXPECT_FALSE(s.canvas.Attach(cr, tagSIZE{0, 0}, 1.0f));
    EXPECT_EQ(s.canvas.GetDeviceCaps(8), 300);
    cairo_destroy(cr);
    cairo_surface_destroy(other);
}

TEST(CanvasMapping, ConvertsBetweenLogicalAndDeviceUnits) {
    NxCanvasIOS c;
    c.SetViewportExt(300, 300);
    // Conversion rounds to the nearest pixel: 1 unit is 0.42 of a pixel and gives 0, 2 units are
    // 0.83 and give 1.
    struct Case {
        int64_t logical, device;
    } cases[] = {{720, 300}, {0, 0}, {1, 0}, {2, 1}, {-720, -300}};
    for (const Case& k : cases) {
        tagPOINT p{k.logical, k.logical};
        c.LPtoDP(&p, 1);
        EXPECT_EQ(p.x, k.device) << k.logical;
        EXPECT_EQ(p.y, k.device) << k.logical;
    }
    tagPOINT d{300, 300};
    c.DPtoLP(&d, 1);
    EXPECT_EQ(d.x, 720);
    tagSIZE size{720, 72};
    c.LPtoDP(&size);
    EXPECT_EQ(size.cx, 300);
    EXPECT_EQ(size.cy, 30);

    // In the text mode the origins shift and sizes stay.
    c.SetMapMode(1);
    // A point moves by the viewport origin less the window origin, so x 10 becomes 10 - 10 + 3 = 3
    // and 30 becomes 23. The 300 set as viewport extent above must not scale anything here.
    c.SetWindowOrg(10, 20);
    c.SetViewportOrg(3, 4);
    tagRECT r{10, 20, 30, 40};
    c.LPtoDP(&r);
    EXPECT_EQ(r.left, 3);
    EXPECT_EQ(r.top, 4);
    EXPECT_EQ(r.right, 23);
    EXPECT_EQ(r.bottom, 24);
    c.DPtoLP(&r);
    EXPECT_EQ(r.left, 10);
    // A size has no position, so neither origin may shift it.
    tagSIZE unchanged{7, 9};
    c.LPtoDP(&unchanged);
    EXPECT_EQ(unchanged.cx, 7);
}

TEST(CanvasMapping, AlignsPointsToWholePixelsOneLower) {
    NxCanvasIOS c;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 8);
    cairo_t* cr = cairo_create(surface);
    c.Attach(cr, tagSIZE{0, 0}, 2.0f);
    c.SetMapMode(1);
    const tagPOINT in[] = {{3, 4}, {-5, 0}};
    tagPOINTF out[2];
    c.PointsAdjustBound(in, 2, out);
    // Only y moves, by one device pixel, which at scale 2 is half a unit: 4 becomes 4.5 and 0
    // becomes 0.5.
    EXPECT_FLOAT_EQ(out[0].x, 3.0f);
    EXPECT_FLOAT_EQ(out[0].y, 4.5f);
    EXPECT_FLOAT_EQ(out[1].x, -5.0f);
    EXPECT_FLOAT_EQ(out[1].y, 0.5f);
    // The canvas is destroyed only at the end of the test, after the context and surface below, so
    // it has to let go of the context first.
    c.Detach();
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

TEST(CanvasMapping, FullLogicalInchFillsExactlyTheViewport) {
    // The surface is larger than the 300 pixel square, which leaves room for the shifted last row
    // and lets any spill past the edges be counted.
    CanvasSurface s(320, 320);
    Use300Dpi(s.canvas);
    s.canvas.SelectStockObjectPen(8);
    s.canvas.SelectStockObjectBrush(4);
    ASSERT_TRUE(s.canvas.Rectangle(0, 0, 720, 720));
    // Alignment puts every edge one device pixel lower.
    EXPECT_TRUE(s.BlackWhere([](int x, int y) { return x < 300 && y >= 1 && y < 301; }));
    EXPECT_EQ(s.CountBlack(), 300 * 300);
}

// The ink across a horizontal line at one column is the line's width in pixels.
double LineWidthAt300Dpi(NxPen& pen) {
    // The line lies at y = 120 * 300/720 = 50 and runs from x = 10 to about 83, so column 40 is
    // well clear of both ends. Summing partial ink down the column also measures widths below one
    // pixel.
    CanvasSurface s(100, 100);
    Use300Dpi(s.canvas);
    s.canvas.SelectObject(&pen);
    s.canvas.MoveTo(24, 120);
    s.canvas.LineTo(200, 120);
    double ink = 0;
    for (int y = 0; y < 100; ++y) ink += s.Ink(40, y);
    s.canvas.SelectStockObjectPen(7);
    return ink;
}

TEST(CanvasMapping, PenWidthsFollowThePenKind) {
    // A cosmetic pen is one device pixel whatever the mapping; a geometric
    // pen of width 1 is one logical unit, 300/720 of a pixel here.
    NxPen cosmetic(0, 0, 0u);
    NxPen geometric(0, 1, 0u);
    NxPen wide(0, 72, 0u);
    EXPECT_NEAR(LineWidthAt300Dpi(cosmetic), 1.0, 0.02);
    EXPECT_NEAR(LineWidthAt300Dpi(geometric), 300.0 / 720.0, 0.02);
    EXPECT_NEAR(LineWidthAt300Dpi(wide), 30.0, 0.05);
}

TEST(CanvasMapping, UnsmoothedScreenLinesAreAtLeastOnePixelWide) {
    // Without smoothing a line under one pixel would set no pixel at all: an
    // object's one-unit frame vanished from the editing view.
    NxPen hairline(0, 1, 0u);
    NxPen wide(0, 72, 0u);
    for (NxPen* pen : {&hairline, &wide}) {
        CanvasSurface s(100, 100);
        Use300Dpi(s.canvas);
        s.canvas.SetAllowsAntialiasing(false);
        s.canvas.SelectObject(pen);
        s.canvas.MoveTo(24, 120);
        s.canvas.LineTo(200, 120);
        // The hairline is 0.42 of a pixel under this mapping and is raised to 1; the wide pen, 72
        // * 300/720 = 30 pixels, is above the minimum and keeps its width.
        double ink = 0;
        for (int y = 0; y < 100; ++y) ink += s.Ink(40, y);
        EXPECT_NEAR(ink, pen == &hairline ? 1.0 : 30.0, 0.05);
        // The pen's own width is unchanged for what follows.
        EXPECT_NEAR(cairo_get_line_width(s.Context()), pen == &hairline ? 1.0 : 72.0, 1e-9);
        s.canvas.SelectStockObjectPen(7);
    }
}

TEST(CanvasMapping, CosmeticDashesAreDevicePixels) {
    CanvasSurface s(10, 10);
    NxPen dotted(1, 1, 0u);  // a broken line at hairline width stays cosmetic
    Use300Dpi(s.canvas);
    s.canvas.SelectObject(&dotted);
    double dashes[6] = {};
    // cairo_get_dash writes as many values as the pattern has and takes no buffer size, so the
    // count is checked before the array is filled.
    ASSERT_EQ(cairo_get_dash_count(s.Context()), 2);
    cairo_get_dash(s.Context(), dashes, nullptr);
    // Cairo measures dashes in user space, so 12 pixels on and 4 off are divided by 300/720, which
    // gives 28.8 and 9.6 units.
    EXPECT_DOUBLE_EQ(dashes[0], 28.8);
    EXPECT_DOUBLE_EQ(dashes[1], 9.6);
    s.canvas.SetMapMode(NxCanvasMappingModeText);
    // Selected again after the change of mode, so that the pattern read next is one set under the
    // text mapping.
    s.canvas.SelectObject(&dotted);
    cairo_get_dash(s.Context(), dashes, nullptr);
    EXPECT_DOUBLE_EQ(dashes[0], 12);
    EXPECT_DOUBLE_EQ(dashes[1], 4);
    // The pen is declared after the surface and so is destroyed before the canvas; selecting a
    // stock pen keeps the canvas from being left with a dead one.
    s.canvas.SelectStockObjectPen(7);
}

TEST(CanvasMapping, CosmeticDashesUnderMirroredOrEmptyExtents) {
    // Metafiles mirror their pictures through the extents; a dashed pen there
    // must keep its pattern and leave the context drawing.
    struct Case {
        int windowX, viewportX;
        double dash;  // 0: any pattern Cairo takes
    } cases[] = {{720, -300, 28.8}, {-720, 300, 28.8}, {-720, -300, 28.8}, {0, 300, 0}, {720, 0, 0}};
    // The dash length must use the size of the ratio without its sign: 12 * 720/300 = 28.8 in the
    // mirrored cases too. Cairo rejects a negative dash length or a pattern of zeros, and a zero
    // extent gives no usable ratio at all.
    for (const Case& c : cases) {
        CanvasSurface s(20, 20);
        s.canvas.SetWindowExt(c.windowX, 720);
        s.canvas.SetViewportExt(c.viewportX, 300);
        NxPen dotted(1, 1, 0u);
        s.canvas.SelectObject(&dotted);
        s.canvas.MoveTo(0, 0);
        s.canvas.LineTo(100, 100);
        s.canvas.SelectStockObjectPen(7);
        // A Cairo error stays with the context and stops later drawing, so one check after the
        // strokes covers the pen selection and the lines together.
        ASSERT_EQ(cairo_status(s.Context()), CAIRO_STATUS_SUCCESS) << c.windowX << " / " << c.viewportX;
        if (c.dash != 0) {
            s.canvas.SelectObject(&dotted);
            double dashes[2] = {};
            ASSERT_EQ(cairo_get_dash_count(s.Context()), 2);
            cairo_get_dash(s.Context(), dashes, nullptr);
            EXPECT_DOUBLE_EQ(dashes[0], c.dash) << c.windowX << " / " << c.viewportX;
            s.canvas.SelectStockObjectPen(7);
        }
        // Back to one unit per pixel, so that the square covers pixel (10, 10) whatever mapping
        // the case used.
        s.canvas.SetWindowExt(720, 720);
        s.canvas.SetViewportExt(720, 720);
        EXPECT_TRUE(s.canvas.FillSolidRect(CRect(0, 0, 20, 20), 0));
        EXPECT_TRUE(s.IsBlack(10, 10)) << c.windowX << " / " << c.viewportX;
    }
}

TEST(CanvasMapping, HairlinesShowUnderMirroredExtents) {
    // A zero-width pen is one device pixel wide whichever way the mapping
    // turns the picture.
    auto inked = [](int signX, int signY) {
        CanvasSurface s(40, 40);
        s.canvas.SetViewportExt(720 * signX, 720 * signY);
        // Mirroring sends positive coordinates to negative ones; an origin of 40 brings them back
        // onto the surface, with x 5 landing at 35 and x 35 at 5.
        s.canvas.SetViewportOrg(signX < 0 ? 40.0f : 0.0f, signY < 0 ? 40.0f : 0.0f);
        NxPen hairline(0, 0, 0u);
        NxPen* old = s.canvas.SelectObject(&hairline);
        s.canvas.MoveTo(5, 20);
        s.canvas.LineTo(35, 20);
        s.canvas.SelectObject(old);
        int n = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) n += s.Pixel(x, y) != 0xFFFFFF;
        return n;
    };
    // The upright count is the reference for the mirrored ones, and must itself be above zero or
    // equal counts would prove nothing.
    const int upright = inked(1, 1);
    EXPECT_GT(upright, 0);
    EXPECT_EQ(inked(-1, 1), upright);
    EXPECT_EQ(inked(-1, -1), upright);
}

TEST(CanvasMapping, SavedStatesRestoreOneLevelAtATime) {
    CanvasSurface s(10, 10);
    NxCanvas& c = s.canvas;
    EXPECT_EQ(c.SaveCanvas(), 1);
    c.SetTextColor(0x123456);
    c.SetViewportExt(300, 300);
    EXPECT_EQ(c.SaveCanvas(), 2);
    c.SetTextColor(0xABCDEF);
    // With two states saved, naming the first is refused and leaves the current state as it was;
    // only the latest level can be restored, by its number or by -1.
    EXPECT_FALSE(c.RestoreCanvas(1));
    EXPECT_EQ(c.GetTextColor(), 0xABCDEFu);
    EXPECT_TRUE(c.RestoreCanvas(2));
    EXPECT_EQ(c.GetTextColor(), 0x123456u);
    EXPECT_EQ(c.GetViewportExt(), CSize(300, 300));
    EXPECT_TRUE(c.RestoreCanvas(-1));
    EXPECT_EQ(c.GetTextColor(), 0u);
    EXPECT_EQ(c.GetViewportExt(), CSize(720, 720));
    // Both saved states are used up by now, so there is nothing left to restore.
    EXPECT_FALSE(c.RestoreCanvas(-1));
}

TEST(CanvasMapping, ZeroExtentsLeaveTheContextUsable) {
    CanvasSurface s(20, 20);
    s.canvas.SetMapMode(1);
    // The zero extent is set in text mode and takes effect with the switch to mode 8. A scale of
    // zero has no inverse, and Cairo would put the context in a lasting error if given such a
    // matrix.
    s.canvas.SetViewportExt(0, 0);
    s.canvas.SetMapMode(8);
    tagPOINT p{5, 5};
    s.canvas.LPtoDP(&p, 1);
    EXPECT_EQ(p.x, 0);
    NxPen dotted(1, 1, 0u);
    s.canvas.SelectObject(&dotted);
    // The dashed pen was selected while the extent was still zero; this returns the mapping to one
    // to one for the rectangle that follows.
    s.canvas.SetViewportExt(720, 720);
    s.canvas.SelectStockObjectPen(8);
    EXPECT_TRUE(s.canvas.Rectangle(0, 0, 10, 10));
    EXPECT_TRUE(s.IsBlack(5, 5));
    EXPECT_EQ(cairo_status(s.Context()), CAIRO_STATUS_SUCCESS);
}

TEST(CanvasMapping, NonFiniteOriginsLeaveTheContextUsable) {
    // A metafile's world transform read from the file can carry NaN or an
    // infinity into an origin; the drawing after it must still reach the page.
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // The last case has finite origins whose difference, -3e38 - 3e38, is beyond the range of a
    // float, so checking each value alone is not enough.
    struct Case {
        int mode;
        float windowX, viewportX;
    } cases[] = {{1, nan, 0}, {8, nan, 0}, {1, 0, inf}, {8, 0, -inf}, {8, 3e38f, -3e38f}};
    for (const Case& c : cases) {
        CanvasSurface s(20, 20);
        s.canvas.SetMapMode(c.mode);
        s.canvas.SetWindowOrg(c.windowX, 0.0f);
        s.canvas.SetViewportOrg(c.viewportX, 0.0f);
        s.canvas.OffsetWindowOrg(c.windowX, 0.0f);
        // Returning to zero does not by itself undo a bad origin: a shift worked out from the
        // previous value stays NaN, as NaN - NaN and infinity - infinity both are.
        s.canvas.SetWindowOrg(0.0f, 0.0f);
        s.canvas.SetViewportOrg(0.0f, 0.0f);
        s.canvas.SelectStockObjectPen(8);
        EXPECT_TRUE(s.canvas.Rectangle(0, 0, 10, 10));
        EXPECT_EQ(cairo_status(s.Context()), CAIRO_STATUS_SUCCESS)
            << c.mode << " " << c.windowX << " " << c.viewportX;
        EXPECT_TRUE(s.IsBlack(5, 5)) << c.mode << " " << c.windowX << " " << c.viewportX;
    }
}

TEST(CanvasMapping, DetachHandsTheContextBackUnclipped) {
    CanvasSurface s(10, 10);
    s.canvas.IntersectClipRect(0, 0, 2, 2);
    cairo_t* cr = s.canvas.Detach();
    ASSERT_EQ(cr, s.Context());
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    // Painted through Cairo directly: a leftover clip would let only 2 * 2 = 4 of the 100 pixels
    // turn black.
    EXPECT_EQ(s.CountBlack(), 100);
    // A canvas attached at scale 0 still draws.
    ASSERT_TRUE(s.canvas.Attach(cr, tagSIZE{0, 0}, 0.0f));
    EXPECT_EQ(s.canvas.GetScale(), 1.0f);
}

TEST(CanvasMapping, AContextWithoutSmoothingStaysWithout) {
    // A slanted line shows grey edge pixels exactly when smoothing is on.
    auto greyPixels = [](bool contextSmooths) {
        CanvasSurface s(32, 32);
        cairo_t* cr = s.canvas.Detach();
        // Set while the canvas is detached, so that it is the context's own setting when the
        // canvas attaches; allowing smoothing afterwards must not override it.
        if (!contextSmooths) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        EXPECT_TRUE(s.canvas.Attach(cr, tagSIZE{0, 0}, 1.0f));
        s.canvas.SetMapMode(NxCanvasMappingModeText);
        s.canvas.SetAllowsAntialiasing(true);
        NxPen pen(0, 3, 0u);
        NxPen* old = s.canvas.SelectObject(&pen);
        s.canvas.MoveTo(2, 3);
        s.canvas.LineTo(29, 20);
        s.canvas.SelectObject(old);
        int grey = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) grey += s.Pixel(x, y) != 0 && s.Pixel(x, y) != 0xFFFFFF;
        // Without this check, a line that was not drawn at all would also give no grey pixels and
        // pass the unsmoothed case.
        EXPECT_GT(s.CountBlack(), 0);
        return grey;
    };
    EXPECT_GT(greyPixels(true), 0);
    EXPECT_EQ(greyPixels(false), 0);
}

}  // namespace
}  // namespace ngxcore
