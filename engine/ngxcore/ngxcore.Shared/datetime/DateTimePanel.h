#pragma once
// The class-wide panels that hold the defaults of new date/time and calendar
// objects: the font panel's fonts plus one settings record each.
#include "datetime/DateTimeDraw.h"
#include "fonts/objects/FontPanel.h"

namespace ngxcore {

class CDateTimePanel : public CFontPanel {
public:
    // Mode 0 shows dates (long date style), above 0 times (short time style).
    explicit CDateTimePanel(int mode = 0);
    ~CDateTimePanel() override = default;

    void SaveProfile() override {}
    // The fonts of the shared font panel and the default pen, brush and
    // colours; the settings keep the defaults of construction.
    void LoadProfile() override;

    CDateTimeDraw m_DateTimeDraw;
};

class CCalendarPanel : public CFontPanel {
public:
    CCalendarPanel();
    ~CCalendarPanel() override = default;

    void SaveProfile() override {}
    // As the date/time panel, and the first day of the week of the engine's
    // language.
    void LoadProfile() override;
    // The weekday ICU's calendar starts the week with in the locale of a
    // Windows language identifier, 0 = Sunday; 0 when ICU knows none.
    static int FirstDayOfWeek(int langId);

    CDateTimeDraw m_DateTimeDraw;

private:
    void SetDefaults();
};

}  // namespace ngxcore
