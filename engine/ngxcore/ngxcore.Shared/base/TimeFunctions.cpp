/*
 * Supplies Gregorian month lengths and null-checked wrappers around the C library's time
 * conversions.
 */
#include "base/TimeFunctions.h"

namespace ngxcore {

const int nDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool isLeapYear(int year) {
    // 2000 is a leap year through the 400 rule, while 1900 is not.
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

int getDays(int year, int month) {
    if (month < 1 || month > 12) return 0;
    if (month == 2 && isLeapYear(year)) return 29;
    return nDays[month - 1];
}

namespace {
// Both conversions below write this record, so a _gmttime result is overwritten by a later
// _localtime call on the same thread.
thread_local tm g_brokenDown;
}

tm* _localtime(const time_t* t) {
    if (t == nullptr) return nullptr;
    return localtime_r(t, &g_brokenDown);
}

tm* _gmttime(const time_t* t) {
    if (t == nullptr) return nullptr;
    return gmtime_r(t, &g_brokenDown);
}

time_t _mktime(tm* t) {
    if (t == nullptr) return -1;
    return mktime(t);
}

double _difftime(time_t end, time_t begin) {
    return difftime(end, begin);
}

}  // namespace ngxcore
