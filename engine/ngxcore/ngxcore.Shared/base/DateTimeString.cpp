/*
 * Produces date and time text, either from a %-code format through ICU or in the platform's own
 * style. For ICU, the language identifier becomes a locale name and the codes become an ICU
 * pattern, and a failure at any checked step returns an empty string.
 */
#include "base/DateTimeString.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include "base/DateTimeStringIOS.h"
#include "base/LocalTimeZoneIOS.h"
#include "base/StringU16.h"

namespace ngxcore {

namespace {

// Applied in this order: the apostrophe first so that it stays literal, and
// each plain code before its '#' form (they do not overlap).
const char16_t* const kCodes[][2] = {
    {u"'", u"''"},  {u"%Y", u"yyyy"}, {u"%y", u"yy"}, {u"%B", u"MMMM"}, {u"%b", u"MMM"}, {u"%m", u"MM"},
    {u"%#m", u"M"}, {u"%d", u"dd"},   {u"%#d", u"d"}, {u"%H", u"HH"},   {u"%I", u"hh"},  {u"%#H", u"H"},
    {u"%#I", u"h"}, {u"%M", u"mm"},   {u"%#M", u"m"}, {u"%p", u"a"},
};

}  // namespace

std::u16string getDateTimeString(int64_t seconds, const std::u16string& format, int langId) {
    char name[32] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_getLocaleForLCID(static_cast<uint32_t>(langId), name, sizeof name, &status);
    // The not-terminated warning does not count as a failure in ICU, yet Locale below reads name
    // up to its zero byte, so it is tested separately.
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING || name[0] == 0) return {};

    std::u16string pattern = format.substr(0, format.find(u'\0'));
    // For example, "%d/%#m/%Y" becomes "dd/M/yyyy".
    for (const auto& code : kCodes) strReplace_u16(pattern, code[0], code[1]);

    status = U_ZERO_ERROR;
    // This constructor aliases the buffer of pattern rather than copying it, so pattern must stay
    // alive and unchanged meanwhile.
    const icu::UnicodeString icuPattern(false, pattern.data(), static_cast<int32_t>(pattern.size()));
    icu::SimpleDateFormat formatter(icuPattern, icu::Locale(name), status);
    if (U_FAILURE(status)) return {};
    // The formatter takes ownership of the zone, hence release(); without one it keeps ICU's
    // default.
    if (auto zone = createLocalTimeZoneIOS(seconds)) formatter.adoptTimeZone(zone.release());
    icu::UnicodeString text;
    icu::FieldPosition pos;
    // UDate counts milliseconds.
    formatter.format(static_cast<UDate>(seconds) * 1000.0, text, pos, status);
    if (U_FAILURE(status)) return {};
    return std::u16string(text.getBuffer(), static_cast<size_t>(text.length()));
}

std::string getOSDateTimeString(int64_t seconds, bool date, bool longForm) {
    std::string out;
    getOSDateTimeStringIOS(seconds, date, longForm, out);
    return out;
}

}  // namespace ngxcore
