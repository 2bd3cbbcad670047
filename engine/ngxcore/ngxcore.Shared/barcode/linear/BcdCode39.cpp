/*
 * Encodes Code 39 by turning characters into values 0 to 43 that index both kChars and the pattern
 * table. Bcd_GetCode39 makes two passes over the data: the first builds the readable text and the
 * check sum, the second draws the bars, and Finish receives both lengths. The asterisks that frame
 * the symbol are added here and are not expected in the data.
 */
#include "barcode/linear/BcdCode39.h"

#include "barcode/linear/BcdPattern.h"

namespace ngxcore {

namespace {
// Elements as written in the symbology's tables, n narrow and w wide.
constexpr uint16_t Flags(const char (&e)[10]) {
    // The first letter goes to bit 0: "nnnwwnwnn" sets bits 3, 4 and 6, 0x58. Nine elements need
    // more than a byte.
    uint16_t bits = 0;
    for (int i = 0; i < 9; ++i)
        if (e[i] == 'w') bits |= static_cast<uint16_t>(1u << i);
    return bits;
}

constexpr char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
constexpr int kAsterisk = 43;
}  // namespace

const uint16_t tblcode39[44] = {
    Flags("nnnwwnwnn"), Flags("wnnwnnnnw"), Flags("nnwwnnnnw"), Flags("wnwwnnnnn"), Flags("nnnwwnnnw"),
    Flags("wnnwwnnnn"), Flags("nnwwwnnnn"), Flags("nnnwnnwnw"), Flags("wnnwnnwnn"), Flags("nnwwnnwnn"),
    Flags("wnnnnwnnw"), Flags("nnwnnwnnw"), Flags("wnwnnwnnn"), Flags("nnnnwwnnw"), Flags("wnnnwwnnn"),
    Flags("nnwnwwnnn"), Flags("nnnnnwwnw"), Flags("wnnnnwwnn"), Flags("nnwnnwwnn"), Flags("nnnnwwwnn"),
    Flags("wnnnnnnww"), Flags("nnwnnnnww"), Flags("wnwnnnnwn"), Flags("nnnnwnnww"), Flags("wnnnwnnwn"),
    Flags("nnwnwnnwn"), Flags("nnnnnnwww"), Flags("wnnnnnwwn"), Flags("nnwnnnwwn"), Flags("nnnnwnwwn"),
    Flags("wwnnnnnnw"), Flags("nwwnnnnnw"), Flags("wwwnnnnnn"), Flags("nwnnwnnnw"), Flags("wwnnwnnnn"),
    Flags("nwwnwnnnn"), Flags("nwnnnnwnw"), Flags("wwnnnnwnn"), Flags("nwwnnnwnn"), Flags("nwnwnwnnn"),
    Flags("nwnwnnnwn"), Flags("nwnnnwnwn"), Flags("nnnwnwnwn"), Flags("nwnnwnwnn"),
};

int Bcd_GetNumCode39(int character) {
    const char c = static_cast<char>(character & 0xFF);
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    // Digits and letters are computed directly, so only the symbols from position 36 on are
    // searched. '*' is found too, as 43; lower case is not and falls through to 0, the value of
    // '0'.
    for (int v = 36; v < 44; ++v)
        if (kChars[v] == c) return v;
    return 0;
}

int Bcd_GetCodeCode39(int value) {
    value &= 0xFF;
    // Stops at 42 because '*' is no check character; only the low byte of the value counts.
    return value <= 42 ? kChars[value] : 0;
}

void Bcd_GetCode39(tagBCDSTRCT* rec) {
    const int n = rec->nDataLen;
    const int narrow = Bcd_GetDot(0, rec->nSize, rec->nRatio);
    const int wide = Bcd_GetDot(1, rec->nSize, rec->nRatio);

    int textLen = 0;
    bcd::PutText(rec, textLen++, '*');
    int sum = 0;
    for (int i = 0; i < n; ++i) {
        bcd::PutText(rec, textLen++, rec->szData[i]);
        sum += Bcd_GetNumCode39(rec->szData[i]);
    }
    // The check character is the sum of the values modulo 43: "CODE39" gives 12 + 24 + 13 + 14 + 3
    // + 9 = 75, leaving 32, 'W'. The text shows it before the closing asterisk, in the same place
    // as the bars.
    if (rec->nCheckDigit) bcd::PutText(rec, textLen++, static_cast<char>(Bcd_GetCodeCode39(sum % 43)));
    bcd::PutText(rec, textLen++, '*');

    int pos = 0;
    auto draw = [&](int value) {
        const uint16_t flags = tblcode39[value];
        // Even elements are bars and odd ones spaces, so each character has five bars and four
        // spaces.
        for (int e = 0; e < 9; ++e) pos = bcd::PutRun(rec, pos, (flags >> e) & 1 ? wide : narrow, e % 2 == 0);
        // The gap between characters is not part of the pattern. It is added after the closing
        // asterisk as well, so the final pos includes it.
        pos += narrow;
    };
    draw(kAsterisk);
    for (int i = 0; i < n; ++i) draw(Bcd_GetNumCode39(rec->szData[i]));
    if (rec->nCheckDigit) draw(sum % 43);
    draw(kAsterisk);

    bcd::Finish(rec, pos, textLen);
}

}  // namespace ngxcore
