#pragma once
// The wrapper of a frame object, and the service that draws any frame design
// into a rectangle.
#include "FramePropertyIOS.h"
#include "INxObjIOS.h"

namespace ngxcore {
class IFrameObj;
}

class IFrameObjIOS : public INxObjIOS {
public:
    void Initialize(ngxcore::INxObj* object) override;
    std::shared_ptr<INxObjIOS> clone() override;
    ngxcore::IFrameObj* getFrameObj() const { return pFrameObj; }

    // An engine category outside 0 to 6 leaves the value's category alone.
    void getProperty(FramePropertyIOS& property);
    void setProperty(const FramePropertyIOS& property);
    void drawPart(INxCanvasIOS& canvas, const DRect& rect, int64_t category, int64_t style);
    // 1 to 6 stay; anything else is 0.
    static int32_t convertCategory(int64_t category);

private:
    ngxcore::IFrameObj* pFrameObj = nullptr;
};
