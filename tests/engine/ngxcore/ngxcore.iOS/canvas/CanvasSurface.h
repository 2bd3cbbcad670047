/*
 * Gives a test a white cairo image with an NxCanvas drawing into it. Drawing goes in through the
 * canvas member or the raw context, and the pixel readers flush the surface and read its memory
 * directly, so a test can compare results pixel by pixel. Coordinates are not range-checked.
 */
#pragma once
// A white RGB image with a canvas attached to it, and pixel reading.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "canvas/NxCanvas.h"

namespace ngxcore::test {

class CanvasSurface {
public:
    // surface_ is declared before cr_, so it exists when cr_ is created from it. The white is
    // painted before Attach, on the context's untouched matrix.
    CanvasSurface(int width, int height, float scale = 1.0f)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
          cr_(cairo_create(surface_)) {
        cairo_set_source_rgb(cr_, 1, 1, 1);
        cairo_paint(cr_);
        canvas.Attach(cr_, tagSIZE{0, 0}, scale);
    }
    ~CanvasSurface() {
        // The canvas member is destroyed after this body, so it must let go of the context before
        // the context is destroyed.
        canvas.Detach();
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    CanvasSurface(const CanvasSurface&) = delete;
    CanvasSurface& operator=(const CanvasSurface&) = delete;

    int Width() const { return cairo_image_surface_get_width(surface_); }
    int Height() const { return cairo_image_surface_get_height(surface_); }
    // 0xRRGGBB.
    uint32_t Pixel(int x, int y) const {
        cairo_surface_flush(surface_);
        const unsigned char* row = cairo_image_surface_get_data(surface_) +
                                   size_t(y) * size_t(cairo_image_surface_get_stride(surface_));
        // The top byte of an RGB24 pixel is undefined and is masked off.
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    }
    // Ink of a pixel from 0 (white) to 1 (black), by its green channel.
    double Ink(int x, int y) const { return (255 - ((Pixel(x, y) >> 8) & 0xFF)) / 255.0; }
    bool IsBlack(int x, int y) const { return Pixel(x, y) == 0; }

    int CountBlack() const {
        int n = 0;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x) n += IsBlack(x, y);
        return n;
    }
    // Every pixel black exactly where expected(x, y) says; reports the first
    // pixel that differs.
    ::testing::AssertionResult BlackWhere(const std::function<bool(int, int)>& expected) const {
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x) {
                const uint32_t p = Pixel(x, y);
                const bool want = expected(x, y);
                // A pixel between black and white fails either way: 0x808080 is neither 0 nor
                // 0xFFFFFF.
                if ((want && p != 0) || (!want && p != 0xFFFFFF))
                    return ::testing::AssertionFailure()
                           << "pixel (" << x << ", " << y << ") is " << std::hex << p;
            }
        return ::testing::AssertionSuccess();
    }

    cairo_t* Context() const { return cr_; }

    NxCanvas canvas;

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace ngxcore::test
