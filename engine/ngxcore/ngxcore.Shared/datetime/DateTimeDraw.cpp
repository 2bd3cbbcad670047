#include "datetime/DateTimeDraw.h"

#include <algorithm>
#include <cstdint>

#include "base/DateTimeString.h"
#include "base/FormatString.h"
#include "base/NxTime.h"
#include "base/StringU16.h"
#include "base/TextEncoding.h"
#include "base/TimeFunctions.h"
#include "document/Ngx.h"
#include "document/NgxLocalRes.h"

namespace ngxcore {

namespace {

struct Era {
    int year, month, day;
    const char* format;
    int offset;  // era year = Gregorian year - offset
};

// Newest first; a date on an era's first day belongs to it.
const Era kEras[] = {
    {2019, 5, 1, "令和%d", 2018},
    {1989, 1, 8, "平成%d", 1988},
    {1926, 12, 25, "昭和%d", 1925},
    {1912, 7, 30, "大正%d", 1911},
    {1868, 10, 23, "明治%d", 1867},
};

const char16_t kKanjiDigits[] = u"〇一二三四五六七八九十";

std::u16string Entry(int id) {
    if (!g_NgxLocalRes || id < 0) return {};
    return u8ToU16string(g_NgxLocalRes->LoadString(static_cast<uint32_t>(id)).c_str());
}

// The pattern part of a format entry: what follows its first line feed.
std::u16string PatternOf(std::u16string s) {
    const size_t lf = s.find(u'\n');
    if (lf != std::u16string::npos) s.erase(0, lf + 1);
    return s;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

CDateTimeDraw::CDateTimeDraw() {
    NxTime now;
    now.GetCurrentTime();
    m_nYear = now.GetYear();
    m_nMonth = now.GetMonth();
    m_nDay = now.GetDay();
    m_nHour = now.GetHour();
    m_nMinute = now.GetMinute();
}

CDateTimeDraw::CDateTimeDraw(const CDateTimeDraw& other) { *this = other; }

CDateTimeDraw::~CDateTimeDraw() = default;

void CDateTimeDraw::CopySettings(const CDateTimeDraw& o) {
    m_nMode = o.m_nMode;
    m_nFormat = o.m_nFormat;
    m_bPrintCurrentDateTime = o.m_bPrintCurrentDateTime;
    m_bVertical = o.m_bVertical;
    m_nYear = o.m_nYear;
    m_nMonth = o.m_nMonth;
    m_nDay = o.m_nDay;
    m_nHour = o.m_nHour;
    m_nMinute = o.m_nMinute;
    m_nFirstDay = o.m_nFirstDay;
    m_colorPublicHolidays = o.m_colorPublicHolidays;
    m_colorWeeklyHolidays = o.m_colorWeeklyHolidays;
    m_bCirclePublicHolidays = o.m_bCirclePublicHolidays;
    std::copy(std::begin(o.m_bPublicHolidays), std::end(o.m_bPublicHolidays), m_bPublicHolidays);
    std::copy(std::begin(o.m_bWeeklyHolidays), std::end(o.m_bWeeklyHolidays), m_bWeeklyHolidays);
    m_bForward = o.m_bForward;
    m_nForwardUnit = o.m_nForwardUnit;
    m_nForwardPeriod = o.m_nForwardPeriod;
    m_nAngle = o.m_nAngle;
    m_bFixedFrame = o.m_bFixedFrame;
    m_bAspectNormal = o.m_bAspectNormal;
    m_nHorzAlign = o.m_nHorzAlign;
    m_nVertAlign = o.m_nVertAlign;
    m_nCharSpace = o.m_nCharSpace;
    m_nTimePeriod = o.m_nTimePeriod;
    m_nOrder = o.m_nOrder;
    m_nArrangement = o.m_nArrangement;
}

CDateTimeDraw& CDateTimeDraw::operator=(const CDateTimeDraw& other) {
    if (this == &other) return *this;
    CopySettings(other);
    m_strText = other.m_strText;
    CalCacheClear();
    for (const auto& [key, run] : other.m_mapCalCache)
        if (run) m_mapCalCache.emplace(key, std::make_unique<CNxString>(*run));
    return *this;
}

// ---- the text of a date or time ----

namespace {

// The clock time of `at` on another day, with daylight saving as that day has
// it: carrying over the flag of the first day would move the time by an hour
// and, just after midnight, onto the day before.
NxOleDateTime OnDay(int year, int month, int day, const NxTime& at) {
    return NxOleDateTime(year, month, day, at.GetHour(), at.GetMinute(), at.GetTM().tm_sec);
}

// A shift by days stays within the years a shift by years reaches (1900 to
// 9999), at the same time of day. A period from a file can be any number, so
// it is cut to a span that cannot overflow the calendar fields before the
// result is limited.
NxOleDateTime ShiftDays(const NxOleDateTime& from, int64_t days) {
    constexpr int64_t kSpan = 8100 * 366;
    const NxTime was(from.GetTime());
    // Counted from noon, which no change of daylight saving moves off its day.
    NxOleDateTime noon(was.GetYear(), was.GetMonth(), was.GetDay(), 12, 0, 0);
    noon += static_cast<int>(std::clamp<int64_t>(days, -kSpan, kSpan));
    const NxTime day(noon.GetTime());
    if (day.GetYear() > 9999) return OnDay(9999, 12, 31, was);
    if (day.GetYear() < 1900) return OnDay(1900, 1, 1, was);
    return OnDay(day.GetYear(), day.GetMonth(), day.GetDay(), was);
}

}  // namespace

NxOleDateTime CDateTimeDraw::ShiftDate(const NxOleDateTime& from, int unit, int period) {
    NxOleDateTime t = from;
    switch (unit) {
        case UnitMinutes: t += period / 1440.0; return t;
        case UnitHours: t += period / 24.0; return t;
        case UnitDays:
            return ShiftDays(from, period);
        case UnitWeeks:
            return ShiftDays(from, int64_t(period) * 7);
        default: break;
    }
    const NxTime now(from.GetTime());
    const int64_t year = now.GetYear(), month = now.GetMonth();
    // 64-bit so that any stored period only moves the date, never overflows.
    int64_t toYear, toMonth;
    if (unit == UnitMonths) {
        const int64_t s = month + period;
        if (s > 0) {
            toMonth = (s - 1) % 12 + 1;
            toYear = year + (s - 1) / 12;
        } else {
            toMonth = s % 12 + 12;
            toYear = year + (s - 12) / 12;
        }
    } else {
        toMonth = month;
        toYear = std::max<int64_t>(std::min<int64_t>(year + period, 9999), 1900);
    }
    // No date before 1900 is formed; beyond the calendar's years the local
    // time cannot be made and the value stays unset as well.
    if (toYear < 1900 || toYear > INT32_MAX) return NxOleDateTime();
    // The current day pulled back into a shorter month: 31 January plus a
    // month is the last day of February.
    const int day = std::min(now.GetDay(), getDays(int(toYear), int(toMonth)));
    return NxOleDateTime(int(toYear), int(toMonth), day, now.GetHour(), now.GetMinute(), 0);
}

std::u16string CDateTimeDraw::GetDateString() const {
    NxOleDateTime t;
    t.GetCurrentTime();
    if (!m_bPrintCurrentDateTime)
        t = NxOleDateTime(m_nYear, m_nMonth, m_nDay, 0, 0, 0);
    else if (m_bForward)
        t = ShiftDate(t, m_nForwardUnit, m_nForwardPeriod);
    return GetFormatStringDate(t, m_nFormat, true);
}

std::u16string CDateTimeDraw::GetTimeString() const {
    NxOleDateTime t;
    t.GetCurrentTime();
    if (!m_bPrintCurrentDateTime) {
        t = NxOleDateTime(1991, 3, 20, m_nHour, m_nMinute, 0);
    } else if (m_bForward) {
        // Every unit but hours counts as minutes for a time of day.
        t += m_nForwardUnit == UnitHours ? m_nForwardPeriod / 24.0 : m_nForwardPeriod / 1440.0;
    }
    return GetFormatStringTime(t, m_nFormat, true);
}

int CDateTimeDraw::FormatLanguage(int id, bool isDate) {
    const bool latin = isDate ? (id >= 18717 && id <= 18734) || (id >= 18760 && id <= 18790)
                              : id == 18903 || id == 18908 || id == 18909;
    if (!latin) return Ngx::m_LangID;
    switch (Ngx::m_LangID & 0x3FF) {
        case 1: case 4: case 13: case 17: case 18: case 41: return 1033;
        default: return Ngx::m_LangID;
    }
}

std::u16string CDateTimeDraw::GetFormatStringDate(NxOleDateTime& t, int id, bool useDefault) {
    if (id == 18736 || id == 18735)
        return u8ToU16string(getOSDateTimeString(t.GetTime(), true, id == 18736).c_str());
    std::u16string s = Entry(id);
    if (s.empty() && useDefault) s = Entry(kDefaultDateFormat);
    if (id == 18715) ReplaceWarekiFormatString(s, t);
    ReplaceADFormatString(s, t);
    s = PatternOf(s);
    std::u16string result = getDateTimeString(t.GetTime(), s, FormatLanguage(id, true));
    // The third of these formats has no year: its first number is the month.
    if (id >= 18712 && id <= 18714) ChangeJPNum(result, id != 18714);
    return result;
}

std::u16string CDateTimeDraw::GetFormatStringTime(NxOleDateTime& t, int id, bool useDefault) {
    if (id == kTimeFormatBase) return u8ToU16string(getOSDateTimeString(t.GetTime(), false, false).c_str());
    std::u16string s = Entry(id);
    if (s.empty() && useDefault) {
        s = Entry(kDefaultTimeFormat);
        id = kDefaultTimeFormat;
    }
    s = PatternOf(s);
    std::u16string result = getDateTimeString(t.GetTime(), s, FormatLanguage(id, false));
    if ((id == 18900 || id == 18906) && result.size() >= 2) {
        const std::u16string marker = result.substr(0, 2);
        std::u16string label;
        if (marker == u"AM") label = g_NgxLocalRes ? Entry(18951) : marker;
        else if (marker == u"PM") label = g_NgxLocalRes ? Entry(18952) : marker;
        if (!label.empty()) result = label + result.substr(2);
    }
    return result;
}

void CDateTimeDraw::ReplaceWarekiFormatString(std::u16string& s, const NxOleDateTime& t) {
    const NxTime at(t.GetTime());
    const int y = at.GetYear(), m = at.GetMonth(), d = at.GetDay();
    std::string era = FormatString("%d", y);
    for (const Era& e : kEras) {
        if (y > e.year || (y == e.year && (m > e.month || (m == e.month && d >= e.day)))) {
            era = FormatString(e.format, y - e.offset);
            break;
        }
    }
    strReplace_u16(s, u"%w2", u8ToU16string(era.c_str()));
}

void CDateTimeDraw::ReplaceADFormatString(std::u16string& s, const NxOleDateTime& t) {
    const int y = NxTime(t.GetTime()).GetYear();
    strReplace_u16(s, u"%y", u8ToU16string(FormatString("%02d", y % 100).c_str()));
    strReplace_u16(s, u"%Y", u8ToU16string(FormatString("%d", y).c_str()));
}

bool CDateTimeDraw::ChangeJPNum(std::u16string& s, bool leadingYear) {
    std::u16string out;
    int run = 0;
    for (size_t i = 0; i < s.size();) {
        if (!IsDigit(s[i])) {
            out += s[i++];
            continue;
        }
        ++run;
        size_t end = i;
        while (end < s.size() && IsDigit(s[end])) ++end;
        for (size_t k = i; k < end; ++k) {
            const int digit = s[k] - u'0';
            if (run == 1 && leadingYear) {
                out += kKanjiDigits[digit];
            } else if (k + 1 < end) {
                // A tens digit: 1 is written as ten alone.
                if (digit != 1) out += kKanjiDigits[digit];
                out += kKanjiDigits[10];
            } else if (digit != 0) {
                out += kKanjiDigits[digit];
            }
        }
        i = end;
    }
    if (out == s) return false;
    s = out;
    return true;
}

std::u16string CDateTimeDraw::GetDisplayFormatString(bool isDate, int index) {
    std::u16string s = Entry(IndexToFormatID(isDate, index));
    const size_t lf = s.find(u'\n');
    if (lf != std::u16string::npos) s.erase(lf);
    return s;
}

}  // namespace ngxcore
