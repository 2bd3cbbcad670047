#pragma once
// A grey print page to draw outlines on and read back.
#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>

#include "canvas/CanvasPrintSettings.h"
#include "canvas/NewCanvasIOS.h"
#include "canvas/NxCanvas.h"
#include "document/Ngx.h"
#include "gdi/NxBrush.h"
#include "gdi/NxPen.h"

namespace ngxcore::test {

// A grey print page; at 720 dpi one logical unit is one pixel, and nothing
// is smoothed. The canvas puts every point one pixel lower than the plain
// mapping, so a row y of the drawing is pixel row y + 1.
class Page {
public:
    // platform: the canvas behind the page's, a plain one when null.
    Page(int width, int height, int dpi = 720, std::unique_ptr<NxCanvasBase> platform = nullptr)
        : canvas(platform ? std::move(platform) : NewCanvasIOS()) {
        g_bInitNgx = true;
        tagCanvasPrintSettings s;
        s.width = int64_t(width) * 720 / dpi;
        s.height = int64_t(height) * 720 / dpi;
        s.resolutionX = s.resolutionY = uint32_t(dpi);
        ok = canvas.CreateCanvas(u"", u"printer", s);
        g_bInitNgx = false;
        canvas.SelectStockObjectBrush(5);
    }
    ~Page() {
        canvas.SelectObject(previousPen);
        canvas.SelectObject(previousBrush);
    }

    void UsePen(int style, int width, unsigned colour = 0) {
        pen = std::make_unique<NxPen>(style, width, colour);
        NxPen* p = canvas.SelectObject(pen.get());
        if (!previousPen) previousPen = p;
    }
    void UseBrush(unsigned colour) {
        brush = std::make_unique<NxBrush>(colour);
        NxBrush* b = canvas.SelectObject(brush.get());
        if (!previousBrush) previousBrush = b;
    }

    // Takes the print image; Grey reads it.
    void Snap() {
        image.reset(canvas.GetPrintingImage());
        ASSERT_TRUE(image);
    }
    int Grey(int x, int y) const {
        return cairo_image_surface_get_data(
            image.get())[size_t(y) * cairo_image_surface_get_stride(image.get()) + x];
    }
    bool Ink(int x, int y) const { return Grey(x, y) == 0; }
    int InkInRow(int y, int x0, int x1) const {
        int n = 0;
        for (int x = x0; x < x1; ++x) n += Ink(x, y);
        return n;
    }
    int InkInColumn(int x, int y0, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) n += Ink(x, y);
        return n;
    }
    int Width() const { return cairo_image_surface_get_width(image.get()); }
    int Height() const { return cairo_image_surface_get_height(image.get()); }
    // Pixels outside [x0, x1) x [y0, y1) that are not white.
    int MarkedOutside(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                if (x < x0 || x >= x1 || y < y0 || y >= y1) n += Grey(x, y) != 255;
        return n;
    }
    int CountInk() const { return MarkedOutside(0, 0, 0, 0) - CountGreyNotInk(); }

    NxCanvas canvas;
    bool ok = false;

private:
    int CountGreyNotInk() const {
        int n = 0;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x) n += Grey(x, y) != 255 && Grey(x, y) != 0;
        return n;
    }

    struct ImageDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    std::unique_ptr<NxPen> pen;
    std::unique_ptr<NxBrush> brush;
    NxPen* previousPen = nullptr;
    NxBrush* previousBrush = nullptr;
    std::unique_ptr<cairo_surface_t, ImageDeleter> image;
};

}  // namespace ngxcore::test
