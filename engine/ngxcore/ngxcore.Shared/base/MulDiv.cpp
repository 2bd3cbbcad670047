/*
 * Scales a value by a ratio, widening the product before dividing so that it cannot overflow an
 * int.
 */
#include "base/MulDiv.h"

#include <cstdint>

namespace ngxcore {

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const int64_t sum = static_cast<int64_t>(a) * b + c / 2;
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(sum / c)));
}

// Rounds the magnitudes and restores the sign last: -7 * 1 / 2 gives (7 + 1) / 2 = 4, so -4, where
// MulDiv gives -3.
int MulDivRounded(int a, int b, int c) {
    if (c == 0) return -1;
    const int64_t product = static_cast<int64_t>(a) * b, divisor = c;
    const int64_t magnitude = ((product < 0 ? -product : product) + (divisor < 0 ? -divisor : divisor) / 2) /
                              (divisor < 0 ? -divisor : divisor);
    return static_cast<int>((product < 0) != (divisor < 0) ? -magnitude : magnitude);
}

double MulDivDouble(double a, double b, double c) {
    return static_cast<double>(static_cast<long double>(a) * b / c);
}

}  // namespace ngxcore
