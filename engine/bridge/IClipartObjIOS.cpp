#include "IClipartObjIOS.h"

#include "INxCanvasIOS.h"
#include "KindWrapper.h"
#include "picture/IClipartObj.h"

using namespace bridge;

void IClipartObjIOS::Initialize(ngxcore::INxObj* object) {
    INxObjIOS::Initialize(object);
    pClipartObj = KindOf<ngxcore::IClipartObj>(getObject());
}

std::shared_ptr<INxObjIOS> IClipartObjIOS::clone() {
    return CloneAsKind<IClipartObjIOS>(pClipartObj);
}

void IClipartObjIOS::getProperty(ClipArtPropertyIOS& p) {
    if (!pClipartObj) return;
    ngxcore::_ClipartProperty r;
    pClipartObj->GetProperties(r);
    p.categoryName = FromEngineString(r.categoryName);
    p.index = r.index;
}

void IClipartObjIOS::setProperty(const ClipArtPropertyIOS& p) {
    if (!pClipartObj) return;
    ngxcore::_ClipartProperty r;
    r.categoryName = ToEngineString(p.categoryName);
    r.index = ngxcore::Low32(p.index);
    pClipartObj->SetProperties(r);
}

std::vector<std::string> IClipartObjIOS::getCategoryList() {
    std::vector<std::u16string> list;
    if (pClipartObj) pClipartObj->GetCategoryList(list);
    return FromEngineStrings(list);
}

int64_t IClipartObjIOS::getMaxIndex(const std::string& categoryName) {
    return pClipartObj ? pClipartObj->GetMaxIndex(ToEngineString(categoryName)) : 0;
}

void IClipartObjIOS::drawPart(INxCanvasIOS& canvas, const DRect& rect, const std::string& categoryName,
                              int64_t index) {
    if (!pClipartObj || !canvas.GetCanvas()) return;
    ngxcore::tagRECT r = CGRectToCPPRect(rect);
    pClipartObj->DrawPart(canvas.GetCanvas(), r, ToEngineString(categoryName), ngxcore::Low32(index));
}
