/*
 * Turns an instant into localized date or time text: an ICU formatter is built for the preferred
 * locale, given the zone that matches the C library's local time, and its UTF-16 result is
 * converted to UTF-8.
 */
#include "base/DateTimeStringIOS.h"

#include <cstdlib>
#include <memory>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "base/LocalTimeZoneIOS.h"

namespace ngxcore {

namespace {

// The first entry of LANGUAGE is the user's first preferred language; without
// it ICU's default locale (from LC_ALL, LC_MESSAGES or LANG) stands in.
icu::Locale PreferredLocale() {
    const char* list = std::getenv("LANGUAGE");
    if (list != nullptr && *list != 0) {
        std::string first(list);
        // Without a colon find gives npos and the whole value is taken; "de:en" gives "de", while
        // ":en" gives an empty name and so the default locale.
        first = first.substr(0, first.find(':'));
        if (!first.empty()) {
            icu::Locale locale(first.c_str());
            if (!locale.isBogus()) return locale;
        }
    }
    return icu::Locale::getDefault();
}

}  // namespace

void getOSDateTimeStringIOS(int64_t seconds, bool date, bool longForm, std::string& out) {
    out.clear();
    const icu::Locale locale = PreferredLocale();
    std::unique_ptr<icu::DateFormat> formatter;
    if (date)
        formatter.reset(icu::DateFormat::createDateInstance(
            longForm ? icu::DateFormat::kLong : icu::DateFormat::kMedium, locale));
    else
        formatter.reset(icu::DateFormat::createTimeInstance(
            longForm ? icu::DateFormat::kMedium : icu::DateFormat::kShort, locale));
    // ICU returns null when it cannot make a formatter; out has been cleared, so the caller gets
    // an empty string.
    if (!formatter) return;
    // The formatter takes ownership of the zone and deletes it, hence release().
    if (auto zone = createLocalTimeZoneIOS(seconds)) formatter->adoptTimeZone(zone.release());
    icu::UnicodeString text;
    formatter->format(static_cast<UDate>(seconds) * 1000.0, text);
    text.toUTF8String(out);
}

}  // namespace ngxcore
