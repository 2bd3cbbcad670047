// A 20 x 20 table with a short text in every cell on a 200 x 120 mm label:
// its relayout and its 300-dpi print image, next to HarfBuzz shaping the same
// texts and Cairo drawing them and the same grid lines into an image surface
// of the same size.
#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <memory>
#include <string>
#include <vector>

#include "LabelOnPrinter.h"
#include "PeerComparison.h"
#include "PrinterTestState.h"
#include "base/MulDiv.h"
#include "document/LayoutPage.h"
#include "document/Ngx.h"
#include "document/NgxCore.h"
#include "fonts/NxSystemFontsFC.h"
#include "printer/device/CNXPrinter.h"
#include "printer/sheet/LaySheet.h"
#include "table/TableObj.h"
#include "text/TextObj.h"

using namespace ngxcore;

namespace {

constexpr int kSide = 20;
constexpr int kWidth = 5670, kHeight = 3402;  // 200 x 120 mm in document units
constexpr int kFontSize = 80;                 // 8 points

struct Label {
    std::unique_ptr<Ngx> doc;
    CTableObj* table = nullptr;  // owned by the page
    std::vector<std::string> texts;
    CRect printable;
    tagSIZE size{};
    cairo_format_t format = CAIRO_FORMAT_RGB24;
    int dpi = 0;
};

Label& TheLabel() {
    static Label label = [] {
        Label l;
        l.doc = nuvexbench::OpenLabel(std::string(NUVEX_RESOURCES_DIR) + "/nxd.bundle", u"Tavimo HV-2100",
                                      tagSIZE{kWidth, kHeight}, l.printable);
        if (!l.doc) return l;
        CRect frame = l.printable;
        frame.DeflateRect(20, 20);
        auto* table = new CTableObj(frame);
        table->SetProperties(_TableProperty{kSide, kSide, false, false});
        table->SetRoot(l.doc.get());
        l.doc->GetCurrentPage()->Add(table, nullptr);
        for (auto& cell : table->m_CellList) {
            CTextObj* text = cell->CreateTextObj(false, false, false);
            if (!text) continue;
            const std::string s = std::string(1, char('A' + cell->m_Address.x - 1)) + std::to_string(cell->m_Address.y);
            text->SetText(std::u16string(s.begin(), s.end()), true);
            l.texts.push_back(s);
        }
        table->SetFontSize(kFontSize);
        table->UpdateSize(0);
        l.table = table;
        const nuvexbench::PrintImageShape shape = nuvexbench::ShapeOfPrintImage(*l.doc);
        l.size = shape.size;
        l.format = shape.format;
        l.dpi = shape.dpi;
        return l;
    }();
    return label;
}

void BM_TableLayoutAndPrint(benchmark::State& state) {
    Label& l = TheLabel();
    if (!l.table || l.dpi != 300) {
        state.SkipWithError("no 300 dpi label");
        return;
    }
    for (auto _ : state) {
        l.table->UpdateSize(0);
        cairo_surface_t* image = l.doc->getPrintingImage(PrintingImageRegion(0));
        benchmark::DoNotOptimize(image);
        if (image) cairo_surface_destroy(image);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void BM_HarfBuzzCairo(benchmark::State& state) {
    Label& l = TheLabel();
    if (!l.table || l.dpi != 300) {
        state.SkipWithError("no 300 dpi label");
        return;
    }
    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face face;
    if (FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face) != 0) {
        FT_Done_FreeType(library);
        state.SkipWithError("no DejaVu Sans");
        return;
    }
    const double pixels = kFontSize * l.dpi / 720.0;
    FT_Set_Char_Size(face, 0, FT_F26Dot6(pixels * 64), 72, 72);
    hb_font_t* font = hb_ft_font_create_referenced(face);
    hb_buffer_t* buffer = hb_buffer_create();
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    const auto dot = [&](int64_t v) { return MulDiv(int(v), l.dpi, 720); };
    const CRect frame = l.table->m_rect;
    const int ox = dot(l.printable.left), oy = dot(l.printable.top);
    const int x0 = dot(frame.left) - ox, y0 = dot(frame.top) - oy;
    const int cw = (dot(frame.right) - ox - x0) / kSide, ch = (dot(frame.bottom) - oy - y0) / kSide;
    std::vector<cairo_glyph_t> glyphs;
    for (auto _ : state) {
        cairo_surface_t* image = cairo_image_surface_create(l.format, int(l.size.cx), int(l.size.cy));
        cairo_t* cr = cairo_create(image);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        for (int i = 0; i <= kSide; ++i) {
            cairo_rectangle(cr, x0 + i * cw - 1, y0, 2, kSide * ch);
            cairo_rectangle(cr, x0, y0 + i * ch - 1, kSide * cw, 2);
        }
        cairo_fill(cr);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
        cairo_set_font_face(cr, cairoFace);
        cairo_set_font_size(cr, pixels);
        for (size_t n = 0; n < l.texts.size(); ++n) {
            hb_buffer_clear_contents(buffer);
            hb_buffer_add_utf8(buffer, l.texts[n].c_str(), -1, 0, -1);
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(font, buffer, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
            const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
            double x = x0 + int(n % kSide) * cw + 4, y = y0 + int(n / kSide) * ch + pixels;
            glyphs.resize(count);
            for (unsigned g = 0; g < count; ++g) {
                glyphs[g] = cairo_glyph_t{info[g].codepoint, x + pos[g].x_offset / 64.0, y - pos[g].y_offset / 64.0};
                x += pos[g].x_advance / 64.0;
            }
            cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
        }
        cairo_destroy(cr);
        cairo_surface_flush(image);
        benchmark::DoNotOptimize(image);
        cairo_surface_destroy(image);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    cairo_font_face_destroy(cairoFace);
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    // The library stays: Cairo's font cache may still hold the face.
}

BENCHMARK(BM_TableLayoutAndPrint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HarfBuzzCairo)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return nuvexbench::RunAgainstPeers(
        argc, argv,
        {{"BM_TableLayoutAndPrint", "BM_HarfBuzzCairo", "20 x 20 table relayout + 300-dpi print: ours / direct"}});
}
