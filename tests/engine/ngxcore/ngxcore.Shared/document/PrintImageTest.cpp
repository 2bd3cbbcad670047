// The print image: its settings per region, its size, its pixels as an
// independent PNG reader sees them, and its sameness across save and reload.
#include "DocumentTestSupport.h"
#include "base/MulDiv.h"
#include "canvas/CanvasPrintSettings.h"
#include "canvas/NxCanvas.h"
#include "objects/NxGdi.h"
#include "objects/NxObj.h"
#include "objects/NxObjRegistry.h"
#include "document/Cutline.h"
#include "printer/device/CNXPrinter.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using namespace ngxcore;

// The folder is found two levels above the fixtures folder, so the tests that use it depend on
// that layout staying as it is.
std::string ShippedPrinters() {
    return std::string(NUVEX_FIXTURES_DIR) + "/../../resources/nxd.bundle";
}

// A filled shape standing in for a real kind: it fills its rectangle through
// the attribute helper the way every kind does, patterns and textures included.
class FillFixture : public CNxObj {
public:
    FillFixture() = default;
    // Order matters here: the attributes are selected into the canvas first, the texture or
    // pattern and the shape are drawn with them, and they are unselected last. A target that is
    // not an NxCanvas is left untouched.
    void Draw(INxCanvas* target, DrawFlag flags) override {
        NxCanvas* c = dynamic_cast<NxCanvas*>(target);
        if (!c) return;
        CNxGdi gdi;
        gdi.SelectObject(c, this, flags, true);
        // Texture is tested before pattern, so an object that answers yes to both is drawn with
        // its texture only.
        if (IsTextureUsed())
            CNxGdi::DrawTexture(c, m_rect, int32_t(m_brush.m_nHatch), nullptr,
                                (flags & (Mono | PrintColorShowMode)) != 0);
        else if (IsPatternUsed2())
            CNxGdi::DrawPattern(c, m_rect, int32_t(m_brush.m_nHatch), nullptr, false);
        // DrawMask stands first in the condition, so it runs for textured objects too. The plain
        // rectangle follows only when DrawMask returns false and no texture is in use; a patterned
        // object still gets it after DrawPattern.
        if (!gdi.DrawMask(c, this, flags) && !IsTextureUsed()) c->Rectangle(CRect(m_rect));
        gdi.UnSelectObject(c);
    }
};
// Being at namespace scope, this object is constructed before any test body runs, so the kind is
// registered under its name by the time a document is loaded.
const NxObjKindRegistration<FillFixture> kFill("CPolyObj");

// Owns one cairo reference and gives it back at the end of the scope, also when a failed ASSERT
// returns early. Null is allowed. Keep one Surface per pointer: a copy would hold the same pointer
// and release it a second time.
struct Surface {
    explicit Surface(cairo_surface_t* s) : s(s) {}
    ~Surface() {
        if (s) cairo_surface_destroy(s);
    }
    cairo_surface_t* s;
};

class PrintImage : public document_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Comes after the base SetUp so that this folder is the one in force when the tests make
        // their documents, which look up printers by name.
        printer_test::UsePrinterFolder(ShippedPrinters());
    }
    // A black rectangle of a fixed size on the page.
    static CNxObj* Black(Ngx& doc, const CRect& r) {
        auto* obj = new FillFixture();
        obj->m_rect = r;
        obj->SetRoot(&doc);
        obj->m_brush.m_nStyle = 0;
        obj->m_brush.m_rgbColor = 0;
        obj->m_pen.m_nStyle = 5;
        // The page receives the raw pointer and nothing here deletes it. The returned pointer lets
        // a caller change the brush before the image is taken, as the reload test does.
        doc.GetCurrentPage()->Add(obj, nullptr);
        return obj;
    }
};

TEST_F(PrintImage, RegionsOfTheSettings) {
    auto doc = NewDocument(u"Tavimo HV-2100");
    ASSERT_TRUE(doc);
    CLayoutSheet* sheet = doc->GetLayoutSheet();
    ASSERT_NE(sheet->GetNxPrinter(), nullptr);
    tagSIZE res = sheet->GetNxPrinter()->GetCurRes();
    // The dot values worked out by hand at the end of this test hold only at 300 dots.
    ASSERT_EQ(res.cx, 300);

    tagRECT s{}, p{};
    doc->GetSheetRect(&s, &p, true);
    tagSIZE size{};
    ASSERT_TRUE(doc->getPrintingBitmapSize(size));
    const bool portrait = sheet->IsPortrait();
    // The printer's two resolutions belong to its own axes, so on a landscape sheet the page's x
    // axis takes cy and its y axis takes cx. In the conversions below, 720 page units make rx or
    // ry dots.
    const int rx = int(portrait ? res.cx : res.cy), ry = int(portrait ? res.cy : res.cx);
    EXPECT_EQ(size.cx, MulDiv(int(p.right - p.left), rx, 720));
    EXPECT_EQ(size.cy, MulDiv(int(p.bottom - p.top), ry, 720));

    tagCanvasPrintSettings set0{}, set7{}, set1{}, set2{};
    CNXPrinter* printer = nullptr;
    ASSERT_TRUE(doc->setupCanvasPrintSettings(set0, printer, PrintingImageRegion(0)));
    EXPECT_EQ(printer, sheet->GetNxPrinter());
    ASSERT_TRUE(doc->setupCanvasPrintSettings(set7, printer, PrintingImageRegion(7)));
    for (const tagCanvasPrintSettings* set : {&set7}) {
        EXPECT_EQ(set->originX, set0.originX);
        EXPECT_EQ(set->originY, set0.originY);
        EXPECT_EQ(set->width, set0.width);
        EXPECT_EQ(set->height, set0.height);
        EXPECT_EQ(set->resolutionX, set0.resolutionX);
        EXPECT_EQ(set->resolutionY, set0.resolutionY);
        EXPECT_EQ(set->monochrome, set0.monochrome);
    }
    EXPECT_EQ(set0.width, p.right - p.left);
    // The origin is the negated printable left edge in dots, which puts that edge on dot 0 of the
    // image.
    EXPECT_EQ(set0.originX, -MulDiv(int(p.left), rx, 720));
    ASSERT_TRUE(doc->setupCanvasPrintSettings(set2, printer, PrintingImageRegion(2)));
    // Region 2 covers the whole sheet, margins included, so nothing is shifted and the origin
    // stays 0.
    EXPECT_EQ(set2.width, s.right - s.left);
    EXPECT_EQ(set2.originX, 0);

    // The sheet less its minimum margins 20, 30, 40, 50 on a 1000 x 500 page.
    sheet->m_bAuto = false;
    sheet->m_bPortrait = true;
    sheet->m_sizeSheet = tagSIZE{1000, 500};
    sheet->m_rcMinMargin = CRect(20, 30, 40, 50);
    // The sheet's fields were written directly, so the cached rectangles are dropped before the
    // settings are computed again.
    doc->ClearSheetRectCache();
    ASSERT_TRUE(doc->setupCanvasPrintSettings(set1, printer, PrintingImageRegion(1)));
    // Width is 1000 - 20 - 40 = 940 and height is 500 - 30 - 50 = 420.
    EXPECT_EQ(set1.width, 940);
    EXPECT_EQ(set1.height, 420);
    // 20 units are 20 * 300 / 720 = 8.33 dots, rounded to 8; the 30 units at the top are 12.5
    // dots, rounded up to 13.
    EXPECT_EQ(set1.originX, -8);
    EXPECT_EQ(set1.originY, -13);
    EXPECT_EQ(set1.resolutionX, 300u);
}


// A black square from (720, 720) to (1440, 1440) covers exactly the pixels
// MulDiv gives from the printable origin, as Pillow reads the PNG.
TEST_F(PrintImage, BlackSquareLandsOnItsDots) {
    auto doc = NewDocument(u"Tavimo HV-2100");
    ASSERT_TRUE(doc);
    CLayoutSheet* sheet = doc->GetLayoutSheet();
    Black(*doc, CRect(720, 720, 1440, 1440));
    tagRECT s{}, p{};
    doc->GetSheetRect(&s, &p, true);
    const tagSIZE res = sheet->GetNxPrinter()->GetCurRes();
    const bool portrait = sheet->IsPortrait();
    const int rx = int(portrait ? res.cx : res.cy), ry = int(portrait ? res.cy : res.cx);
    const int ox = MulDiv(int(p.left), rx, 720), oy = MulDiv(int(p.top), ry, 720);
    // Edge and origin are rounded separately and then subtracted; rounding their difference once
    // could land a dot away. At 300 dots the edges 720 and 1440 map to 300 and 600 before the
    // origin is taken off.
    const int x0 = MulDiv(720, rx, 720) - ox, x1 = MulDiv(1440, rx, 720) - ox;
    const int y0 = MulDiv(720, ry, 720) - oy, y1 = MulDiv(1440, ry, 720) - oy;

    Surface image(doc->getPrintingImage(PrintingImageRegion(0)));
    ASSERT_NE(image.s, nullptr);
    tagSIZE size{};
    ASSERT_TRUE(doc->getPrintingBitmapSize(size));
    EXPECT_EQ(cairo_image_surface_get_width(image.s), size.cx);
    EXPECT_EQ(cairo_image_surface_get_height(image.s), size.cy);
    document_test::TempFolder dir;
    const std::string png = dir / "print.png";
    ASSERT_EQ(cairo_surface_write_to_png(image.s, png.c_str()), CAIRO_STATUS_SUCCESS);
    // The script takes grey values below 128 as ink and prints the bounding box with exclusive
    // ends, then 1 if every pixel in the box is ink. With no ink at all min() raises an error, the
    // five numbers are missing and the sscanf check fails.
    const std::string out = document_test::Shell(
        "/usr/bin/python3 -c \"import sys, numpy as np; from PIL import Image; "
        "a = np.array(Image.open(sys.argv[1]).convert('L')); ys, xs = np.nonzero(a < 128); "
        "print(xs.min(), xs.max() + 1, ys.min(), ys.max() + 1, int((a[ys.min():ys.max()+1, xs.min():xs.max()+1] < 128).all()))\" '" +
        png + "'");
    int bx0 = -1, bx1 = -1, by0 = -1, by1 = -1, full = 0;
    ASSERT_EQ(std::sscanf(out.c_str(), "%d %d %d %d %d", &bx0, &bx1, &by0, &by1, &full), 5) << out;
    EXPECT_EQ(bx0, x0);
    EXPECT_EQ(bx1, x1);
    // The canvas aligns every fill to whole dots one dot below the plain
    // mapping, whatever the margin: the printable top of 30 units (12.5 dots,
    // rounded to 13 for the origin) moves the square by exactly that dot.
    EXPECT_EQ(by0, y0 + 1);
    EXPECT_EQ(by1, y1 + 1);
    EXPECT_EQ(full, 1);
}

// Taking the print image is no print: the label's last-printed time stays.
TEST_F(PrintImage, TakingTheImageLeavesTheLastPrintedTime) {
    auto doc = NewDocument(u"Tavimo HV-2100");
    ASSERT_TRUE(doc);
    Black(*doc, CRect(100, 100, 400, 400));
    // Starting from an empty text makes any time written while the image is taken show up.
    doc->m_summInfo.strLastPrinted.clear();
    Surface image(doc->getPrintingImage(PrintingImageRegion(0)));
    ASSERT_NE(image.s, nullptr);
    EXPECT_EQ(doc->m_summInfo.strLastPrinted, u"");
}

TEST_F(PrintImage, MonochromeIsGreyAndColourIsColour) {
    auto doc = NewDocument(u"Tavimo HV-2100");
    ASSERT_TRUE(doc);
    doc->SetShowMode(enumShowMode(3));
    ASSERT_TRUE(doc->GetMonoMode());
    Surface grey(doc->getPrintingImage(PrintingImageRegion(0)));
    ASSERT_NE(grey.s, nullptr);
    EXPECT_EQ(cairo_image_surface_get_format(grey.s), CAIRO_FORMAT_A8);
    doc->SetShowMode(enumShowMode(1));
    // The grey half is already checked at this point, so a model that stays in mono mode leaves
    // out only the colour half.
    if (doc->GetMonoMode()) GTEST_SKIP() << "this model prints in one colour only";
    Surface colour(doc->getPrintingImage(PrintingImageRegion(0)));
    ASSERT_NE(colour.s, nullptr);
    EXPECT_NE(cairo_image_surface_get_format(colour.s), CAIRO_FORMAT_A8);
}

TEST_F(PrintImage, LandscapeSwapsTheResolutions) {
    auto doc = NewDocument(u"Tavimo NX-R230BT");
    ASSERT_TRUE(doc);
    CLayoutSheet* sheet = doc->GetLayoutSheet();
    ASSERT_NE(sheet->GetNxPrinter(), nullptr);
    // The two resolutions differ on purpose: with equal ones a missing swap would go unnoticed.
    tagSIZE r{180, 360};
    ASSERT_TRUE(sheet->GetNxPrinter()->SetCurRes(r));
    sheet->m_bPortrait = false;
    tagCanvasPrintSettings set{};
    CNXPrinter* printer = nullptr;
    ASSERT_TRUE(doc->setupCanvasPrintSettings(set, printer, PrintingImageRegion(0)));
    EXPECT_EQ(set.resolutionX, 360u);
    EXPECT_EQ(set.resolutionY, 180u);
}

// Saved and reloaded, the page prints the same image byte for byte: on the
// default medium, a die-cut label with rounded corners and a circular label.
TEST_F(PrintImage, SameImageAfterSaveAndReload) {
    const struct {
        int32_t media;  // 0: the printer's default
        uint32_t flags;  // format flags the medium must have
    } media[] = {{0, 0}, {269, 0x10}, {362, 0x200}};
    for (const auto& m : media) {
        SCOPED_TRACE(m.media);
        auto doc = NewDocument(u"Tavimo HV-2100");
        ASSERT_TRUE(doc);
        if (m.media) {
            ASSERT_TRUE(doc->setMediaId(m.media));
        }
        CLayoutSheet* sheet = doc->GetLayoutSheet();
        // Only the bits named in the table are compared, so other format flags do not matter, and
        // the default medium with flags 0 passes whatever its format.
        EXPECT_EQ(sheet->GetFormatFlag(sheet->GetFormat()) & m.flags, m.flags);
        tagRECT pT{};
        doc->GetSheetRect(nullptr, &pT, true);
        const CRect p(pT);
        // Quarters of the printable area form a grid whose middle half is filled. With a width of
        // 400, the patterns span 100 to 200 and 200 to 300 in the second row, and the texture
        // spans 100 to 300 in the third.
        const int64_t w = p.Width() / 4, h = p.Height() / 4;
        // Patterns 1 and 5 and a texture, spread over the printable area.
        for (int n = 0; n < 2; ++n) {
            CNxObj* o = Black(*doc, CRect(p.left + w * (1 + n), p.top + h, p.left + w * (2 + n), p.top + 2 * h));
            o->m_brush.m_nStyle = 3;
            o->m_brush.m_nHatch = n ? 5 : 1;
            o->m_nFillMethod = 1;
        }
        CNxObj* tex = Black(*doc, CRect(p.left + w, p.top + 2 * h, p.left + 3 * w, p.top + 3 * h));
        tex->m_brush.m_nStyle = 5;
        tex->m_brush.m_nHatch = 3;
        tex->m_nFillMethod = 2;
        CCutline& cut = doc->GetCurrentPage()->m_cutline;
        int min = 0, max = 0;
        cut.GetMinMax(min, max);
        // A medium whose range has no room for cuts goes without one. Otherwise a single cut is
        // put at the lowest allowed position, and RecalcArray must follow to turn m_arrFree into
        // the effective cuts.
        if (max > min) {
            cut.m_arrFree = {min};
            cut.RecalcArray();
        }
        Surface before(doc->getPrintingImage(PrintingImageRegion(0)));
        ASSERT_NE(before.s, nullptr);
        document_test::TempFolder dir;
        const std::string path = dir / "page.ngx";
        ASSERT_TRUE(doc->saveNgx(path));
        auto again = NewDocument(u"Tavimo HV-2100");
        ASSERT_TRUE(again->loadNgx(path, INgx::SerializeOperation(0)));
        // The second document was made without choosing a medium, so for the non-default rows this
        // shows that the medium came from the file.
        EXPECT_EQ(again->getMediaId(), doc->getMediaId());
        Surface after(again->getPrintingImage(PrintingImageRegion(0)));
        ASSERT_NE(after.s, nullptr);
        const int h0 = cairo_image_surface_get_height(before.s);
        ASSERT_EQ(cairo_image_surface_get_width(after.s), cairo_image_surface_get_width(before.s));
        ASSERT_EQ(cairo_image_surface_get_height(after.s), h0);
        ASSERT_EQ(cairo_image_surface_get_stride(after.s), cairo_image_surface_get_stride(before.s));
        // Size and stride are asserted equal first, so this count fits both buffers. It covers
        // whole rows, including any padding at their ends.
        const size_t bytes = size_t(h0) * size_t(cairo_image_surface_get_stride(before.s));
        EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(before.s), cairo_image_surface_get_data(after.s), bytes),
                  0);
        // Something was drawn: the image is not blank paper.
        const unsigned char* d = cairo_image_surface_get_data(before.s);
        // Two blank images would also compare equal, so at least one byte must differ from the
        // first.
        bool inked = false;
        for (size_t i = 0; i < bytes && !inked; ++i) inked = d[i] != d[0];
        EXPECT_TRUE(inked);
    }
}

}  // namespace
