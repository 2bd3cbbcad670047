/*
 * Represents one catalogue item as a drawable object. SetProperties turns a category title and an
 * index into the item string and an outline data id, and DrawQEK renders from these two. The title
 * is only a label, so GetProperties searches the shared list for the item to find title and index
 * again. Constructing an object builds the shared list if it is still empty. Static initialisers
 * register the kind and hand the list's archive reader and writer to Ngx.
 */
#include "picture/CClipartObj.h"

#include <algorithm>

#include "base/CNxRect.h"
#include "base/StringU16.h"
#include "base/ValueList.h"
#include "canvas/NxCanvas.h"
#include "document/Ngx.h"
#include "objects/NxObjRegistry.h"
#include "package/NgxCtrl.h"
#include "package/NxArchive.h"
#include "qekdraw/CQEKdata.h"

namespace ngxcore {

namespace {
CNxObj* CreateInRect(const CRect& rect) {
    return new CClipartObj(rect, 0);
}
NxObjKindRegistration<CClipartObj> registration("CClipartObj", nullptr, &CreateInRect, 6002);
// The constant exists so that the lambda runs during static initialisation. GetCategoryList is
// overloaded, and the handler's parameter type selects the static form that takes an archive path.
const bool userDataHandlers = [] {
    Ngx::SetClipartUserDataHandlers(&CClipartObj::InitCategoryList, &CClipartObj::GetCategoryList);
    return true;
}();

// Tells real ids from placeholders: the table holds 205 to 234, so both -1 and 0 are refused.
bool IsOutlineDataId(int32_t id) {
    for (const tagClipartCategoryInfo& row : g_ClipartCategoryInfo)
        if (row.romDataId == id) return true;
    return false;
}

// Fields count from 0, so "QEK,STAR,12,Title" gives "STAR".
std::u16string IdName(const std::u16string& item) {
    std::u16string name;
    ExtractSubString(name, item, 1, u',');
    return name;
}
}  // namespace

// Reads the picture's code within its outline data: "QEK,STAR,12,Title" gives 12. A missing or
// empty field gives 0.
int32_t QEKGetDataNO(const std::u16string& item) {
    std::u16string field;
    if (!ExtractSubString(field, item, 2, u',') || field.empty()) return 0;
    return atoi_u16(field.c_str());
}

CClipartObj::CClipartObj() {
    OnConstruction();
}

CClipartObj::CClipartObj(const CRect& rect, int32_t) : CImageObj(rect) {
    OnConstruction();
}

void CClipartObj::OnConstruction() {
    // Only the first object pays for this; the call returns at once when the list already has
    // entries.
    InitCategoryList("");
    // -1 stands for an id not looked up yet; DrawQEK resolves it from the item on drawing.
    m_categoryId = -1;
    m_categoryName.clear();
    m_pen.m_nStyle = 5;
    GetClassName(m_strObjectName);
}

bool CClipartObj::IsAtrEnable(uint64_t group) {
    return group == 1 || group == 4 || group == 8 || group == 32;
}

INxObj* CClipartObj::Clone() {
    auto* copy = new CClipartObj();
    copy->Copy(*this);
    return static_cast<CNxObj*>(copy);
}

// Copies the two clip-art fields itself and leaves the item string, angle and common attributes to
// the base.
CClipartObj* CClipartObj::Copy(CClipartObj& source) {
    m_categoryId = source.m_categoryId;
    m_categoryName = source.m_categoryName;
    CImageObj::Copy(source);
    return this;
}

void CClipartObj::Reanchor() {
    m_rect = GetPositionRect(m_rect, m_rect, m_nAnchor);
}

// Only stores the name, cut to 511 characters, and opens no file. Null is refused first because a
// string cannot be built from it.
bool CClipartObj::MakeObjectFromFile(const char16_t* name, bool) {
    if (!name) return false;
    m_originalName = std::u16string(name).substr(0, 511);
    Reanchor();
    return true;
}

bool CClipartObj::InitObject(bool reanchor, std::u16string*) {
    if (reanchor) Reanchor();
    return true;
}

void CClipartObj::InitObjSize() {
    Reanchor();
}

// Answers by code, and out carries an address as an integer whose type depends on the code. Codes
// without a case here go to CImageObj and from there to CNxObj, so a case here overrides both.
int64_t CClipartObj::QueryObject(uint32_t code, uint64_t parameter, int64_t out) {
    switch (code) {
        case 2:
        case 14:
        case 16:
        case 18:
        case 27:
        case 33:
            return 0;
        case 3:
            return 1;
        case 5:
            if (out) {
                // Squares a copy, so the query leaves the object's own rectangle as it is.
                tagRECT r = m_rect;
                CNxRect::SquareRect(&r);
                *reinterpret_cast<tagRECT*>(out) = r;
            }
            return 1;
        case 23:
            return m_originalName.empty() ? 2 : 0;
        case 31:
            // Code 15 has no case here or in CImageObj, so CNxObj's answer decides between the
            // fixed value and the base's reply.
            return QueryObject(15, 0, 0) == 0 ? 0x401 : CImageObj::QueryObject(code, parameter, out);
        default:
            return CImageObj::QueryObject(code, parameter, out);
    }
}

void CClipartObj::SetProperties(_ClipartProperty p) {
    // The label is stored before the checks, so with an unknown title or a bad index it changes
    // while item and id stay as they were.
    m_categoryName = p.categoryName;
    CClipArtCategory* category = GetCategoryFromTitle(p.categoryName, true);
    if (!category || category->m_items.empty() || p.index < 0 || size_t(p.index) >= category->m_items.size())
        return;
    m_originalName = category->m_items[size_t(p.index)];
    const auto found = m_categoryIdMap.find(IdName(m_originalName));
    // An ID name missing from the map gives 0, not -1. DrawQEK keeps that 0 and looks the id up
    // from the item on each draw.
    m_categoryId = found == m_categoryIdMap.end() ? 0 : found->second;
}

void CClipartObj::GetProperties(_ClipartProperty& p) {
    if (!GetCategoryNameFromData(m_originalName, p.categoryName, p.index)) p.categoryName = m_categoryName;
}

// The same item can be in several categories. A match in the category named by the stored label
// ends the search at once; without one, the title of the first category with an identical item is
// used.
bool CClipartObj::GetCategoryNameFromData(const std::u16string& item, std::u16string& title,
                                          int32_t& index) const {
    std::u16string candidate;
    for (const CClipArtCategory* category : m_CategoryList) {
        if (category->m_nCount <= 0 || category->m_items.empty()) continue;
        for (size_t i = 0; i < category->m_items.size(); ++i) {
            const std::u16string& it = category->m_items[i];
            if (it == item && category->m_title == m_categoryName) {
                title = category->m_title;
                index = int32_t(i);
                return true;
            }
            if (it == item && candidate.empty()) {
                candidate = category->m_title;
                index = int32_t(i);
            } else if (CClipArtCategory::CompareQEKPath(&it, &item)) {
                title = category->m_title;
                index = int32_t(i);
            }
        }
    }
    if (candidate.empty()) return false;
    title = candidate;
    return true;
}

void CClipartObj::Draw(INxCanvas* canvasInterface, DrawFlag flags) {
    // A rectangle with swapped edges has a negative width or height and would fail the next test,
    // so it is normalised first. The base's drawing follows in any case, on top of the picture.
    m_rect.NormalizeRect();
    if (m_rect.Width() > 0 && m_rect.Height() > 0)
        if (auto* canvas = dynamic_cast<NxCanvas*>(canvasInterface))
            PutImage(canvas, m_rect, uint32_t(flags));
    CNxObj::Draw(canvasInterface, flags);
}

void CClipartObj::PutImage(NxCanvas* canvas, const CRect& rect, uint32_t flags) {
    CRect r = rect;
    if (!m_originalName.empty())
        DrawQEK(canvas, r, flags);
    else
        DrawImageFrame(canvas, r);
}

void CClipartObj::DrawImageFrame(NxCanvas* canvas, CRect&) {
    DrawTemplateObject(canvas, 0);
}

void CClipartObj::DrawQEK(NxCanvas* canvas, CRect rect, uint32_t flags) {
    if (!canvas) return;
    // Runs while the id is negative and stores the result, so a successful lookup happens once per
    // object.
    if (m_categoryId < 0) m_categoryId = QEKStringIDtoNumericalID(m_originalName);
    // A label without the id (read as 0), or with one that names no outline
    // data, still names the picture by its item; the id it holds is kept.
    int32_t id = m_categoryId;
    if (!IsOutlineDataId(id)) id = QEKStringIDtoNumericalID(m_originalName);
    // An item without outline data draws nothing. The check also keeps a negative id out of the
    // unsigned conversion below.
    if (id < 0) return;
    CQEKdata renderer{unsigned(id)};
    rect.InflateRect(-1, -1);
    const int32_t code = QEKGetDataNO(m_originalName);
    // Monochrome drawing uses fixed colours and returns before the canvas colours are changed, so
    // there is nothing to restore.
    if (flags & Mono) {
        renderer.DrawClipartPolygon(canvas, code, rect, true, m_nAngle, 0, 0xFFFFFF);
        return;
    }
    // Keeps the previous colours so that later drawing on the same canvas is not affected; both
    // are put back below.
    const unsigned text = canvas->SetTextColor(0), back = canvas->SetBkColor(0xFFFFFF);
    renderer.DrawClipartPolygon(canvas, code, rect, false, m_nAngle, uint32_t(m_brush), uint32_t(m_bkColor));
    canvas->SetBkColor(back);
    canvas->SetTextColor(text);
}

// Draws any catalogue item as an unrotated monochrome preview, independent of the item this object
// holds. The area is invalidated before the lookups, so this happens for an unknown title or index
// too.
void CClipartObj::DrawPart(INxCanvas* canvasInterface, tagRECT& rect, std::u16string title, int32_t index) {
    auto* canvas = dynamic_cast<NxCanvas*>(canvasInterface);
    if (!canvas) return;
    canvas->InvalidateRect(rect);
    CClipArtCategory* category = GetCategoryFromTitle(title, true);
    if (!category || index < 0 || size_t(index) >= category->m_items.size()) return;
    const std::u16string& item = category->m_items[size_t(index)];
    const auto found = m_categoryIdMap.find(IdName(item));
    if (found == m_categoryIdMap.end()) return;
    CQEKdata renderer{unsigned(found->second)};
    CRect r(rect);
    r.InflateRect(-1, -1);
    renderer.DrawClipartPolygon(canvas, CClipArtCategory::QEKGetDataNO(item), r, true, 0, 0, 0xFFFFFF);
}

void CClipartObj::SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) {
    if (!node) return;
    // Calls CNxObj directly because CImageObj's version writes only its own attributes and does
    // not call its base. The common attributes go on the node, the image's on the style child and
    // the category below that. Loading must follow the same nesting.
    CNxObj::SerializeXML(ctx, node, store);
    if (store) {
        xmlNodePtr style = ctx.CreateNode("image:clipartStyle", node);
        if (!style) return;
        CImageObj::SerializeXML(ctx, style, true);
        xmlNodePtr category = ctx.CreateNode("image:category", style);
        if (!category) return;
        ctx.SetAttributeLong("categoryId", m_categoryId, category);
        ctx.SetAttributeString("categoryName", m_categoryName, category);
        return;
    }
    xmlNodePtr style = ctx.GetNode("image:clipartStyle", node);
    if (!style) return;
    CImageObj::SerializeXML(ctx, style, false);
    if (xmlNodePtr category = ctx.GetNode("image:category", style)) {
        // A missing attribute gives 0, while a missing category element leaves the constructor's
        // -1. DrawQEK resolves both from the item.
        m_categoryId = int32_t(ctx.GetAttributeLong("categoryId", category, 0));
        m_categoryName = ctx.GetAttributeString("categoryName", category);
    }
}

void CClipartObj::Serialize(NxArchive& ar) {
    CImageObj::Serialize(ar);
    if (ar.IsStoring()) ar << m_categoryId << m_categoryName;
}

}  // namespace ngxcore
