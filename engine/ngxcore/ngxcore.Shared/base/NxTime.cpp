/*
 * Converts between a count of calendar seconds and local wall-clock fields, and does date
 * arithmetic on those fields rather than on the seconds. Getters read through LocalTimeOf and fall
 * back to fixed values when it fails; times built from fields go through _mktime, which normalises
 * them. The shifting operators share Shifted, which makes both trips.
 */
#include "base/NxTime.h"

#include <algorithm>

#include "base/TimeFunctions.h"

namespace ngxcore {

// The lowest year is 1900, and second 60 is let through for a leap second. The day limit ignores
// the month, so 31 February passes here and is left for _mktime to carry over.
tm ClampedLocalTime(int year, int month, int day, int hour, int minute, int second, int dst) {
    tm t{};
    t.tm_year = std::max(year - 1900, 0);
    t.tm_mon = month <= 1 ? 0 : std::min(month - 1, 11);
    t.tm_mday = std::clamp(day, 1, 31);
    t.tm_hour = std::clamp(hour, 0, 23);
    t.tm_min = std::clamp(minute, 0, 59);
    t.tm_sec = std::clamp(second, 0, 60);
    t.tm_isdst = dst;
    return t;
}

bool LocalTimeOf(int64_t time, tm& out) {
    const time_t t = static_cast<time_t>(time);
    const tm* p = _localtime(&t);
    if (p == nullptr) return false;
    // _localtime hands out one record per thread, so the fields are copied before another
    // conversion overwrites them; the difference operator needs two at once.
    out = *p;
    return true;
}

NxTime::NxTime(int year, int month, int day, int hour, int minute, int second, int dst) {
    tm t = ClampedLocalTime(year, month, day, hour, minute, second, dst);
    m_time = _mktime(&t);
}

bool NxTime::Local(tm& out) const {
    return LocalTimeOf(m_time, out);
}

int NxTime::GetYear() const {
    tm t;
    return Local(t) ? t.tm_year + 1900 : 1900;
}

int NxTime::GetMonth() const {
    tm t;
    return Local(t) ? t.tm_mon + 1 : 1;
}

int NxTime::GetDay() const {
    tm t;
    return Local(t) ? t.tm_mday : 1;
}

int NxTime::GetHour() const {
    tm t;
    return Local(t) ? t.tm_hour : 0;
}

int NxTime::GetMinute() const {
    tm t;
    return Local(t) ? t.tm_min : 0;
}

int NxTime::GetDayOfWeek() const {
    tm t;
    return Local(t) ? t.tm_wday + 1 : 1;
}

NxTime& NxTime::GetCurrentTime() {
    m_time = static_cast<int64_t>(time(nullptr));
    return *this;
}

tm NxTime::GetTM() const {
    tm t{};
    Local(t);
    return t;
}

NxTime NxTime::Shifted(const NxTimeSpan& span, int sign) const {
    tm t{};
    if (!Local(t)) return NxTime(int64_t{-1});
    // Fields may leave their ranges here: 31 January plus one month is 31 February, which _mktime
    // turns into 3 March in a common year.
    t.tm_sec += sign * span.tm_sec;
    t.tm_min += sign * span.tm_min;
    t.tm_hour += sign * span.tm_hour;
    t.tm_mday += sign * span.tm_mday;
    t.tm_mon += sign * span.tm_mon;
    t.tm_year += sign * span.tm_year;
    // The fields are wall-clock fields; the daylight-saving flag of the start
    // would put the result an hour off when the shift crosses a change.
    t.tm_isdst = -1;
    return NxTime(static_cast<int64_t>(_mktime(&t)));
}

NxTime& NxTime::operator+=(const NxTimeSpan& span) {
    *this = Shifted(span, 1);
    return *this;
}

NxTime& NxTime::operator-=(const NxTimeSpan& span) {
    *this = Shifted(span, -1);
    return *this;
}

NxTime NxTime::operator+(const NxTimeSpan& span) const {
    return Shifted(span, 1);
}
NxTime NxTime::operator-(const NxTimeSpan& span) const {
    return Shifted(span, -1);
}

NxTimeSpan NxTime::operator-(const NxTime& other) const {
    tm left{}, right{};
    Local(left);
    other.Local(right);
    // The copy only supplies the remaining fields, such as tm_wday. 1 March minus 31 January of
    // the same year gives tm_mon 2 and tm_mday -30.
    NxTimeSpan span(left);
    span.tm_sec = left.tm_sec - right.tm_sec;
    span.tm_min = left.tm_min - right.tm_min;
    span.tm_hour = left.tm_hour - right.tm_hour;
    span.tm_mday = left.tm_mday - right.tm_mday;
    span.tm_mon = left.tm_mon - right.tm_mon;
    span.tm_year = left.tm_year - right.tm_year;
    return span;
}

}  // namespace ngxcore
