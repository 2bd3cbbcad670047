// Numbering areas stepping from label to label, and kumimoji cells made
// from and released back into their characters.
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include "canvas/NxCanvas.h"

using namespace ngxcore;
using text_test::TextTest;

// Checks how numbering areas count, how a step is undone, and how a selection becomes a kumimoji
// cell and is released again. An area is a half-open range of positions in the text, and Numbering
// changes the characters inside it. A cell takes up one mark character in the outer text and keeps
// its own characters in an inner text object, so a step on an area covering the mark is carried
// out inside the cell. Tests that make a cell must first create the shared canvas. The
// document-wide step is checked through a save and a load.
class Numbering : public TextTest {
protected:
    std::unique_ptr<CTextObj> Text(const std::u16string& s) { return Typed(s, CRect(0, 0, 3000, 600)); }
    NxCanvas canvas;
};

TEST_F(Numbering, AreasCountUpAndDownWithCarries) {
    // Each character counts within its own kind, and a carry moves left past separators. In "az9"
    // the 9 turns to 0, the z to a and the a to b, giving "ba0"; in "A-9" the carry skips the
    // hyphen and reaches the A.
    struct Case {
        std::u16string text;
        int steps;
        std::u16string want;
    } cases[] = {
        {u"A-0099", 1, u"A-0100"},
        {u"A-0100", -1, u"A-0099"},
        {u"ZZ", 1, u"AA"},  // the last carry is dropped
        {u"az9", 1, u"ba0"},
        {u"\uFF21\uFF22\uFF19", 1, u"\uFF21\uFF23\uFF10"},
        {u" 10", -1, u"  9"},  // a leading 1 after a space turns back into one
        {u"10", -1, u"09"},
        {u" 99", 1, u"100"},  // spaces grow into digits
        {u"\u3000\uFF19", 1, u"\uFF11\uFF10"},
        {u"A-9", 1, u"B-0"},
        {u"12", 25, u"37"},
        {u"x", 1, u"y"},
    };
    for (const Case& c : cases) {
        auto t = Text(c.text);
        t->SetAllNumbering(true);
        t->Numbering(c.steps);
        EXPECT_EQ(t->m_strText, c.want) << c.steps;
        // The characters are held twice, in m_strText and in the runs, and a step has to change
        // both.
        EXPECT_EQ(t->m_listString.front()->Text(), c.want) << "the runs follow";
    }
    auto part = Text(u"No 99 left");
    // The area covers positions 3 and 4, the two nines. The carry out of 99 is dropped at the edge
    // of the area, whereas " 99" with its space inside the area grows to "100".
    part->m_vecNumArea = {{3, 5}};
    part->Numbering(1);
    EXPECT_EQ(part->m_strText, u"No 00 left") << "nothing outside the area changes";
}

// A series steps each label on and back: the step back puts back what the
// step on found, though counting down alone would not (a space grown into a
// digit counts down to a zero), and a frame grown with the number shrinks
// back. Once the text is edited between the two, the rules count down.
TEST_F(Numbering, AStepBackUndoesTheStepOn) {
    // Plain counting would not restore these: " 5" goes on to "48", and 43 down from there gives
    // "05" by the rules.
    struct Case {
        std::u16string text;
        int steps;
        std::u16string on;
    } cases[] = {
        {u" 5", 43, u"48"},        {u" 99", 1, u"100"}, {u"\u3000\uFF19", 1, u"\uFF11\uFF10"},
        {u"A-0099", 1, u"A-0100"}, {u"ZZ", 1, u"AA"},
    };
    for (const Case& c : cases) {
        auto t = Text(c.text);
        t->SetAllNumbering(true);
        t->Numbering(c.steps);
        EXPECT_EQ(t->m_strText, c.on) << c.steps;
        t->Numbering(-c.steps);
        EXPECT_EQ(t->m_strText, c.text) << c.steps;
        EXPECT_EQ(t->m_listString.front()->Text(), c.text) << "the runs follow";
        // A second step back is no undo.
        t->Numbering(c.steps);
        t->Numbering(-c.steps);
        // The step before has used up the undo, so this one counts down from the restored text and
        // must change it.
        t->Numbering(-1);
        EXPECT_NE(t->m_strText, c.text) << c.steps;
    }
    // Edited between, the text counts down by the rules.
    auto edited = Text(u" 99");
    edited->SetAllNumbering(true);
    edited->Numbering(1);
    // Turns "100" into "101". Counting down then gives "100", while a wrongly kept undo would
    // bring back " 99".
    edited->SetAt(2, u'1');
    edited->Numbering(-1);
    EXPECT_EQ(edited->m_strText, u"100");

    // A frame that keeps its width and grows with its lines.
    auto grown = Typed(u"No      9", CRect(0, 0, 600, 600));
    grown->m_nTextControl = LONGTEXT;
    // Five spaces and the 9 give six places, just enough for 9 + 99991 = 100000, so the text keeps
    // its length.
    grown->m_vecNumArea = {{3, 9}};
    // The frame is settled before it is recorded, so any later growth comes from the number.
    grown->ResizeBlock(true, true, 0);
    const CRect frame = grown->m_rect;
    grown->Numbering(99991);
    EXPECT_EQ(grown->m_strText, u"No 100000");
    EXPECT_GT(grown->m_rect.Height(), frame.Height()) << "the number takes a second line";
    grown->Numbering(-99991);
    EXPECT_EQ(grown->m_strText, u"No      9");
    // The whole rectangle must return, not just its height.
    EXPECT_EQ(grown->m_rect, frame);
}

TEST_F(Numbering, RangeValuesKeepTheForm) {
    // Digits go to 9 or 0 and letters to the last or first of their case, while the hyphen stays.
    // Full-width characters stay full-width.
    EXPECT_EQ(CTextObj::GetNumberingRange(u"A-0099z", true), u"Z-9999z");
    EXPECT_EQ(CTextObj::GetNumberingRange(u"A-0099z", false), u"A-0000a");
    EXPECT_EQ(CTextObj::GetNumberingRange(u"\uFF21\uFF42\uFF15", true), u"\uFF3A\uFF5A\uFF19");
}

TEST_F(Numbering, AvailabilityFollowsTheSelection) {
    auto t = Text(u"ab 123 cd");
    t->SetSelection(3, 6);
    // 1 means the selection can be numbered, 2 that it holds an area that can be released, and 0
    // that neither is possible.
    EXPECT_EQ(t->IsNumberingEnabled(), 1);
    EXPECT_EQ(t->QueryObject(13, 0, 0), 1);
    t->SetNumbering(true);
    EXPECT_EQ(t->QueryObject(12, 0, 0), 1);
    // The area is {3, 6}, so this selection would cut it in two.
    t->SetSelection(4, 8);
    EXPECT_EQ(t->IsNumberingEnabled(), 0) << "beginning inside an area";
    EXPECT_EQ(t->IsKumimojiEnabled(), 0);
    // Wider than the area on both sides, which counts as holding it; the release below removes the
    // area without needing its exact limits.
    t->SetSelection(2, 7);
    EXPECT_EQ(t->IsNumberingEnabled(), 2);
    t->SetNumbering(false);
    EXPECT_TRUE(t->m_vecNumArea.empty());

    // A field (an inner object that is no combined cell) takes part in neither.
    auto f = Text(u"ab");
    f->SetCaret(1);
    f->AddString(kObjectMark, new CTextObj(CRect(0, 0, 100, 100)), 1, 0xFFFF);
    // The literal is split because a hex escape takes in every hex digit after it, and b is one:
    // "\x7Fb" would be a single character.
    ASSERT_EQ(f->m_strText, u"a\x7F" u"b");
    // 2 stands for a field and 0 for an ordinary character; a kumimoji cell gives 1.
    EXPECT_EQ(f->CheckKumimojiAndField(1), 2);
    EXPECT_EQ(f->CheckKumimojiAndField(0), 0);
    f->SetSelection(0, 3);
    EXPECT_EQ(f->IsNumberingEnabled(), 0);
    EXPECT_EQ(f->IsKumimojiEnabled(), 0);
    // Here false means refused. The canvas has not been created in this test, and the text must
    // stay as it is.
    EXPECT_FALSE(f->SetKumimoji(&canvas));
    EXPECT_EQ(f->m_strText, u"a\x7F" u"b") << "nothing changed";
}

TEST_F(Numbering, KumimojiIsMadeAndReleasedWithItsNumbering) {
    ASSERT_TRUE(canvas.CreateCompatibleCanvas(nullptr));
    auto t = Text(u"ab129cd");
    t->SetSelection(2, 5);
    // 1 offers to make a cell from the selection; once the cell is made and selected, the same
    // call gives 2, the offer to release it.
    ASSERT_EQ(t->IsKumimojiEnabled(), 1);
    ASSERT_TRUE(t->SetKumimoji(&canvas));
    EXPECT_EQ(t->m_strText, u"ab\x7F" u"cd");
    // Three characters became one mark, so the selection shrinks from {2, 5} to {2, 3}.
    EXPECT_EQ(t->GetSelectionStart(), 2);
    EXPECT_EQ(t->GetSelectionEnd(), 3);
    EXPECT_EQ(t->CheckKumimojiAndField(2), 1);
    EXPECT_EQ(t->IsKumimojiEnabled(), 2);
    ASSERT_EQ(t->IsNumberingEnabled(), 1) << "a single cell can be numbered";
    t->SetNumbering(true);
    ASSERT_EQ(t->m_vecNumArea.size(), 1u);
    // The area covers just the mark, yet the step below takes the cell's "129" to "130".
    EXPECT_EQ(t->m_vecNumArea[0].bgn, 2);
    EXPECT_EQ(t->m_vecNumArea[0].end, 3);
    t->Numbering(1);
    EXPECT_EQ(t->m_strText, u"ab\x7F" u"cd") << "the characters around the cell never change";
    int start = 0;
    auto* cell = dynamic_cast<CTextObj*>((*t->RunAt(2, start))->GetInnerObj());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->m_strText, u"130");
    EXPECT_TRUE(cell->m_bCombinedChars);
    for (const CNxString* r : cell->m_listString) EXPECT_TRUE(r->m_bKumiRun);

    // The same call releases a selected cell. It returns false although it did its work, so the
    // result alone does not tell a release from a refusal.
    EXPECT_FALSE(t->SetKumimoji(&canvas)) << "releasing makes nothing";
    EXPECT_EQ(t->m_strText, u"ab130cd");
    EXPECT_EQ(t->GetSelectionStart(), 2);
    EXPECT_EQ(t->GetSelectionEnd(), 5);
    ASSERT_EQ(t->m_vecNumArea.size(), 1u);
    EXPECT_EQ(t->m_vecNumArea[0].bgn, 2);
    // The area has to widen with the text, from the single mark to the three released characters,
    // or later steps would count only the first of them.
    EXPECT_EQ(t->m_vecNumArea[0].end, 5);
    for (const CNxString* r : t->m_listString) EXPECT_FALSE(r->IsObjectRun());
}

TEST_F(Numbering, TheDocumentStepsEveryTextOfThePageAndTheStepIsSaved) {
    document_test::TempFolder tmp;
    auto add = [&](const std::u16string& s, NXNUMAREA area) {
        auto* t = new CTextObj(CRect(100, 100, 3000, 600));
        t->SetRoot(doc.get());
        t->SetText(s, false);
        t->m_vecNumArea = {area};
        doc->GetCurrentPage()->Add(t, nullptr);
    };
    add(u"No 0099", {3, 7});
    // Both places carry: 9 turns to 0, Z to A, and the last carry is dropped, giving "A0".
    add(u"Z9", {0, 2});
    doc->IncreaseNumber(1);
    const std::string path = tmp / "stepped.ngx";
    ASSERT_TRUE(doc->saveNgx(path));
    // A second document is loaded so that the texts compared below come from the file and not from
    // memory.
    auto again = NewDocument();
    ASSERT_TRUE(again->loadNgx(path, INgx::SerializePlain));
    std::vector<std::u16string> texts;
    for (CNxObj* o : again->GetPageList()->Pages().front()->Objects())
        if (auto* t = dynamic_cast<CTextObj*>(o)) texts.push_back(t->m_strText);
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"No 0100", u"A0"}));
    // Stepping the loaded text back works only if its numbering area was saved along with the
    // characters.
    again->IncreaseNumber(-1);
    auto* first = dynamic_cast<CTextObj*>(again->GetPageList()->Pages().front()->Objects().front());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_strText, u"No 0099");
}

TEST_F(Numbering, AFittedKumimojiTakesItsRunsFont) {
    // A squeezed frame fits every run; the cell's own runs must follow the
    // run holding it, or the cell keeps its size and crushes the rest.
    ASSERT_TRUE(canvas.CreateCompatibleCanvas(nullptr));
    // A font of 240 cannot fit a frame 200 high, so the resize below is forced to shrink the runs.
    auto t = Styled(u"ab12cd", u"DejaVu Sans", FIXEDFRAME, CRect(0, 0, 600, 200), 240);
    t->SetSelection(2, 4);
    ASSERT_TRUE(t->SetKumimoji(&canvas));
    t->ResizeBlock(true, true, 0);
    int start = 0;
    const CNxString* holder = *t->RunAt(2, start);
    auto* cell = dynamic_cast<CTextObj*>(holder->GetInnerObj());
    ASSERT_NE(cell, nullptr);
    const int point = holder->m_FontInfo.m_nPoint;
    for (const CNxString* r : cell->m_listString) {
        EXPECT_EQ(r->m_FontInfo.m_nPoint, point);
        // The width is compared too, since a squeezed run may be narrowed apart from its size.
        EXPECT_EQ(r->m_FontInfo.elfLogFont.lfWidth, holder->m_FontInfo.elfLogFont.lfWidth);
    }
    const int neighbour = t->m_listString.front()->m_FontInfo.m_nPoint;
    EXPECT_GT(point, neighbour / 2) << "the cell is sized like the text around it";
    EXPECT_LE(t->m_sizeText.cy, t->ContentRect().Height());
}

TEST_F(Numbering, KumiStringParamCopiesTheOnlyRunsExtents) {
    auto extents = [](const CNxString& r) {
        return std::vector<int>{r.m_nOverhangL, r.m_nOverhangR, r.m_nHeight, r.m_nWidth, r.m_nAscent};
    };
    auto cell = Styled(u"12", u"DejaVu Sans");
    ASSERT_EQ(cell->m_listString.size(), 1u);
    CNxString* own = cell->m_listString.front();
    own->RecalcStringSize(nullptr, 1);
    const std::vector<int> across = extents(*own);
    // Turning the run vertical and measuring again gives the second set of extents to compare
    // with.
    own->m_bVertical = 1;
    own->RecalcStringSize(nullptr, 1);
    const std::vector<int> down = extents(*own);
    ASSERT_NE(across, down) << "the fixture must tell the two measurements apart";

    CNxString target;
    ASSERT_TRUE(cell->GetKumiStringParam(&target, 1));
    EXPECT_EQ(extents(target), down);
    // The run is still vertical at this point, so the horizontal extents cannot be a plain copy of
    // what it holds; they have to be measured for the direction asked for.
    ASSERT_TRUE(cell->GetKumiStringParam(&target, 0));
    EXPECT_EQ(extents(target), across) << "measured across for a horizontal cell";
    EXPECT_EQ(own->m_bVertical, 1) << "the cell run keeps its writing direction";

    // The paragraph break makes more than one run, and then there is no single run to copy from.
    auto two = Styled(u"1\r2", u"DejaVu Sans");
    ASSERT_GT(two->m_listString.size(), 1u);
    CNxString untouched;
    // A marker value: the refused call must leave the target as it was.
    untouched.m_nWidth = 77;
    EXPECT_FALSE(two->GetKumiStringParam(&untouched, 0));
    EXPECT_EQ(untouched.m_nWidth, 77);
    EXPECT_FALSE(cell->GetKumiStringParam(nullptr, 0));
}

// The same in a kumimoji, whose characters are its cell's own: " 9" steps
// on to "10" and back to " 9", beside an area of the text itself; edited
// between the two, the cell counts down by the rules.
TEST_F(Numbering, AStepBackUndoesTheStepOnInAKumimoji) {
    ASSERT_TRUE(canvas.CreateCompatibleCanvas(nullptr));
    auto made = [&](bool withPlain) {
        auto t = Text(u"N 9 - 9");
        t->SetSelection(1, 3);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns
        // the text.
        EXPECT_TRUE(t->SetKumimoji(&canvas));
        t->SetSelection(1, 2);
        t->SetNumbering(true);
        if (withPlain) {
            // The cell has replaced two characters with one mark, so the last " 9" now lies at 4
            // to 6 instead of 5 to 7.
            t->SetSelection(4, 6);
            t->SetNumbering(true);
        }
        return t;
    };
    auto cellOf = [](CTextObj& t) {
        int start = 0;
        return dynamic_cast<CTextObj*>((*t.RunAt(1, start))->GetInnerObj());
    };
    for (bool withPlain : {false, true}) {
        auto t = made(withPlain);
        CTextObj* cell = cellOf(*t);
        ASSERT_NE(cell, nullptr);
        ASSERT_EQ(cell->m_strText, u" 9");
        // Kept to show that the step back restores the outer text as well as the cell.
        const std::u16string text = t->m_strText;
        t->Numbering(1);
        EXPECT_EQ(cell->m_strText, u"10");
        if (withPlain) {
            EXPECT_EQ(t->m_strText.substr(4), u"10");
        }
        t->Numbering(-1);
        EXPECT_EQ(cell->m_strText, u" 9") << withPlain;
        EXPECT_EQ(t->m_strText, text) << withPlain;
    }
    auto edited = made(false);
    CTextObj* cell = cellOf(*edited);
    ASSERT_NE(cell, nullptr);
    edited->Numbering(1);
    // Edits the cell itself, "10" to "11", behind the outer text's back. The step down must notice
    // and count to "10" instead of restoring " 9".
    cell->SetAt(1, u'1');
    edited->Numbering(-1);
    EXPECT_EQ(cell->m_strText, u"10");
}
