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

// The channels of a pixel times a byte, rounded as Cairo's compositing
// rounds them, two channels at a time: no channel carries into the next (a
// product and its rounding stay below 2^16).
inline uint32_t MulPixel(uint32_t p, uint32_t a) {
    uint32_t lo = (p & 0x00FF00FFu) * a + 0x00800080u;
    lo = ((lo + ((lo >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t hi = ((p >> 8) & 0x00FF00FFu) * a + 0x00800080u;
    hi = (hi + ((hi >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return lo | hi;
}

// Whether LayOver is quicker here than Cairo's own paint: it lays eight
// pixels a step where the processor has AVX2.
bool LaysOverQuickly();

// The premultiplied 32-bit image source laid over the pixels of the 32-bit
// image target, its pixel (0, 0) on the target's (x, y), within the box:
// each channel the source's plus the one below times the source's
// transparency, rounded and held at 255, as Cairo's over of the two makes
// it. The pixels written are noted as drawn.
void LayOver(cairo_surface_t* target, cairo_surface_t* source, int x, int y, const PixelBox& box);

}  // namespace ngxcore
