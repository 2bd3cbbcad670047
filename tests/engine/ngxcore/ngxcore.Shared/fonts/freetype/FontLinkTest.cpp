// Fallback faces for characters the requested face lacks.
#include <fontconfig/fontconfig.h>

#include "FreeTypeFixture.h"
#include "base/TextEncoding.h"

using namespace ngxcore;
using ngxtest::Font;

namespace {

// The tests ask the engine for a face that has a character the source face lacks, and check the
// answer against fontconfig queried directly. Both the engine language and m_mapFontLink are
// static and outlive a test. The inherited TearDown puts the language back but leaves the map, so
// a test that depends on the map must clear it or count from its starting size.
class FontLink : public ngxtest::FreeTypeTest {};

// Whether fontconfig lists a face of the family covering ch for the language.
bool FontconfigCovers(const std::u16string& family, char32_t ch, const char* language) {
    const std::string name = u16stringToString(family, 0);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    // FcFontList returns patterns holding just the objects named here, so both properties read in
    // the loop have to be listed.
    FcObjectSet* objects = FcObjectSetBuild(FC_CHARSET, FC_LANG, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    bool covers = false;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcCharSet* chars = nullptr;
        FcLangSet* langs = nullptr;
        // The character and the language must come from one and the same face. FcLangEqual asks
        // for the exact language: a face for "zh-cn" compared with "zh-tw" differs in territory
        // and does not count. The charset and langset belong to the pattern, so they are not freed
        // here and end with the set.
        if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &chars) == FcResultMatch &&
            FcPatternGetLangSet(set->fonts[i], FC_LANG, 0, &langs) == FcResultMatch &&
            FcCharSetHasChar(chars, ch) &&
            FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(language)) == FcLangEqual)
            covers = true;
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return covers;
}

TEST_F(FontLink, KanjiMissingFromALatinFontComesFromAFamilyCoveringItForTheLanguage) {
    NxFreeType ft;
    const tagLOGFONT src = Font(u"DejaVu Sans");
    tagLOGFONT dst{};
    ASSERT_TRUE(ft.GetFontLink(&src, &dst, 0x6F22, false, 17));  // 漢
    EXPECT_TRUE(FontconfigCovers(FaceNameOf(dst), 0x6F22, "ja")) << u16stringToString(FaceNameOf(dst), 0);
    EXPECT_EQ(dst.lfPitchAndFamily, 0);

    // A Traditional Chinese engine asks for Traditional Chinese faces.
    Ngx::m_LangID = 0x0404;
    // A new source face gives a new cache key. The key holds no engine language, so asking for
    // DejaVu Sans again would return the answer kept for Japanese above.
    tagLOGFONT other = Font(u"DejaVu Serif");
    ASSERT_TRUE(ft.GetFontLink(&other, &dst, 0x6F22, false, 17));
    EXPECT_TRUE(FontconfigCovers(FaceNameOf(dst), 0x6F22, "zh-tw")) << u16stringToString(FaceNameOf(dst), 0);
}

// The family fontconfig itself puts first for a text of that orthography
// (its own language tags: "zh-cn", "zh-tw", "ja") with the character.
std::string FontconfigFirstFamily(const char* language, char32_t ch) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language));
    // Both substitutions have to run before FcFontSort: the first applies the configured rules,
    // the second fills in the defaults that matching relies on.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    // FcFalse turns trimming off, so faces that add no new characters to those before them stay in
    // the list and the order is the complete one.
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    std::string family;
    for (int i = 0; sorted && i < sorted->nfont && family.empty(); ++i) {
        FcCharSet* chars = nullptr;
        FcChar8* name = nullptr;
        // The first face with the character ends the loop, because family is then no longer empty.
        // The name points into the pattern and is copied before the set is destroyed.
        if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &chars) == FcResultMatch &&
            FcCharSetHasChar(chars, ch) &&
            FcPatternGetString(sorted->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch)
            family = reinterpret_cast<const char*>(name);
    }
    if (sorted) FcFontSetDestroy(sorted);
    FcPatternDestroy(pattern);
    return family;
}

TEST_F(FontLink, HanFallsBackToTheFaceOfItsChineseOrJapaneseForms) {
    constexpr char32_t kBone = 0x9AA8;  // 骨, drawn differently in China, Taiwan and Japan
    const std::string simplified = FontconfigFirstFamily("zh-cn", kBone);
    const std::string traditional = FontconfigFirstFamily("zh-tw", kBone);
    const std::string japanese = FontconfigFirstFamily("ja", kBone);
    // When fontconfig puts one family first for both, a wrong choice could not be seen. The test
    // is also skipped if no face has the character, since all three names are then empty and
    // equal.
    if (simplified == japanese || traditional == japanese)
        GTEST_SKIP() << "the installed faces do not tell the Chinese forms from the Japanese ones";
    struct Case {
        int language;
        unsigned short script;
        const std::string& family;
    };
    // Scripts 73 and 74 decide the form themselves, even under 0x0409. Script 17 leaves it to the
    // engine language: 0x0804 gives simplified, 0x0404 and 0x0C04 traditional, 0x0411 and 0x0409
    // Japanese.
    const Case cases[] = {
        {0x0804, 17, simplified},  {0x0804, 73, simplified},  {0x0409, 73, simplified},
        {0x0409, 74, traditional}, {0x0404, 17, traditional}, {0x0C04, 17, traditional},
        {0x0411, 17, japanese},    {0x0409, 17, japanese},
    };
    NxFreeType ft;
    const tagLOGFONT src = Font(u"DejaVu Sans");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.language << std::dec << " script " << c.script);
        Ngx::m_LangID = c.language;
        NxFreeType::m_mapFontLink.clear();  // the answers are kept whatever the engine language
        tagLOGFONT dst{};
        ASSERT_TRUE(ft.GetFontLink(&src, &dst, kBone, false, c.script));
        EXPECT_EQ(g_Fontfamily->GetFamilyName(FaceNameOf(dst)), c.family);
    }
    // Later tests in the process would otherwise find the last row's answers under the same keys.
    NxFreeType::m_mapFontLink.clear();
}

TEST_F(FontLink, AnswersAreCachedPerKeyIncludingFailures) {
    NxFreeType ft;
    tagLOGFONT src = Font(u"DejaVu Sans Mono");
    tagLOGFONT dst{};
    // The map may already hold answers from earlier tests, so the counts below are relative to
    // this size.
    const size_t before = NxFreeType::m_mapFontLink.size();
    ASSERT_TRUE(ft.GetFontLink(&src, &dst, 0x0627, false, 2));  // Arabic alef
    const std::u16string first = FaceNameOf(dst);
    ASSERT_TRUE(ft.GetFontLink(&src, &dst, 0x0627, false, 2));
    EXPECT_EQ(FaceNameOf(dst), first);
    EXPECT_EQ(NxFreeType::m_mapFontLink.size(), before + 1);
    // The key joins face name, charset, pitch, script and code point, the last in decimal: 0x0627
    // is 1575.
    EXPECT_EQ(
        NxFreeType::m_mapFontLink.count(u"DejaVu Sans MonoCharSet-0PitchAndFamily-0_script-2_glyph-1575"),
        1u);
    // The pitch is part of the key, so the same character becomes a second entry, although the
    // answer still has pitch 0.
    src.lfPitchAndFamily = 1;
    ASSERT_TRUE(ft.GetFontLink(&src, &dst, 0x0627, false, 2));
    EXPECT_EQ(dst.lfPitchAndFamily, 0);
    EXPECT_EQ(NxFreeType::m_mapFontLink.size(), before + 2);

    // A private-use code point no font has: false, and false again from the cache.
    EXPECT_FALSE(ft.GetFontLink(&src, &dst, 0x10FFFD, false, 0));
    // A failed search writes the source's own face name over the linked one that dst held from the
    // call before.
    EXPECT_EQ(FaceNameOf(dst), u"DejaVu Sans Mono");
    EXPECT_FALSE(ft.GetFontLink(&src, &dst, 0x10FFFD, false, 0));
    EXPECT_EQ(NxFreeType::m_mapFontLink.size(), before + 3);

    // A lone high surrogate of unknown script is refused before the cache.
    EXPECT_FALSE(ft.GetFontLink(&src, &dst, 0xD83D, false, 103));
    EXPECT_EQ(NxFreeType::m_mapFontLink.size(), before + 3);
}

TEST_F(FontLink, LinkedFacesOpenSizedAndEmojiGoesToTheColourFace) {
    NxFreeType ft;
    tagLOGFONT lf = Font(u"DejaVu Sans", -240);
    // Escapement counts tenths of a degree, so 900 is a quarter turn.
    lf.lfEscapement = 900;
    FT_Face primary = nullptr, linked = nullptr;
    ASSERT_EQ(ft.face_requester(&lf, nullptr, &primary, 720, 720, false, 0, true), 0);
    ASSERT_EQ(ft.GetLinkFace_requester(&lf, 0x65E5, primary, &linked, 720, 720, false, 17), 0);
    EXPECT_NE(FT_Get_Char_Index(linked, 0x65E5), 0u);
    // Height -240 at 720 dpi is 240 pixels per em; the linked face must get the size of the
    // request, not keep one of its own.
    EXPECT_EQ(linked->size->metrics.y_ppem, 240);
    FT_Matrix m;
    FT_Get_Transform(linked, &m, nullptr);
    // xy is minus the sine of the angle in 16.16, so 90 degrees gives -65536. The linked face has
    // to turn with the primary one.
    EXPECT_EQ(m.xy, -65536);

    ASSERT_EQ(ft.GetLinkFace_requester(&lf, 0x1F600, primary, &linked, 720, 720, false, 174), 0);
    EXPECT_STREQ(linked->family_name, kColorEmojiFamily);
    EXPECT_NE(FT_Get_Char_Index(linked, 0x1F600), 0u);

    // With no face to link, the result is 1 instead of the 0 that means success.
    EXPECT_EQ(ft.GetLinkFace_requester(&lf, 0x10FFFD, primary, &linked, 720, 720, false, 0), 1);
}

TEST(CharacterSets, ScriptsAndCodePageBits) {
    // 134 and 136 map to 73 and 74, the scripts that choose simplified and traditional forms in
    // the Han test above.
    const std::pair<unsigned long, unsigned short> scripts[] = {
        {0, 25},   {162, 25}, {2, 129}, {128, 54}, {130, 18}, {134, 73}, {136, 74},
        {161, 14}, {177, 19}, {178, 2}, {204, 8},  {222, 38}, {238, 0},  {77, 0},
    };
    for (const auto& [charset, script] : scripts)
        EXPECT_EQ(NxFreeType::GetScript(charset), script) << charset;
    // A charset comes back as asked when its code page bit is set: bit 17 of 0x20001 for 128, bit
    // 21 of 0x200000 for 130. Without the bit the answer is 0, as for 136.
    EXPECT_EQ(NxFreeType::GetCharSet(0x20001, 128), 128u);
    EXPECT_EQ(NxFreeType::GetCharSet(0x20001, 136), 0u);
    EXPECT_EQ(NxFreeType::GetCharSet(0x200000, 0), 0u);
    EXPECT_EQ(NxFreeType::GetCharSet(0x200000, 130), 130u);
    // Asking for charset 2 can return a different one: bits 2 and 18 are set, and the charset of
    // bit 18 is answered.
    EXPECT_EQ(NxFreeType::GetCharSet(0x40004, 2), 134u);
    EXPECT_EQ(NxFreeType::GetCharSet(0, 204), 0u);
}

}  // namespace
