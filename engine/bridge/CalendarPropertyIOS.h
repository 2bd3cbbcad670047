#pragma once
// The settings of a calendar object. Weekdays are 0 Sunday to 6 Saturday;
// colours travel as three components, each 0 to 255.
#include <cstdint>
#include <memory>
#include <vector>

struct CalendarPropertyIOS {
    int64_t nFormat = 0;
    int64_t nStartingYear = 0;
    int64_t nStartingMonth = 0;
    int64_t nTimePeriod = 0;
    int64_t nArrangement = 0;
    int64_t nOrder = 0;
    // None and an empty list both mean no weekly holiday.
    std::shared_ptr<std::vector<int64_t>> nWeeklyHolidays;
    int64_t nWeeklyHolidaysColorRed = 0;
    int64_t nWeeklyHolidaysColorGreen = 0;
    int64_t nWeeklyHolidaysColorBlue = 0;
    int64_t nFirstDay = 0;
    int64_t nPublicHolidaysColorRed = 0;
    int64_t nPublicHolidaysColorGreen = 0;
    int64_t nPublicHolidaysColorBlue = 0;
    bool bCirclePublicHolidays = false;
};
