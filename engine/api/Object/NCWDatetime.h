#pragma once
// A date or time stamp on the label: fixed, or the current one at printing
// moved by a period. Writes other than the colour go to the engine without a
// refresh and so leave the document's modified flag alone.
#include "DateTimePropertyIOS.h"
#include "FontPropertyIOS.h"
#include "IDateTimeObjIOS.h"
#include "NCWDateFormat.h"
#include "NCWDateUnit.h"
#include "NCWFontProperty.h"
#include "NCWObject.h"
#include "NCWTextProperty.h"
#include "NCWTimeFormat.h"
#include "TextPropertyIOS.h"

#include <string>
#include <vector>

class NCWDatetime : public NCWObject, public NCWTextProperty, public NCWFontProperty {
public:
    NCWDatetime(std::shared_ptr<IDateTimeObjIOS> iDateTimeObj, std::shared_ptr<INgxIOS> iNgx);

    std::string className() const override { return "TVNGXWrapperMac.NCWDatetime"; }
    const std::shared_ptr<IDateTimeObjIOS>& iDateTimeObj() const { return iDateTimeObj_; }
    const DateTimePropertyIOS& dateTimeProperty() const { return dateTimeProperty_; }

    static constexpr int64_t MAX_ADD_VALUE = 99;
    static constexpr int64_t MIN_ADD_VALUE = -99;

    NCWDateFormat dateFormat() const { return NCWDateFormat::objectFromFormatId(dateTimeProperty_.nFormat); }
    void setDateFormat(NCWDateFormat format);
    NCWTimeFormat timeFormat() const { return NCWTimeFormat::objectFromFormatId(dateTimeProperty_.nFormat); }
    void setTimeFormat(NCWTimeFormat format);
    bool isAuto() const { return dateTimeProperty_.bPrintCurrentDateTime; }
    void setIsAuto(bool on);
    bool dateOrTime() const { return dateTimeProperty_.bDateOrTime; }
    // Also moves a forward unit that does not suit the new kind.
    void setDateOrTime(bool date);
    bool isForward() const { return dateTimeProperty_.bForward; }
    void setIsForward(bool on);
    NCWDateUnit forwardUnit() const;
    void setForwardUnit(NCWDateUnit unit);
    int64_t forwardPeriod() const { return dateTimeProperty_.nForwardPeriod; }
    void setForwardPeriod(int64_t period);
    int64_t year() const { return dateTimeProperty_.nYear; }
    void setYear(int64_t year);
    int64_t month() const { return dateTimeProperty_.nMonth; }
    void setMonth(int64_t month);
    // Any day 1 to 31, whatever the month.
    int64_t day() const { return dateTimeProperty_.nDay; }
    void setDay(int64_t day);
    int64_t hour() const { return dateTimeProperty_.nHour; }
    void setHour(int64_t hour);
    int64_t minute() const { return dateTimeProperty_.nMinute; }
    void setMinute(int64_t minute);

    bool isSupportedFormat() const;

    // Any date or time in any format, leaving the object's settings alone.
    std::string formattedTimeString(NCWTimeFormat format, int64_t hour, int64_t minute);
    std::vector<std::string> formattedTimeString(const std::vector<NCWTimeFormat>& formatList, int64_t hour,
                                                 int64_t minute);
    std::string formattedDateString(NCWDateFormat format, int64_t year, int64_t month, int64_t day);
    std::vector<std::string> formattedDateString(const std::vector<NCWDateFormat>& formatList, int64_t year,
                                                 int64_t month, int64_t day);

    // The font and text interfaces.
    const FontPropertyIOS& fontProperty() const override { return fontProperty_; }
    const TextPropertyIOS& textProperty() const override { return textProperty_; }
    INgxIOS* fontDocument() const override { return iNgx_.get(); }
    void updateFontProperty() override;
    void updateTextProperty() override;
    void updateFramePosition() override { updatePosition(); }
    NCWObject* effectObject() override { return this; }

    void updateProperties() override;

private:
    void send();

    std::shared_ptr<IDateTimeObjIOS> iDateTimeObj_;
    DateTimePropertyIOS dateTimeProperty_;
    TextPropertyIOS textProperty_;
    FontPropertyIOS fontProperty_;
};

// Every setting of one stamp, taken before and after an edit to tell whether
// the edit changed anything.
class NCWDatetimeHolder {
public:
    explicit NCWDatetimeHolder(const NCWDatetime& datetime);
    // Called on the newer snapshot with the older one.
    bool hasChanged(const NCWDatetimeHolder& oldProperty) const;

    NCWDateFormat dateFormat;
    NCWTimeFormat timeFormat;
    bool isAuto, dateOrTime, isForward;
    NCWDateUnit forwardUnit;
    int64_t forwardPeriod, year, month, day, hour, minute;
    std::string fontName;
    bool isBold, isItalic, isVertical;
    int64_t fontSize;
    NCWTextVerticalAlign verticalAlign;
    NCWTextHorizontalAlign horizontalAlign;
    int64_t charSpace, lineSpace;
    NCWTextControl control;
    NCWColor color;
    int64_t effect;

private:
    bool textOrFontChanged(const NCWDatetimeHolder& other) const;
};
