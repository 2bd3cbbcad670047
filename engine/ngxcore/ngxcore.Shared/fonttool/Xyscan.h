#pragma once
// Raster scan conversion of one colour layer's shape-vector data into a
// one-bit bitmap or run-length rows, with dropout control.
#include <array>
#include <cstdint>
#include <vector>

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

// One line piece of a contour that crosses at least one scan line centre,
// monotone from its first row to its end row (exclusive); dir is +1 when the
// contour runs down the rows there, -1 when up, 0 when it lies outside the
// rows being scanned.
struct FR_XY_SEGMENT {
    std::int64_t x0, y0, x1, y1;  // y0 < y1, 16.16 pixels
    std::int64_t startRow, endRow;
    int dir;
};

// One run of a row, first to last pixel; last < first is a dropout, whose
// pixel is recorded in the work record's list when recorded is not -1.
struct FR_XY_SPAN {
    std::int32_t first, last;
    std::int32_t recorded;
};

// The work of one raster: the shape-vector data, the bounds and working
// ranges, the segments, their crossings and the span table of the pass.
struct FR_XYSCAN_WORK {
    FR_CONTEXT* ctx = nullptr;
    std::int64_t* sv = nullptr;  // the locked shape-vector words
    std::uint64_t words = 0;
    std::int32_t clipFlags = 0;
    // Exact bounds of the points (16.16) and the same rounded to pixels.
    std::int64_t xMinExact = 0, xMaxExact = 0, yMinExact = 0, yMaxExact = 0;
    std::int64_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    // Working column and row ranges (inclusive) and the bitmap's sizes.
    std::int64_t colFirst = 0, colLast = 0, rowFirst = 0, rowLast = 0;
    std::int32_t width = 0, rows = 0, wordsPerRow = 0;
    bool bitmap = true;  // the output kind: bitmap, else run-length
    bool small = false;  // at most 32 x 32 pixels: the small-glyph dropout rule
    // Contours as (count, first x) pairs into sv.
    std::vector<std::pair<std::int64_t*, std::int64_t>> contours;
    // Sorted by first row; a row pass and a column pass each make their own.
    std::vector<FR_XY_SEGMENT> segments;
    // Per segment its crossings of the scanned rows' centres in 1/16 pixel,
    // the first of them at crossingRow.
    std::vector<std::vector<std::int64_t>> crossings;
    std::vector<std::int64_t> crossingRow;
    std::uint64_t crossingBytes = 0;
    // Spans of every scanned row and the first 32 dropout pixels.
    std::vector<std::vector<FR_XY_SPAN>> spans;
    std::vector<std::int32_t> dropouts;
    std::uint8_t* bits = nullptr;  // the bitmap rows in the output block
};

// The steps of xyscan, each 0 or a negative error.
// The segments of every contour of w->sv as it stands (rows from y).
std::int32_t makesegment(FR_XYSCAN_WORK* w);
// The crossings of every segment with the row centres first .. last.
std::int32_t scanconvert(FR_XYSCAN_WORK* w, std::int64_t first, std::int64_t last);
// Spans of the rows first .. last by the winding or the even-odd rule; lo
// and hi bound the dropout pixels.
std::int32_t paintbar_non_zero(FR_XYSCAN_WORK* w, std::int64_t first, std::int64_t last, std::int64_t lo,
                               std::int64_t hi);
std::int32_t paintbar_even_odd(FR_XYSCAN_WORK* w, std::int64_t first, std::int64_t last, std::int64_t lo,
                               std::int64_t hi);
// The output block of bytes bytes with its header (bitmap: x, y, rows,
// width; run-length: y, rows), the rest zero.
std::int32_t init_output_area(FR_XYSCAN_WORK* w, std::uint64_t bytes);
// Sets every bitmap row to 0.
std::int32_t clear_bitmap(FR_XYSCAN_WORK* w);

// Reads ctx->scanKind (1 bitmap, 0 automatic, else run-length), scanDropout,
// scanFillRule (1 even-odd), clipFlags / clip and scanParam; fills the output
// area (hOutput, outputSize, outputKind 0 bitmap / 1 run-length, outputAddress).
std::int32_t xyscan(FR_CONTEXT* ctx);

}  // namespace ngxcore
