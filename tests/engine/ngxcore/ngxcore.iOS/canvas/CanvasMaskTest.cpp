// A coverage mask (a glyph) painted in a colour gives the very pixel words
// Cairo's own masking gives: every coverage level over opaque and
// translucent pixels, through rectangle and region clips, across the image
// edges, in both 32-bit formats, and from the runs of an unsmoothed mask.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "canvas/CairoHandles.h"
#include "canvas/NxCanvas.h"
#include "gdi/NxRgn.h"

namespace ngxcore {
namespace {

constexpr int kCanvasMaskWidth = 64, kCanvasMaskHeight = 48;
// 7 rows of 37 levels (every level 0..255 and then some), then rows of
// the long empty and solid stretches a large glyph has, which the canvas
// takes eight bytes at a time.
constexpr int kMaskWidth = 37, kLevelRows = 7, kMaskHeight = kLevelRows + 4;

class Image {
public:
    explicit Image(cairo_format_t format)
        : owned(cairo_image_surface_create(format, kCanvasMaskWidth, kCanvasMaskHeight)),
          context(cairo_create(owned.get())),
          surface(owned.get()),
          cr(context.get()) {
        // Varied pixels below: light and dark, and for ARGB32 translucent
        // ones too (premultiplied, so no channel above its alpha).
        uint32_t seed = 12345;
        unsigned char* data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < kCanvasMaskHeight; ++y)
            for (int x = 0; x < kCanvasMaskWidth; ++x) {
                seed = seed * 1103515245u + 12345u;
                uint32_t a = 255, p = seed >> 8 & 0xFFFFFFu;
                if (format == CAIRO_FORMAT_ARGB32 && (x + y) % 3 == 0) {
                    a = seed >> 24;
                    uint32_t c = 0;
                    for (int s = 0; s < 24; s += 8) c |= ((p >> s & 0xFF) * a / 255) << s;
                    p = c;
                }
                reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(Stride()))[x] = a << 24 | p;
            }
        cairo_surface_mark_dirty(surface);
    }

    int Stride() const { return cairo_image_surface_get_stride(surface); }
    // Pixels whose words differ from another image's; the first in where.
    int Differ(const Image& o, std::string& where) const {
        cairo_surface_flush(surface);
        cairo_surface_flush(o.surface);
        int n = 0;
        for (int y = 0; y < kCanvasMaskHeight; ++y)
            for (int x = 0; x < kCanvasMaskWidth; ++x) {
                const uint32_t a = Word(x, y), b = o.Word(x, y);
                if (a != b && n++ == 0)
                    where = "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(a) +
                            " against " + std::to_string(b);
            }
        return n;
    }
    uint32_t Word(int x, int y) const {
        return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                 size_t(y) * size_t(Stride()))[x];
    }

    CairoSurfacePtr owned;
    CairoContextPtr context;
    cairo_surface_t* surface;
    cairo_t* cr;
};

std::vector<unsigned char> Coverage(int stride) {
    std::vector<unsigned char> c(size_t(stride) * kMaskHeight, 0xEE);  // the padding is never read
    for (int y = 0; y < kLevelRows; ++y)
        for (int x = 0; x < kMaskWidth; ++x)
            c[size_t(y) * size_t(stride) + size_t(x)] = uint8_t((y * kMaskWidth + x) % 256);
    const char* stretches[] = {
        "#####################################", "................#.#.#.#.##..##..:#..#",
        "#######.########........:.......#####", "................################....."};
    for (int y = kLevelRows; y < kMaskHeight; ++y)
        for (int x = 0; x < kMaskWidth; ++x) {
            const char k = stretches[y - kLevelRows][x];
            c[size_t(y) * size_t(stride) + size_t(x)] = k == '#' ? 255 : k == ':' ? 128 : 0;
        }
    return c;
}

struct Clip {
    const char* name;
    int kind;  // 0 none, 1 rectangle, 2 elliptic region
    tagRECT rect;
};

// What Cairo itself paints: the colour through an A8 image of the coverage
// at (x, y), under the canvas's clip rectangles.
void CairoMask(Image& image, const std::vector<cairo_rectangle_t>& clip,
               const std::vector<unsigned char>& coverage, int stride, int x, int y, unsigned colour,
               int width = kMaskWidth, int height = kMaskHeight) {
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    for (int r = 0; r < height; ++r)
        std::memcpy(
            cairo_image_surface_get_data(mask) + size_t(r) * size_t(cairo_image_surface_get_stride(mask)),
            coverage.data() + size_t(r) * size_t(stride), size_t(width));
    cairo_surface_mark_dirty(mask);
    for (const cairo_rectangle_t& c : clip) cairo_rectangle(image.cr, c.x, c.y, c.width, c.height);
    if (!clip.empty()) cairo_clip(image.cr);
    cairo_set_source_rgb(image.cr, (colour & 0xFF) / 255.0, (colour >> 8 & 0xFF) / 255.0,
                         (colour >> 16 & 0xFF) / 255.0);
    cairo_mask_surface(image.cr, mask, x, y);
    cairo_surface_destroy(mask);
}

// A mask of levels made unsmoothed, with its full runs.
struct MonoMask {
    MonoMask(const std::vector<unsigned char>& levels, int stride) : coverage(levels) {
        for (int y = 0; y < kMaskHeight; ++y) {
            unsigned char* row = coverage.data() + size_t(y) * size_t(stride);
            for (int x = 0; x < kMaskWidth; ++x) row[x] = row[x] >= 128 ? 255 : 0;
            for (int x = 0; x < kMaskWidth;) {
                if (!row[x]) {
                    ++x;
                    continue;
                }
                runs.push_back(uint16_t(x));
                while (x < kMaskWidth && row[x]) ++x;
                runs.push_back(uint16_t(x));
            }
            rowFirst.push_back(uint32_t(runs.size() / 2));
        }
    }
    CoverageRuns Runs() const { return {rowFirst.data(), runs.data()}; }
    std::vector<unsigned char> coverage;
    std::vector<uint32_t> rowFirst{0};
    std::vector<uint16_t> runs;
};

TEST(CanvasMask, CoverageGivesCairosOwnMaskPixels) {
    const Clip clips[] = {{"no clip", 0, {}},
                          {"a clip cutting the mask", 1, {14, 10, 24, 19}},
                          {"a clip beside the mask", 1, {50, 0, 64, 6}},
                          {"an elliptic region", 2, {6, 4, 34, 28}}};
    const struct {
        const char* name;
        int x, y;
    } places[] = {{"inside", 9, 7},
                  {"across the left and top", -5, -4},
                  {"across the right and bottom", 52, 40},
                  // So far off that Cairo's own coordinates cannot hold it.
                  {"far beside the right", 1 << 30, 7},
                  {"far above", 9, -(1 << 30)}};
    const int stride = kMaskWidth + 5;
    const std::vector<unsigned char> levels = Coverage(stride);
    // The same unsmoothed, as a print page's glyphs come, and given by its
    // full runs as well.
    const MonoMask monoMask(levels, stride);
    const std::vector<unsigned char>& mono = monoMask.coverage;
    const CoverageRuns monoRuns = monoMask.Runs();
    for (const bool byRuns : {false, true})
        for (const cairo_format_t format : {CAIRO_FORMAT_RGB24, CAIRO_FORMAT_ARGB32})
            for (const unsigned colour : {0x000000u, 0xCC6633u, 0xFFFFFFu})
                for (const Clip& clip : clips)
                    for (const auto& at : places) {
                        SCOPED_TRACE(std::string(format == CAIRO_FORMAT_RGB24 ? "RGB24, " : "ARGB32, ") +
                                     clip.name + ", " + at.name + ", colour " + std::to_string(colour) +
                                     (byRuns ? ", by runs" : ""));
                        const std::vector<unsigned char>& coverage = byRuns ? mono : levels;
                        Image ours(format);
                        NxCanvas canvas;
                        ASSERT_TRUE(canvas.Attach(ours.cr, tagSIZE{0, 0}, 1.0f));
                        NxRgn region;
                        if (clip.kind == 1)
                            canvas.IntersectClipRect(clip.rect.left, clip.rect.top, clip.rect.right,
                                                     clip.rect.bottom);
                        if (clip.kind == 2) {
                            ASSERT_TRUE(region.CreateEllipticRgn(clip.rect.left, clip.rect.top,
                                                                 clip.rect.right, clip.rect.bottom));
                            canvas.SelectClipRgn(&region);
                        }
                        std::vector<cairo_rectangle_t> listed;
                        if (clip.kind) {
                            cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(ours.cr);
                            ASSERT_EQ(list->status, CAIRO_STATUS_SUCCESS);
                            listed.assign(list->rectangles, list->rectangles + list->num_rectangles);
                            cairo_rectangle_list_destroy(list);
                            if (clip.kind == 2) {
                                ASSERT_GT(listed.size(), 3u) << "the region must be more than a box";
                            }
                        }
                        ASSERT_TRUE(canvas.DrawMaskImage(const_cast<unsigned char*>(coverage.data()), at.x,
                                                         at.y, kMaskWidth, kMaskHeight, stride, colour,
                                                         byRuns ? &monoRuns : nullptr));
                        canvas.SelectClipRgn(nullptr);
                        canvas.Detach();

                        std::string where;
                        if (std::abs(at.x) < (1 << 20) && std::abs(at.y) < (1 << 20)) {
                            Image cairo(format);
                            CairoMask(cairo, listed, coverage, stride, at.x, at.y, colour);
                            EXPECT_EQ(ours.Differ(cairo, where), 0) << where;
                        }
                        // The mask shows where it meets the clip's bounds, and nowhere else.
                        tagRECT bounds =
                            clip.kind ? clip.rect : tagRECT{0, 0, kCanvasMaskWidth, kCanvasMaskHeight};
                        const bool meets = std::max<long>(bounds.left, at.x) <
                                               std::min<long>(bounds.right, at.x + kMaskWidth) &&
                                           std::max<long>(bounds.top, at.y) <
                                               std::min<long>(bounds.bottom, at.y + kMaskHeight);
                        Image untouched(format);
                        EXPECT_EQ(ours.Differ(untouched, where) > 0, meets);
                    }
}

// Runs of every length from 1 to 40, one a row, each starting one column
// further right: each is filled exactly, with the pixels either side of it
// kept, drawn whole and cut by a clip on both sides.
TEST(CanvasMask, RunsOfEveryLengthFillExactlyTheirPixels) {
    constexpr int kLongest = 40, width = kLongest + 8 + 4, height = kLongest;
    const int stride = width + 3;
    std::vector<unsigned char> coverage(size_t(stride) * height, 0);
    std::vector<uint32_t> rowFirst{0};
    std::vector<uint16_t> runs;
    for (int y = 0; y < height; ++y) {
        const int n = y + 1, begin = y % 8;
        std::fill_n(coverage.begin() + y * stride + begin, n, 255);
        runs.insert(runs.end(), {uint16_t(begin), uint16_t(begin + n)});
        // A second run after a one-pixel gap on the short rows.
        if (begin + n + 1 + 3 <= width) {
            std::fill_n(coverage.begin() + y * stride + begin + n + 1, 3, 255);
            runs.insert(runs.end(), {uint16_t(begin + n + 1), uint16_t(begin + n + 4)});
        }
        rowFirst.push_back(uint32_t(runs.size() / 2));
    }
    const CoverageRuns given{rowFirst.data(), runs.data()};
    const struct {
        const char* name;
        bool clipped;
        int x, y;
    } cases[] = {{"whole", false, 5, 3}, {"clipped", true, 5, 3}, {"across the left and top", false, -3, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image ours(CAIRO_FORMAT_RGB24), cairo(CAIRO_FORMAT_RGB24);
        NxCanvas canvas;
        ASSERT_TRUE(canvas.Attach(ours.cr, tagSIZE{0, 0}, 1.0f));
        std::vector<cairo_rectangle_t> listed;
        if (c.clipped) {
            canvas.IntersectClipRect(c.x + 3, 0, c.x + width - 5, kCanvasMaskHeight);
            cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(ours.cr);
            ASSERT_EQ(list->status, CAIRO_STATUS_SUCCESS);
            listed.assign(list->rectangles, list->rectangles + list->num_rectangles);
            cairo_rectangle_list_destroy(list);
        }
        ASSERT_TRUE(
            canvas.DrawMaskImage(coverage.data(), c.x, c.y, width, height, stride, 0x336699u, &given));
        canvas.Detach();
        CairoMask(cairo, listed, coverage, stride, c.x, c.y, 0x336699u, width, height);
        std::string where;
        EXPECT_EQ(ours.Differ(cairo, where), 0) << where;
    }
}

// A mask placed with the window origin, as a text paints its glyphs, leaves
// what moving the origin and then painting leaves: the pixels, the origin,
// the context's matrix and its inverse, and so the next drawing, under each
// mapping a glyph meets (those the canvas paints itself and those it hands
// to Cairo) and with the mask on, between and beside the pixels.
TEST(CanvasMask, PlacedMaskLeavesTheMovedOriginAndTheMask) {
    const struct {
        const char* name;
        int mode, windowExt, viewportExt;
        float scale;
    } mappings[] = {{"one to one", 8, 1000, 1000, 1.0f},
                    {"text mode", 1, 1000, 1000, 1.0f},
                    {"scaled", 8, 720, 600, 1.0f},
                    {"a zoomed canvas", 8, 1000, 1000, 2.0f},
                    {"a zero extent", 8, 0, 1000, 1.0f}};
    const struct {
        const char* name;
        float x, y;
    } origins[] = {
        {"on a pixel", -9.0f, -20.0f}, {"between pixels", -9.5f, -20.25f}, {"beside", 500.0f, -20.0f}};
    const int stride = kMaskWidth + 5;
    const MonoMask mono(Coverage(stride), stride);
    const CoverageRuns runs = mono.Runs();
    for (const bool byRuns : {false, true})
        for (const bool clipped : {false, true})
            for (const auto& mapping : mappings)
                for (const auto& origin : origins) {
                    SCOPED_TRACE(std::string(mapping.name) + ", " + origin.name +
                                 (clipped ? ", clipped" : "") + (byRuns ? ", by runs" : ""));
                    Image moved(CAIRO_FORMAT_RGB24), placed(CAIRO_FORMAT_RGB24);
                    NxCanvas first, second;
                    for (auto [canvas, image] : {std::pair{&first, &moved}, std::pair{&second, &placed}}) {
                        ASSERT_TRUE(canvas->Attach(image->cr, tagSIZE{0, 0}, mapping.scale));
                        canvas->SetMapMode(mapping.mode);
                        canvas->SetWindowExt(mapping.windowExt, mapping.windowExt);
                        canvas->SetViewportExt(mapping.viewportExt, mapping.viewportExt);
                        if (clipped) canvas->IntersectClipRect(12, 14, 40, 30);
                    }
                    auto* coverage = const_cast<unsigned char*>(mono.coverage.data());
                    const CoverageRuns* given = byRuns ? &runs : nullptr;
                    first.SetWindowOrg(origin.x, origin.y);
                    EXPECT_TRUE(first.DrawMaskImage(coverage, 3, -5, kMaskWidth, kMaskHeight, stride,
                                                    0x336699u, given));
                    EXPECT_TRUE(second.DrawMaskImageAt(origin.x, origin.y, coverage, 3, -5, kMaskWidth,
                                                       kMaskHeight, stride, 0x336699u, given));
                    const tagPOINTF a = first.GetWindowOrg(), b = second.GetWindowOrg();
                    EXPECT_TRUE(a.x == b.x && a.y == b.y);
                    cairo_matrix_t ma, mb;
                    cairo_get_matrix(moved.cr, &ma);
                    cairo_get_matrix(placed.cr, &mb);
                    EXPECT_EQ(std::memcmp(&ma, &mb, sizeof ma), 0);
                    double ax = 3.3, ay = 7.7, bx = 3.3, by = 7.7;
                    cairo_device_to_user(moved.cr, &ax, &ay);
                    cairo_device_to_user(placed.cr, &bx, &by);
                    EXPECT_TRUE(std::memcmp(&ax, &bx, sizeof ax) == 0 &&
                                std::memcmp(&ay, &by, sizeof ay) == 0);
                    for (NxCanvas* canvas : {&first, &second})
                        canvas->DrawMaskImage(coverage, 1, 2, kMaskWidth, kMaskHeight, stride, 0xC08040u,
                                              nullptr);
                    first.Detach();
                    second.Detach();
                    std::string where;
                    EXPECT_EQ(moved.Differ(placed, where), 0) << where;
                }
}

}  // namespace
}  // namespace ngxcore
