// Text runs painted on the Cairo canvas, compared with plain FreeType and
// Cairo rendering; alignment, advances, clipping, emoji and the caret.
#include <cairo-ft.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../CanvasSurface.h"
#include "canvas/CanvasPrintSettings.h"
#include "canvas/NxCanvasIOS.h"
#include "document/Ngx.h"
#include "fonts/NxFontFamilies.h"
#include "fonts/NxFreeType.h"
#include "fonts/NxSystemFontsFC.h"
#include "base/TextEncoding.h"
#include "gdi/NxBrush.h"
#include "gdi/NxFont.h"

namespace ngxcore {
namespace {

using test::CanvasSurface;

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};

Box InkBox(const CanvasSurface& s) {
    Box b;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.Ink(x, y) > 0.5) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

class CanvasText : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InstallSystemFontSource();
        Ngx::m_LangID = 0x409;
        NxFreeType::m_strDefFontE = u"DejaVu Sans";
        NxFreeType::m_strDefFontJ = u"Noto Sans CJK JP";
        if (!g_Fontfamily->IsLoad()) g_Fontfamily->Load("/nonexistent", "");
    }
    // 300 dpi, 24 pt DejaVu Sans, black.
    void Prepare(NxCanvas& c, const char16_t* face = u"DejaVu Sans", int escapement = 0) {
        c.SetMapMode(NxCanvasMappingModeAnisotropic);
        c.SetWindowExt(720, 720);
        c.SetViewportExt(300, 300);
        font_.CreateFont(-240, 0, escapement, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, face);
        c.SelectObject(&font_);
        c.SetTextColor(0);
    }
    NxFont font_;
};

// The ink of the same glyphs by FreeType and Cairo alone: 100 pixels an
// em, baseline at (x, y), unhinted advances.
std::vector<bool> ReferenceInk(int width, int height, const std::u16string& text, double x, double y) {
    std::vector<bool> ink(size_t(width) * height, false);
    FT_Library lib = nullptr;
    FT_Init_FreeType(&lib);
    FT_Face face = nullptr;
    if (FT_New_Face(lib, kDejaVu, 0, &face) != 0) return ink;
    FT_Set_Pixel_Sizes(face, 0, 100);
    std::vector<cairo_glyph_t> glyphs;
    double pen = x;
    for (char16_t u : text) {
        const FT_UInt index = FT_Get_Char_Index(face, u);
        FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING);
        glyphs.push_back({index, pen, y});
        pen += face->glyph->metrics.horiAdvance / 64.0;
    }
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_font_face_t* ff = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
    cairo_set_font_face(cr, ff);
    cairo_set_font_size(cr, 100);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
    cairo_destroy(cr);
    cairo_surface_flush(target);
    const unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            const uint32_t p = reinterpret_cast<const uint32_t*>(data + size_t(r) * stride)[c];
            ink[size_t(r) * width + c] = ((p >> 8) & 0xFF) < 128;
        }
    cairo_surface_destroy(target);
    cairo_font_face_destroy(ff);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return ink;
}

TEST_F(CanvasText, DrawnTextFillsTheGlyphOutlines) {
    CanvasSurface ours(700, 160);
    Prepare(ours.canvas);
    ours.canvas.SetTextAlign(0x18);                           // baseline
    ASSERT_TRUE(ours.canvas.TextOut(48, 288, u"HELLO 123"));  // device (20, 120)
    const std::vector<bool> reference = ReferenceInk(700, 160, u"HELLO 123", 20, 120);
    int both = 0, either = 0;
    for (int y = 0; y < ours.Height(); ++y)
        for (int x = 0; x < ours.Width(); ++x) {
            const bool a = ours.Ink(x, y) > 0.5, b = reference[size_t(y) * 700 + x];
            both += a && b;
            either += a || b;
        }
    ASSERT_GT(either, 1000);
    EXPECT_GT(double(both) / either, 0.9);
}

TEST_F(CanvasText, AlignmentAtAPointAndInARectangle) {
    CanvasSurface top(400, 200), baseline(400, 200);
    Prepare(top.canvas);
    Prepare(baseline.canvas);
    ASSERT_TRUE(top.canvas.TextOut(48, 240, u"HH"));
    baseline.canvas.SetTextAlign(0x18);
    ASSERT_TRUE(baseline.canvas.TextOut(48, 240, u"HH"));
    const Box t = InkBox(top), b = InkBox(baseline);
    // Baseline through y (device 100); top alignment puts the ink below it.
    EXPECT_NEAR(b.bottom, 99, 1);
    EXPECT_GT(t.top, 100);

    // Right alignment in a rectangle ends the run at the rectangle's right;
    // the ink stops short of it by H's right side bearing (about 10 pixels).
    CanvasSurface right(400, 200);
    Prepare(right.canvas);
    CRect rect(0, 0, 720, 480);  // device 300 x 200
    EXPECT_EQ(right.canvas.DrawText(u"HH", &rect, 2), 480);
    EXPECT_NEAR(InkBox(right).right, 290, 3);

    // At 90 degrees the run goes up from its start, glyph tops to the left.
    CanvasSurface turned(300, 400);
    Prepare(turned.canvas, u"DejaVu Sans", 900);
    turned.canvas.SetTextAlign(0x18);
    ASSERT_TRUE(turned.canvas.TextOut(240, 840, u"HHHH"));  // device (100, 350)
    const Box r = InkBox(turned);
    EXPECT_GT(r.bottom - r.top, 2 * (r.right - r.left));
    EXPECT_LE(r.right, 100);
    EXPECT_LE(r.bottom, 350);
    EXPECT_GT(r.bottom, 330);
}

TEST_F(CanvasText, MeasuringInARectangleDrawsNothing) {
    CanvasSurface s(400, 200);
    Prepare(s.canvas);
    const CSize extent = s.canvas.GetTextExtent(u"Label");
    tagTEXTMETRIC tm;
    ASSERT_TRUE(s.canvas.GetTextMetrics(&tm));
    CRect wide(10, 20, 5000, 30);
    const int height = s.canvas.DrawText(u"Label", &wide, 0x400);
    EXPECT_EQ(height, wide.bottom - wide.top);
    EXPECT_NEAR(double(wide.right - wide.left), double(extent.cx), 2);
    EXPECT_NEAR(double(height), double(tm.tmHeight), 1);
    CRect narrow(10, 20, 10 + extent.cx / 2, 30);
    EXPECT_NEAR(s.canvas.DrawText(u"Label", &narrow, 0x400), 2 * tm.tmHeight, 4);
    EXPECT_EQ(narrow.right, 10 + extent.cx / 2);
    EXPECT_EQ(s.CountBlack(), 0);
    // The whole text is measured whatever the count.
    EXPECT_EQ(s.canvas.GetTextExtent(u"Label", 2), extent);
}

TEST_F(CanvasText, AdvancesCountsAndClipping) {
    CanvasSurface spaced(400, 200);
    Prepare(spaced.canvas);
    int dx[3] = {240, 240, 0};  // 100 device pixels apart
    ASSERT_TRUE(spaced.canvas.ExtTextOut(48, 48, 0, nullptr, u"III", dx));
    std::vector<int> starts;
    for (int x = 1; x < spaced.Width(); ++x) {
        bool ink = false, before = false;
        for (int y = 0; y < spaced.Height(); ++y) {
            ink = ink || spaced.Ink(x, y) > 0.5;
            before = before || spaced.Ink(x - 1, y) > 0.5;
        }
        if (ink && !before) starts.push_back(x);
    }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_NEAR(starts[1] - starts[0], 100, 1);
    EXPECT_NEAR(starts[2] - starts[1], 100, 1);

    // A count shorter than the text draws its first units.
    CanvasSurface counted(400, 200), plain(400, 200);
    Prepare(counted.canvas);
    Prepare(plain.canvas);
    ASSERT_TRUE(counted.canvas.TextOut(48, 48, u"ABCDE", 3));
    ASSERT_TRUE(plain.canvas.TextOut(48, 48, u"ABC"));
    EXPECT_EQ(InkBox(counted).right, InkBox(plain).right);

    // Option 4 clips to the rectangle; option 2 paints no background.
    CanvasSurface clipped(400, 200);
    Prepare(clipped.canvas);
    const tagRECT clip{0, 0, 144, 480};  // device 60 wide
    ASSERT_TRUE(clipped.canvas.ExtTextOut(48, 48, 4 | 2, &clip, u"HHHH", nullptr));
    const Box c = InkBox(clipped);
    ASSERT_FALSE(c.Empty());
    EXPECT_LT(c.right, 60);
    EXPECT_EQ(clipped.Pixel(300, 150), 0xFFFFFFu);
}

TEST_F(CanvasText, FailuresDrawNothing) {
    NxCanvasIOS detached;
    EXPECT_FALSE(detached.TextOut(0, 0, u"No context"));
    CanvasSurface s(200, 100);
    Prepare(s.canvas, u"No Such Family Here");
    // A family that is missing is drawn in its replacement.
    EXPECT_TRUE(s.canvas.TextOut(0, 0, u"I"));
    EXPECT_GT(s.CountBlack(), 0);
    Prepare(s.canvas);
    EXPECT_FALSE(s.canvas.TextOut(0, 0, u""));
    CRect rect(0, 0, 100, 100);
    EXPECT_EQ(s.canvas.DrawText(u"", &rect, 0), 0);
    _ABC abc{};
    EXPECT_TRUE(s.canvas.GetCharABCWidthsW('W', 'W', &abc));
    EXPECT_GT(abc.abcB, 0u);
}

// A font squeezed to no height (a symbol drawn in a box smaller than one of
// its cells asks for one) paints nothing, and what is drawn after it on the
// canvas still appears: a print page still gives its rows.
TEST_F(CanvasText, AFontOfNoHeightPaintsNothingAndTheCanvasDrawsOn) {
    g_bInitNgx = true;
    NxCanvas c;
    tagCanvasPrintSettings settings;
    settings.width = 1440, settings.height = 960;
    settings.resolutionX = settings.resolutionY = 300;
    ASSERT_TRUE(c.CreateCanvas(u"", u"printer", settings));
    Prepare(c);
    NxFont flat;
    ASSERT_TRUE(flat.CreateFont(0, 40, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, u"DejaVu Sans"));
    c.SelectObject(&flat);
    c.TextOut(100, 100, u"W");
    NxBrush black;
    ASSERT_TRUE(black.CreateSolidBrush(0));
    const tagRECT box{720, 480, 960, 720};  // device (300, 200) to (400, 300)
    c.FillRect(&box, &black);
    int w = 0, h = 0;
    std::vector<uint8_t> rows;
    ASSERT_TRUE(c.TakePrintingRows(w, h, rows));
    ASSERT_EQ(w, 600);
    uint32_t inside = 0;
    std::memcpy(&inside, &rows[(size_t(250) * size_t(w) + 350) * 4], 4);
    EXPECT_EQ(inside & 0xFFFFFF, 0u);
    g_bInitNgx = false;
}

TEST_F(CanvasText, EmojiDrawsColouredPixels) {
    CanvasSurface s(200, 200);
    s.canvas.SetMapMode(NxCanvasMappingModeText);
    tagLOGFONT lf{};
    lf.lfHeight = -240;
    const std::u16string family = u8ToU16string(kColorEmojiFamily);
    std::copy(family.begin(), family.end(), lf.lfFaceName);
    // The run's box stands on (x, y) in the y-up sense: (0, -150) puts it
    // at the top of the image.
    ASSERT_TRUE(s.canvas.DrawEmoji(0, -150, 150, 150, 300, 300, &lf, u"\U0001F600", 0, false, 0, 1.0));
    int coloured = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const uint32_t p = s.Pixel(x, y);
            const int r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
            coloured += std::abs(r - b) > 60 || std::abs(g - b) > 60;
        }
    EXPECT_GT(coloured, 500);
    EXPECT_EQ(s.Pixel(180, 180), 0xFFFFFFu);
    EXPECT_FALSE(s.canvas.DrawEmoji(0, 0, 0, 150, 300, 300, &lf, u"\U0001F600", 0, false, 0, 1.0));
}

// Emoji drawn one after another, at other sizes, turns, widths and places
// within a pixel, each paint what one paints alone on a thread of its own,
// where nothing drawn before is kept, through a clip that covers the page
// but ends within pixels (which paints the scaled image itself).
TEST_F(CanvasText, EmojiAfterOthersPaintAsAlone) {
    struct Case {
        const char16_t* text;
        int height;
        int escapement;
        double ratio;
        int x;
    };
    const Case cases[] = {
        {u"\U0001F600", 240, 0, 1.0, 300},    {u"\U0001F600", 240, 900, 1.0, 300},
        {u"\U0001F600", 240, 1800, 1.0, 300}, {u"\U0001F600", 240, 2700, 1.0, 300},
        {u"\U0001F600", 240, 0, 0.6, 300},    {u"\U0001F680", 240, 0, 1.0, 300},
        {u"\U0001F600", 240, 0, 1.0, 301},    {u"\U0001F600", 40, 0, 1.0, 300},
        {u"\U0001F600", 40, 900, 1.0, 302},   {u"\U0001F600", 50, 0, 1.0, 303},
        {u"\U0001F600", 50, 2700, 0.6, 301},  {u"\U0001F44D\U0001F3FD", 50, 0, 1.0, 300},
    };
    auto draw = [](const Case& c, bool clipped) {
        CanvasSurface s(300, 300);
        if (clipped) {
            cairo_rectangle(s.Context(), -0.5, -0.5, 301, 301);
            cairo_clip(s.Context());
        }
        s.canvas.SetMapMode(NxCanvasMappingModeAnisotropic);
        s.canvas.SetWindowExt(720, 720);
        s.canvas.SetViewportExt(300, 300);
        tagLOGFONT lf{};
        lf.lfHeight = -c.height;
        const std::u16string family = u8ToU16string(kColorEmojiFamily);
        std::copy(family.begin(), family.end(), lf.lfFaceName);
        const int box = c.height * 300 / 720 + 2;
        // Near the middle of the page at every turn: (x, y) is turned with
        // the run, in the y-up sense.
        const int sx = c.escapement <= 900 ? 1 : -1,
                  sy = c.escapement == 900 || c.escapement == 1800 ? 1 : -1;
        EXPECT_TRUE(s.canvas.DrawEmoji(sx * c.x, sy * 300, box, box, 300, 300, &lf, c.text, 0, false,
                                       c.escapement, c.ratio));
        std::vector<uint32_t> pixels;
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x) pixels.push_back(s.Pixel(x, y));
        return pixels;
    };
    std::vector<std::vector<uint32_t>> alone;
    for (const Case& c : cases) {
        std::thread own([&] { alone.push_back(draw(c, true)); });
        own.join();
    }
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE("case " + std::to_string(i) + ", pass " + std::to_string(pass));
            const std::vector<uint32_t> after = draw(cases[i], false);
            ASSERT_GT(
                std::count_if(alone[i].begin(), alone[i].end(), [](uint32_t p) { return p != 0xFFFFFFu; }),
                50);
            size_t differ = 0;
            for (size_t p = 0; p < after.size(); ++p) differ += after[p] != alone[i][p];
            EXPECT_EQ(differ, 0u);
        }
}

// The rows taken from a print page hold every glyph at each of the four
// turns, and an emoji, in grey and in colour: taking them reads only what
// drawing reached, and glyphs reach past their advances.
TEST_F(CanvasText, RowsTakenFromAPrintPageAreItsImageWidened) {
    g_bInitNgx = true;
    std::vector<std::pair<std::string, std::function<void(NxCanvas&)>>> drawings;
    for (const int escapement : {0, 900, 1800, 2700})
        drawings.push_back({"text at " + std::to_string(escapement / 10), [this, escapement](NxCanvas& c) {
                                Prepare(c, u"DejaVu Sans", escapement);
                                c.SetTextColor(0x00A05020);
                                c.TextOut(720, 480, u"fjg Q7");
                            }});
    drawings.push_back({"emoji", [](NxCanvas& c) {
                            c.SetMapMode(NxCanvasMappingModeText);
                            tagLOGFONT lf{};
                            lf.lfHeight = -240;
                            const std::u16string family = u8ToU16string(kColorEmojiFamily);
                            std::copy(family.begin(), family.end(), lf.lfFaceName);
                            c.DrawEmoji(200, -300, 150, 150, 300, 300, &lf, u"\U0001F600", 0, false, 0, 1.0);
                        }});
    for (const auto& [name, draw] : drawings)
        for (const bool grey : {true, false}) {
            SCOPED_TRACE(name + (grey ? ", grey" : ", colour"));
            NxCanvas c;
            tagCanvasPrintSettings settings;
            settings.width = 1440, settings.height = 960;
            settings.resolutionX = settings.resolutionY = 300;
            settings.monochrome = grey;
            ASSERT_TRUE(c.CreateCanvas(u"", u"printer", settings));
            draw(c);
            cairo_surface_t* image = c.GetPrintingImage();
            ASSERT_NE(image, nullptr);
            int w = 0, h = 0;
            std::vector<uint8_t> rows;
            ASSERT_TRUE(c.TakePrintingRows(w, h, rows));
            const unsigned char* data = cairo_image_surface_get_data(image);
            const int stride = cairo_image_surface_get_stride(image);
            int differ = 0, inked = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const unsigned char* p = data + size_t(y) * size_t(stride);
                    uint32_t expected = 0xFF000000u | 0x010101u * p[x], got;
                    if (!grey) std::memcpy(&expected, p + size_t(x) * 4, 4);
                    std::memcpy(&got, &rows[(size_t(y) * size_t(w) + size_t(x)) * 4], 4);
                    differ += got != expected;
                    inked += expected != 0xFFFFFFFFu;
                }
            cairo_surface_destroy(image);
            EXPECT_EQ(differ, 0);
            EXPECT_GT(inked, 0) << "nothing was drawn";
        }
    g_bInitNgx = false;
}

TEST(CanvasCaret, StateIsKeptAndReportedBack) {
    NxCanvasIOS c;
    tagPOINT p{1, 1};
    tagSIZE size{1, 1};
    ASSERT_TRUE(c.GetCaretPos(&p));
    ASSERT_TRUE(c.GetCaretSize(&size));
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(size.cx, 0);
    EXPECT_TRUE(c.CreateCaret(7, 2, 30));
    EXPECT_TRUE(c.SetCaretPos(15, 25));
    EXPECT_TRUE(c.ShowCaret());
    ASSERT_TRUE(c.GetCaretPos(&p));
    ASSERT_TRUE(c.GetCaretSize(&size));
    EXPECT_EQ(p.x, 15);
    EXPECT_EQ(p.y, 25);
    EXPECT_EQ(size.cy, 30);
    EXPECT_FALSE(c.GetCaretPos(nullptr));
    EXPECT_FALSE(c.GetCaretSize(nullptr));
    EXPECT_TRUE(c.HideCaret());
    EXPECT_TRUE(c.DestroyCaret());
}

}  // namespace
}  // namespace ngxcore
