#pragma once
// Rounding shared by the canvas's coordinate conversions, and the matrix
// steps of its mappings.
#include <cairo.h>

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

// a times b (a applied first) in the very steps cairo_matrix_multiply takes,
// so to the same bits: mapping a glyph's every mask through the library
// call costs more than the arithmetic.
inline cairo_matrix_t MatrixProduct(const cairo_matrix_t& a, const cairo_matrix_t& b) {
    cairo_matrix_t r;
    r.xx = a.xx * b.xx + a.yx * b.xy;
    r.yx = a.xx * b.yx + a.yx * b.yy;
    r.xy = a.xy * b.xx + a.yy * b.xy;
    r.yy = a.xy * b.yx + a.yy * b.yy;
    r.x0 = a.x0 * b.xx + a.y0 * b.xy + b.x0;
    r.y0 = a.x0 * b.yx + a.y0 * b.yy + b.y0;
    return r;
}

// What cairo_matrix_translate and cairo_matrix_scale make of m.
inline void TranslateMatrix(cairo_matrix_t& m, double tx, double ty) {
    m = MatrixProduct(cairo_matrix_t{1, 0, 0, 1, tx, ty}, m);
}
inline void ScaleMatrix(cairo_matrix_t& m, double sx, double sy) {
    m = MatrixProduct(cairo_matrix_t{sx, 0, 0, sy, 0, 0}, m);
}

}  // namespace ngxcore
