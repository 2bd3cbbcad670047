#pragma once
// What the engine object bridge needs of a rectangle object beyond INxObj.
#include <cstdint>

#include "objects/INxObj.h"

namespace ngxcore {

class IRectObj : public virtual INxObj {
public:
    enum Shape : int32_t {
        RECTANGLE = 0,
        ROUNDRECTANGLE = 1,
        ELLIPSE = 2,
    };

    virtual void SetShape(Shape shape) = 0;
    virtual Shape GetShape() = 0;
    // reset: a quarter of the shorter side; otherwise clamp into [1, side].
    virtual void RecalcRoundness(bool reset) = 0;
};

}  // namespace ngxcore
