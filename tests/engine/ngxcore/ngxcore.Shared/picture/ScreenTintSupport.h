#pragma once
// The media of the grey screen tint, and the two pixels a tint test reads
// back, for the picture's and the pattern fill's tests.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "canvas/NxCanvas.h"

namespace screen_tint {

// A medium's ink and paper (colour refs, red in the low byte) and what black
// and white become on screen (0xRRGGBB).
struct Medium {
    uint32_t ink, paper;
    uint32_t black, white;
};

inline const std::vector<Medium>& Media() {
    static const std::vector<Medium> media{
        {0xFF0000, 0x00FFFF, 0x0000FF, 0xFFFF00},  // blue on yellow
        {0x0000FF, 0xFFFFFF, 0xFF0000, 0xFFFFFF},  // red on white
        {0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000},  // white on black
        {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF},  // black on white: as drawn
    };
    return media;
}

// What draw leaves at (20, 25) and (80, 25) of a 100 x 50 screen canvas, as
// 0xRRGGBB: the left and the right pixel of a two-pixel image drawn over it.
inline std::pair<uint32_t, uint32_t> LeftAndRight(const std::function<void(ngxcore::NxCanvas&)>& draw) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 50);
    cairo_t* cr = cairo_create(surface);
    ngxcore::NxCanvas canvas;
    canvas.Attach(cr, ngxcore::tagSIZE{0, 0}, 1.0f);
    draw(canvas);
    canvas.Detach();
    cairo_surface_flush(surface);
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                        25 * cairo_image_surface_get_stride(surface));
    const std::pair<uint32_t, uint32_t> both{row[20] & 0xFFFFFF, row[80] & 0xFFFFFF};
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return both;
}

}  // namespace screen_tint
