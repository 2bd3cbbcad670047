// 1,000 rectangles, round rectangles, ellipses and arrowed polylines drawn
// through Draw into a 62 x 100 mm print image at 300 dpi, next to plain Cairo
// filling and stroking the same geometry on a surface of the same size.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <vector>

#include "PeerComparison.h"
#include "canvas/CanvasPrintSettings.h"
#include "canvas/NxCanvas.h"
#include "document/Ngx.h"
#include "shapes/PolyObj.h"
#include "shapes/RectObj.h"

namespace {

constexpr int kShapes = 1000;
constexpr int kWidth = 1757, kHeight = 2835;  // 62 x 100 mm in document units
constexpr int kDpi = 300;

struct Shape {
    int kind;  // 0 rectangle, 1 round rectangle, 2 ellipse, 3 polyline
    ngxcore::CRect rect;
};

// Computed from the index alone, so both benchmarks get identical shapes on every run.
std::vector<Shape> Geometry() {
    std::vector<Shape> out;
    for (int i = 0; i < kShapes; ++i) {
        // x stays below 1457 and y below 2535, while sides are at most 299 and 279, so every
        // rectangle ends within the page. Shape 12 gets x = 1644 % 1457 = 187, y = 3012 % 2535 =
        // 477 and a size of 184 x 212.
        const int x = (i * 137) % (kWidth - 300), y = (i * 251) % (kHeight - 300);
        out.push_back({i % 4, ngxcore::CRect(x, y, x + 100 + (i * 7) % 200, y + 80 + (i * 11) % 200)});
    }
    return out;
}

std::vector<std::unique_ptr<ngxcore::CNxObj>> Objects(const std::vector<Shape>& shapes) {
    std::vector<std::unique_ptr<ngxcore::CNxObj>> out;
    for (const Shape& s : shapes) {
        if (s.kind < 3) {
            auto r = std::make_unique<ngxcore::CRectObj>(s.rect);
            // The kind is cast straight to the engine's enum, so the numbers 0 to 2 in Shape must
            // keep matching its values.
            r->SetShape(ngxcore::IRectObj::Shape(s.kind));
            r->m_pen.m_nStyle = 0;
            // The pen widths, 4 here and 8 for polylines, are repeated as line widths in BM_Cairo;
            // change them together.
            r->m_pen.m_width = ngxcore::tagPOINT{4, 4};
            r->m_brush.m_nStyle = 0;
            out.push_back(std::move(r));
        } else {
            auto p = std::make_unique<ngxcore::CPolyObj>(s.rect, ngxcore::IPolyObj::POLYLINE);
            p->m_pen.m_nStyle = 0;
            p->m_pen.m_width = ngxcore::tagPOINT{8, 8};
            // Top left, middle of the right side, bottom left: the same three points the peer
            // joins with its lines.
            p->AddPoint(ngxcore::tagPOINT{s.rect.left, s.rect.top}, false);
            p->AddPoint(ngxcore::tagPOINT{s.rect.right, s.rect.top + s.rect.Height() / 2}, false);
            p->AddPoint(ngxcore::tagPOINT{s.rect.left, s.rect.bottom}, false);
            p->m_nArrowBgn = p->m_nArrowEnd = 16;
            out.push_back(std::move(p));
        }
    }
    return out;
}

void BM_Objects(benchmark::State& state) {
    ngxcore::g_bInitNgx = true;
    ngxcore::NxCanvas canvas;
    ngxcore::tagCanvasPrintSettings s;
    s.width = kWidth;
    s.height = kHeight;
    s.resolutionX = s.resolutionY = kDpi;
    if (!canvas.CreateCanvas(u"", u"printer", s)) {
        state.SkipWithError("no print canvas");
        return;
    }
    // Built before the loop, so only Draw is timed. The page is not cleared between passes; each
    // one draws over the last.
    const auto objects = Objects(Geometry());
    for (auto _ : state) {
        for (const auto& o : objects) o->Draw(&canvas, ngxcore::INxObj::Print);
    }
    state.SetItemsProcessed(state.iterations() * kShapes);
}

void BM_Cairo(benchmark::State& state) {
    // Dots per document unit: 300 / 720 is about 0.417, which makes the surface 732 x 1181 dots
    // after truncation.
    const double k = double(kDpi) / 720.0;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(kWidth * k), int(kHeight * k));
    cairo_t* cr = cairo_create(surface);
    // The print image is drawn without smoothing; the peer does the same.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // With this scale the geometry and line widths below stay in document units; a width of 4
    // comes out as about 1.67 dots.
    cairo_scale(cr, k, k);
    const auto shapes = Geometry();
    for (auto _ : state) {
        for (const Shape& sh : shapes) {
            const double x = double(sh.rect.left), y = double(sh.rect.top), w = sh.rect.Width(),
                         h = sh.rect.Height();
            cairo_new_path(cr);
            if (sh.kind == 0) {
                cairo_rectangle(cr, x, y, w, h);
            } else if (sh.kind == 1) {
                // An eighth of the shorter side: shape 1 is 107 x 91, so its radius is 11.375.
                const double r = std::min(w, h) / 8;
                cairo_new_sub_path(cr);
                // Cairo joins each arc to the end of the one before with a straight line, which
                // gives the right, bottom and left sides; closing the path adds the top.
                cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
                cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
                cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
                cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
                cairo_close_path(cr);
            } else if (sh.kind == 2) {
                // A unit circle stretched to half the width and height. The path survives the
                // restore, which must come before the stroke, or the outline would be stretched
                // unevenly as well.
                cairo_save(cr);
                cairo_translate(cr, x + w / 2, y + h / 2);
                cairo_scale(cr, w / 2, h / 2);
                cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                cairo_restore(cr);
            }
            if (sh.kind < 3) {
                cairo_set_source_rgb(cr, 1, 1, 1);
                // The path is kept for the stroke, which follows the fill because the inner half
                // of the outline would otherwise be painted over.
                cairo_fill_preserve(cr);
                cairo_set_source_rgb(cr, 0, 0, 0);
                cairo_set_line_width(cr, 4);
                cairo_stroke(cr);
                continue;
            }
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_line_width(cr, 8);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + w, y + h / 2);
            cairo_line_to(cr, x, y + h);
            cairo_stroke(cr);
            // An arrowhead at both ends of the line, with its tip 26 units left of the end point
            // and its base 13 units right of it, 38 units high. Filling clears the path, so the
            // second triangle starts afresh.
            for (double ty : {y, y + h}) {
                cairo_move_to(cr, x - 26, ty);
                cairo_line_to(cr, x + 13, ty - 19);
                cairo_line_to(cr, x + 13, ty + 19);
                cairo_close_path(cr);
                cairo_fill(cr);
            }
        }
        // Flushed inside the pass, so any drawing still pending counts towards its time.
        cairo_surface_flush(surface);
    }
    state.SetItemsProcessed(state.iterations() * kShapes);
    // The context holds its own reference to the surface, so the pixels are freed only when both
    // have been released.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

BENCHMARK(BM_Objects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cairo)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return nuvexbench::RunAgainstPeers(argc, argv,
                                       {{"BM_Objects", "BM_Cairo", "shape objects / plain Cairo"}});
}
