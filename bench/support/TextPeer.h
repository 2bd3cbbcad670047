#pragma once
// The plain peer of the text benchmarks: the script mixtures they set, the
// faces the engine picks for them opened with FreeType, HarfBuzz and Cairo
// over the same files, and a text shaped per stretch of one face, broken
// into lines at ICU's line opportunities and shown with cairo_show_glyphs.
// Header only: the benchmark links HarfBuzz, ICU, FreeType and Cairo.
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>
#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace nuvexbench {

struct TextMixture {
    const char* name;
    std::u16string cycle;  // repeated to fill a text
};

inline const std::vector<TextMixture>& TextMixtures() {
    static const std::vector<TextMixture> mixtures = {
        {"Latin", u"Label 12 office shelf 0042, tape 9 mm black on white; ready to print today. "},
        {"Latin+Japanese",
         u"Label 12 \u68DA 0042 \u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3067\u3059\u3002 tape 9 mm "},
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
    return mixtures;
}

// The mixture's cycle repeated to units code units, never cutting a pair.
inline std::u16string MixtureText(const TextMixture& m, size_t units) {
    std::u16string s;
    while (s.size() < units) s += m.cycle;
    size_t n = units;
    if (s[n - 1] >= 0xD800 && s[n - 1] <= 0xDBFF) --n;
    return s.substr(0, n);
}

// Another text of the mixture for each seed, as texts differ from object to
// object: the words of the cycle (each with the space after it; Japanese,
// written without spaces, a character a word) shuffled anew for every
// cycle, so that every whole cycle holds the mixture's scripts in its
// proportions, cut to units code units as MixtureText cuts.
inline std::u16string SeededMixtureText(const TextMixture& m, size_t units, uint32_t seed) {
    std::vector<std::u16string> words;
    const auto japanese = [](char16_t c) { return c >= 0x3000 && c <= 0x9FFF; };
    for (size_t i = 0; i < m.cycle.size();) {
        size_t end = i + 1;
        if (!japanese(m.cycle[i]))
            while (end < m.cycle.size() && m.cycle[end - 1] != u' ' && !japanese(m.cycle[end])) ++end;
        words.push_back(m.cycle.substr(i, end - i));
        i = end;
    }
    std::mt19937 random(seed);
    std::u16string s;
    while (s.size() < units) {
        std::shuffle(words.begin(), words.end(), random);
        for (const std::u16string& w : words) s += w;
    }
    size_t n = units;
    if (s[n - 1] >= 0xD800 && s[n - 1] <= 0xDBFF) --n;
    return s.substr(0, n);
}

inline char32_t CodeAt(const std::u16string& s, size_t i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size()) c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
    return c;
}

// The text in UTF-8, as the API takes it.
inline std::string Utf8(const std::u16string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const char32_t c = CodeAt(s, i);
        if (c > 0xFFFF) ++i;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)),
                out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18)), out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Dark pixels of an RGB24, ARGB32 or A8 image.
inline long InkOf(cairo_surface_t* image) {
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

// One face of the peer: FreeType, HarfBuzz and Cairo over the same file.
struct PeerFace {
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
    cairo_font_face_t* cairo = nullptr;
    double scale = 1;  // a bitmap face's strike to the text's size
};

// Latin, Arabic, Devanagari, Japanese and emoji faces at one pixel size.
class PeerFaces {
public:
    explicit PeerFaces(double pixels) : pixels_(pixels) {
        FT_Init_FreeType(&library_);
        const char* files[] = {
            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
            "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
            "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf",
            "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
            "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
        };
        for (const char* file : files) {
            PeerFace face;
            if (FT_New_Face(library_, file, 0, &face.face) == 0) {
                Size(face);
                face.font = hb_ft_font_create_referenced(face.face);
                face.cairo =
                    cairo_ft_font_face_create_for_ft_face(face.face, FT_IS_SCALABLE(face.face) ? 0 : FT_LOAD_COLOR);
            }
            faces_.push_back(face);
        }
    }
    PeerFaces(const PeerFaces&) = delete;
    PeerFaces& operator=(const PeerFaces&) = delete;

    double pixels() const { return pixels_; }
    PeerFace& operator[](int i) { return faces_[size_t(i)]; }

    // Cairo sets its own size on a face it draws at another size; HarfBuzz
    // shapes at the face's size, so shaping after such a drawing sets it back.
    void Restore() {
        for (PeerFace& face : faces_)
            if (face.face) {
                Size(face);
                hb_ft_font_changed(face.font);
            }
    }

    // The face for a character, as the engine chooses it: the text's face
    // when it has the glyph, else the face of the character's script.
    int FaceFor(char32_t c) const {
        if (c >= 0x1F000) return 4;
        if (c >= 0x0900 && c <= 0x097F) return 2;
        if ((c >= 0x2E80 && c <= 0xA71F) || (c >= 0xFF00 && c <= 0xFFEF)) return 3;
        if (faces_[0].face && FT_Get_Char_Index(faces_[0].face, c) != 0) return 0;
        return (c >= 0x0600 && c <= 0x06FF) ? 1 : 0;
    }

private:
    void Size(PeerFace& face) const {
        if (FT_IS_SCALABLE(face.face)) {
            FT_Set_Char_Size(face.face, 0, FT_F26Dot6(pixels_ * 64), 72, 72);
        } else {
            FT_Select_Size(face.face, 0);
            face.scale = pixels_ / face.face->available_sizes[0].y_ppem * 64;
        }
    }

    FT_Library library_ = nullptr;
    std::vector<PeerFace> faces_;
    double pixels_ = 0;
};

// One text as the peer sets it: shaped once per stretch of one face, its
// advances per unit for the line breaks, shown line by line.
class PeerText {
public:
    PeerText() {
        UErrorCode status = U_ZERO_ERROR;
        breaks_.reset(icu::BreakIterator::createLineInstance(icu::Locale::getEnglish(), status));
        if (U_FAILURE(status)) breaks_.reset();
        buffer_ = hb_buffer_create();
    }
    ~PeerText() { hb_buffer_destroy(buffer_); }
    PeerText(const PeerText&) = delete;
    PeerText& operator=(const PeerText&) = delete;

    bool ready() const { return breaks_ != nullptr; }

    // Faces by character, stretches of one face, each shaped; the line
    // opportunities of the text.
    void Shape(PeerFaces& f, const std::u16string& text) {
        struct Stretch {
            size_t start, end;
            int face;
        };
        std::vector<Stretch> stretches;
        for (size_t i = 0; i < text.size();) {
            const char32_t c = CodeAt(text, i);
            const size_t n = c >= 0x10000 ? 2 : 1;
            const int face = (c == u' ' && !stretches.empty()) ? stretches.back().face : f.FaceFor(c);
            if (stretches.empty() || stretches.back().face != face) stretches.push_back({i, i + n, face});
            else stretches.back().end = i + n;
            i += n;
        }
        glyphs_.clear();
        unitAdvance_.assign(text.size(), 0);
        for (const Stretch& s : stretches) {
            hb_buffer_clear_contents(buffer_);
            hb_buffer_add_utf16(buffer_, reinterpret_cast<const uint16_t*>(text.data()), int(text.size()),
                                unsigned(s.start), int(s.end - s.start));
            hb_buffer_guess_segment_properties(buffer_);
            hb_shape(f[s.face].font, buffer_, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
            const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
            const double k = f[s.face].scale / 64.0;
            for (unsigned g = 0; g < count; ++g) {
                glyphs_.push_back({info[g].codepoint, pos[g].x_advance * k, pos[g].x_offset * k, pos[g].y_offset * k,
                                   info[g].cluster, s.face});
                unitAdvance_[info[g].cluster] += pos[g].x_advance * k;
            }
        }
        breaks_->setText(icu::UnicodeString(false, text.data(), int32_t(text.size())));
        opportunities_.clear();
        for (int32_t b = breaks_->next(); b != icu::BreakIterator::DONE; b = breaks_->next())
            opportunities_.push_back(size_t(b));
    }

    // Greedy lines at the line opportunities for the advances scaled by k;
    // the number of lines.
    size_t Break(double width, double k = 1) {
        ends_.clear();
        double run = 0;
        size_t last = 0;
        for (size_t b : opportunities_) {
            double piece = 0;
            for (size_t u = last; u < b; ++u) piece += unitAdvance_[u];
            piece *= k;
            if (run + piece > width && run > 0) {
                ends_.push_back(last);
                run = 0;
            }
            run += piece;
            last = b;
        }
        ends_.push_back(unitAdvance_.size());
        return ends_.size();
    }

    // Shows the lines of the last break, the first baseline at (x0, y0), at
    // the shaped size times k.
    void Draw(cairo_t* cr, PeerFaces& f, double x0, double y0, double lineHeight, double k = 1) {
        cairo_set_font_size(cr, f.pixels() * k);
        double y = y0;
        size_t g = 0;
        for (size_t end : ends_) {
            double x = x0;
            int face = -1;
            line_.clear();
            for (; g < glyphs_.size() && glyphs_[g].cluster < end; ++g) {
                if (glyphs_[g].face != face && !line_.empty()) {
                    cairo_set_font_face(cr, f[face].cairo);
                    cairo_show_glyphs(cr, line_.data(), int(line_.size()));
                    line_.clear();
                }
                face = glyphs_[g].face;
                line_.push_back({glyphs_[g].index, x + glyphs_[g].dx * k, y - glyphs_[g].dy * k});
                x += glyphs_[g].advance * k;
            }
            if (!line_.empty()) {
                cairo_set_font_face(cr, f[face].cairo);
                cairo_show_glyphs(cr, line_.data(), int(line_.size()));
            }
            y += lineHeight;
        }
    }

private:
    struct Glyph {
        uint32_t index;
        double advance, dx, dy;
        uint32_t cluster;
        int face;
    };
    std::unique_ptr<icu::BreakIterator> breaks_;
    hb_buffer_t* buffer_ = nullptr;
    std::vector<Glyph> glyphs_;
    std::vector<double> unitAdvance_;
    std::vector<size_t> opportunities_;
    std::vector<size_t> ends_;
    std::vector<cairo_glyph_t> line_;
};

}  // namespace nuvexbench
