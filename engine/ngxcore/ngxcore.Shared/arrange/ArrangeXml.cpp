// The text:arrangetext element, copying, the property record and setters,
// and the exchange of settings with the shared arranged-text panel.
#include <algorithm>

#include "arrange/ArrangeObj.h"
#include "arrange/SineObj.h"
#include "package/NgxCtrl.h"
#include "package/NxArchive.h"

namespace ngxcore {

namespace {

// The names stand in the order of enumArrangeCategory: CIRCLE is third here and CAT_CIRCLE is 2
// there. The two lists below follow their enums in the same way, so a new value belongs at the end
// of both the enum and its list.
const char* const kCategoryNames = "LINE,POLYLINE,CIRCLE,RECTANGLE,ARC,SINE";
const char* const kHAlignNames = "LEFT,CENTER,RIGHT,JUSTIFY";
const char* const kVAlignNames = "TOP,CENTER,BOTTOM";

// Reads a number and clamps it to 32 bits before the cast. A stored 5000000000 thus becomes
// 2147483647, where a bare cast would wrap it to 705032704.
int32_t Attr32(CNgxCtrl& ctx, const char* name, xmlNodePtr node, int32_t def) {
    return int32_t(std::clamp<int64_t>(ctx.GetAttributeLong(name, node, def), INT32_MIN, INT32_MAX));
}

}  // namespace

// Writes or reads one guide as a child element named by the guide itself. On loading, the guide
// must therefore already exist and be of the stored kind: a child with another tag is not looked
// for, and the guide then keeps the state it was created with.
void CArrangeObj::SerializeXMLLine(CNgxCtrl& ctx, xmlNodePtr node, bool save, CNxObj* guide) {
    if (!guide || !node) return;
    const std::string tag = guide->GetTagName(), uri = guide->GetTagNameSpaceURI();
    if (tag.empty() || uri.empty()) return;
    if (save) {
        if (xmlNodePtr child = ctx.CreateNode(tag.c_str(), node)) guide->SerializeXML(ctx, child, true);
        return;
    }
    if (xmlNodePtr child = ctx.GetNode(tag.c_str(), node, 0)) guide->SerializeXML(ctx, child, false);
}

// The base class goes first in both directions. When loading, the style attributes are read before
// the guides are built, because CreateGuideObj takes no argument and has only the object's own
// state to go by; shaping comes last, when text and font are both in place.
void CArrangeObj::SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool save) {
    CFontObj::SerializeXML(ctx, node, save);
    if (!node) return;
    // Each entry holds the address of the member pointer, so that one table serves saving, which
    // reads the guide through it, and loading, which replaces the guide through it.
    struct Guide {
        const char* element;
        CNxObj** object;
    } guides[] = {{"text:guideLine", &m_pGuideLine}, {"text:subLine", &m_pSubLine}, {"text:centerLine", &m_pCenterLine}};
    if (save) {
        ctx.CreateNodeData("nx:data", m_strText, node);
        if (xmlNodePtr s = ctx.CreateNode("text:arrangeTextStyle", node)) {
            ctx.SetAttributeEnum("category", m_nCategory, s, kCategoryNames);
            ctx.SetAttributeEnum("alignment", m_nHAlign, s, kHAlignNames);
            ctx.SetAttributeEnum("verticalAlignment", m_nVAlign, s, kVAlignNames);
            ctx.SetAttributeLong("orient", m_nOrient, s);
            ctx.SetAttributeBOOL("reverse", m_bReverse, s);
            ctx.SetAttributeLong("charGap", m_nCharGap, s);
            ctx.SetAttributeLong("charWidth", m_nCharWidth, s);
        }
        if (xmlNodePtr p = ctx.CreateNode("text:arrangeTextPosition", node)) {
            ctx.SetAttributeLong("beginOfRange", m_nBeginOfRange, p);
            ctx.SetAttributeLong("endOfRange", m_nEndOfRange, p);
            ctx.SetAttributeLong("offsetFromBaseline", m_nOffsetFromBaseline, p);
        }
        if (xmlNodePtr g = ctx.CreateNode("text:guideLineParam", node)) {
            ctx.SetAttributeLong("baseLeft", m_rcBaseParam.left, g);
            ctx.SetAttributeLong("baseTop", m_rcBaseParam.top, g);
            ctx.SetAttributeLong("baseRight", m_rcBaseParam.right, g);
            ctx.SetAttributeLong("baseBottom", m_rcBaseParam.bottom, g);
            ctx.SetAttributeLong("subLeft", m_rcSubParam.left, g);
            ctx.SetAttributeLong("subTop", m_rcSubParam.top, g);
            ctx.SetAttributeLong("subRight", m_rcSubParam.right, g);
            ctx.SetAttributeLong("subBottom", m_rcSubParam.bottom, g);
        }
        for (const Guide& g : guides) {
            xmlNodePtr e = ctx.CreateNode(g.element, node);
            if (!e) continue;
            // The element is written for a missing guide too, with hasLine false. The loader
            // creates a guide only where hasLine is true, so an absent guide stays absent after a
            // round trip.
            ctx.SetAttributeBOOL("hasLine", *g.object != nullptr, e);
            if (*g.object) SerializeXMLLine(ctx, e, true, *g.object);
        }
        return;
    }
    // This has to follow the base class call, which has just loaded the font and may have brought
    // the marks with it.
    ClearLineMarks();
    // Loading can happen on an object already in use, so the earlier text is dropped before the
    // element is read.
    m_strText.clear();
    ctx.GetNodeTypedValue("nx:data", m_strText, node);
    xmlNodePtr s = ctx.GetNode("text:arrangeTextStyle", node);
    // The three fallbacks are 0, that is LINE, LEFT and TOP. A new object starts with HAlign 1 and
    // VAlign 2 instead, so changing these values would shift the text of files that lack the
    // attributes.
    m_nCategory = ctx.GetAttributeEnum("category", s, kCategoryNames, 0);
    m_nHAlign = ctx.GetAttributeEnum("alignment", s, kHAlignNames, 0);
    m_nVAlign = ctx.GetAttributeEnum("verticalAlignment", s, kVAlignNames, 0);
    m_nOrient = Attr32(ctx, "orient", s, 0);
    m_bReverse = ctx.GetAttributeBOOL("reverse", s, false);
    m_nCharGap = Attr32(ctx, "charGap", s, 0);
    m_nCharWidth = Attr32(ctx, "charWidth", s, 100);
    // Stored files rely on these defaults, which differ from a new object's.
    xmlNodePtr p = ctx.GetNode("text:arrangeTextPosition", node);
    m_nBeginOfRange = Attr32(ctx, "beginOfRange", p, 270);
    m_nEndOfRange = Attr32(ctx, "endOfRange", p, 90);
    m_nOffsetFromBaseline = Attr32(ctx, "offsetFromBaseline", p, 0);
    xmlNodePtr g = ctx.GetNode("text:guideLineParam", node);
    m_rcBaseParam = CRect(Attr32(ctx, "baseLeft", g, 0), Attr32(ctx, "baseTop", g, 0), Attr32(ctx, "baseRight", g, 0),
                          Attr32(ctx, "baseBottom", g, 0));
    m_rcSubParam = CRect(Attr32(ctx, "subLeft", g, 0), Attr32(ctx, "subTop", g, 0), Attr32(ctx, "subRight", g, 0),
                         Attr32(ctx, "subBottom", g, 0));
    for (const Guide& gd : guides) {
        // The object owns its guides, so the one from an earlier state is freed before it is
        // replaced. The pointer is cleared at once, because the loop goes on to the next guide
        // when the element is absent or hasLine is false.
        delete *gd.object;
        *gd.object = nullptr;
        xmlNodePtr e = ctx.GetNode(gd.element, node);
        if (!e || !ctx.GetAttributeBOOL("hasLine", e, false)) continue;
        *gd.object = CreateGuideObj();
        SerializeXMLLine(ctx, e, false, *gd.object);
    }
    // The node carries the text but no glyphs, so they are made afresh here. There is no canvas at
    // this point, hence the null.
    GetUniscribeText(nullptr);
}

void CArrangeObj::Serialize(NxArchive& ar) {
    CFontObj::Serialize(ar);
    // Storing changes neither text nor font, so only a loaded object needs its glyphs made again.
    if (!ar.IsStoring()) GetUniscribeText(nullptr);
}

// Copies settings and shaping results, so the target can be laid out without shaping its text
// again. The guide pointers are left alone on purpose: each object deletes its own guides, and a
// shared pointer would be deleted twice. A null or identical source changes nothing.
CArrangeObj* CArrangeObj::Copy(CArrangeObj* other) {
    if (!other || other == this) return this;
    CFontObj::Copy(*other);
    m_Glyphs = other->m_Glyphs;
    m_ClusterMap = other->m_ClusterMap;
    m_Advances = other->m_Advances;
    m_GlyphOffsets = other->m_GlyphOffsets;
    m_bShaped = other->m_bShaped;
    m_line = other->m_line;
    m_FirstRun = other->m_FirstRun;
    // The font to fall back on travels along, so that ResetFont on the copy gives the same font as
    // on the source.
    m_ResetFontInfo.elfLogFont = other->m_ResetFontInfo.elfLogFont;
    m_ResetFontInfo.m_color = other->m_ResetFontInfo.m_color;
    m_ResetFontInfo.m_nReserved = other->m_ResetFontInfo.m_nReserved;
    m_nHAlign = other->m_nHAlign;
    m_nVAlign = other->m_nVAlign;
    m_nBeginOfRange = other->m_nBeginOfRange;
    m_nEndOfRange = other->m_nEndOfRange;
    m_nCharGap = other->m_nCharGap;
    m_nCharWidth = other->m_nCharWidth;
    m_rcBaseParam = other->m_rcBaseParam;
    m_rcSubParam = other->m_rcSubParam;
    m_nCategory = other->m_nCategory;
    m_nOrient = other->m_nOrient;
    m_nOffsetFromBaseline = other->m_nOffsetFromBaseline;
    m_bReverse = other->m_bReverse;
    m_strText = other->m_strText;
    return this;
}

// Makes the deep copy that Copy does not: each guide is cloned into the new object, and Copy then
// adds the settings. The caller owns the result.
CArrangeObj* CArrangeObj::Clone() {
    auto* copy = new CArrangeObj();
    if (m_pGuideLine) copy->m_pGuideLine = dynamic_cast<CNxObj*>(m_pGuideLine->Clone());
    if (m_pSubLine) copy->m_pSubLine = dynamic_cast<CNxObj*>(m_pSubLine->Clone());
    if (m_pCenterLine) copy->m_pCenterLine = dynamic_cast<CNxObj*>(m_pCenterLine->Clone());
    copy->Copy(this);
    return copy;
}

void CArrangeObj::ResetFont(int) {
    m_fontCur.elfLogFont = m_ResetFontInfo.elfLogFont;
    m_fontCur.m_color = m_ResetFontInfo.m_color;
    m_fontCur.m_nReserved = m_ResetFontInfo.m_nReserved;
}

// A font that is not multi-byte is refused without a message while the text holds characters that
// need one; the object then keeps its present font.
void CArrangeObj::SetFontInfo(CNxFontInfo& font) {
    if (IsMBCodeIncluded() && !font.IsMBFont()) return;
    m_fontCur.elfLogFont = font.elfLogFont;
    m_fontCur.m_color = font.m_color;
    m_fontCur.m_nReserved = font.m_nReserved;
    // The point size is not taken from the given font. The log font just copied came with that
    // font's height, so the object's own size is applied to it again.
    m_fontCur.SetPoint(m_fontCur.m_nPoint);
}

// The flags choose which groups of settings are taken and the mask chooses single values within a
// group. The clean-up at the end runs for every combination of flags, since the base class call
// may have set underline, strikeout or arrow ends.
bool CArrangeObj::UpdateAttributes(uint64_t flags, int64_t mask, CObject* source) {
    if (m_pGuideLine) m_pGuideLine->CopyAttributes(this, 0xFFFFFFFFu);
    if (m_pSubLine) m_pSubLine->CopyAttributes(this, 0xFFFFFFFFu);
    CFontObj::UpdateAttributes(flags, mask, source);
    // Mask 5 is 1 for the face plus 4 for the style, the changes that can alter which glyphs are
    // used. Size (2), effect (8) and colour (64) leave the glyphs as they are and skip the
    // shaping.
    if ((flags & 0x100) && (mask & 5)) GetUniscribeText(nullptr);
    if (flags & 0x80000000u) {
        // Without a source the object's own panel supplies the values. A source of another type
        // fails the cast and changes nothing here.
        if (auto* panel = dynamic_cast<CArrangePanel*>(source ? source : GetPanel())) {
            m_nCategory = panel->m_nCategory;
            m_nCharWidth = panel->m_nCharWidth;
            m_nCharGap = panel->m_nCharGap;
            m_nOrient = panel->m_nOrient;
            m_nOffsetFromBaseline = panel->m_nOffsetFromBaseline;
            m_nBeginOfRange = panel->m_nBeginOfRange;
            m_nEndOfRange = panel->m_nEndOfRange;
            m_nHAlign = panel->m_nHAlign;
            m_nVAlign = panel->m_nVAlign;
            m_bReverse = panel->m_bReverse;
        }
    }
    if (flags & 0x200) {
        if (auto* status = dynamic_cast<CArrangeTxtStatus*>(source)) {
            // Each member is read only if its mask bit is set. The constructor of the status
            // record leaves its members without values, so the mask has to name just those the
            // sender filled in.
            if (mask & 1) m_nHAlign = status->m_nHAlign;
            if (mask & 2) m_nVAlign = status->m_nVAlign;
            if (mask & 4) m_nCharGap = status->m_nCharGap;
            if (mask & 8) m_nOffsetFromBaseline = status->m_nOffsetFromBaseline;
        }
    }
    ClearLineMarks();
    m_nArrowBgn = m_nArrowEnd = 0;
    return true;
}

// The opposite direction of UpdateAttributes. The 0x800 part ignores the mask and writes all ten
// arranged settings, so that the panel matches this object even after a change to one value. With
// flags of exactly 0x80000000 the base class is skipped and the result is false.
bool CArrangeObj::UpdatePanel(uint64_t flags, int64_t mask, CObject* panel) {
    bool result = false;
    if (flags != 0x80000000u) result = CFontObj::UpdatePanel(flags, mask, panel);
    if (flags & 0x800) {
        if (auto* p = dynamic_cast<CArrangePanel*>(panel ? panel : GetPanel())) {
            p->m_nCategory = m_nCategory;
            p->m_nCharWidth = m_nCharWidth;
            p->m_nCharGap = m_nCharGap;
            p->m_nOrient = m_nOrient;
            p->m_nOffsetFromBaseline = m_nOffsetFromBaseline;
            p->m_nBeginOfRange = m_nBeginOfRange;
            p->m_nEndOfRange = m_nEndOfRange;
            p->m_nHAlign = m_nHAlign;
            p->m_nVAlign = m_nVAlign;
            p->m_bReverse = m_bReverse;
            return true;
        }
    }
    return result;
}

void CArrangeObj::SetProperties(const _ArrangeProperty& p) {
    // Kept before the category is overwritten, because UpdateEditProperties needs the former one
    // to tell what has changed.
    const int32_t old = m_nCategory;
    SetText(p.textData, false);
    m_nCategory = p.category;
    // For a circle the two values are angles and their order is kept: 300 and 60 stay a range from
    // 300 to 60. For the other shapes they are places from 0 to 100 and are sorted, so 80 and 20
    // become 20 to 80. The category must be set before this test.
    if (m_nCategory == CAT_CIRCLE) {
        m_nBeginOfRange = std::clamp(p.startAngle, 0, 359);
        m_nEndOfRange = std::clamp(p.endAngle, 0, 359);
    } else {
        m_nBeginOfRange = std::clamp(std::min(p.startAngle, p.endAngle), 0, 100);
        m_nEndOfRange = std::clamp(std::max(p.startAngle, p.endAngle), 0, 100);
    }
    m_nCharWidth = std::clamp(p.charWidth, 10, 200);
    m_nCharGap = std::clamp(p.charGap, -100, 300);
    m_nHAlign = p.HAlign;
    m_nVAlign = p.VAlign;
    m_nOrient = p.orient;
    m_bReverse = p.direction;
    m_nOffsetFromBaseline = std::clamp(p.offsetFromBaseline, -100, 100);
    m_bFixRate = p.fixRate;
    UpdateEditProperties(old);
    // With all flag bits set both the font part and the 0x800 part run, so the panel takes over
    // the clamped values just stored.
    UpdatePanel(0xFFFFFFFFu, 0, nullptr);
}

// Returns the stored values, which can differ from those handed to SetProperties: a charWidth of
// 500 comes back as 200.
void CArrangeObj::GetProperties(_ArrangeProperty& p) {
    p.textData = m_strText;
    p.category = m_nCategory;
    p.orient = m_nOrient;
    p.HAlign = m_nHAlign;
    p.VAlign = m_nVAlign;
    p.direction = m_bReverse;
    p.charWidth = m_nCharWidth;
    p.charGap = m_nCharGap;
    p.startAngle = m_nBeginOfRange;
    p.endAngle = m_nEndOfRange;
    p.offsetFromBaseline = m_nOffsetFromBaseline;
    p.fixRate = m_bFixRate;
}

void CArrangeObj::SetFontProperties(const _FontProperty& p) {
    CFontObj::SetProperties(p);
    // The properties may ask for underline or strikeout, so the marks are cleared after they are
    // applied and before the panel gets a copy.
    ClearLineMarks();
    GetUniscribeText(nullptr);
    if (m_pRoot) CFontObj::UpdatePanel(0xFFFFFFFFu, 0, nullptr);
}

namespace {

// Common path of the single font setters. The status starts as a copy of the current font, fill
// changes one value in it, and the mask tells the receivers which value counts. The panel call
// names CFontObj outright, so the arranged settings in the panel stay untouched.
void SetFontStatus(CArrangeObj& o, int64_t mask, void (*fill)(CFontStatus&, const void*), const void* value) {
    CFontStatus status;
    status.SetFontStatus(o.m_fontCur);
    fill(status, value);
    o.UpdateAttributes(0x108, mask, &status);
    o.CFontObj::UpdatePanel(0x100, mask, nullptr);
}

}  // namespace

void CArrangeObj::SetFontName(const std::u16string& face) {
    SetFontStatus(*this, 1, [](CFontStatus& s, const void* v) { s.m_strFace = *static_cast<const std::u16string*>(v); },
                  &face);
}

void CArrangeObj::SetFontSize(int32_t size) {
    SetFontStatus(*this, 2, [](CFontStatus& s, const void* v) { s.m_nPoint = *static_cast<const int32_t*>(v); }, &size);
}

void CArrangeObj::SetFontStyle(bool bold, bool italic) {
    // Bold counts 2 and italic 1, so both together give 3.
    const int32_t style = (bold ? 2 : 0) + (italic ? 1 : 0);
    SetFontStatus(*this, 4, [](CFontStatus& s, const void* v) { s.m_nStyle = *static_cast<const int32_t*>(v); },
                  &style);
}

void CArrangeObj::SetFontEffect(int32_t effect) {
    SetFontStatus(*this, 8, [](CFontStatus& s, const void* v) { s.m_nEffect = *static_cast<const int32_t*>(v); },
                  &effect);
}

void CArrangeObj::SetFontColor(uint32_t colour) {
    SetFontStatus(*this, 64, [](CFontStatus& s, const void* v) { s.m_color = *static_cast<const uint32_t*>(v); },
                  &colour);
}

// Setting a style by name does not pass through UpdateAttributes, so its side steps are repeated
// here: the guides' attributes, the shaping, the arrow ends and the panel.
void CArrangeObj::SetFontStyle(const std::u16string& style) {
    if (m_pGuideLine) m_pGuideLine->CopyAttributes(this, 0xFFFFFFFFu);
    if (m_pSubLine) m_pSubLine->CopyAttributes(this, 0xFFFFFFFFu);
    ChangeFontStyle(style);
    GetUniscribeText(nullptr);
    m_nArrowBgn = m_nArrowEnd = 0;
    CFontObj::UpdatePanel(0x100, 4, nullptr);
}

namespace {

// The value goes into all four members, and the mask makes UpdateAttributes take just one of them.
// A gap of 20 sent with mask 4 changes m_nCharGap alone.
void SetArranged(CArrangeObj& o, int64_t mask, int32_t value) {
    CArrangeTxtStatus status;
    status.m_nHAlign = status.m_nVAlign = status.m_nCharGap = status.m_nOffsetFromBaseline = value;
    o.UpdateAttributes(0x200, mask, &status);
    o.UpdatePanel(0x800, mask, nullptr);
}

}  // namespace

void CArrangeObj::SetTextHAlign(enumArrangeTxtHAlign align) { SetArranged(*this, 1, align); }
void CArrangeObj::SetTextVAlign(enumArrangeTxtVAlign align) { SetArranged(*this, 2, align); }
void CArrangeObj::SetTextCharSpace(int32_t gap) { SetArranged(*this, 4, gap); }
void CArrangeObj::SetTextVAdjust(int32_t offset) { SetArranged(*this, 8, offset); }

}  // namespace ngxcore
