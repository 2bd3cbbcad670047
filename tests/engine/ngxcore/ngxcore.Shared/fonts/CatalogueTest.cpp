// The catalogue over real fonts: the engine's folder and the system's.
#include "document/Ngx.h"
#include "fonts/NxFontFamilies.h"
#include "fonts/SfntTables.h"
#include "fonts/NxSystemFontsFC.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include FT_TRUETYPE_TABLES_H

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace ngxcore;
namespace fs = std::filesystem;

namespace {

// The fixtures are copied from here, so the tests need the DejaVu fonts installed in this folder.
const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu";

struct TempFolder {
    fs::path path;
    TempFolder() {
        char tmpl[] = "/tmp/nuvex-fonts-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempFolder() { fs::remove_all(path); }
};

struct Ft {
    FT_Library lib = nullptr;
    Ft() { FT_Init_FreeType(&lib); }
    // Closing the library also closes faces that are still open, as when an ASSERT leaves a test
    // early.
    ~Ft() { FT_Done_FreeType(lib); }
};

class Catalogue : public ::testing::Test {
protected:
    // The language is static and outlives a catalogue, so it is set anew before each test, and the
    // font source is installed before any catalogue is loaded.
    void SetUp() override {
        InstallSystemFontSource();
        Ngx::m_LangID = 1033;
    }
};

// Copy of a font whose name table entries all point far outside the table.
void WriteDamagedNameTable(const fs::path& from, const fs::path& to) {
    std::ifstream in(from, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const uint16_t numTables = ReadU16BE(bytes, 4);
    for (size_t i = 0; i < numTables; ++i) {
        // An sfnt file starts with a 12-byte header, followed by one 16-byte record for each
        // table: tag, checksum, offset at +8 and length at +12. The third record, for example,
        // starts at 12 + 32 = 44.
        const size_t rec = 12 + 16 * i;
        if (ReadU32BE(bytes, rec) != SfntTag('n', 'a', 'm', 'e')) continue;
        const size_t table = ReadU32BE(bytes, rec + 8);
        const uint16_t count = ReadU16BE(bytes, table + 2);
        // Name records start 6 bytes into the table and take 12 bytes each, with the string offset
        // in the last two. Setting its high byte to 0xFF moves each string at least 65280 bytes
        // away, while the count and the other tables stay intact, so the file still looks like a
        // font.
        for (size_t r = 0; r < count; ++r) bytes[table + 6 + 12 * r + 10] = 0xFF;  // string offsets
        bytes[table + 4] = 0xFF;                                                   // storage offset
    }
    std::ofstream(to, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Copy of a font whose name table holds only a Japanese family name and its
// style name, the table directory laid out again around the new table.
void WriteNamedInJapanese(const fs::path& from, const fs::path& to, const std::u16string& family,
                          const std::u16string& style = u"Regular") {
    std::ifstream in(from, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Writes the high byte first, as sfnt tables require, and keeps just the low 16 bits of the
    // value.
    auto put16 = [](std::vector<uint8_t>& out, uint32_t v) {
        out.push_back(uint8_t(v >> 8));
        out.push_back(uint8_t(v));
    };
    auto put32 = [&](std::vector<uint8_t>& out, uint32_t v) {
        put16(out, v >> 16);
        put16(out, v & 0xFFFF);
    };
    std::vector<uint8_t> name;
    const std::u16string strings[] = {family, style};
    put16(name, 0);
    put16(name, 2);
    // The strings start after the 6-byte header and two 12-byte records, at byte 30 of the table.
    put16(name, 6 + 12 * 2);
    uint32_t offset = 0;
    for (uint32_t id = 0; id < 2; ++id) {
        // One record holds platform, encoding, language, name id, length in bytes and offset from
        // the start of the strings. Ids 1 and 2 are the family and the style. A family of three
        // characters takes 6 bytes at offset 0, and "Regular" then takes 14 bytes at offset 6.
        for (const uint32_t v : {3u, 1u, 0x411u, id + 1, uint32_t(strings[id].size() * 2), offset})
            put16(name, v);
        offset += uint32_t(strings[id].size() * 2);
    }
    // The strings must follow in the order of their records, since the offsets were added up in
    // that order.
    for (const std::u16string& s : strings)
        for (const char16_t c : s) put16(name, c);

    const uint16_t numTables = ReadU16BE(bytes, 4);
    // The header can be copied as it is, because the number of tables does not change.
    std::vector<uint8_t> head(bytes.begin(), bytes.begin() + 12), directory, data;
    // Table offsets count from the start of the file, so the first table lies directly behind the
    // header and the directory.
    uint32_t at = 12 + 16 * uint32_t(numTables);
    for (size_t i = 0; i < numTables; ++i) {
        const size_t rec = 12 + 16 * i;
        const uint32_t tag = ReadU32BE(bytes, rec);
        std::vector<uint8_t> table(bytes.begin() + ReadU32BE(bytes, rec + 8),
                                   bytes.begin() + ReadU32BE(bytes, rec + 8) + ReadU32BE(bytes, rec + 12));
        // Only this table is replaced. The swap comes before the directory entry is written, so
        // the entry gets the new length.
        if (tag == SfntTag('n', 'a', 'm', 'e')) table = name;
        put32(directory, tag);
        put32(directory, 0);
        put32(directory, at);
        put32(directory, uint32_t(table.size()));
        // Tables start at multiples of four, so the data is padded after the directory has taken
        // the real length. A name table of 30 + 6 + 14 = 50 bytes is entered as 50 and takes up
        // 52, and the next offset moves on by 52.
        table.resize((table.size() + 3) & ~size_t(3));
        data.insert(data.end(), table.begin(), table.end());
        at += uint32_t(table.size());
    }
    std::ofstream out(to, std::ios::binary);
    for (const auto* part : {&head, &directory, &data})
        out.write(reinterpret_cast<const char*>(part->data()), std::streamsize(part->size()));
}

}  // namespace

TEST_F(Catalogue, BundleFontsWinOverSystemFontsOfTheirFamily) {
    TempFolder bundle;
    fs::copy_file(kDejaVu / "DejaVuSans.ttf", bundle.path / "DejaVuSans.TTF");
    fs::copy_file(kDejaVu / "DejaVuSans-Bold.ttf", bundle.path / "DejaVuSans-Bold.ttf.bak");
    fs::copy_file(kDejaVu / "DejaVuSans-Oblique.ttf", bundle.path / "DejaVuSans-Oblique.ttc");
    // This copy has coverage and outlines but no readable name, so it must not enter the catalogue
    // as DejaVu Serif and hide the installed family.
    WriteDamagedNameTable(kDejaVu / "DejaVuSerif.ttf", bundle.path / "Broken.ttf");
    std::ofstream(bundle.path / "Garbage.otf") << "not a font at all";

    NxFontFamilies cat;
    ASSERT_TRUE(cat.Load(bundle.path.string(), ""));
    ASSERT_TRUE(cat.IsLoad());
    // The two lists are searched separately here, which shows where a family came from: DejaVu
    // Sans has to be among the resources and gone from the system list.
    NxFontFamily* sans = NxFontFamilies::GetFontData("DejaVu Sans", &cat.m_listResource);
    ASSERT_NE(sans, nullptr);
    EXPECT_EQ(NxFontFamilies::GetFontData("DejaVu Sans", &cat.m_listSystem), nullptr);
    EXPECT_NE(NxFontFamilies::GetFontData("DejaVu Serif", &cat.m_listSystem), nullptr)
        << "the damaged copy does not shadow the system's family";
    EXPECT_TRUE(cat.IsResourceFont(u"DejaVu Sans"));
    std::list<std::string> styles;
    EXPECT_EQ(sans->GetStyles(styles), 2) << "upper-case .TTF and .ttf.bak are read, .ttc is not";
    int index = -1;
    EXPECT_EQ(cat.GetFontPath(std::u16string(u"DejaVu Sans"), 700, false, index, 0, 25),
              (bundle.path / "DejaVuSans-Bold.ttf.bak").string());
    EXPECT_EQ(cat.GetFontPath(std::string("DejaVu Sans"), 400, false, index, 0),
              (bundle.path / "DejaVuSans.TTF").string());
    // The only oblique face was copied as .ttc, which is not read, and the system's family gives
    // way to the bundle's. The answer is an empty path, neither the upright face nor the system's
    // oblique one.
    EXPECT_EQ(cat.GetFontPath(std::u16string(u"DejaVu Sans"), 400, true, index, 0, 25), "");
    // A leading @ is ignored when a family is looked up.
    EXPECT_EQ(cat.GetFamilyName(u"@DejaVu Sans"), "DejaVu Sans");

    // The bundle copy carries the table's own coverage bits unchanged.
    Ft ft;
    FT_Face face;
    ASSERT_EQ(FT_New_Face(ft.lib, (kDejaVu / "DejaVuSans.ttf").c_str(), 0, &face), 0);
    // The table belongs to the face, so it has to be compared before the face is closed.
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // Coverage is stored by style name, and this font calls its upright style "Book", not
    // "Regular".
    EXPECT_EQ(sans->m_mapUnicodeRange1["Book"], os2->ulUnicodeRange1);
    EXPECT_EQ(sans->m_mapCodePageRange1["Book"], os2->ulCodePageRange1);
    FT_Done_Face(face);

    cat.Clear();
    EXPECT_FALSE(cat.IsLoad());
    EXPECT_TRUE(cat.m_listResource.empty() && cat.m_listSystem.empty());
}

TEST_F(Catalogue, FamiliesNamedInAnotherScriptStayApart) {
    // FreeType reads both names as "????"; each is a family of its own.
    TempFolder bundle;
    // The two family names have the same length and differ in the last character only, so a name
    // that loses its Japanese characters would merge both files into one family.
    WriteNamedInJapanese(kDejaVu / "DejaVuSans.ttf", bundle.path / "Kou.ttf", u"\u65E5\u672C\u7532");
    WriteNamedInJapanese(kDejaVu / "DejaVuSansMono.ttf", bundle.path / "Otsu.ttf", u"\u65E5\u672C\u4E59");
    NxFontFamilies cat;
    cat.Load(bundle.path.string(), "");
    EXPECT_EQ(cat.m_listResource.size(), 2u);
    int index = -1;
    EXPECT_EQ(cat.GetFontPath(std::u16string(u"\u65E5\u672C\u7532"), 400, false, index, 0, 0),
              (bundle.path / "Kou.ttf").string());
    EXPECT_EQ(cat.GetFontPath(std::u16string(u"\u65E5\u672C\u4E59"), 400, false, index, 0, 0),
              (bundle.path / "Otsu.ttf").string());

    // So do the styles of one family: regular and bold, named in Japanese.
    TempFolder styled;
    const std::u16string family = u"\u65E5\u672C\u4E19";
    // Both style names have two characters, none of them Latin. Styles kept under a name that
    // loses those characters would collapse into one, and GetStyles would count 1 instead of 2.
    WriteNamedInJapanese(kDejaVu / "DejaVuSans.ttf", styled.path / "Hei.ttf", family, u"\u6A19\u6E96");
    WriteNamedInJapanese(kDejaVu / "DejaVuSans-Bold.ttf", styled.path / "HeiBold.ttf", family,
                         u"\u592A\u5B57");
    NxFontFamilies two;
    two.Load(styled.path.string(), "");
    ASSERT_EQ(two.m_listResource.size(), 1u);
    std::list<std::string> styles;
    EXPECT_EQ(two.m_listResource.front()->GetStyles(styles), 2);
    // Neither style name tells a reader of Latin text which one is bold; the weight asked for has
    // to pick the right file all the same.
    EXPECT_EQ(two.GetFontPath(family, 400, false, index, 0, 0), (styled.path / "Hei.ttf").string());
    EXPECT_EQ(two.GetFontPath(family, 700, false, index, 0, 0), (styled.path / "HeiBold.ttf").string());
}

TEST_F(Catalogue, SystemFontNamesAgreeWithFreeType) {
    NxFontFamilies cat;
    // The folder does not exist, so the resource list stays empty and only the system's fonts are
    // examined.
    cat.Load("/nonexistent-font-folder", "");
    ASSERT_GT(cat.m_listSystem.size(), 10u);
    auto source = NxFontFamilies::SystemFontSource();
    Ft ft;
    int checked = 0;
    for (const auto& font : source->AvailableFonts()) {
        NxFontFamily* family = NxFontFamilies::GetFontData(font->FamilyName(), &cat.m_listSystem);
        if (!family || !family->IsStyleAvailable(font->LocalizedStyleName())) continue;
        int index = 0;
        // For a system font the catalogue gives the font's full name in place of a file path. If
        // it differs from this font's, another face already holds the same family and style, and
        // comparing its data with this file would be wrong.
        if (family->GetFontPath(font->LocalizedStyleName(), index) != font->FullName())
            continue;  // a later twin
        FT_Face face;
        ASSERT_EQ(FT_New_Face(ft.lib, font->FilePath().c_str(), font->FaceIndex(), &face), 0)
            << font->FilePath();
        const std::string where = font->FilePath() + ":" + std::to_string(font->FaceIndex());
        EXPECT_EQ(family->m_strFamilyName, face->family_name) << where;
        EXPECT_EQ(font->LocalizedStyleName(), face->style_name) << where;
        // PostScript names are plain ASCII, so widening them character by character gives the
        // right UTF-16 text.
        const char* ps = FT_Get_Postscript_Name(face);
        EXPECT_EQ(family->m_mapPostScriptName[font->LocalizedStyleName()],
                  std::u16string(ps, ps + std::char_traits<char>::length(ps)))
            << where;
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        ASSERT_NE(os2, nullptr) << where;
        // Bit 0x40 is masked out, so the weight is compared only if some other selection bit is
        // set: a value of 0x40 alone skips the check, while 0x20 or 0x60 runs it.
        if ((os2->fsSelection & ~0x40u) != 0) {
            EXPECT_EQ(family->GetStyleWeight(font->LocalizedStyleName()), os2->usWeightClass) << where;
        }
        EXPECT_EQ(family->m_mapCodePageRange1[font->LocalizedStyleName()], os2->ulCodePageRange1) << where;
        EXPECT_EQ(family->m_mapUnicodeRange4[font->LocalizedStyleName()], os2->ulUnicodeRange4) << where;
        FT_Done_Face(face);
        ++checked;
    }
    // The loop skips fonts in several places; without this count it could skip them all and still
    // pass.
    EXPECT_GT(checked, 10);
}

TEST_F(Catalogue, CoverageOfLatinCjkAndArabicFonts) {
    NxFontFamilies cat;
    cat.Load("/nonexistent-font-folder", "");
    struct Case {
        const char* family;
        unsigned short script;
        unsigned char charSet;
    } covered[] = {{"DejaVu Sans", 25, 0},
                   {"Noto Sans CJK JP", 17, 128},
                   {"Noto Sans CJK JP", 20, 128},
                   {"Noto Sans Arabic", 2, 178}};
    for (const auto& c : covered) {
        NxFontFamily* f = NxFontFamilies::GetFontData(c.family, &cat.m_listSystem);
        ASSERT_NE(f, nullptr) << c.family;
        EXPECT_TRUE(f->IsScriptAvailable(c.script, "")) << c.family << " script " << c.script;
        EXPECT_TRUE(f->IsCodePageAvailable(c.charSet, "")) << c.family << " charset " << int(c.charSet);
    }
    // Script 17 was accepted for the CJK family above, so these refusals show that the answer
    // depends on the font and is not simply yes.
    EXPECT_FALSE(NxFontFamilies::GetFontData("DejaVu Sans", &cat.m_listSystem)->IsScriptAvailable(17, ""));
    EXPECT_FALSE(
        NxFontFamilies::GetFontData("Noto Sans Arabic", &cat.m_listSystem)->IsScriptAvailable(17, ""));
}

// The first family fontconfig lists with a face for the orthography.
std::string FamilyListedFor(const char* language) {
    // Asks fontconfig directly, apart from the catalogue, so the test has an independent source
    // for which family covers a language. An empty result means that none is listed.
    FcPattern* pattern = FcPatternCreate();
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(language));
    // The pattern keeps a copy of the language set, so the set is still destroyed separately
    // below.
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    FcChar8* family = nullptr;
    std::string name;
    // The returned text belongs to the font set, so it is copied into name before the set is
    // destroyed.
    if (set && set->nfont > 0 && FcPatternGetString(set->fonts[0], FC_FAMILY, 0, &family) == FcResultMatch)
        name = reinterpret_cast<const char*>(family);
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcLangSetDestroy(langs);
    FcPatternDestroy(pattern);
    return name;
}

TEST_F(Catalogue, MongolianScriptIsCoveredByTheFontsOfItsOrthography) {
    const std::string mongolian = FamilyListedFor("mn-cn");
    if (mongolian.empty()) GTEST_SKIP() << "no font of the Mongolian script is installed";
    constexpr unsigned short kMongolianScript = 27;
    NxFontFamilies cat;
    cat.Load("/nonexistent-font-folder", "");
    const NxFontFamily* f = NxFontFamilies::GetFontData(mongolian, &cat.m_listSystem);
    ASSERT_NE(f, nullptr) << mongolian;
    EXPECT_TRUE(f->IsScriptAvailable(kMongolianScript, "")) << mongolian;
    int index = -1;
    // Coverage has to work through the whole lookup as well: asked by local name and script, the
    // catalogue must come up with a path.
    EXPECT_FALSE(cat.GetFontPath(f->getLocalName(), 400, false, index, 0, kMongolianScript).empty());
    // Mongolian written in Cyrillic (mn-mn) is no cover for the script.
    EXPECT_FALSE(NxFontFamilies::GetFontData("DejaVu Sans", &cat.m_listSystem)
                     ->IsScriptAvailable(kMongolianScript, ""));
}

TEST_F(Catalogue, SystemFontRebuiltInMemoryOpensWithFreeType) {
    auto source = NxFontFamilies::SystemFontSource();
    auto font = source->FontWithFullName("DejaVu Sans Bold");
    ASSERT_NE(font, nullptr);
    unsigned char* data = nullptr;
    // The call points data at a block it allocates and returns the size; the block is released
    // here with std::free.
    const int size = NxFontFamilies::FontDataForCtFont(font.get(), data);
    ASSERT_GT(size, 0);
    Ft ft;
    FT_Face memory, file;
    // FreeType reads from this memory without copying it, so the block must live until the face is
    // closed. That is why it is freed last.
    ASSERT_EQ(FT_New_Memory_Face(ft.lib, data, size, 0, &memory), 0);
    ASSERT_EQ(FT_New_Face(ft.lib, font->FilePath().c_str(), font->FaceIndex(), &file), 0);
    EXPECT_EQ(memory->num_glyphs, file->num_glyphs);
    EXPECT_STREQ(memory->family_name, file->family_name);
    EXPECT_STREQ(memory->style_name, file->style_name);
    // Equal glyph counts alone would not show a damaged character map, so one character is looked
    // up in both faces too.
    EXPECT_EQ(FT_Get_Char_Index(memory, 'A'), FT_Get_Char_Index(file, 'A'));
    FT_Done_Face(memory);
    FT_Done_Face(file);
    std::free(data);
}

namespace {
// Builds a family with a single style, without any font file: the path under /fixture is only
// compared as text. Bit 0 of the range decides whether the family passes for script 0.
std::unique_ptr<NxFontFamily> Listed(const char* family, const std::u16string& local,
                                     uint64_t unicodeRange1) {
    auto f = std::make_unique<NxFontFamily>(family);
    f->setLocalName(local);
    f->setData("Regular", std::string("/fixture/") + family + ".ttf", 0, 0x40, 400, unicodeRange1, 0, 0, 0,
               unicodeRange1 & 1, 0, 1, u"");
    return f;
}
}  // namespace

// Name lookups are indexed; the index must follow the lists however they change,
// and keep their order: resource families first, the first of a name winning.
TEST(CatalogueLookups, FollowTheListsAsTheyChange) {
    NxFontFamilies cat;
    // Asked while the lists are still empty, so an index built at this point is out of date as
    // soon as the next line adds a family.
    EXPECT_EQ(cat.GetFamilyName(u"Alpha"), "");
    // Pushed straight into the public list, with no call that could tell the catalogue about it.
    cat.m_listSystem.push_back(Listed("Alpha System", u"Alpha", 1));
    EXPECT_EQ(cat.GetFamilyName(u"Alpha"), "Alpha System");
    EXPECT_EQ(cat.GetFamilyName(u"@Alpha"), "Alpha System");
    // A resource family of the same name, covering no Latin: it wins by name,
    // but a path asked for Latin text falls through to the system's.
    cat.m_listResource.push_back(Listed("Alpha Bundle", u"Alpha", uint64_t(1) << 13));
    EXPECT_EQ(cat.GetFamilyName(u"Alpha"), "Alpha Bundle");
    int index = -1;
    EXPECT_EQ(cat.GetFontPath(u"Alpha", 400, false, index, 0, 0), "/fixture/Alpha System.ttf");
    // The bundle family has bit 13 but not bit 0, so it serves script 2 and is passed over for
    // script 0.
    EXPECT_EQ(cat.GetFontPath(u"Alpha", 400, false, index, 0, 2), "/fixture/Alpha Bundle.ttf");
    // Renamed in place and reloaded through the catalogue's own calls.
    NxFontFamilyList replacement;
    replacement.push_back(Listed("Beta System", u"Beta", 1));
    // Replaces the whole system list, so "Alpha System" is gone from here on and only the bundle
    // family still answers to "Alpha".
    cat.SetSystemFontFamilies(replacement);
    EXPECT_EQ(cat.GetFamilyName(u"Beta"), "Beta System");
    // Renamed in place, with no change to the lists themselves.
    cat.m_listResource.front()->setLocalName(u"Gamma");
    EXPECT_EQ(cat.GetFamilyName(u"Gamma"), "Alpha Bundle");
    // No family has this name any longer: the system's was replaced and the bundle's renamed. An
    // index that kept old entries would still find one.
    EXPECT_EQ(cat.GetFamilyName(u"Alpha"), "");
    cat.Clear();
    EXPECT_EQ(cat.GetFamilyName(u"Gamma"), "");
    EXPECT_EQ(cat.GetFamilyName(u"Beta"), "");
    // A lookup that finds nothing returns an empty path and leaves the index at 0, not at -1.
    EXPECT_EQ(cat.GetFontPath(u"Alpha", 400, false, index, 0, 0), "");
    EXPECT_EQ(index, 0);
}
