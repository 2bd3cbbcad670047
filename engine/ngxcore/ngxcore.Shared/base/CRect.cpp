/*
 * Implements the rectangle operations that move, resize, order and combine edges. Moving and
 * resizing change the 64-bit fields in place and never reorder them, so a caller that needs left
 * <= right calls NormalizeRect itself. IntersectRect and UnionRect overwrite this rectangle even
 * when they return false, whereas operator& leaves it alone and returns a new one.
 */
#include "base/CRect.h"

#include <algorithm>

namespace ngxcore {

// Fills the fields with full 64-bit differences, unlike Width() and Height(), which wrap to 32
// bits.
CSize CRect::Size() const {
    CSize s;
    s.cx = right - left;
    s.cy = bottom - top;
    return s;
}

// Swaps each reversed pair on its own: left 10 and right 4 become 4 and 10. Equal edges stay as
// they are.
void CRect::NormalizeRect() {
    if (right < left) {
        const int64_t old = left;
        left = right;
        right = Low32(old);
    }
    if (bottom < top) {
        const int64_t old = top;
        top = bottom;
        bottom = Low32(old);
    }
}

void CRect::OffsetRect(int dx, int dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

CRect& CRect::operator+=(const tagSIZE& s) {
    left += s.cx;
    right += s.cx;
    top += s.cy;
    bottom += s.cy;
    return *this;
}

CRect& CRect::operator-=(const tagSIZE& s) {
    left -= s.cx;
    right -= s.cx;
    top -= s.cy;
    bottom -= s.cy;
    return *this;
}

// The right edge must move first, since the shift is measured from the old left. With left 10 and
// right 30, MoveToX(50) adds 40 to give right 70, then sets left to 50.
void CRect::MoveToX(int x) {
    right += x - left;
    left = x;
}

void CRect::MoveToY(int y) {
    bottom += y - top;
    top = y;
}

void CRect::InflateRect(int l, int t, int r, int b) {
    left -= l;
    top -= t;
    right += r;
    bottom += b;
}

// The fields of d are four outward margins, not the edges of a rectangle.
void CRect::InflateRect(const tagRECT* d) {
    left -= d->left;
    top -= d->top;
    right += d->right;
    bottom += d->bottom;
}

// Nothing stops the edges from crossing: left 0 and right 10 deflated by 6 on both sides become 6
// and 4, which IsRectEmpty reports as empty.
void CRect::DeflateRect(int l, int t, int r, int b) {
    left += l;
    top += t;
    right -= r;
    bottom -= b;
}

bool CRect::IntersectRect(const tagRECT* a, const tagRECT* b) {
    if (b->left < a->right && a->left < b->right && b->top < a->bottom && a->top < b->bottom) {
        // a or b may be this rectangle, so every edge is read before any is written.
        const tagRECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                        std::min(a->bottom, b->bottom)};
        *static_cast<tagRECT*>(this) = r;
        return true;
    }
    *static_cast<tagRECT*>(this) = tagRECT{0, 0, 0, 0};
    return false;
}

bool CRect::UnionRect(const tagRECT* a, const tagRECT* b) {
    const bool skipA = a->left == a->right || a->top == a->bottom;
    const bool skipB = b->left == b->right || b->top == b->bottom;
    tagRECT r{0, 0, 0, 0};
    if (skipA && skipB) {
        *static_cast<tagRECT*>(this) = r;
        return false;
    }
    if (skipA) {
        r = *b;
    } else if (skipB) {
        r = *a;
    } else {
        r = tagRECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                    std::max(a->bottom, b->bottom)};
    }
    *static_cast<tagRECT*>(this) = r;
    return true;
}

namespace {

bool Within(int64_t v, int64_t lo, int64_t hi) {
    return lo <= v && v <= hi;
}

// One axis of the inclusive intersection; false when the spans do not meet.
bool InclusiveSpan(int64_t lo, int64_t hi, int64_t otherLo, int64_t otherHi, int64_t& outLo, int64_t& outHi) {
    // Spans 0 to 10 and 10 to 20 meet in one value: 0 is outside the second span, so outLo takes
    // 10, and outHi is 10 as well.
    if (Within(lo, otherLo, otherHi))
        outLo = lo;
    else if (Within(otherLo, lo, hi))
        outLo = otherLo;
    else
        return false;
    if (Within(hi, otherLo, otherHi))
        outHi = hi;
    else if (Within(otherHi, lo, hi))
        outHi = otherHi;
    else
        return false;
    return true;
}

}  // namespace

CRect CRect::operator&(const tagRECT& r) const {
    CRect out;
    // A failed axis may leave out partly filled, so a fresh zero rectangle is returned instead.
    if (!InclusiveSpan(left, right, r.left, r.right, out.left, out.right) ||
        !InclusiveSpan(top, bottom, r.top, r.bottom, out.top, out.bottom))
        return CRect();
    return out;
}

}  // namespace ngxcore
