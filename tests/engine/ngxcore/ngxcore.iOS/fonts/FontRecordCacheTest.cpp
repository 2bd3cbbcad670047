// The cache of what the catalogue reads from the system's font files: the
// catalogue built from it is the one built from the files, a warm start
// takes the tables from it, and a damaged or stale cache is rebuilt.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <unistd.h>

#include <chrono>
#include <cstdio>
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

// Every code unit: names in other scripts must compare as exactly as ASCII ones.
std::string U8(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += char(c);
        } else {
            char unit[8];
            std::snprintf(unit, sizeof unit, "\\u%04x", unsigned(c));
            out += unit;
        }
    }
    return out;
}

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string out;
    for (uint8_t b : bytes) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", b);
        out += pair;
    }
    return out;
}

// The Windows family-name records of a name table, decoded: the cache keeps
// a table cut down to them, so its bytes differ from the file's.
std::string FamilyRecords(const std::vector<uint8_t>& table) {
    std::string out;
    for (const SfntNameRecord& r : ParseNameTable(table))
        if (r.platformID == 3 && r.nameID == 1)
            out += std::to_string(r.encodingID) + '/' + std::to_string(r.languageID) + '=' +
                   U8(DecodeUtf16BE(table.data() + r.offset, r.length)) + ';';
    return out;
}

// Everything a caller can ask of one system font, but its big tables.
std::string DescribeFace(const NxSystemFont& f) {
    std::ostringstream out;
    out << f.FamilyName() << '|' << f.FullName() << '|' << f.LocalizedStyleName() << '|' << f.StyleAttribute()
        << '|' << f.PostScriptName() << '|' << f.FilePath() << ':' << f.FaceIndex() << '|'
        << f.SymbolicTraits() << '|';
    double weight = 0;
    out << f.WeightTrait(weight) << ' ' << weight << '|';
    for (const std::string& l : f.SupportedLanguages()) out << l << ',';
    out << "|tags";
    for (uint32_t tag : f.TableTags()) out << ' ' << tag;
    std::vector<uint8_t> bytes;
    for (const uint32_t tag : {SfntTag('O', 'S', '/', '2'), SfntTag('h', 'e', 'a', 'd'),
                               SfntTag('h', 'h', 'e', 'a'), SfntTag('n', 'a', 'm', 'e')})
        out << '|' << tag << '=' << f.CopyTable(tag, bytes) << ' ' << Hex(bytes);
    out << "|family names " << f.CopyNameRecords(1, bytes) << ' ' << FamilyRecords(bytes);
    return out.str();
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

// A system font whose tables come straight from its file, whole: the
// reference for everything the back end keeps or cuts down.
class FileTablesFont : public NxSystemFont {
public:
    explicit FileTablesFont(std::unique_ptr<NxSystemFont> listed) : m_listed(std::move(listed)) {
        m_open = m_sfnt.Open(m_listed->FilePath(), m_listed->FaceIndex());
    }
    bool Open() const { return m_open; }
    const std::string& FamilyName() const override { return m_listed->FamilyName(); }
    const std::string& FullName() const override { return m_listed->FullName(); }
    const std::string& LocalizedStyleName() const override { return m_listed->LocalizedStyleName(); }
    const std::string& StyleAttribute() const override { return m_listed->StyleAttribute(); }
    const std::string& PostScriptName() const override { return m_listed->PostScriptName(); }
    std::vector<std::string> SupportedLanguages() const override { return m_listed->SupportedLanguages(); }
    uint32_t SymbolicTraits() const override { return m_listed->SymbolicTraits(); }
    bool WeightTrait(double& w) const override { return m_listed->WeightTrait(w); }
    std::vector<uint32_t> TableTags() const override { return m_sfnt.Tags(); }
    bool CopyTable(uint32_t tag, std::vector<uint8_t>& bytes) const override {
        return m_sfnt.CopyTable(tag, bytes);
    }
    const std::string& FilePath() const override { return m_listed->FilePath(); }
    int FaceIndex() const override { return m_listed->FaceIndex(); }

private:
    std::unique_ptr<NxSystemFont> m_listed;
    SfntFile m_sfnt;
    bool m_open = false;
};

// fontconfig's faces, with no records cache, every table read from the file.
class FileTablesSource : public NxSystemFontSource {
public:
    std::vector<std::unique_ptr<NxSystemFont>> AvailableFonts() override {
        std::vector<std::unique_ptr<NxSystemFont>> out;
        for (auto& f : NxSystemFontSourceFC().AvailableFonts()) {
            auto font = std::make_unique<FileTablesFont>(std::move(f));
            if (font->Open()) out.push_back(std::move(font));
        }
        return out;
    }
    std::unique_ptr<NxSystemFont> FontWithFullName(const std::string&) override { return nullptr; }
};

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

    // The catalogue from FileTablesSource.
    std::string LoadFromWholeTables() {
        setenv("XDG_CACHE_HOME", "not-absolute", 1);
        const char* home = std::getenv("HOME");
        const std::string savedHome = home ? home : "";
        unsetenv("HOME");
        NxFontFamilies::SetSystemFontSource(std::make_shared<FileTablesSource>());
        const std::string described = LoadCatalogue();
        InstallSystemFontSource();
        if (home) setenv("HOME", savedHome.c_str(), 1);
        setenv("XDG_CACHE_HOME", home_.c_str(), 1);
        return described;
    }

    fs::path home_, file_;
    std::string old_;
    bool hadOld_ = false;
};

// In every engine language the local names come from other records of the
// cached name tables.
TEST_F(FontRecordCacheTest, CatalogueFromTheCacheEqualsTheOneFromTheFiles) {
    for (const int32_t language : {0x0409, 0x0411, 0x0804, 0x0404, 0x0412}) {
        SCOPED_TRACE(language);
        Ngx::m_LangID = language;
        fs::remove(file_);
        const std::string fromFiles = LoadFromWholeTables();
        ASSERT_FALSE(fs::exists(file_));
        ASSERT_NE(fromFiles.find("DejaVu Sans"), std::string::npos);
        EXPECT_EQ(LoadWithoutCache(), fromFiles);

        EXPECT_EQ(LoadCatalogue(), fromFiles);  // cold: reads the files and writes the cache
        ASSERT_TRUE(fs::exists(file_));
        const auto written = fs::last_write_time(file_);
        EXPECT_EQ(LoadCatalogue(), fromFiles);  // warm
        EXPECT_EQ(fs::last_write_time(file_), written) << "an unchanged cache is not written again";
        // Nothing but the cache file is left in its folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(file_.parent_path()), fs::directory_iterator()), 1);
    }
}

// Below the catalogue: each face of a warm start answers every question as
// the face read from its file does, including the tables the cache does not
// hold and reads from the file on demand.
TEST_F(FontRecordCacheTest, FacesFromTheCacheAnswerAsTheFilesDo) {
    const auto describeAll = [] {
        std::map<std::pair<std::string, int>, std::string> faces;
        NxSystemFontSourceFC source("en");
        for (const auto& f : source.AvailableFonts())
            faces[{f->FilePath(), f->FaceIndex()}] = DescribeFace(*f);
        return faces;
    };
    setenv("XDG_CACHE_HOME", "not-absolute", 1);
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    unsetenv("HOME");
    const auto fromFiles = describeAll();
    if (home) setenv("HOME", savedHome.c_str(), 1);
    setenv("XDG_CACHE_HOME", home_.c_str(), 1);
    ASSERT_GT(fromFiles.size(), 10u);

    LoadCatalogue();  // writes the cache
    ASSERT_TRUE(fs::exists(file_));
    const auto fromCache = describeAll();
    ASSERT_EQ(fromCache.size(), fromFiles.size());
    for (const auto& [face, described] : fromFiles) {
        const auto it = fromCache.find(face);
        ASSERT_NE(it, fromCache.end()) << face.first << ':' << face.second;
        EXPECT_EQ(it->second, described) << face.first << ':' << face.second;
    }
    // The cut-down family names hold every family-name record of the file.
    NxSystemFontSourceFC source("en");
    std::vector<uint8_t> cut, whole;
    for (const auto& f : source.AvailableFonts()) {
        f->CopyNameRecords(1, cut);
        f->CopyTable(SfntTag('n', 'a', 'm', 'e'), whole);
        EXPECT_EQ(FamilyRecords(cut), FamilyRecords(whole)) << f->FilePath();
    }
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

// A font file written moments ago may be written again within the same tick
// of the file system's clock, keeping its size and time: it is read from the
// file until its time is safely past, and cached from then on.
TEST_F(FontRecordCacheTest, AFreshlyWrittenFontIsCachedOnlyOnceItSettles) {
    const fs::path source = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    if (!fs::exists(source)) GTEST_SKIP() << source << " is not installed";
    const fs::path font = home_ / "FreshMono.ttf";
    fs::copy_file(source, font);
    ASSERT_TRUE(FcInit());
    ASSERT_TRUE(FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(font.c_str())));
    const auto cachedRecords = [&] {
        std::vector<FontFileRecord> records;
        EXPECT_TRUE(FontRecordCache::Parse(ReadBytes(file_), records));
        return std::count_if(records.begin(), records.end(),
                             [&](const FontFileRecord& r) { return r.path == font.string(); });
    };
    const auto listsFreshFace = [&] {
        NxSystemFontSourceFC fonts("en");
        for (const auto& f : fonts.AvailableFonts())
            if (f->FilePath() == font.string()) return true;
        return false;
    };

    EXPECT_TRUE(listsFreshFace());
    EXPECT_EQ(cachedRecords(), 0);
    fs::last_write_time(font, fs::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_TRUE(listsFreshFace());
    EXPECT_EQ(cachedRecords(), 1);
    FcConfigAppFontClear(nullptr);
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
