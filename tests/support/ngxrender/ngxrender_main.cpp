// ngxrender: what a saved label looks like when the engine alone draws it.
//
//   ngxrender render LABEL.ngx SCALE OUT.png
//       Draws the label's sheet at SCALE pixels a logical unit (720 units an
//       inch) with the flags the editor's canvas uses, without any selection,
//       guide or frame, and writes it as PNG. Prints "WIDTH HEIGHT".
//   ngxrender compare RENDER.png SCREEN.png X Y RANGE [TOLERANCE [CX CY CW CH]]
//       Looks for the render on the screen grab with its top left corner
//       within RANGE pixels of (X, Y), and counts the pixels inside the
//       label (one pixel in from its edge, for the anti-aliased outline)
//       whose colour differs by more than TOLERANCE (0-255, default 64) in
//       some channel. Prints "at X Y differing N of M"; exit 0 when at most
//       one pixel in a hundred differs, 1 otherwise, 2 on bad input.
//       With the screen box CX CY CW CH (a view smaller than the label),
//       only the label's pixels that fall inside that box are compared; the
//       rest of the label may lie outside the screen.
//
// Only the engine draws here: the editor's Qt code has no part in it.
#include "NCWCanvas.h"
#include "NCWDrawFlag.h"
#include "NCWError.h"
#include "NCWMappingMode.h"
#include "NCWNgx.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

int ngxrenderUsage() {
    std::fprintf(stderr,
                 "usage: ngxrender render LABEL.ngx SCALE OUT.png\n"
                 "       ngxrender compare RENDER.png SCREEN.png X Y RANGE [TOLERANCE [CX CY CW CH]]\n");
    return 2;
}

// The part of the screen compared: the whole grab, or a view on it.
struct NgxrenderBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool holds(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

int ngxrenderRender(const std::string& label, double scale, const std::string& out) {
    NCWNgx::initializeNGX(1033, "ngxrender");
    NCWNgx doc;
    if (doc.open(label) != NCWError::NoError) {
        std::fprintf(stderr, "ngxrender: cannot open %s\n", label.c_str());
        return 2;
    }
    const DRect sheet = doc.sheet().paper().getRealSheetRect();
    const double w = std::round(sheet.size.width * scale), h = std::round(sheet.size.height * scale);
    if (!(scale > 0) || !(w >= 1) || !(h >= 1) || w > 20000 || h > 20000) {
        std::fprintf(stderr, "ngxrender: no picture of %s at scale %g\n", label.c_str(), scale);
        return 2;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h));
    cairo_t* cr = cairo_create(surface);
    {
        NCWCanvas canvas;
        canvas.attach(cr, DSize{w, h}, 1.0);
        canvas.setMapMode(NCWMappingMode::Anisotropic);
        const auto viewport = static_cast<int64_t>(std::llround(720 * scale));
        canvas.setViewPort(viewport, viewport);
        canvas.setViewPortOrg(std::llround(-sheet.origin.x * scale), std::llround(-sheet.origin.y * scale));
        // The editor's canvas flags, less the object frames it draws only
        // on request.
        doc.draw(canvas, DRect{0, 0, w, h},
                 {NCWDrawFlag::MonoWithPaperColor, NCWDrawFlag::PrintSheet, NCWDrawFlag::HalfTone,
                  NCWDrawFlag::Merge, NCWDrawFlag::MergeIcon, NCWDrawFlag::Icon});
        canvas.detach();
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const cairo_status_t written = cairo_surface_write_to_png(surface, out.c_str());
    cairo_surface_destroy(surface);
    if (written != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "ngxrender: cannot write %s\n", out.c_str());
        return 2;
    }
    std::printf("%d %d\n", int(w), int(h));
    return 0;
}

// Opaque RGB of a PNG, whatever format cairo reads it in.
struct NgxrenderPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;  // 0x00RRGGBB, rows top first
    uint32_t at(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};

bool ngxrenderRead(const std::string& path, NgxrenderPicture& picture) {
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(png);
        std::fprintf(stderr, "ngxrender: cannot read %s\n", path.c_str());
        return false;
    }
    picture.width = cairo_image_surface_get_width(png);
    picture.height = cairo_image_surface_get_height(png);
    // Drawn over white, so that a transparent render reads as paper would.
    cairo_surface_t* flat = cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height);
    cairo_t* cr = cairo_create(flat);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_surface(cr, png, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(flat);
    const unsigned char* data = cairo_image_surface_get_data(flat);
    const int stride = cairo_image_surface_get_stride(flat);
    picture.rgb.resize(size_t(picture.width) * size_t(picture.height));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.rgb[size_t(y) * size_t(picture.width) + size_t(x)] =
                *reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride) + size_t(x) * 4) & 0xFFFFFF;
    cairo_surface_destroy(flat);
    cairo_surface_destroy(png);
    return true;
}

bool ngxrenderDiffers(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return true;
    return false;
}

// Differing pixels of the render's inside placed at (ox, oy) on the screen,
// every `step`th pixel each way, of those that fall inside the view (a box
// on the screen).
long ngxrenderCount(const NgxrenderPicture& render, const NgxrenderPicture& screen, const NgxrenderBox& view,
                    int ox, int oy, int step, int tolerance, long* compared) {
    long differing = 0, all = 0;
    for (int y = 1; y + 1 < render.height; y += step)
        for (int x = 1; x + 1 < render.width; x += step) {
            if (!view.holds(ox + x, oy + y)) continue;
            ++all;
            if (ngxrenderDiffers(render.at(x, y), screen.at(ox + x, oy + y), tolerance)) ++differing;
        }
    if (compared) *compared = all;
    return differing;
}

int ngxrenderCompare(const std::string& renderPath, const std::string& screenPath, int x, int y, int range,
                     int tolerance, const NgxrenderBox* clip) {
    NgxrenderPicture render, screen;
    if (!ngxrenderRead(renderPath, render) || !ngxrenderRead(screenPath, screen)) return 2;
    if (render.width < 3 || render.height < 3 || range < 0) return ngxrenderUsage();
    NgxrenderBox view{0, 0, screen.width, screen.height};
    int x0 = std::max(0, x - range), x1 = std::min(screen.width - render.width, x + range);
    int y0 = std::max(0, y - range), y1 = std::min(screen.height - render.height, y + range);
    if (clip) {
        // The view's part of the screen; the label may reach past it.
        const int left = std::max(0, clip->x), top = std::max(0, clip->y);
        const int right = std::min(screen.width, clip->x + clip->width);
        const int bottom = std::min(screen.height, clip->y + clip->height);
        if (right - left < 3 || bottom - top < 3) return ngxrenderUsage();
        view = NgxrenderBox{left, top, right - left, bottom - top};
        x0 = x - range, x1 = x + range, y0 = y - range, y1 = y + range;
    }
    if (x0 > x1 || y0 > y1) {
        std::fprintf(stderr, "ngxrender: the render does not fit on the screen near %d %d\n", x, y);
        return 2;
    }
    // A coarse look at every place first, then every pixel near the best.
    long best = std::numeric_limits<long>::max();
    int bx = x0, by = y0;
    for (int oy = y0; oy <= y1; ++oy)
        for (int ox = x0; ox <= x1; ++ox) {
            const long n = ngxrenderCount(render, screen, view, ox, oy, 4, tolerance, nullptr);
            if (n < best) best = n, bx = ox, by = oy;
        }
    long compared = 0;
    best = std::numeric_limits<long>::max();
    int fx = bx, fy = by;
    for (int oy = std::max(y0, by - 2); oy <= std::min(y1, by + 2); ++oy)
        for (int ox = std::max(x0, bx - 2); ox <= std::min(x1, bx + 2); ++ox) {
            long all = 0;
            const long n = ngxrenderCount(render, screen, view, ox, oy, 1, tolerance, &all);
            if (n < best) best = n, fx = ox, fy = oy, compared = all;
        }
    std::printf("at %d %d differing %ld of %ld\n", fx, fy, best, compared);
    // A view that holds less than a tenth of the label proves little.
    if (compared * 10 < long(render.width - 2) * long(render.height - 2)) {
        std::fprintf(stderr, "ngxrender: the view shows too little of the render\n");
        return 2;
    }
    return best * 100 <= compared ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "render") return ngxrenderRender(args[1], std::atof(args[2].c_str()), args[3]);
    if ((args.size() == 6 || args.size() == 7 || args.size() == 11) && args[0] == "compare") {
        NgxrenderBox clip;
        if (args.size() == 11)
            clip = NgxrenderBox{std::atoi(args[7].c_str()), std::atoi(args[8].c_str()), std::atoi(args[9].c_str()),
                                std::atoi(args[10].c_str())};
        return ngxrenderCompare(args[1], args[2], std::atoi(args[3].c_str()), std::atoi(args[4].c_str()),
                                std::atoi(args[5].c_str()), args.size() >= 7 ? std::atoi(args[6].c_str()) : 64,
                                args.size() == 11 ? &clip : nullptr);
    }
    return ngxrenderUsage();
}
