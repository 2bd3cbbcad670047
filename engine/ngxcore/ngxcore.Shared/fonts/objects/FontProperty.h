#pragma once
// The font of a text-bearing object as the object bridge exchanges it.
#include <cstdint>
#include <string>

namespace ngxcore {

struct _FontProperty {
    std::u16string fontName;
    std::u16string fontStyle;  // empty: chosen by bBold and bItalic
    bool bBold = false;
    bool bItalic = false;
    int32_t fontSize = 0;  // tenths of a point; 0 sets 24 points, negative keeps the size
    int32_t effect = 0;
    int32_t nUnderline = 0;
    int32_t nStrikeout = 0;
    uint32_t color = 0;  // 0x00BBGGRR
};

}  // namespace ngxcore
