#include "base/LocalTimeZoneIOS.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <unicode/simpletz.h>
#include <unicode/unistr.h>

namespace ngxcore {

std::unique_ptr<icu::TimeZone> createLocalTimeZoneIOS(int64_t seconds) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    // localtime_r need not read TZ again; the engine's own calendar arithmetic
    // (mktime, localtime) does, so a changed TZ must reach this offset too.
    tzset();
    const time_t t = static_cast<time_t>(seconds);
    struct tm local {};
    if (static_cast<int64_t>(t) != seconds || localtime_r(&t, &local) == nullptr) return zone;
    const long offset = local.tm_gmtoff;
    if (offset <= -86400 || offset >= 86400) return zone;
    const int32_t wanted = static_cast<int32_t>(offset) * 1000;

    if (zone) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t raw = 0, dst = 0;
        zone->getOffset(static_cast<UDate>(seconds) * 1000.0, false, raw, dst, status);
        if (U_SUCCESS(status) && raw + dst == wanted) return zone;
    }

    // A custom identifier rather than the abbreviation in tm_zone: "CET" or
    // "EST" would name ICU zones of their own, with texts for another offset.
    const long magnitude = std::labs(offset);
    char id[16];
    std::snprintf(id, sizeof id, "GMT%c%02ld:%02ld", offset < 0 ? '-' : '+', magnitude / 3600,
                  magnitude / 60 % 60);
    return std::make_unique<icu::SimpleTimeZone>(wanted, icu::UnicodeString(id, -1, US_INV));
}

}  // namespace ngxcore
