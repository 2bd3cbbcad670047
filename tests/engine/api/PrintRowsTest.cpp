// The rows a label prints from, taken from the print page the engine drew,
// are the print image widened to opaque pixels for every kind on every
// family of resolutions, in colour and in grey: taking them reads only what
// drawing reached, and must miss nothing any kind draws. Taken in the form
// they were drawn, they are the print image itself: a grey page's levels a
// byte a pixel.
#include "EveryKind.h"
#include "Object/NCWArrangeText.h"
#include "Object/NCWBackground.h"
#include "Object/NCWClipart.h"
#include "Object/NCWPoly.h"
#include "Object/NCWRect.h"
#include "Object/NCWSymbol.h"
#include "fonts/objects/FontPanel.h"
#include "document/INgx.h"

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using api_test::Kind;

namespace {

// Supplies the list of things to draw: pairs of a name and a maker that takes a document and
// returns the object, or null when it could not be made. The kinds test crosses this list with the
// printer families and the two colour modes. It uses the name in failure messages and to tell the
// background apart.
class PrintRowsTest : public api_test::EveryKindTest {
protected:
    // The table's kinds, and what only the print shows apart: turned and
    // filled variants and the page background.
    static std::vector<Kind> PrintedKinds() {
        // A local copy, so replacing makers below leaves the shared table as it is.
        std::vector<Kind> kinds = Kinds();
        // Made bare, these draw nothing: each gets what it shows.
        for (Kind& k : kinds) {
            // The old maker is copied out because k.make is about to be replaced by a lambda that
            // calls it. Capturing k by reference instead would make the new maker call itself, and
            // would dangle once the vector moves its elements.
            auto make = k.make;
            if (k.name == "symbol")
                k.make = [make](NCWNgx& doc) {
                    ngxcore::CFontPanel().EnumFont();
                    auto s = std::dynamic_pointer_cast<NCWSymbol>(make(doc));
                    // When the cast gives null the setters are skipped and the null is returned,
                    // so the caller's assertion reports the kind by name instead of the maker
                    // crashing.
                    if (s) s->setFontName("Webdings"), s->setIndex(40);
                    return std::shared_ptr<NCWObject>(s);
                };
            if (k.name == "clip art")
                k.make = [make](NCWNgx& doc) {
                    auto c = std::dynamic_pointer_cast<NCWClipart>(make(doc));
                    // The first category is taken just when the list has one, since index 0 of an
                    // empty list is out of range. The index is set after the category.
                    if (c && !c->categoryList().empty()) c->setCategory(c->categoryList()[0]), c->setIndex(3);
                    return std::shared_ptr<NCWObject>(c);
                };
            if (k.name == "arranged text")
                k.make = [make](NCWNgx& doc) {
                    auto a = std::dynamic_pointer_cast<NCWArrangeText>(make(doc));
                    if (a) a->setText("Arranged 7");
                    return std::shared_ptr<NCWObject>(a);
                };
            if (k.name == "DataBar")
                k.make = [make](NCWNgx& doc) {
                    auto b = std::dynamic_pointer_cast<NCWBarcode>(make(doc));
                    if (b) b->setData("0001234567890");
                    return std::shared_ptr<NCWObject>(b);
                };
            if (k.name == "cable")
                k.make = [make](NCWNgx& doc) {
                    auto c = make(doc);
                    // The fill setters are reached through the object the maker returns, so no
                    // cast is needed here.
                    if (c) c->setFillMethod(NCWFillType::Pattern), c->setBrushHatch(5);
                    return c;
                };
        }
        // The angle's value counts quarter turns, so a value of 1 is named "text at 90". The angle
        // is captured by value because the maker runs after this loop has ended.
        for (const NCWAngle angle : {NCWAngle::Angle_90, NCWAngle::Angle_180, NCWAngle::Angle_270})
            kinds.push_back({"text at " + std::to_string(int(angle.value()) * 90), [angle](NCWNgx& doc) {
                                 auto text = AddText(doc, "Turned 9");
                                 if (text) text->setAngle(angle);
                                 return std::shared_ptr<NCWObject>(text);
                             }});
        // An ellipse is a RECT object with another style, so it is added as one and then changed.
        // The polygon below is made from a POLY in the same way.
        kinds.push_back({"ellipse", [](NCWNgx& doc) {
                             auto e = std::dynamic_pointer_cast<NCWRect>(Added(doc, NCWObjectType::RECT));
                             if (e) e->setRectStyle(NCWRectStyle::Ellipse);
                             return std::shared_ptr<NCWObject>(e);
                         }});
        kinds.push_back({"polygon", [](NCWNgx& doc) {
                             auto p = std::dynamic_pointer_cast<NCWPoly>(Added(doc, NCWObjectType::POLY));
                             if (p) p->setPolyStyle(NCWPolyStyle::Polygon);
                             return std::shared_ptr<NCWObject>(p);
                         }});
        kinds.push_back({"pattern fill", [](NCWNgx& doc) {
                             auto r = Added(doc, NCWObjectType::RECT);
                             if (r) r->setFillMethod(NCWFillType::Pattern), r->setBrushHatch(5);
                             return r;
                         }});
        // Goes through a fresh table and not through kinds, because adding to a vector while
        // looping over it can invalidate the loop's iterators. The maker is copied into the lambda
        // since the table is gone after the loop.
        for (const Kind& k : Kinds())
            if (k.name == "picture")
                kinds.push_back({"grey picture", [make = k.make](NCWNgx& doc) {
                                     auto image = std::dynamic_pointer_cast<NCWImage>(make(doc));
                                     if (image) image->setEffect(NCWEffect::Grayscale);
                                     return std::shared_ptr<NCWObject>(image);
                                 }});
        // The background is not added: it is fetched from the document's object manager. The test
        // looks for this exact name to leave its rectangle alone.
        kinds.push_back({"background", [](NCWNgx& doc) {
                             auto bk = doc.sheet().objectManager().background();
                             if (bk) bk->setFillMethod(NCWFillType::Text), bk->setText("Nuvex");
                             return std::shared_ptr<NCWObject>(bk);
                         }});
        return kinds;
    }
};

// One printer with the resolution to print at. The name goes into failure messages and selects
// nothing.
struct Family {
    const char* name;
    NCWPrinter::Case printer;
    std::optional<DSize> resolution;  // the printer's default when none
};

// NX_S160W stands here twice, once at its default and once set to 360 x 720. HV_2100 is likewise
// set to 300 x 600, and the other entries leave the printer at its default.
const Family kFamilies[] = {
    {"180", NCWPrinter::NX_S140W, std::nullopt},       {"180x360", NCWPrinter::NX_R250W, std::nullopt},
    {"300", NCWPrinter::XU_300W, std::nullopt},        {"300x600", NCWPrinter::HV_2100, DSize{300, 600}},
    {"360", NCWPrinter::NX_S160W, std::nullopt},       {"360x720", NCWPrinter::NX_S160W, DSize{360, 720}},
    {"default", NCWPrinter::HV_620W, std::nullopt},
};

// Owns one cairo surface and releases it at the end of the scope, which also covers a failed
// assertion that leaves the test early. A null surface is accepted and left to the comparisons to
// report.
struct Surface {
    explicit Surface(cairo_surface_t* s) : s(s) {}
    ~Surface() {
        if (s) cairo_surface_destroy(s);
    }
    cairo_surface_t* s;
};

// Where the rows differ from the print image widened, or why they cannot be
// compared; empty when they agree. Blank paper counts as a fault: a kind
// that draws nothing shows nothing about its writes.
std::string Differs(cairo_surface_t* image, int width, int height, const std::vector<uint8_t>& rows) {
    if (!image) return "no print image";
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    // The sizes must agree before any pixel is read, because the loops index rows by the image's
    // width and height. Widened rows have 4 bytes a pixel and no padding: 10 by 2 pixels take 80
    // bytes.
    if (w != width || h != height || rows.size() != size_t(w) * size_t(h) * 4) return "another size";
    const bool grey = cairo_image_surface_get_format(image) == CAIRO_FORMAT_A8;
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    bool inked = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows of the image are found by cairo's own stride, which can be larger than the
            // width needs.
            const unsigned char* p = data + size_t(y) * size_t(stride);
            uint32_t expected;
            if (grey) {
                // Repeats the grey level in the three colour bytes and adds full alpha: level 0x80
                // becomes 0xFF808080, and 0xFF becomes opaque white.
                expected = 0xFF000000u | 0x010101u * p[x];
            } else {
                // The four bytes are copied into an integer, as is done for the rows below, so
                // both sides are read in the same byte order and without alignment trouble.
                std::memcpy(&expected, p + size_t(x) * 4, 4);
            }
            uint32_t got;
            std::memcpy(&got, &rows[(size_t(y) * size_t(w) + size_t(x)) * 4], 4);
            // The first difference ends the comparison, row by row from the top, so the message
            // names the topmost faulty pixel and, in that row, the leftmost.
            if (got != expected) {
                char at[96];
                std::snprintf(at, sizeof at, "pixel (%d, %d) is %08X, the image's %08X", x, y, got, expected);
                return at;
            }
            // A single expected pixel other than opaque white is enough to count the page as drawn
            // on.
            inked = inked || expected != 0xFFFFFFFFu;
        }
    return inked ? "" : "blank paper";
}

// Where the rows in the form they were drawn differ from the print image:
// a grey page's levels byte for byte (the padding of a row cleared), a
// colour page's pixels as the rows widened give them.
std::string DiffersAsDrawn(cairo_surface_t* image, int width, int height, bool grey,
                           const std::vector<uint8_t>& rows) {
    if (!image) return "no print image";
    // Compares the mode reported with the rows to the format of the image, before the sizes,
    // because the mode decides how many bytes a row has.
    if (grey != (cairo_image_surface_get_format(image) == CAIRO_FORMAT_A8)) return "another colour mode";
    // Colour rows have the same layout in both forms, so the widened comparison serves, with its
    // check for blank paper. The grey branch below makes no such check.
    if (!grey) return Differs(image, width, height, rows);
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    // Grey rows are filled up to a multiple of 4 bytes: a width of 10 gives 12, a width of 12
    // stays 12.
    const size_t stride = (size_t(w) + 3) / 4 * 4;
    if (w != width || h != height || rows.size() != stride * size_t(h)) return "another size";
    const unsigned char* data = cairo_image_surface_get_data(image);
    // The image and the rows may have different strides, so each side is indexed with its own.
    const int imageStride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < h; ++y)
        for (size_t x = 0; x < stride; ++x) {
            // Past the width the expected byte is 0 and the image is not read: with a width of 10,
            // bytes 10 and 11 of a row must be cleared.
            const int expected = x < size_t(w) ? data[size_t(y) * size_t(imageStride) + x] : 0;
            const int got = rows[size_t(y) * stride + x];
            if (got != expected) {
                char at[96];
                std::snprintf(at, sizeof at, "byte (%zu, %d) is %d, the image's %d", x, y, got, expected);
                return at;
            }
        }
    return "";
}

TEST_F(PrintRowsTest, RowsAreThePrintImageWidenedForEveryKindFamilyAndColourMode) {
    // Counts the pages really checked in colour, since a model without colour is passed over
    // silently in the loop.
    int colourPages = 0;
    for (const Family& family : kFamilies)
        for (const Kind& kind : PrintedKinds())
            for (const bool grey : {true, false}) {
                const std::string what =
                    kind.name + " at " + family.name + (grey ? " dpi in grey" : " dpi in colour");
                NCWNgx doc(family.printer);
                // The resolution is set before the object is made, so the object is created on a
                // page that already has it.
                if (family.resolution) doc.sheet().paper().setResolution(*family.resolution);
                auto object = kind.make(doc);
                ASSERT_NE(object, nullptr) << what;
                // The same rectangle for all kinds but the background, which keeps its own.
                if (kind.name != "background") object->setObjRect(DRect(200, 180, 140, 60));
                ngxcore::INgx* core = doc.iNgx()->getNgx();
                core->SetShowMode(grey ? ngxcore::ShowModeMono : ngxcore::ShowModeFull);
                // Asks the engine which mode it took up, since the request may not be met. Without
                // the skip, the grey page would be tested a second time under the name of colour.
                if (core->GetMonoMode() != grey) continue;  // a model printing in one colour only
                colourPages += grey ? 0 : 1;
                // Held until the end of the pass, because both forms of the rows are compared with
                // this one image.
                Surface image(core->getPrintingImage(ngxcore::PrintingImagePrintable));
                int width = 0, height = 0;
                std::vector<uint8_t> rows;
                ASSERT_TRUE(core->getPrintingRows(ngxcore::PrintingImagePrintable, width, height, rows)) << what;
                const std::string fault = Differs(image.s, width, height, rows);
                EXPECT_EQ(fault, "") << what;
                // Starts as the opposite of the right answer. If the call below did not set it,
                // DiffersAsDrawn would return "another colour mode" instead of passing by luck.
                bool drawnGrey = !grey;
                // Reuses the size and the buffer of the first call, so the rows must be replaced
                // and not added to: leftover bytes would fail the size check.
                ASSERT_TRUE(core->getPrintingRowsAsDrawn(ngxcore::PrintingImagePrintable, width, height,
                                                         drawnGrey, rows))
                    << what;
                EXPECT_EQ(DiffersAsDrawn(image.s, width, height, drawnGrey, rows), "")
                    << what << ", as drawn";
            }
    EXPECT_GT(colourPages, 0) << "no family printed in colour";
}

// Through the API: the image as drawn tells its form, and each of its
// pixels is the print image's, on every family (rows of every width, so of
// every padding) in grey and in colour.
TEST_F(PrintRowsTest, TheImageAsDrawnIsThePrintImageInItsOwnForm) {
    for (const Family& family : kFamilies)
        for (const bool grey : {true, false}) {
            const std::string what = std::string(family.name) + (grey ? " dpi in grey" : " dpi in colour");
            NCWNgx doc(family.printer);
            if (family.resolution) doc.sheet().paper().setResolution(*family.resolution);
            auto text = AddText(doc, "Form 8");
            ASSERT_NE(text, nullptr) << what;
            ngxcore::INgx* core = doc.iNgx()->getNgx();
            core->SetShowMode(grey ? ngxcore::ShowModeMono : ngxcore::ShowModeFull);
            if (core->GetMonoMode() != grey) continue;
            // The same page is asked for twice through the document, once widened and once as
            // drawn, with nothing changed in between.
            const std::optional<NCWRasterImage> widened = doc.getPrintingImage(1),
                                                drawn = doc.getPrintingImageAsDrawn(1);
            ASSERT_TRUE(widened && drawn) << what;
            EXPECT_EQ(drawn->format,
                      grey ? NCWRasterImage::Format::grey8 : NCWRasterImage::Format::argb32Premultiplied)
                << what;
            // Equal sizes are asserted, not just expected, since the loop below reads both images
            // at the same coordinates.
            ASSERT_EQ(drawn->width, widened->width) << what;
            ASSERT_EQ(drawn->height, widened->height) << what;
            // For a width of 10 the stride is 12 bytes in grey and 40 in colour.
            EXPECT_EQ(drawn->stride, grey ? (drawn->width + 3) / 4 * 4 : drawn->width * 4) << what;
            // The buffer must cover the whole image before pixels are read from it. More bytes
            // than needed are accepted.
            ASSERT_GE(drawn->data.size(), size_t(drawn->stride) * size_t(drawn->height)) << what;
            // Differences are counted and checked once, so a wrong page gives one failure and not
            // one for each pixel.
            int differing = 0;
            for (int y = 0; y < drawn->height; ++y)
                for (int x = 0; x < drawn->width; ++x)
                    differing += drawn->pixel(x, y) != widened->pixel(x, y);
            EXPECT_EQ(differing, 0) << what;
        }
}

}  // namespace
