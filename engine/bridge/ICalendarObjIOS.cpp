/*
 * Moves calendar and font settings between bridge values and the engine's calendar object, using
 * the typed pointer that Initialize sets; while it is null, reads and writes do nothing. Most
 * fields are copied one to one, but weekly holidays change form: the engine keeps seven flags
 * indexed by weekday, the bridge a list of weekday numbers. Calendar and font settings travel in
 * separate engine calls, so setting one record does not send the other.
 */
#include "ICalendarObjIOS.h"

#include "KindWrapper.h"
#include "base/GeometryRecords.h"
#include "datetime/IDateTimeObj.h"

using ngxcore::Low32;

void ICalendarObjIOS::Initialize(ngxcore::INxObj* object) {
    INxObjIOS::Initialize(object);
    pCalendarObj = KindOf<ngxcore::ICalendarObj>(getObject());
}

std::shared_ptr<INxObjIOS> ICalendarObjIOS::clone() {
    return CloneAsKind<ICalendarObjIOS>(pCalendarObj);
}

void ICalendarObjIOS::getProperty(CalendarPropertyIOS& p) {
    if (!pCalendarObj) return;
    ngxcore::_CalendarProperty r;
    pCalendarObj->GetProperties(r);
    p.nFormat = r.nFormat;
    p.nStartingYear = r.nStartingYear;
    p.nStartingMonth = r.nStartingMonth;
    p.nTimePeriod = r.nTimePeriod;
    p.nArrangement = r.nArrangement;
    p.nOrder = r.nOrder;
    // Flags 1,0,0,0,0,0,1 become the list 0,6. The list is always new and replaces the one in p,
    // and with no holidays set it is empty rather than null.
    auto days = std::make_shared<std::vector<int64_t>>();
    for (int day = 0; day < 7; ++day)
        if (r.nWeeklyHolidays[day] != 0) days->push_back(day);
    p.nWeeklyHolidays = std::move(days);
    p.nWeeklyHolidaysColorRed = r.nWeeklyHolidaysColorRed;
    p.nWeeklyHolidaysColorGreen = r.nWeeklyHolidaysColorGreen;
    p.nWeeklyHolidaysColorBlue = r.nWeeklyHolidaysColorBlue;
    p.nFirstDay = r.nFirstDay;
    p.nPublicHolidaysColorRed = r.nPublicHolidaysColorRed;
    p.nPublicHolidaysColorGreen = r.nPublicHolidaysColorGreen;
    p.nPublicHolidaysColorBlue = r.nPublicHolidaysColorBlue;
    p.bCirclePublicHolidays = r.bCirclePublicHolidays;
}

void ICalendarObjIOS::setProperty(const CalendarPropertyIOS& p) {
    if (!pCalendarObj) return;
    // The record is value-initialized because the holiday loop only ever sets flags to 1; days not
    // in the list depend on this starting state.
    ngxcore::_CalendarProperty r{};
    r.nFormat = Low32(p.nFormat);
    r.nStartingYear = Low32(p.nStartingYear);
    r.nStartingMonth = Low32(p.nStartingMonth);
    r.nTimePeriod = Low32(p.nTimePeriod);
    r.nArrangement = Low32(p.nArrangement);
    r.nOrder = Low32(p.nOrder);
    // A null list counts as no holidays. Order and repeats do not matter: 6,0,6,9 sets flags 6 and
    // 0, and the 9 is dropped before it could index past the seven entries.
    if (p.nWeeklyHolidays)
        for (int64_t day : *p.nWeeklyHolidays)
            if (day >= 0 && day <= 6) r.nWeeklyHolidays[day] = 1;
    r.nWeeklyHolidaysColorRed = Low32(p.nWeeklyHolidaysColorRed);
    r.nWeeklyHolidaysColorGreen = Low32(p.nWeeklyHolidaysColorGreen);
    r.nWeeklyHolidaysColorBlue = Low32(p.nWeeklyHolidaysColorBlue);
    r.nFirstDay = Low32(p.nFirstDay);
    r.nPublicHolidaysColorRed = Low32(p.nPublicHolidaysColorRed);
    r.nPublicHolidaysColorGreen = Low32(p.nPublicHolidaysColorGreen);
    r.nPublicHolidaysColorBlue = Low32(p.nPublicHolidaysColorBlue);
    r.bCirclePublicHolidays = p.bCirclePublicHolidays;
    pCalendarObj->SetProperties(r);
}

void ICalendarObjIOS::getFontProperty(FontPropertyIOS& p) {
    if (!pCalendarObj) return;
    ngxcore::_FontProperty r;
    pCalendarObj->GetFontProperties(r);
    p.readFrom(r);
}

void ICalendarObjIOS::setFontProperty(const FontPropertyIOS& p) {
    if (!pCalendarObj) return;
    ngxcore::_FontProperty r;
    p.writeTo(r);
    pCalendarObj->SetFontProperties(r);
}
