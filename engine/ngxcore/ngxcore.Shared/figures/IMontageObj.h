#pragma once
// What the engine object bridge needs of a face montage beyond INxObj.
#include <cstdint>
#include <vector>

#include "base/GeometryRecords.h"
#include "objects/INxObj.h"

namespace ngxcore {

// A part's size against its default: its stretch code less 36310.
enum montageObjPartShape : int32_t {
    montageObjPartShapeStandard = 0,
    montageObjPartShapeLarger,
    montageObjPartShapeSmaller,
    montageObjPartShapeWider,
    montageObjPartShapeTaller,
};

struct _MontageProperty {
    int32_t nFeature = 0;
    int32_t nAge = 0;
    std::vector<int32_t> values;
    std::vector<montageObjPartShape> shapes;
};

class IMontageObj : public virtual INxObj {
public:
    virtual void SetProperties(_MontageProperty property) = 0;
    virtual void GetProperties(_MontageProperty& property) = 0;
    virtual int32_t GetFeatureCount() = 0;
    virtual int32_t GetValueCount() = 0;
    virtual int32_t GetValueMax(int32_t part) = 0;
    virtual void DrawPart(INxCanvas* canvas, tagRECT& rect, int32_t feature, std::vector<int32_t> values,
                          int32_t age) = 0;
};

}  // namespace ngxcore
