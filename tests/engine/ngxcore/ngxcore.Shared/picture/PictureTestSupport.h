#pragma once
// What the picture tests share: the document tests' shell helper (the output
// of a command, errors included), a whole file's bytes and what a drawing
// leaves on a white screen canvas.
#include <cairo.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "../document/DocumentTestSupport.h"
#include "canvas/NxCanvas.h"
#include "image/bitmap/BmpBytes.h"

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

// An uncompressed BMP file of width x height at bits per pixel with no colour
// table, its pixels zero; stride takes the length of a row.
inline std::vector<unsigned char> BlankBmp(int width, int height, int bits, uint32_t& stride) {
    stride = uint32_t((int64_t(bits) * width + 31) / 32 * 4);
    const uint32_t size = 54 + stride * uint32_t(height);
    std::vector<unsigned char> bmp(size, 0);
    ngxcore::bmpbytes::PutBmpFileHeader(bmp.data(), size, 54);
    ngxcore::bmpbytes::PutU32(&bmp[14], 40);
    ngxcore::bmpbytes::PutU32(&bmp[18], uint32_t(width));
    ngxcore::bmpbytes::PutU32(&bmp[22], uint32_t(height));
    ngxcore::bmpbytes::PutU16(&bmp[26], 1);
    ngxcore::bmpbytes::PutU16(&bmp[28], uint32_t(bits));
    ngxcore::bmpbytes::PutU32(&bmp[34], stride * uint32_t(height));
    return bmp;
}

}  // namespace picture_test
