// Visual order against fribidi, line division with its break rules, and
// the placement and frame modes of text objects.
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace ngxcore;
using document_test::Shell;
using text_test::TextTest;

using text_test::Utf8;

namespace {

// fribidi's visual-to-logical map of one line.
std::vector<int> FribidiOrder(const std::u16string& text, bool rtl) {
    const std::string out = Shell("printf '%s\\n' '" + Utf8(text) + "' | fribidi --nopad --nobreak --novisual --vtol " +
                                  (rtl ? "--rtl" : "--ltr"));
    std::vector<int> order;
    std::istringstream in(out);
    for (int i; in >> i;) order.push_back(i);
    return order;
}

}  // namespace

class Layout : public TextTest {
protected:
    std::unique_ptr<CTextObj> Text(const std::u16string& s, CRect frame = CRect(0, 0, 100, 100),
                                   int mode = FREE) {
        auto t = std::make_unique<CTextObj>(frame);
        t->SetRoot(doc.get());
        t->m_fontCur.SetFaceName(u"DejaVu Sans");
        t->m_fontCur.SetPoint(240, 240);
        t->m_nOrgPoint = 240;
        t->m_nTextControl = mode;
        t->m_bUndetermined = false;
        t->SetText(s, true);
        return t;
    }
    // An empty wrapping text in the Japanese face, for the settings a test
    // makes before its text goes in.
    std::unique_ptr<CTextObj> JapaneseFrame(CRect frame) {
        auto t = std::make_unique<CTextObj>(frame);
        t->SetRoot(doc.get());
        t->m_fontCur.SetFaceName(u"Noto Sans CJK JP");
        t->m_fontCur.elfLogFont.lfCharSet = 128;
        t->m_fontCur.SetPoint(240, 240);
        t->m_nOrgPoint = 240;
        t->m_nTextControl = LONGTEXT;
        t->m_bUndetermined = false;
        return t;
    }
    // A wrapping text whose lines offer avail.
    std::unique_ptr<CTextObj> Wrapped(const std::u16string& s, int avail) {
        auto t = Text(s, CRect(0, 0, 100, 100), LONGTEXT);
        t->m_rect = CRect(0, 0, avail + 2 * t->GetRectMargin(), 100);
        t->ResizeBlock(true, true, 0);
        return t;
    }
    // Where every line but the last ends (exclusive).
    static std::vector<int> LineEnds(const CTextObj& t) {
        std::vector<int> ends;
        for (size_t i = 0; i + 1 < t.m_vecLine.size(); ++i) ends.push_back(t.m_vecLine[i].m_nEnd);
        return ends;
    }
    // The advance of every unit of s laid out on one line.
    std::vector<int> UnitWidths(const std::u16string& s) {
        auto t = Text(s);
        std::vector<int> w;
        for (const CNxString* r : t->m_listString) {
            const std::vector<int> cw = r->CharWidths();
            w.insert(w.end(), cw.begin(), cw.end());
        }
        return w;
    }
    // The logical index of every unit in drawing order.
    static std::vector<int> VisualOrder(CTextObj& t) {
        std::map<const CNxString*, int> start;
        int pos = 0;
        for (const CNxString* r : t.m_listString) start[r] = pos, pos += static_cast<int>(r->size());
        std::vector<int> order;
        for (const CNxString* r : t.m_listViewString) {
            const int n = static_cast<int>(r->size());
            for (int k = 0; k < n; ++k) {
                const int unit = r->m_ScriptItem.a.IsRTL() ? n - 1 - k : k;
                if ((*r)[unit] != 0x0D) order.push_back(start[r] + unit);
            }
        }
        return order;
    }
};

TEST_F(Layout, RunOrderFollowsFribidi) {
    const std::u16string texts[] = {
        u"abc \u05E9\u05DC\u05D5\u05DD def",
        u"\u05E9\u05DC\u05D5\u05DD abc \u05E2\u05D5\u05DC\u05DD",
        u"Label \u0645\u0631\u062D\u0628\u0627 \u05E9\u05DC\u05D5\u05DD end",
        u"\u0645\u0631\u062D\u0628\u0627 one two \u0628\u0627\u0644",
    };
    for (bool rtl : {false, true}) {
        doc->m_bRTL = rtl;
        for (const std::u16string& s : texts) {
            SCOPED_TRACE(Utf8(s) + (rtl ? " rtl" : " ltr"));
            auto t = Text(s);
            EXPECT_EQ(VisualOrder(*t), FribidiOrder(s, rtl));
        }
    }
    doc->m_bRTL = false;
}

TEST_F(Layout, ItemsKeepTheirVisualSlots) {
    // Slots count display positions over the whole text, paragraph after
    // paragraph: the runs stand in slot order on screen. A space between
    // the two directions takes the script of the text of its own level.
    const std::u16string hebrew = u"\u05E9\u05DC\u05D5\u05DD";
    const struct {
        bool rtl;
        std::u16string text;
        int items;
    } cases[] = {
        {false, u"abc " + hebrew + u" def", 3},
        {true, u"abc " + hebrew + u" def", 3},
        {true, hebrew + u" abc", 2},
        {true, hebrew + u" abc\rxy", 4},
    };
    for (const auto& [rtl, text, items] : cases) {
        SCOPED_TRACE(Utf8(text) + (rtl ? " rtl" : " ltr"));
        doc->m_bRTL = rtl;
        auto t = Text(text);
        EXPECT_EQ(t->m_nItemCount, items);
        ASSERT_EQ(t->m_nItemCount, static_cast<int>(t->m_listString.size()));
        std::vector<uint32_t> slots = t->m_vecVisualSlot, shown;
        for (const CNxString* r : t->m_listViewString) shown.push_back(t->m_vecVisualSlot.at(r->m_nItemIndex));
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
        std::sort(slots.begin(), slots.end());
        for (size_t k = 0; k < slots.size(); ++k) EXPECT_EQ(slots[k], k) << "one slot each";
        // The first word opens the right-to-left paragraph: it stands right
        // of the word after it, whatever its own direction.
        if (rtl) {
            EXPECT_GT(t->m_vecVisualSlot.at(0), t->m_vecVisualSlot.at(1));
        }
    }
    doc->m_bRTL = false;
    EXPECT_EQ(Text(u"")->m_nItemCount, 0);
}

TEST_F(Layout, ARelaidObjectCutsItsItemsAsANewOneDoes) {
    // One object takes texts of one length with items elsewhere, and the
    // same text in the other paragraph direction: each layout cuts and
    // orders its runs as a new object with that text does.
    const std::u16string hebrew = u"\u05E9\u05DC\u05D5\u05DD";
    const std::u16string first = u"abc " + hebrew + u" def", second = hebrew + u" abc def";
    auto runs = [](const CTextObj& t) {
        std::vector<int> lengths;
        for (const CNxString* r : t.m_listString) lengths.push_back(static_cast<int>(r->size()));
        return lengths;
    };
    auto t = Text(first);
    const struct {
        bool rtl;
        const std::u16string& text;
    } steps[] = {{false, second}, {true, second}, {true, first}, {false, first}};
    for (const auto& [rtl, text] : steps) {
        SCOPED_TRACE(Utf8(text) + (rtl ? " rtl" : " ltr"));
        doc->m_bRTL = rtl;
        if (t->m_strText != text)
            t->SetText(text, false);
        else
            t->ResizeBlock(true, true, 0);
        auto fresh = Text(text);
        EXPECT_EQ(runs(*t), runs(*fresh));
        EXPECT_EQ(t->m_vecVisualSlot, fresh->m_vecVisualSlot);
        EXPECT_EQ(VisualOrder(*t), VisualOrder(*fresh));
    }
    doc->m_bRTL = false;
}

TEST_F(Layout, LatinBreaksAfterTheLastSpaceThatFits) {
    const std::u16string s = u"alpha beta gamma delta";
    auto width = [](const char* text) {
        const std::string hb = Shell(std::string("hb-shape --output-format=json --no-glyph-names --font-size=240 "
                                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf '") +
                                     text + "'");
        int w = 0;
        for (int ax : text_test::JsonInts(hb, "ax")) w += ax;
        return w;
    };
    const int upToD = width("alpha beta gamma "), d = width("d"), withD = width("alpha beta gamma d");
    struct Case {
        int avail;
        bool preview;
        int end;
    } cases[] = {
        {upToD + d / 2, false, 17},  // the d does not fit: the word moves down
        {upToD + d / 2, true, 17},   // and in preview the break falls after the space
        {withD + 40, false, 17},     // the d fits but "delta" does not
        {withD + 40, true, 18},      // preview ends after the last character that fits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.avail);
        CNxString::m_bIsPreview = c.preview;
        const std::vector<int> ends = LineEnds(*Wrapped(s, c.avail));
        CNxString::m_bIsPreview = false;
        ASSERT_FALSE(ends.empty());
        EXPECT_EQ(ends[0], c.end);
    }
}

TEST_F(Layout, BreaksKeepKinsokuPairsAndJoinedSequences) {
    const CTextPanel& panel = *CTextObj::GetTextPanel();
    struct Case {
        std::u16string text;
        int fitting;  // units whose width the line offers, plus a little
        int firstEnd;
    } cases[] = {
        // Three kana fit; the closing bracket may not start a line, so the
        // third kana goes down with it.
        {u"\u3042\u3044\u3046)\u3048\u304A", 3, 2},
        // The pair does not fit: it moves down whole.
        {u"ab\U0001F600", 2, 2},
        // A joined sequence is never split.
        {u"a\U0001F468\u200D\U0001F469", 1, 1},
        // A glyph wider than the line still takes a line of its own.
        {u"\U0001F600\U0001F600", 0, 2},
        // A closing bracket that does not fit takes the whole character
        // before it down: a pair, a base with its mark, a joined sequence.
        {u"ab\U0001F600)", 4, 2},
        {u"abe\u0301)", 4, 2},
        {u"ab\U0001F468\u200D\U0001F469)", 7, 2},
        // Two that may not start a line take the character before both.
        {u"ab!)", 3, 1},
        {u"\u3042\u3044\u3046!)\u3048", 4, 2},
        // Nor does one that starts a line too narrow for it.
        {u"\U0001F468\u200D\U0001F469x", 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.text));
        const std::vector<int> w = UnitWidths(c.text);
        int avail = 4;
        for (int i = 0; i < c.fitting; ++i) avail += w[i];
        const std::vector<int> ends = LineEnds(*Wrapped(c.text, avail));
        ASSERT_FALSE(ends.empty());
        EXPECT_EQ(ends[0], c.firstEnd);
        for (int e : ends) {
            EXPECT_FALSE(c.text[e] >= 0xDC00 && c.text[e] <= 0xDFFF);
            EXPECT_NE(c.text[e - 1], 0x200D);
            EXPECT_FALSE(panel.ChkTopKinsoku(c.text[e]));
        }
    }
}

TEST_F(Layout, VerticalColumnsNeverStartWithAMarkOrASelector) {
    // Kana with combining voiced sound marks and ideographs with variation
    // selectors, wrapped into columns of every length from two to five
    // characters: the mark and the selector stay with their character.
    const std::u16string texts[] = {
        u"\u304B\u304D\u304F\u304B\u3099\u3051\u3053\u304B\u3099\u304D\u3099\u304F\u3099\u3051\u3099",
        u"\u845B\U000E0100\u845B\U000E0100\u845B\U000E0100\u845B\U000E0100\u845B\U000E0100",
    };
    for (const std::u16string& s : texts) {
        for (int height = 400; height < 1200; height += 61) {
            SCOPED_TRACE(Utf8(s) + " in " + std::to_string(height));
            auto t = JapaneseFrame(CRect(0, 0, 3000, height));
            t->m_bVertical = 1;
            t->SetText(s, true);
            const std::vector<int> ends = LineEnds(*t);
            ASSERT_FALSE(ends.empty());
            for (int e : ends) {
                EXPECT_FALSE(CTextObj::ContinuesCharacter(s[e])) << e;
                EXPECT_FALSE(s[e] == 0xDB40 || (s[e] >= 0xDC00 && s[e] <= 0xDFFF)) << e;
            }
        }
    }
}

TEST_F(Layout, BreaksFoundInRunsBeforeTheOverflow) {
    // The line overflows in a later run than the place it breaks at: the
    // break is looked for back across the runs before it.
    const std::u16string hebrew = u"\u05E9\u05DC\u05D5\u05DD";
    struct Case {
        std::u16string text;
        int fitting;  // units whose width the line offers, plus a little
        bool preview;
        int firstEnd;
    } cases[] = {
        // The Hebrew word does not fit: it moves down from the Latin space.
        {u"abc " + hebrew + hebrew, 6, false, 4},
        // Latin letters after kana end no word: the break falls after the
        // kana, and in preview after the last letter that fits.
        {u"\u3042\u3044abcdefgh", 5, false, 2},
        {u"\u3042\u3044abcdefgh", 5, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.text) + (c.preview ? " preview" : ""));
        const std::vector<int> w = UnitWidths(c.text);
        int avail = 4;
        for (int i = 0; i < c.fitting; ++i) avail += w[i];
        CNxString::m_bIsPreview = c.preview;
        const auto t = Wrapped(c.text, avail);
        CNxString::m_bIsPreview = false;
        ASSERT_GE(t->m_listString.size(), 2u);
        const std::vector<int> ends = LineEnds(*t);
        ASSERT_FALSE(ends.empty());
        EXPECT_EQ(ends[0], c.firstEnd);
    }
}

TEST_F(Layout, EveryLineOfAWordOfThousandsBreaksAsALineStartingThereDoes) {
    // A word of thousands of characters (a merged field), with kerned
    // pairs and ligatures and without, and a long paragraph of words: each
    // line ends where the same characters would end a first line.
    auto repeat = [](const std::u16string& unit, size_t units) {
        std::u16string s;
        while (s.size() < units) s += unit;
        return s;
    };
    // Laid out once, in its frame from the start, at a size whose advances
    // have fractions a prefix measure rounds up glyph by glyph.
    auto wrapped = [&](const std::u16string& s) {
        auto t = std::make_unique<CTextObj>(CRect(0, 0, 1200, 100));
        t->SetRoot(doc.get());
        t->m_fontCur.SetFaceName(u"DejaVu Sans");
        t->m_fontCur.SetPoint(10, 10);
        t->m_nOrgPoint = 10;
        t->m_nTextControl = LONGTEXT;
        t->m_bUndetermined = false;
        t->SetText(s, true);
        return LineEnds(*t);
    };
    const std::u16string cases[] = {repeat(u"w", 4500), repeat(u"AVAVWAToffi", 4500),
                                    repeat(u"lorem ipsum ", 4500)};
    for (const std::u16string& text : cases) {
        SCOPED_TRACE(Utf8(text.substr(0, 12)));
        const std::vector<int> ends = wrapped(text);
        ASSERT_GT(ends.size(), 15u);
        int start = 0;
        for (const int end : ends) {
            const std::vector<int> alone = wrapped(text.substr(size_t(start), 400));
            ASSERT_FALSE(alone.empty());
            EXPECT_EQ(end - start, alone.front()) << "the line from " << start;
            start = end;
        }
    }
}

TEST_F(Layout, AFinalParagraphMarkAddsALine) {
    EXPECT_EQ(Text(u"abc")->m_vecLine.size(), 1u);
    EXPECT_EQ(Text(u"abc\r")->m_vecLine.size(), 2u);
    EXPECT_EQ(Text(u"a\rb")->m_vecLine.size(), 2u);
}

TEST_F(Layout, TheBlockHoldsTheInkOfTheWidestLine) {
    // Slanted "j" reaches far left of its pen position and "f" far past its
    // advance: the block is the ink span of the widest line.
    const std::string hb = Shell("hb-shape --output-format=json --no-glyph-names --font-size=240 --show-extents "
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf 'jf'");
    const std::vector<int> ax = text_test::JsonInts(hb, "ax"), xb = text_test::JsonInts(hb, "xb"),
                           w = text_test::JsonInts(hb, "w");
    ASSERT_EQ(ax.size(), 2u);
    const int ink = ax[0] + xb[1] + w[1] - xb[0], advance = ax[0] + ax[1];
    ASSERT_GT(ink - advance, 40);
    auto slanted = [&](const std::u16string& s) {
        auto t = std::make_unique<CTextObj>(CRect(0, 0, 100, 100));
        t->SetRoot(doc.get());
        t->m_fontCur.SetFaceName(u"DejaVu Sans");
        t->m_fontCur.SetPoint(240, 240);
        t->m_fontCur.elfLogFont.lfItalic = 1;
        t->m_nOrgPoint = 240;
        t->m_bUndetermined = false;
        t->SetText(s, true);
        return static_cast<int>(t->m_sizeText.cx);
    };
    // Glyph boxes are whole pixels of the rendered outline: a few units off.
    EXPECT_NEAR(slanted(u"jf"), ink, 12);
    EXPECT_NEAR(slanted(u"a\rjf\r"), ink, 12) << "the widest line sets the width";
}

TEST_F(Layout, WrappedLinesMakeRoomForTallInnerObjects) {
    // A turned object lies across the line with its width: its own height
    // still needs room, split above and below the line.
    auto lineOf = [&](bool wrap, CNxObj* obj) {
        auto t = Text(u"ab", CRect(0, 0, 4000, 400), wrap ? LONGTEXT : FREE);
        t->SetCaret(1);
        EXPECT_TRUE(t->AddString(0x7F, obj, 1, 0xFFFF));
        t->ResizeBlock(true, true, 0);
        return t->m_vecLine.at(0);
    };
    auto turned = [] {
        auto* o = new CNxObj();
        o->m_rect = CRect(0, 0, 100, 3000);
        o->m_nAngle = 90;
        return o;
    };
    const CLineInfo plain = lineOf(false, turned()), wrapped = lineOf(true, turned());
    auto probe = Text(u"ab", CRect(0, 0, 4000, 400), LONGTEXT);
    const int g = 3000 - plain.m_nMaxAscent - plain.m_nMaxDescent - 2 * probe->GetRectMargin();
    ASSERT_GT(g, 0);
    EXPECT_EQ(wrapped.m_nMaxAscent, plain.m_nMaxAscent + g / 2);
    EXPECT_EQ(wrapped.m_nMaxDescent, plain.m_nMaxDescent + g - g / 2);
    // Objects that fit add nothing.
    auto* small = new CNxObj();
    small->m_rect = CRect(0, 0, 100, 50);
    const CLineInfo fits = lineOf(true, small);
    EXPECT_EQ(fits.m_nMaxAscent + fits.m_nMaxDescent, plain.m_nMaxAscent + plain.m_nMaxDescent);
}

TEST_F(Layout, JustifyAndEqualSpacingShareTheExtraSpace) {
    EXPECT_EQ(CTextObj::GetAdjustableSpace(HALIGN_JUSTIFY, 10, 3), (std::vector<int>{3, 3, 3}));
    EXPECT_EQ(CTextObj::GetAdjustableSpace(HALIGN_EQUALLEN, 10, 3), (std::vector<int>{4, 3, 3}));
    EXPECT_TRUE(CTextObj::GetAdjustableSpace(HALIGN_LEFT, 10, 3).empty());
    auto t = Text(u"abcd", CRect(0, 0, 3000, 400), FIXEDFRAME);
    t->m_nHAlign = HALIGN_EQUALLEN;
    t->m_bShrink = 0;
    t->ResizeBlock(true, true, 0);
    const CNxString* run = t->m_listViewString.front();
    EXPECT_EQ(run->m_nPosX, t->m_rcInner.left);
    EXPECT_NEAR(run->m_nWidth, t->m_rcInner.Width(), 1) << "equal spacing fills the line";
}

TEST_F(Layout, JustifyWidensTheMeasuredWordGapsOfBrokenLines) {
    const std::u16string s = u"ab cd ef ghijk";
    const std::vector<int> w = UnitWidths(s);
    int avail = 30;
    for (int i = 0; i < 9; ++i) avail += w[i];  // "ab cd ef " and a little more
    auto t = Text(s, CRect(0, 0, 100, 100), LONGTEXT);
    t->m_nHAlign = HALIGN_JUSTIFY;
    t->m_rect = CRect(0, 0, avail + 2 * t->GetRectMargin(), 100);
    t->ResizeBlock(true, true, 0);
    ASSERT_EQ(LineEnds(*t), (std::vector<int>{9}));
    const CAreaInfo& area = t->m_vecLine[0].m_vecAreas.at(0);
    ASSERT_EQ(area.m_vecWordGaps, (std::vector<uint32_t>{2, 5}));
    const CNxString* first = t->m_listViewString.front();
    ASSERT_EQ(first->Text(), u"ab cd ef ");
    std::vector<uint32_t> expect(9, 0);
    // The two gaps share the room the line leaves, its final space not
    // counted; an odd unit is dropped.
    expect[2] = expect[5] = static_cast<uint32_t>((avail - area.m_nAdvance + area.m_nTrailSpaceWidth) / 2);
    EXPECT_EQ(first->m_vecKintouSpace, expect);
    // The paragraph's last line is left as it is.
    for (uint32_t k : t->m_listViewString.back()->m_vecKintouSpace) EXPECT_EQ(k, 0u);
}

TEST_F(Layout, EqualSpacingSkipsGapsThatMayNotWiden) {
    // Between two Thai characters no gap opens: of "a\u0E01\u0E02" only the
    // gap after "a" takes the room.
    auto t = Text(u"a\u0E01\u0E02", CRect(0, 0, 3000, 400), FIXEDFRAME);
    t->m_nHAlign = HALIGN_EQUALLEN;
    t->m_bShrink = 0;
    t->ResizeBlock(true, true, 0);
    ASSERT_EQ(t->m_vecLine.at(0).m_vecAreas.at(0).m_nKintouGaps, 1);
    std::vector<uint32_t> spaces;
    int width = 0;
    for (const CNxString* r : t->m_listViewString) {
        std::vector<uint32_t> k = r->m_vecKintouSpace;
        k.resize(r->size(), 0);
        spaces.insert(spaces.end(), k.begin(), k.end());
        width += r->m_nWidth;
    }
    ASSERT_EQ(spaces.size(), 3u);
    EXPECT_GT(spaces[0], 1000u);
    EXPECT_EQ(spaces[1], 0u) << "a Thai pair keeps together";
    EXPECT_NEAR(width, t->m_rcInner.Width(), 1) << "the one open gap fills the line";
}

TEST_F(Layout, FrameModes) {
    // FREE: the frame is the block plus the margin.
    auto free = Text(u"Label");
    free->m_pen.m_nStyle = 0;
    free->m_pen.m_width = {5, 5};
    free->ResizeBlock(true, true, 0);
    EXPECT_EQ(free->GetRectMargin(), 15);
    EXPECT_EQ(free->m_rect.Width(), free->m_sizeText.cx + 30);
    EXPECT_EQ(free->m_rect.Height(), free->m_sizeText.cy + 30);

    // A fixed frame that shrinks: never above the reference size, never
    // below 10.
    auto fixed = Text(u"A long label text", CRect(0, 0, 600, 400), FIXEDFRAME);
    fixed->m_bShrink = fixed->m_bAspectNormal = 1;
    fixed->ResizeBlock(true, true, 0);
    const int shrunk = fixed->LargestRunPoint();
    EXPECT_LT(shrunk, 240);
    EXPECT_LE(fixed->m_sizeText.cx, 600);
    fixed->m_rect = CRect(0, 0, 20000, 2000);
    fixed->ResizeBlock(true, true, 0);
    EXPECT_EQ(fixed->LargestRunPoint(), 240) << "back to the reference size, not above";
    fixed->m_rect = CRect(0, 0, 10, 10);
    fixed->ResizeBlock(true, true, 0);
    EXPECT_EQ(fixed->LargestRunPoint(), 10);

    // LONGTEXT grows across its lines.
    auto longText = Text(u"one two three four five six seven", CRect(0, 0, 800, 100), LONGTEXT);
    longText->m_bAutoLF = 1;
    longText->ResizeBlock(true, true, 0);
    EXPECT_GT(longText->m_vecLine.size(), 1u);
    EXPECT_GE(longText->m_rect.Height(), longText->m_sizeText.cy);
    EXPECT_EQ(longText->m_rect.Width(), 800);

    // Scaling a wrapped text to half its area: sizes by the square root.
    const int before = longText->m_listString.front()->m_FontInfo.m_nPoint;
    const CRect r = longText->m_rect;
    const CRect half(r.left, r.top, r.left + r.Width() / 2, r.bottom);
    EXPECT_TRUE(longText->MoveTo(half, 3, 0, half));
    EXPECT_NEAR(longText->m_listString.front()->m_FontInfo.m_nPoint, before * std::sqrt(0.5), 2);
}

TEST_F(Layout, WrappedFixedFramesFitAndGrowBackToTheReferenceSize) {
    auto t = Text(u"one two three four five six seven eight nine ten", CRect(0, 0, 1200, 300), LONGTEXTFIXED);
    t->m_bAutoLF = 1;
    t->ResizeBlock(true, true, 0);
    const CRect frame(0, 0, 1200, 300);
    EXPECT_EQ(t->m_rect, frame) << "the frame never changes";
    const int shrunk = t->LargestRunPoint();
    EXPECT_LT(shrunk, 240);
    EXPECT_TRUE(t->BlockFits(t->ContentRect()));
    // One tenth of a point more would no longer fit: the refinement is exact.
    t->ChangeAllStringSize(1);
    t->MeasureBlock(true);
    EXPECT_FALSE(t->BlockFits(t->ContentRect()));
    t->ChangeAllStringSize(-1);
    t->m_rect = CRect(0, 0, 20000, 4000);
    t->ResizeBlock(true, true, 0);
    EXPECT_EQ(t->LargestRunPoint(), 240) << "back to the reference size, never above";
}

// The space that ends a wrapped line may reach past the room the line breaks
// in; the block of the lines is as long as that room, so only their height
// decides the fit. Two words in a frame a little wider than the first one:
// at the reference size they stand on two lines that fit across, set at once
// or typed key by key.
TEST_F(Layout, ASpaceEndingAWrappedLineLeavesTheFitAtItsSize) {
    const auto word = Text(u"aaaa", CRect(0, 0, 3000, 3000));
    const CNxString& w = *word->m_listString.front();
    const int ink = w.m_nWidth + w.m_nOverhangR - w.m_nOverhangL;
    const CRect frame(0, 0, ink + 20, 600);
    auto once = Text(u"aaaa aaaa", frame, LONGTEXTFIXED);
    once->m_bAutoLF = 1;
    once->ResizeBlock(true, true, 0);
    auto typed = Text(u"", frame, LONGTEXTFIXED);
    typed->m_bAutoLF = 1;
    for (const char16_t c : std::u16string(u"aaaa aaaa")) {
        typed->SetCaret(typed->GetCharCount());
        typed->m_nSelStart = typed->m_nSelEnd = typed->GetCharCount();
        typed->AddText(std::u16string(1, c), false);
        typed->SetResizebyInput(true);
        typed->ResizeBlock(true, false, 0);
        typed->SetResizebyInput(false);
        EXPECT_EQ(typed->LargestRunPoint(), 240) << "after " << typed->GetCharCount() << " characters";
    }
    for (const CTextObj* t : {once.get(), typed.get()}) {
        EXPECT_EQ(t->m_rect, frame);
        EXPECT_EQ(t->LargestRunPoint(), 240);
        EXPECT_EQ(t->m_vecLine.size(), 2u);
        EXPECT_GT(t->m_sizeText.cx, t->ContentRect().Width()) << "the first line's space reaches past the room";
        EXPECT_TRUE(t->BlockFits(t->ContentRect()));
    }
}

TEST_F(Layout, LongTextWithClipFrameKeepsItsFrame) {
    auto t = Text(u"one two three four five six seven", CRect(0, 0, 800, 100), LONGTEXT);
    t->m_bClipFrame = 1;
    t->m_rect = CRect(0, 0, 800, 100);
    t->ResizeBlock(true, true, 0);
    EXPECT_GT(t->m_vecLine.size(), 1u);
    EXPECT_EQ(t->m_rect, CRect(0, 0, 800, 100));
}

TEST_F(Layout, AutoLengthByInputFillsTheThicknessAndLengthens) {
    auto t = Text(u"Label", CRect(0, 0, 100, 600), AUTOLEN);
    t->m_bInputResize = true;
    t->ResizeBlock(true, true, 0);
    const CRect c = t->ContentRect();
    EXPECT_NEAR(t->m_sizeText.cy, c.Height(), c.Height() / 20) << "the text fills the frame's thickness";
    EXPECT_EQ(t->m_rect.Height(), 600);
    EXPECT_EQ(t->m_rect.Width(), t->m_sizeText.cx + 2 * t->GetRectMargin()) << "the length follows";
}

TEST_F(Layout, AutoLengthTextHoldsItsFitAcrossNewTexts) {
    // A merged field sets the text record after record: each one is fitted
    // from the frame's thickness, never from the size the last one got, so a
    // repeated text keeps its frame and the first record comes back as it was.
    for (const int size : {240, 700}) {
        SCOPED_TRACE(size);
        auto t = Styled(u"Ann", u"DejaVu Sans", AUTOLEN, CRect(0, 0, 1136, 705), size);
        const CRect first = t->m_rect;
        const int point = t->m_fontCur.m_nPoint;
        const int across = t->AcrossOf(t->ContentRect());
        for (int i = 0; i < 4; ++i) {
            t->SetText(u"Ann", false);
            EXPECT_EQ(t->m_rect, first) << "setting " << i + 1;
            EXPECT_EQ(t->m_fontCur.m_nPoint, point) << "setting " << i + 1;
        }
        for (const std::u16string record : {u"Bartholomew", u"Cy", u"Ann"}) {
            t->SetText(record, false);
            EXPECT_NEAR(t->m_sizeText.cy, across, across / 20) << Utf8(record) << " fills the thickness";
            EXPECT_EQ(t->m_rect.Height(), 705);
        }
        EXPECT_EQ(t->m_rect, first) << "back at the first record";
        EXPECT_EQ(t->m_fontCur.m_nPoint, point);
    }
}

TEST_F(Layout, DraggingAndResizingFollowingFrames) {
    // A side handle of a FREE text with aspectNormal scales uniformly by the
    // along ratio; the frame is the block plus the margin afterwards.
    auto t = Text(u"Label");
    t->m_bAspectNormal = 1;
    t->ResizeBlock(true, true, 0);
    const int before = t->LargestRunPoint();
    const int width = static_cast<int>(t->m_rect.Width());
    EXPECT_TRUE(t->MoveHandleTo(nullptr, 5, tagPOINT{t->m_rect.left + width / 2, t->m_rect.bottom}, INxObj::SelectMode{}, false));
    EXPECT_NEAR(t->LargestRunPoint(), before / 2, before / 10);
    EXPECT_EQ(t->m_rect.Width(), t->m_sizeText.cx + 2 * t->GetRectMargin());
    EXPECT_EQ(t->m_fontCur.m_nPoint, t->LargestRunPoint()) << "the object font follows the first run";

    // Giving a FREE text a smaller frame lowers the sizes until it fits.
    auto s = Text(u"A longer label");
    s->m_bAspectNormal = 1;
    s->ResizeBlock(true, true, 0);
    const CRect small(0, 0, 400, 100);
    EXPECT_TRUE(s->MoveTo(small));
    EXPECT_TRUE(s->BlockFits(s->ContentRect()) || s->LargestRunPoint() == 10);
    EXPECT_LT(s->LargestRunPoint(), 240);

    // A fixed frame just takes the new rectangle.
    auto f = Text(u"Label", CRect(0, 0, 1000, 400), FIXEDFRAME);
    f->m_bShrink = 0;
    const int fixedPoint = f->LargestRunPoint();
    EXPECT_TRUE(f->MoveTo(CRect(10, 10, 510, 210)));
    EXPECT_EQ(f->m_rect, CRect(10, 10, 510, 210));
    EXPECT_EQ(f->LargestRunPoint(), fixedPoint) << "without shrink the text keeps its size";
}

TEST_F(Layout, AFixedFrameWithoutAspectStretchesEachWayToFill) {
    auto t = Text(u"Label", CRect(0, 0, 3000, 200), FIXEDFRAME);
    t->m_bShrink = 1;
    t->m_bAspectNormal = 0;
    for (const CRect frame : {CRect(0, 0, 3000, 200), CRect(0, 0, 300, 800)}) {
        t->m_rect = frame;
        t->ResizeBlock(true, true, 0);
        const CRect c = t->ContentRect();
        EXPECT_LE(t->m_sizeText.cx, c.Width());
        EXPECT_GE(t->m_sizeText.cx, c.Width() * 9 / 10) << "fills the length";
        EXPECT_LE(t->m_sizeText.cy, c.Height());
        EXPECT_GE(t->m_sizeText.cy, c.Height() * 8 / 10) << "fills the thickness";
        EXPECT_EQ(t->m_rect, frame);
        if (frame.Width() > 1000) {
            EXPECT_EQ(t->m_nShrinkRatio, 10000) << "capped at 1.0";
        } else {
            EXPECT_LT(t->m_nShrinkRatio, 10000) << "the along factor";
        }
    }
}

TEST_F(Layout, AStretchedFixedFrameHoldsStillAtItsNextLayout) {
    // The first fit starts from the typed size; the next layout starts from
    // that fit's result and must land on it again, or the text jumps when it
    // is moved, turned or reloaded. Mixed scripts make several runs, effects
    // widen their ink.
    auto state = [](const CTextObj& t) {
        std::vector<int64_t> v{t.m_sizeText.cx, t.m_sizeText.cy};
        for (const CNxString* r : t.m_listString)
            v.insert(v.end(), {r->m_FontInfo.m_nPoint, r->m_FontInfo.elfLogFont.lfWidth, r->m_nPosX, r->m_nPosY});
        return v;
    };
    for (const char16_t* text : {u"Fixed 1", u"\u65E5\u672C abc"})
        for (const int effect : {int(CNxFontInfo::NOEFFECT), int(CNxFontInfo::SHADOW), int(CNxFontInfo::OUTLINE)})
            for (const CRect frame : {CRect(0, 0, 700, 900), CRect(0, 0, 1300, 360), CRect(0, 0, 2500, 150)}) {
                auto t = std::make_unique<CTextObj>(frame);
                t->SetRoot(doc.get());
                t->m_fontCur.SetFaceName(u"DejaVu Sans");
                t->m_fontCur.SetPoint(180, 180);
                t->m_fontCur.m_nEffect = effect;
                t->m_nTextControl = FIXEDFRAME;
                t->m_bShrink = 1;
                t->m_bAspectNormal = 0;
                t->m_bUndetermined = false;
                t->SetText(text, true);
                const auto once = state(*t);
                t->ResizeBlock(true, true, 0);
                const std::string what = Utf8(text) + " effect " + std::to_string(effect) + " in " +
                                         std::to_string(frame.Width()) + " x " + std::to_string(frame.Height());
                EXPECT_EQ(state(*t), once) << what;
                EXPECT_LE(t->m_sizeText.cx, t->ContentRect().Width()) << what;
            }
}

TEST_F(Layout, SpacesEndingAWrappedLineHangPastTheRightEdge) {
    auto t = Text(u"aaaa bbbb cccc", CRect(0, 0, 1500, 100), LONGTEXT);
    t->m_nHAlign = HALIGN_RIGHT;
    t->ResizeBlock(true, true, 0);
    ASSERT_GT(t->m_vecLine.size(), 1u);
    const CNxString* first = t->m_listViewString.front();
    ASSERT_EQ(first->back(), u' ');
    const int space = first->CharWidths().back();
    EXPECT_GT(space, 0);
    EXPECT_EQ(first->m_nPosX + first->m_nWidth - space, t->m_rcInner.right) << "the letters end at the edge";

    // So do the spaces ending a paragraph's last line; without wrapping
    // they count as text.
    for (const bool wrapping : {true, false}) {
        auto last = Text(u"ab  ", CRect(0, 0, 3000, 400), wrapping ? LONGTEXT : FIXEDFRAME);
        last->m_nHAlign = HALIGN_RIGHT;
        last->m_bShrink = 0;
        last->m_bClipFrame = 1;
        last->ResizeBlock(true, true, 0);
        const CNxString* run = last->m_listViewString.front();
        const std::vector<int> cw = run->CharWidths();
        const int spaces = cw[2] + cw[3];
        EXPECT_EQ(run->m_nPosX + run->m_nWidth - (wrapping ? spaces : 0), last->m_rcInner.right) << wrapping;
    }
}

TEST_F(Layout, RightToLeftDocumentsAlignTheLinesJustificationLeaves) {
    // A line that justification or equal spacing leaves as it is stands at
    // the right of a right-to-left document; LEFT stays left.
    doc->m_bRTL = true;
    const struct {
        const char16_t* text;
        int align;
        bool right;
    } cases[] = {
        {u"\u05D0\u05D1 \u05D2", HALIGN_JUSTIFY, true},  // a paragraph's only, last, line
        {u"\u05D0", HALIGN_EQUALLEN, true},              // no gap to widen
        {u"\u05D0\u05D1", HALIGN_RIGHT, true},
        {u"\u05D0\u05D1", HALIGN_LEFT, false},
    };
    for (const auto& c : cases) {
        auto t = std::make_unique<CTextObj>(CRect(0, 0, 3000, 400));
        t->SetRoot(doc.get());
        t->m_fontCur.SetFaceName(u"Noto Sans Hebrew");
        t->m_fontCur.SetPoint(240, 240);
        t->m_nTextControl = FIXEDFRAME;
        t->m_bShrink = 0;
        t->m_bAspectNormal = 1;
        t->m_bClipFrame = 1;
        t->m_nHAlign = c.align;
        t->m_bUndetermined = false;
        t->SetText(c.text, true);
        const CNxString* run = t->m_listViewString.front();
        const CNxString* end = t->m_listViewString.back();
        if (c.right)
            EXPECT_EQ(end->m_nPosX + end->m_nWidth, t->ContentRect().right) << c.align;
        else
            EXPECT_EQ(run->m_nPosX, t->m_rcInner.left) << c.align;
    }
    doc->m_bRTL = false;
}

TEST_F(Layout, InLineAlignmentsLineUpMixedSizes) {
    auto bottomOf = [](const CNxString* r) { return r->m_nPosY - r->m_nAscent + r->m_nHeight; };
    auto topOf = [](const CNxString* r) { return r->m_nPosY - r->m_nAscent + CTextObj::InternalLeading(*r); };
    auto centreOf = [](const CNxString* r) { return r->m_nPosY - r->m_nAscent + r->m_nHeight / 2; };
    for (int align : {INLINE_BASELINE, INLINE_TOP, INLINE_CENTER, INLINE_BOTTOM}) {
        auto t = Text(u"ab", CRect(0, 0, 4000, 2000), FIXEDFRAME);
        t->m_bShrink = 0;
        t->DivideStringAtSpecifiedPos(1, 0);
        ASSERT_EQ(t->m_listString.size(), 2u);
        t->m_listString.back()->SetFontSize(CSize(0, 720));
        t->m_nInLineAlign = align;
        t->ResizeBlock(true, true, 0);
        const CNxString* a = t->m_listString.front();
        const CNxString* b = t->m_listString.back();
        ASSERT_NE(a->m_FontInfo.m_nPoint, b->m_FontInfo.m_nPoint);
        switch (align) {
        case INLINE_BASELINE: EXPECT_EQ(a->m_nPosY, b->m_nPosY); break;
        case INLINE_TOP: EXPECT_EQ(topOf(a), topOf(b)); break;
        case INLINE_CENTER: EXPECT_NEAR(centreOf(a), centreOf(b), 1); break;
        default: EXPECT_EQ(bottomOf(a), bottomOf(b)); break;
        }
    }
}

TEST_F(Layout, LineSpacingBelongsToTheLineBelow) {
    // A small first line over a large second one: the spacing in front of
    // the second is its own height's share, and the block is the sum.
    auto t = Text(u"x\rab");
    t->m_nLineSpace = 50;
    t->DivideStringAtSpecifiedPos(3, 0);
    t->m_listString.back()->SetFontSize(CSize(0, 720));
    t->ResizeBlock(true, true, 0);
    ASSERT_EQ(t->m_vecLine.size(), 2u);
    const CNxString* big = t->m_listString.back();
    const int h = big->m_nHeight;
    const CLineInfo& first = t->m_vecLine[0];
    const CLineInfo& second = t->m_vecLine[1];
    EXPECT_EQ(first.m_nHeight, t->m_listString.front()->m_nHeight) << "no spacing above the first line";
    EXPECT_EQ(second.m_nHeight, h + h * 50 / 100);
    EXPECT_EQ(second.m_nMaxAscent, big->m_nAscent + h * 50 / 100);
    EXPECT_EQ(t->LinesHeight(), first.m_nHeight + second.m_nHeight);
    EXPECT_EQ(big->m_nPosY, t->m_rcInner.top + first.m_nHeight + second.m_nMaxAscent);
    EXPECT_EQ(big->m_nLineAscent, second.m_nMaxAscent) << "the caret and selection of the line cover its spacing";
}

TEST_F(Layout, ReferenceSizeFrameFitAndClipToFit) {
    auto t = Text(u"A long label text", CRect(0, 0, 600, 300), FIXEDFRAME);
    t->m_bShrink = 0;
    t->m_bAspectNormal = 1;
    t->ResizeBlock(true, true, 0);
    t->m_nShrinkRatio = 5000;
    t->SetOrgPoint();
    EXPECT_EQ(t->m_nOrgPoint, 300) << "the height for horizontal text at 0";
    EXPECT_EQ(t->m_nShrinkRatio, 10000);
    t->m_bVertical = 1;
    t->SetOrgPoint();
    EXPECT_EQ(t->m_nOrgPoint, 600) << "the width for vertical text at 0";
    t->m_bVertical = 0;
    t->m_nOrgPoint = 240;
    ASSERT_TRUE(t->IsRectLarger(t->ContentRect()));
    t->ClipToFit();
    EXPECT_TRUE(t->m_bShrink);
    EXPECT_LE(t->m_sizeText.cx, t->ContentRect().Width()) << "switched to shrinking, it fits";

    auto f = Text(u"Label");
    f->ResizeBlock(true, true, 0);
    f->m_rect = CRect(0, 0, 5000, 5000);
    f->AdjustFrameSize();
    EXPECT_EQ(f->m_rect.Width(), f->m_rcInner.Width() + 2 * f->GetRectMargin());
}

TEST_F(Layout, BlocksAndLinesTurnWithTheAngle) {
    // Two lines in a fixed frame, top and left aligned, at every angle: the
    // block keeps the corner where the first line starts, text runs along
    // the angle and the second line lies further across.
    struct Case {
        int angle;
        int alongX, alongY;    // direction of writing
        int acrossX, acrossY;  // direction in which lines stack
    } cases[] = {{0, 1, 0, 0, 1}, {90, 0, 1, -1, 0}, {180, -1, 0, 0, -1}, {270, 0, -1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        auto t = Text(u"ab\rcd", CRect(0, 0, 3000, 3000), FIXEDFRAME);
        t->m_bShrink = 0;
        t->m_nHAlign = HALIGN_LEFT;
        t->m_nVAlign = VALIGN_TOP;
        t->m_nAngle = c.angle;
        t->ResizeBlock(true, true, 0);
        const CRect content = t->ContentRect(), b = t->m_rcInner;
        // The block's edges where writing and stacking start sit on the content's.
        auto startEdge = [](int dx, int dy, const CRect& r) {
            return dx > 0 ? r.left : dx < 0 ? r.right : dy > 0 ? r.top : r.bottom;
        };
        EXPECT_EQ(startEdge(c.alongX, c.alongY, b), startEdge(c.alongX, c.alongY, content));
        EXPECT_EQ(startEdge(c.acrossX, c.acrossY, b), startEdge(c.acrossX, c.acrossY, content));
        ASSERT_EQ(t->m_vecLine.size(), 2u);
        std::vector<const CNxString*> lineStarts;
        for (const CNxString* r : t->m_listViewString)
            if (r->size() && ((*r)[0] == u'a' || (*r)[0] == u'c')) lineStarts.push_back(r);
        ASSERT_EQ(lineStarts.size(), 2u);
        const CNxString* first = lineStarts[0];
        const CNxString* second = lineStarts[1];
        // Both lines start at the same place along, the second further across.
        const long dx = second->m_nPosX - first->m_nPosX, dy = second->m_nPosY - first->m_nPosY;
        EXPECT_EQ(dx * c.alongX + dy * c.alongY, 0);
        EXPECT_GT(dx * c.acrossX + dy * c.acrossY, 0);
        // The first pen lies one ascent across from the block's start edge.
        const long across = c.acrossX ? (c.acrossX > 0 ? first->m_nPosX - b.left : b.right - first->m_nPosX)
                                      : (c.acrossY > 0 ? first->m_nPosY - b.top : b.bottom - first->m_nPosY);
        EXPECT_EQ(across, t->m_vecLine[0].m_nMaxAscent);
    }
}

TEST_F(Layout, WrappedTextAvoidingImagesMovesToTheTop) {
    auto t = Text(u"Label", CRect(0, 0, 3000, 3000), LONGTEXT);
    t->m_bAvoidImage = 1;
    t->m_nVAlign = VALIGN_BOTTOM;
    // A group over the frame counts as an image does.
    struct Group : CNxObj {
        using CNxObj::CNxObj;
        bool IsGroupObject() const override { return true; }
    } image(CRect(5000, 5000, 6000, 6000));
    CNxObjList* objects = doc->GetObjects();
    ASSERT_NE(objects, nullptr);
    objects->push_back(t.get());
    objects->push_back(&image);
    t->ResizeBlock(true, true, 0);
    EXPECT_EQ(t->m_rcInner.bottom, t->ContentRect().bottom) << "no image over the frame";
    EXPECT_EQ(t->CompareImageRect(), 0);
    // An image moved over the frame is noticed and the text goes to the top.
    image.m_rect = CRect(1000, 1000, 2000, 2000);
    EXPECT_EQ(t->CompareImageRect(), 1);
    t->QueryObject(21, 0, 0);
    EXPECT_EQ(t->m_vecImageRect, (std::vector<CRect>{CRect(990, 990, 2010, 2010)}));
    EXPECT_EQ(t->CompareImageRect(), 0);
    EXPECT_EQ(t->m_rcInner.top, t->ContentRect().top);
    // Without avoidImage the alignment stays.
    t->m_bAvoidImage = 0;
    t->ResizeBlock(true, true, 0);
    EXPECT_EQ(t->m_rcInner.bottom, t->ContentRect().bottom);
    objects->remove(&image);
    objects->remove(t.get());
}

TEST_F(Layout, ScaledWrappedTextIsLoweredUntilItFits) {
    // A quarter of the area halves the sizes; the narrower lines then need
    // more of them, and the sizes keep falling until they fit again.
    auto t = Text(u"one two three four five six seven eight", CRect(0, 0, 2400, 600), LONGTEXT);
    t->m_bAutoLF = 1;
    t->m_bClipFrame = 1;
    t->ResizeBlock(true, true, 0);
    const int before = t->LargestRunPoint();
    const CRect quarter(0, 0, 600, 600);
    t->MoveTo(quarter, 3, 0, quarter);
    EXPECT_EQ(t->m_rect, quarter);
    EXPECT_LT(t->LargestRunPoint(), before / 2) << "below the square-root factor";
    const CRect c = t->ContentRect();
    EXPECT_LE(t->m_rcInner.Width(), c.Width());
    EXPECT_LE(t->m_rcInner.Height(), c.Height());
    // Kind 1 scales the frame about its top-left corner by the smaller ratio.
    auto p = Text(u"one two three", CRect(100, 100, 2100, 700), LONGTEXT);
    p->m_bAutoLF = 1;
    p->ResizeBlock(true, true, 0);
    const CRect frame = p->m_rect;
    const int size = p->LargestRunPoint();
    p->MoveTo(CRect(100, 100, 1100, 1900), 1, 0, CRect(0, 0, 0, 0));
    EXPECT_EQ(p->m_rect.TopLeft(), frame.TopLeft());
    EXPECT_NEAR(p->m_rect.Width(), frame.Width() / 2, 2);
    EXPECT_LE(p->LargestRunPoint(), size / 2);
}

TEST_F(Layout, RotatingTurnsTheRunsAndRefusesTheSameAngle) {
    auto t = Text(u"abc", CRect(0, 0, 2000, 400), FIXEDFRAME);
    EXPECT_TRUE(t->Rotate(90));
    EXPECT_EQ(t->m_nAngle, 90);
    for (const CNxString* r : t->m_listString) EXPECT_EQ(r->m_nRotate, 900);
    EXPECT_FALSE(t->Rotate(450)) << "the same angle once reduced";
    EXPECT_TRUE(t->Rotate(-90));
    EXPECT_EQ(t->m_nAngle, 270);
    auto combined = Text(u"12", CRect(0, 0, 400, 400), FREE);
    combined->m_bCombinedChars = 1;
    combined->m_bVertical = 1;
    EXPECT_FALSE(combined->Rotate(90)) << "90 less is its angle already";
    EXPECT_TRUE(combined->Rotate(180));
    EXPECT_EQ(combined->m_nAngle, 90) << "a vertical combined text stands a quarter turn back";
}

TEST_F(Layout, DigitsNextToRightToLeftTextGoWithIt) {
    // Digits keep their own left-to-right order and stand on the side of the
    // right-to-left text next to them, in either paragraph direction.
    struct Case {
        std::u16string text;
        std::vector<int> ltr, rtl;
    } cases[] = {
        {u"\u05D0\u05D1 123 abc", {3, 4, 5, 2, 1, 0, 6, 7, 8, 9}, {7, 8, 9, 6, 3, 4, 5, 2, 1, 0}},
        {u"abc 123 \u05D0\u05D1", {0, 1, 2, 3, 4, 5, 6, 7, 9, 8}, {9, 8, 7, 0, 1, 2, 3, 4, 5, 6}},
        {u"abc \u05D0\u05D1 12 cd", {0, 1, 2, 3, 7, 8, 6, 5, 4, 9, 10, 11}, {10, 11, 9, 7, 8, 6, 5, 4, 3, 0, 1, 2}},
        {u"\u05D0\u05D1 123", {3, 4, 5, 2, 1, 0}, {3, 4, 5, 2, 1, 0}},
        {u"\u0627\u0644 123 \u0628", {7, 6, 3, 4, 5, 2, 1, 0}, {7, 6, 3, 4, 5, 2, 1, 0}},
        {u"12 \u05D0\u05D1", {0, 1, 2, 4, 3}, {4, 3, 2, 0, 1}},
        {u"\u05D0 1-2 \u05D1", {6, 5, 2, 3, 4, 1, 0}, {6, 5, 2, 3, 4, 1, 0}},
    };
    for (const Case& c : cases) {
        for (bool rtl : {false, true}) {
            SCOPED_TRACE(Utf8(c.text) + (rtl ? " rtl" : " ltr"));
            doc->m_bRTL = rtl;
            auto t = Text(c.text);
            EXPECT_EQ(VisualOrder(*t), rtl ? c.rtl : c.ltr);
        }
    }
    doc->m_bRTL = false;
}

TEST_F(Layout, SpacesEndingABrokenRunInsideAMixedLineHang) {
    // Right to left: the Latin run broken after "abc " sits at the line's
    // left end, so its space lies between it and the Hebrew word. It hangs:
    // the Hebrew word follows "abc" directly and the line ends at the edge.
    doc->m_bRTL = true;
    auto probe = Text(u"\u05D0\u05D1\u05D2 abc de");
    const int fits = static_cast<int>(probe->m_sizeText.cx) - 40;
    auto t = Text(u"\u05D0\u05D1\u05D2 abc def", CRect(0, 0, fits + 2 * probe->GetRectMargin(), 2000), LONGTEXT);
    t->m_bAutoLF = 1;
    t->m_bClipFrame = 1;
    t->m_nHAlign = HALIGN_RIGHT;  // as a right-to-left document aligns its texts
    t->ResizeBlock(true, true, 0);
    ASSERT_EQ(t->m_vecLine.size(), 2u);
    const CNxString* latin = nullptr;
    const CNxString* hebrew = nullptr;
    for (const CNxString* r : t->m_listViewString) {
        if (r->Text() == u"abc ") latin = r;
        if (!r->empty() && (*r)[0] == u'\u05D0') hebrew = r;
    }
    ASSERT_NE(latin, nullptr);
    ASSERT_NE(hebrew, nullptr);
    const int space = latin->CharWidths().back();
    ASSERT_GT(space, 0);
    EXPECT_EQ(hebrew->m_nPosX, latin->m_nPosX + latin->m_nWidth - space);
    EXPECT_EQ(hebrew->m_nPosX + hebrew->m_nWidth, t->m_rcInner.left + t->AlongOf(t->m_rcInner));
    ASSERT_EQ(t->m_vecLine[0].m_vecAreas.size(), 1u);
    const CAreaInfo& area = t->m_vecLine[0].m_vecAreas[0];
    EXPECT_EQ(area.m_nHangCount, 1);
    EXPECT_EQ(area.m_nHangWidth, space);
    EXPECT_EQ(area.m_nHangStart, 3) << "the space after abc, counted from the line's visual start";
    EXPECT_EQ(t->m_vecLine[1].m_vecAreas[0].m_nHangCount, 0) << "the last line was not broken";
    doc->m_bRTL = false;
}

TEST_F(Layout, AreaRecordsOfWrappedLines) {
    // "ab cd " fits, "efgh" does not.
    const std::vector<int> w = UnitWidths(u"ab cd efgh\r");
    int avail = 4;
    for (int i = 0; i < 6; ++i) avail += w[i];
    auto t = Wrapped(u"ab cd efgh\r", avail);
    ASSERT_EQ(t->m_vecLine.size(), 3u);
    EXPECT_EQ(LineEnds(*t), (std::vector<int>{6, 11}));
    const CAreaInfo& first = t->m_vecLine[0].m_vecAreas.at(0);
    EXPECT_EQ(first.m_nAreaLen, t->AlongOf(t->ContentRect()));
    EXPECT_EQ(first.m_nAdvance, t->m_listString.front()->m_nWidth) << "the line's one run";
    EXPECT_NEAR(first.m_nAdvance, w[0] + w[1] + w[2] + w[3] + w[4] + w[5], 6);
    EXPECT_EQ(first.m_nTrailSpaceCount, 1);
    EXPECT_EQ(first.m_nTrailSpaceWidth, w[5]);
    EXPECT_EQ(first.m_nHangCount, 0) << "a left-to-right line keeps its final spaces as trailing";
    EXPECT_EQ(first.m_nCharGaps, 6 - 2);
    EXPECT_EQ(first.m_vecWordGaps, (std::vector<uint32_t>{2}));
    EXPECT_LT(first.m_nInkLeft, w[0]);
    const CAreaInfo& second = t->m_vecLine[1].m_vecAreas.at(0);
    EXPECT_EQ(second.m_nTrailSpaceCount, 1) << "the paragraph mark counts as a trailing space";
    EXPECT_EQ(second.m_nCharGaps, 5 - 2);
    EXPECT_TRUE(second.m_vecWordGaps.empty());

    // Dividing again from fresh runs gives the same lines and their block.
    t->DivUniscribeItems();
    CRect block;
    std::vector<CLineInfo> lines;
    const CRect inner = t->m_rcInner;
    EXPECT_LE(t->GetDivArea(block, lines), avail);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].m_nEnd, 6);
    EXPECT_EQ(t->AlongOf(block), t->AlongOf(t->ContentRect())) << "a long text's block spans the line";
    EXPECT_EQ(t->AcrossOf(block), t->LinesHeight());
    EXPECT_EQ(t->m_rcInner, inner) << "the placed block waits for the layout pass";
}

TEST_F(Layout, PrefixMeasureShapesThePrefixOnItsOwn) {
    auto t = Text(u"office");
    CNxString* run = t->m_listString.front();
    const std::string hb = Shell("hb-shape --output-format=json --no-glyph-names --font-size=240 "
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf 'of'");
    const std::vector<int> ax = text_test::JsonInts(hb, "ax");
    int l = 0, r = 0;
    const int of = CTextObj::GetDivLen(run, 1, l, r);
    EXPECT_NEAR(of, ax[0] + ax[1], 2) << "no ligature with the cut-off characters";
    EXPECT_GE(l, 0);
    l = r = 77;
    EXPECT_EQ(CTextObj::GetDivLen(run, 6, l, r), 0);
    EXPECT_EQ(CTextObj::GetDivLen(run, -1, l, r), 0);
    EXPECT_EQ(l, 77);
    EXPECT_EQ(r, 77);
    EXPECT_EQ(run->Text(), u"office") << "the run itself is untouched";
    // Each glyph's advance is rounded up on its own.
    const int whole = CTextObj::GetDivLen(run, 5, l, r);
    EXPECT_GE(whole, run->m_nWidth);
    EXPECT_LE(whole, run->m_nWidth + 6);
    // A right-to-left prefix joins and runs as the drawn line will: its
    // last letter takes its final form.
    auto arabic = Text(u"\u0627\u0644\u0645\u0633\u062A\u0648\u062F\u0639");
    CNxString* word = arabic->m_listString.front();
    const std::vector<int> joined = text_test::JsonInts(
        Shell("hb-shape --output-format=json --no-glyph-names --font-size=240 "
              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf '" + Utf8(u"\u0627\u0644\u0645\u0633\u062A") + "'"),
        "ax");
    int joinedWidth = 0;
    for (int ax : joined) joinedWidth += ax;
    EXPECT_NEAR(CTextObj::GetDivLen(word, 4, l, r), joinedWidth, 6);
}

TEST_F(Layout, AWordBrokenInsideRightToLeftTextStaysInsideItsFrame) {
    // A multi-byte face without Arabic letters: the runs take a fallback face.
    for (const int width : {500, 600}) {
        auto t = JapaneseFrame(CRect(0, 0, width, 1400));
        t->NormaliseOptions();
        t->SetText(u"\u0641\u064A \u0627\u0644\u0645\u0633\u062A\u0648\u062F\u0639", true);
        ASSERT_GT(t->m_vecLine.size(), 2u) << "the long word is broken";
        const CRect c = t->ContentRect();
        for (const CNxString* run : t->m_listViewString)
            EXPECT_LE(run->m_nPosX + run->m_nWidth + run->m_nOverhangR, c.right)
                << "frame " << width << ", line at " << run->m_nPosY;
    }
}

TEST_F(Layout, LineAndSectionEndsSplitRunsOrAddEmptyOnes) {
    auto t = Text(u"abcdef");
    auto texts = [&] {
        std::vector<std::u16string> out;
        for (const CNxString* r : t->m_listString) out.push_back(r->Text());
        return out;
    };
    auto at = [&](size_t i) { return *std::next(t->m_listString.begin(), static_cast<long>(i)); };
    t->SetSectionEnd(2);
    EXPECT_EQ(texts(), (std::vector<std::u16string>{u"abc", u"def"}));
    EXPECT_TRUE(at(0)->m_bLogParaEnd && at(0)->m_bViewParaEnd);
    EXPECT_FALSE(at(0)->m_bLogLineEnd);
    EXPECT_FALSE(at(1)->m_bLogParaEnd) << "the tail keeps no mark";
    // Ending a section where one already ends adds an empty section.
    t->SetSectionEnd(2);
    EXPECT_EQ(texts(), (std::vector<std::u16string>{u"abc", u"", u"def"}));
    EXPECT_TRUE(at(1)->m_bLogParaEnd);
    EXPECT_FALSE(at(1)->m_bLogLineEnd);
    // A line end there goes after the empty run, as a further empty run.
    t->SetAutoLF(2, 1);
    EXPECT_EQ(texts(), (std::vector<std::u16string>{u"abc", u"", u"", u"def"}));
    EXPECT_TRUE(at(2)->m_bLogLineEnd && at(2)->m_bViewLineEnd);
    EXPECT_FALSE(at(2)->m_bLogParaEnd);
    // At a run end that ends nothing yet the run takes the marks.
    t->SetAutoLF(5, 1);
    EXPECT_EQ(texts().size(), 4u);
    EXPECT_TRUE(at(3)->m_bLogLineEnd);
    t->SetAutoLF(99, 1);
    t->SetSectionEnd(-1);
    EXPECT_EQ(texts().size(), 4u) << "an index outside the text changes nothing";
}

TEST_F(Layout, AnEmojiInsideArabicIsAnItemOfItsOwnAndNotRightToLeft) {
    auto t = Text(u"\u0645\u0631\u062D\U0001F600\u0628\u0627");
    bool seen = false;
    for (const CNxString* r : t->m_listString) {
        if (r->Text() != u"\U0001F600") continue;
        seen = true;
        EXPECT_EQ(r->m_ScriptItem.a.Script(), 174);
        EXPECT_FALSE(r->m_ScriptItem.a.IsRTL());
    }
    EXPECT_TRUE(seen) << "the emoji stands in a run of its own";
}

TEST_F(Layout, WideLettersTakeHangulInKoreanTexts) {
    // Full-width letters after a Hangul syllable stay in its item in a
    // Hangul font, or in a Western one when the user writes Korean; else
    // they are Han and an item of their own.
    const int32_t language = Ngx::m_LangID;
    struct Case {
        int charSet;
        int32_t language;
        size_t runs;
        int lettersScript;
    } const cases[] = {
        {129, 0x411, 1, 18},
        {1, 0x412, 1, 18},
        {0, 0x412, 1, 18},
        {1, 0x411, 2, 17},
        {128, 0x412, 2, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "character set " << c.charSet << ", language " << c.language);
        Ngx::m_LangID = c.language;
        auto t = Text(u"");
        t->m_fontCur.elfLogFont.lfCharSet = static_cast<uint8_t>(c.charSet);
        t->SetText(u"\uD55C\uFF21\uFF22", true);
        ASSERT_EQ(t->m_listString.size(), c.runs);
        EXPECT_EQ(t->m_listString.front()->m_ScriptItem.a.Script(), 18);
        EXPECT_EQ(t->m_listString.back()->m_ScriptItem.a.Script(), c.lettersScript);
    }
    Ngx::m_LangID = language;
}

TEST(LayoutBlockSteps, EachAlignmentKeepsItsEdgeAtEveryAngle) {
    using Step = void (*)(CRect&, int, int);
    struct Case {
        Step step;
        int angle;
        CRect expected;
    };
    const CRect start(100, 100, 500, 300);
    // Extent 40 in a block of 400 x 200.
    const Case cases[] = {
        {&CTextObj::ResetBlockRectTop, 0, CRect(100, 100, 500, 140)},
        {&CTextObj::ResetBlockRectTop, 90, CRect(460, 100, 500, 300)},
        {&CTextObj::ResetBlockRectTop, 180, CRect(100, 260, 500, 300)},
        {&CTextObj::ResetBlockRectTop, 270, CRect(100, 100, 140, 300)},
        {&CTextObj::ResetBlockRectBottom, 0, CRect(100, 260, 500, 300)},
        {&CTextObj::ResetBlockRectBottom, 90, CRect(100, 100, 140, 300)},
        {&CTextObj::ResetBlockRectVCenter, 0, CRect(100, 180, 500, 220)},
        {&CTextObj::ResetBlockRectVCenter, 270, CRect(280, 100, 320, 300)},
        {&CTextObj::ResetBlockRectLeftOrJustify, 0, CRect(100, 100, 140, 300)},
        {&CTextObj::ResetBlockRectLeftOrJustify, 90, CRect(100, 100, 500, 140)},
        {&CTextObj::ResetBlockRectLeftOrJustify, 180, CRect(460, 100, 500, 300)},
        {&CTextObj::ResetBlockRectLeftOrJustify, 270, CRect(100, 260, 500, 300)},
        {&CTextObj::ResetBlockRectRight, 0, CRect(460, 100, 500, 300)},
        {&CTextObj::ResetBlockRectRight, 90, CRect(100, 260, 500, 300)},
        {&CTextObj::ResetBlockRectHCenter, 0, CRect(280, 100, 320, 300)},
        {&CTextObj::ResetBlockRectHCenter, 90, CRect(100, 180, 500, 220)},
    };
    for (const Case& c : cases) {
        CRect b = start;
        c.step(b, 40, c.angle);
        EXPECT_EQ(b, c.expected) << "case " << (&c - cases);
    }
    // 41 centred across 200: the near edge moves by half the difference
    // rounded toward zero (79), the far edge by the rest (80).
    CRect odd(0, 0, 10, 200);
    CTextObj::ResetBlockRectVCenter(odd, 41, 0);
    EXPECT_EQ(odd, CRect(0, 79, 10, 120));
}

TEST_F(Layout, ScalingStepsOfAWrappedText) {
    // The lines break in the room of the object's frame, which is as wide as
    // the box they are fitted to below.
    auto t = Styled(u"one two three four five six seven eight nine ten", u"DejaVu Sans", LONGTEXT,
                    CRect(0, 0, 900, 3000), 240);
    t->m_bAutoLF = 1;
    t->ChangeFontSizeByScale(0.5);
    for (const CNxString* r : t->m_listString) {
        EXPECT_EQ(r->m_FontInfo.m_nPoint, 120);
        EXPECT_EQ(r->m_FontInfo.elfLogFont.lfWidth, 0);
    }
    EXPECT_EQ(t->ChangeInnerRectAndCheckTextSizeOver(0, CRect(0, 0, 100, 100), CRect()), 0);
    // 10 % steps until the wrapped lines fit a small box.
    const CRect content(0, 0, 900, 200);
    EXPECT_EQ(t->ChangeInnerRectAndCheckTextSizeOver(9000, content, CRect()), 1);
    EXPECT_TRUE(t->BlockFits(content));
    EXPECT_LE(t->m_listString.front()->m_FontInfo.m_nPoint, 120 * 9 / 10);
    // An empty box stops after one step.
    const int point = t->m_listString.front()->m_FontInfo.m_nPoint;
    EXPECT_EQ(t->ChangeInnerRectAndCheckTextSizeOver(5000, CRect(), CRect()), 1);
    EXPECT_EQ(t->m_listString.front()->m_FontInfo.m_nPoint, point / 2);
}

TEST_F(Layout, InLineAlignmentOffsetsOfARun) {
    auto t = Styled(u"x");
    CNxString run = *t->m_listString.front();
    run.m_nAscent = 80;
    run.m_nHeight = 100;
    CLineInfo line;
    line.m_nMaxDescent = 40;
    line.m_nMaxIntLeading = CTextObj::InternalLeading(run) + 6;
    struct Case {
        int align;
        int offset;
    };
    // Reference ascent 120: TOP 80 - 120 + 6; CENTER -120 + 80 + (120 + 40 - 100) / 2; BOTTOM 40 + 80 - 100.
    for (const Case& c : {Case{INLINE_BASELINE, 0}, Case{INLINE_TOP, -34}, Case{INLINE_CENTER, -10},
                          Case{INLINE_BOTTOM, 20}}) {
        t->m_nInLineAlign = c.align;
        int y = 1000;
        t->GetCurVerOff(y, &line, &run, 120);
        EXPECT_EQ(y, 1000 + c.offset) << "alignment " << c.align;
    }
}

TEST_F(Layout, InkAtTheVisualEndsOfARunListComesFromTheOutermostSlots) {
    auto t = Text(u"");
    // Items 0..2 stand in slots 2, 0, 1.
    t->m_vecVisualSlot = {2, 0, 1};
    struct Spec {
        int item;
        bool rtl;
        int left, right;
    };
    auto make = [](const Spec& s) {
        auto r = std::make_unique<CNxString>();
        r->m_nItemIndex = s.item;
        r->m_ScriptItem.a.word = static_cast<uint16_t>(s.rtl ? 0x400 : 0);
        r->m_nOverhangL = s.left;
        r->m_nOverhangR = s.right;
        return r;
    };
    struct Case {
        std::vector<Spec> runs;
        int left, right;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{{0, false, -3, 5}}, -3, 5},
        // Slot 0 (item 1) is first, slot 2 (item 0) last, whatever the list order.
        {{{0, false, -1, 7}, {1, false, -4, 2}, {2, false, -9, 9}}, -4, 7},
        // Equal slots: a later right-to-left run is the first, a later
        // left-to-right run the last.
        {{{1, false, -1, 1}, {1, true, -2, 2}}, -2, 1},
        {{{1, true, -2, 2}, {1, false, -1, 1}}, -2, 1},
        {{{1, false, -1, 1}, {1, false, -2, 2}}, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        std::vector<std::unique_ptr<CNxString>> owned;
        std::list<CNxString*> runs;
        for (const Spec& s : c.runs) owned.push_back(make(s)), runs.push_back(owned.back().get());
        int left = 99, right = 99;
        t->GetMinMaxGlyph(runs, left, right);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
    }
}

TEST_F(Layout, MergingAfterLineDivisionJoinsOnlyRunsOfOneItem) {
    // abcdef cut into abc | def, both measured on their own.
    auto cut = [this](int rightItem) {
        auto t = Text(u"abcdef");
        EXPECT_EQ(t->m_listString.size(), 1u);
        CNxString* left = t->m_listString.front();
        t->DivNxString(left, 3);
        CNxString* right = t->m_listString.back();
        left->RecalcStringSize(nullptr, 0);
        right->RecalcStringSize(nullptr, 0);
        right->m_nItemIndex = rightItem;
        return t;
    };
    {
        auto t = cut(0);
        CNxString* left = t->m_listString.front();
        CNxString* right = t->m_listString.back();
        right->m_bLogLineEnd = right->m_bViewLineEnd = 1;
        std::vector<int> glyphs(left->m_vecGlyph.begin(), left->m_vecGlyph.end());
        glyphs.insert(glyphs.end(), right->m_vecGlyph.begin(), right->m_vecGlyph.end());
        std::vector<float> advances(left->m_vecAdvance);
        advances.insert(advances.end(), right->m_vecAdvance.begin(), right->m_vecAdvance.end());
        _GLYPHMETRICS f{};
        right->GetGlyphMetrics(1, &f);
        t->MergeNxStringLogOrder();
        ASSERT_EQ(t->m_listString.size(), 1u);
        const CNxString* joined = t->m_listString.front();
        EXPECT_EQ(joined->Text(), u"abcdef");
        EXPECT_EQ(std::vector<int>(joined->m_vecGlyph.begin(), joined->m_vecGlyph.end()), glyphs);
        EXPECT_EQ(joined->m_vecAdvance, advances);
        EXPECT_EQ(joined->m_bLogLineEnd, 1) << "the right run's marks";
        EXPECT_EQ(joined->m_bViewLineEnd, 1);
        _GLYPHMETRICS e{};
        joined->GetGlyphMetrics(4, &e);
        EXPECT_EQ(e.gmCellIncX, f.gmCellIncX) << "the joined characters keep their glyphs";
        EXPECT_EQ(t->m_listViewString, t->m_listString);
    }
    {
        // Another script item: joined before itemisation, not after division.
        auto t = cut(1);
        t->MergeNxStringLogOrder();
        EXPECT_EQ(t->m_listString.size(), 2u);
        t->MergeNxString();
        EXPECT_EQ(t->m_listString.size(), 1u);
    }
    {
        // A left run that ends a section stays apart.
        auto t = cut(0);
        t->m_listString.front()->m_bViewParaEnd = 1;
        t->MergeNxStringLogOrder();
        EXPECT_EQ(t->m_listString.size(), 2u);
    }
}

TEST_F(Layout, ResettingRunsRestoresTheirPlainMeasuredState) {
    for (const bool aspect : {true, false}) {
        SCOPED_TRACE(aspect ? "aspectNormal" : "free proportions");
        auto t = Text(u"abc def");
        ASSERT_EQ(t->m_listString.size(), 1u);
        CNxString* run = t->m_listString.front();
        const int natural = run->m_nWidth;
        run->m_FontInfo.elfLogFont.lfWidth = 300;
        run->RecalcStringSize(nullptr, 0);
        const int wide = run->m_nWidth;
        ASSERT_GT(wide, natural);
        run->m_vecKintouSpace.assign(run->size(), 7);
        run->m_nWidth += 7 * 6;
        run->m_bLogLineEnd = run->m_bViewLineEnd = run->m_bLogParaEnd = run->m_bViewParaEnd = 1;
        run->m_nPosFlag = 12;
        t->m_bAspectNormal = aspect;
        t->ResetStringParam();
        EXPECT_EQ(run->m_FontInfo.elfLogFont.lfWidth, aspect ? 0 : 300);
        EXPECT_EQ(run->m_nWidth, aspect ? natural : wide);
        EXPECT_EQ(run->m_vecKintouSpace, std::vector<uint32_t>(run->size(), 0));
        EXPECT_EQ(run->m_bLogLineEnd + run->m_bViewLineEnd + run->m_bLogParaEnd + run->m_bViewParaEnd, 0);
        EXPECT_EQ(run->m_nPosFlag, 0);
    }
}

TEST_F(Layout, TheBlockIsPinnedCentredAndSnappedInsideTheContent) {
    auto t = Text(u"ab", CRect(0, 0, 1000, 600), FIXEDFRAME);
    t->m_rect = CRect(0, 0, 1000, 600);
    const int m = t->GetRectMargin();
    const CRect c(m, m, 1000 - m, 600 - m);
    // A block of 200 x 100 somewhere inside.
    const CRect start(300, 200, 500, 300);
    struct Case {
        int angle;
        enumTextHAlign h;
        enumTextVAlign v;
        int snap;
        CRect expected;
    };
    const Case cases[] = {
        {0, HALIGN_LEFT, VALIGN_TOP, 0, CRect(c.left, c.top, c.left + 200, c.top + 100)},
        {0, HALIGN_JUSTIFY, VALIGN_BOTTOM, 0, CRect(c.left, c.bottom - 100, c.left + 200, c.bottom)},
        {0, HALIGN_RIGHT, VALIGN_BOTTOM, 0, CRect(c.right - 200, c.bottom - 100, c.right, c.bottom)},
        {0, HALIGN_CENTER, VALIGN_CENTER, 0, CRect(400, 250, 600, 350)},
        // Equal spacing pins nothing: its block already starts at the content.
        {0, HALIGN_EQUALLEN, VALIGN_TOP, 0, CRect(300, c.top, 500, c.top + 100)},
        // Snapped edges come last: right before left, bottom before top.
        {0, HALIGN_LEFT, VALIGN_TOP, 4 | 8, CRect(c.right - 200, c.bottom - 100, c.right, c.bottom)},
        {0, HALIGN_CENTER, VALIGN_CENTER, 1 | 4, CRect(c.left, 250, c.left + 200, 350)},
        {0, HALIGN_CENTER, VALIGN_CENTER, 2 | 8, CRect(400, c.top, 600, c.top + 100)},
        // At 90 the first line lies at the right and lines run down.
        {90, HALIGN_LEFT, VALIGN_TOP, 0, CRect(c.right - 200, c.top, c.right, c.top + 100)},
        {90, HALIGN_RIGHT, VALIGN_BOTTOM, 0, CRect(c.left, c.bottom - 100, c.left + 200, c.bottom)},
        {90, HALIGN_CENTER, VALIGN_TOP, 0, CRect(c.right - 200, 250, c.right, 350)},
        {180, HALIGN_LEFT, VALIGN_TOP, 0, CRect(c.right - 200, c.bottom - 100, c.right, c.bottom)},
        {270, HALIGN_LEFT, VALIGN_TOP, 0, CRect(c.left, c.bottom - 100, c.left + 200, c.bottom)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(&k - cases);
        t->m_nAngle = k.angle;
        t->m_rcInner = start;
        t->AdjustFramePos(k.h, k.v, k.snap);
        EXPECT_EQ(t->m_rcInner, k.expected);
    }
    // A block of odd width and height: its midpoint, rounded as CenterPoint
    // rounds, lands on the frame's (500, 300).
    t->m_nAngle = 0;
    t->m_rcInner = CRect(300, 200, 501, 301);
    t->AdjustFramePos(HALIGN_CENTER, VALIGN_CENTER, 0);
    EXPECT_EQ(t->m_rcInner, CRect(400, 250, 601, 351));
    EXPECT_EQ(t->m_rcInner.CenterPoint(), CRect(0, 0, 1000, 600).CenterPoint());
    // Where a block of odd extent crosses zero on its way to the centre the
    // midpoint rounds the other way: the block still lands on the frame's
    // midpoint, and a second pass leaves it there.
    struct Across {
        int angle, vertical;
        CRect frame, start, expected;
    };
    const Across across[] = {
        {0, 0, CRect(-501, -501, 499, 499), CRect(100, 100, 151, 151), CRect(-27, -27, 24, 24)},
        {0, 0, CRect(-10, -10, 1000, 1000), CRect(-300, -300, -249, -249), CRect(470, 470, 521, 521)},
        {0, 1, CRect(-501, -10, 499, 1000), CRect(100, -300, 151, -249), CRect(-27, 470, 24, 521)},
        {270, 0, CRect(-10, -501, 1000, 499), CRect(-300, 100, -249, 151), CRect(470, -27, 521, 24)},
    };
    for (const Across& k : across) {
        SCOPED_TRACE(&k - across);
        t->m_rect = k.frame;
        t->m_nAngle = k.angle;
        t->m_bVertical = k.vertical;
        t->m_rcInner = k.start;
        t->AdjustFramePos(HALIGN_CENTER, VALIGN_CENTER, 0);
        EXPECT_EQ(t->m_rcInner, k.expected);
        EXPECT_EQ(t->m_rcInner.CenterPoint(), k.frame.CenterPoint());
        t->AdjustFramePos(HALIGN_CENTER, VALIGN_CENTER, 0);
        EXPECT_EQ(t->m_rcInner, k.expected);
    }
    t->m_rect = CRect(0, 0, 1000, 600);
    t->m_bVertical = 0;
    // After a change of writing direction the block goes to the content's
    // top-left corner once, whatever the alignment and snap.
    t->m_nAngle = 0;
    t->m_bOrientChanged = 1;
    t->m_rcInner = start;
    t->AdjustFramePos(HALIGN_RIGHT, VALIGN_BOTTOM, 4);
    EXPECT_EQ(t->m_rcInner, CRect(c.left, c.top, c.left + 200, c.top + 100));
    EXPECT_EQ(t->m_bOrientChanged, 0);
    t->m_rcInner = start;
    t->AdjustFramePos(HALIGN_RIGHT, VALIGN_BOTTOM, 0);
    EXPECT_EQ(t->m_rcInner, CRect(c.right - 200, c.bottom - 100, c.right, c.bottom));
}

TEST_F(Layout, TheFrameFollowsTheBlockAsItsModeAllows) {
    auto t = Text(u"ab", CRect(0, 0, 1000, 600));
    const int m = t->GetRectMargin();
    const CRect frame(0, 0, 1000, 600), block(300, 200, 1300, 300);
    const CRect grown(300 - m, 200 - m, 1300 + m, 300 + m);
    struct Case {
        int mode;
        bool undetermined, inputResize;
        int angle;
        CRect expected;
    };
    const Case cases[] = {
        {FIXEDFRAME, false, false, 0, frame},
        {FIXEDFRAME, true, false, 0, grown},
        {LONGTEXTFIXED, false, false, 0, frame},
        {LONGTEXTFIXED, true, false, 0, grown},
        {LONGTEXT, true, false, 0, grown},
        {LONGTEXT, false, false, 0, CRect(0, 0, 1300 + m, 600)},
        {FREE, false, false, 0, grown},
        {AUTOLEN, false, false, 0, grown},
        // Typed into an auto-length text only the length follows.
        {AUTOLEN, false, true, 0, CRect(300 - m, 0, 1300 + m, 600)},
        {AUTOLEN, false, true, 90, CRect(0, 200 - m, 1000, 300 + m)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(&k - cases);
        t->m_nTextControl = k.mode;
        t->m_bUndetermined = k.undetermined;
        t->m_bInputResize = k.inputResize;
        t->m_rect = frame;
        t->m_rcInner = block;
        t->AdjustInnerRect(k.angle);
        EXPECT_EQ(t->m_rect, k.expected);
    }
}
