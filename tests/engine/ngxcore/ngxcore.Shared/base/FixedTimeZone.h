#pragma once

#include <cstdlib>
#include <ctime>
#include <memory>

#include <unicode/timezone.h>

// Local time for the whole test program: the runtime library reads TZ, and ICU
// keeps its own default zone once it has looked, so both are set.
inline void UseTimeZone(const char* olsonId) {
    setenv("TZ", olsonId, 1);
    tzset();
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(olsonId)));
}
