#pragma once
// Measurement records of the font back end, in the manner of a classic
// desktop drawing interface.
#include <cstdint>

#include "base/GeometryRecords.h"

namespace ngxcore {

struct tagTEXTMETRIC {
    int64_t tmHeight = 0;
    int64_t tmAscent = 0;
    int64_t tmDescent = 0;
    int64_t tmInternalLeading = 0;
    int64_t tmExternalLeading = 0;
    int64_t tmAveCharWidth = 0;
    int64_t tmMaxCharWidth = 0;
    int64_t tmWeight = 0;
    int64_t tmOverhang = 0;
    int64_t tmDigitizedAspectX = 0;
    int64_t tmDigitizedAspectY = 0;
    char16_t tmFirstChar = 0;
    char16_t tmLastChar = 0;
    char16_t tmDefaultChar = 0;
    char16_t tmBreakChar = 0;
    uint8_t tmItalic = 0;
    uint8_t tmUnderlined = 0;
    uint8_t tmStruckOut = 0;
    uint8_t tmPitchAndFamily = 0;  // 0 fixed pitch, 1 variable pitch
    uint8_t tmCharSet = 0;
};

struct _ABC {
    int32_t abcA = 0;   // space before the glyph
    uint32_t abcB = 0;  // width of the black box
    int32_t abcC = 0;   // space after it
};

struct _GLYPHMETRICS {
    uint32_t gmBlackBoxX = 0;
    uint32_t gmBlackBoxY = 0;
    tagPOINT gmptGlyphOrigin{};
    int16_t gmCellIncX = 0;
    int16_t gmCellIncY = 0;
};

}  // namespace ngxcore
