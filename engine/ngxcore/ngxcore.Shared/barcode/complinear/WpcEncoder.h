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
