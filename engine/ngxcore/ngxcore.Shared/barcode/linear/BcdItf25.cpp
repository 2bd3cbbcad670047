/*
 * Builds an Interleaved 2 of 5 symbol in the caller's work record. The digits, with any leading
 * zero and check digit, go into szText first, and the bars are then drawn from that text, so added
 * digits are drawn exactly like data. Finish comes last, as it checks the totals and stores both
 * lengths.
 */
#include "barcode/linear/BcdItf25.h"

#include <cstdint>

#include "barcode/common/Gs1CheckDigit.h"
#include "barcode/linear/BcdPattern.h"

namespace ngxcore {

namespace {
constexpr uint8_t Flags(const char (&e)[6]) {
    uint8_t bits = 0;
    for (int i = 0; i < 5; ++i)
        if (e[i] == 'w') bits |= static_cast<uint8_t>(1u << i);
    return bits;
}

// Wide flags of the five elements of each digit, bit 0 first.
constexpr uint8_t kItfWide[10] = {
    Flags("nnwwn"), Flags("wnnnw"), Flags("nwnnw"), Flags("wwnnn"), Flags("nnwnw"),
    Flags("wnwnn"), Flags("nwwnn"), Flags("nnnww"), Flags("wnnwn"), Flags("nwnwn"),
};
}  // namespace

void Bcd_GetItf25(tagBCDSTRCT* rec, int variant) {
    const bool laser = variant == kBcdLaserBarcode;
    const int n = rec->nDataLen;
    const int ratio = laser ? 0 : rec->nRatio;
    const int narrow = Bcd_GetDot(0, rec->nSize, ratio);
    const int wide = Bcd_GetDot(1, rec->nSize, ratio);
    const bool check = laser || rec->nCheckDigit;
    // The digit count must come out even for the pairs.
    const bool zeroFill = check ? n % 2 == 0 : n % 2 == 1;

    // Four data digits with a check digit become zero, four digits and check, six in all; five
    // with a check digit are already six and get no zero.
    int m = 0;
    if (zeroFill) bcd::PutText(rec, m++, '0');
    for (int i = 0; i < n; ++i) bcd::PutText(rec, m++, rec->szData[i]);
    if (check) {
        int sum = 0;
        if (laser) {
            for (int i = 0; i < n; ++i) sum += bcd::DigitOf(rec->szData[i]);
            sum %= 10;
        } else {
            sum = Gs1CheckDigit(rec->szData, n);
        }
        bcd::PutText(rec, m++, static_cast<char>('0' + sum));
    }

    int pos = 0;
    for (int i = 0; i < 4; ++i) pos = bcd::PutRun(rec, pos, narrow, i % 2 == 0);
    // The first digit of a pair sets the widths of five bars, the second those of the spaces after
    // them. For 1 and 2, bars one and five and spaces two and five are wide.
    for (int i = 0; i + 1 < m; i += 2) {
        // Digits past the text buffer are drawn as 0; Finish then clears the whole symbol because
        // m exceeds kBcdTextSize.
        const int first = i < kBcdTextSize ? bcd::DigitOf(rec->szText[i]) : 0;
        const int second = i + 1 < kBcdTextSize ? bcd::DigitOf(rec->szText[i + 1]) : 0;
        for (int e = 0; e < 5; ++e) {
            pos = bcd::PutRun(rec, pos, (kItfWide[first] >> e) & 1 ? wide : narrow, true);
            pos = bcd::PutRun(rec, pos, (kItfWide[second] >> e) & 1 ? wide : narrow, false);
        }
    }
    pos = bcd::PutRun(rec, pos, wide, true);
    pos = bcd::PutRun(rec, pos, narrow, false);
    pos = bcd::PutRun(rec, pos, narrow, true);

    bcd::Finish(rec, pos, m);
}

}  // namespace ngxcore
