// Run measurement: effect margins, range widths, cluster queries, caret
// geometry, equal spacing and emoji joining.
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace ngxcore;
using text_test::TextTest;

namespace {

CNxString MeasuredRun(const std::u16string& text, int script = 25, bool rtl = false, int effect = 0,
              const char16_t* face = u"DejaVu Sans") {
    CNxFontInfo font;
    font.SetFaceName(face);
    font.SetPoint(240, 240);
    font.m_nEffect = effect;
    CNxString run(&font);
    run.insert(run.end(), text.begin(), text.end());
    run.m_ScriptItem.a.word = static_cast<uint16_t>(script | (rtl ? 0x400 : 0));
    run.RecalcStringSize(nullptr, 0);
    return run;
}

}  // namespace

class Measure : public TextTest {};

TEST_F(Measure, EffectsWidenTheRunByTheirMargins) {
    const CNxString plain = MeasuredRun(u"Ab");
    const int unit = std::max(plain.GetEffectUnit(), 6);
    EXPECT_EQ(plain.GetEffectUnit(), std::max(plain.m_otm.tmHeight, plain.m_otm.tmAveCharWidth) / 30);
    struct Case {
        int effect, left, top, right, bottom;
    } cases[] = {{2, 1, 1, 2, 2}, {5, 2, 2, 2, 2}, {1, 0, 0, 1, 1}, {7, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        const CNxString run = MeasuredRun(u"Ab", 25, false, c.effect);
        EXPECT_EQ(run.m_nWidth, plain.m_nWidth);
        EXPECT_EQ(run.m_nOverhangR - plain.m_nOverhangR, c.right * unit);
        EXPECT_EQ(plain.m_nOverhangL - run.m_nOverhangL, c.left * unit);
        EXPECT_EQ(run.m_nHeight - plain.m_nHeight, (c.top + c.bottom) * unit);
        EXPECT_EQ(run.m_nAscent - plain.m_nAscent, c.top * unit);
    }
    // Even without an effect the ink may reach four units past either end.
    EXPECT_LE(plain.m_nOverhangL, -4 + plain.m_vecGlyphMetrics[0].gmptGlyphOrigin.x);
    // Margins turn with the run; a vertical run at 2700 is back at 0.
    CNxString turned = MeasuredRun(u"Ab", 25, false, 2);
    turned.m_bVertical = 1;
    turned.m_nRotate = 2700;
    EXPECT_EQ(turned.GetEffectSize(10), CRect(10, 10, 20, 20));
    turned.m_nRotate = 0;
    EXPECT_EQ(turned.GetEffectSize(10), CRect(10, 20, 20, 10));
}

TEST_F(Measure, RangeWidthsAddUpToTheRun) {
    // "ffi" is one ligature glyph: three units, one cluster.
    const CNxString run = MeasuredRun(u"office");
    const int n = static_cast<int>(run.size());
    EXPECT_EQ(run.GetStringMetrics(nullptr, 0, n - 1, 0, 0).cx, run.m_nWidth);
    EXPECT_EQ(run.GetStringMetrics(nullptr, 3, 1, 0, 0), CSize(0, run.m_nHeight));
    long sum = 0;
    for (int i = 0; i < n; ++i) sum += run.GetStringMetrics(nullptr, i, i, 0, 0).cx;
    EXPECT_NEAR(sum, run.m_nWidth, n) << "per-cluster increments round up";
    EXPECT_EQ(run.GetStringMetrics(nullptr, 2, 2, 0, 0).cx, 0) << "inside the ligature";
    EXPECT_EQ(run.IsClusterBorder(1), 1);
    EXPECT_EQ(run.IsClusterBorder(2), 0);
    EXPECT_EQ(run.GetClusterPos(3, 0), 1);
    EXPECT_EQ(run.GetClusterPos(1, 1), 4);
    EXPECT_EQ(run.IsCombinativeChar(3, 0), 1);
    _GLYPHMETRICS inner;
    run.GetGlyphMetrics(2, &inner);
    EXPECT_EQ(inner.gmCellIncX, 0);
}

TEST_F(Measure, CaretsSitAtRunEdgesByDirection) {
    CNxString ltr = MeasuredRun(u"abc");
    ltr.m_nPosX = 1000, ltr.m_nPosY = 500;
    CSize size;
    CPoint at;
    ltr.GetCaretInfo(nullptr, 0, &size, &at, 0);
    EXPECT_EQ(at.x, 1000);
    EXPECT_EQ(size.cx, 1);
    EXPECT_EQ(size.cy, ltr.m_nLineAscent + ltr.m_nLineDescent);
    ltr.GetCaretInfo(nullptr, 3, &size, &at, 0);
    EXPECT_EQ(at.x, 1000 + ltr.GetStringMetrics(nullptr, 0, 2, 0, 1).cx);
    CNxString rtl = MeasuredRun(u"\u05E9\u05DC\u05D5\u05DD", 19, true, 0, u"Noto Sans Hebrew");
    rtl.m_nPosX = 1000;
    rtl.GetCaretInfo(nullptr, 0, &size, &at, 0);
    EXPECT_EQ(at.x, 1000 + rtl.m_nWidth) << "the logical start of a right-to-left run is its right end";
    // Points map back to the nearest caret position.
    EXPECT_EQ(ltr.GetCaretPos(nullptr, 0, CPoint(900, 500), 0), 0);
    EXPECT_EQ(ltr.GetCaretPos(nullptr, 0, CPoint(1000 + ltr.m_nWidth + 5, 500), 0), 3);
    const long second = ltr.GetStringMetrics(nullptr, 0, 0, 0, 1).cx;
    EXPECT_EQ(ltr.GetCaretPos(nullptr, 0, CPoint(1000 + second + 2, 500), 0), 1);
    EXPECT_EQ(rtl.GetCaretPos(nullptr, 0, CPoint(1001 + rtl.m_nWidth, 0), 0), 0);
}

TEST_F(Measure, EqualSpacingTableAndItsBars) {
    CNxString run = MeasuredRun(u"ab\u0E01\u0E02");
    const std::vector<uint32_t> table{7, 1, 2, 3, 4, 5};
    run.SetKintouSpace(&table, 1);
    EXPECT_EQ(run.m_vecKintouSpace, (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(run.m_nRTLOffset, 7);
    run.SetKintouSpace(&table, 4);
    EXPECT_EQ(run.m_vecKintouSpace, (std::vector<uint32_t>{4, 5, 0, 0}));
    run.SetKintouSpace(nullptr, 0);
    EXPECT_EQ(run.m_vecKintouSpace, (std::vector<uint32_t>(4, 0)));
    EXPECT_EQ(run.IsDisableKintou(3, 1), 1) << "between two Thai characters";
    EXPECT_EQ(run.IsDisableKintou(2, 1), 0);
    EXPECT_EQ(run.IsDisableKintou(0, 1), 0);
    EXPECT_EQ(run.GetCombinativeCharSize(), 3);
    const CNxString hebrew = MeasuredRun(u"\u05D0\u05D1 \u05D2", 19, true, 0, u"Noto Sans Hebrew");
    EXPECT_EQ(hebrew.IsDisableKintou(1, 1), 1) << "inside a right-to-left word";
    EXPECT_EQ(hebrew.IsDisableKintou(2, 1), 0) << "next to a space";
}

TEST_F(Measure, EqualSpacingWidthsMayBeNegative) {
    // Justifying a line wider than its room narrows its gaps: the kept
    // unsigned entries hold negative widths, which measuring and drawing
    // must take as such, not as some four thousand million units.
    CNxString run = MeasuredRun(u"ab cd");
    const int n = static_cast<int>(run.size());
    auto measured = [&](int32_t gap) {
        const std::vector<uint32_t> table{0, 0, static_cast<uint32_t>(gap), 0, 0};
        run.SetKintouSpace(&table, 0);
        float x = 0, y = 0;
        run.OffsetChar(x, y, run.m_otm, 2, 0, 0, 0);
        return std::tuple<long, long, float>{run.GetStringMetrics(nullptr, 0, 3, 0, 0).cx,
                                             run.GetStringMetrics(nullptr, 0, n - 1, 0, 0).cx, x};
    };
    const auto [range0, whole0, pen0] = measured(0);
    for (int32_t gap : {40, -40}) {
        const auto [range, whole, pen] = measured(gap);
        EXPECT_EQ(range - range0, gap) << "a range over the gap";
        EXPECT_EQ(whole, whole0) << "the whole run's width counts only its last unit's space";
        EXPECT_FLOAT_EQ(pen - pen0, float(gap)) << "the pen after the gap";
        EXPECT_EQ(run.KintouAt(2), gap);
    }
    EXPECT_EQ(run.KintouAt(-1), 0);
    EXPECT_EQ(run.KintouAt(n), 0);
}

TEST_F(Measure, EmojiSequencesJoin) {
    struct Case {
        std::u16string text;
        int index, joins;
    } cases[] = {
        {u"\U0001F44D\U0001F3FD", 2, 1},            // skin tone modifier
        {u"\U0001F468\u200D\U0001F469", 2, 1},      // the joiner
        {u"\U0001F468\u200D\U0001F469", 3, 1},      // the woman after a joiner
        {u"a\u200Db", 2, 1},                        // anything after a joiner
        {u"1\u20E3", 1, 1},                         // keycap
        {u"\u2764\uFE0F", 1, 1},                    // variation selector
        {u"ab", 1, 0},
        {u"\U0001F468", 1, 1},                      // the low half of an emoji
        {u"\U0001F468", 0, 0},                      // a sequence's first character
        {u"\U0001F1EF\U0001F1F5", 2, 0},            // flags pair only inside one cluster
    };
    for (const Case& c : cases) {
        CNxString run;
        run.insert(run.end(), c.text.begin(), c.text.end());
        EXPECT_EQ(run.IsCombinativeEmoji(c.index, 0), c.joins) << c.index;
    }
}

TEST_F(Measure, SidewaysVerticalRunsMeasureAndFitByTheFontHeight) {
    // A Latin run in vertical writing lies on its side: each character takes
    // the font height along the line, spacing a share of that height.
    CNxFontInfo font;
    font.SetFaceName(u"DejaVu Sans");
    font.SetPoint(240, 240);
    CNxString run(&font);
    const std::u16string abc = u"abc";
    run.insert(run.end(), abc.begin(), abc.end());
    run.m_ScriptItem.a.word = 25;
    run.m_bVertical = 1;
    run.m_nCharSpace = 10;
    run.RecalcStringSize(nullptr, 0);
    ASSERT_TRUE(run.IsSidewaysVertical());
    const int h = run.m_otm.tmHeight;
    EXPECT_EQ(run.m_nWidth, 3 * h + 2 * (h / 10));
    EXPECT_EQ(run.m_nHeight, run.m_otm.tmMaxCharWidth) << "its thickness is the widest character";
    // Fitting without a size limit: the point size follows the length, the
    // character width the thickness.
    const CSize target(600, 150);
    EXPECT_EQ(run.ResizeString(nullptr, target, 0), 1);
    EXPECT_LE(run.m_nWidth - run.m_nOverhangL + run.m_nOverhangR, target.cx);
    EXPECT_GE(run.m_nWidth, target.cx * 8 / 10);
    EXPECT_LE(run.m_nHeight, target.cy);
}

TEST_F(Measure, FittingARunByItsRoughAndPrecisePasses) {
    // A lone paragraph end scales by the height alone, never below 10.
    for (int across : {120, 1}) {
        CNxString cr = MeasuredRun(u"\r");
        const int height = cr.m_nHeight;
        bool done = false;
        EXPECT_EQ(cr.RecalcRoughSize(nullptr, CSize(500, across), 0, 0, nullptr, done), 1);
        EXPECT_TRUE(done) << "the rough pass ends the fit";
        EXPECT_EQ(cr.m_FontInfo.m_nPoint, std::max(10, 240 * across / height)) << across;
    }
    // Without a bound width and size follow the target each on its own;
    // with one the proportions stay and the size never passes it.
    struct Case {
        CSize target;
        int maxPoint;
    };
    for (const Case& c : {Case{CSize(2000, 150), 0}, Case{CSize(300, 600), 0}, Case{CSize(2000, 600), 200},
                          Case{CSize(300, 600), 200}}) {
        SCOPED_TRACE(testing::Message() << c.target.cx << " x " << c.target.cy << " up to " << c.maxPoint);
        CNxString run = MeasuredRun(u"Label");
        bool done = true;
        EXPECT_EQ(run.RecalcRoughSize(nullptr, c.target, c.maxPoint, 0, nullptr, done), 1);
        EXPECT_FALSE(done);
        EXPECT_EQ(run.RecalcPreciseSize(nullptr, c.target, c.maxPoint, 0, nullptr), 1);
        EXPECT_LE(run.m_nWidth - run.m_nOverhangL + run.m_nOverhangR, c.target.cx);
        EXPECT_LE(run.m_nHeight, c.target.cy);
        if (c.maxPoint) {
            EXPECT_LE(run.m_FontInfo.m_nPoint, c.maxPoint);
            EXPECT_EQ(run.m_FontInfo.elfLogFont.lfWidth, 0) << "the width keeps the face's proportions";
        } else {
            EXPECT_GE(run.m_nHeight, c.target.cy * 8 / 10) << "the height fills the target";
            EXPECT_GE(run.m_nWidth, c.target.cx * 8 / 10) << "and so does the width";
        }
    }
}

TEST_F(Measure, DrawingStartsACentredRunHalfItsExtentBack) {
    CNxString run = MeasuredRun(u"Ab");
    run.m_nOverhangL = 4;
    struct Case {
        uint32_t align;
        double theta;
        double dx, dy;
    };
    const double half = std::acos(0.0);  // a quarter turn
    for (const Case& c : {Case{24, 0, 0, 0}, Case{30, 0, -54, 0}, Case{30, half, 0, -54}}) {
        run.m_nTextAlign = c.align;
        double x = 1000, y = 500;
        run.SetDrawOffset(x, y, run.m_otm, c.theta, 100);
        EXPECT_NEAR(x, 1000 + c.dx, 1e-9) << c.align << " at " << c.theta;
        EXPECT_NEAR(y, 500 + c.dy, 1e-9) << c.align << " at " << c.theta;
    }
    run.m_nTextAlign = 30;
    int x = 1000, y = 500;
    EXPECT_EQ(run.SetDrawAlign(x, y, run.m_otm, 0, 100, 2), 24);
    EXPECT_EQ(x, 946);
    // A Latin run lying on its side in vertical writing keeps its own
    // alignment, moved by 6.
    run.m_bVertical = 1;
    EXPECT_EQ(run.SetDrawAlign(x, y, run.m_otm, 0, 100, 2), 8);
}

TEST_F(Measure, PiecesTakenFromTheWholeShapeAsPiecesShapedAlone) {
    // A line end cuts a run in two; each piece may take its glyphs from the
    // run's shaping where HarfBuzz may cut there, left to right and right
    // to left. Either way a piece must come out as if shaped on its own.
    struct Case {
        const char* name;
        std::u16string text;
        int script;
        bool rtl;
    } cases[] = {
        {"latin", u"office shelf 12, ready to print", 25, false},
        {"arabic",
         u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 "
         u"\u0634\u0643\u0631\u0627",
         2, true},
    };
    for (const Case& c : cases) {
        const CNxString whole = MeasuredRun(c.text, c.script, c.rtl);
        const int n = static_cast<int>(whole.size());
        for (int cut = 1; cut < n; ++cut) {
            // The head is cut in place, as a line end cuts the run it lands in.
            for (const int kind : {0, 1, 2}) {
                const bool tail = kind == 1;
                SCOPED_TRACE(std::string(c.name) + " cut " + std::to_string(cut) +
                             (kind == 0 ? " head"
                              : tail    ? " tail"
                                        : " head in place"));
                const int from = tail ? cut : 0, len = tail ? n - cut : cut;
                CNxString piece = kind == 2 ? MeasuredRun(c.text, c.script, c.rtl) : CNxString(whole);
                piece.m_ScriptItem = whole.m_ScriptItem;
                piece.assign(whole.begin() + from, whole.begin() + from + len);
                CNxString alone(piece);
                alone.m_ScriptItem = whole.m_ScriptItem;
                alone.RecalcStringSize(nullptr, 0);
                piece.RecalcStringSizeAsPart(kind == 2 ? piece : whole, from);
                EXPECT_EQ(piece.m_vecGlyph, alone.m_vecGlyph);
                EXPECT_EQ(piece.m_vecAdvance, alone.m_vecAdvance);
                EXPECT_EQ(piece.m_vecLogClust, alone.m_vecLogClust);
                EXPECT_EQ(piece.m_vecGlyphCluster, alone.m_vecGlyphCluster);
                ASSERT_EQ(piece.m_vecGOffset.size(), alone.m_vecGOffset.size());
                for (size_t g = 0; g < piece.m_vecGOffset.size(); ++g) {
                    EXPECT_EQ(piece.m_vecGOffset[g].du, alone.m_vecGOffset[g].du);
                    EXPECT_EQ(piece.m_vecGOffset[g].dv, alone.m_vecGOffset[g].dv);
                }
                EXPECT_EQ(piece.m_nWidth, alone.m_nWidth);
                EXPECT_EQ(piece.m_nOverhangL, alone.m_nOverhangL);
                EXPECT_EQ(piece.m_nOverhangR, alone.m_nOverhangR);
                EXPECT_EQ(piece.CharWidths(), alone.CharWidths());
            }
        }
    }
}
