#pragma once

#include <cstdint>

#include "base/NxTime.h"

namespace ngxcore {

struct _SYSTEMTIME {
    uint16_t wYear;
    uint16_t wMonth;      // 1 to 12
    uint16_t wDayOfWeek;  // 0 = Sunday
    uint16_t wDay;
    uint16_t wHour;
    uint16_t wMinute;
    uint16_t wSecond;
    uint16_t wMilliseconds;
};

// Calendar seconds like NxTime, with day arithmetic and validated setters.
// -1 means not set.
class NxOleDateTime {
public:
    NxOleDateTime() = default;
    NxOleDateTime(int64_t seconds) : m_time(seconds) {}
    // Clamped like NxTime's constructor; the platform decides on daylight saving.
    NxOleDateTime(int year, int month, int day, int hour, int minute, int second);
    ~NxOleDateTime() {}

    NxOleDateTime& operator=(const NxTime& t) {
        m_time = t.GetTime();
        return *this;
    }

    int64_t GetTime() const { return m_time; }

    // Days are added to the local day of month; fractional days are rounded to
    // whole minutes. A conversion failure leaves the value unchanged.
    NxOleDateTime& operator+=(int days);
    NxOleDateTime& operator+=(double days);

    // An unset value is before every set one.
    bool operator>=(const NxOleDateTime& other) const;

    // 0 on success, -1 when the date or time is invalid (the value is kept).
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    int SetDate(int year, int month, int day);

    NxOleDateTime& GetCurrentTime();
    bool GetAsSystemTime(_SYSTEMTIME& st) const;

private:
    bool Local(tm& out) const;
    // This value's local time moved to the date; false for a date out of
    // range or a value with no local time.
    bool LocalOnDate(int year, int month, int day, tm& out) const;
    // Takes t as the new time; false, and the time kept, when it has none.
    bool Store(tm& t);

    int64_t m_time = -1;
};

}  // namespace ngxcore
