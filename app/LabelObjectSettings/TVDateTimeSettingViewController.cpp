#include "LabelObjectSettings/TVDateTimeSettingViewController.h"

#include "LabelObjectSettings/LayoutRegistry.h"
#include "Preferences/IntegerValueFormatter.h"
#include "Print/Stepper/TVStepper.h"

#include "NCWDateFormat.h"
#include "NCWTimeFormat.h"
#include "Object/NCWDatetime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

QString localized(const char* key) {
    return QCoreApplication::translate("Localizable", key);
}

// The years a stamp keeps: the engine takes any year and prints one clamped
// into these, so a picked year outside them would show on the panel alone.
constexpr int kFirstStampYear = 1972;
constexpr int kLastStampYear = 9999;

// The text field's text as a whole number; none when it holds none.
std::optional<int64_t> parsedCount(const QLineEdit* field) {
    bool ok = false;
    const qlonglong value = field ? field->text().toLongLong(&ok) : 0;
    return ok ? std::optional<int64_t>(value) : std::nullopt;
}

}  // namespace

QString AdditionDateUnit::getString() const {
    static const char* const keys[] = {"Days", "Weeks", "Months", "Years"};
    return localized(keys[position()]);
}

NCWDateUnit AdditionDateUnit::getNgxUnit() const {
    static const NCWDateUnit units[] = {NCWDateUnit::Days, NCWDateUnit::Weeks, NCWDateUnit::Months,
                                        NCWDateUnit::Years};
    return units[position()];
}

std::optional<AdditionDateUnit> AdditionDateUnit::init(NCWDateUnit unit) {
    for (AdditionDateUnit u : list())
        if (u.getNgxUnit() == unit) return u;
    return std::nullopt;
}

QString AdditionTimeUnit::getString() const {
    return localized(value() == Minutes ? "Minutes" : "Hours");
}

NCWDateUnit AdditionTimeUnit::getNgxUnit() const {
    return value() == Minutes ? NCWDateUnit::Minutes : NCWDateUnit::Hours;
}

std::optional<AdditionTimeUnit> AdditionTimeUnit::init(NCWDateUnit unit) {
    for (AdditionTimeUnit u : list())
        if (u.getNgxUnit() == unit) return u;
    return std::nullopt;
}

QString BeforeAfterUnit::getString() const {
    return localized(value() == After ? "After" : "Before");
}

TVDateTimeSettingViewController::TVDateTimeSettingViewController(QWidget* parent)
    : TVSettingViewController(parent) {}

void TVDateTimeSettingViewController::registerLayout() {
    LayoutRegistry::registerScene<TVDateTimeSettingViewController>(QStringLiteral("DateProperty"));
}

void TVDateTimeSettingViewController::viewDidLoad() {
    TVSettingViewController::viewDidLoad();
    auto* layout = new QVBoxLayout(this);
    formatField = new QLabel(this);
    layout->addWidget(formatField);
    formatPopUp = new QComboBox(this);
    formatPopUp->setObjectName(QStringLiteral("formatPopUp"));
    layout->addWidget(formatPopUp);

    printDateCheck = new QCheckBox(this);
    printDateCheck->setObjectName(QStringLiteral("printDateCheck"));
    layout->addWidget(printDateCheck);

    auto* pickerRow = new QHBoxLayout;
    dateTimeTitleLabel = new QLabel(this);
    pickerRow->addWidget(dateTimeTitleLabel);
    dateTimePicker = new QDateTimeEdit(this);
    dateTimePicker->setObjectName(QStringLiteral("dateTimePicker"));
    dateTimePicker->setCalendar(calendar_);
    dateTimePicker->setDateRange(QDate(kFirstStampYear, 1, 1, calendar_),
                                 QDate(kLastStampYear, 12, 31, calendar_));
    pickerRow->addWidget(dateTimePicker, 1);
    layout->addLayout(pickerRow);

    addtionSubField = new QLabel(this);
    layout->addWidget(addtionSubField);
    auto* additionRow = new QGridLayout;
    additionDateTimeTextField = new QLineEdit(this);
    additionDateTimeTextField->setObjectName(QStringLiteral("additionDateTimeTextField"));
    additionDateTimeTextField->setValidator(new IntegerValueFormatter(additionDateTimeTextField));
    additionDateTimeTextField->setAlignment(Qt::AlignRight);
    additionRow->addWidget(additionDateTimeTextField, 0, 0);
    additionDateTimeStepper = new TVStepper(this);
    additionDateTimeStepper->setObjectName(QStringLiteral("additionDateTimeStepper"));
    additionRow->addWidget(additionDateTimeStepper, 0, 1);
    additionDateTimeMenu = new QComboBox(this);
    additionDateTimeMenu->setObjectName(QStringLiteral("additionDateTimeMenu"));
    additionRow->addWidget(additionDateTimeMenu, 0, 2);
    additionBeforeAfterMenu = new QComboBox(this);
    additionBeforeAfterMenu->setObjectName(QStringLiteral("additionBeforeAfterMenu"));
    additionRow->addWidget(additionBeforeAfterMenu, 0, 3);
    additionRow->setColumnStretch(0, 1);
    layout->addLayout(additionRow);
    layout->addStretch(1);

    // Only what the user does acts: the refresh sets these controls too.
    connect(formatPopUp, &QComboBox::activated, this, [this] { changeFormat(); });
    connect(printDateCheck, &QCheckBox::clicked, this, [this] { changePrintDateCheck(); });
    connect(dateTimePicker, &QDateTimeEdit::editingFinished, this, [this] { didSelectDateTimePicker(); });
    additionDateTimeStepper->setMaximum(double(possibleInputValuesMax));
    additionDateTimeStepper->setMinimum(double(possibleInputValuesMin));
    additionDateTimeStepper->setIncrement(1.0);
    connect(additionDateTimeStepper, &TVStepper::action, this, [this] { pushAdditionDateTimeStepper(); });
    connect(additionDateTimeTextField, &QLineEdit::editingFinished, this,
            [this] { controlTextDidEndEditing(); });
    connect(additionDateTimeMenu, &QComboBox::activated, this, [this] { pushAdditionDateTimeMenu(); });
    connect(additionBeforeAfterMenu, &QComboBox::activated, this, [this] { pushAdditionBeforeAfterMenu(); });
    setLanguage();
}

void TVDateTimeSettingViewController::setLanguage() {
    formatField->setText(getString("Format"));
    addtionSubField->setText(getString("Addtion Subtraction"));
}

QString TVDateTimeSettingViewController::getString(const char* key) {
    return localized(key);
}

void TVDateTimeSettingViewController::reflectSelectedObjectsInfo(const ObjectList& objects) {
    TVSettingViewController::reflectSelectedObjectsInfo(objects);
    std::shared_ptr<NCWDatetime> first;
    for (const auto& o : objects)
        if ((first = std::dynamic_pointer_cast<NCWDatetime>(o))) break;
    if (!first) return;
    // The unit and direction menus are rebuilt before an entry is chosen in them.
    setDateTimeLabelString(*first);
    setPrintDateCheck(*first);
    setFormatMenu(*first);
    setAdditionMenu(*first);
    setBeforeAfterMenu(*first);
    setDateTimePicker(*first);
    setAdditionDateTimeUI(*first);
}

void TVDateTimeSettingViewController::setDateTimeLabelString(const NCWDatetime& object) {
    const bool date = object.dateOrTime();
    printDateCheck->setText(getString(date ? "Input the printed date" : "Input the printed time"));
    dateTimeTitleLabel->setText(getString(date ? "Date" : "Time"));
}

void TVDateTimeSettingViewController::setPrintDateCheck(const NCWDatetime& object) {
    printDateCheck->setChecked(object.isAuto());
    enableAdditionDateTimeUI(object.isAuto());
}

void TVDateTimeSettingViewController::enableAdditionDateTimeUI(bool enable) {
    // A fixed value while the current one is not printed, an offset while it is.
    dateTimePicker->setEnabled(!enable);
    additionDateTimeTextField->setEnabled(enable);
    additionDateTimeStepper->setEnabled(enable);
    additionDateTimeMenu->setEnabled(enable);
    additionBeforeAfterMenu->setEnabled(enable);
}

void TVDateTimeSettingViewController::setFormatMenu(NCWDatetime& object) {
    formatPopUp->clear();
    const QString suffix = getString("(24hours)");
    QString current;
    QStringList titles;
    if (object.dateOrTime()) {
        // The sample is the stamp's own fixed date, also while it prints today's.
        current = QString::fromStdString(
            object.formattedDateString(object.dateFormat(), object.year(), object.month(), object.day()));
        for (const std::string& t : object.formattedDateString(NCWDateFormat::getFormatList(), object.year(),
                                                               object.month(), object.day()))
            titles << QString::fromStdString(t);
    } else {
        const std::vector<NCWTimeFormat> formats = NCWTimeFormat::getFormatList();
        current = QString::fromStdString(
            object.formattedTimeString(object.timeFormat(), object.hour(), object.minute()));
        if (object.timeFormat().is24Hours()) current += QLatin1Char(' ') + suffix;
        const std::vector<std::string> texts =
            object.formattedTimeString(formats, object.hour(), object.minute());
        for (size_t i = 0; i < texts.size(); ++i) {
            QString title = QString::fromStdString(texts[i]);
            if (i < formats.size() && formats[i].is24Hours()) title += QLatin1Char(' ') + suffix;
            titles << title;
        }
    }
    // Equal titles stay apart: a position stands for a format.
    formatPopUp->addItems(titles);
    formatPopUp->setCurrentIndex(formatPopUp->findText(current));
}

void TVDateTimeSettingViewController::setAdditionMenu(const NCWDatetime& object) {
    additionDateTimeMenu->clear();
    if (object.dateOrTime())
        for (AdditionDateUnit u : AdditionDateUnit::list()) additionDateTimeMenu->addItem(u.getString());
    else
        for (AdditionTimeUnit u : AdditionTimeUnit::list()) additionDateTimeMenu->addItem(u.getString());
}

void TVDateTimeSettingViewController::setBeforeAfterMenu(const NCWDatetime&) {
    additionBeforeAfterMenu->clear();
    for (BeforeAfterUnit u : BeforeAfterUnit::list()) additionBeforeAfterMenu->addItem(u.getString());
}

void TVDateTimeSettingViewController::setDateTimePicker(const NCWDatetime& object) {
    // A day past the month's end runs on into the next month, as a lenient
    // calendar would have it.
    QDate date(int(object.year()), int(object.month()), 1, calendar_);
    if (date.isValid()) date = date.addDays(object.day() - 1);
    if (object.dateOrTime()) {
        dateTimePicker->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        dateTimePicker->setDateTime(date.isValid() ? QDateTime(date, QTime(0, 0))
                                                   : QDateTime::currentDateTime());
    } else {
        dateTimePicker->setDisplayFormat(QStringLiteral("HH:mm"));
        const QTime time(int(object.hour()), int(object.minute()));
        dateTimePicker->setDateTime(date.isValid() && time.isValid() ? QDateTime(date, time)
                                                                     : QDateTime::currentDateTime());
    }
}

void TVDateTimeSettingViewController::setAdditionDateTimeUI(const NCWDatetime& object) {
    const int64_t period = object.forwardPeriod();
    const BeforeAfterUnit direction = period < 0 ? BeforeAfterUnit::Before : BeforeAfterUnit::After;
    additionBeforeAfterMenu->setCurrentIndex(additionBeforeAfterMenu->findText(direction.getString()));
    // A unit of the other kind matches no entry, so none is shown.
    QString unit;
    if (object.dateOrTime()) {
        if (auto u = AdditionDateUnit::init(object.forwardUnit())) unit = u->getString();
    } else if (auto u = AdditionTimeUnit::init(object.forwardUnit())) {
        unit = u->getString();
    }
    additionDateTimeMenu->setCurrentIndex(unit.isEmpty() ? -1 : additionDateTimeMenu->findText(unit));
    const int64_t amount = std::llabs(period);
    additionDateTimeTextField->setText(QString::number(amount));
    additionDateTimeStepper->setValue(double(amount));
}

void TVDateTimeSettingViewController::dateObjectEdit(
    const std::function<bool(const DatetimeList&)>& process) {
    objectEdit([&](const ObjectList& objects) {
        DatetimeList stamps;
        for (const auto& o : objects)
            if (auto d = std::dynamic_pointer_cast<NCWDatetime>(o)) stamps.push_back(std::move(d));
        if (stamps.size() != objects.size()) stamps.clear();
        return process(stamps);
    });
}

void TVDateTimeSettingViewController::changeFormat() {
    if (formatPopUp->currentIndex() < 0) return;
    dateObjectEdit([this](const DatetimeList& stamps) {
        bool changed = false;
        for (const auto& d : stamps) {
            const int i = formatPopUp->currentIndex();
            if (i < 0) continue;
            // The menu was built from the first stamp's kind: another kind
            // whose list has no entry at that position keeps its format.
            if (d->dateOrTime()) {
                const std::vector<NCWDateFormat> list = NCWDateFormat::getFormatList();
                if (size_t(i) >= list.size() || d->dateFormat().formatId() == list[size_t(i)].formatId())
                    continue;
                d->setDateFormat(list[size_t(i)]);
            } else {
                const std::vector<NCWTimeFormat> list = NCWTimeFormat::getFormatList();
                if (size_t(i) >= list.size() || d->timeFormat().formatId() == list[size_t(i)].formatId())
                    continue;
                d->setTimeFormat(list[size_t(i)]);
            }
            changed = true;
        }
        return changed;
    });
}

void TVDateTimeSettingViewController::changePrintDateCheck() {
    const bool on = printDateCheck->isChecked();
    dateObjectEdit([this, on](const DatetimeList& stamps) {
        // A refused selection (another kind among the targets) writes nothing
        // and must leave no undo step that undoes nothing.
        bool changed = false;
        for (const auto& d : stamps) {
            if (d->isAuto() != on || d->isForward() != on) changed = true;
            d->setIsAuto(on);
            d->setIsForward(on);
            enableAdditionDateTimeUI(on);
        }
        return changed;
    });
}

void TVDateTimeSettingViewController::didSelectDateTimePicker() {
    const QDateTime picked = dateTimePicker->dateTime();
    const QDate date = picked.date();
    const QTime time = picked.time();
    const QCalendar::YearMonthDay ymd = calendar_.partsFromDate(date);
    dateObjectEdit([&](const DatetimeList& stamps) {
        bool changed = false;
        for (const auto& d : stamps) {
            const NCWDatetimeHolder before(*d);
            if (d->dateOrTime()) {
                d->setYear(ymd.isValid() ? ymd.year : d->year());
                d->setMonth(ymd.isValid() ? ymd.month : d->month());
                d->setDay(ymd.isValid() ? ymd.day : d->day());
            } else {
                d->setHour(time.isValid() ? time.hour() : d->hour());
                d->setMinute(time.isValid() ? time.minute() : d->minute());
            }
            // Leaving the picker commits it even when nothing was changed.
            if (NCWDatetimeHolder(*d).hasChanged(before)) changed = true;
        }
        return changed;
    });
}

void TVDateTimeSettingViewController::pushAdditionDateTimeStepper() {
    additionDateTimeTextField->setText(QString::number(int64_t(additionDateTimeStepper->value())));
    setAdditionDateTimeObject();
}

void TVDateTimeSettingViewController::pushAdditionDateTimeMenu() {
    setAdditionDateTimeObject();
}

void TVDateTimeSettingViewController::pushAdditionBeforeAfterMenu() {
    setAdditionDateTimeObject();
}

int64_t TVDateTimeSettingViewController::getInputAdditionCount(int64_t count) {
    if (count < possibleInputValuesMin) return possibleInputValuesMin;
    if (count > possibleInputValuesMax) return possibleInputValuesMax;
    return count;
}

void TVDateTimeSettingViewController::controlTextDidEndEditing() {
    if (const std::optional<int64_t> typed = parsedCount(additionDateTimeTextField)) {
        const int64_t count = getInputAdditionCount(*typed);
        additionDateTimeStepper->setValue(double(count));
        additionDateTimeTextField->setText(QString::number(count));
    } else {
        additionDateTimeStepper->setValue(double(possibleInputValuesMin));
        additionDateTimeTextField->setText(QStringLiteral("0"));
    }
    setAdditionDateTimeObject();
}

void TVDateTimeSettingViewController::setAdditionDateTimeObject() {
    const std::optional<int64_t> count = parsedCount(additionDateTimeTextField);
    if (!count) return;
    dateObjectEdit([&](const DatetimeList& stamps) {
        bool changed = false;
        for (const auto& d : stamps) {
            const NCWDatetimeHolder before(*d);
            d->setIsForward(*count != possibleInputValuesMin);
            const bool earlier = additionBeforeAfterMenu->currentIndex() ==
                                 BeforeAfterUnit(BeforeAfterUnit::Before).rawValue();
            d->setForwardPeriod(earlier ? -*count : *count);
            const int unit = additionDateTimeMenu->currentIndex();
            if (d->dateOrTime()) {
                if (auto u = AdditionDateUnit::atPosition(unit)) d->setForwardUnit(u->getNgxUnit());
            } else if (auto u = AdditionTimeUnit::atPosition(unit)) {
                d->setForwardUnit(u->getNgxUnit());
            }
            if (NCWDatetimeHolder(*d).hasChanged(before)) changed = true;
        }
        return changed;
    });
}
