// Shaping of runs with HarfBuzz over the run's FreeType face, font
// availability and per-character fallback, and the run's measurement.
#include <hb-aat.h>
#include <hb-ft.h>
#include <hb-icu.h>
#include <hb-ot.h>
#include <hb.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/MulDiv.h"
#include "base/ShortCopy.h"
#include "fonts/KeptBytes.h"
#include "fonts/NxFreeType.h"
#include "fonts/SizeGlyphCache.h"
#include FT_TRUETYPE_TABLES_H
#include "canvas/NxCanvas.h"
#include "fonts/objects/FontObj.h"
#include "gdi/NxFont.h"
#include "text/RunShapeCache.h"
#include "text/ScriptRun.h"
#include "text/TextObj.h"

namespace ngxcore {

extern NxFreeType g_FreeType;

namespace {

constexpr int kScriptEmoji = 174;
constexpr char16_t kBitmapFace[] = u"GB18030 Bitmap";

// Measuring shapes every run of every layout, a buffer each: the buffers
// are reset and used again rather than made anew.
struct TextShapingSpareBuffers {
    std::vector<hb_buffer_t*> buffers;
    ~TextShapingSpareBuffers() {
        for (hb_buffer_t* b : buffers) hb_buffer_destroy(b);
    }
};

thread_local TextShapingSpareBuffers g_spareBuffers;

struct TextShapingBufferReturn {
    void operator()(hb_buffer_t* b) const {
        if (g_spareBuffers.buffers.size() < 8) {
            hb_buffer_reset(b);
            g_spareBuffers.buffers.push_back(b);
        } else {
            hb_buffer_destroy(b);
        }
    }
};

using HbBuffer = std::unique_ptr<hb_buffer_t, TextShapingBufferReturn>;

HbBuffer MakeBuffer(const char16_t* text, int count, bool rtl, int script) {
    hb_buffer_t* spare = nullptr;
    if (!g_spareBuffers.buffers.empty()) {
        spare = g_spareBuffers.buffers.back();
        g_spareBuffers.buffers.pop_back();
    }
    HbBuffer buf(spare ? spare : hb_buffer_create());
    hb_buffer_set_unicode_funcs(buf.get(), hb_icu_get_unicode_funcs());
    hb_buffer_pre_allocate(buf.get(), static_cast<unsigned>(count));
    hb_buffer_add_utf16(buf.get(), reinterpret_cast<const uint16_t*>(text), count, 0, count);
    hb_buffer_set_direction(buf.get(), rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buf.get(), hb_script_from_string(HarfBuzzScriptTag(script), -1));
    hb_buffer_guess_segment_properties(buf.get());
    return buf;
}

void Shape(hb_font_t* font, hb_buffer_t* buf) {
    static const hb_feature_t liga = [] {
        hb_feature_t f;
        hb_feature_from_string("liga", -1, &f);
        f.start = 0;
        f.end = static_cast<unsigned>(-1);
        return f;
    }();
    hb_shape(font, buf, &liga, 1);
}

// What a run's glyphs are kept under: its units, direction and script in
// one face.
void GlyphsKey(std::string& key, const char16_t* text, int n, bool rtl, int script, FT_Face face) {
    const int32_t fields[] = {rtl ? 1 : 0, script};
    // Written in place: the key is asked for at every size of a fit, and
    // its buffer, kept per thread, is long enough after the first runs.
    const size_t units = size_t(n) * sizeof(char16_t);
    key.resize(sizeof face + sizeof fields + units);
    char* at = key.data();
    std::memcpy(at, &face, sizeof face);
    std::memcpy(at + sizeof face, fields, sizeof fields);
    std::memcpy(at + sizeof face + sizeof fields, text, units);
}

size_t GlyphsHash(const char16_t* text, int n, bool rtl, int script, FT_Face face) {
    size_t h = std::hash<std::u16string_view>{}(std::u16string_view(text, size_t(n)));
    h ^= std::hash<const void*>{}(face) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h ^= size_t(script * 2 + (rtl ? 1 : 0)) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

bool SameFace(const CRunShapeCache::Glyphs& kept, FT_Face face) {
    return kept.count == face->num_glyphs && kept.upem == face->units_per_EM &&
           kept.family == (face->family_name ? face->family_name : "") &&
           kept.style == (face->style_name ? face->style_name : "");
}

// What HarfBuzz places a face's glyphs by: its own scale and sizes, and the
// size of the FreeType face it reads the advances from.
CRunShapeCache::Scale ScaleOf(hb_font_t* font, FT_Face face) {
    CRunShapeCache::Scale s;
    hb_font_get_scale(font, &s.x, &s.y);
    hb_font_get_ppem(font, &s.ppemX, &s.ppemY);
    s.ptem = hb_font_get_ptem(font);
    if (face->size) {
        const FT_Size_Metrics& m = face->size->metrics;
        s.faceX = m.x_scale, s.faceY = m.y_scale;
        s.facePpemX = m.x_ppem, s.facePpemY = m.y_ppem;
    }
    return s;
}

// Whether HarfBuzz placed every glyph at its advance: at the same scale it
// places them so again, and the glyphs with their advances are the shaping.
bool PlacedAtAdvances(hb_font_t* font, const hb_glyph_info_t* info, const hb_glyph_position_t* pos,
                      unsigned count) {
    for (unsigned i = 0; i < count; ++i)
        if (pos[i].x_offset != 0 || pos[i].y_offset != 0 || pos[i].y_advance != 0 ||
            pos[i].x_advance != hb_font_get_glyph_h_advance(font, info[i].codepoint))
            return false;
    return true;
}

// Whether HarfBuzz placed every glyph along its line alone, and would at
// any other size: with PlacedAtAdvances, at its advance alone. Its glyph
// positioning scales each value of the face and rounds it; at a scale of at
// least one unit of the face per unit of position no value rounds away, so
// a glyph left where it was was moved by nothing. The fallbacks HarfBuzz
// applies without the face's own positioning (marks placed by their boxes,
// wide spaces sized by the em, invisible characters) could rest at no
// offset at one size alone: a run that would take them is shaped at every
// size.
bool PlacedAlongAlone(hb_font_t* font, const char16_t* text, int n, const hb_glyph_position_t* pos,
                      unsigned count) {
    hb_face_t* face = hb_font_get_face(font);
    int xs = 0, ys = 0;
    hb_font_get_scale(font, &xs, &ys);
    const int upem = static_cast<int>(hb_face_get_upem(face));
    if (upem <= 0 || xs < upem || ys < upem) return false;
    for (unsigned i = 0; i < count; ++i)
        if (pos[i].x_offset != 0 || pos[i].y_offset != 0 || pos[i].y_advance != 0) return false;
    const bool positioned = hb_ot_layout_has_positioning(face);
    for (int i = 0; i < n; ++i) {
        UChar32 c = text[i];
        if (U16_IS_LEAD(c) && i + 1 < n && U16_IS_TRAIL(text[i + 1])) c = U16_GET_SUPPLEMENTARY(c, text[++i]);
        if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) return false;
        const uint32_t category = U_GET_GC_MASK(c);
        if ((category & (U_GC_ZS_MASK | U_GC_ZL_MASK | U_GC_ZP_MASK)) && c != 0x20 && c != 0xA0) return false;
        if ((category & U_GC_M_MASK) && !positioned) return false;
    }
    return true;
}

// A value of the face's glyph positioning, in its units, as HarfBuzz
// scales it into positions: by the multiplier of its horizontal scale,
// rounded half up.
int32_t ScaledPositionValue(int32_t value, int64_t multiplier) {
    return static_cast<int32_t>((int64_t(value) * multiplier + 32768) >> 16);
}

// The multiplier: the scale in 16.16 over the em, divided as HarfBuzz
// divides it, in single precision and truncated. Divided exactly, a value
// whose scaling ends on a half rounds the other way at some scales.
int64_t PositionMultiplier(int scale, int upem) {
    if (upem <= 0) return 0;
    return static_cast<int64_t>(static_cast<float>(int64_t(scale) << 16) / static_cast<float>(upem));
}

// The value of the face's units a change of positions was scaled from. At a
// scale of at least a position per unit no two values scale alike, so the
// value is the one whose scaling gives the change; false where none does.
bool UnscaledPositionValue(int32_t change, int64_t multiplier, int32_t& value) {
    if (multiplier < 65536) return false;
    const int64_t guess = int64_t(change) * 65536 / multiplier;
    for (int64_t v = guess - 1; v <= guess + 1; ++v)
        if (v >= INT16_MIN && v <= INT16_MAX && ScaledPositionValue(static_cast<int32_t>(v), multiplier) == change) {
            value = static_cast<int32_t>(v);
            return true;
        }
    return false;
}

// Whether every value the face's single and pair adjustments add to a glyph
// is a plain number of its units, which every size scales alike: no device
// table adds pixels by the size, no variation table adds units by the
// instance, each scaled apart. A face positioned by its AAT tables, or
// tracked by them, is not read so.
bool PositionsByPlainValues(hb_face_t* face) {
    if (!hb_ot_layout_has_positioning(face) || hb_aat_layout_has_positioning(face) ||
        hb_aat_layout_has_tracking(face))
        return false;
    hb_blob_t* blob = hb_face_reference_table(face, HB_TAG('G', 'P', 'O', 'S'));
    unsigned length = 0;
    const auto* data = reinterpret_cast<const uint8_t*>(hb_blob_get_data(blob, &length));
    auto u16 = [&](size_t at, uint32_t& v) {
        if (!data || at + 2 > length) return false;
        v = uint32_t(data[at]) << 8 | data[at + 1];
        return true;
    };
    auto u32 = [&](size_t at, uint32_t& v) {
        uint32_t high = 0, low = 0;
        if (!u16(at, high) || !u16(at + 2, low)) return false;
        v = high << 16 | low;
        return true;
    };
    constexpr uint32_t kDeviceFormats = 0x0010 | 0x0020 | 0x0040 | 0x0080;
    // A subtable of a lookup of the type at offset `at`: single (1) and pair
    // (2) adjustments read their value formats, an extension (9) the
    // subtable it stands for. The other types place by anchors or by other
    // lookups, and an advance they move is not read as a pair's.
    auto plainSubtable = [&](uint32_t type, size_t at) {
        uint32_t format = 0, first = 0, second = 0;
        if (type == 9) {
            uint32_t offset = 0;
            if (!u16(at, format) || format != 1 || !u16(at + 2, type) || type == 9 || !u32(at + 4, offset))
                return false;
            at += offset;
        }
        if (type == 1) return u16(at + 4, first) && !(first & kDeviceFormats);
        if (type == 2)
            return u16(at + 4, first) && u16(at + 6, second) && !(first & kDeviceFormats) &&
                   !(second & kDeviceFormats);
        return true;
    };
    uint32_t major = 0, listOffset = 0, lookups = 0;
    bool plain = u16(0, major) && major == 1 && u16(8, listOffset) && listOffset > 0 && u16(listOffset, lookups);
    for (uint32_t l = 0; plain && l < lookups; ++l) {
        uint32_t lookupOffset = 0, type = 0, subtables = 0;
        plain = u16(listOffset + 2 + 2 * size_t(l), lookupOffset);
        const size_t lookup = size_t(listOffset) + lookupOffset;
        plain = plain && u16(lookup, type) && u16(lookup + 4, subtables);
        for (uint32_t k = 0; plain && k < subtables; ++k) {
            uint32_t subtable = 0;
            plain = u16(lookup + 6 + 2 * size_t(k), subtable) && plainSubtable(type, lookup + subtable);
        }
    }
    hb_blob_destroy(blob);
    return plain;
}

// The advances the face's pairs moved as HarfBuzz positioned a run, read
// from the messages it gives as it shapes: between the message that it
// tries a pair and the one that it kerned it, each glyph of the pair took
// one value. An advance that moved anywhere else in the positioning (by a
// single adjustment, a contextual or cursive lookup) is not told apart, and
// the reading fails.
struct PairMoves {
    std::vector<int32_t> advance;                     // as the last message left them
    std::vector<std::pair<uint32_t, int32_t>> moves;  // the glyph, its change in positions
    bool positioning = false, done = false, failed = false;
};

hb_bool_t ReadPairMoves(hb_buffer_t* buffer, hb_font_t*, const char* message, void* data) {
    auto& m = *static_cast<PairMoves*>(data);
    if (m.failed || m.done) return true;
    const bool starts = std::strcmp(message, "start table GPOS") == 0;
    if (!m.positioning && !starts) return true;
    if (!hb_buffer_has_positions(buffer)) {
        m.failed = true;
        return true;
    }
    unsigned n = 0;
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &n);
    if (starts) {
        m.positioning = true;
        m.advance.resize(n);
        for (unsigned k = 0; k < n; ++k) m.advance[k] = pos[k].x_advance;
        return true;
    }
    if (n != m.advance.size()) {
        m.failed = true;
        return true;
    }
    constexpr char kKerned[] = "kerned glyphs at ";
    unsigned first = 0, second = 0;
    const bool kerned = std::strncmp(message, kKerned, sizeof kKerned - 1) == 0 &&
                        std::sscanf(message + sizeof kKerned - 1, "%u,%u", &first, &second) == 2;
    for (unsigned k = 0; k < n; ++k) {
        if (pos[k].x_advance == m.advance[k]) continue;
        if (!kerned || (k != first && k != second)) {
            m.failed = true;
            return true;
        }
        m.moves.emplace_back(k, pos[k].x_advance - m.advance[k]);
        m.advance[k] = pos[k].x_advance;
    }
    if (std::strcmp(message, "end table GPOS") == 0) m.done = true;
    return true;
}

// A font and script that gave no face without replacement; asking again
// walks the font families, so the answer is kept until the font back end
// clears its cache (the installed fonts changed). Every run whose
// availability is asked anew asks here, for its script and then for none:
// the key is one block of fields, the name held in place, compared and
// hashed as bytes rather than built as a string each time.
struct TextShapingFaceKey {
    char16_t face[32] = {};
    int64_t height = 0, width = 0, weight = 0;
    int32_t charSet = 0, italic = 0, pitch = 0, script = 0;
    bool operator==(const TextShapingFaceKey& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};
static_assert(std::has_unique_object_representations_v<TextShapingFaceKey>);

struct TextShapingFaceKeyHash {
    size_t operator()(const TextShapingFaceKey& k) const {
        return CRunShapeCache::KeyHash(std::string_view(reinterpret_cast<const char*>(&k), sizeof k));
    }
};

using TextShapingFaceSet = std::unordered_set<TextShapingFaceKey, TextShapingFaceKeyHash>;

// Keyed by size too: a fit asks at every size it tries.
NxKeptBytes g_missingFaceBytes{size_t(64) << 10};

TextShapingFaceSet& TextShapingMissingFaces() {
    static TextShapingFaceSet missing;
    static unsigned generation = 0;
    if (generation != g_FreeType.CacheGeneration()) {
        missing.clear();
        g_missingFaceBytes.Reset();
        generation = g_FreeType.CacheGeneration();
    }
    return missing;
}

// The run's face at 720 dpi, where one logical unit is one pixel.
FT_Face RunFace(const tagLOGFONT& lf, int script, bool allowReplace) {
    tagLOGFONT copy = lf;
    copy.lfEscapement = 0;
    if (!allowReplace) {
        TextShapingFaceKey key;
        for (size_t i = 0; i < 32 && lf.lfFaceName[i] != 0; ++i) key.face[i] = lf.lfFaceName[i];
        key.height = static_cast<int64_t>(lf.lfHeight);
        key.width = static_cast<int64_t>(lf.lfWidth);
        key.weight = static_cast<int64_t>(lf.lfWeight);
        key.charSet = lf.lfCharSet, key.italic = lf.lfItalic, key.pitch = lf.lfPitchAndFamily;
        auto ask = [&copy, &key](int sc) -> FT_Face {
            key.script = sc;
            TextShapingFaceSet& missing = TextShapingMissingFaces();
            if (missing.count(key)) return nullptr;
            FT_Face face = nullptr;
            if (g_FreeType.face_requester(&copy, nullptr, &face, 720, 720, false, static_cast<unsigned short>(sc),
                                          false) == 0)
                return face;
            if (g_missingFaceBytes.Add(kKeptNodeBytes + sizeof key)) missing.clear();
            missing.insert(key);
            return nullptr;
        };
        if (FT_Face face = ask(script)) return face;
        return script != 0 ? ask(0) : nullptr;
    }
    FT_Face face = nullptr;
    if (g_FreeType.face_requester(&copy, nullptr, &face, 720, 720, false, static_cast<unsigned short>(script),
                                  allowReplace) == 0)
        return face;
    if (script != 0 &&
        g_FreeType.face_requester(&copy, nullptr, &face, 720, 720, false, 0, allowReplace) == 0)
        return face;
    return nullptr;
}

char32_t CodePointAt(const std::vector<uint16_t>& t, size_t i) {
    const char16_t u = t[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < t.size() && t[i + 1] >= 0xDC00 && t[i + 1] <= 0xDFFF)
        return 0x10000 + ((char32_t(u) - 0xD800) << 10) + (t[i + 1] - 0xDC00);
    return u;
}

}  // namespace

std::map<uint32_t, uint32_t> CNxString::ReadMortMap(const uint8_t* table, size_t length) {
    std::map<uint32_t, uint32_t> map;
    auto be16 = [table](size_t at) { return static_cast<uint32_t>(table[at] << 8 | table[at + 1]); };
    if (!table || length < 70) return map;
    const size_t count = be16(68);
    for (size_t k = 0; k < count; ++k) {
        const size_t at = 76 + 4 * k;
        if (at + 4 > length) break;  // a count beyond the table ends the map
        map[be16(at)] = be16(at + 2);
    }
    return map;
}

std::map<uint32_t, uint32_t> CNxString::GetMortMap(FT_FaceRec_* face) {
    if (!face) return {};
    const FT_ULong tag = FT_MAKE_TAG('m', 'o', 'r', 't');
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length == 0) return {};
    std::vector<uint8_t> bytes(length);
    if (FT_Load_Sfnt_Table(face, tag, 0, bytes.data(), &length) != 0) return {};
    return ReadMortMap(bytes.data(), std::min<size_t>(length, bytes.size()));
}

namespace {

void SetFaceName(tagLOGFONT& lf, const std::u16string& name) {
    std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), u'\0');
    std::copy_n(name.begin(), std::min<size_t>(name.size(), 31), lf.lfFaceName);
}

// Every run shaped anew is given its face's family name: its bytes are
// copied as one block, and all the units are widened from them at once.
void SetFaceName(tagLOGFONT& lf, const char* name) {
    constexpr size_t kUnits = sizeof(tagLOGFONT::lfFaceName) / sizeof(char16_t);
    char bytes[kUnits] = {};
    if (name) std::memcpy(bytes, name, strnlen(name, kUnits - 1));
    for (size_t i = 0; i < kUnits; ++i) lf.lfFaceName[i] = static_cast<unsigned char>(bytes[i]);
}

long Round26(FT_Long v) { return (v + 32) >> 6; }

bool IsScalable(FT_Face face) { return FT_IS_SCALABLE(face) != 0; }

FT_Int32 LoadFlags(FT_Face face, FT_Int32 bitmapFlags) {
    return IsScalable(face) ? NxFreeType::GetFreetypeFlags(face) : bitmapFlags;
}

long TypoDescender(FT_Face face) {
    const auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    return os2 && face->size ? FT_MulFix(os2->sTypoDescender, face->size->metrics.y_scale) : 0;
}

// The shift from the horizontal to the vertical origin of the glyph just
// loaded, in 26.6.
tagGlyphData VerticalShift(FT_Face face, const FT_Glyph_Metrics& m, int orientation) {
    tagGlyphData d;
    d.orientation = orientation;
    d.dx = m.horiBearingX - m.vertBearingX;
    d.dy = m.horiBearingY + std::max<long>(m.vertBearingY, m.vertAdvance + TypoDescender(face) - m.horiBearingY);
    return d;
}

bool IsUpright(int orientation) { return orientation == 1 || orientation == 3; }

bool IsEmptyGlyph(const FT_Glyph_Metrics& m) {
    return m.width == 0 && m.height == 0 && m.horiBearingX == 0 && m.horiBearingY == 0;
}

// The face for a turned font: upright glyphs of a font with an explicit
// width are measured with width and height exchanged.
FT_Face TurnedFace(const tagLOGFONT& lf, FT_Face reference, int script) {
    tagLOGFONT turned = lf;
    long first = 0, second = 0;
    CNxString::GetVerticalFontParam(lf, reference, NxFreeType::GetAvgCharWidth(reference), &first, &second);
    turned.lfWidth = first;
    turned.lfHeight = second;
    turned.lfEscapement = 0;
    FT_Face face = nullptr;
    if (g_FreeType.face_requester(&turned, nullptr, &face, 720, 720, true, static_cast<unsigned short>(script),
                                  true) == 0)
        return face;
    return nullptr;
}

// The metrics of a scalable glyph just loaded, set along the run; ink
// tells whether it has any. Made in place: every glyph of a run shaped anew
// asks, at every size of a fit, and the call cost a third of the making.
[[gnu::always_inline]] inline _GLYPHMETRICS ScalableMetrics(const NxGlyphBox& glyph, bool& ink) {
    _GLYPHMETRICS gm{};
    ink = glyph.ink;
    const FT_BBox& box = glyph.box;
    gm.gmBlackBoxX = static_cast<uint32_t>(-((box.xMin - box.xMax) >> 6));
    gm.gmBlackBoxY = static_cast<uint32_t>(std::max<long>(1, (box.yMax - box.yMin + 63) >> 6));
    gm.gmptGlyphOrigin = tagPOINT{box.xMin >> 6, (box.yMax + 63) >> 6};
    gm.gmCellIncX = static_cast<int16_t>((glyph.advance.x + 63) >> 6);
    if (gm.gmBlackBoxX == 0) {
        // A hairline that starts at the pen takes the whole advance.
        if (gm.gmBlackBoxY == 1 && box.xMin >= 0 && box.xMin < 64 && gm.gmCellIncX > 0) {
            gm.gmBlackBoxX = static_cast<uint32_t>(gm.gmCellIncX);
            ink = true;
        } else {
            gm.gmBlackBoxX = 1;
        }
    }
    return gm;
}

_GLYPHMETRICS ScalableMetrics(FT_GlyphSlot slot, bool& ink) {
    NxGlyphBox glyph;
    glyph.ink = slot->outline.n_contours > 0 || slot->outline.n_points > 0;
    FT_Outline_Get_CBox(&slot->outline, &glyph.box);
    glyph.advance = slot->advance;
    return ScalableMetrics(glyph, ink);
}

[[gnu::always_inline]] inline void FinishMetrics(_GLYPHMETRICS& gm, bool ink, bool fixedPitch) {
    if (!ink) gm = _GLYPHMETRICS{};
    else if (gm.gmBlackBoxX == 0 || gm.gmBlackBoxY == 0) {
        gm.gmBlackBoxX = static_cast<uint32_t>(std::max<int>(0, gm.gmCellIncX));
        gm.gmBlackBoxY = static_cast<uint32_t>(std::max<int>(0, gm.gmCellIncY));
        gm.gmptGlyphOrigin = tagPOINT{0, 0};
    }
    if (fixedPitch) {
        gm.gmBlackBoxX = static_cast<uint32_t>(std::max<int>(0, gm.gmCellIncX));
        gm.gmptGlyphOrigin.x = 0;
    }
}

}  // namespace

tagPOINTF CNxString::PointBuff[CNxString::kPointBuffSize];

void setScriptForVerticalGlyphSubstitution(hb_buffer_t* buffer, hb_face_t* face) {
    const hb_tag_t gsub = HB_OT_TAG_GSUB, vert = HB_TAG('v', 'e', 'r', 't');
    hb_tag_t scripts[32];
    unsigned scriptCount = 32;
    hb_ot_layout_table_get_script_tags(face, gsub, 0, &scriptCount, scripts);
    for (unsigned s = 0; s < scriptCount; ++s) {
        bool found = false;
        hb_tag_t languages[32];
        unsigned languageCount = 32;
        hb_ot_layout_script_get_language_tags(face, gsub, s, 0, &languageCount, languages);
        unsigned feature = 0;
        for (unsigned l = 0; l < languageCount && !found; ++l)
            found = hb_ot_layout_language_find_feature(face, gsub, s, l, vert, &feature) != 0;
        if (!found)
            found = hb_ot_layout_language_find_feature(face, gsub, s, HB_OT_LAYOUT_DEFAULT_LANGUAGE_INDEX, vert,
                                                       &feature) != 0;
        if (found) {
            const hb_script_t script = hb_ot_tag_to_script(scripts[s]);
            if (script != HB_SCRIPT_INVALID) hb_buffer_set_script(buffer, script);
            return;
        }
    }
}

namespace {

[[gnu::noinline]] void SetVerticalFaceName(tagLOGFONT& lf, const CNxFontInfo& font) {
    SetFaceName(lf, u"@" + font.FaceName());
}

// A run's logical font, asked for every run at every size a fit tries:
// made in place where a run found again makes its key, without the call
// and the copy of what it returns, into lf, which may be the run's own.
[[gnu::always_inline]] inline void PutRunLogFont(const CNxString& run, tagLOGFONT& lf) {
    int64_t escapement = run.m_nRotate;
    const bool vertical = run.m_bVertical && !run.m_bKumiRun && !run.IsEmojiRun() &&
                          !FaceNameIs(run.m_FontInfo.elfLogFont, kBitmapFace) && run.m_FontInfo.IsMBFont();
    lf = run.m_FontInfo.elfLogFont;
    if (vertical) {
        SetVerticalFaceName(lf, run.m_FontInfo);
        escapement += 900;
    }
    // Nearly always unturned, or turned by less than a whole turn, which
    // needs no division.
    lf.lfEscapement = escapement == 0                       ? 0
                      : escapement > 0 && escapement < 3600 ? 3600 - escapement
                                                            : ((3600 - escapement) % 3600 + 3600) % 3600;
}

[[gnu::always_inline]] inline tagLOGFONT RunLogFont(const CNxString& run) {
    tagLOGFONT lf;
    PutRunLogFont(run, lf);
    return lf;
}

}  // namespace

tagLOGFONT CNxString::GetLogFont(int) const {
    return RunLogFont(*this);
}

int CNxString::IsFontChange(const tagLOGFONT& a, const tagLOGFONT& b) {
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
                   a.lfItalic == b.lfItalic && a.lfWeight == b.lfWeight &&
                   std::equal(std::begin(a.lfFaceName), std::end(a.lfFaceName), std::begin(b.lfFaceName))
               ? 0
               : 1;
}

void CNxString::GetVerticalFontParam(const tagLOGFONT& lf, FT_FaceRec_* face, short avgWidth, long* first,
                                     long* second) {
    const long w = avgWidth, em = face ? face->units_per_EM : 0;
    const long height = static_cast<long>(std::llabs(lf.lfHeight)), width = static_cast<long>(lf.lfWidth);
    if (w != 0 && em != 0) {
        if (first) *first = height * w / em;
        if (second) *second = -(em * width / w);
    } else {
        if (first) *first = height;
        if (second) *second = -width;
    }
}

bool CNxString::IsSidewaysVertical() const {
    return m_bVertical && (!m_FontInfo.IsMBFont() || IsEmojiRun() || FaceNameIs(m_FontInfo.elfLogFont, kBitmapFace));
}

namespace {

// The face that takes the place of one that cannot show a text, with the
// request it was asked for: the key of an answer keeps only part of some of
// the fields the replacement is asked by.
struct TextShapingReplaced {
    std::u16string face;
    int64_t weight = 0;
    int charSet = 0, italic = 0, pitch = 0, script = 0;
    std::u16string name;
    // asked: lf's face name, measured.
    bool Answers(const tagLOGFONT& lf, std::u16string_view asked, unsigned short sc) const {
        return weight == static_cast<int64_t>(lf.lfWeight) && charSet == lf.lfCharSet &&
               italic == lf.lfItalic && pitch == lf.lfPitchAndFamily && script == sc &&
               CRunShapeCache::SameUnits(face, asked);
    }
};

struct TextShapingEnableAnswer {
    bool ok = false;
    bool scalable = true;  // else the answer holds for its height only
    int64_t height = 0;
    // A face that cannot show the text is replaced at every size a fit
    // tries: the replacement is kept with the answer once asked.
    std::optional<TextShapingReplaced> replaced;
};

// The answer the thread's last question about a font was given from the
// table, or null; valid until the next question.
thread_local TextShapingEnableAnswer* g_lastEnableAnswer = nullptr;

// Keys are compared as blocks of units: compared unit by unit, a found key
// cost as much again as making it. Both take the units in place, so that a
// key is made into a string only when an answer is kept under it.
struct TextShapingSameKey {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const {
        return CRunShapeCache::SameUnits(a, b);
    }
};

struct TextShapingKeyHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view key) const {
        return CRunShapeCache::KeyHash(
            std::string_view(reinterpret_cast<const char*>(key.data()), key.size() * sizeof(char16_t)));
    }
};

using TextShapingEnableMap =
    std::unordered_map<std::u16string, TextShapingEnableAnswer, TextShapingKeyHash, TextShapingSameKey>;

// What shaping a character alone gives in a face that does not map it, per
// face: a run asked about anew is shaped a character at a time up to the
// first such character, and a fit makes new runs of the same characters at
// every size it tries. Counted in the availability answers' budget and
// emptied with them.
struct TextShapingFaceBlanks {
    // A face closed may leave its address to another: the record holds what
    // tells the faces apart, and the map its characters are read through.
    std::string family, style;
    FT_Long glyphs = 0, index = 0, streamSize = 0;
    FT_UShort upem = 0;
    FT_Int charmap = -1;
    // By character, direction and script: whether it shapes to glyph 0.
    std::unordered_map<uint64_t, bool> blank;
    // Whether its positioning adds plain values alone (PositionsByPlainValues);
    // -1 until asked.
    int8_t plainValues = -1;

    static FT_Long StreamSize(FT_Face f) { return f->stream ? static_cast<FT_Long>(f->stream->size) : 0; }
    bool Describes(FT_Face f) const {
        return glyphs == f->num_glyphs && index == f->face_index && upem == f->units_per_EM &&
               streamSize == StreamSize(f) &&
               charmap == (f->charmap ? FT_Get_Charmap_Index(f->charmap) : -1) &&
               family == (f->family_name ? f->family_name : "") &&
               style == (f->style_name ? f->style_name : "");
    }
};

using TextShapingBlankMap = std::unordered_map<FT_Face, TextShapingFaceBlanks>;

TextShapingBlankMap& TextShapingBlanks() {
    static TextShapingBlankMap blanks;
    static unsigned generation = 0;
    if (generation != g_FreeType.CacheGeneration()) {
        blanks.clear();
        generation = g_FreeType.CacheGeneration();
    }
    return blanks;
}

// The units of a face name before its end, read four at a time: every
// run's availability key starts with it.
size_t FaceNameLength(const char16_t (&name)[32]) {
    static_assert(std::endian::native == std::endian::little, "the first unit is the lowest of a word");
    for (size_t i = 0; i < 32; i += 4) {
        uint64_t w;
        std::memcpy(&w, name + i, sizeof w);
        // The lowest marked unit is the first zero one: a unit above a zero
        // may be marked by its borrow, one below never.
        if (const uint64_t zero = (w - 0x0001000100010001ull) & ~w & 0x8000800080008000ull)
            return i + static_cast<size_t>(std::countr_zero(zero) >> 4);
    }
    return 32;
}

// Keyed by a run's units: a paragraph typed long adds its whole text at
// every keystroke.
NxKeptBytes g_enableAnswerBytes{size_t(1) << 20};

TextShapingEnableMap& TextShapingEnableAnswers() {
    static TextShapingEnableMap answers;
    static unsigned generation = 0;
    if (generation != g_FreeType.CacheGeneration()) {
        answers.clear();
        TextShapingBlanks().clear();
        g_enableAnswerBytes.Reset();
        generation = g_FreeType.CacheGeneration();
    }
    return answers;
}

// Room in the availability budget for `bytes` more; past it the answers
// and the blanks start over together (true then).
bool TextShapingCountAnswer(size_t bytes) {
    if (!g_enableAnswerBytes.Add(bytes)) return false;
    TextShapingEnableAnswers().clear();
    TextShapingBlanks().clear();
    return true;
}

TextShapingFaceBlanks& TextShapingBlanksOf(FT_Face f) {
    TextShapingBlankMap& blanks = TextShapingBlanks();
    if (const auto it = blanks.find(f); it != blanks.end()) {
        if (it->second.Describes(f)) return it->second;
        blanks.erase(it);
    }
    TextShapingFaceBlanks kept;
    kept.family = f->family_name ? f->family_name : "";
    kept.style = f->style_name ? f->style_name : "";
    kept.glyphs = f->num_glyphs, kept.index = f->face_index, kept.upem = f->units_per_EM;
    kept.streamSize = TextShapingFaceBlanks::StreamSize(f);
    kept.charmap = f->charmap ? FT_Get_Charmap_Index(f->charmap) : -1;
    TextShapingCountAnswer(kKeptNodeBytes + sizeof(FT_Face) + sizeof kept + kept.family.size() +
                           kept.style.size());
    return TextShapingBlanks().emplace(f, std::move(kept)).first->second;
}

// Whether the pairs' values of runs shaped in the face can be read and
// scaled to other sizes (PositionsByPlainValues), asked once a face.
bool ReadsPairMoves(hb_font_t* font, FT_Face face) {
    TextShapingFaceBlanks& known = TextShapingBlanksOf(face);
    if (known.plainValues < 0) known.plainValues = PositionsByPlainValues(hb_font_get_face(font)) ? 1 : 0;
    return known.plainValues == 1;
}

// Whether HarfBuzz placed a run's glyphs, left to right, at their advances
// but for what the face's pairs added to them (kerning), values of the
// face's units that any other size scales alike; PlacedAlongAlone holds
// of the run. The run is shaped once more with
// HarfBuzz's messages read, which tell each pair's values apart (read, they
// make a shaping take about twice as long, so a run is shaped so only once
// it turned out kerned), and every glyph's advance must then come out as
// first shaped. The values go into kerning, in the glyphs' order.
bool KernedByPlainValues(hb_font_t* font, FT_Face face, const char16_t* text, int n, int script,
                         const hb_glyph_info_t* info, const hb_glyph_position_t* pos, unsigned count,
                         std::vector<std::pair<uint32_t, int32_t>>& kerning) {
    int xs = 0, ys = 0;
    hb_font_get_scale(font, &xs, &ys);
    const int upem = face->units_per_EM;
    // Another size's scale is found as the face's font is scaled.
    if (upem <= 0 || xs != NxFreeType::HbScaleX(face) || !ReadsPairMoves(font, face)) return false;
    PairMoves moves;
    HbBuffer buf = MakeBuffer(text, n, false, script);
    hb_buffer_set_message_func(buf.get(), ReadPairMoves, &moves, nullptr);
    Shape(font, buf.get());
    // The buffer goes back to be used again, without the reader.
    hb_buffer_set_message_func(buf.get(), nullptr, nullptr, nullptr);
    if (moves.failed || !moves.done) return false;
    unsigned g = 0;
    const hb_glyph_info_t* shaped = hb_buffer_get_glyph_infos(buf.get(), &g);
    if (g != count) return false;
    for (unsigned i = 0; i < count; ++i)
        if (shaped[i].codepoint != info[i].codepoint || shaped[i].cluster != info[i].cluster) return false;
    const int64_t multiplier = PositionMultiplier(xs, upem);
    thread_local std::vector<int64_t> placed;
    placed.resize(count);
    for (unsigned i = 0; i < count; ++i) placed[i] = hb_font_get_glyph_h_advance(font, info[i].codepoint);
    std::vector<std::pair<uint32_t, int32_t>> values;
    for (const auto& [glyph, change] : moves.moves) {
        int32_t value = 0;
        if (glyph >= count || !UnscaledPositionValue(change, multiplier, value)) return false;
        values.emplace_back(glyph, value);
        placed[glyph] += ScaledPositionValue(value, multiplier);
    }
    for (unsigned i = 0; i < count; ++i)
        if (placed[i] != pos[i].x_advance) return false;
    if (values.empty()) return false;
    std::stable_sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    kerning = std::move(values);
    return true;
}

}  // namespace

bool CNxString::IsFontEnable(const tagLOGFONT& lf) {
    return IsFontEnable(lf, FaceNameLength(lf.lfFaceName));
}

bool CNxString::IsFontEnable(const tagLOGFONT& lf, size_t faceLength) {
    g_lastEnableAnswer = nullptr;
    if (empty()) return true;
    const int script = m_ScriptItem.a.Script();
    // The name is measured once for the comparisons and the key.
    auto faceIs = [&lf, faceLength](std::u16string_view name) {
        return faceLength == name.size() && std::equal(name.begin(), name.end(), lf.lfFaceName);
    };
    // The run asks again at every size with the same face and units.
    if (script == m_nEnableScript && faceIs(m_strEnableFace) &&
        std::equal(begin(), end(), m_vecEnableText.begin(), m_vecEnableText.end()))
        return m_bEnableResult;
    if (size() == 1 && front() == kObjectMark && !m_pInnerObj) return true;
    if ((script == 17 || script == 73 || script == 74) && faceIs(kBitmapFace)) return true;
    if (script == 25 && lf.lfCharSet == 0) return true;
    // Whether a scalable face shows a text does not depend on its size, and
    // a fit measures the same runs at many sizes: the answers are kept by
    // face, style, script, direction and the units the face must show. Asked
    // for every run measured anew, so the key keeps its buffer.
    // The key is written in place into a buffer the thread keeps, sized for
    // the longest it can be; reached through a reference, since every use of
    // the thread's own buffer by name goes through its initialisation guard.
    thread_local std::u16string innerBuffer;
    std::u16string& inner = innerBuffer;
    const bool object = size() == 1 && front() == kObjectMark;
    if (object) {
        inner.clear();
        m_pInnerObj->GetText(inner, false);
    }
    const size_t prefix = faceLength + 11;
    thread_local std::vector<char16_t> keyBuffer;
    std::vector<char16_t>& buffer = keyBuffer;
    if (const size_t longest = prefix + (object ? inner.size() : size()); buffer.size() < longest)
        buffer.resize(longest);
    char16_t* const key = buffer.data();
    std::copy_n(lf.lfFaceName, faceLength, key);
    auto field = [](int64_t v) { return static_cast<char16_t>(0xE000 + (v & 0xFFF)); };
    char16_t* const fields = key + faceLength;
    fields[0] = field(int64_t(lf.lfWeight));
    fields[1] = field(int64_t(lf.lfItalic));
    fields[2] = field(int64_t(lf.lfCharSet));
    fields[3] = field(int64_t(lf.lfPitchAndFamily));
    fields[4] = field(int64_t(lf.lfUnderline));
    fields[5] = field(int64_t(lf.lfStrikeOut));
    fields[6] = field(int64_t(lf.lfOutPrecision));
    fields[7] = field(int64_t(lf.lfClipPrecision));
    fields[8] = field(int64_t(lf.lfQuality));
    fields[9] = field(int64_t(script));
    fields[10] = field(int64_t(m_ScriptItem.a.IsRTL()));
    size_t length = prefix;
    // The units a face must show: emoji and dingbats are left to their own
    // faces.
    auto add = [key, &length](char16_t u) {
        if (!((u >= 0x2700 && u < 0x27C0) || (u >= 0xFE10 && u <= 0xFE1F))) key[length++] = u;
    };
    if (object) {
        for (char16_t u : inner) add(u);
    } else {
        const size_t n = size();
        for (size_t i = 0; i < n; ++i) {
            const char16_t u = (*this)[i];
            if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && (*this)[i + 1] >= 0xDC00 && (*this)[i + 1] <= 0xDFFF) {
                const char32_t cp = 0x10000 + ((char32_t(u) - 0xD800) << 10) + ((*this)[i + 1] - 0xDC00);
                if (!(u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_EMOJI) || (cp >= 0x1F1E6 && cp <= 0x1F1FF))) {
                    add(u);
                    add((*this)[i + 1]);
                }
                ++i;
                continue;
            }
            add(u);
        }
    }
    if (length > prefix && key[length - 1] == kParaEnd) --length;
    if (length == prefix) return true;
    const std::u16string_view whole(key, length);
    const std::u16string_view kept = whole.substr(prefix);
    // Remembered in place: a run cut anew at every size keeps the face it
    // was asked about, and the units are copied as one block rather than
    // through a string made of them first. A recycled run's memory is empty
    // with its buffer kept: appended to, it skips the general replacement's
    // checks for overlapping and moving a tail.
    m_nEnableScript = script;
    auto remember = [](std::u16string& to, const char16_t* from, size_t n) {
        to.clear();
        to.append(from, n);
    };
    if (!faceIs(m_strEnableFace)) remember(m_strEnableFace, lf.lfFaceName, faceLength);
    remember(m_vecEnableText, reinterpret_cast<const char16_t*>(data()), size());
    auto& answers = TextShapingEnableAnswers();
    if (const auto hit = answers.find(whole);
        hit != answers.end() && (hit->second.scalable || hit->second.height == lf.lfHeight)) {
        g_lastEnableAnswer = &hit->second;
        return m_bEnableResult = hit->second.ok;
    }
    FT_Face ft = RunFace(lf, script, false);
    // A character the face maps never shapes to glyph 0; a character it does
    // not map is shaped on its own, since the shaper may still show it (by
    // decomposing or hiding it). The first one shown as glyph 0 answers.
    bool ok = ft != nullptr;
    if (ft) {
        const bool rtl = m_ScriptItem.a.IsRTL();
        TextShapingFaceBlanks* blanks = &TextShapingBlanksOf(ft);
        hb_font_t* hb = nullptr;
        for (size_t i = 0; i < kept.size() && ok; ++i) {
            char32_t cp = kept[i];
            size_t units = 1;
            if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < kept.size() && kept[i + 1] >= 0xDC00 &&
                kept[i + 1] <= 0xDFFF)
                cp = 0x10000 + ((cp - 0xD800) << 10) + (kept[i + 1] - 0xDC00), units = 2;
            if (FT_Get_Char_Index(ft, cp) == 0) {
                const uint64_t which =
                    uint64_t(cp) | uint64_t(uint32_t(script)) << 21 | uint64_t(rtl ? 1 : 0) << 53;
                if (const auto known = blanks->blank.find(which); known != blanks->blank.end()) {
                    ok = !known->second;
                } else {
                    if (!hb) hb = g_FreeType.GetHbFont(ft);
                    HbBuffer buf = MakeBuffer(kept.data() + i, static_cast<int>(units), rtl, script);
                    Shape(hb, buf.get());
                    unsigned n = 0;
                    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf.get(), &n);
                    bool blank = false;
                    for (unsigned k = 0; k < n; ++k)
                        if (info[k].codepoint == 0) blank = true;
                    ok = !blank;
                    if (TextShapingCountAnswer(kKeptNodeBytes + sizeof(std::pair<const uint64_t, bool>)))
                        blanks = &TextShapingBlanksOf(ft);
                    blanks->blank.emplace(which, blank);
                }
            }
            i += units - 1;
        }
    }
    // The answer's room for a replacement face kept with it later counts now.
    TextShapingCountAnswer(kKeptNodeBytes + sizeof(std::u16string) + sizeof(TextShapingEnableAnswer) +
                           sizeof(TextShapingReplaced) + (whole.size() + 2 * 32) * sizeof(char16_t));
    const auto remembered = answers.insert_or_assign(
        std::u16string(whole), TextShapingEnableAnswer{ok, !ft || IsScalable(ft), lf.lfHeight, std::nullopt});
    g_lastEnableAnswer = &remembered.first->second;
    return m_bEnableResult = ok;
}

namespace {

// The advance and height of a character as the platform measures it, and
// the text metrics a positive advance gives the run.
float PlatformAdvance(tagLOGFONT lf, const std::u16string& text, TMW& tm) {
    int ascent = 0, descent = 0;
    const CSize extent = NxFreeType::GetAdvance(&lf, text, &ascent, &descent);
    const float advance = lf.lfWidth != 0 ? static_cast<float>(lf.lfWidth) : static_cast<float>(extent.cx);
    if (advance > 0) {
        tm.tmAveCharWidth = tm.tmMaxCharWidth = static_cast<int32_t>(advance);
        tm.tmHeight = static_cast<int32_t>(extent.cy);
        tm.tmAscent = ascent;
        tm.tmDescent = descent;
        if (tm.m_nLineWidth == 0) {
            tm.m_nLineWidth = tm.tmHeight / 16;
            tm.m_nStrikeoutPos = static_cast<int32_t>(FT_MulDiv(tm.tmHeight, 10, 37));
        }
    }
    return advance;
}

std::u16string CharText(const std::vector<uint16_t>& t, size_t at) {
    std::u16string s(1, t[at]);
    if (CodePointAt(t, at) > 0xFFFF) s.push_back(t[at + 1]);
    return s;
}

}  // namespace

tagLOGFONT CNxString::EmojiFont(tagLOGFONT lf) {
    // A fixed-pitch document font asked for the emoji face by name found
    // none of that pitch, and measured the emoji by its own missing glyph.
    SetFaceName(lf, u"Apple Color Emoji");
    lf.lfPitchAndFamily = 0;
    return lf;
}

void CNxString::EmptyGlyphTables() {
    m_vecGlyph.clear();
    m_vecAdvance.clear();
    m_vecGOffset.clear();
    m_vecGlyphData.clear();
    m_vecGlyphCluster.clear();
}

void CNxString::ClearGlyphTable() {
    EmptyGlyphTables();
    m_vecLogClust.assign(size(), 0);
}

void CNxString::ShapeHorizontal(FT_FaceRec_* runFace, const tagLOGFONT* runFont) {
    const int n = static_cast<int>(size());
    m_bShapedPlain = false;
    if (n == 0) return ClearGlyphTable();
    const int script = m_ScriptItem.a.Script();
    const bool emoji = IsEmojiRun();
    const tagLOGFONT lf = runFont ? *runFont : GetLogFont(0);
    FT_Face face = runFace ? runFace : RunFace(lf, script, true);
    if (!face) return ClearGlyphTable();
    // The cluster map is written whole once the glyphs are done: it only
    // takes the run's length here.
    EmptyGlyphTables();
    m_vecLogClust.resize(size_t(n));
    if (emoji) {
        FT_Face fb = nullptr;
        if (g_FreeType.GetLinkFace_requester(&lf, 0x1F330, face, &fb, 720, 720, false, kScriptEmoji) == 0 && fb)
            face = fb;
    }
    const bool scalable = IsScalable(face);
    const bool rtl = m_ScriptItem.a.IsRTL();
    const int64_t em = std::llabs(lf.lfHeight);
    // The glyph just loaded to test it is the one the metrics pass would
    // load again: its metrics go into the cache now, unless the pass makes
    // a style the face lacks.
    const tagLOGFONT metricsFont = PrepareGlyphCache();
    const bool prefill = !emoji && scalable && face == runFace &&
                         !(metricsFont.lfWeight > 500 && m_otm.tmWeight < metricsFont.lfWeight) &&
                         !(metricsFont.lfItalic && !m_otm.tmItalic);
    const bool fixedPitch = (m_FontInfo.elfLogFont.lfPitchAndFamily & 3) == 1 && !metricsFont.lfItalic;
    const char16_t* text = reinterpret_cast<const char16_t*>(data());
    // Bringing the face's HarfBuzz font up to the size costs more than
    // most runs taken again do: it is asked for only by what reads it (the
    // face stays at its size until the glyph loop).
    hb_font_t* font = nullptr;
    auto hbFont = [&font, face] { return font ? font : (font = g_FreeType.GetHbFont(face)); };
    // Glyphs the run took at another size, in the same face, with this
    // size's advances; or HarfBuzz's shaping, kept for the other sizes where
    // it placed the glyphs by their advances alone.
    // An emoji run's face has fixed sizes, whose scale a fit keeps at every
    // size it tries: its glyphs are taken again at the same scale.
    CRunShapeCache* cache = emoji || scalable ? CRunShapeCache::Active() : nullptr;
    const CRunShapeCache::Scale scale =
        cache && !scalable ? ScaleOf(hbFont(), face) : CRunShapeCache::Scale{};
    // Kept per thread: a glyph run taken again costs no allocation.
    thread_local std::string glyphsKey;
    const CRunShapeCache::Glyphs* known = nullptr;
    if (cache && cache->HasGlyphs()) {
        GlyphsKey(glyphsKey, text, n, rtl, script, face);
        known = cache->FindGlyphs(glyphsKey);
        if (known && (!SameFace(*known, face) || (!scalable && !(known->scale == scale)))) known = nullptr;
    }
    // The face's load flags, asked once for the run rather than per glyph;
    // the advances of glyphs taken from another size come from the same
    // store as their boxes.
    NxSizeGlyphBoxes boxes(face, LoadFlags(face, 0x400200));
    HbBuffer buf;
    unsigned g = 0;
    const hb_glyph_info_t* info = nullptr;
    const hb_glyph_position_t* pos = nullptr;
    // Glyphs taken from another size are read where they are kept, and each
    // one's advance is read with its box: no glyph buffer is filled for
    // them, and the store is looked into once a glyph. Their offsets are 0.
    const CRunShapeCache::Glyphs* taken = known && known->reusable ? known : nullptr;
    if (taken) {
        g = static_cast<unsigned>(taken->id.size());
    } else {
        buf = MakeBuffer(text, n, rtl, script);
        Shape(hbFont(), buf.get());
        info = hb_buffer_get_glyph_infos(buf.get(), &g);
        pos = hb_buffer_get_glyph_positions(buf.get(), nullptr);
        if (cache && !known &&
            (cache->SizesAhead() || cache->MetBefore(GlyphsHash(text, n, rtl, script, face)))) {
            CRunShapeCache::Glyphs kept;
            const bool along = scalable && PlacedAlongAlone(font, text, n, pos, g);
            kept.reusable = (along || !scalable) && PlacedAtAdvances(font, info, pos, g);
            // Kerned glyphs are placed again by their advances and the
            // pairs' values, scaled to the size.
            if (!kept.reusable && along && !emoji && !rtl)
                kept.reusable = KernedByPlainValues(font, face, text, n, script, info, pos, g, kept.kerning);
            if (kept.reusable) {
                kept.id.reserve(g), kept.cluster.reserve(g), kept.flags.reserve(g);
                for (unsigned i = 0; i < g; ++i) {
                    kept.id.push_back(info[i].codepoint);
                    kept.cluster.push_back(info[i].cluster);
                    kept.flags.push_back(hb_glyph_info_get_glyph_flags(&info[i]));
                }
            }
            kept.family = face->family_name ? face->family_name : "";
            kept.style = face->style_name ? face->style_name : "";
            kept.count = face->num_glyphs;
            kept.upem = face->units_per_EM;
            kept.scale = scale;
            GlyphsKey(glyphsKey, text, n, rtl, script, face);
            cache->StoreGlyphs(glyphsKey, std::move(kept));
        }
    }
    // Pieces can be cut from glyphs shaped only by HarfBuzz in one scalable
    // face, left to right; the text metrics then stay the face's own.
    bool plain = !emoji && scalable;
    // A run's first shaping fills its glyph cache with a glyph at a time.
    if (prefill && m_mapGlyphCache.empty()) m_mapGlyphCache.reserve(g);
    // Every table takes one entry a glyph, appended as the glyph is done:
    // the tables were emptied above, and filling each with blanks first
    // cost more than the few glyphs of most runs did. A horizontal glyph's
    // vertical record stays empty.
    m_vecGlyphSafe.clear();
    m_vecGlyphSafe.reserve(g);
    m_vecGlyph.reserve(g);
    m_vecAdvance.reserve(g);
    m_vecGOffset.reserve(g);
    m_vecGlyphData.reserve(g);
    m_vecGlyphCluster.reserve(g);
    // Prefilled, the cache holds every glyph shaped in the face, and the
    // metrics table takes each as it is measured, over blank records made
    // for the whole run at once (the push of a record was a call a glyph).
    if (prefill) {
        m_vecGlyphMetrics.clear();
        m_vecGlyphMetrics.resize(g);
    }
    // Whether the table is then whole: no glyph was left to its character's
    // fallback face, which SetGlyphTbl measures.
    bool allKept = prefill;
    const uint32_t* takenId = taken ? taken->id.data() : nullptr;
    const uint32_t* takenCluster = taken ? taken->cluster.data() : nullptr;
    const uint32_t* takenFlags = taken ? taken->flags.data() : nullptr;
    // The pairs' values of glyphs taken, scaled to this size as the face's
    // font is.
    const std::pair<uint32_t, int32_t>* kerned = taken ? taken->kerning.data() : nullptr;
    const std::pair<uint32_t, int32_t>* const kernedEnd = taken ? kerned + taken->kerning.size() : nullptr;
    const int64_t kernMultiplier =
        kerned != kernedEnd ? PositionMultiplier(NxFreeType::HbScaleX(face), face->units_per_EM) : 0;
    unsigned shapedCluster = 0;  // the glyph before's, as shaping gave it
    // Whether each glyph is the unit of its own index, found as the glyphs
    // are done rather than in a pass over them after.
    bool oneToOne = g == static_cast<unsigned>(n);
    for (unsigned i = 0; i < g; ++i) {
        int gid = emoji ? 0 : static_cast<int>(taken ? takenId[i] : info[i].codepoint);
        unsigned c = taken ? takenCluster[i] : info[i].cluster;
        const bool inside = c < static_cast<unsigned>(n);
        // Clusters follow the glyphs, rising left to right, falling right to left.
        if (!inside || (i > 0 && (rtl ? c > shapedCluster : c < shapedCluster))) plain = false;
        shapedCluster = c;
        const uint32_t glyphFlags =
            taken ? takenFlags[i] : static_cast<uint32_t>(hb_glyph_info_get_glyph_flags(&info[i]));
        m_vecGlyphSafe.push_back((glyphFlags & HB_GLYPH_FLAG_UNSAFE_TO_BREAK) ? 0 : 1);
        int32_t takenAdvance = 0, kern = 0;
        for (; kerned != kernedEnd && kerned->first == i; ++kerned)
            kern += ScaledPositionValue(kerned->second, kernMultiplier);
        const _GLYPHMETRICS* measured = nullptr;
        if (gid > 0) {
            const NxGlyphBox* glyph = taken ? boxes.Load(static_cast<FT_UInt>(gid), takenAdvance)
                                            : boxes.Load(static_cast<FT_UInt>(gid));
            if (!glyph || ((!inside || (*this)[c] > 0x20) && IsEmptyGlyph(glyph->metrics))) {
                gid = 0;
            } else if (prefill) {
                measured = &m_mapGlyphCache.FindOrAdd(gid, [&] {
                    bool ink = false;
                    _GLYPHMETRICS gm = ScalableMetrics(*glyph, ink);
                    FinishMetrics(gm, ink, fixedPitch);
                    return gm;
                });
            }
        }
        if (measured) m_vecGlyphMetrics[i] = *measured;
        // A glyph taken whose box was not loaded has no advance read: it is
        // left to its character below, which sets the advance anew.
        float advance = (taken ? takenAdvance + kern : pos[i].x_advance) / 64.0f;
        tagGOFFSET offset = taken ? tagGOFFSET{} : tagGOFFSET{pos[i].x_offset >> 6, pos[i].y_offset >> 6};
        bool resolved = gid > 0;
        if (gid > 0 && !scalable) {
            advance = PlatformAdvance(lf, CharText(*this, c), m_otm);
            offset = tagGOFFSET{};
            boxes.Refresh();
        }
        if (emoji) {
            // Joined emoji take the advance of the sequence's first glyph.
            if (inside && c > 0 && (*this)[c - 1] == 0x200D && i > 0) {
                advance = 0;
                c = static_cast<unsigned>(m_vecGlyphCluster[i - 1]);
                resolved = true;
            } else if (i > 0 && static_cast<int>(c) == m_vecGlyphCluster[i - 1]) {
                advance = 0;
                resolved = true;
            }
        }
        if (!resolved) {
            advance = 0;
            offset = tagGOFFSET{};
            const char32_t cp = inside ? CodePointAt(*this, c) : 0;
            FT_Face fb = nullptr;
            if (cp >= 0x20 && g_FreeType.GetLinkFace_requester(&lf, cp, face, &fb, 720, 720, false,
                                                                static_cast<unsigned short>(script)) == 0 &&
                fb) {
                const bool platform =
                    emoji || (fb->family_name && std::string(fb->family_name) == "Apple Color Emoji");
                if (platform) {
                    plain = false;
                    advance = PlatformAdvance(EmojiFont(lf), CharText(*this, c), m_otm);
                } else {
                    // The character alone in its fallback face.
                    const std::u16string one = CharText(*this, c);
                    HbBuffer single = MakeBuffer(one.data(), static_cast<int>(one.size()), rtl, script);
                    Shape(g_FreeType.GetHbFont(fb), single.get());
                    unsigned k = 0;
                    const hb_glyph_position_t* p = hb_buffer_get_glyph_positions(single.get(), &k);
                    if (k > 0) {
                        offset = tagGOFFSET{p[0].x_offset >> 6, p[0].y_offset >> 6};
                        if (IsScalable(fb)) {
                            advance = p[0].x_advance / 64.0f;
                            if (m_otm.tmHeight == 0) {
                                plain = false;
                                long a = 0, d = 0, ext = 0, inl = 0;
                                NxFreeType::GetFontExtent(fb, &a, &d, &ext, &inl);
                                m_otm.tmAscent = a, m_otm.tmDescent = d;
                                m_otm.tmExternalLeading = ext, m_otm.tmInternalLeading = inl;
                                m_otm.tmHeight = a + d;
                            }
                        } else if (fb->size && fb->size->metrics.height > 0) {
                            plain = false;
                            const FT_Size_Metrics& m = fb->size->metrics;
                            const long sizeHeight = m.height >> 6;
                            const long avg = NxFreeType::GetAvgCharWidth(fb);
                            const bool narrow = m.x_scale < 0x10000;
                            if (lf.lfWidth != 0) {
                                advance = static_cast<float>(lf.lfWidth);
                                const long denom = std::max<long>(1, avg * m.x_scale >> 16);
                                m_otm.tmMaxCharWidth = static_cast<int32_t>(
                                    narrow ? lf.lfWidth * 2 : lf.lfWidth * (m.max_advance >> 6) / denom);
                                m_otm.tmAveCharWidth = static_cast<int32_t>(lf.lfWidth);
                            } else if (sizeHeight > 0) {
                                advance = static_cast<float>(p[0].x_advance / 64.0 * em / sizeHeight);
                                m_otm.tmMaxCharWidth = static_cast<int32_t>(em * (m.max_advance >> 6) / sizeHeight);
                                m_otm.tmAveCharWidth =
                                    narrow ? m_otm.tmMaxCharWidth / 2
                                           : static_cast<int32_t>(Round26(FT_MulFix(avg, m.x_scale)) * em /
                                                                  sizeHeight);
                            }
                        }
                    }
                }
            }
            boxes.Refresh();
        }
        if (gid <= 0) allKept = false;
        m_vecGlyph.push_back(gid);
        m_vecAdvance.push_back(advance);
        m_vecGOffset.push_back(offset);
        m_vecGlyphData.push_back(tagGlyphData{});
        m_vecGlyphCluster.push_back(static_cast<int32_t>(c));
        oneToOne &= c == i;
    }
    // Cluster map: every unit points at the first glyph of its cluster, in
    // logical order whatever the direction. Most runs shape to a glyph a
    // unit in order, where each unit is its own cluster and its glyph the
    // first of it.
    if (oneToOne) {
        for (int u = 0; u < n; ++u) m_vecLogClust[u] = static_cast<uint16_t>(u);
    } else {
        // Nothing from here on shapes another run, so the buffer is one
        // kept for every run.
        thread_local std::vector<int> first;
        first.assign(size_t(n), -1);
        for (unsigned k = 0; k < g; ++k) {
            const unsigned i = rtl ? g - 1 - k : k;
            const unsigned c = std::min<unsigned>(static_cast<unsigned>(m_vecGlyphCluster[i]), n - 1);
            if (first[c] < 0) first[c] = static_cast<int>(i);
        }
        int last = 0;
        for (int u = 0; u < n; ++u) {
            if (first[u] >= 0) last = first[u];
            m_vecLogClust[u] = static_cast<uint16_t>(last);
        }
    }
    m_ScriptItem.a.word &= 0x7FFF;
    if (!allKept) SetGlyphTbl(nullptr, static_cast<int>(g), runFace, prefill);
    m_bShapedPlain = plain;
}

void CNxString::ShapeVertical(FT_FaceRec_* runFace, const tagLOGFONT* runFont) {
    const int n = static_cast<int>(size());
    ClearGlyphTable();
    m_bShapedPlain = false;
    if (n == 0) return;
    const int script = m_ScriptItem.a.Script();
    const tagLOGFONT lf = runFont ? *runFont : GetLogFont(0);
    FT_Face face = runFace ? runFace : RunFace(lf, script, true);
    if (!face) return;
    const std::map<uint32_t, uint32_t> mort = GetMortMap(face);
    FT_Face upright = lf.lfWidth != 0 ? TurnedFace(lf, face, script) : nullptr;
    if (!upright) upright = face;

    HbBuffer buf(hb_buffer_create());
    hb_buffer_set_unicode_funcs(buf.get(), hb_icu_get_unicode_funcs());
    hb_buffer_pre_allocate(buf.get(), static_cast<unsigned>(n));
    hb_buffer_set_direction(buf.get(), HB_DIRECTION_TTB);
    hb_buffer_set_script(buf.get(), hb_script_from_string(HarfBuzzScriptTag(script), -1));
    hb_font_t* hbFont = g_FreeType.GetHbFont(face);
    setScriptForVerticalGlyphSubstitution(buf.get(), hb_font_get_face(hbFont));
    hb_buffer_add_utf16(buf.get(), reinterpret_cast<const uint16_t*>(data()), n, 0, n);
    hb_buffer_guess_segment_properties(buf.get());
    Shape(hbFont, buf.get());
    unsigned g = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf.get(), &g);

    NxGlyphBox loaded;  // the glyph the last load measured
    auto load = [&loaded](FT_Face f, FT_UInt gid) { return LoadGlyphBox(f, gid, LoadFlags(f, 0x400200), loaded); };
    for (unsigned i = 0; i < g; ++i) {
        const unsigned c = std::min<unsigned>(info[i].cluster, n - 1);
        const char32_t cp = CodePointAt(*this, c);
        const char16_t unit = (*this)[c];
        int gid = static_cast<int>(info[i].codepoint);
        if (gid > 0 && (!load(face, static_cast<FT_UInt>(gid)) || (unit > 0x20 && IsEmptyGlyph(loaded.metrics)))) gid = 0;
        float advance = 0;
        tagGlyphData record;
        FT_Face measured = nullptr;  // the face whose slot holds the glyph
        int orientation = NxFreeType::chkTategaki(cp);
        if (gid > 0 && static_cast<FT_UInt>(gid) != FT_Get_Char_Index(face, cp)) {
            // The shaper chose a vertical form.
            orientation = 3;
            if (load(upright, static_cast<FT_UInt>(gid))) measured = upright;
            if (measured) advance = loaded.metrics.vertAdvance / 64.0f;
        } else if (gid > 0 || unit < 0x20) {
            if (const auto sub = mort.find(static_cast<uint32_t>(gid)); sub != mort.end()) {
                gid = static_cast<int>(sub->second);
                orientation = 3;
            }
            if (!IsUpright(orientation)) {
                if (load(face, static_cast<FT_UInt>(gid))) measured = face;
                if (measured) advance = loaded.metrics.horiAdvance / 64.0f;
            } else {
                if (load(upright, static_cast<FT_UInt>(gid))) measured = upright;
                if (measured) advance = loaded.metrics.vertAdvance / 64.0f;
            }
        } else {
            // A character the face lacks: from its fallback face, with that
            // face's own vertical substitutes.
            FT_Face fb = nullptr;
            if (g_FreeType.GetLinkFace_requester(&lf, cp, face, &fb, 720, 720, false,
                                                 static_cast<unsigned short>(script)) == 0 &&
                fb) {
                FT_UInt fgid = FT_Get_Char_Index(fb, cp);
                const std::map<uint32_t, uint32_t> fbMort = GetMortMap(fb);
                if (const auto sub = fbMort.find(fgid); sub != fbMort.end()) {
                    fgid = sub->second;
                    orientation = 3;
                }
                if (!IsUpright(orientation)) {
                    if (load(fb, fgid)) measured = fb;
                    if (measured) advance = loaded.metrics.horiAdvance / 64.0f;
                } else {
                    FT_Face turned = lf.lfWidth != 0 ? TurnedFace(lf, fb, script) : nullptr;
                    FT_Face from = turned ? turned : fb;
                    if (load(from, fgid)) measured = from;
                    if (measured) {
                        if (IsScalable(measured))
                            advance = loaded.metrics.vertAdvance / 64.0f;
                        else if (lf.lfWidth != 0)
                            advance = static_cast<float>(measured->units_per_EM * lf.lfWidth /
                                                         std::max<short>(1, NxFreeType::GetAvgCharWidth(measured)));
                        else
                            advance = static_cast<float>(std::llabs(lf.lfHeight));
                    }
                }
            } else {
                orientation = 3;
                if (load(upright, 0)) measured = upright;
                if (measured) advance = loaded.metrics.vertAdvance / 64.0f;
            }
            gid = 0;
        }
        if (measured) record = VerticalShift(measured, loaded.metrics, orientation);
        else advance = 0;
        record.orientation = orientation;
        m_vecGlyph.push_back(gid);
        m_vecAdvance.push_back(advance);
        m_vecGOffset.push_back(tagGOFFSET{});
        m_vecGlyphData.push_back(record);
        m_vecGlyphCluster.push_back(static_cast<int32_t>(c));
    }
    // Vertical glyphs follow the text one by one; a unit a cluster covers
    // (the low half of a pair) belongs to the glyph before it.
    int last = 0;
    for (unsigned k = 0, u = 0; u < static_cast<unsigned>(n); ++u) {
        while (k < g && static_cast<unsigned>(m_vecGlyphCluster[k]) <= u) last = static_cast<int>(k++);
        m_vecLogClust[u] = static_cast<uint16_t>(last);
    }
    m_ScriptItem.a.word &= 0x7FFF;
    SetGlyphTbl(nullptr, static_cast<int>(g), runFace);
}

tagLOGFONT CNxString::PrepareGlyphCache() {
    tagLOGFONT L = GetLogFont(0);
    // The kept metrics of a fixed-pitch font take the whole advance as the
    // glyph's box: a font that changes its pitch alone (the run set to
    // another font of the same face) measures them again, or its ink kept
    // the other pitch's boxes, and the run's overhangs hung on what the run
    // had been measured in before.
    const bool pitchChanged = (m_lfGlyphCache.lfPitchAndFamily & 3) != (L.lfPitchAndFamily & 3);
    if (IsFontChange(m_lfGlyphCache, L) || pitchChanged || IsEmojiRun()) {
        m_mapGlyphCache.clear();
        m_mapVertGlyphCache.clear();
        m_lfGlyphCache = L;
    }
    if (m_tmFallback.lfFaceName[0]) {
        std::copy(std::begin(m_tmFallback.lfFaceName), std::end(m_tmFallback.lfFaceName), L.lfFaceName);
        L.lfWeight = m_tmFallback.lfWeight;
        L.lfItalic = m_tmFallback.lfItalic;
        L.lfPitchAndFamily = m_tmFallback.lfPitchAndFamily;
    }
    return L;
}

void CNxString::SetGlyphTbl(NxCanvas*, int count, FT_FaceRec_* runFace, bool metricsKept) {
    if (!metricsKept) m_vecGlyphMetrics.clear();
    const bool emoji = IsEmojiRun();
    const bool vertical = GetLogFont(0).lfFaceName[0] == u'@';
    const tagLOGFONT L = PrepareGlyphCache();
    const bool explicitWidth = L.lfWidth != 0;
    const int script = m_ScriptItem.a.Script();
    FT_Face face = runFace ? runFace : RunFace(L, script, true);
    if (!face) return;
    const bool noGlyphIndex = (m_ScriptItem.a.word & 0x8000) != 0;
    const int64_t em = std::llabs(L.lfHeight);
    FT_Face turnedFace = nullptr;  // the run face's turned face, made on first need

    // One entry a glyph, written in place: a fit sets the table of every run
    // at each size it tries.
    const int glyphs = std::max(0, std::min(count, static_cast<int>(m_vecGlyph.size())));
    m_vecGlyphMetrics.resize(static_cast<size_t>(glyphs));
    for (int i = 0; i < glyphs; ++i) {
        int code = m_vecGlyph[i];
        const bool byChar = code == 0;
        if (byChar) {
            code = 0;
            for (size_t u = 0; u < m_vecLogClust.size() && u < size(); ++u)
                if (m_vecLogClust[u] == i) {
                    code = static_cast<int>(CodePointAt(*this, u));
                    break;
                }
        }
        const int orientation = i < static_cast<int>(m_vecGlyphData.size()) ? m_vecGlyphData[i].orientation : 0;
        const bool uprightTurned = vertical && explicitWidth && IsUpright(orientation);
        auto& cache = uprightTurned ? m_mapVertGlyphCache : m_mapGlyphCache;
        if (!byChar && metricsKept && !uprightTurned) continue;
        if (!byChar) {
            if (const _GLYPHMETRICS* hit = cache.find(code)) {
                m_vecGlyphMetrics[static_cast<size_t>(i)] = *hit;
                continue;
            }
        }
        FT_Face f = face;
        if (byChar) {
            FT_Face fb = nullptr;
            if (code != 0 && g_FreeType.GetLinkFace_requester(&L, static_cast<unsigned long>(code), face, &fb, 720,
                                                              720, false, static_cast<unsigned short>(script)) == 0 &&
                fb)
                f = fb;
        }
        if (uprightTurned) {
            FT_Face turned = (f == face) ? (turnedFace ? turnedFace : (turnedFace = TurnedFace(L, face, script)))
                                         : TurnedFace(L, f, script);
            if (turned) f = turned;
        }
        FT_UInt index = static_cast<FT_UInt>(code);
        if (noGlyphIndex && !byChar) index = FT_Get_Char_Index(f, static_cast<FT_ULong>(code));

        _GLYPHMETRICS gm{};
        bool ink = false;
        const bool upright = vertical && IsUpright(orientation);
        const float advance = i < static_cast<int>(m_vecAdvance.size()) ? m_vecAdvance[i] : 0.0f;
        if (emoji && advance == 0) {
            ink = true;
        } else if (emoji && byChar) {
            std::u16string text;
            if (code > 0xFFFF) {
                text.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
                text.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
            } else {
                text.push_back(static_cast<char16_t>(code));
            }
            tagLOGFONT e = EmojiFont(L);
            ink = NxFreeType::GetGlyphData(&e, gm, text, 0, 0, false);
            if (explicitWidth && f->size && f->size->metrics.y_scale != 0) {
                const double k = double(f->size->metrics.x_scale) / f->size->metrics.y_scale;
                gm.gmBlackBoxX = static_cast<uint32_t>(gm.gmBlackBoxX * k);
                gm.gmCellIncX = static_cast<int16_t>(gm.gmCellIncX * k);
            }
            if (L.lfEscapement == 1800) {
                gm.gmCellIncX = static_cast<int16_t>(-gm.gmCellIncX);
                gm.gmCellIncY = 0;
            } else if (L.lfEscapement != 0) {
                std::swap(gm.gmBlackBoxX, gm.gmBlackBoxY);
                std::swap(gm.gmptGlyphOrigin.x, gm.gmptGlyphOrigin.y);
                gm.gmCellIncX = 0;
            } else {
                gm.gmCellIncY = 0;
            }
        } else if (const FT_Int32 flags = LoadFlags(f, 0x400000);
                   !upright && IsScalable(f) && !(L.lfWeight > 500 && m_otm.tmWeight < L.lfWeight) &&
                   !(L.lfItalic && !m_otm.tmItalic)) {
            // Nothing is made on the outline: the box the size keeps for the
            // glyph is the one loading it again would give.
            const FT_UInt glyph = byChar ? (f->charmap ? FT_Get_Char_Index(f, static_cast<FT_ULong>(code))
                                                       : static_cast<FT_UInt>(code))
                                         : index;
            NxGlyphBox box;
            if (LoadGlyphBox(f, glyph, flags, box)) gm = ScalableMetrics(box, ink);
        } else {
            const bool loaded = byChar ? FT_Load_Char(f, static_cast<FT_ULong>(code), flags) == 0
                                       : FT_Load_Glyph(f, index, flags) == 0;
            if (loaded) {
                FT_GlyphSlot slot = f->glyph;
                // Styles the face lacks are made on the outline.
                if (L.lfWeight > 500 && m_otm.tmWeight < L.lfWeight)
                    NxFreeType::FT_GlyphSlot_Embolden2(slot, static_cast<long>(L.lfWeight), m_otm.tmWeight);
                if (L.lfItalic && !m_otm.tmItalic && IsScalable(f)) {
                    const double slant =
                        uprightTurned && explicitWidth ? double(m_otm.tmAveCharWidth) / std::max<int64_t>(1, L.lfWidth)
                                                       : 0.0;
                    NxFreeType::FT_GlyphSlot_Oblique2(slot, upright ? 2700 : 0, slant, CSize(720, 720));
                }
                ink = slot->outline.n_contours > 0 || slot->outline.n_points > 0;
                const FT_Glyph_Metrics& m = slot->metrics;
                if (upright) {
                    FT_BBox box;
                    FT_Outline_Get_CBox(&slot->outline, &box);
                    gm.gmBlackBoxX = static_cast<uint32_t>(std::max<long>(1, (box.yMax - box.yMin + 63) >> 6));
                    gm.gmBlackBoxY = static_cast<uint32_t>(std::max<long>(1, (box.xMax - box.xMin + 63) >> 6));
                    gm.gmptGlyphOrigin.x =
                        std::max<long>(m.vertBearingY >> 6, (TypoDescender(f) + m.vertAdvance - m.horiBearingY) >> 6);
                    gm.gmptGlyphOrigin.y =
                        ((int64_t(m_otm.tmAscent) - m_otm.tmHeight / 2) * 64 + m.width + m.vertBearingX + 63) >> 6;
                    gm.gmCellIncX = static_cast<int16_t>((m.vertAdvance + 63) >> 6);
                } else if (IsScalable(f)) {
                    gm = ScalableMetrics(slot, ink);
                } else if (f->size && f->size->metrics.height > 0) {
                    const long sizeHeight = f->size->metrics.height >> 6;
                    double s = double(em) * 64 / std::max<long>(1, sizeHeight);
                    if (explicitWidth) {
                        const double e = double(Round26(FT_MulFix(NxFreeType::GetAvgCharWidth(f),
                                                                  f->size->metrics.x_scale))) *
                                         em / std::max<long>(1, sizeHeight);
                        if (e >= 1) s = s * L.lfWidth / e;
                    }
                    gm.gmBlackBoxX = static_cast<uint32_t>(std::max<long>(1, (long(m.width / 64.0 * s) + 63) >> 6));
                    gm.gmBlackBoxY = static_cast<uint32_t>(em > 0 ? em : 1);
                    gm.gmptGlyphOrigin = tagPOINT{0, 0};
                    gm.gmCellIncX = static_cast<int16_t>((long(m.horiAdvance / 64.0 * s) + 63) >> 6);
                    ink = true;
                }
            }
        }
        FinishMetrics(gm, ink, (m_FontInfo.elfLogFont.lfPitchAndFamily & 3) == 1 && !L.lfItalic);
        if (!byChar) cache[code] = gm;
        m_vecGlyphMetrics[static_cast<size_t>(i)] = gm;
    }
}

namespace {

// The replacement face for a font and script: asking walks the font
// families, so each answer is kept until the font back end clears its
// cache (the installed fonts changed). A question is looked up with the
// face name where the font holds it; only a key kept owns its name.
struct TextShapingReplaceAsked {
    std::u16string_view face;
    int64_t weight;
    int charSet, italic, pitch, script;
};

struct TextShapingReplaceKey {
    std::u16string face;
    int64_t weight;
    int charSet, italic, pitch, script;
    TextShapingReplaceAsked Asked() const { return {face, weight, charSet, italic, pitch, script}; }
};

// Asked for every run shaped anew, at every size: hashed rather than
// ordered, where each step of the search compared the names a unit at a
// time. The fields and the name are hashed as one block.
struct TextShapingReplaceHash {
    using is_transparent = void;
    size_t operator()(const TextShapingReplaceAsked& k) const {
        const uint64_t fields[] = {uint64_t(k.weight),
                                   uint64_t(uint32_t(k.charSet)) << 32 | uint32_t(k.italic),
                                   uint64_t(uint32_t(k.pitch)) << 32 | uint32_t(k.script)};
        char bytes[sizeof fields + 32 * sizeof(char16_t)];
        const size_t name = std::min<size_t>(k.face.size(), 32) * sizeof(char16_t);
        std::memcpy(bytes, fields, sizeof fields);
        std::memcpy(bytes + sizeof fields, k.face.data(), name);
        return CRunShapeCache::KeyHash(std::string_view(bytes, sizeof fields + name));
    }
    size_t operator()(const TextShapingReplaceKey& k) const { return (*this)(k.Asked()); }
};

struct TextShapingReplaceSame {
    using is_transparent = void;
    bool operator()(const TextShapingReplaceAsked& a, const TextShapingReplaceAsked& b) const {
        return a.weight == b.weight && a.charSet == b.charSet && a.italic == b.italic && a.pitch == b.pitch &&
               a.script == b.script && CRunShapeCache::SameUnits(a.face, b.face);
    }
    bool operator()(const TextShapingReplaceKey& a, const TextShapingReplaceKey& b) const {
        return (*this)(a.Asked(), b.Asked());
    }
    bool operator()(const TextShapingReplaceAsked& a, const TextShapingReplaceKey& b) const {
        return (*this)(a, b.Asked());
    }
    bool operator()(const TextShapingReplaceKey& a, const TextShapingReplaceAsked& b) const {
        return (*this)(a.Asked(), b);
    }
};

NxKeptBytes g_replacementBytes{size_t(64) << 10};

// The answer stays in the table until the next question, which may clear it.
// face: lf's face name, measured.
const std::u16string& TextShapingReplacement(const tagLOGFONT& lf, std::u16string_view face,
                                             unsigned short script) {
    static std::unordered_map<TextShapingReplaceKey, std::u16string, TextShapingReplaceHash,
                              TextShapingReplaceSame>
        known;
    static unsigned generation = 0;
    if (generation != g_FreeType.CacheGeneration()) {
        known.clear();
        g_replacementBytes.Reset();
        generation = g_FreeType.CacheGeneration();
    }
    // Asked for every run measured anew, and mostly answered from the
    // table: the question is made of the font's fields in place.
    const TextShapingReplaceAsked question{
        face, static_cast<int64_t>(lf.lfWeight), lf.lfCharSet, lf.lfItalic, lf.lfPitchAndFamily, script};
    if (const auto it = known.find(question); it != known.end()) return it->second;
    TextShapingReplaceKey key{std::u16string(question.face),
                              question.weight,
                              question.charSet,
                              question.italic,
                              question.pitch,
                              question.script};
    tagLOGFONT asked = lf;
    std::u16string name;
    if (!NxFreeType::GetReplaceFont(&asked, name, script, true)) {
        tagLOGFONT plain = lf;
        plain.lfWeight = 400;
        plain.lfPitchAndFamily = 0;
        NxFreeType::GetReplaceFont(&plain, name, script, true);
    }
    if (g_replacementBytes.Add(kKeptNodeBytes + sizeof key + sizeof name +
                               (key.face.size() + name.size()) * sizeof(char16_t)))
        known.clear();
    return known.emplace(std::move(key), name).first->second;
}

}  // namespace

tagLOGFONT CNxString::ChosenLogFont(tagLOGFONT lf) {
    // The face name is measured once for the question, the replacement
    // asked and the request kept with the answer; lf keeps its name until
    // the replacement is written into it.
    const std::u16string_view face(lf.lfFaceName, FaceNameLength(lf.lfFaceName));
    if (!IsFontEnable(lf, face.size())) {
        const auto script = static_cast<unsigned short>(m_ScriptItem.a.Script());
        TextShapingEnableAnswer* answer = g_lastEnableAnswer;
        if (!answer || !answer->replaced || !answer->replaced->Answers(lf, face, script)) {
            const std::u16string& name = TextShapingReplacement(lf, face, script);
            if (!answer) {
                if (!name.empty()) SetFaceName(lf, name);
                return lf;
            }
            answer->replaced = TextShapingReplaced{std::u16string(face),
                                                   static_cast<int64_t>(lf.lfWeight),
                                                   lf.lfCharSet,
                                                   lf.lfItalic,
                                                   lf.lfPitchAndFamily,
                                                   script,
                                                   name};
        }
        if (!answer->replaced->name.empty()) SetFaceName(lf, answer->replaced->name);
    }
    return lf;
}

NxFont* CNxString::ChangeCurrentFont(NxCanvas* canvas, NxFont& font, tagLOGFONT lf) {
    lf = ChosenLogFont(lf);
    font.CreateFontIndirect(&lf);
    return canvas ? canvas->SelectObject(&font) : nullptr;
}

namespace {

// The run's font on the canvas while the run is measured; the font that
// was selected before comes back at the end.
struct TextShapingCanvasFont {
    NxCanvas* canvas = nullptr;
    // Made only for a canvas: a run measured without one needs no font
    // object, whose making and registering would cost more than the rest of
    // choosing the face.
    std::optional<NxFont> font;
    NxFont* previous = nullptr;
    bool selected = false;
    ~TextShapingCanvasFont() {
        if (canvas && selected) canvas->SelectObject(previous);
    }
};

}  // namespace

namespace {

// The head of a run's shaping key is the run's logical font, then these:
// its script, level, multi-byte kind, writing direction, kumi and preview,
// and room to make them a whole word, which the key leaves out. The font is
// made in the run's shaping record, which keeps it for a run found again,
// and is hashed and compared there.
struct TextShapingKeyScript {
    uint16_t flags[6];
    uint32_t room = 0;
};
constexpr size_t kShapingKeyScriptBytes = offsetof(TextShapingKeyScript, room);
static_assert(std::has_unique_object_representations_v<tagLOGFONT> && sizeof(tagLOGFONT) % 16 == 0 &&
              sizeof(TextShapingKeyScript) == 16);

// The two lanes the shaping keys are hashed in, two words a step, each
// step a bijection of its lane; the lanes are mixed at the end, so that
// every bit reaches the low bits the buckets are chosen by.
struct KeyLanes {
    static constexpr uint64_t kOdd1 = 0x9E3779B97F4A7C15ull, kOdd2 = 0xC2B2AE3D27D4EB4Full;
    uint64_t a, b = kOdd2;
    explicit KeyLanes(size_t length) : a(kOdd1 ^ length) {}
    void Mix(uint64_t w0, uint64_t w1) {
        a = (a ^ w0) * kOdd1;
        b = (b ^ w1) * kOdd2;
    }
    // The sixteen bytes at p.
    void Take(const char* p) {
        uint64_t w0, w1;
        std::memcpy(&w0, p, 8);
        std::memcpy(&w1, p + 8, 8);
        Mix(w0, w1);
    }
    size_t Finish() const {
        uint64_t x = a ^ ((b << 31) | (b >> 33));
        x ^= x >> 33;
        x *= 0xFF51AFD7ED558CCDull;
        x ^= x >> 33;
        return static_cast<size_t>(x);
    }
};

// The hash of a run's key from its head and units where they are, as
// KeyHash mixes words in two lanes: the head is of one size, so it is
// taken in whole words without a loop, and the last units of a run are
// read as whole words that may overlap the ones before (the length, mixed
// in first, tells such reads apart).
size_t TextShapingKeyHash(const tagLOGFONT& font, const TextShapingKeyScript& script,
                          std::string_view units) {
    KeyLanes lanes(units.size());
    const auto* f = reinterpret_cast<const char*>(&font);
#pragma GCC unroll 8
    for (size_t i = 0; i < sizeof font; i += 16) lanes.Take(f + i);
    lanes.Take(reinterpret_cast<const char*>(&script));
    const char* p = units.data();
    size_t n = units.size();
    for (; n >= 16; p += 16, n -= 16) lanes.Take(p);
    uint64_t w0 = 0, w1 = 0;
    if (n >= 8) {
        std::memcpy(&w0, p, 8);
        std::memcpy(&w1, p + n - 8, 8);
    } else if (n >= 4) {
        uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + n - 4, 4);
        w0 = uint64_t(hi) << 32 | lo;
    } else if (n >= 2) {
        uint16_t unit;
        std::memcpy(&unit, p, 2);
        w0 = unit;
    }
    lanes.Mix(w0, w1);
    return lanes.Finish();
}

// The font and script parts of a run's shaping key, as its measuring looks
// it up; the units are the run's own.
[[gnu::always_inline]] inline void MakeShapingKey(const CNxString& run, int multiByte, tagLOGFONT& font,
                                                  TextShapingKeyScript& script) {
    PutRunLogFont(run, font);
    script = {{static_cast<uint16_t>(run.m_ScriptItem.a.word & 0x7FFF), run.m_ScriptItem.a.level,
               static_cast<uint16_t>(multiByte), static_cast<uint16_t>(run.m_bVertical != 0),
               static_cast<uint16_t>(run.m_bKumiRun != 0), static_cast<uint16_t>(run.m_bIsPreview)}};
}

std::string_view UnitBytes(const CNxString& run) {
    return {reinterpret_cast<const char*>(run.data()), run.size() * sizeof(uint16_t)};
}

}  // namespace

size_t CNxString::ShapingKeyHash() const {
    if (empty() || IsObjectRun() || !CRunShapeCache::Active()) return 0;
    tagLOGFONT font;
    TextShapingKeyScript script;
    MakeShapingKey(*this, m_FontInfo.IsMBFont(), font, script);
    return TextShapingKeyHash(font, script, UnitBytes(*this));
}

void CNxString::RecalcStringSize(NxCanvas* canvas, int refreshInner, size_t knownHash) {
    const int n = static_cast<int>(size());
    if (m_vecKintouSpace.size() == size_t(n))
        ZeroShortBytes(m_vecKintouSpace.data(), size_t(n) * sizeof(uint32_t));
    else
        m_vecKintouSpace.assign(n, 0);
    m_shaped.valid = false;
    // A run the object being laid out has shaped before, in the same font,
    // takes that shaping.
    CRunShapeCache* cache = canvas || n == 0 || IsObjectRun() ? nullptr : CRunShapeCache::Active();
    size_t keyHash = 0;
    // The parts of the run's key, where they are.
    TextShapingKeyScript keyScript;
    std::string_view fontBytes, scriptBytes, units;
    // The extent of the run's glyphs, kept with their shaping: what the
    // run asks of its line is found apart from what the line held before.
    auto measureExtent = [this](ShapeOutputs::Extent& e, bool scalable, bool fixedUpright) {
        const int32_t lineAscent = m_nLineAscent, lineDescent = m_nLineDescent;
        m_nLineAscent = m_nLineDescent = std::numeric_limits<int32_t>::min();
        FinishStringSize(scalable, fixedUpright);
        e = ShapeOutputs::Extent{.known = true,
                                 .charSpace = m_nCharSpace,
                                 .width = m_nWidth,
                                 .overhangL = m_nOverhangL,
                                 .overhangR = m_nOverhangR,
                                 .height = m_nHeight,
                                 .ascent = m_nAscent,
                                 .effect = m_FontInfo.m_nEffect,
                                 .underline = m_FontInfo.m_nUnderline,
                                 .rotate = m_nRotate,
                                 .effectSize = m_nEffectSize,
                                 .lineAscent = m_nLineAscent,
                                 .lineDescent = m_nLineDescent};
        m_nLineAscent = std::max(lineAscent, e.lineAscent);
        m_nLineDescent = std::max(lineDescent, e.lineDescent);
    };
    if (cache) {
        // The key is everything of the run's font and script that shaping
        // reads, then its units. Most runs of a fit are found: they are
        // looked up by the parts, put together only for a run shaped
        // anew.
        const int multiByte = m_FontInfo.IsMBFont();
        // Straight into the shaping record, which is read only while valid
        // and was just made invalid: a run found again keeps it there.
        MakeShapingKey(*this, multiByte, m_shaped.font, keyScript);
        fontBytes = {reinterpret_cast<const char*>(&m_shaped.font), sizeof(tagLOGFONT)};
        scriptBytes = {reinterpret_cast<const char*>(&keyScript), kShapingKeyScriptBytes};
        units = UnitBytes(*this);
        keyHash = knownHash != 0 ? knownHash : TextShapingKeyHash(m_shaped.font, keyScript, units);
        if (const ShapeOutputs* kept = cache->FindInPlace(fontBytes, scriptBytes, units, keyHash)) {
            TakeShapeTables(*kept);
            m_otm = kept->otm;
            m_tmFallback = kept->fallback;
            m_bShapedPlain = kept->plain;
            m_ScriptItem.a.word &= 0x7FFF;
            // The run's font, the one its key was made of, is recorded.
            RecordShaping(kept->replaced, kept->scalable, kept->fixedUpright, multiByte != 0);
            // The extent follows from the kept glyphs, the spacing, the
            // effect, the underline and the turn alone (the equal spacing
            // was just emptied).
            ShapeOutputs::Extent& e = kept->extent;
            if (e.known && e.charSpace == m_nCharSpace && e.effect == m_FontInfo.m_nEffect &&
                e.underline == m_FontInfo.m_nUnderline && e.rotate == m_nRotate) {
                m_nWidth = e.width, m_nOverhangL = e.overhangL, m_nOverhangR = e.overhangR;
                m_nHeight = e.height, m_nAscent = e.ascent;
                m_nEffectSize = e.effectSize;
                m_nLineAscent = std::max(m_nLineAscent, e.lineAscent);
                m_nLineDescent = std::max(m_nLineDescent, e.lineDescent);
            } else {
                measureExtent(e, kept->scalable, kept->fixedUpright);
            }
            return;
        }
    }
    // Put together for a run shaped anew only.
    std::string key;
    if (cache) {
        key.reserve(fontBytes.size() + scriptBytes.size() + units.size());
        key.append(fontBytes).append(scriptBytes).append(units);
    }
    tagLOGFONT lf = GetLogFont(0);
    m_tmFallback = tagLOGFONT{};
    const int script = m_ScriptItem.a.Script();
    // The font is chosen again unless the canvas already holds the run's
    // own; without a canvas nothing is held.
    TextShapingCanvasFont chosen;
    chosen.canvas = canvas;
    bool differs = true;
    if (canvas)
        if (NxFont* current = canvas->GetCurrentFont()) {
            tagLOGFONT held{};
            if (current->GetLogFont(&held)) differs = IsFontChange(held, lf) != 0;
        }
    bool replaced = false;
    if (differs) {
        tagLOGFONT picked{};
        bool known = true;
        if (canvas) {
            chosen.font.emplace();
            chosen.previous = ChangeCurrentFont(canvas, *chosen.font, lf);
            chosen.selected = true;
            known = chosen.font->GetLogFont(&picked);
        } else {
            picked = ChosenLogFont(lf);
        }
        if (known && !std::equal(std::begin(picked.lfFaceName), std::end(picked.lfFaceName),
                                 std::begin(lf.lfFaceName))) {
            std::copy(std::begin(picked.lfFaceName), std::end(picked.lfFaceName), lf.lfFaceName);
            lf.lfWeight = picked.lfWeight;
            lf.lfItalic = picked.lfItalic;
            lf.lfPitchAndFamily = picked.lfPitchAndFamily;
            replaced = true;
        }
    }
    // Left-to-right multi-byte runs are shaped by character code.
    const bool byCode = !m_ScriptItem.a.IsRTL() && m_FontInfo.IsMBFont() && !IsEmojiRun() && !FaceNameIs(lf, kBitmapFace);
    if (byCode) m_ScriptItem.a.word |= 0x8000;
    FT_Face face = RunFace(lf, script, true);
    auto sizeEmpty = [&]() {
        ClearGlyphTable();
        m_vecGlyphMetrics.clear();
        m_nOverhangL = m_nOverhangR = m_nWidth = 0;
        m_nHeight = m_otm.tmHeight;
        m_nAscent = m_otm.tmAscent;
        m_nLineAscent = m_otm.tmAscent;
        m_nLineDescent = m_otm.tmHeight - m_otm.tmAscent;
        m_ScriptItem.a.word &= 0x7FFF;
    };
    if (!face || !face->size) {
        if (m_otm.tmHeight == 0) {
            // Never measured: a face-less run still takes its size's room.
            const int em = static_cast<int>(std::llabs(lf.lfHeight));
            m_otm.tmHeight = em;
            m_otm.tmAscent = em * 4 / 5;
            m_otm.tmDescent = em - m_otm.tmAscent;
        }
        sizeEmpty();
        return;
    }
    // The face really used, after any replacement.
    m_tmFallback.lfWeight = lf.lfWeight;
    m_tmFallback.lfItalic = lf.lfItalic;
    m_tmFallback.lfPitchAndFamily = lf.lfPitchAndFamily;
    SetFaceName(m_tmFallback, face->family_name);
    if (lf.lfFaceName[0] == u'@') SetFaceName(m_tmFallback, (std::string("@") + (face->family_name ? face->family_name : "")).c_str());

    if (m_pInnerObj && IsObjectRun()) {
        // An inner text takes the run's font and lays itself out first.
        if (auto* text = dynamic_cast<CTextObj*>(m_pInnerObj); text && refreshInner) {
            text->SetFontInfo(m_FontInfo);
            text->ResizeBlock(true, true, 0);
        }
        RecalcChildObjSize();
        AdjustSizeByEffect();
        m_ScriptItem.a.word &= 0x7FFF;
        return;
    }

    // Text metrics from the face.
    const FT_Size_Metrics& sm = face->size->metrics;
    // They depend on the face and its size alone, so the size keeps them.
    NxSizeTextMetrics own;
    NxSizeTextMetrics* kept = SizeTextMetrics(face);
    NxSizeTextMetrics& fm = kept ? *kept : own;
    if (!fm.known) {
        fm.aveCharWidth = Round26(FT_MulFix(NxFreeType::GetAvgCharWidth(face), sm.x_scale));
        fm.maxCharWidth = Round26(FT_MulFix(face->bbox.xMax - face->bbox.xMin, sm.x_scale));
        NxFreeType::GetFontExtent(face, &fm.ascent, &fm.descent, &fm.extLeading, &fm.intLeading);
        const auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        fm.os2 = os2 != nullptr;
        fm.weight = os2 ? os2->usWeightClass : 400;
        fm.italic = (NxFreeType::GetFsSection(face) & 1) != 0;
        fm.strikeSize = os2 ? Round26(FT_MulFix(std::abs(os2->yStrikeoutSize), sm.y_scale)) : 0;
        fm.strikePosition = os2 ? Round26(FT_MulFix(os2->yStrikeoutPosition, sm.y_scale)) : 0;
        fm.known = true;
    }
    TMW tm;
    tm.tmAveCharWidth = static_cast<int32_t>(fm.aveCharWidth);
    tm.tmMaxCharWidth = static_cast<int32_t>(fm.maxCharWidth);
    tm.tmAscent = fm.ascent, tm.tmDescent = fm.descent, tm.tmExternalLeading = fm.extLeading,
    tm.tmInternalLeading = fm.intLeading;
    tm.tmHeight = fm.ascent + fm.descent;
    tm.tmCharSet = lf.lfCharSet;
    tm.tmPitchAndFamily = lf.lfPitchAndFamily;
    tm.tmWeight = fm.weight;
    tm.tmItalic = fm.italic ? 1 : 0;
    const long strike = fm.strikeSize;
    if (strike == 0 || tm.tmHeight < 2 * strike) {
        tm.m_nLineWidth = tm.tmHeight / 16;
        tm.m_nStrikeoutPos = static_cast<int32_t>(FT_MulDiv(tm.tmHeight, 10, 37));
    } else {
        tm.m_nLineWidth = static_cast<int32_t>(strike);
        const long position = fm.strikePosition;
        tm.m_nStrikeoutPos = static_cast<int32_t>(position != 0 ? position : FT_MulDiv(tm.tmHeight, 10, 37));
    }
    if (m_bIsPreview) {
        tm.tmHeight -= tm.tmInternalLeading;
        tm.tmAscent -= tm.tmInternalLeading;
        tm.tmInternalLeading = 0;
    }
    m_otm = tm;
    if (n == 0) {
        sizeEmpty();
        return;
    }
    // A horizontal run takes the font it was measured in, replaced or not,
    // rather than making the run's own again.
    if (lf.lfFaceName[0] == u'@')
        ShapeVertical(face, replaced ? &lf : nullptr);
    else
        ShapeHorizontal(face, &lf);
    m_ScriptItem.a.word &= 0x7FFF;
    const bool fixedUpright = (lf.lfPitchAndFamily & 3) == 1 && !lf.lfItalic;
    // A canvas that already held the run's font chose no face for it; only
    // a measurement that chose its face can stand for its pieces.
    if (!differs) m_bShapedPlain = false;
    RecordShaping(replaced, IsScalable(face), fixedUpright);
    if (cache) {
        ShapeOutputs outputs;
        KeepShapeTables(outputs);
        outputs.otm = m_otm;
        outputs.fallback = m_tmFallback;
        outputs.plain = m_bShapedPlain;
        outputs.replaced = replaced;
        outputs.scalable = IsScalable(face);
        outputs.fixedUpright = fixedUpright;
        // Measured as a run found again would be, so that the first run
        // found again takes the extent too.
        measureExtent(outputs.extent, outputs.scalable, fixedUpright);
        cache->Store(std::move(key), keyHash, std::move(outputs));
        return;
    }
    FinishStringSize(IsScalable(face), fixedUpright);
}

void CNxString::RecordShaping(bool replaced, bool scalable, bool fixedUpright) {
    if (!(m_bShapedPlain && m_vecGlyphSafe.size() == m_vecGlyph.size())) {
        m_shaped.valid = false;
        return;
    }
    m_shaped.font = GetLogFont(0);
    RecordShaping(replaced, scalable, fixedUpright, m_FontInfo.IsMBFont() != 0);
}

[[gnu::always_inline]] inline void CNxString::RecordShaping(bool replaced, bool scalable, bool fixedUpright,
                                                            bool multiByte) {
    m_shaped.valid = m_bShapedPlain && m_vecGlyphSafe.size() == m_vecGlyph.size();
    if (!m_shaped.valid) return;
    // Recorded for every run at every size: mostly over as many units, and
    // mostly a few, copied without a call.
    if (m_shaped.units.size() == size() && size() <= 4)
        CopyFewUnits(m_shaped.units.data(), data(), size());
    else if (m_shaped.units.size() == size())
        CopyShortBytes(m_shaped.units.data(), data(), size() * sizeof(uint16_t));
    else
        m_shaped.units.assign(begin(), end());
    m_shaped.word = m_ScriptItem.a.word;
    m_shaped.level = m_ScriptItem.a.level;
    m_shaped.multiByte = multiByte;
    m_shaped.preview = m_bIsPreview;
    m_shaped.replaced = replaced;
    m_shaped.scalable = scalable;
    m_shaped.fixedUpright = fixedUpright;
}

namespace {

// A table's room in the block of kept tables, in whole words so that every
// table starts aligned for any of their element types.
constexpr size_t kTableAlign = 8;

template <typename T>
size_t TableBytes(size_t count) {
    static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= kTableAlign);
    return (count * sizeof(T) + kTableAlign - 1) / kTableAlign * kTableAlign;
}

template <typename T>
void PutTable(std::byte*& at, const T* table, uint32_t count) {
    CopyShortBytes(at, table, count * sizeof(T));
    at += TableBytes<T>(count);
}

// Taken for every table of every run found again: inlined into the taking
// of a run's tables, the call outcost the copy.
template <typename T>
[[gnu::always_inline]] inline void TakeTable(const std::byte*& at, std::vector<T>& table, uint32_t count) {
    const T* first = reinterpret_cast<const T*>(at);
    at += TableBytes<T>(count);
    // A run found at the next size of a fit mostly has as many glyphs as at
    // the size before: its tables are written over where they are.
    if (count == table.size()) {
        CopyShortBytes(table.data(), first, count * sizeof(T));
        return;
    }
    table.assign(first, first + count);
}

// A table of G elements: with its length known, it is copied in a few
// moves, also where the run's table is of another length (a run cut from
// a longer one keeps the longer one's tables until it is measured).
template <size_t G, typename T>
[[gnu::always_inline]] inline void TakeTableOf(const std::byte*& at, std::vector<T>& table) {
    const T* first = reinterpret_cast<const T*>(at);
    at += TableBytes<T>(G);
    const size_t held = table.size();
    if (held < G) {
        // Mostly a run made again from a recycled one, whose tables were
        // emptied but kept their storage: they grow in place, without the
        // call of the library's assignment.
        if (table.capacity() < G) table.reserve(G);
        for (size_t i = 0; i < held; ++i) table[i] = first[i];
        for (size_t i = held; i < G; ++i) table.push_back(first[i]);
        return;
    }
    if (held != G) table.resize(G);
    std::memcpy(table.data(), first, G * sizeof(T));
}

// The same over a table already of G elements, element by element.
template <size_t G, typename T>
[[gnu::always_inline]] inline void PutElementsOf(const std::byte*& at, T* table) {
    const T* first = reinterpret_cast<const T*>(at);
    for (size_t i = 0; i < G; ++i) table[i] = first[i];
    at += TableBytes<T>(G);
}

// The bytes of a kept shaping's tables.
size_t KeptTableBytes(const CNxString::ShapeOutputs& k) {
    return TableBytes<float>(k.advances) + TableBytes<tagGOFFSET>(k.offsets) + TableBytes<uint16_t>(k.logClusts) +
           TableBytes<int32_t>(k.glyphs) + TableBytes<tagGlyphData>(k.glyphData) +
           TableBytes<_GLYPHMETRICS>(k.glyphMetrics) + TableBytes<int32_t>(k.glyphClusters) +
           TableBytes<uint8_t>(k.glyphSafe);
}

}  // namespace

void CNxString::KeepShapeTables(ShapeOutputs& out) const {
    // The lengths are read once, before the allocation, which the tables'
    // own lengths would otherwise be read again after.
    out.advances = static_cast<uint32_t>(m_vecAdvance.size());
    out.offsets = static_cast<uint32_t>(m_vecGOffset.size());
    out.logClusts = static_cast<uint32_t>(m_vecLogClust.size());
    out.glyphs = static_cast<uint32_t>(m_vecGlyph.size());
    out.glyphData = static_cast<uint32_t>(m_vecGlyphData.size());
    out.glyphMetrics = static_cast<uint32_t>(m_vecGlyphMetrics.size());
    out.glyphClusters = static_cast<uint32_t>(m_vecGlyphCluster.size());
    out.glyphSafe = static_cast<uint32_t>(m_vecGlyphSafe.size());
    out.tables = std::make_unique_for_overwrite<std::byte[]>(KeptTableBytes(out));
    std::byte* at = out.tables.get();
    PutTable(at, m_vecAdvance.data(), out.advances);
    PutTable(at, m_vecGOffset.data(), out.offsets);
    PutTable(at, m_vecLogClust.data(), out.logClusts);
    PutTable(at, m_vecGlyph.data(), out.glyphs);
    PutTable(at, m_vecGlyphData.data(), out.glyphData);
    PutTable(at, m_vecGlyphMetrics.data(), out.glyphMetrics);
    PutTable(at, m_vecGlyphCluster.data(), out.glyphClusters);
    PutTable(at, m_vecGlyphSafe.data(), out.glyphSafe);
}

[[gnu::always_inline]] inline void CNxString::TakeShapeTables(const ShapeOutputs& kept) {
    // Most runs a fit finds again are a character or a few, a glyph each,
    // and held as many glyphs at the size before: their tables are written
    // over where they are, with their lengths known, element by element as
    // their own types, so that where the other tables are is known across
    // the writes (the bytes of the safe marks, which could be any object's,
    // go last). Tables of as few glyphs but of other lengths are taken apart.
    const uint32_t g = kept.glyphs;
    static_assert(offsetof(ShapeOutputs, glyphSafe) - offsetof(ShapeOutputs, advances) ==
                  7 * sizeof(uint32_t));
    uint64_t counts[4];
    std::memcpy(counts, &kept.advances, sizeof counts);
    const uint64_t pair = g * 0x100000001ull;
    if (g - 1 < 4 &&
        ((counts[0] ^ pair) | (counts[1] ^ pair) | (counts[2] ^ pair) | (counts[3] ^ pair)) == 0) {
        auto put = [&]<size_t G>(std::integral_constant<size_t, G>) {
            if (!(m_vecAdvance.size() == G && m_vecGOffset.size() == G && m_vecLogClust.size() == G &&
                  m_vecGlyph.size() == G && m_vecGlyphData.size() == G && m_vecGlyphMetrics.size() == G &&
                  m_vecGlyphCluster.size() == G && m_vecGlyphSafe.size() == G))
                return TakeShapeTablesOf<G>(kept);
            const std::byte* from = kept.tables.get();
            PutElementsOf<G>(from, m_vecAdvance.data());
            PutElementsOf<G>(from, m_vecGOffset.data());
            PutElementsOf<G>(from, m_vecLogClust.data());
            PutElementsOf<G>(from, m_vecGlyph.data());
            PutElementsOf<G>(from, m_vecGlyphData.data());
            PutElementsOf<G>(from, m_vecGlyphMetrics.data());
            PutElementsOf<G>(from, m_vecGlyphCluster.data());
            PutElementsOf<G>(from, m_vecGlyphSafe.data());
        };
        switch (g) {
            case 1:
                return put(std::integral_constant<size_t, 1>{});
            case 2:
                return put(std::integral_constant<size_t, 2>{});
            case 3:
                return put(std::integral_constant<size_t, 3>{});
            default:
                return put(std::integral_constant<size_t, 4>{});
        }
    }
    TakeShapeTablesAnew(kept);
}

// Tables of a few glyphs are copied with their lengths known, not tested
// for them, also into tables of other lengths: apart from the tests of
// other runs' tables, which they would share, and with the growth of
// emptied tables made part of them. The tables go in the order they are
// kept.
template <size_t G>
[[gnu::noinline, gnu::flatten]] void CNxString::TakeShapeTablesOf(const ShapeOutputs& kept) {
    const std::byte* from = kept.tables.get();
    TakeTableOf<G>(from, m_vecAdvance);
    TakeTableOf<G>(from, m_vecGOffset);
    TakeTableOf<G>(from, m_vecLogClust);
    TakeTableOf<G>(from, m_vecGlyph);
    TakeTableOf<G>(from, m_vecGlyphData);
    TakeTableOf<G>(from, m_vecGlyphMetrics);
    TakeTableOf<G>(from, m_vecGlyphCluster);
    TakeTableOf<G>(from, m_vecGlyphSafe);
}

void CNxString::TakeShapeTablesAnew(const ShapeOutputs& kept) {
    const std::byte* at = kept.tables.get();
    TakeTable(at, m_vecAdvance, kept.advances);
    TakeTable(at, m_vecGOffset, kept.offsets);
    TakeTable(at, m_vecLogClust, kept.logClusts);
    TakeTable(at, m_vecGlyph, kept.glyphs);
    TakeTable(at, m_vecGlyphData, kept.glyphData);
    TakeTable(at, m_vecGlyphMetrics, kept.glyphMetrics);
    TakeTable(at, m_vecGlyphCluster, kept.glyphClusters);
    TakeTable(at, m_vecGlyphSafe, kept.glyphSafe);
}

namespace {

// The n bytes at p, at most 8, as the low bytes of a word, the rest zero:
// read as words that may overlap rather than copied a byte at a time, and
// never beyond p + n.
inline uint64_t LowBytes(const char* p, size_t n) {
    if (n >= 4) {
        uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + n - 4, 4);
        return uint64_t(hi) << (8 * (n - 4)) | lo;
    }
    if (n == 0) return 0;
    const auto byte = [p](size_t i) { return uint64_t(static_cast<unsigned char>(p[i])); };
    return byte(0) | byte(n / 2) << (8 * (n / 2)) | byte(n - 1) << (8 * (n - 1));
}

}  // namespace

size_t CRunShapeCache::KeyHash(std::string_view key) {
    // Keys of one length that differ in one word never share a hash. Half
    // the work of the library's byte hash.
    KeyLanes lanes(key.size());
    const char* p = key.data();
    size_t n = key.size();
    for (; n >= 16; p += 16, n -= 16) lanes.Take(p);
    lanes.Mix(LowBytes(p, std::min<size_t>(n, 8)), n > 8 ? LowBytes(p + 8, n - 8) : 0);
    return lanes.Finish();
}

namespace {

size_t EntryBytes(const std::string& key, const CNxString::ShapeOutputs& outputs) {
    return kKeptNodeBytes + sizeof(std::string) + sizeof(size_t) + sizeof outputs + key.capacity() +
           KeptTableBytes(outputs);
}

size_t GlyphsBytes(const std::string& key, const CRunShapeCache::Glyphs& g) {
    return kKeptNodeBytes + sizeof key + sizeof g + key.capacity() +
           (g.id.capacity() + g.cluster.capacity() + g.flags.capacity()) * sizeof(uint32_t) +
           g.kerning.capacity() * sizeof(g.kerning[0]) + g.family.capacity() +
           g.style.capacity();
}

constexpr size_t kMetBytes = kKeptNodeBytes + sizeof(size_t);

}  // namespace

// Every object's cache, in the order they last kept a shaping, and the
// bytes they keep together. The engine lays text out from one thread at a
// time, but the objects' caches live wherever their objects do.
struct CRunShapeCache::Registry {
    std::mutex lock;
    CRunShapeCache* oldest = nullptr;
    CRunShapeCache* newest = nullptr;
    size_t bytes = 0;

    static Registry& Get() {
        static Registry* registry = new Registry;  // outlives every object
        return *registry;
    }
    void Unlink(CRunShapeCache* c) {
        (c->m_pOlder ? c->m_pOlder->m_pNewer : oldest) = c->m_pNewer;
        (c->m_pNewer ? c->m_pNewer->m_pOlder : newest) = c->m_pOlder;
        c->m_pOlder = c->m_pNewer = nullptr;
    }
    void LinkNewest(CRunShapeCache* c) {
        c->m_pOlder = newest;
        c->m_pNewer = nullptr;
        (newest ? newest->m_pNewer : oldest) = c;
        newest = c;
    }
};

CRunShapeCache::CRunShapeCache() {
    Registry& r = Registry::Get();
    const std::lock_guard<std::mutex> hold(r.lock);
    r.LinkNewest(this);
}

CRunShapeCache::~CRunShapeCache() {
    Registry& r = Registry::Get();
    const std::lock_guard<std::mutex> hold(r.lock);
    r.bytes -= Bytes();
    r.Unlink(this);
}

size_t CRunShapeCache::TotalBytes() {
    Registry& r = Registry::Get();
    const std::lock_guard<std::mutex> hold(r.lock);
    return r.bytes;
}

void CRunShapeCache::Account(size_t before) {
    Registry& r = Registry::Get();
    const std::lock_guard<std::mutex> hold(r.lock);
    r.bytes = r.bytes - before + Bytes();
    // Mostly the cache that kept the last shaping keeps this one too.
    if (r.newest != this) {
        r.Unlink(this);
        r.LinkNewest(this);
    }
    for (CRunShapeCache* c = r.oldest; c && c != this && r.bytes > kTotalBudget;) {
        CRunShapeCache* next = c->m_pNewer;
        if (c->m_nScopes.load() == 0 && c->Bytes() > 0) {
            r.bytes -= c->Bytes();
            c->Forget();
        }
        c = next;
    }
}

void CRunShapeCache::Clear() {
    const size_t before = Bytes();
    Forget();
    m_items = Items{};
    Registry& r = Registry::Get();
    const std::lock_guard<std::mutex> hold(r.lock);
    r.bytes -= before;
}

void CRunShapeCache::ForgetEntries() {
    m_kept.clear();
    m_index.clear();
    m_nEntryBytes = 0;
}

void CRunShapeCache::Forget() {
    ForgetEntries();
    m_glyphs.clear();
    m_met.clear();
    m_nGlyphBytes = 0;
}

void CRunShapeCache::Index(Entry* entry) {
    auto place = [this](Entry* e) {
        const size_t mask = m_index.size() - 1;
        size_t i = e->hash & mask;
        while (m_index[i].entry) i = (i + 1) & mask;
        m_index[i] = Slot{e->hash, e};
    };
    // Every kept shaping is in the table, the new one included.
    if (m_kept.size() * 2 > m_index.size()) {
        const std::vector<Slot> old =
            std::exchange(m_index, std::vector<Slot>(std::max<size_t>(64, m_index.size() * 2)));
        for (const Slot& s : old)
            if (s.entry) place(s.entry);
    }
    place(entry);
}

CRunShapeCache::Slot* CRunShapeCache::SlotOf(const Entry* entry) {
    if (m_index.empty()) return nullptr;
    const size_t mask = m_index.size() - 1;
    size_t i = entry->hash & mask;
    while (m_index[i].entry && m_index[i].entry != entry) i = (i + 1) & mask;
    return m_index[i].entry ? &m_index[i] : nullptr;
}

void CRunShapeCache::Unindex(const Entry* entry) {
    Slot* const slot = SlotOf(entry);
    if (!slot) return;
    const size_t mask = m_index.size() - 1;
    size_t i = size_t(slot - m_index.data());
    // The slots after it that were pushed past their own move back, so
    // that every shaping stays reachable from its hash's slot.
    for (size_t j = (i + 1) & mask; m_index[j].entry; j = (j + 1) & mask) {
        const size_t home = m_index[j].hash & mask;
        // Whether home lies cyclically in (i, j]: then the slot stays.
        const bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (!stays) {
            m_index[i] = m_index[j];
            i = j;
        }
    }
    m_index[i] = Slot{};
}

std::unique_ptr<CRunShapeCache::Entry> CRunShapeCache::MakeRoom(size_t bytes) {
    std::unique_ptr<Entry> given;
    while (!m_kept.empty() && m_nEntryBytes + bytes > kBudget - kGlyphsBudget) {
        // The shapings next in the queue are asked the same, each made long
        // ago and far from the others: theirs are brought near ahead, and
        // the slot of one about to be given up.
        constexpr size_t kEntryAhead = 8, kSlotAhead = 4;
        if (m_kept.size() > kEntryAhead) __builtin_prefetch(m_kept[kEntryAhead].get());
        if (m_kept.size() > kSlotAhead)
            if (const Entry* next = m_kept[kSlotAhead].get(); !next->found)
                __builtin_prefetch(&m_index[next->hash & (m_index.size() - 1)]);
        std::unique_ptr<Entry>& oldest = m_kept.front();
        if (oldest->found) {
            // Queued at the back, where it stays put as the others do. Each
            // goes round once per finding, so the room is made within a
            // round of the queue.
            oldest->found = false;
            m_kept.push_back(std::move(oldest));
            m_kept.pop_front();
            continue;
        }
        m_nEntryBytes -= oldest->bytes;
        Unindex(oldest.get());
        given = std::move(oldest);
        m_kept.pop_front();
    }
    return given;
}

namespace {

// Whether the n bytes at a and b are the same. The units of most runs are
// a few words, and the font of a key is 112 bytes, compared in place without
// the call of the library's comparison; the last word may overlap the one
// before.
[[gnu::always_inline]] inline bool SameKeyBytes(const char* a, const char* b, size_t n) {
    if (n > 128) return std::memcmp(a, b, n) == 0;
    if (n > 32) {
        using Words = uint64_t __attribute__((vector_size(16)));
        auto words = [](const char* p) {
            Words w;
            std::memcpy(&w, p, sizeof w);
            return w;
        };
        Words diff = words(a + n - 16) ^ words(b + n - 16);
#pragma GCC unroll 8
        for (size_t i = 0; i + 16 < n; i += 16) diff |= words(a + i) ^ words(b + i);
        return (diff[0] | diff[1]) == 0;
    }
    auto word = [](const char* p) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        return w;
    };
    if (n >= 8) {
        uint64_t diff = word(a + n - 8) ^ word(b + n - 8);
        for (size_t i = 0; i + 8 < n; i += 8) diff |= word(a + i) ^ word(b + i);
        return diff == 0;
    }
    if (n >= 4) {
        uint32_t a0, a1, b0, b1;
        std::memcpy(&a0, a, 4), std::memcpy(&a1, a + n - 4, 4);
        std::memcpy(&b0, b, 4), std::memcpy(&b1, b + n - 4, 4);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    return n == 0 || (a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1]);
}

}  // namespace

[[gnu::always_inline]] inline const CNxString::ShapeOutputs* CRunShapeCache::FindInPlace(
    std::string_view head, std::string_view middle, std::string_view tail, size_t hash) const {
    if (m_nGeneration != g_FreeType.CacheGeneration() || m_index.empty()) return nullptr;
    const size_t mask = m_index.size() - 1;
    const size_t length = head.size() + middle.size() + tail.size();
    for (size_t i = hash & mask; m_index[i].entry; i = (i + 1) & mask) {
        const Slot& s = m_index[i];
        if (s.hash != hash) continue;
        const char* key = s.entry->key.data();
        if (s.entry->key.size() == length && SameKeyBytes(key, head.data(), head.size()) &&
            SameKeyBytes(key + head.size(), middle.data(), middle.size()) &&
            SameKeyBytes(key + head.size() + middle.size(), tail.data(), tail.size())) {
            s.entry->found = true;
            return &s.entry->outputs;
        }
    }
    return nullptr;
}

void CRunShapeCache::Prefetch(size_t hash, Stage stage) const {
    if (m_index.empty() || m_nGeneration != g_FreeType.CacheGeneration()) return;
    const size_t mask = m_index.size() - 1;
    if (stage == Stage::Slot) {
        __builtin_prefetch(&m_index[hash & mask]);
        return;
    }
    for (size_t i = hash & mask; m_index[i].entry; i = (i + 1) & mask) {
        const Slot& s = m_index[i];
        if (s.hash != hash) continue;
        const char* e = reinterpret_cast<const char*>(s.entry);
        for (size_t b = 0; b < sizeof(Entry); b += 64) __builtin_prefetch(e + b);
        return;
    }
}

const CNxString::ShapeOutputs* CRunShapeCache::Find(std::string_view head, std::string_view tail,
                                                    size_t hash) const {
    return FindInPlace(head, {}, tail, hash);
}

void CRunShapeCache::Store(std::string&& key, size_t hash, CNxString::ShapeOutputs&& outputs) {
    const size_t before = Bytes();
    if (m_nGeneration != g_FreeType.CacheGeneration()) {
        ForgetEntries();
        m_nGeneration = g_FreeType.CacheGeneration();
    }
    // Stored after a miss, so the key is new. A shaping larger than the
    // budget is not kept at all.
    const size_t bytes = EntryBytes(key, outputs);
    if (bytes <= kBudget - kGlyphsBudget) {
        // A full cache gives up a shaping at every one it keeps: the new
        // one takes the given-up one's place rather than a place of its own.
        if (std::unique_ptr<Entry> given = MakeRoom(bytes)) {
            given->key = std::move(key);
            given->hash = hash;
            given->bytes = bytes;
            given->outputs = std::move(outputs);
            given->found = false;
            m_kept.push_back(std::move(given));
        } else {
            m_kept.push_back(std::make_unique<Entry>(std::move(key), hash, bytes, std::move(outputs)));
        }
        Index(m_kept.back().get());
        m_nEntryBytes += bytes;
    }
    Account(before);
}

const CRunShapeCache::Glyphs* CRunShapeCache::FindGlyphs(const std::string& key) const {
    if (m_nGlyphGeneration != g_FreeType.CacheGeneration()) return nullptr;
    const auto it = m_glyphs.find(key);
    return it == m_glyphs.end() ? nullptr : &it->second;
}

void CRunShapeCache::ForgetStaleGlyphs(bool full) {
    if (m_nGlyphGeneration == g_FreeType.CacheGeneration() && !full) return;
    m_glyphs.clear();
    m_met.clear();
    m_nGlyphBytes = 0;
    m_nGlyphGeneration = g_FreeType.CacheGeneration();
}

void CRunShapeCache::StoreGlyphs(std::string key, Glyphs glyphs) {
    const size_t before = Bytes();
    const size_t bytes = GlyphsBytes(key, glyphs);
    // Past its share of the budget, what was kept starts over.
    ForgetStaleGlyphs(m_nGlyphBytes + bytes > kGlyphsBudget);
    if (bytes <= kGlyphsBudget && m_glyphs.insert_or_assign(std::move(key), std::move(glyphs)).second)
        m_nGlyphBytes += bytes;
    Account(before);
}

bool CRunShapeCache::MetBefore(size_t hash) {
    const size_t before = Bytes();
    ForgetStaleGlyphs(m_nGlyphBytes + kMetBytes > kGlyphsBudget);
    const bool met = !m_met.insert(hash).second;
    if (!met) {
        m_nGlyphBytes += kMetBytes;
        Account(before);
    }
    return met;
}

CRunShapeCache::Scope::Scope(CRunShapeCache* cache) : m_pPrevious(s_pActive), m_pCache(cache) {
    s_pActive = cache;
    if (cache) ++cache->m_nScopes;
}

CRunShapeCache::Scope::~Scope() {
    if (m_pCache) --m_pCache->m_nScopes;
    s_pActive = m_pPrevious;
}

CRunShapeCache& CRunShapeCache::Shared() {
    // A thread's own, as the active cache is: caches take no lock at every
    // run, and the engine lays text out from one thread at a time.
    thread_local CRunShapeCache shared;
    return shared;
}

size_t CNxString::KeptAnswerBytes() {
    return g_enableAnswerBytes.Bytes() + g_replacementBytes.Bytes() + g_missingFaceBytes.Bytes();
}

void CNxString::FinishStringSize(bool scalable, bool fixedUpright) {
    const int glyphs = static_cast<int>(m_vecGlyph.size()) - (back() == kParaEnd ? 1 : 0);
    SetSizeParam(std::max(0, glyphs), m_otm);
    FinishSizedString(scalable, fixedUpright);
}

void CNxString::FinishSizedString(bool scalable, bool fixedUpright) {
    if (IsEmojiRun() || !scalable || fixedUpright) m_nOverhangL = m_nOverhangR = 0;
    AdjustSizeByEffect();
    if (front() == kParaEnd || (m_vecGlyph.size() == 1 && back() == kParaEnd)) m_nWidth = m_nOverhangL = m_nOverhangR = 0;
}

void CNxString::RecalcStringSizeAsPart(const CNxString& whole, int from) {
    if (!TakeShapedPart(whole, from)) RecalcStringSize(nullptr, 0);
}

bool CNxString::ShapedSpan(const uint16_t* units, int from, int n, int& g0, int& g1) const {
    const ShapedRecord& w = m_shaped;
    const int total = static_cast<int>(w.units.size());
    const int g = static_cast<int>(m_vecGlyph.size());
    if (!w.valid || n == 0 || from < 0 || from + n > total) return false;
    // The tables must still be those of the measurement.
    if (m_vecGlyphSafe.size() != size_t(g) || m_vecAdvance.size() != size_t(g) || m_vecGOffset.size() != size_t(g) ||
        m_vecGlyphData.size() != size_t(g) || m_vecGlyphCluster.size() != size_t(g) ||
        m_vecGlyphMetrics.size() != size_t(g) || m_vecLogClust.size() != size_t(total))
        return false;
    if (!std::equal(units, units + n, w.units.begin() + from)) return false;
    // Clusters rise with the glyphs left to right and fall right to left,
    // so the units [from, from + n) have the glyphs [g0, g1) either way. A
    // cut must fall where HarfBuzz may cut: the cluster that begins at the
    // cut is safe to break before.
    const bool rtl = m_ScriptItem.a.IsRTL();
    const auto& clusterOf = m_vecGlyphCluster;
    auto glyphAt = [&](int unit) {
        const auto at = rtl ? std::partition_point(clusterOf.begin(), clusterOf.end(),
                                                   [unit](int32_t c) { return c >= unit; })
                            : std::lower_bound(clusterOf.begin(), clusterOf.end(), unit);
        return static_cast<int>(at - clusterOf.begin());
    };
    g0 = rtl ? glyphAt(from + n) : glyphAt(from);
    g1 = rtl ? glyphAt(from) : glyphAt(from + n);
    auto cuttable = [&](int glyph, int unit) {
        return glyph >= 0 && glyph < g && clusterOf[size_t(glyph)] == unit && m_vecGlyphSafe[size_t(glyph)];
    };
    if (from > 0 && !cuttable(rtl ? g1 - 1 : g0, from)) return false;
    if (from + n < total && !cuttable(rtl ? g0 - 1 : g1, from + n)) return false;
    return g1 > g0;
}

bool CNxString::ShapedLike(const ShapedFields& w) const {
    const tagLOGFONT lf = RunLogFont(*this);
    return std::memcmp(&lf, &w.font, sizeof lf) == 0 && (m_ScriptItem.a.word & 0x7FFF) == w.word &&
           m_ScriptItem.a.level == w.level && m_FontInfo.IsMBFont() == w.multiByte && m_bIsPreview == w.preview;
}

CNxString::Head CNxString::ShapedHead(int n, int& first, int& last) const {
    // A piece copied from the run keeps its font, script and spacing but is
    // no kumi run (that turns a vertical font upright).
    if (n <= 0 || n > static_cast<int>(size()) || m_pInnerObj || IsObjectRun() || m_bKumiRun) return Head::Apart;
    if (!ShapedLike(m_shaped) || !ShapedSpan(data(), 0, n, first, last)) return Head::Apart;
    return m_shaped.replaced ? Head::OwnUnlessShown : Head::Own;
}

std::vector<CNxString*> CNxString::CutShapedPieces(int units, int runStart) {
    std::vector<CNxString*> pieces;
    const int n = static_cast<int>(size());
    const int g = static_cast<int>(m_vecGlyph.size());
    if (units < 1 || n <= 2 * units || m_pInnerObj || IsObjectRun() || m_bKumiRun || !m_shaped.valid ||
        m_vecGlyphCluster.size() != size_t(g) || m_vecGlyphSafe.size() != size_t(g))
        return pieces;
    // A cut at a unit that begins a cluster HarfBuzz may break before: the
    // pieces then take the run's own glyphs (RecalcStringSizeAsPart).
    const bool rtl = m_ScriptItem.a.IsRTL();
    const auto& clusterOf = m_vecGlyphCluster;
    auto cutsAt = [&](int unit) {
        const auto first = clusterOf.begin(), last = clusterOf.end();
        const auto before = [unit](int32_t c) { return c >= unit; };
        const int glyph = rtl ? static_cast<int>(std::partition_point(first, last, before) - first) - 1
                              : static_cast<int>(std::lower_bound(first, last, unit) - first);
        return glyph >= 0 && glyph < g && clusterOf[size_t(glyph)] == unit && m_vecGlyphSafe[size_t(glyph)];
    };
    std::vector<int> cuts;
    for (int c = units; c < n;) {
        const int end = std::min(n, c + units);
        int at = c;
        while (at < end && !cutsAt(at)) ++at;
        if (at == end) {
            c = end;  // none in this stretch: the piece runs on into the next
            continue;
        }
        cuts.push_back(at);
        c = at + units;
    }
    if (cuts.empty()) return pieces;
    cuts.push_back(n);
    // Every piece from the whole run's tables, before the run is cut short.
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        CNxString* piece = MakeCopy(*this, size_t(cuts[i]), size_t(cuts[i + 1] - cuts[i]));
        piece->m_ScriptItem = m_ScriptItem;
        piece->m_ScriptItem.iCharPos = runStart + cuts[i];
        piece->m_nItemIndex = m_nItemIndex;
        piece->m_bLogLineEnd = piece->m_bViewLineEnd = 0;
        piece->RecalcStringSizeAsPart(*this, cuts[i]);
        pieces.push_back(piece);
    }
    CNxString& last = *pieces.back();
    last.m_bLogLineEnd = m_bLogLineEnd;
    last.m_bViewLineEnd = m_bViewLineEnd;
    last.m_bLogParaEnd = m_bLogParaEnd;
    last.m_bViewParaEnd = m_bViewParaEnd;
    m_bLogLineEnd = m_bViewLineEnd = m_bLogParaEnd = m_bViewParaEnd = 0;
    resize(size_t(cuts.front()));
    RecalcStringSizeAsPart(*this, 0);
    return pieces;
}

bool CNxString::TakeShapedPart(const CNxString& whole, int from) {
    const ShapedRecord& w = whole.m_shaped;
    const int n = static_cast<int>(size());
    if (m_pInnerObj || IsObjectRun()) return false;
    if (&whole == this && from != 0) return false;
    int g0 = 0, g1 = 0;
    if (!whole.ShapedSpan(data(), from, n, g0, g1) || !ShapedLike(w)) return false;
    // A face stood in for the whole because it could not show all of it;
    // a piece it can show keeps its own face and is shaped in that.
    // The font the run asks for is the one the whole was measured in, as
    // ShapedLike found it.
    if (w.replaced) {
        if (IsFontEnable(w.font)) return false;
    }
    // The record, metrics and fallback face of the whole are taken as they
    // stand: cutting the tables below leaves them alone, also where the
    // whole is this run, so they need no copy aside.
    auto take = [&](auto& to, const auto& source) {
        if (&to == &source) {
            to.resize(size_t(g1));
            to.erase(to.begin(), to.begin() + g0);
        } else {
            to.assign(source.begin() + g0, source.begin() + g1);
        }
    };
    // The piece's cluster map, made in its own table: the whole is either
    // another run or this one from its first unit, whose entries are read
    // before they are written.
    if (&whole != this) m_vecLogClust.resize(static_cast<size_t>(n));
    for (int u = 0; u < n; ++u)
        m_vecLogClust[size_t(u)] = static_cast<uint16_t>(whole.m_vecLogClust[size_t(from + u)] - g0);
    m_vecLogClust.resize(static_cast<size_t>(n));
    take(m_vecGlyph, whole.m_vecGlyph);
    take(m_vecAdvance, whole.m_vecAdvance);
    take(m_vecGOffset, whole.m_vecGOffset);
    take(m_vecGlyphData, whole.m_vecGlyphData);
    take(m_vecGlyphMetrics, whole.m_vecGlyphMetrics);
    take(m_vecGlyphSafe, whole.m_vecGlyphSafe);
    take(m_vecGlyphCluster, whole.m_vecGlyphCluster);
    for (int32_t& c : m_vecGlyphCluster) c -= from;
    m_vecKintouSpace.assign(size_t(n), 0);
    if (&whole != this) {
        m_otm = whole.m_otm;
        m_tmFallback = whole.m_tmFallback;
        static_cast<ShapedFields&>(m_shaped) = w;
    }
    m_ScriptItem.a.word &= 0x7FFF;
    m_bShapedPlain = true;
    // The run's own head already has its units first in the record, as
    // ShapedSpan found them.
    if (&whole == this)
        m_shaped.units.resize(size_t(n));
    else
        m_shaped.units.assign(begin(), end());
    FinishStringSize(m_shaped.scalable, m_shaped.fixedUpright);
    return true;
}

void CNxString::SetSizeParam(int glyphCount, const TMW& tm) {
    const int n = static_cast<int>(size());
    const bool rtl = m_ScriptItem.a.IsRTL();
    const int g = std::min<int>(glyphCount, static_cast<int>(m_vecAdvance.size()));
    // Whether spacing follows glyph j: the next glyph begins a cluster. The
    // glyphs that begin clusters are found once (the search per glyph made
    // measuring a run quadratic), and without spacing nothing follows.
    std::vector<uint8_t> begins;
    if (m_nCharSpace != 0 && g > 0) {
        begins.assign(size_t(g) + 1, 0);
        for (size_t u = rtl ? 0 : 1; u < m_vecLogClust.size(); ++u)
            if (m_vecLogClust[u] <= g) begins[m_vecLogClust[u]] = 1;
    }
    auto spaced = [&](int j) {
        if (begins.empty() || j + 1 >= g || n < (rtl ? 1 : 2)) return false;
        if (rtl) return m_vecAdvance[j] > 0 && begins[size_t(j)] != 0;
        return m_vecAdvance[j + 1] > 0 && begins[size_t(j) + 1] != 0;
    };
    if (IsSidewaysVertical()) {
        m_nOverhangL = m_nOverhangR = 0;
        m_nHeight = tm.tmMaxCharWidth;
        m_nAscent = tm.tmMaxCharWidth / 2;
        int64_t width = 0;
        for (int j = 0; j < g; ++j) {
            if (m_vecAdvance[j] > 0) width += tm.tmHeight;
            if (spaced(j)) width += int64_t(tm.tmHeight) * m_nCharSpace / 100;
        }
        m_nWidth = static_cast<int32_t>(width);
        return;
    }
    const bool verticalMB = m_bVertical && m_FontInfo.IsMBFont() && !IsEmojiRun() &&
                            !FaceNameIs(m_FontInfo.elfLogFont, kBitmapFace);
    m_nAscent = verticalMB ? tm.tmHeight / 2 : tm.tmAscent;
    m_nHeight = tm.tmHeight;
    double p = 0;
    int64_t left = g ? tm.tmMaxCharWidth : 0, right = g ? -tm.tmMaxCharWidth : 0;
    const int64_t w = int64_t(tm.tmAveCharWidth) * m_nCharSpace / 100;
    // Every glyph of every run at every size a fit tries passes here: the
    // pen's whole part and its ceiling are taken from one conversion (the
    // ceiling was a library call), exact for any pen a run can reach.
    auto ceilOf = [](double x, int64_t whole) { return static_cast<double>(whole) < x ? whole + 1 : whole; };
    const int metrics = static_cast<int>(m_vecGlyphMetrics.size()),
              offsets = static_cast<int>(m_vecGOffset.size());
    for (int j = 0; j < g; ++j) {
        const _GLYPHMETRICS gm = j < metrics ? m_vecGlyphMetrics[j] : _GLYPHMETRICS{};
        const int64_t du = j < offsets ? m_vecGOffset[j].du : 0;
        const int64_t whole = int64_t(p);
        left = std::min<int64_t>(left, whole + gm.gmptGlyphOrigin.x - (rtl ? du : 0));
        right =
            std::max<int64_t>(right, int64_t(gm.gmBlackBoxX) + ceilOf(p, whole) + gm.gmptGlyphOrigin.x - du);
        p += m_vecAdvance[j];
        if (spaced(j)) p += static_cast<double>(w);
    }
    m_nWidth = static_cast<int32_t>(ceilOf(p, int64_t(p)));
    m_nOverhangL = static_cast<int32_t>(left);
    m_nOverhangR = static_cast<int32_t>(right - m_nWidth);
}

int CNxString::GetEffectUnit() const {
    const int unit = std::max(m_otm.tmHeight, m_otm.tmAveCharWidth) / 30;
    return unit < 2 ? 1 : unit;
}

CRect CNxString::GetEffectSize(int unit) const {
    static constexpr int kMargins[8][4] = {{0, 0, 0, 0}, {0, 0, 1, 1}, {1, 1, 2, 2}, {0, 0, 0, 0},
                                           {1, 1, 1, 1}, {2, 2, 2, 2}, {1, 1, 1, 1}, {0, 0, 0, 0}};
    const int effect = m_FontInfo.m_nEffect >= 0 && m_FontInfo.m_nEffect < 8 ? m_FontInfo.m_nEffect : 0;
    const int l = kMargins[effect][0] * unit, t = kMargins[effect][1] * unit, r = kMargins[effect][2] * unit,
              b = kMargins[effect][3] * unit;
    // Most runs have no effect: no margin to turn with the run.
    if ((l | t | r | b) == 0) return CRect(0, 0, 0, 0);
    switch ((m_nRotate + (m_bVertical ? 900 : 0)) % 3600) {
    case 0: return CRect(l, t, r, b);
    case 900: return CRect(t, r, b, l);
    case 1800: return CRect(r, b, l, t);
    default: return CRect(b, l, t, r);
    }
}

void CNxString::AdjustSizeByEffect() {
    m_nEffectSize = GetEffectUnit();
    const CRect e = GetEffectSize(std::max(m_nEffectSize, 6));
    m_nOverhangR += static_cast<int32_t>(e.right + 4);
    m_nAscent += static_cast<int32_t>(e.top);
    m_nLineAscent = std::max(m_nLineAscent, m_nAscent);
    m_nOverhangL -= static_cast<int32_t>(e.left + 4);
    m_nHeight += static_cast<int32_t>(e.top + e.bottom);
    m_nLineDescent = std::max(m_nLineDescent, m_nHeight - m_nAscent);
    const int underline = std::clamp<int>(m_FontInfo.m_nUnderline, 0, 2);
    if (m_bVertical && underline > 0 && !m_bKumiRun) {
        const int h = m_nHeight;
        m_nAscent += h / 6;
        m_nHeight += h / 3;
    } else if (underline != 0) {
        m_nHeight = std::max(m_nHeight, underline * m_otm.m_nLineWidth * 2 + m_nAscent + (m_nHeight - m_nAscent) / 4);
    }
    // Summed aside: the width is a member, which every step would store
    // and load again.
    int32_t spacing = 0;
    const size_t gaps = m_vecKintouSpace.empty() ? 0 : m_vecKintouSpace.size() - 1;
    for (size_t i = 0; i < gaps; ++i) spacing += static_cast<int32_t>(m_vecKintouSpace[i]);
    m_nWidth += spacing;
}

CSize CNxString::InnerBoxExtent() const {
    if (!m_pInnerObj) return CSize(0, 0);
    const CRect& r = m_pInnerObj->m_rect;
    const int a = (m_pInnerObj->m_nAngle * 10 + (m_bVertical ? 900 : 0)) % 3600;
    return a % 1800 == 0 ? CSize(r.Width(), r.Height()) : CSize(r.Height(), r.Width());
}

void CNxString::RecalcChildObjSize() {
    if (!m_pInnerObj) return;
    // A date/time field first sizes its frame to the text it shows now.
    if (dynamic_cast<CFontObj*>(m_pInnerObj) && !dynamic_cast<CTextObj*>(m_pInnerObj)) m_pInnerObj->InitSize();
    const CSize box = InnerBoxExtent();
    const int along = static_cast<int>(box.cx);
    const int across = static_cast<int>(box.cy);
    m_nWidth = along;
    if (m_bVertical) {
        m_nHeight = across;
        m_nAscent = across / 2;
    } else {
        m_nHeight = across;
        m_nAscent = dynamic_cast<CFontObj*>(m_pInnerObj) ? m_otm.tmAscent : m_nHeight / 2;
    }
    m_nOverhangL = m_nOverhangR = 0;
    _GLYPHMETRICS gm{};
    gm.gmBlackBoxX = static_cast<uint16_t>(along);
    gm.gmBlackBoxY = static_cast<uint16_t>(across);
    gm.gmCellIncX = static_cast<int16_t>(along);
    gm.gmCellIncY = static_cast<int16_t>(across);
    m_vecGlyphMetrics.assign(1, gm);
    m_vecAdvance.assign(1, static_cast<float>(along));
    m_vecGOffset.assign(1, tagGOFFSET{});
    m_vecGlyph.assign(1, 0);
    m_vecGlyphCluster.assign(1, 0);
    m_vecGlyphData.assign(1, tagGlyphData{});
    m_vecLogClust.assign(size(), 0);
}

int CNxString::ResizeString(NxCanvas* canvas, CSize target, int maxPoint) {
    auto* text = dynamic_cast<CTextObj*>(m_pInnerObj);
    if (m_pInnerObj && IsObjectRun() && !text) {
        // Another embedded object takes the target box itself; the run's
        // font follows it so that the line keeps its proportions. The box is
        // turned as the object stands, as measuring reads it back: a text
        // just read turns its objects with itself only when it places its
        // runs, and until then a box turned with the run came back with its
        // sides swapped at every pass of a fit.
        const int a = (m_pInnerObj->m_nAngle * 10 + (m_bVertical ? 900 : 0)) % 3600;
        const bool turned = a % 1800 != 0;
        CRect r = m_pInnerObj->m_rect;
        const int64_t across = turned ? r.Width() : r.Height();
        const int64_t along = turned ? r.Height() : r.Width();
        r.right = r.left + (turned ? target.cy : target.cx);
        r.bottom = r.top + (turned ? target.cx : target.cy);
        m_pInnerObj->MoveTo(r);
        // A box without extent gives no scale: the font keeps its width or
        // size, where a ratio to one unit made it hundreds of times larger,
        // too large to measure, and the box never settled. Nor does a box
        // of fewer units than the fit's smallest share (8): one of a single
        // unit took the font to the largest size, which stops short of the
        // box, and every open of the saved label moved the box again.
        const auto follow = [](int32_t v, int64_t to, int64_t from) {
            return from >= 8 ? static_cast<int>(v * (double(to) / double(from))) : static_cast<int>(v);
        };
        SetFontSize(CSize(follow(m_FontInfo.elfLogFont.lfWidth, target.cx, along),
                          follow(m_FontInfo.m_nPoint, target.cy, across)));
        RecalcStringSize(canvas, 0);
        return 1;
    }
    // An inner text fits as a free text without wrapping or shrinking of
    // its own; its settings come back on every path.
    struct Kept {
        int32_t control, shrink, autoLF, aspect, clip, avoid;
    } kept{};
    if (text) {
        kept = {text->m_nTextControl, text->m_bShrink,      text->m_bAutoLF,
                text->m_bAspectNormal, text->m_bClipFrame, text->m_bAvoidImage};
        text->m_nTextControl = FREE;
        text->m_bShrink = text->m_bAutoLF = 0;
    }
    const int sideways = IsSidewaysVertical() ? 1 : 0;
    bool done = false;
    int result = RecalcRoughSize(canvas, target, maxPoint, sideways, text, done);
    if (!done) result = RecalcPreciseSize(canvas, target, maxPoint, sideways, text);
    if (text) {
        text->m_nTextControl = kept.control, text->m_bShrink = kept.shrink, text->m_bAutoLF = kept.autoLF;
        text->m_bAspectNormal = kept.aspect, text->m_bClipFrame = kept.clip, text->m_bAvoidImage = kept.avoid;
    }
    return result;
}

namespace {

// The run's font as the fit changes it: its width and its point size, the
// size bounded by a non-zero maxPoint; an inner text follows.
struct TextShapingFit {
    CNxString& run;
    NxCanvas* canvas;
    int maxPoint;
    CTextObj* text;
    int64_t Width() const { return run.m_FontInfo.elfLogFont.lfWidth; }
    void SetWidth(int64_t w) { run.m_FontInfo.elfLogFont.lfWidth = std::max<int64_t>(10, w); }
    void SetPoint(int p) { run.SetFontSize(CSize(Width(), maxPoint > 0 ? std::min(p, maxPoint) : p)); }
    void Follow() {
        if (!text) return;
        text->SetKumimojiFont(canvas, run.m_FontInfo);
        text->ResizeBlock(true, true, 0);
    }
};

}  // namespace

int CNxString::RecalcRoughSize(NxCanvas* canvas, CSize target, int maxPoint, int sideways, CTextObj* text,
                               bool& done) {
    TextShapingFit fit{*this, canvas, maxPoint, text};
    done = false;
    const bool onlyParaEnd = size() == 1 && front() == kParaEnd;
    if (onlyParaEnd && !sideways) {
        RecalcStringSize(canvas, 1);
        if (m_nHeight > 0) fit.SetPoint(std::max<int>(10, m_FontInfo.m_nPoint * target.cy / m_nHeight));
        RecalcStringSize(canvas, 0);
        done = true;
        return 1;
    }
    for (int pass = 0; pass < 3; ++pass) {
        RecalcStringSize(canvas, 1);
        if (maxPoint == 0 && fit.Width() == 0) fit.SetWidth(m_otm.tmAveCharWidth);
        if (m_nHeight == 0) {
            done = true;
            return 0;
        }
        // A run without advance or ink along (a character that draws
        // nothing, standing for an object that is not there) gives no scale
        // along: a ratio to one unit multiplied its width by the target's at
        // every pass, to widths no face can be sized at, and every open of
        // the saved label moved its size again.
        const int ink = m_nWidth > 0 ? m_nWidth + m_nOverhangR - m_nOverhangL : 0;
        const double ex = ink > 0 ? double(target.cx) / ink : 1.0;
        const double ey = double(target.cy) / m_nHeight;
        double ratio = sideways ? ex : ey;
        if (maxPoint > 0)
            ratio = ink > 0 ? std::min(ex, ey) : ey;
        else if (ink > 0 || sideways)
            fit.SetWidth(static_cast<int64_t>(fit.Width() * (sideways ? ey : ex)));
        if (!(onlyParaEnd && maxPoint == 0)) fit.SetPoint(static_cast<int>(ratio * m_FontInfo.m_nPoint));
        fit.Follow();
    }
    return 1;
}

int CNxString::RecalcPreciseSize(NxCanvas* canvas, CSize target, int maxPoint, int sideways, CTextObj* text) {
    TextShapingFit fit{*this, canvas, maxPoint, text};
    for (int step = 0; step < 1000; ++step) {
        RecalcStringSize(canvas, 1);
        const int w = m_nWidth - m_nOverhangL + m_nOverhangR;
        const bool wide = target.cx < w, tall = target.cy < m_nHeight;
        if (maxPoint == 0) {
            // The width and the point size each take one extent, so one at
            // its smallest does not stop the other: a run too long for its
            // frame at the smallest size was left past it, and the next fit
            // narrowed it, the one after widened it again.
            const bool narrow = (sideways ? tall : wide) && fit.Width() >= 11;
            const bool lower = (sideways ? wide : tall) && m_FontInfo.m_nPoint >= 11;
            if (!narrow && !lower) break;
            if (narrow) fit.SetWidth(fit.Width() - 1);
            if (lower) fit.SetPoint(m_FontInfo.m_nPoint - 1);
        } else {
            // Bounded by maxPoint, the point size takes both extents.
            if (m_FontInfo.m_nPoint < 11 || (!wide && !tall)) break;
            fit.SetPoint(m_FontInfo.m_nPoint - 1);
            if (wide && tall) fit.SetPoint(m_FontInfo.m_nPoint - 1);
        }
        fit.Follow();
    }
    RecalcStringSize(canvas, 0);
    return 1;
}

std::vector<int> CNxString::CharWidths() const {
    std::vector<int> w;
    CharWidths(w);
    return w;
}

void CNxString::CharWidths(std::vector<int>& w) const {
    // The advance of each unit: a cluster's advance and spacing go to its
    // first unit, as the range width counts them.
    const int n = static_cast<int>(size());
    if (m_pInnerObj && IsObjectRun()) {
        w.assign(size_t(n), 0);
        if (n) w[0] = m_nWidth;
        return;
    }
    if (w.size() != size_t(n)) w.resize(size_t(n));
    if (n == 0) return;
    const size_t glyphs = std::min(m_vecAdvance.size(), m_vecGlyphCluster.size());
    const int32_t* const cluster = m_vecGlyphCluster.data();
    const float* const advance = m_vecAdvance.data();
    const bool sideways = IsSidewaysVertical();
    const int spaced = std::min(n, static_cast<int>(m_vecKintouSpace.size()));
    const uint32_t* const kintou = m_vecKintouSpace.data();
    int* const out = w.data();
    auto widths = [&](auto sum) {
        // Most runs have no character spacing and lie along the line: their
        // widths are the sums with the equal spacing added, nothing more.
        if (m_nCharSpace == 0 && !sideways) {
            for (int u = 0; u < spaced; ++u)
                out[u] = static_cast<int>(RoundHalfAway(sum(u) + static_cast<int32_t>(kintou[u])));
            for (int u = std::max(spaced, 0); u < n; ++u) out[u] = static_cast<int>(RoundHalfAway(sum(u)));
            return;
        }
        const double spacing =
            double(m_nCharSpace) * (sideways ? m_otm.tmHeight : m_otm.tmAveCharWidth) / 100.0;
        const double space = static_cast<double>(static_cast<int64_t>(spacing));
        const double height = m_otm.tmHeight;
        const uint16_t* const units = data();
        for (int u = 0; u < n; ++u) {
            double a = sum(u);
            if (sideways && a > 0) a = height;
            if (units[u] != kParaEnd && a > 0) a += space;
            if (u < spaced) a += static_cast<int32_t>(kintou[u]);
            out[u] = static_cast<int>(RoundHalfAway(a));
        }
    };
    // Most runs give every unit a glyph of its own, in order: a unit's sum
    // is its glyph's advance alone.
    bool own = glyphs == size_t(n);
    for (size_t k = 0; own && k < glyphs; ++k) own = cluster[k] == static_cast<int32_t>(k);
    if (own) {
        widths([advance](int u) { return 0.0 + advance[u]; });
        return;
    }
    // Asked for every run at every line division, most of a few units: the
    // sums take a buffer kept for the purpose, cleared only as far as used.
    thread_local std::vector<double> acc;
    if (acc.size() < size_t(n)) acc.resize(size_t(n));
    double* const sum = acc.data();
    std::fill_n(sum, n, 0.0);
    for (size_t k = 0; k < glyphs; ++k) sum[std::clamp<int>(cluster[k], 0, n - 1)] += advance[k];
    widths([sum](int u) { return sum[u]; });
}

}  // namespace ngxcore
