// The API canvas over a Cairo image surface: the fixed window extent on
// attaching, the mapping it sets up, and a document drawn through it.
#include "ApiTestSupport.h"
#include "NCWCanvas.h"

#include <cairo.h>

using api_test::ApiTest;

namespace {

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
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    EXPECT_EQ(CombineDrawFlags({NCWDrawFlag::Frame, NCWDrawFlag::Print, NCWDrawFlag::DrawThumbnail}), 0x2000021);
}

}  // namespace
