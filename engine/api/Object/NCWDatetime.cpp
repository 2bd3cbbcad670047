#include "NCWDatetime.h"

#include "CanonicalText.h"
#include "RefusalMessage.h"

NCWDatetime::NCWDatetime(std::shared_ptr<IDateTimeObjIOS> iDateTimeObj, std::shared_ptr<INgxIOS> iNgx)
    : NCWObject(iDateTimeObj, std::move(iNgx)), iDateTimeObj_(std::move(iDateTimeObj)) {
    if (!iDateTimeObj_) return;
    iDateTimeObj_->getProperty(dateTimeProperty_);
    iDateTimeObj_->getTextProperty(textProperty_);
    iDateTimeObj_->getFontProperty(fontProperty_);
}

void NCWDatetime::updateProperties() {
    NCWObject::updateProperties();
    if (!iDateTimeObj_) return;
    iDateTimeObj_->getProperty(dateTimeProperty_);
    iDateTimeObj_->getTextProperty(textProperty_);
    iDateTimeObj_->getFontProperty(fontProperty_);
}

void NCWDatetime::send() {
    if (!iDateTimeObj_) return;
    iDateTimeObj_->setProperty(dateTimeProperty_);
    // The object limits the date and time it takes (a year before 1972 is
    // kept as 1972); read back what it holds so the panel shows the value
    // that prints. Only this record is read, so the document stays unmarked.
    iDateTimeObj_->getProperty(dateTimeProperty_);
}

void NCWDatetime::updateFontProperty() {
    if (iDateTimeObj_) iDateTimeObj_->setFontProperty(fontProperty_);
    updateProperties();
}

void NCWDatetime::updateTextProperty() {
    if (iDateTimeObj_) iDateTimeObj_->setTextProperty(textProperty_);
    updateProperties();
}

void NCWDatetime::setDateFormat(NCWDateFormat format) {
    if (format == NCWDateFormat::UnSupport) {
        ReportRefusal("DateFormat did NOT update because of unsupported value");
        return;
    }
    dateTimeProperty_.nFormat = format.formatId();
    send();
}

void NCWDatetime::setTimeFormat(NCWTimeFormat format) {
    if (format == NCWTimeFormat::UnSupport) {
        ReportRefusal("TimeFormat did NOT update because of unsupported value");
        return;
    }
    dateTimeProperty_.nFormat = format.formatId();
    send();
}

void NCWDatetime::setIsAuto(bool on) {
    dateTimeProperty_.bPrintCurrentDateTime = on;
    send();
}

void NCWDatetime::setDateOrTime(bool date) {
    dateTimeProperty_.bDateOrTime = date;
    send();
    const NCWDateUnit unit = forwardUnit();
    const bool clockUnit = unit == NCWDateUnit::Minutes || unit == NCWDateUnit::Hours;
    if (date == clockUnit) {
        dateTimeProperty_.nForwardUnit =
            NCWDateUnit(date ? NCWDateUnit::Days : NCWDateUnit::Minutes).rawValue();
        send();
    }
}

void NCWDatetime::setIsForward(bool on) {
    dateTimeProperty_.bForward = on;
    send();
}

NCWDateUnit NCWDatetime::forwardUnit() const {
    return NCWDateUnit::init(dateTimeProperty_.nForwardUnit).value_or(NCWDateUnit::Days);
}

void NCWDatetime::setForwardUnit(NCWDateUnit unit) {
    dateTimeProperty_.nForwardUnit = unit.rawValue();
    send();
}

void NCWDatetime::setForwardPeriod(int64_t period) {
    if (!AcceptedInRange(period, MIN_ADD_VALUE, MAX_ADD_VALUE,
                         "forwardPeriod did NOT update because of invalid value"))
        return;
    dateTimeProperty_.nForwardPeriod = period;
    send();
}

void NCWDatetime::setYear(int64_t year) {
    if (!AcceptedInRange(year, 0, INT64_MAX, "Year did NOT update because of invalid value")) return;
    dateTimeProperty_.nYear = year;
    send();
}

void NCWDatetime::setMonth(int64_t month) {
    if (!AcceptedInRange(month, 1, 12, "Month did NOT update because of invalid value")) return;
    dateTimeProperty_.nMonth = month;
    send();
}

void NCWDatetime::setDay(int64_t day) {
    if (!AcceptedInRange(day, 1, 31, "Day did NOT update because of invalid value")) return;
    dateTimeProperty_.nDay = day;
    send();
}

void NCWDatetime::setHour(int64_t hour) {
    if (!AcceptedInRange(hour, 0, 23, "Hour did NOT update because of invalid value")) return;
    dateTimeProperty_.nHour = hour;
    send();
}

void NCWDatetime::setMinute(int64_t minute) {
    if (!AcceptedInRange(minute, 0, 59, "Minute did NOT update because of invalid value")) return;
    dateTimeProperty_.nMinute = minute;
    send();
}

bool NCWDatetime::isSupportedFormat() const {
    return dateTimeProperty_.bDateOrTime ? dateFormat() != NCWDateFormat::UnSupport
                                         : timeFormat() != NCWTimeFormat::UnSupport;
}

std::string NCWDatetime::formattedTimeString(NCWTimeFormat format, int64_t hour, int64_t minute) {
    return iDateTimeObj_ ? iDateTimeObj_->getTimeString(format.formatId(), hour, minute) : std::string();
}

std::vector<std::string> NCWDatetime::formattedTimeString(const std::vector<NCWTimeFormat>& formatList,
                                                          int64_t hour, int64_t minute) {
    std::vector<std::string> out;
    for (NCWTimeFormat f : formatList) out.push_back(formattedTimeString(f, hour, minute));
    return out;
}

std::string NCWDatetime::formattedDateString(NCWDateFormat format, int64_t year, int64_t month, int64_t day) {
    return iDateTimeObj_ ? iDateTimeObj_->getDateString(format.formatId(), year, month, day) : std::string();
}

std::vector<std::string> NCWDatetime::formattedDateString(const std::vector<NCWDateFormat>& formatList,
                                                          int64_t year, int64_t month, int64_t day) {
    std::vector<std::string> out;
    for (NCWDateFormat f : formatList) out.push_back(formattedDateString(f, year, month, day));
    return out;
}

NCWDatetimeHolder::NCWDatetimeHolder(const NCWDatetime& d)
    : dateFormat(d.dateFormat()),
      timeFormat(d.timeFormat()),
      isAuto(d.isAuto()),
      dateOrTime(d.dateOrTime()),
      isForward(d.isForward()),
      forwardUnit(d.forwardUnit()),
      forwardPeriod(d.forwardPeriod()),
      year(d.year()),
      month(d.month()),
      day(d.day()),
      hour(d.hour()),
      minute(d.minute()),
      fontName(d.fontProperty().fontName),
      isBold(d.fontProperty().bBold),
      isItalic(d.fontProperty().bItalic),
      isVertical(d.NCWTextProperty::isVertical()),
      fontSize(d.fontProperty().fontSize / 10),
      verticalAlign(d.verticalAlign()),
      horizontalAlign(d.horizontalAlign()),
      charSpace(d.charSpace()),
      lineSpace(d.lineSpace()),
      control(d.control()),
      color(NCWColor::init(d.fontProperty().color)),
      effect(d.fontEffect()) {}

bool NCWDatetimeHolder::textOrFontChanged(const NCWDatetimeHolder& o) const {
    return !CanonicallyEqual(fontName, o.fontName) || isBold != o.isBold || isItalic != o.isItalic || fontSize != o.fontSize ||
           isVertical != o.isVertical || !(verticalAlign == o.verticalAlign) ||
           !(horizontalAlign == o.horizontalAlign) || charSpace != o.charSpace || lineSpace != o.lineSpace ||
           !(control == o.control);
}

bool NCWDatetimeHolder::hasChanged(const NCWDatetimeHolder& o) const {
    if (dateOrTime ? !(dateFormat == o.dateFormat) : !(timeFormat == o.timeFormat)) return true;
    if (isAuto != o.isAuto || dateOrTime != o.dateOrTime || isForward != o.isForward ||
        !(forwardUnit == o.forwardUnit) || forwardPeriod != o.forwardPeriod || year != o.year ||
        month != o.month || day != o.day || hour != o.hour || minute != o.minute)
        return true;
    if (textOrFontChanged(o)) return true;
    if (color.colorValue() != o.color.colorValue()) return true;
    return effect != o.effect;
}
