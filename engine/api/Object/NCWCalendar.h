#pragma once
// A block of month calendars with weekly and public holidays marked. Every
// accepted write re-reads the records and marks the document modified.
#include "CalendarPropertyIOS.h"
#include "FontPropertyIOS.h"
#include "ICalendarObjIOS.h"
#include "NCWCalendarEnums.h"
#include "NCWFontProperty.h"
#include "NCWObject.h"

#include <vector>

class NCWCalendar : public NCWObject, public NCWFontProperty {
public:
    NCWCalendar(std::shared_ptr<ICalendarObjIOS> iObj, std::shared_ptr<INgxIOS> iNgx);

    std::string className() const override { return "TVNGXWrapperMac.NCWCalendar"; }
    const std::shared_ptr<ICalendarObjIOS>& iCalendarObj() const { return iCalendarObj_; }

    NCWCalendarFormat format() const;
    void setFormat(NCWCalendarFormat format);
    int64_t startingYear() const { return calenderProperty_.nStartingYear; }
    void setStartingYear(int64_t year);
    NCWCalendarMonth startingMonth() const;
    void setStartingMonth(NCWCalendarMonth month);
    int64_t timePeriod() const { return calenderProperty_.nTimePeriod; }
    void setTimePeriod(int64_t months);
    NCWCalendarArrangement arrangement() const;
    void setArrangement(NCWCalendarArrangement arrangement);
    NCWCalendarOrder order() const;
    void setOrder(NCWCalendarOrder order);
    std::vector<NCWCalendarWeek> weeklyHolidays() const;
    void setWeeklyHolidays(const std::vector<NCWCalendarWeek>& days);
    NCWColor weeklyHolidaysColor() const;
    void setWeeklyHolidaysColor(const NCWColor& color);
    NCWColor publicHolidaysColor() const;
    void setPublicHolidaysColor(const NCWColor& color);
    NCWCalendarWeek firstDay() const;
    void setFirstDay(NCWCalendarWeek day);
    bool circlePublicHolidays() const { return calenderProperty_.bCirclePublicHolidays; }
    void setCirclePublicHolidays(bool on);

    const FontPropertyIOS& fontProperty() const override { return fontProperty_; }
    INgxIOS* fontDocument() const override { return iNgx_.get(); }
    void updateFontProperty() override;
    void updateFramePosition() override { updatePosition(); }
    NCWObject* effectObject() override { return this; }

    void updateProperties() override;

private:
    void write();

    std::shared_ptr<ICalendarObjIOS> iCalendarObj_;
    CalendarPropertyIOS calenderProperty_;
    FontPropertyIOS fontProperty_;
};
