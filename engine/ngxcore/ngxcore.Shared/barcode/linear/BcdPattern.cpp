/*
 * Supplies element widths, run writers and the closing step of the linear encoders. PutRun keeps
 * counting past the end of the buffer while dropping the dots, so an encoder can draw without
 * checking for room. Finish must therefore come last: it sees from the final position that a
 * symbol did not fit.
 */
#include "barcode/linear/BcdPattern.h"

#include <cstring>

namespace ngxcore {

int16_t Bcd_GetDot(int wide, int nSize, int nRatio) {
    const int narrow = nSize + 2;
    if (!wide) return static_cast<int16_t>(narrow);
    switch (nRatio) {
        case 1:  // 1:2.5; rounded down, 1 and 3 dots would give a ratio of 2 and 2.33
            if (narrow == 1) return 3;
            if (narrow == 3) return 8;
            return static_cast<int16_t>(narrow * 5 / 2);
        case 2:
            return static_cast<int16_t>(narrow * 2);
        default:  // 1:3, also for a ratio out of range; one-dot narrows get a 4-dot wide element
            return static_cast<int16_t>(narrow == 1 ? 4 : narrow * 3);
    }
}

namespace bcd {

void Finish(tagBCDSTRCT* rec, int patternDots, int textLength) {
    if (patternDots < 0 || patternDots > kBcdPatternDots || textLength < 0 || textLength > kBcdTextSize) {
        std::memset(rec->byPattern, 0, sizeof rec->byPattern);
        std::memset(rec->szText, 0, sizeof rec->szText);
        rec->nPatternLen = 0;
        rec->nTextLen = 0;
        return;
    }
    rec->nPatternLen = static_cast<uint16_t>(patternDots);
    rec->nTextLen = static_cast<uint16_t>(textLength);
}

}  // namespace bcd

void Bcd_MakeBcd(tagBCDSTRCT* rec, int width, int position, int white) {
    bcd::PutRun(rec, position, width, white == 0);
}

// Bits are taken lowest first: value 5, count 3 and width 2 at position 0 give bar, space, bar of
// two dots each and return 6. Modules past the eighth stay unset but still count in the returned
// position.
uint16_t getPattern(tagBCDSTRCT* rec, int count, uint16_t position, int width, uint8_t value) {
    int pos = position;
    for (int i = 0; i < count && i < 8; ++i) pos = bcd::PutRun(rec, pos, width, (value >> i) & 1);
    return count <= 0 ? position : static_cast<uint16_t>(position + count * width);
}

}  // namespace ngxcore
