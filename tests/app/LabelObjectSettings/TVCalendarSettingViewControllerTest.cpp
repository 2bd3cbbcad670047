// The Calendar tab over a real document: the picked start and the layout
// menu, each change also seen in label.xml, the print image and Undo.
#include "PanelChangeChecks.h"
#include "SidebarTestSupport.h"
#include "LabelObjectSettings/TVCalendarSettingViewController.h"

#include "Object/NCWCalendar.h"

#include <QCalendarWidget>
#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

namespace {

using panel_checks::settle;

// A free function that takes the document, so that the same calendar can be made in the fixture's
// document and in the one used for comparison.
std::shared_ptr<NCWCalendar> march2019(NGXDocument& document, NCWCalendarFormat format) {
    auto c = document.createCalendarObject(format);
    c->setStartingYear(2019);
    c->setStartingMonth(NCWCalendarMonth::March);
    return c;
}

class CalendarPanelTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        panel.loadViewIfNeeded();
        panel.setRepresentedObject(QVariant::fromValue(document));
        panel.show();
    }
    // Called once the objects are made. The undo point closes off their creation, so steps read
    // after this call count only what the panel does.
    void start(const NGXDocument::ObjectList& objects) {
        document->registerUndoPoint();
        document->setSelectedObjects(objects);
        settle();
    }
    QString saved(const char* name) { return panel_checks::labelXml(*document, dir, QLatin1String(name)); }
    // Setting the index from code does not emit activated, which Qt reserves for a choice by the
    // user, so the signal is emitted by hand.
    void choose(int index) {
        panel.calendarFormatMenu->setCurrentIndex(index);
        emit panel.calendarFormatMenu->activated(index);
        settle();
    }
    // Builds the XPath that reads one attribute of the calendar's style from the saved label.
    static QString style(const char* attribute) {
        return QStringLiteral("string(//*[local-name()='calendarStyle']/@%1)").arg(QLatin1String(attribute));
    }

    TVCalendarSettingViewController panel;
};

}  // namespace

TEST_F(CalendarPanelTest, ShowsTheStartAndWritesTheLocalNormalLayout) {
    // A file made for the other region: its single-line layout reads as such.
    auto c = march2019(*document, NCWCalendarFormat::Japan1);
    start({c});
    const QString before = saved("before");
    // A calendar stores a year and a month but no day, so the picker shows the first of the month.
    EXPECT_EQ(panel.calendarPicker->selectedDate(), QDate(2019, 3, 1));
    EXPECT_EQ(panel.calendarPicker->monthShown(), 3);
    EXPECT_EQ(panel.calendarPicker->yearShown(), 2019);
    ASSERT_EQ(panel.calendarFormatMenu->count(), 2);
    EXPECT_EQ(panel.calendarFormatMenu->itemText(0), "Single Line");
    EXPECT_EQ(panel.calendarFormatMenu->itemText(1), "Normal");
    EXPECT_EQ(panel.calendarFormatMenu->currentIndex(), 0);
    keepScreenshot(panel.grab().toImage(), QStringLiteral("calendar-panel"));

    const int steps0 = steps();
    choose(1);
    // The menu writes Other2 for Normal, although the calendar began with a Japan format.
    EXPECT_EQ(c->format(), NCWCalendarFormat(NCWCalendarFormat::Other2));
    EXPECT_EQ(steps(), steps0 + 1);
    choose(1);
    EXPECT_EQ(steps(), steps0 + 1) << "the layout they already have";
    // The callback makes the same change through the engine alone, in another document, as the
    // reference for what the panel did.
    panel_checks::expectChangeShows(
        *document, dir, before, style("format"), QStringLiteral("4"), [](NGXDocument& other) {
            march2019(other, NCWCalendarFormat::Japan1)->setFormat(NCWCalendarFormat::Other2);
        });
}

TEST_F(CalendarPanelTest, AClickedDaySetsTheStartOfEveryCalendar) {
    auto a = march2019(*document, NCWCalendarFormat::Other2);
    auto b = march2019(*document, NCWCalendarFormat::Other1);
    // The two calendars start in different years, so the check below shows that both were written.
    b->setStartingYear(2020);
    start({a, b});
    const QString before = saved("before");
    const int steps0 = steps();
    QDate picked(2024, 7, 19);
    // Selecting a date from code does not emit clicked, so the signal follows by hand.
    panel.calendarPicker->setSelectedDate(picked);
    emit panel.calendarPicker->clicked(picked);
    settle();
    for (const auto& c : {a, b}) {
        EXPECT_EQ(c->startingYear(), 2024);
        EXPECT_EQ(c->startingMonth(), NCWCalendarMonth(NCWCalendarMonth::July));
    }
    EXPECT_EQ(steps(), steps0 + 1);
    // Only the day differs from 19 July, and the day is not stored, so there is nothing to write
    // and no step.
    emit panel.calendarPicker->clicked(QDate(2024, 7, 3));
    settle();
    EXPECT_EQ(steps(), steps0 + 1) << "another day of the same month";
    panel_checks::expectChangeShows(
        *document, dir, before, style("month"), QStringLiteral("7"), [](NGXDocument& other) {
            // Builds both calendars again with the picked start, in the order the test made them.
            for (NCWCalendarFormat f : {NCWCalendarFormat::Other2, NCWCalendarFormat::Other1}) {
                auto c = march2019(other, f);
                c->setStartingYear(2024);
                c->setStartingMonth(NCWCalendarMonth::July);
            }
        });
}

TEST_F(CalendarPanelTest, AYearTheEngineRefusesMovesOnlyTheMonth) {
    auto c = march2019(*document, NCWCalendarFormat::Other2);
    start({c});
    const int steps0 = steps();
    // The slot is called directly, because the picker's own range begins in 1972 and would not
    // offer this date. The year is refused and March is already set, so nothing changes.
    panel.didSelectCalendarPicker(QDate(1971, 3, 10));
    settle();
    EXPECT_EQ(c->startingYear(), 2019);
    EXPECT_EQ(steps(), steps0) << "neither year nor month moved";
    // The year is refused again, but August differs from March, so the month is written alone and
    // makes one step.
    panel.didSelectCalendarPicker(QDate(1971, 8, 10));
    settle();
    EXPECT_EQ(c->startingYear(), 2019);
    EXPECT_EQ(c->startingMonth(), NCWCalendarMonth(NCWCalendarMonth::August));
    EXPECT_EQ(steps(), steps0 + 1);
    EXPECT_EQ(panel.calendarPicker->minimumDate(), QDate(1972, 1, 1));
    EXPECT_EQ(panel.calendarPicker->maximumDate(), QDate(2036, 12, 31));
}

TEST_F(CalendarPanelTest, CalendarsWithATextChangeNothing) {
    auto a = march2019(*document, NCWCalendarFormat::Other1);
    auto b = march2019(*document, NCWCalendarFormat::Other1);
    start({a, b, text()});
    const int steps0 = steps();
    // Both actions would change these calendars if they were selected alone: index 1 is the Normal
    // layout, and 2025 is another year. The text in the selection must block both.
    choose(1);
    emit panel.calendarPicker->clicked(QDate(2025, 1, 1));
    settle();
    for (const auto& c : {a, b}) {
        EXPECT_EQ(c->format(), NCWCalendarFormat(NCWCalendarFormat::Other1));
        EXPECT_EQ(c->startingYear(), 2019);
    }
    EXPECT_EQ(steps(), steps0);
}

TEST_F(CalendarPanelTest, ADayChosenWithTheKeysAndReturnSetsTheStart) {
    auto c = march2019(*document, NCWCalendarFormat::Other2);
    start({c});
    const int steps0 = steps();
    // The calendar widget offers no accessor for its day grid, so the view is found among its
    // children; the keys have to go to that view.
    auto* days = panel.calendarPicker->findChild<QAbstractItemView*>();
    ASSERT_TRUE(days);
    panel.calendarPicker->activateWindow();
    days->setFocus();
    // Five weeks on from 1 March is 5 April.
    for (int i = 0; i < 5; ++i) QTest::keyClick(days, Qt::Key_Down);
    QTest::keyClick(days, Qt::Key_Return);
    settle();
    // The keys reached 5 April, but only the year and month are kept, so the refreshed picker
    // stands on the first.
    EXPECT_EQ(panel.calendarPicker->selectedDate(), QDate(2019, 4, 1)) << "refreshed from the new start";
    EXPECT_EQ(c->startingMonth(), NCWCalendarMonth(NCWCalendarMonth::April));
    EXPECT_EQ(c->startingYear(), 2019);
    EXPECT_EQ(steps(), steps0 + 1);
}
