#include "IDateTimeObjIOS.h"

#include "BridgeConversions.h"
#include "KindWrapper.h"
#include "base/GeometryRecords.h"
#include "datetime/IDateTimeObj.h"

using namespace bridge;
using ngxcore::Low32;

void IDateTimeObjIOS::Initialize(ngxcore::INxObj* object) {
    INxObjIOS::Initialize(object);
    pDateTimeObj = KindOf<ngxcore::IDateTimeObj>(getObject());
}

std::shared_ptr<INxObjIOS> IDateTimeObjIOS::clone() {
    return CloneAsKind<IDateTimeObjIOS>(pDateTimeObj);
}

void IDateTimeObjIOS::getProperty(DateTimePropertyIOS& p) {
    if (!pDateTimeObj) return;
    ngxcore::_DateTimeProperty r;
    pDateTimeObj->GetProperties(r);
    p.nYear = r.nYear;
    p.nMonth = r.nMonth;
    p.nDay = r.nDay;
    p.nHour = r.nHour;
    p.nMinute = r.nMinute;
    p.bPrintCurrentDateTime = r.bPrintCurrentDateTime;
    p.bDateOrTime = r.bDateOrTime;
    p.bForward = r.bForward;
    p.nForwardUnit = r.nForwardUnit;
    p.nForwardPeriod = r.nForwardPeriod;
    p.nFormat = r.nFormat;
}

void IDateTimeObjIOS::setProperty(const DateTimePropertyIOS& p) {
    if (!pDateTimeObj) return;
    ngxcore::_DateTimeProperty r;
    r.nYear = Low32(p.nYear);
    r.nMonth = Low32(p.nMonth);
    r.nDay = Low32(p.nDay);
    r.nHour = Low32(p.nHour);
    r.nMinute = Low32(p.nMinute);
    r.bPrintCurrentDateTime = p.bPrintCurrentDateTime;
    r.bDateOrTime = p.bDateOrTime;
    r.bForward = p.bForward;
    r.nForwardUnit = Low32(p.nForwardUnit);
    r.nForwardPeriod = Low32(p.nForwardPeriod);
    r.nFormat = Low32(p.nFormat);
    pDateTimeObj->SetProperties(r);
}

void IDateTimeObjIOS::getFontProperty(FontPropertyIOS& p) {
    if (!pDateTimeObj) return;
    ngxcore::_FontProperty r;
    pDateTimeObj->GetFontProperties(r);
    p.readFrom(r);
}

void IDateTimeObjIOS::setFontProperty(const FontPropertyIOS& p) {
    if (!pDateTimeObj) return;
    ngxcore::_FontProperty r;
    p.writeTo(r);
    pDateTimeObj->SetFontProperties(r);
}

void IDateTimeObjIOS::getTextProperty(TextPropertyIOS& p) {
    if (!pDateTimeObj) return;
    ngxcore::_TextProperty r;
    pDateTimeObj->GetTextProperties(r);
    p.readFrom(r);
}

void IDateTimeObjIOS::setTextProperty(const TextPropertyIOS& p) {
    if (!pDateTimeObj) return;
    ngxcore::_TextProperty r;
    p.writeTo(r);
    pDateTimeObj->SetTextProperties(r);
}

std::string IDateTimeObjIOS::getDateString(int64_t format, int64_t year, int64_t month, int64_t day) {
    if (!pDateTimeObj) return {};
    return FromEngineString(
        pDateTimeObj->GetDateString(Low32(format), Low32(year), Low32(month), Low32(day)));
}

std::string IDateTimeObjIOS::getTimeString(int64_t format, int64_t hour, int64_t minute) {
    if (!pDateTimeObj) return {};
    return FromEngineString(pDateTimeObj->GetTimeString(Low32(format), Low32(hour), Low32(minute)));
}
