#include "fonttool/PhParmScale.h"

namespace ngxcore {

namespace {

std::int16_t Position(double scale, std::int16_t centre, std::int16_t offset, std::int64_t v) {
    if (scale == 1.0) return static_cast<std::int16_t>(v + offset);
    const auto biased = static_cast<std::int64_t>((static_cast<double>(v) - centre) * scale + centre + 65536.5);
    return static_cast<std::int16_t>(biased + offset);
}

}  // namespace

std::int16_t ph_x_scale(const PH_FONT_PARM* p, std::int64_t v) {
    return Position(p->xScale, p->xCentre, p->xOffset, v);
}
std::int16_t ph_y_scale(const PH_FONT_PARM* p, std::int64_t v) {
    return Position(p->yScale, p->yCentre, p->yOffset, v);
}
std::int16_t ph_x_scale_distance(const PH_FONT_PARM* p, std::int64_t v) {
    if (p->xScale == 1.0) return static_cast<std::int16_t>(v);
    return static_cast<std::int16_t>(ph_x_scale(p, v) - ph_x_scale(p, 0));
}
std::int16_t ph_y_scale_distance(const PH_FONT_PARM* p, std::int64_t v) {
    if (p->yScale == 1.0) return static_cast<std::int16_t>(v);
    return static_cast<std::int16_t>(ph_y_scale(p, v) - ph_y_scale(p, 0));
}

}  // namespace ngxcore
