#pragma once

namespace ngxcore {

// (a * b + c / 2) / c in 64 bits, truncating toward zero; -1 for a zero
// divisor. An overflowing quotient wraps to its low 32 bits.
int MulDiv(int a, int b, int c);

// a * b / c in 64 bits rounded to the nearest integer, halves away from zero
// whatever the signs; -1 for a zero divisor.
int MulDivRounded(int a, int b, int c);

// a * b / c rounded once; a zero c yields an infinity or NaN.
double MulDivDouble(double a, double b, double c);

}  // namespace ngxcore
