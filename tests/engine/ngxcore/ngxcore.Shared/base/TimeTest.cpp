/*
 * Checks calendar helpers and two time classes that hold seconds, covering construction, day and
 * month arithmetic, setters and daylight saving. Expected values are written as local calendar
 * fields, and IsLocal converts a second count into such fields before comparing. The results
 * therefore depend on the time zone, which the fixture sets to Tokyo; one test works in Berlin
 * time instead. Constructors pull bad fields into range, while setters refuse them.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "FixedTimeZone.h"
#include "base/NxOleDateTime.h"
#include "base/NxTime.h"
#include "base/TimeFunctions.h"

using namespace ngxcore;

namespace {

class Time : public ::testing::Test {
protected:
    // Runs once before the fixture's first test. Tokyo is nine hours ahead of UTC with no daylight
    // saving at the dates used, so day sums aren't disturbed by clock changes.
    static void SetUpTestSuite() { UseTimeZone("Asia/Tokyo"); }
};

struct Ymdhms {
    int y, mo, d, h, mi, s;
};

Ymdhms LocalOf(int64_t seconds) {
    const NxTime t(seconds);
    const tm b = t.GetTM();
    // tm counts years from 1900 and months from 0, so both are brought back to calendar numbers.
    return {b.tm_year + 1900, b.tm_mon + 1, b.tm_mday, b.tm_hour, b.tm_min, b.tm_sec};
}

::testing::AssertionResult IsLocal(int64_t seconds, Ymdhms w) {
    const Ymdhms g = LocalOf(seconds);
    if (g.y == w.y && g.mo == w.mo && g.d == w.d && g.h == w.h && g.mi == w.mi && g.s == w.s)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << g.y << "-" << g.mo << "-" << g.d << " " << g.h << ":" << g.mi << ":" << g.s;
}

}  // namespace

TEST_F(Time, CalendarHelpers) {
    struct Case {
        int year, month, days;
    };
    // 1900 is divisible by 100 but not by 400 and has no leap day, while 2000 has one. Months
    // outside 1 to 12 give 0 days.
    const Case cases[] = {{2000, 2, 29},  {1900, 2, 28}, {2024, 2, 29}, {2023, 2, 28},
                          {2023, 12, 31}, {2023, 4, 30}, {2023, 13, 0}, {2023, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(getDays(c.year, c.month), c.days) << c.year << "-" << c.month;
    const time_t epoch = 0;
    EXPECT_EQ(_gmttime(&epoch)->tm_year, 70);
    EXPECT_EQ(_localtime(&epoch)->tm_hour, 9);
    EXPECT_EQ(_localtime(nullptr), nullptr);
    EXPECT_DOUBLE_EQ(_difftime(10, 25), -15.0);
}

TEST_F(Time, ConstructionClampsThenNormalises) {
    // Year raised to 1900, month and day to 1, hour 23, minute 59, second 60.
    EXPECT_TRUE(IsLocal(NxTime(1850, 0, 0, 25, 70, 99, 0).GetTime(), {1900, 1, 2, 0, 0, 0}));
    // Day 31 passes the clamp because the limit ignores the month; the three days beyond 28
    // February then roll over to 3 March.
    EXPECT_TRUE(IsLocal(NxOleDateTime(2023, 2, 31, 8, 0, 0).GetTime(), {2023, 3, 3, 8, 0, 0}));
    // Month 15 becomes 12, day 40 becomes 31 and hour -3 becomes 0 before the date is formed.
    EXPECT_TRUE(IsLocal(NxTime(2024, 15, 40, -3, 5, 6, 0).GetTime(), {2024, 12, 31, 0, 5, 6}));
    const NxTime t(2024, 3, 3, 14, 7, 0, 0);
    EXPECT_EQ(t.GetYear(), 2024);
    EXPECT_EQ(t.GetMonth(), 3);
    EXPECT_EQ(t.GetDay(), 3);
    EXPECT_EQ(t.GetHour(), 14);
    EXPECT_EQ(t.GetMinute(), 7);
    // Counted from 1 for Sunday, whereas wDayOfWeek in _SYSTEMTIME starts at 0.
    EXPECT_EQ(t.GetDayOfWeek(), 1);  // a Sunday
    const NxTime beyond(INT64_MAX);  // no broken-down form: the fallbacks
    EXPECT_EQ(beyond.GetYear(), 1900);
    EXPECT_EQ(beyond.GetMonth(), 1);
    EXPECT_EQ(beyond.GetDayOfWeek(), 1);
    // -1 marks a time without a value; adding a span to a time that has no calendar form gives it
    // too.
    EXPECT_EQ(NxTime().GetTime(), -1);
    EXPECT_EQ((beyond + NxTimeSpan()).GetTime(), -1);
}

TEST_F(Time, DayArithmeticAcrossMonthAndLeapYearEnds) {
    struct Case {
        Ymdhms from;
        int days;
        Ymdhms want;
    };
    // The year 2100 has no leap day, so a day before 1 March is the 28th. The last row crosses 29
    // February 2024, which is why it takes 366 days to reach the same date.
    const Case cases[] = {
        {{2024, 2, 28, 12, 0, 0}, 1, {2024, 2, 29, 12, 0, 0}},
        {{2024, 2, 29, 12, 0, 0}, 1, {2024, 3, 1, 12, 0, 0}},
        {{2023, 2, 28, 12, 0, 0}, 1, {2023, 3, 1, 12, 0, 0}},
        {{2023, 12, 31, 23, 30, 0}, 1, {2024, 1, 1, 23, 30, 0}},
        {{2024, 3, 1, 0, 0, 0}, -1, {2024, 2, 29, 0, 0, 0}},
        {{2100, 3, 1, 0, 0, 0}, -1, {2100, 2, 28, 0, 0, 0}},
        {{2024, 1, 31, 6, 0, 0}, 366, {2025, 1, 31, 6, 0, 0}},
    };
    for (const auto& c : cases) {
        NxOleDateTime d(c.from.y, c.from.mo, c.from.d, c.from.h, c.from.mi, c.from.s);
        d += c.days;
        EXPECT_TRUE(IsLocal(d.GetTime(), c.want))
            << c.from.y << "-" << c.from.mo << "-" << c.from.d << " + " << c.days;
    }
    const NxOleDateTime base(2024, 2, 29, 12, 0, 0);
    struct Frac {
        double days;
        int64_t seconds;
    };
    // Fractions are rounded to whole minutes: 0.0004 days is 0.576 minutes and becomes 60 seconds,
    // while 0.0003 days is 0.432 minutes and becomes nothing.
    for (const Frac f : {Frac{0.0004, 60}, Frac{0.0003, 0}, Frac{-0.5, -720 * 60}, Frac{1.5, 2160 * 60}}) {
        NxOleDateTime d = base;
        d += f.days;
        EXPECT_EQ(d.GetTime() - base.GetTime(), f.seconds) << f.days;
    }

    NxTimeSpan oneMonth;
    oneMonth.tm_mon = 1;
    const NxTime jan31(2024, 1, 31, 9, 0, 0, 0);
    const NxTime later = jan31 + oneMonth;  // 31 February 2024 is 2 March
    EXPECT_TRUE(IsLocal(later.GetTime(), {2024, 3, 2, 9, 0, 0}));
    EXPECT_TRUE(IsLocal(jan31.GetTime(), {2024, 1, 31, 9, 0, 0}));
    NxTime moved = jan31;
    moved -= oneMonth;
    EXPECT_TRUE(IsLocal(moved.GetTime(), {2023, 12, 31, 9, 0, 0}));

    // A span holds differences field by field, not elapsed time: March minus February is 1 month,
    // and day 1 minus day 28 is -27, though one day lies between them.
    const NxTimeSpan diff = NxTime(2023, 3, 1, 0, 0, 0, 0) - NxTime(2023, 2, 28, 0, 0, 0, 0);
    EXPECT_EQ(diff.tm_mon, 1);
    EXPECT_EQ(diff.tm_mday, -27);
    EXPECT_EQ(diff.tm_year, 0);
}

TEST_F(Time, SettersValidateAndKeepTheValueOnRefusal) {
    NxOleDateTime d(2023, 6, 15, 10, 20, 30);
    const int64_t before = d.GetTime();
    struct Case {
        int y, m, day;
        int want;
    };
    for (const Case c : {Case{2023, 2, 29, -1}, Case{1899, 12, 31, -1}, Case{2023, 0, 1, -1},
                         Case{2023, 4, 31, -1}, Case{2023, 4, 0, -1}}) {
        EXPECT_EQ(d.SetDate(c.y, c.m, c.day), c.want) << c.y << "-" << c.m << "-" << c.day;
        EXPECT_EQ(d.GetTime(), before);
    }
    // Second 60 is refused here although the NxTime constructor lets it through and rolls it into
    // the next minute.
    EXPECT_EQ(d.SetDateTime(2024, 2, 29, 10, 20, 60), -1);
    EXPECT_EQ(d.SetDateTime(2024, 2, 29, 24, 0, 0), -1);
    EXPECT_EQ(d.GetTime(), before);
    EXPECT_EQ(d.SetDate(2024, 2, 29), 0);
    EXPECT_TRUE(IsLocal(d.GetTime(), {2024, 2, 29, 10, 20, 30}));  // time of day kept
    EXPECT_EQ(d.SetDateTime(1900, 1, 1, 0, 0, 0), 0);
    EXPECT_TRUE(IsLocal(d.GetTime(), {1900, 1, 1, 0, 0, 0}));

    // An unset time orders before a set one and equal to itself.
    const NxOleDateTime unset, set(2024, 3, 3, 1, 2, 3);
    EXPECT_FALSE(unset >= set);
    EXPECT_TRUE(set >= unset);
    EXPECT_TRUE(unset >= unset);
    EXPECT_FALSE(NxOleDateTime(5) >= NxOleDateTime(6));

    _SYSTEMTIME st{};
    EXPECT_FALSE(unset.GetAsSystemTime(st));
    ASSERT_TRUE(set.GetAsSystemTime(st));
    EXPECT_EQ(st.wYear, 2024);
    EXPECT_EQ(st.wMonth, 3);
    EXPECT_EQ(st.wDay, 3);
    EXPECT_EQ(st.wDayOfWeek, 0);
    EXPECT_EQ(st.wHour, 1);
    EXPECT_EQ(st.wSecond, 3);
    EXPECT_EQ(st.wMilliseconds, 0);

    NxOleDateTime fromTime;
    fromTime = NxTime(int64_t{12345});
    EXPECT_EQ(fromTime.GetTime(), 12345);
}

TEST_F(Time, CalendarShiftsKeepTheClockTimeAcrossDaylightSaving) {
    const HostTimeZone berlin("Europe/Berlin");
    // The clocks go forward on 31 March, so just 23 hours pass. Adding 86400 seconds would end at
    // 00:30 on 1 April.
    NxOleDateTime springEve(2024, 3, 30, 23, 30, 0);
    springEve += 1;
    EXPECT_TRUE(IsLocal(springEve.GetTime(), {2024, 3, 31, 23, 30, 0}));
    // The two days include the extra hour of 27 October. Adding 48 hours would give 11:00.
    NxOleDateTime autumnNoon(2024, 10, 26, 12, 0, 0);
    autumnNoon += 2;
    EXPECT_TRUE(IsLocal(autumnNoon.GetTime(), {2024, 10, 28, 12, 0, 0}));

    NxOleDateTime winter(2024, 1, 15, 23, 30, 0);
    // The offset from UTC changes between January and July, so the second count must be rebuilt
    // from the clock fields to keep 23:30.
    ASSERT_EQ(winter.SetDate(2024, 7, 1), 0);
    EXPECT_TRUE(IsLocal(winter.GetTime(), {2024, 7, 1, 23, 30, 0}));
    ASSERT_EQ(winter.SetDateTime(2024, 12, 24, 18, 0, 0), 0);
    EXPECT_TRUE(IsLocal(winter.GetTime(), {2024, 12, 24, 18, 0, 0}));

    // A span taken between a winter and a summer time leads back to the summer one.
    const NxTime january(2024, 1, 15, 12, 0, 0, -1), july(2024, 7, 15, 12, 0, 0, -1);
    EXPECT_EQ((january + (july - january)).GetTime(), july.GetTime());
    EXPECT_EQ((july - (july - january)).GetTime(), january.GetTime());
}
