#pragma once
// What the engine object bridge needs of a pictogram beyond INxObj.
#include <cstdint>
#include <vector>

#include "base/GeometryRecords.h"
#include "objects/INxObj.h"

namespace ngxcore {

struct _PictProperty {
    int32_t nCategory = 0;
    std::vector<int32_t> values;  // one per part of the category
};

class IPictObj : public virtual INxObj {
public:
    virtual void SetProperties(_PictProperty property) = 0;
    virtual void GetProperties(_PictProperty& property) = 0;
    virtual int32_t GetCategoryCount() = 0;
    virtual int32_t GetValueCount(int32_t category) = 0;
    virtual int32_t GetValueMax(int32_t category, int32_t part) = 0;
    virtual void DrawPart(INxCanvas* canvas, tagRECT& rect, int32_t category, std::vector<int32_t> values) = 0;
};

}  // namespace ngxcore
