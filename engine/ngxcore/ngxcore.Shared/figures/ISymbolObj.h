#pragma once
// What the engine object bridge needs of a symbol beyond INxObj.
#include <cstdint>
#include <string>

#include "base/GeometryRecords.h"
#include "objects/INxObj.h"

namespace ngxcore {

struct _SymbolProperty {
    std::u16string fontName;
    int32_t index = 0;  // the glyph's place in the font's symbol list
};

class ISymbolObj : public virtual INxObj {
public:
    virtual void GetProperties(_SymbolProperty& property) = 0;
    virtual void SetProperties(_SymbolProperty property) = 0;
    virtual int32_t GetMaxIndex(std::u16string fontName) = 0;
    virtual void DrawPart(INxCanvas* canvas, tagRECT& rect, std::u16string fontName, int32_t index) = 0;
};

}  // namespace ngxcore
