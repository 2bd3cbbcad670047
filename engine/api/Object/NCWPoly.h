#pragma once
// A polygon, polyline or straight line, built point by point, with a wider
// click area for shapes too thin or short to hit.
#include "IPolyObjIOS.h"
#include "NCWObject.h"
#include "NCWShapeEnums.h"

class NCWPoly : public NCWObject {
public:
    NCWPoly(std::shared_ptr<IPolyObjIOS> iPolyObj, std::shared_ptr<INgxIOS> iNgx)
        : NCWObject(iPolyObj, std::move(iNgx)), iPolyObj_(std::move(iPolyObj)) {}
    std::string className() const override { return "TVNGXWrapperMac.NCWPoly"; }
    const std::shared_ptr<IPolyObjIOS>& iPolyObj() const { return iPolyObj_; }

    DSize clickAreaSize{80, 80};

    // The first two points run from the top-left to the bottom-right corner
    // of the object's rectangle, which the object keeps.
    void initialize();
    void addPoint(const DPoint& point);
    NCWPolyStyle polyStyle();
    void setPolyStyle(NCWPolyStyle style);
    int64_t getPointNum();
    DPoint getPoint(int64_t index);

    // With mode 0 a shape narrower or lower than the click area is also hit
    // within half the click area around its rectangle.
    int64_t hitTest(const DPoint& point, INxCanvasIOS& canvas, const DSize& handleSize,
                    int64_t mode) override;

private:
    std::shared_ptr<IPolyObjIOS> iPolyObj_;
};
