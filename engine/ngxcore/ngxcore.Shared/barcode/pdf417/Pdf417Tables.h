#pragma once
// Constant tables of the PDF417 and MicroPDF417 encoder.
#include <cstdint>

inline constexpr int kPdfCodewordCount = 929;
inline constexpr int kMicroSizeCount = 34;  // MicroPDF417 size indexes 0..33
inline constexpr int kCcaSizeCount = 17;    // CC-A size indexes, stored after them

// Codeword patterns by cluster (0, 3, 6): the low 16 bits of the 17 modules,
// the leading bar implied.
extern const uint16_t nCluster0[kPdfCodewordCount];
extern const uint16_t nCluster3[kPdfCodewordCount];
extern const uint16_t nCluster6[kPdfCodewordCount];

// Check codewords by error correction level 0..8.
extern const int16_t gEccToCWs[9];

struct MicroSizeEntry {
    int16_t rows;  // 0 ends a column block
    int16_t sizeIndex;
};
// [0] MicroPDF417, [1] CC-A; then the column count 1..4 (index 0..3).
extern const MicroSizeEntry MicroPDF417_SymbolSize_Table[2][4][12];

// Check codeword count of a size index (MicroPDF417 0..33, CC-A 34..50):
// gMicroEccToCWs[gMicroEccLevel[index]].
extern const uint8_t gMicroEccLevel[kMicroSizeCount + kCcaSizeCount];
extern const int16_t gMicroEccToCWs[20];

struct PdfSetRowAddressPattern {
    static const uint8_t cPatternMap[kMicroSizeCount + kCcaSizeCount][3];
    static const uint8_t cRowAddressPatternLR[52][6];
    static const uint8_t cRowAddressPatternC[52][6];
};
