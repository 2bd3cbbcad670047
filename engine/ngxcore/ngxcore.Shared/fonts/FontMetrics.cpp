// Text metrics, extents, ABC widths and the aspect of a font, measured with
// the back end's FreeType faces at 720 dpi, where one pixel is a tenth of a
// point, the unit of lfHeight.
#include <hb-ft.h>
#include <hb.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>

#include "base/MulDiv.h"
#include "fonts/NxFontFamilies.h"
#include "fonts/NxFreeType.h"
#include "fonts/ShapedText.h"

namespace ngxcore {

namespace {

// Turns a font request into numbers by opening a face through MeasureFace and scaling its OS/2,
// hhea and FreeType values, mostly held as 26.6 fixed point until the result is rounded.
// GetFontExtent and GetAvgCharWidth supply heights and widths that other measurements build on.
// Where the face lacks the bold or italic asked for, the glyph is altered in the face's slot right
// after loading and must be read before the next load. GetAdvance goes another way: it shapes a
// whole text with HarfBuzz and keeps answers per thread until clearCache moves the generation on.
const char* const MacOnlyFontname = "Thonburi";
const char* const NoHintingFontname = "Hiragino Maru Gothic ProN";

std::map<std::string, short>& AvgWidths() {
    static std::map<std::string, short> mapAvgWidths;
    return mapAvgWidths;
}

bool FamilyIs(FT_Face face, const char* name) {
    return face && face->family_name && std::strcmp(face->family_name, name) == 0;
}

TT_OS2* Os2(FT_Face face) {
    return static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
}

TT_HoriHeader* Hhea(FT_Face face) {
    return static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
}

// hhea's ascender and descender, or FreeType's own when the face has none.
void HheaMetrics(FT_Face face, long& ascender, long& descender) {
    if (TT_HoriHeader* h = Hhea(face)) {
        ascender = h->Ascender;
        descender = h->Descender;
    } else {
        ascender = face->ascender;
        descender = face->descender;
    }
}

uint16_t WeightClass(FT_Face face) {
    TT_OS2* os2 = Os2(face);
    return os2 ? os2->usWeightClass : 0;
}

// Bold and italic the face lacks, on the glyph just loaded, so that what is
// measured is what the text layout draws.
void ApplySyntheticStyles(FT_Face face, const tagLOGFONT& lf) {
    // A request of 700 on a face of 400 is emboldened; 700 on 700 and 500 on 400 are not. A face
    // without an OS/2 table counts as 0. NeedsSyntheticStyles tests the same conditions and must
    // change with these.
    const long faceWeight = WeightClass(face);
    if (lf.lfWeight >= 501 && lf.lfWeight > faceWeight)
        NxFreeType::FT_GlyphSlot_Embolden2(face->glyph, static_cast<long>(lf.lfWeight), faceWeight);
    if (lf.lfItalic != 0 && (NxFreeType::GetFsSection(face) & 1) == 0)
        NxFreeType::FT_GlyphSlot_Oblique2(face->glyph, static_cast<long>(lf.lfEscapement), 0,
                                          CSize(720, 720));
}

// The script of the first character that has one of its own.
unsigned short TextScript(const std::u16string& text) {
    for (size_t i = 0; i < text.size();) {
        UChar32 c = 0;
        U16_NEXT(text.data(), i, text.size(), c);
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(c, &status);
        if (U_SUCCESS(status) && script != USCRIPT_COMMON && script != USCRIPT_INHERITED)
            return static_cast<unsigned short>(script);
    }
    return 0;
}

// The platform's measurement of a text in a font, by request and text.
struct PlatformAdvances {
    struct Answer {
        CSize extent{0, 0};
        int ascent = 0, descent = 0;
    };
    std::unordered_map<std::string, Answer> answers;
    unsigned generation = 0;
    NxKeptBytes bytes{size_t(512) << 10};
};

// What each thread's table keeps, for KeptAnswerBytes: the engine measures
// from one thread at a time.
std::atomic<size_t> g_platformAdvanceBytes{0};

bool LoadUnit(FT_Face face, char16_t unit) {
    return FT_Load_Glyph(face, NxFreeType::GlyphIndex(face, unit), NxFreeType::GetFreetypeFlags(face)) == 0;
}

bool NeedsSyntheticStyles(FT_Face face, const tagLOGFONT& lf) {
    return (lf.lfWeight >= 501 && lf.lfWeight > WeightClass(face)) ||
           (lf.lfItalic != 0 && (NxFreeType::GetFsSection(face) & 1) == 0);
}

bool UnitMetrics(FT_Face face, char16_t unit, FT_Glyph_Metrics& out) {
    return NxFreeType::GlyphMetrics(face, NxFreeType::GlyphIndex(face, unit), NxFreeType::GetFreetypeFlags(face),
                                    out);
}

}  // namespace

// With no charmap the glyph number is the unit less 29, so 'A', 65, gives 36. A symbol charmap is
// asked from 0xF000 up, so 'A' becomes 0xF041.
FT_UInt NxFreeType::GlyphIndex(FT_Face face, char16_t unit) {
    if (!face->charmap) return static_cast<FT_UInt>(unit - 29);
    if (face->charmap->encoding == FT_ENCODING_MS_SYMBOL) return FT_Get_Char_Index(face, unit + 0xF000u);
    return FT_Get_Char_Index(face, unit);
}

FT_Face NxFreeType::MeasureFace(const tagLOGFONT& lf, bool flag) {
    const unsigned short script = GetScript(lf.lfCharSet);
    FT_Face face = nullptr;
    if (face_requester(&lf, nullptr, &face, 720, 720, flag, script, false) == 0) return face;
    if (script != 0 && face_requester(&lf, nullptr, &face, 720, 720, flag, 0, false) == 0) return face;
    return nullptr;
}

// A negative height is already the em height. A positive one is a cell height, scaled by em over
// ascent plus descent: 240 with 1000 units per em, ascent 900 and descent 300 gives 200. Without
// an OS/2 table the height comes back unscaled.
long NxFreeType::GetRealFontHeight(const tagLOGFONT* lf, FT_Face face) {
    if (lf->lfHeight < 0) return static_cast<long>(-lf->lfHeight);
    TT_OS2* os2 = face ? Os2(face) : nullptr;
    if (!os2) return static_cast<long>(lf->lfHeight);
    const int height = Low32(lf->lfHeight);
    // Two zeros would leave nothing to divide by, so such a face uses hhea, as does the family
    // named by MacOnlyFontname.
    if (static_cast<unsigned>(os2->usWinAscent) + os2->usWinDescent != 0 && !IsMacOnlyFont(face))
        return MulDiv(height, face->units_per_EM, os2->usWinAscent + GetWinDescent(os2->usWinDescent));
    long ascender = 0, descender = 0;
    HheaMetrics(face, ascender, descender);
    return MulDiv(height, face->units_per_EM, static_cast<int>(ascender - descender));
}

// A descent stored as -300 reads as 65236 when unsigned; this turns it back into 300.
unsigned short NxFreeType::GetWinDescent(unsigned short descent) {
    const int16_t d = static_cast<int16_t>(descent);
    return static_cast<unsigned short>(d < 0 ? -d : d);
}

bool NxFreeType::IsMacOnlyFont(FT_Face face) {
    return FamilyIs(face, MacOnlyFontname);
}

bool NxFreeType::IsNoHintingFont(FT_Face face) {
    return FamilyIs(face, NoHintingFontname);
}

// The two values differ only in bit 0x2, FreeType's flag for loading without hinting.
FT_Int32 NxFreeType::GetFreetypeFlags(FT_Face face) {
    return IsNoHintingFont(face) ? 0x20A : 0x208;
}

// Results are whole pixels. With 1000 units per em at 120 pixels, a Windows ascent of 900 and
// descent of 300 give 108 and 36, so the internal leading is 108 + 36 - 120 = 24. Each output may
// be null. Without a sized face nothing is written, so callers set their variables to 0 first.
void NxFreeType::GetFontExtent(FT_Face face, long* ascent, long* descent, long* extLeading,
                               long* intLeading) {
    if (!face || !face->size) return;
    const FT_Size_Metrics& m = face->size->metrics;
    auto P = [&](long v) { return (FT_MulFix(v, m.y_scale) + 32) >> 6; };
    TT_OS2* os2 = Os2(face);
    long a = 0, d = 0;
    if (os2 && static_cast<unsigned>(os2->usWinAscent) + os2->usWinDescent != 0 && !IsMacOnlyFont(face)) {
        a = P(os2->usWinAscent);
        d = GetWinDescent(os2->usWinDescent);
    } else {
        long ascender = 0, descender = 0;
        HheaMetrics(face, ascender, descender);
        a = P(ascender);
        // For that one family a third of the weight class, in font units, is added to the descent:
        // weight 400 and descender -300 give 133 + 300 = 433.
        const long e = IsMacOnlyFont(face) ? WeightClass(face) / 3 : 0;
        d = e - descender;
    }
    const long dd = P(d);
    if (ascent) *ascent = a;
    if (descent) *descent = dd;
    if (extLeading) *extLeading = (m.height >> 6) - a - dd;
    if (intLeading) *intLeading = a + dd - m.y_ppem;
}

short NxFreeType::GetAvgCharWidth(FT_Face face) {
    if (!face) return 0;
    TT_OS2* os2 = Os2(face);
    if (os2 && os2->xAvgCharWidth != 0) return static_cast<short>(std::abs(os2->xAvgCharWidth));
    const std::string key = std::string(face->family_name ? face->family_name : "") + "__" +
                            (face->style_name ? face->style_name : "");
    auto& cache = AvgWidths();
    if (const auto it = cache.find(key); it != cache.end()) return it->second;
    // The mean advance of a to z is divided by the current scale: 60 pixels at 120 pixels per
    // 1000-unit em gives 500. Being in font units, it suits any size, so the cache key needs none.
    // Loading the letters overwrites the face's glyph slot.
    int32_t sum = 0, count = 0;
    for (FT_ULong c = 'a'; c <= 'z'; ++c) {
        if (FT_Load_Char(face, c, GetFreetypeFlags(face)) != 0) continue;
        if (face->glyph->metrics.horiAdvance <= 0) continue;
        sum += static_cast<int32_t>(face->glyph->advance.x);
        ++count;
    }
    short width = 0;
    if (count > 0 && face->size && face->size->metrics.x_scale != 0)
        width = static_cast<short>(FT_DivFix(sum, static_cast<FT_Long>(count) * face->size->metrics.x_scale));
    cache[key] = width;
    return width;
}

unsigned short NxFreeType::GetFsSection(FT_Face face) {
    if (!face) return 0;
    const unsigned short fs = g_Fontfamily->GetFsSection(face->family_name ? face->family_name : "",
                                                         face->style_name ? face->style_name : "");
    // A 0 from the family list counts as no answer, and the face's own table is read instead.
    if (fs != 0) return fs;
    TT_OS2* os2 = Os2(face);
    return os2 ? os2->fsSelection : 0;
}

std::u16string NxFreeType::GetName(FT_Face face, unsigned short nameId, unsigned short encodingId,
                                   unsigned short languageId) {
    return NxFontFamilies::GetName(face, nameId, encodingId, languageId);
}

bool NxFreeType::GetTextMetric(const tagLOGFONT& lf, tagTEXTMETRIC* tm, bool flag) {
    if (!tm) return false;
    FT_Face face = MeasureFace(lf, flag);
    if (!face || !face->size) return false;
    const FT_Size_Metrics& m = face->size->metrics;
    // Starting from the caller's record lets fields not measured here, such as tmOverhang, keep
    // what they held.
    tagTEXTMETRIC out = *tm;
    const long avg = GetAvgCharWidth(face);
    if (FT_IS_SCALABLE(face)) {
        out.tmAveCharWidth = (FT_MulFix(avg, m.x_scale) + 32) >> 6;
    } else if (lf.lfWidth != 0) {
        out.tmAveCharWidth = lf.lfWidth;
    } else {
        // Average width and height are both 26.6, so their ratio carries over to the unit of
        // lfHeight: 30 pixels wide in a height of 60, with lfHeight 120, gives 60.
        out.tmAveCharWidth =
            m.height != 0 ? FT_MulFix(avg, m.x_scale) * std::llabs(lf.lfHeight) / m.height : 0;
    }
    out.tmMaxCharWidth = (FT_MulFix(face->bbox.xMax - face->bbox.xMin, m.x_scale) + 32) >> 6;
    long ascent = 0, descent = 0, ext = 0, internal = 0;
    GetFontExtent(face, &ascent, &descent, &ext, &internal);
    out.tmAscent = ascent;
    out.tmDescent = descent;
    out.tmExternalLeading = ext;
    out.tmInternalLeading = internal;
    out.tmCharSet = lf.lfCharSet;
    out.tmHeight = ascent + descent;
    out.tmDigitizedAspectX = out.tmDigitizedAspectY = 96;
    TT_OS2* os2 = Os2(face);
    out.tmWeight = os2 ? os2->usWeightClass : 0;
    out.tmItalic = GetFsSection(face) & 1;
    // FreeType marks an OS/2 table the font lacks with version 0xFFFF. A PANOSE proportion of 9
    // means monospaced.
    const bool fixed = FT_IS_FIXED_WIDTH(face) || (os2 && os2->version != 0xFFFF && os2->panose[3] == 9);
    out.tmPitchAndFamily = fixed ? 0 : 1;
    *tm = out;
    return out.tmHeight > 0;
}

CSize NxFreeType::GetTextExtent(const tagLOGFONT& lf, const std::u16string& text) {
    FT_Face face = MeasureFace(lf, false);
    if (!face) return CSize(0, 0);
    // An empty text, or one whose glyphs all fail, measures (0, 0).
    int64_t widthMax = 0, ascentMax = 0, descentMax = 0, pen = 0;
    for (const char16_t unit : text) {
        if (LoadUnit(face, unit)) {
            ApplySyntheticStyles(face, lf);
            long ascent = 0, descent = 0;
            GetFontExtent(face, &ascent, &descent, nullptr, nullptr);
            ascentMax = std::max<int64_t>(ascentMax, ascent);
            descentMax = std::max<int64_t>(descentMax, descent);
            // Advances add up in 26.6 and are rounded up once at the end: three of 70 make 210,
            // and (210 + 63) >> 6 is 4, where rounding each would give 6. Reading after the styles
            // lets any change they make count.
            pen += face->glyph->metrics.horiAdvance;
        }
        widthMax = std::max(widthMax, pen);
    }
    return CSize(static_cast<long>((widthMax + 63) >> 6), static_cast<long>(ascentMax + descentMax));
}

bool NxFreeType::GetCharABCWidths(const tagLOGFONT& font, unsigned int first, unsigned int last, _ABC* abc,
                                  bool flag) {
    tagLOGFONT lf = font;
    const int32_t w = Low32(lf.lfWidth);
    lf.lfWidth = 0;
    FT_Face face = MeasureFace(lf, flag);
    if (!face || !face->size) return false;
    // An empty range succeeds without touching abc, hence before the null test. Otherwise abc
    // needs last - first + 1 entries.
    if (last < first) return true;
    if (!abc) return false;
    const int avg = static_cast<int>(FT_MulFix(GetAvgCharWidth(face), face->size->metrics.x_scale));
    const bool synthetic = NeedsSyntheticStyles(face, lf);
    for (unsigned int code = first;; ++code) {
        _ABC& r = abc[code - first];
        r = _ABC{};
        FT_Glyph_Metrics before{}, after{};
        bool loaded = false;
        // Metrics alone serve a face that needs no artificial style; the styles need the glyph
        // itself in the slot. Codes above 0xFFFF and glyphs that fail to load stay all zero.
        if (code <= 0xFFFF && !synthetic) {
            loaded = UnitMetrics(face, static_cast<char16_t>(code), before);
            after = before;
        } else if (code <= 0xFFFF && LoadUnit(face, static_cast<char16_t>(code))) {
            loaded = true;
            before = face->glyph->metrics;
            ApplySyntheticStyles(face, lf);
            after = face->glyph->metrics;
        }
        if (loaded) {
            const int32_t a = static_cast<int32_t>(before.horiAdvance);
            const int32_t b = static_cast<int32_t>(after.horiBearingX);
            const int32_t k = static_cast<int32_t>(after.width);
            if (w < 1) {
                r.abcA = b >> 6;
                r.abcB = static_cast<uint32_t>((k + 63) >> 6);
                r.abcC = (a + 63 - b - k) >> 6;
            } else {
                // The face was opened at its natural width, and w is applied here as a ratio.
                // Bearing and avg are both 26.6, so a bearing of 640 with avg 3200 and w 100 gives
                // 20.
                r.abcA = MulDiv(b, w, avg);
                r.abcB = static_cast<uint32_t>(MulDiv(k, w, avg));
                r.abcC = MulDiv(a - b - k, w, avg);
            }
        }
        // Tested here because a loop condition of code <= last would never end with last at the
        // largest unsigned value.
        if (code == last) break;
    }
    return true;
}

// The requested width is carried from the average character to the em, then divided by the em
// height: width 50, average 500 of 1000 units and height -200 give 100 / 200 = 0.5.
double NxFreeType::GetAspect(const tagLOGFONT& lf, bool flag) {
    FT_Face face = MeasureFace(lf, flag);
    if (!face) return 1.0;
    const int width = face->units_per_EM != 0
                          ? MulDiv(Low32(lf.lfWidth), face->units_per_EM, GetAvgCharWidth(face))
                          : Low32(lf.lfWidth);
    const long height = GetRealFontHeight(&lf, face);
    return height != 0 ? static_cast<double>(width) / static_cast<double>(height) : 0.0;
}

CSize NxFreeType::GetAdvance(tagLOGFONT* lf, std::u16string text, int* ascent, int* descent) {
    if (!lf || text.empty()) return CSize(0, 0);
    // The line is laid out at 72 dpi with the size in lfHeight's unit, so
    // that one pixel of the result is one unit of lfHeight.
    tagLOGFONT copy = *lf;
    const int64_t size = std::llabs(copy.lfHeight);
    // A negative height asks for the em size. With width and escapement cleared as well, requests
    // that differ only there share one answer.
    copy.lfHeight = -size;
    copy.lfWidth = 0;
    copy.lfEscapement = 0;
    // A fit measures each emoji of a text at every size it tries, and the
    // glyph metrics ask again for the same character: the answers are kept
    // by request and text until the installed fonts change.
    // A name may fill all 32 units without a terminator: it is never read past them.
    const size_t end = FaceNameOf(copy).size();
    // The key takes the raw bytes of the record, so leftovers after the name would make equal
    // requests look different.
    std::fill(copy.lfFaceName + end, std::end(copy.lfFaceName), u'\0');
    thread_local PlatformAdvances kept;
    if (kept.generation != g_FreeType.CacheGeneration()) {
        kept.answers.clear();
        // This thread's share leaves the common total before Reset forgets how large it was.
        g_platformAdvanceBytes -= kept.bytes.Bytes();
        kept.bytes.Reset();
        kept.generation = g_FreeType.CacheGeneration();
    }
    thread_local std::string key;
    key.assign(reinterpret_cast<const char*>(&copy), sizeof copy);
    key.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
    auto answer = [&](const PlatformAdvances::Answer& a) {
        if (ascent) *ascent = a.ascent;
        if (descent) *descent = a.descent;
        return a.extent;
    };
    if (const auto hit = kept.answers.find(key); hit != kept.answers.end()) return answer(hit->second);
    // Stays all zero when no face opens, and is kept like any other answer.
    PlatformAdvances::Answer measured;
    // The family is asked for by name whatever its coverage: the catalogue
    // wants the script of the text to find a family without Latin.
    const unsigned short script = TextScript(text);
    FT_Face face = nullptr;
    if ((g_FreeType.face_requester(&copy, nullptr, &face, 720, 720, false, script, true) == 0 ||
         (script != 0 && g_FreeType.face_requester(&copy, nullptr, &face, 720, 720, false, 0, true) == 0)) &&
        face->size) {
        const ShapedText shaped(g_FreeType.GetHbFont(face), text);
        const unsigned int count = shaped.Count();
        const hb_glyph_position_t* pos = shaped.Positions();
        // A face of fixed sizes (colour emoji in strikes) is measured in the
        // strike it has; the platform scales it to the size asked for.
        const double k = !FT_IS_SCALABLE(face) && face->size->metrics.y_ppem > 0
                             ? double(size) / face->size->metrics.y_ppem
                             : 1.0;
        double width = 0;
        for (unsigned int i = 0; i < count; ++i) width += pos[i].x_advance / 64.0;
        width *= k;
        const double a = face->size->metrics.ascender / 64.0 * k;
        const double d = -face->size->metrics.descender / 64.0 * k;
        measured.ascent = static_cast<int>(std::ceil(a));
        measured.descent = static_cast<int>(std::ceil(d));
        // The height is rounded from the sum: 100.4 and 20.4 give 101 and 21 apart, but 121
        // together.
        measured.extent = CSize(static_cast<long>(std::ceil(width)), static_cast<long>(std::ceil(a + d)));
    }
    const size_t before = kept.bytes.Bytes();
    if (kept.bytes.Add(kKeptNodeBytes + sizeof key + key.size() + sizeof measured)) kept.answers.clear();
    g_platformAdvanceBytes += kept.bytes.Bytes() - before;
    return answer(kept.answers.emplace(key, measured).first->second);
}

bool NxFreeType::GetGlyphData(tagLOGFONT* lf, _GLYPHMETRICS& gm, std::u16string text, unsigned int, int,
                              bool) {
    int ascent = 0, descent = 0;
    const CSize extent = GetAdvance(lf, std::move(text), &ascent, &descent);
    if (extent.cx == 0 && extent.cy == 0) return false;
    gm.gmBlackBoxX = static_cast<uint32_t>(extent.cx);
    gm.gmCellIncX = static_cast<int16_t>(extent.cx);
    gm.gmBlackBoxY = static_cast<uint32_t>(extent.cy);
    // This field carries the ascent, from the top of the line to its baseline, and not a vertical
    // step.
    gm.gmCellIncY = static_cast<int16_t>(ascent);
    gm.gmptGlyphOrigin = tagPOINT{0, 0};
    return true;
}

size_t NxFreeType::KeptAnswerBytes() {
    return m_fontLinkBytes.Bytes() + g_platformAdvanceBytes.load();
}

void NxFreeType::clearCache() {
    // Raised before the early return, so kept advances expire even when there is no cache manager.
    ++m_nCacheGeneration;
    if (!m_cacheManager) return;
    // The manager is emptied first, because its faces were looked up by the ids that are freed
    // next.
    FTC_Manager_Reset(m_cacheManager);
    FreeFaceIds();
}

}  // namespace ngxcore
