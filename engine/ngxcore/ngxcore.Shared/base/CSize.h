/*
 * Adds construction, comparison and pointer access to the plain tagSIZE record; subtracting a
 * point yields a CPoint, whose header holds that operator's body.
 */
#pragma once

#include "base/GeometryRecords.h"

namespace ngxcore {

// A forward declaration is enough for a return type, and CPoint.h includes this header, so
// including it back would be circular.
class CPoint;

class CSize : public tagSIZE {
public:
    CSize() : tagSIZE{0, 0} {}
    CSize(long w, long h) : tagSIZE{w, h} {}
    CSize(const tagPOINT& p) : tagSIZE{p.x, p.y} {}
    CSize(const tagSIZE& s) : tagSIZE(s) {}

    bool operator==(const tagSIZE& s) const { return cx == s.cx && cy == s.cy; }
    bool operator!=(const tagSIZE& s) const { return !(*this == s); }
    bool operator==(const CSize& s) const { return cx == s.cx && cy == s.cy; }
    bool operator!=(const CSize& s) const { return !(*this == s); }

    // Computed in 32 bits, as stored geometry expects.
    CPoint operator-(const tagPOINT& p) const;

    operator tagSIZE*() { return this; }
    operator const tagSIZE*() const { return this; }
};

}  // namespace ngxcore
