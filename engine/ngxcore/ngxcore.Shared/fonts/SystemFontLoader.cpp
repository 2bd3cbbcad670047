// The system's fonts in the catalogue: OS/2 values completed from the font's
// languages, traits and names, grouped by family, leaving out every family
// the engine's own font folders provide.
#include "base/TextEncoding.h"
#include "document/Ngx.h"
#include "fonts/NxFontFamilies.h"
#include "fonts/SfntTables.h"

#include <string_view>
#include <unordered_map>

namespace ngxcore {

namespace {

struct LanguageBits {
    std::string_view language;
    bool prefix;  // "en" also matches "en-…"; "zh-" only as a prefix
    int range;    // 0, 1 or 2 for ulUnicodeRange1 to 3
    uint32_t bits;
};

constexpr uint32_t B(int n) {
    return 1u << n;
}

const LanguageBits kLanguageBits[] = {
    {"en", false, 0, B(0)},  {"el", false, 0, B(7)},
    {"ru", false, 0, B(9)},  {"hy", false, 0, B(10)},
    {"he", false, 0, B(11)}, {"ar", false, 0, B(13)},
    {"hi", false, 0, B(15)}, {"bn", false, 0, B(16)},
    {"pa", false, 0, B(17)}, {"gu", false, 0, B(18)},
    {"or", false, 0, B(19)}, {"ta", false, 0, B(20)},
    {"te", false, 0, B(21)}, {"kn", false, 0, B(22)},
    {"ml", false, 0, B(23)}, {"th", false, 0, B(24)},
    {"lo", false, 0, B(25)}, {"ka", false, 0, B(26)},
    {"ko", false, 0, B(28)}, {"ja", false, 1, B(17) | B(18) | B(27)},
    {"zh-", true, 1, B(27)}, {"bo", false, 2, B(6)},
    {"si", false, 2, B(9)},  {"my", false, 2, B(10)},
    {"km", false, 2, B(16)}, {"mn", false, 2, B(17)},
};

// Language tags are a few letters: compared in place, not through memcmp,
// as every font's tags meet every entry of the table.
bool StartsWith(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (s[i] != prefix[i]) return false;
    return true;
}

bool LanguageMatches(std::string_view lang, const LanguageBits& entry) {
    if (entry.prefix) return StartsWith(lang, entry.language);
    if (lang.size() == entry.language.size() && StartsWith(lang, entry.language)) return true;
    // English also counts in its regional forms.
    return entry.language.size() == 2 && entry.language[0] == 'e' && entry.language[1] == 'n' &&
           StartsWith(lang, "en-");
}

// The first family of each name in a list, for lookups that would otherwise
// walk the list once per font.
std::unordered_map<std::string, NxFontFamily*> FamiliesByName(const NxFontFamilyList& families) {
    std::unordered_map<std::string, NxFontFamily*> byName;
    byName.reserve(families.size() * 2);
    for (const auto& f : families) byName.emplace(f->m_strFamilyName, f.get());
    return byName;
}

}  // namespace

void NxFontFamilies::SetFontDatafromSystem(NxFontFamilyList& systemFamilies,
                                           const NxFontFamilyList& resourceFamilies) {
    ++m_generation;  // a family already listed may be renamed
    const std::shared_ptr<NxSystemFontSource> source = SystemFontSource();
    if (!source) return;
    uint32_t decided[3] = {};  // every bit the language table can set, per range
    for (const auto& e : kLanguageBits) decided[e.range] |= e.bits;
    const auto resourceByName = FamiliesByName(resourceFamilies);
    std::vector<uint8_t> os2Bytes;  // reused from font to font
    auto systemByName = FamiliesByName(systemFamilies);

    for (const auto& fontPtr : source->AvailableFonts()) {
        const NxSystemFont& font = *fontPtr;
        const std::string& fullName = font.FullName();
        const std::string& familyName = font.FamilyName();

        uint16_t weight = 400, fsSelection = 0, widthClass = NxFontFamily::kNormalWidth;
        uint32_t unicode[4] = {}, codePage[2] = {};
        SfntOS2 os2;
        if (font.CopyTable(SfntTag('O', 'S', '/', '2'), os2Bytes) && ParseOS2Table(os2Bytes, os2)) {
            weight = os2.usWeightClass;
            fsSelection = os2.fsSelection;
            widthClass = os2.usWidthClass;
            for (int i = 0; i < 4; ++i) unicode[i] = os2.ulUnicodeRange[i];
            codePage[0] = os2.ulCodePageRange[0];
            codePage[1] = os2.ulCodePageRange[1];
            if (familyName == "Symbol") codePage[0] = 0x80000000u;
        } else {
            double trait = 0;
            weight = font.WeightTrait(trait) ? static_cast<uint16_t>(convertWeight(trait)) : 400;
        }

        // The bits the language table knows are decided by the languages alone.
        uint32_t fromLanguages[3] = {};
        for (const auto& lang : font.SupportedLanguages())
            for (const auto& e : kLanguageBits)
                if (LanguageMatches(lang, e)) fromLanguages[e.range] |= e.bits;
        for (int i = 0; i < 3; ++i) unicode[i] = (unicode[i] & ~decided[i]) | fromLanguages[i];

        if (fullName.empty() || fullName.size() > 63) continue;

        const uint32_t traits = font.SymbolicTraits();
        if ((fsSelection & ~0x40u) == 0) {
            if (weight > 500 || (traits & NxSystemFont::kTraitBold)) {
                fsSelection |= 0x20;
                if (weight == 400 && fullName.find("Bold") != std::string::npos) weight = 700;
            }
            if ((traits & NxSystemFont::kTraitItalic) ||
                font.StyleAttribute().find("Oblique") != std::string::npos)
                fsSelection |= 0x01;
        }

        if (resourceByName.count(familyName)) continue;  // the engine's own font wins

        const uint16_t pitch = (traits & NxSystemFont::kTraitMonoSpace) ? 0 : 1;
        const std::u16string postScript = GetMacName(font, 6);
        const std::u16string local = familyName == kColorEmojiFamily
                                         ? u8ToU16string(familyName.c_str())
                                         : GetName(font, 1, 1, static_cast<unsigned short>(Ngx::m_LangID));
        const std::string& style = font.LocalizedStyleName();

        const auto known = systemByName.find(familyName);
        NxFontFamily* family = known == systemByName.end() ? nullptr : known->second;
        if (family) {
            if (!local.empty() && local.size() < family->m_strLocalName.size()) {
                family->setLocalName(local);
                GetNames(font, 1, 1, family->m_mapLocalNames);
            }
        } else {
            auto created = std::make_unique<NxFontFamily>(familyName);
            created->setLocalName(local.empty() ? u8ToU16string(familyName.c_str()) : local);
            family = created.get();
            GetNames(font, 1, 1, family->m_mapLocalNames);
            systemByName.emplace(familyName, family);
            systemFamilies.push_back(std::move(created));
        }
        family->setData(style, fullName, 0, fsSelection, weight, unicode[0], unicode[1], unicode[2],
                        unicode[3], codePage[0], codePage[1], pitch, postScript, widthClass);
    }
}

}  // namespace ngxcore
