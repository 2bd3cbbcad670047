// An image laid straight over a page's pixels gives the very pixel words
// Cairo's paint of it gives: clear, opaque and translucent pixels over
// varied ones, in both 32-bit formats, within a clip box and across the
// page's edges, at widths that leave single pixels at the rows' ends.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "canvas/CairoHandles.h"
#include "canvas/DirectPixels.h"

namespace ngxcore {
namespace {

constexpr int kPageWidth = 41, kPageHeight = 29, kImageWidth = 23, kImageHeight = 17;

uint32_t Next(uint32_t& seed) {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
}

// A premultiplied pixel: no channel above its alpha.
uint32_t Premultiplied(uint32_t colour, uint32_t alpha) {
    uint32_t p = alpha << 24;
    for (int s = 0; s < 24; s += 8) p |= ((colour >> s & 0xFF) * alpha / 255) << s;
    return p;
}

CairoSurfacePtr Filled(cairo_format_t format, int width, int height, uint32_t seed, bool image) {
    CairoSurfacePtr s(cairo_image_surface_create(format, width, height));
    unsigned char* data = cairo_image_surface_get_data(s.get());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t colour = Next(seed), kind = (x + 2 * y) % 5;
            uint32_t p = 0xFF000000u | colour;
            if (image)
                p = kind == 0 ? 0 : kind == 1 ? p : Premultiplied(colour, Next(seed) & 0xFF);
            else if (format == CAIRO_FORMAT_ARGB32 && kind == 2)
                p = Premultiplied(colour, Next(seed) & 0xFF);
            reinterpret_cast<uint32_t*>(data +
                                        size_t(y) * size_t(cairo_image_surface_get_stride(s.get())))[x] = p;
        }
    cairo_surface_mark_dirty(s.get());
    return s;
}

TEST(LayOver, GivesThePixelsOfCairosPaint) {
    struct Place {
        int x, y;
        PixelBox clip;
    };
    const Place places[] = {{5, 4, {3, 2, 30, 25}},
                            {-6, -5, {0, 0, kPageWidth, kPageHeight}},
                            {30, 20, {0, 0, kPageWidth, kPageHeight}},
                            {9, 6, {12, 8, 13, 30}}};
    const CairoSurfacePtr image = Filled(CAIRO_FORMAT_ARGB32, kImageWidth, kImageHeight, 7, true);
    for (const cairo_format_t format : {CAIRO_FORMAT_RGB24, CAIRO_FORMAT_ARGB32})
        for (const Place& at : places) {
            const CairoSurfacePtr painted = Filled(format, kPageWidth, kPageHeight, 99, false);
            const CairoSurfacePtr laid = Filled(format, kPageWidth, kPageHeight, 99, false);
            {
                CairoContextPtr cr(cairo_create(painted.get()));
                cairo_rectangle(cr.get(), at.clip.x1, at.clip.y1, at.clip.x2 - at.clip.x1,
                                at.clip.y2 - at.clip.y1);
                cairo_clip(cr.get());
                cairo_set_source_surface(cr.get(), image.get(), at.x, at.y);
                cairo_paint(cr.get());
            }
            LayOver(laid.get(), image.get(), at.x, at.y, at.clip);
            cairo_surface_flush(painted.get());
            cairo_surface_flush(laid.get());
            // The top byte of an opaque format is no part of its pixels.
            const uint32_t kept = format == CAIRO_FORMAT_RGB24 ? 0x00FFFFFFu : 0xFFFFFFFFu;
            int differ = 0;
            for (int y = 0; y < kPageHeight; ++y)
                for (int x = 0; x < kPageWidth; ++x) {
                    auto pixel = [&](cairo_surface_t* s) {
                        uint32_t p;
                        std::memcpy(&p,
                                    cairo_image_surface_get_data(s) +
                                        size_t(y) * size_t(cairo_image_surface_get_stride(s)) + size_t(x) * 4,
                                    4);
                        return p & kept;
                    };
                    differ += pixel(painted.get()) != pixel(laid.get());
                }
            EXPECT_EQ(differ, 0) << "format " << format << " at " << at.x << ", " << at.y;
        }
}

}  // namespace
}  // namespace ngxcore
