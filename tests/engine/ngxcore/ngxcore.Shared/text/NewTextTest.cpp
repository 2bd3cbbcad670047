// The first settings of new text objects on the shipped printers' sheets.
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "canvas/NxCanvas.h"
#include "printer/sheet/LaySheet.h"

using namespace ngxcore;

// Checks which text control, alignment, frame and font size a text object takes from the sheet it
// is put on. The fixture opens a document on an automatic-length tape, and the tests then change
// that sheet, either by writing its fields through Reshape or through the document's own setters.
// Text builds an object that knows the document but is not in its object list, so the tests call
// the SetInit methods or AdjustToPaper on it directly. The sheet has to be in its final shape
// before such a call, because the settings are chosen there.
class NewText : public document_test::EngineTest {
protected:
    // A fatal failure here keeps the test body from running, so the tests use doc and sheet
    // without checking them again.
    void SetUp() override {
        EngineTest::SetUp();
        printer_test::UsePrinterFolder(printer_test::ShippedBundleDir());
        InstallSystemFontSource();
        // An automatic-length tape.
        doc = NewDocument(u"Tavimo NX-S140W");
        ASSERT_NE(doc, nullptr);
        sheet = doc->GetLayoutSheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->IsLongLabel() && sheet->IsAuto());
    }
    // Writes the sheet's fields directly, so the cached sheet rectangles have to be dropped
    // afterwards or later reads could still give the old size. The automatic flag is left as it
    // was: a test that wants a fixed length clears m_bAuto itself.
    void Reshape(bool portrait, uint16_t media, CSize size) {
        sheet->m_bPortrait = portrait;
        sheet->m_wMedia = media;
        sheet->m_sizeSheet = size;
        doc->ClearSheetRectCache();
    }
    // The font is set before the characters go in. An empty string skips SetText altogether, which
    // leaves the object as a new text nobody has typed in. The caller owns the result.
    std::unique_ptr<CTextObj> Text(const std::u16string& s, int size, CRect frame = CRect(300, 200, 900, 400)) {
        auto t = std::make_unique<CTextObj>(frame);
        t->SetRoot(doc.get());
        t->m_fontCur.SetFaceName(u"DejaVu Sans");
        t->m_fontCur.SetPoint(size, size);
        if (!s.empty()) t->SetText(s, false);
        return t;
    }
    // Asks the sheet afresh on each call, so the result also holds after a Reshape. The printable
    // rectangle starts out as a copy of the whole sheet.
    CRect Printable() const {
        tagRECT s{};
        sheet->GetSheetRect(s);
        tagRECT p = s;
        sheet->GetPrintableRect(p, s);
        return CRect(p);
    }
    std::unique_ptr<Ngx> doc;
    // Borrowed from doc; nothing in the fixture deletes it.
    CLayoutSheet* sheet = nullptr;
};

TEST_F(NewText, APortraitTapeOfExactly1080IsNoFixedFrame) {
    Reshape(true, CLayoutSheet::MediaTape, CSize(1200, 4000));
    const tagRECT start = doc->GetInitialPosition(0);
    struct Case {
        int width;
        int mode;
        int vertical;
        // The limit is tested from both sides: at 1080 wide the text becomes a vertical
        // automatic-length one, and at 1081 a horizontal, justified fixed frame.
        int hAlign;
    } cases[] = {{1080, AUTOLEN, 1, HALIGN_LEFT}, {1081, FIXEDFRAME, 0, HALIGN_JUSTIFY}};
    for (const Case& c : cases) {
        auto t = Text(u"", 240);
        // The rectangle is built by hand from the initial position, so its width is exactly the
        // case's and does not depend on the printable area.
        const CRect r(int(start.left), int(start.top), int(start.left) + c.width, int(start.top) + 3000);
        t->SetInitAutoOption(6017, sheet, r);
        EXPECT_EQ(t->m_nTextControl, c.mode) << c.width;
        EXPECT_EQ(t->m_bVertical, c.vertical) << c.width;
        EXPECT_EQ(t->m_nHAlign, c.hAlign) << c.width;
        if (c.mode == FIXEDFRAME) {
            // 5 * 240 = 1200, well below the 3000 offered, so it is the font size and not the
            // paper that limits the height.
            EXPECT_EQ(t->m_rect.Height(), 5 * 240) << "five sizes high at most";
        } else {
            EXPECT_TRUE(t->m_bUndetermined);
        }
    }
}

TEST_F(NewText, AutomaticPlacementByTheSheet) {
    // Landscape automatic-length tape: a one-line text whose font fills the
    // printable width of the tape, not the tape with its unprintable edges.
    auto tape = Text(u"", 240);
    tape->SetInitOption(INSTEXT_6012, false);
    EXPECT_EQ(tape->m_nTextControl, AUTOLEN);
    EXPECT_EQ(tape->m_nVAlign, VALIGN_TOP);
    EXPECT_FALSE(tape->m_bVertical);
    EXPECT_TRUE(tape->m_bUndetermined);
    tagRECT whole{}, printable{};
    doc->GetSheetRect(&whole, &printable, false);
    // In landscape the tape runs from left to right, so the height of the printable rectangle is
    // the room across the tape.
    const int across = static_cast<int>(CRect(printable).Height());
    // If both heights were equal, the checks below could not tell whether the font was fitted to
    // the printable part or to the whole tape.
    ASSERT_LT(across, CRect(whole).Height());
    EXPECT_EQ(tape->m_nOrgPoint, tape->m_fontCur.m_nPoint);
    NxCanvas canvas;
    ASSERT_TRUE(canvas.CreateCompatibleCanvas(nullptr));
    EXPECT_LE(CTextObj::GetHeightFromPoint(&canvas, tape->m_fontCur, tape->m_nOrgPoint), across);
    // Sizes count ten to the point, so adding 10 tries the next whole point. Together with the
    // check above, this pins the largest size that fits.
    EXPECT_GT(CTextObj::GetHeightFromPoint(&canvas, tape->m_fontCur, tape->m_nOrgPoint + 10), across)
        << "a point larger no longer fits";
    EXPECT_EQ(tape->m_pen.m_nStyle, 5u);

    // A sheet label: a long text, undetermined, at the top.
    Reshape(false, CLayoutSheet::MediaSheet, CSize(2000, 3000));
    auto label = Text(u"", 240);
    label->SetInitOption(INSTEXT_6012, false);
    EXPECT_EQ(label->m_nTextControl, LONGTEXT);
    EXPECT_EQ(label->m_nVAlign, VALIGN_TOP);
    EXPECT_TRUE(label->m_bUndetermined);
    EXPECT_EQ(label->m_rect.Height(), CTextObj::GetHeightFromPoint(&canvas, label->m_fontCur, 240))
        << "one line of its font, as high as its first typed line";

    // A tape that is not automatic: a fixed long text.
    Reshape(false, CLayoutSheet::MediaTape, CSize(680, 1984));
    // Reshape does not touch this flag, and SetUp requires the sheet to begin as automatic, so it
    // has to be cleared here.
    sheet->m_bAuto = false;
    auto fixedTape = Text(u"", 240);
    fixedTape->SetInitOption(INSTEXT_6017, false);
    EXPECT_EQ(fixedTape->m_nTextControl, LONGTEXTFIXED);
    EXPECT_EQ(fixedTape->m_nHAlign, HALIGN_JUSTIFY);
}

// Sizes outside the allowed range are pulled to its nearest end: 200 comes down to 140 and 40 goes
// up to 80. The frame keeps the corner given to Text, (300, 200), while its height follows the
// clamped size.
TEST_F(NewText, ManualPlacementClampsTheSize) {
    auto longText = Text(u"", 200);
    longText->SetInitOption(nullptr, 11743, false);
    EXPECT_EQ(longText->m_fontCur.m_nPoint, 140);
    EXPECT_EQ(longText->m_nTextControl, LONGTEXT);
    EXPECT_EQ(longText->m_rect.left, 300);
    EXPECT_EQ(longText->m_rect.top, 200);
    EXPECT_EQ(longText->m_rect.Width(), 1400);
    EXPECT_EQ(longText->m_rect.Height(), 140);

    auto fixed = Text(u"", 40);
    fixed->SetInitOption(nullptr, 11731, false);
    EXPECT_EQ(fixed->m_fontCur.m_nPoint, 80);
    EXPECT_EQ(fixed->m_nOrgPoint, 80);
    EXPECT_EQ(fixed->m_nTextControl, FIXEDFRAME);
    EXPECT_EQ(fixed->m_nHAlign, HALIGN_JUSTIFY);

    auto onTape = Text(u"", 300);
    // A paper rectangle only 120 high is passed in directly, so the expected size of 120 does not
    // depend on the real tape.
    onTape->SetInitManualOption(6012, sheet, CRect(0, 0, 2000, 120));
    EXPECT_EQ(onTape->m_fontCur.m_nPoint, 120) << "at most the printable height";
    EXPECT_EQ(onTape->m_nTextControl, FREE);
    EXPECT_EQ(onTape->m_rect.Height(), 120);

    // Kind 2 is automatic only when asked.
    auto inserted = Text(u"", 240);
    inserted->SetInitOption(INSTEXT_6016, false);
    EXPECT_EQ(inserted->m_nTextControl, FREE);
    EXPECT_TRUE(inserted->m_bUndetermined);
    auto asked = Text(u"", 240);
    // Same kind and same sheet as the text before; the flag alone turns FREE into AUTOLEN.
    asked->SetInitOption(INSTEXT_6016, true);
    EXPECT_EQ(asked->m_nTextControl, AUTOLEN);
}

TEST_F(NewText, OnlyEmptyNewTextsFollowThePaper) {
    auto typed = Text(u"abc", 240);
    // A fixed, determined text would be open to adjustment if it were empty, so the characters are
    // what is being tested. A result of 0 means nothing was adjusted.
    typed->m_nTextControl = FIXEDFRAME;
    typed->m_bUndetermined = false;
    const CRect before = typed->m_rect;
    EXPECT_EQ(typed->AdjustToPaper(nullptr), 0);
    EXPECT_EQ(typed->m_rect.left, before.left);
    EXPECT_EQ(typed->m_rect.Width(), before.Width());
    auto undetermined = Text(u"", 240);
    undetermined->m_nTextControl = FREE;
    undetermined->m_bUndetermined = true;
    EXPECT_EQ(undetermined->AdjustToPaper(nullptr), 0);

    Reshape(true, CLayoutSheet::MediaTape, CSize(1000, 3000));
    sheet->m_bAuto = false;
    // The turn to vertical asserted below depends on a printable width under 1080, so this is
    // checked first.
    ASSERT_LT(Printable().Width(), 1080);
    auto fixed = Text(u"", 240);
    fixed->m_nTextControl = FIXEDFRAME;
    fixed->m_bUndetermined = false;
    EXPECT_EQ(fixed->AdjustToPaper(nullptr), 1);
    EXPECT_TRUE(fixed->m_bVertical) << "a narrow portrait paper turns the text";
    const CRect p = Printable();
    EXPECT_GE(fixed->m_rect.left, p.left);
    EXPECT_LE(fixed->m_rect.right, p.right);
}

// A new text still empty when the tape changes under it takes the size and
// place a text inserted on the new tape gets; a text with characters keeps
// its size.
TEST_F(NewText, AnEmptyNewTextFollowsAnotherTape) {
    // As the editor has it: other objects are only moved with the printable area.
    doc->SetAutoResize(false);
    for (const bool portrait : {false, true}) {
        SCOPED_TRACE(portrait ? "portrait" : "landscape");
        // A false return is accepted if the sheet already has the wanted direction. The media line
        // below works the same way; the second pass has to go back from 259 to 261.
        ASSERT_TRUE(doc->SetOrientation(portrait) || sheet->IsPortrait() == portrait);
        ASSERT_TRUE(doc->setMediaId(261) || doc->getMediaId() == 261);  // 24mm
        auto empty = Text(u"", 240);
        empty->SetInitOption(INSTEXT_6012, false);
        auto typed = Text(u"", 240);
        typed->SetInitOption(INSTEXT_6012, false);
        // The characters are added after the initialisation, so this text starts with the size
        // chosen for the wider tape and must keep it.
        typed->SetText(u"Ab", false);
        const int typedPoint = typed->m_fontCur.m_nPoint;
        // The list takes raw pointers while the unique_ptrs go on owning the texts.
        doc->GetObjects()->push_back(empty.get());
        doc->GetObjects()->push_back(typed.get());
        const bool changed = doc->setMediaId(259);  // 12mm
        // Both pointers come out before the assertion on the result. A failing ASSERT returns at
        // once, and the list would be left pointing at destroyed texts.
        doc->GetObjects()->pop_back();
        doc->GetObjects()->pop_back();
        ASSERT_TRUE(changed);

        auto fresh = Text(u"", 240);
        fresh->SetInitOption(INSTEXT_6012, false);
        EXPECT_EQ(empty->m_fontCur.m_nPoint, fresh->m_fontCur.m_nPoint);
        EXPECT_EQ(empty->m_bVertical, fresh->m_bVertical);
        const CRect p = Printable();
        EXPECT_GE(empty->m_rect.left, p.left);
        EXPECT_GE(empty->m_rect.top, p.top);
        // The far edge is checked across the tape: the right side in portrait, the bottom in
        // landscape.
        EXPECT_LE(portrait ? empty->m_rect.right : empty->m_rect.bottom, portrait ? p.right : p.bottom);
        EXPECT_EQ(typed->m_fontCur.m_nPoint, typedPoint);
    }
}

// An insertion fits its text to the frame and fits it again at the size it
// settled on; what it lays out is what those two steps lay out one after the
// other, for texts that keep their size and texts that shrink, in a Latin
// and a multi-byte face.
TEST_F(NewText, AnInsertionLaysItsTextOutAsItsStepsDo) {
    Reshape(false, CLayoutSheet::MediaTape, CSize(680, 1984));
    sheet->m_bAuto = false;
    const std::u16string texts[] = {
        u"Shelf 12",
        u"Shelf 12, aisle 4: spare toner cartridges, cables and the office label tape, 9 mm black on white.",
        u"Label 12 \u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 \u65E5\u672C\u8A9E"
        u"\u306E\u30C6\u30AD\u30B9\u30C8 tape 9 Label 12 \u0645\u0631\u062D\u0628\u0627",
        u"Label 12 office \u0645\u0631\u062D\u0628\u0627 \u0928\u092E\u0938\u094D\u0924\u0947 \u65E5\u672C\u8A9E"
        u"\u3067\u3059\u3002 \U0001F600 tape 9 mm.\rSecond paragraph",
    };
    // Flattens a layout into integers that can be compared as a whole: first the frame, inner
    // rectangle, text size, font size and line count, then one row for each view run. Advances are
    // rounded to 1/64 of a unit, so 7.5 becomes 480 and smaller float noise mostly drops out.
    auto layout = [](const CTextObj& t) {
        std::vector<std::vector<int64_t>> out{{t.m_rect.left, t.m_rect.top, t.m_rect.right, t.m_rect.bottom,
                                               t.m_rcInner.left, t.m_rcInner.top, t.m_rcInner.right,
                                               t.m_rcInner.bottom, t.m_sizeText.cx, t.m_sizeText.cy,
                                               t.m_fontCur.m_nPoint, int64_t(t.m_vecLine.size())}};
        for (const CNxString* r : t.m_listViewString) {
            std::vector<int64_t> run{int64_t(r->size()), r->m_FontInfo.m_nPoint, r->m_nPosX, r->m_nPosY, r->m_nWidth};
            for (float a : r->m_vecAdvance) run.push_back(std::lround(a * 64));
            out.push_back(std::move(run));
        }
        return out;
    };
    for (const char16_t* face : {u"DejaVu Sans", u"Noto Sans CJK JP"})
        for (const std::u16string& s : texts) {
            SCOPED_TRACE(std::to_string(s.size()) + " units");
            // The helper is called with no characters so that the face can be changed before
            // SetText. Given the string at once, it would set the text in DejaVu Sans.
            auto made = [&] {
                auto t = Text(u"", 240);
                t->m_fontCur.SetFaceName(face);
                t->SetText(s, false);
                return t;
            };
            auto inserted = made();
            inserted->SetInitOption(nullptr, 6017, true);
            // Makes sure the insertion took the same automatic branch that the steps below call by
            // hand.
            ASSERT_EQ(inserted->m_nTextControl, LONGTEXTFIXED);
            auto stepped = made();
            stepped->SetInitAutoOption(6017, sheet, Printable());
            // The second fit, made at the size the first step settled on.
            stepped->ResizeBlock(true, true, 0);
            EXPECT_EQ(layout(*inserted), layout(*stepped));
        }
}
