/*
 * Keeps a calendar label's settings in one CDateTimeDraw member, fits the frame to the chosen
 * format and paints the months. A new object takes its settings from a shared panel; property
 * setters, attribute copies, the XML reader and the exchange with the date/time object then change
 * that same member. Draw cuts the text rectangle into month cells with GetMonthGrid and
 * GetMonthCell and hands each filled cell to CalendarPaint, which relies on the angle Draw has
 * just stored.
 */
#include "datetime/CalendarObj.h"

#include <algorithm>

#include "canvas/NxCanvas.h"
#include "datetime/DateTimeObj.h"
#include "datetime/DateTimePanel.h"
#include "datetime/FontValue.h"
#include "datetime/ObjectFrame.h"
#include "datetime/SettingsTransfer.h"
#include "objects/NxGdi.h"
#include "objects/NxObjRegistry.h"
#include "objects/NxObjRoot.h"
#include "objects/NxPanelList.h"
#include "package/NgxCtrl.h"
#include "printer/sheet/LaySheet.h"
#include "table/TableFontDispatch.h"

namespace ngxcore {

CNxPanel* CCalendarObj::m_pCalendarPanel = nullptr;
// GetProperties undoes this table with a switch, so a new order or entry here needs the same
// change there.
const int CCalendarObj::IDCONVTBL[4] = {CDateTimeDraw::CalLineMB, CDateTimeDraw::CalGridMB, CDateTimeDraw::CalLine,
                                        CDateTimeDraw::CalGrid};

namespace {

CNxObj* NewCalendarObj(const CRect& rect) { return new CCalendarObj(rect); }

// 6003 is the document's insert command for calendars.
const NxObjKindRegistration<CCalendarObj> kCalendarKind("CCalendarObj", nullptr, &NewCalendarObj, 6003);
// A table cell holding one reaches its font through the table's dispatch.
const TableFontPropertyRegistration kTableFontRow(u"Calendar", TableFontPropertiesOf<ICalendarObj>());

// UpdateAttributes compares the mask with this exact value: a mask with one bit missing takes no
// calendar settings from the panel.
constexpr uint32_t kAll = 0xFFFFFFFF;
// A larger period from a file draws this many months and no more: each costs
// a few microseconds to lay out, so 2^16 take a quarter of a second, and the
// billion a file may ask for would keep the editor drawing for over an hour.
constexpr int kMaxPeriod = 65536;

int ToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Red sits in the low byte, so 255, 128, 0 gives 0x0080FF. Masking keeps a component out of its
// neighbour: 256 counts as 0.
uint32_t Rgb(int red, int green, int blue) {
    return uint32_t(red & 0xFF) | (uint32_t(green & 0xFF) << 8) | (uint32_t(blue & 0xFF) << 16);
}

}  // namespace

CCalendarObj::CCalendarObj() {
    // The panel goes first because ApplyPanel replaces m_DateTimeDraw as a whole; a mode set
    // before it would be lost.
    ApplyPanel();
    m_DateTimeDraw.m_nMode = 2;
    ClearDecoration();
    m_pParent = nullptr;
    m_pen.m_nStyle = 5;
    SetObjectName(u"Calendar");
}

CCalendarObj::CCalendarObj(const CRect& rect) : CFontObj(rect) {
    ApplyPanel();
    m_DateTimeDraw.m_nMode = 2;
    // ApplyPanel has refitted m_rect to the proportions of the panel's format, so the rectangle
    // asked for is put back.
    m_rect = rect;
    m_pen.m_nStyle = 5;
}

void CCalendarObj::ApplyPanel() {
    UpdateAttributes(kAll, 0, GetPanel());
    ClearDecoration();
}

void CCalendarObj::ClearDecoration() { m_fontCur.m_nUnderline = m_fontCur.m_nStrikeout = 0; }

CNxPanel* CCalendarObj::GetPanel() {
    if (!m_pCalendarPanel) {
        CNxPanelList::RegisterPanelPointer(&m_pCalendarPanel);
        auto* panel = new CCalendarPanel;
        panel->LoadProfile();
        NxObjRoot::AddPanel(panel);
        m_pCalendarPanel = panel;
    }
    return m_pCalendarPanel;
}

INxObj* CCalendarObj::Clone() {
    // The constructor loads the panel's settings; the two copies below then replace them with this
    // object's own.
    auto* copy = new CCalendarObj(m_rect);
    copy->CFontObj::Copy(*this);
    copy->CopyAttributes(this, kAll);
    return static_cast<ICalendarObj*>(copy);
}

void CCalendarObj::Copy(const CCalendarObj& other) {
    CFontObj::Copy(other);
    CopyAttributes(const_cast<CCalendarObj*>(&other), kAll);
}

// ---- properties ----

void CCalendarObj::SetProperties(_CalendarProperty p) {
    CDateTimeDraw& d = m_DateTimeDraw;
    // Runs are cached by font, size and text and stay until the cache is cleared, so clearing on a
    // change keeps those for old sizes from piling up.
    d.CalCacheClear();
    const int previousFormat = d.m_nFormat;
    d.m_nFormat = p.nFormat >= 0 && p.nFormat < 4 ? IDCONVTBL[p.nFormat] : CDateTimeDraw::CalLine;
    d.m_nYear = std::clamp(p.nStartingYear, 1972, 2036);
    d.m_nMonth = std::clamp(p.nStartingMonth, 1, 12);
    d.m_nTimePeriod = std::max(p.nTimePeriod, 1);
    d.m_nArrangement = std::max(p.nArrangement, 1);
    d.m_nOrder = p.nOrder;
    std::copy(std::begin(p.nWeeklyHolidays), std::end(p.nWeeklyHolidays), d.m_bWeeklyHolidays);
    d.m_colorWeeklyHolidays = Rgb(p.nWeeklyHolidaysColorRed, p.nWeeklyHolidaysColorGreen, p.nWeeklyHolidaysColorBlue);
    d.m_nFirstDay = p.nFirstDay;
    d.m_colorPublicHolidays = Rgb(p.nPublicHolidaysColorRed, p.nPublicHolidaysColorGreen, p.nPublicHolidaysColorBlue);
    d.m_bCirclePublicHolidays = p.bCirclePublicHolidays;
    // On an object with a root, just a change of format refits the frame; other changes keep the
    // size it has. Without a root it is refitted each time.
    if (!m_pRoot || d.m_nFormat != previousFormat) SetInitSize();
    // Without a root the settings also go to the shared panel, from which the constructors take
    // the start values of later calendars.
    if (!m_pRoot) UpdatePanel(kAll, 0, nullptr);
}

void CCalendarObj::GetProperties(_CalendarProperty& p) {
    const CDateTimeDraw& d = m_DateTimeDraw;
    switch (d.m_nFormat) {
        case CDateTimeDraw::CalGridMB: p.nFormat = 1; break;
        case CDateTimeDraw::CalLine: p.nFormat = 2; break;
        case CDateTimeDraw::CalGrid: p.nFormat = 3; break;
        default: p.nFormat = 0; break;
    }
    p.nStartingYear = d.m_nYear;
    p.nStartingMonth = d.m_nMonth;
    p.nTimePeriod = d.m_nTimePeriod;
    p.nArrangement = d.m_nArrangement;
    p.nOrder = d.m_nOrder;
    std::copy(std::begin(d.m_bWeeklyHolidays), std::end(d.m_bWeeklyHolidays), p.nWeeklyHolidays);
    const uint32_t weekly = d.m_colorWeeklyHolidays.m_rgbColor, festival = d.m_colorPublicHolidays.m_rgbColor;
    p.nWeeklyHolidaysColorRed = int(weekly & 0xFF);
    p.nWeeklyHolidaysColorGreen = int((weekly >> 8) & 0xFF);
    p.nWeeklyHolidaysColorBlue = int((weekly >> 16) & 0xFF);
    p.nFirstDay = d.m_nFirstDay;
    p.nPublicHolidaysColorRed = int(festival & 0xFF);
    p.nPublicHolidaysColorGreen = int((festival >> 8) & 0xFF);
    p.nPublicHolidaysColorBlue = int((festival >> 16) & 0xFF);
    p.bCirclePublicHolidays = d.m_bCirclePublicHolidays != 0;
}

void CCalendarObj::SetFontProperties(_FontProperty f) {
    m_DateTimeDraw.CalCacheClear();
    CFontObj::SetProperties(f);
    m_fontCur.m_nOrgPoint = m_fontCur.m_nPoint;
    ClearDecoration();
    UpdatePanel(0x100, 0, nullptr);
    if (!m_pRoot) SetInitSize();
}

void CCalendarObj::SetFontName(std::u16string face) {
    m_DateTimeDraw.CalCacheClear();
    UpdateFontValue(*this, FontFace, 0, face);
}

void CCalendarObj::SetFontColor(uint32_t colour) {
    m_DateTimeDraw.CalCacheClear();
    UpdateFontValue(*this, FontColour, colour);
}

void CCalendarObj::SetFontStyle(bool bold, bool italic) {
    m_DateTimeDraw.CalCacheClear();
    UpdateFontValue(*this, FontStyle, (bold ? 2 : 0) + (italic ? 1 : 0));
}

void CCalendarObj::SetFontEffect(int32_t effect) {
    m_DateTimeDraw.CalCacheClear();
    UpdateFontValue(*this, FontEffect, effect);
}

void CCalendarObj::SetFontStyle(std::u16string style) {
    m_DateTimeDraw.CalCacheClear();
    ChangeFontStyle(style);
    ClearDecoration();
}

// ---- attributes ----

bool CCalendarObj::UpdateAttributes(uint64_t mask, int64_t changed, CObject* source) {
    const bool applied = CFontObj::UpdateAttributes(mask, changed, source);
    // Mask bit 0x100 together with the value 2 in changed gives false even when the base class
    // applied the change: changed 2 or 3 does so, changed 1 does not.
    bool result = applied && (!(mask & 0x100) || !(changed & 2));
    CObject* panel = source ? source : GetPanel();
    // A full mask with a calendar panel replaces the whole drawing state, returns true whatever
    // the base answered and refits the frame, since the panel's format may need other proportions.
    // Another kind of source, or a partial mask, changes no calendar settings here.
    if (auto* p = dynamic_cast<CCalendarPanel*>(panel); p && mask == kAll) {
        m_DateTimeDraw = p->m_DateTimeDraw;
        ClearDecoration();
        SetInitSize();
        return true;
    }
    ClearDecoration();
    // A font change alone never reshapes the calendar.
    if (applied && !(mask & 0x100)) SetInitSize();
    return result;
}

bool CCalendarObj::UpdatePanel(uint64_t mask, int64_t changed, CObject* panel) {
    const bool fonts = mask != 0x80000000u && CFontObj::UpdatePanel(mask, changed, panel);
    // The font result is already stored and the settings copy is the left operand, so success of
    // one step does not skip the other.
    return CopySettingsToPanel<CCalendarPanel>(*this, mask, panel) || fonts;
}

bool CCalendarObj::CopyAttributes(CNxObj* source, uint64_t mask) {
    // The font part is skipped when bit 31 of the mask is set, except for the full mask:
    // 0x80000100 skips it, 0x100 and 0xFFFFFFFF do not.
    const bool base =
        (mask == kAll || static_cast<int32_t>(mask & 0xFFFFFFFFu) >= 0) && CFontObj::CopyAttributes(source, mask);
    return CopySettingsFrom(*this, source) || base;
}

bool CCalendarObj::MoveTo(const tagRECT& rect) {
    m_DateTimeDraw.CalCacheClear();
    CNxObj::MoveTo(rect);
    return true;
}

void CCalendarObj::SetPosProperties(_PosProperty property) {
    m_DateTimeDraw.CalCacheClear();
    CNxObj::SetPosProperties(property);
}

void CCalendarObj::SetColorProperties(_ColorProperty property) {
    m_DateTimeDraw.CalCacheClear();
    CNxObj::SetColorProperties(property);
}

void CCalendarObj::SetLayoutSheet(CLayoutSheet* sheet) {
    CFontObj::SetLayoutSheet(sheet);
    m_DateTimeDraw.m_colorPublicHolidays.SetLayoutSheet(sheet);
    m_DateTimeDraw.m_colorWeeklyHolidays.SetLayoutSheet(sheet);
}

int64_t CCalendarObj::QueryObject(uint32_t code, uint64_t parameter, int64_t out) {
    if (code == 30) return 0;
    if (code == 34) return 1;
    return CFontObj::QueryObject(code, parameter, out);
}

// ---- layout ----

void CCalendarObj::SetInitSize() {
    // The anchor point is measured before and after the resize and the frame is shifted by the
    // difference, so the anchor stays put. If it lay at x 500 and lies at 450 afterwards, the
    // object moves by 50.
    const CPoint p0 = CNxObj::GetPosition(m_rect, m_nAnchor);
    ChangeCalendarSize();
    const CPoint p1 = CNxObj::GetPosition(m_rect, m_nAnchor);
    CNxObj::MoveTo(static_cast<int32_t>(p0.x - p1.x), static_cast<int32_t>(p0.y - p1.y));
}

void CCalendarObj::ChangeCalendarSize() {
    // The proportions apply to the area inside the margin, so the margin is taken off first and
    // put back afterwards.
    const int margin = GetRectMargin();
    CRect r = m_rect;
    r.DeflateRect(margin, margin);
    const int format = m_DateTimeDraw.m_nFormat;
    ProportionCalendarFrame(*this, r, format == CDateTimeDraw::CalLineMB || format == CDateTimeDraw::CalLine ? 10 : 2);
    r.InflateRect(margin, margin);
    m_rect = r;
}

// Arrangements 1 to 3 fix the number of columns and 4 to 6 fix 1 to 3 rows; the other dimension is
// rounded up to hold the period. Seven months give 2 columns and 4 rows with arrangement 2, and 2
// rows of 4 with arrangement 5. Line formats, a period below 1 and arrangements above 6 give a
// single cell.
void CCalendarObj::GetMonthGrid(int& columns, int& rows) const {
    const CDateTimeDraw& d = m_DateTimeDraw;
    columns = rows = 1;
    if (d.m_nFormat != CDateTimeDraw::CalGridMB && d.m_nFormat != CDateTimeDraw::CalGrid) return;
    const int period = std::min(d.m_nTimePeriod, kMaxPeriod);
    if (period <= 0) return;
    // The drawing divides by the arrangement: below 1 it counts as 1.
    const int a = std::max(d.m_nArrangement, 1);
    if (a <= 3) {
        columns = a;
        rows = (period + a - 1) / a;
    } else if (a <= 6) {
        rows = a - 3;
        columns = (period + rows - 1) / rows;
    }
}

CRect CCalendarObj::GetMonthCell(const CRect& text, int columns, int rows, int row, int column, int& month) const {
    const CDateTimeDraw& d = m_DateTimeDraw;
    const bool quarter = m_nAngle == 90 || m_nAngle == 270;
    // On a quarter turn the grid's rows lie side by side across the text rectangle, so its width
    // is divided by rows and its height by columns. Whole division leaves a remainder unused: 100
    // across 3 columns gives cells of 33 and a strip of 1.
    const int64_t w = text.Width() / (quarter ? rows : columns), h = text.Height() / (quarter ? columns : rows);
    int64_t left;
    int64_t top;
    // Cell (0, 0) starts at the corner that is the top left of the turned label: top left at 0,
    // bottom right at 180, top right at 90 and bottom left at 270.
    switch (m_nAngle) {
        case 0: left = text.left + column * w, top = text.top + row * h; break;
        case 180: left = text.right - (column + 1) * w, top = text.bottom - (row + 1) * h; break;
        case 90: left = text.right - (row + 1) * w, top = text.top + column * h; break;
        default: left = text.left + row * w, top = text.bottom - (column + 1) * h; break;
    }
    // A non-zero order counts along the rows, zero down the columns. With 3 columns and 4 rows,
    // row 1, column 2 is index 5 in the first case and 9 in the second.
    const int index = d.m_nOrder != 0 ? row * columns + column : column * rows + row;
    // Cells past the period get -1: five months in 3 columns and 2 rows leave index 5 empty. The
    // cap matches the one in GetMonthGrid.
    month = index < std::min(d.m_nTimePeriod, kMaxPeriod) ? index : -1;
    return CRect(left, top, left + w, top + h);
}

void CCalendarObj::Draw(INxCanvas* target, DrawFlag flags) {
    if (auto* canvas = dynamic_cast<NxCanvas*>(target)) {
        CNxGdi gdi;
        const CRect text = PaintObjectFrame(*this, canvas, gdi, flags, GetRectMargin());
        // CalendarPaint and TextOutCal turn rectangles and points by this copy of the angle, so it
        // must be set before the first month.
        m_DateTimeDraw.m_nAngle = m_nAngle;

        // A working copy, because the font may be swapped below and CalendarPaint writes back into
        // it; m_fontCur stays as set.
        CNxFontInfo font = m_fontCur;
        const int format = m_DateTimeDraw.m_nFormat;
        if (format >= CDateTimeDraw::CalLineMB && format <= CDateTimeDraw::CalLineMB2 && !font.IsMBFont()) {
            // GetMBFontInfo may overwrite the effect and the decoration, so the effect is put back
            // and the decoration cleared after it.
            const int effect = m_fontCur.m_nEffect;
            GetMBFontInfo(font);
            font.m_nUnderline = font.m_nStrikeout = 0;
            font.m_nEffect = effect;
        }
        int columns = 1, rows = 1;
        GetMonthGrid(columns, rows);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                int month = -1;
                const CRect cell = GetMonthCell(text, columns, rows, r, c, month);
                if (month >= 0) m_DateTimeDraw.CalendarPaint(canvas, font, cell, flags, month);
            }
        }
        gdi.UnSelectObject(canvas);
    }
    CFontObj::Draw(target, flags);
}

// ---- label.xml ----

void CCalendarObj::SerializeXML(CNgxCtrl& ctrl, xmlNodePtr node, bool save) {
    CFontObj::SerializeXML(ctrl, node, save);
    CDateTimeDraw& d = m_DateTimeDraw;
    if (save) {
        xmlNodePtr style = ctrl.CreateNode("text:calendarStyle", node);
        ctrl.SetAttributeLong("format", int64_t(d.m_nFormat) - CDateTimeDraw::CalLineMB, style);
        ctrl.SetAttributeLong("year", d.m_nYear, style);
        ctrl.SetAttributeLong("month", d.m_nMonth, style);
        ctrl.SetAttributeLong("calendarPeriod", d.m_nTimePeriod, style);
        ctrl.SetAttributeLong("calendarRow", d.m_nArrangement, style);
        ctrl.SetAttributeLong("calendarAlign", d.m_nOrder, style);
        // The weekday the weeks start on: a calendar set to start its weeks
        // on Monday came back starting them on the locale's first day.
        ctrl.SetAttributeLong("firstDay", d.m_nFirstDay, style);

        xmlNodePtr holidays = ctrl.CreateNode("text:holyday", node);
        ctrl.SetAttributeBOOL("holyCircle", d.m_bCirclePublicHolidays != 0, holidays);
        ctrl.SetAttributeColor("festColor", d.m_colorPublicHolidays.m_rgbColor, holidays);
        ctrl.SetAttributeLong("festPrintColorNumber", d.m_colorPublicHolidays.m_nColorNumber, holidays);
        ctrl.SetAttributeColor("holiColor", d.m_colorWeeklyHolidays.m_rgbColor, holidays);
        ctrl.SetAttributeLong("holiPrintColorNumber", d.m_colorWeeklyHolidays.m_nColorNumber, holidays);
        ctrl.SetAttributeList("weekHolyday", d.m_bWeeklyHolidays, 7, holidays);
        ctrl.SetAttributeList("monthHolyday", d.m_bPublicHolidays, 31, holidays);
        return;
    }
    xmlNodePtr style = ctrl.GetNode("text:calendarStyle", node);
    // Numbers from the label are cut to the int range, not to the limits of SetProperties;
    // GetMonthGrid therefore caps the period and lifts an arrangement below 1 itself.
    d.m_nFormat = ToInt(ctrl.GetAttributeLong("format", style, 3) + CDateTimeDraw::CalLineMB);
    d.m_nYear = ToInt(ctrl.GetAttributeLong("year", style, 2007));
    d.m_nMonth = ToInt(ctrl.GetAttributeLong("month", style, 1));
    d.m_nTimePeriod = ToInt(ctrl.GetAttributeLong("calendarPeriod", style, 1));
    d.m_nArrangement = ToInt(ctrl.GetAttributeLong("calendarRow", style, 1));
    d.m_nOrder = ToInt(ctrl.GetAttributeLong("calendarAlign", style, 0));
    // Labels written without it keep the first day a new calendar takes.
    if (const int64_t first = ctrl.GetAttributeLong("firstDay", style, -1); first >= 0 && first <= 6)
        d.m_nFirstDay = static_cast<int>(first);

    xmlNodePtr holidays = ctrl.GetNode("text:holyday", node);
    d.m_bCirclePublicHolidays = ctrl.GetAttributeBOOL("holyCircle", holidays, false);
    d.m_colorPublicHolidays.m_rgbColor = ctrl.GetAttributeColor("festColor", holidays, 0x0000FF);
    d.m_colorPublicHolidays.m_nColorNumber = ToInt(ctrl.GetAttributeLong("festPrintColorNumber", holidays, 2));
    d.m_colorWeeklyHolidays.m_rgbColor = ctrl.GetAttributeColor("holiColor", holidays, 0x0000FF);
    d.m_colorWeeklyHolidays.m_nColorNumber = ToInt(ctrl.GetAttributeLong("holiPrintColorNumber", holidays, 2));
    ctrl.GetAttributeList("weekHolyday", holidays, d.m_bWeeklyHolidays, 7, 0);
    ctrl.GetAttributeList("monthHolyday", holidays, d.m_bPublicHolidays, 31, 0);
}


namespace {

// Calendar formats and the identifiers of the older date/time form.
int CalendarFromOlder(int id, int current) {
    // Two older identifiers lead to CalLine and two to CalGrid, so the way back is not exact:
    // 13142 is read as CalLine and returned as 13150. An unknown identifier keeps the calendar's
    // present format.
    switch (id) {
        case 13140: return CDateTimeDraw::CalLineMB;
        case 13141: return CDateTimeDraw::CalGridMB;
        case 13142:
        case 13150: return CDateTimeDraw::CalLine;
        case 13143:
        case 13151: return CDateTimeDraw::CalGrid;
        default: return current;
    }
}

int OlderFromCalendar(int id) {
    switch (id) {
        case CDateTimeDraw::CalLineMB: return 13140;
        case CDateTimeDraw::CalGridMB: return 13141;
        case CDateTimeDraw::CalLine: return 13150;
        case CDateTimeDraw::CalGrid: return 13151;
        default: return id;
    }
}

}  // namespace

CPoint CCalendarObj::RotatePoint(CPoint point, bool reverse) const {
    if (m_nAngle == 0) return point;
    return CDateTimeDraw::TurnAbout(point, m_rect, reverse ? 360 - m_nAngle : m_nAngle);
}

void CCalendarObj::DateTimeToCalendar(CDateTimeObj* d) {
    if (!d) return;
    CNxObj::Copy(d);
    m_fontCur = d->m_fontCur;
    m_fontSB = d->m_fontSB;
    m_fontMB = d->m_fontMB;
    // Settings are taken one by one, which leaves the calendar's own mode and first weekday
    // untouched.
    CDateTimeDraw& to = m_DateTimeDraw;
    const CDateTimeDraw& from = d->m_DateTimeDraw;
    to.m_nYear = from.m_nYear;
    to.m_nMonth = from.m_nMonth;
    to.m_nTimePeriod = from.m_nTimePeriod;
    to.m_nArrangement = from.m_nArrangement;
    to.m_nOrder = from.m_nOrder;
    to.m_colorPublicHolidays = from.m_colorPublicHolidays;
    to.m_colorWeeklyHolidays = from.m_colorWeeklyHolidays;
    to.m_bCirclePublicHolidays = from.m_bCirclePublicHolidays;
    std::copy(std::begin(from.m_bWeeklyHolidays), std::end(from.m_bWeeklyHolidays), to.m_bWeeklyHolidays);
    std::copy(std::begin(from.m_bPublicHolidays), std::end(from.m_bPublicHolidays), to.m_bPublicHolidays);
    to.m_nFormat = CalendarFromOlder(from.m_nFormat, to.m_nFormat);
    to.CalCacheClear();
}

void CCalendarObj::CalendarToDateTime(CDateTimeObj* d) {
    if (!d) return;
    d->CNxObj::Copy(this);
    d->m_fontCur = m_fontCur;
    d->m_fontSB = m_fontSB;
    d->m_fontMB = m_fontMB;
    // Here the whole drawing state is assigned, which carries mode, first weekday and cached runs
    // along; the format is then translated, as the older object uses its own identifiers.
    d->m_DateTimeDraw = m_DateTimeDraw;
    d->m_DateTimeDraw.m_nFormat = OlderFromCalendar(m_DateTimeDraw.m_nFormat);
}

}  // namespace ngxcore
