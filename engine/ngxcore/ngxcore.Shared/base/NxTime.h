#pragma once

#include <cstdint>
#include <ctime>

namespace ngxcore {

// A broken-down time; as a span only the first six fields count, as signed
// differences that are not normalised.
struct NxTimeSpan : public tm {
    NxTimeSpan() : tm{} {}
    NxTimeSpan(const tm& t) : tm(t) {}
    NxTimeSpan& operator=(const tm& t) {
        tm::operator=(t);
        return *this;
    }
};

// Calendar seconds since 1970-01-01 00:00:00 UTC; -1 means not set.
class NxTime {
public:
    NxTime() = default;
    NxTime(int64_t seconds) : m_time(seconds) {}
    // Out-of-range components are clamped, then normalised by the platform
    // (31 February becomes early March).
    NxTime(int year, int month, int day, int hour, int minute, int second, int dst);
    ~NxTime() {}

    NxTime& operator=(int64_t seconds) {
        m_time = seconds;
        return *this;
    }

    int64_t GetTime() const { return m_time; }

    // Local time; the fallbacks (1900, 1, 1, 0, 0, Sunday) when it cannot be computed.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetDayOfWeek() const;  // 1 = Sunday

    NxTime& GetCurrentTime();
    tm GetTM() const;

    NxTime& operator+=(const NxTimeSpan& span);
    NxTime& operator-=(const NxTimeSpan& span);
    NxTime operator+(const NxTimeSpan& span) const;
    NxTime operator-(const NxTimeSpan& span) const;
    // Field-by-field difference of the two local times.
    NxTimeSpan operator-(const NxTime& other) const;

private:
    bool Local(tm& out) const;
    NxTime Shifted(const NxTimeSpan& span, int sign) const;

    int64_t m_time = -1;
};

// Fills a broken-down local time from clamped components (shared with NxOleDateTime).
tm ClampedLocalTime(int year, int month, int day, int hour, int minute, int second, int dst);
// The local broken-down time of `time` seconds into out; false when it has none.
bool LocalTimeOf(int64_t time, tm& out);

}  // namespace ngxcore
