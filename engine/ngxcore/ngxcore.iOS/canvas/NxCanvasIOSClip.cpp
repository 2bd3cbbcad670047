// Clipping of the Cairo canvas. Cairo can only narrow a clip, so the canvas
// sets its own clip inside a drawing state it pushes itself and pops that
// state before it applies a changed clip.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/MulDiv.h"
#include "canvas/CanvasMath.h"
#include "canvas/NxCanvasIOS.h"

namespace ngxcore {

namespace {

// Cairo keeps the path outside the drawing state, and clipping consumes
// it; a path being built in path mode must survive a change of clip.
class PathKeeper {
public:
    explicit PathKeeper(cairo_t* cr) : cr_(cr), path_(cairo_copy_path(cr)) { cairo_new_path(cr); }
    ~PathKeeper() {
        cairo_new_path(cr_);
        if (path_ && path_->status == CAIRO_STATUS_SUCCESS && path_->num_data > 0)
            cairo_append_path(cr_, path_);
        if (path_) cairo_path_destroy(path_);
    }
    PathKeeper(const PathKeeper&) = delete;
    PathKeeper& operator=(const PathKeeper&) = delete;

private:
    cairo_t* cr_;
    cairo_path_t* path_;
};

// The first set pixel of row in [x, end), or end. Print-size masks are
// mostly empty: clear stretches go many pixels a step.
int FirstSet(const uint8_t* row, int x, int end) {
    for (; x < end && (x & 7); ++x)
        if (row[x]) return x;
    for (uint64_t word[4]; x + 32 <= end; x += 32) {
        std::memcpy(word, row + x, 32);
        if (word[0] | word[1] | word[2] | word[3]) break;
    }
    for (uint64_t word = 0; x + 8 <= end; x += 8) {
        std::memcpy(&word, row + x, 8);
        if (word) break;
    }
    for (; x < end; ++x)
        if (row[x]) return x;
    return end;
}

}  // namespace

// The set pixels of a mask as rectangles in mask pixels, runs of equal
// spans in consecutive rows merged into one; a mask has no half-covered
// pixels, so clipping to them is exact.
void NxCanvasIOS::MaskRuns(const RegionMask& mask, std::vector<ClipRun>& runs) {
    struct Run {
        int x0, x1, y0;
    };
    runs.clear();
    std::vector<Run> open, next;
    auto flush = [&](const Run& r, int y) { runs.push_back({r.x0, r.y0, r.x1 - r.x0, y - r.y0}); };
    for (int y = 0; y < mask.Height(); ++y) {
        next.clear();
        const uint8_t* row = mask.Row(y);
        size_t k = 0;
        for (int x = FirstSet(row, 0, mask.Width()); x < mask.Width(); x = FirstSet(row, x, mask.Width())) {
            const void* clear = std::memchr(row + x, 0, size_t(mask.Width() - x));
            const int x1 = clear ? int(static_cast<const uint8_t*>(clear) - row) : mask.Width();
            while (k < open.size() && open[k].x0 < x) flush(open[k++], y);
            if (k < open.size() && open[k].x0 == x && open[k].x1 == x1)
                next.push_back(open[k++]);
            else
                next.push_back({x, x1, y});
            x = x1;
        }
        while (k < open.size()) flush(open[k++], y);
        open.swap(next);
    }
    for (const Run& r : open) flush(r, mask.Height());
}

void NxCanvasIOS::PopClipState() {
    if (!clipPushed_) return;
    PopState();
    clipPushed_ = false;
    LPtoDP();
    ReapplyObjectsAndModes();
}

void NxCanvasIOS::ApplyClip() {
    if (!context_) return;
    PushState();
    clipPushed_ = true;
    ResetToBase();
    {
        PathKeeper keep(context_);
        tagRECT box{};
        const int kind = clip_.GetRgnBox(&box);
        cairo_set_fill_rule(context_, CAIRO_FILL_RULE_WINDING);
        if (kind == kRgnNull) {
            cairo_rectangle(context_, 0, 0, 0, 0);
            cairo_clip(context_);
        } else if (kind == kRgnSimple || (kind == kRgnComplex && clip_.IsWhole())) {
            // A whole region's one run is its box.
            cairo_rectangle(context_, double(box.left), double(box.top), double(box.right - box.left),
                            double(box.bottom - box.top));
            cairo_clip(context_);
        } else if (kind == kRgnComplex && clip_.GetMaskContext() && clip_.GetMaskContext()->IsValid()) {
            // A picture's trimming shape is selected again at every draw;
            // its runs are found once.
            if (clipRunsMask_ != clip_.SharedMask()) {
                clipRunsMask_.reset();
                MaskRuns(*clip_.GetMaskContext(), clipRuns_);
                clipRunsMask_ = clip_.SharedMask();
            }
            const double left = double(box.left), top = double(box.top);
            for (const ClipRun& r : clipRuns_) cairo_rectangle(context_, left + r.x, top + r.y, r.w, r.h);
            cairo_clip(context_);
        }
    }
    LPtoDP();
    ReapplyObjectsAndModes();
}

int NxCanvasIOS::SelectClipRgn(NxRgnBase* regionBase, int mode) {
    PopClipState();
    auto* region = dynamic_cast<NxRgnIOS*>(regionBase);
    if (!region || region->Type() == kRgnCleared) {
        clip_.Empty();
        return 0;
    }
    if (region != &clip_) {
        if (mode == RGN_COPY) {
            clip_.CombineRgn(region, nullptr, RGN_COPY);
        } else if (clip_.Type() == kRgnCleared && (mode == RGN_AND || mode == RGN_OR)) {
            // No clip of its own means everything is visible.
            clip_.CombineRgn(region, nullptr, RGN_COPY);
        } else {
            if (clip_.IsEmpty() && clip_.Type() == kRgnCleared && (mode == RGN_XOR || mode == RGN_DIFF)) {
                // Take away from what is visible now, read in device space
                // like the region itself.
                double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                if (context_) {
                    cairo_matrix_t m;
                    cairo_get_matrix(context_, &m);
                    ResetToBase();
                    cairo_clip_extents(context_, &x1, &y1, &x2, &y2);
                    cairo_set_matrix(context_, &m);
                } else {
                    x1 = double(clipBoxX_);
                    y1 = double(clipBoxY_);
                    x2 = x1 + deviceWidth_;
                    y2 = y1 + deviceHeight_;
                }
                clip_.CreateRectRgn(int(FloorCoord(float(x1))), int(FloorCoord(float(y1))),
                                    int(CeilCoord(float(x2))), int(CeilCoord(float(y2))));
            }
            clip_.CombineRgn(&clip_, region, mode);
        }
    }
    ApplyClip();
    return clip_.Type();
}

int NxCanvasIOS::IntersectClipRect(const tagRECT* rect) {
    if (!rect) return 0;
    int64_t l, t, r, b;
    if (mapMode_ == 1) {
        l = TruncCoord(float(rect->left) - windowOrgX_ + viewportOrgX_);
        t = TruncCoord(float(rect->top) - windowOrgY_ + viewportOrgY_);
        r = TruncCoord(float(rect->right) - windowOrgX_ + viewportOrgX_);
        b = TruncCoord(float(rect->bottom) - windowOrgY_ + viewportOrgY_);
    } else {
        // Round outwards, so that the clip never cuts into what lies inside.
        // A mirrored mapping (a metafile counting y upwards) turns the edges
        // round: the lesser device edge is rounded down whichever it came from.
        auto mx = [this](int64_t v) {
            return MulDivDouble(float(v) - windowOrgX_, viewportExtX_, windowExtX_) + viewportOrgX_;
        };
        auto my = [this](int64_t v) {
            return MulDivDouble(float(v) - windowOrgY_, viewportExtY_, windowExtY_) + viewportOrgY_;
        };
        const double x1 = mx(rect->left), x2 = mx(rect->right), y1 = my(rect->top), y2 = my(rect->bottom);
        l = FloorCoord(std::min(x1, x2));
        t = FloorCoord(std::min(y1, y2));
        r = CeilCoord(std::max(x1, x2));
        b = CeilCoord(std::max(y1, y2));
    }
    // The clip region keeps its rectangles with their edges in order; a
    // reversed one would take part in no combination.
    if (r < l) std::swap(l, r);
    if (b < t) std::swap(t, b);
    if (clip_.Type() == kRgnSimple) {
        // A rectangle cut from a rectangle is the complex region the
        // intersection makes, but its mask is made at the overlap's size
        // rather than at the union's (a page's, when printing), and the one
        // made for the same overlap last time is used again, so that the
        // kept pixels and runs of what is drawn in it still match.
        tagRECT box{};
        clip_.GetRgnBox(&box);
        const int64_t L = std::max<int64_t>(l, box.left), T = std::max<int64_t>(t, box.top);
        const int64_t R = std::min<int64_t>(r, box.right), B = std::min<int64_t>(b, box.bottom);
        if (L < R && T < B) {
            PopClipState();
            tagRECT last{};
            overlap_.GetRgnBox(&last);
            if (overlap_.Type() != kRgnComplex || last.left != L || last.top != T || last.right != R ||
                last.bottom != B) {
                NxRgnIOS a, b2;
                a.CreateRectRgn(int(L), int(T), int(R), int(B));
                b2.CreateRectRgn(int(L), int(T), int(R), int(B));
                overlap_.CombineRgn(&a, &b2, RGN_AND);
            }
            clip_ = overlap_;
            ApplyClip();
            return clip_.Type();
        }
    }
    NxRgnIOS region;
    region.CreateRectRgn(int(l), int(t), int(r), int(b));
    return SelectClipRgn(&region, RGN_AND);
}

int NxCanvasIOS::IntersectClipRect(int left, int top, int right, int bottom) {
    const CRect r(left, top, right, bottom);
    return IntersectClipRect(&r);
}

int NxCanvasIOS::ExcludeClipRect(const tagRECT* rect) {
    if (!rect) return 0;
    tagRECT r = *rect;
    LPtoDP(&r);
    // In order, as IntersectClipRect keeps them: under a mirrored mapping
    // the rectangle's device edges come out reversed.
    if (r.right < r.left) std::swap(r.left, r.right);
    if (r.bottom < r.top) std::swap(r.top, r.bottom);
    NxRgnIOS region;
    region.CreateRectRgn(Low32(r.left), Low32(r.top), Low32(r.right), Low32(r.bottom));
    return SelectClipRgn(&region, RGN_DIFF);
}

int NxCanvasIOS::GetClipBoxDevice(tagRECT* rect) {
    if (!rect) return 0;
    const int kind = clip_.GetRgnBox(rect);
    if (kind == kRgnCleared) {
        *rect = {clipBoxX_, clipBoxY_, clipBoxX_ + deviceWidth_, clipBoxY_ + deviceHeight_};
        return 2;
    }
    if (clip_.IsEmpty()) {
        *rect = {0, 0, 0, 0};
        return 1;
    }
    return 2;
}

int NxCanvasIOS::GetClipBox(tagRECT* rect) {
    const int kind = GetClipBoxDevice(rect);
    if (kind == 2) DPtoLP(rect);
    return kind;
}

bool NxCanvasIOS::GetDrawableBox(tagRECT* box) {
    if (!box || !context_ || cairo_status(context_) != CAIRO_STATUS_SUCCESS) return false;
    cairo_matrix_t user;
    cairo_get_matrix(context_, &user);
    const double det = user.xx * user.yy - user.yx * user.xy;
    if (!std::isfinite(det) || det == 0) return false;
    // The clip is read in device space, where the slack is whole pixels:
    // points are aligned to device pixels (and one lower), and smoothing
    // reaches into the pixel beyond an edge.
    constexpr double kSlack = 3;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_identity_matrix(context_);
    cairo_clip_extents(context_, &x1, &y1, &x2, &y2);
    cairo_set_matrix(context_, &user);
    double xs[4] = {x1 - kSlack, x2 + kSlack, x1 - kSlack, x2 + kSlack};
    double ys[4] = {y1 - kSlack, y1 - kSlack, y2 + kSlack, y2 + kSlack};
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (int i = 0; i < 4; ++i) {
        cairo_device_to_user(context_, &xs[i], &ys[i]);
        left = std::min(left, xs[i]);
        top = std::min(top, ys[i]);
        right = std::max(right, xs[i]);
        bottom = std::max(bottom, ys[i]);
    }
    if (!(left <= right) || !(top <= bottom)) return false;
    // Far beyond every 32-bit coordinate, and still room to widen it.
    const auto held = [](double v) { return int64_t(std::clamp(v, -0x1p40, 0x1p40)); };
    *box = tagRECT{held(std::floor(left)), held(std::floor(top)), held(std::ceil(right)),
                   held(std::ceil(bottom))};
    return true;
}

}  // namespace ngxcore
