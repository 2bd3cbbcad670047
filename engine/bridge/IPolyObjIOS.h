#pragma once
// The wrapper of a polygon, polyline or straight line.
#include "INxObjIOS.h"

namespace ngxcore {
class IPolyObj;
}

class IPolyObjIOS : public INxObjIOS {
public:
    void Initialize(ngxcore::INxObj* object) override;
    std::shared_ptr<INxObjIOS> clone() override;
    ngxcore::IPolyObj* getPolyObj() const { return pPolyObj; }

    // 0 polygon, 1 polyline, 2 line; an engine value outside these reads as
    // 0 and a written one is ignored.
    int64_t getShape();
    void setShape(int64_t shape);
    // Appends a vertex, its coordinates truncated toward zero.
    void addPoint(const DPoint& point, bool flag);
    int64_t getPointCount();
    DPoint getPoint(int64_t index);

private:
    ngxcore::IPolyObj* pPolyObj = nullptr;
};
