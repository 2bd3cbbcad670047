#pragma once
// A print canvas at 720 dots per inch, so that one logical unit is one pixel,
// and reads of its print image.
#include <cairo.h>

#include <cstdint>
#include <vector>

#include "canvas/CanvasPrintSettings.h"
#include "canvas/NxCanvas.h"
#include "document/Ngx.h"

namespace qektest {

struct EngineStarted {
    EngineStarted() { ngxcore::g_bInitNgx = true; }
    ~EngineStarted() { ngxcore::g_bInitNgx = false; }
};

class DrawSurface {
public:
    DrawSurface(int width, int height, bool mono) : width_(width), height_(height), mono_(mono) {
        ngxcore::tagCanvasPrintSettings s;
        s.width = width;
        s.height = height;
        s.resolutionX = s.resolutionY = 720;
        s.monochrome = mono;
        ok_ = canvas.CreateCanvas(u"", u"printer", s);
    }
    bool ok() const { return ok_; }
    // White all over; the canvas fills nothing while the null pen is selected.
    void Clear() {
        ngxcore::NxPen* old = canvas.SelectStockObjectPen(7);
        // The canvas places shapes one pixel lower: reach past every edge.
        canvas.FillSolidRect(ngxcore::CRect(-2, -2, width_ + 2, height_ + 2), 0xFFFFFF);
        if (old)
            canvas.SelectObject(old);
        else
            canvas.SelectStockObjectPen(8);
    }
    // Grey levels (mono) or 0xAARRGGBB pixels of the print image, row after row.
    std::vector<std::uint32_t> Pixels() {
        cairo_surface_t* s = canvas.GetPrintingImage();
        std::vector<std::uint32_t> out;
        if (!s) return out;
        cairo_surface_flush(s);
        const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        const int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        out.resize(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out[static_cast<std::size_t>(y) * w + x] =
                    mono_ ? data[y * stride + x] : reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
        cairo_surface_destroy(s);
        return out;
    }
    ngxcore::NxCanvas canvas;

private:
    int width_, height_;
    bool mono_;
    bool ok_ = false;
};

}  // namespace qektest
