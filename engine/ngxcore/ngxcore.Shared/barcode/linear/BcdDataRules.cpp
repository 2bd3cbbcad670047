/*
 * Filters input down to the characters a protocol can carry and tells how bytes of double-byte
 * text pair up. Bcd_CheckData goes byte by byte, dropping what does not fit, and applies the
 * framing and length rules only if nothing was dropped. The code page derived from the language
 * decides which bytes open a two-byte character, both there and in GetCodeType.
 */
#include "barcode/linear/BcdDataRules.h"

#include <cstring>

#include "barcode/linear/BcdBarcode.h"
#include "barcode/linear/BcdStrct.h"
#include "base/TextEncoding.h"

namespace ngxcore {

namespace {

bool IsCode128Byte(unsigned char b) {
    return (b >= 0x20 && b <= 0x7F) || (b >= 0xB0 && b <= 0xCF) || (b >= 0xD1 && b <= 0xD4);
}

bool Allowed(int protocol, unsigned char c) {
    const bool digit = c >= '0' && c <= '9';
    switch (protocol) {
        case kBcdCode39:
            // strchr also finds the terminating zero of its string, hence the test of c first.
            return digit || (c >= 'A' && c <= 'Z') || (c && std::strchr(" $%+-./", c));
        case kBcdCodabar:
            return digit || (c >= 'A' && c <= 'D') || (c && std::strchr("$+-./:", c));
        case kBcdCode128:
        case kBcdEan128:
            return IsCode128Byte(c);
        default:
            return digit;
    }
}

bool IsStartStop(char c) {
    return c >= 'A' && c <= 'D';
}

bool Framed(const std::string& s, size_t from) {
    // Empty text passes, and a single letter A to D counts as both start and stop.
    if (s.size() <= from) return true;
    if (!IsStartStop(s[from]) || !IsStartStop(s.back())) return false;
    for (size_t i = from + 1; i + 1 < s.size(); ++i)
        if (IsStartStop(s[i])) return false;
    return true;
}

}  // namespace

int Bcd_CodePageOfLanguage(int langId) {
    switch (langId) {
        case 1028:
        case 3076:
            return 950;
        case 1041:
            return 932;
        case 1042:
            return 949;
        case 2052:
        case 4100:
            return 936;
        default:
            return 0;
    }
}

// Appends to accepted without clearing it. On result 0 it still holds the characters that passed,
// so a caller can go on with the filtered text.
int Bcd_CheckData(int protocol, const char* data, std::string& accepted, int lengthRule, int, int langId) {
    if (protocol < 0 || protocol > 12 || !data) return 0;
    const int codePage = Bcd_CodePageOfLanguage(langId);
    const bool upper = protocol == kBcdCode39 || protocol == kBcdCodabar;
    const bool code128 = protocol == kBcdCode128 || protocol == kBcdEan128;
    const size_t n = std::strlen(data);
    const size_t before = accepted.size();

    int result = 1;
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(data[i]);
        // Code 128 bytes are tested first because 0xB0 to 0xCF are also lead bytes in code pages
        // such as 936; a control character would otherwise be dropped along with the byte after
        // it.
        if (!(code128 && IsCode128Byte(c)) && IsDBCSLeadByteEx(codePage, c)) {
            result = 0;
            ++i;  // its trail byte goes with it
            continue;
        }
        if (upper && c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
        if (Allowed(protocol, c))
            accepted += static_cast<char>(c);
        else
            result = 0;
    }
    if (!lengthRule || !result) return result;
    // Only the part appended by this call is checked for start and stop letters.
    if (protocol == kBcdCodabar && !Framed(accepted, before)) return 0;
    // Getting here means that no byte was dropped, so n is also the number of characters appended.
    return Bcd_CheckDataLength(protocol, static_cast<int>(n));
}

// Returns 1 for a single byte, 2 for a lead byte, 3 for a trail byte and 0 for an index outside
// the text. The walk has to begin at the start, since a trail byte can have the value of a lead
// byte and cannot be recognised alone.
int GetCodeType(std::string_view text, int index, int langId) {
    if (index < 0 || static_cast<size_t>(index) >= text.size()) return 0;
    const int codePage = Bcd_CodePageOfLanguage(langId);
    int pos = 0;
    while (pos <= index) {
        const bool lead = IsDBCSLeadByteEx(codePage, static_cast<unsigned char>(text[pos]));
        if (pos == index) return lead ? 2 : 1;
        if (lead && pos + 1 == index) return 3;
        pos += lead ? 2 : 1;
    }
    return 1;
}

// The result is the reverse of Bcd_CheckData's: 1 reports bad framing, 0 good framing or null or
// empty text.
int CheckCodabar(const char* text, int) {
    if (!text || !*text) return 0;
    return Framed(text, 0) ? 0 : 1;
}

}  // namespace ngxcore
