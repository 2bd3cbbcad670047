#include "document/Ngx.h"

#include "fonts/NxFreeType.h"

namespace ngxcore {

std::u16string Ngx::GetDefaultFontSB() {
    return NxFreeType::m_strDefFontE;
}

std::u16string Ngx::GetDefaultFontMB() {
    return NxFreeType::m_strDefFontJ;
}

void Ngx::GetSymbolFont(std::vector<std::u16string>& list) {
    list.clear();
}

void Ngx::GetFontList(std::vector<std::u16string>& list, bool) {
    list.clear();
}

void Ngx::GetFontStyleList(const std::u16string&, std::vector<std::u16string>& list) {
    list.clear();
}

void Ngx::SetDefaultFontSB(const std::u16string&) {}
void Ngx::SetDefaultFontMB(const std::u16string&) {}

}  // namespace ngxcore
