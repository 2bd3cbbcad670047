/*
 * Turns a polygon outline under a matrix into the list of pixel runs its fill covers, and keeps
 * both for the next time. Find splits the translation into whole pixels and a fraction, finds the
 * outline by hash and full comparison, then looks for a mask under the linear part and that
 * fraction. On a miss, Render has Cairo fill the outline into an A8 surface and reads the runs
 * back. The whole pixels are added on the way out, so one mask serves copies at different
 * whole-pixel offsets. One byte count covers outlines and masks, and passing the limit empties the
 * cache.
 */
#include "canvas/FillMaskCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "canvas/MaskRowRuns.h"

namespace ngxcore {

namespace {

constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + kMix + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDull;
}

// Compares and hashes doubles by representation: 0.0 and -0.0 count as different, and a NaN equals
// itself, so a key holding one can still be found again.
uint64_t Bits(double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

uint64_t HashOutline(const tagPOINTF* points, size_t total, const int* counts, int polygonCount,
                     cairo_fill_rule_t rule) {
    uint64_t h = Mix(uint64_t(rule), uint64_t(polygonCount));
    for (int k = 0; k < polygonCount; ++k) h = Mix(h, uint64_t(uint32_t(counts[k])));
    // The first points tell outlines apart well enough; a match is
    // compared in full anyway.
    const auto* bytes = reinterpret_cast<const unsigned char*>(points);
    const size_t size = std::min<size_t>(total, 16) * sizeof(tagPOINTF);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        std::memcpy(&w, bytes + i, 8);
        h = Mix(h, w);
    }
    for (; i < size; ++i) h = Mix(h, bytes[i]);
    return h;
}

// Puts all polygons into one path, so that the fill rule works across them and an inner one can
// cut a hole. Counts of 3 and 4 make the second polygon start at point 3.
void AddPolygons(cairo_t* cr, const tagPOINTF* points, const int* counts, int polygonCount) {
    size_t i = 0;
    for (int k = 0; k < polygonCount; ++k) {
        cairo_move_to(cr, points[i].x, points[i].y);
        for (int j = 1; j < counts[k]; ++j) cairo_line_to(cr, points[i + size_t(j)].x, points[i + size_t(j)].y);
        cairo_close_path(cr);
        i += size_t(counts[k]);
    }
}

}  // namespace

bool FillMaskCache::Placement::operator==(const Placement& o) const {
    // Bit patterns: a mask is only the same for exactly the same mapping.
    return Bits(xx) == Bits(o.xx) && Bits(yx) == Bits(o.yx) && Bits(xy) == Bits(o.xy) && Bits(yy) == Bits(o.yy) &&
           Bits(fx) == Bits(o.fx) && Bits(fy) == Bits(o.fy);
}

// Hashes the same bit patterns that operator== compares; the map needs equal placements to hash
// alike.
size_t FillMaskCache::PlacementHash::operator()(const Placement& p) const {
    uint64_t h = 0;
    for (double v : {p.xx, p.yx, p.xy, p.yy, p.fx, p.fy}) h = Mix(h, Bits(v));
    return size_t(h);
}

void FillMaskCache::Clear() {
    outlines_.clear();
    bytes_ = 0;
}

// The sizes are compared before the memcmp calls, so these read no further than either side
// reaches. The pointer returned stays good while the map grows and ends with Clear.
FillMaskCache::Outline* FillMaskCache::FindOutline(uint64_t hash, const tagPOINTF* points, const int* counts,
                                                   int polygonCount, size_t total, cairo_fill_rule_t rule) {
    const auto range = outlines_.equal_range(hash);
    for (auto it = range.first; it != range.second; ++it) {
        Outline& o = it->second;
        if (o.rule == rule && o.counts.size() == size_t(polygonCount) && o.points.size() == total &&
            std::memcmp(o.counts.data(), counts, sizeof(int) * size_t(polygonCount)) == 0 &&
            std::memcmp(o.points.data(), points, sizeof(tagPOINTF) * total) == 0)
            return &o;
    }
    return nullptr;
}

bool FillMaskCache::Render(const Outline& outline, const cairo_matrix_t& m, Mask& mask) {
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    for (const tagPOINTF& p : outline.points) {
        double x = p.x, y = p.y;
        cairo_matrix_transform_point(&m, &x, &y);
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    // The limit also keeps the runs within int16_t: a span of 1024 takes at most 1025 pixels once
    // rounded outwards, 1027 with the margins.
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY) ||
        maxX - minX > kMaxSide || maxY - minY > kMaxSide)
        return false;
    // A pixel of margin on each side: the fill never reaches past it.
    const int left = int(std::floor(minX)) - 1, top = int(std::floor(minY)) - 1;
    // For x from 2.3 to 5.6, left is 1 and width is 6 + 1 - 1 = 6, so the mask holds columns 1 to
    // 6.
    const int width = int(std::ceil(maxX)) + 1 - left, height = int(std::ceil(maxY)) + 1 - top;
    CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
    CairoContextPtr cr(cairo_create(surface.get()));
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return false;
    cairo_matrix_t at = m;
    // Moves device pixel (left, top) to pixel (0, 0) of the small surface; the offset is handed
    // back in mask.left and mask.top.
    at.x0 -= left;
    at.y0 -= top;
    cairo_set_matrix(cr.get(), &at);
    // Without smoothing a pixel is either covered or not, which is all that a run can express.
    cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr.get(), outline.rule);
    AddPolygons(cr.get(), outline.points.data(), outline.counts.data(), int(outline.counts.size()));
    cairo_fill(cr.get());
    cairo_surface_flush(surface.get());
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return false;
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    if (!data) return false;
    mask.runs.clear();
    for (int y = 0; y < height; ++y) {
        ForEachSetRun(data + size_t(y) * size_t(stride), width, [&mask, y](int start, int end) {
            mask.runs.push_back({int16_t(y), int16_t(start), int16_t(end)});
        });
    }
    mask.left = left;
    mask.top = top;
    mask.width = width;
    mask.height = height;
    return true;
}

bool FillMaskCache::Find(const tagPOINTF* points, const int* counts, int polygonCount, cairo_fill_rule_t rule,
                         const cairo_matrix_t& m, Placed& out) {
    if (!points || !counts || polygonCount < 1) return false;
    size_t total = 0;
    for (int k = 0; k < polygonCount; ++k) {
        // AddPolygons reads the first point of a polygon before looking at its count, so an empty
        // one has to be refused here.
        if (counts[k] < 1) return false;
        total += size_t(counts[k]);
    }
    // Keeps the whole-pixel part small enough for the int conversions at the end.
    constexpr double kFar = double(1 << 24);
    if (!std::isfinite(m.x0) || !std::isfinite(m.y0) || std::fabs(m.x0) > kFar || std::fabs(m.y0) > kFar)
        return false;
    // Floor, not truncation, keeps the fraction in [0, 1): -2.25 splits into -3 and 0.75, and so
    // shares its mask with 4.75.
    const double wholeX = std::floor(m.x0), wholeY = std::floor(m.y0);
    // The fraction of a double is exact, so that a copy one pixel on meets
    // the same mask.
    const Placement place{m.xx, m.yx, m.xy, m.yy, m.x0 - wholeX, m.y0 - wholeY};

    const uint64_t hash = HashOutline(points, total, counts, polygonCount, rule);
    Outline* outline = FindOutline(hash, points, counts, polygonCount, total, rule);
    const size_t outlineBytes = total * sizeof(tagPOINTF) + size_t(polygonCount) * sizeof(int) + 128;
    if (!outline) {
        // One outline may take at most a sixteenth of the limit, 2 MiB.
        if (outlineBytes > kByteLimit / 16) return false;
        if (bytes_ + outlineBytes > kByteLimit) Clear();
        Outline fresh;
        fresh.counts.assign(counts, counts + polygonCount);
        fresh.points.assign(points, points + total);
        fresh.rule = rule;
        outline = &outlines_.emplace(hash, std::move(fresh))->second;
        bytes_ += outlineBytes;
    }
    auto it = outline->masks.find(place);
    if (it == outline->masks.end()) {
        cairo_matrix_t local = m;
        local.x0 = place.fx;
        local.y0 = place.fy;
        Mask mask;
        // A failed rendering leaves the outline in the cache without a mask; another matrix may
        // still succeed with it.
        if (!Render(*outline, local, mask)) return false;
        const size_t maskBytes = mask.runs.size() * sizeof(Run) + 128;
        if (bytes_ + maskBytes > kByteLimit) {
            // Start afresh with only this outline and its new mask.
            Outline keep;
            // The copy has to be made before Clear, which destroys what outline points at. The new
            // mask is still a local and survives.
            keep.counts = outline->counts;
            keep.points = outline->points;
            keep.rule = rule;
            Clear();
            outline = &outlines_.emplace(hash, std::move(keep))->second;
            bytes_ = outlineBytes;
        }
        it = outline->masks.emplace(place, std::move(mask)).first;
        bytes_ += maskBytes;
    }
    const Mask& kept = it->second;
    // The runs stay owned by the cache: the pointer holds until Clear, which a later Find may also
    // call, so use it before asking again.
    out.runs = &kept.runs;
    out.x = int(wholeX) + kept.left;
    out.y = int(wholeY) + kept.top;
    out.width = kept.width;
    out.height = kept.height;
    return true;
}

}  // namespace ngxcore
