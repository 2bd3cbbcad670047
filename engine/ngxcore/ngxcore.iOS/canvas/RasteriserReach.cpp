/*
 * Measures the box and length of what is about to be drawn, so that a caller can turn away or
 * simplify shapes too large for Cairo. StrokeReach supplies the margin that the two box tests add
 * around a shape, while DashesBeyondReach compares the path's length with its dash pattern. The
 * path and drawing state of the context are only read.
 */
#include "canvas/RasteriserReach.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ngxcore {

double StrokeReach(cairo_t* cr) {
    // The largest factor wins and is scaled by the line width: with miter joins, a limit of 10 and
    // a width of 2 the reach is about 1.414 * 10 * 2 = 28.3 units.
    double reach = 0.5;
    if (cairo_get_line_cap(cr) == CAIRO_LINE_CAP_SQUARE) reach = M_SQRT1_2;
    if (cairo_get_line_join(cr) == CAIRO_LINE_JOIN_MITER)
        reach = std::max(reach, M_SQRT2 * cairo_get_miter_limit(cr));
    return reach * cairo_get_line_width(cr);
}

bool BoxWithinRasteriserReach(cairo_t* cr, double x1, double y1, double x2, double y2, double reach) {
    const double xs[2] = {std::min(x1, x2) - reach, std::max(x1, x2) + reach};
    const double ys[2] = {std::min(y1, y2) - reach, std::max(y1, y2) + reach};
    // The matrix may rotate or shear, so the box's device extremes can come from any corner. All
    // four are tested; being affine, the map keeps the rest of the box between them.
    for (const double x : xs)
        for (const double y : ys) {
            double dx = x, dy = y;
            cairo_user_to_device(cr, &dx, &dy);
            // Written as a negated "less than" so that a NaN coordinate, for which each comparison
            // is false, counts as out of reach.
            if (!(std::fabs(dx) < kRasteriserReach && std::fabs(dy) < kRasteriserReach)) return false;
        }
    return true;
}

bool PathWithinRasteriserReach(cairo_t* cr, double reach) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    return BoxWithinRasteriserReach(cr, x1, y1, x2, y2, reach);
}

bool DashesBeyondReach(cairo_t* cr) {
    const int count = cairo_get_dash_count(cr);
    if (count <= 0) return false;
    std::vector<double> dashes(static_cast<size_t>(count));
    double offset = 0;
    cairo_get_dash(cr, dashes.data(), &offset);
    double period = 0;
    for (const double d : dashes) period += d;
    // An odd count repeats with its on and off swapped: the period is twice as long.
    if (count % 2) period *= 2;
    // An all-zero pattern has no period to count; the negated test also catches NaN.
    if (!(period > 0)) return false;
    // Dashes of 3 and 1 have a period of 4, which puts the limit at 4 * 65536 = 262144 units.
    const double limit = kMaxDashPeriods * period;
    cairo_path_t* path = cairo_copy_path_flat(cr);
    double length = 0, x = 0, y = 0, startX = 0, startY = 0;
    // The walk ends as soon as the limit is passed, since the exact length no longer matters. A
    // path that could not be copied keeps length 0 and yields false.
    if (path->status == CAIRO_STATUS_SUCCESS)
        for (int i = 0; i < path->num_data && length <= limit; i += path->data[i].header.length) {
            const cairo_path_data_t* d = &path->data[i];
            switch (d->header.type) {
                case CAIRO_PATH_MOVE_TO:
                    x = startX = d[1].point.x;
                    y = startY = d[1].point.y;
                    break;
                case CAIRO_PATH_LINE_TO:
                    length += std::hypot(d[1].point.x - x, d[1].point.y - y);
                    x = d[1].point.x;
                    y = d[1].point.y;
                    break;
                // The closing edge carries no point of its own, so it is measured back to the
                // start remembered at the last move.
                case CAIRO_PATH_CLOSE_PATH:
                    length += std::hypot(startX - x, startY - y);
                    x = startX;
                    y = startY;
                    break;
                default:
                    break;
            }
        }
    cairo_path_destroy(path);
    return length > limit;
}

}  // namespace ngxcore
