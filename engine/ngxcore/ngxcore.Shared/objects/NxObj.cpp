/*
 * Holds the base behaviour of a drawing object: its rectangle, pen, brush, background colour,
 * arrow ends and raster mode, with the property records and numbered queries that expose them. A
 * new object takes its look from one shared panel through UpdateAttributes, and UpdatePanel
 * carries an object's look back to that panel. Both work by group bits, and IsAtrEnable decides
 * whether the object takes part in a group. Pen, brush and background each carry a layout sheet,
 * which is fetched through the object's root. Create resets the members before it reads the panel,
 * so a parent or root must be set after it.
 */
#include "objects/NxObj.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

#include "base/MulDiv.h"
#include "canvas/NxCanvas.h"
#include "gdi/OSColor.h"
#include "image/bitmap/CBit_map.h"
#include "image/bitmap/CRotatableBitmap.h"
#include "image/effects/PrintColorConversion.h"
#include "objects/NxObjRegistry.h"
#include "objects/NxObjRoot.h"
#include "objects/NxPanel.h"
#include "objects/NxPanelList.h"
#include "printer/sheet/LaySheet.h"

namespace ngxcore {

// Shared by the whole class and null until GetPanel first needs it. Its address is registered
// below, so the variable itself has to stay in place.
CNxPanel* CNxObj::m_pPanel = nullptr;

namespace {

// The union of the groups handled here: 0x1 brush style, 0x2 pen style and width, 0x8 colours,
// 0x10 raster mode, 0x40 arrow ends. The flip bit 0x80 is left out, because only SetPosProperties
// tests it.
constexpr uint64_t kAllGroups = 0x5B;

// Shut-down forgets the base class's panel with every other kind's.
const bool kPanelPointerRegistered = (CNxPanelList::RegisterPanelPointer(&CNxObj::m_pPanel), true);

// The brush style that goes with a fill method and back.
int32_t FillMethodOfBrush(uint32_t style) {
    // Brush style 3 gives method 1, style 5 gives method 2, and every other style gives 0, so the
    // style cannot be recovered from method 0.
    return style == 3 ? 1 : style == 5 ? 2 : 0;
}

// Only these two exact values ask for everything. The first has no bit in common with kAllGroups,
// so it must be translated before the masks are tested. CopyAttributes tests the raw bits and does
// not use this function.
bool AllGroups(uint64_t groups) {
    return groups == 0x80000000u || groups == 0xFFFFFFFFu;
}

// The colour part of a pen or brush: value and number, and the sheet only
// when the source has one.
void AssignColour(CNxColor& to, const CNxColor& from) {
    to = from;
}

// Leaves the target's layout sheet alone, so the sheet that UpdateAttributes has just set survives
// the copy from the panel.
void AssignValueAndNumber(CNxColor& to, const CNxColor& from) {
    to.m_rgbColor = from.m_rgbColor;
    to.m_nColorNumber = from.m_nColorNumber;
}

}  // namespace

// ---- construction ----

CNxObj::CNxObj() {
    (void)kPanelPointerRegistered;
    // During construction a call reaches this class's own version, so a derived object starts out
    // with the base name until something sets it again.
    m_strObjectName = GetClassName();
    UpdateAttributes(0xFFFFFFFFu, 0, nullptr);
}

namespace {
std::atomic<ObjectEndListener> g_objectEndListener{nullptr};
}  // namespace

// There is one slot: a new listener replaces the former one, and null turns the notice off.
void SetObjectEndListener(ObjectEndListener listener) {
    g_objectEndListener.store(listener);
}

// Runs after the derived parts are already destroyed, so the watcher and the listener may use the
// object only as a CNxObj. The listener is loaded once, so the pointer tested is the pointer
// called even if it is replaced meanwhile.
CNxObj::~CNxObj() {
    if (m_pWatch) m_pWatch->ObjectDestroyed(*this);
    if (ObjectEndListener listener = g_objectEndListener.load()) listener(this);
}

CNxObj::CNxObj(const CRect& rect) {
    Create(rect, 0, 0);
}

// The order matters: InitializeMember empties the rectangle, so it has to run before the new one
// is stored. It leaves pen, brush and colours alone here because UpdateAttributes fills them from
// the panel straight afterwards. The two numeric arguments are ignored.
bool CNxObj::Create(CRect rect, uint32_t, uint32_t) {
    InitializeMember(false);
    m_rect = rect;
    UpdateAttributes(0xFFFFFFFFu, 0, nullptr);
    return true;
}

void CNxObj::InitializeMember(bool withAttributes) {
    m_rect = CRect();
    m_nAngle = 0;
    m_pParent = nullptr;
    m_pRoot = nullptr;
    m_strMergeField.clear();
    m_nRecordOffset = 0;
    m_nAttributeId = 0;
    m_bFormTemplate = false;
    m_nFillMethod = 0;
    // Bit 2 set means that the layout style may not be changed; GetExtraProperties reports it as
    // bChangeLayoutStyle false.
    m_nLock = 2;
    m_nAnchor = 1;
    m_bTemplateObject = false;
    m_nMergeTarget = 0;
    m_nLinkState = 0;
    m_nLinkID = 0;
    m_nFlip = 0;
    m_nAdjustDraw = 2;
    m_nPafLayer = 0;
    Changed();
    m_strObjectName = GetClassName();
    // Callers that go on to read the panel stop here; the rest is a fixed look that needs no
    // panel.
    if (!withAttributes) return;
    m_pen.m_rgbColor = 0;
    m_pen.m_nColorNumber = 1;
    m_pen.m_nStyle = 6;
    m_pen.m_width = tagPOINT{5, 5};
    m_brush.m_rgbColor = 0;
    m_brush.m_nStyle = 1;
    m_brush.m_nHatch = 0;
    m_bkColor = 0xFFFFFFu;
    m_nROPMode = 13;
    m_nArrowBgn = 0;
    m_nArrowEnd = 0;
    m_strObjectName = GetClassName();
}

std::u16string CNxObj::GetClassName() {
    std::u16string name;
    GetClassName(name);
    return name;
}

// ---- panel exchange ----

CNxPanel* CNxObj::GetPanel() {
    // The panel is built on the first request, loaded from its profile and then handed to
    // NxObjRoot. Later calls return the same one, so a change made through UpdatePanel shows in
    // objects created afterwards.
    if (!m_pPanel) {
        m_pPanel = new CNxPanel();
        m_pPanel->LoadProfile();
        CNxPanel::m_nAdjustDraw = 0;
        NxObjRoot::AddPanel(m_pPanel);
    }
    return m_pPanel;
}

// Pulls the chosen groups from the given panel, or from the shared one if none is given. A group
// the object does not support is set to its default rather than left as it was. An argument that
// is not a panel gives false.
bool CNxObj::UpdateAttributes(uint64_t groups, int64_t, CObject* panelObject) {
    CNxPanel* panel = panelObject ? dynamic_cast<CNxPanel*>(panelObject) : GetPanel();
    // Done before the panel is checked, so the colours receive the sheet even when the call then
    // returns false.
    if (m_pRoot && NxObjRoot::HasCurrentPage(m_pRoot)) SetLayoutSheet(NxObjRoot::LayoutSheet(m_pRoot));
    if (!panel) return false;
    const bool all = AllGroups(groups);
    if (all) groups = kAllGroups;
    if (!(groups & kAllGroups)) return false;
    if (groups & 0x1) {
        const CNxBrush& from = IsAtrEnable(0x1) ? panel->m_brush : CNxPanel::m_DefLogbrush;
        m_brush.m_nStyle = from.m_nStyle;
        m_brush.m_nHatch = from.m_nHatch;
    }
    // Kept in step with the brush on every call, whichever groups were asked.
    m_nFillMethod = FillMethodOfBrush(m_brush.m_nStyle);
    if (groups & 0x2) {
        const CNxPen& from = IsAtrEnable(0x2) ? panel->m_pen : CNxPanel::m_DefLogpen;
        m_pen.m_nStyle = from.m_nStyle;
        m_pen.m_width = tagPOINT{from.m_width.x, from.m_width.y};
    }
    if (groups & 0x40) {
        const bool on = IsAtrEnable(0x40);
        m_nArrowBgn = on ? panel->m_nArrowBgn : 0;
        m_nArrowEnd = on ? panel->m_nArrowEnd : 0;
    }
    if (groups & 0x8) {
        if (IsAtrEnable(0x8)) {
            AssignValueAndNumber(m_pen, panel->m_pen);
            AssignValueAndNumber(m_brush, panel->m_brush);
            AssignValueAndNumber(m_bkColor, panel->m_bkColor);
        } else {
            AssignColour(m_pen, CNxPanel::m_DefLogpen);
            AssignColour(m_brush, CNxPanel::m_DefLogbrush);
            AssignColour(m_bkColor, CNxPanel::m_DefBkColor);
        }
    }
    if (groups & 0x10) m_nROPMode = IsAtrEnable(0x10) ? panel->m_nROPMode : 13;
    return true;
}

// The reverse of UpdateAttributes. A group the object or the panel does not support is skipped,
// with no default written, and the result is still true. With groups 0x3 and the pen disabled,
// only the brush style and hatch reach the panel.
bool CNxObj::UpdatePanel(uint64_t groups, int64_t colourSelector, CObject* panelObject) {
    // An object that is not a panel is refused rather than used as one.
    CNxPanel* panel = panelObject ? dynamic_cast<CNxPanel*>(panelObject) : GetPanel();
    if (!panel) return false;
    if (AllGroups(groups)) groups = kAllGroups;
    if (!(groups & kAllGroups)) return false;
    auto both = [&](uint64_t bit) { return (groups & bit) && IsAtrEnable(bit) && panel->IsAtrEnable(bit); };
    if (both(0x1)) {
        panel->m_brush.m_nStyle = m_brush.m_nStyle;
        panel->m_brush.m_nHatch = m_brush.m_nHatch;
    }
    if (both(0x2)) {
        panel->m_pen.m_nStyle = m_pen.m_nStyle;
        panel->m_pen.m_width = m_pen.m_width;
    }
    if (both(0x40)) {
        panel->m_nArrowBgn = m_nArrowBgn;
        panel->m_nArrowEnd = m_nArrowEnd;
    }
    if (both(0x8)) {
        // Selector 0 copies all three colours, 1 the brush, 2 the pen and 3 the background. The
        // sheets are cleared below for all three whatever the selector.
        if (colourSelector == 0 || colourSelector == 1) AssignColour(panel->m_brush, m_brush);
        if (colourSelector == 0 || colourSelector == 2) AssignColour(panel->m_pen, m_pen);
        if (colourSelector == 0 || colourSelector == 3) AssignColour(panel->m_bkColor, m_bkColor);
        // Panels outlive documents: they keep the values, not this document's sheet.
        for (CNxColor* c : {static_cast<CNxColor*>(&panel->m_brush), static_cast<CNxColor*>(&panel->m_pen),
                            &panel->m_bkColor})
            c->SetLayoutSheet(nullptr);
    }
    if (both(0x10)) panel->m_nROPMode = m_nROPMode;
    return true;
}

// The receiving object's IsAtrEnable decides, not the source's: a group disabled here falls back
// to the default even if the source has a value.
bool CNxObj::CopyAttributes(CNxObj* source, uint64_t groups) {
    if (!source) return false;
    if (groups & 0x1) {
        const bool on = IsAtrEnable(0x1);
        // Taken from the source as it stands, not derived from the brush style, so a method set
        // through SetLogBrush is kept in the copy.
        m_nFillMethod = on ? source->m_nFillMethod : 0;
        const CNxBrush& from = on ? source->m_brush : CNxPanel::m_DefLogbrush;
        m_brush.m_nStyle = from.m_nStyle;
        m_brush.m_nHatch = from.m_nHatch;
    }
    if (groups & 0x2) {
        const CNxPen& from = IsAtrEnable(0x2) ? source->m_pen : CNxPanel::m_DefLogpen;
        m_pen.m_nStyle = from.m_nStyle;
        m_pen.m_width = from.m_width;
    }
    if (groups & 0x40) {
        const bool on = IsAtrEnable(0x40);
        m_nArrowBgn = on ? source->m_nArrowBgn : 0;
        m_nArrowEnd = on ? source->m_nArrowEnd : 0;
    }
    if (groups & 0x8) {
        const bool on = IsAtrEnable(0x8);
        AssignColour(m_pen, on ? static_cast<const CNxColor&>(source->m_pen) : CNxPanel::m_DefLogpen);
        AssignColour(m_brush, on ? static_cast<const CNxColor&>(source->m_brush) : CNxPanel::m_DefLogbrush);
        AssignColour(m_bkColor, on ? source->m_bkColor : CNxPanel::m_DefBkColor);
    }
    if (groups & 0x10) m_nROPMode = IsAtrEnable(0x10) ? source->m_nROPMode : 13;
    return true;
}

// All three colours must get the same sheet, since makePrintColorBitmap looks at the pen's alone.
void CNxObj::SetLayoutSheet(CLayoutSheet* sheet) {
    m_pen.SetLayoutSheet(sheet);
    m_brush.SetLayoutSheet(sheet);
    m_bkColor.SetLayoutSheet(sheet);
}

// Unlike UpdateAttributes, this does not ask whether the root has a current page. An object
// without a root keeps the sheet it has.
void CNxObj::SetActiveLayoutSheet() {
    if (m_pRoot) SetLayoutSheet(NxObjRoot::LayoutSheet(m_pRoot));
}

void CNxObj::SetLogBrush(tagLOGBRUSH brush, int32_t fillMethod) {
    m_brush = brush;
    // Stored independently of the brush style; the next UpdateAttributes that gets past its checks
    // works it out again from the style.
    m_nFillMethod = fillMethod;
}

// ---- copies ----

CNxObj* CNxObj::Copy(CNxObj* source) {
    // A null source or the object itself is no error: the object is returned unchanged and Changed
    // is not called.
    if (!source || source == this) return this;
    CopyAttributes(source, 0xFFFFFFFFu);
    m_rect = source->m_rect;
    m_nAngle = source->m_nAngle;
    m_nRecordOffset = source->m_nRecordOffset;
    m_nAttributeId = source->m_nAttributeId;
    // Root and parent are copied as bare pointers; nothing here enters the copy in the parent's or
    // the root's own lists.
    m_pRoot = source->m_pRoot;
    m_pParent = source->m_pParent;
    m_bFormTemplate = source->m_bFormTemplate;
    m_nLock = source->m_nLock;
    m_strObjectName = source->m_strObjectName;
    m_nAnchor = source->m_nAnchor;
    m_bTemplateObject = source->m_bTemplateObject;
    m_nMergeTarget = source->m_nMergeTarget;
    m_nLinkState = source->m_nLinkState;
    m_nLinkID = source->m_nLinkID;
    m_nFlip = source->m_nFlip;
    Changed();
    return this;
}

// The constructor first gives the copy a complete state from the panel, then Copy overwrites it.
// The object comes from new and no reference to it is kept here.
INxObj* CNxObj::Clone() {
    CNxObj* copy = new CNxObj(m_rect);
    copy->Copy(this);
    return copy;
}

// ---- state ----

uint8_t CNxObj::GetAnchor() {
    // Query 34 tells whether the object has an anchor at all. The base QueryObject answers 0 to
    // it, so the stored value 1 is not reported unless a class answers otherwise.
    return QueryObject(34, 0, 0) ? m_nAnchor : 0;
}

// Returns null for an object without a parent, never the object itself. The walk ends only at a
// null parent, so the chain must not contain a loop.
INxObj* CNxObj::GetTopParent() {
    CNxObj* top = nullptr;
    for (CNxObj* p = m_pParent; p; p = p->m_pParent) top = p;
    return top;
}

INgx* CNxObj::GetRoot() {
    return NxObjRoot::Interface(m_pRoot);
}

void CNxObj::UpdateLinkObj(const std::u16string& text, uint32_t linkID) {
    // Only an object in link state 1 with the same identifier takes the text; others ignore the
    // call.
    if (m_nLinkID != linkID || m_nLinkState != 1) return;
    SetText(text, false);
    Invalidate(nullptr);
}

// Hands out consecutive numbers: with counter at 5 the object gets 5 and the counter becomes 6.
// Empty objects and those outside the rectangle use up no number and keep their old layer.
bool CNxObj::SetPafLayer(CRect rect, int32_t& counter) {
    if (QueryObject(16, 0, 0) || !Intersects(rect)) return false;
    m_nPafLayer = counter++;
    return true;
}

// ---- queries ----

int64_t CNxObj::QueryObject(uint32_t code, uint64_t parameter, int64_t out) {
    // The meaning of parameter and out depends on the code, and out is a pointer carried as an
    // integer. Unknown codes answer 0, which callers read as "not supported".
    switch (code) {
        case 1:
        case 33:
            return 1;
        case 5:
            // The result is delivered through out; the return value stays 0 even when the
            // rectangle was written.
            if (out) *reinterpret_cast<tagRECT*>(out) = m_rect;
            return 0;
        case 15:
            return m_strMergeField.empty() ? 0 : 1;
        case 16: {
            // Works on a normalised copy, so a rectangle drawn from right to left is not taken for
            // empty and m_rect keeps its direction.
            CRect r = m_rect;
            r.NormalizeRect();
            return r.IsRectEmpty() ? 1 : 0;
        }
        case 36:
        case 41:
            // An object with an area always answers 1; an empty one does so only if it is bound to
            // a merge field.
            return QueryObject(16, 0, 0) ? QueryObject(15, 0, 0) : 1;
        case 39:
            // Parameter 0 matches any link; another value must equal the object's own identifier,
            // or the answer is 0.
            return (parameter != 0 && parameter != m_nLinkID) ? 0 : m_nLinkState;
        default:
            return 0;
    }
}

// Code 5 writes a whole tagRECT through the pointer, so it must be asked here and not through
// QueryObjectPoint.
int64_t CNxObj::QueryObjectRect(uint32_t code, uint64_t parameter, tagRECT* rect) {
    return QueryObject(code, parameter, reinterpret_cast<int64_t>(rect));
}

int64_t CNxObj::QueryObjectPoint(uint32_t code, uint64_t parameter, tagPOINT* point) {
    return QueryObject(code, parameter, reinterpret_cast<int64_t>(point));
}

// The object travels in parameter, which leaves out free for an answer.
int64_t CNxObj::QueryObjectNxObj(uint32_t code, INxObj* object, int64_t out) {
    return QueryObject(code, reinterpret_cast<uint64_t>(object), out);
}

// ---- colours ----

CNxColor CNxObj::GetPtColor(ColorIndex index) const {
    // Returns a colour by value, without the style or width of the pen or brush. Every index other
    // than Pen and Brush means the background, here and in the functions below.
    if (index == Pen) return m_pen;
    if (index == Brush) return m_brush;
    return m_bkColor;
}

uint32_t CNxObj::GetColor(ColorIndex index) {
    return index == Pen ? uint32_t(m_pen) : index == Brush ? uint32_t(m_brush) : uint32_t(m_bkColor);
}

uint32_t CNxObj::SetColor(ColorIndex index, uint32_t colour) {
    CNxColor& c = index == Pen     ? static_cast<CNxColor&>(m_pen)
                  : index == Brush ? static_cast<CNxColor&>(m_brush)
                                   : m_bkColor;
    // Read before the assignment, so that the caller can put the old colour back later.
    const uint32_t previous = c;
    c = colour;
    return previous;
}

uint32_t CNxObj::GetDrawColor(ColorIndex index, NxCanvas* canvas, DrawFlag flags) {
    // In mono drawing the canvas's two colours replace the object's own; without a canvas the flag
    // has no effect.
    if ((flags & Mono) && canvas)
        return (index == Brush || index == Pen) ? canvas->GetTextColor() : canvas->GetBkColor();
    return GetColor(index);
}

uint32_t CNxObj::GetAltBkColor() {
    const uint32_t s = OSColor::GetSysColor(5);
    // System colour 5 is used only if neither brush nor pen has the same value, as they would
    // vanish against it.
    if (uint32_t(m_brush) != s && uint32_t(m_pen) != s) return s;
    return m_bkColor;
}

void CNxObj::SetSampleColor(NxCanvas* canvas) {
    if (!canvas) return;
    m_brush = canvas->GetTextColor();
    m_pen = canvas->GetTextColor();
    m_bkColor = canvas->GetBkColor();
}

// Returns a new 24-bit image that the caller must free, or null if the input was null or a
// conversion failed. With freeInput the input is released by delete[] even on failure, so it must
// come from new[] and must not be used afterwards.
unsigned char* CNxObj::makePrintColorBitmap(unsigned char* bmp, bool freeInput) const {
    if (!bmp) return nullptr;
    // The info header follows the 14-byte file header, so it is read by copy.
    auto infoOf = [](const unsigned char* file) {
        tagBITMAPINFOHEADER info;
        std::memcpy(&info, CBit_map::GetInfoHeader(const_cast<unsigned char*>(file)), sizeof info);
        return info;
    };
    ByteArray image = CBit_map::Transform24Bitmap(bmp);
    if (image && infoOf(image.get()).biCompression != 0) image = CRotatableBitmap::UnCompression(image.get());
    CLayoutSheet* sheet = m_pen.GetLayoutSheet();
    // Without a sheet, or with a colour set whose low seven bits are zero, the image is returned
    // without colour reduction.
    if (image && sheet && (sheet->m_idPrintColorSet & 0x7F) != 0) {
        tagBITMAPFILEHEADER file;
        std::memcpy(&file, image.get(), sizeof file);
        const tagBITMAPINFOHEADER info = infoOf(image.get());
        // A bitmap stored from the top down has a negative height; the absolute value is taken in
        // 64 bits so that the lowest 32-bit number does not overflow.
        const int64_t width = info.biWidth, height = std::llabs(int64_t(info.biHeight));
        // Three bytes a pixel, rounded up to a multiple of four: a width of 5 needs 15 bytes and
        // gives a row of 16.
        const int64_t row = (width * 3 + 3) / 4 * 4;
        // The reduction works in place, so the rows must lie inside the image.
        // The colour set is named by the identifier's low seven bits (bit 7
        // marks multicolour media), counted from 1.
        const bool fits =
            width > 0 && int64_t(file.bfOffBits) + row * height <= int64_t(BmpFileSize(image.get()));
        // The size test comes first, so the reduction never runs on an image that is too short. An
        // identifier of 0x83 has low bits 3 and passes index 2. Either failure drops the image,
        // and the caller gets null.
        if (!fits ||
            ConvReducedColorErrorDiffusion(image.get() + file.bfOffBits, unsigned(width), unsigned(row),
                                           int(height), (sheet->m_idPrintColorSet & 0x7F) - 1, 128) != 0)
            image.reset();
    }
    if (freeInput) delete[] bmp;
    return image.release();
}

// Takes one device pixel off the rectangle's width and height when the current pen is at least two
// pixels wide in both directions. Selecting a stock pen is the way to get hold of the current one,
// which is selected again at the end.
void CNxObj::AdjustRect(NxCanvas* canvas, CRect& rect) {
    if (m_nAdjustDraw <= 0 || !canvas) return;
    NxPen* current = canvas->SelectStockObjectPen(8);
    if (!current) return;
    tagLOGPEN lp{};
    current->GetLogPen(&lp);
    const int w = Low32(lp.lopnWidth.x);
    // Two points are converted and subtracted, so an origin offset in the canvas mapping cancels
    // out.
    tagPOINT wide[2] = {{0, 0}, {w, w}};
    canvas->LPtoDP(wide, 2);
    if (std::min(std::llabs(wide[1].x - wide[0].x), std::llabs(wide[1].y - wide[0].y)) >= 2) {
        tagPOINT pixel[2] = {{0, 0}, {1, 1}};
        canvas->DPtoLP(pixel, 2);
        const int64_t sx = pixel[1].x - pixel[0].x, sy = pixel[1].y - pixel[0].y;
        // Limited to the rectangle's own width, so the edges cannot cross. If a pixel is 4 units,
        // 0 to 100 becomes 0 to 96; a reversed 100 to 0 becomes 96 to 0, since the larger
        // coordinate is the one that moves.
        const int64_t dx = std::min<int64_t>(std::llabs(rect.right - rect.left), sx);
        if (rect.right - rect.left > 0)
            rect.right -= dx;
        else
            rect.left -= dx;
        const int64_t dy = std::min<int64_t>(std::llabs(rect.bottom - rect.top), sy);
        if (rect.bottom - rect.top > 0)
            rect.bottom -= dy;
        else
            rect.top -= dy;
    }
    canvas->SelectObject(current);
}

// ---- property records ----

void CNxObj::SetDrawProperties(_DrawProperty p) {
    if (IsAtrEnable(0x1)) {
        m_brush.m_nStyle = p.brushStyle;
        m_brush.m_nHatch = p.brushHatch;
    }
    if (IsAtrEnable(0x2)) {
        // Style 0 is stored as 6, so GetDrawProperties later reports 6.
        m_pen.m_nStyle = p.penStyle == 0 ? 6 : p.penStyle;
        // The record's width is limited to 1 to 24 and stored at 2.5 times its value: 4 becomes
        // 10, and 30 is cut to 24 and becomes 60.
        const int width = MulDiv(std::clamp(p.penWidth, 1, 24), 10, 4);
        m_pen.m_width = tagPOINT{width, width};
    }
    if (IsAtrEnable(0x40)) {
        m_nArrowBgn = uint8_t(p.arrowBgn);
        m_nArrowEnd = uint8_t(p.arrowEnd);
    }
    const bool reverse = IsAtrEnable(0x10) && p.bReverse;
    // The two switches are packed into one mode: plain 13, reverse 4, no fill 9, both 8.
    // GetDrawProperties unpacks exactly these values, so the two functions must change together.
    m_nROPMode = p.bNoFill ? (reverse ? 8 : 9) : (reverse ? 4 : 13);
    m_nFillMethod = p.fillMethod;
}

void CNxObj::GetDrawProperties(_DrawProperty& p) {
    p.brushStyle = m_brush.m_nStyle;
    p.brushHatch = m_brush.m_nHatch;
    p.penStyle = m_pen.m_nStyle;
    p.penWidth = std::clamp(MulDiv(Low32(m_pen.m_width.x), 4, 10), 1, 24);
    p.arrowBgn = m_nArrowBgn;
    p.arrowEnd = m_nArrowEnd;
    p.bNoFill = m_nROPMode == 8 || m_nROPMode == 9;
    p.bReverse = m_nROPMode == 4 || m_nROPMode == 8;
    p.fillMethod = m_nFillMethod;
}

void CNxObj::SetPosProperties(_PosProperty p) {
    if (!m_pRoot) return;
    CRect r = p.rcPos;
    CLayoutSheet* sheet = NxObjRoot::LayoutSheet(m_pRoot);
    // The record counts from the margin corner when the sheet shifts its origin, while m_rect
    // includes the margin: with a left margin of 100, a left edge of 20 is stored as 120.
    // GetPosProperties subtracts the same amounts.
    if (sheet && sheet->IsShiftOrigin()) r.OffsetRect(sheet->GetMargin(0), sheet->GetMargin(1));
    MoveTo(r);
    // Integer division drops the remainder towards zero, so 135 becomes 90 and -45 becomes 0.
    const int32_t angle = p.angle / 90 * 90;
    if (angle != m_nAngle) Rotate(angle);
    if (QueryObject(34, 0, 0)) m_nAnchor = uint8_t(p.anchor);
    if (QueryObject(42, 0, 0) && IsAtrEnable(0x80)) m_nFlip = p.flip;
}

void CNxObj::GetPosProperties(_PosProperty& p) {
    // Without a root the record is left untouched, so the caller should fill it with defaults
    // beforehand.
    if (!m_pRoot) return;
    CRect r = m_rect;
    CLayoutSheet* sheet = NxObjRoot::LayoutSheet(m_pRoot);
    if (sheet && sheet->IsShiftOrigin()) r.OffsetRect(-sheet->GetMargin(0), -sheet->GetMargin(1));
    p.rcPos = r;
    p.angle = m_nAngle;
    p.anchor = QueryObject(34, 0, 0) ? m_nAnchor : 0;
    p.flip = m_nFlip;
}

void CNxObj::SetColorProperties(_ColorProperty p) {
    m_brush = p.rgbBrush;
    m_pen = p.rgbPen;
    m_bkColor = p.rgbBack;
}

void CNxObj::GetColorProperties(_ColorProperty& p) {
    p.rgbBrush = m_brush;
    p.rgbPen = m_pen;
    p.rgbBack = m_bkColor;
}

void CNxObj::SetExtraProperties(_ExtraProperty p) {
    // The lock is rebuilt from nothing: 1 locks editing, 2 forbids layout style changes, 4 locks
    // moving. Edit and move locked with style changes allowed gives 5.
    m_nLock = 0;
    // A group keeps only its move lock and its own attribute identifier.
    if (!IsGroupObject()) {
        if (p.bLockEdit) m_nLock |= 1;
        if (!p.bChangeLayoutStyle) m_nLock |= 2;
        m_nAttributeId = uint16_t(p.attributeId);
    }
    if (p.bLockMove) m_nLock |= 4;
    m_strObjectName = p.objectName;
}

void CNxObj::GetExtraProperties(_ExtraProperty& p) {
    p.bLockEdit = (m_nLock & 1) != 0;
    p.bLockMove = (m_nLock & 4) != 0;
    p.bChangeLayoutStyle = (m_nLock & 2) == 0;
    p.attributeId = m_nAttributeId;
    p.objectName = m_strObjectName;
}

void CNxObj::SetDbMergeProperties(_DbMergeProperty p) {
    // A name the document's database does not hold keeps the old binding;
    // without a document no name is known.
    if (!p.mergeField.empty() && !NxObjRoot::HasMergeField(m_pRoot, p.mergeField)) return;
    // An empty name passes the test above and removes the binding. A refused name returns earlier,
    // so the record offset keeps its old value too.
    m_strMergeField = p.mergeField;
    m_nRecordOffset = p.recordOffset;
}

void CNxObj::GetDbMergeProperties(_DbMergeProperty& p) {
    p.mergeField = m_strMergeField;
    p.recordOffset = m_nRecordOffset;
}

// ---- registry names ----

std::string CNxObj::GetTagName() {
    // typeid of the dereferenced object gives its actual class, so derived classes are found under
    // their own entry. A class with no entry yields an empty string.
    const tagNGXTAG* tag = CNxObjRegistry::FindByType(typeid(*this));
    return tag ? std::string(tag->prefix) + ":" + tag->element : std::string();
}

std::string CNxObj::GetTagNameSpaceURI() {
    const tagNGXTAG* tag = CNxObjRegistry::FindByType(typeid(*this));
    return tag ? std::string(tag->uri) : std::string();
}

}  // namespace ngxcore
