#pragma once
// Intelligent Mail barcode: a 20-digit tracking code and a routing code of 0,
// 5, 9 or 11 digits become the 65 four-state bars of the symbol.
#include <array>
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
constexpr int InitializeNof13Table(uint32_t* table, int bitCount, int tableLength) {
    auto reverse13 = [](uint32_t v) {
        uint32_t r = 0;
        for (int i = 0; i < 13; ++i)
            if (v & (1u << i)) r |= 1u << (12 - i);
        return r;
    };
    int low = 0;
    int high = tableLength - 1;
    for (uint32_t v = 0; v < 8192; ++v) {
        int bits = 0;
        for (uint32_t x = v; x != 0; x &= x - 1) ++bits;
        if (bits != bitCount) continue;
        const uint32_t reversed = reverse13(v);
        if (reversed < v) continue;
        if (reversed == v) {
            if (high < low) return 0;
            table[high--] = v;
        } else {
            if (low + 1 > high) return 0;
            table[low++] = v;
            table[low++] = reversed;
        }
    }
    return low == high + 1 ? 1 : 0;
}

// The value of a tracking code (20 digits) and a routing code (as many digits
// as its kind has) before the check sequence: its low 104 bits, least
// significant byte first, and its ten codewords before the adjustments that
// depend on the check sequence.
struct ImbCodewords {
    std::array<uint8_t, 13> bytes{};
    std::array<uint32_t, 10> codewords{};
};
// On decimal digit strings, step by step as the symbology describes it.
bool ImbCodewordsFromDigits(const char* tracking, const char* routing, int16_t routingKind,
                            ImbCodewords& out);
// In exact 128-bit integer arithmetic; what the encoder uses.
bool ImbCodewordsFromInteger(const char* tracking, const char* routing, int16_t routingKind,
                             ImbCodewords& out);

// Returns a malloc'ed array: element 0 the bar count 65, then the bars from
// left to right as ImbBar values; null with errorCode written on failure.
int16_t* IMBEncode(ImbParam* param);
