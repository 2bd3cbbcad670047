#include "NCWCalendar.h"

#include "NCWNgx.h"
#include "RefusalMessage.h"

std::vector<NCWCalendarFormat> NCWCalendarFormat::getFormatList() {
    return NCWNgx::isJapan ? getJapaneseFormatList() : getNotJapaneseFormatList();
}

namespace {

NCWColor JoinColor(int64_t red, int64_t green, int64_t blue) {
    return NCWColor::init(red + 256 * green + 65536 * blue);
}

void SplitColor(const NCWColor& color, int64_t& red, int64_t& green, int64_t& blue) {
    const int64_t v = color.colorValue();
    red = v % 256;
    green = (v / 256) % 256;
    blue = (v / 65536) % 256;
}

}  // namespace

NCWCalendar::NCWCalendar(std::shared_ptr<ICalendarObjIOS> iObj, std::shared_ptr<INgxIOS> iNgx)
    : NCWObject(iObj, std::move(iNgx)), iCalendarObj_(std::move(iObj)) {
    if (!iCalendarObj_) return;
    iCalendarObj_->getProperty(calenderProperty_);
    iCalendarObj_->getFontProperty(fontProperty_);
}

void NCWCalendar::updateProperties() {
    NCWObject::updateProperties();
    if (!iCalendarObj_) return;
    iCalendarObj_->getProperty(calenderProperty_);
    iCalendarObj_->getFontProperty(fontProperty_);
}

void NCWCalendar::updateFontProperty() {
    if (iCalendarObj_) iCalendarObj_->setFontProperty(fontProperty_);
    updateProperties();
}

void NCWCalendar::write() {
    if (iCalendarObj_) iCalendarObj_->setProperty(calenderProperty_);
    updateProperties();
}

NCWCalendarFormat NCWCalendar::format() const {
    return NCWCalendarFormat::init(calenderProperty_.nFormat).value_or(NCWCalendarFormat::Other1);
}

void NCWCalendar::setFormat(NCWCalendarFormat format) {
    calenderProperty_.nFormat = format.rawValue();
    write();
}

void NCWCalendar::setStartingYear(int64_t year) {
    if (!AcceptedInRange(year, 1972, 2036, "startingYear did NOT update because of invalid value")) return;
    calenderProperty_.nStartingYear = year;
    write();
}

NCWCalendarMonth NCWCalendar::startingMonth() const {
    return NCWCalendarMonth::init(calenderProperty_.nStartingMonth).value_or(NCWCalendarMonth::January);
}

void NCWCalendar::setStartingMonth(NCWCalendarMonth month) {
    calenderProperty_.nStartingMonth = month.rawValue();
    write();
}

void NCWCalendar::setTimePeriod(int64_t months) {
    if (!AcceptedInRange(months, 1, 12, "timePreriod did NOT update because of invalid value")) return;
    calenderProperty_.nTimePeriod = months;
    write();
}

NCWCalendarArrangement NCWCalendar::arrangement() const {
    return NCWCalendarArrangement::init(calenderProperty_.nArrangement)
        .value_or(NCWCalendarArrangement::Column1);
}

void NCWCalendar::setArrangement(NCWCalendarArrangement arrangement) {
    calenderProperty_.nArrangement = arrangement.rawValue();
    write();
}

NCWCalendarOrder NCWCalendar::order() const {
    return calenderProperty_.nOrder == 1 ? NCWCalendarOrder::Row : NCWCalendarOrder::Column;
}

void NCWCalendar::setOrder(NCWCalendarOrder order) {
    calenderProperty_.nOrder = order.rawValue();
    write();
}

std::vector<NCWCalendarWeek> NCWCalendar::weeklyHolidays() const {
    std::vector<NCWCalendarWeek> out;
    if (calenderProperty_.nWeeklyHolidays)
        for (int64_t day : *calenderProperty_.nWeeklyHolidays)
            if (auto week = NCWCalendarWeek::init(day)) out.push_back(*week);
    return out;
}

void NCWCalendar::setWeeklyHolidays(const std::vector<NCWCalendarWeek>& days) {
    auto raw = std::make_shared<std::vector<int64_t>>();
    for (NCWCalendarWeek day : days) raw->push_back(day.rawValue());
    calenderProperty_.nWeeklyHolidays = std::move(raw);
    write();
}

NCWColor NCWCalendar::weeklyHolidaysColor() const {
    const CalendarPropertyIOS& p = calenderProperty_;
    return JoinColor(p.nWeeklyHolidaysColorRed, p.nWeeklyHolidaysColorGreen, p.nWeeklyHolidaysColorBlue);
}

void NCWCalendar::setWeeklyHolidaysColor(const NCWColor& color) {
    CalendarPropertyIOS& p = calenderProperty_;
    SplitColor(color, p.nWeeklyHolidaysColorRed, p.nWeeklyHolidaysColorGreen, p.nWeeklyHolidaysColorBlue);
    write();
}

NCWColor NCWCalendar::publicHolidaysColor() const {
    const CalendarPropertyIOS& p = calenderProperty_;
    return JoinColor(p.nPublicHolidaysColorRed, p.nPublicHolidaysColorGreen, p.nPublicHolidaysColorBlue);
}

void NCWCalendar::setPublicHolidaysColor(const NCWColor& color) {
    CalendarPropertyIOS& p = calenderProperty_;
    SplitColor(color, p.nPublicHolidaysColorRed, p.nPublicHolidaysColorGreen, p.nPublicHolidaysColorBlue);
    write();
}

NCWCalendarWeek NCWCalendar::firstDay() const {
    return NCWCalendarWeek::init(calenderProperty_.nFirstDay).value_or(NCWCalendarWeek::Sunday);
}

void NCWCalendar::setFirstDay(NCWCalendarWeek day) {
    calenderProperty_.nFirstDay = day.rawValue();
    write();
}

void NCWCalendar::setCirclePublicHolidays(bool on) {
    calenderProperty_.bCirclePublicHolidays = on;
    write();
}
