/*
 * Keeps the fonts of a text-bearing object and moves their settings between the object, the shared
 * font panel and the document's XML. Beside the current font an object holds a single-byte, a
 * multi-byte and a right-to-left font, which start from the panel and largely keep their own faces
 * while following the current style. A chosen font enters through SetFontInfo or SetProperties,
 * and a change of separate attributes through UpdateAttributes; UpdatePanel sends the fonts back.
 * Font colours depend on the document's layout sheet, so methods that change fonts attach it
 * again. The drawing methods at the end cover the frame, the fill, an icon and the numbered
 * selection mark.
 */
#include "fonts/objects/FontObj.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/StringU16.h"
#include "canvas/NxCanvas.h"
#include "gdi/NxBitmap.h"
#include "gdi/NxBrush.h"
#include "gdi/NxFont.h"
#include "gdi/NxPen.h"
#include "gdi/NxRgn.h"
#include "objects/NxGdi.h"
#include "objects/NxObjRoot.h"
#include "objects/NxPanelList.h"
#include "outline/CDrawDashLine.h"
#include "package/NgxCtrl.h"
#include "printer/sheet/LaySheet.h"

namespace ngxcore {

// One panel serves all objects. GetFontPanel creates it and hands it to the panel list, so objects
// must not delete it.
CNxPanel* CFontObj::m_pFontPanel = nullptr;
CFontStatus CFontObj::m_cFontStatus;

namespace {

// The panel list forgets the shared panel when it deletes it at shutdown.
const bool kFontPanelPointerRegistered = (CNxPanelList::RegisterPanelPointer(&CFontObj::m_pFontPanel), true);

// Looks at a single UTF-16 unit with inclusive bounds. U+3042 falls in the first range; surrogates
// fall in none, so characters outside the basic plane do not count.
bool IsEastAsian(char16_t c) {
    return (c >= 0x2E80 && c <= 0xA71F) || (c >= 0xA840 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Italic is bit 0 and bold bit 1, so bold italic is 3, the same layout GetSBMBFontInfo builds from
// its two flags.
unsigned StyleBitsOf(const CNxFontInfo& f) {
    return unsigned(f.IsItalic()) | (unsigned(f.IsBold()) << 1);
}

}  // namespace

CFontObj::CFontObj() {
    CommonInit();
}

CFontObj::CFontObj(const CRect& rect) : CNxObj(rect) {
    CommonInit();
}

// Creates the panel on first use, so constructing the first object also loads the panel's profile.
// The cast at the end relies on nothing but a CFontPanel being stored in the pointer.
CFontPanel* CFontObj::GetFontPanel() {
    if (!m_pFontPanel) {
        auto* panel = new CFontPanel;
        panel->LoadProfile();
        NxObjRoot::AddPanel(panel);
        m_pFontPanel = panel;
    }
    return static_cast<CFontPanel*>(m_pFontPanel);
}

// Both constructors come through here, so a new object starts with the fonts the panel holds at
// that moment.
void CFontObj::CommonInit() {
    (void)kFontPanelPointerRegistered;
    m_bSubclassFlag = false;
    CFontPanel* panel = GetFontPanel();
    m_fontSB = panel->m_fontSB;
    panel->GetMBFontInfo(m_fontMB);
    m_fontRTL = panel->m_fontRTL;
    panel->GetFontInfo(m_fontCur);
}

// Copies field by field and leaves the remaining members of m_fontCur, such as m_nOrgPoint, as
// they are; Clone, Copy and CopyAttributes transfer that one themselves.
void CFontObj::CopyCurrentFont(const CNxFontInfo& src) {
    m_fontCur.elfLogFont = src.elfLogFont;
    std::copy(std::begin(src.elfFullName), std::end(src.elfFullName), m_fontCur.elfFullName);
    std::copy(std::begin(src.elfStyle), std::end(src.elfStyle), m_fontCur.elfStyle);
    m_fontCur.m_nEffect = src.m_nEffect;
    m_fontCur.m_nUnderline = src.m_nUnderline;
    m_fontCur.m_nStrikeout = src.m_nStrikeout;
    // Comes after elfLogFont has been copied, so the size is set on the new record and not on the
    // one being replaced.
    m_fontCur.SetPoint(src.m_nPoint);
    m_fontCur.m_nStyle = src.m_nStyle;
    m_fontCur.m_color = src.m_color;
}

// The constructor fills the single-byte, multi-byte and right-to-left fonts from the panel; of the
// fonts, only the current one is taken from this object.
INxObj* CFontObj::Clone() {
    auto* copy = new CFontObj(m_rect);
    copy->CNxObj::Copy(this);
    copy->CNxObj::CopyAttributes(this, 255);
    copy->CopyCurrentFont(m_fontCur);
    copy->m_fontCur.m_nOrgPoint = m_fontCur.m_nOrgPoint;
    copy->m_bSubclassFlag = m_bSubclassFlag;
    return copy;
}

void CFontObj::Copy(const CFontObj& src) {
    // The base class's copy calls are given a non-const pointer, hence the cast.
    auto* source = const_cast<CFontObj*>(&src);
    CNxObj::Copy(source);
    CNxObj::CopyAttributes(source, 255);
    CopyCurrentFont(src.m_fontCur);
    m_fontCur.m_nOrgPoint = src.m_fontCur.m_nOrgPoint;
    m_bSubclassFlag = src.m_bSubclassFlag;
}

// The font is copied from a CFontObj source whatever the mask says; the mask decides about the
// base attributes alone. With 0x80000000 the base is skipped, while 0xFFFFFFFF and masks without
// bit 31, such as 0xFF, copy both.
bool CFontObj::CopyAttributes(CNxObj* source, uint64_t mask) {
    const bool fontOnly = (mask & 0x80000000u) != 0 && mask != 0xFFFFFFFFu;
    if (!fontOnly) CNxObj::CopyAttributes(source, mask);
    if (auto* text = dynamic_cast<CFontObj*>(source)) {
        CopyCurrentFont(text->m_fontCur);
        m_fontCur.m_nOrgPoint = text->m_fontCur.m_nOrgPoint;
    }
    return true;
}

// Files the chosen font under its script and passes its size, style, colour and effects to the
// fonts of the other scripts, which keep their faces. On a double-byte system a single-byte choice
// at size 240 replaces m_fontSB, and m_fontMB becomes 240 in its old face.
void CFontObj::SetFontInfo(CNxFontInfo& chosen) {
    const CNxFontInfo font = chosen;  // chosen may be one of this object's own fonts
    CNxFontInfo* target;
    bool rtlCopied = false;
    if (font.IsMBFont() && CFontPanel::IsDBCSSystem) {
        m_fontMB = font;
        target = &m_fontMB;
    } else {
        m_fontSB = font;
        // Without a double-byte system the target is the font just stored, and m_fontMB is left
        // unchanged.
        target = CFontPanel::IsDBCSSystem ? &m_fontMB : &m_fontSB;
        if (font.IsEnableRTL()) {
            m_fontRTL = font;
            rtlCopied = true;
        }
    }
    auto apply = [&font](CNxFontInfo& f) {
        // The effect is an index into a table of seven; outside 0 to 6 the font keeps the effect
        // it had.
        if (font.m_nEffect >= 0 && font.m_nEffect <= 6)
            f.m_nEffect = CFontPanel::uEffectIDTbl[font.m_nEffect];
        f.m_nUnderline = font.m_nUnderline;
        f.m_nStrikeout = font.m_nStrikeout;
        f.SetPoint(font.m_nPoint);
        f.m_nStyle = font.m_nStyle;
        f.m_color = font.m_color;
    };
    apply(*target);
    if (!rtlCopied) apply(m_fontRTL);
    // The current font takes the choice as given, with its effect not passed through the table.
    m_fontCur = font;
}

// Gives the multi-byte face dressed in the current font's size, style and colour. m_fontMB itself
// is not changed.
void CFontObj::GetMBFontInfo(CNxFontInfo& out) {
    out = m_fontMB;
    out.QueryEnumLogFont(m_fontMB.FaceName(), m_fontCur.m_nStyle, -1, long(m_fontCur.elfLogFont.lfWeight));
    out.SetPoint(m_fontCur.m_nPoint);
    out.m_nEffect = m_fontCur.m_nEffect;
    out.m_nUnderline = m_fontCur.m_nUnderline;
    out.m_nStrikeout = m_fontCur.m_nStrikeout;
    out.elfLogFont.lfWidth = m_fontCur.elfLogFont.lfWidth;
    // Written after the query, so the current font's weight and slant stand whichever record the
    // query settled on.
    out.elfLogFont.lfWeight = m_fontCur.elfLogFont.lfWeight;
    out.elfLogFont.lfItalic = m_fontCur.elfLogFont.lfItalic;
    out.m_color = m_fontCur.m_color;
}

// A size of -1 means one step larger and -2 one step smaller; other values are taken as the new
// size. Steps grow with the size: 90 goes to 100, 100 to 120, 240 to 280.
void CFontObj::ChangeFontSize(CNxFontInfo& font, int size) {
    const int p = font.m_nPoint;
    int64_t& width = font.elfLogFont.lfWidth;
    if (size == -1) {
        const int step = p < 100 ? 10 : p < 240 ? 20 : p < 400 ? 40 : 80;
        font.SetPoint(p + step);
        // The width moves by half the step, and a width of 0 stays 0. A negative width gets closer
        // to zero here and further from it on the way down, so the two directions cancel out.
        if (width != 0) width += step / 2;
    } else if (size == -2) {
        // The bounds include their limit, unlike those for growing, so a step down undoes a step
        // up: 100 returns to 90, and 280 to 240.
        const int step = p <= 100 ? 10 : p <= 240 ? 20 : p <= 400 ? 40 : 80;
        font.SetPoint(p - step);
        if (width > 0) {
            // A positive width must stay positive. A width of 5 with a step of 10 would reach 0,
            // so it is left at 5.
            if (width - step / 2 > 0) width -= step / 2;
        } else if (width < 0) {
            width -= step / 2;
        }
    } else {
        font.SetPoint(size);
        // An absolute size drops a width set earlier.
        width = 0;
    }
}

// Gives the object and its font colours the document's layout sheet. Without a root or a current
// page the sheet already set is kept.
void CFontObj::AttachDocumentSheet() {
    if (m_pRoot && NxObjRoot::HasCurrentPage(m_pRoot)) SetLayoutSheet(NxObjRoot::LayoutSheet(m_pRoot));
}

// Applies the named style to all four fonts, each in its own face, and reports whether at least
// one of them has it. The query stands before the || so that it runs for each font even after one
// was found.
bool CFontObj::ChangeFontStyle(const std::u16string& style) {
    AttachDocumentSheet();
    bool found = false;
    for (CNxFontInfo* f : {&m_fontCur, &m_fontSB, &m_fontMB, &m_fontRTL})
        found = f->QueryEnumLogFont(f->FaceName(), style, -1) || found;
    return found;
}

// Switches to the multi-byte font as soon as the text holds one East Asian character, provided the
// language is one of the three tested. The mask drops the sublanguage bits: 0x0411 gives 0x11 and
// passes, 0x0409 gives 0x09 and does not.
bool CFontObj::ChangeMBFont(int langId, const char16_t* text) {
    const int primary = langId & 0x3FF;
    if ((primary != 0x04 && primary != 0x11 && primary != 0x12) || !text) return false;
    for (const char16_t* c = text; *c; ++c) {
        if (!IsEastAsian(*c)) continue;
        CNxFontInfo tmp;
        GetMBFontInfo(tmp);
        SetFontInfo(tmp);
        return true;
    }
    return false;
}

void CFontObj::GetProperties(_FontProperty& p) {
    p.fontName = m_fontCur.FaceName();
    // The count stops at 32, so a style name that fills its buffer without a terminator is still
    // read within bounds.
    size_t n = 0;
    while (n < 32 && m_fontCur.elfStyle[n]) ++n;
    p.fontStyle.assign(m_fontCur.elfStyle, n);
    p.bBold = m_fontCur.IsBold() != 0;
    p.bItalic = m_fontCur.IsItalic() != 0;
    p.fontSize = m_fontCur.m_nPoint;
    p.effect = m_fontCur.m_nEffect;
    p.nUnderline = m_fontCur.m_nUnderline;
    p.nStrikeout = m_fontCur.m_nStrikeout;
    p.color = uint32_t(m_fontCur.m_color);
}

// The probe looks the face up first, because whether it is multi-byte decides which font becomes
// current and whether m_fontMB takes the new name.
void CFontObj::SetProperties(_FontProperty p) {
    CNxFontInfo probe;
    probe.QueryEnumLogFont(p.fontName, 0, -1, 0);
    const int isMB = probe.IsMBFont();
    GetSBFontInfo(m_fontSB, p, isMB);
    GetMBFontInfo(m_fontMB, p, isMB);
    if (m_fontSB.IsEnableRTL()) m_fontRTL = m_fontSB;
    // Set after both fonts are filled, because GetSBMBFontInfo reads the old current size when the
    // properties carry a negative one.
    m_fontCur = isMB ? m_fontMB : m_fontSB;
    if (!m_pRoot) UpdatePanel(0x100, 0, nullptr);
}

void CFontObj::GetSBFontInfo(CNxFontInfo& out, _FontProperty p, int isMB) {
    GetSBMBFontInfo(out, 1, std::move(p), isMB);
}

// On a double-byte system the name is not forced on the multi-byte font; otherwise it takes the
// chosen face just as the single-byte font does.
void CFontObj::GetMBFontInfo(CNxFontInfo& out, _FontProperty p, int isMB) {
    GetSBMBFontInfo(out, CFontPanel::IsDBCSSystem ? 0 : 1, std::move(p), isMB);
}

// Looks for the style by name among the face's styles, including the made-up ones. If the name is
// empty or not listed, the bold and italic flags choose the record instead.
void CFontObj::GetSBMBFontInfo(CNxFontInfo& out, int useName, _FontProperty p, int isMB) {
    // The multi-byte font of a double-byte system keeps its own face when
    // the chosen face is not multi-byte.
    if (!useName && !isMB) p.fontName = out.FaceName();
    bool found = false;
    if (!p.fontStyle.empty()) {
        CNxFontInfoList list;
        CFontPanel::EnumFont(p.fontName, list, 1);
        std::fill(std::begin(out.elfStyle), std::end(out.elfStyle), u'\0');
        strcpy_u16(out.elfStyle, 32, p.fontStyle.c_str());
        for (const CNxFontInfo& e : list) {
            if (strcmp_u16(e.elfStyle, p.fontStyle.c_str()) == 0) {
                out.CopyEnumInfo(e);
                found = true;
                break;
            }
        }
    }
    if (!found) {
        const unsigned bits = (p.bBold ? 2u : 0u) | (p.bItalic ? 1u : 0u);
        out.m_nStyle = bits;
        // The query runs on a copy and just the enumerated part is taken over, so its other
        // effects on the record do not reach out.
        CNxFontInfo copy = out;
        copy.QueryEnumLogFont(p.fontName, bits, -1, 0);
        out.CopyEnumInfo(copy);
        // Set again so that the requested bits hold, whatever style the copied record brought
        // along.
        out.m_nStyle = bits;
    }
    // A positive size is used as it is and 0 stands for 240; a negative one keeps the current
    // size.
    if (p.fontSize > 0)
        out.SetPoint(p.fontSize);
    else if (p.fontSize == 0)
        out.SetPoint(240);
    else
        // The size kept is the object's own. The single-byte and multi-byte
        // fonts keep the sizes they came with (a text read from a file has
        // those of whatever the font panel held then): keeping theirs gave
        // the text a size it did not have, and another at the next open.
        out.SetPoint(m_fontCur.m_nPoint);
    out.m_nStrikeout = p.nStrikeout;
    out.m_nUnderline = p.nUnderline;
    out.m_nEffect = p.effect;
    out.m_color = p.color;
}

// Takes changes from two kinds of source: a font panel, from which the fonts are taken whole and
// the mask is not looked at, and a CFontStatus, from which the fields named by the mask are taken.
bool CFontObj::UpdateAttributes(uint64_t attr, int64_t mask, CObject* source) {
    bool result = false;
    // The comparisons are exact, so 0x100 alone skips the base class while 0x101 goes to both.
    // Sources other than panels are not passed to the base.
    if (attr != 0x100 && attr != 0x200 && (!source || dynamic_cast<CNxPanel*>(source)))
        result = CNxObj::UpdateAttributes(attr, mask, source);
    AttachDocumentSheet();
    if (!(attr & 0x100)) return result;

    CObject* from = source ? source : GetPanel();
    if (auto* panel = dynamic_cast<CFontPanel*>(from)) {
        panel->GetMBFontInfo(m_fontMB);
        m_fontSB = panel->m_fontSB;
        m_fontRTL = panel->m_fontRTL;
        CNxFontInfo current;
        panel->GetFontInfo(current);
        // Goes through CopyCurrentFont and not a plain assignment, so m_nOrgPoint and the other
        // fields left out there keep this object's values.
        CopyCurrentFont(current);
        return true;
    }
    auto* status = dynamic_cast<CFontStatus*>(source);
    if (!status) return result;

    const uint64_t m = uint64_t(mask);
    if (m & 0x01) {
        // The style and weight are read before the face changes, because the query rewrites
        // m_fontCur and the other fonts need the values from before it.
        const unsigned bits = StyleBitsOf(m_fontCur);
        const long weight = long(m_fontCur.elfLogFont.lfWeight);
        m_fontCur.QueryEnumLogFont(status->m_strFace, bits, -1, weight);
        const bool currentIsMB = m_fontCur.IsMBFont() != 0;
        if (currentIsMB) m_fontMB = m_fontCur;
        m_fontSB.QueryEnumLogFont(m_fontSB.FaceName(), bits, -1, weight);
        // The multi-byte font (unless it just became the current one) and the
        // right-to-left font keep their faces and take the current style; an
        // unset right-to-left font stays unset.
        if (!currentIsMB) m_fontMB.QueryEnumLogFont(m_fontMB.FaceName(), bits, -1, weight);
        if (!m_fontRTL.FaceName().empty()) m_fontRTL.QueryEnumLogFont(m_fontRTL.FaceName(), bits, -1, weight);
    }
    if (m & 0x04) {
        // Handled after the face, so when both are in the mask the style is looked up in the new
        // face. Companion fonts without a face are skipped, while the current font is queried even
        // then.
        const unsigned bits = unsigned(status->m_nStyle);
        for (CNxFontInfo* f : {&m_fontCur, &m_fontSB, &m_fontMB, &m_fontRTL})
            if (f == &m_fontCur || !f->FaceName().empty()) f->QueryEnumLogFont(f->FaceName(), bits, -1, 0);
        m_fontCur.m_nStyle = bits;
    }
    // The size may be -1 or -2 here, so each object steps from its own size: one at 90 goes to
    // 100, one at 240 to 280. This and the fields below change the current font and not its
    // companions.
    if (m & 0x02) ChangeFontSize(m_fontCur, status->m_nPoint);
    if (m & 0x08) m_fontCur.m_nEffect = status->m_nEffect;
    if (m & 0x20) m_fontCur.m_nUnderline = status->m_nUnderline;
    if (m & 0x10) m_fontCur.m_nStrikeout = status->m_nStrikeout;
    if (m & 0x40) m_fontCur.m_color = status->m_color;
    return true;
}

// Sends the four fonts to the given or own panel if attr has 0x100. An attr of exactly 0x80000000
// skips the base class.
bool CFontObj::UpdatePanel(uint64_t attr, int64_t mask, CObject* panel) {
    const bool result = attr != 0x80000000u ? CNxObj::UpdatePanel(attr, mask, panel) : false;
    CObject* target = panel ? panel : GetPanel();
    auto* fontPanel = dynamic_cast<CFontPanel*>(target);
    if (!(attr & 0x100) || !fontPanel) return result;
    // The shared panel is brought up to date as well, since new objects take their fonts from it.
    // If both are the same panel it is simply set twice.
    for (CFontPanel* p : {fontPanel, GetFontPanel()}) {
        p->SetFontInfo(m_fontRTL);
        p->SetFontInfo(m_fontMB);
        p->SetFontInfo(m_fontSB);
        // The current font goes last, so what a panel keeps from the latest call comes from it.
        p->SetFontInfo(m_fontCur);
    }
    return true;
}

// The colours in all four fonts must follow the sheet of the object itself, so a font added to the
// class belongs in this list too.
void CFontObj::SetLayoutSheet(CLayoutSheet* sheet) {
    CNxObj::SetLayoutSheet(sheet);
    for (CNxFontInfo* f : {&m_fontCur, &m_fontSB, &m_fontMB, &m_fontRTL}) f->m_color.SetLayoutSheet(sheet);
}

void CFontObj::SerializeXML(CNgxCtrl& ctrl, xmlNodePtr node, bool save) {
    CNxObj::SerializeXML(ctrl, node, save);
    m_fontCur.SerializeXML(ctrl, node, save);
    SerializeOtherFonts(ctrl, node, save);
}

// One table of element names serves both directions, so writing and reading cannot drift apart.
void CFontObj::SerializeOtherFonts(CNgxCtrl& ctrl, xmlNodePtr node, bool save) {
    // The faces the object draws and types the other scripts in: without
    // them an object read back took them from the fonts last chosen
    // anywhere in the session, so a calendar or an arranged text printed
    // its Japanese in another face after each open. Their sizes, effects and
    // colours are the current font's wherever they are used, so only the
    // face is kept. A label written without them reads as before.
    const std::pair<const char*, CNxFontInfo*> companions[] = {{"text:singleByteFont", &m_fontSB},
                                                               {"text:multiByteFont", &m_fontMB},
                                                               {"text:rightToLeftFont", &m_fontRTL}};
    if (save) {
        // The group is created even if no companion font is set, so reading can tell unset fonts
        // from a label written without the group.
        xmlNodePtr others = ctrl.CreateNode("text:otherFonts", node);
        if (!others) return;
        for (const auto& [element, font] : companions) {
            if (font->FaceName().empty()) continue;
            xmlNodePtr face = ctrl.CreateNode(element, others);
            if (!face) continue;
            const tagLOGFONT& lf = font->elfLogFont;
            ctrl.SetAttributeString("name", font->FaceName(), face);
            ctrl.SetAttributeBOOL("italic", lf.lfItalic != 0, face);
            ctrl.SetAttributeLong("weight", lf.lfWeight, face);
            ctrl.SetAttributeLong("charSet", lf.lfCharSet, face);
            ctrl.SetAttributeLong("pitchAndFamily", lf.lfPitchAndFamily, face);
        }
        return;
    }
    xmlNodePtr others = ctrl.GetNode("text:otherFonts", node);
    // Returning here leaves the companion fonts as they were before reading.
    if (!others) return;
    for (const auto& [element, font] : companions) {
        // Only a set font is written: one left out was unset.
        xmlNodePtr face = ctrl.GetNode(element, others);
        const std::u16string name = face ? ctrl.GetAttributeString("name", face, u"") : std::u16string();
        CNxFontInfo& f = *font;
        // A missing element gives an empty name, which clears the face; the remaining fields are
        // then not touched.
        f.SetFaceName(name);
        if (name.empty()) continue;
        // Just zero or non-zero survives the file: an lfItalic of 1 is saved as true and comes
        // back as 255. Missing attributes fall back to upright, weight 400, character set 1 and
        // pitch 0.
        f.elfLogFont.lfItalic = ctrl.GetAttributeBOOL("italic", face, false) ? 255 : 0;
        f.elfLogFont.lfWeight = ctrl.GetAttributeLong("weight", face, 400);
        f.elfLogFont.lfCharSet = uint8_t(ctrl.GetAttributeLong("charSet", face, 1) & 0xFF);
        f.elfLogFont.lfPitchAndFamily = uint8_t(ctrl.GetAttributeLong("pitchAndFamily", face, 0) & 0xFF);
        // Called last, once the face and the fields that go with it are in place.
        f.TakeReadFace();
    }
}

// Goes back to m_fontReset through SetFontInfo, so the companion fonts take up its size, style and
// colour as well. The local copy is there because SetFontInfo takes a non-const reference.
void CFontObj::ResetFont(int) {
    m_fontCur = m_fontReset;
    CNxFontInfo reset = m_fontCur;
    SetFontInfo(reset);
    AttachDocumentSheet();
}

// Gives the point at which DrawSelect places its mark, by default the top left corner of the
// object. A null pos is ignored.
void CFontObj::GetSelectMarkPos(CPoint* pos) {
    if (pos) *pos = m_rect.TopLeft();
}

void CFontObj::DrawPaint(NxCanvas* canvas, const CRect& rect, INxObj::DrawFlag flag) {
    if (!canvas) return;
    // AdjustRect works on a copy, as the caller's rectangle is const.
    CRect r = rect;
    AdjustRect(canvas, r);
    // An object without a root has no sheet, and its frame is drawn as not portrait.
    CLayoutSheet* sheet = m_pRoot ? NxObjRoot::LayoutSheet(m_pRoot) : nullptr;
    CDrawDashLine line(canvas, m_nArrowBgn, m_nArrowEnd, unsigned(flag), sheet && sheet->IsPortrait());
    line.Rectangle(canvas, r);
}

void CFontObj::DrawTexture(NxCanvas* canvas, const CRect& rect, INxObj::DrawFlag flag) {
    if (!canvas) return;
    CRect r = rect;
    AdjustRect(canvas, r);
    // The clip region is built in device units, whereas the fill below takes the logical
    // rectangle, so both forms are needed. Normalizing first puts the corners in order for the
    // conversion.
    CRect device = r;
    device.NormalizeRect();
    canvas->LPtoDP(&device);
    NxRgn region;
    // If the region cannot be created, nothing is drawn, rather than a fill without its clip.
    if (!region.CreateRectRgn(int(device.left), int(device.top), int(device.right), int(device.bottom))) return;
    const bool mono = (flag & (INxObj::Mono | INxObj::PrintColorShowMode)) != 0;
    if (IsTextureUsed())
        CNxGdi::DrawTexture(canvas, r, int32_t(m_brush.m_nHatch), &region, mono);
    else
        CNxGdi::DrawPattern(canvas, r, int32_t(m_brush.m_nHatch), &region, mono);
}

// Draws the icon in the lower left corner of the rectangle, scaled to the device and cut down to
// the rectangle's size where it would exceed it.
void CFontObj::DrawAtrBmp(NxCanvas* canvas, CRect rect, NxBitmap* icon) {
    if (!canvas || !icon) return;
    rect.NormalizeRect();
    CRect device = rect;
    canvas->LPtoDP(&device);
    // Integer division with a floor of 1: a device value of 96 gives 1 and 600 gives 7. An icon 32
    // wide then measures 16 or 112 device units.
    const int k = std::max(1, canvas->GetDeviceCaps(88) / 80);
    const int iconWidth = icon->GetWidth(), iconHeight = icon->GetHeight();
    const int w = std::min(k * iconWidth / 2, device.Width());
    const int h = std::min(k * iconHeight / 2, device.Height());
    CRect size(0, 0, w, h);
    // The size was limited in device units and is turned back here, because DrawBmp is given
    // logical coordinates.
    canvas->DPtoLP(&size);
    canvas->DrawBmp(rect.left, rect.bottom - size.Height(), size.Width(), size.Height(), icon, 0, 0,
                    iconWidth, iconHeight, 0);
}

// Draws a numbered square with a shadow beside the selection point. Targets that are not an
// NxCanvas are ignored.
void CFontObj::DrawSelect(INxCanvas* target, int index, int) {
    auto* canvas = dynamic_cast<NxCanvas*>(target);
    if (!canvas) return;
    const int saved = canvas->SaveCanvas();
    // The mark is 20 device units high and is converted to logical units, so it keeps its size on
    // the device at different scales.
    tagSIZE side{20, 20};
    canvas->DPtoLP(&side);
    const int s = int(side.cy);

    CPoint p;
    GetSelectMarkPos(&p);
    CRect square(int(p.x) - s, int(p.y), int(p.x), int(p.y) + s);
    // Pushes the square back when it would start left of 0: with s 20 and p.x 5 it spans -15 to 5
    // and moves by 15 to 0 to 20. The next line does the same for the top edge.
    if (p.x < s) square.OffsetRect(s - int(p.x), 0);
    if (p.y < 0) square.OffsetRect(0, -int(p.y));

    NxPen pen(5, 1, 0x0000FFu);
    NxPen* oldPen = canvas->SelectObject(&pen);
    NxBrush shadow(0x808080u);
    canvas->FillRect(&square, &shadow);
    // The shadow stays where it was filled and the red square moves up and left by a fifth of its
    // side, 4 for a side of 20.
    square.OffsetRect(-s / 5, -s / 5);
    NxBrush red(0x0000FFu);
    NxBrush* oldBrush = canvas->SelectObject(&red);
    canvas->FillRect(&square, &red);

    tagLOGFONT lf{};
    lf.lfHeight = s;
    lf.lfWeight = 700;
    lf.lfOutPrecision = 7;
    strcpy_u16(lf.lfFaceName, 32, u"Arial");
    NxFont font;
    font.CreateFontIndirect(&lf);
    NxFont* oldFont = canvas->SelectObject(&font);
    canvas->SetTextColor(0xFFFFFFu);
    canvas->SetBkMode(1);
    canvas->SetTextAlign(0);
    std::u16string digits;
    // The index counts from 0 and the label from 1. Digits are plain ASCII, so widening each char
    // is enough.
    for (char c : std::to_string(index + 1)) digits.push_back(char16_t(c));
    canvas->DrawText(digits, &square, 5);

    // The old objects are selected back before the local pen, brushes and font go out of scope, so
    // the canvas is not left holding destroyed ones. RestoreCanvas then brings back the state
    // saved at the start.
    canvas->SelectObject(oldPen);
    canvas->SelectObject(oldBrush);
    canvas->SelectObject(oldFont);
    canvas->RestoreCanvas(saved);
}

}  // namespace ngxcore
