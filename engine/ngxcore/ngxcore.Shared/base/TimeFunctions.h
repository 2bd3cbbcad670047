#pragma once

#include <ctime>

namespace ngxcore {

// Month lengths of a common year, January first.
extern const int nDays[12];

bool isLeapYear(int year);
// Days in the month; 0 for a month outside 1 to 12.
int getDays(int year, int month);

// Local and UTC broken-down time of *t, or null when it cannot be converted.
// The record belongs to the calling thread and is overwritten by its next call.
tm* _localtime(const time_t* t);
tm* _gmttime(const time_t* t);
// Local broken-down time to seconds, normalising out-of-range fields; -1 on failure.
time_t _mktime(tm* t);
double _difftime(time_t end, time_t begin);

}  // namespace ngxcore
