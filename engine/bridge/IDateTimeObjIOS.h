#pragma once
// The wrapper of a date/time stamp: its stamp, font and paragraph records,
// and the formatting of any date or time for the format pickers.
#include "DateTimePropertyIOS.h"
#include "FontPropertyIOS.h"
#include "INxObjIOS.h"
#include "TextPropertyIOS.h"

#include <string>

namespace ngxcore {
class IDateTimeObj;
}

class IDateTimeObjIOS : public INxObjIOS {
public:
    void Initialize(ngxcore::INxObj* object) override;
    std::shared_ptr<INxObjIOS> clone() override;
    ngxcore::IDateTimeObj* getDateTimeObj() const { return pDateTimeObj; }

    void getProperty(DateTimePropertyIOS& property);
    void setProperty(const DateTimePropertyIOS& property);
    void getFontProperty(FontPropertyIOS& property);
    void setFontProperty(const FontPropertyIOS& property);
    void getTextProperty(TextPropertyIOS& property);
    void setTextProperty(const TextPropertyIOS& property);
    // Depend only on the arguments, never on the object's own settings.
    std::string getDateString(int64_t format, int64_t year, int64_t month, int64_t day);
    std::string getTimeString(int64_t format, int64_t hour, int64_t minute);

private:
    ngxcore::IDateTimeObj* pDateTimeObj = nullptr;
};
