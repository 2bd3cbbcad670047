/*
 * Keeps a date or time stamp's settings in one CDateTimeDraw value, beside the inherited current
 * font, and makes frame and text agree. New objects take both from a shared panel; setters then
 * write into them and mostly end in SetInitSize, which fits the font to a fixed frame or the frame
 * to the text, with Measure supplying the text's extent. Draw passes the same settings to the date
 * or time painter. Mode 0 is a date and 1 a time; mode 2 is skipped by SetInitSize and by both
 * painters. Loading from XML only fills the fields and starts no sizing itself.
 */
#include "datetime/DateTimeObj.h"

#include <algorithm>
#include <cstdio>

#include "base/FormatString.h"
#include "base/TextEncoding.h"
#include "canvas/NxCanvas.h"
#include "datetime/DateTimePanel.h"
#include "datetime/FontValue.h"
#include "datetime/ObjectFrame.h"
#include "datetime/SettingsTransfer.h"
#include "datetime/DateTimeRun.h"
#include "document/Ngx.h"
#include "document/NgxLocalRes.h"
#include "gdi/NxBitmap.h"
#include "gdi/NxFont.h"
#include "objects/NxGdi.h"
#include "objects/NxObjRegistry.h"
#include "objects/NxObjRoot.h"
#include "objects/NxPanelList.h"
#include "package/NgxCtrl.h"
#include "table/TableFontDispatch.h"
#include "text/TextObj.h"

namespace ngxcore {

// One panel serves all date/time objects; it stays null until GetPanel first needs it.
CNxPanel* CDateTimeObj::m_pDateTimePanel = nullptr;

namespace {

// Type 0 matters here: if the panel was left in mode 2, the constructor brings the new object back
// to mode 0.
CNxObj* NewDateTimeObj(const CRect& rect) { return new CDateTimeObj(rect, 0); }

// 6004 is the document's insert command for dates and times.
const NxObjKindRegistration<CDateTimeObj> kDateTimeKind("CDateTimeObj", nullptr, &NewDateTimeObj, 6004);
// A table cell holding one reaches its font through the table's dispatch.
const TableFontPropertyRegistration kTableFontRow(u"DateTime", TableFontPropertiesOf<IDateTimeObj>());

// In these four lists the position of a name is the stored number, so DATE is 0 and TIME is 1.
// Reordering a list would change the meaning of labels already saved.
const char* const kModes = "DATE,TIME";
const char* const kHorzAligns = "LEFT,CENTER, RIGHT,JUSTIFY,EQUALLEN";
const char* const kVertAligns = "TOP,CENTER,BOTTOM";
const char* const kUnits = "MINUTES,HOURS,DAYS,WEEKS,MONTHS,YEARS";
// Only the low 32 bits are set, although masks are 64 bits wide. UpdateAttributes compares with
// this value for equality, so a mask with all 64 bits set would not count as kAll.
constexpr uint32_t kAll = 0xFFFFFFFF;
constexpr unsigned kMarkerBitmap = 18510;
// A fixed frame shrinks one size or width step at a time; a damaged width
// from a file must not keep it measuring for ever.
constexpr int kMaxFitSteps = 10000;

// Tests single UTF-16 units: U+5E74 and the full-width digit U+FF11 match, a Latin letter does
// not. Surrogates (D800 to DFFF) fall between the ranges, so characters beyond the basic plane do
// not count.
bool IsMBUnit(char16_t u) {
    return (u >= 0x2E80 && u <= 0xA71F) || (u >= 0xA840 && u <= 0xD7FF) || (u >= 0xF900 && u <= 0xFAFF) ||
           (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFFEF);
}

// Clamps instead of cutting off high bits: 4294967296 becomes 2147483647, where a plain narrowing
// would give 0.
int ToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// A field's leading decimal digits; 0 without any.
int LeadingNumber(const std::u16string& field) {
    // The cap is applied after each digit, so the product always fits in 64 bits however long the
    // field is. "07x" gives 7, and "-5" gives 0 because the sign is not a digit.
    int64_t v = 0;
    for (char16_t c : field) {
        if (c < u'0' || c > u'9') break;
        v = std::min<int64_t>(v * 10 + (c - u'0'), INT32_MAX);
    }
    return static_cast<int>(v);
}

// Gives an empty string while the resources are not loaded.
std::u16string LocalString(uint32_t id) {
    return g_NgxLocalRes ? u8ToU16string(g_NgxLocalRes->LoadString(id).c_str()) : std::u16string();
}

}  // namespace

CDateTimeObj::CDateTimeObj() {
    ApplyPanel();
    ClearDecoration();
    m_pParent = nullptr;
    m_pen.m_nStyle = 5;
    SetObjectName(u"DateTime");
}

CDateTimeObj::CDateTimeObj(const CRect& rect, int type) : CFontObj(rect) {
    ApplyPanel();
    // ApplyPanel can run SetInitSize, which may resize or move the frame, so the requested
    // rectangle is put back afterwards.
    m_rect = rect;
    if (type == 2) {
        m_DateTimeDraw.m_nMode = 2;
    } else if (m_DateTimeDraw.m_nMode == 2) {
        m_DateTimeDraw.m_nMode = 0;
        m_DateTimeDraw.m_nFormat = 0;
    }
    m_pen.m_nStyle = 5;
    SetObjectName(u"DateTime");
}

// The panel is passed as an explicit source with no changed bits, so UpdateAttributes takes the
// panel's settings but skips its ChangeMBFont step.
void CDateTimeObj::ApplyPanel() {
    UpdateAttributes(kAll, 0, GetPanel());
    ClearDecoration();
}

// Stamps carry no underline or strikeout. Each path that may bring them in from a shared font or
// panel calls this afterwards.
void CDateTimeObj::ClearDecoration() { m_fontCur.m_nUnderline = m_fontCur.m_nStrikeout = 0; }

// The static pointer is set last, so it is still null while LoadProfile and AddPanel run; a call
// back into GetPanel from there would create a second panel.
CNxPanel* CDateTimeObj::GetPanel() {
    if (!m_pDateTimePanel) {
        CNxPanelList::RegisterPanelPointer(&m_pDateTimePanel);
        auto* panel = new CDateTimePanel(0);
        panel->LoadProfile();
        NxObjRoot::AddPanel(panel);
        m_pDateTimePanel = panel;
    }
    return m_pDateTimePanel;
}

// The constructor fills the copy from the panel first, so the font and the settings must both be
// copied over it afterwards. The caller receives a newly allocated object.
INxObj* CDateTimeObj::Clone() {
    auto* copy = new CDateTimeObj(m_rect, 0);
    copy->CFontObj::Copy(*this);
    copy->CopyAttributes(this, kAll);
    return static_cast<IDateTimeObj*>(copy);
}

void CDateTimeObj::Copy(const CDateTimeObj& other) {
    CFontObj::Copy(other);
    CopyAttributes(const_cast<CDateTimeObj*>(&other), kAll);
}

// Any mode but 0 takes the time text, even mode 2, which is why SetInitSize tests for 2 before it
// measures.
std::u16string CDateTimeObj::FormattedText() const {
    return m_DateTimeDraw.m_nMode == 0 ? m_DateTimeDraw.GetDateString() : m_DateTimeDraw.GetTimeString();
}

bool CDateTimeObj::IsMBCodeIncluded() const {
    const std::u16string text = FormattedText();
    return std::any_of(text.begin(), text.end(), IsMBUnit);
}

// Replaces only the face and character set, leaving size and style alone. It works one way: a font
// changed here is not changed back when a later format has no wide characters.
bool CDateTimeObj::ChangeMBFont(CNxFontInfo& font) {
    if (!IsMBCodeIncluded() || font.IsMBFont()) return false;
    CNxFontInfo mb;
    GetMBFontInfo(mb);
    font.SetFaceName(mb.FaceName());
    font.elfLogFont.lfCharSet = mb.elfLogFont.lfCharSet;
    return true;
}

// Fixed frames pass through here too; for them SetInitSize alters the font and not the frame.
void CDateTimeObj::ResizeIfFree() {
    if (!(m_pRoot && m_DateTimeDraw.m_nMode == 2)) SetInitSize();
}

// ---- properties ----

void CDateTimeObj::SetProperties(_DateTimeProperty p) {
    CDateTimeDraw& d = m_DateTimeDraw;
    // Each field is clamped by itself: year 1900 becomes 1972, but day 31 is kept even with month
    // 2.
    d.m_nYear = std::clamp(p.nYear, 1972, 9999);
    d.m_nMonth = std::clamp(p.nMonth, 1, 12);
    d.m_nDay = std::clamp(p.nDay, 1, 31);
    d.m_nHour = std::clamp(p.nHour, 0, 23);
    d.m_nMinute = std::clamp(p.nMinute, 0, 59);
    d.m_nMode = p.bDateOrTime ? 0 : 1;
    // Formats and units arrive counted from 0 and are stored as identifiers. Index 7 becomes 18717
    // for a date but 18906 for a time, and unit 2 becomes 18854, UnitDays.
    d.m_nFormat = CDateTimeDraw::IndexToFormatID(p.bDateOrTime, p.nFormat);
    d.m_bForward = p.bForward;
    d.m_nForwardUnit = CDateTimeDraw::UnitMinutes + p.nForwardUnit;
    d.m_nForwardPeriod = p.nForwardPeriod;
    d.m_bPrintCurrentDateTime = p.bPrintCurrentDateTime;
    // Must follow the mode, format and date values, because it looks for wide characters in the
    // text they produce.
    ChangeMBFont(m_fontCur);
    // A fixed frame of normal aspect fits the text from the size the user
    // chose and leaves the font at the size that fitted: taken for the
    // chosen one, a stamp shrunk to stand in a column would stay that small
    // once turned back.
    if (!(d.m_bFixedFrame && d.m_bAspectNormal)) m_fontCur.m_nOrgPoint = m_fontCur.m_nPoint;
    ClearDecoration();
    // An object not yet under a root hands its settings to the panel; one already in a document
    // leaves the panel alone.
    if (!m_pRoot) UpdatePanel(kAll, 0, nullptr);
    ResizeIfFree();
}

void CDateTimeObj::GetProperties(_DateTimeProperty& p) {
    const CDateTimeDraw& d = m_DateTimeDraw;
    p.nYear = d.m_nYear;
    p.nMonth = d.m_nMonth;
    p.nDay = d.m_nDay;
    p.nHour = d.m_nHour;
    p.nMinute = d.m_nMinute;
    p.bDateOrTime = d.m_nMode == 0;
    // bDateOrTime, set just above, decides which base is subtracted, so the two lines cannot be
    // swapped.
    p.nFormat = CDateTimeDraw::FormatIDToIndex(p.bDateOrTime, d.m_nFormat);
    p.bForward = d.m_bForward != 0;
    p.bPrintCurrentDateTime = d.m_bPrintCurrentDateTime != 0;
    p.nForwardUnit = d.m_nForwardUnit - CDateTimeDraw::UnitMinutes;
    p.nForwardPeriod = d.m_nForwardPeriod;
}

void CDateTimeObj::SetTextProperties(_TextProperty t) {
    CDateTimeDraw& d = m_DateTimeDraw;
    d.m_bFixedFrame = t.nTextControl == FIXEDFRAME;
    d.m_bAspectNormal = t.bAspectNormal;
    d.m_nHorzAlign = t.nHAlign;
    d.m_nVertAlign = t.nVAlign;
    d.m_bVertical = t.bVertical;
    // The angle is kept on the object, where sizing reads it; Draw copies it into the painter's
    // settings.
    m_nAngle = t.nAngle;
    d.m_nCharSpace = t.nCharSpace;
    ResizeIfFree();
}

void CDateTimeObj::GetTextProperties(_TextProperty& t) {
    const CDateTimeDraw& d = m_DateTimeDraw;
    t.nTextControl = d.m_bFixedFrame ? FIXEDFRAME : FREE;
    t.bAspectNormal = d.m_bAspectNormal;
    t.nHAlign = d.m_nHorzAlign;
    t.nVAlign = d.m_nVertAlign;
    t.bVertical = d.m_bVertical;
    t.nCharSpace = d.m_nCharSpace;
    t.nAngle = m_nAngle;
}

void CDateTimeObj::SetFontProperties(_FontProperty f) {
    CFontObj::SetProperties(f);
    ChangeMBFont(m_fontCur);
    // Has to come before ResizeIfFree: fitting a fixed frame of normal aspect restarts from
    // m_nOrgPoint, so an old value there would undo the new size.
    m_fontCur.m_nOrgPoint = m_fontCur.m_nPoint;
    ClearDecoration();
    if (!m_pRoot) UpdatePanel(0x100, 0, nullptr);
    // Remembers this font as the multi-byte one only when the text really contains such characters
    // and the font can show them.
    if (IsMBCodeIncluded() && m_fontCur.IsMBFont()) {
        m_fontMB = m_fontCur;
        m_fontMB.m_nUnderline = m_fontMB.m_nStrikeout = 0;
    }
    ResizeIfFree();
    // Inside a text object, the run that holds this stamp is given the font as well. This comes
    // after the resize because fitting may have lowered the point size.
    if (auto* text = dynamic_cast<CTextObj*>(m_pParent)) {
        for (CNxString* run : text->m_listString)
            if (run && run->GetInnerObj() == this) run->SetFontInfo(m_fontCur, -1);
    }
}

void CDateTimeObj::SetFontSize(int32_t size) {
    UpdateFontValue(*this, FontSize, size);
}

void CDateTimeObj::SetFontName(std::u16string face) {
    UpdateFontValue(*this, FontFace, 0, face);
}

void CDateTimeObj::SetFontStyle(bool bold, bool italic) {
    // Bold counts 2 and italic 1, so bold italic is sent as 3.
    UpdateFontValue(*this, FontStyle, (bold ? 2 : 0) + (italic ? 1 : 0));
}

void CDateTimeObj::SetFontEffect(int32_t effect) {
    UpdateFontValue(*this, FontEffect, effect);
}

void CDateTimeObj::SetFontColor(uint32_t colour) {
    UpdateFontValue(*this, FontColour, colour);
}

void CDateTimeObj::SetFontStyle(std::u16string style) {
    const bool changed = ChangeFontStyle(style);
    ClearDecoration();
    // Unlike the overload taking two flags, this one resizes here, and only when the style really
    // changed.
    if (changed) SetInitSize();
}

void CDateTimeObj::SetDrawProperties(_DrawProperty property) {
    CNxObj::SetDrawProperties(property);
    ResizeIfFree();
}

// The inherited call may bring decoration into any of the three fonts, so all are cleared. No
// resize is started here.
void CDateTimeObj::SetFontInfo(CNxFontInfo& font) {
    CFontObj::SetFontInfo(font);
    for (CNxFontInfo* f : {&m_fontCur, &m_fontSB, &m_fontMB}) f->m_nUnderline = f->m_nStrikeout = 0;
}

std::u16string CDateTimeObj::GetDateString(int32_t index, int32_t year, int32_t month, int32_t day) {
    NxOleDateTime t(year, month, day, 0, 0, 0);
    return CDateTimeDraw::GetFormatStringDate(t, CDateTimeDraw::IndexToFormatID(true, index), false);
}

std::u16string CDateTimeObj::GetTimeString(int32_t index, int32_t hour, int32_t minute) {
    // Only the hour and minute are wanted; the fixed date merely completes a valid date/time
    // value.
    NxOleDateTime t(1991, 3, 20, hour, minute, 0);
    return CDateTimeDraw::GetFormatStringTime(t, CDateTimeDraw::IndexToFormatID(false, index), false);
}

// ---- attributes ----

bool CDateTimeObj::UpdatePanel(uint64_t mask, int64_t changed, CObject* panel) {
    // The font part is skipped when the mask is exactly 0x80000000. Its result is held in a
    // variable so that the settings are copied whether or not the fonts changed.
    const bool fonts = mask != 0x80000000u && CFontObj::UpdatePanel(mask, changed, panel);
    return CopySettingsToPanel<CDateTimePanel>(*this, mask, panel) || fonts;
}

bool CDateTimeObj::CopyAttributes(CNxObj* source, uint64_t mask) {
    // The cast makes bit 31 the sign, so the font part runs for kAll or when that bit is clear:
    // 0x100 runs it, 0x80000100 does not. The stamp's own settings are copied whatever the mask.
    const bool base =
        (mask == kAll || static_cast<int32_t>(mask & 0xFFFFFFFFu) >= 0) && CFontObj::CopyAttributes(source, mask);
    return CopySettingsFrom(*this, source) || base;
}

bool CDateTimeObj::UpdateAttributes(uint64_t mask, int64_t changed, CObject* source) {
    bool result = CFontObj::UpdateAttributes(mask, changed, source);
    // Without a source the shared panel stands in, but the settings are taken over only for the
    // full mask; a partial update leaves them as they are.
    CObject* panel = source ? source : GetPanel();
    if (auto* p = dynamic_cast<CDateTimePanel*>(panel); p && mask == kAll) {
        m_DateTimeDraw = p->m_DateTimeDraw;
        result = true;
    }
    if ((mask & 0x100) && source &&
        (((changed & 2) && dynamic_cast<CFontStatus*>(source)) || dynamic_cast<CFontPanel*>(source)))
        m_fontCur.m_nOrgPoint = m_fontCur.m_nPoint;
    ClearDecoration();
    // A change of face alters the text's extent, so it is settled before SetInitSize measures.
    if ((changed & 1) && (mask & 0x100)) ChangeMBFont(m_fontCur);
    if (result) SetInitSize();
    return result;
}

int64_t CDateTimeObj::QueryObject(uint32_t code, uint64_t parameter, int64_t out) {
    if (code == 34) return 1;
    // The test of bit 2 comes first, so parameter 3 gives 0. Parameter 1 tells whether the stamp
    // prints the current time, and 0 gives 1 for any date or time stamp.
    if (code == 30) {
        if ((parameter & 2) || m_DateTimeDraw.m_nMode == 2) return 0;
        if (parameter & 1) return m_DateTimeDraw.m_bPrintCurrentDateTime ? 1 : 0;
        return 1;
    }
    return CFontObj::QueryObject(code, parameter, out);
}

// ---- sizing ----

void CDateTimeObj::Measure(CNxFontInfo& font, int& along, int& across) {
    // Lays the text out in a temporary run and reports its extent along and across the line of
    // writing, not in x and y. Callers map these to the frame according to angle and direction.
    std::u16string text = FormattedText();
    // The conversion changes character widths, so it is done before measuring.
    if (font.IsMBFont()) CDateTimeDraw::ChangeMultiByte(text);
    CNxString run(&font);
    run.SetFontOrient(m_DateTimeDraw.m_bVertical);
    run.m_nTextAlign = 6;
    run.SetCharSpaceInt(m_DateTimeDraw.m_nCharSpace);
    CDateTimeDraw::SetScriptAnalysis(&run.m_ScriptItem.a, text, font.elfLogFont.lfCharSet);
    run.AddString(0, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()));
    run.RecalcStringSize(nullptr, 1);
    // Only a positive overhang adds length: width 100 with overhang 4 gives 104, with -4 it stays
    // 100.
    const int overhang = run.m_nOverhangR;
    along = std::max(run.m_nWidth, run.m_nWidth + overhang);
    across = run.m_nHeight;
}

void CDateTimeObj::SetStringRect(CRect& rect, CNxFontInfo& font) {
    // A zero width makes GDI use the face's natural proportions. This changes the caller's font,
    // not a copy.
    if (m_DateTimeDraw.m_bAspectNormal) font.elfLogFont.lfWidth = 0;
    int length = 0, cy = 0;
    Measure(font, length, cy);
    const int margin = GetRectMargin();
    rect.DeflateRect(margin, margin);
    const bool quarter = m_nAngle == 90 || m_nAngle == 270;
    // Vertical text runs down the page at 0 or 180 degrees, horizontal text at 90 or 270. For
    // vertical text at 0 with length 300, height 40 and margin 10, the inside is 40 by 300 and the
    // frame 60 by 320; the top left corner stays put.
    const bool across = m_DateTimeDraw.m_bVertical ? (m_nAngle == 0 || m_nAngle == 180) : quarter;
    rect.right = rect.left + (across ? cy : length);
    rect.bottom = rect.top + (across ? length : cy);
    rect.InflateRect(margin, margin);
}

void CDateTimeObj::SetInitSize() {
    // The anchor point is noted before and after sizing, and the difference is moved back so the
    // anchor stays where it was. If an anchor on the right edge slips from 200 to 150, the frame
    // moves 50 to the right. The base MoveTo is named explicitly because this class's own MoveTo
    // would fit the text again.
    const CPoint p0 = CNxObj::GetPosition(m_rect, m_nAnchor);
    if (m_DateTimeDraw.m_nMode != 2) {
        if (m_DateTimeDraw.m_bFixedFrame)
            ChangeObjSize(nullptr);
        else
            m_rect.Edit([&](CRect& r) { SetStringRect(r, m_fontCur); });
    }
    const CPoint p1 = CNxObj::GetPosition(m_rect, m_nAnchor);
    CNxObj::MoveTo(static_cast<int32_t>(p0.x - p1.x), static_cast<int32_t>(p0.y - p1.y));
}

// Fits text and frame to each other. previous is the frame before the user changed it, or null
// when the call comes from SetInitSize.
void CDateTimeObj::ChangeObjSize(const CRect* previous) {
    const CDateTimeDraw& d = m_DateTimeDraw;
    int a = m_nAngle;
    // Vertical writing counts as a further quarter turn, so one test tells whether the text runs
    // along x.
    if (d.m_bVertical) a = (a + 90) % 360;
    const bool alongX = a % 180 == 0;
    const int margin = GetRectMargin();
    auto sides = [&](CRect r, int& along, int& across) {
        r.DeflateRect(margin, margin);
        r.NormalizeRect();
        along = alongX ? r.Width() : r.Height();
        across = alongX ? r.Height() : r.Width();
    };
    int along = 0, across = 0, prevAlong = 0, prevAcross = 0;
    sides(m_rect, along, across);
    if (previous) sides(*previous, prevAlong, prevAcross);

    CNxFontInfo& f = m_fontCur;
    if (d.m_bAspectNormal) {
        // Starting from the chosen size each time lets the text grow again when the frame does;
        // starting from the last fitted size would only ever shrink it.
        if (d.m_bFixedFrame) f.SetPoint(f.m_nOrgPoint);
        f.elfLogFont.lfWidth = 0;
    } else if (f.elfLogFont.lfWidth == 0) {
        // Free aspect scales the width by a factor, which has no effect on 0, so a real width is
        // set first.
        f.SetNormalWidth(nullptr);
    }
    int textAlong = 0, textAcross = 0;
    Measure(f, textAlong, textAcross);
    if (d.m_bFixedFrame && d.m_bAspectNormal && textAlong <= along && textAcross <= across) return;
    // An empty text has nothing to fit.
    if (textAlong <= 0 || textAcross <= 0) return;

    // Above 1 means there is room to spare. With 200 available for a length of 100 and 30 for a
    // height of 20, t is 2 and u is 1.5.
    const double t = double(along) / textAlong, u = double(across) / textAcross;
    if (d.m_bAspectNormal) {
        double s;
        // A fixed frame takes the smaller factor so both directions fit. A free frame follows the
        // side that was dragged: if the length is unchanged, the height decides. With both
        // changed, or no previous frame, the larger factor wins.
        if (d.m_bFixedFrame) s = std::min(u, t);
        else if (previous && prevAlong == along) s = u;
        else if (previous && prevAcross == across) s = t;
        else s = std::max(u, t);
        f.SetPoint(static_cast<int>(std::min(f.m_nPoint * s + 0.5, 1e9)));
        if (d.m_bFixedFrame && f.m_nPoint > f.m_nOrgPoint) f.SetPoint(f.m_nOrgPoint);
    } else {
        // Point size and character width each take one direction. With u 1.5 and t 2 in horizontal
        // text, point size 100 becomes 150 and width 50 becomes 100. Vertical text in a font that
        // is not multi-byte swaps the factors.
        const bool sizeByAcross = f.IsMBFont() || !d.m_bVertical;
        const double sizeFactor = sizeByAcross ? u : t, widthFactor = sizeByAcross ? t : u;
        f.SetPoint(static_cast<int>(std::min(f.m_nPoint * sizeFactor + 0.5, 1e9)));
        const int64_t width = static_cast<int64_t>(std::min(double(f.elfLogFont.lfWidth) * widthFactor + 0.5, 1e12));
        // A width rounded down to 0 is not stored, since 0 would bring back the natural
        // proportions instead of very narrow letters.
        if (width != 0) f.elfLogFont.lfWidth = width;
    }
    // Glyph sizes do not scale exactly with the font, so the real extent is needed by both the
    // shrinking loop and the free frame.
    Measure(f, textAlong, textAcross);

    if (d.m_bFixedFrame) {
        // Takes off what still sticks out. With normal aspect any excess lowers the point size;
        // otherwise excess height lowers the point size and excess length the width. The loop
        // gives up below point size 11 or width 2, even if the text is still too large.
        for (int step = 0; step < kMaxFitSteps && (textAcross > across || textAlong > along); ++step) {
            if (d.m_bAspectNormal || textAcross > across) {
                f.SetPoint(f.m_nPoint - 1);
                if (f.m_nPoint < 11) break;
            }
            if (!d.m_bAspectNormal && textAlong > along) {
                --f.elfLogFont.lfWidth;
                if (f.elfLogFont.lfWidth < 2) break;
            }
            Measure(f, textAlong, textAcross);
        }
        return;
    }
    // A free frame closes round the text just measured, keeping its top left corner, so its final
    // size may differ from the one requested.
    CRect r = m_rect;
    r.DeflateRect(margin, margin);
    r.NormalizeRect();
    r.right = r.left + (alongX ? textAlong : textAcross);
    r.bottom = r.top + (alongX ? textAcross : textAlong);
    r.InflateRect(margin, margin);
    m_rect = r;
}

bool CDateTimeObj::MoveTo(const tagRECT& rect) {
    // Must be taken before the move, as ChangeObjSize compares the two frames to see which side
    // changed.
    const CRect previous = m_rect;
    CNxObj::MoveTo(rect);
    ChangeObjSize(&previous);
    return true;
}

// ---- drawing ----

void CDateTimeObj::Draw(INxCanvas* target, DrawFlag flags) {
    if (auto* canvas = dynamic_cast<NxCanvas*>(target)) {
        CNxGdi gdi;
        const CRect text = PaintObjectFrame(*this, canvas, gdi, flags, GetRectMargin());
        m_DateTimeDraw.m_nAngle = m_nAngle;
        // A copy is used so that the substitute face and the dropped frame effect last for this
        // drawing only.
        CNxFontInfo font = m_fontCur;
        ChangeMBFont(font);
        if (dynamic_cast<CTextObj*>(m_pParent) && font.m_nEffect == CNxFontInfo::FRAMEOUT)
            font.m_nEffect = CNxFontInfo::NOEFFECT;
        if (m_DateTimeDraw.m_nMode == 0)
            m_DateTimeDraw.DatePaint(canvas, font, text, flags);
        else if (m_DateTimeDraw.m_nMode == 1)
            m_DateTimeDraw.TimePaint(canvas, font, text, flags);
        gdi.UnSelectObject(canvas);
        // The marker is a screen aid: it needs the Icon flag and is left out when printing.
        if ((flags & Icon) && !(flags & Print) && m_DateTimeDraw.m_nMode < 2 && m_DateTimeDraw.m_nMode >= 0)
            DrawMarker(canvas, flags);
    }
    CFontObj::Draw(target, flags);
}

void CDateTimeObj::DrawMarker(NxCanvas* canvas, DrawFlag flags) {
    const unsigned previousColour = canvas->SetTextColor(Ngx::m_colorDateText);
    NxBitmap marker;
    if (marker.LoadBitmap(kMarkerBitmap)) {
        DrawAtrBmp(canvas, m_rect, &marker);
        const CDateTimeDraw& d = m_DateTimeDraw;
        if (d.m_bForward && d.m_nForwardPeriod != 0 && marker.GetHeight() > 0) {
            const int previousMode = canvas->SetBkMode(1);
            // Whole-number scale for the label: a device value of 200 gives 2, and anything below
            // 80 is raised to 1.
            const int k = std::max(1, canvas->GetDeviceCaps(88) / 80);
            // Half the bitmap's size, scaled: 31 by 16 pixels with k 2 gives 32 by 16. It is then
            // converted to logical units, in which the text is placed.
            tagSIZE size{k * (marker.GetWidth() + 1) / 2, k * marker.GetHeight() / 2};
            canvas->DPtoLP(&size);

            tagLOGFONT lf{};
            // A negative height asks GDI for that character height rather than the cell height.
            lf.lfHeight = -size.cy;
            lf.lfWeight = 400;
            lf.lfCharSet = static_cast<uint8_t>(CFontPanel::GetCurrentCharSet(int(CFontPanel::m_ci.CodePage)));
            const std::u16string face = LocalString(CFontPanel::IsDBCSSystem ? 3304 : 3303);
            // lfFaceName has room for 32 units; copying at most 31 into the zeroed structure keeps
            // the terminator.
            const size_t n = std::min<size_t>(face.size(), 31);
            std::copy(face.begin(), face.begin() + long(n), lf.lfFaceName);
            NxFont font;
            font.CreateFontIndirect(&lf);
            NxFont* previousFont = canvas->SelectObject(&font);

            const int period = d.m_nForwardPeriod;
            // Unit names lie in pairs, the one for a period of 1 or -1 first. Days (18854) give
            // 37708 - 18846 = 18862 for 1 and 18863 for 10. The sum is done in 64 bits so that an
            // odd unit value cannot overflow it.
            const int64_t unitId = int64_t(2) * d.m_nForwardUnit - ((period == 1 || period == -1) ? 18846 : 18845);
            const std::u16string label = unitId > 0 && unitId <= UINT32_MAX ? LocalString(uint32_t(unitId)) : u"";
            // The sign is always written, so a forward shift reads +10 and a backward one -10.
            const std::u16string text =
                u8ToU16string(FormatString("%+d", period).c_str()) + label;

            const unsigned previousAlign = canvas->SetTextAlign(24);
            CRect r = m_rect;
            r.NormalizeRect();
            const int x = static_cast<int>(r.left + size.cx), y = static_cast<int>(r.bottom);
            if (lf.lfCharSet == 0 || lf.lfCharSet == 128) {
                canvas->TextOut(x, y, text);
            } else {
                CNxFontInfo fi;
                fi.elfLogFont = lf;
                fi.elfLogFont.lfOrientation = 0;
                fi.SetPoint(static_cast<int>(size.cy));
                fi.m_color = CNxColor(Ngx::m_colorDateText, 1);
                CNxString run(&fi);
                run.m_nTextAlign = 24;
                CDateTimeDraw::SetScriptAnalysis(&run.m_ScriptItem.a, text, lf.lfCharSet);
                run.AddString(0, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()));
                run.RecalcStringSize(nullptr, 1);
                run.SetStringPos(x, y);
                run.DrawString(canvas, flags);
            }
            canvas->SetTextAlign(previousAlign);
            // The old font must be selected again before the local one goes out of scope, because
            // GDI fonts must not be deleted while selected.
            canvas->SelectObject(previousFont);
            canvas->SetBkMode(previousMode);
        }
        marker.DeleteObject();
    }
    // Restored even when the bitmap could not be loaded, since the colour was changed before the
    // attempt.
    canvas->SetTextColor(previousColour);
}

void CDateTimeObj::DrawTrackerHandle(INxCanvas* target, int32_t handle, tagPOINT point, SelectMode mode,
                                     tagRECT* out, bool) {
    // Handles 0 to 8 are drawn; other numbers are ignored.
    if (handle < 0 || handle > 8) return;
    if (auto* canvas = dynamic_cast<NxCanvas*>(target)) DrawTrackerHandleBase(canvas, handle, point, mode, out);
}

// ---- label.xml ----

void CDateTimeObj::SerializeXML(CNgxCtrl& ctrl, xmlNodePtr node, bool save) {
    CFontObj::SerializeXML(ctrl, node, save);
    CDateTimeDraw& d = m_DateTimeDraw;
    if (save) {
        xmlNodePtr style = ctrl.CreateNode("text:dateTimeStyle", node);
        ctrl.SetAttributeEnum("mode", d.m_nMode, style, kModes);
        // The file holds the index, not the identifier: date format 18717 is written as 7.
        ctrl.SetAttributeLong("format", CDateTimeDraw::FormatIDToIndex(d.m_nMode == 0, d.m_nFormat), style);
        ctrl.SetAttributeEnum("horizontalAlignment", d.m_nHorzAlign, style, kHorzAligns);
        ctrl.SetAttributeEnum("verticalAlignment", d.m_nVertAlign, style, kVertAligns);
        ctrl.SetAttributeBOOL("fixedFrame", d.m_bFixedFrame != 0, style);
        ctrl.SetAttributeBOOL("aspectNormal", d.m_bAspectNormal != 0, style);
        ctrl.SetAttributeLong("charSpace", d.m_nCharSpace, style);
        // The chosen size is saved separately because the current point size may be one that
        // fitting has reduced.
        ctrl.SetAttributeString("orgSize", CNgxCtrl::PtdpiToPt(m_fontCur.m_nOrgPoint), style);
        ctrl.SetAttributeBOOL("atPrint", d.m_bPrintCurrentDateTime != 0, style);
        ctrl.SetAttributeBOOL("vertical", d.m_bVertical != 0, style);
        // Loading looks for exactly this spelling, so changing it would lose the setting in labels
        // already saved.
        ctrl.SetAttributeBOOL("addtion", d.m_bForward != 0, style);
        ctrl.SetAttributeEnum("units", d.m_nForwardUnit - CDateTimeDraw::UnitMinutes, style, kUnits);
        ctrl.SetAttributeLong("addPeriod", d.m_nForwardPeriod, style);

        xmlNodePtr when = ctrl.CreateNode("text:dateAndTime", node);
        char date[48];
        // Three ints at their longest, two dashes and the terminator need 36 characters, so 48
        // hold any values.
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", d.m_nYear, d.m_nMonth, d.m_nDay);
        ctrl.SetAttributeString("date", date, when);
        ctrl.SetAttributeLong("hour", d.m_nHour, when);
        ctrl.SetAttributeLong("minute", d.m_nMinute, when);
        return;
    }
    xmlNodePtr style = ctrl.GetNode("text:dateTimeStyle", node);
    // The mode is read first because it selects the base and the default for the format.
    d.m_nMode = ctrl.GetAttributeEnum("mode", style, kModes, 0);
    const bool isDate = d.m_nMode == 0;
    const int base = isDate ? CDateTimeDraw::kDateFormatBase : CDateTimeDraw::kTimeFormatBase;
    // A missing format gives index 26 for a date, which is 18736, and index 0 for a time, which is
    // 18899.
    const int64_t index = ctrl.GetAttributeLong("format", style, (isDate ? 18736 : CDateTimeDraw::kTimeFormatBase) - base);
    d.m_nFormat = ToInt(index + base);
    d.m_nHorzAlign = ctrl.GetAttributeEnum("horizontalAlignment", style, kHorzAligns, 0);
    d.m_nVertAlign = ctrl.GetAttributeEnum("verticalAlignment", style, kVertAligns, 1);
    d.m_bFixedFrame = ctrl.GetAttributeBOOL("fixedFrame", style, true);
    d.m_bAspectNormal = ctrl.GetAttributeBOOL("aspectNormal", style, true);
    d.m_nCharSpace = ToInt(ctrl.GetAttributeLong("charSpace", style, 0));
    m_fontCur.m_nOrgPoint = ToInt(ctrl.GetAttributeLength("orgSize", style, u"11pt"));
    d.m_bPrintCurrentDateTime = ctrl.GetAttributeBOOL("atPrint", style, true);
    d.m_bVertical = ctrl.GetAttributeBOOL("vertical", style, false);
    d.m_bForward = ctrl.GetAttributeBOOL("addtion", style, false);
    d.m_nForwardUnit = CDateTimeDraw::UnitMinutes + ctrl.GetAttributeEnum("units", style, kUnits, 0);
    d.m_nForwardPeriod = ToInt(ctrl.GetAttributeLong("addPeriod", style, 0));

    xmlNodePtr when = ctrl.GetNode("text:dateAndTime", node);
    const std::u16string date = ctrl.GetAttributeString("date", when, u"2007-01-01");
    // Parts not reached keep 1: "2007" gives 2007, 1, 1. A part that is present but empty reads as
    // 0, so "2007-" gives month 0 and day 1.
    int fields[3] = {1, 1, 1};
    size_t at = 0;
    for (int i = 0; i < 3 && at <= date.size(); ++i) {
        const size_t dash = date.find(u'-', at);
        fields[i] = LeadingNumber(date.substr(at, dash == std::u16string::npos ? std::u16string::npos : dash - at));
        if (dash == std::u16string::npos) break;
        at = dash + 1;
    }
    d.m_nYear = fields[0];
    d.m_nMonth = fields[1];
    d.m_nDay = fields[2];
    d.m_nHour = ToInt(ctrl.GetAttributeLong("hour", when, 0));
    d.m_nMinute = ToInt(ctrl.GetAttributeLong("minute", when, 0));
}


CPoint CDateTimeObj::RotatePoint(CPoint point, bool reverse) const {
    if (m_nAngle == 0) return point;
    // Turning by the rest of the circle undoes the rotation: at 90 degrees the reverse is 270.
    return CDateTimeDraw::TurnAbout(point, m_rect, reverse ? 360 - m_nAngle : m_nAngle);
}

void CDateTimeObj::ChangeCalendarSize() {
    const int id = m_DateTimeDraw.m_nFormat;
    // Only these twelve identifiers are resized; odd ones pass 2 and even ones 10, so 13141 passes
    // 2. Date and time stamp formats start at 18710 and are left alone.
    if (id < 13140 || id > 13151) return;
    CRect r = m_rect;
    ProportionCalendarFrame(*this, r, (id & 1) ? 2 : 10);
    m_rect = r;
}

}  // namespace ngxcore
