/*
 * Keeps a moment as a count of seconds in m_time, with -1 meaning no valid time. Calendar changes
 * share one path: Local breaks the count into fields, the caller edits them, and Store converts
 * them back. A change that fails along that path leaves the previous time in place.
 */
#include "base/NxOleDateTime.h"

#include <cmath>
#include <ctime>

#include "base/TimeFunctions.h"

namespace ngxcore {

// Unlike Store, this keeps whatever _mktime returns, so a failed conversion leaves the object at
// -1.
NxOleDateTime::NxOleDateTime(int year, int month, int day, int hour, int minute, int second) {
    tm t = ClampedLocalTime(year, month, day, hour, minute, second, -1);
    m_time = _mktime(&t);
}

bool NxOleDateTime::Local(tm& out) const {
    return LocalTimeOf(m_time, out);
}

// The month is checked before getDays is called with it. The clock fields keep the values from
// Local, which is how SetDate preserves the time of day.
bool NxOleDateTime::LocalOnDate(int year, int month, int day, tm& out) const {
    if (day <= 0 || year < 1900 || month < 1 || month > 12 || day > getDays(year, month)) return false;
    if (!Local(out)) return false;
    out.tm_year = year - 1900;
    out.tm_mon = month - 1;
    out.tm_mday = day;
    // The new date has daylight saving as that date has it, not as the old one.
    out.tm_isdst = -1;
    return true;
}

bool NxOleDateTime::Store(tm& t) {
    const time_t r = _mktime(&t);
    if (r == -1) return false;
    m_time = r;
    return true;
}

// The day may run past the end of the month, as 30 + 3 = 33 does, and is left for _mktime to
// resolve.
NxOleDateTime& NxOleDateTime::operator+=(int days) {
    tm t{};
    if (!Local(t)) return *this;
    t.tm_mday += days;
    // Whole days keep the clock time, also across a change of daylight saving.
    t.tm_isdst = -1;
    Store(t);
    return *this;
}

// Works in whole minutes, so 1.5 days adds 2160. An int argument picks the other overload, which
// resets tm_isdst; here it keeps the value from Local.
NxOleDateTime& NxOleDateTime::operator+=(double days) {
    tm t{};
    if (!Local(t)) return *this;
    const double minutes = std::round(days * 1440.0);  // halves away from zero
    // Beyond the range of a broken-down time the shift cannot be represented.
    if (!(std::fabs(minutes) < 2.0e9)) return *this;
    // The limit leaves room within an int for the minutes already present, and its negated form
    // also turns away NaN.
    t.tm_min += static_cast<int>(minutes);
    Store(t);
    return *this;
}

// An invalid time ranks below every valid one, even those before 1970 with negative counts, and
// two invalid times compare as equal.
bool NxOleDateTime::operator>=(const NxOleDateTime& other) const {
    if (m_time == -1 && other.m_time != -1) return false;
    if (other.m_time == -1) return true;
    return m_time >= other.m_time;
}

int NxOleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return -1;
    tm t{};
    if (!LocalOnDate(year, month, day, t)) return -1;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return Store(t) ? 0 : -1;
}

int NxOleDateTime::SetDate(int year, int month, int day) {
    tm t{};
    if (!LocalOnDate(year, month, day, t)) return -1;
    return Store(t) ? 0 : -1;
}

NxOleDateTime& NxOleDateTime::GetCurrentTime() {
    m_time = static_cast<int64_t>(time(nullptr));
    return *this;
}

// Both checks come before the first write, so st is untouched when this returns false.
bool NxOleDateTime::GetAsSystemTime(_SYSTEMTIME& st) const {
    if (m_time == -1) return false;
    tm t{};
    if (!Local(t)) return false;
    st.wYear = static_cast<uint16_t>(t.tm_year + 1900);
    st.wMonth = static_cast<uint16_t>(t.tm_mon + 1);
    st.wDayOfWeek = static_cast<uint16_t>(t.tm_wday);
    st.wDay = static_cast<uint16_t>(t.tm_mday);
    st.wHour = static_cast<uint16_t>(t.tm_hour);
    st.wMinute = static_cast<uint16_t>(t.tm_min);
    st.wSecond = static_cast<uint16_t>(t.tm_sec);
    st.wMilliseconds = 0;
    return true;
}

}  // namespace ngxcore
