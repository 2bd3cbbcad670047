/*
 * Paints a portrait by stretching one font glyph into the place of each face part, and keeps the
 * object's record in step with a panel shared by all montages. New objects start from the panel's
 * record; UpdateAttributes pulls it again and UpdatePanel pushes the object's own back. Draw and
 * DrawPart both switch the canvas to device coordinates and hand over to DrawParts, which gets
 * each part's place from GetPartRectEx and its fonts from CreateFont. Rectangles in the record are
 * in the 400-unit face square and are scaled to the object's box only when needed.
 */
#include "figures/MontageObj.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/CNxRect.h"
#include "figures/FigureQueries.h"
#include "base/MulDiv.h"
#include "canvas/NxCanvas.h"
#include "document/Ngx.h"
#include "figures/MontagePanel.h"
#include "fonts/FontMetricRecords.h"
#include "gdi/GdiRecords.h"
#include "gdi/NxFont.h"
#include "objects/NxGdi.h"
#include "objects/NxObjRegistry.h"
#include "package/NgxCtrl.h"
#include "package/NxArchive.h"

namespace ngxcore {

// Shared by all montage objects and null until GetPanel is first called.
CNxPanel* CMontageObj::m_pMontagePanel = nullptr;

// Rows follow the Part order. The base is the code of glyph number 1, so hair 79 is 128 + 79 - 1 =
// 206.
const CMontageObj::PartGlyphs CMontageObj::e_MonPartInfo[CMontageData::kPartCount] = {
    {1, 191, kFillFirst | kRecentre},       // Head
    {3, 128, kKeepTextColour | kRecentre},  // Hair
    {3, 33, kKeepTextColour | kRecentre},   // Bangs
    {2, 33, kKeepTextColour | kRecentre},   // Eyeblows
    {2, 128, 0},                            // Righteye
    {4, 128, 0},                            // Lefteye
    {2, 241, kFillFirst},                   // Rightear
    {4, 241, kFillFirst},                   // Leftear
    {1, 33, 0},                             // Nose
    {4, 33, 0},                             // Mouth
    {1, 76, kKeepTextColour | kRecentre},   // Wmb
    {2, 103, kRecentre},                    // Eyeglasses
    {4, 109, 0},                            // Others
};

// Back to front: the hair first, the head fourth, the eyes after it.
const int32_t CMontageObj::e_PartsDrawOrder[CMontageData::kPartCount] = {1, 6, 7, 0, 10, 2, 11, 3, 8, 9, 4, 5, 12};

namespace {

CNxObj* NewMontageObj(const CRect& rect) {
    return new CMontageObj(rect);
}

// 6009 is the document's insert command for face montages.
const NxObjKindRegistration<CMontageObj> kMontageKind("CMontageObj", &CMontageObj::m_pMontagePanel,
                                                      &NewMontageObj, 6009);

// The unsigned comparison also rejects negative parts, which turn into very large numbers.
bool ValidPart(int32_t part) {
    return uint32_t(part) < uint32_t(CMontageData::kPartCount);
}

}  // namespace

CMontageObj::CMontageObj() {
    TakePanel();
}

CMontageObj::CMontageObj(const CRect& rect) : CNxObj(rect) {
    TakePanel();
}

// Sets usable defaults first, then takes the base attributes and the panel's record. It runs from
// the constructors, where the virtual GetPanel call resolves to this class's version.
void CMontageObj::TakePanel() {
    m_data.race = CMontageData::ASIA;
    m_data.feature = CMontageData::AVERAGE;
    m_data.reserved = 0;
    CNxObj::UpdateAttributes(0xFFFFFFFFu, 0, nullptr);
    if (auto* panel = dynamic_cast<CMontagePanel*>(GetPanel())) m_data = panel->m_data;
    SetObjectName(u"Montage");
}

// Creates the panel on first use and loads its profile before anyone can see it. The pointer is
// set before AddPanel, so a call back into GetPanel from there would find this panel, not build a
// second one.
CNxPanel* CMontageObj::GetPanel() {
    if (!m_pMontagePanel) {
        auto* panel = new CMontagePanel();
        panel->LoadProfile();
        m_pMontagePanel = panel;
        Ngx::AddPanel(panel);
    }
    return m_pMontagePanel;
}

// The constructor fills the copy from the panel; CopyAttributes then replaces that record with
// this object's. The caller receives the new object.
CMontageObj* CMontageObj::Clone() {
    auto* copy = new CMontageObj();
    copy->CNxObj::Copy(this);
    copy->CopyAttributes(this, 0xFFFFFFFFu);
    return copy;
}

// The cast is needed because CopyAttributes takes a non-const source; the montage part only reads
// from it.
CMontageObj* CMontageObj::Copy(const CMontageObj& source) {
    auto* from = const_cast<CMontageObj*>(&source);
    CNxObj::Copy(from);
    CopyAttributes(from, 0xFFFFFFFFu);
    return this;
}

// The montage record is copied whatever the groups are, provided the source is a montage. The base
// attributes are left out when bit 0x80000000 is set, except for the full mask: 0x80000000 copies
// the record alone, 0x2F both.
bool CMontageObj::CopyAttributes(CNxObj* source, uint64_t groups) {
    if (groups == 0xFFFFFFFFu || (groups & 0x80000000u) == 0) CNxObj::CopyAttributes(source, groups);
    if (auto* montage = dynamic_cast<CMontageObj*>(source)) m_data = montage->m_data;
    return true;
}

// Group 0x80000000 stands for the montage record alone and 0xFFFFFFFF for everything; both are
// tested by equality, so another mask moves base attributes only. Without a panel object the
// shared panel is the source. The result is true if either half took something.
bool CMontageObj::UpdateAttributes(uint64_t groups, int64_t unused, CObject* panelObject) {
    bool result = false;
    if (groups != 0x80000000u) result = CNxObj::UpdateAttributes(groups, unused, panelObject);
    CObject* from = panelObject ? panelObject : GetPanel();
    if (groups == 0xFFFFFFFFu || groups == 0x80000000u)
        if (auto* panel = dynamic_cast<CMontagePanel*>(from)) {
            m_data = panel->m_data;
            result = true;
        }
    return result;
}

// The reverse of UpdateAttributes, with the same group rules: the record goes from the object to
// the panel.
bool CMontageObj::UpdatePanel(uint64_t groups, int64_t colourSelector, CObject* panelObject) {
    bool result = false;
    if (groups != 0x80000000u) result = CNxObj::UpdatePanel(groups, colourSelector, panelObject);
    CObject* to = panelObject ? panelObject : GetPanel();
    if (groups == 0xFFFFFFFFu || groups == 0x80000000u)
        if (auto* panel = dynamic_cast<CMontagePanel*>(to)) {
            panel->m_data = m_data;
            result = true;
        }
    return result;
}

// Queries 1 and 26 are answered first; Draw and DrawPart ask query 1 before painting. What
// FigureQuery does not know, including 23 on an object that is no placeholder, goes to the base
// class.
int64_t CMontageObj::QueryObject(uint32_t code, uint64_t parameter, int64_t out) {
    if (code == 1 || code == 26) return 1;
    int64_t answer = 0;
    if (FigureQuery(m_rect, m_bTemplateObject, code, out, answer)) return answer;
    return CNxObj::QueryObject(code, parameter, out);
}

int32_t CMontageObj::GetValueMax(int32_t part) {
    return ValidPart(part) ? CMontageData::kParts[part].maximum : 0;
}

// Converts from the face square to the object's box on a copy, so the record stays in face units.
// SetPartRect makes the same call with the two frames swapped.
bool CMontageObj::GetPartRect(int32_t part, tagRECT* out) {
    if (!ValidPart(part) || !out) return false;
    tagRECT r = m_data.rect[part];
    const tagRECT box = m_rect;
    CNxRect::StretchRect(&box, &CMontageData::e_rcMontageMax, &r);
    *out = r;
    return true;
}

bool CMontageObj::SetPartRect(int32_t part, const tagRECT* rect) {
    if (!ValidPart(part) || !rect) return false;
    tagRECT r = *rect;
    const tagRECT box = m_rect;
    // Fitted to the object's box while still in its coordinates, then converted to face units.
    CNxRect::WithinRect(&box, &r);
    CNxRect::StretchRect(&CMontageData::e_rcMontageMax, &box, &r);
    m_data.rect[part] = r;
    return true;
}

// Leaves only the head, whose minimum is 1; the other parts drop to 0. Face type and rectangles
// stay.
void CMontageObj::Initialize() {
    for (int p = 0; p < CMontageData::kPartCount; ++p) m_data.value[p] = CMontageData::kParts[p].minimum;
    m_data.effectBright = m_data.effectSunburn = m_data.effectAge = m_data.effectAngle = 0;
}

// The order matters: feature is set first because StretchPart looks up the default size through
// it, and the whole layout is loaded before stretching because StretchPart keeps each part's
// current centre. A face type outside 0 to 5 leaves the rectangles unchanged.
void CMontageObj::SetProperties(_MontageProperty property) {
    m_data.feature = uint32_t(property.nFeature);
    m_data.effectAge = std::clamp(property.nAge, 0, CMontageData::e_MonEffectMax[2]);
    // A record shorter than the part table counts its missing entries as 0.
    property.values.resize(CMontageData::kPartCount, 0);
    property.shapes.resize(CMontageData::kPartCount, montageObjPartShapeStandard);
    for (int p = 0; p < CMontageData::kPartCount; ++p) m_data.value[p] = property.values[size_t(p)];
    m_data.SetFormatRect(property.nFeature, -1);
    for (int p = 0; p < CMontageData::kPartCount; ++p) {
        // Shape 2 becomes 36312, smaller. Numbers above 4 end as taller.
        uint32_t code = uint32_t(CMontageData::StretchStandard) + uint32_t(property.shapes[size_t(p)]);
        if (code >= CMontageData::StretchTaller) code = CMontageData::StretchTaller;
        m_data.StretchPart(p, code);
    }
    // Without a root, an empty box is grown by 720 on each side, so a point becomes 1440 by 1440,
    // and the new settings go to the shared panel, where objects created later pick them up.
    if (!m_pRoot) {
        if (m_rect.IsRectEmpty()) m_rect.InflateRect(720, 720);
        UpdatePanel(0xFFFFFFFFu, 0, nullptr);
    }
}

// Shapes are not stored; they are worked out from the current sizes, so a status of 36313 is
// returned as 3. Both vectors are cleared first, so the caller gets exactly 13 entries in each.
void CMontageObj::GetProperties(_MontageProperty& property) {
    property.nFeature = int32_t(m_data.feature);
    property.nAge = m_data.effectAge;
    property.values.clear();
    property.shapes.clear();
    for (int p = 0; p < CMontageData::kPartCount; ++p) {
        property.values.push_back(m_data.value[p]);
        property.shapes.push_back(
            montageObjPartShape(int32_t(m_data.GetStretchPartStatus(p)) - int32_t(CMontageData::StretchStandard)));
    }
}

// Turns the part within the face square, then scales it to the target. An invalid part returns a
// zero size and leaves box and origin untouched; either pointer may be null.
tagSIZE CMontageObj::GetPartRectEx(int32_t part, const CRect& target, tagRECT* box, tagPOINT* origin) {
    tagSIZE size{0, 0};
    if (!ValidPart(part)) return size;
    const tagRECT& face = m_data.rect[part];
    tagPOINT corners[2] = {{face.left, face.top}, {face.right, face.bottom}};
    CNxRect::RotatePoint(&CMontageData::e_rcMontageMax, corners, 2, m_nAngle);
    CRect turned(corners[0], corners[1]);
    // Turning can swap the corners, so the rectangle is put in order before it is scaled.
    turned.NormalizeRect();
    tagRECT placed = turned;
    const tagRECT to = target;
    CNxRect::StretchRect(&to, &CMontageData::e_rcMontageMax, &placed);
    const CRect o(placed);
    const int64_t midX = (o.left + o.right) / 2, midY = (o.top + o.bottom) / 2;
    tagPOINT p{midX, o.top};
    // Picks the edge where the glyph's top lies. At 90 degrees (90 + 45) / 90 is 1: the origin is
    // the middle of the right edge, and width and height trade places because the text now runs
    // vertically.
    switch ((m_nAngle + 45) / 90) {
        case 0:
            size = tagSIZE{o.Width(), o.Height()};
            break;
        case 1:
            p = tagPOINT{o.right, midY};
            size = tagSIZE{o.Height(), o.Width()};
            break;
        case 2:
            p = tagPOINT{midX, o.bottom};
            size = tagSIZE{o.Width(), o.Height()};
            break;
        case 3:
            p = tagPOINT{o.left, midY};
            size = tagSIZE{o.Height(), o.Width()};
            break;
        default:
            break;
    }
    if (box) *box = placed;
    if (origin) *origin = p;
    return size;
}

// The width is an average character width; 0 lets the font keep its natural proportions, which the
// measuring pass in DrawParts relies on.
bool CMontageObj::CreateFont(NxFont* font, int height, int width, int fontNumber, int angle) {
    if (!font) return false;
    tagLOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    // The object's angle is turned into tenths of a degree in the opposite direction: 90 gives
    // 2700. Zero is handled apart so that it does not become 3600.
    lf.lfEscapement = angle != 0 ? (360 - angle) * 10 : 0;
    lf.lfCharSet = 2;
    lf.lfClipPrecision = 0x80;
    lf.lfQuality = 3;
    lf.lfPitchAndFamily = 2;
    // Only the first digit of the number is used, which suits the fonts 1 to 4 of the part table.
    // The zeroed record supplies the terminator after the copied name.
    const std::u16string name = u"TV Face J" + std::u16string(1, char16_t(std::to_string(fontNumber)[0]));
    std::copy(name.begin(), name.end(), lf.lfFaceName);
    return font->CreateFontIndirect(&lf);
}

// Expects a canvas already in device coordinates with text alignment and background mode set, and
// values holding 13 entries. Places, angle and sunburn come from the object, while values, pen and
// age come from the caller.
void CMontageObj::DrawParts(NxCanvas* canvas, const CRect& device, const int32_t* values, uint32_t pen,
                            int32_t age) {
    const tagRECT clip = device;
    for (int32_t part : e_PartsDrawOrder) {
        const int32_t v = values[part];
        if (v <= 0) continue;
        tagPOINT origin{};
        const tagSIZE extent = GetPartRectEx(part, device, nullptr, &origin);
        const int cx = int(extent.cx), cy = int(extent.cy);
        // Parts under three device units in either direction are skipped before any font is made.
        if (cx < 3 || cy < 3) continue;
        const PartGlyphs& g = e_MonPartInfo[part];
        const char16_t code = char16_t(g.base + v - 1);

        NxFont measure;
        // First pass: a font of the target height with natural width, used only to measure. It is
        // deselected again before the final font is made.
        CreateFont(&measure, cy, 0, g.font, m_nAngle);
        NxFont* previous = canvas->SelectObject(&measure);
        tagTEXTMETRIC tm{};
        _ABC abc{};
        canvas->GetTextMetrics(&tm);
        canvas->GetCharABCWidthsW(code, code, &abc);
        canvas->SelectObject(previous);
        const int advance = abc.abcA + int(abc.abcB) + abc.abcC;
        // A glyph that measures nothing would give a font of size -1: leave the part out.
        if (advance == 0 || tm.tmAscent == 0) continue;

        NxFont font;
        // Scales so that the ascent fills the height and the advance fills the width. With cy 80,
        // height 80 and ascent 64 the font height is 100, whose ascent is 80. With cx 90, average
        // width 40 and advance 60 the width is 60, which brings the advance to 90.
        CreateFont(&font, MulDiv(cy, int(tm.tmHeight), int(tm.tmAscent)),
                   MulDiv(cx, int(tm.tmAveCharWidth), advance), g.font, m_nAngle);
        previous = canvas->SelectObject(&font);
        int x = int(origin.x), y = int(origin.y);
        if (g.flags & kRecentre) {
            _ABC again{};
            canvas->GetCharABCWidthsW(code, code, &again);
            // Centred text is centred on its advance, not on its ink. With A 10, B 60, C 20 the
            // ink centre is at 40 and the advance centre at 45, so an upright glyph moves by (20 -
            // 10) / 2 = 5. Hair moves only when the shift is at most 2.
            const int half = (again.abcC - again.abcA) / 2;
            if (part != CMontageData::Hair || std::abs(half) <= 2) {
                if (m_nAngle % 180 >= 45)
                    y -= half;
                else
                    x += half;
            }
        }
        auto glyph = [&](char16_t c, unsigned length) {
            const char16_t text[2] = {c, 0};
            canvas->ExtTextOut(x, y, 4, &clip, text, length, nullptr);
        };
        const bool setPen = (g.flags & kKeepTextColour) == 0;
        const unsigned before = setPen ? canvas->SetTextColor(pen) : 0;
        // A companion glyph in the background colour goes under the outline, covering parts drawn
        // earlier, such as the hair behind the head. Head 30 has outline 191 + 29 = 220 and fill
        // 157; ear 1 has outline 241 and fill 227.
        if (g.flags & kFillFirst) {
            const unsigned kept = canvas->SetTextColor(canvas->GetBkColor());
            const bool head = part == CMontageData::Head;
            if (head) {
                glyph(kHeadMask, 2);
                // Sunburn goes between mask and fill in the pen colour, so the background colour
                // has to be set again for the fill.
                if (m_data.effectSunburn != 0) {
                    canvas->SetTextColor(pen);
                    glyph(kSunburn, 2);
                    canvas->SetTextColor(canvas->GetBkColor());
                }
            }
            glyph(char16_t(head ? code - 63 : code - 14), 2);
            canvas->SetTextColor(kept);
            // Drawn after the pen colour is back. Ages 1 to 5 use codes 119 to 123; 7 would
            // already reach the head mask at 125.
            if (head && age != 0) glyph(char16_t(kAgeBase + age), 1);
        }
        glyph(code, 2);
        if (setPen) canvas->SetTextColor(before);
        // The font is a local of this loop pass, so the previous one must be selected again before
        // it goes out of scope.
        canvas->SelectObject(previous);
    }
}

// A placeholder gets only the template drawing and the base class's part. All early returns come
// before SaveCanvas, which keeps it paired with RestoreCanvas.
void CMontageObj::Draw(INxCanvas* canvasInterface, DrawFlag flags) {
    auto* canvas = dynamic_cast<NxCanvas*>(canvasInterface);
    if (m_bTemplateObject) {
        if (canvas) DrawTemplateObject(canvas, 19000);
        CNxObj::Draw(canvasInterface, flags);
        return;
    }
    if (!canvas) return;
    const uint32_t pen = GetDrawColor(Pen, canvas, flags);
    CRect r = m_rect;
    r.NormalizeRect();
    if (r.IsRectEmpty() || QueryObject(1, 0, 0) == 0) return;
    canvas->SaveCanvas();
    tagRECT device = r;
    // Converted while the original mapping is still in force; afterwards the mapping is reset so
    // that DrawParts can size fonts and place text directly in device units.
    canvas->LPtoDP(&device);
    canvas->SetMapMode(1);
    canvas->SetWindowOrg(0, 0);
    canvas->SetViewportOrg(0, 0);
    CNxGdi gdi;
    gdi.SelectObject(canvas, this, flags, false);
    const unsigned oldAlign = canvas->SetTextAlign(6);
    const int oldMode = canvas->SetBkMode(1);
    DrawParts(canvas, CRect(device), m_data.value, pen, m_data.effectAge);
    canvas->SetBkMode(oldMode);
    canvas->SetTextAlign(oldAlign);
    gdi.UnSelectObject(canvas);
    canvas->RestoreCanvas(-1);
    // The base class draws after the restore because it needs the canvas's original mapping.
    CNxObj::Draw(canvasInterface, flags);
}

// Paints with the caller's values and age. The layout of the given face type is written into the
// object's own record, since DrawParts takes the places from there, and it remains after the call.
void CMontageObj::DrawPart(INxCanvas* canvasInterface, tagRECT& rect, int32_t feature, std::vector<int32_t> values,
                           int32_t age) {
    m_data.SetFormatRect(feature, -1);
    auto* canvas = dynamic_cast<NxCanvas*>(canvasInterface);
    if (!canvas || CRect(rect).IsRectEmpty() || QueryObject(1, 0, 0) == 0) return;
    // A vector shorter than the part table counts its missing values as 0.
    values.resize(CMontageData::kPartCount, 0);
    canvas->SaveCanvas();
    tagRECT device = rect;
    canvas->LPtoDP(&device);
    canvas->SetMapMode(1);
    canvas->SetWindowOrg(0, 0);
    canvas->SetViewportOrg(0, 0);
    // Lifts the clip region for this drawing; RestoreCanvas brings back the saved one.
    canvas->SelectClipRgn(nullptr);
    canvas->InvalidateRect(rect);
    const unsigned oldAlign = canvas->SetTextAlign(6);
    const int oldMode = canvas->SetBkMode(1);
    DrawParts(canvas, CRect(device), values.data(), 0, age);
    canvas->SetBkMode(oldMode);
    canvas->SetTextAlign(oldAlign);
    canvas->RestoreCanvas(-1);
}

void CMontageObj::SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) {
    CNxObj::SerializeXML(ctx, node, store);
    m_data.SerializeXML(ctx, node, store);
}

// The base fields come before the record in both directions; changing the order would misread
// existing archives.
void CMontageObj::Serialize(NxArchive& ar) {
    CNxObj::Serialize(ar);
    m_data.Serialize(ar);
}

}  // namespace ngxcore
