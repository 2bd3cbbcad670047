#include "fonts/objects/NxFontInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/StringU16.h"
#include "base/TextEncoding.h"
#include "canvas/NxCanvas.h"
#include "document/Ngx.h"
#include "fonts/FontMetricRecords.h"
#include "fonts/NxFontFamilies.h"
#include "fonts/NxFreeType.h"
#include "fonts/objects/FontPanel.h"
#include "gdi/NxFont.h"
#include "package/NgxCtrl.h"

namespace ngxcore {

std::vector<uint8_t> CNxFontInfo::MBCharSetTbl;

namespace {

constexpr const char* kEffectNames =
    "NOEFFECT,SHADOWLIGHT,SHADOW,HORIZONTAL,OUTLINE,SURROUND,FRAMEOUT,REVERSAL";

void CopyName(char16_t* dst, unsigned size, const char16_t* src) {
    // Bounded copy that also clears what follows the terminator, so that two
    // records of the same names compare equal unit for unit.
    std::fill(dst, dst + size, u'\0');
    strcpy_u16(dst, size, src);
}

}  // namespace

CNxFontInfo::CNxFontInfo() {
    Init();
}

void CNxFontInfo::Init() {
    elfLogFont = tagLOGFONT{};
    elfLogFont.lfHeight = -288;
    std::fill(std::begin(elfFullName), std::end(elfFullName), u'\0');
    std::fill(std::begin(elfStyle), std::end(elfStyle), u'\0');
    m_nEffect = m_nUnderline = m_nStrikeout = 0;
    m_nPoint = 288;
    m_nStyle = 0;
    m_nOrgPoint = m_nPoint;
    m_nRTL = m_nFontType = 0;
    m_color = CNxColor(0, 1);
    m_nReserved = 0;
}

int CNxFontInfo::MBFontKind() const {
    return elfLogFont.lfCharSet == CFontPanel::GetCurrentCharSet(-1) ? 2 : 1;
}

int CNxFontInfo::IsEnableRTL() const {
    return CFontPanel::CheckRTLfont(this);
}

std::u16string CNxFontInfo::FaceName() const {
    return FaceNameOf(elfLogFont);
}

void CNxFontInfo::SetFaceName(const std::u16string& face) {
    CopyName(elfLogFont.lfFaceName, 32, face.c_str());
}

void CNxFontInfo::SetFontInfo(const tagENUMLOGFONT* font) {
    if (!font) return;
    elfLogFont = font->elfLogFont;
    CopyName(elfFullName, 64, font->elfFullName);
    CopyName(elfStyle, 32, font->elfStyle);
}

void CNxFontInfo::SetFontInfo(const NXFONTINFO* font) {
    if (!font) return;
    elfLogFont = font->elfLogFont;
    CopyName(elfFullName, 64, font->elfFullName);
    CopyName(elfStyle, 32, font->elfStyle);
    m_nPoint = font->size;
    ClampPoint();
    // Older files carry the effect's former identifier. A value below those
    // identifiers is the record's own and is kept; the readers of an effect
    // treat one they do not know as none. Above them nothing is known, and
    // such a value reads as no effect.
    const uint32_t effect = font->effect;
    const uint32_t oldFirst = uint32_t(CFontPanel::uEffectIDTblV4[0]);
    if (effect >= oldFirst && effect < oldFirst + CFontPanel::FontEffectNum)
        m_nEffect = int32_t(effect - oldFirst);
    else if (effect < oldFirst)
        m_nEffect = int32_t(effect);
    else
        m_nEffect = NOEFFECT;
    m_nUnderline = int32_t(font->underline);
    m_nStrikeout = int32_t(font->strikeout);
    m_nStyle = font->style;
}

void CNxFontInfo::GetFontInfo(NXFONTINFO* font) const {
    if (!font) return;
    font->elfLogFont = elfLogFont;
    std::copy(std::begin(elfFullName), std::end(elfFullName), font->elfFullName);
    std::copy(std::begin(elfStyle), std::end(elfStyle), font->elfStyle);
    font->size = m_nPoint;
    font->effect = uint32_t(m_nEffect);
    font->underline = uint32_t(m_nUnderline);
    font->strikeout = uint32_t(m_nStrikeout);
    font->style = m_nStyle;
}

void CNxFontInfo::CopyEnumInfo(const CNxFontInfo& src) {
    const int64_t width = elfLogFont.lfWidth;
    elfLogFont = src.elfLogFont;
    elfLogFont.lfWidth = width;
    std::copy(std::begin(src.elfFullName), std::end(src.elfFullName), elfFullName);
    std::copy(std::begin(src.elfStyle), std::end(src.elfStyle), elfStyle);
    m_nStyle = src.m_nStyle;
    m_nRTL = src.m_nRTL;
    m_nFontType = src.m_nFontType;
    ClampPoint();
}

void CNxFontInfo::QueryEnumLogFont(const std::u16string& face, unsigned flags, int charSetMode, long weight) {
    if (face.empty()) {
        // Any installed text face will do, never a symbol font; with no such
        // face in the table the descriptor stays as it is.
        if (CFontPanel::m_pFaceTbl)
            for (const CNxFontInfo& e : *CFontPanel::m_pFaceTbl)
                if (e.elfLogFont.lfCharSet != 2) {
                    CopyEnumInfo(e);
                    break;
                }
        return;
    }
    CNxFontInfoList list;
    CFontPanel::EnumFont(face, list, charSetMode == -1 ? 1 : elfLogFont.lfCharSet);

    const bool italic = (flags & 1) != 0;
    const bool bold = (flags & 2) != 0;
    const long w = bold && weight == 0 ? 700 : weight;
    auto slant = [&](const CNxFontInfo& e) { return (e.elfLogFont.lfItalic != 0) == italic; };
    auto heavy = [&](const CNxFontInfo& e) {
        return bold ? e.elfLogFont.lfWeight > 500 : e.elfLogFont.lfWeight <= 500;
    };
    auto find = [&](auto pred, bool stamp) -> CNxFontInfo* {
        for (CNxFontInfo& e : list) {
            if (stamp) e.m_nStyle = flags;
            if (pred(e)) return &e;
        }
        return nullptr;
    };

    CNxFontInfo* hit = nullptr;
    if (w > 0) hit = find([&](const CNxFontInfo& e) { return slant(e) && e.elfLogFont.lfWeight == w; }, true);
    if (!hit && w <= 0 && !bold) {
        hit = find([&](const CNxFontInfo& e) { return slant(e) && e.elfLogFont.lfWeight == 400; }, false);
        if (!hit)
            hit = find([&](const CNxFontInfo& e) { return slant(e) && e.elfLogFont.lfWeight == 300; }, false);
    }
    if (!hit) hit = find([&](const CNxFontInfo& e) { return slant(e) && heavy(e); }, true);
    if (!hit) hit = find(slant, false);
    if (!hit && w > 0) hit = find([&](const CNxFontInfo& e) { return e.elfLogFont.lfWeight == w; }, false);
    if (!hit && w <= 0 && !bold) {
        hit = find([&](const CNxFontInfo& e) { return e.elfLogFont.lfWeight == 400; }, false);
        if (!hit) hit = find([&](const CNxFontInfo& e) { return e.elfLogFont.lfWeight == 300; }, false);
    }
    if (!hit) hit = find(heavy, false);
    if (!hit && !list.empty()) hit = &list.front();
    if (!hit && !CFontPanel::m_bDefFontJExist) {
        // No family of that name and no default multi-byte family recorded
        // (every East Asian family met first as single-byte): the face takes
        // the installed substitute that reading it from a file gives, never
        // the face-less default.
        tagLOGFONT lf = elfLogFont;
        CopyName(lf.lfFaceName, 32, face.c_str());
        std::u16string substitute;
        NxFreeType::GetReplaceFont(&lf, substitute, 0, false);
        CNxFontInfoList styles;
        if (!substitute.empty() && substitute != face)
            CFontPanel::EnumFont(substitute, styles, charSetMode == -1 ? 1 : elfLogFont.lfCharSet);
        QueryEnumLogFont(styles.empty() ? std::u16string() : substitute, flags, charSetMode, weight);
        return;
    }
    CopyEnumInfo(hit ? *hit : CFontPanel::DefFontJ);
}

bool CNxFontInfo::QueryEnumLogFont(const std::u16string& face, const std::u16string& style, int charSetMode) {
    if (face.empty()) return false;
    CNxFontInfoList list;
    CFontPanel::EnumFont(face, list, charSetMode == -1 ? 1 : elfLogFont.lfCharSet);
    for (const CNxFontInfo& e : list) {
        if (strcmp_u16(e.elfStyle, style.c_str()) == 0) {
            CopyEnumInfo(e);
            return true;
        }
    }
    return false;
}

namespace {

bool InFaceTable(const std::u16string& face, uint8_t charSet) {
    if (!CFontPanel::m_pFaceTbl) return false;
    for (const CNxFontInfo& e : *CFontPanel::m_pFaceTbl)
        if (e.FaceName() == face && (charSet == 1 || charSet == e.elfLogFont.lfCharSet)) return true;
    return false;
}

}  // namespace

int CNxFontInfo::ChangeToInstalledFont() {
    // A vertical-writing face is its family's: the family is resolved as
    // any other and the prefix put back in front of what it resolves to.
    if (elfLogFont.lfFaceName[0] == u'@') {
        // With its "@" a family of 31 units or more no longer fits the face
        // name and is kept one unit short: it is resolved by the family that
        // short name stands for, or it was taken for a missing face.
        std::u16string family = FaceName().substr(1);
        if (g_Fontfamily && !InFaceTable(family, elfLogFont.lfCharSet))
            if (const NxFontFamily* f = g_Fontfamily->FindLocalName(family))
                family = LocalNameAsFaceName(f->m_strLocalName);
        SetFaceName(family);
        ChangeToInstalledFont();
        SetFaceName(u"@" + FaceName());
        return 1;
    }
    const int64_t width = elfLogFont.lfWidth;
    std::u16string face = FaceName();
    const std::u16string normal = strNormalize(face);
    // A name the fonts bundle maps to an installed family counts as
    // installed and is kept as written.
    const std::u16string alias = ResolveFaceAlias(normal);
    const bool installed = InFaceTable(normal, elfLogFont.lfCharSet) ||
                           (alias != normal && InFaceTable(alias, elfLogFont.lfCharSet));
    if (!installed) {
        if (NxFreeType::GetReplaceFontByPostName(&elfLogFont)) {
            face = FaceName();
        } else {
            NxFreeType::GetReplaceFont(&elfLogFont, face, 0, false);
            Ngx::m_bChangeToInstalledFont = true;
        }
    }
    const unsigned flags = (elfLogFont.lfItalic != 0 ? 1u : 0u) | (elfLogFont.lfWeight >= 501 ? 2u : 0u);
    QueryEnumLogFont(face, flags, -1, long(elfLogFont.lfWeight));
    ClampPoint();
    elfLogFont.lfWidth = width;
    return 1;
}

int CNxFontInfo::GetOldEffect() const {
    for (int i = 0; i < CFontPanel::FontEffectNum; ++i)
        if (CFontPanel::uEffectIDTbl[i] == m_nEffect) return i;
    return 0;
}

void CNxFontInfo::SetNormalWidth(NxCanvas* canvas) {
    NxCanvas temporary;
    if (!canvas) {
        if (!temporary.CreateCompatibleCanvas(nullptr)) return;
        canvas = &temporary;
    }
    elfLogFont.lfWidth = 0;
    NxFont font;
    if (!font.CreateFontIndirect(&elfLogFont)) return;
    NxFont* previous = canvas->SelectObject(&font);
    tagTEXTMETRIC tm{};
    if (canvas->GetTextMetrics(&tm)) elfLogFont.lfWidth = tm.tmAveCharWidth;
    canvas->SelectObject(previous);
}

bool CNxFontInfo::operator==(const CNxFontInfo& o) const {
    // Neighbouring runs mostly hold copies of one font: the same bytes are
    // the same font, whatever the fields compared below.
    if (std::memcmp(this, &o, sizeof o) == 0) return true;
    const tagLOGFONT& a = elfLogFont;
    const tagLOGFONT& b = o.elfLogFont;
    // Runs are compared with their neighbours at every layout: the sizes
    // first, and the names without making strings of them.
    return m_nPoint == o.m_nPoint && a.lfHeight == b.lfHeight && m_nEffect == o.m_nEffect &&
           m_nUnderline == o.m_nUnderline && m_nStrikeout == o.m_nStrikeout && m_nStyle == o.m_nStyle &&
           m_nOrgPoint == o.m_nOrgPoint && uint32_t(m_color) == uint32_t(o.m_color) && a.lfCharSet == b.lfCharSet &&
           a.lfClipPrecision == b.lfClipPrecision && a.lfEscapement == b.lfEscapement && SameFaceName(a, b) &&
           strcmp_u16(elfFullName, o.elfFullName) == 0 && strcmp_u16(elfStyle, o.elfStyle) == 0 && a.lfItalic == b.lfItalic &&
           a.lfOrientation == b.lfOrientation && a.lfOutPrecision == b.lfOutPrecision &&
           a.lfPitchAndFamily == b.lfPitchAndFamily && a.lfQuality == b.lfQuality &&
           a.lfStrikeOut == b.lfStrikeOut && a.lfUnderline == b.lfUnderline && a.lfWeight == b.lfWeight &&
           a.lfWidth == b.lfWidth;
}

bool operator<(const CNxFontInfo& a, const CNxFontInfo& b) {
    return strcmp_u16(a.elfLogFont.lfFaceName, b.elfLogFont.lfFaceName) > 0;
}

bool operator>(const CNxFontInfo& a, const CNxFontInfo& b) {
    return strcmp_u16(a.elfLogFont.lfFaceName, b.elfLogFont.lfFaceName) < 0;
}

void CNxFontInfo::SerializeXML(CNgxCtrl& ctrl, xmlNodePtr node, bool save) {
    if (save) {
        xmlNodePtr info = ctrl.CreateNode("text:nxFontInfo", node);
        xmlNodePtr logFont = ctrl.CreateNode("text:logFont", info);
        xmlNodePtr ext = ctrl.CreateNode("text:fontExt", info);
        if (!logFont || !ext) return;
        ctrl.SetAttributeString("name", FaceName(), logFont);
        ctrl.SetAttributeString(
            "width", elfLogFont.lfWidth == 0 ? std::u16string(u"0") : CNgxCtrl::PtdpiToPt(elfLogFont.lfWidth),
            logFont);
        ctrl.SetAttributeBOOL("italic", elfLogFont.lfItalic != 0, logFont);
        ctrl.SetAttributeLong("weight", elfLogFont.lfWeight, logFont);
        ctrl.SetAttributeLong("charSet", elfLogFont.lfCharSet, logFont);
        ctrl.SetAttributeLong("pitchAndFamily", elfLogFont.lfPitchAndFamily, logFont);

        ctrl.SetAttributeEnum("effect", m_nEffect, ext, kEffectNames);
        ctrl.SetAttributeLong("underline", m_nUnderline, ext);
        ctrl.SetAttributeLong("strikeout", m_nStrikeout, ext);
        ctrl.SetAttributeString("size", CNgxCtrl::PtdpiToPt(m_nPoint), ext);
        ctrl.SetAttributeString("orgSize", CNgxCtrl::PtdpiToPt(m_nOrgPoint), ext);
        ctrl.SetAttributeColor("textColor", m_color.m_rgbColor, ext);
        ctrl.SetAttributeLong("textPrintColorNumber", m_color.m_nColorNumber, ext);
        return;
    }

    xmlNodePtr info = ctrl.GetNode("text:nxFontInfo", node);
    xmlNodePtr logFont = info ? ctrl.GetNode("text:logFont", info) : nullptr;
    xmlNodePtr ext = info ? ctrl.GetNode("text:fontExt", info) : nullptr;

    std::u16string name = ctrl.GetAttributeString("name", logFont, u"Arial");
    CFontPanel::DetectOldMacEditorSymbolFontName(name);
    SetFaceName(name);
    // A damaged file can hold any width. Past the largest size a face is no
    // longer set up at all and the text prints nothing, so the width is held
    // at that size. (The weight needs no such bound: the face's style that
    // ChangeToInstalledFont picks brings its own.)
    elfLogFont.lfWidth = std::clamp<int64_t>(ctrl.GetAttributeLength("width", logFont, u"0"), 0, kMaxPoint);
    elfLogFont.lfItalic = ctrl.GetAttributeBOOL("italic", logFont, false) ? 255 : 0;
    elfLogFont.lfWeight = ctrl.GetAttributeLong("weight", logFont, 400);
    elfLogFont.lfCharSet = uint8_t(ctrl.GetAttributeLong("charSet", logFont, 1) & 0xFF);
    elfLogFont.lfPitchAndFamily = uint8_t(ctrl.GetAttributeLong("pitchAndFamily", logFont, 0) & 0xFF);

    m_nEffect = ctrl.GetAttributeEnum("effect", ext, kEffectNames, NOEFFECT);
    m_nUnderline = int32_t(ctrl.GetAttributeLong("underline", ext, 0));
    m_nStrikeout = int32_t(ctrl.GetAttributeLong("strikeout", ext, 0));
    m_nPoint =
        int32_t(std::clamp<int64_t>(ctrl.GetAttributeLength("size", ext, u"11pt"), kMinPoint, kMaxPoint));
    ClampPoint();
    char size[64];
    std::snprintf(size, sizeof size, "%fpt", m_nPoint / 10.0);
    m_nOrgPoint = int32_t(ctrl.GetAttributeLength("orgSize", ext, u8ToU16string(size)));
    if (m_nOrgPoint != 0 && m_nOrgPoint < m_nPoint) m_nOrgPoint = m_nPoint;
    const uint32_t colour = ctrl.GetAttributeColor("textColor", ext, m_color.m_rgbColor);
    const int32_t number = int32_t(ctrl.GetAttributeLong("textPrintColorNumber", ext, 1));
    m_color = CNxColor(colour, number);

    TakeReadFace();
}

void CNxFontInfo::TakeReadFace() {
    m_nStyle = 0;
    ChangeToInstalledFont();
    if (elfLogFont.lfItalic != 0) m_nStyle |= kItalic;
    if (elfLogFont.lfWeight >= 501) m_nStyle |= kBold;
}

}  // namespace ngxcore
