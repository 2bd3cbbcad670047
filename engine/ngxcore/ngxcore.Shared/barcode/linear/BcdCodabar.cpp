/*
 * Draws Codabar symbols from characters whose position in kChars serves both as check value and as
 * row of kCodabarWide. Bcd_GetCodabar sums the whole data first, because the check character has
 * to be drawn before the last one, then emits bars and text together.
 */
#include "barcode/linear/BcdCodabar.h"

#include <cstdint>

#include "barcode/linear/BcdPattern.h"

namespace ngxcore {

namespace {
constexpr uint8_t Flags(const char (&e)[8]) {
    // Element i becomes bit i, so "nnnnnww" gives bits 5 and 6, 0x60. The array bound includes the
    // terminating zero, so a pattern of any length but seven does not compile.
    uint8_t bits = 0;
    for (int i = 0; i < 7; ++i)
        if (e[i] == 'w') bits |= static_cast<uint8_t>(1u << i);
    return bits;
}

constexpr char kChars[] = "0123456789-$:/.+ABCD";

// Wide flags of the seven elements by check value, bit 0 first.
constexpr uint8_t kCodabarWide[20] = {
    Flags("nnnnnww"), Flags("nnnnwwn"), Flags("nnnwnnw"), Flags("wwnnnnn"), Flags("nnwnnwn"),
    Flags("wnnnnwn"), Flags("nwnnnnw"), Flags("nwnnwnn"), Flags("nwwnnnn"), Flags("wnnwnnn"),
    Flags("nnnwwnn"), Flags("nnwwnnn"), Flags("wnnnwnw"), Flags("wnwnnnw"), Flags("wnwnwnn"),
    Flags("nnwnwnw"), Flags("nnwwnwn"), Flags("nwnwnnw"), Flags("nnnwnww"), Flags("nnnwwwn"),
};
}  // namespace

int Bcd_GetNumCodabar(int character) {
    const char c = static_cast<char>(character & 0xFF);
    for (int v = 0; v < 20; ++v)
        if (kChars[v] == c) return v;
    return 0;
}

int Bcd_GetCodeCodabar(int value) {
    value &= 0xFF;
    return value <= 19 ? kChars[value] : 0;
}

void Bcd_GetCodabar(tagBCDSTRCT* rec) {
    const int n = rec->nDataLen;
    const int narrow = Bcd_GetDot(0, rec->nSize, rec->nRatio);
    const int wide = Bcd_GetDot(1, rec->nSize, rec->nRatio);

    int sum = 0;
    for (int i = 0; i < n; ++i) sum += Bcd_GetNumCodabar(rec->szData[i]);
    // Start and stop count too: "A12B" sums to 16 + 1 + 2 + 17 = 36, so the check value is 12,
    // ':', making 48. Values stay within 0 to 15 and never yield a start or stop letter.
    const int checkValue = (16 - sum % 16) % 16;

    int pos = 0;
    int textLen = 0;
    auto put = [&](int value, char c) {
        bcd::PutText(rec, textLen++, c);
        const uint8_t flags = kCodabarWide[value];
        for (int e = 0; e < 7; ++e) pos = bcd::PutRun(rec, pos, (flags >> e) & 1 ? wide : narrow, e % 2 == 0);
        // A narrow gap parts the characters, since each one both begins and ends with a bar.
        pos += narrow;
    };
    for (int i = 0; i < n; ++i) {
        // The last data character is the stop, so the check character goes in just before it.
        if (rec->nCheckDigit && i == n - 1) put(checkValue, kChars[checkValue]);
        put(Bcd_GetNumCodabar(rec->szData[i]), rec->szData[i]);
    }
    bcd::Finish(rec, pos, textLen);
}

}  // namespace ngxcore
