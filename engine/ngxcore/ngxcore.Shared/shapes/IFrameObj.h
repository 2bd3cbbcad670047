/*
 * Lets callers set, read and draw a frame's category and style without knowing the class behind
 * it.
 */
#pragma once
// What the engine object bridge needs of a frame beyond INxObj.
#include <cstdint>

#include "base/CRect.h"
#include "objects/INxObj.h"

namespace ngxcore {

// The values index the tables in CFrameObj and must run from 0 without gaps.
enum tagFRAMECATEGORY : int32_t {
    THIN = 0,
    THICK = 1,
    SPECIAL = 2,
    SIMPLE = 3,
    SPECIAL2 = 4,
    SPECIAL3 = 5,
};

struct _FrameProperty {
    int32_t nCategory;
    int32_t nStyle;
    bool bStretchCenterOnly;
};

class IFrameObj : public virtual INxObj {
public:
    virtual void SetProperties(_FrameProperty property) = 0;
    virtual void GetProperties(_FrameProperty& property) = 0;
    // The highest valid style, not the number of styles.
    virtual int32_t GetMaxIndex(tagFRAMECATEGORY category) = 0;
    virtual void DrawPart(INxCanvas* canvas, tagRECT& rect, tagFRAMECATEGORY category, int32_t style) = 0;
    virtual CRect GetInsideRect() = 0;
};

}  // namespace ngxcore
