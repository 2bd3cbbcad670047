#pragma once
// The wrapper of a symbol object, and the service that draws any symbol of
// any symbol font into a rectangle, whatever the receiver's own symbol.
#include "INxObjIOS.h"
#include "SymbolPropertyIOS.h"

namespace ngxcore {
class ISymbolObj;
}

class ISymbolObjIOS : public INxObjIOS {
public:
    void Initialize(ngxcore::INxObj* object) override;
    std::shared_ptr<INxObjIOS> clone() override;
    ngxcore::ISymbolObj* getSymbolObj() const { return pSymbolObj; }

    void getProperty(SymbolPropertyIOS& property);
    // The object turns the index into the symbol's code in that font.
    void setProperty(const SymbolPropertyIOS& property);
    void drawPart(INxCanvasIOS& canvas, const DRect& rect, const std::string& fontName, int64_t index);

private:
    ngxcore::ISymbolObj* pSymbolObj = nullptr;
};
