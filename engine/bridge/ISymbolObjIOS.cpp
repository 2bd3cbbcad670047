/*
 * Copies symbol records between the bridge's types and the engine's, converting the font name and
 * index each way, and lends the engine object for drawing.
 */
#include "ISymbolObjIOS.h"

#include "INxCanvasIOS.h"
#include "KindWrapper.h"
#include "figures/ISymbolObj.h"

using namespace bridge;

void ISymbolObjIOS::Initialize(ngxcore::INxObj* object) {
    INxObjIOS::Initialize(object);
    pSymbolObj = KindOf<ngxcore::ISymbolObj>(getObject());
}

std::shared_ptr<INxObjIOS> ISymbolObjIOS::clone() {
    return CloneAsKind<ISymbolObjIOS>(pSymbolObj);
}

void ISymbolObjIOS::getProperty(SymbolPropertyIOS& p) {
    // Leaves the caller's record untouched, so what it held before stays.
    if (!pSymbolObj) return;
    ngxcore::_SymbolProperty r;
    pSymbolObj->GetProperties(r);
    p.fontName = FromEngineString(r.fontName);
    p.index = r.index;
}

void ISymbolObjIOS::setProperty(const SymbolPropertyIOS& p) {
    if (!pSymbolObj) return;
    ngxcore::_SymbolProperty r;
    // Font and index travel as one record; to change one, read the other first.
    r.fontName = ToEngineString(p.fontName);
    r.index = ngxcore::Low32(p.index);
    pSymbolObj->SetProperties(r);
}

void ISymbolObjIOS::drawPart(INxCanvasIOS& canvas, const DRect& rect, const std::string& fontName,
                             int64_t index) {
    // The receiver must still wrap a symbol, though its own one is not drawn.
    if (!pSymbolObj || !canvas.GetCanvas()) return;
    ngxcore::tagRECT r = CGRectToCPPRect(rect);
    pSymbolObj->DrawPart(canvas.GetCanvas(), r, ToEngineString(fontName), ngxcore::Low32(index));
}
