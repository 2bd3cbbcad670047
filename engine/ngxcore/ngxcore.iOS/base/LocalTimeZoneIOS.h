#pragma once

#include <cstdint>
#include <memory>

#include <unicode/timezone.h>

namespace ngxcore {

// The zone to format `seconds` in so that the text shows the C library's local
// time for that instant. ICU's default zone when it agrees at that instant, so
// zone names keep their texts; otherwise (a POSIX rule string such as
// "CET-1CEST,M3.5.0,M10.5.0/3", which ICU cannot read and replaces by another
// zone) a fixed zone at the C library's offset of that instant.
std::unique_ptr<icu::TimeZone> createLocalTimeZoneIOS(int64_t seconds);

}  // namespace ngxcore
