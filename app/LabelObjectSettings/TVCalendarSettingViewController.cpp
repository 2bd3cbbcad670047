#include "LabelObjectSettings/TVCalendarSettingViewController.h"

#include "LabelObjectSettings/LayoutRegistry.h"

#include "Object/NCWCalendar.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The years the engine accepts as a calendar's start.
constexpr int kFirstYear = 1972;
constexpr int kLastYear = 2036;

}  // namespace

TVCalendarSettingViewController::TVCalendarSettingViewController(QWidget* parent)
    : TVSettingViewController(parent) {}

void TVCalendarSettingViewController::registerLayout() {
    LayoutRegistry::registerScene<TVCalendarSettingViewController>(QStringLiteral("CalendarProperty"));
}

void TVCalendarSettingViewController::viewDidLoad() {
    TVSettingViewController::viewDidLoad();
    auto* layout = new QVBoxLayout(this);
    formatText = new QLabel(this);
    layout->addWidget(formatText);
    calendarFormatMenu = new QComboBox(this);
    calendarFormatMenu->setObjectName(QStringLiteral("calendarFormatMenu"));
    layout->addWidget(calendarFormatMenu);
    startMonthText = new QLabel(this);
    layout->addWidget(startMonthText);
    calendarPicker = new QCalendarWidget(this);
    calendarPicker->setObjectName(QStringLiteral("calendarPicker"));
    calendarPicker->setCalendar(calendar_);
    // A start month is picked by its days; week numbers only take room.
    calendarPicker->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendarPicker->setDateRange(QDate(kFirstYear, 1, 1, calendar_), QDate(kLastYear, 12, 31, calendar_));
    layout->addWidget(calendarPicker);
    layout->addStretch(1);

    // A click on a day is the pick, and so is Return on a day reached with
    // the keys; paging through months changes nothing.
    connect(calendarPicker, &QCalendarWidget::clicked, this,
            [this](QDate date) { didSelectCalendarPicker(date); });
    connect(calendarPicker, &QCalendarWidget::activated, this,
            [this](QDate date) { didSelectCalendarPicker(date); });
    connect(calendarFormatMenu, &QComboBox::activated, this, [this] { changeCalendarFormat(); });
    formatText->setText(sidebarString(QStringLiteral("Format")));
    startMonthText->setText(sidebarString(QStringLiteral("Start Month")));
}

void TVCalendarSettingViewController::resizeEvent(QResizeEvent* event) {
    TVSettingViewController::resizeEvent(event);
    fitCalendarPicker();
}

void TVCalendarSettingViewController::fitCalendarPicker() {
    if (!calendarPicker || !layout()) return;
    const QMargins margins = layout()->contentsMargins();
    const int room = contentsRect().width() - margins.left() - margins.right();
    if (room <= 0) return;
    QFont font = this->font();
    const double smallest = 6;
    for (double size = font.pointSizeF(); size >= smallest; size -= 0.5) {
        font.setPointSizeF(size);
        calendarPicker->setFont(font);
        if (calendarPicker->minimumSizeHint().width() <= room) break;
    }
}

void TVCalendarSettingViewController::reflectSelectedObjectsInfo(const ObjectList& objects) {
    TVSettingViewController::reflectSelectedObjectsInfo(objects);
    for (const auto& o : objects) {
        if (auto c = std::dynamic_pointer_cast<NCWCalendar>(o)) {
            setCalendarPicker(*c);
            setFormatMenu(*c);
            return;
        }
    }
}

void TVCalendarSettingViewController::setCalendarPicker(const NCWCalendar& object) {
    QDate date(int(object.startingYear()), int(object.startingMonth().rawValue()), 1, calendar_);
    if (!date.isValid()) date = QDate::currentDate();
    calendarPicker->setSelectedDate(date);
    const QCalendar::YearMonthDay shown = calendar_.partsFromDate(calendarPicker->selectedDate());
    calendarPicker->setCurrentPage(shown.year, shown.month);
}

void TVCalendarSettingViewController::setFormatMenu(const NCWCalendar& object) {
    calendarFormatMenu->clear();
    for (CalendarFormatMenuItem item : CalendarFormatMenuItem::list())
        calendarFormatMenu->addItem(item.getString());
    const std::optional<CalendarFormatMenuItem> current = CalendarFormatMenuItem::init(object.format());
    calendarFormatMenu->setCurrentIndex(current ? calendarFormatMenu->findText(current->getString()) : -1);
}

void TVCalendarSettingViewController::calenderEdit(const std::function<bool(const CalendarList&)>& process) {
    objectEdit([&](const ObjectList& objects) {
        CalendarList calendars;
        for (const auto& o : objects)
            if (auto c = std::dynamic_pointer_cast<NCWCalendar>(o)) calendars.push_back(std::move(c));
        // All or nothing: a target of another kind leaves every calendar alone.
        if (calendars.size() != objects.size()) return false;
        return process(calendars);
    });
}

void TVCalendarSettingViewController::changeCalendarFormat() {
    const int index = calendarFormatMenu->currentIndex();
    if (index < 0 || calendarFormatMenu->currentText().isEmpty()) return;
    const std::vector<CalendarFormatMenuItem> items = CalendarFormatMenuItem::list();
    if (size_t(index) >= items.size()) return;
    const NCWCalendarFormat format = items[size_t(index)].getNgxUnit();
    calenderEdit([&](const CalendarList& calendars) {
        bool changed = false;
        for (const auto& c : calendars) {
            if (c->format().rawValue() == format.rawValue()) continue;
            c->setFormat(format);
            changed = true;
        }
        return changed;
    });
}

void TVCalendarSettingViewController::didSelectCalendarPicker(const QDate& date) {
    const QCalendar::YearMonthDay picked = calendar_.partsFromDate(date);
    calenderEdit([&](const CalendarList& calendars) {
        bool changed = false;
        for (const auto& c : calendars) {
            const int64_t year = c->startingYear();
            const int64_t month = c->startingMonth().rawValue();
            // The engine refuses a year outside its range and keeps its own.
            if (picked.isValid()) c->setStartingYear(picked.year);
            if (auto m = picked.isValid() ? NCWCalendarMonth::init(picked.month) : std::nullopt)
                c->setStartingMonth(*m);
            // Only a start that really moved is an undo step.
            if (c->startingYear() != year || c->startingMonth().rawValue() != month) changed = true;
        }
        return changed;
    });
}
