// A 100 x 60 mm text-pattern background drawn through CBkgrObj::Draw into a
// 300-dpi print image, next to plain Cairo drawing the same glyph copies at
// the same places with HarfBuzz's shaping (cairo_show_glyphs).
#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <cmath>
#include <string>
#include <vector>

#include "PeerComparison.h"
#include "PrinterTestState.h"
#include "arrange/UserPatternObj.h"
#include "canvas/CanvasPrintSettings.h"
#include "canvas/NxCanvas.h"
#include "document/BkgrObj.h"
#include "document/Ngx.h"
#include "document/NgxCore.h"
#include "fonts/NxSystemFontsFC.h"
#include "shapes/PolyObj.h"

namespace {

using namespace ngxcore;

constexpr int kWidth = 2835, kHeight = 1701;  // 100 x 60 mm in document units
constexpr int kDpi = 300;
constexpr char kFontFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::u16string kText = u"Nuvex label";

// Each benchmark holds its own function-local static of this type, so the start-up runs once per
// benchmark function however often the library calls it, and twice in a process that runs both.
struct Engine {
    Engine() {
        InitializeNgxCore(1033, u"Nuvex Bench", u"", u"");
        printer_test::UsePrinterFolder(std::string(NUVEX_FIXTURES_DIR) + "/printer/sheet");
        InstallSystemFontSource();
    }
};

void SetUp(CBkgrObj& bk) {
    bk.MoveTo(tagRECT{0, 0, kWidth, kHeight});
    _BackgroundProperty p;
    // Reading the properties first keeps the object's own values in the fields not set below.
    bk.GetProperties(p);
    p.drawProperty.fillMethod = 3;
    p.drawProperty.brushStyle = 1;
    p.userPatternProperty.text = kText;
    p.userPatternProperty.fontProperty.fontName = u"DejaVu Sans";
    p.userPatternProperty.fontProperty.fontSize = 120;
    p.userPatternProperty.columnSpace = 20;
    p.userPatternProperty.lineSpace = 10;
    p.userPatternProperty.colorDepth = 100;
    // The Cairo loop sets its glyphs along level baselines and has no rotation, so the angle has
    // to stay 0 for the two drawings to match.
    p.userPatternProperty.patternAngle = 0;
    bk.SetProperties(p);
}

bool PrintCanvas(NxCanvas& canvas) {
    // The flag is up only while the canvas is created, and ends false whether or not that
    // succeeds.
    g_bInitNgx = true;
    tagCanvasPrintSettings s;
    s.width = kWidth;
    s.height = kHeight;
    s.resolutionX = s.resolutionY = kDpi;
    const bool ok = canvas.CreateCanvas(u"", u"printer", s);
    g_bInitNgx = false;
    return ok;
}

void BM_Background(benchmark::State& state) {
    static Engine engine;
    NxCanvas canvas;
    if (!PrintCanvas(canvas)) {
        state.SkipWithError("no print canvas");
        return;
    }
    CBkgrObj bk;
    SetUp(bk);
    // Canvas and background are made before the loop, so only Draw is timed; each pass draws over
    // the one before.
    for (auto _ : state) bk.Draw(&canvas, uint32_t(INxObj::Print | INxObj::Sample));
}

void BM_CairoHarfBuzz(benchmark::State& state) {
    static Engine engine;
    // The copies and glyph places the pattern lays out, taken once.
    CBkgrObj bk;
    SetUp(bk);
    auto* pattern = dynamic_cast<CUserPatternObj*>(bk.m_pUserPattern);
    if (!pattern) {
        state.SkipWithError("no pattern");
        return;
    }
    NxCanvas probe;
    PrintCanvas(probe);
    // One slot per glyph of the pattern, filled by DivBaseline; the loop below reads each as
    // thousandths of the text length.
    std::vector<int32_t> positions(pattern->m_vecGlyph.size());
    pattern->DivBaseline(&probe, positions.data());
    // A step is the text's own length plus the spacing as a percentage of it: at 20 percent a
    // length of 600 units gives 600 * 20 / 100 + 600 = 720.
    const double stepX = pattern->m_nTextLength * pattern->m_nTextColumnSpace / 100.0 + pattern->m_nTextLength;
    const double stepY = pattern->m_nLineHeight * pattern->m_nTextLineSpace / 100.0 + pattern->m_nLineHeight;
    pattern->m_dTextColumnSpace = pattern->m_nTextColumnSpace;
    pattern->m_dTextLineSpace = pattern->m_nTextLineSpace;
    const std::vector<CRect> copies = pattern->CopyRects(stepX, stepY);
    const double length = pattern->m_nTextLength;

    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face face;
    if (FT_New_Face(library, kFontFile, 0, &face) != 0) {
        state.SkipWithError("no font file");
        return;
    }
    const double k = double(kDpi) / 720.0;
    const double pixels = 120 * k;  // the pattern's size in device pixels
    // Set the size before making the HarfBuzz font, which takes its scale from the face at that
    // moment. Here it is 120 * 300 / 720 = 50 pixels.
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels));
    hb_font_t* font = hb_ft_font_create_referenced(face);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(kWidth * k), int(kHeight * k));
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_font_face_t* cface = cairo_ft_font_face_create_for_ft_face(face, 0);
    cairo_set_font_face(cr, cface);
    cairo_set_font_size(cr, pixels);
    std::vector<cairo_glyph_t> glyphs;
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        hb_buffer_t* buf = hb_buffer_create();
        hb_buffer_add_utf16(buf, reinterpret_cast<const uint16_t*>(kText.data()), int(kText.size()), 0,
                            int(kText.size()));
        hb_buffer_guess_segment_properties(buf);
        hb_feature_t liga;
        hb_feature_from_string("liga", -1, &liga);
        // The text is shaped once per iteration and the result reused for every copy.
        hb_shape(font, buf, &liga, 1);
        unsigned n = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
        glyphs.clear();
        for (const CRect& c : copies) {
            // Two sources meet here, glyph ids from HarfBuzz and places from the pattern, so the
            // loop stops at the shorter one.
            for (unsigned g = 0; g < n && g < positions.size(); ++g) {
                // With a left edge of 0, a length of 600 and a position of 500, x is 300 units, or
                // 125 pixels.
                const double x = (double(c.left) + length * positions[g] / 1000.0) * k;
                glyphs.push_back({info[g].codepoint, x, double(c.bottom) * k});
            }
        }
        cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
        hb_buffer_destroy(buf);
        cairo_surface_flush(surface);
    }
    // FreeType goes last: closing the library also closes the face, which the Cairo and HarfBuzz
    // fonts still refer to until they are released.
    cairo_font_face_destroy(cface);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    hb_font_destroy(font);
    FT_Done_FreeType(library);
}

BENCHMARK(BM_Background)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoHarfBuzz)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // These strings are the names BENCHMARK takes from the functions, so a renamed function needs
    // its string changed too.
    return nuvexbench::RunAgainstPeers(
        argc, argv, {{"BM_Background", "BM_CairoHarfBuzz", "text-pattern background / plain Cairo with HarfBuzz"}});
}
