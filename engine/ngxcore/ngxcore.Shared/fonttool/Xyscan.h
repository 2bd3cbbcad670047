#pragma once
// Raster scan conversion of one colour layer's shape-vector data into a
// one-bit bitmap or run-length rows, with dropout control.
#include <array>
#include <cstdint>

#include "rasteriser/FrTypes.h"

namespace ngxcore {

// Pixel masks of a 32-pixel word, as little-endian word values of bytes in
// ascending order, most significant bit first.
extern const std::array<std::uint64_t, 32> leftptrn;     // pixels k .. 31
extern const std::array<std::uint64_t, 32> rightptrn;    // pixels 0 .. k
extern const std::array<std::uint64_t, 32> bit1pattern;  // pixel k

constexpr int XY_ERR_SEGMENT_ALLOC = -101;
constexpr int XY_ERR_CROSSING_ALLOC = -102;
constexpr int XY_ERR_SEGMENT_GROW = -103;
constexpr int XY_ERR_CROSSING_GROW = -104;
constexpr int XY_ERR_TOO_SMALL = -105;
// Shape-vector data whose counts run past its block.
constexpr int XY_ERR_BAD_DATA = -106;
// A glyph wider or taller than the 16-bit output headers can describe.
constexpr int XY_ERR_TOO_LARGE = -107;
constexpr int XY_ERR_SPAN_NON_ZERO = -111;
constexpr int XY_ERR_SPAN_EVEN_ODD = -112;
constexpr int XY_ERR_WINDING = -1111;
constexpr int XY_ERR_ODD_CROSSINGS = -1011;
constexpr int XY_ERR_OUTPUT_ALLOC = -31;
constexpr int XY_ERR_OUTPUT_REALLOC = -32;
constexpr int XY_ERR_SHRINK = -21;

// Reads ctx->scanKind (1 bitmap, 0 automatic, else run-length), scanDropout,
// scanFillRule (1 even-odd), clipFlags / clip and scanParam; fills the output
// area (hOutput, outputSize, outputKind 0 bitmap / 1 run-length, outputAddress).
std::int32_t xyscan(FR_CONTEXT* ctx);

}  // namespace ngxcore
