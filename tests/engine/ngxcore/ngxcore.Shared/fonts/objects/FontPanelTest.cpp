// The font panel, its face table and the style lists of the enumeration.
#include "fonts/objects/FontPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FixtureCatalogue.h"

using namespace ngxcore;
using fixture::Face;
using fixture::StyleName;

namespace {

using FontPanel = fixture::Catalogue;

// Lists the faces in table order, so that a comparison checks the sorting too. The table exists
// while a panel does, so a panel must be alive here.
std::vector<std::u16string> Faces() {
    std::vector<std::u16string> faces;
    for (const CNxFontInfo& e : *CFontPanel::m_pFaceTbl) faces.push_back(Face(e));
    return faces;
}

// Returns a pointer into the shared table, good until the table is next rebuilt or freed, or null
// when the face is not listed.
const CNxFontInfo* Entry(const std::u16string& face) {
    for (const CNxFontInfo& e : *CFontPanel::m_pFaceTbl)
        if (Face(e) == face) return &e;
    return nullptr;
}

}  // namespace

TEST_F(FontPanel, FaceTableIsSortedByCodeUnitsWithoutExcludedFaces) {
    CFontPanel panel;
    panel.EnumFont();
    // Fourteen families less three excluded leave eleven. Plain code-unit order puts "DejaVu Sans"
    // before "Delta" because j is less than l, and "Han Two" before "Hangul Sans" because a space
    // is less than g. A language-aware sort could order them differently.
    const std::vector<std::u16string> expected = {
        u"Alpha Sans", u"Beta Serif",  u"DejaVu Sans", u"Delta",       u"Epsilon",   u"Gamma",
        u"Han Two",    u"Hangul Sans", u"Kana Gothic", u"Kana Mincho", u"zeta lower"};
    EXPECT_EQ(Faces(), expected) << "no '@', \"NX Frame\" or \"TV Face\" faces; upper case sorts first";
}

TEST_F(FontPanel, CharacterSetsOfTheFaceTable) {
    {
        // Western: first reported character set wins, except that an East
        // Asian one replaces a non-East-Asian one.
        CFontPanel panel;
        panel.EnumFont();
        const CNxFontInfo* alpha = Entry(u"Alpha Sans");
        ASSERT_NE(alpha, nullptr);
        EXPECT_EQ(alpha->elfLogFont.lfCharSet, 0);
        // The mark comes from the Hebrew code-page bit of Alpha Sans, although its character set
        // stays 0.
        EXPECT_EQ(alpha->m_nRTL, 1u);
        // The probe carries little more than a face name, so the first two answers come from the
        // table entry of that name. With character set 178, Arabic, the descriptor itself is
        // enough, whatever its face.
        CNxFontInfo probe;
        probe.SetFaceName(u"Alpha Sans");
        EXPECT_EQ(CFontPanel::CheckRTLfont(&probe), 1);
        probe.SetFaceName(u"Beta Serif");
        EXPECT_EQ(CFontPanel::CheckRTLfont(&probe), 0);
        probe.elfLogFont.lfCharSet = 178;
        EXPECT_EQ(CFontPanel::CheckRTLfont(&probe), 1);
        EXPECT_EQ(Entry(u"Han Two")->elfLogFont.lfCharSet, 128) << "128 then 134 keeps 128";
        EXPECT_EQ(Entry(u"Kana Gothic")->elfLogFont.lfCharSet, 128);
        EXPECT_EQ(Face(CFontPanel::DefFontE), u"Kana Gothic")
            << "the last new family first reported single-byte, though it later became 128";
        EXPECT_EQ(Face(CFontPanel::DefFontJ), u"Kana Mincho") << "the first new multi-byte family";
    }
    // The panel above is out of scope by now, so its end cannot touch the table made for this new
    // setup.
    Use(0x409, true, "Han Two");
    {
        CFontPanel panel;
        panel.EnumFont();
        EXPECT_EQ(Face(CFontPanel::DefFontJ), u"Han Two") << "the named family, though met after another";
    }
    // No family is called "Nowhere", so the default falls to the order in which families are met.
    Use(0x411, true, "Nowhere");
    CFontPanel japanese;
    japanese.EnumFont();
    EXPECT_EQ(Entry(u"Kana Gothic")->elfLogFont.lfCharSet, 128) << "0 then the system's 128";
    EXPECT_EQ(Face(CFontPanel::DefFontJ), u"Kana Mincho") << "Kana Gothic came first, but as 0";
    EXPECT_EQ(CFontPanel::IsDBCSSystem, 1);
}

// Enumeration adds the missing ones of Regular, Italic, Bold and BoldItalic to the installed
// styles and orders the list by weight. Delta has 300 and 500: its added Italic takes 300, the
// weight that serves as regular, and Bold and BoldItalic are added at 700. Epsilon has just an
// Italic, so it gains BoldItalic and no upright style. Black stays as an extra style after the
// four.
TEST_F(FontPanel, StyleListsAreCompletedAndOrdered) {
    CFontPanel panel;
    panel.EnumFont();
    // "NX Frame 1" is in the catalogue but gives an empty list, just as it is kept out of the face
    // table.
    struct Case {
        const char16_t* face;
        std::vector<std::u16string> styles;
        std::vector<long> weights;
    } cases[] = {
        {u"Alpha Sans", {u"Regular", u"Italic", u"Bold", u"BoldItalic"}, {400, 400, 700, 700}},
        {u"Delta", {u"Light", u"Italic", u"Medium", u"Bold", u"BoldItalic"}, {300, 300, 500, 700, 700}},
        {u"Epsilon", {u"Italic", u"BoldItalic"}, {400, 700}},
        {u"Beta Serif", {u"Regular", u"Italic", u"Bold", u"BoldItalic", u"Black"}, {400, 400, 700, 700, 900}},
        {u"Nowhere", {}, {}},
        {u"NX Frame 1", {}, {}},
    };
    for (const Case& c : cases) {
        CNxFontInfoList list;
        CFontPanel::EnumFont(c.face, list, 1);
        std::vector<std::u16string> styles;
        std::vector<long> weights;
        for (const CNxFontInfo& e : list) {
            styles.push_back(StyleName(e));
            weights.push_back(long(e.elfLogFont.lfWeight));
            EXPECT_EQ(Face(e), c.face);
        }
        // The label is the first five units of the face, so a face added to the cases must have at
        // least five, as "Delta" just does.
        EXPECT_EQ(styles, c.styles) << std::string(c.face, c.face + 5);
        EXPECT_EQ(weights, c.weights) << std::string(c.face, c.face + 5);
    }
    // The regular style of a family without a 400 is the first side of 400 met.
    CFontPanel::tagStyleFlag flags;
    CNxFontInfoList delta;
    CFontPanel::EnumFont(u"Delta", delta, 1);
    // Cuts the completed list back to its first entry, so that CheckEnumStyle has no style at 400
    // or above to choose.
    delta.resize(1);  // Light only
    EXPECT_EQ(CFontPanel::CheckEnumStyle(delta, flags).elfLogFont.lfWeight, 300);
}

TEST_F(FontPanel, JapaneseProfileGivesTheMultiByteFaceAt24Points) {
    Use(0x411);
    CFontPanel panel;
    panel.LoadProfile();
    EXPECT_EQ(CFontPanel::IsDBCSSystem, 1);
    CNxFontInfo f;
    panel.GetFontInfo(f);
    EXPECT_EQ(Face(f), u"Kana Mincho");
    EXPECT_EQ(f.m_nPoint, 240);
    // Kind 2 means that the font's character set is the system's own, not merely some East Asian
    // one.
    EXPECT_EQ(f.IsMBFont(), 2);
    EXPECT_EQ(Face(panel.m_fontSB), u"Alpha Sans");
    EXPECT_EQ(Face(panel.m_fontRTL), u"");

    // The same calls under an English setup now give the single-byte face, so the choice follows
    // the language and not the panel code path.
    Use(0x409);
    CFontPanel english;
    english.LoadProfile();
    english.GetFontInfo(f);
    EXPECT_EQ(Face(f), u"Alpha Sans");
    EXPECT_EQ(f.m_nPoint, 240);
    EXPECT_EQ(StyleName(f), u"Regular");
}

// Japanese as the language is not enough: with no East Asian family in the catalogue the
// double-byte mode stays off, and the panel uses the single-byte default although a Japanese
// default face is still named.
TEST_F(FontPanel, JapaneseWithoutEastAsianFamiliesRunsSingleByte) {
    Use(0x411, false);
    CFontPanel panel;
    panel.LoadProfile();
    EXPECT_EQ(CFontPanel::IsDBCSSystem, 0);
    CNxFontInfo f;
    panel.GetFontInfo(f);
    EXPECT_EQ(Face(f), u"Alpha Sans");
}

TEST_F(FontPanel, SetFontInfoStoresTheChosenFont) {
    CFontPanel panel;
    panel.LoadProfile();
    CNxFontInfo hebrew;
    hebrew.SetFaceName(u"Beta Serif");
    // Character set 177, Hebrew, makes the panel store the font as its right-to-left font as well
    // as its single-byte one.
    hebrew.elfLogFont.lfCharSet = 177;
    hebrew.SetPoint(5);
    hebrew.m_color = CNxColor(0x00FF00, 2);
    // The colour comes with its document's sheet; the panel outlives every
    // document, so it keeps the value and not the sheet (never read here).
    int document = 0;
    // The address of a local int stands in for a sheet. It may be compared and cleared but must
    // not be followed.
    hebrew.m_color.SetLayoutSheet(reinterpret_cast<CLayoutSheet*>(&document));
    panel.SetFontInfo(hebrew);
    for (const CNxColor* c : {&panel.m_fontSB.m_color, &panel.m_fontMB.m_color, &panel.m_fontRTL.m_color,
                              &panel.m_textColor})
        EXPECT_EQ(c->GetLayoutSheet(), nullptr);
    EXPECT_EQ(Face(panel.m_fontSB), u"Beta Serif");
    EXPECT_EQ(Face(panel.m_fontRTL), u"Beta Serif");
    // SetPoint raised the requested 5 to the minimum of 10, which is one point.
    EXPECT_EQ(panel.m_fontSB.m_nPoint, 10);
    EXPECT_EQ(panel.m_textColor.m_rgbColor, 0x00FF00u);
    EXPECT_EQ(panel.m_styleList.size(), 5u) << "the styles of the chosen face";

    CNxFontInfo plain;
    plain.SetFaceName(u"Gamma");
    plain.elfLogFont.lfCharSet = 0;
    panel.SetFontInfo(plain);
    EXPECT_EQ(Face(panel.m_fontSB), u"Gamma");
    EXPECT_EQ(Face(panel.m_fontRTL), u"Beta Serif") << "a face without Hebrew or Arabic leaves it";

    CFontPanel whole, fonts;
    whole.Copy(panel);
    // The cast selects the Copy overload for the base class. Both copies read the same object, so
    // any difference between them comes from the overload.
    fonts.Copy(static_cast<CNxPanel*>(&panel));
    for (CFontPanel* c : {&whole, &fonts}) {
        EXPECT_EQ(Face(c->m_fontSB), u"Gamma");
        EXPECT_EQ(Face(c->m_fontRTL), u"Beta Serif");
        EXPECT_EQ(c->m_textColor.m_rgbColor, panel.m_textColor.m_rgbColor);
    }
    EXPECT_EQ(whole.m_styleList.size(), panel.m_styleList.size());
    EXPECT_TRUE(fonts.m_styleList.empty()) << "the panel-base copy leaves the style list";
}

TEST_F(FontPanel, CharacterSetsOfCodePagesAndSmallQueries) {
    // Code page 28598 is Hebrew and gives 177. UTF-8 belongs to no single script and gives 1, the
    // default character set.
    EXPECT_EQ(CFontPanel::GetCurrentCharSet(28598), 177);
    EXPECT_EQ(CFontPanel::GetCurrentCharSet(65001), 1);
    EXPECT_EQ(CFontPanel::GetCurrentCharSet(-1), 1) << "no system code page yet";
    Use(0x412);
    // Creating the panel under Korean is what sets the system code page, so -1 now answers 129
    // where it answered 1 before.
    CFontPanel korean;
    EXPECT_EQ(CFontPanel::GetCurrentCharSet(-1), 129);
    // The result is the matching bit and not a plain yes: 0xFF contains 8 and returns 8, while 7
    // lacks it and returns 0.
    EXPECT_EQ(korean.IsAtrEnable(0xFF), 8u);
    EXPECT_EQ(korean.IsAtrEnable(7), 0u);

    korean.LoadProfile();
    CNxFontInfo f;
    f.SetFaceName(u"Gamma");
    f.m_nStyle = 3;
    f.SetPoint(150);
    CFontStatus status;
    status.SetFontStatus(f);
    // The descriptor's style of 3 is not carried over, while its size and face are.
    EXPECT_EQ(status.m_nStyle, 0);
    EXPECT_EQ(status.m_nPoint, 150);
    EXPECT_EQ(status.m_strFace, u"Gamma");
    // Taken from a panel, the status does carry the style, here that of the single-byte font,
    // which m_bSBFont marks as the one in use.
    korean.m_fontSB.m_nStyle = 2;
    korean.m_bSBFont = true;
    status.SetFontStatus(&korean);
    EXPECT_EQ(status.m_nStyle, 2);
}

TEST_F(FontPanel, TheLastPanelFreesTheFaceTable) {
    {
        CFontPanel a;
        a.EnumFont();
        {
            // A second panel shares the table that is already there, and its end must leave the
            // table to the first.
            CFontPanel b;
            EXPECT_FALSE(CFontPanel::m_pFaceTbl->empty());
        }
        ASSERT_NE(CFontPanel::m_pFaceTbl, nullptr);
    }
    EXPECT_EQ(CFontPanel::m_pFaceTbl, nullptr);
    // Creating a panel allocates the table but does not fill it; that waits for EnumFont().
    CFontPanel c;
    ASSERT_NE(CFontPanel::m_pFaceTbl, nullptr);
    EXPECT_TRUE(CFontPanel::m_pFaceTbl->empty());
}

TEST_F(FontPanel, TheFaceTableFollowsTheInstalledFamilies) {
    CFontPanel first;
    first.EnumFont();
    const std::vector<std::u16string> before = Faces();
    // Spoils the shared default on purpose: the second enumeration must work it out again and not
    // just keep what it finds.
    CFontPanel::DefFontJ.SetFaceName(u"Changed");
    first.EnumFont();
    EXPECT_EQ(Faces(), before);
    EXPECT_EQ(Face(CFontPanel::DefFontJ), u"Kana Mincho") << "the same catalogue gives the same defaults";

    g_Fontfamily->m_listSystem.push_back(
        fixture::Family("Aardvark", fixture::kLatin, {{"Regular", 400, false}}));
    CFontPanel second;
    second.EnumFont();
    ASSERT_NE(Entry(u"Aardvark"), nullptr) << "a family installed since is listed";
    // Takes off exactly the family added above, because nothing was appended after it.
    g_Fontfamily->m_listSystem.pop_back();
    second.EnumFont();
    EXPECT_EQ(Faces(), before) << "and a family removed since is not";
}
