// The cache of what the catalogue reads from the system's font files: the
// catalogue built from it is the one built from the files, a warm start
// takes the tables from it, and a damaged or stale cache is rebuilt.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "document/Ngx.h"
#include "fonts/FontRecordCache.h"
#include "fonts/NxFontFamilies.h"
#include "fonts/NxSystemFontsFC.h"
#include "fonts/SfntTables.h"

using namespace ngxcore;
namespace fs = std::filesystem;

namespace {

std::string U8(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out += c < 128 ? char(c) : '?';
    return out;
}

// Every value of every system family, in list order.
std::string Describe(const NxFontFamilies& catalogue) {
    std::ostringstream out;
    for (const auto& f : catalogue.m_listSystem) {
        out << f->m_strFamilyName << '|' << U8(f->m_strLocalName) << '\n';
        for (const auto& [lang, name] : f->m_mapLocalNames)
            out << "  local " << lang << ' ' << U8(name) << '\n';
        for (const auto& [style, path] : f->m_mapFilePath)
            out << "  " << style << ' ' << path << ' ' << f->m_mapFaceIndex.at(style) << ' '
                << f->m_mapFsSelection.at(style) << ' ' << f->m_mapWeight.at(style) << ' '
                << f->m_mapPitch.at(style) << ' ' << U8(f->m_mapPostScriptName.at(style)) << ' '
                << f->m_mapUnicodeRange1.at(style) << ' ' << f->m_mapUnicodeRange2.at(style) << ' '
                << f->m_mapUnicodeRange3.at(style) << ' ' << f->m_mapUnicodeRange4.at(style) << ' '
                << f->m_mapCodePageRange1.at(style) << ' ' << f->m_mapCodePageRange2.at(style) << '\n';
    }
    return out.str();
}

std::string LoadCatalogue() {
    NxFontFamilies catalogue;
    catalogue.Load("/nonexistent-font-folder", "");
    return Describe(catalogue);
}

std::vector<uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class FontRecordCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallSystemFontSource();
        Ngx::m_LangID = 1033;
        char pattern[] = "/tmp/nuvex-fontcache-XXXXXX";
        home_ = mkdtemp(pattern);
        const char* old = std::getenv("XDG_CACHE_HOME");
        hadOld_ = old != nullptr;
        if (old) old_ = old;
        setenv("XDG_CACHE_HOME", home_.c_str(), 1);
        file_ = home_ / "nuvex" / "font-records.cache";
        ASSERT_EQ(FontRecordCache::DefaultPath(), file_.string());
    }
    void TearDown() override {
        if (hadOld_)
            setenv("XDG_CACHE_HOME", old_.c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
        fs::remove_all(home_);
    }

    // The catalogue with no cache folder at all: every font from its file.
    std::string LoadWithoutCache() {
        setenv("XDG_CACHE_HOME", "not-absolute", 1);
        const char* home = std::getenv("HOME");
        const std::string savedHome = home ? home : "";
        unsetenv("HOME");
        const std::string described = LoadCatalogue();
        if (home) setenv("HOME", savedHome.c_str(), 1);
        setenv("XDG_CACHE_HOME", home_.c_str(), 1);
        return described;
    }

    fs::path home_, file_;
    std::string old_;
    bool hadOld_ = false;
};

TEST_F(FontRecordCacheTest, CatalogueFromTheCacheEqualsTheOneFromTheFiles) {
    const std::string fromFiles = LoadWithoutCache();
    ASSERT_FALSE(fs::exists(file_));
    ASSERT_NE(fromFiles.find("DejaVu Sans"), std::string::npos);

    EXPECT_EQ(LoadCatalogue(), fromFiles);  // cold: reads the files and writes the cache
    ASSERT_TRUE(fs::exists(file_));
    const auto written = fs::last_write_time(file_);
    EXPECT_EQ(LoadCatalogue(), fromFiles);  // warm
    EXPECT_EQ(fs::last_write_time(file_), written) << "an unchanged cache is not written again";
    // Nothing but the cache file is left in its folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(file_.parent_path()), fs::directory_iterator()), 1);
}

// A record that disagrees with its file (here: another weight class) shows
// through: the warm start took the tables from the cache, not the file.
TEST_F(FontRecordCacheTest, AWarmStartTakesTheTablesFromTheCache) {
    LoadCatalogue();
    std::vector<FontFileRecord> records;
    ASSERT_TRUE(FontRecordCache::Parse(ReadBytes(file_), records));
    FontFileRecord* sans = nullptr;
    for (FontFileRecord& r : records)
        if (fs::path(r.path).filename() == "DejaVuSans.ttf" && r.hasOS2 && r.os2.size() > 6) sans = &r;
    ASSERT_NE(sans, nullptr);
    sans->os2[4] = 0x03, sans->os2[5] = 0x84;  // usWeightClass 900
    std::vector<const FontFileRecord*> all;
    for (const FontFileRecord& r : records) all.push_back(&r);
    WriteBytes(file_, FontRecordCache::Serialise(all));

    auto weightOfSans = [] {
        NxFontFamilies catalogue;
        catalogue.Load("/nonexistent-font-folder", "");
        for (const auto& f : catalogue.m_listSystem)
            if (f->m_strFamilyName == "DejaVu Sans")
                for (const auto& [style, weight] : f->m_mapWeight)
                    if (style == "Book") return int(weight);
        return -1;
    };
    EXPECT_EQ(weightOfSans(), 900);
    // Without the cache the file's own weight comes back.
    fs::remove(file_);
    EXPECT_EQ(weightOfSans(), 400);
}

TEST_F(FontRecordCacheTest, DamagedOrStaleCachesAreRebuilt) {
    const std::string expected = LoadCatalogue();
    const std::vector<uint8_t> good = ReadBytes(file_);
    std::vector<FontFileRecord> records;
    ASSERT_TRUE(FontRecordCache::Parse(good, records));

    // Cut anywhere, or with a byte changed, the file is refused whole.
    for (size_t cut = 0; cut < good.size(); cut += 1 + cut / 16)
        EXPECT_FALSE(FontRecordCache::Parse(std::vector<uint8_t>(good.begin(), good.begin() + cut), records))
            << cut;
    std::mt19937 random(7);
    for (int i = 0; i < 200; ++i) {
        auto damaged = good;
        damaged[random() % damaged.size()] ^= uint8_t(1 + random() % 255);
        EXPECT_FALSE(FontRecordCache::Parse(damaged, records));
    }

    // A damaged file gives the same catalogue and is replaced by a good one.
    auto damaged = good;
    damaged[damaged.size() / 2] ^= 0x55;
    WriteBytes(file_, damaged);
    EXPECT_EQ(LoadCatalogue(), expected);
    EXPECT_EQ(ReadBytes(file_), good);
    WriteBytes(file_, {'g', 'a', 'r', 'b', 'a', 'g', 'e'});
    EXPECT_EQ(LoadCatalogue(), expected);
    EXPECT_EQ(ReadBytes(file_), good);
}

TEST_F(FontRecordCacheTest, RecordsHoldOnlyWhileTheFileIsUnchanged) {
    const fs::path font = home_ / "face.ttf";
    WriteBytes(font, {1, 2, 3, 4});
    FontFileRecord r;
    r.path = font.string();
    r.faceIndex = 2;
    r.size = 4;
    r.mtimeNs = 1234;
    r.hasOS2 = true;
    r.os2 = {9, 8, 7};
    FontRecordCache cache(file_.string());
    std::vector<FontFileRecord> records;
    ASSERT_TRUE(cache.Save({&r}));
    ASSERT_TRUE(cache.Load());
    const FontRecordView* found = cache.Find(r.path, 2, 4, 1234);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(found->os2.begin(), found->os2.end()), r.os2);
    EXPECT_FALSE(found->hasNames);
    EXPECT_EQ(cache.Find(r.path, 2, 5, 1234), nullptr);  // size changed
    EXPECT_EQ(cache.Find(r.path, 2, 4, 1235), nullptr);  // modified
    EXPECT_EQ(cache.Find(r.path, 0, 4, 1234), nullptr);  // another face

    // Fields beyond what any font has are refused even with a good check sum.
    r.path = "relative/face.ttf";
    EXPECT_FALSE(FontRecordCache::Parse(FontRecordCache::Serialise({&r}), records));
}

// The names of a listing's pattern as the catalogue takes them: the entry in
// the wanted language, else the one the listing puts first.
std::string ListedName(FcPattern* p, const char* object, const char* langObject,
                       const std::string& language) {
    FcChar8* value = nullptr;
    FcChar8* lang = nullptr;
    for (int i = 0; FcPatternGetString(p, object, i, &value) == FcResultMatch; ++i)
        if (FcPatternGetString(p, langObject, i, &lang) == FcResultMatch &&
            language == reinterpret_cast<const char*>(lang))
            return reinterpret_cast<const char*>(value);
    return FcPatternGetString(p, object, 0, &value) == FcResultMatch ? reinterpret_cast<const char*>(value)
                                                                     : "";
}

// The system fonts are read from fontconfig's own patterns rather than a
// listing; every face and name must still be the listing's.
TEST(SystemFontSource, FacesAndNamesAreThoseOfFontconfigsListing) {
    ASSERT_TRUE(FcInit());
    FcPattern* all = FcPatternCreate();
    FcObjectSet* os =
        FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG, FC_FULLNAME, FC_FULLNAMELANG,
                         FC_POSTSCRIPT_NAME, FC_FILE, FC_INDEX, FC_FONTFORMAT, FC_VARIABLE, nullptr);
    FcFontSet* set = FcFontList(nullptr, all, os);
    ASSERT_NE(set, nullptr);
    for (const std::string language : {"en", "de", "ja", "zh-tw"}) {
        SCOPED_TRACE(language);
        std::map<std::pair<std::string, int>, std::string> listed;
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern* p = set->fonts[i];
            FcChar8* format = nullptr;
            FcBool variable = FcFalse;
            int index = 0;
            FcChar8* file = nullptr;
            if (FcPatternGetString(p, FC_FONTFORMAT, 0, &format) != FcResultMatch ||
                (std::string(reinterpret_cast<const char*>(format)) != "TrueType" &&
                 std::string(reinterpret_cast<const char*>(format)) != "CFF"))
                continue;
            if (FcPatternGetBool(p, FC_VARIABLE, 0, &variable) == FcResultMatch && variable) continue;
            FcPatternGetInteger(p, FC_INDEX, 0, &index);
            if ((index >> 16) != 0 || FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch) continue;
            const std::string family = ListedName(p, FC_FAMILY, FC_FAMILYLANG, "en");
            if (family.empty()) continue;
            listed[{reinterpret_cast<const char*>(file), index}] =
                family + '|' + ListedName(p, FC_FULLNAME, FC_FULLNAMELANG, "en") + '|' +
                ListedName(p, FC_STYLE, FC_STYLELANG, "en") + '|' +
                ListedName(p, FC_STYLE, FC_STYLELANG, language);
        }
        NxSystemFontSourceFC source(language);
        std::map<std::pair<std::string, int>, std::string> ours;
        for (const auto& f : source.AvailableFonts())
            ours[{f->FilePath(), f->FaceIndex()}] = f->FamilyName() + '|' + f->FullName() + '|' +
                                                    f->StyleAttribute() + '|' + f->LocalizedStyleName();
        EXPECT_GT(ours.size(), 10u);
        EXPECT_EQ(ours, listed);
    }
    FcFontSetDestroy(set);
    FcObjectSetDestroy(os);
    FcPatternDestroy(all);
}

// Faces of one family share a language set, and the answer for a set is
// worked out once: every face still has exactly the languages fontconfig
// lists for it.
TEST(SystemFontSource, LanguagesAreThoseFontconfigListsForEachFace) {
    ASSERT_TRUE(FcInit());
    FcPattern* all = FcPatternCreate();
    FcObjectSet* os = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_LANG, nullptr);
    FcFontSet* set = FcFontList(nullptr, all, os);
    ASSERT_NE(set, nullptr);
    const char* const asked[] = {"en", "ru", "he", "ar", "th", "ko", "ja", "zh-cn", "zh-tw", "hi"};
    std::map<std::pair<std::string, int>, std::set<std::string>> listed;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* p = set->fonts[i];
        FcChar8* file = nullptr;
        int index = 0;
        FcLangSet* langs = nullptr;
        if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetInteger(p, FC_INDEX, 0, &index);
        std::set<std::string>& out = listed[{reinterpret_cast<const char*>(file), index & 0xFFFF}];
        if (FcPatternGetLangSet(p, FC_LANG, 0, &langs) != FcResultMatch) continue;
        for (const char* l : asked)
            if (FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(l)) == FcLangEqual) out.insert(l);
    }
    NxSystemFontSourceFC source("en");
    size_t compared = 0;
    std::set<std::string> seenLanguages;
    for (const auto& f : source.AvailableFonts()) {
        auto it = listed.find({f->FilePath(), f->FaceIndex()});
        if (it == listed.end()) continue;
        std::set<std::string> ours;
        for (const std::string& l : f->SupportedLanguages())
            if (std::find(std::begin(asked), std::end(asked), l) != std::end(asked)) ours.insert(l);
        EXPECT_EQ(ours, it->second) << f->FilePath() << ':' << f->FaceIndex();
        seenLanguages.insert(ours.begin(), ours.end());
        ++compared;
    }
    EXPECT_GT(compared, 10u);
    EXPECT_GT(seenLanguages.size(), 2u);  // the faces differ in what they cover
    FcFontSetDestroy(set);
    FcObjectSetDestroy(os);
    FcPatternDestroy(all);
}

TEST(FontNameRecords, TheCutDownTableKeepsTheFamilyNames) {
    // Two records: a Windows family name and a Windows full name.
    std::vector<uint8_t> table = {0, 0,   0, 2,   0, 30,                    // format, count, storage
                                  0, 3,   0, 1,   4, 9,  0, 1, 0, 4, 0, 0,  // family name, 4 bytes at 0
                                  0, 3,   0, 1,   4, 9,  0, 4, 0, 2, 0, 4,  // full name, 2 bytes at 4
                                  0, 'A', 0, 'b', 0, 'C'};
    const std::vector<uint8_t> cut = NameTableOf(table, 1);
    const std::vector<SfntNameRecord> records = ParseNameTable(cut);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].nameID, 1);
    EXPECT_EQ(records[0].languageID, 0x409);
    EXPECT_EQ(DecodeUtf16BE(cut.data() + records[0].offset, records[0].length), u"Ab");
}

}  // namespace
