#pragma once
// The platform's font fallback, as the per-character fallback sees it: the
// order in which the system falls back from a family for some languages, and
// families asked for by name. The platform back end implements it.
#include <memory>
#include <string>
#include <vector>

#include "fonts/NxSystemFont.h"

namespace ngxcore {

class NxFontCascadeSource {
public:
    virtual ~NxFontCascadeSource() = default;
    // The first font of the system's fallback order for `family` and the
    // languages (tags such as "ja" or "zh-Hant") that has a glyph for ch.
    virtual std::unique_ptr<NxSystemFont> FirstFontWithCharacter(const std::string& family,
                                                                 const std::vector<std::string>& languages,
                                                                 char32_t ch) = 0;
    // A font of exactly that family with a glyph for ch. familyExists tells
    // a family the system lacks from one that lacks the glyph.
    virtual std::unique_ptr<NxSystemFont> FamilyFontWithCharacter(const std::string& family, char32_t ch,
                                                                  bool& familyExists) = 0;
    // The family name the system gives the font.
    virtual std::string FamilyName(const NxSystemFont& font) = 0;

    static void Install(std::shared_ptr<NxFontCascadeSource> source);
    static std::shared_ptr<NxFontCascadeSource> Installed();
};

}  // namespace ngxcore
