#pragma once
// What drawing straight into the pixels of an image needs to know about a
// context, so that a fast path writes the very pixels Cairo would: the
// target image, the clip as whole-pixel boxes and the source's pixel.
#include <cairo.h>

#include <cstdint>
#include <vector>

namespace ngxcore {

// A box of whole device pixels, right and bottom edges excluded.
struct PixelBox {
    int x1, y1, x2, y2;
};

// The 32-bit image a context paints into pixel for pixel (no device offset
// or scale), where pixels may be written directly; null for anything else.
cairo_surface_t* PixelTarget(cairo_t* cr);

// The clip in device pixels; Cairo lists it only when it is made of whole
// pixels, and an unclipped context lists the whole surface. False when it
// is no set of whole-pixel boxes. The context's matrix is m.
bool DeviceClipBoxes(cairo_t* cr, const cairo_matrix_t& m, std::vector<PixelBox>& clip);

// The pixel an opaque source colour writes into a 32-bit image; false when
// the source is no opaque colour of whole bytes.
bool OpaqueSourcePixel(cairo_t* cr, uint32_t& pixel);

}  // namespace ngxcore
