/*
 * Draws pictograms from outline data and keeps, edits and stores the category and values that
 * choose their pictures. A category selects a row of one static table, whose entries point into a
 * second table that gives each part its data set, first code and value range. Values count
 * pictures from 1, and a value below 1 gives code 0. New objects start from a shared panel, and
 * UpdatePanel can write an object's choice back to it. Draw and DrawPart both check the category
 * before calling DrawPictures, which indexes the tables without a check.
 */
#include "figures/PictObj.h"

#include <algorithm>
#include <memory>

#include "base/CNxRect.h"
#include "figures/FigureQueries.h"
#include "canvas/NxCanvas.h"
#include "document/Ngx.h"
#include "figures/PictPanel.h"
#include "gdi/NxBrush.h"
#include "gdi/NxPen.h"
#include "objects/NxObjRegistry.h"
#include "package/NgxCtrl.h"
#include "package/NxArchive.h"
#include "qekdraw/CQEKdata.h"

namespace ngxcore {

CNxPanel* CPictObj::m_pPictPanel = nullptr;

// The order must match the Category enum and the rows of e_CategoryInfo, because one number stands
// for all three.
const char* const CPictObj::m_categoryTable =
    "FACECHILD=0,FACEADULT,FACEVAR,PROFILE,HEADBODY,ANIMAL,CREATURE,EVENTS,UTILITIES,VEHICLE,FOOD,SPORTS,BABY,OTHERS";

// Each row holds a name id, the number of parts in use and indexes into e_PartInfo. Zeros after
// the used entries are padding, not part 0: PROFILE, row 3, uses parts 4 and 5, and the first
// three rows share part 3.
const CPictObj::CategoryInfo CPictObj::e_CategoryInfo[kCategoryCount] = {
    {23355, 2, {0, 3, 0, 0}}, {23354, 2, {1, 3, 0, 0}}, {23356, 2, {2, 3, 0, 0}}, {23360, 2, {4, 5, 0, 0}},
    {23358, 2, {6, 7, 0, 0}}, {23350, 1, {8, 0, 0, 0}}, {23352, 1, {9, 0, 0, 0}}, {23353, 1, {10, 0, 0, 0}},
    {23362, 1, {11, 0, 0, 0}}, {23363, 1, {12, 0, 0, 0}}, {23357, 1, {13, 0, 0, 0}}, {23361, 1, {14, 0, 0, 0}},
    {23351, 1, {15, 0, 0, 0}}, {23359, 1, {16, 0, 0, 0}},
};

// Both parts of a two-part category must have the same data offset, because DrawPictures opens
// just the first part's data set. A part's codes run on from its first code for as many pictures
// as its maximum: row 3 covers 101 to 233.
const CPictObj::PartInfo CPictObj::e_PartInfo[kPartCount] = {
    {23366, 1, 251, 0, 36, 0, {0, 0, 55, 55}},   {23366, 1, 301, 0, 60, 0, {0, 0, 55, 55}},
    {23366, 1, 401, 0, 20, 0, {0, 0, 55, 55}},   {23365, 1, 101, 0, 133, 0, {14, 24, 42, 55}},
    {23366, 1, 501, 0, 32, 0, {0, 0, 54, 55}},   {23365, 1, 551, 0, 24, 0, {10, 24, 28, 55}},
    {23367, 2, 601, 0, 52, 0, {0, 0, 55, 35}},   {23364, 2, 701, 0, 78, 0, {0, 24, 55, 55}},
    {23368, 3, 801, 1, 72, 0, {0, 0, 55, 55}},   {23368, 3, 901, 1, 29, 0, {0, 0, 55, 55}},
    {23368, 3, 951, 1, 20, 0, {0, 0, 55, 55}},   {23368, 3, 1001, 1, 31, 0, {0, 0, 55, 55}},
    {23368, 3, 1051, 1, 23, 0, {0, 0, 55, 55}},  {23368, 3, 1101, 1, 41, 0, {0, 0, 55, 55}},
    {23368, 3, 1151, 1, 35, 0, {0, 0, 55, 55}},  {23368, 3, 1301, 1, 10, 0, {0, 0, 55, 55}},
    {23368, 3, 1201, 1, 48, 0, {0, 0, 55, 55}},
};

const tagRECT CPictObj::e_rcDesignBox = {0, 0, 55, 55};

namespace {

CNxObj* NewPictObj(const CRect& rect) {
    return new CPictObj(rect);
}

// 6010 is the document's insert command for pictograms.
const NxObjKindRegistration<CPictObj> kPictKind("CPictObj", &CPictObj::m_pPictPanel, &NewPictObj, 6010);

bool ValidCategory(int32_t category) {
    return category >= 0 && category < CPictObj::kCategoryCount;
}

}  // namespace

CPictObj::CPictObj() {
    TakePanel();
}

CPictObj::CPictObj(const CRect& rect) : CNxObj(rect) {
    TakePanel();
}

// Runs inside the constructors, where GetPanel resolves to this class's version. The base call
// brings the common attributes, and the category and values are then copied here.
void CPictObj::TakePanel() {
    CNxObj::UpdateAttributes(0xFFFFFFFFu, 0, nullptr);
    if (auto* panel = dynamic_cast<CPictPanel*>(GetPanel())) {
        m_nCategory = panel->m_nCategory;
        std::copy(std::begin(panel->m_nValue), std::end(panel->m_nValue), m_nValue);
    }
    SetObjectName(u"Picture");
}

CNxPanel* CPictObj::GetPanel() {
    if (!m_pPictPanel) {
        // A new panel keeps the common defaults it was made with.
        auto* panel = new CPictPanel();
        m_pPictPanel = panel;
        Ngx::AddPanel(panel);
    }
    return m_pPictPanel;
}

INxObj* CPictObj::Clone() {
    auto* copy = new CPictObj();
    copy->CNxObj::Copy(this);
    copy->CopyAttributes(this, 0xFFFFFFFFu);
    return copy;
}

CPictObj* CPictObj::Copy(CPictObj* source) {
    if (!source) return this;
    CNxObj::Copy(source);
    CopyAttributes(source, 0xFFFFFFFFu);
    return this;
}

bool CPictObj::CopyAttributes(CNxObj* source, uint64_t groups) {
    // The base attributes are skipped when the top bit is set, unless the mask is all ones:
    // 0x80000000 copies just the category and values, while 0x1 copies those and also goes to the
    // base.
    if (groups == 0xFFFFFFFFu || (groups & 0x80000000u) == 0) CNxObj::CopyAttributes(source, groups);
    if (auto* pict = dynamic_cast<CPictObj*>(source)) {
        m_nCategory = pict->m_nCategory;
        std::copy(std::begin(pict->m_nValue), std::end(pict->m_nValue), m_nValue);
    }
    return true;
}

// Moves settings from a panel to the object, using the shared panel when none is given. The
// category and values move only for the exact masks 0xFFFFFFFF and 0x80000000; the latter leaves
// the base out.
bool CPictObj::UpdateAttributes(uint64_t groups, int64_t unused, CObject* panelObject) {
    bool result = false;
    if (groups != 0x80000000u) result = CNxObj::UpdateAttributes(groups, unused, panelObject);
    CObject* from = panelObject ? panelObject : GetPanel();
    if (groups == 0xFFFFFFFFu || groups == 0x80000000u)
        if (auto* panel = dynamic_cast<CPictPanel*>(from)) {
            m_nCategory = panel->m_nCategory;
            std::copy(std::begin(panel->m_nValue), std::end(panel->m_nValue), m_nValue);
            result = true;
        }
    return result;
}

// The reverse of UpdateAttributes, with the same masks. What goes to the shared panel here is what
// TakePanel gives the next pictogram.
bool CPictObj::UpdatePanel(uint64_t groups, int64_t colourSelector, CObject* panelObject) {
    bool result = false;
    if (groups != 0x80000000u) result = CNxObj::UpdatePanel(groups, colourSelector, panelObject);
    CObject* to = panelObject ? panelObject : GetPanel();
    if (groups == 0xFFFFFFFFu || groups == 0x80000000u)
        if (auto* panel = dynamic_cast<CPictPanel*>(to)) {
            panel->m_nCategory = m_nCategory;
            std::copy(std::begin(m_nValue), std::end(m_nValue), panel->m_nValue);
            result = true;
        }
    return result;
}

const CPictObj::CategoryInfo& CPictObj::GetCategoryInfo() const {
    // m_nCategory is public and may come from a panel, so a number out of range falls back to row
    // 0 instead of reading past the table.
    return e_CategoryInfo[ValidCategory(m_nCategory) ? m_nCategory : 0];
}

const CPictObj::PartInfo& CPictObj::GetPartInfo(int32_t index) const {
    const CategoryInfo& c = GetCategoryInfo();
    // An index past the category's parts gives e_PartInfo[0]: for ANIMAL, index 0 gives row 8 and
    // index 1 gives row 0.
    return e_PartInfo[index >= 0 && index < c.parts ? c.part[index] : 0];
}

bool CPictObj::GetPartRect(int32_t index, tagRECT* out) {
    if (!out) return false;
    tagRECT r = GetPartInfo(index).place;
    const tagRECT box = m_rect;
    CNxRect::StretchRect(&box, &e_rcDesignBox, &r);
    *out = r;
    return true;
}

int32_t CPictObj::GetValueCount(int32_t category) {
    return ValidCategory(category) ? e_CategoryInfo[category].parts : 0;
}

int32_t CPictObj::GetValueMax(int32_t category, int32_t part) {
    if (!ValidCategory(category) || part < 0 || part >= e_CategoryInfo[category].parts) return 0;
    // Two lookups: category 0, part 1 leads to e_PartInfo[3] and so to 133.
    return e_PartInfo[e_CategoryInfo[category].part[part]].maximum;
}

void CPictObj::SetProperties(_PictProperty property) {
    // Only the 14 categories have part tables.
    if (!ValidCategory(property.nCategory)) return;
    m_nCategory = property.nCategory;
    const int32_t parts = e_CategoryInfo[m_nCategory].parts;
    // Fills missing values with 0 so that the loop below can read one for each part. With category
    // 0 and the single value 7, the object gets 7 and 0.
    property.values.resize(size_t(std::max<int32_t>(parts, int32_t(property.values.size()))), 0);
    for (int32_t i = 0; i < parts; ++i) m_nValue[i] = property.values[size_t(i)];
    // An object without a root also sets the defaults for new pictograms. An empty box grows by
    // 720 on each side, so a point becomes 1440 by 1440.
    if (!m_pRoot) {
        if (m_rect.IsRectEmpty()) m_rect.InflateRect(720, 720);
        UpdatePanel(0xFFFFFFFFu, 0, nullptr);
    }
}

void CPictObj::GetProperties(_PictProperty& property) {
    property.nCategory = m_nCategory;
    property.values.clear();
    for (int32_t i = 0; i < GetCategoryInfo().parts; ++i) property.values.push_back(m_nValue[i]);
}

int64_t CPictObj::QueryObject(uint32_t code, uint64_t parameter, int64_t out) {
    if (code == 17 || code == 26) return 1;
    int64_t answer = 0;
    if (FigureQuery(m_rect, m_bTemplateObject, code, out, answer)) return answer;
    return CNxObj::QueryObject(code, parameter, out);
}

// The caller must pass a valid category and at least as many values as it has parts. Value 3 of
// FACEADULT's first part, whose codes start at 301, becomes code 303.
void CPictObj::DrawPictures(NxCanvas* canvas, int32_t category, const int32_t* values, const CRect& rect) {
    const CategoryInfo& c = e_CategoryInfo[category];
    long codes[2] = {0, 0};
    for (int32_t i = 0; i < c.parts && i < 2; ++i)
        codes[i] = values[i] >= 1 ? long(e_PartInfo[c.part[i]].firstCode) + values[i] - 1 : 0;
    CQEKdata data(200u + e_PartInfo[c.part[0]].dataOffset);
    if (c.parts == 2)
        data.DrawPolygon(canvas, codes[0], codes[1], rect, m_nAngle);
    else
        data.DrawPolygon(canvas, codes[0], rect, m_nAngle);
}

void CPictObj::Draw(INxCanvas* canvasInterface, DrawFlag flags) {
    auto* canvas = dynamic_cast<NxCanvas*>(canvasInterface);
    if (!canvas) return;
    if (m_bTemplateObject) {
        DrawTemplateObject(canvas, 0);
        CNxObj::Draw(canvasInterface, flags);
        return;
    }
    const unsigned colour = GetDrawColor(Brush, canvas, flags);
    NxPen pen(5, 1, colour);
    NxBrush brush(colour);
    NxPen* oldPen = canvas->SelectObject(&pen);
    NxBrush* oldBrush = canvas->SelectObject(&brush);
    const int oldFill = canvas->SetPolyFillMode(2);
    CRect r = m_rect;
    r.NormalizeRect();
    r.DeflateRect(1, 1);
    if (flags & Sample) {
        tagRECT square = r;
        CNxRect::SquareRect(&square);
        r = square;
    }
    DrawPictures(canvas, ValidCategory(m_nCategory) ? m_nCategory : 0, m_nValue, r);
    canvas->SetPolyFillMode(oldFill);
    // The pen and brush are locals, so the old ones must be selected again before this function
    // returns and destroys them.
    canvas->SelectObject(oldBrush);
    canvas->SelectObject(oldPen);
    CNxObj::Draw(canvasInterface, flags);
}

void CPictObj::DrawPart(INxCanvas* canvasInterface, tagRECT& rect, int32_t category, std::vector<int32_t> values) {
    auto* canvas = dynamic_cast<NxCanvas*>(canvasInterface);
    if (!canvas || !ValidCategory(category)) return;
    canvas->InvalidateRect(rect);
    // A vector shorter than the category's parts counts its missing values as 0.
    values.resize(std::max<size_t>(values.size(), 2), 0);
    NxBrush black(0u);
    NxBrush* oldBrush = canvas->SelectObject(&black);
    const int oldFill = canvas->SetPolyFillMode(2);
    CRect r(rect);
    r.NormalizeRect();
    r.DeflateRect(1, 1);
    tagRECT square = r;
    CNxRect::SquareRect(&square);
    // The picture still turns by this object's m_nAngle, although category, values and box all
    // come from the caller.
    DrawPictures(canvas, category, values.data(), CRect(square));
    canvas->SetPolyFillMode(oldFill);
    canvas->SelectObject(oldBrush);
}

void CPictObj::SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) {
    CNxObj::SerializeXML(ctx, node, store);
    if (store) {
        xmlNodePtr style = ctx.CreateNode("image:pictureStyle", node);
        if (!style) return;
        ctx.SetAttributeEnum("category", m_nCategory, style, m_categoryTable);
        ctx.SetAttributeList("value", m_nValue, GetCategoryInfo().parts, style);
        return;
    }
    xmlNodePtr style = node ? ctx.GetNode("image:pictureStyle", node, 0) : nullptr;
    m_nCategory = std::clamp(ctx.GetAttributeEnum("category", style, m_categoryTable, FACECHILD), 0,
                             kCategoryCount - 1);
    const CategoryInfo& c = e_CategoryInfo[m_nCategory];
    ctx.GetAttributeList("value", style, m_nValue, c.parts, 0);
    for (int32_t i = 0; i < c.parts; ++i) {
        const PartInfo& p = e_PartInfo[c.part[i]];
        // A document may hold a value beyond the pictures there are: for PROFILE's first part, 40
        // becomes 32.
        m_nValue[i] = std::clamp<int32_t>(m_nValue[i], p.minimum, p.maximum);
    }
}

void CPictObj::Serialize(NxArchive& ar) {
    CNxObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int16_t(0) << int16_t(m_nCategory);
        // All four values are written, even those the category does not use, so the record has the
        // same layout for each category.
        for (int32_t v : m_nValue) ar << int16_t(v);
        ar << int32_t(0);
        return;
    }
    m_nCategory = 0;
    for (int32_t& v : m_nValue) v = 0;
}

}  // namespace ngxcore
