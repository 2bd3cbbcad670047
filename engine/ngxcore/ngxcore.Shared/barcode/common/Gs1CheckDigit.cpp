/*
 * Computes a weighted modulo-10 check digit in one template, which both overloads feed through a
 * small digit-reading lambda.
 */
#include "barcode/common/Gs1CheckDigit.h"

namespace ngxcore {

namespace {

template <typename DigitAt>
int WeightedCheck(int count, DigitAt digitAt) {
    int sum = 0;
    for (int i = 0; i < count; ++i) sum += digitAt(i) * ((count - 1 - i) % 2 == 0 ? 3 : 1);
    // The outer modulo turns 10 into 0; the digits 1, 2, 3 sum to 3 + 2 + 9 = 14 and give 6.
    return (10 - sum % 10) % 10;
}

}  // namespace

int Gs1CheckDigit(const uint8_t* digits, int count) {
    return WeightedCheck(count, [digits](int i) { return static_cast<int>(digits[i]); });
}

int Gs1CheckDigit(const char* digits, int count) {
    return WeightedCheck(
        count, [digits](int i) { return digits[i] >= '0' && digits[i] <= '9' ? digits[i] - '0' : 0; });
}

}  // namespace ngxcore
