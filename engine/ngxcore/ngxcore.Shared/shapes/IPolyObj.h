#pragma once
// What the engine object bridge needs of a figure made of points.
#include <cstdint>

#include "base/GeometryRecords.h"
#include "objects/INxObj.h"

namespace ngxcore {

class IPolyObj : public virtual INxObj {
public:
    enum Shape : int32_t {
        POLYGON = 0,
        POLYLINE = 1,
        LINE = 2,
    };

    virtual Shape GetShape() = 0;
    virtual void SetShape(Shape shape) = 0;
    virtual void AddPoint(tagPOINT point, bool merge) = 0;
    // In document coordinates; (0, 0) outside the points.
    virtual tagPOINT GetPoint(int32_t index) = 0;
    virtual int32_t GetPointCount() = 0;
    // The caller keeps the count within the allocated points.
    virtual void SetPointCount(int32_t count) = 0;
};

}  // namespace ngxcore
