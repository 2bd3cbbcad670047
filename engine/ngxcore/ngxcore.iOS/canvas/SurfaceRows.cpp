#include "canvas/SurfaceRows.h"

#include <cairo.h>

#include <climits>
#include <cstring>

#include "canvas/CairoHandles.h"

namespace ngxcore {

bool TakeSurfaceRows(cairo_surface_t* surface, int& width, int& height, std::vector<uint8_t>& rows) {
    width = height = 0;
    rows.clear();
    if (!surface) return false;
    const CairoSurfacePtr owned(surface);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* source = cairo_image_surface_get_data(surface);
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    const int bytesPerPixel = format == CAIRO_FORMAT_A8 ? 1 : 4;
    if (!source || w <= 0 || h <= 0 || w > INT_MAX / 4 || stride < w * bytesPerPixel) return false;
    const size_t rowBytes = size_t(w) * 4;
    std::vector<uint8_t> out(rowBytes * size_t(h));
    for (int y = 0; y < h; ++y) {
        const unsigned char* src = source + size_t(y) * size_t(stride);
        uint8_t* dstBytes = &out[size_t(y) * rowBytes];
        switch (format) {
            case CAIRO_FORMAT_ARGB32:
                std::memcpy(dstBytes, src, rowBytes);
                break;
            case CAIRO_FORMAT_RGB24: {
                const uint32_t* s = reinterpret_cast<const uint32_t*>(src);
                uint32_t* d = reinterpret_cast<uint32_t*>(dstBytes);
                for (int x = 0; x < w; ++x) d[x] = s[x] | 0xFF000000u;
                break;
            }
            case CAIRO_FORMAT_A8: {
                uint32_t* d = reinterpret_cast<uint32_t*>(dstBytes);
                for (int x = 0; x < w; ++x) d[x] = 0xFF000000u | 0x010101u * src[x];
                break;
            }
            default:
                return false;
        }
    }
    width = w;
    height = h;
    rows.swap(out);
    return true;
}

}  // namespace ngxcore
