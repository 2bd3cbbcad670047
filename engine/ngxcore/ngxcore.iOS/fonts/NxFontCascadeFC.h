#pragma once
// The fallback order of fontconfig: its per-language sort of the fonts for a
// family and their character sets.
#include "fonts/NxFontCascade.h"

namespace ngxcore {

class NxFontCascadeFC : public NxFontCascadeSource {
public:
    std::unique_ptr<NxSystemFont> FirstFontWithCharacter(const std::string& family,
                                                         const std::vector<std::string>& languages,
                                                         char32_t ch) override;
    std::unique_ptr<NxSystemFont> FamilyFontWithCharacter(const std::string& family, char32_t ch,
                                                          bool& familyExists) override;
    std::string FamilyName(const NxSystemFont& font) override { return font.FamilyName(); }
};

// Makes the per-character fallback follow fontconfig.
void InstallFontCascadeSource();

}  // namespace ngxcore
