// Shaping of arranged and pattern text against hb-shape on the same font
// file, and the visual order of its runs against ICU's bidi in Python.
#include <gtest/gtest.h>

#include "ArrangeTestSupport.h"
#include "arrange/GlyphLine.h"

using namespace ngxcore;
using arrange_test::ArrangeTest;
using arrange_test::HbGlyph;

namespace {

const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The glyphs of line from first to first + count against hb-shape's.
void ExpectRun(const GlyphLine& line, size_t first, const std::vector<HbGlyph>& expected, size_t mapFirst) {
    // A failed ASSERT leaves only this helper, so the calling test goes on with its next
    // statement.
    ASSERT_FALSE(expected.empty());
    ASSERT_LE(first + expected.size(), line.Count());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(line.glyphs[first + i], expected[i].gid) << i;
        EXPECT_NEAR(line.advances[first + i], expected[i].advance, 1.0) << i;
        // The unit that starts the cluster maps to the glyph's run position
        // or to an earlier glyph of the same cluster.
        const size_t mapped = line.clusterMap[mapFirst + size_t(expected[i].cluster)];
        EXPECT_GE(mapped, first) << i;
        EXPECT_EQ(expected[mapped - first].cluster, expected[i].cluster) << i;
    }
}

}  // namespace

class Shaping : public ArrangeTest {};

TEST_F(Shaping, SingleScriptTextsShapeAsHbShapeDoes) {
    struct Case {
        const char16_t* face;
        const char* file;
        std::u16string text;
        bool rtl;
    } cases[] = {
        {u"DejaVu Sans", kDejaVu, u"office", false},
        {u"Noto Sans Hebrew", "/usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf",
         u"\u05E9\u05DC\u05D5\u05DD", true},
        {u"Noto Sans Devanagari", "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf", u"\u0915\u093F",
         false},
    };
    // The three texts cover a ligature, a right-to-left script, and a vowel sign that is drawn
    // before the consonant it follows in the text. Glyphs are compared index by index, so their
    // order counts as well as their shapes.
    for (const Case& c : cases) {
        SCOPED_TRACE(arrange_test::Utf8(c.text));
        GlyphLine line;
        ASSERT_TRUE(line.Shape(c.text, Font(c.face), c.rtl, nullptr));
        const auto expected = arrange_test::HbShape(c.file, c.text);
        ASSERT_EQ(line.Count(), expected.size());
        // The map has one entry per UTF-16 unit, even where a ligature leaves fewer glyphs than
        // units.
        ASSERT_EQ(line.clusterMap.size(), c.text.size());
        ExpectRun(line, 0, expected, 0);
        EXPECT_EQ(line.firstRun.a.IsRTL(), c.rtl);
    }
    GlyphLine office;
    office.Shape(u"office", Font(u"DejaVu Sans"), false, nullptr);
    EXPECT_LT(office.Count(), 6u) << "the ligature joins f and i";
}

TEST_F(Shaping, EachRunKeepsItsOwnScriptAndDirection) {
    const std::u16string latin = u"abc ", arabic = u"\u0639\u0631\u0628\u064A";
    GlyphLine line;
    ASSERT_TRUE(line.Shape(latin + arabic, Font(u"DejaVu Sans"), false, nullptr));
    ASSERT_EQ(line.runs.size(), 2u);
    EXPECT_EQ(line.runs[1].a.Script(), 2);
    EXPECT_TRUE(line.runs[1].a.IsRTL());

    // Visual run order as ICU's bidi in Python gives it.
    const std::string py = document_test::Shell(
        "/usr/bin/python3 -c \"import icu; b = icu.Bidi(); "
        "b.setPara(icu.UnicodeString('" + arrange_test::Utf8(latin + arabic) + "'), 0); "
        "print(' '.join(str(b.getVisualRun(i)[0]) for i in range(b.countRuns())))\"");
    std::string ours;
    // visualOrder goes from a run to its place on the line, and ICU lists runs by place, so the
    // inner loop inverts the map. Here the runs start at units 0 and 4, the space belonging to the
    // first.
    for (size_t v = 0; v < line.runs.size(); ++v)
        for (size_t p = 0; p < line.runs.size(); ++p)
            if (line.visualOrder[p] == int(v)) ours += (ours.empty() ? "" : " ") + std::to_string(line.runs[p].iCharPos);
    EXPECT_EQ(ours + "\n", py);

    const auto first = arrange_test::HbShape(kDejaVu, latin);
    const auto second = arrange_test::HbShape(kDejaVu, arabic, "--script=Arab --direction=rtl");
    ASSERT_EQ(line.Count(), first.size() + second.size());
    ExpectRun(line, 0, first, 0);
    // The second run's glyphs follow the first run's, and its text starts at unit 4.
    ExpectRun(line, first.size(), second, latin.size());
}

TEST_F(Shaping, EmptyTextKeepsTheLastGlyphs) {
    GlyphLine line;
    ASSERT_TRUE(line.Shape(u"ab", Font(u"DejaVu Sans"), false, nullptr));
    // Shape returns false for empty text without clearing its results, so a caller that ignores
    // the return value would go on using the glyphs of "ab".
    EXPECT_FALSE(line.Shape(u"", Font(u"DejaVu Sans"), false, nullptr));
    EXPECT_EQ(line.Count(), 2u);
    EXPECT_EQ(line.clusterMap, (std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(line.CharOfGlyph(1), u'b');
}

TEST_F(Shaping, ACharacterTheFaceLacksKeepsIndexZeroAndAFallbackAdvance) {
    GlyphLine line;
    // Shaping still succeeds when a glyph is missing: index 0 marks the gap, and the character can
    // still be found from the glyph.
    ASSERT_TRUE(line.Shape(u"a\u6F22", Font(u"DejaVu Sans"), false, nullptr));
    ASSERT_EQ(line.Count(), 2u);
    EXPECT_EQ(line.glyphs[1], 0);
    EXPECT_GT(line.advances[1], 300.0f);
    EXPECT_EQ(line.CharOfGlyph(1), 0x6F22);
}

TEST(DepthColor, SeventyPercentOfBlackOnWhiteIsGrey61) {
    // A straight mix would give 255 x 30 / 100 = 76, so depth is not a plain percentage of the
    // ink.
    EXPECT_EQ(BlendDepthColor(0x000000, 0xFFFFFF, 70), 0x3D3D3Du);
    EXPECT_EQ(BlendDepthColor(0x123456, 0xFFFFFF, 100), 0x123456u);
    // A depth from a file beyond either end is the end.
    EXPECT_EQ(BlendDepthColor(0x123456, 0xFFFFFF, INT32_MAX), 0x123456u);
    EXPECT_EQ(BlendDepthColor(0x123456, 0xFFFFFF, INT32_MIN), 0xFFFFFFu);
}
