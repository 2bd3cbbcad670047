/*
 * Does rectangle and point arithmetic for layout: mapping, scaling, aspect fitting, centring,
 * clamping, quarter turns and union. Every method works only on its arguments and keeps no state.
 * Scaling goes through MulDiv on values narrowed to int, while the edges themselves are 64-bit.
 * Edges may be given in reverse order in places: ProperRect and SquareRect keep the direction,
 * whereas UnionRect sorts the edges first.
 */
#include "base/CNxRect.h"

#include <algorithm>
#include <cstdlib>

#include "base/MulDiv.h"

namespace ngxcore {

namespace {

// Maps lo and hi linearly from the source range to the target range. With source 0..100 and target
// 200..400, 25 becomes 200 + 25 * 200 / 100 = 250.
void StretchAxis(int64_t toLo, int64_t toHi, int64_t fromLo, int span, int64_t& lo, int64_t& hi) {
    if (span == 0) {
        // A source without extent gives no scale and would be a zero divisor, so both edges
        // collapse to the middle of the target.
        lo = hi = (toLo + toHi) / 2;
        return;
    }
    const int target = Sub32(toHi, toLo);
    const int64_t newLo = toLo + MulDiv(Sub32(lo, fromLo), target, span);
    const int64_t newHi = toLo + MulDiv(Sub32(hi, fromLo), target, span);
    lo = newLo;
    hi = newHi;
}

tagRECT Normalised(const tagRECT& r) {
    tagRECT n = r;
    if (n.right < n.left) std::swap(n.left, n.right);
    if (n.bottom < n.top) std::swap(n.top, n.bottom);
    return n;
}

int64_t Abs64(int64_t v) {
    return v < 0 ? -v : v;
}

}  // namespace

void CNxRect::StretchRect(const tagRECT* to, const tagRECT* from, tagRECT* rc) {
    const int fw = Sub32(from->right, from->left);
    const int fh = Sub32(from->bottom, from->top);
    // Only when both extents are zero does the result become the whole target; if just one is,
    // StretchAxis centres that axis and scales the other.
    if (fw == 0 && fh == 0) {
        *rc = *to;
        return;
    }
    // The target and source edges are passed by value and each call writes only its own axis, so
    // rc may be the same object as to or from.
    StretchAxis(to->left, to->right, from->left, fw, rc->left, rc->right);
    StretchAxis(to->top, to->bottom, from->top, fh, rc->top, rc->bottom);
}

// Here right and bottom hold a width and a height, not edges, both on input and on output.
void CNxRect::MulDivRect(tagRECT* out, const tagRECT* in, tagSIZE& num, tagSIZE& den) {
    const int nx = Low32(num.cx), dx = Low32(den.cx), ny = Low32(num.cy), dy = Low32(den.cy);
    // The copy lets out and in be the same rectangle.
    const tagRECT src = *in;
    const int left = MulDiv(Low32(src.left), nx, dx);
    const int top = MulDiv(Low32(src.top), ny, dy);
    out->left = left;
    // The far edge is scaled and the scaled left taken off, instead of scaling the width, so
    // rectangles that touch still touch after rounding. Left 10 and width 20 at 3/2 give 15 and 45
    // - 15 = 30.
    out->right = static_cast<int64_t>(MulDiv(Low32(src.left + src.right), nx, dx)) - left;
    out->top = top;
    out->bottom = static_cast<int64_t>(MulDiv(Low32(src.top + src.bottom), ny, dy)) - top;
}

void CNxRect::ProperRect(const tagRECT* rc, const tagRECT* ratio, tagRECT* out, bool cover, bool) {
    const int w1 = Low32(Abs64(rc->right - rc->left));
    const int h1 = Low32(Abs64(rc->bottom - rc->top));
    const int w2 = Low32(Abs64(ratio->right - ratio->left));
    const int h2 = Low32(Abs64(ratio->bottom - ratio->top));
    // hFit is the height that goes with the full width, wFit the width that goes with the full
    // height. A zero side of ratio falls back to the size of rc and avoids a zero divisor.
    const int hFit = w2 == 0 ? h1 : MulDiv(w1, h2, w2);
    const int wFit = h2 == 0 ? w1 : MulDiv(h1, w2, h2);
    int width, height;
    // For a 200 x 100 rc and a square ratio, hFit is 200 and wFit 100. Without cover the result is
    // 100 x 100, inside rc; with cover it is 200 x 200, reaching over it.
    if (!cover) {
        if (h1 < hFit) {
            width = wFit;
            height = h1;
        } else {
            height = hFit;
            width = std::min(wFit, w1);
        }
    } else {
        if (hFit < h1) {
            width = wFit;
            height = h1;
        } else {
            height = hFit;
            width = std::max(wFit, w1);
        }
    }
    const tagRECT src = *rc;
    out->left = src.left;
    out->top = src.top;
    // The result stays anchored at the left and top of rc and is not centred; a reversed rc grows
    // in its own direction.
    out->right = src.left <= src.right ? src.left + width : src.left - width;
    out->bottom = src.top <= src.bottom ? src.top + height : src.top - height;
}

void CNxRect::CenterRect(const tagRECT* frame, tagRECT* rc) {
    // Only the distance between the midpoints is applied, so the size is kept: 10..30 in a frame
    // 0..100 moves by 50 - 20 to 40..60.
    const int dx = Sub32((frame->left + frame->right) / 2, (rc->left + rc->right) / 2);
    const int dy = Sub32((frame->top + frame->bottom) / 2, (rc->top + rc->bottom) / 2);
    rc->left += dx;
    rc->right += dx;
    rc->top += dy;
    rc->bottom += dy;
}

// Shortens the longer side to the shorter one about its middle and leaves the other axis alone. A
// 10 x 4 rectangle at 0,0 becomes 3..7 across.
void CNxRect::SquareRect(tagRECT* rc) {
    const int64_t w = Abs64(rc->right - rc->left);
    const int64_t h = Abs64(rc->bottom - rc->top);
    if (h < w) {
        // The sign carries the direction of the edges, so a reversed rectangle stays reversed.
        const int64_t g = rc->left < rc->right ? h : -h;
        rc->left = static_cast<int64_t>(Low32((rc->left + rc->right) / 2)) - g / 2;
        rc->right = rc->left + g;
    } else {
        const int64_t g = rc->top < rc->bottom ? w : -w;
        rc->top = static_cast<int64_t>(Low32((rc->top + rc->bottom) / 2)) - g / 2;
        rc->bottom = rc->top + g;
    }
}

// Moves rc without resizing it: 90..120 in a bound of 0..100 becomes 70..100. One larger than the
// bound still sticks out. Left and top are taken as the low edges.
void CNxRect::WithinRect(const tagRECT* bound, tagRECT* rc) {
    int64_t dx = 0, dy = 0;
    if (rc->left < bound->left)
        dx = bound->left - rc->left;
    else if (bound->right < rc->right)
        dx = bound->right - rc->right;
    if (rc->top < bound->top)
        dy = bound->top - rc->top;
    else if (bound->bottom < rc->bottom)
        dy = bound->bottom - rc->bottom;
    rc->left += dx;
    rc->right += dx;
    rc->top += dy;
    rc->bottom += dy;
}

void CNxRect::RotatePoint(const tagRECT* rc, tagPOINT* pts, int count, int angle) {
    if (pts == nullptr || count <= 0) return;
    // Twice the centre, exact in integers.
    const int64_t cx2 = rc->left + rc->right, cy2 = rc->top + rc->bottom;
    // A quarter turn about a centre on a half unit (width and height of
    // different parity) lands every point on half units. Rounding by the
    // sign of width - height, which each quarter turn flips, makes a turn
    // and its inverse, and four turns, give back exactly the points they
    // started from; truncating would walk the rectangle away by a unit.
    const int64_t d = (rc->right - rc->left) - (rc->bottom - rc->top);
    const int64_t s = d > 0 ? -1 : 1;
    for (int i = 0; i < count; ++i) {
        const int64_t x = pts[i].x, y = pts[i].y;
        int64_t nx2, ny2;  // twice the new point
        switch (angle) {
            case 90:
            case -270:
                // With y growing downwards, 90 turns clockwise: about the centre of 0,0,4,2 the
                // point (0,0) goes to (3,-1).
                nx2 = cx2 + cy2 - 2 * y;
                ny2 = cy2 - cx2 + 2 * x;
                break;
            case 180:
            case -180:
                nx2 = 2 * (cx2 - x);
                ny2 = 2 * (cy2 - y);
                break;
            case 270:
            case -90:
                nx2 = cx2 - cy2 + 2 * y;
                ny2 = cx2 + cy2 - 2 * x;
                break;
            default:
                // Any other angle, 0 included, returns on the first pass, before a point has been
                // changed.
                return;
        }
        // Whether this is odd depends only on the centre, so all points shift alike and the shape
        // is kept. Turning 0,0,3,2 by 90 sends (0,0) to (2,0) and (3,2) to (0,3). A half turn is
        // always even.
        if (nx2 % 2 != 0) nx2 += s;
        if (ny2 % 2 != 0) ny2 -= s;
        pts[i].x = static_cast<int>(nx2 / 2);
        pts[i].y = static_cast<int>(ny2 / 2);
    }
}

void CNxRect::UnionRect(tagRECT* out, const tagRECT* a, const tagRECT* b) {
    const tagRECT na = Normalised(*a);
    const tagRECT nb = Normalised(*b);
    // An all-zero a means nothing collected yet, so a running union can start from zeros without
    // pulling in the origin. An all-zero b gets no such treatment and counts as a point at 0,0.
    if (na.left == 0 && na.top == 0 && na.right == 0 && na.bottom == 0) {
        *out = nb;
        return;
    }
    *out = tagRECT{std::min(na.left, nb.left), std::min(na.top, nb.top), std::max(na.right, nb.right),
                   std::max(na.bottom, nb.bottom)};
}

}  // namespace ngxcore
