/*
 * Wraps a platform region behind the common handle ownership of NxGdiObject, with the shape work
 * left to NxRgnBase.
 */
#pragma once
#include "gdi/NxGdiObject.h"
#include "gdi/NxRgnBase.h"

namespace ngxcore {

// A region wrapper; it always holds a platform region, which DeleteObject
// only empties.
class NxRgn : public NxGdiObject {
public:
    NxRgn();

    bool CreateRectRgn(int left, int top, int right, int bottom);
    bool CreateRectRgnIndirect(const tagRECT* rect);
    bool CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
    bool CreateEllipticRgn(int left, int top, int right, int bottom);
    bool CreateEllipticRgnIndirect(const tagRECT* rect);
    bool CreatePolygonRgn(tagPOINT* points, int count, int fillMode);
    bool CreatePolyPolygonRgn(tagPOINT* points, int* counts, int polygons, int fillMode);
    // Hides the base method, which is not virtual: a call through an NxGdiObject pointer, like the
    // one in the base destructor, destroys the platform region instead of emptying it.
    bool DeleteObject();
    bool RectInRegion(const tagRECT* rect);
    bool IsEmpty();
    int CombineRgn(NxRgn* src1, NxRgn* src2, int mode);
    int GetRgnBox(tagRECT* rect);

    operator NxRgnBase*() const { return dynamic_cast<NxRgnBase*>(GetHandle()); }
};

}  // namespace ngxcore
