/*
 * Tests the print bitmap of a canvas. CreateCanvas makes it white, sized from a settings record or
 * from a named printer's current paper; drawing goes through the canvas, and the result leaves as
 * a snapshot from GetPrintingImage or is taken out by TakePrintingImage or TakePrintingRows. Most
 * tests draw the same thing along two paths and ask for equal bytes. The tests share the engine's
 * started flag, the printer folder and a page kept from one print for the next, so the order in
 * which canvases are created matters.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/CanvasPrintSettings.h"
#include "canvas/NxCanvas.h"
#include "CanvasSurface.h"
#include "canvas/NxCanvasIOS.h"
#include "PrinterTestState.h"
#include "document/Ngx.h"
#include "gdi/NxBitmap.h"
#include "gdi/NxBrush.h"
#include "gdi/NxPen.h"
#include "gdi/NxRgn.h"
#include "image/BitmapFormat.h"
#include "printer/device/CNXPrinter.h"
#include "printer/device/Prnlist.h"

using namespace ngxcore;

namespace {

// CreateCanvas refuses while g_bInitNgx is false, so a printing test declares one of these before
// its canvas. Declared first, it is destroyed last, and the flag is off again for the next test.
struct EngineStarted {
    EngineStarted() { g_bInitNgx = true; }
    ~EngineStarted() { g_bInitNgx = false; }
};

// Width and height are in 1/720 inch, whatever the resolution: 2880 at 300 dpi is 2880 / 720 * 300
// = 1200 pixels.
tagCanvasPrintSettings Record(int64_t width, int64_t height, uint32_t dpiX, uint32_t dpiY, bool mono) {
    tagCanvasPrintSettings s;
    s.width = width;
    s.height = height;
    s.resolutionX = dpiX;
    s.resolutionY = dpiY;
    s.monochrome = mono;
    return s;
}

// The print image, released at the end of the test.
struct PrintCanvasImage {
    // Takes over one reference and drops it in the destructor. A null surface is accepted and left
    // alone, but the readers below need a real one, so tests check surface before they read.
    explicit PrintCanvasImage(cairo_surface_t* s) : surface(s) {}
    ~PrintCanvasImage() {
        if (surface) cairo_surface_destroy(surface);
    }
    int Width() const { return cairo_image_surface_get_width(surface); }
    int Height() const { return cairo_image_surface_get_height(surface); }
    cairo_format_t Format() const { return cairo_image_surface_get_format(surface); }
    // One byte a pixel: meant for an A8 image. On a 32-bit image x would step through single
    // channels.
    uint8_t Grey(int x, int y) const {
        return cairo_image_surface_get_data(
            surface)[size_t(y) * size_t(cairo_image_surface_get_stride(surface)) + x];
    }
    // Four bytes a pixel: meant for the 32-bit formats. For RGB24 the top byte means nothing and
    // the caller has to mask it.
    uint32_t Argb(int x, int y) const {
        const unsigned char* row = cairo_image_surface_get_data(surface) +
                                   size_t(y) * size_t(cairo_image_surface_get_stride(surface));
        return reinterpret_cast<const uint32_t*>(row)[x];
    }
    cairo_surface_t* surface;
};

// Whether rows of the image's size hold its pixels widened to opaque ones
// (grey levels as opaque greys); the pixels not white are counted in inked.
::testing::AssertionResult RowsAreTheImageWidened(const std::vector<uint8_t>& rows, const PrintCanvasImage& image,
                                                  bool grey, int* inked = nullptr) {
    // rows must hold width * height * 4 bytes with no padding between rows, unlike the image,
    // which is read by its stride. Callers check the size first.
    const int w = image.Width(), h = image.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t p;
            std::memcpy(&p, &rows[(size_t(y) * size_t(w) + size_t(x)) * 4], 4);
            // Multiplying by 0x010101 copies the level into all three colour channels: level 0x80
            // gives 0x808080, and with the alpha 0xFF808080.
            const uint32_t expected = grey ? 0xFF000000u | 0x010101u * image.Grey(x, y) : image.Argb(x, y);
            if (p != expected) {
                char at[80];
                std::snprintf(at, sizeof at, "pixel (%d, %d) is %08X, the image's %08X", x, y, p, expected);
                return ::testing::AssertionFailure() << at;
            }
            // At this point p equals expected, so counting either is the same. The count is added
            // to what the caller passed in and stops at the first mismatch.
            if (inked) *inked += expected != 0xFFFFFFFFu;
        }
    return ::testing::AssertionSuccess();
}

// The print rows of a 220 x 100 dot page at 720 dpi after draw, grey or in
// colour; none when the canvas cannot be made.
std::vector<uint8_t> PrintedRows(bool grey, const std::function<void(NxCanvas&)>& draw) {
    auto canvas = std::make_unique<NxCanvas>();
    auto settings = Record(220, 100, 720, 720, grey);
    // An empty result stands for failure. Two failed pages would compare equal, so callers assert
    // that one of them is not empty.
    if (!canvas->CreateCanvas(u"", u"printer", settings)) return {};
    draw(*canvas);
    int w = 0, h = 0;
    std::vector<uint8_t> rows;
    canvas->TakePrintingRows(w, h, rows);
    return rows;
}

}  // namespace

TEST(PrintCanvas, RecordSizesTheWhiteBitmap) {
    EngineStarted started;
    struct Case {
        int64_t width, height;
        uint32_t dpiX, dpiY;
        int pixelsX, pixelsY;
    } cases[] = {
        {2880, 1440, 300, 300, 1200, 600},
        {2880, 1440, 300, 600, 1200, 1200},
        {1000, 1001, 360, 203, 500, 282},  // rounded to the nearest pixel
    };
    // The last case shows the rounding: 1001 / 720 * 203 is 282.2, which gives 282 rows. The
    // second has different resolutions across and down, so exchanging them would show.
    for (const Case& c : cases) {
        NxCanvas canvas;
        auto settings = Record(c.width, c.height, c.dpiX, c.dpiY, true);
        ASSERT_TRUE(canvas.CreateCanvas(u"driver", u"printer", settings));
        EXPECT_TRUE(canvas.IsPrinting());
        // GetPrintingImage hands over a reference that the caller must release, which the wrapper
        // does at the end of each pass.
        PrintCanvasImage image(canvas.GetPrintingImage());
        ASSERT_NE(image.surface, nullptr);
        EXPECT_EQ(image.Format(), CAIRO_FORMAT_A8);
        EXPECT_EQ(image.Width(), c.pixelsX);
        EXPECT_EQ(image.Height(), c.pixelsY);
        // Cairo pads A8 rows to whole 32-bit words, so a row can be longer than its width and must
        // be stepped by the stride.
        EXPECT_EQ(cairo_image_surface_get_stride(image.surface) % 4, 0);
        bool white = true;
        for (int y = 0; y < image.Height() && white; ++y)
            for (int x = 0; x < image.Width() && white; ++x) white = image.Grey(x, y) == 255;
        EXPECT_TRUE(white) << c.pixelsX << "x" << c.pixelsY;
    }
}

TEST(PrintCanvas, BlackRectangleLandsOnItsPixels) {
    EngineStarted started;
    NxCanvas canvas;
    auto settings = Record(2880, 1440, 300, 300, true);
    ASSERT_TRUE(canvas.CreateCanvas(u"", u"printer", settings));
    // One inch in from the left, half an inch down, one inch by half an inch:
    // pixels 300 to 599 across and, since the canvas aligns every point one
    // device pixel lower, 151 to 300 down at 300 dpi.
    canvas.FillSolidRect(CRect(720, 360, 1440, 720), 0x000000);
    // Taken here, between the two drawings, so that the end of the test can show it is a snapshot
    // and not a view of the live bitmap.
    PrintCanvasImage image(canvas.GetPrintingImage());
    ASSERT_NE(image.surface, nullptr);
    int wrong = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            // Half an inch is 150 pixels at 300 dpi; one lower makes the first black row 151 and
            // the last 300. Columns are not shifted.
            const bool inside = x >= 300 && x < 600 && y > 150 && y <= 300;
            wrong += image.Grey(x, y) != (inside ? 0 : 255);
        }
    EXPECT_EQ(wrong, 0);

    // Nothing drawn into the print bitmap is smoothed: a slanted line leaves
    // only black and white pixels.
    canvas.SelectStockObjectPen(7);
    canvas.MoveTo(0, 0);
    canvas.LineTo(2000, 1300);
    PrintCanvasImage lined(canvas.GetPrintingImage());
    int grey = 0, black = 0;
    for (int y = 0; y < lined.Height(); ++y)
        for (int x = 0; x < lined.Width(); ++x) {
            // Counts pixels that are neither black nor white; a single smoothed edge pixel would
            // make the count non-zero.
            grey += lined.Grey(x, y) != 0 && lined.Grey(x, y) != 255;
            black += lined.Grey(x, y) == 0;
        }
    EXPECT_EQ(grey, 0);
    // The rectangle alone accounts for 300 * 150 black pixels, so the line must have added some
    // outside it. Without this check a line that was never drawn would pass the test for
    // smoothing.
    EXPECT_GT(black, 300 * 150);
    // The first image was taken before the line and does not show it.
    EXPECT_EQ(image.Grey(100, 65), 255);
}

TEST(PrintCanvas, GreyLevelsFollowEveryColourChangeAlongARow) {
    EngineStarted started;
    NxCanvas canvas;
    // 720 dpi: one unit a pixel; a width that is no multiple of eight.
    auto settings = Record(37, 12, 720, 720, true);
    ASSERT_TRUE(canvas.CreateCanvas(u"", u"printer", settings));
    const uint32_t a = 0x003264C8, b = 0x0082F00A;  // 0x00BBGGRR
    // Weighted grey in thousandths, with 500 added to round to nearest. Colour a has red 200,
    // green 100 and blue 50: 59800 + 58700 + 5700 + 500 = 124700, which gives 124. Colour b, with
    // 10, 240 and 130, gives 159.
    auto level = [](uint32_t c) {
        const uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, bl = (c >> 16) & 0xFF;
        return uint8_t((r * 299 + g * 587 + bl * 114 + 500) / 1000);
    };
    // A run across a group of eight, one pixel of another colour, the first
    // colour again, and a last pixel in the tail of the row.
    canvas.FillSolidRect(CRect(3, 0, 21, 12), a);
    canvas.FillSolidRect(CRect(21, 0, 22, 12), b);
    canvas.FillSolidRect(CRect(22, 0, 23, 12), a);
    canvas.FillSolidRect(CRect(36, 0, 37, 12), b);
    PrintCanvasImage image(canvas.GetPrintingImage());
    ASSERT_NE(image.surface, nullptr);
    ASSERT_EQ(image.Width(), 37);
    for (int x = 0; x < 37; ++x) {
        const uint8_t expected = x < 3    ? 255
                                 : x < 21 ? level(a)
                                 : x == 21 ? level(b)
                                 : x == 22 ? level(a)
                                 : x == 36 ? level(b)
                                           : 255;
        // Row 6 is well inside the fills. Rows at the top edge are avoided because the canvas
        // places points one pixel lower.
        EXPECT_EQ(image.Grey(x, 6), expected) << x;
    }
}

// The rows handed out are the print image widened to opaque pixels, grey
// levels included, whatever the colours drawn and the width of the rows; a
// bitmap someone else still holds is copied, never changed.
TEST(PrintCanvas, RowsAreThePrintImageWidened) {
    EngineStarted started;
    for (const bool grey : {true, false})
        for (const int width : {37, 64})
            for (const bool heldElsewhere : {false, true}) {
                SCOPED_TRACE(testing::Message() << (grey ? "grey" : "colour") << ", width " << width
                                                << (heldElsewhere ? ", held elsewhere" : ""));
                // Declared as NxCanvasIOS because the test needs Context() to get at the surface
                // being drawn on.
                NxCanvasIOS canvas;
                auto settings = Record(width, 12, 720, 720, grey);
                ASSERT_TRUE(canvas.CreateCanvas(u"", u"printer", settings));
                canvas.FillSolidRect(CRect(3, 0, 21, 12), 0x003264C8);
                // This fill and the next cover only some of the rows, so neighbouring rows differ
                // and a result carried from one row to the next would be found.
                canvas.FillSolidRect(CRect(21, 2, 22, 9), 0x0082F00A);
                canvas.FillSolidRect(CRect(30, 5, width, 7), 0x00000000);
                // The last column has a colour of its own: at width 37 it is in the tail after the
                // last group of eight, at width 64 it ends a full group.
                canvas.FillSolidRect(CRect(width - 1, 0, width, 12), 0x00808080);
                // Must be taken before the rows, since afterwards the canvas has no print bitmap
                // to make an image from.
                PrintCanvasImage image(canvas.GetPrintingImage());
                ASSERT_NE(image.surface, nullptr);
                // cairo_get_target gives no reference of its own, so one is added here for the
                // wrapper to release. The extra holder is what makes the bitmap held elsewhere;
                // otherwise the wrapper holds null.
                PrintCanvasImage held(heldElsewhere ? cairo_surface_reference(cairo_get_target(canvas.Context()))
                                                    : nullptr);
                // Pixel (5, 5) is inside the first fill, so it is drawn on. Converting the rows in
                // place would write over it while someone else holds the surface.
                const uint32_t heldCorner = heldElsewhere ? held.Argb(5, 5) : 0;
                int w = 0, h = 0;
                std::vector<uint8_t> rows;
                ASSERT_TRUE(canvas.TakePrintingRows(w, h, rows));
                ASSERT_EQ(w, width);
                ASSERT_EQ(h, 12);
                ASSERT_EQ(rows.size(), size_t(w) * size_t(h) * 4);
                EXPECT_EQ(canvas.GetPrintingImage(), nullptr) << "the rows took the print bitmap";
                if (heldElsewhere) {
                    EXPECT_EQ(held.Argb(5, 5), heldCorner);
                }
                EXPECT_TRUE(RowsAreTheImageWidened(rows, image, grey));
            }
    // A canvas attached to another context has no print bitmap even though it can be drawn on.
    test::CanvasSurface screen(20, 20);
    int w = 0, h = 0;
    std::vector<uint8_t> rows;
    EXPECT_FALSE(screen.canvas.TakePrintingRows(w, h, rows)) << "no print bitmap, no rows";
}

// Taking the rows reads only what drawing reached: whatever writes the page,
// alone on it somewhere in the middle, the rows are still the print image
// widened, in grey and in colour, and so is a page drawn on through the
// context it handed out.
TEST(PrintCanvas, RowsTakenAfterEachWayOfDrawingAreThePrintImageWidened) {
    EngineStarted started;
    // Four bytes a pixel with every fourth one, the alpha, set to 0xFF. The other bytes are i * 37
    // cut to eight bits, so they vary: byte 8 is 296 - 256 = 40.
    ByteArray bmp = [] {
        std::vector<unsigned char> rows(7 * 5 * 4);
        for (size_t i = 0; i < rows.size(); ++i) rows[i] = (i % 4 == 3) ? 0xFF : uint8_t(i * 37);
        return BitmapDataToBMPFileFormat32(rows.data(), 7, 5, 0);
    }();
    ASSERT_TRUE(bmp);
    // Three opaque pixels whose colour channels are equal, so the picture is grey already although
    // it is stored in 32 bits.
    const unsigned char greyRows[3 * 4] = {0x20, 0x20, 0x20, 0xFF, 0x90, 0x90, 0x90, 0xFF, 0, 0, 0, 0xFF};
    NxBitmap picture, mask;
    ASSERT_TRUE(picture.CreateBitmap(3, 1, 1, 32, greyRows));
    // Three pixels of one byte each; the fourth byte pads the row to four.
    const unsigned char maskRows[4] = {0x00, 0x80, 0xFF, 0};
    ASSERT_TRUE(mask.CreateBitmap(3, 1, 1, 8, maskRows));
    // Coverage of many strengths, i * 29 cut to eight bits, in contrast to the glyph below, which
    // is nothing but empty and full.
    std::vector<unsigned char> coverage(12 * 9);
    for (size_t i = 0; i < coverage.size(); ++i) coverage[i] = uint8_t(i * 29);
    const tagPOINT star[] = {{100, 30}, {112, 70}, {80, 45}, {120, 45}, {88, 70}};
    // A glyph as a print page gets it, unsmoothed: runs of empty and full
    // that meet inside groups of eight.
    std::vector<unsigned char> glyph(24 * 10);
    // Five empty then six full, moved one column left with each row. Row 0 is full in columns 5 to
    // 10 and 16 to 21, so its first run crosses the group boundary at 8.
    for (size_t i = 0; i < glyph.size(); ++i) glyph[i] = (i % 24 + i / 24) % 11 < 5 ? 0 : 0xFF;
    // Draws the bitmap through a memory canvas, stretching 3 x 1 pixels to 31 x 17. The text and
    // background colours are set for bitmaps that are masks. The previous bitmap is selected back
    // before memory is destroyed, so that it does not end while holding the caller's bitmap.
    auto blit = [&](NxCanvas& c, NxBitmap& bitmap, unsigned rop) {
        NxCanvas memory;
        memory.CreateCompatibleCanvas(&c);
        NxBitmap* old = memory.SelectObject(&bitmap);
        c.SetTextColor(0x00305070);
        c.SetBkColor(0x00C0A080);
        c.SetStretchBltMode(4);
        c.StretchBlt(90, 40, 31, 17, &memory, 0, 0, 3, 1, rop, true);
        memory.SelectObject(old);
    };
    // A fill in a colour without an outline.
    auto filled = [](NxCanvas& c, const std::function<void()>& draw) {
        // The brush lives only in this function, so draw must run while it is selected and the
        // previous brush must be back before it ends. The stock pen is not put back and stays
        // selected on the canvas.
        NxBrush brush(0x00A06020u);
        NxBrush* b = c.SelectObject(&brush);
        c.SelectStockObjectPen(8);
        draw();
        c.SelectObject(b);
    };
    // Each entry must leave something other than white on an empty page, because the rows are also
    // checked for ink. Entries are run alone on a page and also one after another on a single
    // canvas, where state they leave behind, such as a turn, meets the entries after them.
    const std::pair<const char*, std::function<void(NxCanvas&)>> drawings[] = {
        {"solid box", [](NxCanvas& c) { c.FillSolidRect(CRect(90, 40, 131, 57), 0x003264C8); }},
        {"outlined ellipse",
         [](NxCanvas& c) {
             NxPen pen(0, 5, 0x0000A0FFu);
             NxBrush brush(0x00406080u);
             NxPen* p = c.SelectObject(&pen);
             NxBrush* b = c.SelectObject(&brush);
             tagRECT r{85, 35, 135, 66};
             c.Ellipse(&r);
             // Pen and brush are locals of this function and must be deselected before they go.
             c.SelectObject(p), c.SelectObject(b);
         }},
        {"wide mitred line",
         [](NxCanvas& c) {
             NxPen pen(0x2000, 9, 0x00102030u);
             NxPen* p = c.SelectObject(&pen);
             // The path turns back sharply at (140, 40), where a mitred join points out beyond the
             // given points. The area drawn is therefore larger than the box around the points.
             const tagPOINT line[] = {{80, 30}, {140, 40}, {82, 60}};
             c.Polyline(line, 3);
             c.SelectObject(p);
         }},
        {"star", [&](NxCanvas& c) { filled(c, [&] { c.Polygon(star, 5); }); }},
        {"star repeated from kept coverage",
         [&](NxCanvas& c) {
             filled(c, [&] {
                 tagPOINTF points[5];
                 // The same star as in the entry before, in floating-point coordinates, sent down
                 // the path that may repeat coverage it kept.
                 for (int i = 0; i < 5; ++i) points[i] = {float(star[i].x), float(star[i].y)};
                 const int count = 5;
                 c.PolyPolygonRepeated(points, &count, 1);
             });
         }},
        {"turned box",
         [](NxCanvas& c) {
             // The turn is not undone here, so on a canvas that goes on drawing it stays in force.
             c.RotateAt(30, 110, 50);
             c.FillSolidRect(CRect(95, 44, 125, 56), 0x00808080);
         }},
        {"inverted box",
         [](NxCanvas& c) {
             c.SetROP2(6);
             c.SelectStockObjectPen(8);
             c.Rectangle(CRect(90, 40, 131, 57));
             // Sets the mode used by what is drawn next, so that the inversion ends with this
             // entry.
             c.SetROP2(13);
         }},
        {"hatched box",
         [](NxCanvas& c) {
             NxBrush hatch;
             hatch.CreateHatchBrush(4, 0x000000);
             const tagRECT r{90, 40, 131, 57};
             c.FillRect(&r, &hatch);
         }},
        {"pixel", [](NxCanvas& c) { c.SetPixel(110, 50, 0x00306090); }},
        {"boxes",
         [&](NxCanvas& c) {
             filled(c, [&] {
                 // Points of both boxes lie in one array and counts cuts it up: the first four
                 // span 90 to 100 across, the next four 110 to 131, with a gap between them that
                 // must stay white.
                 tagPOINT boxes[] = {{90, 40}, {100, 40}, {100, 57}, {90, 57},
                                     {110, 40}, {131, 40}, {131, 50}, {110, 50}};
                 int counts[] = {4, 4};
                 c.PolyPolygon(boxes, counts, 2);
             });
         }},
        {"coverage", [&](NxCanvas& c) { c.DrawMaskImage(coverage.data(), 100, 45, 12, 9, 12, 0x00306090); }},
        // An opaque grey laid on a grey page is its own level already.
        {"grey box", [](NxCanvas& c) { c.FillSolidRect(CRect(90, 40, 131, 57), 0x00808080); }},
        {"black coverage", [&](NxCanvas& c) { c.DrawMaskImage(coverage.data(), 100, 45, 12, 9, 12, 0); }},
        {"black glyph coverage",
         [&](NxCanvas& c) { c.DrawMaskImage(glyph.data(), 98, 44, 24, 10, 24, 0x00404040); }},
        {"black coverage over colours",
         [&](NxCanvas& c) {
             // Laid first so that the black coverage, columns 100 to 111, falls partly on a
             // coloured box, partly on the ellipse's outline and partly on white.
             c.FillSolidRect(CRect(96, 40, 106, 57), 0x003264C8);
             NxPen pen(0, 3, 0x0000A0FFu);
             NxPen* p = c.SelectObject(&pen);
             c.SelectStockObjectBrush(5);
             tagRECT r{104, 42, 118, 58};
             c.Ellipse(&r);
             c.SelectObject(p);
             c.DrawMaskImage(coverage.data(), 100, 45, 12, 9, 12, 0);
             c.DrawMaskImage(glyph.data(), 98, 44, 24, 10, 24, 0);
         }},
        {"turned coverage",
         [&](NxCanvas& c) {
             // Turned by 45 degrees, the mask no longer lies along the pixel rows and cannot be
             // laid row by row.
             c.RotateAt(45, 106, 50);
             c.DrawMaskImage(coverage.data(), 100, 45, 12, 9, 12, 0x00306090);
         }},
        {"image", [&](NxCanvas& c) { c.DrawImage(bmp.get(), CRect(90, 40, 131, 57), 0, 0, 7, 5, 0, false); }},
        {"copied bitmap", [&](NxCanvas& c) { blit(c, picture, 0xCC0020); }},
        {"through a mask", [&](NxCanvas& c) { blit(c, mask, 0x8800C6); }},
        {"lightened in through a mask",
         [&](NxCanvas& c) {
             // Pages start white, and lightening white changes nothing. The black box, columns 104
             // to 107, lies inside the 90 to 120 the mask covers and gives it something to
             // lighten.
             c.FillSolidRect(CRect(104, 46, 108, 50), 0x00000000);
             blit(c, mask, 0xEE0086);
         }},
        {"a mask over its background", [&](NxCanvas& c) { blit(c, mask, 0x00660046); }},
        {"handed-out context",
         [](NxCanvas& c) {
             // NxCanvas offers no Context() here, so the canvas is taken down from the shared base
             // to NxCanvasIOS. What follows is drawn by cairo itself, so the canvas gets no call
             // that tells it which pixels changed.
             cairo_t* cr = static_cast<NxCanvasIOS*>(static_cast<NxCanvasBase*>(c))->Context();
             cairo_set_source_rgb(cr, 0.2, 0.5, 0.7);
             cairo_rectangle(cr, 100, 45, 10, 5);
             cairo_fill(cr);
         }},
    };
    // The image taken at the end of a print is the image of the page, and
    // the next page of the size starts from the pixels it leaves: drawn on
    // them, every drawing gives the image a page of new memory gives.
    const auto bytesOf = [](const PrintCanvasImage& image) {
        // Copies whole strides. At 220 pixels a row is 220 or 880 bytes, both multiples of four,
        // so there is no padding whose contents could make equal images differ.
        const unsigned char* data = cairo_image_surface_get_data(image.surface);
        return std::vector<unsigned char>(
            data, data + size_t(cairo_image_surface_get_stride(image.surface)) * size_t(image.Height()));
    };
    // The page left behind and the page made next are each tried in grey and in colour, so a kept
    // page is also met in the other mode.
    for (const bool dirtyGrey : {true, false})
        for (const auto& [name, draw] : drawings)
            for (const bool grey : {true, false}) {
                SCOPED_TRACE(testing::Message() << name << (grey ? ", grey" : ", colour") << " after a "
                                                << (dirtyGrey ? "grey" : "colour") << " page");
                auto settings = Record(220, 100, 720, 720, grey);
                auto dirtySettings = Record(220, 100, 720, 720, dirtyGrey);
                NxCanvas dirty;
                ASSERT_TRUE(dirty.CreateCanvas(u"", u"printer", dirtySettings));
                // Runs every drawing on one page so that the pixels left behind are far from white
                // in many places. Any that were not cleared for the next page would show there.
                for (const auto& each : drawings) each.second(dirty);
                PrintCanvasImage dirtyImage(dirty.GetPrintingImage());
                // Taken after the snapshot and compared with it: both ways of getting the image
                // must agree byte for byte. Taking it is also what ends this print and frees its
                // page to be used again.
                PrintCanvasImage taken(dirty.TakePrintingImage());
                ASSERT_NE(taken.surface, nullptr);
                EXPECT_EQ(bytesOf(taken), bytesOf(dirtyImage));
                NxCanvas reused, fresh;
                // This order matters. The first canvas created after the take is the one to get
                // the kept page, which leaves new memory for the second.
                ASSERT_TRUE(reused.CreateCanvas(u"", u"printer", settings));
                // Made while the kept page is in use: of new memory.
                ASSERT_TRUE(fresh.CreateCanvas(u"", u"printer", settings));
                draw(reused);
                draw(fresh);
                // The snapshot of the fresh page is the yardstick for both images taken below, and
                // it has to be made before the fresh canvas gives its image up.
                PrintCanvasImage expected(fresh.GetPrintingImage());
                PrintCanvasImage again(reused.TakePrintingImage());
                PrintCanvasImage takenFresh(fresh.TakePrintingImage());
                ASSERT_NE(again.surface, nullptr);
                ASSERT_NE(expected.surface, nullptr);
                ASSERT_NE(takenFresh.surface, nullptr);
                // A difference here means that pixels of the dirty page came through.
                EXPECT_EQ(bytesOf(again), bytesOf(expected));
                EXPECT_EQ(bytesOf(takenFresh), bytesOf(expected));
            }
    for (const auto& [name, draw] : drawings)
        for (const bool grey : {true, false}) {
            SCOPED_TRACE(testing::Message() << name << (grey ? ", grey" : ", colour"));
            NxCanvas canvas;
            auto settings = Record(220, 100, 720, 720, grey);
            ASSERT_TRUE(canvas.CreateCanvas(u"", u"printer", settings));
            draw(canvas);
            // The snapshot comes first because taking the rows ends the print bitmap.
            PrintCanvasImage image(canvas.GetPrintingImage());
            ASSERT_NE(image.surface, nullptr);
            int w = 0, h = 0;
            std::vector<uint8_t> rows;
            ASSERT_TRUE(canvas.TakePrintingRows(w, h, rows));
            ASSERT_EQ(rows.size(), size_t(image.Width()) * size_t(image.Height()) * 4);
            int inked = 0;
            EXPECT_TRUE(RowsAreTheImageWidened(rows, image, grey, &inked));
            // A drawing that did nothing would give a white image and white rows, which agree, so
            // the comparison alone proves too little.
            EXPECT_GT(inked, 0) << "nothing was drawn";
        }
}

// A print page lays glyph after glyph under one clip and keeps what it
// found of the clip in between; a glyph laid after the clip changed lands
// as on a page that never laid one before, with or without its runs.
TEST(PrintCanvas, GlyphCoverageFollowsEveryClipChange) {
    EngineStarted started;
    constexpr int kW = 12, kH = 9;
    std::vector<unsigned char> glyph(kW * kH), empty(kW * kH, 0);
    // Row 0 is full in columns 3 to 6 and 10 to 11; each further row moves the pattern two columns
    // left.
    for (size_t i = 0; i < glyph.size(); ++i) glyph[i] = (i % kW + 2 * (i / kW)) % 7 < 3 ? 0 : 0xFF;
    // rowFirst has one entry more than there are rows: the runs of row r are numbers rowFirst[r]
    // up to but not including rowFirst[r + 1]. The leading 0 starts the first row.
    std::vector<uint32_t> rowFirst{0};
    std::vector<uint16_t> runs;
    for (int r = 0; r < kH; ++r) {
        for (int c = 0; c < kW;) {
            if (!glyph[r * kW + c]) {
                ++c;
                continue;
            }
            runs.push_back(uint16_t(c));
            while (c < kW && glyph[r * kW + c]) ++c;
            // A run is two numbers, its first column and the column after its last. Row 0 gives 3,
            // 7, 10, 12, so rowFirst[1] is 4 / 2 = 2.
            runs.push_back(uint16_t(c));
        }
        rowFirst.push_back(uint32_t(runs.size() / 2));
    }
    // Holds pointers into the two vectors, so they must not grow or go away while it is in use.
    const CoverageRuns glyphRuns{rowFirst.data(), runs.data()};
    NxRgn region;
    ASSERT_TRUE(region.CreateRectRgn(98, 47, 108, 60));
    // Written by before and read by change in the last case. It is captured by reference, so each
    // page restores the state it saved itself.
    int saved = 0;
    // The glyph covers columns 100 to 111 and rows 45 to 53, and each change has to move the clip
    // across it. In the narrowed case 96 to 110 meets 103 to 120, so columns 103 to 109 remain.
    const struct {
        const char* name;
        std::function<void(NxCanvas&)> before, change;
    } cases[] = {
        {"a clip rectangle set", [](NxCanvas&) {}, [](NxCanvas& c) { c.IntersectClipRect(96, 40, 106, 50); }},
        {"a clip region set", [](NxCanvas&) {}, [&](NxCanvas& c) { c.SelectClipRgn(&region); }},
        {"the clip taken off", [](NxCanvas& c) { c.IntersectClipRect(96, 40, 106, 50); },
         [](NxCanvas& c) { c.SelectClipRgn(nullptr); }},
        {"a clip narrowed", [](NxCanvas& c) { c.IntersectClipRect(96, 40, 110, 52); },
         [](NxCanvas& c) { c.IntersectClipRect(103, 44, 120, 60); }},
        {"a saved state restored",
         [&](NxCanvas& c) { saved = c.SaveCanvas(), c.IntersectClipRect(96, 40, 106, 50); },
         [&](NxCanvas& c) { c.RestoreCanvas(saved); }},
    };
    auto page = [](bool grey, const std::function<void(NxCanvas&)>& draw) { return PrintedRows(grey, draw); };
    for (const auto& k : cases)
        for (const bool grey : {true, false})
            for (const bool withRuns : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << k.name << (grey ? ", grey" : ", colour") << (withRuns ? ", with runs" : ""));
                auto lay = [&](NxCanvas& c) {
                    c.DrawMaskImage(glyph.data(), 100, 45, kW, kH, kW, 0x00306090,
                                    withRuns ? &glyphRuns : nullptr);
                };
                // Nothing but the clip is found by the empty mask.
                const std::vector<uint8_t> warm = page(grey, [&](NxCanvas& c) {
                    k.before(c);
                    c.DrawMaskImage(empty.data(), 100, 45, kW, kH, kW, 0x00306090);
                    k.change(c);
                    lay(c);
                });
                // The same steps without the earlier mask, so nothing about the old clip has been
                // kept when the glyph is laid.
                const std::vector<uint8_t> cold = page(grey, [&](NxCanvas& c) {
                    k.before(c);
                    k.change(c);
                    lay(c);
                });
                // A control: the glyph under the first clip alone. If it matched the changed page,
                // the case could not tell an old clip from a new one.
                const std::vector<uint8_t> unchanged = page(grey, [&](NxCanvas& c) {
                    k.before(c);
                    lay(c);
                });
                ASSERT_FALSE(cold.empty());
                EXPECT_TRUE(warm == cold);
                EXPECT_FALSE(cold == unchanged) << "the change must move the glyph's clip";
            }
}

// A glyph whose runs come as blocks too (stems and bars down several rows,
// of every width group) lands on the very pixels of its coverage, whole or
// cut by a clip or by the page's edge.
TEST(PrintCanvas, GlyphBlocksLandOnTheirCoveragePixels) {
    EngineStarted started;
    constexpr int kW = 24, kH = 10;
    std::vector<unsigned char> glyph(kW * kH, 0);
    // Right and bottom are exclusive, and boxes may overlap.
    auto fill = [&](int l, int r, int t, int b) {
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) glyph[size_t(y * kW + x)] = 0xFF;
    };
    // Overlaps join into wider runs. The bar in rows 5 and 6 swallows the stem at column 9 and
    // gives a run of 17; in rows 8 and 9 that stem joins the last box into a run of 13. With
    // widths 1, 2, 3 and 5 this fills all six width groups.
    fill(0, 1, 0, 10), fill(2, 4, 1, 9), fill(5, 8, 0, 4), fill(9, 14, 2, 10), fill(5, 22, 5, 7),
        fill(23, 24, 3, 4), fill(12, 22, 8, 10);
    std::vector<uint32_t> rowFirst{0};
    // found holds four numbers a block: left, top, width and height. above and here hold the
    // offsets of the blocks that reach the previous and the current row.
    std::vector<uint16_t> runs, found;
    std::vector<size_t> above, here;
    for (int y = 0; y < kH; ++y) {
        here.clear();
        for (int c = 0; c < kW;) {
            if (!glyph[size_t(y * kW + c)]) {
                ++c;
                continue;
            }
            const int b = c;
            while (c < kW && glyph[size_t(y * kW + c)]) ++c;
            runs.insert(runs.end(), {uint16_t(b), uint16_t(c)});
            // Starts as the offset a new block would get. A block reaching the row above with the
            // same left and width takes its place and grows by a row; otherwise a block of height
            // 0 is appended and the increment makes it 1.
            size_t at = found.size();
            for (const size_t k : above)
                if (found[k] == b && found[k + 2] == c - b) at = k;
            if (at == found.size()) found.insert(found.end(), {uint16_t(b), uint16_t(y), uint16_t(c - b), 0});
            ++found[at + 3];
            here.push_back(at);
        }
        // Only blocks that reach this row can go on in the next. The stem at column 9 is broken by
        // the bar, so it gives one block for rows 2 to 4 and another for row 7.
        above.swap(here);
        rowFirst.push_back(uint32_t(runs.size() / 2));
    }
    std::vector<uint16_t> blocks;
    uint32_t ends[6] = {};
    // Puts the blocks in order of width group: widths 1, 2 and 3 have a group each, then 4 to 7, 8
    // to 16, and wider ones.
    for (int g = 0; g < 6; ++g) {
        for (size_t k = 0; k < found.size(); k += 4) {
            const int w = found[k + 2];
            if ((w <= 3 ? w - 1 : w < 8 ? 3 : w <= 16 ? 4 : 5) == g)
                blocks.insert(blocks.end(), found.begin() + long(k), found.begin() + long(k) + 4);
        }
        // A running total, not a count per group: group g goes from ends[g - 1] to ends[g]. This
        // glyph gives 2, 3, 4, 6, 7, 8.
        ends[g] = uint32_t(blocks.size() / 4);
    }
    // The glyph has 31 runs in 8 blocks. If every block were one row high, the test would say
    // nothing about blocks that span rows.
    ASSERT_LT(blocks.size() / 4, runs.size() / 2) << "some blocks must span rows";
    const CoverageRuns glyphBlocks{rowFirst.data(), runs.data(), blocks.data(), ends};
    NxRgn region;
    ASSERT_TRUE(region.CreateRectRgn(98, 47, 108, 60));
    // At x = -6 the glyph's first six columns fall off the page, which cuts the bar starting at
    // column 5 and drops the stems at 0 and 2 entirely.
    const struct {
        const char* name;
        int x;
        std::function<void(NxCanvas&)> clip;
    } cases[] = {
        {"whole", 100, [](NxCanvas&) {}},
        {"under a clip rectangle", 100, [](NxCanvas& c) { c.IntersectClipRect(103, 47, 117, 52); }},
        {"under a clip region", 100, [&](NxCanvas& c) { c.SelectClipRgn(&region); }},
        {"over the page's left edge", -6, [](NxCanvas&) {}},
    };
    auto page = [](const std::function<void(NxCanvas&)>& draw) { return PrintedRows(true, draw); };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Laid from the coverage bytes alone, this page is the yardstick for the one laid with
        // blocks.
        const std::vector<uint8_t> byCoverage = page([&](NxCanvas& c) {
            k.clip(c);
            c.DrawMaskImage(glyph.data(), k.x, 45, kW, kH, kW, 0x00306090);
        });
        const std::vector<uint8_t> byBlocks = page([&](NxCanvas& c) {
            k.clip(c);
            c.DrawMaskImage(glyph.data(), k.x, 45, kW, kH, kW, 0x00306090, &glyphBlocks);
        });
        // Both pages would be empty if no canvas could be made, and would then compare equal.
        ASSERT_FALSE(byCoverage.empty());
        EXPECT_TRUE(byBlocks == byCoverage);
    }
}

TEST(PrintCanvas, MasksPaintedTogetherLeaveWhatTheyLeaveOneByOne) {
    EngineStarted started;
    constexpr int kW = 12, kH = 9;
    std::vector<unsigned char> glyph(kW * kH);
    for (size_t i = 0; i < glyph.size(); ++i) glyph[i] = (i % kW + 2 * (i / kW)) % 7 < 3 ? 0 : 0xFF;
    NxCanvasMapping device;
    // Equal window and viewport extents map one unit to one device pixel.
    device.mode = 8;
    device.windowExtX = device.windowExtY = device.viewportExtX = device.viewportExtY = 1000;
    NxCanvasMapping run = device;
    // 720 units become 300 device pixels here, unlike in device, so a closing mapping that was
    // left out or set too early moves what is drawn afterwards.
    run.windowExtX = run.windowExtY = 720;
    run.viewportExtX = run.viewportExtY = 300;
    // The mask is placed relative to the window origin, which is subtracted: origin (-20, -30)
    // with offset (2, -7) puts it at column 22, row 23. All masks point at the one glyph, which
    // must outlive them.
    auto mask = [&](float x, float y) {
        PlacedMask m;
        m.originX = x, m.originY = y;
        m.coverage = glyph.data();
        m.x = 2, m.y = -7, m.width = kW, m.height = kH, m.bytesPerRow = kW;
        return m;
    };
    // No coverage is set, which marks an entry that moves the origin and draws nothing.
    auto origin = [](float x, float y) {
        PlacedMask m;
        m.originX = x, m.originY = y;
        return m;
    };
    // Masks on whole pixels and one between them, one far beside the page
    // and one cut by the clip, with bare origins (a space's) among and after
    // them.
    const std::vector<PlacedMask> masks = {mask(-20, -30),   origin(-34, -30), mask(-40, -30),
                                           mask(-5000, -30), mask(-60, -30),   mask(-70.5f, -30.25f),
                                           mask(-80, -30),   mask(-150, -52),  origin(-160, -30)};
    // Draws one page either by a single DrawMasksAt call or by the separate calls it must equal.
    // An empty result means that no canvas could be made.
    auto page = [&](bool grey, bool together, bool withFirst, bool withThen, bool clipKnown, size_t count) {
        NxCanvas canvas;
        auto settings = Record(220, 100, 720, 720, grey);
        if (!canvas.CreateCanvas(u"", u"printer", settings)) return std::vector<uint8_t>{};
        // Ends at column 160, so the mask with origin -150, which covers columns 152 to 163, is
        // cut.
        canvas.IntersectClipRect(10, 10, 160, 60);
        // A mask laid first lists the clip for those after it.
        if (clipKnown) canvas.DrawMaskImage(glyph.data(), 180, 80, kW, kH, kW, 0x00306090);
        if (together) {
            canvas.DrawMasksAt(masks.data(), count, 0x00306090, withFirst ? &device : nullptr,
                               withThen ? &run : nullptr);
        } else {
            // The long way round states what the batch has to do: first mapping, then the entries
            // in order, then the closing mapping. The mappings must stay outside the loop.
            if (withFirst) canvas.SetMapping(device);
            for (size_t i = 0; i < count; ++i) {
                const PlacedMask& m = masks[i];
                if (!m.coverage) {
                    // An entry without coverage still moves the origin, which counts when it is
                    // the last one.
                    canvas.SetWindowOrg(m.originX, m.originY);
                    continue;
                }
                canvas.DrawMaskImageAt(m.originX, m.originY, m.coverage, m.x, m.y, m.width, m.height,
                                       m.bytesPerRow, 0x00306090);
            }
            if (withThen) canvas.SetMapping(run);
        }
        // What comes next finds the origin and the context's matrix as the
        // masks left them.
        const tagPOINTF o = canvas.GetWindowOrg();
        // Drawn with the origin and mapping the masks left, so a wrong one shows as a glyph in
        // another place.
        canvas.DrawMaskImage(glyph.data(), 3, 5, kW, kH, kW, 0x00C08040);
        canvas.SetWindowOrg(0, 0);
        canvas.FillSolidRect(CRect(50, 70, 60, 75), 0x00102030);
        int w = 0, h = 0;
        std::vector<uint8_t> rows;
        canvas.TakePrintingRows(w, h, rows);
        // The origin's bytes go on the end of the rows, so comparing one vector checks the pixels
        // and the origin together.
        for (float v : {o.x, o.y}) {
            uint8_t b[sizeof v];
            std::memcpy(b, &v, sizeof v);
            rows.insert(rows.end(), b, b + sizeof v);
        }
        return rows;
    };
    // Ending on a mask or on a bare origin, and with the batch cut short.
    for (const size_t count : {masks.size(), masks.size() - 1, size_t(1)})
        for (const bool grey : {true, false})
            for (const bool withFirst : {false, true})
                for (const bool withThen : {false, true})
                    for (const bool clipKnown : {false, true}) {
                        SCOPED_TRACE(testing::Message()
                                     << count << " masks, " << (grey ? "grey" : "colour")
                                     << (withFirst ? ", first" : "") << (withThen ? ", then" : "")
                                     << (clipKnown ? ", clip listed" : ""));
                        const std::vector<uint8_t> one =
                            page(grey, false, withFirst, withThen, clipKnown, count);
                        // A page that was made has at least the origin's bytes, so empty means
                        // that the canvas failed.
                        ASSERT_FALSE(one.empty());
                        EXPECT_TRUE(one == page(grey, true, withFirst, withThen, clipKnown, count));
                    }
}

TEST(PrintCanvas, ColourModeAndReset) {
    EngineStarted started;
    NxCanvas canvas;
    // 720 by 360 units are one inch by half an inch: 100 by 50 pixels at 100 dpi.
    auto colour = Record(720, 360, 100, 100, false);
    ASSERT_TRUE(canvas.CreateCanvas(u"", u"printer", colour));
    canvas.FillSolidRect(CRect(0, 0, 72, 72), 0x0000FF);  // red, 0x00BBGGRR
    {
        PrintCanvasImage image(canvas.GetPrintingImage());
        ASSERT_NE(image.surface, nullptr);
        EXPECT_EQ(image.Format(), CAIRO_FORMAT_ARGB32);
        EXPECT_EQ(image.Width(), 100);
        EXPECT_EQ(image.Height(), 50);
        EXPECT_EQ(cairo_image_surface_get_stride(image.surface), 400);
        // Colours go in as 0x00BBGGRR and come out as 0xAARRGGBB, so the red in the low byte moves
        // up.
        EXPECT_EQ(image.Argb(5, 5), 0xFFFF0000u);
        EXPECT_EQ(image.Argb(50, 30), 0xFFFFFFFFu);
    }

    // A reset makes a new white bitmap of the new size and mode.
    auto grey = Record(1440, 720, 50, 50, true);
    // The new record is twice the size at half the resolution, which gives 100 by 50 pixels again.
    // Format and white pixels, not the size, show that the bitmap is new.
    ASSERT_TRUE(canvas.ResetCanvas(grey));
    {
        PrintCanvasImage image(canvas.GetPrintingImage());
        ASSERT_NE(image.surface, nullptr);
        EXPECT_EQ(image.Format(), CAIRO_FORMAT_A8);
        EXPECT_EQ(image.Width(), 100);
        EXPECT_EQ(image.Height(), 50);
        EXPECT_EQ(image.Grey(5, 5), 255);
    }
    // The mapping stays: the new bitmap is drawn at its own resolution.
    canvas.FillSolidRect(CRect(0, 0, 144, 144), 0x000000);
    PrintCanvasImage image(canvas.GetPrintingImage());
    EXPECT_EQ(image.Grey(9, 9), 0);
    EXPECT_EQ(image.Grey(10, 10), 255);

    // A record that makes no bitmap fails and keeps the old one.
    auto empty = Record(0, 720, 300, 300, true);
    EXPECT_FALSE(canvas.ResetCanvas(empty));
    PrintCanvasImage kept(canvas.GetPrintingImage());
    ASSERT_NE(kept.surface, nullptr);
    // The black pixel drawn before the failed reset is still there, so the refusal came without
    // clearing the bitmap.
    EXPECT_EQ(kept.Grey(9, 9), 0);
}

TEST(PrintCanvas, InternalContextIsAWhiteBitmapOfTheSize) {
    struct Case {
        tagSIZE size;
        bool grayscale;
        cairo_format_t format;
    } made[] = {{{5, 3}, true, CAIRO_FORMAT_RGB24}, {{4, 2}, false, CAIRO_FORMAT_ARGB32}};
    for (const Case& c : made) {
        CairoSurfacePtr surface;
        // Gives back two things: the context as the result and the surface it draws on through the
        // last argument. It is called on the class, with neither a canvas nor a started engine.
        CairoContextPtr context = NxCanvasIOS::createInternalContext(c.size, c.grayscale, surface);
        ASSERT_TRUE(context && surface);
        EXPECT_EQ(cairo_get_target(context.get()), surface.get());
        EXPECT_EQ(cairo_image_surface_get_format(surface.get()), c.format);
        EXPECT_EQ(cairo_image_surface_get_width(surface.get()), c.size.cx);
        EXPECT_EQ(cairo_image_surface_get_height(surface.get()), c.size.cy);
        // Adds a reference for the wrapper to release, since surface goes on holding its own.
        PrintCanvasImage pixels(cairo_surface_reference(surface.get()));
        for (int y = 0; y < c.size.cy; ++y)
            for (int x = 0; x < c.size.cx; ++x)
                EXPECT_EQ(pixels.Argb(x, y) & 0xFFFFFFu, 0xFFFFFFu) << x << "," << y;
    }
    for (tagSIZE none : {tagSIZE{0, 10}, tagSIZE{10, -1}}) {
        CairoSurfacePtr surface;
        // Zero and negative sizes give neither a context nor a surface.
        EXPECT_EQ(NxCanvasIOS::createInternalContext(none, true, surface), nullptr);
        EXPECT_EQ(surface, nullptr);
    }
}

TEST(PrintCanvas, Refusals) {
    {
        // Before the engine has started there is no print canvas.
        NxCanvas canvas;
        auto settings = Record(720, 720, 300, 300, true);
        EXPECT_FALSE(canvas.CreateCanvas(u"", u"printer", settings));
        EXPECT_EQ(canvas.GetPrintingImage(), nullptr);
    }
    // Comes after the first block on purpose: that block needs the flag still off.
    EngineStarted started;
    struct Case {
        int64_t width, height;
        uint32_t dpiX, dpiY;
    } bad[] = {{0, 720, 300, 300},
               {720, -5, 300, 300},
               {720, 720, 0, 300},
               {720, 720, 300, 3000000000u},
               {720 * 200, 720, 300, 300}};
    // Besides zero and negative values, the list has a resolution too large for a signed 32-bit
    // number and a page 200 inches wide, 60000 pixels at 300 dpi, beyond the 32767 cairo allows an
    // image.
    for (const Case& c : bad) {
        NxCanvas canvas;
        auto settings = Record(c.width, c.height, c.dpiX, c.dpiY, true);
        EXPECT_FALSE(canvas.CreateCanvas(u"", u"printer", settings)) << c.width << "x" << c.height;
        EXPECT_FALSE(canvas.IsPrinting());
        EXPECT_EQ(canvas.GetPrintingImage(), nullptr);
    }

    // A screen canvas has no print image, and a reset needs a print bitmap.
    test::CanvasSurface screen(20, 20);
    EXPECT_EQ(screen.canvas.GetPrintingImage(), nullptr);
    auto settings = Record(720, 720, 300, 300, true);
    EXPECT_FALSE(screen.canvas.ResetCanvas(settings));
    EXPECT_FALSE(screen.canvas.ResetCanvas(std::string("{}")));
    // A canvas drawing into someone else's context is not taken over.
    EXPECT_FALSE(screen.canvas.CreateCanvas(u"", u"printer", settings));
    EXPECT_FALSE(screen.canvas.IsPrinting());
}

namespace {

// The classic device-capability indexes of the two resolutions.
constexpr int kLogPixelsX = 88, kLogPixelsY = 90;

// Print canvases made by printer name take their size from the shipped
// printer registry, the way the engine reads it.
class PrinterCanvas : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test's body, but TearDown still runs.
        const std::string nxd = printer_test::ShippedBundleDir();
        ASSERT_FALSE(nxd.empty());
        printer_test::UsePrinterFolder(nxd);
    }
    // The folder is set through a free function and outlives the fixture, so it is replaced after
    // each test.
    void TearDown() override { printer_test::UsePrinterFolder(""); }

    // The printable area of the printer's current paper, in its own frame.
    static tagSIZE Printable(CNXPrinter* printer) {
        _SHEETINFO sheet;
        // EXPECT and not ASSERT, because a fatal assertion needs a function returning void.
        EXPECT_TRUE(printer->GetSheetMetrics(&sheet));
        // Widened before the margins come off, so the subtraction is done in signed 64 bits.
        return tagSIZE{int64_t(sheet.dwWidth) - sheet.rcMargin.left - sheet.rcMargin.right,
                       int64_t(sheet.dwLength) - sheet.rcMargin.top - sheet.rcMargin.bottom};
    }

    // A fixture member exists before SetUp and until after TearDown, so the engine counts as
    // started for the whole test.
    EngineStarted started;
    static constexpr const char16_t* kPrinter = u"Tavimo HV-310N";
};

}  // namespace

TEST_F(PrinterCanvas, SizedFromThePrintableAreaOfTheCurrentPaper) {
    // The canvas below is given just the printer's name, so what is set through this pointer must
    // reach it by way of the printer list.
    CNXPrinter* printer = GetPrinterList()->CreateNxPrinter(kPrinter, 0, true);
    ASSERT_NE(printer, nullptr);
    // The two values differ so that a landscape page that forgot to swap them would be noticed.
    tagSIZE res{300, 600};
    ASSERT_TRUE(printer->SetCurRes(res));

    // Portrait keeps the printer's frame; landscape turns the bitmap and
    // swaps the resolutions.
    for (const uint16_t orientation : {uint16_t(1), uint16_t(2)}) {
        SCOPED_TRACE(orientation);
        _SHEETINFO sheet;
        ASSERT_TRUE(printer->GetSheetMetrics(&sheet));
        sheet.wOrientation = orientation;
        ASSERT_TRUE(printer->SetupSheetMetrics(&sheet));
        // Read back to make sure the orientation was taken; otherwise both passes could test the
        // same one.
        ASSERT_TRUE(printer->GetSheetMetrics(&sheet));
        ASSERT_EQ(sheet.wOrientation, orientation);
        const tagSIZE area = Printable(printer);
        ASSERT_GT(area.cx, 0);
        ASSERT_GT(area.cy, 0);
        const bool portrait = orientation == 1;

        NxCanvas canvas;
        ASSERT_TRUE(canvas.CreateCanvas(u"driver", kPrinter, std::string()));
        EXPECT_TRUE(canvas.IsPrinting());
        EXPECT_EQ(canvas.GetDeviceCaps(kLogPixelsX), portrait ? 300 : 600);
        EXPECT_EQ(canvas.GetDeviceCaps(kLogPixelsY), portrait ? 600 : 300);
        PrintCanvasImage image(canvas.GetPrintingImage());
        ASSERT_NE(image.surface, nullptr);
        // The area is in the printer's own frame, so in landscape its length becomes the image's
        // width.
        EXPECT_EQ(image.Width(), portrait ? area.cx : area.cy);
        EXPECT_EQ(image.Height(), portrait ? area.cy : area.cx);
        EXPECT_EQ(image.Format(), CAIRO_FORMAT_A8);
        EXPECT_EQ(image.Grey(0, 0), 255);
        EXPECT_EQ(image.Grey(image.Width() - 1, image.Height() - 1), 255);
    }
}

TEST_F(PrinterCanvas, ColourOnlyWhenTheSettingsTurnGreyOff) {
    // Colour needs the text "off" at color.grayscale, and a leading // line is allowed. The
    // boolean false, a color that is no object, an empty text and one that does not parse all give
    // grey, and creation still succeeds.
    const struct {
        const char* text;
        cairo_format_t format;
    } cases[] = {
        {R"({"color":{"grayscale":"off"}})", CAIRO_FORMAT_ARGB32},
        {"// colour\n{\"color\":{\"grayscale\":\"off\"}}", CAIRO_FORMAT_ARGB32},
        {R"({"color":{"grayscale":"on"}})", CAIRO_FORMAT_A8},
        {R"({"color":{"grayscale":false}})", CAIRO_FORMAT_A8},
        {R"({"color":"off"})", CAIRO_FORMAT_A8},
        {"{}", CAIRO_FORMAT_A8},
        {"", CAIRO_FORMAT_A8},
        {"not json {", CAIRO_FORMAT_A8},
    };
    for (const auto& c : cases) {
        NxCanvas canvas;
        ASSERT_TRUE(canvas.CreateCanvas(u"", kPrinter, std::string(c.text))) << c.text;
        PrintCanvasImage image(canvas.GetPrintingImage());
        ASSERT_NE(image.surface, nullptr) << c.text;
        EXPECT_EQ(image.Format(), c.format) << c.text;
        // The depth a compatible bitmap takes is that of the print image.
        EXPECT_EQ(canvas.GetDeviceCaps(12), c.format == CAIRO_FORMAT_A8 ? 8 : 32) << c.text;
    }
}

TEST_F(PrinterCanvas, ResetFollowsThePaperAndKeepsTheColourMode) {
    CNXPrinter* printer = GetPrinterList()->CreateNxPrinter(kPrinter, 0, true);
    ASSERT_NE(printer, nullptr);
    _SHEETINFO sheet;
    ASSERT_TRUE(printer->GetSheetMetrics(&sheet));
    // Starts in portrait, where the image has the printable area's own width and height, so the
    // sizes at the end compare without a swap.
    sheet.wOrientation = 1;
    ASSERT_TRUE(printer->SetupSheetMetrics(&sheet));
    NxCanvas canvas;
    ASSERT_TRUE(canvas.CreateCanvas(u"", kPrinter, std::string(R"({"color":{"grayscale":"off"}})")));
    canvas.FillSolidRect(CRect(0, 0, 72, 72), 0x000000);
    const tagSIZE before = Printable(printer);

    // Another paper of the printer, of another printable size.
    const _NUVEX_INFO* model = printer->GetNuvexInfoPtr();
    ASSERT_NE(model, nullptr);
    tagSIZE after = before;
    for (const _TAPELIST& paper : model->vecTapeList) {
        // Read anew for each paper, so that nothing from a refused one is carried into the next
        // attempt.
        ASSERT_TRUE(printer->GetSheetMetrics(&sheet));
        sheet.wPaperID = uint16_t(paper.nPaperID);
        if (!printer->SetupSheetMetrics(&sheet)) continue;
        after = Printable(printer);
        // Stops with the new paper set on the printer, since that is what the reset has to pick
        // up.
        if (after.cx != before.cx || after.cy != before.cy) break;
    }
    // Fails if no paper of another size was found; the size checks below would then prove nothing.
    ASSERT_TRUE(after.cx != before.cx || after.cy != before.cy);

    // The text of a reset is not read: the colour bitmap stays colour.
    ASSERT_TRUE(canvas.ResetCanvas(std::string()));
    PrintCanvasImage image(canvas.GetPrintingImage());
    ASSERT_NE(image.surface, nullptr);
    EXPECT_EQ(image.Format(), CAIRO_FORMAT_ARGB32);
    EXPECT_EQ(image.Width(), after.cx);
    EXPECT_EQ(image.Height(), after.cy);
    EXPECT_EQ(image.Argb(0, 0), 0xFFFFFFFFu) << "a reset starts from a white bitmap";
}

TEST_F(PrinterCanvas, NoPrinterNoCanvas) {
    // Takes the place of the folder from SetUp, so the name that works in the other tests finds no
    // printer.
    printer_test::UsePrinterFolder(std::string(NUVEX_FIXTURES_DIR) + "/no-such-folder");
    NxCanvas canvas;
    EXPECT_FALSE(canvas.CreateCanvas(u"", kPrinter, std::string()));
    EXPECT_FALSE(canvas.IsPrinting());
    EXPECT_EQ(canvas.GetPrintingImage(), nullptr);
    // A canvas that never had a print bitmap cannot be reset.
    EXPECT_FALSE(canvas.ResetCanvas(std::string()));
}
