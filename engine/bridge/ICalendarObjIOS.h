#pragma once
// The wrapper of a calendar object: its calendar and font records.
#include "CalendarPropertyIOS.h"
#include "FontPropertyIOS.h"
#include "INxObjIOS.h"

namespace ngxcore {
class ICalendarObj;
}

class ICalendarObjIOS : public INxObjIOS {
public:
    void Initialize(ngxcore::INxObj* object) override;
    std::shared_ptr<INxObjIOS> clone() override;
    ngxcore::ICalendarObj* getCalendarObj() const { return pCalendarObj; }

    // Weekly holidays read back once each, Sunday first.
    void getProperty(CalendarPropertyIOS& property);
    // Weekday numbers outside 0 to 6 are skipped.
    void setProperty(const CalendarPropertyIOS& property);
    void getFontProperty(FontPropertyIOS& property);
    void setFontProperty(const FontPropertyIOS& property);

private:
    ngxcore::ICalendarObj* pCalendarObj = nullptr;
};
