// Month calendars: day cells against Python's calendar module, weekday
// labels, holidays, the text cache, the grid of months and the calendar
// object's properties, frame and element.
#include "datetime/CalendarObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DateTimeTestSupport.h"
#include "TextCanvas.h"
#include "canvas/NxCanvas.h"
#include "datetime/DateTimeObj.h"
#include "datetime/DateTimePanel.h"
#include "document/NgxLocalRes.h"
#include "objects/NxObjList.h"
#include "package/NgxCtrl.h"

namespace ngxcore {
namespace {

using datetime_test::AskOracle;
using datetime_test::Utf8;

// Each test gets its own canvas and font and reads a paint's outcome in two places: the label
// cache of CDateTimeDraw, which tells text, position and font, and the recorder, which collects
// the drawn circles.
class Calendar : public datetime_test::DateTimeTest {
protected:
    void SetUp() override {
        DateTimeTest::SetUp();
        auto owned = std::make_unique<test::TextCanvas>();
        // The canvas takes over the text canvas, so its address has to be taken before the move;
        // the pointer is usable only while canvas lives.
        recorder = owned.get();
        canvas = std::make_unique<NxCanvas>(std::move(owned));
        font.SetFaceName(u"DejaVu Sans");
        font.SetPoint(240, 240);
    }
    void TearDown() override {
        // The holiday flags are static, so a day marked by one test would still be a holiday in
        // the next.
        std::memset(Ngx::m_bFestFlag, 0, sizeof Ngx::m_bFestFlag);
        DateTimeTest::TearDown();
    }
    // The cached labels of a size, as the last paints left them.
    static std::vector<const CNxString*> Labels(const CDateTimeDraw& d, CSize size) {
        // A cache key begins with the size. The prefix runs on to lfFullName= so that cy=10 does
        // not also match cy=104, and rfind at position 0 looks at the start of the key alone.
        const std::string prefix = "cx=" + std::to_string(size.cx) + "cy=" + std::to_string(size.cy) + "lfFullName=";
        std::vector<const CNxString*> out;
        for (const auto& [key, run] : d.m_mapCalCache)
            if (Utf8(key).rfind(prefix, 0) == 0) out.push_back(run.get());
        // These pointers are borrowed from the cache entries, so they must not be used after
        // CalCacheClear.
        return out;
    }
    // The one cached label of a size and text; null (and a failure) otherwise.
    static const CNxString* Label(const CDateTimeDraw& d, CSize size, const std::string& text) {
        const CNxString* found = nullptr;
        for (const CNxString* run : Labels(d, size)) {
            if (Utf8(run->Text()) != text) continue;
            // A failure recorded here does not stop the test: the search goes on, the last match
            // is returned, and callers still have to check for null.
            if (found) ADD_FAILURE() << "two labels " << text;
            found = run;
        }
        if (!found) ADD_FAILURE() << "no label " << text << " of " << size.cx << "x" << size.cy;
        return found;
    }
    // The texts of the labels of a size, left to right.
    static std::vector<std::string> LabelsLeftToRight(const CDateTimeDraw& d, CSize size) {
        std::vector<const CNxString*> runs = Labels(d, size);
        // The order of the cache says nothing about positions, so the labels are sorted by x; two
        // with the same x come in no fixed order.
        std::sort(runs.begin(), runs.end(), [](auto* a, auto* b) { return a->m_nPosX < b->m_nPosX; });
        std::vector<std::string> out;
        for (const CNxString* run : runs) out.push_back(Utf8(run->Text()));
        return out;
    }
    std::unique_ptr<NxCanvas> canvas;
    test::TextCanvas* recorder = nullptr;
    CNxFontInfo font;
};

// The parameter is the first day of the week, 0 for Sunday and 1 for Monday; both run over the
// same months.
class DayCells : public Calendar, public ::testing::WithParamInterface<int> {};

// Every month of 1972 to 2036 in a grid: each day's column and week row.
TEST_P(DayCells, EqualPythonsMonthCalendar) {
    // With this width, column c of the days starts at int(166.5 + 50 * c): 166, 216 and so on up
    // to 466.
    const CRect frame(0, 0, 500, 350);
    std::vector<std::string> questions, ours;
    {
        const int first = GetParam();
        // One object paints all the months, so its cache may still hold days 29 to 31 of an
        // earlier, longer month. The loop over the days stops at g.days and so reads only labels
        // that belong to the month just painted.
        CDateTimeDraw d;
        d.m_nFormat = CDateTimeDraw::CalGrid;
        d.m_nYear = 1972, d.m_nMonth = 1, d.m_nFirstDay = first;
        // The offset counts months from January 1972: 12 is January 1973 and 779, the last, is
        // December 2036.
        for (int offset = 0; offset < 65 * 12; ++offset) {
            const int year = 1972 + offset / 12, month = offset % 12 + 1;
            questions.push_back("month\t" + std::to_string(year) + "\t" + std::to_string(month) + "\t" +
                                std::to_string(first));
            CNxFontInfo f = font;
            d.CalendarPaint(canvas.get(), f, frame, INxObj::Print, offset);
            const CDateTimeDraw::MonthGrid g = CDateTimeDraw::GetMonthGrid(year, month, first);
            // The weekday header takes a row of its own above the weeks. Five weeks give 6 rows of
            // 350 / 6 = 58 and a day label of 14 by 52. Labels are found by exact size, so the
            // truncations here have to match those of the painter.
            const int rows = g.weeks + 1, perRow = frame.Height() / rows;
            const CSize daySize(int(0.0285 * frame.Width()), int(0.9 * perRow));
            std::string cells;
            for (int day = 1; day <= g.days; ++day) {
                const CNxString* label = Label(d, daySize, std::to_string(day));
                // Label has already recorded the failure; returning skips the comparison, for
                // which ours would be too short.
                if (!label) return;
                // A label that is at none of the expected positions keeps -1 and so shows up as a
                // difference in the comparison with the oracle.
                int column = -1, row = -1;
                for (int c = 0; c < 7; ++c)
                    if (label->m_nPosX == int(0.333 * frame.Width() + c * 0.1 * frame.Width())) column = c;
                // Row 1 holds the weekday labels, so the days begin at r = 2, which counts as week
                // 0. With rows of 58 that week has y = int(0.95 * 116) = 110.
                for (int r = 2; r <= rows; ++r)
                    if (label->m_nPosY == int(0.95 * (r * perRow))) row = r - 2;
                cells += (day > 1 ? " " : "") + std::to_string(column) + "," + std::to_string(row);
            }
            ours.push_back(cells);
        }
    }
    const std::vector<std::string> answers = AskOracle(questions);
    ASSERT_EQ(answers.size(), questions.size());
    for (size_t i = 0; i < ours.size(); ++i) EXPECT_EQ(ours[i], answers[i]) << questions[i];
}

INSTANTIATE_TEST_SUITE_P(FirstDays, DayCells, ::testing::Values(0, 1));

TEST_F(Calendar, MarchTwentyEighteen) {
    // 1 March 2018 is a Thursday, four cells after Sunday. The 4 empty cells and 31 days fill
    // exactly 35 cells, or five weeks, and the header makes six rows.
    const CDateTimeDraw::MonthGrid march = CDateTimeDraw::GetMonthGrid(2018, 3, 0);
    EXPECT_EQ(march.offset, 4);
    EXPECT_EQ(march.weeks + 1, 6);
}

TEST_F(Calendar, WeekdayLabelsFollowTheFirstDayAndTheStyle) {
    CDateTimeDraw d;
    d.m_nYear = 2018, d.m_nMonth = 3;
    d.m_nFormat = CDateTimeDraw::CalGrid;
    d.m_nFirstDay = 1;
    CNxFontInfo f = font;
    d.CalendarPaint(canvas.get(), f, CRect(0, 0, 1000, 700), INxObj::Print, 0);
    // Weekday labels are narrower than day labels, 0.019 of the frame against 0.0285, which keeps
    // the two apart in the cache.
    const CSize gridLabel(int(0.019 * 1000), 700 / 6);
    EXPECT_EQ(LabelsLeftToRight(d, gridLabel),
              (std::vector<std::string>{"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"}));

    // A single line puts one label above each day, from the weekday of the
    // 1st (its label follows the month number, so it is cached apart); the
    // other labels were last drawn over 25 (a Sunday) to 31 March.
    d.CalCacheClear();
    d.m_nFormat = CDateTimeDraw::CalLineMB;
    d.m_nFirstDay = 0;
    f = font;
    d.CalendarPaint(canvas.get(), f, CRect(0, 0, 3000, 200), INxObj::Print, 0);
    // The integer division comes first: 3000 / 31 gives 96 for a day, and a fifth of that is a
    // width of 19.
    const CSize lineLabel(3000 / 31 / 5, int(0.4 * 200));
    EXPECT_EQ(LabelsLeftToRight(d, lineLabel), (std::vector<std::string>{"木", "日", "月", "火", "水", "木", "金", "土"}));
    ASSERT_NE(Label(d, lineLabel, "土"), nullptr);
    // The 31st lies 30 steps of 0.96 * 96 right of the margin of 150: 150 + 2764.8 is cut to 2914.
    EXPECT_EQ(Label(d, lineLabel, "土")->m_nPosX, int(0.05 * 3000 + 30 * 0.96 * (3000 / 31)));

    // The multi-byte styles keep one character of a longer name.
    std::istringstream table("{\"IDS_DT_WEEK5\": \"Thursday\", \"IDS_DT_WEEK6\": \"Fr\"}");
    ASSERT_TRUE(g_NgxLocalRes->initStringResource(table));
    // The next paint uses the same label size, so without this the labels made from the former
    // table would still be listed.
    d.CalCacheClear();
    f = font;
    d.CalendarPaint(canvas.get(), f, CRect(0, 0, 3000, 200), INxObj::Print, 0);
    const std::vector<std::string> shortened = LabelsLeftToRight(d, lineLabel);
    // The leftmost label is that of Thursday the 1st: "Thursday" is cut to its third letter, while
    // the two letters of "Fr" stay whole.
    EXPECT_EQ(shortened.front(), "u");
    EXPECT_NE(std::find(shortened.begin(), shortened.end(), "Fr"), shortened.end());
}

TEST_F(Calendar, HolidaysTakeTheirColoursAndCircles) {
    // Both indexes count from zero: [2] is March and [3] is the 4th.
    Ngx::m_bFestFlag[2][3] = true;  // 4 March 2018, a Sunday
    CDateTimeDraw d;
    d.m_nYear = 2018, d.m_nMonth = 3;
    d.m_nFormat = CDateTimeDraw::CalGrid;
    d.m_bWeeklyHolidays[0] = 1;
    d.m_colorPublicHolidays = CNxColor(0x00FF00, 2);
    d.m_colorWeeklyHolidays = CNxColor(0x0000FF, 3);
    d.m_bCirclePublicHolidays = 1;
    // Index 10 is the 11th, also a Sunday. Were the flag to survive the paint, the 11th would turn
    // green and get a second circle; instead it takes the weekly colour.
    d.m_bPublicHolidays[10] = 1;  // replaced by the document's table
    font.m_color = CNxColor(0x123456, 1);
    // The fixture's font itself is passed here, not a copy, so that its colour can be checked
    // after the paint.
    d.CalendarPaint(canvas.get(), font, CRect(0, 0, 1000, 700), INxObj::Print, 0);
    const CSize daySize(int(0.0285 * 1000), int(0.9 * (700 / 6)));
    const auto colour = [&](int n) {
        const CNxString* label = Label(d, daySize, std::to_string(n));
        // A missing label gives a value that equals none of the expected colours, so the
        // comparison fails as well.
        return label ? label->m_FontInfo.m_color.m_rgbColor : 0xFFFFFFFFu;
    };
    EXPECT_EQ(colour(4), 0x00FF00u) << "a public holiday on a weekly holiday";
    EXPECT_EQ(colour(11), 0x0000FFu);
    EXPECT_EQ(colour(5), 0x123456u);
    EXPECT_EQ(recorder->ellipses.size(), 1u);
    EXPECT_EQ(d.m_bPublicHolidays[10], 0);
    EXPECT_EQ(font.m_color.m_rgbColor, 0x123456u) << "the year goes out in the base colour";

    // Emptied first, so that the next count covers the Mono paint alone.
    recorder->ellipses.clear();
    d.CalendarPaint(canvas.get(), font, CRect(0, 0, 1000, 700), INxObj::Mono, 0);
    EXPECT_EQ(recorder->ellipses.size(), 1u) << "the circle stays under Mono";
}

TEST_F(Calendar, RepaintingLaysOutNothingNew) {
    CDateTimeDraw d;
    d.m_nYear = 2018, d.m_nMonth = 11;
    d.m_nFormat = CDateTimeDraw::CalGrid;
    CNxFontInfo f = font;
    // Three months on from November 2018 crosses the year end: 11 + 3 = 14 is February 2019.
    d.CalendarPaint(canvas.get(), f, CRect(0, 0, 1000, 700), INxObj::Print, 3);
    // Day 2 has the text "2" too; only the size tells the large month number from it.
    EXPECT_NE(Label(d, CSize(int(0.076 * 1000), int(0.65 * 700)), "2"), nullptr);
    EXPECT_NE(Label(d, CSize(int(0.043 * 1000), int(0.3 * 700)), "2019"), nullptr);
    const size_t cached = d.CalCacheSize();
    // Without this check two paints that cache nothing would pass the comparison below.
    EXPECT_GT(cached, 0u);
    f = font;
    d.CalendarPaint(canvas.get(), f, CRect(0, 0, 1000, 700), INxObj::Print, 3);
    EXPECT_EQ(d.CalCacheSize(), cached);
    CDateTimeDraw copy;
    copy = d;
    EXPECT_EQ(copy.CalCacheSize(), cached);
    d.CalCacheClear();
    EXPECT_EQ(d.CalCacheSize(), 0u);

    CCalendarObj c(CRect(0, 0, 800, 400));
    c.Draw(canvas.get(), INxObj::Print);
    EXPECT_GT(c.m_DateTimeDraw.CalCacheSize(), 0u);
    // A cached label carries its own font, colour included, so a change of colour has to empty the
    // cache or the next draw would show the old one.
    c.SetFontColor(0xFF);
    EXPECT_EQ(c.m_DateTimeDraw.CalCacheSize(), 0u);
}

TEST_F(Calendar, MonthsFillTheGridInTheirOrder) {
    CCalendarObj c(CRect(0, 0, 4000, 6000));
    c.m_DateTimeDraw.m_nFormat = CDateTimeDraw::CalGrid;
    c.m_DateTimeDraw.m_nTimePeriod = 5;
    c.m_DateTimeDraw.m_nArrangement = 2;
    int columns = 0, rows = 0;
    // Arrangement 2 gives two columns, and five months then need three rows, the last one half
    // empty.
    c.GetMonthGrid(columns, rows);
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(rows, 3);
    // Writes the grid as text, rows parted by "/" and a cell without a month as "-". It reads
    // columns and rows by reference, so it follows the latest GetMonthGrid.
    const auto order = [&]() {
        std::string s;
        for (int r = 0; r < rows; ++r) {
            for (int col = 0; col < columns; ++col) {
                int month = -1;
                c.GetMonthCell(CRect(0, 0, 4000, 6000), columns, rows, r, col, month);
                s += month < 0 ? "-" : std::to_string(month);
            }
            s += r + 1 < rows ? "/" : "";
        }
        return s;
    };
    // Order 1 fills row by row. Order 0 fills column by column: months 0, 1 and 2 go down the
    // first column, 3 and 4 down the second, which reads "03/14/2-" across.
    c.m_DateTimeDraw.m_nOrder = 1;
    EXPECT_EQ(order(), "01/23/4-");
    c.m_DateTimeDraw.m_nOrder = 0;
    EXPECT_EQ(order(), "03/14/2-");
    c.m_DateTimeDraw.m_nArrangement = 5;
    c.GetMonthGrid(columns, rows);
    EXPECT_EQ(columns, 3);
    EXPECT_EQ(rows, 2);
    // A long period takes as many rows as its months need, its last month in
    // the last cell; only a period no drawing could finish is cut short.
    c.m_DateTimeDraw.m_nArrangement = 2;
    c.m_DateTimeDraw.m_nOrder = 1;
    c.m_DateTimeDraw.m_nTimePeriod = 1000;
    c.GetMonthGrid(columns, rows);
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(rows, 500);
    int last = -1;
    // Row by row, the cell at row 499 and column 1 holds month 499 * 2 + 1 = 999.
    c.GetMonthCell(CRect(0, 0, 4000, 6000), columns, rows, 499, 1, last);
    EXPECT_EQ(last, 999);
    // Two columns would need 500000000 rows here; the count stops at 32768.
    c.m_DateTimeDraw.m_nTimePeriod = 1000000000;
    c.GetMonthGrid(columns, rows);
    EXPECT_EQ(rows, 32768);
    c.m_DateTimeDraw.m_nTimePeriod = 5;
    c.m_DateTimeDraw.m_nOrder = 0;

    // The first month's cell follows the turn of the object.
    c.m_DateTimeDraw.m_nArrangement = 2;
    c.m_DateTimeDraw.m_nTimePeriod = 2;
    // Two months in two columns make a single row. At 90 degrees it starts in the top right corner
    // and runs down; at 180 it starts at the bottom right and runs left. The rectangle passed in
    // stays the same.
    c.GetMonthGrid(columns, rows);
    int month = -1;
    c.m_nAngle = 90;
    CRect first = c.GetMonthCell(CRect(0, 0, 4000, 6000), columns, rows, 0, 0, month);
    EXPECT_EQ(first.right, 4000);
    EXPECT_EQ(first.top, 0);
    CRect second = c.GetMonthCell(CRect(0, 0, 4000, 6000), columns, rows, 0, 1, month);
    EXPECT_EQ(second.top, first.bottom);
    c.m_nAngle = 180;
    first = c.GetMonthCell(CRect(0, 0, 4000, 6000), columns, rows, 0, 0, month);
    EXPECT_EQ(first.right, 4000);
    EXPECT_EQ(first.bottom, 6000);
    second = c.GetMonthCell(CRect(0, 0, 4000, 6000), columns, rows, 0, 1, month);
    EXPECT_EQ(second.right, first.left);
}

TEST_F(Calendar, PropertiesAndFrameProportions) {
    CCalendarObj c(CRect(0, 0, 500, 100));
    _CalendarProperty p;
    c.GetProperties(p);
    // Each of these values is out of range. The format falls back to the plain line; year 2040
    // becomes 2036, month 13 becomes 12, and a period of 0 and an arrangement of -3 both become 1.
    p.nFormat = 7, p.nStartingYear = 2040, p.nTimePeriod = 0, p.nArrangement = -3, p.nStartingMonth = 13;
    c.SetProperties(p);
    EXPECT_EQ(c.m_DateTimeDraw.m_nFormat, CDateTimeDraw::CalLine);
    EXPECT_EQ(c.m_DateTimeDraw.m_nYear, 2036);
    EXPECT_EQ(c.m_DateTimeDraw.m_nMonth, 12);
    EXPECT_EQ(c.m_DateTimeDraw.m_nTimePeriod, 1);
    EXPECT_EQ(c.m_DateTimeDraw.m_nArrangement, 1);
    c.GetProperties(p);
    // The property record numbers the formats in its own way: the plain line is 2 there.
    EXPECT_EQ(p.nFormat, 2);

    p.nFormat = 0;
    c.m_rect = CRect(0, 0, 300, 100);
    c.SetProperties(p);
    // A line calendar is ten times as long as it is high: the height of 100 stays and the width
    // grows from 300 to 1000. Turned by 90 degrees, the long side is the height.
    EXPECT_EQ(c.m_rect, CRect(0, 0, 1000, 100));
    c.m_nAngle = 90;
    c.m_rect = CRect(0, 0, 100, 300);
    c.SetInitSize();
    EXPECT_EQ(c.m_rect, CRect(0, 0, 100, 1000));
    c.m_nAngle = 0;
    p.nFormat = 1;
    c.SetProperties(p);
    EXPECT_EQ(c.m_rect.Width(), 2 * c.m_rect.Height());
    // A font size alone keeps the frame.
    const CRect frame = c.m_rect;
    CFontStatus status;
    status.m_nPoint = 400;
    c.UpdateAttributes(0x108, 2, &status);
    EXPECT_EQ(c.m_rect, frame);

    // 1 is Monday, for German; 0 is Sunday, for US English.
    EXPECT_EQ(CCalendarPanel::FirstDayOfWeek(1031), 1);
    EXPECT_EQ(CCalendarPanel::FirstDayOfWeek(1033), 0);
    CCalendarObj fresh;
    EXPECT_EQ(fresh.m_DateTimeDraw.m_nMode, 2);
    EXPECT_EQ(fresh.m_DateTimeDraw.m_bWeeklyHolidays[0], 1);
    EXPECT_EQ(fresh.QueryObject(30, 0, 0), 0);
}

TEST_F(Calendar, ElementsFromFilesLoadAndDraw) {
    const struct {
        const char* style;
        int format;
        int firstDay = -1;  // -1: the first day a new calendar takes
    } cases[] = {
        {"<text:calendarStyle/>", CDateTimeDraw::CalLine},
        {"<text:calendarStyle format=\"2\"/>", CDateTimeDraw::CalLineMB2},
        {"<text:calendarStyle format=\"4\" calendarRow=\"0\" calendarPeriod=\"7\"/>", CDateTimeDraw::CalGrid},
        {"<text:calendarStyle format=\"1\" calendarRow=\"-3\" calendarPeriod=\"3\"/>",
         CDateTimeDraw::CalGridMB},
        {"<text:calendarStyle format=\"4\" calendarRow=\"2\" calendarPeriod=\"1000000000\" year=\"99999\" "
         "month=\"-7\"/>",
         CDateTimeDraw::CalGrid},
        {"<text:calendarStyle format=\"4\" calendarPeriod=\"0\"/>", CDateTimeDraw::CalGrid},
        {"<text:calendarStyle format=\"4\" firstDay=\"1\"/>", CDateTimeDraw::CalGrid, 1},
        {"<text:calendarStyle format=\"1\" firstDay=\"6\"/>", CDateTimeDraw::CalGridMB, 6},
        {"<text:calendarStyle format=\"4\" firstDay=\"7\"/>", CDateTimeDraw::CalGrid},
        {"<text:calendarStyle format=\"4\" firstDay=\"-1\"/>", CDateTimeDraw::CalGrid},
    };
    // Each case saves an ordinary calendar, swaps only its style element for the text of the case
    // and loads the result, so the rest of the document is what the writer itself produces.
    for (const auto& c : cases) {
        CCalendarObj prototype(CRect(0, 0, 800, 400));
        CNxObjList list;
        list.push_back(&prototype);
        CNgxCtrl writer(nullptr, 0);
        ASSERT_TRUE(writer.InitXMLPaser(0));
        writer.CreateXML("document");
        list.SerializeXML(writer, writer.CreateBodyNode(), true);
        // The prototype lives on the stack, so the list gives up its address before both go out of
        // scope.
        list.clear();
        uint32_t length = 0;
        // The buffer comes with its length and belongs to the caller, who releases it with free
        // once text holds a copy.
        char* raw = writer.SaveBuffer(&length);
        std::string text(raw, length);
        std::free(raw);
        const size_t own = text.find("<text:calendarStyle"), end = text.find("<text:holyday");
        ASSERT_NE(own, std::string::npos);
        // The cut runs from the style element up to the holiday element, so it relies on the
        // writer putting the two in that order.
        text = text.substr(0, own) + c.style + text.substr(end);

        CNgxCtrl reader(nullptr, 0);
        ASSERT_TRUE(reader.LoadBuffer(text.c_str(), uint32_t(text.size())));
        CNxObjList back;
        for (xmlNodePtr n = reader.GetDocNode()->children; n; n = n->next)
            if (n->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(n->name)) == "body")
                back.SerializeXML(reader, n, false);
        ASSERT_EQ(back.size(), 1u) << c.style;
        // This owner deletes the loaded object at the end of the pass, while back still holds its
        // bare address.
        std::unique_ptr<CNxObj> obj(back.front());
        auto* cal = dynamic_cast<CCalendarObj*>(obj.get());
        ASSERT_NE(cal, nullptr);
        EXPECT_EQ(cal->m_DateTimeDraw.m_nFormat, c.format) << c.style;
        EXPECT_EQ(cal->m_DateTimeDraw.m_nFirstDay,
                  c.firstDay >= 0 ? c.firstDay : CCalendarObj().m_DateTimeDraw.m_nFirstDay)
            << c.style;
        _CalendarProperty p;
        cal->GetProperties(p);
        if (c.format == CDateTimeDraw::CalLineMB2) {
            EXPECT_EQ(p.nFormat, 0);
        }
        // For the zero and negative rows and the period of 1000000000, getting through this call
        // is a check in itself.
        cal->Draw(canvas.get(), INxObj::Print);
        // Thousands of months leave cells too small for any label; a few months
        // are drawn.
        const int period = cal->m_DateTimeDraw.m_nTimePeriod;
        if (period <= 0) {
            EXPECT_EQ(cal->m_DateTimeDraw.CalCacheSize(), 0u);
        } else if (period <= 12) {
            EXPECT_GT(cal->m_DateTimeDraw.CalCacheSize(), 0u) << c.style;
        }
    }
}

TEST_F(Calendar, ExchangesSettingsWithTheOlderDateTimeForm) {
    CDateTimeObj older(CRect(10, 20, 3010, 1520), 0);
    older.m_nAngle = 90;
    older.m_fontCur.SetFaceName(u"Noto Sans CJK JP");
    CDateTimeDraw& o = older.m_DateTimeDraw;
    o.m_nYear = 2020, o.m_nMonth = 7, o.m_nTimePeriod = 6, o.m_nArrangement = 3, o.m_nOrder = 1;
    o.m_colorPublicHolidays = CNxColor(0x030201, 2);
    o.m_colorWeeklyHolidays = CNxColor(0x060504, 3);
    o.m_bCirclePublicHolidays = true;
    o.m_bWeeklyHolidays[0] = 0, o.m_bWeeklyHolidays[3] = 1;
    o.m_bPublicHolidays[0] = 1;
    o.m_nFirstDay = 1;

    // Several older identifiers lead to one format: 13142 and 13150 both become the plain line.
    // The way back gives only 13150 and 13151, so 13142 does not survive a round trip.
    const std::vector<std::pair<int, int>> ids = {
        {13140, CDateTimeDraw::CalLineMB}, {13141, CDateTimeDraw::CalGridMB}, {13142, CDateTimeDraw::CalLine},
        {13150, CDateTimeDraw::CalLine},   {13143, CDateTimeDraw::CalGrid},   {13151, CDateTimeDraw::CalGrid}};
    for (const auto& [from, to] : ids) {
        CCalendarObj c(CRect(0, 0, 500, 100));
        o.m_nFormat = from;
        c.DateTimeToCalendar(&older);
        EXPECT_EQ(c.m_DateTimeDraw.m_nFormat, to) << from;
        // The older frame of 3000 by 1500 is taken as it is, even for line formats, whose own
        // proportions would be ten to one.
        EXPECT_EQ(c.m_rect, older.m_rect);
        EXPECT_EQ(c.m_nAngle, 90);
        EXPECT_EQ(Utf8(c.m_fontCur.FaceName()), "Noto Sans CJK JP");
        const CDateTimeDraw& d = c.m_DateTimeDraw;
        EXPECT_EQ(d.m_nYear, 2020);
        EXPECT_EQ(d.m_nMonth, 7);
        EXPECT_EQ(d.m_nTimePeriod, 6);
        EXPECT_EQ(d.m_nArrangement, 3);
        EXPECT_EQ(d.m_nOrder, 1);
        EXPECT_EQ(d.m_colorPublicHolidays, CNxColor(0x030201, 2));
        EXPECT_EQ(d.m_colorWeeklyHolidays, CNxColor(0x060504, 3));
        EXPECT_TRUE(d.m_bCirclePublicHolidays);
        EXPECT_EQ(d.m_bWeeklyHolidays[0], 0);
        EXPECT_EQ(d.m_bWeeklyHolidays[3], 1);
        EXPECT_EQ(d.m_bPublicHolidays[0], 1);
        // The first day is not among what passes.
        EXPECT_EQ(d.m_nFirstDay, CCalendarObj(CRect(0, 0, 500, 100)).m_DateTimeDraw.m_nFirstDay);
    }
    // Another identifier leaves the calendar's own format.
    CCalendarObj c(CRect(0, 0, 500, 100));
    c.m_DateTimeDraw.m_nFormat = CDateTimeDraw::CalGridMB;
    // This number lies among the date formats, so it matches no calendar style.
    o.m_nFormat = 18722;
    c.DateTimeToCalendar(&older);
    EXPECT_EQ(c.m_DateTimeDraw.m_nFormat, CDateTimeDraw::CalGridMB);
    // Null is allowed in both directions; the calls only have to return.
    c.DateTimeToCalendar(nullptr);
    c.CalendarToDateTime(nullptr);

    // Back to the older form: the whole record passes, with the older identifier.
    const std::vector<std::pair<int, int>> back = {{CDateTimeDraw::CalLineMB, 13140},
                                                   {CDateTimeDraw::CalGridMB, 13141},
                                                   {CDateTimeDraw::CalLine, 13150},
                                                   {CDateTimeDraw::CalGrid, 13151},
                                                   {18303, 18303}};
    // The last pair shows that a format without an older identifier passes through unchanged.
    for (const auto& [from, to] : back) {
        CCalendarObj source(CRect(5, 6, 705, 306));
        source.m_DateTimeDraw.m_nYear = 2030;
        source.m_DateTimeDraw.m_nFirstDay = 1;
        source.m_DateTimeDraw.m_nFormat = from;
        CDateTimeObj target(CRect(0, 0, 100, 100), 0);
        source.CalendarToDateTime(&target);
        EXPECT_EQ(target.m_DateTimeDraw.m_nFormat, to) << from;
        EXPECT_EQ(target.m_rect, source.m_rect);
        EXPECT_EQ(target.m_DateTimeDraw.m_nYear, 2030);
        EXPECT_EQ(target.m_DateTimeDraw.m_nFirstDay, 1);
    }
}

TEST_F(Calendar, TurnsPointsAboutItsCentre) {
    CCalendarObj c(CRect(0, 0, 100, 100));
    EXPECT_EQ(c.RotatePoint(CPoint(100, 50), true), CPoint(100, 50));
    c.m_nAngle = 180;
    const CPoint half = c.RotatePoint(CPoint(100, 50), false);
    EXPECT_NEAR(half.x, 0, 1);
    EXPECT_NEAR(half.y, 50, 1);
    c.m_nAngle = 90;
    // The point right of the centre moves to below it, which is clockwise on a canvas whose y
    // grows downwards. Passing true turns the other way, to above the centre. The tolerance of 1
    // allows for rounding to whole coordinates.
    const CPoint turned = c.RotatePoint(CPoint(100, 50), false);
    EXPECT_NEAR(turned.x, 50, 1);
    EXPECT_NEAR(turned.y, 100, 1);
    const CPoint back = c.RotatePoint(CPoint(100, 50), true);
    EXPECT_NEAR(back.x, 50, 1);
    EXPECT_NEAR(back.y, 0, 1);
}

}  // namespace
}  // namespace ngxcore
