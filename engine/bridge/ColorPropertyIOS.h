#pragma once
// An object's three colours, 24-bit with red in the low byte.
#include <cstdint>

struct ColorPropertyIOS {
    int64_t rgbBrush = 0;
    int64_t rgbPen = 0;
    int64_t rgbBack = 0;
};
