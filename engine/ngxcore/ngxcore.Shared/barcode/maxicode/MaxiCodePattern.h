#pragma once
// Where the bits of MaxiCode's 144 codewords lie in the hexagon grid.
#include <cstdint>

struct MaxiCode_Pattern {
    // Per codeword six (row, column) pairs, one a bit from the most significant.
    static const uint8_t _cPlacementTable[144][6][2];
    // The orientation modules that are always dark.
    static const uint8_t _cDarkOrientation[13][2];
};
