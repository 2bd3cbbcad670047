#pragma once
// A table's grid size and sizing flags, as the engine exchanges them whole.
#include <cstdint>

struct TablePropertyIOS {
    int64_t width = 0;   // columns
    int64_t height = 0;  // rows
    bool autoSize = false;
    bool keepSize = false;
};
