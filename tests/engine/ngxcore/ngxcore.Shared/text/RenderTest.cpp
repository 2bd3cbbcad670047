// Text in a 300 dpi print image against a reference drawn here: glyphs and
// positions from hb-shape, each glyph rendered by FreeType and painted with
// Cairo at the run's origin. Also turned text against the upright image,
// emoji in colour and grey, and the two levels of a monochrome image.
#include "TextTestSupport.h"
#include "base/MulDiv.h"
#include "printer/device/CNXPrinter.h"

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

using namespace ngxcore;
using document_test::Shell;
using text_test::TextTest;

namespace {

using text_test::Utf8;

// Owns one reference to a surface and gives it up at the end of its scope, also when a failed
// ASSERT leaves the test early. A null surface is accepted and left alone.
struct SurfaceRef {
    explicit SurfaceRef(cairo_surface_t* s) : s(s) {}
    ~SurfaceRef() {
        if (s) cairo_surface_destroy(s);
    }
    // A copy would hold the same pointer without a reference of its own, and the surface would be
    // destroyed twice.
    SurfaceRef(const SurfaceRef&) = delete;
    SurfaceRef& operator=(const SurfaceRef&) = delete;
    cairo_surface_t* s;
};

// Ink of a picture: one flag a pixel.
struct InkMap {
    // The default is a picture of no size. Crop returns it for a blank page and Print when there
    // is no image, so Count gives 0 for both.
    int w = 0, h = 0;
    std::vector<uint8_t> ink;
    // A point outside the picture reads as no ink. IoU relies on this when a shift moves its
    // lookups past the edge. The bounds are tested before the index is formed.
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && ink[size_t(y) * w + x]; }
    int Count() const { return int(std::count(ink.begin(), ink.end(), 1)); }
};

// The pixels of a print image for which counts holds, given as ARGB (a grey
// image's level widened to all three colours).
template <class Counts>
InkMap MapOf(cairo_surface_t* s, Counts counts) {
    // Cairo requires a flush before pixels are read directly, or drawing still pending could be
    // missed.
    cairo_surface_flush(s);
    InkMap m;
    m.w = cairo_image_surface_get_width(s), m.h = cairo_image_surface_get_height(s);
    m.ink.assign(size_t(m.w) * m.h, 0);
    // The stride counts bytes and may exceed the bytes a row's pixels need, so rows are found by
    // stride and never by width.
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    const bool grey = cairo_image_surface_get_format(s) == CAIRO_FORMAT_A8;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            // A grey level is copied into all three colour bytes: 0x80 becomes 0x808080, with the
            // top byte left 0. Other formats are read as 32-bit words with alpha in the top byte,
            // so a format of another pixel size would be misread here.
            const uint32_t p = grey ? uint32_t(d[size_t(y) * stride + x]) * 0x010101u
                                    : reinterpret_cast<const uint32_t*>(d + size_t(y) * stride)[x];
            m.ink[size_t(y) * m.w + x] = counts(p);
        }
    return m;
}

// Dark pixels of a print image, whatever its format.
InkMap InkOf(cairo_surface_t* s) {
    // The mean of the three colours decides, and alpha is ignored. Pure red (255, 0, 0) averages
    // 85 and is ink, while yellow (255, 255, 0) averages 170 and is not. In a grey print image low
    // levels are therefore ink, the reverse of the Reference page, where coverage is high.
    return MapOf(s, [](uint32_t p) { return int(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3 < 128; });
}

// The best intersection over union of b shifted by up to `reach` pixels.
double IoU(const InkMap& a, const InkMap& b, int reach) {
    // Stays 0 when neither picture has ink, so two blank pictures never pass as a match.
    double best = 0;
    // A reach of 1 tries nine positions and keeps the best. Only pixels inside a's picture are
    // visited, so ink of b lying beyond it does not lower the score. Tests that compare cropped
    // pictures check their widths and heights as well.
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            long both = 0, either = 0;
            for (int y = 0; y < a.h; ++y)
                for (int x = 0; x < a.w; ++x) {
                    const bool p = a.At(x, y), q = b.At(x - dx, y - dy);
                    both += p && q;
                    either += p || q;
                }
            if (either) best = std::max(best, double(both) / double(either));
        }
    return best;
}

// The ink cut to its bounding box.
InkMap Crop(const InkMap& m) {
    // The box starts inside out, so the first ink pixel sets all four sides. If x1 is still -1
    // afterwards, no pixel had ink.
    int x0 = m.w, y0 = m.h, x1 = -1, y1 = -1;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (m.At(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    InkMap c;
    if (x1 < 0) return c;
    // Both ends of the box belong to it, hence the added 1: ink in column 3 alone gives a width of
    // 1.
    c.w = x1 - x0 + 1, c.h = y1 - y0 + 1;
    c.ink.assign(size_t(c.w) * c.h, 0);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) c.ink[size_t(y) * c.w + x] = m.At(x0 + x, y0 + y);
    return c;
}

// Turned clockwise by quarter turns.
InkMap Turn(const InkMap& m, int quarters) {
    // Zero quarters return the picture unchanged. Each pass turns the result of the one before.
    InkMap r = m;
    for (int q = 0; q < quarters; ++q) {
        InkMap t;
        t.w = r.h, t.h = r.w;
        t.ink.assign(r.ink.size(), 0);
        // The pixel at (x, y) moves to column h - 1 - y of row x. In a picture 3 wide and 2 high,
        // the top left pixel (0, 0) lands at (1, 0), the top right of the new picture, which is 2
        // wide and 3 high.
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x) t.ink[size_t(x) * t.w + (r.h - 1 - y)] = r.At(x, y);
        r = t;
    }
    return r;
}

// The reference painter: one A8 page; glyphs of a face file stamped where
// hb-shape puts them, from a pen origin in device pixels.
class Reference {
public:
    // A new Cairo image starts cleared, so a pixel of this page is 0 until a glyph is stamped on
    // it.
    Reference(int w, int h) : surface_(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h)) {
        FT_Init_FreeType(&library_);
    }
    ~Reference() {
        cairo_surface_destroy(surface_);
        FT_Done_FreeType(library_);
    }
    // The surface and the library are raw handles released in the destructor, so a copy would
    // release them twice.
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    // size in tenths of a point at dpi.
    bool Shape(const std::string& file, const std::u16string& text, int size, int dpi, double x, double y,
               bool vertical = false) {
        // Nothing else has been allocated when the face fails to open, so this early return leaves
        // nothing to release.
        FT_Face face = nullptr;
        if (FT_New_Face(library_, file.c_str(), 0, &face) != 0) return false;
        // FreeType takes the size in 64ths of a point: 240 tenths become 1536, which is 24 points.
        // A width of 0 means the same as the height.
        FT_Set_Char_Size(face, 0, size * 64 / 10, FT_UInt(dpi), FT_UInt(dpi));
        // The file and the text stand in single quotes for the shell, so neither may contain a
        // single quote. No font size is passed, so the positions come back in the face's own units
        // and are scaled by k below.
        const std::string json =
            Shell("hb-shape --output-format=json --no-glyph-names " + std::string(vertical ? "--direction=ttb " : "") +
                  "'" + file + "' '" + Utf8(text) + "'");
        // The five lists run in parallel, one entry a glyph in drawing order, and the loop below
        // uses one index for all of them.
        const auto g = text_test::JsonInts(json, "g"), dx = text_test::JsonInts(json, "dx"),
                   dy = text_test::JsonInts(json, "dy"), ax = text_test::JsonInts(json, "ax"),
                   ay = text_test::JsonInts(json, "ay");
        // Pixels per font unit. At size 240 and 300 dpi an em is 24 * 300 / 72 = 100 pixels, so in
        // a face of 2000 units an em k is 0.05 and an advance of 1000 units moves the pen 50
        // pixels.
        const double k = double(size) / 10.0 * dpi / 72.0 / face->units_per_EM;
        // The pen is summed in font units and rounded only when a glyph is placed, so rounding
        // errors do not build up along the line.
        double penX = 0, penY = 0;
        cairo_t* cr = cairo_create(surface_);
        // Font units count upwards and image rows downwards, which is why the y part is
        // subtracted. The negative advances of vertical text thus move the pen down the page.
        for (size_t i = 0; i < g.size(); ++i) {
            // Pens counted from the origin's pixel, as a printer places glyphs.
            const double gx = std::round(x) + (penX + dx[i]) * k, gy = std::round(y) - (penY + dy[i]) * k;
            // Embedded bitmaps are refused so that the outline is what gets rendered, hinted for
            // one-bit output and without grey edges. A glyph that fails to load is not painted,
            // but the pen still moves on by its advance.
            if (FT_Load_Glyph(face, FT_UInt(g[i]), FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) == 0 &&
                FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) == 0) {
                const FT_Bitmap& b = face->glyph->bitmap;
                // A space has an empty bitmap: there is nothing to stamp, only an advance.
                if (b.width > 0 && b.rows > 0) {
                    // Cairo wants rows padded to its own alignment: a bitmap 5 pixels wide takes 8
                    // bytes a row.
                    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, int(b.width));
                    std::vector<unsigned char> a8(size_t(stride) * b.rows, 0);
                    // FreeType packs eight pixels to a byte with the leftmost in the highest bit.
                    // Column 10 is in byte 1 under the mask 0x80 >> 2, or 0x20. Each set bit
                    // becomes a full byte of coverage.
                    for (unsigned r = 0; r < b.rows; ++r)
                        for (unsigned c = 0; c < b.width; ++c)
                            if (b.buffer[r * b.pitch + (c >> 3)] & (0x80 >> (c & 7))) a8[r * stride + c] = 255;
                    // The mask surface borrows the memory of a8 without copying it, so it must be
                    // destroyed before the vector goes out of scope at the end of this block.
                    cairo_surface_t* mask = cairo_image_surface_create_for_data(a8.data(), CAIRO_FORMAT_A8,
                                                                                int(b.width), int(b.rows), stride);
                    cairo_set_source_rgba(cr, 0, 0, 0, 1);
                    // bitmap_top is measured up from the baseline to the bitmap's first row, hence
                    // the minus. Whole-pixel positions keep Cairo from blending the mask between
                    // pixels, which would soften its edges.
                    cairo_mask_surface(cr, mask, std::lround(gx) + face->glyph->bitmap_left,
                                       std::lround(gy) - face->glyph->bitmap_top);
                    cairo_surface_destroy(mask);
                }
            }
            penX += ax[i], penY += ay[i];
        }
        cairo_destroy(cr);
        FT_Done_Face(face);
        // False also when shaping gave no glyphs, so a caller does not go on to compare with an
        // empty page.
        return !g.empty();
    }
    // The page holds coverage, so ink is a level of 128 or more, where InkOf takes the dark levels
    // below 128.
    InkMap Ink() const {
        cairo_surface_flush(surface_);
        InkMap m;
        m.w = cairo_image_surface_get_width(surface_), m.h = cairo_image_surface_get_height(surface_);
        m.ink.assign(size_t(m.w) * m.h, 0);
        const int stride = cairo_image_surface_get_stride(surface_);
        const unsigned char* d = cairo_image_surface_get_data(surface_);
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x) m.ink[size_t(y) * m.w + x] = d[size_t(y) * stride + x] >= 128;
        return m;
    }

private:
    cairo_surface_t* surface_;
    FT_Library library_ = nullptr;
};

std::string ShippedPrinters() {
    // Appended in place: GCC 12 warns about the temporary of a sum falsely.
    std::string path = NUVEX_FIXTURES_DIR;
    path += "/../../resources/nxd.bundle";
    return path;
}

}  // namespace

// Prints text objects on a page of a named printer model. SetUp leaves a mono page ready, and a
// test that needs another mode or an empty page calls Fresh again. Fresh also sets printable and
// dpi, which Add, DevX and DevY read, so it has to run before them.
class Render : public TextTest {
protected:
    // The printer folder is set before Fresh, which asks for a document by its model name.
    void SetUp() override {
        TextTest::SetUp();
        printer_test::UsePrinterFolder(ShippedPrinters());
        Fresh(3);
    }
    // A new page printing in mono (3) or colour (1).
    void Fresh(int mode) {
        // The assignment destroys the previous document, so a test must fetch its text objects
        // anew after each Fresh.
        page = NewDocument(u"Tavimo HV-2100");
        ASSERT_TRUE(page);
        page->SetShowMode(enumShowMode(mode));
        tagRECT sheet{};
        page->GetSheetRect(&sheet, &printable, true);
        const tagSIZE res = page->GetLayoutSheet()->GetNxPrinter()->GetCurRes();
        // Only the horizontal resolution is kept, and DevX and DevY both use it. It is not updated
        // when a test changes the printer's resolution later.
        dpi = int(res.cx);
    }
    void TearDown() override {
        // The document goes before the base class takes down its own set-up. Left to the member's
        // destructor, it would outlive that.
        page.reset();
        TextTest::TearDown();
    }
    // size is in tenths of a point and the frame in 720ths of an inch. The frame is 2400 by 1400
    // units. Turned a quarter about its centre it reaches from 900 to 2300 across and from 700 to
    // 3100 down, counted from the printable corner, so it stays clear of the left and top edges.
    CTextObj* Add(const char16_t* face, const std::u16string& s, bool vertical = false, int size = 240,
                  int64_t width = 0) {
        // Far enough from the edges for the text to turn about its centre.
        auto* t = new CTextObj(CRect(printable.left + 400, printable.top + 1200, printable.left + 2800,
                                     printable.top + 2600));
        t->SetRoot(page.get());
        t->m_fontCur.SetFaceName(face);
        t->m_fontCur.SetPoint(size, size);
        t->m_nOrgPoint = size;
        t->m_nTextControl = FREE;
        t->m_bUndetermined = false;
        t->m_bVertical = vertical;
        if (vertical) t->m_fontCur.elfLogFont.lfCharSet = 128;  // a multi-byte face writes upright
        t->m_fontCur.elfLogFont.lfWidth = width;
        t->SetText(s, true);
        page->GetCurrentPage()->Add(t, nullptr);
        return t;
    }
    InkMap Print() {
        // The caller owns the image, and SurfaceRef releases it once the ink has been read.
        // Without an image the test is marked as failed and goes on with an empty map.
        SurfaceRef image(page->getPrintingImage(PrintingImageRegion(0)));
        EXPECT_NE(image.s, nullptr);
        return image.s ? InkOf(image.s) : InkMap{};
    }
    // A logical point in print-image pixels.
    double DevX(double x) const { return x * dpi / 720.0 - MulDiv(int(printable.left), dpi, 720); }
    // Both functions turn 720ths of an inch into pixels and subtract the printable edge in whole
    // pixels. At 300 dpi with an edge at 60, the logical point 1260 gives 525 - 25 = 500. The
    // point keeps its fraction, which Reference::Shape rounds.
    double DevY(double y) const { return y * dpi / 720.0 - MulDiv(int(printable.top), dpi, 720); }

    std::unique_ptr<Ngx> page;
    tagRECT printable{};
    int dpi = 300;
};

// The reference page has the size of the print image and starts at the run's own position, so the
// place of the text is checked along with its shapes, to within a pixel.
TEST_F(Render, ScriptsMatchTheHbShapeReference) {
    struct Case {
        const char16_t* face;
        const char* file;
        std::u16string text;
    } cases[] = {
        {u"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", u"HELLO 123"},
        {u"Noto Sans Arabic", "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
         u"\u0645\u0631\u062D\u0628\u0627"},
        {u"Noto Sans Devanagari", "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf",
         u"\u0928\u092E\u0938\u094D\u0924\u0947"},
    };
    for (const int mode : {3, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(Utf8(c.text) + (mode == 3 ? " mono" : " colour"));
            Fresh(mode);
            CTextObj* t = Add(c.face, c.text);
            // The reference is painted from a single origin, so the whole text has to be one run.
            ASSERT_EQ(t->m_listViewString.size(), 1u);
            const CNxString* run = t->m_listViewString.front();
            const InkMap ours = Print();
            ASSERT_GT(ours.Count(), 500);
            Reference ref(ours.w, ours.h);
            ASSERT_TRUE(ref.Shape(c.file, c.text, 240, dpi, DevX(run->m_nPosX), DevY(run->m_nPosY)));
            EXPECT_GE(IoU(ours, ref.Ink(), 1), 0.95);
        }
    }
}

TEST_F(Render, VerticalJapaneseMatchesTheReference) {
    const std::u16string text = u"\u65E5\u672C\u3002";
    CTextObj* t = Add(u"Noto Sans CJK JP", text, true);
    const InkMap ours = Crop(Print());
    ASSERT_GT(ours.Count(), 500);
    // At 100 pixels an em, three characters starting at row 100 fit this page with room to spare.
    // Its size and origin do not matter otherwise, since both pictures are cropped.
    Reference ref(800, 1200);
    ASSERT_TRUE(ref.Shape("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", text, 240, dpi, 400, 100, true));
    const InkMap theirs = Crop(ref.Ink());
    // The column stands where the layout puts it: the ink is compared by
    // itself. The full stop's vertical origin comes from the layout's shift
    // formula rather than the face's own table, a few dots apart.
    EXPECT_NEAR(ours.w, theirs.w, 2);
    EXPECT_NEAR(ours.h, theirs.h, 5);
    EXPECT_GE(IoU(ours, theirs, 3), 0.95);
    ASSERT_EQ(t->m_listViewString.size(), 1u);
    EXPECT_EQ(t->m_listViewString.front()->m_vecGlyphData.back().orientation, 3);
}

TEST_F(Render, TurnedTextIsTheUprightImageTurned) {
    CTextObj* t = Add(u"DejaVu Sans", u"HELLO 123");
    const InkMap upright = Crop(Print());
    ASSERT_GT(upright.Count(), 500);
    // Rotate takes the angle from upright, not a further turn: the steps 90, 180 and 270 are each
    // compared with the first image turned by one, two and three quarters.
    for (const int angle : {90, 180, 270}) {
        SCOPED_TRACE(angle);
        ASSERT_TRUE(t->Rotate(angle));
        const InkMap turned = Crop(Print());
        const InkMap expected = Turn(upright, angle / 90);
        // The sizes are checked first because both crops are laid on each other by their top left
        // corners, and a large difference would make the overlap meaningless.
        ASSERT_NEAR(turned.w, expected.w, 2);
        ASSERT_NEAR(turned.h, expected.h, 2);
        EXPECT_GE(IoU(turned, expected, 1), 0.98);
    }
}

TEST_F(Render, EmojiIsColouredInColourAndGreyInMono) {
    Add(u"DejaVu Sans", u"\U0001F600");
    page->SetShowMode(enumShowMode(1));
    if (page->GetMonoMode()) GTEST_SKIP() << "this model prints in one colour only";
    SurfaceRef colour(page->getPrintingImage(PrintingImageRegion(0)));
    ASSERT_NE(colour.s, nullptr);
    // The loop below reads four bytes a pixel, which would run past the rows of an A8 image.
    ASSERT_NE(cairo_image_surface_get_format(colour.s), CAIRO_FORMAT_A8);
    cairo_surface_flush(colour.s);
    int coloured = 0;
    for (int y = 0; y < cairo_image_surface_get_height(colour.s); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(colour.s); ++x) {
            const uint32_t p = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(colour.s) +
                                                                 size_t(y) * cairo_image_surface_get_stride(colour.s))[x];
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Grey has equal channels and never counts. Red and green need no test against each
            // other: if they differ by more than 120, one of them is more than 60 away from blue.
            coloured += std::abs(r - b) > 60 || std::abs(g - b) > 60;
        }
    EXPECT_GT(coloured, 500);
    // The same page is printed a second time, so only the show mode differs between the two
    // images.
    page->SetShowMode(enumShowMode(3));
    SurfaceRef grey(page->getPrintingImage(PrintingImageRegion(0)));
    ASSERT_NE(grey.s, nullptr);
    EXPECT_EQ(cairo_image_surface_get_format(grey.s), CAIRO_FORMAT_A8);
    EXPECT_GT(InkOf(grey.s).Count(), 200);
}

TEST_F(Render, MonochromePlainTextHasTwoLevels) {
    Add(u"DejaVu Sans", u"HELLO 123");
    SurfaceRef image(page->getPrintingImage(PrintingImageRegion(0)));
    ASSERT_NE(image.s, nullptr);
    ASSERT_EQ(cairo_image_surface_get_format(image.s), CAIRO_FORMAT_A8);
    cairo_surface_flush(image.s);
    // Gathers every distinct byte of the picture. A smoothed glyph edge would add a third level,
    // and a blank page would give only one, so both fail the count of two.
    std::set<int> levels;
    for (int y = 0; y < cairo_image_surface_get_height(image.s); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(image.s); ++x)
            levels.insert(cairo_image_surface_get_data(image.s)[size_t(y) * cairo_image_surface_get_stride(image.s) + x]);
    EXPECT_EQ(levels.size(), 2u);
}

// Texts in every frame mode, written vertically, turned, with effects and a
// numbering area print the same image after save and reload.
TEST_F(Render, PrintImageSurvivesSaveAndReload) {
    Fresh(1);
    struct Case {
        int mode;
        int effect;
        int angle;
        bool vertical;
        const char16_t* text;
    } cases[] = {
        {FIXEDFRAME, CNxFontInfo::SHADOW, 0, false, u"Fixed 1"},
        {LONGTEXT, CNxFontInfo::OUTLINE, 0, false, u"Long text wraps here"},
        {AUTOLEN, CNxFontInfo::SURROUND, 90, false, u"Auto 22"},
        {FREE, CNxFontInfo::HORIZONTAL, 0, true, u"\u65E5\u672C\u3002"},
        {LONGTEXTFIXED, CNxFontInfo::FRAMEOUT, 180, false, u"Fit A-0099"},
        {FREE, CNxFontInfo::REVERSAL, 270, false, u"Rev"},
        {FREE, CNxFontInfo::SHADOWLIGHT, 0, false, u"Light"},
    };
    int row = 0;
    for (const Case& c : cases) {
        // Frames are 360 high at a pitch of 380, and odd rows stand 1400 to the right. Row 3
        // starts 1200 below and 1460 right of the printable corner.
        const long top = printable.top + 60 + 380 * row, left = printable.left + 60 + (row % 2) * 1400;
        auto* t = new CTextObj(CRect(left, top, left + 1300, top + 360));
        t->SetRoot(page.get());
        t->m_fontCur.SetFaceName(c.vertical ? u"Noto Sans CJK JP" : u"DejaVu Sans");
        if (c.vertical) t->m_fontCur.elfLogFont.lfCharSet = 128;
        t->m_fontCur.SetPoint(180, 180);
        t->m_nOrgPoint = 180;
        t->m_nTextControl = c.mode;
        t->NormaliseOptions();
        t->m_bUndetermined = false;
        t->m_bVertical = c.vertical;
        t->m_fontCur.m_nEffect = c.effect;
        t->SetText(c.text, true);
        if (c.angle) t->Rotate(c.angle);
        page->GetCurrentPage()->Add(t, nullptr);
        if (c.mode == LONGTEXTFIXED) {
            // The selection is made while the object is flagged as current. Positions 6 to 10 of
            // "Fit A-0099" cover the four digits "0099", the end not included.
            t->SetCurrentFlag();
            t->SetSelection(6, 10);
            t->SetNumbering(true);
            t->ResetCurrentFlag();
            EXPECT_FALSE(t->m_vecNumArea.empty());
        }
        ++row;
    }
    SurfaceRef before(page->getPrintingImage(PrintingImageRegion(0)));
    ASSERT_NE(before.s, nullptr);
    document_test::TempFolder dir;
    const std::string path = dir / "texts.ngx";
    ASSERT_TRUE(page->saveNgx(path));
    auto again = NewDocument(u"Tavimo HV-2100");
    ASSERT_TRUE(again->loadNgx(path, INgx::SerializeOperation(0)));
    // The loaded document is a new object, so it is put in the same show mode before its image is
    // compared.
    again->SetShowMode(enumShowMode(1));
    SurfaceRef after(again->getPrintingImage(PrintingImageRegion(0)));
    ASSERT_NE(after.s, nullptr);
    cairo_surface_flush(before.s);
    cairo_surface_flush(after.s);
    // Equal width, height and stride are required first: only then does the same byte offset mean
    // the same pixel in both images.
    const int h = cairo_image_surface_get_height(before.s), stride = cairo_image_surface_get_stride(before.s);
    ASSERT_EQ(cairo_image_surface_get_width(after.s), cairo_image_surface_get_width(before.s));
    ASSERT_EQ(cairo_image_surface_get_height(after.s), h);
    ASSERT_EQ(cairo_image_surface_get_stride(after.s), stride);
    EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(before.s), cairo_image_surface_get_data(after.s),
                          size_t(h) * size_t(stride)),
              0);
    // Two blank images would also be equal, so the page must really carry ink.
    EXPECT_GT(InkOf(before.s).Count(), 5000);
}

TEST_F(Render, WrappedLinesPrintWholeInsideTheirFrame) {
    // Wrapped lines, plainly and fitted, under the alignments that anchor
    // an edge: no ink of any line lies past the frame. Right to left, the
    // spaces that end a line stand at its left; a line's first glyph may
    // stand well after its pen. A face without Arabic draws it by fallback.
    const std::u16string arabic =
        u"\u0627\u0644\u0645\u0633\u062A\u0648\u062F\u0639 \u0627\u0644\u0631\u0626\u064A\u0633\u064A "
        u"\u064A\u062D\u062A\u0648\u064A \u0639\u0644\u0649 \u0623\u0634\u0631\u0637\u0629 "
        u"\u0627\u0644\u0645\u0644\u0635\u0642\u0627\u062A \u0648\u0627\u0644\u062D\u0628\u0631 "
        u"\u0627\u0644\u0623\u0633\u0648\u062F";
    const struct {
        const std::u16string text;
        const char16_t* face;
        bool multiByte;
    } cases[] = {
        {arabic, u"DejaVu Sans", false},
        {arabic, u"Noto Sans CJK JP", true},
        {u"Shelf 12, aisle 4: spare toner, cables and tape.", u"DejaVu Serif", false},
    };
    for (const auto& c : cases)
        for (const bool fit : {false, true})
            for (const int align : {HALIGN_LEFT, HALIGN_RIGHT, HALIGN_JUSTIFY, HALIGN_EQUALLEN})
                for (const int width : {400, 500, 600}) {
                    SCOPED_TRACE(text_test::Utf8(c.face) + (fit ? " fitted" : " wrapped") + " align " +
                                 std::to_string(align) + " frame " + std::to_string(width));
                    Fresh(3);
                    // The frame stands 600 units in from the printable edge, so it can be widened
                    // by 400 to the left further down and still begin inside the printable area.
                    const long left = printable.left + 600, top = printable.top + 100;
                    auto* t = new CTextObj(CRect(left, top, left + width, top + 2000));
                    t->SetRoot(page.get());
                    t->m_fontCur.SetFaceName(c.face);
                    if (c.multiByte) t->m_fontCur.elfLogFont.lfCharSet = 128;
                    t->m_fontCur.SetPoint(180, 180);
                    t->m_nOrgPoint = 180;
                    t->m_bUndetermined = false;
                    if (fit) {
                        t->m_nTextControl = FIXEDFRAME;
                        t->m_bShrink = t->m_bAutoLF = t->m_bAspectNormal = 1;
                    } else {
                        t->m_nTextControl = LONGTEXT;
                        t->NormaliseOptions();
                    }
                    t->m_nHAlign = align;
                    t->SetText(c.text, true);
                    page->GetCurrentPage()->Add(t, nullptr);
                    // A text that fitted on one line would not test wrapping at all.
                    ASSERT_GT(t->m_vecLine.size(), 1u);
                    // Taken before the frame is widened. Read afterwards, the limits would move
                    // out with the frame and hide the overflow.
                    const CRect content = t->ContentRect();
                    // The drawing clips to the frame: one widened after the
                    // layout shows what the frame would cut off.
                    t->m_rect.SetLeft(t->m_rect.left - 400);
                    t->m_rect.SetRight(t->m_rect.right + 400);
                    const InkMap ink = Print();
                    // A pixel of rounding either side.
                    const int x0 = int(std::floor(DevX(content.left))) - 1, x1 = int(std::ceil(DevX(content.right))) + 1;
                    // Columns x0 to x1 are allowed, both included. Content from 250.4 to 417.1
                    // pixels allows 249 to 419. Only the sides are tested, not the top or bottom.
                    int past = 0;
                    for (int y = 0; y < ink.h; ++y)
                        for (int x = 0; x < ink.w; ++x) past += ink.At(x, y) && (x < x0 || x > x1);
                    EXPECT_EQ(past, 0) << "pixels of ink past the frame";
                }
}

namespace {

// Painted pixels of a colour print image: anything off the white paper.
InkMap PaintOf(cairo_surface_t* s) {
    // One channel below 200 is enough. A light yellow (255, 220, 0) counts through its blue,
    // though its mean of 158 would not be ink for InkOf. Pixels with all three channels at 200 or
    // more pass as paper.
    return MapOf(s, [](uint32_t p) {
        return ((p >> 16) & 0xFF) < 200 || ((p >> 8) & 0xFF) < 200 || (p & 0xFF) < 200;
    });
}

// The colour face's own strike of a character scaled to a pixel size and
// painted whole, cut to its paint.
InkMap WholeEmoji(char32_t ch, double pixels, double* advance) {
    // When the face, its strike or the character is not available, the result is an empty map and
    // *advance is left untouched.
    FT_Library lib = nullptr;
    FT_Init_FreeType(&lib);
    FT_Face face = nullptr;
    InkMap m;
    if (FT_New_Face(lib, "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", 0, &face) == 0) {
        // A colour bitmap face comes in fixed sizes, so a strike is selected instead of a size
        // being set. Without one, or without the character, g is 0 and the drawing is skipped.
        const FT_UInt g =
            face->num_fixed_sizes > 0 && FT_Select_Size(face, 0) == 0 ? FT_Get_Char_Index(face, ch) : 0;
        if (g && FT_Load_Glyph(face, g, FT_LOAD_COLOR) == 0 &&
            face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
            // The advance is in 64ths of a pixel of the strike. Divided by 64 and by the pixels
            // per em it becomes ems: 120 pixels at 100 an em give 1.2.
            const FT_Bitmap& b = face->glyph->bitmap;
            *advance = face->glyph->advance.x / 64.0 / face->size->metrics.x_ppem;
            // This surface uses the glyph's own buffer, so it must be destroyed before the face.
            // FreeType stores the colours already multiplied by alpha, as Cairo expects them.
            cairo_surface_t* strike = cairo_image_surface_create_for_data(b.buffer, CAIRO_FORMAT_ARGB32,
                                                                          int(b.width), int(b.rows), b.pitch);
            // Scales the strike to the wanted em: for 100 pixels from a strike of 125 an em, k is
            // 0.8.
            const double k = pixels / face->size->metrics.y_ppem;
            cairo_surface_t* out =
                cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(b.width * k) + 8, int(b.rows * k) + 8);
            cairo_t* cr = cairo_create(out);
            // The paper is painted white first because PaintOf takes anything else as paint, and a
            // new surface would be black.
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            // Moved before scaling, so the margin is 4 output pixels whatever k is. It keeps the
            // filtered edges of the emoji inside the picture.
            cairo_translate(cr, 4, 4);
            cairo_scale(cr, k, k);
            cairo_set_source_surface(cr, strike, 0, 0);
            cairo_paint(cr);
            cairo_destroy(cr);
            m = PaintOf(out);
            cairo_surface_destroy(out);
            cairo_surface_destroy(strike);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    return Crop(m);
}

}  // namespace

// A colour emoji advances more than an em, and a font of a set width gives
// it a cell that wide: it prints whole and fitted to the cell, at every
// turn, in vertical text, and where the printer's two resolutions differ
// (the width then set to the average character's).
TEST_F(Render, EmojiPrintsWholeInItsCell) {
    double advance = 0;  // in ems
    const InkMap whole = WholeEmoji(0x1F600, 240 / 10.0 * 300 / 72.0, &advance);
    // Both checks come before the table, which divides by advance. It would still be 0 if the
    // emoji face could not be read.
    ASSERT_GT(whole.Count(), 5000);
    ASSERT_GT(advance, 1.0);
    const struct {
        const char* name;
        const char16_t* face;
        bool vertical;
        int64_t width;       // the font's width, 0 for none
        tagSIZE resolution;  // {0, 0}: the model's default
        double along;        // the emoji's print width by its whole width, upright and turned
        double alongTurned;
    } cases[] = {
        {"no width", u"DejaVu Sans", false, 0, {0, 0}, 1, 1},
        {"set width", u"DejaVu Sans", false, 240, {0, 0}, 1 / advance, 1 / advance},
        {"set width, vertical", u"Noto Sans CJK JP", true, 240, {0, 0}, 1 / advance, 1 / advance},
        {"unequal resolutions", u"DejaVu Sans", false, 0, {300, 600}, 2, 1},
    };
    for (const auto& c : cases) {
        Fresh(1);
        if (page->GetMonoMode()) GTEST_SKIP() << "this model prints in one colour only";
        // Set before the text is added, so that the object is made for a printer already at this
        // resolution.
        if (c.resolution.cx != 0) {
            tagSIZE r = c.resolution;
            ASSERT_TRUE(page->GetLayoutSheet()->GetNxPrinter()->SetCurRes(r));
        }
        CTextObj* t = Add(c.face, u"\U0001F600", c.vertical, 240, c.width);
        for (const int angle : {0, 90, 180, 270}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(angle));
            // The first pass prints the text as Add left it, without any call to Rotate.
            if (angle) {
                ASSERT_TRUE(t->Rotate(angle));
            }
            SurfaceRef image(page->getPrintingImage(PrintingImageRegion(0)));
            ASSERT_NE(image.s, nullptr);
            const InkMap ours = Crop(PaintOf(image.s));
            // At 90 and 270 degrees the emoji's width runs down the image, so the height of the
            // crop is compared with the whole width.
            const bool sideways = angle % 180 != 0;
            EXPECT_NEAR(sideways ? ours.h : ours.w, whole.w * (sideways ? c.alongTurned : c.along), 2);
        }
    }
}
