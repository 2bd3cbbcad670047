#include "document/Ngx.h"

#include "fonts/NxFreeType.h"
#include "fonts/objects/FontPanel.h"
#include "fonts/objects/NxFontInfo.h"

#include <typeinfo>

namespace ngxcore {

namespace {
constexpr uint8_t kSymbolCharSet = 2;
// The barcode OCR-B face is a symbol font the lists never offer.
constexpr const char16_t* kBarcodeOcrFont = u"TV-OCRB";

bool IsSymbol(const CNxFontInfo& f) {
    return f.elfLogFont.lfCharSet == kSymbolCharSet;
}

CFontPanel* FontPanel() {
    return dynamic_cast<CFontPanel*>(Ngx::GetPanel(typeid(CFontPanel)));
}

// The date and time panel, when one is registered: new date and time objects
// take their fonts from it rather than from the font panel.
CFontPanel* DateTimePanel() {
    const std::type_info* type = Ngx::m_pDateTimePanelType;
    return type ? dynamic_cast<CFontPanel*>(Ngx::GetPanel(*type)) : nullptr;
}

// The installed face of that exact name, or false.
bool FindFace(const std::u16string& face, CNxFontInfo& found) {
    found.QueryEnumLogFont(face, 0, -1, 0);
    return found.FaceName() == face;
}

// Puts the face, character set and full name of found into the panel's font.
void TakeFace(CNxFontInfo& font, const CNxFontInfo& found) {
    font.SetFaceName(found.FaceName());
    font.elfLogFont.lfCharSet = found.elfLogFont.lfCharSet;
    std::copy(std::begin(found.elfFullName), std::end(found.elfFullName), std::begin(font.elfFullName));
}
}  // namespace

std::u16string Ngx::GetDefaultFontSB() {
    return NxFreeType::m_strDefFontE;
}

std::u16string Ngx::GetDefaultFontMB() {
    return NxFreeType::m_strDefFontJ;
}

void Ngx::GetSymbolFont(std::vector<std::u16string>& list) {
    list.clear();
    if (!CFontPanel::m_pFaceTbl) return;
    for (const CNxFontInfo& f : *CFontPanel::m_pFaceTbl)
        if (IsSymbol(f) && f.FaceName() != kBarcodeOcrFont) list.push_back(f.FaceName());
}

void Ngx::GetFontList(std::vector<std::u16string>& list, bool withSymbols) {
    list.clear();
    if (!CFontPanel::m_pFaceTbl) return;
    const auto& table = *CFontPanel::m_pFaceTbl;
    for (const CNxFontInfo& f : table)
        if (f.IsMBFont() != 0 && !IsSymbol(f)) list.push_back(f.FaceName());
    for (const CNxFontInfo& f : table)
        if (f.IsMBFont() == 0 && !IsSymbol(f)) list.push_back(f.FaceName());
    if (!withSymbols) return;
    for (const CNxFontInfo& f : table)
        if (IsSymbol(f) && f.FaceName() != kBarcodeOcrFont) list.push_back(f.FaceName());
}

void Ngx::GetFontStyleList(const std::u16string& face, std::vector<std::u16string>& list) {
    list.clear();
    CNxFontInfoList styles;
    CFontPanel::EnumFont(face, styles, 1);
    for (const CNxFontInfo& f : styles) {
        size_t n = 0;
        while (n < 32 && f.elfStyle[n] != 0) ++n;
        list.emplace_back(f.elfStyle, n);
    }
}

void Ngx::SetDefaultFontSB(const std::u16string& face) {
    CFontPanel* panel = FontPanel();
    CNxFontInfo found;
    if (!panel || !FindFace(face, found)) return;
    if (found.IsMBFont() != 0 && CFontPanel::IsDBCSSystem) return;
    CNxFontInfo font = panel->m_fontSB;
    TakeFace(font, found);
    panel->SetFontInfo(font);
    // A face that cannot show a text may be replaced by the default: what
    // was remembered of the replacements under the old default goes.
    if (NxFreeType::m_strDefFontE != found.FaceName()) g_FreeType.ForgetAnswers();
    NxFreeType::m_strDefFontE = found.FaceName();
    if (CFontPanel* dateTime = DateTimePanel()) {
        CNxFontInfo own = dateTime->m_fontSB;
        TakeFace(own, found);
        dateTime->SetFontInfo(own);
    }
}

void Ngx::SetDefaultFontMB(const std::u16string& face) {
    CFontPanel* panel = FontPanel();
    CNxFontInfo found;
    if (!panel || !FindFace(face, found)) return;
    if (found.IsMBFont() == 0 || !CFontPanel::IsDBCSSystem) return;
    CNxFontInfo font;
    panel->GetMBFontInfo(font);
    TakeFace(font, found);
    panel->SetFontInfo(font);
    if (NxFreeType::m_strDefFontJ != found.FaceName()) g_FreeType.ForgetAnswers();
    NxFreeType::m_strDefFontJ = found.FaceName();
    if (CFontPanel* dateTime = DateTimePanel()) {
        CNxFontInfo own;
        dateTime->GetMBFontInfo(own);
        TakeFace(own, found);
        dateTime->SetFontInfo(own);
    }
}

}  // namespace ngxcore
