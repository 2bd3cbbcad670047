// The text-bearing object base: its fonts, their changes and copies.
#include "fonts/objects/FontObj.h"

#include <gtest/gtest.h>

#include <string>

#include "FixtureCatalogue.h"

using namespace ngxcore;
using fixture::Face;
using fixture::StyleName;

namespace {

using FontObj = fixture::Catalogue;

// A text-bearing kind that also takes a pen, as most derived kinds do.
class PenText : public CFontObj {
public:
    // Accepts the pen bit 0x2 next to the font bit 0x100. The plain base refuses the low bits, so
    // without this override the copy test could not see a pen being copied.
    bool IsAtrEnable(uint64_t attr) override { return (attr & (0x100 | 0x2)) != 0; }
};

}  // namespace

// Sizes are tenths of a point. A request of -1 steps up, -2 steps down, and a positive request is
// the new size itself. The step grows with the size: 100 goes up by 20, 240 by 40 and 400 by 80,
// while 100 goes down by 10 and 500 by 80. Results stay within 10 and 9999, so 15 stepped down
// gives 10.
TEST_F(FontObj, SizeStepsFollowTheSizeBands) {
    // A width other than 0 moves by 20 with the step: 10 becomes 30 going up, 30 becomes 10 going
    // down. Width 20 going down would land on 0, which in a LOGFONT means the face's natural
    // width, and it is expected to stay 20. A width of 0 stays 0, and a request for a fixed size
    // resets the width to 0.
    struct Case {
        int size, request, width, expectedSize, expectedWidth;
    } cases[] = {
        {100, -1, 0, 120, 0},     {100, -2, 0, 90, 0},    {240, -1, 0, 280, 0},   {240, -2, 0, 220, 0},
        {400, -1, 0, 480, 0},     {400, -2, 0, 360, 0},   {90, -1, 0, 100, 0},    {500, -2, 0, 420, 0},
        {300, -2, -10, 260, -30}, {300, -1, 10, 340, 30}, {300, -2, 20, 260, 20}, {300, -2, 30, 260, 10},
        {15, -2, 0, 10, 0},       {9999, -1, 0, 9999, 0}, {300, 150, 40, 150, 0},
    };
    for (const Case& c : cases) {
        CNxFontInfo f;
        f.SetPoint(c.size);
        f.elfLogFont.lfWidth = c.width;
        CFontObj::ChangeFontSize(f, c.request);
        EXPECT_EQ(f.m_nPoint, c.expectedSize) << c.size << " " << c.request;
        EXPECT_EQ(f.elfLogFont.lfWidth, c.expectedWidth)
            << c.size << " " << c.request << " width " << c.width;
    }
}

TEST_F(FontObj, NewObjectsTakeThePanelFonts) {
    // Nothing is set on the object, so face and size come from the shared panel, which the object
    // also returns as its own because it belongs to no document.
    CFontObj obj(CRect(0, 0, 100, 50));
    EXPECT_EQ(Face(obj.m_fontCur), u"Alpha Sans");
    EXPECT_EQ(obj.m_fontCur.m_nPoint, 240);
    EXPECT_FALSE(obj.m_bSubclassFlag);
    EXPECT_TRUE(obj.IsAtrEnable(0x100));
    EXPECT_FALSE(obj.IsAtrEnable(0xFF));
    EXPECT_EQ(obj.GetPanel(), CFontObj::GetFontPanel());
}

TEST_F(FontObj, MultiByteSwitchOnlyForEastAsianTextAndLanguages) {
    Use(0x411);
    CFontObj obj;
    // The Japanese panel starts with the multi-byte face, so the single-byte font is made current
    // first; otherwise the switch below would change nothing that can be seen.
    obj.SetFontInfo(obj.m_fontSB);
    EXPECT_EQ(Face(obj.m_fontCur), u"Alpha Sans");
    EXPECT_FALSE(obj.ChangeMBFont(0x411, u"Latin only"));
    EXPECT_EQ(Face(obj.m_fontCur), u"Alpha Sans");
    // One full-width letter among Latin ones is enough to switch.
    EXPECT_TRUE(obj.ChangeMBFont(0x411, u"ab\uFF21"));
    EXPECT_EQ(Face(obj.m_fontCur), u"Kana Mincho");

    CFontObj kana;
    kana.SetFontInfo(kana.m_fontSB);
    EXPECT_TRUE(kana.ChangeMBFont(0x411, u"かな"));
    // The language decides before the text does: under 0x409 even kana reports no switch.
    EXPECT_FALSE(kana.ChangeMBFont(0x409, u"かな"));
    EXPECT_FALSE(kana.ChangeMBFont(0x409, u"\uFF21"));
}

TEST_F(FontObj, PropertiesChooseTheStyleAndSize) {
    CFontObj obj;
    _FontProperty p;
    p.fontName = u"Beta Serif";
    // With no style name given, the bold flag picks the style, here the installed 700.
    p.bBold = true;
    p.fontSize = 0;
    p.color = 0x0000FF;
    obj.SetProperties(p);
    EXPECT_EQ(Face(obj.m_fontCur), u"Beta Serif");
    EXPECT_EQ(StyleName(obj.m_fontCur), u"Bold");
    EXPECT_EQ(obj.m_fontCur.m_nPoint, 240);
    EXPECT_EQ(obj.m_fontCur.m_nStyle, CNxFontInfo::kBold);
    EXPECT_EQ(uint32_t(obj.m_fontCur.m_color), 0x0000FFu);

    // A named style wins over the flag: bBold is still true, yet the 900 weight is taken and not
    // the 700 one.
    p.fontStyle = u"Black";
    p.fontSize = -1;
    obj.SetProperties(p);
    EXPECT_EQ(obj.m_fontCur.elfLogFont.lfWeight, 900);
    EXPECT_EQ(obj.m_fontCur.m_nPoint, 240) << "a negative size keeps the size";

    // Reading back gives the size as 240, not the -1 that was passed in, and weight 900 still
    // counts as bold.
    _FontProperty back;
    obj.GetProperties(back);
    EXPECT_EQ(back.fontName, u"Beta Serif");
    EXPECT_EQ(back.fontStyle, u"Black");
    EXPECT_TRUE(back.bBold);
    EXPECT_EQ(back.fontSize, 240);

    // An object in no document writes its fonts into the shared panel.
    CFontObj next;
    EXPECT_EQ(Face(next.m_fontCur), u"Beta Serif");
}

TEST_F(FontObj, CopiesTakeTheCurrentFont) {
    PenText source;
    source.m_rect = CRect(0, 0, 200, 100);
    CNxFontInfo chosen;
    chosen.SetFaceName(u"Gamma");
    chosen.elfLogFont.lfWeight = 800;
    chosen.SetPoint(105);
    chosen.m_nEffect = CNxFontInfo::SHADOW;
    source.SetFontInfo(chosen);
    // Style 0 differs from what a new object has, as the assertion on defaultPen confirms. Without
    // that difference, a copied pen and an untouched pen would look the same.
    source.m_pen.m_nStyle = 0;
    source.m_bSubclassFlag = true;

    PenText fontOnly;
    const uint32_t defaultPen = fontOnly.m_pen.m_nStyle;
    ASSERT_NE(defaultPen, 0u);
    fontOnly.CopyAttributes(&source, 0x80000000u);
    EXPECT_EQ(Face(fontOnly.m_fontCur), u"Gamma");
    EXPECT_EQ(fontOnly.m_pen.m_nStyle, defaultPen) << "mask bit 31 copies the font alone";
    PenText all;
    all.CopyAttributes(&source, 0xFFFFFFFFu);
    EXPECT_EQ(Face(all.m_fontCur), u"Gamma");
    EXPECT_EQ(all.m_pen.m_nStyle, 0u);

    // PenText has no Clone() of its own, so the inherited one runs and the result is examined as a
    // CFontObj. The caller has to dispose of the clone, which is done through Remove() at the end
    // and not with delete.
    INxObj* clone = source.Clone();
    auto* copy = dynamic_cast<CFontObj*>(clone);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Face(copy->m_fontCur), u"Gamma");
    EXPECT_EQ(copy->m_fontCur.m_nPoint, 105);
    EXPECT_TRUE(copy->m_bSubclassFlag);
    EXPECT_EQ(Face(copy->m_fontSB), Face(CFontObj::GetFontPanel()->m_fontSB))
        << "the panel's single-byte font";
    EXPECT_EQ(copy->m_rect.right, source.m_rect.right);
    EXPECT_EQ(copy->m_rect.bottom, source.m_rect.bottom);
    clone->Remove();
}

TEST_F(FontObj, StatusChangesApplyByMask) {
    CFontObj obj;
    CFontStatus status;
    status.m_strFace = u"Beta Serif";
    status.m_nStyle = 2;
    status.m_nPoint = -1;
    status.m_nEffect = CNxFontInfo::OUTLINE;
    status.m_color = 0x00FF00;
    // The first argument names the font attribute, the second the parts of it to take: here face,
    // style, size, effect and colour together. The size of -1 is a step and not a value, so the
    // starting 240 becomes 280, as in ChangeFontSize.
    EXPECT_TRUE(obj.UpdateAttributes(0x100, 0x01 | 0x04 | 0x02 | 0x08 | 0x40, &status));
    EXPECT_EQ(Face(obj.m_fontCur), u"Beta Serif");
    EXPECT_EQ(StyleName(obj.m_fontCur), u"Bold");
    EXPECT_EQ(obj.m_fontCur.m_nPoint, 280);
    EXPECT_EQ(obj.m_fontCur.m_nEffect, CNxFontInfo::OUTLINE);
    EXPECT_EQ(uint32_t(obj.m_fontCur.m_color), 0x00FF00u);
    EXPECT_EQ(Face(obj.m_fontRTL), u"") << "an unset right-to-left font stays unset";

    // Only the bits asked for.
    status.m_nPoint = 150;
    // Mask 0x02 alone takes the size, and a positive size is set as it stands.
    EXPECT_TRUE(obj.UpdateAttributes(0x100, 0x02, &status));
    EXPECT_EQ(obj.m_fontCur.m_nPoint, 150);
    EXPECT_EQ(Face(obj.m_fontCur), u"Beta Serif");

    // A source that is neither panel nor status reports the base result only.
    CObject other;
    EXPECT_FALSE(obj.UpdateAttributes(0x100, 0xFF, &other));
}
