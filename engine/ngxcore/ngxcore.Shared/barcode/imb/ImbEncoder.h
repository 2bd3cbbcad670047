#pragma once
// Intelligent Mail barcode: a 20-digit tracking code and a routing code of 0,
// 5, 9 or 11 digits become the 65 four-state bars of the symbol.
#include <cstdint>

struct ImbParam {
    int16_t routingKind = 0;  // 1: 5 digits, 2: 9, 3: 11, other: no routing code
    const uint8_t* data = nullptr;
    int64_t length = 0;
    int64_t errorCode = 0;  // written only on failure
};

enum ImbError : int64_t {
    kImbBadInput = 21560,        // plus routingKind 1..3 for the kinds with a routing code
    kImbBadSecondDigit = 21564,  // the second tracking digit is 5 to 9
    kImbOutOfMemory = 25001,
};

// Bar codes in the result.
enum ImbBar : int16_t { kImbFull = 1, kImbAscender = 2, kImbDescender = 3, kImbTracker = 4 };

struct IMB_Pattern {
    // Per bar from the left: descender character ('A'..'J'), its bit, ascender
    // character, its bit.
    static const uint8_t Bar2CharcterMapping[65][4];
};

// Fills table (tableLength entries) with the 13-bit values that have bitCount
// bits set, palindromes from the top down and the others with their reversal
// from the bottom up. Returns 1 when both ends meet exactly.
int InitializeNof13Table(uint32_t* table, int bitCount, int tableLength);

// Returns a malloc'ed array: element 0 the bar count 65, then the bars from
// left to right as ImbBar values; null with errorCode written on failure.
int16_t* IMBEncode(ImbParam* param);
