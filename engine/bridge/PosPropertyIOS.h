#pragma once
// An object's position record: rectangle in engine units, angle in degrees,
// anchor and flip codes.
#include "DGeometry.h"

#include <cstdint>

struct PosPropertyIOS {
    DRect rcPos;
    int64_t angle = 0;
    int64_t anchor = 0;
    int64_t flip = 0;
};
