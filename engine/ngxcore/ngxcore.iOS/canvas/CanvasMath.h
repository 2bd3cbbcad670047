#pragma once
// Rounding shared by the canvas's coordinate conversions, and the matrix
// steps of its mappings.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "base/MulDiv.h"

namespace ngxcore {

// Nearest integer, halves away from zero, held inside the 32-bit range that
// engine coordinates keep to; a NaN from a zero extent gives 0.
inline int64_t RoundCoord(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // What std::round gives, without its library call on every size and
    // corner mapped.
    return RoundHalfAway(v < lo ? lo : (v > hi ? hi : v));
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

// A transformation Cairo can use: a zero extent would make it singular and
// leave the context unusable for good.
inline bool UsableScale(float s) {
    return std::isfinite(s) && s != 0.0f;
}

// What Cairo's translate and scale do to its matrix: the step goes before
// the matrix, and a matrix that is no longer invertible puts the context in
// error.
inline bool InvertibleMatrix(const cairo_matrix_t& m) {
    const double det = m.xx * m.yy - m.yx * m.xy;
    return std::isfinite(det) && det != 0;
}

inline bool TranslatedUsable(cairo_matrix_t& m, double tx, double ty) {
    if (!std::isfinite(tx) || !std::isfinite(ty)) return false;
    TranslateMatrix(m, tx, ty);
    return InvertibleMatrix(m);
}

inline bool ScaledUsable(cairo_matrix_t& m, double sx, double sy) {
    if (!std::isfinite(sx) || !std::isfinite(sy) || sx * sy == 0) return false;
    ScaleMatrix(m, sx, sy);
    return InvertibleMatrix(m);
}

// The matrix of a mapping over the base matrix, for an invertible base: its
// scale (the viewport extents over the window extents) and the origins. A
// mapping whose scale Cairo could not use stands at the base. False where
// the context would be put in error.
inline bool MapOver(const cairo_matrix_t& base, bool textMode, float sx, float sy, float viewportX,
                    float viewportY, float windowX, float windowY, cairo_matrix_t& ctm) {
    ctm = base;
    if (textMode) return TranslatedUsable(ctm, viewportX - windowX, viewportY - windowY);
    if (!UsableScale(sx) || !UsableScale(sy)) return true;
    return TranslatedUsable(ctm, viewportX - windowX * sx, viewportY - windowY * sy) &&
           ScaledUsable(ctm, sx, sy);
}

// std::round without the library call, which placing a glyph's mask makes
// twice: exact where a double's integer part fits (a zero keeps no sign),
// the library's elsewhere.
inline double RoundWhole(double v) {
    return std::fabs(v) < 0x1p52 ? double(RoundHalfAway(v)) : std::round(v);
}

}  // namespace ngxcore
