#pragma once
// The width rule and the pattern writers shared by the linear encoders.
#include <bit>
#include <cstdint>
#include <cstring>

#include "barcode/linear/BcdStrct.h"

namespace ngxcore {

// The narrow width (wide == 0) or the wide width in dots for a pattern
// variant and a wide-to-narrow ratio.
int16_t Bcd_GetDot(int wide, int nSize, int nRatio);

// Appends width dots of space (white != 0) or bar at position, the current
// end of the pattern.
void Bcd_MakeBcd(tagBCDSTRCT* rec, int width, int position, int white);

// Appends count modules of width dots; module i is bar when bit i of value is
// set. Returns position + count * width.
uint16_t getPattern(tagBCDSTRCT* rec, int count, uint16_t position, int width, uint8_t value);

namespace bcd {

// Bars between [from, from + width) are set; everything past the pattern
// buffer is dropped, so a runaway length can never write out of bounds.
// Returns the position after the run.
inline int PutRun(tagBCDSTRCT* rec, int from, int width, bool bar) {
    if (width <= 0) return from;
    const int to = from + width;
    if (!bar || from >= kBcdPatternDots) return to;
    int k = from < 0 ? 0 : from;
    const int end = to < kBcdPatternDots ? to : kBcdPatternDots;
    uint8_t* p = rec->byPattern;
    // Most runs are a few dots: one read-modify-write of a little-endian word
    // sets them, the bit order of the pattern being that of such a word.
    if constexpr (std::endian::native == std::endian::little) {
        const int byte = k >> 3;
        const int shift = k & 7;
        if (end - k + shift <= 64 && byte + 8 <= kBcdPatternBytes) {
            const int n = end - k;
            const uint64_t mask = (n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1) << shift;
            uint64_t word;
            std::memcpy(&word, p + byte, sizeof word);
            word |= mask;
            std::memcpy(p + byte, &word, sizeof word);
            return to;
        }
    }
    while (k < end && (k & 7)) p[k >> 3] |= static_cast<uint8_t>(1u << (k & 7)), ++k;
    if (end - k >= 8) {
        std::memset(p + (k >> 3), 0xFF, static_cast<size_t>((end - k) >> 3));
        k += (end - k) & ~7;
    }
    while (k < end) p[k >> 3] |= static_cast<uint8_t>(1u << (k & 7)), ++k;
    return to;
}

// Stores a text character at index, ignoring indexes past the text buffer.
inline void PutText(tagBCDSTRCT* rec, int index, char c) {
    if (index >= 0 && index < kBcdTextSize) rec->szText[index] = c;
}

// Sets the output lengths. A result larger than the record's buffers is no
// symbol: pattern and text are cleared and both lengths set to 0.
void Finish(tagBCDSTRCT* rec, int patternDots, int textLength);

// The digit value of a data byte; anything else counts as 0 so that table
// lookups stay in range whatever the caller passed.
inline int DigitOf(char c) {
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

}  // namespace bcd
}  // namespace ngxcore
