/*
 * Implements bounded copying, searching, comparing and number conversion on zero-terminated UTF-16
 * text, and trimming, replacing, removing and normalising on string objects. Copy and append both
 * end in CopyBounded, which keeps the terminator inside the buffer, and itoa_u16 writes through
 * the same path. The trim, replace and remove functions are thin wrappers over templates, so 8-bit
 * and 16-bit text follow the same rules.
 */
#include "base/StringU16.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace ngxcore {

int lstrlen(const char16_t* s) {
    return strlen_u16(s);
}

int strlen_u16(const char16_t* s) {
    if (s == nullptr) return 0;
    int n = 0;
    while (s[n] != 0) ++n;
    return n;
}

namespace {

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

// Copies src to dst[at...] within `size` units and terminates. When the text
// is cut short, a high surrogate left without its partner is dropped too.
void CopyBounded(char16_t* dst, unsigned at, unsigned size, const char16_t* src) {
    unsigned i = at;
    if (src != nullptr) {
        // Testing i + 1 keeps one slot for the terminator, given that at is below size. With size
        // 3, an "a" followed by a surrogate pair stops at i = 2 holding the high half, so i drops
        // to 1 and the result is just "a".
        for (; i + 1 < size && *src != 0; ++i, ++src) dst[i] = *src;
        // The i > at test limits the drop to units copied by this call, so text already in front
        // of at stays whole.
        if (*src != 0 && i > at && IsHighSurrogate(dst[i - 1])) --i;
    }
    dst[i] = 0;
}

}  // namespace

void strcpy_u16(char16_t* dst, unsigned size, const char16_t* src) {
    if (dst == nullptr || size == 0) return;
    // A null src leaves dst as empty text.
    CopyBounded(dst, 0, size, src);
}

void strcat_u16(char16_t* dst, unsigned size, const char16_t* src) {
    if (dst == nullptr) return;
    unsigned len = 0;
    while (len < size && dst[len] != 0) ++len;
    if (len == size) return;  // no terminator inside the buffer: leave it alone
    CopyBounded(dst, len, size, src);
}

int strcmp_u16(const char16_t* a, const char16_t* b) {
    static const char16_t kEmpty[1] = {0};
    if (a == nullptr) a = kEmpty;
    if (b == nullptr) b = kEmpty;
    for (;; ++a, ++b) {
        // Surrogates compare by unit value, so a character above U+FFFF sorts before U+E000 to
        // U+FFFF despite its higher code point.
        const auto ua = static_cast<uint16_t>(*a), ub = static_cast<uint16_t>(*b);
        if (ua != ub) return ua < ub ? -1 : 1;
        if (ua == 0) return 0;
    }
}

const char16_t* strstr_u16(const char16_t* text, const char16_t* pattern) {
    if (text == nullptr) return nullptr;
    if (pattern == nullptr || *pattern == 0) return text;
    for (; *text != 0; ++text) {
        // The terminator of text never equals a nonzero pattern unit, so the inner loop cannot run
        // past the end.
        int i = 0;
        while (pattern[i] != 0 && text[i] == pattern[i]) ++i;
        if (pattern[i] == 0) return text;
    }
    return nullptr;
}

char16_t* strstr_u16(char16_t* text, const char16_t* pattern) {
    return const_cast<char16_t*>(strstr_u16(static_cast<const char16_t*>(text), pattern));
}

int atoi_u16(const char16_t* s) {
    if (s == nullptr) return 0;
    // Unsigned arithmetic gives overflow a defined result: "4294967297" returns 1. The sign is
    // only remembered, so "12-3" gathers 123 and returns -123.
    uint32_t value = 0;
    bool negative = false;
    for (; *s != 0; ++s) {
        if (*s >= u'0' && *s <= u'9')
            value = value * 10u + static_cast<uint32_t>(*s - u'0');
        else if (*s == u'-')
            negative = true;
        else
            break;
    }
    if (negative) value = 0u - value;
    return static_cast<int>(value);
}

char16_t* itoa_u16(int value, char16_t* dst, unsigned size) {
    if (dst == nullptr) return nullptr;
    char text[16] = {};
    // The longest result, "-2147483648", takes 11 characters, so 16 leave room for the terminator.
    // A dst that is too small gets only the leading characters.
    const int n = std::snprintf(text, sizeof text, "%d", value);
    // The digits and sign are ASCII, so widening each byte is the conversion.
    char16_t wide[16] = {};
    for (int i = 0; i < n; ++i) wide[i] = static_cast<unsigned char>(text[i]);
    strcpy_u16(dst, size, wide);
    return dst;
}

namespace {

template <typename Ch>
bool IsTrimmed(Ch c) {
    return c == Ch(' ') || c == Ch('\t') || c == Ch('\r') || c == Ch('\n');
}

template <typename Str>
Str TrimImpl(const Str& s) {
    size_t first = 0;
    while (first < s.size() && IsTrimmed(s[first])) ++first;
    // Empty text leaves here too, and past this point a kept character exists, which is what stops
    // the unchecked backward scan. For " a b\n" first is 1 and last is 3, giving "a b".
    if (first == s.size()) return s;
    size_t last = s.size() - 1;
    while (IsTrimmed(s[last])) --last;
    return s.substr(first, last - first + 1);
}

template <typename Str>
void ReplaceImpl(Str& text, const Str& search, const Str& replacement) {
    // find matches an empty text at every position, so without this return the loop would not end.
    if (search.empty()) return;
    for (size_t pos = text.find(search); pos != Str::npos; pos = text.find(search, pos)) {
        text.replace(pos, search.size(), replacement);
        // Continues behind the insertion: replacing "aa" by "a" in "aaa" gives "aa", and the
        // search resumes at index 1, where nothing matches.
        pos += replacement.size();
    }
}

template <typename Str, typename Ch>
void RemoveImpl(Str& text, Ch c) {
    text.erase(std::remove(text.begin(), text.end(), c), text.end());
}

}  // namespace

std::string trimString(const std::string& s) {
    return TrimImpl(s);
}
std::u16string trimString(const std::u16string& s) {
    return TrimImpl(s);
}

std::string_view trimStringView(std::string_view s) {
    return TrimImpl(s);
}

std::string ReplaceString(std::string text, const std::string& search, const std::string& replacement) {
    ReplaceImpl(text, search, replacement);
    return text;
}

std::u16string ReplaceString(std::u16string text, const std::u16string& search,
                             const std::u16string& replacement) {
    ReplaceImpl(text, search, replacement);
    return text;
}

void strReplace(std::string& text, const std::string& search, const std::string& replacement) {
    ReplaceImpl(text, search, replacement);
}

void strReplace_u16(std::u16string& text, const std::u16string& search, const std::u16string& replacement) {
    ReplaceImpl(text, search, replacement);
}

void strRemove(std::string& text, char c) {
    RemoveImpl(text, c);
}
void strRemove_u16(std::u16string& text, char16_t c) {
    RemoveImpl(text, c);
}

std::u16string strNormalize(std::u16string s) {
    const size_t end = s.find(u'\0');
    if (end != std::u16string::npos) s.resize(end);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || nfc == nullptr) return s;
    // This object only refers to the characters of s, so s must stay alive and unmodified until
    // normalize is done. The normalizer is a shared instance owned by ICU and must not be deleted.
    const icu::UnicodeString in(false, s.data(), static_cast<int32_t>(s.size()));
    const icu::UnicodeString out = nfc->normalize(in, status);
    if (U_FAILURE(status)) return s;
    return std::u16string(out.getBuffer(), static_cast<size_t>(out.length()));
}

char* strupr(char* s) {
    if (s == nullptr) return nullptr;
    // toupper is defined only for unsigned char values and EOF, so a negative char has to be
    // converted first.
    for (char* p = s; *p != 0; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    return s;
}

void strlwr(char* s) {
    if (s == nullptr) return;
    for (char* p = s; *p != 0; ++p) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
}

}  // namespace ngxcore
