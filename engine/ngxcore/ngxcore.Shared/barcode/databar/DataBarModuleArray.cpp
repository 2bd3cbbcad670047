/*
 * Allocates the result block, headed by the row count and one width per row, and expands element
 * widths into modules behind that header.
 */
#include "barcode/databar/DataBarModuleArray.h"

namespace ngxcore {

bool DataBarModuleArray::Allocate(int rows, size_t capacity) {
    const size_t values = 1 + static_cast<size_t>(rows) + capacity;
    block_.reset(static_cast<int16_t*>(std::calloc(values, sizeof(int16_t))));
    if (!block_) return false;
    rows_ = rows;
    block_.get()[0] = static_cast<int16_t>(rows);
    return true;
}

int16_t* WriteDataBarElements(int16_t* out, const int8_t* widths, int count, bool firstDark) {
    int16_t colour = firstDark ? 1 : 0;
    for (int i = 0; i < count; ++i) {
        // A width of 0 writes nothing, yet the colour still flips.
        for (int m = 0; m < widths[i]; ++m) *out++ = colour;
        colour = static_cast<int16_t>(1 - colour);
    }
    return out;
}

}  // namespace ngxcore
