// A 62 x 100 mm label at 300 dpi with a thousand mixed shapes and fills,
// drawn through the canvas in 1/720-inch units and drawn again with plain
// Cairo in device pixels, in the same run.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <random>
#include <vector>

#include "PeerComparison.h"
#include "canvas/NxCanvas.h"

namespace ngxcore {
namespace {

// Both benchmarks walk the one list that Shapes builds in logical units and draw it on an RGB
// surface of 732 x 1181 pixels. Ours leaves the mapping to the canvas's window and viewport
// extents, while PlainCairo multiplies by kScale and rounds for itself. Each iteration paints the
// page white first, so it starts from the same pixels as the one before. The two switches over
// Kind have to stay in step: a change in one alone would make the two times measure different
// work.
constexpr int kDpi = 300;
constexpr int kLogical = 720;
constexpr int kWidth = int(62 / 25.4 * kDpi + 0.5);
constexpr int kHeight = int(100 / 25.4 * kDpi + 0.5);
constexpr int kShapes = 1000;
// One logical unit is 300 / 720 = 0.41667 pixel; without the cast the integer division would give
// 0.
constexpr double kScale = double(kDpi) / kLogical;

// kKinds stays last so that its value, 7, counts the real kinds; a new kind goes before it and
// needs a case in both switches.
enum Kind { kRect, kEllipse, kRoundRect, kLine, kPolygon, kSolidFill, kHatchFill, kKinds };

struct Shape {
    Kind kind;
    int left, top, right, bottom;  // logical units
    unsigned colour;
    int penWidth;  // logical units
};

// Built on the first call and shared from then on, with a fixed seed, so both benchmarks draw
// identical shapes.
const std::vector<Shape>& Shapes() {
    static const std::vector<Shape> shapes = [] {
        std::mt19937 rng(20261216);
        // Multiplying before dividing keeps the integer loss below one unit: 732 * 720 / 300 gives
        // 1756 and 1181 * 720 / 300 gives 2834.
        const int w = kWidth * kLogical / kDpi, h = kHeight * kLogical / kDpi;
        std::uniform_int_distribution<int> x(0, w - 1), y(0, h - 1), size(20, 600), colour(0, 0xFFFFFF),
            pen(1, 12);
        std::vector<Shape> out;
        for (int i = 0; i < kShapes; ++i) {
            const int l = x(rng), t = y(rng);
            // Braced initialisers are evaluated left to right, so the random numbers are drawn in
            // a fixed order. Each side is at least 20 units, so no shape is empty, and a shape may
            // run past the page edge.
            out.push_back(
                {Kind(i % kKinds), l, t, l + size(rng), t + size(rng), unsigned(colour(rng)), pen(rng)});
        }
        return out;
    }();
    return shapes;
}

void Ours(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    NxCanvas canvas;
    canvas.Attach(cr, tagSIZE{0, 0}, 1.0f);
    canvas.SetMapMode(NxCanvasMappingModeAnisotropic);
    // 720 units to 300 pixels on both axes is the ratio PlainCairo applies as kScale: a side of
    // 600 units is 250 pixels in both.
    canvas.SetWindowExt(kLogical, kLogical);
    canvas.SetViewportExt(kDpi, kDpi);
    NxBrush hatch;
    hatch.CreateHatchBrush(4, 0x404040);
    for (auto _ : state) {
        canvas.FillSolidRect(CRect(0, 0, kWidth * kLogical / kDpi, kHeight * kLogical / kDpi), 0xFFFFFF);
        for (const Shape& s : Shapes()) {
            // The XOR flips the top bit of each channel, so an outline differs from its fill by
            // 128 per channel: 0x102030 gets 0x90A0B0.
            NxPen pen(0, s.penWidth, s.colour ^ 0x808080);
            NxBrush brush(s.colour);
            NxPen* oldPen = canvas.SelectObject(&pen);
            NxBrush* oldBrush = canvas.SelectObject(&brush);
            CRect r(s.left, s.top, s.right, s.bottom);
            switch (s.kind) {
                case kRect:
                    canvas.Rectangle(r);
                    break;
                case kEllipse:
                    canvas.Ellipse(&r);
                    break;
                case kRoundRect:
                    // The point holds the corner ellipse's full width and height; PlainCairo uses
                    // the halves, 30 and 20, as radii.
                    canvas.RoundRect(&r, tagPOINT{60, 40});
                    break;
                case kLine:
                    canvas.MoveTo(s.left, s.top);
                    canvas.LineTo(s.right, s.bottom);
                    break;
                case kPolygon: {
                    // The outline crosses itself, so the fill has to resolve overlaps; PlainCairo
                    // visits the corners in the same order.
                    const tagPOINT pts[] = {{s.left, s.bottom},
                                            {(s.left + s.right) / 2, s.top},
                                            {s.right, s.bottom},
                                            {s.left, (s.top + s.bottom) / 2},
                                            {s.right, (s.top + s.bottom) / 2}};
                    canvas.Polygon(pts, 5);
                    break;
                }
                case kSolidFill:
                    canvas.FillRect(&r, &brush);
                    break;
                case kHatchFill:
                    canvas.FillRect(&r, &hatch);
                    break;
                // Not reached, since i % kKinds stays below kKinds; it completes the switch over
                // the enum.
                case kKinds:
                    break;
            }
            // The pen and brush live for one shape only, so the previous ones are selected again
            // before these go out of scope.
            canvas.SelectObject(oldBrush);
            canvas.SelectObject(oldPen);
        }
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    // The context belongs to this function, so the canvas lets go of it before it is destroyed.
    canvas.Detach();
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// The lowest byte is red and the third is blue, so 0x0000FF is pure red.
void SetColour(cairo_t* cr, unsigned c) {
    cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
}

void PlainCairo(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    // A new ARGB surface starts transparent, so only the two lines of the tile cover what lies
    // below a hatched rectangle.
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
    {
        cairo_t* t = cairo_create(tile);
        cairo_set_antialias(t, CAIRO_ANTIALIAS_NONE);
        SetColour(t, 0x404040);
        cairo_move_to(t, 0, 8);
        cairo_line_to(t, 16, 8);
        cairo_move_to(t, 8, 0);
        cairo_line_to(t, 8, 16);
        // Cairo's default line width is 2, so a line centred on 8 covers pixel rows or columns 7
        // and 8.
        cairo_stroke(t);
        cairo_destroy(t);
    }
    cairo_pattern_t* hatch = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(hatch, CAIRO_EXTEND_REPEAT);
    const double k = kScale;
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        for (const Shape& s : Shapes()) {
            // Edges snap to whole pixels and the vertical ones then move down by one: a top of 100
            // units is 41.67, rounds to 42 and becomes 43.
            const double l = std::round(s.left * k), t = std::round(s.top * k) + 1;
            const double r = std::round(s.right * k), b = std::round(s.bottom * k) + 1;
            cairo_set_line_width(cr, s.penWidth * k);
            auto fillStroke = [&] {
                SetColour(cr, s.colour);
                // Filling with preserve keeps the path for the stroke, which then clears it, so
                // the next shape starts with an empty path.
                cairo_fill_preserve(cr);
                SetColour(cr, s.colour ^ 0x808080);
                cairo_stroke(cr);
            };
            switch (s.kind) {
                case kRect:
                    cairo_rectangle(cr, l, t, r - l, b - t);
                    fillStroke();
                    break;
                case kEllipse:
                    cairo_save(cr);
                    cairo_translate(cr, (l + r) / 2, (t + b) / 2);
                    cairo_scale(cr, (r - l) / 2, (b - t) / 2);
                    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                    // The scale is undone before stroking, because Cairo applies the matrix in
                    // force at the stroke to the pen and would distort the line width.
                    cairo_restore(cr);
                    fillStroke();
                    break;
                case kRoundRect: {
                    const double rx = 30 * k, ry = 20 * k;
                    cairo_new_sub_path(cr);
                    cairo_save(cr);
                    cairo_translate(cr, l, t);
                    // Squeezing y by ry / rx = 2/3 turns circular arcs into elliptical corners; h
                    // is enlarged by the inverse, 1.5, so the bottom edge still lands on b.
                    cairo_scale(cr, 1, ry / rx);
                    const double w = r - l, h = (b - t) * rx / ry;
                    cairo_arc(cr, w - rx, rx, rx, -M_PI / 2, 0);
                    cairo_arc(cr, w - rx, h - rx, rx, 0, M_PI / 2);
                    cairo_arc(cr, rx, h - rx, rx, M_PI / 2, M_PI);
                    cairo_arc(cr, rx, rx, rx, M_PI, 3 * M_PI / 2);
                    cairo_restore(cr);
                    cairo_close_path(cr);
                    fillStroke();
                    break;
                }
                case kLine:
                    cairo_move_to(cr, l, t);
                    cairo_line_to(cr, r, b);
                    SetColour(cr, s.colour ^ 0x808080);
                    cairo_stroke(cr);
                    break;
                case kPolygon:
                    cairo_move_to(cr, l, b);
                    cairo_line_to(cr, (l + r) / 2, t);
                    cairo_line_to(cr, r, b);
                    cairo_line_to(cr, l, (t + b) / 2);
                    cairo_line_to(cr, r, (t + b) / 2);
                    cairo_close_path(cr);
                    fillStroke();
                    break;
                case kSolidFill:
                    // Antialiasing is context state that outlasts the fill, so it is set back
                    // afterwards for the shapes that follow.
                    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
                    cairo_rectangle(cr, l, t, r - l, b - t);
                    SetColour(cr, s.colour);
                    cairo_fill(cr);
                    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
                    break;
                case kHatchFill:
                    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
                    cairo_rectangle(cr, l, t, r - l, b - t);
                    cairo_set_source(cr, hatch);
                    cairo_fill(cr);
                    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
                    break;
                case kKinds:
                    break;
            }
        }
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_pattern_destroy(hatch);
    cairo_surface_destroy(tile);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

BENCHMARK(Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainCairo)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ngxcore

int main(int argc, char** argv) {
    return nuvexbench::RunAgainstPeers(
        argc, argv, {{"Ours", "PlainCairo", "canvas / plain Cairo (target at most 1.30)"}});
}
