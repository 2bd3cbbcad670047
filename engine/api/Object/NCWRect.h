#pragma once
// A rectangle, rounded rectangle or ellipse.
#include "IRectObjIOS.h"
#include "NCWObject.h"
#include "NCWShapeEnums.h"

class NCWRect : public NCWObject {
public:
    NCWRect(std::shared_ptr<IRectObjIOS> iRectObj, std::shared_ptr<INgxIOS> iNgx)
        : NCWObject(iRectObj, std::move(iNgx)), iRectObj_(std::move(iRectObj)) {}
    std::string className() const override { return "TVNGXWrapperMac.NCWRect"; }
    const std::shared_ptr<IRectObjIOS>& iRectObj() const { return iRectObj_; }

    // Asks the engine on every read.
    NCWRectStyle rectStyle();
    // The engine recomputes the corner rounding for the new shape.
    void setRectStyle(NCWRectStyle style);

private:
    std::shared_ptr<IRectObjIOS> iRectObj_;
};
