// Typed, pasted and composed text takes the style of the text at the caret,
// whatever the layout fits did to the object font meanwhile; the fallback
// faces of multi-byte and right-to-left stretches keep that style.
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ngxcore;
using text_test::TextTest;
using text_test::Utf8;

namespace {

class TypingStyle : public TextTest {
protected:
    // Typing one character as the editing view does: the text added at the
    // caret, then the layout the view asks for.
    static void TypeEach(CTextObj& t, const std::u16string& s) {
        for (size_t i = 0; i < s.size(); ++i) {
            size_t n = (s[i] >= 0xD800 && s[i] <= 0xDBFF && i + 1 < s.size()) ? 2 : 1;
            t.AddText(s.substr(i, n), false);
            t.ResizeBlock(true, false, 0);
            i += n - 1;
        }
    }
    // Every run from character `from` on, as "size/bold" per run.
    static std::vector<std::string> RunStyles(CTextObj& t, int from) {
        std::vector<std::string> out;
        int pos = 0;
        for (CNxString* r : t.m_listString) {
            const int len = int(r->size());
            if (pos + len > from)
                out.push_back(std::to_string(r->m_FontInfo.m_nPoint) + (r->m_FontInfo.IsBold() ? "/bold" : "/regular"));
            pos += len;
        }
        return out;
    }
    // "Hello Label" in bold 16 pt, centred, ended by a new paragraph, the
    // caret behind it.
    std::unique_ptr<CTextObj> StyledLine(int mode) {
        auto t = Styled(u"Hello Label", u"DejaVu Sans", mode, CRect(0, 0, 4000, 1200), 240);
        t->SetCurrentFlag();
        t->SetSelection(0, t->GetCharCount());
        t->SetFontStyle(true, false);
        t->SetFontSize(160);
        t->SetTextHAlign(HALIGN_CENTER);
        t->SetSelection(t->GetCharCount(), t->GetCharCount());
        t->SetCurrentFont(false);
        TypeEach(*t, u"\r");
        return t;
    }
};

}  // namespace

TEST_F(TypingStyle, TypedTextKeepsTheSizeAndStyleAtTheCaret) {
    struct Case {
        const char* name;
        std::u16string typed;
    } cases[] = {
        {"Japanese then Latin", u"\u65E5\u672C\u8A9E abc"},
        {"Arabic", u"\u0645\u0631\u062D\u0628\u0627"},
        {"Thai after Latin", u"ab \u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35"},
        {"Devanagari after Latin", u"ab \u0928\u092E\u0938\u094D\u0924\u0947"},
        {"everything", u"x\u65E5\u0645\u0E2A\u0928\U0001F600y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = StyledLine(FREE);
        const int start = t->GetCharCount();
        // A fit or an old caret leaves the object font elsewhere than the
        // text at the caret: the new text must not take it.
        t->m_fontCur.SetPoint(10, 10);
        t->m_fontCur.elfLogFont.lfWeight = 400;
        TypeEach(*t, c.typed);
        ASSERT_EQ(t->GetCharCount(), start + int(c.typed.size()));
        for (const std::string& style : RunStyles(*t, 0)) EXPECT_EQ(style, "160/bold") << Utf8(t->m_strText);
    }
}

TEST_F(TypingStyle, AFontChosenAtTheCaretIsTyped) {
    auto t = StyledLine(FREE);
    t->SetFontSize(300);  // nothing selected: the size is for what comes next
    TypeEach(*t, u"Q\u65E5");
    const std::vector<std::string> styles = RunStyles(*t, t->GetCharCount() - 2);
    ASSERT_FALSE(styles.empty());
    for (const std::string& style : styles) EXPECT_EQ(style, "300/bold");
    // Moving the caret gives up the choice: typing in the first line takes
    // that line's style again.
    t->SetSelection(5, 5);
    TypeEach(*t, u"z");
    int start = 0;
    CNxString* run = *t->RunAt(5, start);
    EXPECT_EQ(run->m_FontInfo.m_nPoint, 160);
}

TEST_F(TypingStyle, ACellKeepsItsSizeWhileItsFitShrinksTheObjectFont) {
    // A table cell: a fixed frame that shrinks its text to fit. Each fit
    // sizes the runs from the reference size, so a character that took a
    // floored object font would stay a fraction of its neighbours.
    for (bool aspect : {true, false}) {
        SCOPED_TRACE(aspect ? "aspect kept" : "stretched");
        auto t = Styled(u"", u"DejaVu Sans", FIXEDFRAME, CRect(0, 0, 1400, 300), 240);
        t->SetTextOptionCableDefault(0);
        t->m_bAspectNormal = aspect;
        t->m_nOrgPoint = 240;
        t->m_bUndetermined = false;
        const std::u16string typed = u"Cell A typed into a narrow cell";
        for (char16_t ch : typed) {
            TypeEach(*t, std::u16string(1, ch));
            t->m_fontCur.SetPoint(10, 10);  // the fit's floor
        }
        ASSERT_EQ(t->m_strText, typed);
        const std::vector<std::string> styles = RunStyles(*t, 0);
        ASSERT_FALSE(styles.empty());
        for (const std::string& style : styles) EXPECT_EQ(style, styles.front());
        EXPECT_EQ(t->m_listString.size(), 1u) << "one style, one run";
    }
}

TEST_F(TypingStyle, PastedMixedScriptsTakeTheCaretSizeAndOneRunPerFallbackFace) {
    auto t = StyledLine(FREE);
    t->m_fontCur.SetPoint(10, 10);
    const int start = t->GetCharCount();
    t->AddText(u"\u0645\u0631\u062D\u0628\u0627 \u65E5\u672C abc", false);
    t->ResizeBlock(true, true, 0);
    for (const std::string& style : RunStyles(*t, start)) EXPECT_EQ(style, "160/bold");
    // Typing after the paste goes on in the paste's size; the first line
    // keeps its own.
    TypeEach(*t, u"Q");
    for (const std::string& style : RunStyles(*t, 0)) EXPECT_EQ(style, "160/bold");
}

TEST_F(TypingStyle, BackspaceOverACjkCharacterAndVerticalTyping) {
    auto t = Styled(u"", u"Noto Sans CJK JP", FREE, CRect(0, 0, 1200, 4000), 200, true);
    TypeEach(*t, u"\u7E26\u66F8\u304D");
    ASSERT_EQ(t->GetCharCount(), 3);
    ASSERT_TRUE(t->DeleteString(-1, false));
    EXPECT_EQ(t->m_strText, u"\u7E26\u66F8");
    t->m_fontCur.SetPoint(10, 10);
    TypeEach(*t, u"\u304Dab");
    EXPECT_EQ(t->m_strText, u"\u7E26\u66F8\u304Dab");
    for (CNxString* r : t->m_listString) {
        EXPECT_EQ(r->m_FontInfo.m_nPoint, 200);
        EXPECT_TRUE(r->m_bVertical);
    }
}

TEST_F(TypingStyle, TheRightToLeftFaceKeepsColourAndDecoration) {
    auto t = Styled(u"ab", u"DejaVu Serif", FREE, CRect(0, 0, 4000, 1200), 200);
    t->SetCurrentFlag();
    t->SetSelection(0, 2);
    t->SetFontColor(0x0000FF);
    t->SetTextUnderLine(1);
    t->SetSelection(2, 2);
    t->SetCurrentFont(false);
    t->m_fontRTL = t->m_fontCur;
    t->m_fontRTL.SetFaceName(u"Noto Sans Arabic");
    t->m_fontRTL.elfLogFont.lfCharSet = 178;
    t->m_fontRTL.m_color = 0;
    t->m_fontRTL.m_nUnderline = 0;
    TypeEach(*t, u"\u0645\u0631");
    CNxString* last = t->m_listString.back();
    if (last->m_FontInfo.FaceName() != u"Noto Sans Arabic") GTEST_SKIP() << "the serif face writes Arabic itself";
    EXPECT_EQ(uint32_t(last->m_FontInfo.m_color) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(last->m_FontInfo.m_nUnderline, 1);
    EXPECT_EQ(last->m_FontInfo.m_nPoint, 200);
}

TEST_F(TypingStyle, AShrinkingFrameFitsEveryRunItsMeasuringDivides) {
    // In a fixed frame that shrinks its text, measuring divides the run of
    // "日本語 " at the space; the divided part must be fitted with the rest.
    for (bool aspect : {true, false}) {
        SCOPED_TRACE(aspect ? "aspect kept" : "stretched");
        auto t = StyledLine(FIXEDFRAME);
        t->m_bShrink = 1;
        t->m_bAspectNormal = aspect;
        t->m_nOrgPoint = 160;
        TypeEach(*t, u"\u65E5\u672C\u8A9E abc\r\u0645\u0631\u062D\u0628\u0627");
        ASSERT_GT(t->m_listString.size(), 1u);
        // Stretching fits each run on its own, to a tenth of a point.
        const int first = t->m_listString.front()->m_FontInfo.m_nPoint;
        for (CNxString* r : t->m_listString) {
            EXPECT_NEAR(r->m_FontInfo.m_nPoint, first, aspect ? 0 : 2) << Utf8(t->m_strText);
            EXPECT_TRUE(r->m_FontInfo.IsBold());
        }
    }
}

TEST_F(TypingStyle, AFixedFrameShrinksNewLinesInProportionNotToTheFloor) {
    // A line of 16 pt fills a fixed frame that shrinks its text; each new
    // line then shares the frame's height, so n lines stand at about 1/n of
    // the size, whatever script the line is typed in.
    struct Case {
        const char* name;
        std::u16string typed;
        int lines;
    } cases[] = {
        {"a new empty line", u"\r", 2},
        {"Latin", u"\rabc", 2},
        {"Japanese", u"\r\u65E5\u672C\u8A9E", 2},
        {"Japanese then Latin", u"\r\u65E5\u672C\u8A9E abc", 2},
        {"Arabic", u"\r\u0645\u0631\u062D\u0628\u0627", 2},
        {"five scripts", u"\r\u65E5\u672C\u8A9E abc\r\u0645\u0631\u062D\u0628\u0627\rok \u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\r"
                         u"ok \u0928\u092E\u0938\u094D\u0924\u0947", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = Styled(u"Hello Label", u"DejaVu Sans", FIXEDFRAME, CRect(56, 84, 1042, 271), 160);
        t->m_bShrink = 1;
        t->m_bAspectNormal = 1;
        t->SetCurrentFlag();
        t->SetSelection(0, t->GetCharCount());
        t->SetFontStyle(true, false);
        t->SetTextHAlign(HALIGN_CENTER);
        t->SetSelection(t->GetCharCount(), t->GetCharCount());
        t->SetCurrentFont(false);
        t->ResizeBlock(true, false, 0);
        ASSERT_EQ(t->m_listString.front()->m_FontInfo.m_nPoint, 160);
        TypeEach(*t, c.typed);
        const int expected = 160 / c.lines;
        for (CNxString* r : t->m_listString) {
            EXPECT_GE(r->m_FontInfo.m_nPoint, expected * 7 / 10) << Utf8(t->m_strText);
            EXPECT_LE(r->m_FontInfo.m_nPoint, 160) << Utf8(t->m_strText);
            EXPECT_TRUE(r->m_FontInfo.IsBold());
        }
        EXPECT_EQ(t->m_rect, CRect(56, 84, 1042, 271)) << "the frame stays";
    }
}

TEST_F(TypingStyle, AnAutoLengthTextTakesTheThicknessOfANewSizeAndTypingKeepsIt) {
    // A text whose length follows its input fills its frame's thickness
    // while typed into. A size chosen for it outside input makes the frame
    // follow the text, so the typing after it keeps the size instead of
    // filling the old thickness again.
    auto t = Styled(u"Hello Label", u"DejaVu Sans", AUTOLEN, CRect(56, 84, 3131, 668), 502);
    t->m_bShrink = 1;
    t->m_bAspectNormal = 1;
    t->SetCurrentFlag();
    t->SetSelection(0, t->GetCharCount());
    t->SetFontSize(160);
    CRect frame = t->m_rect;
    frame.NormalizeRect();
    EXPECT_LT(frame.Height(), 300) << "the frame keeps the old thickness";
    t->SetSelection(t->GetCharCount(), t->GetCharCount());
    t->SetCurrentFont(false);
    for (char16_t ch : std::u16string(u" more")) {
        t->AddText(std::u16string(1, ch), false);
        t->SetResizebyInput(true);
        t->ResizeBlock(true, false, 0);
        t->SetResizebyInput(false);
    }
    EXPECT_EQ(t->m_strText, u"Hello Label more");
    for (CNxString* r : t->m_listString) EXPECT_NEAR(r->m_FontInfo.m_nPoint, 160, 2) << Utf8(t->m_strText);
}
