/*
 * Converts text between UTF-16 and 8-bit encodings through ICU, choosing the encoding from a
 * Windows language identifier. LangIdToCharSet turns the identifier into an ICU locale name, then
 * looks its language, and for some rows its script, up in kCharSets. The two conversion functions
 * open a converter by the resulting name and run it twice, first to measure and then to write.
 * Failures come back as empty strings, so a caller can't tell them from empty input.
 */
#include "base/TextEncoding.h"

#include <climits>
#include <memory>
#include <string_view>
#include <vector>

#include <unicode/locid.h>
#include <unicode/ucnv.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

namespace ngxcore {

namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// Gives null when ICU can't open the name, which callers must test. ICU warnings are not failures
// and keep the converter.
ConverterPtr OpenConverter(const std::string& name) {
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr c(ucnv_open(name.c_str(), &status));
    if (U_FAILURE(status)) c.reset();
    return c;
}

// The script column decides between the two names of a row.
struct CharSetRow {
    std::initializer_list<std::string_view> languages;
    const char* script;  // null when the row has no script condition
    const char* withScript;
    const char* otherwise;
};

// Rows are tried from the top and the first one listing the language decides, so a code added to a
// second row would have no effect there.
const CharSetRow kCharSets[] = {
    {{"en", "es", "pt", "fr", "de",  "sv",  "no",  "nb",  "nn",  "nl", "ga",  "qu", "da", "gd",  "ca", "ff",
      "id", "ig", "is", "kl", "pap", "ha",  "it",  "br",  "cy",  "fi", "fil", "gl", "fo", "haw", "lb", "eu",
      "ms", "oc", "rm", "rw", "se",  "sma", "smj", "smn", "sms", "so", "tn",  "wo", "xh", "yi",  "yo"},
     nullptr,
     nullptr,
     "Windows-1252"},
    {{"zh"}, "Hant", "Big5", "windows-936"},
    {{"ar", "ckb", "ku", "fa", "ps", "ug", "ur"}, nullptr, nullptr, "windows-1256"},
    {{"ja"}, nullptr, nullptr, "Shift_JIS"},
    {{"ko"}, nullptr, nullptr, "korean"},
    {{"ru", "ba", "be", "bg", "kk", "ky", "mk", "sah", "tg", "tt"}, nullptr, nullptr, "windows-1251"},
    {{"cs", "hr", "hsb", "dsb", "hu", "pl", "ro", "tk"}, nullptr, nullptr, "windows-1250"},
    {{"he", "iw"}, nullptr, nullptr, "windows-1255"},
    {{"th"}, nullptr, nullptr, "windows-874"},
    {{"tr"}, nullptr, nullptr, "windows-1254"},
    {{"vi"}, nullptr, nullptr, "windows-1258"},
    {{"az"}, "Cyrl", "windows-1251", "windows-1254"},
    {{"bn"}, nullptr, nullptr, "windows-57003"},
    {{"el"}, nullptr, nullptr, "windows-1253"},
    {{"gu"}, nullptr, nullptr, "windows-57010"},
    {{"hi"}, nullptr, nullptr, "windows-57002"},
    {{"bs", "sr"}, "Cyrl", "windows-1251", "windows-1250"},
    {{"kn"}, nullptr, nullptr, "windows-57008"},
    {{"et", "lt", "lv"}, nullptr, nullptr, "windows-1257"},
    {{"mn"}, "Cyrl", "windows-1251", "windows-1250"},
    {{"mt"}, nullptr, nullptr, "iso-8859-3"},
    {{"pa"}, "Arab", "windows-1256", "windows-57011"},
    {{"ta"}, nullptr, nullptr, "windows-57004"},
    {{"te"}, nullptr, nullptr, "windows-57005"},
    {{"uz"}, "Cyrl", "windows-1251", "windows-1254"},
};

// ICU's locale name for an LCID, or empty; 32 bytes hold every name it has.
std::string LocaleNameForLcid(uint32_t lcid) {
    char name[32] = {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = uloc_getLocaleForLCID(lcid, name, sizeof name, &status);
    // The not-terminated warning doesn't count as a failure in U_FAILURE, yet it means the name
    // filled the whole buffer. Building a string from it would then read past the end.
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING || n <= 0) return {};
    return name;
}

// Some identifiers name a locale without its script although the language is
// written in more than one (ICU gives "mn_MN" for Mongolian in Cyrillic);
// the usual script of that locale decides then.
std::string LikelyScript(const std::string& name) {
    // addLikelySubtags changes the locale in place, so "mn_MN" gains the script "Cyrl" before it
    // is read back.
    icu::Locale locale(name.c_str());
    UErrorCode status = U_ZERO_ERROR;
    locale.addLikelySubtags(status);
    if (U_FAILURE(status)) return {};
    return locale.getScript();
}

}  // namespace

std::string LangIdToCharSet(int langId) {
    if (langId == 0) return "UTF-8";
    std::string language, script;
    const std::string name = LocaleNameForLcid(static_cast<uint32_t>(langId));
    if (!name.empty()) {
        const icu::Locale locale(name.c_str());
        language = locale.getLanguage();
        script = locale.getScript();
    }
    // An identifier without a locale name leaves the language empty, which matches no row and ends
    // in UTF-8.
    for (const CharSetRow& row : kCharSets) {
        for (std::string_view code : row.languages) {
            if (code != language) continue;
            // The likely script is worked out only when the row depends on it and the name carries
            // none. "zh_Hant_TW" matches "Hant" directly and gives Big5; "mn_MN" is completed to
            // "Cyrl" and gives windows-1251. A script that stays unknown selects the row's other
            // name.
            if (row.script != nullptr && script.empty()) script = LikelyScript(name);
            if (row.script != nullptr && script == row.script) return row.withScript;
            return row.otherwise;
        }
    }
    return "UTF-8";
}

std::u16string stringToU16string(std::string s, int langId) {
    if (s.empty()) return {};
    // ICU takes lengths as int32_t, so a longer input would be cut by the casts below.
    if (s.size() > static_cast<size_t>(INT32_MAX)) return {};
    ConverterPtr conv = OpenConverter(LangIdToCharSet(langId));
    if (!conv) return {};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t need =
        ucnv_toUChars(conv.get(), nullptr, 0, s.data(), static_cast<int32_t>(s.size()), &status);
    // Measuring with no buffer normally reports an overflow along with the needed length, so that
    // one error is expected here.
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return {};
    std::vector<UChar> out(static_cast<size_t>(need) + 1);
    // ICU functions return at once when handed a failed status, so the overflow from measuring
    // must be cleared before the real conversion. The extra unit above leaves space for ICU's
    // terminator.
    status = U_ZERO_ERROR;
    ucnv_reset(conv.get());
    const int32_t n = ucnv_toUChars(conv.get(), out.data(), static_cast<int32_t>(out.size()), s.data(),
                                    static_cast<int32_t>(s.size()), &status);
    if (U_FAILURE(status) || n < 0 || n > need) return {};
    // Built from the length rather than the terminator, so zero units inside the text survive.
    return std::u16string(out.data(), out.data() + n);
}

std::string u16stringToString(std::u16string s, int langId) {
    const size_t end = s.find(u'\0');
    if (end != std::u16string::npos) s.resize(end);
    if (s.empty()) return {};
    // The encoded length must fit int32_t as well; this limit holds for up to eight bytes per
    // unit.
    if (s.size() > static_cast<size_t>(INT32_MAX / 8)) return {};
    const icu::UnicodeString text(false, s.data(), static_cast<int32_t>(s.size()));
    // UTF-8 needs no converter. Unpaired surrogates come out as U+FFFD.
    if (langId == 0) {
        std::string utf8;
        text.toUTF8String(utf8);
        return utf8;
    }
    ConverterPtr conv = OpenConverter(LangIdToCharSet(langId));
    if (!conv) return {};
    UErrorCode status = U_ZERO_ERROR;
    // Ask for the size first so that stateful converters (ISCII switches
    // scripts with extra bytes) are never cut off.
    const int32_t need =
        ucnv_fromUChars(conv.get(), nullptr, 0, s.data(), static_cast<int32_t>(s.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return {};
    // The spare bytes start as zero, so the terminator that the return below relies on is present
    // even when the text takes exactly the measured length.
    std::vector<char> out(static_cast<size_t>(need) + 4, 0);
    status = U_ZERO_ERROR;
    ucnv_reset(conv.get());
    const int32_t n = ucnv_fromUChars(conv.get(), out.data(), static_cast<int32_t>(out.size()), s.data(),
                                      static_cast<int32_t>(s.size()), &status);
    if (U_FAILURE(status) || n < 0) return {};
    return std::string(out.data());  // up to the first zero byte
}

std::u16string u8ToU16string(const char* s) {
    if (s == nullptr) return {};
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(s));
    return std::u16string(text.getBuffer(), static_cast<size_t>(text.length()));
}

bool IsDBCSLeadByteEx(int codePage, unsigned char b) {
    switch (codePage) {
        case 932:
            // The gap from 0xA0 to 0xDF holds the single-byte half-width katakana.
            return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        case 936:
        case 949:
        case 950:
            return b >= 0x81 && b <= 0xFE;
        case 1361:
            return (b >= 0x84 && b <= 0xD3) || (b >= 0xD8 && b <= 0xDE) || (b >= 0xE0 && b <= 0xF9);
        case 65001:
            // 0xC0 and 0xC1 could only start overlong forms, and bytes above 0xF4 would pass
            // U+10FFFF. Unlike in the other pages, a lead byte here may be followed by up to three
            // more bytes.
            return b >= 0xC2 && b <= 0xF4;
        default:
            return false;
    }
}

std::string LcidToISO639_1Code(uint32_t lcid) {
    const std::string name = LocaleNameForLcid(lcid);
    if (name.empty()) return {};
    const icu::Locale locale(name.c_str());
    if (locale.isBogus()) return {};
    return locale.getName();
}

uint32_t ISO639ToLcidCode(const std::string& name) {
    const icu::Locale locale(name.c_str());
    if (locale.isBogus()) return 0;
    return locale.getLCID();
}

}  // namespace ngxcore
