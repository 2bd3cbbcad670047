#pragma once
// What the picture tests share: the document tests' shell helper (the output
// of a command, errors included), a whole file's bytes and what a drawing
// leaves on a white screen canvas.
#include <cairo.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "../document/DocumentTestSupport.h"
#include "canvas/NxCanvas.h"

namespace picture_test {

using document_test::Shell;

inline std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// The bytes of a white width x height screen canvas once draw has drawn on it.
inline std::vector<unsigned char> DrawnPixels(int width, int height,
                                              const std::function<void(ngxcore::NxCanvas&)>& draw) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    ngxcore::NxCanvas canvas;
    canvas.Attach(cr, ngxcore::tagSIZE{0, 0}, 1.0f);
    draw(canvas);
    canvas.Detach();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> pixels(data, data + size_t(cairo_image_surface_get_stride(surface)) * height);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return pixels;
}

}  // namespace picture_test
