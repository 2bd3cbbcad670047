// The API canvas over a Cairo image surface: the fixed window extent on
// attaching, the mapping it sets up, and a document drawn through it.
#include "ApiTestSupport.h"
#include "NCWCanvas.h"

#include <cairo.h>

using api_test::ApiTest;

namespace {

// Draws through a real Cairo context that the canvas borrows: attach takes it and detach gives the
// same pointer back, which lets several canvases use one context in turn. The draw flags are
// checked as plain integers, both combined and read back one at a time.
class CanvasTest : public ApiTest {};

TEST_F(CanvasTest, AttachSetsTheWindowExtentAndDocumentsDrawThroughIt) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 300);
    cairo_t* cr = cairo_create(surface);
    for (bool sized : {false, true}) {
        NCWCanvas canvas;
        if (sized)
            canvas.attach(cr, DSize{300, 300});
        else
            canvas.attach(cr);
        canvas.setMapMode(NCWMappingMode::Anisotropic);
        canvas.setViewPort(300, 300);
        // Both ways of attaching must give the same mapping: 720 logical units cover 300 device
        // units, so device 150 is 150 * 720 / 300 = 360 logical.
        EXPECT_EQ(canvas.lpToDPRect({0, 0, 720, 720}), DRect(0, 0, 300, 300));
        EXPECT_EQ(canvas.dPToLPPoint({150, 150}), (DPoint{360, 360}));
        EXPECT_EQ(canvas.detach(), cr);
    }

    NCWNgx doc(NCWPrinter::HV_620W);
    NCWCanvas canvas;
    canvas.attach(cr);
    canvas.setMapMode(NCWMappingMode::Anisotropic);
    canvas.setViewPort(300, 300);
    doc.draw(canvas, {0, 0, 300, 300}, {NCWDrawFlag::Normal, NCWDrawFlag::Frame});
    canvas.detach();
    // cairo_create took its own reference to the surface, so the context and the surface each need
    // their release.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    EXPECT_EQ(CombineDrawFlags({NCWDrawFlag::Frame, NCWDrawFlag::Print, NCWDrawFlag::DrawThumbnail}), 0x2000021);
    EXPECT_EQ(CombineDrawFlags({NCWDrawFlag::Print, NCWDrawFlag::Mono}), 0x60);
    EXPECT_EQ(CombineDrawFlags({}), 0);
}

TEST(DrawFlagTest, OnlyTheTablesRawValuesAreFlags) {
    EXPECT_EQ(NCWDrawFlagInit(0x2000000), NCWDrawFlag::DrawThumbnail);
    EXPECT_EQ(NCWDrawFlagInit(0x800000), NCWDrawFlag::PrintColorShowMode);
    EXPECT_EQ(NCWDrawFlagInit(0), NCWDrawFlag::Normal);
    // 3 contains Frame's bit 0x1 and is still refused: a raw number must equal one table value,
    // not a mix of bits.
    for (int64_t raw : {int64_t(0x1000000), int64_t(3), int64_t(-1), int64_t(0x4000000)})
        EXPECT_FALSE(NCWDrawFlagInit(raw).has_value()) << std::hex << raw;
}

}  // namespace
