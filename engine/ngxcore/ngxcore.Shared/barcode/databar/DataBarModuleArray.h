#pragma once
// The result block of DataBarEncode while it is being filled: owns the malloc'd
// block until Release hands it to the caller, so every failure path frees it.
#include <cstddef>
#include <cstdint>

#include "barcode/common/ModuleBlock.h"

namespace ngxcore {

class DataBarModuleArray {
public:
    // rows module rows and room for capacity modules after the header. The
    // whole block starts out light. False when memory is short.
    bool Allocate(int rows, size_t capacity);

    void SetRowWidth(int row, int width) { block_.get()[1 + row] = static_cast<int16_t>(width); }
    int16_t* Modules() { return block_.get() + 1 + rows_; }
    int16_t* Release() { return block_.release(); }

private:
    ModuleBlock block_;
    int rows_ = 0;
};

// Writes each element as that many module values, colours alternating from
// firstDark; returns the position after the last module.
int16_t* WriteDataBarElements(int16_t* out, const int8_t* widths, int count, bool firstDark);

}  // namespace ngxcore
