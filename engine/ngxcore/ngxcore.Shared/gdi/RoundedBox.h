#pragma once
// The pixels of a round rectangle of a w x h box at the origin, whose corners
// are ellipse quadrants of radii rx and ry (the box's ellipse when they are
// half its sides): a pixel belongs when its centre lies inside. Region masks
// are filled by this rule and shapes hit-tested by it.
#include <cstdint>

namespace ngxcore {

// rx and ry are at most half the box's sides; with either 0 the box is square-cornered.
inline bool RoundedBoxHolds(double w, double h, double rx, double ry, int64_t x, int64_t y) {
    if (!(rx > 0 && ry > 0)) return true;
    const double cx = double(x) + 0.5, cy = double(y) + 0.5;
    // Only the corner squares are cut; the test is against the corner's own
    // ellipse quadrant.
    const double ex = cx < rx ? rx : cx > w - rx ? w - rx : cx;
    const double ey = cy < ry ? ry : cy > h - ry ? h - ry : cy;
    const double dx = (cx - ex) / rx, dy = (cy - ey) / ry;
    return dx * dx + dy * dy <= 1.0;
}

}  // namespace ngxcore
