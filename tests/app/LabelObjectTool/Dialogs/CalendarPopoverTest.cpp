// The calendar popover: each button previews this month in its own layout
// at twice its size, reports that layout's format for an engine started
// outside Japan, and closes; without a document it still reports.
#include "DialogsTestSupport.h"
#include "LabelObjectTool/InsertCalendarObjectViewController.h"

#include <QLabel>
#include <QLocale>

namespace {

// Keeps the reported formats in order of arrival, so a test can check their number and sequence as
// well as their values.
struct Recorder : QObject, InsertCalendarObjectViewControllerDelegate {
    std::vector<NCWCalendarFormat> formats;
    void insertCalendarObjectViewController(InsertCalendarObjectViewController&,
                                            NCWCalendarFormat format) override {
        formats.push_back(format);
    }
};

using CalendarPopover = DialogsTest;

TEST_F(CalendarPopover, PreviewsAreThisGregorianMonthInEachLayoutAtTwiceTheButtonSize) {
    // A Thai user's calendar counts other years; the engine reads Gregorian ones.
    for (const char* locale : {"en_US", "th_TH"}) {
        // The default locale is set before the popover is built, because the previews can already
        // be read right after construction.
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        InsertCalendarObjectViewController popover(document);
        const QSize normal = popover.normalCalendarButton->size() * 2,
                    line = popover.lineCalendarButton->size() * 2;
        const QImage normalImage = popover.normalCalendarButton->image();
        const QImage lineImage = popover.lineCalendarButton->image();
        ASSERT_FALSE(normalImage.isNull());
        ASSERT_FALSE(lineImage.isNull());
        EXPECT_EQ(normalImage.size(), normal);
        EXPECT_EQ(lineImage.size(), line);
        EXPECT_EQ(normalImage, engineCalendar(*document, NCWCalendarFormat::Other2, normal)) << locale;
        EXPECT_EQ(lineImage, engineCalendar(*document, NCWCalendarFormat::Other1, line)) << locale;
        // The two layouts must differ at the same size. Otherwise the equalities above would also
        // hold for a button that drew the wrong one.
        EXPECT_NE(normalImage, engineCalendar(*document, NCWCalendarFormat::Other1, normal));
        EXPECT_EQ(popover.normalCalendarText->text(), QStringLiteral("Normal"));
        EXPECT_EQ(popover.lineCalendarText->text(), QStringLiteral("Single Line"));
    }
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow.
    QLocale::setDefault(QLocale::c());
    // The previews come from engine calendars, and none of them may end up on the label or on the
    // undo stack.
    EXPECT_TRUE(labelUntouched());
}

TEST_F(CalendarPopover, TheButtonsReportTheirFormatsAndCloseTheirPopover) {
    Recorder recorder;
    for (bool normal : {true, false}) {
        auto* popover = new InsertCalendarObjectViewController(document);
        popover->setDelegate(&recorder);
        // The QPointer turns null when the popover is destroyed, so the check after the click
        // shows that it is gone and not merely hidden.
        QPointer<Popover> host = present(popover);
        (normal ? popover->normalCalendarButton : popover->lineCalendarButton)->click();
        drainEvents();
        EXPECT_FALSE(host);
    }
    // The loop clicks the normal button first, hence Other2 before Other1. Exactly two entries
    // also means that no click reported twice.
    EXPECT_EQ(recorder.formats,
              (std::vector<NCWCalendarFormat>{NCWCalendarFormat::Other2, NCWCalendarFormat::Other1}));
    EXPECT_TRUE(labelUntouched());
}

TEST_F(CalendarPopover, WithoutADocumentThereAreNoPicturesButTheButtonsStillWork) {
    Recorder recorder;
    auto* popover = new InsertCalendarObjectViewController(nullptr);
    popover->setDelegate(&recorder);
    EXPECT_TRUE(popover->normalCalendarButton->image().isNull());
    EXPECT_TRUE(popover->normalCalendarButton->icon().isNull());
    EXPECT_EQ(popover->lineCalendarText->text(), QStringLiteral("Single Line"));
    QPointer<Popover> host = present(popover);
    popover->normalCalendarButton->click();
    drainEvents();
    // The format depends on the button alone, so it is the same as with a document.
    EXPECT_EQ(recorder.formats, std::vector<NCWCalendarFormat>{NCWCalendarFormat::Other2});
    EXPECT_FALSE(host);

    // With a document but no delegate, the click has nobody to report to and still has to close
    // the popover.
    auto* alone = new InsertCalendarObjectViewController(document);
    host = present(alone);
    alone->lineCalendarButton->click();
    drainEvents();
    EXPECT_FALSE(host);
}

}  // namespace
