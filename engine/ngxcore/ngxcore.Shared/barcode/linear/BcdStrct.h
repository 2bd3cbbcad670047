#pragma once
// The work record of the linear and postal encoders. The caller owns it (one
// per barcode object), fills protocol, variant, check flag, ratio and data,
// and reads back the bar pattern and the human-readable characters.
#include <cstdint>

namespace ngxcore {

// Linear protocol numbers; + kBcdLongLayer asks for the second layer of bars.
enum BcdProtocol : int {
    kBcdCode39 = 0,
    kBcdItf25 = 1,
    kBcdUpcA = 2,
    kBcdUpcE = 3,
    kBcdEan13 = 4,
    kBcdEan8 = 5,
    kBcdCodabar = 6,
    kBcdCode128 = 7,
    kBcdEan128 = 8,
    kBcdPostnet = 9,
    kBcdLaserBarcode = 10,
    kBcdIsbn2 = 11,
    kBcdIsbn5 = 12,
};
inline constexpr int kBcdLongLayer = 128;

inline constexpr int kBcdDataSize = 512;
inline constexpr int kBcdPatternBytes = 4096;
inline constexpr int kBcdPatternDots = kBcdPatternBytes * 8;
inline constexpr int kBcdTextSize = 512;

struct tagBCDSTRCT {
    uint16_t nProtocol = 0;  // the dispatcher reads it as signed
    int16_t nSize = 0;       // narrow element / module is nSize + 2 dots; -1 gives 1 dot
    uint16_t nCheckDigit = 0;
    uint16_t nRatio = 0;  // 0 = 1:3, 1 = 1:2.5, 2 = 1:2
    char szData[kBcdDataSize] = {};
    int16_t nDataLen = 0;
    // Bit k is bit k % 8 of byte k / 8, first dot in the least significant
    // bit; 1 is bar.
    uint8_t byPattern[kBcdPatternBytes] = {};
    uint16_t nPatternLen = 0;
    char szText[kBcdTextSize] = {};  // not NUL-terminated
    uint16_t nTextLen = 0;
};

}  // namespace ngxcore
