#pragma once
// The frame record: the design's category and style, and whether resizing
// stretches only the centre of the pattern.
#include <cstdint>

struct FramePropertyIOS {
    int64_t nCategory = 0;
    int64_t nStyle = 0;
    bool bStretchCenterOnly = false;
};
