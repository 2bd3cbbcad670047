#pragma once
// EAN-13, EAN-8, UPC-A and UPC-E as bar and space widths, for the linear part
// of composite symbols.
#include <cstdint>

struct WpcParam {
    int64_t eanFamily = 1;       // 1 EAN, 0 UPC
    int16_t shortForm = 0;       // 0 EAN-13 / UPC-A, 1 EAN-8 / UPC-E
    int16_t checkDigitMode = 1;  // 1: the data has no check digit; it is computed
    const uint8_t* data = nullptr;
    int64_t length = 0;
    int64_t checkDigit = -1;  // out
    int64_t errorCode = 0;    // written only on failure
};

// The encoder's tables, equal to the standard's.
struct WPC_Pattern {
    // Per digit two six-bit number-set masks (bit 0 = the first of the six
    // digits, 1 = set B): [0] EAN-13's left half by its leading digit, [1]
    // UPC-E (number system 0) by its check digit.
    static const uint8_t _cPrefixTable[10][2];
    // Set C widths per digit, bar first: the right half of every symbol.
    static const uint8_t _cRightPatternTable[10][4];
};

struct Supplement_Pattern {
    // Per digit the widths of set A (odd parity) and then of set B (even),
    // each space first: the left half of every symbol.
    static const uint8_t _cPatternTable[10][8];
};

enum WpcError : int64_t {
    kWpcBadUpcA = 21060,
    kWpcBadUpcE = 21064,
    kWpcBadEan13 = 21070,
    kWpcBadEan8 = 21072,
    kWpcOutOfMemory = 25001,
};

// A malloc'ed array: [0] the number of widths N, [1..N] the widths in modules
// from the first bar of the start guard. Null with errorCode written on
// failure (0 for empty data).
int16_t* WPCEncode(WpcParam* param);
