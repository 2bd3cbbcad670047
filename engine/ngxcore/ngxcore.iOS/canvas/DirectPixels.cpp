#include "canvas/DirectPixels.h"

#include <cmath>

namespace ngxcore {

namespace {

// A colour channel Cairo stores as this byte, or -1 when it is none.
int ExactByte(double channel) {
    const double v = channel * 255.0;
    const double r = std::round(v);
    return r >= 0 && r <= 255 && std::fabs(v - r) < 1e-9 ? int(r) : -1;
}

}  // namespace

cairo_surface_t* PixelTarget(cairo_t* cr) {
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (!target || cairo_surface_status(target) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    const cairo_format_t format = cairo_image_surface_get_format(target);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return nullptr;
    double ox = 0, oy = 0, sx = 1, sy = 1;
    cairo_surface_get_device_offset(target, &ox, &oy);
    cairo_surface_get_device_scale(target, &sx, &sy);
    if (ox != 0 || oy != 0 || sx != 1 || sy != 1) return nullptr;
    return target;
}

bool DeviceClipBoxes(cairo_t* cr, const cairo_matrix_t& m, std::vector<PixelBox>& clip) {
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    cairo_set_matrix(cr, &m);
    clip.clear();
    bool wholePixels = list->status == CAIRO_STATUS_SUCCESS;
    for (int k = 0; wholePixels && k < list->num_rectangles; ++k) {
        const cairo_rectangle_t& c = list->rectangles[k];
        const double x2 = c.x + c.width, y2 = c.y + c.height;
        wholePixels = c.x == std::trunc(c.x) && c.y == std::trunc(c.y) && x2 == std::trunc(x2) &&
                      y2 == std::trunc(y2) && std::fabs(c.x) < 1e9 && std::fabs(c.y) < 1e9 &&
                      std::fabs(x2) < 1e9 && std::fabs(y2) < 1e9;
        if (wholePixels) clip.push_back({int(c.x), int(c.y), int(x2), int(y2)});
    }
    cairo_rectangle_list_destroy(list);
    return wholePixels;
}

bool OpaqueSourcePixel(cairo_t* cr, uint32_t& pixel) {
    double r = 0, g = 0, b = 0, a = 0;
    if (cairo_pattern_get_rgba(cairo_get_source(cr), &r, &g, &b, &a) != CAIRO_STATUS_SUCCESS || a != 1.0)
        return false;
    const int red = ExactByte(r), green = ExactByte(g), blue = ExactByte(b);
    if (red < 0 || green < 0 || blue < 0) return false;
    pixel = 0xFF000000u | uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
    return true;
}

}  // namespace ngxcore
