#include "BridgeConversions.h"

#include <gtest/gtest.h>

using namespace bridge;

TEST(ConversionsTest, RectanglesPointsAndSizesTruncateTowardZero) {
    struct Case {
        DRect in;
        ngxcore::tagRECT out;
    } cases[] = {
        {DRect(10.7, 20.2, 5.6, 3.9), {10, 20, 16, 24}},
        // The far edges truncate after the addition: -0.5 + 1 is 0.5, so 0.
        {DRect(-0.5, 1.5, 1, 1), {0, 1, 0, 2}},
        {DRect(0.5, 0.5, 10.9, 10.9), {0, 0, 11, 11}},
    };
    for (const Case& c : cases) {
        const ngxcore::tagRECT r = CGRectToCPPRect(c.in);
        EXPECT_EQ(r.left, c.out.left);
        EXPECT_EQ(r.top, c.out.top);
        EXPECT_EQ(r.right, c.out.right);
        EXPECT_EQ(r.bottom, c.out.bottom);
    }
    const ngxcore::tagPOINT p = CGPointToCPPPoint({-1.9, 2.9});
    EXPECT_EQ(p.x, -1);
    EXPECT_EQ(p.y, 2);
    const ngxcore::tagSIZE s = CGSizeToCPPSize({300.9, 600.2});
    EXPECT_EQ(s.cx, 300);
    EXPECT_EQ(s.cy, 600);
    EXPECT_EQ(CPPRectToCGRect({10, 20, 16, 24}), DRect(10, 20, 6, 4));
}

// Edges beyond the 64-bit range saturate on the way in, and the rectangle
// they make comes back with the extent it has, not a wrapped one.
TEST(ConversionsTest, SaturatedEdgesComeBackWithTheirWholeExtent) {
    const ngxcore::tagRECT wide = CGRectToCPPRect(DRect(-1e300, -1e300, 1e301, 1e301));
    EXPECT_EQ(wide.left, INT64_MIN);
    EXPECT_EQ(wide.bottom, INT64_MAX);
    const DRect back = CPPRectToCGRect(wide);
    EXPECT_DOUBLE_EQ(back.size.width, 0x1p64);
    EXPECT_DOUBLE_EQ(back.size.height, 0x1p64);
}

TEST(ConversionsTest, StringsEndAtZeroByEveryRoute) {
    const std::string withZero("a\0b", 3);
    EXPECT_EQ(ToEngineString(withZero), u"a");
    EXPECT_EQ(ToEngineUnits(withZero), u"a");
    EXPECT_EQ(ToEngineBytes(withZero), "a");
    EXPECT_EQ(FromEngineString(std::u16string(u"a\0b", 3)), "a");
    // The code-unit route alone keeps what follows a zero unit.
    EXPECT_EQ(FromEngineUnits(std::u16string(u"a\0b", 3)), std::string("a\0b", 3));
}

TEST(ConversionsTest, SurrogatesPairUpAndLoneOnesBecomeReplacement) {
    const std::string grin = "\xF0\x9F\x98\x80";
    EXPECT_EQ(ToEngineString(grin), std::u16string({char16_t(0xD83D), char16_t(0xDE00)}));
    EXPECT_EQ(FromEngineString(std::u16string({char16_t(0xD83D), char16_t(0xDE00)})), grin);
    // A lone high surrogate has no UTF-8 form: in its bytes (CESU-style) and
    // as a UTF-16 unit it comes out as U+FFFD.
    EXPECT_EQ(ToEngineString("x\xED\xA0\x80y"), u"x\uFFFD\uFFFD\uFFFDy");
    EXPECT_EQ(FromEngineString(std::u16string({u'x', char16_t(0xD800), u'y'})), "x\xEF\xBF\xBDy");
    EXPECT_EQ(FromEngineUnits(std::u16string({char16_t(0xD800)})), "\xEF\xBF\xBD");
    // A leading byte-order mark is an ordinary character.
    EXPECT_EQ(ToEngineString("\xEF\xBB\xBFz"), u"\uFEFFz");
}
