#pragma once

#include <cmath>

namespace ngxcore {

// (a * b + c / 2) / c in 64 bits, truncating toward zero; -1 for a zero
// divisor. An overflowing quotient wraps to its low 32 bits.
int MulDiv(int a, int b, int c);

// a * b / c in 64 bits rounded to the nearest integer, halves away from zero
// whatever the signs; -1 for a zero divisor.
int MulDivRounded(int a, int b, int c);

// a * b / c rounded once; a zero c yields an infinity or NaN.
double MulDivDouble(double a, double b, double c);

// std::lround without the call, for the unit widths of every run at every
// line division: the fraction x - trunc(x) is exact below 2^52, so the
// halves go away from zero as there.
inline long RoundHalfAway(double x) {
    if (!(std::fabs(x) < 4503599627370496.0)) return std::lround(x);
    const long t = static_cast<long>(x);
    const double fraction = x - static_cast<double>(t);
    return fraction >= 0.5 ? t + 1 : fraction <= -0.5 ? t - 1 : t;
}

}  // namespace ngxcore
