/*
 * Keeps the settings of a document: string table, font paths, modified flag, writing direction,
 * show mode, editing styles, holidays and panels. Most setters just store a value for later
 * readers, but the direction is also passed on to the objects. The show mode is kept on the sheet,
 * not in the document, so it can be neither set nor read without one. OnChangePage calls
 * SetModifiedFlag while it applies a paper change.
 */
#include "document/Ngx.h"

#include "document/LayoutPage.h"
#include "document/NgxLocalRes.h"
#include "objects/NxObj.h"
#include "objects/NxPanel.h"
#include "printer/sheet/LaySheet.h"

#include <algorithm>

namespace ngxcore {

namespace {
constexpr uint32_t kMonths = 12;
// Each month has 31 flags whatever its length, so arrays passed in or out must hold 31 entries
// even for February.
constexpr uint32_t kDays = 31;
}  // namespace

bool Ngx::InitStringResource(const std::string& folder) {
    auto table = std::make_unique<NgxLocalRes>();
    // The plain pointer is taken first because table is empty after the move. The new table stays
    // in place even when init returns false.
    NgxLocalRes* fresh = table.get();
    g_NgxLocalRes = std::move(table);  // the previous table goes once the new one is in place
    return fresh->init(static_cast<uint32_t>(m_LangID), folder);
}

void Ngx::setFontPath(const std::string& fontPath, const std::string& extFontPath) {
    m_strFontPath = fontPath;
    m_strExtFontPath = extFontPath;
}

// --- modified flag and modes ------------------------------------------------------

void Ngx::SetModifiedFlag(bool modified) {
    // The stored sheet rectangle is emptied on every call, also when the flag is being cleared.
    m_rcSheet = CRect();
    m_bModified = modified;
    CLayoutSheet* sheet = GetLayoutSheet();
    if (modified && sheet && sheet->IsAuto())
        if (CBkgrObj* bk = GetBkgrObj()) bk->SetAdjustSpace();
}

// Objects are told only when the direction really changes; a repeated call with the same value
// stops here.
void Ngx::SetRTLMode(bool on) {
    if (on == m_bRTL) return;
    m_bRTL = on;
    if (CNxObjList* list = GetObjects())
        for (CNxObj* obj : *list)
            if (obj) obj->SetRTLMode(on);
}

// Without a sheet the mode is dropped silently, and GetShowMode then answers ShowModeUnknown.
void Ngx::setShowMode(enumShowMode mode) {
    if (CLayoutSheet* sheet = GetLayoutSheet()) sheet->m_nShowMode = mode;
}

enumShowMode Ngx::GetShowMode() {
    CLayoutSheet* sheet = GetLayoutSheet();
    return sheet ? static_cast<enumShowMode>(sheet->m_nShowMode) : ShowModeUnknown;
}

bool Ngx::GetMonoMode() {
    return GetShowMode() == ShowModeMono;
}

// Switching off selects the full mode whatever was set before, so turning mono on and off again
// does not restore a third mode.
void Ngx::SetMonoMode(bool on) {
    setShowMode(on ? ShowModeMono : ShowModeFull);
}

// --- editing-view styles ------------------------------------------------------------

void Ngx::SetHandleStyle(bool round, int32_t width, uint32_t frameColor, uint32_t brushColor,
                         uint32_t frameColorEx, uint32_t brushColorEx, bool hide, bool hideEx) {
    // The handle size that GetHandleStyle also returns is not among these arguments and keeps its
    // value.
    m_bHandleRound = round;
    m_nHandleWidth = width;
    m_colorHandleFrame = frameColor;
    m_colorHandleBrush = brushColor;
    m_colorHandleFrameEx = frameColorEx;
    m_colorHandleBrushEx = brushColorEx;
    m_bHandleHide = hide;
    m_bHandleHideEx = hideEx;
}

// The initialiser follows the order of the structure, both frame colours and then both brush
// colours, whereas SetHandleStyle takes them in frame and brush pairs.
_HandleStyle Ngx::GetHandleStyle() const {
    return _HandleStyle{m_sizeHandle,         m_bHandleRound,       m_nHandleWidth,
                        m_colorHandleFrame,   m_colorHandleFrameEx, m_colorHandleBrush,
                        m_colorHandleBrushEx, m_bHandleHide,        m_bHandleHideEx};
}

void Ngx::SetObjectFrameStyle(uint32_t style, int32_t width, uint32_t color) {
    m_logpenFrame.lopnStyle = style;
    // A pen's width is a point of which only x is used, so y is left alone.
    m_logpenFrame.lopnWidth.x = width;
    m_logpenFrame.lopnColor = color;
}

// --- holidays -------------------------------------------------------------------------

// Months and days outside the calendar address no flag: nothing is written
// and every day reads as no holiday.
void Ngx::SetCalendarHoliday(uint32_t month, const bool* flags) {
    if (month < 1 || month > kMonths || !flags) return;
    // Months count from 1 and rows from 0: March, month 3, is copied to row 2.
    std::copy(flags, flags + kDays, m_bFestFlag[month - 1]);
}

void Ngx::GetCalendarHoliday(uint32_t month, bool* flags) {
    if (!flags) return;
    if (month < 1 || month > kMonths) {
        // The caller's array is filled even for a bad month, so it never reads leftover values.
        std::fill(flags, flags + kDays, false);
        return;
    }
    std::copy(m_bFestFlag[month - 1], m_bFestFlag[month - 1] + kDays, flags);
}

// The first argument is ignored, so a flag depends on month and day alone: 25 December reads
// [11][24]. Day 30 of February passes the check and returns whatever was stored there.
bool Ngx::GetFestFlag(int, int month, int day) {
    if (month < 1 || month > static_cast<int>(kMonths) || day < 1 || day > static_cast<int>(kDays))
        return false;
    return m_bFestFlag[month - 1][day - 1];
}

// --- catalogues -------------------------------------------------------------------------

void Ngx::GetBcdProtocolList(std::vector<BcdProtocol>& list) {
    // Written out because the values are not consecutive: 12 is followed by 269, and 18 by 787.
    static const int kProtocols[] = {0,  1,  2,   3,   4,   5,   6,  7,   8,   9,   10,
                                     11, 12, 269, 782, 783, 784, 18, 787, 788, 789, 22};
    list.clear();
    for (int p : kProtocols) list.push_back(static_cast<BcdProtocol>(p));
}

void Ngx::GetClassList(std::vector<std::u16string>& list) {
    list = {u"Barcode", u"Symbol", u"Frame",       u"Bitmap",   u"Clipart", u"Picture", u"Montage",
            u"Cable",   u"Table",  u"ArrangeText", u"DateTime", u"Text",    u"Calendar"};
}

// --- attribute panels -----------------------------------------------------------------------

void Ngx::AddPanel(CNxPanel* panel) {
    m_panels.Add(panel);
}

void Ngx::RemovePanel(CNxPanel* panel) {
    m_panels.Remove(panel);
}

CNxPanel* Ngx::GetPanel(const std::type_info& type) {
    return m_panels.GetPanel(type);
}

}  // namespace ngxcore
