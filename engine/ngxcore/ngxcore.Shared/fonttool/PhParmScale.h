#pragma once
// Rescaling a font's hint parameters when its outlines are scaled.
#include <cstdint>

#include "fontplatform/FontPlatform.h"
#include "fonttool/QFontHandle.h"

namespace ngxcore {

struct PH_BLUE_ENTRY {
    std::int16_t scaled, unscaled, other;
};

struct PH_FONT_PARM {
    Q_FONT_HANDLE font;
    std::int32_t matrixFlag;
    std::int32_t hintFlag;
    std::int32_t blueCount;
    double xScale, yScale;
    std::int16_t xOffset, yOffset;
    std::int16_t xCentre, yCentre;
    std::int16_t fontBox[4];
    PH_BLUE_ENTRY blue[64];
};

std::int16_t ph_x_scale(const PH_FONT_PARM* p, std::int64_t v);
std::int16_t ph_y_scale(const PH_FONT_PARM* p, std::int64_t v);
std::int16_t ph_x_scale_distance(const PH_FONT_PARM* p, std::int64_t v);
std::int16_t ph_y_scale_distance(const PH_FONT_PARM* p, std::int64_t v);
// Reads "BlueValues" into the blue entries; the result of the read.
int ph_scale_st_blue_init(PH_FONT_PARM* p);
// Rescales the font's matrix (matrix flag) and hint parameters (hint flag) in
// its file.
int ph_font_parm_scale_change(PH_FONT_PARM* p);

}  // namespace ngxcore
