/*
 * Moves arrangement and font settings between bridge values and an arranged text held by the
 * engine. Initialize derives the typed pointer that the other methods work on, so it has to run
 * first; while that pointer is null, the getters leave the caller's value untouched and the
 * setters send nothing. Each transfer goes through a temporary engine record, filled by the object
 * on reading and from the caller's value on writing.
 */
#include "IArrangeObjIOS.h"

#include "BridgeConversions.h"
#include "KindWrapper.h"
#include "arrange/ArrangeObj.h"
#include "base/GeometryRecords.h"

using namespace bridge;
using ngxcore::Low32;

void IArrangeObjIOS::Initialize(ngxcore::INxObj* object) {
    INxObjIOS::Initialize(object);
    pArrangeObj = KindOf<ngxcore::IArrangeObj>(getObject());
}

std::shared_ptr<INxObjIOS> IArrangeObjIOS::clone() {
    return CloneAsKind<IArrangeObjIOS>(pArrangeObj);
}

void IArrangeObjIOS::getProperty(ArrangePropertyIOS& p) {
    if (!pArrangeObj) return;
    ngxcore::_ArrangeProperty r;
    r.textData.clear();
    pArrangeObj->GetProperties(r);
    p.textData = FromEngineString(r.textData);
    p.category = r.category;
    p.orient = r.orient;
    p.HAlign = r.HAlign;
    p.VAlign = r.VAlign;
    p.direction = r.direction;
    p.charWidth = r.charWidth;
    p.charGap = r.charGap;
    p.startAngle = r.startAngle;
    p.endAngle = r.endAngle;
    p.offsetFromBaseline = r.offsetFromBaseline;
    p.fixRate = r.fixRate;
}

// The record is built from p alone and nothing is read back from the object first, so to change
// one setting a caller should start from a value filled by getProperty.
void IArrangeObjIOS::setProperty(const ArrangePropertyIOS& p) {
    if (!pArrangeObj) return;
    ngxcore::_ArrangeProperty r;
    r.textData = ToEngineString(p.textData);
    r.category = Low32(p.category);
    r.orient = Low32(p.orient);
    r.HAlign = Low32(p.HAlign);
    r.VAlign = Low32(p.VAlign);
    r.direction = p.direction;
    r.charWidth = Low32(p.charWidth);
    r.charGap = Low32(p.charGap);
    r.startAngle = Low32(p.startAngle);
    r.endAngle = Low32(p.endAngle);
    r.offsetFromBaseline = Low32(p.offsetFromBaseline);
    r.fixRate = p.fixRate;
    pArrangeObj->SetProperties(r);
}

void IArrangeObjIOS::getFontProperty(FontPropertyIOS& p) {
    if (!pArrangeObj) return;
    ngxcore::_FontProperty r;
    pArrangeObj->GetFontProperties(r);
    p.readFrom(r);
}

void IArrangeObjIOS::setFontProperty(const FontPropertyIOS& p) {
    if (!pArrangeObj) return;
    ngxcore::_FontProperty r;
    p.writeTo(r);
    pArrangeObj->SetFontProperties(r);
}
