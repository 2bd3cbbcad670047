// The text panel: line-break sets and the detail options of each frame mode.
#include "TextTestSupport.h"

#include <gtest/gtest.h>

using namespace ngxcore;
using text_test::TextTest;

TEST_F(TextTest, KinsokuSetsAndTheirFixedRules) {
    CTextPanel* p = CTextObj::GetTextPanel();
    // Each entry gives a character, then whether it may not start a line and whether it may not
    // end one. 0xDC00 is a low surrogate and 0xD83D a high one, so forbidding the first at a line
    // start and the second at a line end keeps a pair together.
    for (auto [ch, top, end] : {std::tuple{u')', 1, 0}, {u'(', 0, 1}, {char16_t(0xDC00), 1, 0},
                                {char16_t(0x3002), 0, 0}, {u'\\', 0, 1}, {char16_t(0xD83D), 0, 1},
                                {char16_t(0x200D), 0, 1}}) {
        EXPECT_EQ(p->ChkTopKinsoku(ch), top) << std::hex << int(ch);
        EXPECT_EQ(p->ChkEndKinsoku(ch), end) << std::hex << int(ch);
    }
    // With set 1 emptied, the bracket may start a line but the low surrogate still may not: that
    // rule does not come from the set.
    CTextPanel::SetKinsoku(1, u"");
    EXPECT_EQ(p->ChkTopKinsoku(u')'), 0);
    EXPECT_EQ(p->ChkTopKinsoku(0xDC00), 1);
    std::u16string out;
    // Reading the emptied set gives the default characters, and the bracket is barred again
    // afterwards, so the check for 0 has to come before this read.
    CTextPanel::GetKinsoku(1, out);
    EXPECT_EQ(out, u"!%),.:;?]}");
    EXPECT_EQ(p->ChkTopKinsoku(u')'), 1);
}

TEST_F(TextTest, DetailOptionsPerFrameMode) {
    CTextPanel* p = CTextObj::GetTextPanel();
    const TextDetailOption fixed = p->GetDetailOption(FIXEDFRAME);
    EXPECT_EQ(std::tuple(fixed.bShrink, fixed.bAutoLF, fixed.bAspectNormal, fixed.bClipFrame, fixed.bAvoidImage),
              std::tuple(1, 0, 1, 0, 0));
    const TextDetailOption free = p->GetDetailOption(FREE);
    EXPECT_EQ(std::tuple(free.bShrink, free.bAutoLF, free.bAspectNormal, free.bClipFrame, free.bAvoidImage),
              std::tuple(0, 0, 0, 0, 0));
    EXPECT_EQ(p->GetDetailOption(LONGTEXT).bAvoidImage, 1);
    EXPECT_NE(CTextPanel::m_pNumberBmp, nullptr) << "the numbering marker loads from the data bundle";
}
