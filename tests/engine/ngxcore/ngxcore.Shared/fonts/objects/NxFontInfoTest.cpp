// The font descriptor: sizes, style choice, comparison, substitution and its
// nxFontInfo element.
#include "fonts/objects/NxFontInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FixtureCatalogue.h"
#include "package/NgxCtrl.h"

using namespace ngxcore;
using fixture::Face;
using fixture::kLatin;
using fixture::StyleName;

namespace {

// Adds an enumerated panel and an XML document to the catalogue. A test that calls Use() loses
// this panel, because Use() runs the TearDown() below, and has to create its own one afterwards.
class FontInfo : public fixture::Catalogue {
protected:
    void SetUp() override {
        // Must come first: the base setup runs TearDown(), which would drop a panel made earlier
        // and clear its face table.
        Catalogue::SetUp();
        panel = std::make_unique<CFontPanel>();
        panel->EnumFont();
        ASSERT_TRUE(ctrl.InitXMLPaser(0));
        ctrl.CreateXML("document");
        body = ctrl.CreateBodyNode();
        ASSERT_NE(body, nullptr);
    }
    void TearDown() override {
        // The panel goes before the shared state is reset, since ending the last panel frees the
        // face table and the base then sets the panel count to 0. On a second run the pointer is
        // already empty and this does nothing.
        panel.reset();
        Catalogue::TearDown();
    }

    // Tells a missing attribute from an empty one by returning "(absent)". The libxml2 string is
    // copied before it is freed, so the result needs no cleanup.
    std::string Attr(xmlNodePtr n, const char* name) {
        xmlChar* v = xmlGetProp(n, BAD_CAST name);
        std::string s = v ? reinterpret_cast<const char*>(v) : "(absent)";
        xmlFree(v);
        return s;
    }
    // An nxFontInfo element with the given attributes of its two children.
    xmlNodePtr Element(std::vector<std::pair<const char*, const char*>> logFont,
                       std::vector<std::pair<const char*, const char*>> ext) {
        // The reader looks for text:nxFontInfo below the node it is given, so the holder is
        // returned and not the element itself. A fresh holder for each call keeps one element from
        // being found in place of another. Empty lists give children without attributes, which is
        // how defaults are tested.
        xmlNodePtr holder = ctrl.CreateNode("text:text", body);
        xmlNodePtr info = ctrl.CreateNode("text:nxFontInfo", holder);
        xmlNodePtr lf = ctrl.CreateNode("text:logFont", info);
        xmlNodePtr fe = ctrl.CreateNode("text:fontExt", info);
        for (auto& [k, v] : logFont) xmlSetProp(lf, BAD_CAST k, BAD_CAST v);
        for (auto& [k, v] : ext) xmlSetProp(fe, BAD_CAST k, BAD_CAST v);
        return holder;
    }

    std::unique_ptr<CFontPanel> panel;
    CNgxCtrl ctrl{nullptr, 0};
    xmlNodePtr body = nullptr;
};

}  // namespace

TEST_F(FontInfo, DefaultsAndSizeClamping) {
    CNxFontInfo f;
    // The height is the size with its sign turned, and it follows the clamped value: a request of
    // 5 gives size 10 and height -10.
    EXPECT_EQ(f.elfLogFont.lfHeight, -288);
    EXPECT_EQ(f.m_nPoint, 288);
    EXPECT_EQ(f.m_nOrgPoint, 288);
    EXPECT_EQ(f.m_color.m_nColorNumber, 1);
    f.SetPoint(5, 0);
    EXPECT_EQ(f.m_nPoint, 10);
    EXPECT_EQ(f.elfLogFont.lfHeight, -10);
    f.SetPoint(12000, 0);
    EXPECT_EQ(f.m_nPoint, 9999);
    // After second arguments of 0, 0 and now -1 the reference size is still the initial 288; the
    // 150 below does replace it.
    f.SetPoint(120, -1);
    EXPECT_EQ(f.m_nOrgPoint, 288);
    f.SetPoint(120, 150);
    EXPECT_EQ(f.m_nOrgPoint, 150);

    // Bold begins above 500, so a Medium weight is not bold.
    f.elfLogFont.lfWeight = 501;
    EXPECT_EQ(f.IsBold(), 1);
    f.elfLogFont.lfWeight = 500;
    EXPECT_EQ(f.IsBold(), 0);

    // A stored record goes through the same lower limit as SetPoint: 5 is read as 10.
    NXFONTINFO stored{};
    stored.size = 5;
    stored.effect = 3221;  // the older identifier of SHADOW
    f.SetFontInfo(&stored);
    EXPECT_EQ(f.m_nPoint, 10);
    EXPECT_EQ(f.m_nEffect, CNxFontInfo::SHADOW);
    // A value above the former identifiers means nothing here and becomes no effect.
    stored.effect = 4000;
    f.SetFontInfo(&stored);
    EXPECT_EQ(f.m_nEffect, CNxFontInfo::NOEFFECT);
    // Only the eight former identifiers are translated; every other value
    // below them is the record's own and is kept as it stands.
    for (uint32_t kept : {8u, 3218u}) {
        stored.effect = kept;
        f.SetFontInfo(&stored);
        EXPECT_EQ(f.m_nEffect, int32_t(kept));
        NXFONTINFO back{};
        f.GetFontInfo(&back);
        EXPECT_EQ(back.effect, kept);
    }
}

TEST_F(FontInfo, MultiByteKindFollowsTheSystemCharacterSet) {
    Use(0x411);
    // Constructed after Use(), so that the system character set is the Japanese 128. Set 0 is then
    // single-byte, 129 is East Asian but foreign to the system, and 128 is the system's own.
    CFontPanel japanese;
    CNxFontInfo f;
    for (auto [charSet, kind] : {std::pair{0, 0}, {129, 1}, {128, 2}}) {
        f.elfLogFont.lfCharSet = uint8_t(charSet);
        EXPECT_EQ(f.IsMBFont(), kind) << charSet;
    }
}

TEST_F(FontInfo, StablySortedOnGreaterThanGivesAscendingFaces) {
    std::vector<CNxFontInfo> list(3);
    list[0].SetFaceName(u"B");
    list[1].SetFaceName(u"A");
    list[2].SetFaceName(u"C");
    // Gives "A" a far smaller size than the others, to show that the face name decides the order.
    list[1].m_nPoint = 1;
    // With an ordinary greater-than this would sort downwards. The operators are reversed, so a >
    // b holds when a's face comes first, and code that sorts with them depends on that.
    std::stable_sort(list.begin(), list.end(),
                     [](const CNxFontInfo& a, const CNxFontInfo& b) { return a > b; });
    EXPECT_EQ(Face(list[0]), u"A");
    EXPECT_EQ(Face(list[1]), u"B");
    EXPECT_EQ(Face(list[2]), u"C");
    EXPECT_TRUE(list[2] < list[0]) << "the comparisons are named against their meaning";
}

TEST_F(FontInfo, EqualityIgnoresTheEnumerationMarks) {
    CNxFontInfo a, b;
    // These three are left out of the comparison; the weight changed below is not.
    b.m_nRTL = 1;
    b.m_nFontType = 4;
    b.m_color.m_nColorNumber = 3;
    EXPECT_TRUE(a == b);
    b.elfLogFont.lfWeight = 700;
    EXPECT_FALSE(a == b);
}

TEST_F(FontInfo, QueryPicksTheStyleByWeightAndSlant) {
    // In flags 1 asks for italic, 2 for bold and 3 for both; a weight of 0 leaves the choice to
    // the flags. Gamma has 300 and 800, so a plain request gives Light and a bold one Heavy. The
    // two slanted Alpha Sans styles are not in the catalogue but come from the completion of its
    // style list.
    struct Case {
        const char16_t* face;
        unsigned flags;
        long weight;
        const char16_t* style;
        long pickedWeight;
    } cases[] = {
        {u"Beta Serif", 2, 0, u"Bold", 700},       {u"Beta Serif", 0, 0, u"Regular", 400},
        {u"Beta Serif", 0, 900, u"Black", 900},    {u"Gamma", 0, 0, u"Light", 300},
        {u"Gamma", 2, 0, u"Heavy", 800},           {u"Alpha Sans", 1, 0, u"Italic", 400},
        {u"Alpha Sans", 3, 0, u"BoldItalic", 700},
    };
    for (const Case& c : cases) {
        CNxFontInfo f;
        f.SetPoint(105);
        f.QueryEnumLogFont(c.face, c.flags, -1, c.weight);
        EXPECT_EQ(Face(f), c.face);
        EXPECT_EQ(StyleName(f), c.style) << std::string(c.face, c.face + 4) << " flags " << c.flags;
        EXPECT_EQ(f.elfLogFont.lfWeight, c.pickedWeight);
        EXPECT_EQ(f.m_nPoint, 105) << "the size stays the descriptor's own";
    }
    // A family with no installed style falls back to the default multi-byte font.
    CNxFontInfo missing;
    missing.QueryEnumLogFont(u"Nowhere Sans", 0, -1, 0);
    EXPECT_EQ(Face(missing), Face(CFontPanel::DefFontJ));
    EXPECT_EQ(Face(missing), u"Kana Mincho");

    CNxFontInfo byName;
    // This overload looks a style up by name and reports failure, where the one by flags falls
    // back to another font.
    EXPECT_TRUE(byName.QueryEnumLogFont(u"Delta", u"Medium", -1));
    EXPECT_EQ(byName.elfLogFont.lfWeight, 500);
    EXPECT_FALSE(byName.QueryEnumLogFont(u"Delta", u"Condensed", -1));
    EXPECT_FALSE(byName.QueryEnumLogFont(u"", u"Medium", -1));

    // Without a default multi-byte family (none installed, or every one met
    // first as single-byte) a missing family takes the installed substitute
    // that reading it from a file gives, never a face-less descriptor.
    Use(0x409, false);
    // The fixture's own panel went with Use(), so a new one fills the table without East Asian
    // families.
    CFontPanel western;
    western.EnumFont();
    ASSERT_FALSE(CFontPanel::m_bDefFontJExist);
    CNxFontInfo substituted;
    // The expected face is worked out by the substitution itself and not written down, so the
    // check is that both ways agree. It must not be empty, or two empty names would pass as equal.
    substituted.SetFaceName(u"Nowhere Sans");
    substituted.ChangeToInstalledFont();
    ASSERT_FALSE(Face(substituted).empty());
    CNxFontInfo unknown;
    unknown.QueryEnumLogFont(u"Nowhere Sans", 0, -1, 400);
    EXPECT_EQ(Face(unknown), Face(substituted));
}

TEST_F(FontInfo, WritesWidthAndSizeAsPointTexts) {
    CNxFontInfo f;
    f.SetFaceName(u"Beta Serif");
    // 105 tenths are written as "10.5pt", while a width of 0 is written as a bare "0".
    f.SetPoint(105, 105);
    f.elfLogFont.lfWeight = 700;
    f.m_nEffect = CNxFontInfo::OUTLINE;
    // The colour keeps red in its lowest byte, so 0x0000FF is written as "#FF0000" and must come
    // back as 0x0000FF.
    f.m_color = CNxColor(0x0000FF, 2);
    f.SerializeXML(ctrl, body, true);
    xmlNodePtr info = ctrl.GetNode("text:nxFontInfo", body);
    ASSERT_NE(info, nullptr);
    xmlNodePtr lf = ctrl.GetNode("text:logFont", info);
    xmlNodePtr ext = ctrl.GetNode("text:fontExt", info);
    EXPECT_EQ(Attr(lf, "name"), "Beta Serif");
    EXPECT_EQ(Attr(lf, "width"), "0");
    EXPECT_EQ(Attr(lf, "italic"), "false");
    EXPECT_EQ(Attr(lf, "weight"), "700");
    EXPECT_EQ(Attr(ext, "size"), "10.5pt");
    EXPECT_EQ(Attr(ext, "orgSize"), "10.5pt");
    EXPECT_EQ(Attr(ext, "effect"), "OUTLINE");
    EXPECT_EQ(Attr(ext, "textColor"), "#FF0000");
    EXPECT_EQ(Attr(ext, "textPrintColorNumber"), "2");

    CNxFontInfo back;
    back.SerializeXML(ctrl, body, false);
    EXPECT_EQ(Face(back), u"Beta Serif");
    EXPECT_EQ(back.m_nPoint, 105);
    EXPECT_EQ(back.elfLogFont.lfWeight, 700);
    // The style was never set on the written descriptor; reading derives it from the weight of
    // 700.
    EXPECT_EQ(back.m_nStyle, CNxFontInfo::kBold);
    EXPECT_EQ(back.m_nEffect, CNxFontInfo::OUTLINE);
    EXPECT_EQ(back.m_color.m_rgbColor, 0x0000FFu);
    EXPECT_EQ(back.m_color.m_nColorNumber, 2);
    EXPECT_FALSE(Ngx::m_bChangeToInstalledFont);
}

TEST_F(FontInfo, ReadingFillsDefaultsAndKeepsAliasedFaces) {
    // No attributes: "Arial", which the fonts bundle maps to an installed
    // family, so it stays as written.
    CNxFontInfo f;
    f.SerializeXML(ctrl, Element({}, {}), false);
    // The catalogue has no Arial, so without the alias the name would be replaced and the flag
    // set.
    EXPECT_EQ(Face(f), u"Arial");
    EXPECT_EQ(f.elfLogFont.lfWeight, 400);
    EXPECT_EQ(f.m_nPoint, 110);
    EXPECT_EQ(f.m_nOrgPoint, 110);
    EXPECT_FALSE(Ngx::m_bChangeToInstalledFont);

    CNxFontInfo sizes;
    // 6pt is 60 and below the size of 80, so it is raised to 80. A reference size of 0, read next,
    // is exempt and stays 0.
    sizes.SerializeXML(ctrl, Element({{"name", "Beta Serif"}}, {{"size", "8pt"}, {"orgSize", "6pt"}}), false);
    EXPECT_EQ(sizes.m_nOrgPoint, 80) << "a smaller reference size is raised to the size";
    sizes.SerializeXML(ctrl, Element({{"name", "Beta Serif"}}, {{"size", "8pt"}, {"orgSize", "0pt"}}), false);
    EXPECT_EQ(sizes.m_nOrgPoint, 0);
    // 0.1pt is 1 in tenths and is raised to 10, and a negative width is read as 0.
    sizes.SerializeXML(ctrl, Element({{"name", "Beta Serif"}, {"width", "-3pt"}}, {{"size", "0.1pt"}}),
                       false);
    EXPECT_EQ(sizes.m_nPoint, 10);
    EXPECT_EQ(sizes.elfLogFont.lfWidth, 0);

    CNxFontInfo boldItalic;
    boldItalic.SerializeXML(
        ctrl, Element({{"name", "Alpha Sans"}, {"italic", "true"}, {"weight", "700"}}, {}), false);
    // Italic is stored as 255 and not 1, so it should be tested against zero. The style is 1 for
    // italic plus 2 for bold.
    EXPECT_EQ(boldItalic.elfLogFont.lfItalic, 255);
    EXPECT_EQ(boldItalic.m_nStyle, 3u);
    EXPECT_EQ(StyleName(boldItalic), u"BoldItalic");

    CNxFontInfo symbol;
    // The old name is first rewritten to "NX Dingbats 2", which the catalogue does not have, so
    // the face is replaced and flagged.
    symbol.SerializeXML(ctrl, Element({{"name", "NXDingbats2"}}, {}), false);
    EXPECT_TRUE(Ngx::m_bChangeToInstalledFont) << "the renamed face is not installed here either";
}

// Widths of a damaged file: past the largest size the text printed nothing.
// Its weight, however large, gives way to the weight of the face's style.
TEST_F(FontInfo, ReadingHoldsTheWidthInsideWhatAFaceDraws) {
    // The limit is 9999 tenths: 999.9pt just fits, and 1000pt would be 10000 and is held. 1e300
    // fits no integer type, so the limit has to be applied before the value is converted. Negative
    // widths end at 0.
    const struct {
        const char* width;
        int64_t lfWidth;
    } cases[] = {{"999.9pt", 9999}, {"1000pt", 9999}, {"100000pt", 9999}, {"1e300pt", 9999}, {"-1e300pt", 0}};
    for (const auto& c : cases) {
        CNxFontInfo f;
        f.SerializeXML(
            ctrl, Element({{"name", "Alpha Sans"}, {"weight", "2147483647"}, {"width", c.width}}, {}), false);
        EXPECT_EQ(f.elfLogFont.lfWidth, c.lfWidth) << c.width;
        // The huge weight selects the bold style and is then replaced by that style's 700.
        EXPECT_EQ(f.elfLogFont.lfWeight, 700) << c.width;
    }
}

TEST_F(FontInfo, AFaceThatIsNotInstalledIsReplacedAndFlagged) {
    CNxFontInfo f;
    f.SerializeXML(ctrl, Element({{"name", "Nowhere Sans"}}, {{"size", "12pt"}}), false);
    EXPECT_TRUE(Ngx::m_bChangeToInstalledFont);
    // Asks just that the name has changed, since which substitute is taken is not the point here;
    // the size must survive the change.
    EXPECT_NE(Face(f), u"Nowhere Sans");
    EXPECT_EQ(f.m_nPoint, 120);

    // A PostScript name of an installed style becomes its family, unflagged.
    Ngx::m_bChangeToInstalledFont = false;
    CNxFontInfo ps;
    // Matches the PostScript name that the catalogue built for the Heavy style. The weight of 800
    // comes from that style, as the descriptor never asked for one.
    ps.SetFaceName(u"Gamma-Heavy");
    ps.ChangeToInstalledFont();
    EXPECT_EQ(Face(ps), u"Gamma");
    EXPECT_EQ(ps.elfLogFont.lfWeight, 800);
    EXPECT_FALSE(Ngx::m_bChangeToInstalledFont);

    // A file without a face name names no PostScript name either: a style
    // whose font carries none is no match for it.
    auto unnamed = std::make_unique<NxFontFamily>("Unnamed Dingbats");
    unnamed->setLocalName(u"Unnamed Dingbats");
    unnamed->setData("Regular", "/fixture/Unnamed.otf", 0, 0, 400, 0, 0, 0, 0, kLatin, 0, 1, u"");
    // Placed at the front, so that a search comparing empty names would meet this family before
    // the proper default.
    g_Fontfamily->m_listResource.push_front(std::move(unnamed));
    CNxFontInfo empty;
    empty.SerializeXML(ctrl, Element({{"name", ""}}, {{"size", "12pt"}}), false);
    // With nothing to match, the result is the single-byte default face of the fixture, and this
    // does count as a replacement.
    EXPECT_EQ(Face(empty), u"Alpha Sans");
    EXPECT_TRUE(Ngx::m_bChangeToInstalledFont);
}

TEST_F(FontInfo, AVerticalWritingFaceResolvesItsFamilyAndKeepsThePrefix) {
    struct Case {
        const char* name;
        bool replaced;
    };
    // The three names take three routes: an installed family, an alias, and no match at all. The
    // prefix must be set aside for the lookup and put back afterwards, even when the family is
    // replaced.
    for (const Case c : {Case{"@Alpha Sans", false}, Case{"@Arial", false}, Case{"@Nowhere Sans", true}}) {
        SCOPED_TRACE(c.name);
        // The flag is shared and a later read does not clear it, so it is reset for each name.
        Ngx::m_bChangeToInstalledFont = false;
        CNxFontInfo f;
        f.SerializeXML(ctrl, Element({{"name", c.name}, {"italic", "true"}, {"weight", "700"}}, {}), false);
        EXPECT_EQ(Ngx::m_bChangeToInstalledFont, c.replaced);
        const std::u16string face = Face(f);
        // Guards the index below and also rejects a result that is the prefix alone.
        ASSERT_GT(face.size(), 1u);
        EXPECT_EQ(face[0], u'@');
        if (!c.replaced) {
            EXPECT_EQ(face, std::u16string(c.name, c.name + std::strlen(c.name)));
        }
        EXPECT_EQ(f.m_nStyle, 3u);

        // Written and read again, it is the same face.
        f.SerializeXML(ctrl, body, true);
        CNxFontInfo again;
        again.SerializeXML(ctrl, body, false);
        EXPECT_EQ(Face(again), face);
        xmlNodePtr written = ctrl.GetNode("text:nxFontInfo", body);
        // Removes the written element so that the next round does not read this one's font.
        // libxml2 requires a node to be unlinked before it is freed, or its parent would keep a
        // dangling pointer.
        xmlUnlinkNode(written);
        xmlFreeNode(written);
    }
}

TEST_F(FontInfo, AFamilyWithANameLongerThanAFaceNameCanBeChosenAndReopened) {
    // 34 units: the face table and every font description hold 31 of them.
    const std::u16string longName = u"Tifinagh Agraw Imazighen Sans Text";
    // A face name field holds 32 units with the terminator, so 31 remain and this name ends in
    // "Sans T".
    const std::u16string cut = longName.substr(0, 31);
    g_Fontfamily->m_listSystem.push_back(fixture::Family(longName.c_str(),
                                                         "Tifinagh Agraw Imazighen Sans Text", kLatin,
                                                         {{"Regular", 400, false}, {"Bold", 700, false}}));
    // The fixture enumerated before this family was added, so the table has to be built again.
    panel->EnumFont(true);

    const auto entry = std::find_if(CFontPanel::m_pFaceTbl->begin(), CFontPanel::m_pFaceTbl->end(),
                                    [&](const CNxFontInfo& e) { return Face(e) == cut; });
    ASSERT_NE(entry, CFontPanel::m_pFaceTbl->end());
    CNxFontInfoList styles;
    CFontPanel::EnumFont(cut, styles, 1);
    ASSERT_EQ(styles.size(), 4u) << "Regular and Bold, with Italic and BoldItalic added";

    int faceIndex = -1;
    // The path was made from the full name, so finding it proves that the shortened name led to
    // the right family.
    EXPECT_EQ(g_Fontfamily->GetFontPath(cut, 700, false, faceIndex, 0, 0),
              "/fixture/Tifinagh Agraw Imazighen Sans Text.otf");
    // With the prefix the name is 32 units, one more than a descriptor can hold, and it must still
    // resolve.
    EXPECT_EQ(g_Fontfamily->GetFamilyName(u"@" + cut), "Tifinagh Agraw Imazighen Sans Text");

    // Chosen, saved and read again, the text keeps the family.
    CNxFontInfo chosen;
    chosen.QueryEnumLogFont(cut, 2, -1, 0);
    EXPECT_EQ(Face(chosen), cut);
    EXPECT_EQ(chosen.elfLogFont.lfWeight, 700);
    chosen.SerializeXML(ctrl, body, true);
    CNxFontInfo reopened;
    reopened.SerializeXML(ctrl, body, false);
    EXPECT_EQ(Face(reopened), cut);
    EXPECT_EQ(reopened.elfLogFont.lfWeight, 700);
    EXPECT_FALSE(Ngx::m_bChangeToInstalledFont);
}

// Needs no catalogue, since it works on the string alone and changes it in place. The second
// letter may be x or X but the first must be N, and a digit has to follow: 4 is accepted for
// Dingbats and 5 is not. Text after the digit is dropped, and a name already in the new form is
// left as it is. The one-letter and empty names check that short input is not read past its end.
TEST(OldSymbolFontNames, RenamedOnlyWhenPrefixAndRuleMatch) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"NXDingbats1", u"NX Dingbats 1"},
        {u"NxSymbol2", u"NX Symbol 2"},
        {u"NXDingbats1 Extra", u"NX Dingbats 1"},
        {u"NXDingbats4", u"NX Dingbats 4"},
        {u"NX Dingbats 1", u"NX Dingbats 1"},
        {u"nxDingbats1", u"nxDingbats1"},
        {u"NXDingbats5", u"NXDingbats5"},
        {u"NXSymbol", u"NXSymbol"},
        {u"N", u"N"},
        {u"", u""},
    };
    for (const auto& [in, out] : cases) {
        std::u16string name = in;
        CFontPanel::DetectOldMacEditorSymbolFontName(name);
        EXPECT_EQ(name, out);
    }
}
// "@" and a family name of 31 units or more overfill the face name, which
// keeps one unit less of the family: the vertical-writing face must still
// be that family's, read from a file and looked up for drawing.
TEST_F(FontInfo, AVerticalWritingFaceOfALongFamilyNameIsThatFamily) {
    // The first name has 31 units and would fit without the prefix; the second has 34 and is too
    // long either way.
    for (const char16_t* name : {u"Tifinagh Agraw Imazighen Sans T", u"Aurel Grotesk Extra Condensed Text"}) {
        const std::u16string family = name;
        SCOPED_TRACE(std::string(family.begin(), family.end()));
        // Families from an earlier round stay in the list, which does no harm as the two names
        // differ from the first letter.
        g_Fontfamily->m_listSystem.push_back(
            fixture::Family(name, std::string(family.begin(), family.end()).c_str(), kLatin,
                            {{"Regular", 400, false}, {"Bold", 700, false}}));
        panel->EnumFont(true);
        Ngx::m_bChangeToInstalledFont = false;
        CNxFontInfo f;
        const std::string written = "@" + std::string(family.begin(), family.end());
        f.SerializeXML(ctrl, Element({{"name", written.c_str()}, {"weight", "700"}}, {}), false);
        EXPECT_FALSE(Ngx::m_bChangeToInstalledFont);
        const std::u16string face = Face(f);
        // The prefix takes one of the 31 units and leaves 30 for the family. Both names then end
        // in a space, "Sans " and "Condensed ", so a lookup that trims or expects 31 units would
        // miss them.
        EXPECT_EQ(face, u"@" + family.substr(0, 30));
        EXPECT_EQ(f.elfLogFont.lfWeight, 700);
        int faceIndex = -1;
        // The path lookup gets the name without its prefix, while GetFamilyName below accepts it
        // with the prefix. Both have to match on the 30 units that are left.
        EXPECT_EQ(g_Fontfamily->GetFontPath(face.substr(1), 700, false, faceIndex, 0, 0),
                  "/fixture/" + std::string(family.begin(), family.end()) + ".otf");
        EXPECT_EQ(g_Fontfamily->GetFamilyName(face), std::string(family.begin(), family.end()));
    }
}
