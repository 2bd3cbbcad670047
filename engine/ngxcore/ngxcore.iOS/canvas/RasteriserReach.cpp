#include "canvas/RasteriserReach.h"

#include <algorithm>
#include <cmath>

namespace ngxcore {

double StrokeReach(cairo_t* cr) {
    double reach = 0.5;
    if (cairo_get_line_cap(cr) == CAIRO_LINE_CAP_SQUARE) reach = M_SQRT1_2;
    if (cairo_get_line_join(cr) == CAIRO_LINE_JOIN_MITER)
        reach = std::max(reach, M_SQRT2 * cairo_get_miter_limit(cr));
    return reach * cairo_get_line_width(cr);
}

bool BoxWithinRasteriserReach(cairo_t* cr, double x1, double y1, double x2, double y2, double reach) {
    const double xs[2] = {std::min(x1, x2) - reach, std::max(x1, x2) + reach};
    const double ys[2] = {std::min(y1, y2) - reach, std::max(y1, y2) + reach};
    for (const double x : xs)
        for (const double y : ys) {
            double dx = x, dy = y;
            cairo_user_to_device(cr, &dx, &dy);
            if (!(std::fabs(dx) < kRasteriserReach && std::fabs(dy) < kRasteriserReach)) return false;
        }
    return true;
}

bool PathWithinRasteriserReach(cairo_t* cr, double reach) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    return BoxWithinRasteriserReach(cr, x1, y1, x2, y2, reach);
}

}  // namespace ngxcore
