#pragma once

#include <cstdint>
#include <string>

namespace ngxcore {

// The platform's styled date (medium, or long with `longForm`) or time of day
// (short, or medium with `longForm`) in the user's first preferred language,
// as UTF-8 in `out`.
void getOSDateTimeStringIOS(int64_t seconds, bool date, bool longForm, std::string& out);

}  // namespace ngxcore
