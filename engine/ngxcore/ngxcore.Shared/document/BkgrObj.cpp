/*
 * Paints a page's background according to m_nFillMethod: 0 draws nothing, 1 a pattern brush, 2 a
 * texture, 3 a text pattern and 4 an image pattern. FillFromBrush derives 0 to 2 from the brush
 * style, and the XML reader can then raise the value to 3 or 4. Kinds 3 and 4 are drawn by a
 * separate pattern object, which the constructor gets from an installed factory and which may be
 * null, so calls are passed on to it only after a check. Moves, root and sheet changes must reach
 * both objects.
 */
#include "document/BkgrObj.h"

#include "canvas/NxCanvas.h"
#include "document/Ngx.h"
#include "objects/NxGdi.h"
#include "package/NgxCtrl.h"
#include "package/NxArchive.h"
#include "printer/sheet/LaySheet.h"

namespace ngxcore {

const CNxBrush CBkgrObj::m_DefLogbrush;
const CNxColor CBkgrObj::m_DefBkColor{0xFFFFFF, 0};

namespace {

// Held inside a function so that it is set up on first use, even when the installer runs during
// the static initialisation of another source file.
CBkgrObj::PatternFactory& Factory() {
    static CBkgrObj::PatternFactory factory = nullptr;
    return factory;
}

// Fill kinds from a brush style: pattern brush 1, texture 2, nothing else.
int32_t FillFromBrush(uint32_t style) { return style == 3 ? 1 : style == 5 ? 2 : 0; }

// The background's settings profile: its section and the back colour's keys.
constexpr const char16_t* kSection = u"Objects\\BackGround";
constexpr const char16_t* kBkColor = u"BkColor";
constexpr const char16_t* kBkNumber = u"BkPrintColorNumber";

}  // namespace

// Affects backgrounds constructed afterwards; existing ones keep the pattern, or the lack of one,
// they were built with.
void CBkgrObj::SetPatternFactory(PatternFactory factory) { Factory() = factory; }

CBkgrObj::PatternFactory CBkgrObj::GetPatternFactory() { return Factory(); }

CBkgrObj::CBkgrObj() {
    InitializeMember(true);
    m_rcPrint = CRect();
    m_brush = m_DefLogbrush;
    m_bkColor = m_DefBkColor;
    if (Factory()) {
        m_pUserPattern = Factory()(m_rect);
        if (m_pUserPattern) m_pUserPattern->AsObject()->SetParent(this);
    }
    // Only the colour of the profile's brush is taken.
    CNxBrush profile;
    // Loaded into a local so that the stored style and hatch cannot reach m_brush. The fill method
    // below therefore follows the default brush's style, whereas LoadProfile takes the whole
    // stored brush.
    profile.LoadProfile(kSection, m_DefLogbrush);
    m_brush.m_rgbColor = profile.m_rgbColor;
    m_brush.m_nColorNumber = profile.m_nColorNumber;
    m_bkColor.LoadProfile(kSection, kBkColor, kBkNumber, m_DefBkColor);
    m_nFillMethod = FillFromBrush(m_brush.m_nStyle);
}

// The background owns its pattern, so the pointer must never be shared between two backgrounds.
CBkgrObj::~CBkgrObj() { delete m_pUserPattern; }

// Pattern contents are copied between the two existing pattern objects and the pointer stays put,
// since each destructor deletes its own. If either side has no pattern, that step is skipped. The
// const_cast is there because the base copy calls are given a non-const pointer.
void CBkgrObj::CopyFrom(const CBkgrObj& other) {
    auto& source = const_cast<CBkgrObj&>(other);
    CNxObj::Copy(&source);
    CopyAttributes(&source, 0xFFFFFFFFu);
    m_nFillMethod = other.m_nFillMethod;
    if (m_pUserPattern && other.m_pUserPattern) m_pUserPattern->CopyPattern(other.m_pUserPattern);
}

CBkgrObj& CBkgrObj::operator=(const CBkgrObj& other) {
    if (this != &other) CopyFrom(other);
    return *this;
}

// Adds the print rectangle to what assignment copies. Null or the object itself leaves everything
// unchanged.
CBkgrObj* CBkgrObj::Copy(CBkgrObj* other) {
    if (!other || other == this) return this;
    CopyFrom(*other);
    m_rcPrint = other->m_rcPrint;
    return this;
}

INxObj* CBkgrObj::Clone() {
    // The constructor gives the clone its own pattern object, which Copy then fills; the caller
    // receives a newly allocated object.
    auto* copy = new CBkgrObj();
    copy->Copy(this);
    return copy;
}

void CBkgrObj::Draw(INxCanvas* canvasInterface, DrawFlag flags) {
    // A null canvas, or one that is not an NxCanvas, draws nothing.
    auto* canvas = dynamic_cast<NxCanvas*>(canvasInterface);
    if (!canvas || m_nFillMethod == 0) return;
    m_nROPMode = 13;
    CNxGdi gdi;
    gdi.SelectObject(canvas, this, flags, true);
    const bool mono = (flags & (Mono | PrintColorShowMode)) != 0;
    if (m_nFillMethod == 2)
        CNxGdi::DrawTexture(canvas, m_rect, int32_t(m_brush.m_nHatch), nullptr, mono);
    else if (m_nFillMethod == 1)
        CNxGdi::DrawPattern(canvas, m_rect, int32_t(m_brush.m_nHatch), nullptr, mono);
    else if (m_pUserPattern && (m_nFillMethod == 3 || m_nFillMethod == 4))
        m_pUserPattern->AsObject()->Draw(canvas, flags);
    // Pairs with SelectObject above; the branches between must not return early, or the canvas
    // would keep this object's selection.
    gdi.UnSelectObject(canvas);
}

// The result is the base class's alone; what the pattern's own move returns is dropped.
bool CBkgrObj::MoveTo(const tagRECT& rect) {
    if (m_pUserPattern) m_pUserPattern->AsObject()->MoveTo(rect);
    return CNxObj::MoveTo(rect);
}

void CBkgrObj::SetRoot(Ngx* root) {
    CNxObj::SetRoot(root);
    if (m_pUserPattern) m_pUserPattern->AsObject()->SetRoot(root);
}

void CBkgrObj::SetLayoutSheet(CLayoutSheet* sheet) {
    CNxObj::SetLayoutSheet(sheet);
    if (m_pUserPattern) m_pUserPattern->AsObject()->SetLayoutSheet(sheet);
}

void CBkgrObj::OnChangeMulticolorMedia() {
    if (m_pUserPattern) m_pUserPattern->AsObject()->OnChangeMulticolorMedia();
}

void CBkgrObj::SetAdjustSpace() {
    m_bAdjustRequested = true;
    if (m_pUserPattern) m_pUserPattern->SetAdjustSpace();
}

void CBkgrObj::SetNeedBallon() {
    if (m_pUserPattern) m_pUserPattern->SetNeedBalloon();
}

void CBkgrObj::SetToolTipShowed() {
    if (m_pUserPattern) m_pUserPattern->SetToolTipShowed();
}

void CBkgrObj::SetSeamlessEnable(bool on) {
    if (m_pUserPattern) m_pUserPattern->SetSeamlessEnable(on);
}

// Answers from the background's own flag, not from the pattern's IsAdjustSpace, so it also works
// without a pattern.
bool CBkgrObj::IsAdjustSpace() const { return m_bAdjustRequested; }

void CBkgrObj::SetSeamlessIconRect(const CRect& rect) {
    if (m_pUserPattern) m_pUserPattern->SeamlessIconRect() = rect;
}

// Without a pattern the rectangle is left untouched, so the caller should give it a value
// beforehand.
void CBkgrObj::GetSeamlessIconRect(tagRECT& rect) const {
    if (m_pUserPattern) rect = m_pUserPattern->SeamlessIconRect();
}

// The draw half goes first because the pattern half tests m_nFillMethod, and so sees whatever the
// first call has left there.
void CBkgrObj::SetProperties(const _BackgroundProperty& p) {
    SetDrawProperties(p.drawProperty);
    SetUserPatternProperties(p.userPatternProperty);
}

void CBkgrObj::GetProperties(_BackgroundProperty& p) {
    GetDrawProperties(p.drawProperty);
    GetUserPatternProperties(p.userPatternProperty);
}

// Ignored unless the fill method is already 3 or 4. That method also decides the pattern's kind,
// which is set before the properties are handed over: 3 gives text, 4 gives image.
void CBkgrObj::SetUserPatternProperties(const _UserPatternProperty& p) {
    if (!m_pUserPattern || (m_nFillMethod != 3 && m_nFillMethod != 4)) return;
    m_pUserPattern->SetTextPattern(m_nFillMethod == 3);
    m_pUserPattern->SetProperties(p);
    // The shared pattern panel remembers the seamless mode for new pages.
    m_pUserPattern->AsObject()->UpdatePanel(0xFFFFFFFFu, 0, nullptr);
}

void CBkgrObj::GetUserPatternProperties(_UserPatternProperty& p) {
    if (m_pUserPattern) m_pUserPattern->GetProperties(p);
}

// Judges by the brush, not by m_nFillMethod: style 3 with hatch 7 gives the brush colour, while
// style 3 with hatch 0, or style 1, gives the default back colour rather than m_bkColor.
uint32_t CBkgrObj::GetBkgrColor() {
    if (m_brush.m_nStyle != 1 && m_brush.m_nHatch != 0) return GetPtColor(Brush);
    return m_DefBkColor.m_rgbColor;
}

// Takes style and hatch as well as colour, and can set only fill methods 0 to 2, so a text or
// image pattern is switched off by it.
void CBkgrObj::LoadProfile() {
    m_brush.LoadProfile(kSection, m_DefLogbrush);
    m_bkColor.LoadProfile(kSection, kBkColor, kBkNumber, m_DefBkColor);
    m_nFillMethod = FillFromBrush(m_brush.m_nStyle);
}

void CBkgrObj::SaveProfile() const {
    m_brush.SaveProfile(kSection);
    m_bkColor.SaveProfile(kSection, kBkColor, kBkNumber);
}

void CBkgrObj::SerializeXML(CNgxCtrl& ctx, xmlNodePtr sheet, bool save) {
    if (!sheet) return;
    const bool pattern = m_nFillMethod == 3 || m_nFillMethod == 4;
    if (save) {
        // Saving also rewrites the live brush style from the fill method. A text pattern, method
        // 3, is stored as style 1 with userPattern 1; on reading, style 1 first gives method 0 and
        // userPattern then raises it to 3.
        m_brush.m_nStyle = m_nFillMethod == 1 ? 3 : m_nFillMethod == 2 ? 5 : 1;
        xmlNodePtr node = ctx.CreateNode("style:backGround", sheet);
        if (!node) return;
        CRect r = m_rect;
        ctx.SetAttributeString("x", CNgxCtrl::PtdpiToPt(r.left), node);
        ctx.SetAttributeString("y", CNgxCtrl::PtdpiToPt(r.top), node);
        ctx.SetAttributeString("width", CNgxCtrl::PtdpiToPt(r.Width()), node);
        ctx.SetAttributeString("height", CNgxCtrl::PtdpiToPt(r.Height()), node);
        ctx.SetAttributeEnum("brushStyle", int32_t(m_brush.m_nStyle), node, m_brushTable);
        ctx.SetAttributeLong("brushId", m_nFillMethod == 1 || m_nFillMethod == 2 ? m_brush.m_nHatch : 0, node);
        ctx.SetAttributeEnum("userPattern", m_nFillMethod == 3 ? 1 : m_nFillMethod == 4 ? 2 : 0, node,
                             m_userPatternTable);
        ctx.SetAttributeLong("userPatternId", pattern && m_pUserPattern ? m_pUserPattern->PatternId() : 0, node);
        ctx.SetAttributeColor("color", m_brush.m_rgbColor, node);
        ctx.SetAttributeLong("printColorNumber", m_brush.m_nColorNumber, node);
        ctx.SetAttributeColor("backColor", m_bkColor.m_rgbColor, node);
        ctx.SetAttributeLong("backPrintColorNumber", m_bkColor.m_nColorNumber, node);
        if (pattern && m_pUserPattern) m_pUserPattern->AsObject()->SerializeXML(ctx, node, true);
        return;
    }
    // Done before the pattern is read below, so that the pattern already has its root by then.
    if (ctx.m_pNgx) SetRoot(ctx.m_pNgx);
    xmlNodePtr node = ctx.GetNode("style:backGround", sheet, 0);
    const int64_t x = ctx.GetAttributeLength("x", node, u"0pt");
    const int64_t y = ctx.GetAttributeLength("y", node, u"0pt");
    const int64_t w = ctx.GetAttributeLength("width", node, u"1000pt");
    const int64_t h = ctx.GetAttributeLength("height", node, u"1000pt");
    // The file holds a position and a size, so the far edges are sums: x 10 and width 200 give a
    // right edge of 210.
    m_rect = CRect(x, y, x + w, y + h);
    m_brush.m_nStyle = uint32_t(ctx.GetAttributeEnum("brushStyle", node, m_brushTable, 1));
    m_brush.m_nHatch = uint32_t(ctx.GetAttributeLong("brushId", node, 0));
    const int32_t kind = ctx.GetAttributeEnum("userPattern", node, m_userPatternTable, 0);
    if (m_pUserPattern) m_pUserPattern->PatternId() = int32_t(ctx.GetAttributeLong("userPatternId", node, 0));
    m_brush.m_rgbColor = ctx.GetAttributeColor("color", node, 0);
    m_brush.m_nColorNumber = int32_t(ctx.GetAttributeLong("printColorNumber", node, 1));
    m_bkColor.m_rgbColor = ctx.GetAttributeColor("backColor", node, 0xFFFFFF);
    m_bkColor.m_nColorNumber = int32_t(ctx.GetAttributeLong("backPrintColorNumber", node, 0));
    m_nFillMethod = FillFromBrush(m_brush.m_nStyle);
    // A userPattern entry counts only beside brush style 1; with style 3 or 5 the brush wins. The
    // kind is set before the pattern reads its own part of the node.
    if ((kind == 1 || kind == 2) && m_brush.m_nStyle == 1) {
        m_nFillMethod = kind == 1 ? 3 : 4;
        if (m_pUserPattern && node) {
            m_pUserPattern->SetTextPattern(kind == 1);
            m_pUserPattern->AsObject()->SerializeXML(ctx, node, false);
        }
    }
}

void CBkgrObj::Serialize(NxArchive& ar) {
    CNxObj::Serialize(ar);
    if (ar.IsStoring()) ar << int16_t(0);
}

}  // namespace ngxcore
