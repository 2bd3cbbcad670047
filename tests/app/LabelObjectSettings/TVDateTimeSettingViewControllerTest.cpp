// The Timestamp tab over a real document, on stamps fixed on 2019-03-07
// 14:05: format titles against ICU, the offset row, the check box and the
// picker, each change also seen in label.xml, the print image and Undo.
#include "PanelChangeChecks.h"
#include "SidebarTestSupport.h"
#include "LabelObjectSettings/TVDateTimeSettingViewController.h"
#include "Print/Stepper/TVStepper.h"

#include "NCWDateFormat.h"
#include "NCWTimeFormat.h"
#include "Object/NCWDatetime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>

namespace {

using panel_checks::settle;

// The defaults let a case change just the date: Fixed{2019, 12, 25} still means 14:05.
struct Fixed {
    int64_t year = 2019, month = 3, day = 7, hour = 14, minute = 5;
};

// A stamp with a fixed value in `document`, as every case starts from.
std::shared_ptr<NCWDatetime> fixedStamp(NGXDocument& document, bool date, int64_t formatId, Fixed at = {}) {
    auto d = document.createDateTimeObject(formatId, date);
    // Auto, the offset and every date part are written, so the stamp does not depend on what a new
    // object starts with or on the clock.
    d->setIsAuto(false);
    d->setIsForward(false);
    d->setForwardPeriod(0);
    d->setYear(at.year);
    d->setMonth(at.month);
    d->setDay(at.day);
    d->setHour(at.hour);
    d->setMinute(at.minute);
    return d;
}

// The ids are asked of the format types instead of being written as numbers, so the cases keep
// working if the ids change.
const int64_t kSlashDate = NCWDateFormat(NCWDateFormat::Y4M2D2_Slash).formatId();
const int64_t k24Time = NCWTimeFormat(NCWTimeFormat::HH_mm).formatId();

// The panel is a plain member: it is constructed before SetUp runs and destroyed after TearDown.
// Its view is loaded only after the base SetUp, and it is given the document before it is shown.
class DateTimePanelTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        panel.loadViewIfNeeded();
        panel.setRepresentedObject(QVariant::fromValue(document));
        panel.show();
    }
    std::shared_ptr<NCWDatetime> stamp(bool date, int64_t formatId = 0, Fixed at = {}) {
        // A formatId of 0 stands for the usual format of the kind, slashes for a date and 24 hours
        // for a time. An id of 0 can therefore not be asked for through this helper.
        return fixedStamp(*document, date, formatId ? formatId : (date ? kSlashDate : k24Time), at);
    }
    // Selects with an undo point to go back to.
    void start(const NGXDocument::ObjectList& objects) {
        // Registered before the panel can write anything, so the changes a case makes directly to
        // its stamps are not mixed with the edit it counts.
        document->registerUndoPoint();
        document->setSelectedObjects(objects);
        settle();
    }
    QString saved(const char* name) { return panel_checks::labelXml(*document, dir, QLatin1String(name)); }
    QStringList titles() const {
        QStringList out;
        for (int i = 0; i < panel.formatPopUp->count(); ++i) out << panel.formatPopUp->itemText(i);
        return out;
    }
    void typeAmount(const QString& text) {
        // setText does not send editingFinished, so the signal is sent by hand, as leaving the
        // field or pressing Return would do.
        panel.additionDateTimeTextField->setText(text);
        emit panel.additionDateTimeTextField->editingFinished();
        settle();
    }
    static QString style(const char* attribute) {
        // local-name() makes the query independent of the namespace prefix. string() reads the
        // first match only, so this suits labels where the stamp under test comes first.
        return QStringLiteral("string(//*[local-name()='dateTimeStyle']/@%1)").arg(QLatin1String(attribute));
    }

    TVDateTimeSettingViewController panel;
};

}  // namespace

TEST_F(DateTimePanelTest, DateTitlesAreTheStampsDateInEachFormat) {
    start({stamp(true)});
    const std::vector<NCWDateFormat> formats = NCWDateFormat::getFormatList();
    ASSERT_EQ(formats.size(), 17u);
    // There is one title for each format, so a row in the popup is also an index into
    // getFormatList(). The comparison below relies on that.
    ASSERT_EQ(titles().size(), 17);
    EXPECT_EQ(panel.formatPopUp->currentIndex(), 0);
    EXPECT_EQ(panel.dateTimeTitleLabel->text(), "Date");
    EXPECT_EQ(panel.dateTimePicker->date(), QDate(2019, 3, 7));

    // ICU is the oracle for every format without month names.
    QStringList patterns;
    // Skipping formats breaks the match between pattern and row, so the original row is kept:
    // expected line k belongs to title numeric[k].
    std::vector<int> numeric;
    for (size_t i = 0; i < formats.size(); ++i) {
        const QString p = QString::fromStdString(formats[i].formatValue());
        if (p.contains(QLatin1String("MMM"))) continue;
        patterns << p;
        numeric.push_back(int(i));
    }
    // The calendar counts months from 0, so the 2 in the script is March. The patterns go in as
    // arguments and one line comes back for each.
    const std::optional<QString> icu =
        runPython(QStringLiteral(
                      "import icu,sys\n"
                      "t=icu.GregorianCalendar(2019,2,7).getTime()\n"
                      "for p in sys.argv[1:]: print(icu.SimpleDateFormat(p, icu.Locale('en_US')).format(t))"),
                  patterns);
    ASSERT_TRUE(icu);
    // The last newline would leave an empty piece at the end. Dropping it lets the size check
    // below prove that lines and patterns still pair up.
    const QStringList expected = icu->split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(expected.size(), patterns.size());
    for (size_t k = 0; k < numeric.size(); ++k)
        EXPECT_EQ(titles()[numeric[k]], expected[qsizetype(k)]) << patterns[qsizetype(k)].toStdString();

    // 12/25: "M/d/yy" and "MM/dd/yy" read alike, and the first of them is chosen.
    document->setSelectedObjects(
        {stamp(true, NCWDateFormat(NCWDateFormat::M2D2Y2_Slash).formatId(), Fixed{2019, 12, 25})});
    // On 7 March the two patterns differ, 3/7/19 against 03/07/19. A month and a day of two digits
    // each make their titles equal.
    settle();
    EXPECT_EQ(titles()[5], "12/25/19");
    EXPECT_EQ(titles()[6], "12/25/19");
    EXPECT_EQ(panel.formatPopUp->currentIndex(), 5);
    keepScreenshot(panel.grab().toImage(), QStringLiteral("date-panel"));
}

TEST_F(DateTimePanelTest, TimeTitlesMarkTheTwentyFourHourFormats) {
    auto t = stamp(false);
    t->setIsAuto(true);
    t->setIsForward(true);
    // The sign of the period is the direction: -5 is shown as Before with a plain 5 in the field
    // and in the stepper.
    t->setForwardPeriod(-5);
    t->setForwardUnit(NCWDateUnit::Hours);
    start({t});
    // The titles show the stamp's own 14:05, neither the current time nor the time moved back by
    // five hours, although both auto and the offset are on.
    EXPECT_EQ(titles(), (QStringList{"02:05 PM", "14:05 (24hours)", "02:05"}));
    EXPECT_EQ(panel.formatPopUp->currentIndex(), 1);
    EXPECT_EQ(panel.printDateCheck->text(), "Input the printed time");
    EXPECT_EQ(panel.additionBeforeAfterMenu->currentText(), "Before");
    EXPECT_EQ(panel.additionDateTimeTextField->text(), "5");
    EXPECT_EQ(panel.additionDateTimeStepper->value(), 5);
    // A time offers two units. A date has more, since a later case picks Years in row 3.
    EXPECT_EQ(panel.additionDateTimeMenu->count(), 2);
    EXPECT_EQ(panel.additionDateTimeMenu->currentText(), "Hours");
    // With the printed time switched on the fixed value cannot be edited, while the offset can.
    EXPECT_FALSE(panel.dateTimePicker->isEnabled());
    EXPECT_TRUE(panel.additionDateTimeTextField->isEnabled());
    keepScreenshot(panel.grab().toImage(), QStringLiteral("time-panel"));
}

TEST_F(DateTimePanelTest, AFormatChoiceWritesOnlyWhatDiffers) {
    auto d = stamp(true);
    start({d});
    const QString before = saved("before");
    const int steps0 = steps();
    panel.formatPopUp->setCurrentIndex(2);
    // Setting the index alone does not send activated, so each choice takes both calls. Sending
    // the signal again without moving the index is choosing the same row twice.
    emit panel.formatPopUp->activated(2);
    settle();
    EXPECT_EQ(d->dateFormat(), NCWDateFormat(NCWDateFormat::Y4M2D2_Hyphen));
    EXPECT_EQ(steps(), steps0 + 1);
    emit panel.formatPopUp->activated(2);
    settle();
    EXPECT_EQ(steps(), steps0 + 1) << "the format it already has";
    // The callback gives another document the same end state without using the panel, starting
    // from an identical fixed stamp.
    panel_checks::expectChangeShows(
        *document, dir, before, style("format"),
        QString::number(NCWDateFormat(NCWDateFormat::Y4M2D2_Hyphen).formatId()), [](NGXDocument& other) {
            fixedStamp(other, true, kSlashDate)->setDateFormat(NCWDateFormat::Y4M2D2_Hyphen);
        });

    // A time stamp behind a date has no tenth format of its own and keeps its format.
    auto date = stamp(true);
    auto time = stamp(false);
    document->setSelectedObjects({date, time});
    settle();
    panel.formatPopUp->setCurrentIndex(10);
    emit panel.formatPopUp->activated(10);
    settle();
    EXPECT_EQ(date->dateFormat(), NCWDateFormat::getFormatList()[10]);
    EXPECT_EQ(time->timeFormat(), NCWTimeFormat(NCWTimeFormat::HH_mm));
}

TEST_F(DateTimePanelTest, TheAmountIsClampedAndCarriesItsDirection) {
    auto d = stamp(true);
    d->setIsAuto(true);
    d->setIsForward(true);
    start({d});
    const QString before = saved("before");
    const int steps0 = steps();
    // The clamped value has to reach three places, the field, the stepper and the stamp, or the
    // next edit would start from a number the label does not hold.
    typeAmount(QStringLiteral("150"));
    EXPECT_EQ(panel.additionDateTimeTextField->text(), "99");
    EXPECT_EQ(panel.additionDateTimeStepper->value(), 99);
    EXPECT_EQ(d->forwardPeriod(), 99);
    EXPECT_TRUE(d->isForward());
    EXPECT_EQ(steps(), steps0 + 1);
    panel_checks::expectChangeShows(*document, dir, before, style("addPeriod"), QStringLiteral("99"),
                                    [](NGXDocument& other) {
                                        auto r = fixedStamp(other, true, kSlashDate);
                                        r->setIsAuto(true);
                                        r->setIsForward(true);
                                        r->setForwardPeriod(99);
                                    });

    // The check above also covers Undo, so the stamp is taken from the selection again. Later
    // writes have to be read from the object the document holds now.
    d = std::dynamic_pointer_cast<NCWDatetime>(document->selectedObjects().front());
    ASSERT_TRUE(d);
    typeAmount(QStringLiteral("150"));
    // Row 1 is Before. Changing the direction keeps the amount and turns its sign, 99 into -99.
    panel.additionBeforeAfterMenu->setCurrentIndex(1);
    emit panel.additionBeforeAfterMenu->activated(1);
    settle();
    EXPECT_EQ(d->forwardPeriod(), -99);
    EXPECT_EQ(panel.additionBeforeAfterMenu->currentText(), "Before");
    const int steps1 = steps();
    // The typed 99 is joined with the direction on show before it is compared, so it equals the
    // stored -99 and nothing is written.
    typeAmount(QStringLiteral("99"));
    EXPECT_EQ(steps(), steps1) << "an unchanged offset";

    panel.additionDateTimeMenu->setCurrentIndex(3);
    emit panel.additionDateTimeMenu->activated(3);
    settle();
    EXPECT_EQ(d->forwardUnit(), NCWDateUnit(NCWDateUnit::Years));

    // An empty field counts as 0, and an amount of 0 entered here also switches the offset flag
    // off.
    typeAmount(QString());
    EXPECT_EQ(panel.additionDateTimeTextField->text(), "0");
    EXPECT_EQ(panel.additionDateTimeStepper->value(), 0);
    EXPECT_EQ(d->forwardPeriod(), 0);
    EXPECT_FALSE(d->isForward());
    const QString cleared = saved("cleared");
    // The query has to use the attribute name just as the label spells it, since string() over no
    // match gives an empty string and not an error.
    EXPECT_EQ(doc_test::xpath(cleared, style("addtion")), QStringLiteral("false"));
}

TEST_F(DateTimePanelTest, TheCheckBoxSwitchesPrintingAndOffsetTogether) {
    auto d = stamp(true);
    start({d});
    const QString before = saved("before");
    EXPECT_TRUE(panel.dateTimePicker->isEnabled());
    const int steps0 = steps();
    // One click sets two flags on the stamp, auto and offset, and both belong to the same undo
    // step.
    panel.printDateCheck->click();
    settle();
    EXPECT_TRUE(d->isAuto());
    // This differs from clearing the amount field, which sets the period to 0 and drops the flag.
    // Here the flag goes on while the period stays 0.
    EXPECT_TRUE(d->isForward()) << "also with an amount of 0";
    EXPECT_FALSE(panel.dateTimePicker->isEnabled());
    EXPECT_TRUE(panel.additionDateTimeStepper->isEnabled());
    EXPECT_EQ(steps(), steps0 + 1);
    const QString after = saved("checked");
    EXPECT_EQ(doc_test::xpath(after, style("addtion")), QStringLiteral("true"));
    panel_checks::expectChangeShows(*document, dir, before, style("atPrint"), QStringLiteral("true"),
                                    [](NGXDocument& other) {
                                        auto r = fixedStamp(other, true, kSlashDate);
                                        r->setIsAuto(true);
                                        r->setIsForward(true);
                                    });
}

TEST_F(DateTimePanelTest, ACommittedDateIsOneStepAndAnEqualOneNone) {
    auto d = stamp(true);
    start({d});
    const QString before = saved("before");
    const int steps0 = steps();
    // The signal also comes when the user just passes through the picker, so an equal date must
    // not leave a step.
    emit panel.dateTimePicker->editingFinished();
    settle();
    EXPECT_EQ(steps(), steps0) << "leaving the picker unchanged";
    // setDate changes the picker without sending editingFinished, so the stamp must still hold
    // 2019 afterwards.
    panel.dateTimePicker->setDate(QDate(2020, 5, 1));
    settle();
    EXPECT_EQ(d->year(), 2019) << "only a commit acts";
    emit panel.dateTimePicker->editingFinished();
    settle();
    EXPECT_EQ(std::tuple(d->year(), d->month(), d->day()), std::tuple(2020, 5, 1));
    EXPECT_EQ(steps(), steps0 + 1);
    panel_checks::expectChangeShows(*document, dir, before,
                                    QStringLiteral("string(//*[local-name()='dateAndTime']/@date)"),
                                    QStringLiteral("2020-05-01"), [](NGXDocument& other) {
                                        // Only the date parts differ from the start. The hour and
                                        // minute stay at 14:05, as they must after a date pick.
                                        fixedStamp(other, true, kSlashDate, Fixed{2020, 5, 1});
                                    });
}

TEST_F(DateTimePanelTest, ADatePickedForADateAndATimeGivesTheTimeMidnight) {
    auto date = stamp(true);
    auto time = stamp(false);
    start({date, time});
    EXPECT_EQ(panel.dateTimeTitleLabel->text(), "Date");
    // The picked value carries no time of day. The date stamp takes its year, month and day, while
    // the time stamp takes its hour and minute, which are 0, and keeps its own date.
    panel.dateTimePicker->setDate(QDate(2021, 1, 2));
    emit panel.dateTimePicker->editingFinished();
    settle();
    EXPECT_EQ(std::tuple(date->year(), date->month(), date->day()), std::tuple(2021, 1, 2));
    EXPECT_EQ(std::tuple(time->hour(), time->minute()), std::tuple(0, 0));
    EXPECT_EQ(std::tuple(time->year(), time->month(), time->day()), std::tuple(2019, 3, 7));
}

TEST_F(DateTimePanelTest, WithAnotherKindAmongTheTargetsNothingChanges) {
    auto d = stamp(true);
    // One text among the targets is enough to stop the amount, the format and the check box for
    // the stamp as well.
    start({d, text()});
    const int steps0 = steps();
    typeAmount(QStringLiteral("7"));
    panel.formatPopUp->setCurrentIndex(3);
    emit panel.formatPopUp->activated(3);
    settle();
    panel.printDateCheck->click();
    settle();
    EXPECT_EQ(d->forwardPeriod(), 0);
    EXPECT_EQ(d->dateFormat(), NCWDateFormat(NCWDateFormat::Y4M2D2_Slash));
    EXPECT_FALSE(d->isAuto());
    EXPECT_EQ(steps(), steps0);
}

TEST_F(DateTimePanelTest, APickedDateIsTheDateTheLabelKeeps) {
    // A stamp keeps the years 1972 to 9999: a date outside them must not be
    // offered, or the panel shows one year and the label prints another.
    auto d = stamp(true);
    start({d});
    // Two dates lie before the first year kept and two are the exact ends of the range. The picked
    // date is used just for the failure message: what has to agree is the stamp, the saved label
    // and the picker.
    for (QDate pick : {QDate(1900, 5, 5), QDate(1971, 12, 31), QDate(1972, 1, 1), QDate(9999, 12, 31)}) {
        panel.dateTimePicker->setDate(pick);
        emit panel.dateTimePicker->editingFinished();
        settle();
        const std::string kept =
            doc_test::xpath(saved("picked"), QStringLiteral("string(//*[local-name()='dateAndTime']/@date)"))
                .toStdString();
        const std::string picked = pick.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(QDate(int(d->year()), int(d->month()), int(d->day())).toString(Qt::ISODate).toStdString(),
                  kept)
            << picked;
        EXPECT_EQ(panel.dateTimePicker->date().toString(Qt::ISODate).toStdString(), kept) << picked;
    }
}
