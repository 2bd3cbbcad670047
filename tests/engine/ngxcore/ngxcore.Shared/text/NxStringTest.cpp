// Text runs: insertion and deletion with their glyph tables, the Thai input
// check, copying with inner objects and the run's own XML.
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include "printer/sheet/LaySheet.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace ngxcore;
using text_test::TextTest;

namespace {

CNxString MakeRun(const std::u16string& s) {
    CNxString r;
    r.assign(s.begin(), s.end());
    return r;
}

}  // namespace

TEST(NxString, SurrogatePairTakesOneGlyphPlaceholder) {
    CNxString r;
    const uint16_t pair[] = {0xD83D, 0xDE00};
    r.AddString(0, pair, 2);
    EXPECT_EQ(r.size(), 2u);
    EXPECT_EQ(r.m_vecGlyph.size(), 1u);
    EXPECT_EQ(r.m_vecGlyph[0], 0x7FFFFFFF);
    EXPECT_EQ(r.m_vecGlyphMetrics.size(), 1u);
    r.AddString(0, pair, 0);
    EXPECT_EQ(r.size(), 2u);
}

TEST(NxString, InsertedUnitTakesTheTableEntryAfterTheGlyphsBeforeIt) {
    // Runs longer than a block of eight units, pairs inside a block and
    // across two, and tables cut shorter than the run.
    const std::u16string pairs = u"abc\U0001F600defghijk\U0001F601lmnopq";  // pairs at 3-4 and 13-14
    const std::u16string across = u"abcdefg\U0001F600hijklmnop";            // a pair at 7-8
    struct Case {
        const std::u16string* run;
        size_t table;  // entries kept in the tables, 0: all
        int index;
        size_t entry;  // where the new unit's entry lands
    } cases[] = {
        {&pairs, 0, 0, 0},    {&pairs, 0, 3, 3},   {&pairs, 0, 5, 4},    {&pairs, 0, 16, 14},
        {&pairs, 0, 21, 19},  {&pairs, 0, 99, 19}, {&across, 0, 7, 7},   {&across, 0, 9, 8},
        {&across, 0, 17, 16}, {&pairs, 5, 16, 5},  {&pairs, 14, 16, 14}, {&across, 9, 17, 9},
    };
    for (const Case& c : cases) {
        CNxString r;
        std::vector<uint16_t> units(c.run->begin(), c.run->end());
        r.AddString(0, units.data(), int(units.size()));
        const size_t glyphs = r.m_vecGlyph.size();
        for (size_t g = 0; g < glyphs; ++g) r.m_vecGlyph[g] = int(g);
        const size_t kept = c.table ? c.table : glyphs;
        r.m_vecGlyph.resize(kept);
        r.m_vecAdvance.resize(kept);
        r.m_vecGOffset.resize(kept);
        r.m_vecGlyphMetrics.resize(kept);
        const uint16_t x = u'x';
        r.AddString(c.index, &x, 1);
        const auto at = std::find(r.m_vecGlyph.begin(), r.m_vecGlyph.end(), 0x7FFFFFFF);
        EXPECT_EQ(size_t(at - r.m_vecGlyph.begin()), c.entry)
            << c.index << " in " << c.run->size() << "/" << kept;
        EXPECT_EQ(r.m_vecGlyph.size(), kept + 1);
    }
}

TEST(NxString, DeleteClampsToTheRun) {
    struct Case {
        int start, count;
        size_t left;
    } cases[] = {{2, -1, 2}, {7, 1, 5}, {0, 2, 3}, {3, 10, 3}, {-2, 1, 4}};
    for (const Case& c : cases) {
        CNxString r = MakeRun(u"abcde");
        r.m_vecLogClust = {0, 1, 2, 3, 4};
        r.DeleteString(c.start, c.count);
        EXPECT_EQ(r.size(), c.left) << c.start << "," << c.count;
        EXPECT_EQ(r.m_vecLogClust.size(), c.left) << c.start << "," << c.count;
    }
}

TEST_F(TextTest, DeletingThePlaceholderReleasesTheInnerObjectEvenWithANegativeCount) {
    for (int count : {1, -1}) {
        CNxString r = MakeRun(u"\x7f");
        r.SetInnerObj(new CTextObj);
        r.DeleteString(0, count);
        EXPECT_TRUE(r.empty());
        EXPECT_EQ(r.GetInnerObj(), nullptr) << count;
    }
}

TEST(NxString, ThaiMarksNeedABase) {
    struct Case {
        const char16_t* run;
        int index;
        char16_t ch;
        int allowed;
    } cases[] = {
        {u"\u0E01", 1, 0x0E48, 1},        // tone mark on a consonant
        {u" ", 1, 0x0E48, 0},             // tone mark after a space
        {u"\u0E48", 1, 0x0E33, 0},        // SARA AM after a lone tone mark
        {u"\u0E01\u0E48", 2, 0x0E33, 1},  // consonant, tone mark, SARA AM
        {u"\u0E01", 1, 0x0E31, 1},        // upper vowel on a consonant
        {u"a", 1, 0x0E31, 0},             // upper vowel after Latin
        {u"a", 1, 0x0E32, 1},             // a following vowel stands alone
        {u"", 0, 0x0E48, 1},              // the start is always open
        {u"\u0E33", 1, u'x', 1},          // outside the Thai marks
    };
    for (const Case& c : cases) {
        const CNxString r = MakeRun(c.run);
        EXPECT_EQ(r.IsCharEnabled(c.index, c.ch), c.allowed) << std::hex << int(c.ch) << " at " << c.index;
    }
}

TEST(NxString, PrintableAndEastAsianTests) {
    EXPECT_EQ(MakeRun(u" \r").IsPrintableCharIncluded(), 0);
    EXPECT_EQ(MakeRun(u"\u3000").IsPrintableCharIncluded(), 1);
    EXPECT_EQ(MakeRun(u"").IsPrintableCharIncluded(), 0);
    EXPECT_EQ(MakeRun(u"abc").IsMBCodeIncluded(), 0);
    EXPECT_EQ(MakeRun(u"a\u65E5").IsMBCodeIncluded(), 1);
    EXPECT_EQ(MakeRun(u"\x7f").IsMBCodeIncluded(), 1) << "a placeholder without its object";
    CNxString emoji = MakeRun(u"\uFF01");
    emoji.m_ScriptItem.a.word = 174;
    EXPECT_EQ(emoji.IsMBCodeIncluded(), 0);
}

TEST_F(TextTest, RotationKeepsTheSignAndTurnsTheInnerObject) {
    CNxString r = MakeRun(u"\x7f");
    auto* inner = new CTextObj(CRect(0, 0, 100, 100));
    r.SetInnerObj(inner);
    r.SetFontRotate(-900);
    EXPECT_EQ(r.m_nRotate, -900);
    r.SetFontRotate(3700);
    EXPECT_EQ(r.m_nRotate, 100);
    EXPECT_EQ(inner->m_nAngle, 10);
}

TEST_F(TextTest, AssignmentCopiesTheInnerTextButCopyConstructionDoesNot) {
    auto source = std::make_unique<CNxString>(MakeRun(u"\x7f"));
    auto* inner = new CTextObj(CRect(0, 0, 100, 100));
    inner->SetText(u"inner", false);
    source->SetInnerObj(inner);
    CNxString assigned;
    assigned = *source;
    const CNxString constructed(*source);
    source.reset();
    auto* copy = dynamic_cast<CTextObj*>(assigned.GetInnerObj());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_strText, u"inner");
    std::u16string text;
    assigned.GetText(text);
    EXPECT_EQ(text, u"inner");
    EXPECT_EQ(constructed.size(), 1u);
    EXPECT_EQ(constructed.GetInnerObj(), nullptr);
}

TEST_F(TextTest, RunElementCarriesItsLengthAndInnerObject) {
    CNxString r = MakeRun(u"abc");
    xmlNodePtr item = ctrl.CreateNode("text:stringItem", body);
    r.SerializeXML(ctrl, item, true);
    EXPECT_EQ(Attr(item, "charLen"), "3");
    EXPECT_NE(Child(item, "text:nxFontInfo"), nullptr);
    EXPECT_EQ(Child(item, "text:innerObject"), nullptr);
    CNxString back;
    back.SerializeXML(ctrl, item, false);
    EXPECT_EQ(back.Text(), std::u16string(3, u'\0'));

    CNxString object = MakeRun(u"\x7f");
    auto* inner = new CTextObj(CRect(0, 0, 100, 100));
    inner->SetText(u"x", false);
    object.SetInnerObj(inner);
    xmlNodePtr item2 = ctrl.CreateNode("text:stringItem", body);
    object.SerializeXML(ctrl, item2, true);
    CNxString back2;
    back2.SerializeXML(ctrl, item2, false);
    ASSERT_EQ(back2.size(), 1u);
    EXPECT_EQ(back2[0], 0x7F);
    auto* read = dynamic_cast<CTextObj*>(back2.GetInnerObj());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_strText, u"x");
}

TEST(NxString, AKeptRunCopiedAgainTakesTheSheetsOfItsSource) {
    // A run given back while its document was open is handed out again as
    // the copy of a run of another document, or of none: its colours must
    // not read through the first document's sheet once that is gone.
    auto closed = std::make_unique<CLayoutSheet>();
    CLayoutSheet open;
    CNxString* kept = CNxString::MakeCopy(MakeRun(u"kept"));
    kept->SetLayoutSheet(closed.get());
    CNxString::Recycle(kept);
    closed.reset();

    CNxString sheetless = MakeRun(u"new");
    CNxString attached = MakeRun(u"attached");
    attached.SetLayoutSheet(&open);
    for (const CNxString* source : {&sheetless, &attached}) {
        CNxString* copy = CNxString::MakeCopy(*source);
        const CNxString fresh(*source);
        ASSERT_EQ(copy->m_FontInfo.m_color.GetLayoutSheet(), fresh.m_FontInfo.m_color.GetLayoutSheet());
        ASSERT_EQ(copy->m_BkColor.GetLayoutSheet(), fresh.m_BkColor.GetLayoutSheet());
        EXPECT_EQ(uint32_t(copy->m_FontInfo.m_color), uint32_t(fresh.m_FontInfo.m_color));
        CNxString::Recycle(copy);
    }
}
