#pragma once
// Rounding shared by the canvas's coordinate conversions.
#include <cmath>
#include <cstdint>
#include <limits>

namespace ngxcore {

// Nearest integer, halves away from zero, held inside the 32-bit range that
// engine coordinates keep to; a NaN from a zero extent gives 0.
inline int64_t RoundCoord(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    return int64_t(std::round(std::fmin(std::fmax(v, lo), hi)));
}

inline int64_t FloorCoord(double v) {
    return RoundCoord(std::floor(v));
}
inline int64_t CeilCoord(double v) {
    return RoundCoord(std::ceil(v));
}
inline int64_t TruncCoord(double v) {
    return RoundCoord(std::trunc(v));
}

}  // namespace ngxcore
