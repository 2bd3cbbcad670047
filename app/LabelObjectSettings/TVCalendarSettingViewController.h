#pragma once
// The Calendar tab: the layout ("Single Line" or "Normal") and the starting
// month and year of the selected calendars. It shows the first calendar's
// settings and changes every target calendar, or none when another kind of
// object is among the targets.
#include "LabelObjectSettings/CalendarFormatMenuItem.h"
#include "LabelObjectSettings/TVSettingViewController.h"

#include <QCalendar>
#include <QDate>

#include <functional>
#include <memory>
#include <vector>

class NCWCalendar;
class QCalendarWidget;
class QComboBox;
class QLabel;

class TVCalendarSettingViewController : public TVSettingViewController {
    Q_OBJECT
public:
    using CalendarList = std::vector<std::shared_ptr<NCWCalendar>>;

    explicit TVCalendarSettingViewController(QWidget* parent = nullptr);

    // The initial controller of the layout "CalendarProperty".
    static void registerLayout();

    QCalendarWidget* calendarPicker = nullptr;
    QComboBox* calendarFormatMenu = nullptr;
    QLabel* formatText = nullptr;
    QLabel* startMonthText = nullptr;

    void reflectSelectedObjectsInfo(const ObjectList& objects) override;

    void changeCalendarFormat();
    // A day picked by the user: its year and month become the start.
    void didSelectCalendarPicker(const QDate& date);

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The picker's font, down from the panel's, until its seven day columns
    // fit the sidebar's width: wider than its room, the picker scrolls its
    // grid and the first column goes out of sight.
    void fitCalendarPicker();
    void setCalendarPicker(const NCWCalendar& object);
    void setFormatMenu(const NCWCalendar& object);
    void calenderEdit(const std::function<bool(const CalendarList&)>& process);

    const QCalendar calendar_{QCalendar::System::Gregorian};
};
