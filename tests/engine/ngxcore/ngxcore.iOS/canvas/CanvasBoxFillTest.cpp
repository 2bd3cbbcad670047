// Sets of axis-aligned boxes filled by the canvas give the very pixel words
// Cairo's own fill of the same outlines gives, whatever the mapping, edge
// fractions, antialiasing, clip, fill rule, winding and surface format.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "canvas/NxCanvas.h"
#include "canvas/NxCanvasIOS.h"
#include "gdi/NxBrush.h"

namespace ngxcore {
namespace {

constexpr int kWidth = 96, kHeight = 64;

// The points of all polygons lie end to end in one array, and counts says how many belong to each
// in turn. The counts must add up to the number of points, since a reader finds a polygon's start
// by adding the counts before it.
struct Polygons {
    std::vector<tagPOINTF> points;
    std::vector<int> counts;

    // Corners in the order a path round the box takes them; reversed turns
    // the other way, down starts with the left edge.
    void Box(float x, float y, float w, float h, bool reversed = false, bool down = false) {
        std::vector<tagPOINTF> p = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        if (down) p = {{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}};
        // Swapping the second and fourth corners keeps the starting corner and its diagonal but
        // runs the path the other way, which flips the sign of the box's winding.
        if (reversed) std::swap(p[1], p[3]);
        points.insert(points.end(), p.begin(), p.end());
        counts.push_back(4);
    }
};

// Edges on halves, just either side of them, on whole units and wide apart.
Polygons Grid(bool down) {
    Polygons g;
    // The index sums pair the fractions differently for each edge. For i = 1, j = 2 the box starts
    // at (17.49, 32.999) and measures 7.25 by 5.75. A box reaches less than 13 units into its
    // 15-unit cell, so the boxes of a grid never touch.
    const float fractions[] = {0.f, 0.5f, 0.25f, 0.49f, 0.51f, 0.999f};
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 4; ++j)
            g.Box(2 + i * 15.f + fractions[(i + j) % 6], 2 + j * 15.f + fractions[(i + 2 * j) % 6],
                  6 + fractions[j % 6] + i, 5.5f + fractions[(i * j) % 6], false, down);
    return g;
}

struct Case {
    std::string name;
    Polygons polygons;
};

std::vector<Case> Cases() {
    std::vector<Case> out;
    out.push_back({"grid", Grid(false)});
    out.push_back({"grid starting down", Grid(true)});
    Polygons same, opposite, closing, empty, slanted;
    // In the shared area the windings add up to 2, so the winding rule fills it while even-odd
    // leaves a hole.
    same.Box(10, 10, 40, 30);
    same.Box(30.5f, 20.5f, 40, 30);
    out.push_back({"overlap of one winding", same});
    // Here the windings cancel to 0 in the shared area, so both rules leave it empty.
    opposite.Box(10, 10, 40, 30);
    opposite.Box(30.5f, 20.5f, 40, 30, true);
    out.push_back({"overlap of opposite windings", opposite});
    // The fifth point repeats the first, so this outline is still a box although its count is not
    // 4. The points are assigned before Box appends the second polygon, which makes the counts 5
    // and 4.
    closing.points = {{5, 5}, {50.5f, 5}, {50.5f, 40.5f}, {5, 40.5f}, {5, 5}};
    closing.counts = {5};
    closing.Box(60, 10, 20, 20);
    out.push_back({"closing on the first point", closing});
    // The box of no width covers no pixels; the one after it supplies the ink that the test's last
    // check asks for.
    empty.Box(10, 10, 0, 20);
    empty.Box(20, 10, 20, 20);
    out.push_back({"an empty box among others", empty});
    slanted.Box(10, 10, 20, 20);
    // The top edge runs from (40, 10) to (70, 12), so the set as a whole is no longer made of
    // axis-aligned boxes.
    slanted.points.insert(slanted.points.end(), {{40, 10}, {70, 12}, {70, 40}, {40, 40}});
    slanted.counts.push_back(4);
    out.push_back({"a slanted polygon among boxes", slanted});
    return out;
}

// A viewportX of 0 selects the text mapping. Otherwise 720 logical units span the viewport extent,
// so 10 units come to about 4.17 pixels and whole coordinates fall between pixels. With "y up", y
// = 10 lands at about 64 - 4.17 = 59.83.
struct Mapping {
    const char* name;
    int viewportX, viewportY, originY;
};

// Owns a surface painted white and the context drawing on it. The surface member must stay
// declared before the context, which is created from it; copying is deleted because two owners
// would release the same pair.
class White {
public:
    explicit White(cairo_format_t format)
        : surface(cairo_image_surface_create(format, kWidth, kHeight)), cr(cairo_create(surface)) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    }
    ~White() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    White(const White&) = delete;
    White& operator=(const White&) = delete;

    // Cairo may hold back drawing, so the surface is flushed before its memory is read. Rows are
    // stride bytes apart and a pixel takes 4 bytes in both formats tested.
    uint32_t Word(int x, int y) const {
        cairo_surface_flush(surface);
        uint32_t w;
        std::memcpy(&w,
                    cairo_image_surface_get_data(surface) +
                        size_t(y) * cairo_image_surface_get_stride(surface) + 4 * x,
                    4);
        return w;
    }

    cairo_surface_t* surface;
    cairo_t* cr;
};

TEST(CanvasBoxFill, BoxesGiveCairosOwnDots) {
    const Mapping mappings[] = {{"one unit a pixel", 0, 0, 0},
                                {"720 units to 300 pixels", 300, 300, 0},
                                {"y up", 300, -300, kHeight}};
    for (const cairo_format_t format : {CAIRO_FORMAT_RGB24, CAIRO_FORMAT_ARGB32})
        for (const Mapping& mapping : mappings)
            for (const bool antialias : {false, true})
                for (const bool clipped : {false, true})
                    for (const int fillMode : {1, 2})
                        for (const Case& c : Cases()) {
                            SCOPED_TRACE(c.name + ", " + mapping.name + (antialias ? ", smooth" : ", sharp") +
                                         (clipped ? ", clipped" : "") +
                                         (fillMode == 1 ? ", even-odd" : ", winding") +
                                         (format == CAIRO_FORMAT_RGB24 ? ", rgb" : ", argb"));
                            // Both surfaces are new for each combination: the canvas draws on one,
                            // plain Cairo calls on the other.
                            White ours(format), cairo(format);
                            NxCanvas canvas;
                            ASSERT_TRUE(canvas.Attach(ours.cr, tagSIZE{0, 0}, 1.0f));
                            if (mapping.viewportX == 0) {
                                canvas.SetMapMode(NxCanvasMappingModeText);
                            } else {
                                canvas.SetMapMode(NxCanvasMappingModeAnisotropic);
                                canvas.SetWindowExt(720, 720);
                                canvas.SetViewportExt(mapping.viewportX, mapping.viewportY);
                                canvas.SetViewportOrg(0, mapping.originY);
                            }
                            canvas.SetAllowsAntialiasing(antialias);
                            canvas.SetPolyFillMode(fillMode);
                            if (clipped) canvas.IntersectClipRect(7, 9, 61, 47);
                            canvas.SelectStockObjectPen(8);
                            NxBrush brush(0x3366CCu);
                            NxBrush* old = canvas.SelectObject(&brush);

                            cairo_t* cr =
                                static_cast<NxCanvasIOS*>(static_cast<NxCanvasBase*>(canvas))->Context();
                            cairo_matrix_t m;
                            cairo_get_matrix(cr, &m);
                            // Cairo reports clip rectangles in user space, so the matrix is set to
                            // identity to get them in device pixels, then put back for the canvas
                            // to draw with.
                            cairo_identity_matrix(cr);
                            cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
                            cairo_set_matrix(cr, &m);
                            ASSERT_EQ(clip->status, CAIRO_STATUS_SUCCESS);
                            for (int k = 0; k < clip->num_rectangles; ++k) {
                                const cairo_rectangle_t& r = clip->rectangles[k];
                                // The reference context still has its identity matrix here, so the
                                // device rectangles go in unscaled. Setting the mapping before
                                // this loop would scale the clip a second time.
                                cairo_rectangle(cairo.cr, r.x, r.y, r.width, r.height);
                            }
                            cairo_rectangle_list_destroy(clip);
                            cairo_clip(cairo.cr);
                            cairo_set_matrix(cairo.cr, &m);
                            // The setting is read from the canvas's own context, so both fills use
                            // the same antialiasing mode.
                            cairo_set_antialias(cairo.cr, cairo_get_antialias(cr));
                            cairo_set_fill_rule(
                                cairo.cr, fillMode == 1 ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
                            // The same colour as the brush, whose value 0x3366CC carries red in
                            // its low byte.
                            cairo_set_source_rgb(cairo.cr, 0xCC / 255.0, 0x66 / 255.0, 0x33 / 255.0);
                            size_t i = 0;
                            // All polygons join one path and are filled once, since the fill rule
                            // can only act on overlaps within a single fill. i is the index of the
                            // current polygon's first point.
                            for (int count : c.polygons.counts) {
                                cairo_move_to(cairo.cr, c.polygons.points[i].x, c.polygons.points[i].y);
                                for (int j = 1; j < count; ++j)
                                    cairo_line_to(cairo.cr, c.polygons.points[i + j].x,
                                                  c.polygons.points[i + j].y);
                                cairo_close_path(cairo.cr);
                                i += size_t(count);
                            }
                            cairo_fill(cairo.cr);

                            Polygons p = c.polygons;
                            ASSERT_TRUE(
                                canvas.PolyPolygon(p.points.data(), p.counts.data(), int(p.counts.size())));
                            // The brush is declared after the canvas and so is destroyed first;
                            // the old one goes back in before that happens.
                            canvas.SelectObject(old);
                            canvas.Detach();
                            int differ = 0, inked = 0;
                            for (int y = 0; y < kHeight; ++y)
                                for (int x = 0; x < kWidth; ++x) {
                                    // Whole words are compared, top byte included, while the ink
                                    // count looks at the colour bits alone. Without that count,
                                    // two surfaces left white would pass as equal.
                                    differ += ours.Word(x, y) != cairo.Word(x, y);
                                    inked += (cairo.Word(x, y) & 0xFFFFFF) != 0xFFFFFF;
                                }
                            EXPECT_EQ(differ, 0);
                            EXPECT_GT(inked, 0);
                        }
}

}  // namespace
}  // namespace ngxcore
