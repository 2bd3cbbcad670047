/*
 * Formats fixed instants with getDateTimeString, by percent codes and a language number, and with
 * getOSDateTimeString, by platform style, and compares the text. The results depend on
 * process-wide state: the time zone set once for the suite and the LANGUAGE variable. Tests that
 * change either put it back before they end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "FixedTimeZone.h"
#include "base/DateTimeString.h"
#include "base/NxTime.h"
#include "base/TextEncoding.h"

using namespace ngxcore;

namespace {

// Sample() turns Tokyo clock fields into an instant using the current zone, so it relies on the
// suite setup having run first.
class DateTimeString : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseTimeZone("Asia/Tokyo"); }
    // Tuesday 5 March 2024, 14:07:09 in Tokyo.
    static int64_t Sample() { return NxTime(2024, 3, 5, 14, 7, 9, 0).GetTime(); }
};

std::string Utf8(const std::u16string& s) {
    return u16stringToString(s, 0);
}

}  // namespace

TEST_F(DateTimeString, PercentCodesPerLanguage) {
    struct Case {
        const char16_t* format;
        int lcid;
        const char* want;
    };
    // '#' drops the leading zero, so March is 03 with %m and 3 with %#m. The languages are US
    // English (1033), Japanese (1041) and simplified Chinese (2052).
    const Case cases[] = {
        {u"%Y|%y|%m|%#m|%d|%#d", 1033, "2024|24|03|3|05|5"},
        {u"%H|%I|%#H|%#I|%M|%#M", 1033, "14|02|14|2|07|7"},
        {u"%B %b %p", 1033, "March Mar PM"},
        {u"%H:%M %p", 1033, "14:07 PM"},
        {u"%#I:%M", 1033, "2:07"},
        {u"%Y/%#m/%#d", 1041, "2024/3/5"},
        {u"%Y年%#m月%#d日 %p%#I時%M分", 1041, "2024年3月5日 午後2時07分"},
        {u"%B|%b|%p", 1041, "3月|3月|午後"},
        {u"%Y年%m月%d日 %H:%M", 2052, "2024年03月05日 14:07"},
        {u"%B|%b|%p", 2052, "三月|3月|下午"},
        {u"%H'%M", 1033, "14'07"},  // an apostrophe shows once
        {u"'%Y'", 1041, "'2024'"},
        {u"%S", 1033, "%0"},  // untranslated: '%' literal, S a pattern letter
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(getDateTimeString(Sample(), c.format, c.lcid)), c.want)
            << c.lcid << " " << Utf8(c.format);
    // The explicit length 4 keeps the zero character and the '%' behind it in the format; output
    // ends at the zero.
    EXPECT_EQ(getDateTimeString(Sample(), std::u16string(u"%Y\0%m", 4), 1033), u"2024");
    EXPECT_EQ(getDateTimeString(Sample(), u"%Y", 0x7fffffff), u"");
}

TEST_F(DateTimeString, PlatformStylesInThePreferredLanguage) {
    const char* saved = std::getenv("LANGUAGE");
    // The value is copied because setenv may invalidate the pointer from getenv; afterwards saved
    // only tells whether the variable existed.
    const std::string keep = saved ? saved : "";
    setenv("LANGUAGE", "de_DE:en_US", 1);
    EXPECT_EQ(getOSDateTimeString(Sample(), true, false), "05.03.2024");
    EXPECT_EQ(getOSDateTimeString(Sample(), true, true), "5. M\xC3\xA4rz 2024");
    EXPECT_EQ(getOSDateTimeString(Sample(), false, false), "14:07");
    EXPECT_EQ(getOSDateTimeString(Sample(), false, true), "14:07:09");
    // The checks above are EXPECT, which carry on after a failure; an ASSERT would return early
    // and skip this restore.
    if (saved)
        setenv("LANGUAGE", keep.c_str(), 1);
    else
        unsetenv("LANGUAGE");
}

// Both formatters show the C library's local clock for the instant, also in
// rule-string zones that ICU cannot read, and across a daylight-saving change
// (the repeated hour of the autumn change included).
TEST_F(DateTimeString, BothFormsShowTheLocalClockOfTheZone) {
    const char* saved = std::getenv("LANGUAGE");
    const std::string keep = saved ? saved : "";
    setenv("LANGUAGE", "de_DE", 1);
    // In rule strings the offset counts westward, so CET-1 is one hour ahead of UTC. The AEST rule
    // has its daylight time across the new year, so there the January case falls in it.
    const char* const zones[] = {"Asia/Tokyo",
                                 "Europe/Berlin",
                                 "CET-1CEST,M3.5.0,M10.5.0/3",
                                 "AEST-10AEDT,M10.1.0,M4.1.0/3",
                                 "EST5EDT,M3.2.0,M11.1.0",
                                 "IST-5:30"};
    // The first two times lie close to midnight, so an offset wrong by an hour can change the date
    // too. The last two fall in the repeated hour of Berlin and of New York; both passes show the
    // same clock, so either instant fits.
    const struct {
        int year, month, day, hour, minute;
        const char *date, *clock, *percent;
    } times[] = {
        {2024, 1, 15, 0, 30, "15.01.2024", "00:30", "2024-01-15 00:30 AM"},
        {2024, 7, 15, 23, 45, "15.07.2024", "23:45", "2024-07-15 23:45 PM"},
        {2024, 10, 27, 2, 30, "27.10.2024", "02:30", "2024-10-27 02:30 AM"},
        {2024, 11, 3, 1, 30, "03.11.2024", "01:30", "2024-11-03 01:30 AM"},
    };
    for (const char* tz : zones) {
        HostTimeZone zone(tz);
        for (const auto& t : times) {
            // Built while zone is in force, so the same clock fields give a different instant in
            // zones with different offsets.
            const int64_t at = NxTime(t.year, t.month, t.day, t.hour, t.minute, 0, -1).GetTime();
            SCOPED_TRACE(std::string(tz) + " " + t.percent);
            EXPECT_EQ(getOSDateTimeString(at, true, false), t.date);
            EXPECT_EQ(getOSDateTimeString(at, false, false), t.clock);
            EXPECT_EQ(Utf8(getDateTimeString(at, u"%Y-%m-%d %H:%M %p", 1033)), t.percent);
        }
    }
    if (saved)
        setenv("LANGUAGE", keep.c_str(), 1);
    else
        unsetenv("LANGUAGE");
}
