// 10,000 characters of mixed-script text (Latin, Arabic, Devanagari,
// Japanese, emoji) in 100 text objects on a 200 x 120 mm label: their
// layout and the 300-dpi print image, next to HarfBuzz shaping the same
// runs in the same faces and Cairo showing the same glyphs into an image
// surface of the same size.
#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <map>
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
#include "text/TextObj.h"

using namespace ngxcore;

namespace {

constexpr int kObjects = 100;
// A document unit is 1/720 inch: 200 / 25.4 * 720 = 5669.3, taken as 5670, and 120 mm gives
// 3401.6, taken as 3402.
constexpr int kWidth = 5670, kHeight = 3402;  // 200 x 120 mm in document units
constexpr int kFontSize = 80;                 // 8 points

// 100 UTF-16 units a line: Latin, Arabic, Devanagari, Japanese and emoji.
const std::u16string kLine =
    u"Label 12 office shelf 0042 "
    u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 "
    u"\u0928\u092E\u0938\u094D\u0924\u0947 \u0926\u0941\u0928\u093F\u092F\u093E "
    u"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3067\u3059\u3002 "
    u"\U0001F600\U0001F680 "
    u"Tape 9 mm black on white ok.";

// The keys must equal the names FaceFor() returns, since the peer looks up its faces by the name
// stored in a run.
const std::map<std::u16string, const char*> kFiles = {
    {u"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {u"Noto Sans Arabic", "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf"},
    {u"Noto Sans Devanagari", "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf"},
    {u"Noto Sans CJK JP", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"},
    {u"Noto Color Emoji", "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"},
};

// The face each script of the line is set in.
const char16_t* FaceFor(char32_t c) {
    if (c >= 0x0600 && c <= 0x06FF) return u"Noto Sans Arabic";
    if (c >= 0x0900 && c <= 0x097F) return u"Noto Sans Devanagari";
    if (c >= 0x3000 && c <= 0x9FFF) return u"Noto Sans CJK JP";
    if (c >= 0x1F000) return u"Noto Color Emoji";
    return u"DejaVu Sans";
}

// An empty texts vector and a dpi of 0 mean that the label could not be opened; the two compared
// benchmarks test for this before they run.
struct Label {
    std::unique_ptr<Ngx> doc;
    std::vector<CTextObj*> texts;  // owned by the page
    CRect printable;
    tagSIZE size{};
    cairo_format_t format = CAIRO_FORMAT_RGB24;
    int dpi = 0;
    size_t characters = 0;
};

// The line's characters, each stretch of one face a run of its own.
void SetRuns(CTextObj& t) {
    t.SetText(kLine, true);
    t.SetCurrentFlag();
    size_t start = 0;
    while (start < kLine.size()) {
        // Joins a surrogate pair into one code point. For D83D DE00 that is 0x10000 + (0x3D << 10)
        // + 0x200 = 0x1F600, which FaceFor() maps to the emoji face.
        auto at = [&](size_t i) {
            char32_t c = kLine[i];
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < kLine.size()) c = 0x10000 + ((c - 0xD800) << 10) + (kLine[i + 1] - 0xDC00);
            return c;
        };
        const std::u16string face = FaceFor(at(start));
        size_t end = start + 1;
        // Spaces and low surrogates stay in the current run whatever FaceFor() says. A low
        // surrogate read alone would map to DejaVu Sans and cut an emoji in half. The line splits
        // into [0,27) Latin, [27,41) Arabic, [41,55) Devanagari, [55,67) Japanese, [67,72) emoji
        // and [72,100) Latin.
        while (end < kLine.size() && (FaceFor(at(end)) == face || kLine[end] == u' ' ||
                                      (kLine[end] >= 0xDC00 && kLine[end] <= 0xDFFF)))
            ++end;
        t.SetSelection(int(start), int(end));
        t.SetFontName(face);
        start = end;
    }
    t.ResetCurrentFlag();
}

// Built once, on the first call, and shared by all benchmarks here, so they work on the same text
// objects. That call comes before the timed loops.
Label& TheLabel() {
    static Label label = [] {
        Label l;
        l.doc = nuvexbench::OpenLabel(std::string(NUVEX_RESOURCES_DIR) + "/nxd.bundle", u"Tavimo HV-2100",
                                      tagSIZE{kWidth, kHeight}, l.printable);
        if (!l.doc) return l;
        // Two columns of 50 rows hold the 100 objects, so rows has to stay half of kObjects. The
        // 40 units taken off leave 20 above and below the grid.
        const long rows = 50, rowHeight = (l.printable.Height() - 40) / rows;
        for (int i = 0; i < kObjects; ++i) {
            // Even objects go to the left column and odd ones to the right, so object 3 is in the
            // right column of the second row. The 40 units taken off the width below leave 20 on
            // either side of a column.
            const long left = l.printable.left + 20 + (i % 2) * l.printable.Width() / 2;
            const long top = l.printable.top + 20 + (i / 2) * rowHeight;
            auto* t = new CTextObj(CRect(left, top, left + l.printable.Width() / 2 - 40, top + rowHeight));
            t->SetRoot(l.doc.get());
            t->m_fontCur.SetFaceName(u"DejaVu Sans");
            t->m_fontCur.SetPoint(kFontSize, kFontSize);
            t->m_nOrgPoint = kFontSize;
            t->m_nTextControl = FREE;
            t->m_bUndetermined = false;
            SetRuns(*t);
            l.doc->GetCurrentPage()->Add(t, nullptr);
            l.texts.push_back(t);
            l.characters += kLine.size();
        }
        // Asked for once all objects are on the page. The peer creates its surface with this size
        // and format.
        const nuvexbench::PrintImageShape shape = nuvexbench::ShapeOfPrintImage(*l.doc);
        l.size = shape.size;
        l.format = shape.format;
        l.dpi = shape.dpi;
        return l;
    }();
    return label;
}

void BM_TextLayoutAndPrint(benchmark::State& state) {
    Label& l = TheLabel();
    if (l.texts.empty() || l.dpi != 300) {
        state.SkipWithError("no 300 dpi label");
        return;
    }
    for (auto _ : state) {
        for (CTextObj* t : l.texts) t->ResizeBlock(true, true, 0);
        // The surface belongs to the caller and is released in each iteration, so images do not
        // pile up over a long run.
        cairo_surface_t* image = l.doc->getPrintingImage(PrintingImageRegion(0));
        benchmark::DoNotOptimize(image);
        if (image) cairo_surface_destroy(image);
    }
    // Items are UTF-16 units, 100 * 100 = 10,000 per iteration, so an emoji counts as two. The
    // peer reports the same number, which keeps the two rates comparable.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(l.characters));
}

// One face of the peer: FreeType, HarfBuzz and Cairo over the same file.
struct PeerFace {
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
    cairo_font_face_t* cairo = nullptr;
};

void BM_HarfBuzzCairo(benchmark::State& state) {
    Label& l = TheLabel();
    if (l.texts.empty() || l.dpi != 300) {
        state.SkipWithError("no 300 dpi label");
        return;
    }
    FT_Library library;
    FT_Init_FreeType(&library);
    // 80 units at 300 dpi are 80 * 300 / 720 = 33.3 pixels.
    const double pixels = kFontSize * l.dpi / 720.0;
    std::map<std::u16string, PeerFace> faces;
    for (const auto& [name, file] : kFiles) {
        PeerFace p;
        // A font file that cannot be opened leaves no entry in faces, and the runs set in that
        // face are then left out of the peer's work.
        if (FT_New_Face(library, file, 0, &p.face) != 0) continue;
        // At 72 dpi a point is a pixel, so the size is passed as pixels in 26.6 fixed point: 33.3
        // * 64 gives 2133. A face without outlines cannot be scaled freely, so its first bitmap
        // strike is selected.
        if (FT_IS_SCALABLE(p.face)) FT_Set_Char_Size(p.face, 0, FT_F26Dot6(pixels * 64), 72, 72);
        else FT_Select_Size(p.face, 0);
        p.font = hb_ft_font_create_referenced(p.face);
        p.cairo = cairo_ft_font_face_create_for_ft_face(p.face, FT_IS_SCALABLE(p.face) ? 0 : FT_LOAD_COLOR);
        faces[name] = p;
    }
    // The same runs as the label's, each with its face and start in dots.
    struct Run {
        std::u16string text;
        // Points into the faces map. That holds because map nodes do not move and nothing is
        // inserted once the runs are collected.
        PeerFace* face;
        double x, y;
        bool rtl;
    };
    std::vector<Run> runs;
    // Converts document units to printer dots, so 720 units become 300 dots. Subtracting the
    // printable area's corner then makes positions relative to the image.
    const auto dot = [&](int64_t v) { return MulDiv(int(v), l.dpi, 720); };
    const int ox = dot(l.printable.left), oy = dot(l.printable.top);
    for (CTextObj* t : l.texts)
        for (CNxString* r : t->m_listViewString) {
            // Run boundaries, positions and directions come from the engine's laid-out strings, so
            // the peer does no itemizing or line layout of its own. Emoji runs are recognized by
            // their flag and not by their font name.
            auto it = faces.find(r->IsEmojiRun() ? u"Noto Color Emoji" : r->m_FontInfo.FaceName());
            if (it == faces.end() || r->empty()) continue;
            runs.push_back({r->Text(), &it->second, double(dot(r->m_nPosX) - ox), double(dot(r->m_nPosY) - oy),
                            r->m_ScriptItem.a.IsRTL()});
        }
    hb_buffer_t* buffer = hb_buffer_create();
    std::vector<cairo_glyph_t> glyphs;
    for (auto _ : state) {
        // The surface is created and painted white inside the loop, so the peer's time includes
        // the cost of a fresh image.
        cairo_surface_t* image = cairo_image_surface_create(l.format, int(l.size.cx), int(l.size.cy));
        cairo_t* cr = cairo_create(image);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (const Run& run : runs) {
            hb_buffer_clear_contents(buffer);
            hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(run.text.data()), int(run.text.size()), 0,
                                -1);
            // Set before the guess, which fills in only what is unset: script and language are
            // guessed while the engine's direction is kept.
            hb_buffer_set_direction(buffer, run.rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(run.face->font, buffer, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
            const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
            double x = run.x;
            glyphs.resize(count);
            for (unsigned g = 0; g < count; ++g) {
                // Positions are in 1/64 pixel, so an advance of 1280 moves the pen 20 pixels.
                // HarfBuzz's y axis points up and Cairo's down, hence the subtraction.
                // Right-to-left runs come out in visual order, so the pen moves rightwards for
                // them too.
                glyphs[g] = cairo_glyph_t{info[g].codepoint, x + pos[g].x_offset / 64.0, run.y - pos[g].y_offset / 64.0};
                x += pos[g].x_advance / 64.0;
            }
            cairo_set_font_face(cr, run.face->cairo);
            cairo_set_font_size(cr, pixels);
            cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
        }
        cairo_destroy(cr);
        // Finishes pending drawing, so that it falls within the measured iteration.
        cairo_surface_flush(image);
        benchmark::DoNotOptimize(image);
        cairo_surface_destroy(image);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(l.characters));
    hb_buffer_destroy(buffer);
    for (auto& [name, p] : faces) {
        cairo_font_face_destroy(p.cairo);
        hb_font_destroy(p.font);
    }
    // The library stays: Cairo's font cache may still hold the faces.
}

// The two halves on their own, to see where the time goes.
void BM_TextLayoutOnly(benchmark::State& state) {
    // Without a label the list is empty and the loop measures nothing.
    Label& l = TheLabel();
    for (auto _ : state)
        for (CTextObj* t : l.texts) t->ResizeBlock(true, true, 0);
}

void BM_TextPrintOnly(benchmark::State& state) {
    Label& l = TheLabel();
    for (auto _ : state) {
        cairo_surface_t* image = l.doc->getPrintingImage(PrintingImageRegion(0));
        benchmark::DoNotOptimize(image);
        if (image) cairo_surface_destroy(image);
    }
}

BENCHMARK(BM_TextLayoutOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextPrintOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextLayoutAndPrint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HarfBuzzCairo)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The first two strings repeat the names registered above, so renaming a benchmark function
    // means changing them here too.
    return nuvexbench::RunAgainstPeers(
        argc, argv,
        {{"BM_TextLayoutAndPrint", "BM_HarfBuzzCairo",
          "10,000 mixed-script characters laid out + 300-dpi print: ours / hb_shape + cairo_show_glyphs"}});
}
