#include "NCWNgx.h"
#include "Object/NCWObject.h"

#include <array>
#include <memory>
#include <mutex>

namespace {

// The engine keeps holidays per document; the API's table is the process's,
// so every live document gets each change and a new one starts from it.
struct HolidayTable {
    std::mutex lock;
    std::array<std::vector<bool>, 12> months;
    std::vector<std::weak_ptr<INgxIOS>> documents;
};

HolidayTable& Holidays() {
    static HolidayTable table;
    return table;
}

}  // namespace

void NCWNgx::joinHolidayTable() {
    HolidayTable& t = Holidays();
    std::lock_guard<std::mutex> hold(t.lock);
    std::erase_if(t.documents, [&](const std::weak_ptr<INgxIOS>& d) {
        auto doc = d.lock();
        return !doc || doc == iNgx_;
    });
    t.documents.push_back(iNgx_);
    for (size_t m = 0; m < t.months.size(); ++m)
        if (!t.months[m].empty()) iNgx_->setCalendarHoliday(m + 1, t.months[m]);
}

NCWShowMode NCWNgx::showMode() {
    std::optional<NCWShowMode> mode = NCWShowMode::atPosition(iNgx_->getShowMode());
    return mode ? *mode : NCWShowMode(NCWShowMode::UnKnown);
}

void NCWNgx::setShowMode(NCWShowMode mode) {
    iNgx_->setShowMode(mode.position());
    refreshObjects();
}

void NCWNgx::setHandleStyle(bool isCircle, int64_t width, const NCWColor& frameColor, const NCWColor& brushColor) {
    iNgx_->setHandleStyle(isCircle, width, frameColor.colorValue(), brushColor.colorValue(), 0, 0, false, true);
}

void NCWNgx::setObjectFrameStyle(bool isDash, int64_t width, const NCWColor& color) {
    iNgx_->setObjectFrameStyle(isDash ? 2 : 0, width, color.colorValue());
}

void NCWNgx::increaseNumber(int64_t count) {
    iNgx_->increaseNumber(count);
    refreshObjects();
}

std::vector<bool> NCWNgx::getCalendarHoliday(int64_t month) {
    if (month < 1 || month > 12) return std::vector<bool>(31, false);
    return iNgx_->getCalendarHoliday(static_cast<uint64_t>(month));
}

void NCWNgx::setCalendarHoliday(int64_t month, const std::vector<bool>& holidays) {
    if (month < 1 || month > 12) return;
    std::vector<bool> days(31, false);
    for (size_t i = 0; i < days.size() && i < holidays.size(); ++i) days[i] = holidays[i];
    HolidayTable& t = Holidays();
    std::lock_guard<std::mutex> hold(t.lock);
    t.months[month - 1] = days;
    iNgx_->setCalendarHoliday(static_cast<uint64_t>(month), days);
    for (const auto& weak : t.documents)
        if (auto doc = weak.lock()) doc->setCalendarHoliday(static_cast<uint64_t>(month), days);
}
