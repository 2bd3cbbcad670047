#include "RasterImage.h"

#include <cairo.h>

#include <cstring>
#include <memory>

std::optional<NCWRasterImage> TakeRasterImage(cairo_surface_t* surface) {
    if (!surface) return std::nullopt;
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> owned(surface, &cairo_surface_destroy);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return std::nullopt;
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* rows = cairo_image_surface_get_data(surface);
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    const int bytesPerPixel = format == CAIRO_FORMAT_A8 ? 1 : 4;
    if (!rows || width <= 0 || height <= 0 || width > INT32_MAX / 4 || stride < width * bytesPerPixel)
        return std::nullopt;
    NCWRasterImage image;
    image.width = width;
    image.height = height;
    image.stride = width * 4;
    image.data.resize(static_cast<size_t>(image.stride) * static_cast<size_t>(height));
    switch (format) {
        case CAIRO_FORMAT_ARGB32:
            for (int y = 0; y < height; ++y)
                std::memcpy(&image.data[size_t(y) * size_t(image.stride)], rows + size_t(y) * size_t(stride),
                            size_t(image.stride));
            break;
        case CAIRO_FORMAT_RGB24:
            // The unused byte becomes an opaque alpha.
            for (int y = 0; y < height; ++y) {
                const uint32_t* src = reinterpret_cast<const uint32_t*>(rows + size_t(y) * size_t(stride));
                uint32_t* dst = reinterpret_cast<uint32_t*>(&image.data[size_t(y) * size_t(image.stride)]);
                for (int x = 0; x < width; ++x) dst[x] = src[x] | 0xFF000000u;
            }
            break;
        case CAIRO_FORMAT_A8:
            // A grey print image keeps grey levels in these bytes, 255 for
            // white, not coverage.
            for (int y = 0; y < height; ++y) {
                const unsigned char* src = rows + size_t(y) * size_t(stride);
                uint32_t* dst = reinterpret_cast<uint32_t*>(&image.data[size_t(y) * size_t(image.stride)]);
                for (int x = 0; x < width; ++x) dst[x] = 0xFF000000u | 0x010101u * src[x];
            }
            break;
        default:
            return std::nullopt;
    }
    return image;
}
