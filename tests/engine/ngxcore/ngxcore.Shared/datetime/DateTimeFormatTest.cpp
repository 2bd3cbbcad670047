// Date and time formats against ICU, offsets against python-dateutil, eras,
// kanji numerals and the morning/afternoon labels.
#include "datetime/DateTimeDraw.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "DateTimeTestSupport.h"
#include "base/NxTime.h"
#include "base/TimeFunctions.h"
#include "document/NgxLocalRes.h"

namespace ngxcore {
namespace {

using datetime_test::AskOracle;
using datetime_test::Utf8;

class DateTimeFormat : public datetime_test::DateTimeTest {};

// The engine API's patterns of the formats it offers.
const struct {
    // The index is the number the API uses; IndexToFormatID turns it into the identifier of a
    // string table entry, with its first argument choosing between dates and times.
    int index;
    const char* pattern;
} kDatePatterns[] = {
    {7, "yyyy/MM/dd"},   {8, "yy/MM/dd"},     {9, "M/d/yy"},     {10, "MM/dd/yy"},   {11, "MMM d, yyyy"},
    {12, "MMMM dd, yyyy"}, {13, "dd MMMM yy"}, {14, "dd MMM yy"}, {15, "yyyy-MM-dd"}, {16, "yy-MM-dd"},
    {17, "M/d/yyyy"},    {18, "dd/MM/yyyy"},  {19, "dd/MM/yy"},  {20, "dd-MM-yyyy"}, {21, "dd-MM-yy"},
    {22, "dd.MM.yyyy"},  {23, "dd.MM.yy"},    {50, "yyyy.M.d"},  {51, "yy.M.d"},     {52, "yyyy.M"},
    {53, "yy.M"},
}, kTimePatterns[] = {
    {4, "hh:mm a"}, {5, "HH:mm"}, {6, "hh:mm"}, {9, "a hh"}, {10, "hh a"}, {11, "HH"},
};

// All questions are gathered first and put to the oracle in one batch: 5 languages, 3 instants and
// 27 patterns make 405. The three vectors grow in step, so one index finds a question, our text
// and its description.
TEST_F(DateTimeFormat, ApiFormatsEqualIcuInEachLanguage) {
    const struct {
        int lcid;
        const char* locale;
        // German and French use their own names throughout, while Japanese and Chinese take
        // English ones for these Latin-script patterns.
        const char* english;  // where the English rule applies
    } langs[] = {
        {1033, "en_US", "en_US"}, {1031, "de_DE", "de_DE"}, {1036, "fr_FR", "fr_FR"},
        {1041, "ja_JP", "en_US"}, {2052, "zh_CN", "en_US"},
    };
    // The instants cover midnight with a one-digit month and day, the last minute of a year, and
    // 00:05, which a 12-hour clock shows as 12:05.
    const NxOleDateTime instants[] = {NxOleDateTime(2018, 3, 5, 0, 0, 0), NxOleDateTime(2005, 12, 31, 23, 59, 0),
                                      NxOleDateTime(1999, 7, 1, 0, 5, 0)};
    std::vector<std::string> questions, what;
    std::vector<std::u16string> ours;
    for (const auto& lang : langs) {
        // The formatter takes its language from this global, so it has to be set before any text
        // of the pass is made.
        Ngx::m_LangID = lang.lcid;
        for (NxOleDateTime t : instants) {
            const std::string seconds = std::to_string(t.GetTime());
            for (const auto& f : kDatePatterns) {
                ours.push_back(CDateTimeDraw::GetFormatStringDate(t, CDateTimeDraw::IndexToFormatID(true, f.index), false));
                questions.push_back("icu\t" + seconds + "\t" + lang.english + "\t" + f.pattern);
                what.push_back(std::to_string(lang.lcid) + " date " + std::to_string(f.index) + " at " + seconds);
            }
            for (const auto& f : kTimePatterns) {
                const int id = CDateTimeDraw::IndexToFormatID(false, f.index);
                // These identifiers belong to the patterns with a morning or afternoon mark, which
                // follow the English rule; the other time patterns are asked for in the language's
                // own locale.
                const bool english = id == 18903 || id == 18908 || id == 18909;
                ours.push_back(CDateTimeDraw::GetFormatStringTime(t, id, false));
                questions.push_back("icu\t" + seconds + "\t" + (english ? lang.english : lang.locale) + "\t" + f.pattern);
                what.push_back(std::to_string(lang.lcid) + " time " + std::to_string(f.index) + " at " + seconds);
            }
        }
    }
    const std::vector<std::string> answers = AskOracle(questions);
    ASSERT_EQ(answers.size(), questions.size());
    for (size_t i = 0; i < ours.size(); ++i) EXPECT_EQ(Utf8(ours[i]), answers[i]) << what[i];
}

TEST_F(DateTimeFormat, EveryFormatEntryHasANameAndAPattern) {
    std::vector<int> ids;
    for (int id = 18710; id <= 18763; ++id) ids.push_back(id);
    for (int id = 18899; id <= 18914; ++id) ids.push_back(id);
    ids.push_back(18790);
    int entries = 0;
    for (int id : ids) {
        const std::string entry = g_NgxLocalRes->LoadString(uint32_t(id));
        // A number without an entry is skipped and not counted. The system styles are counted
        // before they are set apart, so they are part of the total at the end.
        if (entry.empty()) continue;
        ++entries;
        // The system styles name themselves only.
        if (id == 18735 || id == 18736 || id == 18899) {
            EXPECT_EQ(entry.find('\n'), std::string::npos) << id;
            continue;
        }
        // An entry is a name, one line feed and a pattern. Neither side may be empty, and a second
        // line feed is an error.
        const size_t lf = entry.find('\n');
        ASSERT_NE(lf, std::string::npos) << id;
        EXPECT_GT(lf, 0u) << id;
        EXPECT_EQ(entry.find('\n', lf + 1), std::string::npos) << id;
        EXPECT_LT(lf + 1, entry.size()) << id;
        NxOleDateTime t(2018, 12, 25, 13, 5, 0);
        const bool isDate = id < 18899;
        EXPECT_NE(isDate ? CDateTimeDraw::GetFormatStringDate(t, id, false) : CDateTimeDraw::GetFormatStringTime(t, id, false),
                  u"")
            << id;
    }
    EXPECT_EQ(entries, 34 + 13);  // every date and time format the table names
}

TEST_F(DateTimeFormat, JapaneseFormatsStayJapaneseUnderJapanese) {
    NxOleDateTime t(2018, 3, 5, 0, 0, 0);
    Ngx::m_LangID = 1041;
    EXPECT_EQ(Utf8(CDateTimeDraw::GetFormatStringDate(t, 18710, false)), "2018年3月5日");
    EXPECT_EQ(Utf8(CDateTimeDraw::GetFormatStringDate(t, 18716, false)), "2018年3月5日(月)");
    // The Latin-script format keeps English names under Japanese.
    EXPECT_EQ(Utf8(CDateTimeDraw::GetFormatStringDate(t, 18721, false)), "Mar 5, 2018");
    Ngx::m_LangID = 1033;
    // Only the weekday changes with the language; the characters for year, month and day come from
    // the pattern itself.
    EXPECT_EQ(Utf8(CDateTimeDraw::GetFormatStringDate(t, 18716, false)), "2018年3月5日(Mon)");
}

TEST_F(DateTimeFormat, EmptyEntriesFallBackOnlyForTheObjectsOwnText) {
    NxOleDateTime t(2005, 1, 9, 7, 3, 0);
    // The last argument decides what an empty entry gives: false leaves the text empty, true falls
    // back to a default date or time format.
    EXPECT_EQ(Utf8(CDateTimeDraw::GetFormatStringDate(t, 18737, false)), "");
    EXPECT_EQ(Utf8(CDateTimeDraw::GetFormatStringDate(t, 18737, true)), "2005/01/09");
    EXPECT_EQ(Utf8(CDateTimeDraw::GetFormatStringTime(t, 18911, true)), "07:03 AM");
    // The year tokens are the engine's own: two digits zero-padded.
    EXPECT_EQ(Utf8(CDateTimeDraw::GetFormatStringDate(t, 18718, false)), "05/01/09");
    EXPECT_EQ(CDateTimeDraw::IndexToFormatID(true, 80), 18790);
    EXPECT_EQ(Utf8(CDateTimeDraw::GetFormatStringDate(t, 18790, false)), "January 2005");
    EXPECT_EQ(Utf8(CDateTimeDraw::GetDisplayFormatString(true, 7)), "YYYY/MM/DD");
    // Time format 0 is a system style without a pattern, so its name is shown.
    EXPECT_EQ(Utf8(CDateTimeDraw::GetDisplayFormatString(false, 0)), "Short time");
    // The counts include empty entries: 54 is the whole run from 18710 to 18763, and 16 the run
    // from 18899 to 18914.
    EXPECT_EQ(CDateTimeDraw::GetFormatCount(true), 54);
    EXPECT_EQ(CDateTimeDraw::GetFormatCount(false), 16);
}

TEST_F(DateTimeFormat, WithoutAStringTableOnlyTheSystemStylesFormat) {
    // The table is a global that other tests need too, so it has to be put back. The checks are
    // EXPECT and not ASSERT because a failed ASSERT would return before the last line restores it.
    std::unique_ptr<NgxLocalRes> saved = std::move(g_NgxLocalRes);
    NxOleDateTime t(2005, 1, 9, 7, 3, 0);
    EXPECT_EQ(CDateTimeDraw::GetFormatStringDate(t, 18717, true), u"");
    EXPECT_EQ(CDateTimeDraw::GetDisplayFormatString(true, 7), u"");
    EXPECT_NE(CDateTimeDraw::GetFormatStringDate(t, 18736, true), u"");
    EXPECT_NE(CDateTimeDraw::GetFormatStringTime(t, 18899, true), u"");
    g_NgxLocalRes = std::move(saved);
}

TEST_F(DateTimeFormat, OffsetsEqualRelativedelta) {
    // The seed is fixed and the numbers are reduced with %, so each run asks about the same dates
    // on every platform.
    std::mt19937 random(20180305);
    std::vector<std::string> questions;
    std::vector<std::string> ours;
    for (int i = 0; i < 2000; ++i) {
        const int y = 1975 + int(random() % 55), m = 1 + int(random() % 12);
        const int d = 1 + int(random() % getDays(y, m));
        const bool months = i % 2 == 0;
        // Months go from -36 to 36 and years from -60 to 60. Starting from 1975 to 2029, the
        // results stay between 1915 and 2089, well inside the limits where ShiftDate would clamp.
        const int n = months ? int(random() % 73) - 36 : int(random() % 121) - 60;
        const NxOleDateTime start(y, m, d, 12, 30, 0);
        const NxTime r(
            CDateTimeDraw::ShiftDate(start, months ? CDateTimeDraw::UnitMonths : CDateTimeDraw::UnitYears, n).GetTime());
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", r.GetYear(), r.GetMonth(), r.GetDay());
        ours.push_back(buffer);
        questions.push_back(std::string(months ? "months" : "years") + "\t" + std::to_string(y) + "\t" +
                            std::to_string(m) + "\t" + std::to_string(d) + "\t" + std::to_string(n));
    }
    const std::vector<std::string> answers = AskOracle(questions);
    ASSERT_EQ(answers.size(), questions.size());
    for (size_t i = 0; i < ours.size(); ++i) EXPECT_EQ(ours[i], answers[i]) << questions[i];
}

TEST_F(DateTimeFormat, OffsetsClampYearsAndKeepTheTimeOfDay) {
    const NxOleDateTime start(2018, 1, 31, 9, 45, 0);
    const auto shifted = [&](int unit, int n) {
        const NxTime r(CDateTimeDraw::ShiftDate(start, unit, n).GetTime());
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d", r.GetYear(), r.GetMonth(), r.GetDay(),
                      r.GetHour(), r.GetMinute());
        return std::string(buffer);
    };
    // 2018 + 9000 is held at 9999 and 2018 - 500 at 1900, with month and day kept. The largest
    // period shows that the sum must not overflow.
    EXPECT_EQ(shifted(CDateTimeDraw::UnitYears, 9000), "9999-01-31 09:45");
    EXPECT_EQ(shifted(CDateTimeDraw::UnitYears, -500), "1900-01-31 09:45");
    EXPECT_EQ(shifted(CDateTimeDraw::UnitYears, INT32_MAX), "9999-01-31 09:45");
    // 31 January has no counterpart in February, so the day drops to the last of the month.
    EXPECT_EQ(shifted(CDateTimeDraw::UnitMonths, 1), "2018-02-28 09:45");
    EXPECT_EQ(shifted(CDateTimeDraw::UnitMonths, -12), "2017-01-31 09:45");
    EXPECT_EQ(shifted(CDateTimeDraw::UnitMinutes, 20), "2018-01-31 10:05");
    EXPECT_EQ(shifted(CDateTimeDraw::UnitHours, -10), "2018-01-30 23:45");
    EXPECT_EQ(shifted(CDateTimeDraw::UnitWeeks, 1), "2018-02-07 09:45");
    // Days and weeks stop where years do, however large the stored period.
    EXPECT_EQ(shifted(CDateTimeDraw::UnitDays, 366), "2019-02-01 09:45");
    // 1 January 1900 is 43129 days before the start, so 44000 goes past it. Unlike years, days and
    // weeks stop at the very first or last day of the range.
    EXPECT_EQ(shifted(CDateTimeDraw::UnitDays, -44000), "1900-01-01 09:45");
    EXPECT_EQ(shifted(CDateTimeDraw::UnitDays, INT32_MAX), "9999-12-31 09:45");
    EXPECT_EQ(shifted(CDateTimeDraw::UnitDays, INT32_MIN), "1900-01-01 09:45");
    EXPECT_EQ(shifted(CDateTimeDraw::UnitWeeks, INT32_MAX), "9999-12-31 09:45");
    EXPECT_EQ(shifted(CDateTimeDraw::UnitWeeks, -INT32_MAX), "1900-01-01 09:45");
    // Before 1900 no day forms a date: the value becomes the unset one.
    EXPECT_EQ(CDateTimeDraw::ShiftDate(start, CDateTimeDraw::UnitMonths, -12 * 200).GetTime(), -1);
    EXPECT_EQ(CDateTimeDraw::ShiftDate(start, CDateTimeDraw::UnitMonths, INT32_MIN).GetTime(), -1);
}

// Local time in another zone for one test, then the process's zone again.
struct ZoneForTest {
    explicit ZoneForTest(const char* zone) {
        // The old value is copied before setenv, which may make the pointer from getenv invalid. A
        // variable that was not set is remembered as such, so that it can be removed again.
        if (const char* was = std::getenv("TZ"))
            saved = was;
        else
            unset = true;
        setenv("TZ", zone, 1);
        // The C library takes up the changed variable with this call, here and when the old zone
        // returns.
        tzset();
    }
    ~ZoneForTest() {
        if (unset)
            unsetenv("TZ");
        else
            setenv("TZ", saved.c_str(), 1);
        tzset();
    }
    std::string saved;
    bool unset = false;
};

// A shift by calendar units lands on the same clock time, whether or not
// daylight saving differs between the two dates: just after midnight in
// summer, an hour lost would put a best-before date on the day before.
TEST_F(DateTimeFormat, OffsetsAcrossDaylightSavingKeepTheClockTime) {
    // The zone has to be in force before the dates are built, since they are made from local clock
    // fields.
    ZoneForTest zone("Europe/Berlin");
    // Adding 180 times 86400 seconds to the summer date would give 23:30 on 10 January, a day
    // early; the winter date would land at 00:30 on 15 July, a day late.
    const NxOleDateTime summer(2018, 7, 15, 0, 30, 0), winter(2018, 1, 15, 23, 30, 0);
    const struct {
        const NxOleDateTime& from;
        int unit, period;
        const char* want;
    } cases[] = {
        {summer, CDateTimeDraw::UnitDays, 180, "2019-01-11 00:30"},
        {summer, CDateTimeDraw::UnitWeeks, 26, "2019-01-13 00:30"},
        {summer, CDateTimeDraw::UnitMonths, 6, "2019-01-15 00:30"},
        {summer, CDateTimeDraw::UnitYears, 1, "2019-07-15 00:30"},
        {winter, CDateTimeDraw::UnitDays, 180, "2018-07-14 23:30"},
        {winter, CDateTimeDraw::UnitMonths, 6, "2018-07-15 23:30"},
    };
    for (const auto& c : cases) {
        const NxTime r(CDateTimeDraw::ShiftDate(c.from, c.unit, c.period).GetTime());
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d", r.GetYear(), r.GetMonth(),
                      r.GetDay(), r.GetHour(), r.GetMinute());
        EXPECT_EQ(std::string(buffer), c.want) << c.unit << " " << c.period;
    }
}

TEST_F(DateTimeFormat, StoredValuesIgnoreTheOffset) {
    CDateTimeDraw d;
    d.m_nFormat = 18717;
    d.m_nYear = 2018, d.m_nMonth = 1, d.m_nDay = 31;
    d.m_bForward = 1;
    d.m_nForwardUnit = CDateTimeDraw::UnitMonths;
    d.m_nForwardPeriod = 1;
    // The offset of one month is switched on, yet the stored date comes out; had it been applied,
    // the text would be 2018/02/28.
    EXPECT_EQ(Utf8(d.GetDateString()), "2018/01/31");
    d.m_nMode = 1;
    d.m_nFormat = 18904;
    d.m_nHour = 13, d.m_nMinute = 7;
    EXPECT_EQ(Utf8(d.GetTimeString()), "13:07");
}

TEST_F(DateTimeFormat, ErasFollowTheirFirstDays) {
    // The cases pair the first day of an era with the day before it. The year counts from 1 in the
    // era's first calendar year, so 1989 is both 64 (1989 - 1926 + 1) and 1. Before the first era
    // the plain year is written.
    const struct {
        int y, m, d;
        const char* want;
    } cases[] = {
        {1868, 10, 22, "1868"},   {1868, 10, 23, "明治1"}, {1912, 7, 30, "大正1"}, {1926, 12, 25, "昭和1"},
        {1989, 1, 7, "昭和64"},   {1989, 1, 8, "平成1"},   {2019, 4, 30, "平成31"}, {2019, 5, 1, "令和1"},
        {2026, 12, 17, "令和8"},
    };
    for (const auto& c : cases) {
        // Built from local time directly: the date type's own constructor starts at 1900.
        tm local{};
        local.tm_year = c.y - 1900, local.tm_mon = c.m - 1, local.tm_mday = c.d, local.tm_hour = 12;
        // With -1 mktime finds out by itself whether daylight saving applies; noon keeps the date
        // clear of either midnight.
        local.tm_isdst = -1;
        // The mark %w2 is replaced by the era's name and year together; the character after it
        // stays.
        std::u16string s = u"%w2年";
        CDateTimeDraw::ReplaceWarekiFormatString(s, NxOleDateTime(int64_t(mktime(&local))));
        EXPECT_EQ(Utf8(s), std::string(c.want) + "年") << c.y << "-" << c.m << "-" << c.d;
    }
    NxOleDateTime t(2019, 5, 1, 0, 0, 0);
    EXPECT_EQ(Utf8(CDateTimeDraw::GetFormatStringDate(t, 18715, false)), "令和1年5月1日");
}

TEST_F(DateTimeFormat, KanjiNumerals) {
    // A year is written digit by digit, while in a month or day a digit followed by another takes
    // the sign for ten, which stands alone for a leading 1: 12 is 十二 and 20 is 二十. By the same
    // rule 123 becomes 十, 二十 and 三 in a row.
    const struct {
        const char16_t* in;
        const char* want;
    } cases[] = {
        {u"2018年12月25日", "二〇一八年十二月二十五日"},
        {u"2018年10月20日", "二〇一八年十月二十日"},
        {u"2005年05", "二〇〇五年〇十五"},
        {u"1 123", "一 十二十三"},
    };
    for (const auto& c : cases) {
        std::u16string s = c.in;
        EXPECT_TRUE(CDateTimeDraw::ChangeJPNum(s));
        EXPECT_EQ(Utf8(s), c.want);
    }
    std::u16string plain = u"年月";
    // The return value tells whether there was a digit to change; here there is none.
    EXPECT_FALSE(CDateTimeDraw::ChangeJPNum(plain));
    NxOleDateTime t(2018, 12, 25, 0, 0, 0);
    EXPECT_EQ(Utf8(CDateTimeDraw::GetFormatStringDate(t, 18712, false)), "二〇一八年十二月二十五日");
    // A month and day without a year: the month is a number, not digits.
    const struct {
        int month, day;
        const char* want;
    } monthDays[] = {
        {12, 25, "十二月二十五日"}, {10, 10, "十月十日"}, {11, 1, "十一月一日"}, {1, 5, "一月五日"}};
    for (const auto& c : monthDays) {
        NxOleDateTime md(2018, c.month, c.day, 0, 0, 0);
        EXPECT_EQ(Utf8(CDateTimeDraw::GetFormatStringDate(md, 18714, false)), c.want);
    }
}

TEST_F(DateTimeFormat, MorningLabelsReplaceOnlyTheirFormats) {
    // The x is the name half of each entry and never appears in the results. The last two entries
    // are the morning and afternoon labels.
    std::istringstream table(
        "{\"IDS_DT_TIMEJ0\": \"x\\n%p %#I\", \"IDS_DT_TIMEJ2\": \"x\\n%p%#I:%M\", \"IDS_DT_TIMEE3\": \"x\\n%p %I\","
        " \"IDS_DT_TIMEN1\": \"午前\", \"IDS_DT_TIMEN2\": \"午後\"}");
    ASSERT_TRUE(g_NgxLocalRes->initStringResource(table));
    NxOleDateTime morning(1991, 3, 20, 9, 5, 0), evening(1991, 3, 20, 21, 5, 0);
    EXPECT_EQ(Utf8(CDateTimeDraw::GetFormatStringTime(morning, 18900, false)), "午前 9");
    EXPECT_EQ(Utf8(CDateTimeDraw::GetFormatStringTime(evening, 18906, false)), "午後9:05");
    EXPECT_EQ(Utf8(CDateTimeDraw::GetFormatStringTime(evening, 18908, false)), "PM 09");
}

}  // namespace
}  // namespace ngxcore
