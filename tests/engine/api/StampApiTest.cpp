// Date/time stamps, calendars, arranged texts and the page background
// through the API: formats against ICU, refusals, the records each write
// sends, the modified flag, and a save and reopen of all four.
#include "ApiTestSupport.h"
#include "../bridge/StampKindsLinked.h"
#include "../ngxcore/ngxcore.Shared/base/FixedTimeZone.h"
#include "NCWDateFormat.h"
#include "NCWDateUnit.h"
#include "NCWObjectManager.h"
#include "NCWTimeFormat.h"
#include "Object/NCWArrangeText.h"
#include "Object/NCWBackground.h"
#include "Object/NCWCalendar.h"
#include "Object/NCWDatetime.h"

#include <fstream>
#include <iterator>
#include <sstream>

using api_test::ApiTest;
using document_test::Shell;
using document_test::TempFolder;

namespace {

// The fixture brings the engine up for each test and gives the tests three shortcuts: adding an
// object of a wanted kind to a document's sheet, catching what a setter prints, and clearing the
// modified flag. A typical test adds an object, clears the flag, writes through the setters, then
// compares the wrapper's getters, the engine's own record and the flag.
class StampApiTest : public ApiTest {
protected:
    void SetUp() override {
        // The stamp kinds are linked first, so they are already in place when the shared setup
        // runs.
        bridge_test::LinkStampKinds();
        ApiTest::SetUp();
    }
    // Makes an object of the given type through the sheet's object manager and adds it to the
    // sheet. The result is null, and nothing is added, when the manager hands back no object or
    // one that is not a T, so callers must assert the pointer before using it.
    template <class T>
    static std::shared_ptr<T> Added(NCWNgx& doc, NCWObjectType type) {
        auto made = std::dynamic_pointer_cast<T>(doc.sheet().objectManager().newObject(type));
        if (made) doc.sheet().objectManager().add(made);
        return made;
    }
    // What the write printed on the standard output.
    template <class F>
    static std::string Printed(F&& write) {
        // The test library allows one capture of the standard output at a time, so a call to
        // Printed must not sit inside the write of another. An empty result means the write
        // printed nothing, which is how the tests tell an accepted value from a refused one.
        testing::internal::CaptureStdout();
        write();
        return testing::internal::GetCapturedStdout();
    }
    // Clears the flag on the engine's document itself. Tests call it after their preparation, so
    // that a later Modified(doc) answers for just the writes made in between.
    static void Unmodify(NCWNgx& doc) { doc.iNgx()->getNgx()->SetModifiedFlag(false); }
};

// Puts the engine-start flag back whatever a test set it to.
struct JapanFlag {
    // The old value is saved in the initializer, before the body overwrites the static flag. The
    // flag is shared by the whole process, so without the restore in the destructor the lists read
    // by later tests would depend on the order the tests run in.
    explicit JapanFlag(bool on) : was(NCWNgx::isJapan) { NCWNgx::isJapan = on; }
    ~JapanFlag() { NCWNgx::isJapan = was; }
    bool was;
};

// Calendar values the enumerations do not hold, put in the engine record by
// another path.
TEST_F(StampApiTest, CalendarStoredOutliersReadAsTheirFallbacks) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto cal = Added<NCWCalendar>(doc, NCWObjectType::CALENDAR);
    ASSERT_TRUE(cal);
    // Each row puts its five fields beyond one end of their enumerations. Arrangement shows the
    // pattern: its last case, Row3, is 6 in the engine, so the first row stores 0 and the second
    // stores 7.
    struct Stored {
        int64_t format, month, arrangement, order, firstDay;
    } cases[] = {{7, 0, 0, 2, 7}, {-1, 13, 7, -1, -1}};
    for (const Stored& c : cases) {
        SCOPED_TRACE(c.month);
        CalendarPropertyIOS engine;
        // The record is read before it is changed, so the fields this test does not touch go back
        // with the values they had.
        cal->iCalendarObj()->getProperty(engine);
        engine.nFormat = c.format;
        engine.nStartingMonth = c.month;
        engine.nArrangement = c.arrangement;
        engine.nOrder = c.order;
        engine.nFirstDay = c.firstDay;
        cal->iCalendarObj()->setProperty(engine);
        // The write above went straight to the engine object, past the wrapper, so the wrapper has
        // to refresh its properties before its getters are asked.
        cal->updateProperties();
        // Reading the record a second time shows what the engine kept. Each check below runs just
        // when the outlier was stored as given, because a value the engine corrected on the way in
        // says nothing about the wrapper's fallback.
        cal->iCalendarObj()->getProperty(engine);
        if (engine.nFormat == c.format) {
            EXPECT_EQ(cal->format(), NCWCalendarFormat(NCWCalendarFormat::Other1));
        }
        if (engine.nStartingMonth == c.month) {
            EXPECT_EQ(cal->startingMonth(), NCWCalendarMonth(NCWCalendarMonth::January));
        }
        if (engine.nArrangement == c.arrangement) {
            EXPECT_EQ(cal->arrangement(), NCWCalendarArrangement(NCWCalendarArrangement::Column1));
        }
        if (engine.nOrder == c.order) {
            EXPECT_EQ(cal->order(), NCWCalendarOrder(NCWCalendarOrder::Column));
        }
        if (engine.nFirstDay == c.firstDay) {
            EXPECT_EQ(cal->firstDay(), NCWCalendarWeek(NCWCalendarWeek::Sunday));
        }
    }
}

// A category the enumeration does not hold, put in the engine by another path.
TEST_F(StampApiTest, ArrangedTextUnknownCategoryReadsAsLineAndKeepsItsRange) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto arr = Added<NCWArrangeText>(doc, NCWObjectType::ARRANGE);
    ASSERT_TRUE(arr);
    ArrangePropertyIOS engine;
    arr->iArrangeObj()->getProperty(engine);
    engine.category = 9;
    arr->iArrangeObj()->setProperty(engine);
    arr->updateProperties();
    arr->iArrangeObj()->getProperty(engine);
    // If the engine kept 9, the wrapper must report Line and also apply the angle range of Line.
    // An angle of 200, which a Circle would take, is therefore refused with the usual message.
    if (engine.category == 9) {
        EXPECT_EQ(arr->category(), NCWArrangeCategory(NCWArrangeCategory::Line));
        EXPECT_EQ(Printed([&] { arr->setStartAngle(200); }),
                  "startAngle did NOT update because of invalid value\n");
    }
    // The text is first made non-empty and the flag cleared, so the flag seen at the end can come
    // from nothing but the emptying. Setting an empty text is a real write, not one that is
    // skipped.
    arr->setText("x");
    Unmodify(doc);
    arr->setText("");
    EXPECT_EQ(arr->text(), "");
    EXPECT_TRUE(Modified(doc));
}

}  // namespace

TEST_F(StampApiTest, FormatIdentifiersListsAndUnits) {
    EXPECT_EQ(NCWDateFormat::objectFromFormatId(7), NCWDateFormat(NCWDateFormat::Y4M2D2_Slash));
    EXPECT_EQ(NCWDateFormat::objectFromFormatId(53), NCWDateFormat(NCWDateFormat::Y2M1_Dot));
    // Numbers without a date format, zero and negatives included, give UnSupport instead of a
    // missing value, so callers can go on using the result. The time formats do the same for 7.
    for (int64_t id : {24, 0, -1})
        EXPECT_EQ(NCWDateFormat::objectFromFormatId(id), NCWDateFormat(NCWDateFormat::UnSupport));
    EXPECT_EQ(NCWTimeFormat::objectFromFormatId(4), NCWTimeFormat(NCWTimeFormat::hh_mm_a));
    EXPECT_EQ(NCWTimeFormat::objectFromFormatId(7), NCWTimeFormat(NCWTimeFormat::UnSupport));
    EXPECT_EQ(NCWDateFormat(NCWDateFormat::UnSupport).formatValue(), "");
    EXPECT_FALSE(NCWTimeFormat(NCWTimeFormat::UnSupport).is24Hours());
    EXPECT_TRUE(NCWTimeFormat(NCWTimeFormat::HH).is24Hours());
    {
        // The flag decides which formats the lists offer. Each half runs in a block of its own, so
        // the first flag object has put the old value back before the second one saves it.
        JapanFlag elsewhere(false);
        const auto dates = NCWDateFormat::getFormatList();
        // The size is asserted, not just expected, because the next lines index into the list and
        // take its last entry. The order is part of the contract as well: position 4 must be
        // M1D1Y4_Slash.
        ASSERT_EQ(dates.size(), 17u);
        EXPECT_EQ(dates[4], NCWDateFormat(NCWDateFormat::M1D1Y4_Slash));
        EXPECT_EQ(dates.back(), NCWDateFormat(NCWDateFormat::D2M2Y2_Dot));
        EXPECT_EQ(
            NCWTimeFormat::getFormatList(),
            (std::vector<NCWTimeFormat>{NCWTimeFormat::hh_mm_a, NCWTimeFormat::HH_mm, NCWTimeFormat::hh_mm}));
        EXPECT_EQ(NCWCalendarFormat::getFormatList(),
                  (std::vector<NCWCalendarFormat>{NCWCalendarFormat::Other1, NCWCalendarFormat::Other2}));
    }
    {
        JapanFlag japan(true);
        EXPECT_EQ(NCWDateFormat::getFormatList().size(), 21u);
        EXPECT_EQ(NCWTimeFormat::getFormatList().size(), 6u);
        EXPECT_EQ(NCWCalendarFormat::getFormatList(),
                  (std::vector<NCWCalendarFormat>{NCWCalendarFormat::Japan1, NCWCalendarFormat::Japan2}));
    }
    EXPECT_FALSE(NCWDateUnit::init(6));
    EXPECT_FALSE(NCWDateUnit::init(-1));
    EXPECT_EQ(NCWDateUnit::init(2), NCWDateUnit(NCWDateUnit::Days));
    EXPECT_EQ(NCWDateUnit::values().size(), 6u);
}

// ICU formats each pattern on the same instant; the engine's text must match.
TEST_F(StampApiTest, NumericFormatsAgreeWithIcu) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto stamp = Added<NCWDatetime>(doc, NCWObjectType::DATETIME);
    ASSERT_TRUE(stamp);
    std::vector<NCWDateFormat> dates;
    // Patterns containing MMM write the month as a name, so they are left out and the comparison
    // covers date patterns made of numbers.
    for (NCWDateFormat f : NCWDateFormat::getJapaneseFormatList())
        if (f.formatValue().find("MMM") == std::string::npos) dates.push_back(f);
    std::vector<NCWTimeFormat> times;
    // Formats on the 12-hour clock are dropped in the same way, which leaves the two 24-hour ones.
    for (NCWTimeFormat f : NCWTimeFormat::getJapaneseFormatList())
        if (f.is24Hours()) times.push_back(f);
    // The counts are fixed so that a filter which suddenly lets through fewer patterns fails here,
    // instead of shrinking the comparison without a word.
    ASSERT_EQ(dates.size(), 17u);
    ASSERT_EQ(times.size(), 2u);

    TempFolder tmp;
    {
        // The stream lives in its own block so that it is flushed and closed before the script
        // reads the file. Dates are written first and times after them, one pattern to a line, and
        // the index arithmetic further down relies on that order.
        std::ofstream patterns(tmp / "patterns.txt");
        for (NCWDateFormat f : dates) patterns << f.formatValue() << '\n';
        for (NCWTimeFormat f : times) patterns << f.formatValue() << '\n';
    }
    // ICU counts months from zero, so set(2018, 2, 20, 23, 5, 0) is 20 March 2018, 23:05, the
    // instant passed to the engine below as month 3. Calendar and formatter both use GMT, so the
    // host's zone cannot shift the result. The [:-1] drops the empty piece that follows the last
    // newline.
    const std::string icu = Shell(
        "/usr/bin/python3 -c \"import sys, icu\n"
        "loc = icu.Locale('en_US')\n"
        "cal = icu.Calendar.createInstance(icu.TimeZone.getGMT(), loc)\n"
        "cal.set(2018, 2, 20, 23, 5, 0)\n"
        "for p in open(sys.argv[1]).read().split('\\n')[:-1]:\n"
        "    f = icu.SimpleDateFormat(p, loc)\n"
        "    f.setTimeZone(icu.TimeZone.getGMT())\n"
        "    print(f.format(cal.getTime()))\" '" +
        tmp / "patterns.txt" + "'");
    std::istringstream lines(icu);
    std::vector<std::string> expected;
    for (std::string line; std::getline(lines, line);) expected.push_back(line);
    // One output line is needed for each pattern before anything is indexed. If the script failed,
    // the message shows what it printed.
    ASSERT_EQ(expected.size(), dates.size() + times.size()) << icu;

    const std::vector<std::string> ours = stamp->formattedDateString(dates, 2018, 3, 20);
    for (size_t i = 0; i < dates.size(); ++i) EXPECT_EQ(ours[i], expected[i]) << dates[i].formatValue();
    // The time results follow the date results in the expected list, so with 17 date patterns the
    // first time is compared with entry 17.
    const std::vector<std::string> clock = stamp->formattedTimeString(times, 23, 5);
    for (size_t i = 0; i < times.size(); ++i)
        EXPECT_EQ(clock[i], expected[dates.size() + i]) << times[i].formatValue();
    EXPECT_TRUE(stamp->formattedTimeString(std::vector<NCWTimeFormat>{}, 23, 5).empty());
}

TEST_F(StampApiTest, DatetimeRefusalsAndTheUnitSwitch) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto stamp = Added<NCWDatetime>(doc, NCWObjectType::DATETIME);
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->forwardPeriod(), 0);
    EXPECT_EQ(NCWObjectType::type(*stamp), NCWObjectType(NCWObjectType::DATETIME));
    // These values, 2018-03-20 07:30 with a period of 5, are the baseline that must still be in
    // the engine after each refusal in the table.
    stamp->setYear(2018);
    stamp->setMonth(3);
    stamp->setDay(20);
    stamp->setHour(7);
    stamp->setMinute(30);
    stamp->setForwardPeriod(5);

    struct Refusal {
        void (NCWDatetime::*write)(int64_t);
        int64_t value;
        const char* line;
    };
    // Values just outside the accepted ranges, tried from one or both ends. The period runs from
    // -99 to 99, so 100 and -100 are refused; the hour stops at 23, the minute at 59, the month at
    // 12 and the day at 31. For the year just a negative value stands here, since years that are
    // merely out of range are adjusted and not refused.
    const Refusal refusals[] = {
        {&NCWDatetime::setForwardPeriod, 100, "forwardPeriod did NOT update because of invalid value\n"},
        {&NCWDatetime::setForwardPeriod, -100, "forwardPeriod did NOT update because of invalid value\n"},
        {&NCWDatetime::setHour, 24, "Hour did NOT update because of invalid value\n"},
        {&NCWDatetime::setHour, -1, "Hour did NOT update because of invalid value\n"},
        {&NCWDatetime::setMinute, 60, "Minute did NOT update because of invalid value\n"},
        {&NCWDatetime::setMonth, 0, "Month did NOT update because of invalid value\n"},
        {&NCWDatetime::setMonth, 13, "Month did NOT update because of invalid value\n"},
        {&NCWDatetime::setDay, 0, "Day did NOT update because of invalid value\n"},
        {&NCWDatetime::setDay, 32, "Day did NOT update because of invalid value\n"},
        {&NCWDatetime::setYear, -1, "Year did NOT update because of invalid value\n"},
    };
    for (const Refusal& r : refusals) {
        EXPECT_EQ(Printed([&] { ((*stamp).*r.write)(r.value); }), r.line) << r.value;
        DateTimePropertyIOS engine;
        stamp->iDateTimeObj()->getProperty(engine);
        // Six fields are compared after each refusal, not just the one written, so a setter that
        // rejects its own value but disturbs a neighbour is caught too.
        EXPECT_EQ(std::vector<int64_t>({engine.nYear, engine.nMonth, engine.nDay, engine.nHour,
                                        engine.nMinute, engine.nForwardPeriod}),
                  std::vector<int64_t>({2018, 3, 20, 7, 30, 5}));
    }
    EXPECT_EQ(Printed([&] { stamp->setDateFormat(NCWDateFormat::UnSupport); }),
              "DateFormat did NOT update because of unsupported value\n");
    EXPECT_EQ(Printed([&] { stamp->setTimeFormat(NCWTimeFormat::UnSupport); }),
              "TimeFormat did NOT update because of unsupported value\n");
    for (int64_t p : {-99, 99}) {
        EXPECT_EQ(Printed([&] { stamp->setForwardPeriod(p); }), "");
        EXPECT_EQ(stamp->forwardPeriod(), p);
    }
    // The day is checked against 1 to 31 alone and not against the month, so 31 is accepted and
    // kept while the month is February.
    stamp->setMonth(2);
    EXPECT_EQ(Printed([&] { stamp->setDay(31); }), "");
    EXPECT_EQ(stamp->day(), 31);

    struct Switch {
        bool from;
        NCWDateUnit unit;
        bool to;
        NCWDateUnit after;
    };
    // Changing between date and time replaces a forward unit that does not suit the new side and
    // leaves one that does. Turning to true makes Hours or Minutes into Days but keeps Weeks;
    // turning to false makes Months or Days into Minutes but keeps Hours.
    const Switch switches[] = {
        {false, NCWDateUnit::Hours, true, NCWDateUnit::Days},
        {false, NCWDateUnit::Minutes, true, NCWDateUnit::Days},
        {false, NCWDateUnit::Weeks, true, NCWDateUnit::Weeks},
        {true, NCWDateUnit::Months, false, NCWDateUnit::Minutes},
        {true, NCWDateUnit::Days, false, NCWDateUnit::Minutes},
        {true, NCWDateUnit::Hours, false, NCWDateUnit::Hours},
    };
    for (const Switch& s : switches) {
        // The earlier rows leave their own side and unit behind, so the start is set anew in this
        // order: first the side, then the unit. With the order reversed, the first call could
        // already replace the unit the row wants to start from.
        stamp->setDateOrTime(s.from);
        stamp->setForwardUnit(s.unit);
        stamp->setDateOrTime(s.to);
        EXPECT_EQ(stamp->forwardUnit(), s.after) << s.unit.rawValue() << " to " << s.to;
        DateTimePropertyIOS engine;
        stamp->iDateTimeObj()->getProperty(engine);
        // The replaced unit must reach the engine record too, and not just the wrapper's getter.
        EXPECT_EQ(engine.nForwardUnit, s.after.rawValue());
        EXPECT_EQ(engine.bDateOrTime, s.to);
    }

    // A time in the format that shares its number with a date format.
    stamp->setTimeFormat(NCWTimeFormat::a_hh);
    // The last row of the table left the stamp on the false side. The getter for the date format
    // still translates the shared number into its date format, and the stamp still counts as
    // supported.
    EXPECT_EQ(stamp->dateFormat(), NCWDateFormat(NCWDateFormat::M1D1Y2_Slash));
    EXPECT_TRUE(stamp->isSupportedFormat());

    DateTimePropertyIOS engine;
    stamp->iDateTimeObj()->getProperty(engine);
    // 7 lies outside the six units. After the refresh it reads as Days, even though the stamp is
    // on the side where the switch would have chosen Minutes.
    engine.nForwardUnit = 7;
    stamp->iDateTimeObj()->setProperty(engine);
    stamp->updateProperties();
    EXPECT_EQ(stamp->forwardUnit(), NCWDateUnit(NCWDateUnit::Days));
}

TEST_F(StampApiTest, DatetimeShowsTheYearItKeepsAndFormatsListsEntryByEntry) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto stamp = Added<NCWDatetime>(doc, NCWObjectType::DATETIME);
    ASSERT_TRUE(stamp);
    // Years are not refused, but the stamp shows the year the object keeps
    // and prints, not the one asked for, and the document stays unmarked.
    Unmodify(doc);
    // The kept year is held between 1972 and 9999: 0 and 1971 become 1972, 12000 becomes 9999, and
    // both ends pass through unchanged.
    const struct {
        int64_t asked, kept;
    } years[] = {{0, 1972}, {1971, 1972}, {1972, 1972}, {9999, 9999}, {12000, 9999}};
    for (const auto& y : years) {
        EXPECT_EQ(Printed([&] { stamp->setYear(y.asked); }), "");
        EXPECT_EQ(stamp->year(), y.kept) << y.asked;
        // A snapshot taken from the stamp must carry the adjusted year too, or comparing snapshots
        // would work with a year the object does not hold.
        EXPECT_EQ(NCWDatetimeHolder(*stamp).year, y.kept) << y.asked;
    }
    EXPECT_FALSE(Modified(doc));
    EXPECT_TRUE(stamp->formattedTimeString(std::vector<NCWTimeFormat>{}, 7, 30).empty());
    EXPECT_TRUE(stamp->formattedDateString(std::vector<NCWDateFormat>{}, 2020, 1, 2).empty());
    const std::vector<NCWTimeFormat> times{NCWTimeFormat::HH_mm, NCWTimeFormat::HH};
    // The overload taking a list must give one text for each format, in the order of the list,
    // equal to what the overload for a single format gives. The size is asserted before the
    // entries are read.
    const std::vector<std::string> shown = stamp->formattedTimeString(times, 7, 30);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], stamp->formattedTimeString(NCWTimeFormat::HH_mm, 7, 30));
    EXPECT_EQ(shown[1], stamp->formattedTimeString(NCWTimeFormat::HH, 7, 30));
    EXPECT_EQ(stamp->formattedDateString(NCWDateFormat::Y4M2D2_Hyphen, 2020, 1, 2), "2020-01-02");
}

// The stored date and time are local clock values; the text shows them as
// stored in every zone the C library reads, rule strings included, on both
// sides of a daylight-saving change and on the days of the change.
TEST_F(StampApiTest, DatetimeTextIsTheStoredClockInEveryZone) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto stamp = Added<NCWDatetime>(doc, NCWObjectType::DATETIME);
    ASSERT_TRUE(stamp);
    // The list mixes an unset TZ, zone names and POSIX rule strings. In a rule string the offset
    // counts westward, so CET-1 is one hour ahead of UTC and EST5 five hours behind. The AEST rule
    // starts its summer time in October, which covers the southern half of the year, and the
    // offsets with 30 and 45 minutes cover zones that are not on a full hour.
    const char* const zones[] = {
        nullptr,
        "Asia/Tokyo",
        "Europe/Berlin",
        "America/New_York",
        "CET-1CEST,M3.5.0,M10.5.0/3",
        "AEST-10AEDT,M10.1.0,M4.1.0/3",
        "EST5EDT,M3.2.0,M11.1.0",
        "IST-5:30",
        "<+0545>-5:45",
        "UTC0",
    };
    // 31 March and 27 October 2024 are the last Sundays of their months, the days on which the
    // Berlin rules change the clock. The other dates lie in winter and summer and at both ends of
    // the year, where a shift by hours would show a different month or year.
    const struct {
        int64_t year, month, day;
        const char* want;
    } dates[] = {
        {2024, 1, 1, "2024-01-01"},   {2024, 3, 31, "2024-03-31"},  {2024, 7, 1, "2024-07-01"},
        {2024, 10, 27, "2024-10-27"}, {2024, 12, 31, "2024-12-31"},
    };
    for (const char* tz : zones) {
        // A null pointer stands for the unset variable and cannot be streamed as text, so the
        // trace gets words in its place.
        SCOPED_TRACE(tz ? tz : "TZ unset");
        HostTimeZone zone(tz);
        for (const auto& d : dates)
            EXPECT_EQ(stamp->formattedDateString(NCWDateFormat::Y4M2D2_Hyphen, d.year, d.month, d.day),
                      d.want);
        EXPECT_EQ(stamp->formattedTimeString(NCWTimeFormat::HH_mm, 7, 30), "07:30");
        // Midnight and 23:59 are the clock values nearest to the turn of the day, so a conversion
        // between zones would move them visibly.
        EXPECT_EQ(stamp->formattedTimeString(NCWTimeFormat::HH_mm, 0, 0), "00:00");
        EXPECT_EQ(stamp->formattedTimeString(NCWTimeFormat::HH_mm, 23, 59), "23:59");
    }
}

TEST_F(StampApiTest, DatetimeModifiedFlagAndSnapshots) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto stamp = Added<NCWDatetime>(doc, NCWObjectType::DATETIME);
    ASSERT_TRUE(stamp);
    Unmodify(doc);
    // Writing the year and the date format leaves the document unmarked, while the colour further
    // down marks it. A caller cannot take the flag as a sign that nothing in a stamp was written.
    stamp->setYear(2020);
    stamp->setDateFormat(NCWDateFormat::Y4M2D2_Hyphen);
    EXPECT_FALSE(Modified(doc));
    // The holder keeps the state of the stamp at this moment. A second holder taken without a
    // write in between must report no change, and the later ones are compared with this one or
    // with the one taken after the colour.
    const NCWDatetimeHolder before(*stamp);
    EXPECT_FALSE(NCWDatetimeHolder(*stamp).hasChanged(before));

    stamp->setColor(NCWColor::named(NCWColor::RED));
    EXPECT_TRUE(Modified(doc));
    const NCWDatetimeHolder red(*stamp);
    EXPECT_TRUE(red.hasChanged(before));
    // The same engine colour under another case is no change.
    stamp->setColor(NCWColor::manual(1, 0, 0));
    EXPECT_FALSE(NCWDatetimeHolder(*stamp).hasChanged(red));
    // The minute of a new stamp is not fixed by this test, so the value is picked to differ from
    // the present one: 5 becomes 6, and anything else becomes 5. Writing a plain 5 would be no
    // change whenever the minute was already 5.
    stamp->setMinute(stamp->minute() == 5 ? 6 : 5);
    EXPECT_TRUE(NCWDatetimeHolder(*stamp).hasChanged(red));

    // Face names compare as texts: a decomposed accent is the same name.
    NCWDatetimeHolder composed = red, decomposed = red;
    composed.fontName = "Caf\xC3\xA9";
    decomposed.fontName = "Cafe\xCC\x81";
    EXPECT_FALSE(decomposed.hasChanged(composed));
    decomposed.fontName = "Cafe";
    EXPECT_TRUE(decomposed.hasChanged(composed));
}

TEST_F(StampApiTest, CalendarRefusalsHolidaysAndColours) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto cal = Added<NCWCalendar>(doc, NCWObjectType::CALENDAR);
    ASSERT_TRUE(cal);
    EXPECT_EQ(NCWObjectType::type(*cal), NCWObjectType(NCWObjectType::CALENDAR));
    // Known values inside the ranges go in first and the flag is cleared after them. The refusals
    // below can then be shown to leave both the values and the flag alone.
    cal->setStartingYear(2018);
    cal->setTimePeriod(3);
    Unmodify(doc);
    // The starting year runs from 1972 to 2036 and the period from 1 to 12. The values here are
    // the nearest ones outside; the two end years are written further down and must be taken.
    for (int64_t y : {1971, 2037})
        EXPECT_EQ(Printed([&] { cal->setStartingYear(y); }),
                  "startingYear did NOT update because of invalid value\n");
    for (int64_t n : {0, 13})
        EXPECT_EQ(Printed([&] { cal->setTimePeriod(n); }),
                  "timePreriod did NOT update because of invalid value\n");
    EXPECT_FALSE(Modified(doc));
    EXPECT_EQ(cal->startingYear(), 2018);
    EXPECT_EQ(cal->timePeriod(), 3);
    for (int64_t y : {1972, 2036}) {
        cal->setStartingYear(y);
        EXPECT_EQ(cal->startingYear(), y);
    }
    EXPECT_TRUE(Modified(doc));

    // The holidays behave as a set: Saturday given twice is kept once, and the list reads back in
    // week order from Sunday, whatever order it was given in. An empty list clears them.
    cal->setWeeklyHolidays({NCWCalendarWeek::Saturday, NCWCalendarWeek::Sunday, NCWCalendarWeek::Saturday});
    EXPECT_EQ(cal->weeklyHolidays(),
              (std::vector<NCWCalendarWeek>{NCWCalendarWeek::Sunday, NCWCalendarWeek::Saturday}));
    cal->setWeeklyHolidays({});
    EXPECT_TRUE(cal->weeklyHolidays().empty());

    cal->setStartingMonth(NCWCalendarMonth::Octorber);
    EXPECT_EQ(cal->startingMonth(), NCWCalendarMonth(NCWCalendarMonth::Octorber));
    cal->setArrangement(NCWCalendarArrangement::Row3);
    CalendarPropertyIOS engine;
    cal->iCalendarObj()->getProperty(engine);
    // The engine's numbers are checked as well as the wrapper's. The month is stored counting from
    // 1, so October is 10, and Row3 is stored as 6.
    EXPECT_EQ(engine.nStartingMonth, 10);
    EXPECT_EQ(engine.nArrangement, 6);

    // The integer form of a colour has red in its lowest byte. 0x563412 therefore splits into red
    // 0x12, green 0x34 and blue 0x56, and 0x0000FF is pure red, which the engine stores as 255, 0,
    // 0.
    const NCWColor weekly = NCWColor::init(0x563412), pub = NCWColor::init(0x0000FF);
    cal->setWeeklyHolidaysColor(weekly);
    cal->setPublicHolidaysColor(pub);
    cal->iCalendarObj()->getProperty(engine);
    EXPECT_EQ(std::vector<int64_t>({engine.nWeeklyHolidaysColorRed, engine.nWeeklyHolidaysColorGreen,
                                    engine.nWeeklyHolidaysColorBlue, engine.nPublicHolidaysColorRed,
                                    engine.nPublicHolidaysColorGreen, engine.nPublicHolidaysColorBlue}),
              std::vector<int64_t>({0x12, 0x34, 0x56, 255, 0, 0}));
    EXPECT_EQ(cal->weeklyHolidaysColor().colorValue(), weekly.colorValue());
    EXPECT_EQ(cal->publicHolidaysColor().colorValue(), pub.colorValue());

    EXPECT_FALSE(NCWCalendarArrangement::init(0));
    EXPECT_FALSE(NCWCalendarMonth::init(13));
    EXPECT_FALSE(NCWCalendarOrder::init(2));
    EXPECT_EQ(NCWCalendarWeek::values().size(), 7u);
}

TEST_F(StampApiTest, CalendarValuesOutsideTheirCasesReadAsTheFirst) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto cal = Added<NCWCalendar>(doc, NCWObjectType::CALENDAR);
    ASSERT_TRUE(cal);
    // The same outliers as in the test with conditional checks, but here the result is required
    // whatever the engine stored. Format, arrangement, order and first day must read as their
    // fallback in both rows.
    const struct {
        int64_t format, month, arrangement, order, firstDay;
    } records[] = {{7, 0, 0, 2, 7}, {-1, 13, 7, -1, -1}};
    for (const auto& r : records) {
        CalendarPropertyIOS engine;
        cal->iCalendarObj()->getProperty(engine);
        engine.nFormat = r.format;
        engine.nStartingMonth = r.month;
        engine.nArrangement = r.arrangement;
        engine.nOrder = r.order;
        engine.nFirstDay = r.firstDay;
        cal->iCalendarObj()->setProperty(engine);
        cal->updateProperties();
        // The month is the exception in the checks that follow: 0 comes back as January and 13 as
        // December, because it was moved to the nearer end and did not fall back to the first
        // case.
        EXPECT_EQ(cal->format(), NCWCalendarFormat(NCWCalendarFormat::Other1)) << r.format;
        // The engine keeps its month within 1 to 12 itself.
        EXPECT_EQ(cal->startingMonth(), NCWCalendarMonth(r.month < 1 ? NCWCalendarMonth::January
                                                                     : NCWCalendarMonth::December))
            << r.month;
        EXPECT_EQ(cal->arrangement(), NCWCalendarArrangement(NCWCalendarArrangement::Column1)) << r.arrangement;
        EXPECT_EQ(cal->order(), NCWCalendarOrder(NCWCalendarOrder::Column)) << r.order;
        EXPECT_EQ(cal->firstDay(), NCWCalendarWeek(NCWCalendarWeek::Sunday)) << r.firstDay;
    }
}

TEST_F(StampApiTest, ArrangedTextRangesFollowTheCategory) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto arr = Added<NCWArrangeText>(doc, NCWObjectType::ARRANGE);
    ASSERT_TRUE(arr);
    EXPECT_EQ(NCWObjectType::type(*arr), NCWObjectType(NCWObjectType::ARRANGE));
    arr->setText("around");
    EXPECT_EQ(arr->text(), "around");

    // The width runs from 10 to 100, so 9 and 101 are refused and both ends are taken. The gap and
    // the offset from the base line share the range 0 to 100.
    for (int64_t w : {9, 101})
        EXPECT_EQ(Printed([&] { arr->setCharWidth(w); }),
                  "charWidth did NOT update because of invalid value\n");
    for (int64_t w : {10, 100}) {
        arr->setCharWidth(w);
        EXPECT_EQ(arr->charWidth(), w);
    }
    for (int64_t v : {-1, 101}) {
        EXPECT_EQ(Printed([&] { arr->setCharGap(v); }), "charGap did NOT update because of invalid value\n");
        EXPECT_EQ(Printed([&] { arr->setOffsetFromBaseLine(v); }),
                  "offsetFromBaseLine did NOT update because of invalid value\n");
    }

    // The category is set before the flag is cleared, because changing it marks the document, as
    // the switch to Circle below shows. A refused angle must leave the flag clear.
    arr->setCategory(NCWArrangeCategory::Line);
    Unmodify(doc);
    EXPECT_EQ(Printed([&] { arr->setEndAngle(200); }), "endAngle did NOT update because of invalid value\n");
    EXPECT_FALSE(Modified(doc));
    arr->setCategory(NCWArrangeCategory::Circle);
    EXPECT_TRUE(Modified(doc));
    // The same 200 that Line refused is accepted once the category is Circle, whose angles run
    // from 0 to 360 with both ends included. Under Arcline the start angle stops at 100. The range
    // is looked up when the angle is written, so a caller must set the category first.
    EXPECT_EQ(Printed([&] { arr->setEndAngle(200); }), "");
    EXPECT_EQ(arr->endAngle(), 200);
    EXPECT_EQ(Printed([&] { arr->setStartAngle(360); }), "");
    EXPECT_EQ(Printed([&] { arr->setStartAngle(361); }),
              "startAngle did NOT update because of invalid value\n");
    EXPECT_EQ(Printed([&] { arr->setStartAngle(-1); }),
              "startAngle did NOT update because of invalid value\n");
    arr->setCategory(NCWArrangeCategory::Arcline);
    EXPECT_EQ(Printed([&] { arr->setStartAngle(100); }), "");
    EXPECT_EQ(Printed([&] { arr->setStartAngle(101); }),
              "startAngle did NOT update because of invalid value\n");

    // The size bounds are this object's own.
    auto other = Added<NCWArrangeText>(doc, NCWObjectType::ARRANGE);
    ASSERT_TRUE(other);
    Unmodify(doc);
    // Lowering the limit to 72 changes what later writes may do and leaves the document unmarked.
    // Size 73 is then refused for this text and still taken by the other one.
    arr->setMAX_FONT_SIZE(72);
    EXPECT_FALSE(Modified(doc));
    EXPECT_EQ(Printed([&] { arr->setFontSize(73); }), "FontSize did NOT update because of invalid value\n");
    EXPECT_EQ(Printed([&] { other->setFontSize(73); }), "");
    EXPECT_EQ(other->fontSize(), 73);
    EXPECT_FALSE(NCWArrangeCategory::init(6));
    EXPECT_FALSE(NCWArrangeVerticalAlign::init(3));
}

TEST_F(StampApiTest, ArrangedTextTakesTheEndsOfItsRangesAndAnEmptyText) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto arr = Added<NCWArrangeText>(doc, NCWObjectType::ARRANGE);
    ASSERT_TRUE(arr);
    for (int64_t v : {0, 100}) {
        // Both setters run inside one capture, so a message from either of them makes the
        // comparison fail.
        EXPECT_EQ(Printed([&] {
                      arr->setCharGap(v);
                      arr->setOffsetFromBaseLine(v);
                  }),
                  "");
        EXPECT_EQ(arr->charGap(), v);
        EXPECT_EQ(arr->offsetFromBaseLine(), v);
    }
    arr->setText("around");
    Unmodify(doc);
    arr->setText("");
    EXPECT_EQ(arr->text(), "");
    EXPECT_TRUE(Modified(doc));
}

TEST_F(StampApiTest, ArrangedTextTakesItsOwnSettingsBackWithoutMarkingTheDocument) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto arr = Added<NCWArrangeText>(doc, NCWObjectType::ARRANGE);
    ASSERT_TRUE(arr);
    Unmodify(doc);
    // Makes a second wrapper from the engine object that already belongs to the first. Building it
    // must only read the settings; a write on the way would mark the document although the user
    // changed nothing.
    auto again =
        std::dynamic_pointer_cast<NCWArrangeText>(doc.sheet().objectManager().createObject(arr->iNxObj()));
    ASSERT_TRUE(again);
    EXPECT_FALSE(Modified(doc));
    EXPECT_EQ(again->text(), arr->text());
}

TEST_F(StampApiTest, BackgroundPatternImageAndPen) {
    TempFolder tmp;
    NCWNgx doc(NCWPrinter::HV_620W);
    Unmodify(doc);
    // Asking for the background neither marks the document nor puts an entry in the sheet's object
    // list. Code that walks the list will not meet the background and has to fetch it separately.
    auto bk = doc.sheet().objectManager().background();
    ASSERT_TRUE(bk);
    EXPECT_FALSE(Modified(doc));
    EXPECT_EQ(NCWObjectType::type(*bk), NCWObjectType(NCWObjectType::BACKGROUND));
    EXPECT_TRUE(doc.sheet().objectManager().objectList().empty());

    // The angle runs from 0 to 359, so 360 is refused here although an arranged text in a Circle
    // takes it. The colour depth runs from 0 to 100.
    for (int64_t a : {360, -1})
        EXPECT_EQ(Printed([&] { bk->setPatternAngle(a); }),
                  "patternAngle did NOT update because of Invalid value\n");
    for (int64_t d : {101, -1})
        EXPECT_EQ(Printed([&] { bk->setColorDepth(d); }),
                  "colorDepth did NOT update because of Invalid value\n");
    EXPECT_FALSE(Modified(doc));

    // The fill method is set before the angle because the engine holds a pattern just under a
    // pattern fill.
    bk->setFillMethod(NCWFillType::fromEngine(4));
    EXPECT_EQ(bk->drawProperty().fillMethod, 4);
    bk->setPatternAngle(359);
    EXPECT_EQ(bk->patternAngle(), 359);
    EXPECT_TRUE(Modified(doc));

    // A PNG of exactly 1000 bytes: a picture padded by a private chunk.
    Shell(
        "/usr/bin/python3 -c \"import sys, zlib, struct\n"
        "def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))\n"
        "head = b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 8, 8, 8, 0, 0, 0, 0))\n"
        "body = chunk(b'IDAT', zlib.compress(b'\\x00' * 72)) + chunk(b'IEND', b'')\n"
        "pad = 1000 - len(head) - len(body) - 12\n"
        "open(sys.argv[1], 'wb').write(head + chunk(b'nuVx', b'x' * pad) + body)\" '" +
        tmp / "p.png" + "'");
    std::ifstream in(tmp / "p.png", std::ios::binary);
    auto png = std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in),
                                                      std::istreambuf_iterator<char>());
    ASSERT_EQ(png->size(), 1000u);
    EXPECT_EQ(Printed([&] { bk->setBitmapData(png); }), "");
    // The second buffer is a new copy with the same bytes. It is refused as the same value, so the
    // comparison looks at the contents and not at the pointer.
    EXPECT_EQ(Printed([&] { bk->setBitmapData(std::make_shared<std::vector<uint8_t>>(*png)); }),
              "bitmapData did NOT update because of Same value\n");
    // A background object fetched anew has to deliver the picture, which shows that the bytes were
    // stored and not just held by the object that took them.
    auto fresh = doc.sheet().objectManager().background();
    ASSERT_TRUE(fresh && fresh->bitmapData());
    {
        std::ofstream out(tmp / "back.png", std::ios::binary);
        out.write(reinterpret_cast<const char*>(fresh->bitmapData()->data()),
                  std::streamsize(fresh->bitmapData()->size()));
    }
    // The word is printed just when cmp finds the two files equal. This confirms that the picture
    // comes back byte for byte, padding chunk included, and was not encoded again.
    EXPECT_EQ(Shell("cmp '" + tmp / "p.png" + "' '" + tmp / "back.png" + "' && echo same"), "same\n");
    // An empty buffer and 200 bytes that are no picture are both refused, and the picture set
    // before must still be there afterwards.
    for (const ByteBuffer& bad : {ByteBuffer(), std::make_shared<std::vector<uint8_t>>(200, 0x41)})
        EXPECT_EQ(Printed([&] { bk->setBitmapData(bad); }),
                  "bitmapData did NOT update because of Invalid value\n");
    EXPECT_EQ(*bk->bitmapData(), *png);

    // A record taken before a write is not the object's afterwards.
    const auto oldFont = bk->fontPropertyRecord();
    bk->setLineSpace(-30);
    EXPECT_NE(bk->fontPropertyRecord(), oldFont);
    EXPECT_EQ(bk->lineSpace(), -30);

    bk->resetColor();
    EXPECT_EQ(bk->colorProperty().rgbPen, 0xFFFFFF);
    ColorPropertyIOS engine;
    // The white pen has to be found in the engine's record too, not just in the wrapper's copy.
    bk->iNxObj()->getColorProperty(engine);
    EXPECT_EQ(engine.rgbPen, 0xFFFFFF);
}

TEST_F(StampApiTest, BackgroundTakesTheEndsOfItsRangesAndNegativeSpacings) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto bk = doc.sheet().objectManager().background();
    ASSERT_TRUE(bk);
    bk->setFillMethod(NCWFillType::fromEngine(4));  // the engine keeps a pattern only for a pattern fill
    for (int64_t a : {0, 359}) {
        EXPECT_EQ(Printed([&] { bk->setPatternAngle(a); }), "");
        EXPECT_EQ(bk->patternAngle(), a);
    }
    for (int64_t d : {0, 100}) {
        EXPECT_EQ(Printed([&] { bk->setColorDepth(d); }), "");
        EXPECT_EQ(bk->colorDepth(), d);
    }
    // The four spacings get four different negative values, so a value stored in the wrong field
    // would show up when they are read back through a newly fetched background.
    bk->setLineSpace(-1);
    bk->setOffset(-2);
    bk->setCharSpace(-3);
    bk->setColumnSpace(-4);
    auto fresh = doc.sheet().objectManager().background();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(std::vector<int64_t>({fresh->lineSpace(), fresh->offset(), fresh->charSpace(), fresh->columnSpace()}),
              std::vector<int64_t>({-1, -2, -3, -4}));
}

// One label with all four kinds, saved and opened again: every setting the
// file keeps is read back equal, and label.xml is well formed.
TEST_F(StampApiTest, AllFourKindsSurviveSaveAndReopen) {
    TempFolder tmp;
    NCWNgx doc(NCWPrinter::HV_620W);
    NCWObjectManager& manager = doc.sheet().objectManager();
    auto stamp = Added<NCWDatetime>(doc, NCWObjectType::DATETIME);
    auto cal = Added<NCWCalendar>(doc, NCWObjectType::CALENDAR);
    auto arr = Added<NCWArrangeText>(doc, NCWObjectType::ARRANGE);
    ASSERT_TRUE(stamp && cal && arr);
    stamp->setDateFormat(NCWDateFormat::D2M2Y4_Dot);
    stamp->setYear(2018);
    stamp->setMonth(3);
    stamp->setDay(20);
    stamp->setHour(23);
    stamp->setMinute(5);
    stamp->setIsAuto(true);
    stamp->setIsForward(true);
    stamp->setForwardUnit(NCWDateUnit::Weeks);
    stamp->setForwardPeriod(-3);
    stamp->setColor(NCWColor::named(NCWColor::RED));
    cal->setFormat(NCWCalendarFormat::Other2);
    cal->setStartingYear(2019);
    cal->setStartingMonth(NCWCalendarMonth::April);
    cal->setTimePeriod(2);
    cal->setArrangement(NCWCalendarArrangement::Row2);
    cal->setOrder(NCWCalendarOrder::Row);
    cal->setWeeklyHolidays({NCWCalendarWeek::Friday});
    cal->setFirstDay(NCWCalendarWeek::Monday);
    cal->setPublicHolidaysColor(NCWColor::init(0x00FF00));
    cal->setCirclePublicHolidays(true);
    arr->setText("curved \xF0\x9F\x98\x80");
    // The category comes before the angles because the end angle of 300 is allowed for a Circle
    // and would be refused under Line.
    arr->setCategory(NCWArrangeCategory::Circle);
    arr->setOrient(NCWArrangeOrient::Top);
    arr->setHorizontalAlign(NCWArrangeHorizontalAlign::Right);
    arr->setVerticalAlign(NCWArrangeVerticalAlign::Center);
    arr->setDirection(true);
    arr->setCharWidth(80);
    arr->setCharGap(20);
    arr->setStartAngle(30);
    arr->setEndAngle(300);
    arr->setOffsetFromBaseLine(10);
    arr->setUnderLineType(NCWLineType::Line);
    arr->setStrikeoutType(NCWLineType::DoubleLine);
    auto bk = manager.background();
    ASSERT_TRUE(bk);
    // The fill method goes first here too, ahead of the pattern settings that depend on it.
    bk->setFillMethod(NCWFillType::fromEngine(3));
    bk->setText("Nuvex");
    bk->setPatternAngle(30);
    bk->setColorDepth(40);
    bk->setLineSpace(12);
    bk->setColumnSpace(-8);
    bk->setCharSpace(3);
    bk->setOffset(50);
    bk->setVertical(true);
    ASSERT_EQ(doc.save(tmp / "stamps.ngx"), NCWError::NoError);

    NCWNgx reopened;
    ASSERT_EQ(reopened.open(tmp / "stamps.ngx"), NCWError::NoError);
    std::shared_ptr<NCWDatetime> s2;
    std::shared_ptr<NCWCalendar> c2;
    std::shared_ptr<NCWArrangeText> a2;
    // The saved sheet holds one object of each kind, so the reopened ones are found by their type
    // and the order of the list does not matter. The background is not in the list and is fetched
    // on its own below.
    for (const auto& o : reopened.sheet().objectManager().objectList()) {
        if (auto d = std::dynamic_pointer_cast<NCWDatetime>(o)) s2 = d;
        if (auto c = std::dynamic_pointer_cast<NCWCalendar>(o)) c2 = c;
        if (auto a = std::dynamic_pointer_cast<NCWArrangeText>(o)) a2 = a;
    }
    ASSERT_TRUE(s2 && c2 && a2);
    auto b2 = reopened.sheet().objectManager().background();
    ASSERT_TRUE(b2);
    struct Row {
        const char* name;
        int64_t was, now;
    };
    // Each row sets the value of the object still in memory against the value read from the file,
    // so it tests the round trip and not the setters. The weekly row differs: it turns the
    // reopened list into 1 when it holds exactly Friday, and expects 1.
    const Row rows[] = {
        {"dateFormat", stamp->dateFormat().position(), s2->dateFormat().position()},
        {"year", stamp->year(), s2->year()},
        {"month", stamp->month(), s2->month()},
        {"day", stamp->day(), s2->day()},
        {"hour", stamp->hour(), s2->hour()},
        {"minute", stamp->minute(), s2->minute()},
        {"isAuto", stamp->isAuto(), s2->isAuto()},
        {"isForward", stamp->isForward(), s2->isForward()},
        {"forwardUnit", stamp->forwardUnit().rawValue(), s2->forwardUnit().rawValue()},
        {"forwardPeriod", stamp->forwardPeriod(), s2->forwardPeriod()},
        {"stamp colour", stamp->color().colorValue(), s2->color().colorValue()},
        {"stamp rect x", int64_t(stamp->posProperty().rcPos.origin.x),
         int64_t(s2->posProperty().rcPos.origin.x)},
        {"format", cal->format().rawValue(), c2->format().rawValue()},
        {"startingYear", cal->startingYear(), c2->startingYear()},
        {"startingMonth", cal->startingMonth().rawValue(), c2->startingMonth().rawValue()},
        {"timePeriod", cal->timePeriod(), c2->timePeriod()},
        {"arrangement", cal->arrangement().rawValue(), c2->arrangement().rawValue()},
        {"order", cal->order().rawValue(), c2->order().rawValue()},
        {"firstDay", cal->firstDay().rawValue(), c2->firstDay().rawValue()},
        {"weekly",
         int64_t(c2->weeklyHolidays().size() == 1 && c2->weeklyHolidays()[0] == NCWCalendarWeek::Friday), 1},
        {"public colour", cal->publicHolidaysColor().colorValue(), c2->publicHolidaysColor().colorValue()},
        {"circle", cal->circlePublicHolidays(), c2->circlePublicHolidays()},
        {"category", arr->category().rawValue(), a2->category().rawValue()},
        {"orient", arr->orient().rawValue(), a2->orient().rawValue()},
        {"hAlign", arr->horizontalAlign().rawValue(), a2->horizontalAlign().rawValue()},
        {"vAlign", arr->verticalAlign().rawValue(), a2->verticalAlign().rawValue()},
        {"direction", arr->direction(), a2->direction()},
        {"charWidth", arr->charWidth(), a2->charWidth()},
        {"charGap", arr->charGap(), a2->charGap()},
        {"startAngle", arr->startAngle(), a2->startAngle()},
        {"endAngle", arr->endAngle(), a2->endAngle()},
        {"offset", arr->offsetFromBaseLine(), a2->offsetFromBaseLine()},
        {"underline", arr->underLineType().rawValue(), a2->underLineType().rawValue()},
        {"strikeout", arr->strikeoutType().rawValue(), a2->strikeoutType().rawValue()},
        {"fill", bk->drawProperty().fillMethod, b2->drawProperty().fillMethod},
        {"patternAngle", bk->patternAngle(), b2->patternAngle()},
        {"colorDepth", bk->colorDepth(), b2->colorDepth()},
        {"lineSpace", bk->lineSpace(), b2->lineSpace()},
        {"columnSpace", bk->columnSpace(), b2->columnSpace()},
        {"charSpace", bk->charSpace(), b2->charSpace()},
        {"offset", bk->offset(), b2->offset()},
        {"vertical", bk->vertical(), b2->vertical()},
    };
    for (const Row& r : rows) EXPECT_EQ(r.now, r.was) << r.name;
    EXPECT_EQ(a2->text(), arr->text());
    EXPECT_EQ(b2->text(), "Nuvex");

    // The saved label is a zip archive, so it is unpacked to reach label.xml.
    Shell(
        "/usr/bin/python3 -c \"import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])\" "
        "'" +
        tmp / "stamps.ngx" + "' '" + tmp / "x" + "'");
    // xmllint prints nothing for well-formed XML and the echo adds its exit code, so the whole
    // output must be a lone 0. Error messages are sent to the same output and appear in the
    // failure text.
    EXPECT_EQ(Shell("xmllint --noout '" + (tmp.path / "x" / "label.xml").string() + "' 2>&1; echo $?"),
              "0\n");
}

// A calendar prints after a save and reopen as it printed before, whatever
// weekday its weeks start on, in every format: the grid formats place the
// days by the first weekday.
TEST_F(StampApiTest, ACalendarPrintsAfterAReopenAsBeforeForEveryFirstDayAndFormat) {
    TempFolder tmp;
    // Combinations that print differently are collected here and checked once after both loops. A
    // failure then names each format and first day concerned, as in " 2/5", instead of stopping at
    // the first.
    std::string changed;
    for (const NCWCalendarFormat& format : NCWCalendarFormat::values())
        for (const NCWCalendarWeek& first : NCWCalendarWeek::values()) {
            NCWNgx doc(NCWPrinter::HV_2100);
            auto cal = Added<NCWCalendar>(doc, NCWObjectType::CALENDAR);
            ASSERT_TRUE(cal);
            cal->setStartingYear(2027);
            cal->setStartingMonth(NCWCalendarMonth::January);
            cal->setFormat(format);
            cal->setFirstDay(first);
            // The first picture is taken from the document before it is saved and the second from
            // the reopened copy, so any difference comes from the round trip.
            const std::optional<NCWRasterImage> made = doc.getPrintingImage(0);
            const std::optional<NCWRasterImage> read = PrintAfterReopen(doc, tmp / "calendar.ngx");
            ASSERT_TRUE(made && read);
            // The sizes are compared first, so the dots are compared just for pictures of equal
            // width and height.
            if (made->width != read->width || made->height != read->height || DotsDiffer(*made, *read) > 0)
                changed += " " + std::to_string(format.rawValue()) + "/" + std::to_string(first.rawValue());
        }
    EXPECT_EQ(changed, "") << "format/first day that printed otherwise after the reopen";
}

// A calendar in a Japanese format and an arranged text of Japanese, each in
// a Latin face, draw their Japanese in the object's multi-byte font. Their
// label prints after a reopen as it printed when saved, whatever fonts were
// chosen elsewhere in between, with the engine started for English or for
// Japan.
TEST_F(StampApiTest, ALabelPrintsAfterAReopenAsSavedWhateverFontsWereChosenSince) {
    TempFolder tmp;
    for (const int64_t language : {1033, 1041}) {
        SCOPED_TRACE(language);
        // The engine reads its language when it starts, so it is shut down and started again for
        // each language, before any document of that round exists.
        NgxCoreManager::instance().unInitialize();
        Start(language);
        NCWNgx doc(NCWPrinter::NX_S140W);
        auto cal = Added<NCWCalendar>(doc, NCWObjectType::CALENDAR);
        auto arr = Added<NCWArrangeText>(doc, NCWObjectType::ARRANGE);
        ASSERT_TRUE(cal && arr);
        cal->setStartingYear(2027);
        cal->setFormat(NCWCalendarFormat::Japan1);
        cal->setFontName("C059");
        arr->setText("\u68DA 7 \u756A");
        arr->setFontName("C059");
        // The reference print is made before the save and before another document chooses a font,
        // so it shows the label as it was when stored.
        const std::optional<NCWRasterImage> made = doc.getPrintingImage(0);
        ASSERT_EQ(doc.save(tmp / "label.ngx"), NCWError::NoError);
        for (const char* face : {"DejaVu Serif", "Noto Sans CJK JP"}) {
            {
                // A second document sets a text in another face and is gone again before the label
                // is opened. If the choice of font lingered in state shared by the documents, the
                // reopened label would draw its Japanese differently.
                NCWNgx other(NCWPrinter::NX_S140W);
                auto text = AddText(other, "x");
                ASSERT_TRUE(text);
                text->setFontName(face);
            }
            NCWNgx reopened;
            ASSERT_EQ(reopened.open(tmp / "label.ngx"), NCWError::NoError);
            SCOPED_TRACE(std::string("after a text set in ") + face);
            ExpectSamePrint(made, reopened.getPrintingImage(0));
        }
    }
}

// A mark (a vowel sign, a tone mark, an accent) sits over the glyph it
// belongs to at every print of an arranged text, in every category, beside
// an arranged text of another size, and as the label opened again prints
// it; a background's text pattern too.
TEST_F(StampApiTest, AnArrangedTextPrintsItsMarksOnTheirGlyphsAtEveryPrint) {
    TempFolder tmp;
    // Three scripts whose marks combine with a base glyph: Devanagari with vowel signs and a
    // joined consonant, Thai with a tone mark, and a Latin e followed by the combining accent
    // U+0301.
    const char* const texts[] = {"\u0928\u092E\u0938\u094D\u0924\u0947 5", "\u0E19\u0E49\u0E33\u0E43\u0E08",
                                 "Cafe\u0301"};
    for (const char* text : texts) {
        SCOPED_TRACE(std::string(text) + ", the background's pattern");
        NCWNgx doc(NCWPrinter::HV_620W);
        auto bk = doc.sheet().objectManager().background();
        ASSERT_TRUE(bk);
        bk->setFillMethod(NCWFillType::Text);
        bk->setText(text);
        const std::optional<NCWRasterImage> first = doc.getPrintingImage(0);
        // Printing the same document twice catches state left behind by the first print, and the
        // reopened copy catches anything the file does not carry.
        ExpectSamePrint(first, doc.getPrintingImage(0));
        ExpectSamePrint(first, PrintAfterReopen(doc, tmp / "pattern.ngx"));
    }
    for (const char* text : texts) {
        for (const NCWArrangeCategory& category : NCWArrangeCategory::values()) {
            SCOPED_TRACE(std::string(text) + ", category " + std::to_string(category.rawValue()));
            NCWNgx doc(NCWPrinter::HV_620W);
            auto arr = Added<NCWArrangeText>(doc, NCWObjectType::ARRANGE);
            // The second text has its own size, 9, so anything about glyph placement that one text
            // leaves behind for the other would show in the repeated prints.
            auto small = Added<NCWArrangeText>(doc, NCWObjectType::ARRANGE);
            ASSERT_TRUE(arr && small);
            arr->setText(text);
            arr->setCategory(category);
            small->setText("Shelf 12");
            small->setFontSize(9);
            const std::optional<NCWRasterImage> first = doc.getPrintingImage(0);
            // Two more prints follow the first, so a shift that builds up or appears from the
            // second print on is caught before the label is saved and opened again.
            for (int again = 0; again < 2; ++again) ExpectSamePrint(first, doc.getPrintingImage(0));
            ExpectSamePrint(first, PrintAfterReopen(doc, tmp / "label.ngx"));
        }
    }
}
