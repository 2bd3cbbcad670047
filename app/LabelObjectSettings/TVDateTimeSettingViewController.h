#pragma once
// The Timestamp tab: the format menu, each entry showing the stamp's own
// value in that format; printing the current date or time or a fixed one;
// the fixed value; and an offset of 0 to 99 units before or after the
// printed value. The first selected stamp decides whether the controls speak
// of a date or a time; a change goes to every selected stamp.
#include "LabelObjectSettings/TVDateTimeSettingLimits.h"
#include "LabelObjectSettings/TVSettingViewController.h"

#include "Enumerable.h"
#include "NCWDateUnit.h"

#include <QCalendar>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class NCWDatetime;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class TVStepper;

// The offset units of a date; the raw value is the menu position.
class AdditionDateUnit : public EnumerableCase<AdditionDateUnit, 4> {
public:
    enum Case : int { Days, Weeks, Months, Years };
    constexpr AdditionDateUnit(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return position(); }
    static std::vector<AdditionDateUnit> list() { return values(); }
    QString getString() const;
    NCWDateUnit getNgxUnit() const;
    // None for a time unit.
    static std::optional<AdditionDateUnit> init(NCWDateUnit unit);
};

// The offset units of a time; the raw value is the menu position.
class AdditionTimeUnit : public EnumerableCase<AdditionTimeUnit, 2> {
public:
    enum Case : int { Minutes, Hours };
    constexpr AdditionTimeUnit(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return position(); }
    static std::vector<AdditionTimeUnit> list() { return values(); }
    QString getString() const;
    NCWDateUnit getNgxUnit() const;
    // None for a date unit.
    static std::optional<AdditionTimeUnit> init(NCWDateUnit unit);
};

// Whether the offset moves the printed value later or earlier.
class BeforeAfterUnit : public EnumerableCase<BeforeAfterUnit, 2> {
public:
    enum Case : int { After, Before };
    constexpr BeforeAfterUnit(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return position(); }
    static std::vector<BeforeAfterUnit> list() { return values(); }
    QString getString() const;
};

class TVDateTimeSettingViewController : public TVSettingViewController {
    Q_OBJECT
public:
    using DatetimeList = std::vector<std::shared_ptr<NCWDatetime>>;

    explicit TVDateTimeSettingViewController(QWidget* parent = nullptr);

    // The initial controller of the layout "DateProperty".
    static void registerLayout();

    QComboBox* formatPopUp = nullptr;
    QCheckBox* printDateCheck = nullptr;
    QDateTimeEdit* dateTimePicker = nullptr;
    QLabel* dateTimeTitleLabel = nullptr;
    TVStepper* additionDateTimeStepper = nullptr;
    QLineEdit* additionDateTimeTextField = nullptr;
    QComboBox* additionDateTimeMenu = nullptr;
    QComboBox* additionBeforeAfterMenu = nullptr;
    QLabel* formatField = nullptr;
    QLabel* addtionSubField = nullptr;

    void reflectSelectedObjectsInfo(const ObjectList& objects) override;

    // The controls' actions; each reads the controls and the selection afresh.
    void changeFormat();
    void changePrintDateCheck();
    // The picker's value once the user has committed it.
    void didSelectDateTimePicker();
    void pushAdditionDateTimeStepper();
    void pushAdditionDateTimeMenu();
    void pushAdditionBeforeAfterMenu();
    // The amount field lost focus or took Return.
    void controlTextDidEndEditing();

protected:
    void viewDidLoad() override;

private:
    void setDateTimeLabelString(const NCWDatetime& object);
    void setPrintDateCheck(const NCWDatetime& object);
    void enableAdditionDateTimeUI(bool enable);
    void setFormatMenu(NCWDatetime& object);
    void setAdditionMenu(const NCWDatetime& object);
    void setBeforeAfterMenu(const NCWDatetime& object);
    void setDateTimePicker(const NCWDatetime& object);
    void setAdditionDateTimeUI(const NCWDatetime& object);
    void setAdditionDateTimeObject();
    // One document edit over the targets when every one is a stamp, else
    // over none; `process` answers whether anything changed.
    void dateObjectEdit(const std::function<bool(const DatetimeList&)>& process);
    static int64_t getInputAdditionCount(int64_t count);
    void setLanguage();
    static QString getString(const char* key);

    // Every split and join of the picker's value goes through it, whatever
    // calendar the user's locale prefers.
    const QCalendar calendar_{QCalendar::System::Gregorian};
};
