/*
 * Builds the byte-per-pixel coverage that a region is clipped with. Create sizes and fills the
 * buffer, then the Fill methods write 255 where a pixel's centre falls inside a shape and leave
 * other pixels alone, so shapes drawn into one mask unite. IsFull and AnySet read the result back.
 * After a failed Create both sides are zero and the fills loop over nothing.
 */
#include "gdi/RegionMask.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "gdi/RoundedBox.h"

namespace ngxcore {

namespace {

// A mask is a clip of one label page; anything beyond this is a caller's
// mistake, refused rather than allowed to exhaust memory.
constexpr int64_t kMaxMaskPixels = int64_t(1) << 30;

}  // namespace

// The product is taken in 64 bits so that large sides cannot overflow it: 32768 x 32768 is exactly
// the limit and passes, 32769 x 32768 does not.
bool RegionMask::CanHold(int width, int height) {
    return width > 0 && height > 0 && int64_t(width) * height <= kMaxMaskPixels;
}

bool RegionMask::Create(int width, int height, uint8_t fill) {
    width_ = height_ = 0;
    data_.clear();
    if (!CanHold(width, height)) return false;
    try {
        data_.assign(size_t(width) * size_t(height), fill);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Set only once the buffer exists, so a refused size or failed allocation leaves IsValid
    // false.
    width_ = width;
    height_ = height;
    return true;
}

void RegionMask::FillEllipse() {
    FillRoundRect(width_, height_);
}

void RegionMask::FillRoundRect(int ellipseWidth, int ellipseHeight) {
    const double rx = std::clamp(ellipseWidth, 0, width_) / 2.0;
    const double ry = std::clamp(ellipseHeight, 0, height_) / 2.0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (RoundedBoxHolds(width_, height_, rx, ry, x, y)) Set(x, y, 255);
}

void RegionMask::FillPolygons(const std::vector<std::vector<MaskPoint>>& polygons, bool winding) {
    struct Crossing {
        double x;
        int dir;
    };
    std::vector<Crossing> crossings;
    for (int y = 0; y < height_; ++y) {
        const double sy = y + 0.5;
        crossings.clear();
        for (const auto& poly : polygons) {
            const size_t n = poly.size();
            for (size_t i = 0; i < n; ++i) {
                const MaskPoint& a = poly[i];
                const MaskPoint& b = poly[(i + 1) % n];
                // Half-open in y, so a vertex on the scan line counts once.
                if ((a.y <= sy) == (b.y <= sy)) continue;
                // The half-open test has already skipped horizontal edges, so the divisor is never
                // zero.
                const double x = a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y);
                crossings.push_back({x, b.y > a.y ? 1 : -1});
            }
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        int count = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            count += winding ? crossings[i].dir : 1;
            const bool inside = winding ? count != 0 : (count & 1) != 0;
            if (!inside) continue;
            // Pixels whose centres lie between the two crossings.
            const double from = std::max(0.0, std::ceil(crossings[i].x - 0.5));
            // Both ends round alike, so shapes sharing an edge neither overlap nor leave a gap.
            // Crossings at 1 and 3 give from 1 and to 3, which sets pixels 1 and 2.
            const double to = std::min(double(width_), std::ceil(crossings[i + 1].x - 0.5));
            for (int x = int(from); x < int(to); ++x) Set(x, y, 255);
        }
    }
}

// all_of is true for an empty range, so without IsValid a mask with no pixels would count as full.
bool RegionMask::IsFull() const {
    return IsValid() && std::all_of(data_.begin(), data_.end(), [](uint8_t v) { return v != 0; });
}

bool RegionMask::AnySet(int left, int top, int right, int bottom) const {
    left = std::max(left, 0), top = std::max(top, 0);
    right = std::min(right, width_), bottom = std::min(bottom, height_);
    for (int y = top; y < bottom; ++y) {
        const uint8_t* row = Row(y);
        for (int x = left; x < right; ++x)
            if (row[x]) return true;
    }
    return false;
}

}  // namespace ngxcore
