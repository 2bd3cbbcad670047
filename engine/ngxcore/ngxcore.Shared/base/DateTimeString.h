#pragma once

#include <cstdint>
#include <string>

namespace ngxcore {

// Formats `seconds` with a format of %-codes (%Y %y %B %b %m %#m %d %#d %H %I
// %#H %#I %M %#M %p) in the locale of a Windows language identifier, in ICU's
// default time zone. Other characters reach ICU's pattern syntax as they are:
// ASCII letters are pattern letters, everything else is literal. Empty when
// ICU has no locale for the identifier.
std::u16string getDateTimeString(int64_t seconds, const std::u16string& format, int langId);

// The platform's styled date or time of day as UTF-8.
std::string getOSDateTimeString(int64_t seconds, bool date, bool longForm);

}  // namespace ngxcore
