#pragma once
// Numbers read from label.xml and the package's summary texts. The text
// comes from a file, so "nan", "inf", "1e300" or twenty digits must give a
// defined value: anything that is no finite number reads as 0, and a value
// beyond the target type is clamped to its range.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "base/DecimalText.h"

namespace ngxcore {

// The leading decimal number of text, as strtod reads it in the C locale; 0
// when there is none or it is not finite.
inline double FiniteNumber(const char* text) {
    if (!text) return 0.0;
    const double value = NumberOfText(text, nullptr);
    return std::isfinite(value) ? value : 0.0;
}

// A finite value clamped to the float range; 0 for one that is not finite.
inline float ClampToFloat(double value) {
    if (!std::isfinite(value)) return 0.0f;
    constexpr double top = std::numeric_limits<float>::max();
    return float(value < -top ? -top : value > top ? top : value);
}

// A value rounded toward zero and clamped to [lo, hi]; 0 when not finite.
inline int64_t ClampToInteger(double value, int64_t lo, int64_t hi) {
    if (!std::isfinite(value)) return 0;
    if (value <= double(lo)) return lo;
    if (value >= double(hi)) return hi;
    return int64_t(value);
}

// The leading decimal integer of text (as strtoll reads it), clamped to T.
template <typename T>
T ClampedInteger(const char* text) {
    if (!text) return 0;
    const long long value = std::strtoll(text, nullptr, 10);
    if (value < std::numeric_limits<T>::min()) return std::numeric_limits<T>::min();
    if (value > std::numeric_limits<T>::max()) return std::numeric_limits<T>::max();
    return T(value);
}

}  // namespace ngxcore
