#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "FixedTimeZone.h"
#include "base/DateTimeString.h"
#include "base/NxTime.h"
#include "base/TextEncoding.h"

using namespace ngxcore;

namespace {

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
    EXPECT_EQ(getDateTimeString(Sample(), std::u16string(u"%Y\0%m", 4), 1033), u"2024");
    EXPECT_EQ(getDateTimeString(Sample(), u"%Y", 0x7fffffff), u"");
}

TEST_F(DateTimeString, PlatformStylesInThePreferredLanguage) {
    const char* saved = std::getenv("LANGUAGE");
    const std::string keep = saved ? saved : "";
    setenv("LANGUAGE", "de_DE:en_US", 1);
    EXPECT_EQ(getOSDateTimeString(Sample(), true, false), "05.03.2024");
    EXPECT_EQ(getOSDateTimeString(Sample(), true, true), "5. M\xC3\xA4rz 2024");
    EXPECT_EQ(getOSDateTimeString(Sample(), false, false), "14:07");
    EXPECT_EQ(getOSDateTimeString(Sample(), false, true), "14:07:09");
    if (saved)
        setenv("LANGUAGE", keep.c_str(), 1);
    else
        unsetenv("LANGUAGE");
}
