// The canvas facade's own books: wrappers in and out, stock objects, saved
// states, mapping results, the invalid rectangle and canvas creation.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "canvas/NxCanvas.h"
#include "document/Ngx.h"

namespace ngxcore {
namespace {

// A canvas attached to a small white image.
class AttachedCanvas : public ::testing::Test {
protected:
    AttachedCanvas()
        : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 16, 16)), cr(cairo_create(surface)) {
        canvas.Attach(cr, tagSIZE{0, 0}, 1.0f);
    }
    // The canvas lets go of the context before it is destroyed, so that it never holds a dead
    // pointer. The surface goes last, in the reverse order of creation.
    ~AttachedCanvas() override {
        canvas.Detach();
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    NxCanvas canvas;
    // The surface has to stay declared before cr: members are initialised in the order of their
    // declaration, and cairo_create needs the surface.
    cairo_surface_t* surface;
    cairo_t* cr;
};

bool IsNullPen(NxPen* p) {
    // The low four bits hold the line style, where 5 is GDI's PS_NULL. The mask drops the cap and
    // join flags above them.
    tagLOGPEN lp{};
    return p && p->GetLogPen(&lp) && (lp.lopnStyle & 0x0F) == 5;
}

bool IsNullBrush(NxBrush* b) {
    tagLOGBRUSH lb{};
    // Style 1 is GDI's BS_NULL, a brush that fills nothing.
    return b && b->GetLogBrush(&lb) && lb.lbStyle == 1;
}

TEST_F(AttachedCanvas, StockObjectsByNumber) {
    // Only 8 is GDI's null pen. 0 and 5 are brush numbers there, and asking for a pen by them
    // gives the null pen too.
    for (int n : {8, 0, 5}) {
        canvas.SelectStockObjectPen(n);
        EXPECT_TRUE(IsNullPen(canvas.GetCurrentPen())) << n;
    }
    canvas.SelectStockObjectPen(7);
    EXPECT_FALSE(IsNullPen(canvas.GetCurrentPen()));
    // In the same way 5 is the null brush, while 1 and 2, GDI's greys, end up as null brushes
    // here.
    for (int n : {5, 1, 2}) {
        canvas.SelectStockObjectBrush(n);
        EXPECT_TRUE(IsNullBrush(canvas.GetCurrentBrush())) << n;
    }
    canvas.SelectStockObjectBrush(0);
    tagLOGBRUSH lb{};
    canvas.GetCurrentBrush()->GetLogBrush(&lb);
    EXPECT_EQ(lb.lbColor, 0xFFFFFFu);
}

TEST_F(AttachedCanvas, SelectionHandsBackThePreviousWrapper) {
    NxPen a(0, 1, 0x0000FFu), b(0, 1, 0x00FF00u);
    NxPen* stock = canvas.SelectObject(&a);
    EXPECT_NE(stock, nullptr);
    // The selected flag follows the selection: it is cleared on the pen handed back and set on the
    // one that replaces it.
    EXPECT_FALSE(stock->selected);
    EXPECT_TRUE(a.selected);
    EXPECT_EQ(canvas.SelectObject(&b), &a);
    EXPECT_FALSE(a.selected);
    EXPECT_EQ(canvas.GetCurrentPen(), &b);

    // A pen held by a saved state keeps its flag when another replaces it.
    canvas.SelectObject(&a);
    // The result is the depth of saved states, and the pen current at that moment counts one save.
    EXPECT_EQ(canvas.SaveCanvas(), 1);
    EXPECT_EQ(a.saveCount, 1);
    EXPECT_EQ(canvas.SelectObject(&b), &a);
    EXPECT_TRUE(a.selected);
    // Restoring selects the saved pen again and gives back its count, so a is held by the
    // selection alone and b is free.
    EXPECT_TRUE(canvas.RestoreCanvas(1));
    EXPECT_EQ(canvas.GetCurrentPen(), &a);
    EXPECT_EQ(a.saveCount, 0);
    EXPECT_TRUE(a.selected);
    EXPECT_FALSE(b.selected);
    // A restore with nothing saved changes no count.
    EXPECT_FALSE(canvas.RestoreCanvas(-1));
    EXPECT_EQ(a.saveCount, 0);
    EXPECT_TRUE(a.selected);
    // Both pens are locals and go before the fixture's canvas does, so the stock pen has to take
    // their place first.
    canvas.SelectObject(stock);
}

TEST(NxCanvasFacade, WithoutAContextSelectionsStillHandBackThePrevious) {
    NxCanvas c;
    NxPen a(0, 1, 0u);
    NxBrush b(unsigned(0x123456));
    NxPen* stockPen = c.SelectObject(&a);
    NxBrush* stockBrush = c.SelectObject(&b);
    EXPECT_NE(stockPen, nullptr);
    EXPECT_NE(stockBrush, nullptr);
    // With no context there is no state to save: the depth stays 0 and the pen's count is
    // untouched.
    EXPECT_EQ(c.SaveCanvas(), 0);
    EXPECT_EQ(a.saveCount, 0);
    EXPECT_EQ(c.SelectObject(stockPen), &a);
    EXPECT_EQ(c.SelectObject(stockBrush), &b);
    EXPECT_FALSE(a.selected);
    EXPECT_FALSE(b.selected);
}

TEST(NxCanvasFacade, MappingResults) {
    NxCanvas c;
    // Each call returns the mode it replaces, so a new canvas starts out anisotropic, which is
    // number 8.
    EXPECT_EQ(c.SetMapMode(NxCanvasMappingModeText), NxCanvasMappingModeAnisotropic);
    EXPECT_EQ(c.SetMapMode(NxCanvasMappingModeAnisotropic), NxCanvasMappingModeText);
    EXPECT_EQ(c.GetMapMode(), 8);
    // Origins are kept as floats and rounded only when handed back, with halves going away from
    // zero: 1.5 gives 2, -2.5 gives -3 and -0.5 gives -1.
    c.SetWindowOrg(1.5f, -2.5f);
    const tagPOINT previous = c.SetWindowOrg(3, 4);
    EXPECT_EQ(previous.x, 2);
    EXPECT_EQ(previous.y, -3);
    c.SetViewportOrg(tagPOINTF{-0.5f, 7.25f});
    const tagPOINT vp = c.SetViewportOrg(0, 0);
    EXPECT_EQ(vp.x, -1);
    EXPECT_EQ(vp.y, 7);
}

TEST_F(AttachedCanvas, InvalidRectangleLimitsTheClipBox) {
    tagRECT r{};
    // The results are GDI's region codes: 1 for an empty region, 2 for a single rectangle and 0
    // for an error.
    EXPECT_EQ(canvas.GetClipBox(&r), 1);
    EXPECT_EQ(CRect(r), CRect());
    canvas.InvalidateRect(CRect(0, 0, 10, 10));
    // The two rectangles do not touch; the invalid area is the box around both, gap included.
    canvas.InvalidateRect(CRect(20, 20, 30, 30));
    EXPECT_EQ(canvas.GetInvalidRect(), CRect(0, 0, 30, 30));
    // This one has no width, so it must not change the union.
    canvas.InvalidateRect(CRect(5, 5, 5, 9));
    EXPECT_EQ(canvas.GetInvalidRect(), CRect(0, 0, 30, 30));
    EXPECT_EQ(canvas.GetClipBoxDevice(&r), 2);
    EXPECT_EQ(CRect(r), CRect(0, 0, 16, 16));  // the surface's visible area
    // The smaller viewport makes each device pixel two logical units, so the 16 visible pixels
    // become 32.
    canvas.SetViewportExt(360, 360);
    EXPECT_EQ(canvas.GetClipBox(&r), 2);
    EXPECT_EQ(CRect(r), CRect(0, 0, 32, 32));
    canvas.ValidateRect();
    EXPECT_EQ(canvas.GetClipBox(&r), 1);
    EXPECT_EQ(canvas.GetClipBox(nullptr), 0);
}

TEST(NxCanvasFacade, HalftoneBrushIsMadeOnce) {
    NxCanvas c;
    NxBrush* brush = c.GetHalftoneBrush();
    ASSERT_NE(brush, nullptr);
    // A second request gives the same pointer, not another brush.
    EXPECT_EQ(c.GetHalftoneBrush(), brush);
    tagLOGBRUSH lb{};
    brush->GetLogBrush(&lb);
    EXPECT_EQ(lb.lbStyle, 3u);
}

// The header of a 2 x 2 device-independent bitmap, its depth still to set.
tagBITMAPINFO TwoByTwoInfo() {
    // Zeroing the rest matters: a compression of 0 means plain uncompressed rows.
    tagBITMAPINFO info{};
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biPlanes = 1;
    return info;
}

TEST_F(AttachedCanvas, StretchDIBitsTakesDepthsThatMakeABitmap) {
    tagBITMAPINFO info = TwoByTwoInfo();
    std::vector<unsigned char> bits(64, 0);
    info.bmiHeader.biBitCount = 16;
    EXPECT_EQ(canvas.StretchDIBits(0, 0, 4, 4, 0, 0, 2, 2, bits.data(), &info, 0, 0xCC0020), -1);
    info.bmiHeader.biBitCount = 24;
    // The result is the height drawn, 4, and not the 2 rows of the source; a refused call gives
    // -1.
    EXPECT_EQ(canvas.StretchDIBits(0, 0, 4, 4, 0, 0, 2, 2, bits.data(), &info, 0, 0xCC0020), 4);
    EXPECT_EQ(canvas.StretchDIBits(0, 0, 4, 4, 0, 0, 2, 2, bits.data(), nullptr, 0, 0xCC0020), -1);
}

// A monochrome picture of a metafile (clear bits are its black) shows like a
// colour one, rather than reporting success and leaving the page blank.
TEST_F(AttachedCanvas, StretchDIBitsDrawsMonochromeRows) {
    tagBITMAPINFO info = TwoByTwoInfo();
    std::vector<unsigned char> black(16, 0);
    auto pixel = [this](int x, int y) {
        // Cairo may hold back drawing, so the surface is flushed before its memory is read
        // directly. Rows are found by the stride, and the mask drops the top byte, which RGB24
        // leaves unused.
        cairo_surface_flush(surface);
        const unsigned char* row = cairo_image_surface_get_data(surface) +
                                   size_t(y) * size_t(cairo_image_surface_get_stride(surface));
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu;
    };
    for (unsigned depth : {24u, 1u}) {
        // The page is made white again for each depth, or the black left by the 24-bit picture
        // would pass for the monochrome one.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        info.bmiHeader.biBitCount = uint16_t(depth);
        EXPECT_EQ(canvas.StretchDIBits(0, 0, 4, 4, 0, 0, 2, 2, black.data(), &info, 0, 0xCC0020), 4) << depth;
        EXPECT_EQ(pixel(1, 1), 0u) << depth << " bits";
        // This pixel lies outside the 4 x 4 target and shows that the drawing stays within it.
        EXPECT_EQ(pixel(8, 8), 0xFFFFFFu) << depth << " bits";
    }
    std::vector<unsigned char> white(16, 0xFF);
    // Set bits are drawn as white, so the ground is black this time.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    info.bmiHeader.biBitCount = 1;
    EXPECT_EQ(canvas.StretchDIBits(0, 0, 4, 4, 0, 0, 2, 2, white.data(), &info, 0, 0xCC0020), 4);
    EXPECT_EQ(pixel(1, 1), 0xFFFFFFu);
}

TEST(NxCanvasFacade, CanvasCreationNeedsAStartedEngine) {
    std::unique_ptr<INxCanvas> plain = CreateCanvas(std::u16string(), std::u16string(), std::u16string());
    ASSERT_NE(plain, nullptr);
    std::unique_ptr<INxCanvas> named =
        CreateCanvas(std::string("driver"), std::string("printer"), std::string());
    ASSERT_NE(named, nullptr);  // returned even though it has no surface
    // The refusal below depends on no earlier test in this process having started the engine, so
    // that is checked first.
    ASSERT_FALSE(g_bInitNgx);
    NxCanvas c;
    EXPECT_FALSE(c.CreateCanvas(u"driver", u"printer", std::string()));
}

TEST(NxCanvasFacade, DragRectWithANegativeSizeDrawsNothing) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 8);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    {
        // The scope ends the canvas before the context and the surface are destroyed.
        NxCanvas c;
        c.Attach(cr, tagSIZE{0, 0}, 1.0f);
        const tagRECT r{0, 0, 8, 8};
        c.SetRubberBandStyle(true, 0);
        c.DrawDragRect(&r, tagSIZE{2, -1}, nullptr, tagSIZE{0, 0}, nullptr, nullptr);
        c.Detach();
    }
    cairo_surface_flush(surface);
    const unsigned char* p = cairo_image_surface_get_data(surface);
    // This byte belongs to the corner pixel, where a frame around r would begin; 0xFF means it is
    // still white.
    EXPECT_EQ(p[0], 0xFF);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

}  // namespace
}  // namespace ngxcore
