#pragma once

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include <unicode/timezone.h>

// Local time for the whole test program: the runtime library reads TZ, and ICU
// keeps its own default zone once it has looked, so both are set.
inline void UseTimeZone(const char* olsonId) {
    setenv("TZ", olsonId, 1);
    tzset();
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(olsonId)));
}

// TZ as a process started with it would have it (nullptr: unset), with ICU's
// default zone found again from it the way ICU does at start; the previous
// TZ and ICU zone come back at the end of the scope.
class HostTimeZone {
public:
    explicit HostTimeZone(const char* tz) : icuZone_(icu::TimeZone::createDefault()) {
        if (const char* was = std::getenv("TZ")) {
            had_ = true;
            saved_ = was;
        }
        Set(tz);
        icu::TimeZone::adoptDefault(icu::TimeZone::detectHostTimeZone());
    }
    ~HostTimeZone() {
        Set(had_ ? saved_.c_str() : nullptr);
        icu::TimeZone::adoptDefault(icuZone_.release());
    }
    HostTimeZone(const HostTimeZone&) = delete;
    HostTimeZone& operator=(const HostTimeZone&) = delete;

private:
    static void Set(const char* tz) {
        if (tz)
            setenv("TZ", tz, 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::unique_ptr<icu::TimeZone> icuZone_;
    std::string saved_;
    bool had_ = false;
};
