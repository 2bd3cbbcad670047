#pragma once
// The GS1 modulo-10 check digit shared by the EAN/UPC, ITF, DataBar and
// composite encoders: weights 3, 1, 3 ... from the rightmost digit.
#include <cstdint>

namespace ngxcore {

// Of `count` digit values (0 to 9).
int Gs1CheckDigit(const uint8_t* digits, int count);

// Of `count` characters "0" to "9"; any other character counts as 0, as the
// linear encoders have always read their already checked text.
int Gs1CheckDigit(const char* digits, int count);

}  // namespace ngxcore
