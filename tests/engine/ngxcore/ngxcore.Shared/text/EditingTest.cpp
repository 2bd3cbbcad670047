// Typing, deleting, numbering shifts and font changes of text objects.
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace ngxcore;
using text_test::TextTest;

class Editing : public TextTest {
protected:
    std::unique_ptr<CTextObj> Text(const std::u16string& s) {
        auto t = Typed(s);
        // Edits that don't place the caret themselves go on from the end of the text.
        t->SetCaret(t->GetCharCount());
        return t;
    }
    // Puts a bar after each run, so that one string comparison checks both the characters and
    // where the runs break.
    static std::u16string Runs(const CTextObj& t) {
        std::u16string out;
        for (const CNxString* r : t.m_listString) out += r->Text() + u"|";
        return out;
    }
};

TEST_F(Editing, AddTextNormalisesLineEndsAndTabs) {
    auto t = Text(u"");
    // A pair of line-end characters in either order counts as one paragraph mark and the tab turns
    // into a space, so ten units become the seven of a, mark, b, mark, c, space, d.
    t->AddText(u"a\r\nb\n\rc\td", false);
    EXPECT_EQ(t->m_strText, u"a\rb\rc d");
    EXPECT_EQ(t->GetCharCount(), 7);
    EXPECT_EQ(t->GetCaret(), 7);
    EXPECT_EQ(Runs(*t), u"a\r|b\r|c d|") << "every paragraph mark ends its run";
}

TEST_F(Editing, DeletingKeepsPairsAndCombiningMarksWhole) {
    auto t = Text(u"x\U0001F600");
    // An argument of -1 deletes backwards from the caret, 1 deletes forwards; the -5 further down
    // is refused with false.
    EXPECT_TRUE(t->DeleteString(-1, false));
    EXPECT_EQ(t->m_strText, u"x") << "backspace behind a pair removes both halves";
    auto c = Text(u"ae\u0301b");
    c->SetCaret(1);
    EXPECT_TRUE(c->DeleteString(1, false));
    EXPECT_EQ(c->m_strText, u"ab") << "forward delete takes the combining accent along";
    // In vertical text the same delete takes the e alone, and the accent is left to follow the a.
    c->m_bVertical = 1;
    c->SetText(u"ae\u0301b", false);
    c->SetCaret(1);
    c->DeleteString(1, false);
    EXPECT_EQ(c->m_strText, u"a\u0301b") << "but not in vertical text";
    EXPECT_FALSE(c->DeleteString(-5, false));

    // Forward delete in front of a character outside the BMP takes its
    // whole cluster, never only the high half.
    struct Forward {
        std::u16string text;
        bool vertical;
        std::u16string left;
    } forwards[] = {
        {u"ab\U0001F600", false, u"ab"},
        {u"ab\U00020000c", false, u"abc"},
        {u"ab\U0001F44D\U0001F3FDc", false, u"abc"},
        {u"ab\U00020000c", true, u"abc"},
    };
    for (const Forward& f : forwards) {
        auto p = Text(u"");
        // The direction is set before the text, so the text is laid out vertically from the start.
        p->m_bVertical = f.vertical;
        p->SetText(f.text, false);
        // Two BMP letters stand before the caret, so it sits exactly in front of the high half of
        // the pair.
        p->SetCaret(2);
        EXPECT_TRUE(p->DeleteString(1, false));
        EXPECT_EQ(p->m_strText, f.left) << text_test::Utf8(f.text) << (f.vertical ? " vertical" : "");
        // The count is in UTF-16 units and is stored apart from the text, so it is checked on its
        // own.
        EXPECT_EQ(p->GetCharCount(), int(f.left.size()));
    }
}

TEST_F(Editing, ThaiGatesOfTheObject) {
    auto t = Text(u"");
    // The steps build on one another: a refused character leaves the text as it was, and the next
    // one is judged against what is really there.
    t->AddText(u"\u0E31", false);
    EXPECT_EQ(t->m_strText, u"") << "no mark at a line top";
    t->AddText(u"\u0E40\u0E34", false);
    EXPECT_EQ(t->m_strText, u"\u0E40") << "no above vowel after a leading vowel";
    // Here the tone mark has a consonant to sit on and is accepted; without this step the refusal
    // of a second tone mark would prove nothing.
    t->AddText(u"\u0E01\u0E48", false);
    EXPECT_EQ(t->m_strText, u"\u0E40\u0E01\u0E48");
    t->AddText(u"\u0E49", false);
    EXPECT_EQ(t->m_strText, u"\u0E40\u0E01\u0E48") << "two tone marks never stack";
}

TEST_F(Editing, NumberingAreasFollowEdits) {
    auto t = Text(u"No 123 end");
    // A half-open range in characters: 3 to 6 covers the digits 123.
    t->m_vecNumArea = {{3, 6}};
    // Between 1 and 2, so the text becomes No 1923 end and the area 3 to 7.
    t->SetCaret(4);
    t->AddText(u"9", false);
    ASSERT_EQ(t->m_vecNumArea.size(), 1u);
    EXPECT_EQ(t->m_vecNumArea[0].end, 7) << "typing inside lengthens the area";
    // At the area's own start the new character stays outside: the text is No #1923 end, and both
    // ends move up by one to 4 and 8.
    t->SetCaret(3);
    t->AddText(u"#", false);
    EXPECT_EQ(t->m_vecNumArea[0].bgn, 4) << "typing at its start moves it";
    EXPECT_EQ(t->m_vecNumArea[0].end, 8);
    // Exactly the area's four digits. An area left without content must go, or later edits would
    // shift an empty range.
    t->SetSelection(4, 8);
    t->DeleteString(0, false);
    EXPECT_TRUE(t->m_vecNumArea.empty()) << "deleting the whole content removes it";
}

TEST_F(Editing, InsertModeOffOverwrites) {
    // A character outside the BMP is typed over, and types over, as one
    // character: no half of a pair is left, no second letter taken.
    struct Case {
        std::u16string text, typed, left;
    } cases[] = {
        {u"abc", u"X", u"aXc"},
        {u"a\U0001F600c", u"X", u"aXc"},
        {u"abc", u"\U0001F600", u"a\U0001F600c"},
        {u"a\U0001F600c", u"\U0001F601", u"a\U0001F601c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text_test::Utf8(c.text) + " <- " + text_test::Utf8(c.typed));
        auto t = Text(c.text);
        // The mode belongs to the document, not to the text object, so it is switched off for this
        // one edit and set back straight after it.
        doc->m_bInsertMode = false;
        t->SetCaret(1);
        t->AddText(c.typed, false);
        doc->m_bInsertMode = true;
        EXPECT_EQ(t->m_strText, c.left);
        EXPECT_EQ(t->GetCharCount(), int(c.left.size()));
        // The caret moves by the units typed, not the units replaced: typing an emoji over b
        // leaves it at 3.
        EXPECT_EQ(t->GetCaret(), 1 + int(c.typed.size()));
        // The object's string and the runs store the characters separately, and overwriting has to
        // change both alike.
        std::u16string joined;
        for (const CNxString* r : t->m_listString) joined += r->Text();
        EXPECT_EQ(joined, c.left) << "the runs hold the text";
    }
}

TEST_F(Editing, BoldOnTheMiddleThreeCharactersMakesThreeRuns) {
    auto t = Text(u"abcdefghij");
    t->SetCurrentFlag();
    t->SetSelection(3, 6);
    // The new font applies to characters 3 to 5, so the single run has to be split at 3 and at 6.
    t->SetFontStyle(true, false);
    ASSERT_EQ(t->m_listString.size(), 3u) << std::string(Runs(*t).begin(), Runs(*t).end());
    auto it = t->m_listString.begin();
    EXPECT_EQ((*it)->Text(), u"abc");
    EXPECT_FALSE((*it)->m_FontInfo.IsBold());
    EXPECT_EQ((*++it)->Text(), u"def");
    EXPECT_TRUE((*it)->m_FontInfo.IsBold());
    EXPECT_FALSE((*++it)->m_FontInfo.IsBold());
}

TEST_F(Editing, ALatinFaceKeepsJapaneseRunsJapanese) {
    auto t = Text(u"\u65E5\u672C\u8A9E");
    CNxString* run = t->m_listString.front();
    // Face and character set are put straight on the run so that it counts as a multi-byte font.
    // The assertion below checks this, since the face would not be protected otherwise.
    run->m_FontInfo.SetFaceName(u"Noto Sans CJK JP");
    run->m_FontInfo.elfLogFont.lfCharSet = 128;
    ASSERT_NE(run->m_FontInfo.IsMBFont(), 0);
    // The setter succeeds for Latin runs; here it has to pass over the run, because the face is
    // not meant for Japanese.
    t->SetFontName(u"DejaVu Sans");
    EXPECT_EQ(t->m_listString.front()->m_FontInfo.FaceName(), u"Noto Sans CJK JP");
}

// The ranges are 0 to 2 for underline and strikeout and -100 to 100 for line spacing. The spacing
// is set by its own setter, from a status record, from the panel and through the properties, since
// each way could let a wild value in.
TEST_F(Editing, DecorationsAndLineSpacingAreClampedOnEveryPath) {
    auto t = Text(u"abc");
    t->SetTextUnderLine(5);
    EXPECT_EQ(t->m_listString.front()->m_FontInfo.m_nUnderline, 2);
    t->SetTextStrikeout(-1);
    EXPECT_EQ(t->m_listString.front()->m_FontInfo.m_nStrikeout, 0);
    t->SetTextLineSpace(150);
    EXPECT_EQ(t->m_nLineSpace, 100);
    CTextStatus status;
    status.m_nLineSpace = -400;
    t->UpdateAttributes(0x200, 0x8, &status);
    EXPECT_EQ(t->m_nLineSpace, -100);
    // The panel is reached through a static call and outlives this text, which is why its spacing
    // goes back to 0 at the end. Otherwise later tests could start from 1000.
    CTextPanel* panel = CTextObj::GetTextPanel();
    panel->m_nLineSpace = 1000;
    t->UpdateAttributes(0x200, 0x8, panel);
    EXPECT_EQ(t->m_nLineSpace, 100);
    _TextProperty p;
    t->GetProperties(p);
    // Read first and then changed in one field, so the other properties are written back as they
    // were.
    p.nLineSpace = -999;
    t->SetProperties(p);
    EXPECT_EQ(t->m_nLineSpace, -100);
    panel->m_nLineSpace = 0;
}

TEST_F(Editing, MergingAnotherTextKeepsItsFontsAndSeparatesByASpace) {
    auto a = Text(u"Hello");
    auto b = Text(u"world");
    // Changed on the run and not through a setter, to give the second text a font that can be
    // recognised after the merge.
    b->m_listString.front()->m_FontInfo.elfLogFont.lfWeight = 700;
    // Mode 2 puts the other text behind this one, and mode 0 below puts it in front. Both put one
    // space between the two.
    EXPECT_EQ(a->MergeTextObject(b.get(), 2), 5);
    std::u16string text;
    a->GetText(text, false);
    EXPECT_EQ(text, u"Hello world");
    EXPECT_EQ(a->m_listString.back()->m_FontInfo.elfLogFont.lfWeight, 700) << "the merged characters keep their font";
    EXPECT_NE(a->m_listString.front()->m_FontInfo.elfLogFont.lfWeight, 700);

    auto c = Text(u"tail");
    // The temporary text is gone at the end of this statement, so the merged result has to stand
    // without it.
    c->MergeTextObject(Text(u"head").get(), 0);
    c->GetText(text, false);
    EXPECT_EQ(text, u"head tail");
}

TEST_F(Editing, CsvTextExpandsNestedTextsOnly) {
    auto t = Text(u"ab");
    t->SetCaret(1);
    auto* inner = new CTextObj(CRect(0, 0, 500, 300));
    inner->SetRoot(doc.get());
    inner->m_bUndetermined = false;
    inner->SetText(u"XY", true);
    // 0x7F is the character that stands for an inner object. It takes one place in the text
    // however long the object's own text is, so the outer text now has three characters.
    ASSERT_TRUE(t->AddString(0x7F, inner, 1, 0xFFFF));
    std::u16string csv;
    EXPECT_TRUE(t->GetCSVText(csv));
    EXPECT_EQ(csv, u"aXYb");
    // A placeholder has nothing to export: the call gives false, and it also clears the string
    // that still holds the earlier result.
    t->m_bNullBlock = 1;
    EXPECT_FALSE(t->GetCSVText(csv));
    EXPECT_TRUE(csv.empty());
}

TEST_F(Editing, AStyleNameChangesTheSelectedRunsOnly) {
    auto t = Text(u"abcdef");
    // Marks the text as being edited, so that the style goes to the selected characters; ab and ef
    // must keep theirs.
    t->m_bCurrent = 1;
    t->SetSelection(2, 4);
    t->SetFontStyle(std::u16string(u"Bold"));
    ASSERT_EQ(t->m_listString.size(), 3u);
    std::vector<std::u16string> styles;
    for (const CNxString* r : t->m_listString) styles.push_back(r->m_FontInfo.elfStyle);
    EXPECT_EQ(styles[1], u"Bold");
    EXPECT_NE(styles[0], u"Bold");
    EXPECT_NE(styles[2], u"Bold");
    // Naming the style is not enough: the weight that the font is chosen by has to follow the
    // name.
    EXPECT_GT((*std::next(t->m_listString.begin()))->m_FontInfo.elfLogFont.lfWeight, 600);
    EXPECT_FALSE(t->m_bUndetermined);

    // An unknown style name leaves every run as it was.
    auto u = Text(u"abc");
    u->SetFontStyle(std::u16string(u"No Such Style"));
    EXPECT_NE(std::u16string(u->m_listString.front()->m_FontInfo.elfStyle), u"No Such Style");
}

TEST_F(Editing, BackspaceTakesAWholeEmojiSequence) {
    // caret -1: at the end. The character before a sequence always stays.
    struct Case {
        std::u16string text;
        int caret;
        std::u16string left;
    } cases[] = {
        {u"x\U0001F468\u200D\U0001F469\u200D\U0001F467", -1, u"x"},  // a family joined by ZWJs
        {u"x\U0001F44D\U0001F3FD", -1, u"x"},                       // a thumb with its skin tone
        {u"x\U0001F44D\U0001F3FDy", 5, u"xy"},
        {u"x\U0001F1EF\U0001F1F5", -1, u"x"},                       // a flag
        {u"\U0001F1EF\U0001F1F5\U0001F1EB\U0001F1F7", -1, u"\U0001F1EF\U0001F1F5"},  // only the last flag
        {u"x\u2764\uFE0F", -1, u"x"},                               // a heart with its emoji selector
        {u"x\U0001F600y", 3, u"xy"},                                 // a letter after the emoji stays
        {u"x\U0001F600y", -1, u"x\U0001F600"},                       // a letter right after an emoji goes alone
        {u"\U0001F600\U0001F600", -1, u"\U0001F600"},
        {u"ab", -1, u"a"},
    };
    for (const Case& c : cases) {
        auto t = Text(c.text);
        if (c.caret >= 0) t->SetCaret(c.caret);
        // A backspace at the caret. How far it reaches depends on the characters before it: a
        // joined family of eight units goes in one step, while of two flags the second pair of
        // indicators goes and the first stays.
        EXPECT_TRUE(t->DeleteString(-1, false));
        EXPECT_EQ(t->m_strText, c.left) << "caret " << c.caret << " in a text of " << c.text.size();
        // What stood behind the caret is still behind it. For the thumb followed by y the text has
        // 6 units and the caret is 5, so one unit follows; of the 2 units left, the caret is at 1.
        EXPECT_EQ(t->GetCaret(), static_cast<int>(c.caret >= 0 ? c.left.size() - (c.text.size() - c.caret) : c.left.size()));
    }
}

TEST_F(Editing, SetTextReplacesTheSelectionOrTheWholeText) {
    auto t = Text(u"one two three");
    // The selection is set on the fields directly and covers the word two. Three characters give
    // way to one, so the count falls from 13 to 11 and the caret stands behind the new character
    // at 5.
    t->m_nSelStart = 4;
    t->m_nSelEnd = 7;
    t->SetText(u"2", true);
    EXPECT_EQ(t->m_strText, u"one 2 three");
    EXPECT_EQ(t->GetCaret(), 5);
    EXPECT_EQ(t->GetCharCount(), 11);
    // The length is given because the literal holds a NUL; without it the string would end there
    // before SetText could see the rest. With false the whole text is replaced, whatever is
    // selected.
    t->SetText(std::u16string(u"new\r\nline\0ignored", 17), false);
    EXPECT_EQ(t->m_strText, u"new\rline") << "line ends normalised, cut at the first NUL";
    EXPECT_FALSE(t->m_bUndetermined);
    EXPECT_FALSE(t->m_vecLine.empty()) << "laid out";
}

TEST_F(Editing, ReplacingTheWholeTextLeavesWhatDeletingItDoes) {
    // SetText lets the runs of a whole text go at once; deleting the same
    // text selected back to front goes run by run. Both must leave one text.
    struct Case {
        std::u16string before, after;
        std::vector<NXNUMAREA> areas;
    };
    const Case cases[] = {
        {u"one two three", u"four five", {{4, 7}}},
        {u"\u6771\u4EAC abc\r\u3072\u3089\u304C\u306A", u"\u65E5\u672C 12", {{0, 2}, {8, 12}}},
        {u"x", u"", {}},
    };
    for (const Case& c : cases) {
        auto whole = Text(c.before), deleted = Text(c.before);
        // Both texts get the same frame, wrapping and areas, so any difference at the end comes
        // from the way the old text was removed.
        for (auto* t : {whole.get(), deleted.get()}) {
            t->m_nTextControl = LONGTEXTFIXED;
            t->m_bAutoLF = 1;
            t->m_rect = CRect(0, 0, 900, 300);
            // Fits the text to the frame before the replacement, so that a font size changed by
            // fitting is part of the state compared below.
            t->ResizeBlock(true, true, 0);
            t->m_vecNumArea = c.areas;
        }
        whole->SetText(c.after, false);
        // The start lies behind the end, a selection made backwards over the whole text. This
        // sends the second object down the path that deletes by range.
        deleted->m_nSelStart = deleted->GetCharCount();
        deleted->m_nSelEnd = 0;
        deleted->SetText(c.after, true);
        EXPECT_EQ(whole->m_strText, deleted->m_strText);
        EXPECT_EQ(Runs(*whole), Runs(*deleted));
        EXPECT_EQ(whole->GetCaret(), deleted->GetCaret());
        EXPECT_EQ(whole->GetSelectionStart(), deleted->GetSelectionStart());
        EXPECT_EQ(whole->GetSelectionEnd(), deleted->GetSelectionEnd());
        EXPECT_EQ(whole->m_vecNumArea.size(), deleted->m_vecNumArea.size());
        // The frame and the current size are compared as well, because fitting may change them
        // while characters come and go.
        EXPECT_EQ(CRect(whole->m_rect), CRect(deleted->m_rect));
        EXPECT_EQ(whole->m_fontCur.m_nPoint, deleted->m_fontCur.m_nPoint);
        // Stops here when the counts differ, since the loop below uses one index for both lists.
        ASSERT_EQ(whole->m_vecLine.size(), deleted->m_vecLine.size());
        for (size_t i = 0; i < whole->m_vecLine.size(); ++i)
            EXPECT_EQ(whole->m_vecLine[i].m_nWidth, deleted->m_vecLine[i].m_nWidth) << "line " << i;
    }
}

TEST_F(Editing, AShrunkTextReportsAndTakesItsChosenSize) {
    // Far too long for its frame at the chosen size, so fitting has to pick a smaller one.
    auto t = Text(u"one two three four five six seven eight nine ten");
    t->m_nTextControl = LONGTEXTFIXED;
    t->m_bAutoLF = 1;
    t->m_rect = CRect(0, 0, 1200, 300);
    // The size the user chose. Fitting writes its result to m_fontCur and leaves this one alone,
    // so the two differ from here on.
    t->m_nOrgPoint = 240;
    t->ResizeBlock(true, true, 0);
    ASSERT_LT(t->m_fontCur.m_nPoint, 240) << "the frame shrank the text";
    const int fitted = t->m_fontCur.m_nPoint;
    _FontProperty p;
    // Reports the chosen 240 and not the fitted size. Asking must not change the text, so the
    // fitted size has to be in place again afterwards.
    t->GetFontProperties(p);
    EXPECT_EQ(p.fontSize, 240);
    EXPECT_EQ(t->m_fontCur.m_nPoint, fitted) << "the fitted size is back";
    p.fontSize = 180;
    // Setting a size while the text is shrunk replaces the chosen size; the next query gives it
    // back whatever size fitting arrives at.
    t->SetFontProperties(p);
    EXPECT_EQ(t->m_nOrgPoint, 180);
    t->GetFontProperties(p);
    EXPECT_EQ(p.fontSize, 180);
}

// A face chosen with the size kept (a negative size in the record) keeps
// the text's size, as naming the size it reports does.
// A text read from a file has the single-byte font of whatever the font
// panel held when it was read, not its own: the size that font carried
// came out instead, so the same label gave another size at every open.
TEST_F(Editing, AFaceChosenWithTheSizeKeptKeepsTheTextsSize) {
    struct Mode {
        const char* name;
        int control, shrink, aspect, autoLF;
    };
    // The frame kinds differ in whether and how they fit the text, and so in which stored size a
    // careless reading would pick up.
    const Mode modes[] = {{"free", FREE, 0, 1, 0},
                          {"fixed", FIXEDFRAME, 0, 1, 0},
                          {"fixed, fitted", FIXEDFRAME, 1, 1, 0},
                          {"fixed, stretched", FIXEDFRAME, 1, 0, 0},
                          {"long text fitted", LONGTEXTFIXED, 1, 1, 1}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        auto typed = Typed(u"Shelf 12 aisle 4 front", CRect(0, 0, 1200, 300));
        typed->m_nTextControl = m.control;
        typed->m_bShrink = m.shrink, typed->m_bAspectNormal = m.aspect, typed->m_bAutoLF = m.autoLF;
        // The size is kept in the runs, in the current font and as the chosen size. All three are
        // set to 183, so a later difference cannot stem from the start.
        for (CNxString* r : typed->m_listString) r->m_FontInfo.SetPoint(183, 183);
        typed->m_fontCur.SetPoint(183, 183);
        typed->m_nOrgPoint = 183;
        const xmlNodePtr label = Write(*typed);
        // Reads the saved label afresh and changes its face, either keeping the size or naming the
        // size just reported. The two results must agree.
        auto chosen = [&](bool keep) {
            // The panel at another size, as another text left it.
            CNxFontInfo other = typed->m_fontCur;
            other.SetPoint(240, 288);
            // The font panel is shared, and reading a text picks up from it. Set before every
            // reading, so that both texts meet the same foreign size.
            CFontObj::GetFontPanel()->SetFontInfo(other);
            auto t = Read(label);
            _FontProperty p;
            t->GetFontProperties(p);
            p.fontName = u"Noto Serif";
            // Any negative size means leave it. Without this line p still holds the size that
            // GetFontProperties reported, which makes it the named variant.
            if (keep) p.fontSize = -1;
            t->SetFontProperties(p);
            EXPECT_EQ(t->m_listString.front()->m_FontInfo.FaceName(), u"Noto Serif");
            return t;
        };
        auto kept = chosen(true), named = chosen(false);
        // The two ways are compared with each other, not with 183, because fitting may settle on
        // another size as long as it is the same for both.
        EXPECT_EQ(kept->m_fontCur.m_nPoint, named->m_fontCur.m_nPoint);
        EXPECT_EQ(kept->m_fontCur.m_nOrgPoint, named->m_fontCur.m_nOrgPoint);
        EXPECT_EQ(kept->m_nOrgPoint, named->m_nOrgPoint);
        for (auto a = kept->m_listString.begin(), b = named->m_listString.begin();
             a != kept->m_listString.end() && b != named->m_listString.end(); ++a, ++b)
            EXPECT_EQ(std::pair((*a)->m_FontInfo.m_nPoint, (*a)->m_FontInfo.m_nOrgPoint),
                      std::pair((*b)->m_FontInfo.m_nPoint, (*b)->m_FontInfo.m_nOrgPoint));
    }
}

TEST_F(Editing, AFontResourceChangeGivesEveryRunAnInstalledFace) {
    auto t = Text(u"ab");
    // A name that no installed font has, put on the runs directly so that no setter can replace it
    // beforehand.
    for (CNxString* r : t->m_listString) r->m_FontInfo.SetFaceName(u"Nuvex Missing Face");
    t->m_bCurrent = 1;
    EXPECT_FALSE(t->FontResourceChange());
    // The change also ends the editing state that was set above.
    EXPECT_EQ(t->m_bCurrent, 0);
    for (const CNxString* r : t->m_listString) EXPECT_NE(r->m_FontInfo.FaceName(), u"Nuvex Missing Face");

    // Chosen through the font setters, a missing face becomes the installed
    // one that a file naming it is read with, and is saved by that name.
    CNxFontInfo read;
    // The yardstick: the face that this missing name is replaced with when a file is read. What
    // the setters choose is compared with it, so the test doesn't depend on the fonts of one
    // machine.
    read.SetFaceName(u"Nuvex Missing Face");
    read.ChangeToInstalledFont();
    ASSERT_FALSE(read.FaceName().empty());
    for (const bool byProperties : {false, true}) {
        auto chosen = Text(u"ab");
        if (byProperties) {
            _FontProperty p;
            chosen->GetFontProperties(p);
            p.fontName = u"Nuvex Missing Face";
            chosen->SetFontProperties(p);
        } else {
            chosen->SetFontName(u"Nuvex Missing Face");
        }
        EXPECT_EQ(chosen->m_fontCur.FaceName(), read.FaceName()) << byProperties;
        for (const CNxString* r : chosen->m_listString) EXPECT_EQ(r->m_FontInfo.FaceName(), read.FaceName());
        // Follows the saved label down to the font entry of its first run, to check the name that
        // is written and not just the one in memory.
        xmlNodePtr saved =
            Child(Child(Child(Write(*chosen), "text:stringItem"), "text:nxFontInfo"), "text:logFont");
        EXPECT_EQ(Attr(saved, "name"), text_test::Utf8(read.FaceName())) << byProperties;
    }
}

TEST_F(Editing, RunAndLineQueriesByCharacterIndex) {
    // Five characters: a, b and the mark at 0 to 2 in the first run, c and d at 3 and 4 in the
    // second.
    auto t = Text(u"ab\rcd");
    ASSERT_EQ(Runs(*t), u"ab\r|cd|");
    CNxString* first = t->m_listString.front();
    CNxString* second = t->m_listString.back();
    struct Case {
        int i;
        int offset;
        CNxString* run;
    };
    for (const Case& c : {Case{0, 0, first}, Case{2, 2, first}, Case{3, 0, second}, Case{4, 1, second},
                          Case{5, -1, nullptr}, Case{-1, -1, nullptr}}) {
        // A pointer that is neither null nor a run, so a null found afterwards was written by the
        // call and isn't left over. It is never followed.
        CNxString* run = reinterpret_cast<CNxString*>(1);
        EXPECT_EQ(t->GetCharIndexOfString(c.i, &run, true), c.offset) << c.i;
        EXPECT_EQ(run, c.run) << c.i;
        EXPECT_EQ(t->GetStringObj(c.i), c.run) << c.i;
    }
    EXPECT_EQ(t->GetStringPos(4, true), std::next(t->m_listString.begin()));
    // An index past the text gives the end of the list, not the last run.
    EXPECT_EQ(t->GetStringPos(9, true), t->m_listString.end());
    // Counts the characters in front of the given run, so the list's end gives the length of the
    // text.
    EXPECT_EQ(t->GetCharCnt(std::next(t->m_listString.cbegin())), 3);
    EXPECT_EQ(t->GetCharCnt(t->m_listString.cend()), 5);
    EXPECT_EQ(t->GetCharCode(0), u'a');
    // Past the end this query answers 0xFFFF and GetAt answers 0, so callers of the two must test
    // for different values.
    EXPECT_EQ(t->GetCharCode(5), 0xFFFF);
    EXPECT_EQ(t->GetAt(4), u'd');
    EXPECT_EQ(t->GetAt(5), 0);
    EXPECT_TRUE(t->IsLineTop(0));
    EXPECT_FALSE(t->IsLineTop(2));
    EXPECT_TRUE(t->IsLineTop(3));
    EXPECT_TRUE(t->IsLineTop(first));
    EXPECT_TRUE(t->IsLineTop(second)) << "the run before it ends with the paragraph";
    EXPECT_TRUE(t->IsLineEnd(first));
    // True holds for the text's last run without a mark as well as for a run closed by one.
    EXPECT_TRUE(t->IsLineEnd(second)) << "the last run";
    for (auto [line, top] : {std::pair(-1, 0), std::pair(0, 0), std::pair(1, 3), std::pair(2, 5)})
        EXPECT_EQ(t->GetLineTopPos(line), top) << "line " << line;
    // Line tops were asked before this with out-of-range lines too: -1 is held to the first line,
    // and a line past the last gives the length, 5.
    int b = -1, e = -1;
    t->SetSelection(1, 3);
    // With true the call gives the selection, with false the whole text.
    t->GetStringBgnEnd(&b, &e, true);
    EXPECT_EQ(std::pair(b, e), std::pair(1, 3));
    t->GetStringBgnEnd(&b, &e, false);
    EXPECT_EQ(std::pair(b, e), std::pair(0, 5));
    // Splitting: nothing at either end of the run, otherwise the tail
    // follows the run with its script item.
    EXPECT_EQ(t->DivNxString(second, 0), t->m_listString.end());
    EXPECT_EQ(t->DivNxString(second, 2), t->m_listString.end());
    second->m_nItemIndex = 4;
    // The result points at the run that was split, now just c, and the new run d comes after it.
    // At 0 or at the full length there is nothing to split off, which the end of the list reports.
    EXPECT_EQ(*t->DivNxString(second, 1), second);
    EXPECT_EQ(Runs(*t), u"ab\r|c|d|");
    EXPECT_EQ(t->m_listString.back()->m_nItemIndex, 4);
    // The selection goes and the text is laid out again.
    t->DeleteText(false);
    EXPECT_EQ(t->m_strText, u"acd");
    EXPECT_EQ(t->GetCharCount(), 3);
    EXPECT_EQ(t->GetCaret(), 1);
}

TEST_F(Editing, CharacterClassesAndTheReadOutIndex) {
    // Hyphen, kana, kanji, full-width forms and Hangul delimit as a space does, so a word break
    // may fall at each such character.
    for (char16_t c : {u' ', u'-', u'\u3042', u'\u4E00', u'\uFF01', u'\uAC00'})
        EXPECT_TRUE(CTextObj::ChkDelimitter(c)) << int(c);
    for (char16_t c : {u'a', u'.', u'\u0645', u'\uA720', u'\uFFF0'}) EXPECT_FALSE(CTextObj::ChkDelimitter(c)) << int(c);
    for (char16_t c : {u'\n', u'\r', u' ', u'"', u'\'', u'(', u')', u',', u'.', u'{', u'}'})
        EXPECT_TRUE(CTextObj::IsSpaceChar(c)) << int(c);
    for (char16_t c : {u'a', u'-', u'!', u'[', u'\u3000'}) EXPECT_FALSE(CTextObj::IsSpaceChar(c)) << int(c);

    auto t = Text(u"ab");
    t->SetCaret(1);
    auto* inner = new CTextObj(CRect(0, 0, 500, 300));
    inner->SetRoot(doc.get());
    inner->m_bUndetermined = false;
    inner->SetText(u"XYZ", true);
    // The inner object is one character here but three letters when read out. Indices behind it
    // therefore shift by two: 2 becomes 4, and the end, 3, becomes 5.
    ASSERT_TRUE(t->AddString(0x7F, inner, 1, 0xFFFF));
    // a, the inner object (read out as its text, XYZ), b.
    for (auto [i, out] : {std::pair(0, 0), std::pair(1, 1), std::pair(2, 4), std::pair(3, 5)})
        EXPECT_EQ(t->ConvertCharIndex(i), out) << i;

    // Confirming composed text settles it at the current size.
    t->SetUndetermined(true);
    t->m_fontCur.SetPoint(180, 180);
    // Clears that state and takes the current size, 180, over as the chosen one.
    t->SetKakutei();
    EXPECT_FALSE(t->GetUndetermined());
    EXPECT_EQ(t->m_nOrgPoint, 180);
}

TEST_F(Editing, TheDocumentDirectionMirrorsLeftAndRightAlignment) {
    struct Case {
        // Only an alignment that opposes the new direction is turned: left under right-to-left and
        // right under left-to-right. Setting the same direction twice therefore doesn't flip it
        // back. Centred, justified and vertical text stay as they are.
        int align;
        bool rtl;
        bool vertical;
        int expected;
    };
    for (const Case& c : {Case{HALIGN_LEFT, true, false, HALIGN_RIGHT}, Case{HALIGN_RIGHT, false, false, HALIGN_LEFT},
                          Case{HALIGN_RIGHT, true, false, HALIGN_RIGHT}, Case{HALIGN_LEFT, false, false, HALIGN_LEFT},
                          Case{HALIGN_CENTER, true, false, HALIGN_CENTER},
                          Case{HALIGN_JUSTIFY, true, false, HALIGN_JUSTIFY},
                          Case{HALIGN_LEFT, true, true, HALIGN_LEFT}}) {
        auto t = Text(u"abc");
        t->m_nHAlign = c.align;
        t->m_bVertical = c.vertical;
        t->SetRTLMode(c.rtl);
        EXPECT_EQ(t->m_nHAlign, c.expected) << c.align << (c.rtl ? " to right-to-left" : " to left-to-right")
                                            << (c.vertical ? ", vertical" : "");
    }
}

TEST_F(Editing, EqualSpacingGapsAreAskedOfTheRunHoldingTheCharacter) {
    // Between two Thai characters no gap widens; between Latin ones it may.
    auto t = Text(u"ab\u0E01\u0E02");
    // Index 1 is a Latin letter and gives 0, index 3 is the second Thai character and gives 1.
    // With 9 and -1 there is no character and so no bar.
    for (auto [i, barred] : {std::pair(1, 0), std::pair(3, 1), std::pair(9, 0), std::pair(-1, 0)})
        EXPECT_EQ(t->IsDisableKintou(i, 1), barred) << i;
}

TEST_F(Editing, TheSharedFontStatusShowsAShrunkTextAtItsChosenSize) {
    auto t = Text(u"one two three four five six seven eight nine ten");
    t->m_nTextControl = LONGTEXTFIXED;
    t->m_bAutoLF = 1;
    t->m_rect = CRect(0, 0, 1200, 300);
    t->m_nOrgPoint = 240;
    t->ResizeBlock(true, true, 0);
    // If the text were not shrunk, chosen and fitted size would be the same and the checks below
    // would show nothing.
    ASSERT_LT(t->m_fontCur.m_nPoint, 240);
    const int fitted = t->m_fontCur.m_nPoint;
    // Not being edited: the chosen size; being edited: the size at the caret.
    t->m_bCurrent = 0;
    // Copies the text's font into a static status shared by all texts. The record shows one size
    // or the other depending on the editing flag, so the flag is set before each call.
    t->SetFontProperty();
    EXPECT_EQ(CFontObj::m_cFontStatus.m_nPoint, 240);
    t->SetCurrentFont(false);
    EXPECT_EQ(CFontObj::m_cFontStatus.m_nPoint, 240);
    t->m_bCurrent = 1;
    t->SetFontProperty();
    // While the text is edited, the status has to match what the user sees at the caret.
    EXPECT_EQ(CFontObj::m_cFontStatus.m_nPoint, fitted);
    EXPECT_EQ(CFontObj::m_cFontStatus.m_strFace, t->m_fontCur.FaceName());
}

namespace {
// A symbol picture inside a text, as the symbol kind names itself.
class EditingSymbolFixture : public CNxObj {
public:
    void GetClassName(std::u16string& name) override { name = u"Symbol"; }
};
}  // namespace

TEST_F(Editing, ASymbolInTheTextLendsOnlyItsSizeToTheCaret) {
    auto t = Text(u"ab");
    ASSERT_TRUE(t->AddString(0x7F, new EditingSymbolFixture, 1, 0xFFFF));
    CNxString* symbol = t->m_listString.back();
    ASSERT_NE(symbol->GetInnerObj(), nullptr);
    // Face, size and weight all differ from the text's, so each check below shows which of them
    // came from the symbol.
    symbol->m_FontInfo.SetFaceName(u"Nuvex Symbol Face");
    symbol->m_FontInfo.SetPoint(360, 360);
    symbol->m_FontInfo.elfLogFont.lfWeight = 700;
    const std::u16string face = t->m_listString.front()->m_FontInfo.FaceName();
    // The caret after the symbol: the text goes on in its own face at the
    // symbol's size.
    t->SetCaret(3);
    // The character before the caret is the symbol. Taking its whole font would make the next
    // typed letter appear in the symbol's bold face.
    t->SetCurrentFont(false);
    EXPECT_EQ(t->m_fontCur.FaceName(), face);
    EXPECT_EQ(t->m_fontCur.m_nPoint, 360);
    EXPECT_FALSE(t->m_fontCur.IsBold());
    _FontProperty p;
    // Asked for index 2, the symbol itself, the status answers by the same rule as the caret.
    t->GetFontStatus(2, p);
    EXPECT_EQ(p.fontName, face) << "the status shows the text's face";
    EXPECT_EQ(p.fontSize, 360) << "and the symbol's size";
    EXPECT_FALSE(p.bBold);
}

TEST_F(Editing, CharacterInfoGivesTheGlyphAndTheSpacingAfterIt) {
    // Latin with a combining acute (it shares the e's glyph), then Arabic.
    auto t = Text(u"e\u0301x \u0645\u0631");
    // Half of the average character width; with an average of 120 the extra spacing is 60.
    for (CNxString* r : t->m_listString) r->m_nCharSpace = 50;
    struct Case {
        int i;
        char16_t ch;
        bool spaced;
    };
    for (const Case& c : {Case{0, u'e', true}, Case{1, u'\u0301', false}, Case{2, u'x', true},
                          Case{4, u'\u0645', true}, Case{5, u'\u0631', true}}) {
        SCOPED_TRACE(c.i);
        CNxString* run = nullptr;
        // The text index is turned into a run and an index inside it, so that the metrics can be
        // read from the run and compared with what the object reports.
        const int k = t->GetCharIndexOfString(c.i, &run, true);
        ASSERT_NE(run, nullptr);
        _GLYPHMETRICS expected{}, gm{};
        run->GetGlyphMetrics(k, &expected);
        // A value that can't be a right answer, so a call that leaves it unset is noticed.
        int extra = -1;
        EXPECT_EQ(t->GetCharInfo(c.i, &gm, &extra), c.ch);
        EXPECT_EQ(gm.gmCellIncX, expected.gmCellIncX);
        EXPECT_EQ(gm.gmBlackBoxX, expected.gmBlackBoxX);
        EXPECT_EQ(gm.gmptGlyphOrigin.x, expected.gmptGlyphOrigin.x);
        // The accent shares the glyph of the e, so it gets 0; spacing counted for it too would be
        // added twice for one glyph.
        EXPECT_EQ(extra, c.spaced ? 50 * run->m_otm.tmAveCharWidth / 100 : 0);
    }
    // Confirms that the Arabic cases above really went through a right-to-left run.
    ASSERT_TRUE(t->GetStringObj(4)->m_ScriptItem.a.IsRTL());
    _GLYPHMETRICS gm{};
    int extra = -1;
    // The text has 6 units, so 7 holds no character: the code is 0xFFFF and the spacing 0. The
    // output pointers may be null for such an index.
    EXPECT_EQ(t->GetCharInfo(7, &gm, &extra), 0xFFFF);
    EXPECT_EQ(extra, 0);
    EXPECT_EQ(t->GetCharInfo(-1, nullptr, nullptr), 0xFFFF);
}

TEST_F(Editing, GetTextReadsInnerObjectsAsTheirTextAndSelectionAsItStands) {
    struct Case {
        const char* what;
        // symbol and nested choose the inner object to insert, placeholder sets the null block,
        // and selOnly asks for the selection instead of the whole text.
        bool symbol, nested, placeholder, selOnly;
        int selStart, selEnd;
        std::u16string expected;
    };
    // The texts are "ab" + inner object + "cd" when an inner object is
    // asked for, "abcd" otherwise.
    const Case cases[] = {
        {"plain text", false, false, false, false, 0, 0, u"abcd"},
        {"a placeholder reads as empty", false, false, true, false, 0, 0, u""},
        {"a placeholder's selection too", false, false, true, true, 0, 4, u""},
        {"a symbol has no text of its own", true, false, false, false, 0, 0, u"abcd"},
        {"a nested text gives its text", false, true, false, false, 0, 0, u"abXYcd"},
        {"a forward selection", false, false, false, true, 1, 3, u"bc"},
        {"a backward selection gives nothing", false, false, false, true, 3, 1, u""},
        {"a selection over a nested text", false, true, false, true, 1, 4, u"bXYc"},
        {"no selection", false, false, false, true, 2, 2, u""},
    };
    for (const Case& c : cases) {
        auto t = Text(u"abcd");
        if (c.symbol || c.nested) {
            // Between b and c. The object then has index 2, and a selection from 1 to 4 covers b,
            // the object and c.
            t->SetCaret(2);
            CNxObj* inner = nullptr;
            if (c.nested) {
                auto* text = new CTextObj(CRect(0, 0, 500, 300));
                text->SetRoot(doc.get());
                text->m_bUndetermined = false;
                text->SetText(u"XY", true);
                inner = text;
            } else {
                inner = new EditingSymbolFixture;
            }
            ASSERT_TRUE(t->AddString(0x7F, inner, 1, 0xFFFF)) << c.what;
            ASSERT_EQ(t->GetCharCount(), 5) << c.what;
        }
        t->m_bNullBlock = c.placeholder ? 1 : 0;
        // Set last and straight on the fields, because inserting the object moves the caret, and
        // so that a backward selection stays as given.
        t->m_nSelStart = c.selStart;
        t->m_nSelEnd = c.selEnd;
        // GetText must replace what the string held; text added behind it would show.
        std::u16string out = u"stale";
        t->GetText(out, c.selOnly);
        EXPECT_EQ(out, c.expected) << c.what;
    }
    // A DEL that came with the text (a database record may hold one) is a
    // character of a run of text, no inner object: it reads back once, and
    // the run around it with it.
    for (const std::u16string& given : {std::u16string(u"ab\u007Fcd"), std::u16string(u"\u007Fx\u007F")}) {
        auto t = Text(u"");
        // The same code as an inner object's, but held in an ordinary run, so the code alone must
        // not decide how it is read.
        t->SetText(given, true);
        std::u16string out;
        t->GetText(out, false);
        EXPECT_EQ(out, given);
    }
}

namespace {

bool EditingIn(char16_t c, char16_t a, char16_t b) {
    // Both ends belong to the range.
    return c >= a && c <= b;
}

// What adding a text left before whole texts were added at once: AddString
// for one character after another.
void AddCharByChar(CTextObj& t, std::u16string text) {
    // A font chosen at the caret for the next typing wins; otherwise the font comes from the text
    // around the caret.
    if (!t.m_bCaretFontChosen) t.TakeFontAtCaret();
    // The script changes below replace the current font for a while. It is put back at the end, or
    // text typed later would go on in the font of the last stretch.
    const CNxFontInfo saved = t.m_fontCur;
    std::replace(text.begin(), text.end(), u'\t', u' ');
    // 0xFFFF stands for no character before. Just the characters that were accepted are stored
    // here, so a refused mark isn't taken for the neighbour of the next one.
    uint16_t prev = 0xFFFF;
    int stretch = 0;
    for (char16_t ch : text) {
        // The stretches that take the multi-byte and the right-to-left font.
        const bool mb = EditingIn(ch, 0x2E80, 0xA71F) || EditingIn(ch, 0xA840, 0xD7FF) ||
                        EditingIn(ch, 0xF900, 0xFAFF) || EditingIn(ch, 0xFE30, 0xFE4F) ||
                        EditingIn(ch, 0xFF00, 0xFFEF);
        const bool rtl = EditingIn(ch, 0x0590, 0x06FF) || EditingIn(ch, 0x0750, 0x077F) ||
                         EditingIn(ch, 0xFB50, 0xFDFF) || EditingIn(ch, 0xFE70, 0xFEFF);
        // The range up to 0xD7FF stops short of the surrogates, so the halves of an emoji pair
        // belong to the plain stretch.
        const int now = mb ? 1 : rtl ? 2 : 0;
        // Fonts change where a stretch begins, not at each character. Coming back to the plain
        // stretch asks for no font.
        if (now != stretch) {
            if (now == 1) t.ChangeFontToMBFont();
            if (now == 2) t.ChangeFontToRTLFont();
            stretch = now;
        }
        if (t.AddString(ch, nullptr, 0, prev)) prev = ch;
    }
    // Leaves an empty selection at the caret, as after typing.
    t.m_nSelStart = t.m_nSelEnd = t.m_nCaret;
    t.m_fontCur = saved;
    // The chosen font has been used, so the next insertion looks at the caret again.
    t.m_bCaretFontChosen = false;
}

// Everything adding characters sets: the object's text, caret and
// numbering, and each run's units, font and placeholder tables.
std::string EditState(const CTextObj& t) {
    // One string for the whole state lets a single comparison cover it, and a failure shows where
    // the two texts part.
    std::ostringstream s;
    s << "count " << t.m_nCharCount << " caret " << t.m_nCaret << " sel " << t.m_nSelStart << '-'
      << t.m_nSelEnd << " null " << t.m_bNullBlock << " org " << t.m_nOrgPoint << " text "
      << t.m_strText.size() << '\n';
    for (const NXNUMAREA& a : t.m_vecNumArea) s << "area " << a.bgn << '-' << a.end << '\n';
    for (const CNxString* r : t.m_listString) {
        s << "run";
        // Units are printed in hex, and the stream is set back to decimal after each one so that
        // the numbers that follow read normally.
        for (uint16_t u : *r) s << ' ' << std::hex << u << std::dec;
        const tagLOGFONT& lf = r->m_FontInfo.elfLogFont;
        const std::u16string face = r->m_FontInfo.FaceName();
        s << " | font " << std::string(face.begin(), face.end()) << ' ' << r->m_FontInfo.m_nPoint << ' '
          << lf.lfWeight << ' ' << int(lf.lfCharSet) << " inner " << (r->GetInnerObj() != nullptr)
          << " glyphs";
        // Glyphs, advances and the other tables are included because characters not yet laid out
        // need entries there too, and adding a text at once has to leave the same ones.
        for (int32_t g : r->m_vecGlyph) s << ' ' << g;
        s << " adv";
        for (float a : r->m_vecAdvance) s << ' ' << a;
        s << " offs " << r->m_vecGOffset.size() << " metrics";
        for (const _GLYPHMETRICS& m : r->m_vecGlyphMetrics) s << ' ' << m.gmBlackBoxX;
        s << " clust " << r->m_vecLogClust.size() << '\n';
    }
    return s.str();
}

}  // namespace

TEST_F(Editing, AddingATextAtOnceLeavesWhatAddingItsCharactersDid) {
    // Left-to-right, right-to-left and multi-byte stretches in one string, so the font has to
    // change and come back in the middle of an insertion.
    const std::u16string mixed = u"Latin \u0627\u0644\u0639\u0631\u0628\u064A\u0629 \u65E5\u672C\u8A9E end";
    struct Case {
        const char* name;
        std::u16string before, added;
        // The defaults let a case name just the fields it needs; -1 for the selection means that
        // none is made.
        int caret = -1;  // -1: at the end
        int selStart = -1, selEnd = -1;
        std::vector<NXNUMAREA> areas = {};
        bool nullBlock = false, symbolLast = false;
    };
    const Case cases[] = {
        {.name = "scripts", .before = u"", .added = mixed},
        {.name = "paragraphs and NULs", .before = u"",
         .added = std::u16string(u"one\rtwo\r\rthree\0four\0\0x\tend\r", 27)},
        {.name = "pairs", .before = u"", .added = u"a\U0001F600b\U0001F600\U0001F44D\U0001F3FDc"},
        {.name = "Thai", .before = u"", .added = u"\u0E31\u0E01\u0E48\u0E49\u0E31x\u0E40\u0E34\u0E01\u0E33z"},
        {.name = "after a laid-out run", .before = u"abc", .added = u"def" + mixed},
        {.name = "after a paragraph", .before = u"ab\r", .added = u"cd\ref"},
        {.name = "inside", .before = u"abcdef", .added = u"XY\rZ" + mixed, .caret = 2},
        {.name = "over a selection", .before = u"one two three", .added = u"2x", .selStart = 4, .selEnd = 7},
        {.name = "over a null block", .before = u"abc", .added = u"xyz", .nullBlock = true},
        {.name = "numbered", .before = u"No 12", .added = u"34 ok", .areas = {{3, 5}, {5, 5}}},
        {.name = "after a symbol", .before = u"ab", .added = u"cd" + mixed, .symbolLast = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both start from the same text, and the loop below prepares them alike.
        std::unique_ptr<CTextObj> texts[2] = {Text(c.before), Text(c.before)};
        for (auto& t : texts) {
            if (c.symbolLast) {
                ASSERT_TRUE(t->AddString(0x7F, new EditingSymbolFixture, 1, 0xFFFF));
            }
            // Set after the symbol was added, so the default places the caret behind it.
            t->SetCaret(c.caret < 0 ? t->GetCharCount() : c.caret);
            if (c.selStart >= 0) {
                t->m_nSelStart = c.selStart;
                t->m_nSelEnd = c.selEnd;
            }
            // The numbered case has an empty area, 5 to 5, right where the typing starts, next to
            // one that ends there.
            t->m_vecNumArea = c.areas;
            t->m_bNullBlock = c.nullBlock;
        }
        // The first text is the reference, built one character at a time; the second takes the
        // same string in one call.
        AddCharByChar(*texts[0], c.added);
        texts[1]->AddText(c.added, false);
        EXPECT_EQ(EditState(*texts[1]), EditState(*texts[0]));
        EXPECT_EQ(texts[1]->m_strText, texts[0]->m_strText);
        // The font for further typing is not part of the state string, so it is compared here.
        EXPECT_FALSE(CTextObj::IsFontChange(texts[1]->m_fontCur, texts[0]->m_fontCur));
    }
}

TEST_F(Editing, ClusterEmojiAndDirectionQueriesByCharacterIndex) {
    // Alef, qamats, bet: the mark joins the alef's cluster. Read logically
    // index 1 continues it; read in drawing order the run is mirrored, so
    // index 2 (the qamats seen from the left) does and index 1 does not.
    auto rtl = Text(u"\u05D0\u05B8\u05D1");
    // With a single run, a mirrored index can be worked out inside that run: of three units, 1
    // seen from the left is 1 and 2 is 0 in reading order.
    ASSERT_EQ(rtl->m_listString.size(), 1u);
    struct Case {
        int i;
        bool logical;
        bool joined;
    };
    for (const Case& c :
         {Case{1, true, true}, Case{2, true, false}, Case{1, false, false}, Case{2, false, true},
          Case{0, true, false}, Case{-1, true, false}, Case{3, true, false}})
        EXPECT_EQ(rtl->IsCombinativeChar(c.i, c.logical), c.joined)
            << c.i << (c.logical ? " logical" : " drawn");
    // The answer for index 1, true a moment ago, changes with the direction alone.
    rtl->m_bVertical = 1;
    EXPECT_FALSE(rtl->IsCombinativeChar(1, true)) << "vertical text steps unit by unit";

    // The direction of the run holding the index; past the end there is
    // none, although the last run is right-to-left.
    auto mixed = Text(u"ab\u05D0\u05D1");
    // The change of script at 2 is a change of run, and the answer comes from the run. Index 4 is
    // the length of the text and holds no character.
    for (auto [i, r] : {std::pair(0, false), std::pair(1, false), std::pair(2, true), std::pair(3, true),
                        std::pair(4, false), std::pair(-1, false)})
        EXPECT_EQ(mixed->IsRightToLeft(i), r) << i;

    // Man, joiner, woman, then a heart with its emoji variation selector:
    // every unit after the first of a sequence continues it.
    auto emoji = Text(u"\U0001F468\u200D\U0001F469x\u2764\uFE0F");
    // The joined pair takes units 0 to 4: two for the man, one for the joiner, two for the woman.
    // x is 5, the heart 6 and its selector 7. Unit 1, the low half of a pair, continues the
    // sequence as well, so a caret can't stop inside it.
    for (auto [i, joined] : {std::pair(0, false), std::pair(1, true), std::pair(2, true), std::pair(3, true),
                             std::pair(4, true), std::pair(5, false), std::pair(6, false), std::pair(7, true),
                             std::pair(-1, false), std::pair(8, false)})
        EXPECT_EQ(emoji->IsCombinativeEmoji(i, true), joined) << i;
}

TEST_F(Editing, SplittingAtAPositionPairedWithItselfSplitsNothing) {
    auto t = Text(u"abcdef");
    ASSERT_EQ(Runs(*t), u"abcdef|");
    // A value other than the default, so that the check on the tail below shows it was carried
    // over.
    t->m_listString.front()->m_nItemIndex = 2;
    // Splitting at 3 here would cut the run in two although no character lies in the range.
    t->DivideStringAtSpecifiedPos(3, 3);
    EXPECT_EQ(Runs(*t), u"abcdef|") << "an empty range";
    t->DivideStringAtSpecifiedPos(0, 6);
    t->DivideStringAtSpecifiedPos(6, 0);
    EXPECT_EQ(Runs(*t), u"abcdef|") << "the ends of the text are run ends already";
    // Only 3 falls inside a run; 6 is the end of the text and splits nothing.
    t->DivideStringAtSpecifiedPos(3, 6);
    EXPECT_EQ(Runs(*t), u"abc|def|");
    EXPECT_EQ(t->m_listString.back()->m_nItemIndex, 2) << "the tail stays in its script item";
    // The same position again, with the pair given in descending order. No empty run may appear
    // between abc and def.
    t->DivideStringAtSpecifiedPos(3, 0);
    EXPECT_EQ(Runs(*t), u"abc|def|") << "a run starts there already";
}
