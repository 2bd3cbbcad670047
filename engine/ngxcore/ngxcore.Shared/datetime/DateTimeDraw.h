#pragma once
// The settings, formatter and painter behind date/time stamps and month
// calendars. The date/time object, the calendar object and the date/time
// panel each hold one by value; the text of a format comes from the string
// table (a display name, a line feed and a pattern) and is turned into a date
// by ICU.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/CPoint.h"
#include "base/CRect.h"
#include "base/CSize.h"
#include "base/NxOleDateTime.h"
#include "fonts/objects/NxFontInfo.h"
#include "objects/INxObj.h"
#include "objects/NxColor.h"
#include "text/NxString.h"

namespace ngxcore {

class NxCanvas;

class CDateTimeDraw {
public:
    // Date formats are 18710 + index, time formats 18899 + index.
    static constexpr int kDateFormatBase = 18710;
    static constexpr int kTimeFormatBase = 18899;
    static constexpr int kDateFormatCount = 54;
    static constexpr int kTimeFormatCount = 16;
    static constexpr int kDefaultDateFormat = 18717;
    static constexpr int kDefaultTimeFormat = 18903;
    // Offset units, also the string identifiers of their names.
    enum Unit : int { UnitMinutes = 18852, UnitHours, UnitDays, UnitWeeks, UnitMonths, UnitYears };
    // Calendar styles.
    enum CalendarStyle : int { CalLineMB = 18301, CalGridMB, CalLineMB2, CalLine, CalGrid };

    CDateTimeDraw();
    CDateTimeDraw(const CDateTimeDraw& other);
    virtual ~CDateTimeDraw();
    CDateTimeDraw& operator=(const CDateTimeDraw& other);

    // ---- formats ----
    std::u16string GetDateString() const;
    std::u16string GetTimeString() const;
    static std::u16string GetDisplayFormatString(bool isDate, int index);
    static int GetFormatCount(bool isDate) { return isDate ? kDateFormatCount : kTimeFormatCount; }
    static std::u16string GetFormatStringDate(NxOleDateTime& t, int id, bool useDefault);
    static std::u16string GetFormatStringTime(NxOleDateTime& t, int id, bool useDefault);
    static void ReplaceWarekiFormatString(std::u16string& s, const NxOleDateTime& t);
    static void ReplaceADFormatString(std::u16string& s, const NxOleDateTime& t);
    // The first number is a year, written digit by digit, unless leadingYear
    // is false (a month and day without a year).
    static bool ChangeJPNum(std::u16string& s, bool leadingYear = true);
    static int IndexToFormatID(bool isDate, int index) { return (isDate ? kDateFormatBase : kTimeFormatBase) + index; }
    static int FormatIDToIndex(bool isDate, int id) { return id - (isDate ? kDateFormatBase : kTimeFormatBase); }
    // t moved by period units of unit as a date object moves the clock:
    // minutes and hours in whole minutes, months and years by the calendar
    // with the day pulled back into a shorter month.
    static NxOleDateTime ShiftDate(const NxOleDateTime& t, int unit, int period);
    // The language a format is written in: English for the Latin-script
    // formats when the engine runs in a language whose script they do not suit.
    static int FormatLanguage(int id, bool isDate);

    // ---- painting ----
    void DatePaint(NxCanvas* canvas, CNxFontInfo& font, CRect rect, INxObj::DrawFlag flags);
    void TimePaint(NxCanvas* canvas, CNxFontInfo& font, CRect rect, INxObj::DrawFlag flags);
    void TextOutDateTime(NxCanvas* canvas, CNxFontInfo& font, CSize size, CPoint& point, std::u16string text,
                         CRect rect, INxObj::DrawFlag flags);
    void FrameString(NxCanvas* canvas, CNxString& run, CRect rect, const CNxFontInfo& font,
                     INxObj::DrawFlag flags) const;
    CRect RotateRect(CRect rect, int forward) const;
    CPoint RotatePoint(CPoint point, CRect rect, int forward) const;
    // point turned about the centre of rect by degrees, as the painter turns.
    static CPoint TurnAbout(CPoint point, const CRect& rect, int degrees);
    static void SetScriptAnalysis(tag_SCRIPT_ANALYSIS* analysis, const std::u16string& text, uint8_t charSet);
    static bool ChangeMultiByte(std::u16string& text);

    // ---- month calendars ----
    void CalendarPaint(NxCanvas* canvas, CNxFontInfo& font, CRect rect, INxObj::DrawFlag flags, int monthOffset);
    void TextOutCal(NxCanvas* canvas, CNxFontInfo& font, CSize size, CPoint& point, const std::u16string& text,
                    CRect rect, INxObj::DrawFlag flags);
    static std::u16string MakeCanCacheKey(const CNxFontInfo& font, CSize size, const std::u16string& text);
    void ReadFestFlag(int year, int month);
    void CalCacheClear();
    size_t CalCacheSize() const { return m_mapCalCache.size(); }

    // One month's grid: the column of the 1st (counted from the first
    // weekday), its number of days and of week rows.
    struct MonthGrid {
        int offset = 0;
        int days = 0;
        int weeks = 0;
    };
    static MonthGrid GetMonthGrid(int year, int month, int firstDay);

    int m_nMode = 0;
    int m_nFormat = 0;
    int m_bPrintCurrentDateTime = 0;
    int m_bVertical = 0;
    int m_nYear = 0, m_nMonth = 0, m_nDay = 0;
    int m_nHour = 0, m_nMinute = 0;
    int m_nFirstDay = 0;
    CNxColor m_colorPublicHolidays{255, 1};
    CNxColor m_colorWeeklyHolidays{255, 1};
    int m_bCirclePublicHolidays = 0;
    int m_bPublicHolidays[31] = {};
    int m_bWeeklyHolidays[7] = {};
    int m_bForward = 0;
    int m_nForwardUnit = UnitDays;
    int m_nForwardPeriod = 10;
    int m_nAngle = 0;
    int m_bFixedFrame = 1;
    int m_bAspectNormal = 1;
    int m_nHorzAlign = 1;
    int m_nVertAlign = 1;
    int m_nCharSpace = 0;
    int m_nTimePeriod = 1;
    int m_nOrder = 0;
    int m_nArrangement = 1;
    std::map<std::u16string, std::unique_ptr<CNxString>> m_mapCalCache;
    CNxString m_strText;

private:
    void CopySettings(const CDateTimeDraw& other);
};

}  // namespace ngxcore
