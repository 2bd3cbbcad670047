// The 500 Symbola pictures at 256 pixels drawn through CQEKdata next to
// FreeType loading and rendering the same outlines from their OpenType twin.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <benchmark/benchmark.h>

#include <string>

#include "PeerComparison.h"
#include "canvas/CanvasPrintSettings.h"
#include "canvas/NxCanvas.h"
#include "document/Ngx.h"
#include "qek/QEKdata.h"
#include "qekdraw/CQEKdata.h"

namespace {

constexpr int kBox = 256;
constexpr int kPictures = 500;
// The id that ties the two steps together: AddExtRes registers the file under it, and each
// CQEKdata is constructed with it.
constexpr int kSymbola = 9301;
const std::string kDir = std::string(NUVEX_FIXTURES_DIR) + "/qek/";

void BM_CQEKdata(benchmark::State& state) {
    ngxcore::g_bInitNgx = true;
    ngxcore::AddExtRes(kSymbola, kDir + "symbola.rom");
    ngxcore::NxCanvas canvas;
    ngxcore::tagCanvasPrintSettings s;
    s.width = s.height = kBox;
    // Document units are 1/720 inch, so at 720 dpi one unit is one dot and the box of 256 units
    // covers 256 pixels, the size FreeType is given.
    s.resolutionX = s.resolutionY = 720;
    if (!canvas.CreateCanvas(u"", u"printer", s)) {
        state.SkipWithError("no print canvas");
        return;
    }
    // Selected once for all pictures, outside the timed loop.
    canvas.SelectStockObjectPen(8);
    canvas.SelectStockObjectBrush(4);
    canvas.SetPolyFillMode(2);
    for (auto _ : state) {
        for (int code = 1; code <= kPictures; ++code) {
            // A new object for every picture, so construction is timed along with drawing. The
            // pictures land on top of each other in the same box.
            ngxcore::CQEKdata picture(kSymbola);
            benchmark::DoNotOptimize(picture.DrawPolygon(&canvas, code, ngxcore::CRect(0, 0, kBox, kBox), 0));
        }
    }
    state.SetItemsProcessed(state.iterations() * kPictures);
}

void BM_FreeType(benchmark::State& state) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // FreeType returns 0 for success, so the font is opened only once the library has started.
    if (FT_Init_FreeType(&library) || FT_New_Face(library, (kDir + "symbola.otf").c_str(), 0, &face)) {
        state.SkipWithError("no twin font");
        return;
    }
    FT_Set_Pixel_Sizes(face, kBox, kBox);
    for (auto _ : state) {
        for (int code = 1; code <= kPictures; ++code) {
            // The twin keeps its pictures in the private use area: code 1 is U+E001 and code 500
            // is U+E1F4. A character the font lacks would give index 0, the missing-glyph picture.
            const FT_UInt index = FT_Get_Char_Index(face, 0xE000 + code);
            // Each load replaces the previous glyph in the face's single slot, so the bitmap must
            // be used before the next pass.
            FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING);
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPictures);
    // The face goes first, because closing the library also frees the faces still open in it.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

BENCHMARK(BM_CQEKdata)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeType)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return nuvexbench::RunAgainstPeers(argc, argv, {{"BM_CQEKdata", "BM_FreeType", "CQEKdata / FreeType"}});
}
