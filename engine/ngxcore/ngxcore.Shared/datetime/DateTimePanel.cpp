/*
 * Fills the default settings of new date/time and calendar objects. Both panels take their fonts
 * from the shared font panel, and the calendar panel also resets its own settings and asks ICU for
 * the first weekday.
 */
#include "datetime/DateTimePanel.h"

#include <memory>
#include <typeinfo>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/uloc.h>

#include "document/Ngx.h"
#include "fonts/objects/FontObj.h"

namespace ngxcore {

namespace {

// The calls are qualified to bypass virtual dispatch: a plain LoadProfile would re-enter the
// derived override that called this function and never end.
void TakeSharedFonts(CFontPanel& panel) {
    panel.CFontPanel::Copy(static_cast<CNxPanel*>(CFontObj::GetFontPanel()));
    panel.CNxPanel::LoadProfile();
}

}  // namespace

CDateTimePanel::CDateTimePanel(int mode) {
    Ngx::m_pDateTimePanelType = &typeid(CDateTimePanel);
    m_DateTimeDraw.m_nMode = mode;
    m_DateTimeDraw.m_nFormat = mode > 0 ? CDateTimeDraw::kTimeFormatBase : 18736;
    m_DateTimeDraw.m_bPrintCurrentDateTime = 0;
    m_DateTimeDraw.m_bVertical = 0;
}

void CDateTimePanel::LoadProfile() { TakeSharedFonts(*this); }

CCalendarPanel::CCalendarPanel() { SetDefaults(); }

void CCalendarPanel::SetDefaults() {
    CDateTimeDraw& d = m_DateTimeDraw;
    d.m_nFormat = 0;
    d.m_nFirstDay = 0;
    d.m_colorPublicHolidays = CNxColor(0x00FF00, 1);
    d.m_colorWeeklyHolidays = CNxColor(0x0000FF, 1);
    d.m_bCirclePublicHolidays = 0;
    for (int& flag : d.m_bWeeklyHolidays) flag = 0;
    d.m_bWeeklyHolidays[0] = d.m_bWeeklyHolidays[6] = 1;
}

void CCalendarPanel::LoadProfile() {
    TakeSharedFonts(*this);
    SetDefaults();
    // Must come after SetDefaults, which puts the first day back to 0.
    m_DateTimeDraw.m_nFirstDay = FirstDayOfWeek(Ngx::m_LangID);
}

int CCalendarPanel::FirstDayOfWeek(int langId) {
    // One byte more than the length passed to ICU, so the name stays terminated even when all 32
    // are filled.
    char name[33] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_getLocaleForLCID(static_cast<uint32_t>(langId), name, 32, &status);
    if (U_FAILURE(status) || name[0] == 0) return 0;
    status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icu::Locale(name), status));
    if (U_FAILURE(status) || !calendar) return 0;
    const UCalendarDaysOfWeek first = calendar->getFirstDayOfWeek(status);
    if (U_FAILURE(status)) return 0;
    // ICU counts from Sunday = 1, so Monday, 2, becomes 1.
    return static_cast<int>(first) - 1;
}

}  // namespace ngxcore
