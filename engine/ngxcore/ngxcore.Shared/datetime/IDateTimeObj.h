/*
 * Declares how callers read and change date/time and calendar labels without knowing the
 * implementing classes. Settings travel as whole records: a getter fills the caller's record and a
 * setter takes a copy. To change one field, get the record first, alter it and set it again, or
 * the defaults of the other fields are passed along.
 */
#pragma once
// The interfaces of the date/time and the calendar object, after the
// label-object operations, with their property records.
#include <cstdint>
#include <string>

#include "fonts/objects/FontProperty.h"
#include "objects/INxObj.h"
#include "text/ITextObj.h"

namespace ngxcore {

// A default record holds month 0 and day 0, which is no calendar date, so fill these in for a
// fixed date.
struct _DateTimeProperty {
    int32_t nYear = 0;
    int32_t nMonth = 0;
    int32_t nDay = 0;
    int32_t nHour = 0;
    int32_t nMinute = 0;
    bool bPrintCurrentDateTime = false;
    bool bDateOrTime = true;  // true date, false time
    bool bForward = false;
    int32_t nForwardUnit = 0;  // 0 minutes ... 5 years
    // Counted in nForwardUnit: unit 5 with period 3 is three years.
    int32_t nForwardPeriod = 0;
    // Dates and times are numbered separately, so the index has meaning only together with
    // bDateOrTime; GetFormatCount gives the number of formats for each kind.
    int32_t nFormat = 0;  // index of a date or time format
};

struct _CalendarProperty {
    int32_t nFormat = 0;  // 0 to 3
    int32_t nStartingYear = 0;
    int32_t nStartingMonth = 0;
    int32_t nTimePeriod = 0;
    int32_t nArrangement = 0;
    int32_t nOrder = 0;
    int32_t nWeeklyHolidays[7] = {};
    int32_t nWeeklyHolidaysColorRed = 0;
    int32_t nWeeklyHolidaysColorGreen = 0;
    int32_t nWeeklyHolidaysColorBlue = 0;
    int32_t nFirstDay = 0;
    int32_t nPublicHolidaysColorRed = 0;
    int32_t nPublicHolidaysColorGreen = 0;
    int32_t nPublicHolidaysColorBlue = 0;
    bool bCirclePublicHolidays = false;
};

// The virtual base lets an implementing class that also reaches INxObj virtually by another path
// hold a single INxObj.
class IDateTimeObj : public virtual INxObj {
public:
    ~IDateTimeObj() override = default;
    virtual void SetProperties(_DateTimeProperty p) = 0;
    virtual void GetProperties(_DateTimeProperty& p) = 0;
    virtual void SetTextProperties(_TextProperty p) = 0;
    virtual void GetTextProperties(_TextProperty& p) = 0;
    virtual void GetFontProperties(_FontProperty& p) = 0;
    virtual void SetFontProperties(_FontProperty p) = 0;
    virtual void SetFontSize(int32_t size) = 0;
    virtual void SetFontName(std::u16string face) = 0;
    virtual void SetFontColor(uint32_t colour) = 0;
    virtual void SetFontStyle(bool bold, bool italic) = 0;
    // An override of just one SetFontStyle overload hides the other in the derived class, so
    // declare both.
    virtual void SetFontStyle(std::u16string style) = 0;
    virtual void SetFontEffect(int32_t effect) = 0;
    virtual std::u16string GetFormatString(bool isDate, int32_t index) = 0;
    virtual int32_t GetFormatCount(bool isDate) = 0;
    virtual std::u16string GetDateString(int32_t index, int32_t year, int32_t month, int32_t day) = 0;
    virtual std::u16string GetTimeString(int32_t index, int32_t hour, int32_t minute) = 0;
};

class ICalendarObj : public virtual INxObj {
public:
    ~ICalendarObj() override = default;
    virtual void SetProperties(_CalendarProperty p) = 0;
    virtual void GetProperties(_CalendarProperty& p) = 0;
    virtual void SetFontProperties(_FontProperty p) = 0;
    virtual void GetFontProperties(_FontProperty& p) = 0;
    virtual void SetFontName(std::u16string face) = 0;
    virtual void SetFontColor(uint32_t colour) = 0;
    virtual void SetFontStyle(bool bold, bool italic) = 0;
    virtual void SetFontStyle(std::u16string style) = 0;
    virtual void SetFontEffect(int32_t effect) = 0;
};

}  // namespace ngxcore
