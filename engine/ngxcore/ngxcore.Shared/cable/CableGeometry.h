#pragma once
// Grid arithmetic of the cable label on lengths that may come from a file:
// every sum stays far inside the 32-bit boundaries the table keeps.
#include <algorithm>
#include <cstdint>

#include "base/CRect.h"

namespace ngxcore::cable_geometry {

constexpr int64_t kGridLimit = int64_t(1) << 28;

inline int32_t Fit(int64_t v) { return int32_t(std::clamp<int64_t>(v, -kGridLimit, kGridLimit)); }

// pi times the diameter (plus a rounding offset), truncated toward zero.
inline int32_t Circumference(uint32_t diameter, double offset = 0.0) {
    const double v = 3.141592653589793 * double(diameter) + offset;
    return Fit(int64_t(std::min(v, double(kGridLimit))));
}

inline CRect Normalised(CRect r) {
    r.NormalizeRect();
    return r;
}

}  // namespace ngxcore::cable_geometry
