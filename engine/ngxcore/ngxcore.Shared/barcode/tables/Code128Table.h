#pragma once
// Code 128 symbol characters, shared by the linear encoder and the linear
// parts of the composite symbols.
#include <array>
#include <cstdint>

namespace ngxcore {

inline constexpr int kCode128Values = 107;  // 0..105 and Stop

// Symbol values with a fixed meaning.
inline constexpr int kCode128Fnc3 = 96;
inline constexpr int kCode128Fnc2 = 97;
inline constexpr int kCode128Shift = 98;
inline constexpr int kCode128CodeC = 99;
inline constexpr int kCode128CodeB = 100;  // FNC4 in code set B
inline constexpr int kCode128CodeA = 101;  // FNC4 in code set A
inline constexpr int kCode128Fnc1 = 102;
inline constexpr int kCode128StartA = 103;
inline constexpr int kCode128StartB = 104;
inline constexpr int kCode128StartC = 105;
inline constexpr int kCode128Stop = 106;

// Element widths in modules, bar first. Values 0..105 have six elements
// (11 modules); Stop has seven (13 modules), the other rows end in 0.
extern const uint8_t kCode128Widths[kCode128Values][7];

// The same table packed: each element's width minus 1 in two bits, from bit 0
// upwards bar, space, bar, space, bar, space, and Stop's final bar in bits 12-13.
extern const std::array<uint16_t, kCode128Values> tblcode128;

inline constexpr int Code128ElementCount(int value) {
    return value == kCode128Stop ? 7 : 6;
}

// The check character of the first `count` symbols (start character first):
// the start value plus each later value times its position, modulo 103.
template <typename Symbols>
int Code128CheckValue(const Symbols& symbols, int count) {
    int64_t sum = count > 0 ? symbols[0] : 0;
    for (int i = 1; i < count; ++i) sum += static_cast<int64_t>(i) * symbols[i];
    return static_cast<int>(sum % 103);
}

}  // namespace ngxcore
