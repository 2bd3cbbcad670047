// The rules by which system fonts enter the catalogue, the coverage tests and
// the in-memory font file, on fonts made to show each rule.
#include "FakeSystemFont.h"

#include "document/Ngx.h"
#include "fonts/NxFontFamilies.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace ngxcore;
using fonttest::FakeSource;
using fonttest::FakeSystemFont;
using fonttest::MakeNameTable;
using fonttest::MakeOS2;

namespace {

constexpr uint32_t kOS2 = SfntTag('O', 'S', '/', '2');
constexpr uint32_t kName = SfntTag('n', 'a', 'm', 'e');

// The full name serves as the PostScript name too, and the style stays "Regular" until the test
// changes it.
FakeSystemFont Font(const std::string& family, const std::string& fullName) {
    FakeSystemFont f;
    f.family = family;
    f.fullName = fullName;
    f.postScript = fullName;
    return f;
}

// Loads a catalogue whose only system fonts are the given ones.
class SystemRules : public ::testing::Test {
protected:
    // The source is shared by the whole process, so the earlier one is kept here and put back in
    // TearDown; otherwise later tests would see the fake fonts. Language 1033 is 0x409, the
    // English entry of the name tables below.
    void SetUp() override {
        saved = NxFontFamilies::SystemFontSource();
        source = std::make_shared<FakeSource>();
        NxFontFamilies::SetSystemFontSource(source);
        Ngx::m_LangID = 1033;
    }
    void TearDown() override { NxFontFamilies::SetSystemFontSource(saved); }
    // The folder does not exist, so the families come from the fake source alone. Set
    // source->fonts first, since the loader reads the list during Load. The tests finish with one
    // family's pointer before they load the catalogue again.
    NxFontFamily* Load(const std::string& family) {
        catalogue.Load("/nonexistent-font-folder", "");
        return NxFontFamilies::GetFontData(family, &catalogue.m_listSystem);
    }

    std::shared_ptr<NxSystemFontSource> saved;
    std::shared_ptr<FakeSource> source;
    NxFontFamilies catalogue;
};

}  // namespace

TEST_F(SystemRules, WeightAndStyleBitsFromTraitsAndNames) {
    auto noOS2 = Font("A", "A Semibold");
    noOS2.style = "Semibold";
    // With no OS/2 table the weight has to come from the trait: 0.3 converts to 600, and the style
    // bits come out as 0x20, the bold bit.
    noOS2.hasWeightTrait = true;
    noOS2.weightTrait = 0.3;
    auto boldName = Font("B", "B Bold");
    boldName.style = "Bold";
    boldName.traits = NxSystemFont::kTraitBold;
    // The table says 400 and regular (0x40). The style name "Bold" together with the bold trait
    // lifts the weight to 700, and the bold bit joins the table's: 0x40 | 0x20 = 0x60.
    boldName.AddTable(kOS2, MakeOS2(400, 0x40));
    auto boldTraitOnly = Font("B", "B Heavy");
    boldTraitOnly.style = "Heavy";
    boldTraitOnly.traits = NxSystemFont::kTraitBold;
    // Same trait and table as the face before, but the style name does not say bold: the weight
    // stays at the table's 400, while the bits still become 0x60.
    boldTraitOnly.AddTable(kOS2, MakeOS2(400, 0x40));
    auto keeps = Font("C", "C Bold Oblique");
    keeps.style = "Bold Oblique";
    keeps.traits = NxSystemFont::kTraitBold | NxSystemFont::kTraitItalic;
    keeps.styleAttribute = "Oblique";
    // Bit 6 (0x40) is not set in this table, so neither the bold nor the italic trait adds
    // anything and 0x80 stays as it is.
    keeps.AddTable(kOS2, MakeOS2(400, 0x80));
    auto oblique = Font("C", "C Oblique");
    oblique.style = "Oblique";
    oblique.styleAttribute = "Oblique";
    // No italic trait is set here; the style attribute "Oblique" alone adds bit 0, which turns
    // 0x40 into 0x41.
    oblique.AddTable(kOS2, MakeOS2(400, 0x40));
    // The system lists a family's condensed faces under its own name; the
    // width class of the OS/2 table tells them apart.
    auto widthClass = [](std::vector<uint8_t> os2, uint16_t width) {
        // Bytes 6 and 7 of an OS/2 table are the width class: 3 is condensed, 5 is normal.
        os2[6] = uint8_t(width >> 8);
        os2[7] = uint8_t(width);
        return os2;
    };
    auto condensedOblique = Font("D", "D Condensed Oblique");
    condensedOblique.style = "Condensed Oblique";
    condensedOblique.traits = NxSystemFont::kTraitItalic;
    condensedOblique.AddTable(kOS2, widthClass(MakeOS2(400, 0x01), 3));
    auto normalOblique = Font("D", "D Oblique");
    normalOblique.style = "Oblique";
    normalOblique.traits = NxSystemFont::kTraitItalic;
    normalOblique.AddTable(kOS2, widthClass(MakeOS2(400, 0x01), 5));
    // The list holds copies, so a change to one of these fonts after this line would not reach the
    // loader.
    source->fonts = {noOS2, boldName, boldTraitOnly, keeps, oblique, condensedOblique, normalOblique};

    NxFontFamily* a = Load("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetStyleWeight("Semibold"), 600);
    EXPECT_EQ(a->GetStyleSection("Semibold"), 0x20);
    NxFontFamily* b = Load("B");
    EXPECT_EQ(b->GetStyleWeight("Bold"), 700);
    EXPECT_EQ(b->GetStyleSection("Bold"), 0x60);
    EXPECT_EQ(b->GetStyleWeight("Heavy"), 400);
    EXPECT_EQ(b->GetStyleSection("Heavy"), 0x60);
    NxFontFamily* c = Load("C");
    EXPECT_EQ(c->GetStyleSection("Bold Oblique"), 0x80) << "other bits than 6 keep the table's word";
    EXPECT_EQ(c->GetStyleSection("Oblique"), 0x41);
    int index = -1;
    EXPECT_EQ(c->GetFontPath("Oblique", index), "C Oblique") << "system styles are found by full name";
    NxFontFamily* d = Load("D");
    ASSERT_NE(d, nullptr);
    // Both faces of D are italic with weight 400, and the condensed one is listed first and sorts
    // first by name. Only the width class can make "D Oblique" win.
    EXPECT_EQ(d->GetFontPath(400, true, index, 0), "D Oblique");
}

TEST_F(SystemRules, CoverageComesFromTheLanguages) {
    auto ja = Font("J", "J Regular");
    ja.languages = {"ja", "en"};
    // Unicode range bits 7, 9 and 1 go in, with nothing in the second range word, so bits found
    // there later cannot come from the table.
    ja.AddTable(kOS2, MakeOS2(400, 0x40, (1u << 7) | (1u << 9) | (1u << 1), 0, 1u << 3));
    auto zh = Font("Z", "Z Regular");
    zh.languages = {"zh", "zh-tw"};
    auto sym = Font("Symbol", "Symbol");
    sym.AddTable(kOS2, MakeOS2(400, 0x40, 0, 0, 1));
    // The face is the only one of its family, so leaving it out removes the family as well and
    // Load returns null.
    auto longName = Font("L", std::string(64, 'x'));
    source->fonts = {ja, zh, sym, longName};

    NxFontFamily* j = Load("J");
    ASSERT_NE(j, nullptr);
    // Bit 1 is carried over from the table, bits 7 and 9 are dropped because neither language
    // claims them, and bit 0 is added though the table lacks it.
    EXPECT_EQ(j->m_mapUnicodeRange1["Regular"], (1u << 0) | (1u << 1))
        << "bits 7 and 9 are the languages' to set";
    // Bits 17, 18 and 27 of the second word are Unicode range bits 49, 50 and 59: Hiragana,
    // Katakana and the CJK ideographs. The Chinese font below gets the last of them alone.
    EXPECT_EQ(j->m_mapUnicodeRange2["Regular"], (1u << 17) | (1u << 18) | (1u << 27));
    EXPECT_EQ(j->m_mapCodePageRange1["Regular"], 1u << 3);
    EXPECT_TRUE(j->IsScriptAvailable(17, ""));
    EXPECT_FALSE(j->IsScriptAvailable(14, ""));
    EXPECT_EQ(Load("Z")->m_mapUnicodeRange2["Regular"], 1u << 27);
    // The table's bit 0, Latin 1, is replaced by bit 31, the symbol character set.
    EXPECT_EQ(Load("Symbol")->m_mapCodePageRange1["Regular"], 0x80000000u);
    EXPECT_EQ(Load("L"), nullptr) << "a full name of 64 bytes or more is left out";
}

TEST_F(SystemRules, LocalNamesAndPrecedence) {
    auto first = Font("Fam", "Fam Regular");
    // Entries read platform 3 (Windows), encoding 1 (Unicode), language, name ID 1 (family name)
    // and text.
    first.AddTable(kName, MakeNameTable({{3, 1, 0x409, 1, u"Family Long"}}));
    auto second = Font("Fam", "Fam Bold");
    second.style = "Bold";
    second.AddTable(kName,
                    MakeNameTable({{3, 1, 0x409, 1, u"Family Bold"}, {3, 1, 0x411, 1, u"ファミリー"}}));
    auto emoji = Font(kColorEmojiFamily, std::string(kColorEmojiFamily) + " Regular");
    emoji.AddTable(kName, MakeNameTable({{3, 1, 0x409, 1, u"Something else"}}));
    source->fonts = {first, second, emoji};

    NxFontFamily* fam = Load("Fam");
    ASSERT_NE(fam, nullptr);
    // "Family Bold" loses its style suffix and is shorter than "Family Long".
    EXPECT_EQ(fam->getLocalName(), u"Family");
    // Only the second face has a Japanese name, so names have to be gathered from each face of a
    // family, not just from the first.
    EXPECT_EQ(fam->LocalName(0x411), u"ファミリー");
    // The colour emoji family keeps its fixed name whatever its name table says.
    EXPECT_EQ(Load(kColorEmojiFamily)->getLocalName(), u"Noto Color Emoji");
}

TEST(FontNames, LanguagesMapAndStylesComeOff) {
    FakeSystemFont f;
    f.family = "Fam";
    f.style = "Bold";
    f.styleAttribute = "Bold";
    f.AddTable(kName, MakeNameTable({{3, 1, 0x404, 1, u"TW"},
                                     {3, 1, 0x804, 1, u"CN"},
                                     {3, 1, 0x411, 1, u"JP"},
                                     {3, 1, 0x409, 1, u"Fam Bold"},
                                     {3, 1, 0x40C, 1, u" Bold"}}));
    // A language without an entry of its own falls back to a related one: 0x0C04 to 0x404
    // (traditional Chinese), 0x1004 to 0x804 (simplified), 0x0811 to 0x411. The first two share
    // the primary language 0x04, so the sublanguage has to decide between them.
    EXPECT_EQ(NxFontFamilies::GetName(f, 1, 1, 0x0C04), u"TW");
    EXPECT_EQ(NxFontFamilies::GetName(f, 1, 1, 0x1004), u"CN");
    EXPECT_EQ(NxFontFamilies::GetName(f, 1, 1, 0x0811), u"JP");
    EXPECT_EQ(NxFontFamilies::GetName(f, 1, 1, 0x409), u"Fam");
    // The whole text equals the suffix, a space and the style name. Cutting it off would leave an
    // empty name.
    EXPECT_EQ(NxFontFamilies::GetName(f, 1, 1, 0x40C), u" Bold") << "not longer than the suffix";
    // A language with neither an entry nor a related one gives an empty name, not the English one.
    EXPECT_EQ(NxFontFamilies::GetName(f, 1, 1, 0x407), u"");
    // All entries are for platform 3, so there is no Macintosh name to return.
    EXPECT_EQ(NxFontFamilies::GetMacName(f, 1), u"");
    f.family = "Fam Bold Bold";
    EXPECT_EQ(NxFontFamilies::GetName(f, 1, 1, 0x409), u"Fam Bold") << "the family name itself ends that way";
    FakeSystemFont czech;
    czech.family = "Fam";
    // The style is UTF-8 and the table's text UTF-16, so the suffix has to be measured after
    // conversion. With its space it is 6 units but 8 bytes: 9 - 6 leaves "Fam", while 9 - 8 would
    // leave one letter.
    czech.style = "Tučné";
    czech.AddTable(kName, MakeNameTable({{3, 1, 0x405, 1, u"Fam Tučné"}, {3, 1, 0x409, 1, u"Fam Tučn"}}));
    EXPECT_EQ(NxFontFamilies::GetName(czech, 1, 1, 0x405), u"Fam") << "a style name beyond ASCII";
    // The last letter of the style is missing here, so the name does not end in the suffix and
    // stays whole.
    EXPECT_EQ(NxFontFamilies::GetName(czech, 1, 1, 0x409), u"Fam Tučn");

    std::map<int, std::u16string> names;
    FakeSystemFont twice;
    twice.AddTable(kName, MakeNameTable({{3, 1, 0x411, 1, u"one"}, {3, 1, 0x411, 1, u"two"}}));
    // When a language occurs twice, the later entry replaces the earlier one.
    GetNames(twice, 1, 1, names);
    EXPECT_EQ(names[0x411], u"two");

    FakeSystemFont broken;
    std::vector<uint8_t> table = MakeNameTable({{3, 1, 0x409, 1, u"x"}});
    table[11] = 0xFF;  // claims a string far past the table
    broken.AddTable(kName, table);
    EXPECT_EQ(NxFontFamilies::GetName(broken, 1, 1, 0x409), u"");
}

TEST(FontCoverage, OS2BitsAndTheFamilyNameExceptions) {
    NxFontFamily zero("Plain");
    // After the path come face index, fsSelection bits, weight, four Unicode range words, two code
    // page words, pitch (0 fixed, 1 proportional) and local name. A width class may follow.
    zero.setData("Regular", "/p", 0, 0, 400, 0, 0, 0, 0, 0, 0, 1, u"");
    // Character sets 0 (ANSI) and 1 (default) are available even with no bit set; the others need
    // evidence in the table.
    for (int cs : {0, 1}) EXPECT_TRUE(zero.IsCodePageAvailable(static_cast<unsigned char>(cs), "Regular"));
    for (int cs : {2, 128, 161, 178, 255})
        EXPECT_FALSE(zero.IsCodePageAvailable(static_cast<unsigned char>(cs), ""));
    for (int sc : {0, 25}) EXPECT_TRUE(zero.IsScriptAvailable(static_cast<unsigned short>(sc), ""));
    for (int sc : {2, 17, 174}) EXPECT_FALSE(zero.IsScriptAvailable(static_cast<unsigned short>(sc), ""));
    EXPECT_FALSE(zero.IsScriptAvailable(2, "Missing")) << "a style the family lacks reads as 0";

    NxFontFamily khmer("Noto Sans Khmer");
    // Both Greek bits are set, range bit 7 and code page bit 3, yet character set 161 (Greek) is
    // refused because of the family's name. The Lao family below does the same with the Thai bits,
    // 24 and 16, and character set 222.
    khmer.setData("Regular", "/k", 0, 0, 400, 1u << 7, 0, 0, 0, 1u << 3, 0, 1, u"");
    EXPECT_FALSE(khmer.IsCodePageAvailable(161, ""));
    EXPECT_FALSE(khmer.IsScriptAvailable(14, ""));
    NxFontFamily lao("Noto Sans Lao UI");
    lao.setData("Regular", "/l", 0, 0, 400, 1u << 24, 0, 0, 0, 1u << 16, 0, 1, u"");
    EXPECT_FALSE(lao.IsCodePageAvailable(222, ""));

    NxFontFamily jp("JP");
    // The code page bit for Japanese, 17, is enough to make these scripts available, though no
    // Unicode range bit is set.
    jp.setData("W3", "/j", 0, 0, 400, 0, 0, 0, 0, 1u << 17, 0, 1, u"");
    for (int sc : {17, 20, 22, 54, 73})
        EXPECT_TRUE(jp.IsScriptAvailable(static_cast<unsigned short>(sc), ""));
    NxFontFamily arabic("Ar");
    // The reverse case: the Arabic range bit, 13, answers for character set 178 without a code
    // page bit.
    arabic.setData("Regular", "/a", 0, 0, 400, 1u << 13, 0, 0, 0, 0, 0, 1, u"");
    EXPECT_TRUE(arabic.IsCodePageAvailable(178, ""));
    // The empty style is the first in byte order: "Bold" before "Regular".
    arabic.setData("Bold", "/ab", 0, 0x20, 700, 0, 0, 0, 0, 0, 0, 1, u"");
    EXPECT_FALSE(arabic.IsScriptAvailable(2, ""));
}

TEST(FontFamily, StyleChoiceByWeightSlantAndPitch) {
    NxFontFamily f("F");
    f.setData("Bold Italic", "/bi", 0, 0x21, 700, 0, 0, 0, 0, 0, 0, 1, u"");
    f.setData("Italic", "/i", 0, 0x01, 400, 0, 0, 0, 0, 0, 0, 1, u"");
    int index = -1;
    // "Bold Italic" sorts first, but the weight asked for picks the plain italic. Arguments are
    // weight, italic, the face index returned, and pitch.
    EXPECT_EQ(f.GetFontPath(400, true, index, 0), "/i");
    // Weight 0 asks for no particular weight. An upright request is not answered with an italic
    // face; the path is empty and the index 0.
    EXPECT_EQ(f.GetFontPath(0, false, index, 0), "") << "every style is italic";
    EXPECT_EQ(index, 0);
    f.setData("Regular", "/r", 2, 0x40, 400, 0, 0, 0, 0, 0, 0, 1, u"");
    EXPECT_EQ(f.GetFontPath(0, false, index, 0), "/r");
    EXPECT_EQ(index, 2);
    // Pitch 1 asks for fixed and 2 for variable pitch, as in a LOGFONT; 0 takes either.
    EXPECT_EQ(f.GetFontPath(0, false, index, 1), "") << "a proportional style is never taken for fixed pitch";
    EXPECT_EQ(f.GetFontPath(0, false, index, 2), "/r");
    // Setting a style again replaces it instead of adding a fourth: path, index and pitch are now
    // those of this call, so the fixed-pitch request that failed above succeeds.
    f.setData("Regular", "/r2", 0, 0x40, 400, 0, 0, 0, 0, 0, 0, 0, u"");
    std::list<std::string> styles;
    EXPECT_EQ(f.GetStyles(styles), 3);
    EXPECT_EQ(f.GetFontPath(0, false, index, 1), "/r2") << "the later face replaced every entry of the style";
    // An unknown style reads as weight 400, proportional pitch and no style bits.
    EXPECT_EQ(f.GetStyleWeight("None"), 400);
    EXPECT_EQ(f.GetPitch("None"), 1);
    EXPECT_EQ(f.GetStyleSection("None"), 0);

    // Faces that mark nothing: the one named regular beats upright
    // decorative styles that sort before it; with no regular one, name order.
    NxFontFamily ocr("O");
    ocr.setData("Inverted", "/x", 0, 0, 400, 0, 0, 0, 0, 0, 0, 1, u"");
    ocr.setData("Outline", "/f", 0, 0, 400, 0, 0, 0, 0, 0, 0, 1, u"");
    EXPECT_EQ(ocr.GetStyleName(400, false), "Inverted");
    ocr.setData("Regular", "/r", 0, 0, 400, 0, 0, 0, 0, 0, 0, 1, u"");
    EXPECT_EQ(ocr.GetStyleName(400, false), "Regular");
    EXPECT_EQ(ocr.GetFontPath(0, false, index, 0), "/r");

    // A family that holds its condensed faces too (as the system groups
    // them) answers with the face of normal width, upright and italic.
    NxFontFamily wide("W");
    wide.setData("Condensed", "/c", 0, 0x40, 400, 0, 0, 0, 0, 0, 0, 1, u"", 3);
    wide.setData("Condensed Oblique", "/co", 0, 0x01, 400, 0, 0, 0, 0, 0, 0, 1, u"", 3);
    // Width is a preference and not a filter: a condensed face is still returned when no other
    // fits.
    EXPECT_EQ(wide.GetStyleName(400, true), "Condensed Oblique") << "the only italic";
    // "Oblique" sorts after "Condensed Oblique" and has the same weight and bits, so its width
    // class 5 is what makes it win.
    wide.setData("Oblique", "/o", 0, 0x01, 400, 0, 0, 0, 0, 0, 0, 1, u"", 5);
    wide.setData("Regular", "/n", 0, 0x40, 400, 0, 0, 0, 0, 0, 0, 1, u"", 5);
    EXPECT_EQ(wide.GetStyleName(400, true), "Oblique");
    EXPECT_EQ(wide.GetStyleName(400, false), "Regular");
    EXPECT_EQ(wide.GetFontPath(0, false, index, 0), "/n");
}

TEST(ConvertWeight, TraitBandsAreInclusive) {
    // A limit belongs to the band below it: 0.6 still gives 800 and 0.61 gives 900.
    const std::pair<double, long> cases[] = {{-1.0, 100}, {-0.7, 100}, {-0.6, 200}, {-0.5, 200}, {-0.2, 300},
                                             {0.0, 400},  {0.1, 400},  {0.2, 500},  {0.3, 600},  {0.4, 700},
                                             {0.45, 700}, {0.5, 800},  {0.6, 800},  {0.61, 900}, {1.0, 900}};
    for (const auto& [trait, weight] : cases) EXPECT_EQ(convertWeight(trait), weight) << trait;
}

TEST(InMemoryFont, DirectoryPaddingAndSyntheticOS2) {
    FakeSystemFont cff;
    for (const char* tag : {"CFF ", "OS/2", "cmap", "head", "hhea", "hmtx", "maxp", "name", "post"})
        cff.AddTable(SfntTag(tag[0], tag[1], tag[2], tag[3]), std::vector<uint8_t>(5, 0xAB));
    unsigned char* data = nullptr;
    // The buffer comes from malloc and belongs to the caller, so it is copied into a vector and
    // freed with std::free.
    int size = NxFontFamilies::FontDataForCtFont(&cff, data);
    // A 12-byte header, nine 16-byte records, and nine tables of 5 bytes each padded to 8: 228
    // bytes.
    ASSERT_EQ(size, 12 + 16 * 9 + 9 * 8);
    std::vector<uint8_t> v(data, data + size);
    std::free(data);
    // A 'CFF ' table makes the file start with 'OTTO'; the one with 'glyf' below starts with
    // 0x00010000.
    EXPECT_EQ(ReadU32BE(v, 0), SfntTag('O', 'T', 'T', 'O'));
    EXPECT_EQ(ReadU16BE(v, 4), 9);
    // The search fields follow from the largest power of two not above the table count. For 9 that
    // is 8: range 8 * 16 = 128, selector 3, shift 9 * 16 - 128 = 16.
    EXPECT_EQ(ReadU16BE(v, 6), 128);
    EXPECT_EQ(ReadU16BE(v, 8), 3);
    EXPECT_EQ(ReadU16BE(v, 10), 16);
    // A record holds tag, checksum, offset and length, 4 bytes each, so the offset is at 8 and the
    // length at 12.
    const uint32_t firstOffset = ReadU32BE(v, 12 + 8);
    EXPECT_EQ(ReadU32BE(v, 12 + 16 + 8), firstOffset + 8) << "5 bytes padded to 8";
    EXPECT_EQ(v[firstOffset + 5], 0);

    FakeSystemFont tt;
    // This font has no OS/2 table. The one made for it takes weight and slant from these traits
    // and its heights from 'hhea'.
    tt.traits = NxSystemFont::kTraitItalic;
    tt.hasWeightTrait = true;
    tt.weightTrait = 0.4;
    std::vector<uint8_t> hhea(36, 0);
    hhea[4] = 0x07, hhea[5] = 0x00;  // ascender 1792
    hhea[6] = 0xFE, hhea[7] = 0x00;  // descender -512
    tt.AddTable(SfntTag('h', 'h', 'e', 'a'), hhea);
    tt.AddTable(SfntTag('s', 'b', 'i', 'x'), {0, 1, 0, 0, 0, 0, 0, 0});
    tt.AddTable(SfntTag('g', 'l', 'y', 'f'), {});
    tt.AddTable(SfntTag('l', 'o', 'c', 'a'), {1, 2});
    size = NxFontFamilies::FontDataForCtFont(&tt, data);
    v.assign(data, data + size);
    std::free(data);
    EXPECT_EQ(ReadU32BE(v, 0), 0x00010000u);
    // Four tables were added and the made OS/2 is the fifth: range 4 * 16 = 64, selector 2, shift
    // 80 - 64 = 16.
    EXPECT_EQ(ReadU16BE(v, 4), 5);
    EXPECT_EQ(ReadU16BE(v, 6), 64);
    EXPECT_EQ(ReadU16BE(v, 8), 2);
    EXPECT_EQ(ReadU16BE(v, 10), 16);
    // Record 2 is 'glyf'. Its tag reads 0, but it keeps its place, so the count in the header
    // still fits the directory.
    EXPECT_EQ(ReadU32BE(v, 12 + 16 * 2), 0u) << "a table without data keeps an empty record";
    // The made table is appended after the font's own, not sorted in by tag.
    const size_t last = 12 + 16 * 4;
    EXPECT_EQ(ReadU32BE(v, last), SfntTag('O', 'S', '/', '2'));
    EXPECT_EQ(ReadU32BE(v, last + 12), 100u);
    const size_t os2 = ReadU32BE(v, last + 8);
    EXPECT_EQ(ReadU16BE(v, os2), 1);
    EXPECT_EQ(ReadU16BE(v, os2 + 4), 700);
    // Only the italic bit is set; weight 700 does not bring the bold bit with it.
    EXPECT_EQ(ReadU16BE(v, os2 + 62), 1);
    EXPECT_EQ(ReadU16BE(v, os2 + 74), 1792);
    // The descender of -512 is stored here as a positive distance.
    EXPECT_EQ(ReadU16BE(v, os2 + 76), 512);
    const size_t sbix = ReadU32BE(v, 12 + 16 + 8);
    EXPECT_EQ(v[sbix + 3], 1) << "sbix flags bit 0 set";

    FakeSystemFont two;
    two.AddTable(SfntTag('O', 'S', '/', '2'), {1, 2, 3, 4});
    two.AddTable(SfntTag('c', 'm', 'a', 'p'), {1, 2, 3, 4});
    size = NxFontFamilies::FontDataForCGFont(&two, data);
    v.assign(data, data + size);
    std::free(data);
    // An exact power of two leaves no shift: 2 * 16 = 32, selector 1, shift 0.
    EXPECT_EQ(ReadU16BE(v, 6), 32);
    EXPECT_EQ(ReadU16BE(v, 8), 1);
    EXPECT_EQ(ReadU16BE(v, 10), 0);
    EXPECT_EQ(NxFontFamilies::FontDataForCtFont(nullptr, data), 0);
}
