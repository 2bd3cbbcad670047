// Outlines filled again and again (glyph copies) give the very pixel words
// of a plain fill, the first time and from kept coverage later, at any
// sub-pixel place, across the image edge and clip edges, and wholly outside.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "canvas/NxCanvas.h"
#include "gdi/NxBrush.h"

namespace ngxcore {
namespace {

// Draws one glyph-like outline through PolyPolygon and through PolyPolygonRepeated and expects
// identical image memory. Outline builds the points once, and Draw sets up the canvas and fills
// them at a given Place. Each drawing goes to its own white surface, so Differ sees the result of
// a single fill. The canvas for repeated fills is shared by the whole test, so whatever it keeps
// from one case is still there in the next.
constexpr int kCanvasRepeatedFillWidth = 120, kCanvasRepeatedFillHeight = 80;

class CanvasRepeatedFillWhite {
public:
    CanvasRepeatedFillWhite() : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kCanvasRepeatedFillWidth, kCanvasRepeatedFillHeight)), cr(cairo_create(surface)) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    }
    ~CanvasRepeatedFillWhite() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // Each object owns its surface and context, so a copy would destroy both twice.
    CanvasRepeatedFillWhite(const CanvasRepeatedFillWhite&) = delete;
    CanvasRepeatedFillWhite& operator=(const CanvasRepeatedFillWhite&) = delete;

    // Pixels that differ from another image's.
    int Differ(const CanvasRepeatedFillWhite& o) const {
        cairo_surface_flush(surface);
        cairo_surface_flush(o.surface);
        // Each row adds at most 1, so the result runs from 0 to 80 and 0 means equal images. The
        // comparison takes in the unused top byte of each pixel too.
        int n = 0;
        for (int y = 0; y < kCanvasRepeatedFillHeight; ++y)
            n += std::memcmp(Row(y), o.Row(y), 4 * kCanvasRepeatedFillWidth) != 0;
        return n;
    }
    // RGB24 leaves the top byte undefined, so it is masked off before the test for white.
    int Inked() const {
        int n = 0;
        for (int y = 0; y < kCanvasRepeatedFillHeight; ++y)
            for (int x = 0; x < kCanvasRepeatedFillWidth; ++x) n += (Row(y)[x] & 0xFFFFFF) != 0xFFFFFF;
        return n;
    }

    // Must stay declared before cr: members are initialised in this order, and cr is created from
    // surface.
    cairo_surface_t* surface;
    cairo_t* cr;

private:
    const uint32_t* Row(int y) const {
        return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                 size_t(y) * size_t(cairo_image_surface_get_stride(surface)));
    }
};

// A ring with a star inside: curves flattened into many short edges, a hole
// and crossing edges, as a glyph outline has them.
void Outline(std::vector<tagPOINTF>& points, std::vector<int>& counts) {
    // The two rings run in opposite directions, so their windings cancel and the hole stays open
    // under either fill rule.
    for (const float r : {30.f, 18.f}) {
        for (int k = 0; k < 48; ++k) {
            const double a = (r > 20 ? 1 : -1) * k * 2 * M_PI / 48;
            points.push_back({float(r * std::cos(a) + 0.37), float(r * 0.8 * std::sin(a) - 0.21)});
        }
        counts.push_back(48);
    }
    // Steps of 144 degrees make the star cross itself; its centre has winding 2, empty under
    // even-odd but filled under winding.
    for (int k = 0; k < 5; ++k) {
        const double a = k * 4 * M_PI / 5;
        points.push_back({float(12 * std::cos(a)), float(12 * std::sin(a))});
    }
    counts.push_back(5);
}

struct Place {
    const char* name;
    float x, y;
};

// Returns void because ASSERT_TRUE needs it; a failed assertion leaves only this function, not the
// test.
void Draw(NxCanvas& canvas, cairo_t* cr, const Place& p, bool clipped, int fillMode, bool repeated,
          std::vector<tagPOINTF>& points, std::vector<int>& counts) {
    ASSERT_TRUE(canvas.Attach(cr, tagSIZE{0, 0}, 1.0f));
    canvas.SetAllowsAntialiasing(false);
    canvas.SetMapMode(NxCanvasMappingModeAnisotropic);
    canvas.SetWindowExt(720, 720);
    canvas.SetViewportExt(300, -300);
    canvas.SetViewportOrg(0, kCanvasRepeatedFillHeight);
    canvas.SetWindowOrg(0.f, 0.f);  // a canvas used before keeps its origin
    if (clipped) canvas.IntersectClipRect(40, 30, 150, 150);  // cuts the shapes near the left
    // Shifts the outline by p after the clip is set, so the clip stays put for every place. With
    // the 300/720 scale, x = 140 lands at pixel 58.33 and 140.37 at 58.49.
    canvas.SetWindowOrg(-p.x, -p.y);
    canvas.SetPolyFillMode(fillMode);
    canvas.SelectStockObjectPen(8);
    NxBrush brush(0x3366CCu);
    NxBrush* old = canvas.SelectObject(&brush);
    if (repeated)
        ASSERT_TRUE(canvas.PolyPolygonRepeated(points.data(), counts.data(), int(counts.size())));
    else
        ASSERT_TRUE(canvas.PolyPolygon(points.data(), counts.data(), int(counts.size())));
    // The shared canvas outlives the local brush, so the former one goes back first.
    canvas.SelectObject(old);
    canvas.SelectClipRgn(nullptr);
    canvas.Detach();
}

TEST(CanvasRepeatedFill, KeptCoverageGivesThePlainFillsDots) {
    std::vector<tagPOINTF> points;
    std::vector<int> counts;
    Outline(points, counts);
    const Place places[] = {{"inside", 140.f, 95.f},        {"a fraction on", 140.37f, 95.61f},
                            {"another fraction", 141.9f, 96.05f}, {"across the left edge", 20.3f, 100.f},
                            {"across the right edge", 275.5f, 90.2f}, {"across the top", 150.f, 185.4f},
                            {"wholly outside", -200.f, 100.f}};
    NxCanvas repeated;  // keeps its coverage over every case
    for (const bool clipped : {false, true})
        for (const int fillMode : {1, 2})
            for (const Place& p : places) {
                SCOPED_TRACE(std::string(p.name) + (clipped ? ", clipped" : "") +
                             (fillMode == 1 ? ", even-odd" : ", winding"));
                CanvasRepeatedFillWhite plain;
                NxCanvas canvas;
                Draw(canvas, plain.cr, p, clipped, fillMode, false, points, counts);
                for (int round = 0; round < 2; ++round) {
                    CanvasRepeatedFillWhite ours;
                    Draw(repeated, ours.cr, p, clipped, fillMode, true, points, counts);
                    EXPECT_EQ(ours.Differ(plain), 0) << "round " << round;
                }
                // The clip ends at 150, so clipped shapes centred there or further right are not
                // required to leave ink: the top one starts near y = 161.
                if (p.x > 0 && (!clipped || p.x < 150)) {
                    EXPECT_GT(plain.Inked(), 0);
                }
            }
}

}  // namespace
}  // namespace ngxcore
