// Substitute faces for fonts that are not installed, and the old symbol-font names.
#include "FreeTypeFixture.h"

using namespace ngxcore;
using ngxtest::Font;

namespace {

// The tests cover the choice of a replacement for a missing face by name, charset, language and
// script, and the lookup by PostScript name.
class Substitution : public ngxtest::FreeTypeTest {};

TEST_F(Substitution, GenericNamesDefaultsAndCharacterSets) {
    struct Case {
        const char16_t* face;
        unsigned short script;
        uint8_t charSet;
        int langId;
        const char16_t* replacement;
        bool result;
    };
    // A leading @ carries over to the replacement. For an unknown face with script 0, charset 1
    // lets the language decide: 0x412 gives the Japanese default and 0x409 the Latin one. With
    // charset 0 even 0x411 gives the Latin one.
    const Case cases[] = {
        {u"MS Gothic Pro", 25, 0, 0x409, u"Duvuzi Varozo-Z", true},
        {u"MS Gothic Pro", 25, 0, 0x411, u"divuroV", true},
        {u"@Old Mincho", 0, 0, 0x409, u"@Daredezo Riruri-Z", true},
        {u"Kyoto ゴシック", 54, 0, 0x409, u"Duvuzi Varozo-Z", true},
        // Case counts: no row, then the script's own rule.
        {u"ms gothic pro", 25, 0, 0x409, u"DejaVu Sans", true},
        {u"ms gothic pro", 0, 128, 0x409, u"Noto Sans CJK JP", true},
        {u"Arial Unicode MS", 0, 0, 0x409, u"Noto Sans CJK JP", true},
        {u"Arial Unicode MS", 25, 0, 0x409, u"DejaVu Sans", true},
        {u"Unknown Face", 0, 1, 0x412, u"Noto Sans CJK JP", true},
        {u"Unknown Face", 0, 1, 0x409, u"DejaVu Sans", true},
        {u"Unknown Face", 0, 0, 0x411, u"DejaVu Sans", true},
    };
    for (const Case& c : cases) {
        Ngx::m_LangID = c.langId;
        tagLOGFONT lf = Font(c.face);
        lf.lfCharSet = c.charSet;
        std::u16string replacement;
        EXPECT_EQ(NxFreeType::GetReplaceFont(&lf, replacement, c.script, true), c.result)
            << std::string(c.face, c.face + 3);
        EXPECT_EQ(replacement, c.replacement);
    }
}

TEST_F(Substitution, ScriptSearchFindsACoveringFamilyOrFallsBackToTheDefault) {
    tagLOGFONT lf = Font(u"Unknown Face");
    std::u16string replacement;
    // Resource families only, and the engine's folder holds none.
    EXPECT_FALSE(NxFreeType::GetReplaceFont(&lf, replacement, 8, false));
    // The result is false, yet the replacement is still filled with the default face, so callers
    // have a name to use either way.
    EXPECT_EQ(replacement, u"DejaVu Sans");
    tagLOGFONT at = Font(u"@Unknown Face");
    EXPECT_FALSE(NxFreeType::GetReplaceFont(&at, replacement, 8, false));
    EXPECT_EQ(replacement, u"@DejaVu Sans");

    // Han goes to the script search, which finds a family covering it.
    ASSERT_TRUE(NxFreeType::GetReplaceFont(&lf, replacement, 17, true));
    std::list<NxFontFamily*> families;
    g_Fontfamily->GetSystemFontFamilies(&families);
    // Stays false if no listed family has the replacement's name, so the check also proves that
    // the family is installed.
    bool covers = false;
    for (NxFontFamily* f : families)
        if (f->getLocalName() == replacement) covers = f->IsScriptAvailable(17, f->GetStyleName(400, false));
    EXPECT_TRUE(covers);
}

TEST_F(Substitution, PostScriptNameBecomesTheFamilyAndWeight) {
    tagLOGFONT lf = Font(u"DejaVuSans-Bold");
    // The font is rewritten in place: the weight of 400 set by Font becomes 700 because the name
    // belongs to the bold face.
    ASSERT_TRUE(NxFreeType::GetReplaceFontByPostName(&lf));
    EXPECT_EQ(FaceNameOf(lf), u"DejaVu Sans");
    EXPECT_EQ(lf.lfWeight, 700);
    tagLOGFONT none = Font(u"NoSuch-PostScript");
    EXPECT_FALSE(NxFreeType::GetReplaceFontByPostName(&none));
    // An unknown PostScript name leaves the face name as it was.
    EXPECT_EQ(FaceNameOf(none), u"NoSuch-PostScript");
}

}  // namespace
