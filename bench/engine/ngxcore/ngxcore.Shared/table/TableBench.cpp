// A 20 x 20 table with a short text in every cell on a 200 x 120 mm label:
// its relayout and its 300-dpi print image, next to HarfBuzz shaping the same
// texts and Cairo drawing them and the same grid lines into an image surface
// of the same size; and a cell holding one word of 16,000 characters.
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

// The label with a side x side table filling its printable area, or of the
// given size; no table without a label.
Label OpenTableLabel(int side, CSize size = CSize(0, 0)) {
    Label l;
    l.doc = nuvexbench::OpenLabel(std::string(NUVEX_RESOURCES_DIR) + "/nxd.bundle", u"Tavimo HV-2100",
                                  tagSIZE{kWidth, kHeight}, l.printable);
    if (!l.doc) return l;
    CRect frame = l.printable;
    frame.DeflateRect(20, 20);
    if (size.cx > 0) frame = CRect(frame.left, frame.top, frame.left + size.cx, frame.top + size.cy);
    l.table = new CTableObj(frame);
    l.table->SetProperties(_TableProperty{side, side, false, false});
    l.table->SetRoot(l.doc.get());
    l.doc->GetCurrentPage()->Add(l.table, nullptr);
    return l;
}

// The size, format and resolution of the label's print image, taken once it is filled.
void TakePrintImageShape(Label& l) {
    const nuvexbench::PrintImageShape shape = nuvexbench::ShapeOfPrintImage(*l.doc);
    l.size = shape.size;
    l.format = shape.format;
    l.dpi = shape.dpi;
}

// Whether the label is there at 300 dpi; the benchmark is skipped if not.
bool Ready(const Label& l, benchmark::State& state) {
    if (l.table && l.dpi == 300) return true;
    state.SkipWithError("no 300 dpi label");
    return false;
}

// A white image of the label's print image's size and format.
cairo_surface_t* BlankImage(const Label& l) {
    cairo_surface_t* image = cairo_image_surface_create(l.format, int(l.size.cx), int(l.size.cy));
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    return image;
}

void Print(Ngx& doc) {
    cairo_surface_t* image = doc.getPrintingImage(PrintingImageRegion(0));
    benchmark::DoNotOptimize(image);
    if (image) cairo_surface_destroy(image);
}

Label& TheLabel() {
    static Label label = [] {
        Label l = OpenTableLabel(kSide);
        if (!l.table) return l;
        CTableObj* table = l.table;
        for (auto& cell : table->m_CellList) {
            CTextObj* text = cell->CreateTextObj(false, false, false);
            if (!text) continue;
            const std::string s = std::string(1, char('A' + cell->m_Address.x - 1)) + std::to_string(cell->m_Address.y);
            text->SetText(std::u16string(s.begin(), s.end()), true);
            l.texts.push_back(s);
        }
        table->SetFontSize(kFontSize);
        table->UpdateSize(0);
        TakePrintImageShape(l);
        return l;
    }();
    return label;
}

void BM_TableLayoutAndPrint(benchmark::State& state) {
    Label& l = TheLabel();
    if (!Ready(l, state)) return;
    for (auto _ : state) {
        l.table->UpdateSize(0);
        Print(*l.doc);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

// DejaVu Sans at a pixel size for HarfBuzz and Cairo, the direct way. The
// library stays when done: Cairo's font cache may still hold the face.
struct DirectFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
    hb_buffer_t* buffer = nullptr;
    cairo_font_face_t* cairoFace = nullptr;

    explicit DirectFace(double pixels) {
        FT_Init_FreeType(&library);
        if (FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face) != 0) {
            FT_Done_FreeType(library);
            face = nullptr;
            return;
        }
        FT_Set_Char_Size(face, 0, FT_F26Dot6(pixels * 64), 72, 72);
        font = hb_ft_font_create_referenced(face);
        buffer = hb_buffer_create();
        cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    }
    ~DirectFace() {
        if (!face) return;
        cairo_font_face_destroy(cairoFace);
        hb_buffer_destroy(buffer);
        hb_font_destroy(font);
    }
    // Whether the face is there; the benchmark is skipped if not.
    bool Ready(benchmark::State& state) const {
        if (face) return true;
        state.SkipWithError("no DejaVu Sans");
        return false;
    }
    // Shapes a UTF-8 text; its glyph count, the glyphs and their positions.
    unsigned Shape(const char* text, const hb_glyph_info_t*& info, const hb_glyph_position_t*& pos) {
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf8(buffer, text, -1, 0, -1);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font, buffer, nullptr, 0);
        unsigned count = 0;
        info = hb_buffer_get_glyph_infos(buffer, &count);
        pos = hb_buffer_get_glyph_positions(buffer, &count);
        return count;
    }
};

void BM_HarfBuzzCairo(benchmark::State& state) {
    Label& l = TheLabel();
    if (!Ready(l, state)) return;
    const double pixels = kFontSize * l.dpi / 720.0;
    DirectFace direct(pixels);
    if (!direct.Ready(state)) return;
    const auto dot = [&](int64_t v) { return MulDiv(int(v), l.dpi, 720); };
    const CRect frame = l.table->m_rect;
    const int ox = dot(l.printable.left), oy = dot(l.printable.top);
    const int x0 = dot(frame.left) - ox, y0 = dot(frame.top) - oy;
    const int cw = (dot(frame.right) - ox - x0) / kSide, ch = (dot(frame.bottom) - oy - y0) / kSide;
    std::vector<cairo_glyph_t> glyphs;
    for (auto _ : state) {
        cairo_surface_t* image = BlankImage(l);
        cairo_t* cr = cairo_create(image);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        for (int i = 0; i <= kSide; ++i) {
            cairo_rectangle(cr, x0 + i * cw - 1, y0, 2, kSide * ch);
            cairo_rectangle(cr, x0, y0 + i * ch - 1, kSide * cw, 2);
        }
        cairo_fill(cr);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
        cairo_set_font_face(cr, direct.cairoFace);
        cairo_set_font_size(cr, pixels);
        for (size_t n = 0; n < l.texts.size(); ++n) {
            const hb_glyph_info_t* info = nullptr;
            const hb_glyph_position_t* pos = nullptr;
            const unsigned count = direct.Shape(l.texts[n].c_str(), info, pos);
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
}

// A cell holding one word of 16,000 characters, as a merged field brings
// it: the word fitted into its cell (wrapped, shrunk to the smallest size)
// and the print image, every pass a new word; next to HarfBuzz shaping the
// word at the size the fit settled on and Cairo showing the lines that fit.
constexpr int kLongWord = 16000;

struct LongWordLabel : Label {
    CTextObj* text = nullptr;  // owned by its cell
};

LongWordLabel& TheLongWordLabel() {
    static LongWordLabel label = [] {
        LongWordLabel l;
        static_cast<Label&>(l) = OpenTableLabel(1, CSize(1700, 567));  // a cell of 60 x 20 mm
        if (!l.table) return l;
        l.text = l.table->m_CellList.front()->CreateTextObj(false, true, false);
        TakePrintImageShape(l);
        return l;
    }();
    return label;
}

void BM_LongWordCellLayoutAndPrint(benchmark::State& state) {
    LongWordLabel& l = TheLongWordLabel();
    if (!Ready(l, state) || !l.text) return;
    int pass = 0;
    for (auto _ : state) {
        l.text->SetText(std::u16string(kLongWord, pass++ % 2 ? u'w' : u'm'), false);
        Print(*l.doc);
    }
    state.SetItemsProcessed(state.iterations() * kLongWord);
}

void BM_LongWordHarfBuzzCairo(benchmark::State& state) {
    LongWordLabel& l = TheLongWordLabel();
    if (!Ready(l, state) || !l.text) return;
    l.text->SetText(std::u16string(kLongWord, u'w'), false);
    const int point = l.text->m_listString.empty() ? 10 : l.text->m_listString.front()->m_FontInfo.m_nPoint;
    const double pixels = point * l.dpi / 720.0;
    DirectFace direct(pixels);
    if (!direct.Ready(state)) return;
    const auto dot = [&](int64_t v) { return MulDiv(int(v), l.dpi, 720); };
    const CRect frame = l.text->m_rect;
    const double x0 = dot(frame.left - l.printable.left), y0 = dot(frame.top - l.printable.top);
    const double width = dot(frame.Width()), height = dot(frame.Height());
    const std::string words[] = {std::string(kLongWord, 'm'), std::string(kLongWord, 'w')};
    std::vector<cairo_glyph_t> glyphs;
    int pass = 0;
    for (auto _ : state) {
        cairo_surface_t* image = BlankImage(l);
        cairo_t* cr = cairo_create(image);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_font_face(cr, direct.cairoFace);
        cairo_set_font_size(cr, pixels);
        const hb_glyph_info_t* info = nullptr;
        const hb_glyph_position_t* pos = nullptr;
        const unsigned count = direct.Shape(words[pass++ % 2].c_str(), info, pos);
        // The glyphs broken into lines of the cell's width, down to its bottom.
        glyphs.clear();
        double x = 0, y = pixels;
        for (unsigned g = 0; g < count && y <= height; ++g) {
            const double advance = pos[g].x_advance / 64.0;
            if (x + advance > width) x = 0, y += pixels * 1.2;
            glyphs.push_back(cairo_glyph_t{info[g].codepoint, x0 + x, y0 + y});
            x += advance;
        }
        cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
        cairo_destroy(cr);
        cairo_surface_flush(image);
        benchmark::DoNotOptimize(image);
        cairo_surface_destroy(image);
    }
    state.SetItemsProcessed(state.iterations() * kLongWord);
}

BENCHMARK(BM_TableLayoutAndPrint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HarfBuzzCairo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongWordCellLayoutAndPrint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongWordHarfBuzzCairo)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return nuvexbench::RunAgainstPeers(
        argc, argv,
        {{"BM_TableLayoutAndPrint", "BM_HarfBuzzCairo", "20 x 20 table relayout + 300-dpi print: ours / direct"},
         {"BM_LongWordCellLayoutAndPrint", "BM_LongWordHarfBuzzCairo",
          "16,000-character word fitted into a cell + 300-dpi print: ours / direct"}});
}
