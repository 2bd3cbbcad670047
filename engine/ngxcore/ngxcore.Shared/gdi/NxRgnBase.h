#pragma once
#include "gdi/NxGdiBase.h"
#include "base/GeometryRecords.h"

namespace ngxcore {

// Region types, as CombineRgn and GetRgnBox report them.
enum : int {
    kRgnCleared = 0,  // emptied, or never made
    kRgnNull = 1,     // a combination that left nothing
    kRgnSimple = 2,   // a plain rectangle, no mask
    kRgnComplex = 3,  // any other shape, held as a mask
};

// Combination modes.
enum : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };

class NxRgnBase : public NxGdiBase {
public:
    virtual bool CreateRectRgn(int left, int top, int right, int bottom) = 0;
    virtual bool CreateRectRgnIndirect(const tagRECT* rect) = 0;
    virtual bool CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth,
                                    int ellipseHeight) = 0;
    virtual bool CreateEllipticRgn(int left, int top, int right, int bottom) = 0;
    virtual bool CreateEllipticRgnIndirect(const tagRECT* rect) = 0;
    // fillMode 2 is the non-zero winding rule, any other value even-odd.
    virtual bool CreatePolygonRgn(tagPOINT* points, int count, int fillMode) = 0;
    virtual bool CreatePolyPolygonRgn(tagPOINT* points, int* counts, int polygons, int fillMode) = 0;
    virtual bool DeleteObject() = 0;
    virtual bool RectInRegion(const tagRECT* rect) = 0;
    virtual bool IsEmpty() = 0;
    virtual int CombineRgn(const NxRgnBase* src1, NxRgnBase* src2, int mode) = 0;
    virtual int GetRgnBox(tagRECT* rect) = 0;
};

}  // namespace ngxcore
