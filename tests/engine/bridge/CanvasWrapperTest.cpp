// The canvas wrapper on a real Cairo surface, and print images of a document.
#include "BridgeTestSupport.h"
#include "INgxIOS.h"
#include "INxCanvasIOS.h"
#include "NCWPrinter.h"

#include <cairo.h>

#include <cmath>

using bridge_test::BridgeTest;

namespace {

class CanvasWrapperTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        Start();
    }
};

}  // namespace

TEST_F(CanvasWrapperTest, BareCanvasMapsLogicalToDevice) {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 300), &cairo_surface_destroy);
    // Declared after the surface, so it is released first when the test ends.
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), &cairo_destroy);
    INxCanvasIOS canvas;
    ASSERT_NE(canvas.GetCanvas(), nullptr);
    ASSERT_TRUE(canvas.Attach(cr.get(), 1.0));
    canvas.setMapMode(1);
    // 720 logical units across 300 pixels is a scale of 5/12. The extents are set once, under mode
    // 1, and the checks after the switch to mode 2 rely on them still being in force.
    canvas.SetWindowExt(720, 720);
    canvas.SetViewportExt(300, 300);
    EXPECT_EQ(canvas.LPtoDP(DRect(0, 0, 720, 720)), DRect(0, 0, 300, 300));
    canvas.setMapMode(2);
    EXPECT_EQ(canvas.LPtoDP(DRect(0, 0, 720, 720)), DRect(0, 0, 300, 300));
    EXPECT_EQ(canvas.DPtoLP(DRect(0, 0, 300, 300)), DRect(0, 0, 720, 720));
    // Detach hands back the context given to Attach; the unique_ptr still owns it.
    EXPECT_EQ(canvas.Detach(), cr.get());
    // Replacing the canvas forgets the mapping.
    canvas.setMonoMode(true);
    EXPECT_EQ(canvas.LPtoDP(DRect(0, 0, 720, 720)), DRect(0, 0, 720, 720));
}

TEST_F(CanvasWrapperTest, PrintImageIsTheRegionAtPrinterResolution) {
    const NCWPrinter p = NCWPrinter::HV_620W;
    INgxIOS doc;
    doc.initialize(p.modelName(), p.printerId());
    DRect sheet, printable;
    ASSERT_TRUE(doc.getSheetRect(sheet, printable, true));
    const double dpi = double(doc.getCurrentPrinterDpi());
    ASSERT_GT(dpi, 0);
    const auto image = doc.getPrintingImage(0);
    ASSERT_TRUE(image.has_value());
    // Sheet rectangles are in 1/720 inch, so pixels are units * dpi / 720: at 300 dpi, 720 units
    // make 300 pixels. One pixel of tolerance allows for rounding.
    EXPECT_NEAR(image->width, printable.size.width * dpi / 720.0, 1.0);
    EXPECT_NEAR(image->height, printable.size.height * dpi / 720.0, 1.0);
    // An empty document must print opaque white. Looking at each seventh pixel both ways keeps the
    // check quick.
    for (int y = 0; y < image->height; y += 7)
        for (int x = 0; x < image->width; x += 7) ASSERT_EQ(image->pixel(x, y), 0xFFFFFFFFu) << x << "," << y;
    // Arguments -1 and 2 both give the whole sheet, whereas 0 gave the printable area.
    const auto whole = doc.getPrintingImage(-1);
    const auto two = doc.getPrintingImage(2);
    ASSERT_TRUE(whole && two);
    EXPECT_EQ(whole->width, two->width);
    EXPECT_EQ(whole->height, two->height);
    EXPECT_NEAR(whole->width, sheet.size.width * dpi / 720.0, 1.0);
}
