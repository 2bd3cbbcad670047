#include "NxSystemFontsFC.h"

#include "FontRecordCache.h"
#include "fonts/NxFontFamilies.h"
#include "fonts/SfntTables.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <cmath>
#include <deque>
#include <iterator>

#include <memory>

namespace ngxcore {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct StrListDeleter {
    void operator()(FcStrList* l) const { FcStrListDone(l); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// The entry of a multi-valued name in the wanted language, else the first.
std::string LocalisedString(FcPattern* p, const char* object, const char* langObject,
                            const std::string& language) {
    FcChar8* value = nullptr;
    FcChar8* lang = nullptr;
    std::string first;
    for (int i = 0; FcPatternGetString(p, object, i, &value) == FcResultMatch; ++i) {
        if (i == 0) first = reinterpret_cast<const char*>(value);
        if (FcPatternGetString(p, langObject, i, &lang) == FcResultMatch &&
            language == reinterpret_cast<const char*>(lang))
            return reinterpret_cast<const char*>(value);
    }
    return first;
}

std::string String(FcPattern* p, const char* object) {
    FcChar8* value = nullptr;
    return FcPatternGetString(p, object, 0, &value) == FcResultMatch ? reinterpret_cast<const char*>(value)
                                                                     : "";
}

int Integer(FcPattern* p, const char* object, int fallback) {
    int value = 0;
    return FcPatternGetInteger(p, object, 0, &value) == FcResultMatch ? value : fallback;
}

// The weight trait scale (-1.0 to 1.0) at the middle of each weight class's band.
double WeightTraitFor(double openTypeWeight) {
    static const double kTraits[] = {-0.8, -0.6, -0.4, 0.0, 0.2, 0.3, 0.4, 0.5, 0.7};
    int band = static_cast<int>(std::lround(openTypeWeight / 100.0)) - 1;
    if (band < 0) band = 0;
    if (band > 8) band = 8;
    return kTraits[band];
}

// Fonts support hundreds of languages, of which the catalogue looks at a few
// dozen: ask for those rather than listing them all. The answer is kept as a
// bit per language, bit i for kCatalogueLanguages[i].
const char* const kCatalogueLanguages[] = {
    "en", "el", "ru", "hy", "he", "ar", "hi", "bn", "pa", "gu", "or",    "ta",    "te",    "kn",    "ml",
    "th", "lo", "ka", "ko", "ja", "bo", "si", "my", "km", "mn", "zh-cn", "zh-sg", "zh-tw", "zh-hk", "zh-mo"};

uint32_t CatalogueLanguageBits(const FcLangSet* langs) {
    uint32_t bits = 0;
    for (uint32_t i = 0; i < std::size(kCatalogueLanguages); ++i)
        if (FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(kCatalogueLanguages[i])) == FcLangEqual)
            bits |= 1u << i;
    return bits;
}

std::vector<std::string> CatalogueLanguages(uint32_t bits) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < std::size(kCatalogueLanguages); ++i)
        if (bits & (1u << i)) out.emplace_back(kCatalogueLanguages[i]);
    return out;
}

class SystemFontFC : public NxSystemFont {
public:
    SystemFontFC(FcPattern* p, const std::string& language) {
        m_family = LocalisedString(p, FC_FAMILY, FC_FAMILYLANG, "en");
        m_fullName = LocalisedString(p, FC_FULLNAME, FC_FULLNAMELANG, "en");
        m_styleAttribute = LocalisedString(p, FC_STYLE, FC_STYLELANG, "en");
        m_style = LocalisedString(p, FC_STYLE, FC_STYLELANG, language);
        m_postScript = String(p, FC_POSTSCRIPT_NAME);
        m_file = String(p, FC_FILE);
        m_index = Integer(p, FC_INDEX, 0) & 0xFFFF;
        const int weight = Integer(p, FC_WEIGHT, FC_WEIGHT_REGULAR);
        const int slant = Integer(p, FC_SLANT, FC_SLANT_ROMAN);
        const int spacing = Integer(p, FC_SPACING, FC_PROPORTIONAL);
        if (slant != FC_SLANT_ROMAN) m_traits |= kTraitItalic;
        if (weight >= FC_WEIGHT_BOLD) m_traits |= kTraitBold;
        if (spacing == FC_MONO) m_traits |= kTraitMonoSpace;
        m_weightTrait = WeightTraitFor(FcWeightToOpenTypeDouble(weight));
    }

    // The tables from the font file and the languages from fontconfig's
    // pattern; `record` receives what the catalogue reads of them, for the
    // cache.
    bool ReadTables(FcPattern* p, FontFileRecord& record) {
        FcLangSet* langs = nullptr;
        if (FcPatternGetLangSet(p, FC_LANG, 0, &langs) == FcResultMatch)
            record.languages = CatalogueLanguageBits(langs);
        m_languages = CatalogueLanguages(record.languages);
        // The catalogue reads these two of every font; one open serves both.
        m_opened = m_sfnt.Open(m_file, m_index, {kOS2, kName});
        if (!m_opened) return false;
        m_sfntRead = m_sfntOpen = true;
        record.path = m_file;
        record.faceIndex = m_index;
        record.size = m_sfnt.FileSize();
        record.mtimeNs = m_sfnt.ModificationNs();
        record.hasOS2 = m_sfnt.CopyTable(kOS2, record.os2);
        std::vector<uint8_t> name;
        record.hasNames = m_sfnt.CopyTable(kName, name);
        if (record.hasNames) record.familyNames = NameTableOf(name, 1);
        return true;
    }

    // The tables from a cached record of an unchanged file: nothing is opened
    // unless a table beyond the two the catalogue reads is asked for.
    void UseRecord(std::shared_ptr<const FontRecordCache> cache, const FontFileRecord& record) {
        m_cache = std::move(cache);
        m_record = &record;
        m_languages = CatalogueLanguages(record.languages);
        m_opened = true;
    }

    std::string FamilyName() const override { return m_family; }
    std::string FullName() const override { return m_fullName; }
    std::string LocalizedStyleName() const override { return m_style; }
    std::string StyleAttribute() const override { return m_styleAttribute; }
    std::string PostScriptName() const override { return m_postScript; }
    std::vector<std::string> SupportedLanguages() const override { return m_languages; }
    uint32_t SymbolicTraits() const override { return m_traits; }
    bool WeightTrait(double& w) const override {
        w = m_weightTrait;
        return true;
    }
    std::vector<uint32_t> TableTags() const override {
        if (!m_opened || !OpenFile()) return {};
        return m_sfnt.Tags();
    }
    bool CopyTable(uint32_t tag, std::vector<uint8_t>& bytes) const override {
        if (!m_opened) return false;
        if (m_record && tag == kOS2) {
            if (m_record->hasOS2) bytes = m_record->os2;
            return m_record->hasOS2;
        }
        return OpenFile() && m_sfnt.CopyTable(tag, bytes);
    }
    bool CopyNameRecords(uint16_t nameId, std::vector<uint8_t>& table) const override {
        if (m_record && nameId == 1) {
            if (m_record->hasNames) table = m_record->familyNames;
            return m_opened && m_record->hasNames;
        }
        return CopyTable(kName, table);
    }
    std::string FilePath() const override { return m_file; }
    // The font file itself, for what the cache does not hold; opened once.
    bool OpenFile() const {
        if (!m_sfntRead) {
            m_sfntRead = true;
            m_sfntOpen = m_sfnt.Open(m_file, m_index);
        }
        return m_sfntOpen;
    }
    int FaceIndex() const override { return m_index; }
    bool Usable() const { return m_opened && !m_family.empty(); }

private:
    std::string m_family, m_fullName, m_style, m_styleAttribute, m_postScript, m_file;
    int m_index = 0;
    uint32_t m_traits = 0;
    double m_weightTrait = 0;
    std::vector<std::string> m_languages;
    static constexpr uint32_t kOS2 = SfntTag('O', 'S', '/', '2');
    static constexpr uint32_t kName = SfntTag('n', 'a', 'm', 'e');
    // Opened on first need when the tables came from the cache.
    mutable SfntFile m_sfnt;
    mutable bool m_sfntRead = false;
    mutable bool m_sfntOpen = false;
    std::shared_ptr<const FontRecordCache> m_cache;
    const FontFileRecord* m_record = nullptr;
    bool m_opened = false;
};

int64_t ModificationNs(const struct stat& st) {
    return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// With a cache, the fonts whose files have not changed take their tables from
// it, and it is written back when anything was read from a file or a record
// went stale.
std::vector<std::unique_ptr<NxSystemFont>> List(FcPattern* pattern, const std::string& language,
                                                const std::string& cacheFile) {
    std::vector<std::unique_ptr<NxSystemFont>> fonts;
    std::shared_ptr<FontRecordCache> cache;
    if (!cacheFile.empty()) {
        cache = std::make_shared<FontRecordCache>(cacheFile);
        cache->Load();
    }
    std::deque<FontFileRecord> read;
    std::vector<const FontFileRecord*> kept;
    if (!FcInit()) return fonts;
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(
        FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG, FC_FULLNAME, FC_FULLNAMELANG, FC_POSTSCRIPT_NAME,
        FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_SPACING, FC_LANG, FC_FONTFORMAT, FC_VARIABLE, nullptr));
    std::unique_ptr<FcFontSet, FontSetDeleter> set(FcFontList(nullptr, pattern, objects.get()));
    if (!set) return fonts;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* p = set->fonts[i];
        // Only sfnt faces have the tables the catalogue reads; a variable
        // font's named instances are the one face already listed.
        const std::string format = String(p, FC_FONTFORMAT);
        if (format != "TrueType" && format != "CFF") continue;
        FcBool variable = FcFalse;
        if (FcPatternGetBool(p, FC_VARIABLE, 0, &variable) == FcResultMatch && variable) continue;
        if ((Integer(p, FC_INDEX, 0) >> 16) != 0) continue;
        auto font = std::make_unique<SystemFontFC>(p, language);
        // Only a face the cache knows needs asking whether its file changed;
        // one read from its file takes the size and time it was read with.
        const FontFileRecord* record = nullptr;
        if (cache && cache->Has(font->FilePath(), font->FaceIndex())) {
            struct stat st;
            if (stat(font->FilePath().c_str(), &st) == 0)
                record = cache->Find(font->FilePath(), font->FaceIndex(), uint64_t(st.st_size),
                                     ModificationNs(st));
        }
        if (record) {
            font->UseRecord(cache, *record);
            kept.push_back(record);
        } else {
            FontFileRecord fresh;
            if (font->ReadTables(p, fresh) && cache) read.push_back(std::move(fresh));
        }
        if (font->Usable()) fonts.push_back(std::move(font));
    }
    if (cache && (!read.empty() || kept.size() != cache->Size())) {
        for (const FontFileRecord& r : read) kept.push_back(&r);
        cache->Save(kept);
    }
    return fonts;
}

}  // namespace

NxSystemFontSourceFC::NxSystemFontSourceFC(std::string languageTag) : m_language(std::move(languageTag)) {}

std::vector<std::unique_ptr<NxSystemFont>> NxSystemFontSourceFC::AvailableFonts() {
    PatternPtr all(FcPatternCreate());
    return List(all.get(), m_language, FontRecordCache::DefaultPath());
}

std::unique_ptr<NxSystemFont> NxSystemFontSourceFC::FontWithFullName(const std::string& fullName) {
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FULLNAME, reinterpret_cast<const FcChar8*>(fullName.c_str()));
    // One face: reading its file is cheaper than reading the cache.
    auto fonts = List(pattern.get(), m_language, std::string());
    for (auto& f : fonts)
        if (f->FullName() == fullName) return std::move(f);
    return nullptr;
}

void InstallSystemFontSource() {
    NxFontFamilies::SetSystemFontSource(std::make_shared<NxSystemFontSourceFC>());
}

namespace {
// In the engine library the system fonts are there from the start.
const bool g_installed = (InstallSystemFontSource(), true);
}  // namespace

}  // namespace ngxcore
