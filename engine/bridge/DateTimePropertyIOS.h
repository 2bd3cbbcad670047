#pragma once
// The stamp settings of a date/time object. nFormat indexes the date list
// when bDateOrTime is set, the time list otherwise.
#include <cstdint>

struct DateTimePropertyIOS {
    int64_t nYear = 0;
    int64_t nMonth = 0;
    int64_t nDay = 0;
    int64_t nHour = 0;
    int64_t nMinute = 0;
    bool bPrintCurrentDateTime = false;
    bool bDateOrTime = false;
    bool bForward = false;
    int64_t nForwardUnit = 0;
    int64_t nForwardPeriod = 0;
    int64_t nFormat = 0;
};
