#pragma once
#include <cstdint>

namespace ngxcore {

// A date as the font dictionary files keep it; month 1 to 12, full year.
struct Q_DATE {
    std::int16_t second, minute, hour, day, month, year;
};

// The current local time.
void q_current_date_get(Q_DATE* date);

}  // namespace ngxcore
