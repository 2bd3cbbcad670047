#pragma once
// EAN/UPC symbol characters and number-set choices, shared by the linear
// encoder and the linear parts of the composite symbols.
#include <cstdint>

namespace ngxcore {

enum EanNumberSet : uint8_t { kEanSetA = 0, kEanSetB = 1, kEanSetC = 2 };

// Digit widths of number set A in modules, space first (7 modules). Set C has
// the same widths bar first; set B has set C's widths in reverse order, space first.
extern const uint8_t kEanSetAWidths[10][4];

// The digits as 7-module patterns for sets A, B and C; bit 0 is the first
// module, 1 is bar.
extern const uint8_t tblEAN[10][3];

// Number sets of the six left digits of EAN-13 by the leading digit (0 = A, 1 = B).
extern const uint8_t tblffc[10][6];
// UPC-E number system 0: sets of the six digits by the check digit (0 = A
// (odd), 1 = B (even)); number system 1 is the complement.
extern const uint8_t tblzsupce[10][6];
// 2-digit add-on: sets by the add-on value modulo 4.
extern const uint8_t tblIsbn2[4][2];
// 5-digit add-on: sets by the add-on check value.
extern const uint8_t tblIsbn5[10][5];

// The UPC-A number (11 digit values, number system 0, no check digit) that
// six UPC-E digit values stand for.
void ExpandUpcE(const uint8_t* upcE, uint8_t* upcA);

// Guards as widths in modules.
inline constexpr uint8_t kEanNormalGuard[3] = {1, 1, 1};         // bar first
inline constexpr uint8_t kEanCentreGuard[5] = {1, 1, 1, 1, 1};   // space first
inline constexpr uint8_t kUpceEndGuard[6] = {1, 1, 1, 1, 1, 1};  // space first
inline constexpr uint8_t kEanAddOnStart[3] = {1, 1, 2};          // bar first
inline constexpr uint8_t kEanAddOnSeparator[2] = {1, 1};         // space first

}  // namespace ngxcore
