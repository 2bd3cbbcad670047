// The attribute helper: which pen, brush, colours and operation it puts on the
// canvas for an object, its masks, its two-pass copies and its tile scales.
#include "DocumentTestSupport.h"
#include "canvas/CanvasPrintSettings.h"
#include "canvas/NxCanvas.h"
#include "objects/NxGdi.h"
#include "objects/NxObj.h"

#include <cairo.h>
#include <gtest/gtest.h>

namespace {

using namespace ngxcore;

// A screen canvas on a white image.
struct Screen {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 64, 64);
    cairo_t* cr = cairo_create(surface);
    NxCanvas canvas;
    Screen() {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        canvas.Attach(cr, tagSIZE{64, 64}, 1.0f);
        canvas.InvalidateRect(tagRECT{0, 0, 64, 64});  // the area a paint would update
    }
    ~Screen() {
        canvas.Detach();
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

CNxObj* Solid(CNxObj& o, int32_t rop) {
    o.m_pen.m_nStyle = 0;
    o.m_pen.m_width = tagPOINT{25, 0};
    o.m_pen.m_rgbColor = 0x0000FF;
    o.m_brush.m_nStyle = 0;
    o.m_brush.m_rgbColor = 0x00FF00;
    o.m_bkColor.m_rgbColor = 0xFF0000;
    o.m_nROPMode = rop;
    return &o;
}

class Gdi : public document_test::EngineTest {};

TEST_F(Gdi, PenWidthCorrection) {
    struct Case {
        uint32_t flags;
        int64_t x;
    } cases[] = {{INxObj::ThickLine, 26}, {INxObj::LowResolution, 25}, {0, 25}};
    for (const Case& c : cases) {
        Screen s;
        CNxObj o(CRect(0, 0, 40, 40));
        CNxGdi gdi;
        gdi.SelectObject(&s.canvas, Solid(o, 13), c.flags, true);
        tagLOGPEN lp{};
        ASSERT_TRUE(s.canvas.GetCurrentPen()->GetLogPen(&lp));
        EXPECT_EQ(lp.lopnWidth.x, c.x) << c.flags;
        gdi.UnSelectObject(&s.canvas);
    }
}

TEST_F(Gdi, ColoursAndOperationByRasterOperationAndMono) {
    struct Case {
        int32_t rop;
        uint32_t flags;
        uint32_t text, bk, pen;
        int canvasRop;
    } cases[] = {
        {4, 0, 0xFF0000, 0x00FF00, 0xFFFF00, 13},                         // colour, reversing
        {13, 0, 0x00FF00, 0xFF0000, 0x0000FF, 13},                        // colour, normal
        {13, INxObj::Mono, 0x111111, 0xEEEEEE, 0x111111, 13},             // mono keeps the canvas's
        {4, INxObj::Mono, 0xEEEEEE, 0x111111, 0xEEEEEE, 13},              // mono swaps
        {4, INxObj::Mono | INxObj::MonoDC, 0x111111, 0xEEEEEE, 0x111111, 4},  // the mono canvas reverses
    };
    for (const Case& c : cases) {
        Screen s;
        s.canvas.SetTextColor(0x111111);
        s.canvas.SetBkColor(0xEEEEEE);
        s.canvas.SetROP2(9);
        CNxObj o(CRect(0, 0, 40, 40));
        CNxGdi gdi;
        gdi.SelectObject(&s.canvas, Solid(o, c.rop), c.flags, true);
        EXPECT_EQ(s.canvas.GetTextColor(), c.text) << c.rop << "/" << c.flags;
        EXPECT_EQ(s.canvas.GetBkColor(), c.bk) << c.rop << "/" << c.flags;
        EXPECT_EQ(s.canvas.GetROP2(), c.canvasRop) << c.rop << "/" << c.flags;
        tagLOGPEN lp{};
        ASSERT_TRUE(s.canvas.GetCurrentPen()->GetLogPen(&lp));
        EXPECT_EQ(lp.lopnColor & 0xFFFFFF, c.pen) << c.rop << "/" << c.flags;
        gdi.UnSelectObject(&s.canvas);
        EXPECT_EQ(s.canvas.GetTextColor(), 0x111111u);
        EXPECT_EQ(s.canvas.GetBkColor(), 0xEEEEEEu);
        EXPECT_EQ(s.canvas.GetROP2(), 9);
    }
}

TEST_F(Gdi, PatternBrushOnlyForPatternsZeroAndOneWhenAllowed) {
    struct Case {
        uint32_t hatch;
        bool allow;
        uint32_t style;
    } cases[] = {{1, true, 3}, {1, false, 1}, {2, true, 1}, {0, true, 3}};
    for (const Case& c : cases) {
        Screen s;
        CNxObj o(CRect(0, 0, 40, 40));
        Solid(o, 13);
        o.m_brush.m_nStyle = 3;
        o.m_brush.m_nHatch = c.hatch;
        CNxGdi gdi;
        gdi.SelectObject(&s.canvas, &o, 0, c.allow);
        tagLOGBRUSH lb{};
        ASSERT_TRUE(s.canvas.GetCurrentBrush()->GetLogBrush(&lb));
        EXPECT_EQ(lb.lbStyle, c.style) << c.hatch << c.allow;
        gdi.UnSelectObject(&s.canvas);
    }
    EXPECT_TRUE(CNxObj().IsPatternUsed2() == false);
}

TEST_F(Gdi, MaskOnlyInMonoForMaskingOperations) {
    Screen s;
    CNxObj o(CRect(0, 0, 40, 40));
    CNxGdi gdi;
    EXPECT_FALSE(gdi.DrawMask(&s.canvas, Solid(o, 13), INxObj::Mono));
    EXPECT_FALSE(gdi.DrawMask(&s.canvas, Solid(o, 9), 0));
    s.canvas.SetTextColor(0x123456);
    EXPECT_TRUE(gdi.DrawMask(&s.canvas, Solid(o, 9), INxObj::Mono));
    EXPECT_EQ(s.canvas.GetTextColor(), 0x123456u);
}

// A black 8 x 8 source copied with SRCAND only (MonoDC) or with both passes.
TEST_F(Gdi, SpreadCopiesWholeTilesOnly) {
    Screen s;
    NxCanvas mem;
    ASSERT_TRUE(mem.CreateCompatibleCanvas(&s.canvas));
    NxBitmap black;
    ASSERT_TRUE(black.CreateCompatibleBitmap(&s.canvas, 8, 8));
    NxBitmap* old = mem.SelectObject(&black);
    mem.FillSolidRect(CRect(0, 0, 8, 8), 0);
    CNxGdi gdi;
    gdi.SpreadBitBlt(&s.canvas, 0, 0, 20, 8, &mem, 0, 0, 8, 8, false);
    cairo_surface_flush(s.surface);
    auto px = [&](int x, int y) {
        return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s.surface) +
                                                 y * cairo_image_surface_get_stride(s.surface))[x] &
               0xFFFFFF;
    };
    EXPECT_EQ(px(3, 3), 0u);
    EXPECT_EQ(px(12, 3), 0u);
    EXPECT_EQ(px(17, 3), 0xFFFFFFu);  // the partial third column is left undrawn
    mem.SelectObject(old);
}

TEST_F(Gdi, BitmapScaleOfPrintingCanvases) {
    struct Case {
        int cx, cy;
        tagSIZE texture, pattern;
    } cases[] = {{180, 360, {180, 360}, {360, 720}}, {300, 600, {360, 600}, {360, 600}},
                 {180, 180, {360, 360}, {360, 360}}};
    for (const Case& c : cases) {
        NxCanvas canvas;
        tagCanvasPrintSettings settings;
        settings.width = 72;
        settings.height = 72;
        settings.resolutionX = 300;
        settings.resolutionY = 300;
        ASSERT_TRUE(canvas.CreateCanvas(u"WINSPOOL", u"Tape One", settings));
        canvas.SetMapMode(8);
        canvas.SetWindowExt(720, 720);
        canvas.SetViewportExt(c.cx, c.cy);
        const tagSIZE t = CNxGdi::GetBitmapScale(&canvas, true), p = CNxGdi::GetBitmapScale(&canvas, false);
        EXPECT_EQ(t.cx, c.texture.cx) << c.cx << "x" << c.cy;
        EXPECT_EQ(t.cy, c.texture.cy) << c.cx << "x" << c.cy;
        EXPECT_EQ(p.cx, c.pattern.cx) << c.cx << "x" << c.cy;
        EXPECT_EQ(p.cy, c.pattern.cy) << c.cx << "x" << c.cy;
    }
}

TEST_F(Gdi, PatternTilesAndTexturesLoad) {
    NxBitmap tile;
    ASSERT_TRUE(CNxGdi::GetBrushBitmap(&tile, 5, nullptr));
    EXPECT_EQ(tile.GetWidth(), 8);
    EXPECT_EQ(tile.GetHeight(), 8);
    EXPECT_FALSE(CNxGdi::GetBrushBitmap(&tile, 60, nullptr));
    // Texture n is bitmap n + 529 in colour and n + 559 in print colours.
    NxBitmap colour, grey;
    ASSERT_TRUE(colour.LoadBitmap(1u + 529));
    ASSERT_TRUE(grey.LoadBitmap(1u + 559));
    Screen s;
    CNxGdi::DrawTexture(&s.canvas, tagRECT{0, 0, 64, 64}, 1, nullptr, false);
    CNxGdi::DrawPattern(&s.canvas, tagRECT{0, 0, 64, 64}, 15, nullptr, false);
}

TEST(PatternBitmaps, StripsOfTheGenerator) {
    const std::string root = std::string(NUVEX_FIXTURES_DIR) + "/../../resources/ngxdata.bundle";
    const std::string script =
        "from PIL import Image; import numpy as np\n"
        "a=np.array(Image.open('" + root + "/NxBrush.bmp').convert('RGB'))\n"
        "b=np.array(Image.open('" + root + "/NxBrush360.bmp').convert('RGB'))\n"
        "assert a.shape==(8,480,3) and b.shape==(16,960,3)\n"
        "assert (a.repeat(2,0).repeat(2,1)==b).all()\n"
        "for n in ['linen','floor','plate','washi','tile','brick','hana','metal','wood','glass','marbl',"
        "'rock','water','pool','kawa','hana2','arab','wedge','check','ethnc']:\n"
        "  tx=Image.open('" + root + "/tx_'+n+'.bmp').convert('RGB')\n"
        "  tm=np.array(Image.open('" + root + "/tm_'+n+'.bmp').convert('L'))\n"
        "  assert (np.array(tx.convert('L'))==tm).all(), n\n"
        "print('ok')\n";
    EXPECT_EQ(document_test::Shell("/usr/bin/python3 -c \"" + script + "\""), "ok\n");
}

}  // namespace
