#pragma once
// Cairo keeps a path's device coordinates in 24.8 fixed point. An edge that
// runs 2^23 pixels or more overflows the height it is rasterised with: an
// outline of such edges that crosses itself, filled or stroked through a
// clip of several boxes, crashed the rasteriser. A path whose box, with what
// the pen adds around it, stays inside 2^22 pixels of the origin holds no
// such edge. At print resolution that is well over a hundred metres, so only
// a damaged file draws that far.
#include <cairo.h>

namespace ngxcore {

inline constexpr double kRasteriserReach = double(1 << 22);

// How far a stroke reaches from its path, in user units, as Cairo bounds it:
// half the width, a square cap's corner or a miter's point.
double StrokeReach(cairo_t* cr);

// Whether the user-space box, widened by `reach` user units, lies within
// kRasteriserReach device pixels of the origin under the context's matrix.
bool BoxWithinRasteriserReach(cairo_t* cr, double x1, double y1, double x2, double y2, double reach = 0);

// The same for the current path's box.
bool PathWithinRasteriserReach(cairo_t* cr, double reach = 0);

// Cairo strokes a dashed path dash by dash. A damaged metafile's pen of
// dashes a few units long, along an outline millions of units round (its
// mapping squeezed the units to a hair along one side), took Cairo over a
// minute to stroke, and the label with it that long to open. Past
// kMaxDashPeriods periods of its pattern the dashes are finer than any
// label shows: such a path is stroked whole.
inline constexpr double kMaxDashPeriods = double(1 << 16);

// Whether the current path is longer, in user units, than kMaxDashPeriods
// periods of the context's dash pattern (false without a pattern).
bool DashesBeyondReach(cairo_t* cr);

}  // namespace ngxcore
