#include "IFrameObjIOS.h"

#include "INxCanvasIOS.h"
#include "KindWrapper.h"
#include "shapes/IFrameObj.h"

using namespace bridge;

void IFrameObjIOS::Initialize(ngxcore::INxObj* object) {
    INxObjIOS::Initialize(object);
    pFrameObj = KindOf<ngxcore::IFrameObj>(getObject());
}

std::shared_ptr<INxObjIOS> IFrameObjIOS::clone() {
    return CloneAsKind<IFrameObjIOS>(pFrameObj);
}

int32_t IFrameObjIOS::convertCategory(int64_t category) {
    return category >= 1 && category <= 6 ? static_cast<int32_t>(category) : 0;
}

void IFrameObjIOS::getProperty(FramePropertyIOS& p) {
    if (!pFrameObj) return;
    ngxcore::_FrameProperty r{};
    pFrameObj->GetProperties(r);
    if (r.nCategory >= 0 && r.nCategory <= 6) p.nCategory = r.nCategory;
    p.nStyle = r.nStyle;
    p.bStretchCenterOnly = r.bStretchCenterOnly;
}

void IFrameObjIOS::setProperty(const FramePropertyIOS& p) {
    if (!pFrameObj) return;
    ngxcore::_FrameProperty r{};
    r.nCategory = convertCategory(p.nCategory);
    r.nStyle = ngxcore::Low32(p.nStyle);
    r.bStretchCenterOnly = p.bStretchCenterOnly;
    pFrameObj->SetProperties(r);
}

void IFrameObjIOS::drawPart(INxCanvasIOS& canvas, const DRect& rect, int64_t category, int64_t style) {
    if (!pFrameObj || !canvas.GetCanvas()) return;
    ngxcore::tagRECT r = CGRectToCPPRect(rect);
    pFrameObj->DrawPart(canvas.GetCanvas(), r,
                        static_cast<ngxcore::tagFRAMECATEGORY>(convertCategory(category)),
                        ngxcore::Low32(style));
}
