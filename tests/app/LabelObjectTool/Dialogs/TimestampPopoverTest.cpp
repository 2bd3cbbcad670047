// The timestamp popover: its titles are today's date and the time in the
// layouts new stamps take, in the user's locale; each button reports its own
// kind once and closes the popover, also with no one to report to.
#include "DialogsTestSupport.h"
#include "LabelObjectTool/InsertTimestampObjectViewController.h"

#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>

#include <unicode/calendar.h>
#include <unicode/smpdtfmt.h>

namespace {

// Opens the timestamp popover under several default locales and compares its button titles with
// text ICU formats for the same moment. Presses then go through a recorder, whose list keeps every
// report in order, so one comparison shows both the kind and the number of calls. The popovers
// read the process-wide default locale while they are constructed, so a test sets it first and the
// fixture puts it back afterwards. Queued events must be drained before a closed popover can be
// expected to be gone.
struct TimestampPopoverRecorder : QObject, InsertTimestampObjectViewControllerDelegate {
    QStringList calls;
    void insertTimestampObjectViewControllerDidSelectDate(InsertTimestampObjectViewController&) override {
        calls << QStringLiteral("date");
    }
    void insertTimestampObjectViewControllerDidSelectTime(InsertTimestampObjectViewController&) override {
        calls << QStringLiteral("time");
    }
};

// ICU's own text of the present moment in `locale`.
QString icuNow(const char* pattern, const char* locale) {
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat f(icu::UnicodeString(pattern, -1, US_INV), icu::Locale(locale), status);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
    // function that returns a QString.
    EXPECT_TRUE(U_SUCCESS(status));
    icu::UnicodeString out;
    f.format(icu::Calendar::getNow(), out);
    // ICU does not promise a terminating NUL, so the length is passed along. Both sides hold
    // UTF-16, which is why the cast needs no conversion.
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

class TimestampPopover : public DialogsTest {
protected:
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        DialogsTest::TearDown();
    }
};

TEST_F(TimestampPopover, TitlesAreTodayAndNowInTheUsersLocaleAndCalendar) {
    // Thai counts Buddhist years; Egyptian Arabic writes its own digits.
    for (const char* locale : {"en_US", "th_TH", "ar_EG", "ja_JP"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        const QString dateBefore = icuNow("yyyy/MM/dd", locale), timeBefore = icuNow("HH:mm", locale);
        InsertTimestampObjectViewController popover;
        const QString dateAfter = icuNow("yyyy/MM/dd", locale), timeAfter = icuNow("HH:mm", locale);
        // A minute (or midnight) may turn while the popover loads.
        EXPECT_TRUE(popover.dateButton->text() == dateBefore || popover.dateButton->text() == dateAfter)
            << locale;
        EXPECT_TRUE(popover.timeButton->text() == timeBefore || popover.timeButton->text() == timeAfter)
            << locale;
    }
    QLocale::setDefault(QLocale(QStringLiteral("th_TH")));
    InsertTimestampObjectViewController thai;
    // The Buddhist year runs 543 ahead: in Gregorian 2024 the title starts with 2567. The first
    // four characters are the year, since the layout is yyyy/MM/dd.
    const int gregorian = QDate::currentDate().year();
    const int shown = thai.dateButton->text().left(4).toInt();
    EXPECT_EQ(shown, gregorian + 543) << thai.dateButton->text().toStdString();
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    InsertTimestampObjectViewController us;
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}$")).match(us.dateButton->text()).hasMatch());
    // Hours run from 00 to 23 with two digits: 09:05 and 23:59 match, 9:05 and 24:00 do not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d$"))
                    .match(us.timeButton->text())
                    .hasMatch());
}

TEST_F(TimestampPopover, EachButtonReportsOnlyItsKindOnceAndCloses) {
    for (const char* which : {"date", "time"}) {
        TimestampPopoverRecorder recorder;
        auto* popover = new InsertTimestampObjectViewController;
        popover->setDelegate(&recorder);
        // The QPointer turns null once the popover is destroyed, which the checks below rely on.
        QPointer<Popover> host = present(popover);
        ASSERT_EQ(Popover::current(), host.data());
        (QString::fromLatin1(which) == u"date" ? popover->dateButton : popover->timeButton)->click();
        drainEvents();
        EXPECT_EQ(recorder.calls, QStringList{QString::fromLatin1(which)});
        EXPECT_FALSE(host);
        EXPECT_FALSE(Popover::current());
    }
    EXPECT_TRUE(labelUntouched());
}

TEST_F(TimestampPopover, WithoutADelegateOrOnceItIsGoneAPressOnlyCloses) {
    auto* popover = new InsertTimestampObjectViewController;
    QPointer<Popover> host = present(popover);
    popover->dateButton->click();
    drainEvents();
    EXPECT_FALSE(host);

    auto* gone = new InsertTimestampObjectViewController;
    {
        TimestampPopoverRecorder recorder;
        // The recorder dies at the end of this block while the popover lives on, so the later
        // press must not reach it.
        gone->setDelegate(&recorder);
    }
    host = present(gone);
    gone->timeButton->click();
    drainEvents();
    EXPECT_FALSE(host);
}

}  // namespace
