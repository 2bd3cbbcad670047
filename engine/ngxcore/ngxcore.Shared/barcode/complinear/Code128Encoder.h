#pragma once
// Code 128 (and GS1-128) as bar and space widths, for the linear part of
// composite symbols, with automatic code sets A, B and C.
#include <array>
#include <cstdint>
#include <vector>

struct Code128Param {
    int16_t applicationMode = 0;  // 1: GS1-128 with GTIN handling; set back to 0 when the data is no GTIN
    int16_t checkDigitMode = 1;   // 1: no check value in the data; written back as 1 after GTIN handling
    int16_t manualCodeSets = 0;
    int16_t messageAppend = 0;
    int16_t compositeType = 0;      // 0 none, 1 or 2 CC-A / CC-B, 3 CC-C: adds the linkage character
    const uint8_t* data = nullptr;  // ESC "1" = FNC1, ESC ESC = the byte 27
    int64_t length = 0;
    int64_t checkDigit = 0;  // out: check character value, or the GTIN check digit
    int64_t errorCode = 0;   // written only on failure
};

enum Code128Error : int64_t {
    kCode128BadData = 21120,
    kCode128OutOfMemory = 25001,
};

inline constexpr int kCode128Fnc1Value = 256;  // a data value, not a byte

// The standard's six element widths, bar first, of the symbol values 0 to
// 105; the stop pattern is 2 3 3 1 1 1 2.
struct Code128_Pattern {
    static const std::array<std::array<uint8_t, 6>, 106> _cPatternTable;
    static constexpr uint8_t _cStopPattern[7] = {2, 3, 3, 1, 1, 1, 2};
};

// A malloc'ed array: [0] the number of widths N, [1..N] the widths in modules
// from the first bar (six per symbol character, seven for the stop). Null
// with errorCode written on failure (0 for empty data).
//
// The caller's data buffer is never freed or replaced: GTIN handling works on
// a copy of its own.
int16_t* Code128Encode(Code128Param* param);

// The data value at position pos (in values) with escapes resolved: 0..255,
// kCode128Fnc1Value, -1 past the end, -2 for an invalid escape. byteOffset
// advances over the bytes read.
int Code128_GetValue(const uint8_t* data, int64_t length, int64_t* byteOffset);

// Appends the symbol values of one data value in code set 1 (A), 2 (B) or 3
// (C): in C a digit pair (value and next) or FNC1; in A and B a single FNC4
// first when fnc4 is set, SHIFT and the value in the other set when shifted,
// FNC1 as 102. latched tells that the extended latch is on (the caller keeps
// it). Returns the data values consumed, or -2 when the set cannot hold the
// value (nothing is appended then).
int Code128_GetSetSymbolValue(int codeSet, bool shifted, bool fnc4, bool latched, int value, int nextValue,
                              std::vector<int>& output);
