/*
 * Both layers share one routine, which stores the digits and their check digit as text and then
 * draws five bar positions for each between two full frame bars.
 */
#include "barcode/linear/BcdPostnet.h"

#include <cstdint>

#include "barcode/linear/BcdPattern.h"

namespace ngxcore {

namespace {
// Full-height bars of each digit's five, bit 4 first.
constexpr uint8_t kPostnetFull[10] = {0b11000, 0b00011, 0b00101, 0b00110, 0b01001,
                                      0b01010, 0b01100, 0b10001, 0b10010, 0b10100};

void Postnet(tagBCDSTRCT* rec, bool allBars) {
    const int n = rec->nDataLen;
    int sum = 0;
    for (int i = 0; i < n; ++i) {
        bcd::PutText(rec, i, rec->szData[i]);
        sum += bcd::DigitOf(rec->szData[i]);
    }
    // The check digit brings the sum to a multiple of ten: 1 2 3 4 5 adds up to 15 and gets 5. The
    // outer % 10 turns a 10 into 0.
    bcd::PutText(rec, n, static_cast<char>('0' + (10 - sum % 10) % 10));

    int pos = 0;
    auto bar = [&](bool full) {
        pos = bcd::PutRun(rec, pos, 1, full || allBars);
        pos += 1;
    };
    bar(true);
    for (int i = 0; i <= n; ++i) {
        const uint8_t full = kPostnetFull[i < kBcdTextSize ? bcd::DigitOf(rec->szText[i]) : 0];
        for (int b = 4; b >= 0; --b) bar((full >> b) & 1);
    }
    bar(true);
    bcd::Finish(rec, pos, n + 1);
}
}  // namespace

void Bcd_GetPostnet(tagBCDSTRCT* rec) {
    Postnet(rec, false);
}
void Bcd_GetPostsub(tagBCDSTRCT* rec) {
    Postnet(rec, true);
}

}  // namespace ngxcore
