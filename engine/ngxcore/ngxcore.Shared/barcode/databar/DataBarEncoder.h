#pragma once
// The GS1 DataBar encoder: one call encodes one symbol of any of the seven
// variants and returns it as rows of modules.
//
// Module array (allocated with malloc, released by the caller with free):
//   [0]          R, the number of module rows (separator rows included)
//   [1 .. R]     the module count of each row, top row first
//   [R + 1 ..]   the modules of all rows, top row first, 1 dark and 0 light
// Expanded Stacked allocates every row at the full row width, so its block can
// be longer than the content its header describes.
#include <cstdint>

namespace ngxcore {

struct DataBarParam {
    int64_t family = 0;           // 0 Omnidirectional family, 1 Limited, 2 Expanded family
    int16_t variant = 0;          // family 0: 0 omni, 1 truncated, 2 stacked, 3 stacked omni;
                                  // family 2: 0 one row, 1 stacked
    int16_t expandedColumns = 0;  // Expanded Stacked: symbol characters per full row
    int16_t checkDigitMode = 0;   // 0 carried and verified, 1 computed, 2 by length (families 0, 1)
    int16_t linkage = 0;          // non-zero when a composite component accompanies the symbol
    const uint8_t* data = nullptr;
    int64_t length = 0;
    int64_t checkDigit = 0;   // out: the GTIN check digit
    int16_t charsPerRow = 0;  // out
    int16_t rowCount = 0;     // out: symbol rows, separator rows not counted
    int64_t errorCode = 0;    // out, written only when the call fails
};

namespace databar {
inline constexpr int64_t kErrOmniComputed = 21610;     // family 0 data refused, check digit computed
inline constexpr int64_t kErrOmniCarried = 21611;      // family 0 data refused, check digit carried
inline constexpr int64_t kErrLimitedComputed = 21620;  // family 1, check digit computed
inline constexpr int64_t kErrLimitedCarried = 21621;   // family 1, check digit carried
inline constexpr int64_t kErrDate = 21630;             // Expanded: a date field with a bad month
inline constexpr int64_t kErrCharacter = 21631;        // Expanded: a character it cannot encode
inline constexpr int64_t kErrCheckDigit = 21001;       // the carried check digit is wrong
inline constexpr int64_t kErrTooLong = 22101;          // Expanded: more than 21 data codewords
inline constexpr int64_t kErrSetting = 25000;          // a variant or row width the layout cannot take
inline constexpr int64_t kErrMemory = 25001;
}  // namespace databar

// Null on failure with errorCode set; null with errorCode 0 when there is
// nothing to encode; null with errorCode untouched for an unknown family or
// Omnidirectional-family variant.
int16_t* DataBarEncode(DataBarParam* param);

}  // namespace ngxcore
