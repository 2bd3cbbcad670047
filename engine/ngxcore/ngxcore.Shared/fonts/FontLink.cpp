// Linked faces for characters the requested face lacks: a fallback family
// per character and script, chosen from the platform's fallback order for
// the script's languages and then from two symbol families, and cached for
// the life of the program.
#include <unicode/locid.h>
#include <unicode/uloc.h>

#include "base/StringU16.h"
#include "base/TextEncoding.h"
#include "document/Ngx.h"
#include "fonts/NxFontCascade.h"
#include "fonts/NxFontFamilies.h"
#include "fonts/KeptBytes.h"
#include "fonts/NxFreeType.h"

namespace ngxcore {

namespace {

// Picks a substitute face for a character and opens it at the size asked for.
// GetLinkFace_requester is the way in: GetFontLink turns request, script and character into a
// family name, and GetLinkFace_requester2 loads and sizes that face. Answers are kept in
// m_mapFontLink, failures too, as an empty name. The families come from the installed
// NxFontCascadeSource, so Install must run before the first question, or misses found without it
// are kept. Script numbers are ICU's UScriptCode values, with 0 for no particular script.
constexpr unsigned short kScriptUnknown = 103;
constexpr unsigned short kScriptEmoji = 174;

std::shared_ptr<NxFontCascadeSource>& CascadeSlot() {
    static std::shared_ptr<NxFontCascadeSource> source;
    return source;
}

// The value as "%d" writes it (the keys of the link cache take it so),
// without a formatted print or a string of its own: a run falls back
// character by character, and every character asks.
void AppendDecimal(std::u16string& to, long value) {
    // The cast keeps the low 32 bits, so 4294967295 is written as -1. Negating as unsigned also
    // covers the smallest int, whose positive value no int holds.
    const int v = static_cast<int>(value);
    unsigned magnitude = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
    char16_t digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (v < 0) to.push_back(u'-');
    while (n > 0) to.push_back(digits[--n]);
}

// Chinese and Japanese share Han characters, so Ngx::m_LangID decides: 0x0404 becomes zh_Hant_TW
// and asks for zh-Hant, then zh-HK; 0x0804 asks for zh-Hans; a language other than Chinese asks
// for ja. An identifier ICU cannot name gives an empty list.
std::vector<std::string> HanLanguages() {
    char name[32] = {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uloc_getLocaleForLCID(static_cast<uint32_t>(Ngx::m_LangID), name, 32, &status);
    if (U_FAILURE(status) || length < 0) return {};
    // A name that fills all 32 places only draws a warning from ICU, so it passes the test above
    // without a terminator.
    name[length < 32 ? length : 31] = 0;
    const icu::Locale locale(name);
    if (std::string(locale.getLanguage()) == "zh") {
        if (std::string(locale.getScript()) == "Hant") return {"zh-Hant", "zh-HK"};
        return {"zh-Hans"};
    }
    return {"ja"};
}

std::vector<std::string> LanguagesForScript(unsigned short script) {
    switch (script) {
        case 2:
            return {"ar"};
        case 8:
            return {"ru", "uk"};
        case 10:
            return {"hi"};
        case 14:
            return {"el"};
        case 17:
            return HanLanguages();
        case 18:
            return {"ko"};
        case 19:
            return {"he"};
        case 20:
        case 22:
        case 54:
            return {"ja"};
        case 25:
            return {"en", "fr", "es", "es-MX", "pt-PT", "pt-BR", "it", "de", "nl", "vi", "sv", "da",
                    "fi", "nb", "tr", "id",    "ms",    "hu",    "pl", "cs", "sk", "hr", "ca", "ro"};
        case 38:
            return {"th"};
        case 73:
            return {"zh-Hans"};
        case 74:
            return {"zh-Hant"};
        default:
            return {};
    }
}

// A family name of at most 63 bytes of UTF-8, cut at a character boundary.
std::u16string ShortFamilyName(std::string family) {
    if (family.size() > 63) {
        // 35 two-byte characters make 70 bytes: byte 63 is a continuation byte, so the cut moves
        // back to 62 and keeps 31 whole characters.
        size_t end = 63;
        while (end > 0 && (static_cast<unsigned char>(family[end]) & 0xC0) == 0x80) --end;
        family.resize(end);
    }
    return u8ToU16string(family.c_str());
}

// With emojiRule set, the emoji family keeps its fixed name. Otherwise the font's family record in
// the language of Ngx::m_LangID is used, or the shortened family name when that record is missing.
std::u16string FallbackName(NxFontCascadeSource& cascade, const NxSystemFont& font, bool emojiRule) {
    const std::string family = cascade.FamilyName(font);
    if (emojiRule && family == kColorEmojiFamily) return u8ToU16string(kColorEmojiFamily);
    std::u16string name = NxFontFamilies::GetName(font, 1, 1, static_cast<unsigned short>(Ngx::m_LangID));
    return name.empty() ? ShortFamilyName(family) : name;
}

}  // namespace

void NxFontCascadeSource::Install(std::shared_ptr<NxFontCascadeSource> source) {
    CascadeSlot() = std::move(source);
}

std::shared_ptr<NxFontCascadeSource> NxFontCascadeSource::Installed() {
    return CascadeSlot();
}

bool NxFreeType::GetFontLink(const tagLOGFONT* src, tagLOGFONT* dst, unsigned long ch, bool,
                             unsigned short script) {
    if (!src || !dst) return false;
    *dst = *src;
    // A lone high surrogate of unknown script is turned away before the map is asked, so it leaves
    // no entry.
    if ((ch & 0xFFFFFC00ul) == 0xD800 && script == kScriptUnknown) return false;

    const std::u16string requested = FaceNameOf(*src);
    // One buffer for the key of every question; the map copies it when it keeps an answer.
    thread_local std::u16string key;
    // Face Symbols, character set 0, pitch 34, script 8 and character 1046 give
    // SymbolsCharSet-0PitchAndFamily-34_script-8_glyph-1046. The words keep neighbouring numbers
    // apart. Height and weight are left out, so one answer serves every size.
    key.assign(requested);
    key.append(u"CharSet-");
    AppendDecimal(key, src->lfCharSet);
    key.append(u"PitchAndFamily-");
    AppendDecimal(key, src->lfPitchAndFamily);
    key.append(u"_script-");
    AppendDecimal(key, script);
    key.append(u"_glyph-");
    AppendDecimal(key, static_cast<long>(ch));
    dst->lfPitchAndFamily = 0;
    if (const auto it = m_mapFontLink.find(key); it != m_mapFontLink.end()) {
        strcpy_u16(dst->lfFaceName, 32, it->second.faceName.c_str());
        return !it->second.faceName.empty();
    }
    // Looking the family up may ask again and reuse the buffer.
    const std::u16string asked = key;

    // Keyed by character: every character a user types that the face lacks
    // adds an answer.
    auto keep = [&](std::u16string name) {
        // When Add returns true the whole map is emptied before the new answer goes in, so the
        // newest one survives.
        if (m_fontLinkBytes.Add(kKeptNodeBytes + sizeof asked + sizeof(_FALLBACK_FONT) +
                                (asked.size() + name.size()) * sizeof(char16_t)))
            m_mapFontLink.clear();
        m_mapFontLink[asked].faceName = std::move(name);
    };
    auto remember = [&](const std::u16string& name) {
        strcpy_u16(dst->lfFaceName, 32, name.c_str());
        // Kept as read back from the 32-unit field, so a later hit gives the same name as this
        // first answer.
        keep(FaceNameOf(*dst));
        return true;
    };

    const std::shared_ptr<NxFontCascadeSource> cascade = NxFontCascadeSource::Installed();
    if (cascade && ch <= 0x10FFFF) {
        const char32_t c = static_cast<char32_t>(ch);
        std::string family = g_Fontfamily->GetFamilyName(requested);
        if (family.empty()) family = u16stringToString(requested, 0);
        if (auto font = cascade->FirstFontWithCharacter(family, LanguagesForScript(script), c))
            return remember(FallbackName(*cascade, *font, true));

        bool exists = false;
        auto symbols = [&](const char16_t* name) {
            return cascade->FamilyFontWithCharacter(u16stringToString(ResolveFaceAlias(name), 0), c, exists);
        };
        std::unique_ptr<NxSystemFont> font = symbols(u"Apple Symbols");
        // The source reports through exists: Symbols is tried only if that is still false after
        // Apple Symbols, while Zapf Dingbats is tried whenever no font has been found.
        if (!font && !exists) font = symbols(u"Symbols");
        if (!font) font = symbols(u"Zapf Dingbats");
        if (font) return remember(FallbackName(*cascade, *font, false));
    }
    // Also reached with no cascade or with a character above 0x10FFFF. The empty name makes the
    // next such question fail at the map.
    keep(std::u16string());
    return false;
}

int NxFreeType::GetLinkFace_requester(const tagLOGFONT* lf, unsigned long ch, FT_Face primary, FT_Face* out,
                                      unsigned int xres, unsigned int yres, bool flag,
                                      unsigned short script) {
    if (!lf || !out) return -1;
    tagLOGFONT copy = *lf;
    if (script == kScriptEmoji) {
        // Every emoji of every run asks, at each size a fit tries.
        static const std::u16string emojiFamily = u8ToU16string(kColorEmojiFamily);
        strcpy_u16(copy.lfFaceName, 32, emojiFamily.c_str());
        copy.lfPitchAndFamily = 0;
        script = 0;
    } else if (!GetFontLink(lf, &copy, ch, false, script)) {
        return 1;
    }
    // A link that leads back to the requested face opens it at weight 400; a different face keeps
    // the requested weight.
    if (SameFaceName(copy, *lf)) copy.lfWeight = 400;
    const int result = GetLinkFace_requester2(&copy, primary, out, xres, yres, flag, script);
    // A failure with a script is asked once more with 0, and that second result stands. Emoji
    // already have script 0 here.
    if (script != 0 && result != 0) return GetLinkFace_requester2(&copy, primary, out, xres, yres, flag, 0);
    return result;
}

int NxFreeType::GetLinkFace_requester2(const tagLOGFONT* lf, FT_Face primary, FT_Face* out, unsigned int xres,
                                       unsigned int yres, bool flag, unsigned short script) {
    if (!lf || !out) return -1;
    // The primary face only sets the width asked for, so a request of the
    // natural width is answered whatever face it falls back from.
    const uint8_t flags = static_cast<uint8_t>(4 | (flag ? 1 : 0));
    SizedFace* kept = lf->lfWidth == 0 ? &KeptFaceSlot(*lf, xres, yres, script, flags) : nullptr;
    if (kept && TakeKeptFace(*kept, *lf, xres, yres, script, flags, out)) return 0;
    tagLOGFONT copy = RequestFont(*lf);
    _FONT_DATA* id = GetFaceId(&copy, script, flag, false);
    if (EnsureCacheManager() != 0) return 1;
    FT_Face f = nullptr;
    if (const FT_Error e = FTC_Manager_LookupFace(m_cacheManager, id, &f)) return e;
    SelectCharmap(f, copy.lfCharSet);
    // Tenths of a point become 26.6 points: a height of 120 gives 768, which is 12 times 64. A
    // face of fixed sizes passes 0.
    const long height = FT_IS_SCALABLE(f) ? GetRealFontHeight(&copy, f) * 64 / 10 : 0;
    const int rc = SizeFace(id, f, copy, primary, height, xres, yres, out);
    if (kept) KeepFace(*kept, *lf, xres, yres, script, flags, rc, *out);
    return rc;
}

// Charsets of one script fold together, such as 0 and 162 into 25, Latin. An unlisted charset
// gives 0, for which MeasureFace makes no second try.
unsigned short NxFreeType::GetScript(unsigned long charset) {
    switch (charset) {
        case 0:
        case 162:
        case 163:
        case 186:
            return 25;
        case 2:
            return 129;
        case 128:
            return 54;
        case 129:
        case 130:
            return 18;
        case 134:
            return 73;
        case 136:
            return 74;
        case 161:
            return 14;
        case 177:
            return 19;
        case 178:
            return 2;
        case 204:
            return 8;
        case 222:
            return 38;
        default:
            return 0;
    }
}

// The charset asked for wins if the face has its bit; otherwise the first set bit in kOrder
// decides. With bits 2 and 17 set, 204 stays 204, but 161 gives 128, since bit 17 stands before
// bit 2. Charset 130 is not in kOrder, so it is returned only when asked for.
unsigned long NxFreeType::GetCharSet(unsigned long codePageRange1, unsigned long charset) {
    static const struct {
        unsigned long charset;
        int bit;
    } kBits[] = {{2, 31},  {128, 17}, {129, 19}, {130, 21}, {134, 18}, {136, 20}, {204, 2},  {238, 1},
                 {161, 3}, {162, 4},  {163, 8},  {177, 5},  {178, 6},  {186, 7},  {222, 16}, {0, 0}};
    for (const auto& e : kBits)
        if (e.charset == charset) {
            if ((codePageRange1 >> e.bit) & 1u) return charset;
            break;
        }
    static const struct {
        int bit;
        unsigned long charset;
    } kOrder[] = {{0, 0},   {17, 128}, {18, 134}, {20, 136}, {19, 129}, {5, 177}, {6, 178}, {1, 238},
                  {2, 204}, {3, 161},  {4, 162},  {7, 186},  {31, 2},   {8, 163}, {16, 222}};
    for (const auto& e : kOrder)
        if ((codePageRange1 >> e.bit) & 1u) return e.charset;
    return 0;
}

}  // namespace ngxcore
