// Setting text as a user enters it: 10,000 characters in 50 wrapped text
// objects on a 200 x 250 mm label, in five script mixtures. Ours sets the
// text (with its automatic multi-byte and right-to-left font switches),
// lays it out and prints the 300-dpi image, all inside the timed loop; the
// peer chooses the same faces per character, shapes each stretch with
// HarfBuzz, breaks the lines with ICU's line iterator at the same width and
// shows the glyphs with Cairo into an image of the same size.
#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>
#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <cstdio>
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

constexpr int kObjects = 50;
constexpr size_t kUnitsPerObject = 200;
constexpr int kWidth = 5670, kHeight = 7087;  // 200 x 250 mm in document units
constexpr int kFontSize = 80;                 // 8 points

struct Mixture {
    const char* name;
    std::u16string cycle;  // repeated to fill each object
};

const Mixture kMixtures[] = {
    {"Latin", u"Label 12 office shelf 0042, tape 9 mm black on white; ready to print today. "},
    {"Latin+Japanese", u"Label 12 \u68DA 0042 \u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3067\u3059\u3002 tape 9 mm "},
    {"Latin+Arabic+Japanese",
     u"Label 12 \u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 "
     u"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8 tape 9 "},
    {"all five scripts",
     u"Label 12 office \u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 "
     u"\u0928\u092E\u0938\u094D\u0924\u0947 \u0926\u0941\u0928\u093F\u092F\u093E "
     u"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3067\u3059\u3002 \U0001F600\U0001F680 tape 9 mm. "},
    {"Japanese", u"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3067\u3059\u3002\u30E9\u30D9\u30EB\u3092"
                 u"\u5370\u5237\u3057\u307E\u3059\u3002\u6771\u4EAC\u90FD\u5343\u4EE3\u7530\u533A"},
};

// The mixture's cycle repeated to 200 units, never cutting a pair.
std::u16string ObjectText(const Mixture& m) {
    std::u16string s;
    while (s.size() < kUnitsPerObject) s += m.cycle;
    size_t n = kUnitsPerObject;
    if (s[n - 1] >= 0xD800 && s[n - 1] <= 0xDBFF) --n;
    return s.substr(0, n);
}

char32_t CodeAt(const std::u16string& s, size_t i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size()) c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
    return c;
}

struct Label {
    std::unique_ptr<Ngx> doc;
    std::vector<CTextObj*> texts;  // owned by the page
    CRect printable;
    tagSIZE size{};
    cairo_format_t format = CAIRO_FORMAT_RGB24;
    int dpi = 0;
    int contentWidth = 0;  // document units
};

Label& TheLabel() {
    static Label label = [] {
        Label l;
        l.doc = nuvexbench::OpenLabel(std::string(NUVEX_RESOURCES_DIR) + "/nxd.bundle", u"Tavimo HV-2100",
                                      tagSIZE{kWidth, kHeight}, l.printable);
        if (!l.doc) return l;
        const long rows = kObjects / 2, rowHeight = (l.printable.Height() - 40) / rows;
        for (int i = 0; i < kObjects; ++i) {
            const long left = l.printable.left + 20 + (i % 2) * l.printable.Width() / 2;
            const long top = l.printable.top + 20 + (i / 2) * rowHeight;
            auto* t = new CTextObj(CRect(left, top, left + l.printable.Width() / 2 - 40, top + 60));
            t->SetRoot(l.doc.get());
            t->m_fontCur.SetFaceName(u"DejaVu Sans");
            t->m_fontCur.SetPoint(kFontSize, kFontSize);
            t->m_nOrgPoint = kFontSize;
            t->m_nTextControl = LONGTEXT;
            t->m_bUndetermined = false;
            l.doc->GetCurrentPage()->Add(t, nullptr);
            l.texts.push_back(t);
            if (i == 0) l.contentWidth = int(t->m_rect.Width()) - 2 * t->GetRectMargin();
        }
        const nuvexbench::PrintImageShape shape = nuvexbench::ShapeOfPrintImage(*l.doc);
        l.size = shape.size;
        l.format = shape.format;
        l.dpi = shape.dpi;
        return l;
    }();
    return label;
}

long InkOf(cairo_surface_t* image) {
    cairo_surface_flush(image);
    const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* d = cairo_image_surface_get_data(image);
    const bool a8 = cairo_image_surface_get_format(image) == CAIRO_FORMAT_A8;
    long ink = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (a8) ink += d[size_t(y) * stride + x] > 128;
            else ink += (reinterpret_cast<const uint32_t*>(d + size_t(y) * stride)[x] & 0xFF) < 128;
        }
    return ink;
}

void BM_SetLayoutPrint(benchmark::State& state) {
    Label& l = TheLabel();
    if (l.texts.empty() || l.dpi != 300) {
        state.SkipWithError("no 300 dpi label");
        return;
    }
    const Mixture& m = kMixtures[state.range(0)];
    const std::u16string text = ObjectText(m);
    long ink = 0;
    for (auto _ : state) {
        for (CTextObj* t : l.texts) t->SetText(text, false);
        cairo_surface_t* image = l.doc->getPrintingImage(PrintingImageRegion(0));
        if (!image) {
            state.SkipWithError("no print image");
            return;
        }
        if (ink == 0) {
            state.PauseTiming();
            ink = InkOf(image);
            state.ResumeTiming();
        }
        cairo_surface_destroy(image);
    }
    for (CTextObj* t : l.texts)
        if (t->GetCharCount() != int(text.size()) || t->m_vecLine.size() < 2) {
            state.SkipWithError("the text was not set and wrapped");
            return;
        }
    if (ink < 1000) state.SkipWithError("the print image has no text");
    state.SetLabel(m.name);
    state.counters["lines"] = double(l.texts.front()->m_vecLine.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()) * kObjects);
}

// One face of the peer: FreeType, HarfBuzz and Cairo over the same file.
struct PeerFace {
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
    cairo_font_face_t* cairo = nullptr;
    double scale = 1;  // a bitmap face's strike to the text's size
};

struct PeerFaces {
    FT_Library library = nullptr;
    std::vector<PeerFace> faces;  // Latin, Arabic, Devanagari, Japanese, emoji
    double pixels = 0;
};

PeerFaces& ThePeerFaces(double pixels) {
    static PeerFaces p = [pixels] {
        PeerFaces f;
        f.pixels = pixels;
        FT_Init_FreeType(&f.library);
        const char* files[] = {
            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
            "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
            "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf",
            "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
            "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
        };
        for (const char* file : files) {
            PeerFace face;
            if (FT_New_Face(f.library, file, 0, &face.face) == 0) {
                if (FT_IS_SCALABLE(face.face)) {
                    FT_Set_Char_Size(face.face, 0, FT_F26Dot6(pixels * 64), 72, 72);
                } else {
                    FT_Select_Size(face.face, 0);
                    face.scale = pixels / face.face->available_sizes[0].y_ppem * 64;
                }
                face.font = hb_ft_font_create_referenced(face.face);
                face.cairo = cairo_ft_font_face_create_for_ft_face(face.face, FT_IS_SCALABLE(face.face) ? 0 : FT_LOAD_COLOR);
            }
            f.faces.push_back(face);
        }
        return f;
    }();
    return p;
}

// The face for a character, as the engine chooses it: the text's face when
// it has the glyph, else the face of the character's script.
int PeerFaceFor(PeerFaces& f, char32_t c) {
    if (c >= 0x1F000) return 4;
    if (c >= 0x0900 && c <= 0x097F) return 2;
    if ((c >= 0x2E80 && c <= 0xA71F) || (c >= 0xFF00 && c <= 0xFFEF)) return 3;
    if (f.faces[0].face && FT_Get_Char_Index(f.faces[0].face, c) != 0) return 0;
    return (c >= 0x0600 && c <= 0x06FF) ? 1 : 0;
}

void BM_HarfBuzzIcuCairo(benchmark::State& state) {
    Label& l = TheLabel();
    if (l.texts.empty() || l.dpi != 300) {
        state.SkipWithError("no 300 dpi label");
        return;
    }
    const Mixture& m = kMixtures[state.range(0)];
    const std::u16string text = ObjectText(m);
    const double pixels = kFontSize * l.dpi / 720.0;
    PeerFaces& f = ThePeerFaces(pixels);
    const double width = l.contentWidth * l.dpi / 720.0;
    const double lineHeight = pixels * 1.2;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(icu::BreakIterator::createLineInstance(icu::Locale::getEnglish(), status));
    if (U_FAILURE(status)) {
        state.SkipWithError("no ICU line iterator");
        return;
    }
    const auto dot = [&](int64_t v) { return MulDiv(int(v), l.dpi, 720); };
    const int ox = dot(l.printable.left), oy = dot(l.printable.top);

    struct Stretch {
        size_t start, end;
        int face;
    };
    struct Glyph {
        uint32_t index;
        double advance, dx, dy;
        uint32_t cluster;
        int face;
    };
    hb_buffer_t* buffer = hb_buffer_create();
    std::vector<Stretch> stretches;
    std::vector<Glyph> glyphs;
    std::vector<double> unitAdvance;
    std::vector<cairo_glyph_t> line;
    long ink = 0;
    size_t lines = 0;
    for (auto _ : state) {
        cairo_surface_t* image = cairo_image_surface_create(l.format, int(l.size.cx), int(l.size.cy));
        cairo_t* cr = cairo_create(image);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_font_size(cr, pixels);
        lines = 0;
        for (CTextObj* t : l.texts) {
            // Faces by character, stretches of one face.
            stretches.clear();
            for (size_t i = 0; i < text.size();) {
                const char32_t c = CodeAt(text, i);
                const size_t n = c >= 0x10000 ? 2 : 1;
                const int face = (c == u' ' && !stretches.empty()) ? stretches.back().face : PeerFaceFor(f, c);
                if (stretches.empty() || stretches.back().face != face) stretches.push_back({i, i + n, face});
                else stretches.back().end = i + n;
                i += n;
            }
            // Shape each stretch; the advance of each unit for the breaks.
            glyphs.clear();
            unitAdvance.assign(text.size(), 0);
            for (const Stretch& s : stretches) {
                hb_buffer_clear_contents(buffer);
                hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), int(text.size()),
                                    unsigned(s.start), int(s.end - s.start));
                hb_buffer_guess_segment_properties(buffer);
                hb_shape(f.faces[s.face].font, buffer, nullptr, 0);
                unsigned count = 0;
                const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
                const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
                const double k = f.faces[s.face].scale / 64.0;
                for (unsigned g = 0; g < count; ++g) {
                    glyphs.push_back({info[g].codepoint, pos[g].x_advance * k, pos[g].x_offset * k,
                                      pos[g].y_offset * k, info[g].cluster, s.face});
                    unitAdvance[info[g].cluster] += pos[g].x_advance * k;
                }
            }
            // Greedy lines at the line iterator's opportunities.
            breaks->setText(icu::UnicodeString(false, text.data(), int32_t(text.size())));
            std::vector<size_t> ends;
            double run = 0, sinceBreak = 0;
            size_t last = 0;
            for (int32_t b = breaks->next(); b != icu::BreakIterator::DONE; b = breaks->next()) {
                double piece = 0;
                for (size_t u = last; u < size_t(b); ++u) piece += unitAdvance[u];
                if (run + piece > width && run > 0) {
                    ends.push_back(last);
                    run = 0;
                }
                run += piece;
                sinceBreak = piece;
                last = size_t(b);
            }
            (void)sinceBreak;
            ends.push_back(text.size());
            // Show each line's glyphs in order.
            const double x0 = dot(t->m_rect.left + t->GetRectMargin()) - ox;
            double y = dot(t->m_rect.top + t->GetRectMargin()) - oy + pixels;
            size_t g = 0;
            for (size_t end : ends) {
                double x = x0;
                int face = -1;
                line.clear();
                for (; g < glyphs.size() && glyphs[g].cluster < end; ++g) {
                    if (glyphs[g].face != face && !line.empty()) {
                        cairo_set_font_face(cr, f.faces[face].cairo);
                        cairo_show_glyphs(cr, line.data(), int(line.size()));
                        line.clear();
                    }
                    face = glyphs[g].face;
                    line.push_back({glyphs[g].index, x + glyphs[g].dx, y - glyphs[g].dy});
                    x += glyphs[g].advance;
                }
                if (!line.empty()) {
                    cairo_set_font_face(cr, f.faces[face].cairo);
                    cairo_show_glyphs(cr, line.data(), int(line.size()));
                }
                y += lineHeight;
                ++lines;
            }
        }
        cairo_destroy(cr);
        cairo_surface_flush(image);
        if (ink == 0) {
            state.PauseTiming();
            ink = InkOf(image);
            state.ResumeTiming();
        }
        cairo_surface_destroy(image);
    }
    hb_buffer_destroy(buffer);
    if (ink < 1000) state.SkipWithError("the peer's image has no text");
    state.SetLabel(m.name);
    state.counters["lines"] = double(lines) / kObjects;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()) * kObjects);
}

BENCHMARK(BM_SetLayoutPrint)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HarfBuzzIcuCairo)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<nuvexbench::PeerPair> pairs;
    for (int i = 0; i < int(std::size(kMixtures)); ++i)
        pairs.push_back({"BM_SetLayoutPrint/" + std::to_string(i), "BM_HarfBuzzIcuCairo/" + std::to_string(i),
                         std::string("10,000 characters, ") + kMixtures[i].name +
                             ": setText + layout + 300-dpi print / hb_shape + ICU lines + cairo_show_glyphs"});
    return nuvexbench::RunAgainstPeers(argc, argv, pairs);
}
