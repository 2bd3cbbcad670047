#pragma once
// An object's brush, pen, line-end and fill settings.
#include <cstdint>

struct DrawPropertyIOS {
    int64_t brushStyle = 0;
    int64_t brushHatch = 0;
    int64_t penStyle = 0;
    int64_t penWidth = 0;  // quarter points
    bool bNoFill = false;
    bool bReverse = false;
    int64_t arrowBgn = 0;
    int64_t arrowEnd = 0;
    int64_t fillMethod = 0;
};
