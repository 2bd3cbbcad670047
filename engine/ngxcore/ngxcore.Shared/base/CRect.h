#pragma once

#include "base/CPoint.h"
#include "base/CSize.h"
#include "base/GeometryRecords.h"

namespace ngxcore {

// Rectangle arithmetic over tagRECT. Nothing keeps a CRect normalised; the
// operations that care say how they treat reversed edges.
class CRect : public tagRECT {
public:
    CRect() : tagRECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : tagRECT{l, t, r, b} {}
    CRect(const tagRECT& r) : tagRECT(r) {}
    CRect(const tagRECT* r) : tagRECT(*r) {}
    CRect(const tagPOINT& topLeft, const tagPOINT& bottomRight)
        : tagRECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}
    CRect(const tagPOINT& p, const tagSIZE& s) : tagRECT{p.x, p.y, p.x + s.cx, p.y + s.cy} {}

    int Width() const { return Sub32(right, left); }
    int Height() const { return Sub32(bottom, top); }
    CSize Size() const;
    bool IsRectEmpty() const { return Width() <= 0 || Height() <= 0; }
    bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Right and bottom edges are outside the rectangle.
    bool PtInRect(const tagPOINT& p) const {
        return left <= p.x && p.x < right && top <= p.y && p.y < bottom;
    }

    void NormalizeRect();

    void OffsetRect(int dx, int dy);
    void OffsetRect(const tagPOINT& p) { OffsetRect(Low32(p.x), Low32(p.y)); }
    void OffsetRect(const tagSIZE& s) { OffsetRect(Low32(s.cx), Low32(s.cy)); }
    CRect& operator+=(const tagSIZE& s);
    CRect& operator-=(const tagSIZE& s);
    void MoveToX(int x);
    void MoveToY(int y);

    void InflateRect(int dx, int dy) { InflateRect(dx, dy, dx, dy); }
    void InflateRect(int l, int t, int r, int b);
    void InflateRect(const tagRECT* d);
    void DeflateRect(int dx, int dy) { DeflateRect(dx, dy, dx, dy); }
    void DeflateRect(const CSize& s) { DeflateRect(Low32(s.cx), Low32(s.cy)); }
    void DeflateRect(int l, int t, int r, int b);

    // Strict overlap: rectangles that only touch, and reversed ones, do not meet.
    bool IntersectRect(const tagRECT* a, const tagRECT* b);
    // A rectangle with left == right or top == bottom takes no part.
    bool UnionRect(const tagRECT* a, const tagRECT* b);
    // Inclusive intersection: touching rectangles give a zero-width or
    // zero-height result instead of the all-zero result of IntersectRect.
    CRect operator&(const tagRECT& r) const;
    int IntersectClipRect(const tagRECT*) { return 0; }

    bool EqualRect(const tagRECT* r) const {
        return left == r->left && top == r->top && right == r->right && bottom == r->bottom;
    }
    bool operator==(const tagRECT& r) const { return EqualRect(&r); }
    bool operator!=(const tagRECT& r) const { return !EqualRect(&r); }
    // Exact overloads for two rectangles, so that C++20's reversed candidates
    // are no better match than these.
    bool operator==(const CRect& r) const { return EqualRect(&r); }
    bool operator!=(const CRect& r) const { return !EqualRect(&r); }

    void SetRect(int l, int t, int r, int b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }

    CPoint TopLeft() const { return CPoint(tagPOINT{left, top}); }
    CPoint BottomRight() const { return CPoint(tagPOINT{right, bottom}); }
    CPoint CenterPoint() const { return CPoint(tagPOINT{(left + right) / 2, (top + bottom) / 2}); }

    operator tagRECT*() { return this; }
    operator const tagRECT*() const { return this; }
};

}  // namespace ngxcore
