#pragma once

#include "base/GeometryRecords.h"

namespace ngxcore {

// Static helpers for fitting, scaling and turning rectangles; each works in
// place on its last rectangle or point argument.
class CNxRect {
public:
    CNxRect() {}

    // Maps rc from the frame `from` into the frame `to`.
    static void StretchRect(const tagRECT* to, const tagRECT* from, tagRECT* rc);
    // Rectangles in origin-and-extent form: right holds a width, bottom a height.
    static void MulDivRect(tagRECT* out, const tagRECT* in, tagSIZE& num, tagSIZE& den);
    // A rectangle at rc's corner with ratio's proportions, fitted inside rc or
    // covering it; the last flag has no effect.
    static void ProperRect(const tagRECT* rc, const tagRECT* ratio, tagRECT* out, bool cover, bool unused);
    static void CenterRect(const tagRECT* frame, tagRECT* rc);
    static void SquareRect(tagRECT* rc);
    static void WithinRect(const tagRECT* bound, tagRECT* rc);
    // Quarter turns only (90, 180, 270 and their negatives); other angles do nothing.
    static void RotatePoint(const tagRECT* rc, tagPOINT* pts, int count, int angle);
    // Union of the normalised inputs; an all-zero `a` is ignored, an all-zero `b` is not.
    static void UnionRect(tagRECT* out, const tagRECT* a, const tagRECT* b);
};

}  // namespace ngxcore
