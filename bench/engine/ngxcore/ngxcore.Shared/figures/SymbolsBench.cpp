// The gallery previews of all symbol lists, each drawn with DrawPart into its
// own 64 x 64 cell of a print image, next to FreeType and Cairo drawing the
// same glyphs of the same files into cells of the same size.
#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PeerComparison.h"
#include "canvas/CanvasPrintSettings.h"
#include "canvas/NxCanvas.h"
#include "document/Ngx.h"
#include "document/NgxCore.h"
#include "figures/SymbolObj.h"
#include "files/NxFolders.h"
#include "fonts/objects/FontPanel.h"

namespace {

constexpr int kCell = 64, kColumns = 32;

struct List {
    const char16_t* family;
    const char* file;
    std::vector<std::pair<int, int>> runs;
};

const std::vector<List>& Lists() {
    static const std::vector<List> lists = {
        {u"NX Dingbats 1", "NXDingbats1.ttf", {{0, 150}}},
        {u"NX Dingbats 2", "NXDingbats2.ttf", {{0, 166}}},
        {u"NX Dingbats 3", "NXDingbats3.ttf", {{0, 102}}},
        {u"NX Dingbats 4", "NXDingbats4.ttf", {{0, 104}}},
        {u"NX Symbol 1", "NXSymbol1.ttf", {{0, 24}, {28, 35}, {38, 47}, {52, 93}, {95, 101}, {107, 120}, {124, 220}}},
        {u"NX Symbol 2", "NXSymbol2.ttf", {{0, 24}, {28, 35}, {38, 47}, {52, 93}, {95, 101}, {107, 120}, {124, 220}}},
        // The document names of the stand-ins, which the previews reach through the aliases.
        {u"Symbol", "NXCompatSymbol.ttf", {{0, 62}, {64, 93}, {127, 221}}},
        {u"Webdings", "NXCompatWebdings.ttf", {{0, 93}, {95, 222}}},
        {u"Wingdings", "NXCompatWingdings.ttf", {{0, 93}, {95, 222}}},
        {u"Wingdings 2", "NXCompatWingdings2.ttf", {{0, 93}, {95, 216}}},
        {u"Wingdings 3", "NXCompatWingdings3.ttf", {{0, 93}, {95, 207}}},
    };
    return lists;
}

int EntryCount() {
    int n = 0;
    for (const List& l : Lists())
        for (auto [a, b] : l.runs) n += b - a + 1;
    return n;
}

void BM_DrawPart(benchmark::State& state) {
    ngxcore::InitializeNgxCore(1033, u"Nuvex Bench", u"", u"");
    ngxcore::CFontPanel panel;
    panel.EnumFont();  // the face table the previews look their fonts up in
    ngxcore::NxCanvas canvas;
    ngxcore::tagCanvasPrintSettings s;
    const int rows = (EntryCount() + kColumns - 1) / kColumns;
    s.width = kColumns * kCell;
    s.height = rows * kCell;
    s.resolutionX = s.resolutionY = 720;
    if (!canvas.CreateCanvas(u"", u"printer", s)) {
        state.SkipWithError("no print canvas");
        return;
    }
    ngxcore::CSymbolObj symbol;
    for (auto _ : state) {
        int cell = 0;
        for (const List& l : Lists())
            for (auto [a, b] : l.runs)
                for (int i = a; i <= b; ++i, ++cell) {
                    ngxcore::tagRECT r{(cell % kColumns) * kCell, (cell / kColumns) * kCell, 0, 0};
                    r.right = r.left + kCell;
                    r.bottom = r.top + kCell;
                    symbol.DrawPart(&canvas, r, l.family, i);
                }
    }
    state.SetItemsProcessed(state.iterations() * EntryCount());
}

// What the peer draws of one preview, worked out before the timed loop as the
// preview keeps its own measures after the first pass.
struct PeerGlyph {
    unsigned long index = 0;
    double size = 0;  // pixels per em
    double x = 0, y = 0;
};

// The preview's fitting, from the font file alone: the glyph's cell height
// (ascender + descender) scaled so its ink width fills the box, no taller than
// the box, and the face's whole pixels per em at that cell height.
PeerGlyph FitPeerGlyph(FT_Face face, unsigned long index, int left, int top) {
    PeerGlyph g;
    g.index = index;
    const long cell = face->ascender - face->descender;
    long height = kCell;
    if (FT_Load_Glyph(face, FT_UInt(index), FT_LOAD_NO_SCALE) == 0 && face->glyph->metrics.width > 0)
        height = std::min<long>(kCell * cell / face->glyph->metrics.width, kCell);
    FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_CELL, 0, height * 64, 0, 0};
    if (FT_Request_Size(face, &request) != 0) return g;
    g.size = face->size->metrics.y_ppem;
    const double scale = g.size / face->units_per_EM;
    const double advance = FT_Load_Glyph(face, FT_UInt(index), FT_LOAD_NO_SCALE) == 0
                               ? double(face->glyph->metrics.horiAdvance) * scale
                               : 0;
    g.x = left + kCell / 2.0 - advance / 2;
    g.y = top + face->ascender * scale;
    return g;
}

void BM_FreeTypeCairo(benchmark::State& state) {
    std::string fonts, data, nxd, icu;
    ngxcore::GetResourceDir(fonts, data, nxd, icu);
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        state.SkipWithError("no FreeType");
        return;
    }
    std::vector<FT_Face> faces;
    std::vector<cairo_font_face_t*> cairoFaces;
    std::vector<std::vector<PeerGlyph>> glyphs;
    int cell = 0;
    for (const List& l : Lists()) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, (fonts + "/" + l.file).c_str(), 0, &face) != 0) {
            state.SkipWithError("a symbol font is missing");
            return;
        }
        FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL);
        faces.push_back(face);
        // Unhinted outlines, as the canvas paints them.
        cairoFaces.push_back(cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING));
        glyphs.emplace_back();
        for (auto [a, b] : l.runs)
            for (int i = a; i <= b; ++i, ++cell) {
                const unsigned code = unsigned(ngxcore::CSymbolObj::IndexToData(l.family, i));
                glyphs.back().push_back(FitPeerGlyph(face, FT_Get_Char_Index(face, 0xF000u + code),
                                                     (cell % kColumns) * kCell, (cell / kColumns) * kCell));
            }
    }
    const int rows = (EntryCount() + kColumns - 1) / kColumns;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kColumns * kCell, rows * kCell);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 0);
    const auto pass = [&] {
        for (size_t f = 0; f < faces.size(); ++f) {
            cairo_set_font_face(cr, cairoFaces[f]);
            for (const PeerGlyph& g : glyphs[f]) {
                const cairo_glyph_t glyph{g.index, g.x, g.y};
                cairo_set_font_size(cr, g.size);
                cairo_show_glyphs(cr, &glyph, 1);
            }
        }
        cairo_surface_flush(surface);
    };
    // The faces are new in every run while the previews' caches outlive the
    // first: both are timed warm.
    pass();
    for (auto _ : state) pass();
    state.SetItemsProcessed(state.iterations() * EntryCount());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    for (cairo_font_face_t* c : cairoFaces) cairo_font_face_destroy(c);
    for (FT_Face face : faces) FT_Done_Face(face);
    FT_Done_FreeType(library);
}

BENCHMARK(BM_DrawPart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeTypeCairo)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return nuvexbench::RunAgainstPeers(argc, argv,
                                       {{"BM_DrawPart", "BM_FreeTypeCairo", "symbol previews / FreeType + Cairo"}});
}
