#pragma once
// Coverage of solid, unsmoothed fills that are drawn again and again at the
// same sub-pixel place, such as the glyph copies of a text pattern or a page
// that is drawn once more. Each is rasterised once, by Cairo's own fill into
// a mask, and written from its covered runs from then on: the same pixels
// for a fraction of the path building and scan conversion.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/GeometryRecords.h"
#include "canvas/CairoHandles.h"

namespace ngxcore {

class FillMaskCache {
public:
    // A covered stretch of one row, from the mask's top left corner.
    struct Run {
        int16_t y, x1, x2;  // x2 excluded
    };
    // The covered runs and the device box (a pixel of margin around the
    // outline) their origin goes to.
    struct Placed {
        const std::vector<Run>* runs = nullptr;
        int x = 0, y = 0, width = 0, height = 0;
    };

    // The coverage of the polygons filled without antialiasing under m
    // (user to device space); false when they are too large to keep, lie
    // too far out or cannot be rendered, for the caller to fill directly.
    bool Find(const tagPOINTF* points, const int* counts, int polygonCount, cairo_fill_rule_t rule,
              const cairo_matrix_t& m, Placed& out);
    void Clear();

    // What the cache may hold, masks and outlines together; reaching it
    // starts the cache afresh.
    static constexpr size_t kByteLimit = size_t(32) << 20;
    static constexpr int kMaxSide = 1024;

private:
    // The linear part and the fraction of the translation, which fix the
    // mask; the whole pixels only move it.
    struct Placement {
        double xx, yx, xy, yy, fx, fy;
        bool operator==(const Placement& o) const;
    };
    struct PlacementHash {
        size_t operator()(const Placement& p) const;
    };
    struct Mask {
        std::vector<Run> runs;
        int left = 0, top = 0;  // from the whole-pixel origin
        int width = 0, height = 0;
    };
    struct Outline {
        std::vector<int> counts;
        std::vector<tagPOINTF> points;
        cairo_fill_rule_t rule;
        std::unordered_map<Placement, Mask, PlacementHash> masks;
    };

    Outline* FindOutline(uint64_t hash, const tagPOINTF* points, const int* counts, int polygonCount,
                         size_t total, cairo_fill_rule_t rule);
    static bool Render(const Outline& outline, const cairo_matrix_t& m, Mask& mask);

    std::unordered_multimap<uint64_t, Outline> outlines_;
    size_t bytes_ = 0;
};

}  // namespace ngxcore
