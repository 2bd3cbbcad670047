#include "NxFontCascadeFC.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include "fonts/NxFontFamilies.h"

namespace ngxcore {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

const FcChar8* U8(const std::string& s) {
    return reinterpret_cast<const FcChar8*>(s.c_str());
}

// fontconfig knows Chinese by its orthographies (zh-cn, zh-tw, zh-hk, ...),
// not by script subtags: it takes "zh-Hans" and "zh-Hant" for Chinese of no
// known kind, which every Chinese and Japanese face matches alike, and Han
// text then fell back to whichever of them the configuration lists first.
std::string FontconfigLanguage(const std::string& tag) {
    if (strcasecmp(tag.c_str(), "zh-Hans") == 0) return "zh-cn";
    if (strcasecmp(tag.c_str(), "zh-Hant") == 0) return "zh-tw";
    return tag;
}

bool HasChar(FcPattern* p, char32_t ch) {
    FcCharSet* chars = nullptr;
    return FcPatternGetCharSet(p, FC_CHARSET, 0, &chars) == FcResultMatch && FcCharSetHasChar(chars, ch);
}

// The English full name, which is what the catalogue knows a system font by.
std::string FullName(FcPattern* p) {
    FcChar8* value = nullptr;
    FcChar8* lang = nullptr;
    std::string first;
    for (int i = 0; FcPatternGetString(p, FC_FULLNAME, i, &value) == FcResultMatch; ++i) {
        if (i == 0) first = reinterpret_cast<const char*>(value);
        if (FcPatternGetString(p, FC_FULLNAMELANG, i, &lang) == FcResultMatch &&
            std::string(reinterpret_cast<const char*>(lang)) == "en")
            return reinterpret_cast<const char*>(value);
    }
    return first;
}

std::unique_ptr<NxSystemFont> SystemFont(FcPattern* p) {
    const std::shared_ptr<NxSystemFontSource> source = NxFontFamilies::SystemFontSource();
    const std::string name = FullName(p);
    return source && !name.empty() ? source->FontWithFullName(name) : nullptr;
}

}  // namespace

std::unique_ptr<NxSystemFont> NxFontCascadeFC::FirstFontWithCharacter(
    const std::string& family, const std::vector<std::string>& languages, char32_t ch) {
    if (!FcInit()) return nullptr;
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) return nullptr;
    if (!family.empty()) FcPatternAddString(pattern.get(), FC_FAMILY, U8(family));
    for (const std::string& language : languages)
        FcPatternAddString(pattern.get(), FC_LANG, U8(FontconfigLanguage(language)));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    FontSetPtr sorted(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    if (!sorted) return nullptr;
    for (int i = 0; i < sorted->nfont; ++i) {
        FcPattern* p = sorted->fonts[i];
        if (!HasChar(p, ch)) continue;
        // A face the catalogue cannot name (a bitmap font, an odd format)
        // is passed over like one without the glyph.
        if (auto font = SystemFont(p)) return font;
    }
    return nullptr;
}

std::unique_ptr<NxSystemFont> NxFontCascadeFC::FamilyFontWithCharacter(const std::string& family, char32_t ch,
                                                                       bool& familyExists) {
    familyExists = false;
    if (!FcInit()) return nullptr;
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) return nullptr;
    FcPatternAddString(pattern.get(), FC_FAMILY, U8(family));
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
        FcObjectSetBuild(FC_FAMILY, FC_FULLNAME, FC_FULLNAMELANG, FC_CHARSET, FC_STYLE, nullptr));
    FontSetPtr set(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!set) return nullptr;
    familyExists = set->nfont > 0;
    for (int i = 0; i < set->nfont; ++i)
        if (HasChar(set->fonts[i], ch))
            if (auto font = SystemFont(set->fonts[i])) return font;
    return nullptr;
}

void InstallFontCascadeSource() {
    NxFontCascadeSource::Install(std::make_shared<NxFontCascadeFC>());
}

namespace {
// In the engine library the fallback follows fontconfig from the start.
const bool g_installed = (InstallFontCascadeSource(), true);
}  // namespace

}  // namespace ngxcore
