/*
 * Adds arithmetic and comparison to the plain tagPOINT record. Sums and differences run in the
 * 64-bit fields, with binary results built through FromFields, while unary minus and the
 * size-minus-point operator wrap to 32 bits. The latter belongs to CSize but is defined here,
 * where CPoint is a complete type.
 */
#pragma once

#include "base/CSize.h"
#include "base/GeometryRecords.h"

namespace ngxcore {

class CPoint : public tagPOINT {
public:
    CPoint() : tagPOINT{0, 0} {}
    CPoint(int px, int py) : tagPOINT{px, py} {}
    CPoint(const tagPOINT& p) : tagPOINT(p) {}
    CPoint(const CSize& s) : tagPOINT{s.cx, s.cy} {}

    void Offset(int dx, int dy) {
        x += dx;
        y += dy;
    }
    void Offset(const tagPOINT& p) {
        x += p.x;
        y += p.y;
    }

    CPoint& operator+=(const tagPOINT& p) {
        x += p.x;
        y += p.y;
        return *this;
    }
    CPoint& operator-=(const tagPOINT& p) {
        x -= p.x;
        y -= p.y;
        return *this;
    }
    CPoint& operator+=(const tagSIZE& s) {
        x += s.cx;
        y += s.cy;
        return *this;
    }
    CPoint& operator-=(const tagSIZE& s) {
        x -= s.cx;
        y -= s.cy;
        return *this;
    }

    CPoint operator+(const CPoint& p) const { return FromFields(x + p.x, y + p.y); }
    CPoint operator-(const CPoint& p) const { return FromFields(x - p.x, y - p.y); }
    CPoint operator-(const CSize& s) const { return FromFields(x - s.cx, y - s.cy); }
    // Negated on the low 32 bits, so the most negative coordinate maps to itself.
    CPoint operator-() const { return FromFields(Sub32(0, x), Sub32(0, y)); }

    bool operator==(const tagPOINT& p) const { return x == p.x && y == p.y; }
    bool operator!=(const tagPOINT& p) const { return !(*this == p); }
    // With the tagPOINT overload alone, comparing two CPoints would be ambiguous with its reversed
    // form under C++20.
    bool operator==(const CPoint& p) const { return x == p.x && y == p.y; }
    bool operator!=(const CPoint& p) const { return !(*this == p); }

    // The pointer refers to this object itself, so writes through it change the point.
    operator tagPOINT*() { return this; }
    operator const tagPOINT*() const { return this; }

private:
    // Assigns the fields directly because the two-number constructor takes int: a sum of
    // 3000000000 survives here but would be narrowed there.
    static CPoint FromFields(int64_t px, int64_t py) {
        CPoint r;
        r.x = px;
        r.y = py;
        return r;
    }
};

inline CPoint CSize::operator-(const tagPOINT& p) const {
    return CPoint(Sub32(cx, p.x), Sub32(cy, p.y));
}

}  // namespace ngxcore
