#pragma once
// The wrapper of a rectangle, rounded rectangle or ellipse.
#include "INxObjIOS.h"

namespace ngxcore {
class IRectObj;
}

class IRectObjIOS : public INxObjIOS {
public:
    void Initialize(ngxcore::INxObj* object) override;
    std::shared_ptr<INxObjIOS> clone() override;
    ngxcore::IRectObj* getRectObj() const { return pRectObj; }

    // 0 rectangle, 1 rounded rectangle, 2 ellipse; an engine value outside
    // these reads as 0 and a written one is ignored.
    int64_t getShape();
    void setShape(int64_t shape);
    void recalcRoundness(bool reset);

private:
    ngxcore::IRectObj* pRectObj = nullptr;
};
