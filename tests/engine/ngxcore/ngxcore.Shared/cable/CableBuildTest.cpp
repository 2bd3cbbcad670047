// New cable labels of every type: grid, cell texts, numbers, lines and the
// remembered rectangles, and the parameter records with their file elements.
#include <gtest/gtest.h>

#include "CableTestSupport.h"
#include "document/Ngx.h"
#include "printer/sheet/LaySheet.h"

namespace ngxcore {
namespace {

using cable_test::CableTest;
using cable_test::Values;

// Each case is built from the same 3000 by 1000 rectangle, so differences in grid, texts and pen
// come from the type alone.
TEST_F(CableTest, NewLabelsOfEveryTypeGetTheirGridAndTexts) {
    const CRect R(0, 0, 3000, 1000);
    struct Case {
        uint32_t type;
        CSize size;
        std::vector<std::u16string> texts;  // cells in list order; "(none)" for a non-text cell
        // Style 5 stands for no object line. The patch panel is the one case here that expects
        // style 0.
        uint32_t penStyle;
    } cases[] = {
        {GENERAL, CSize(1, 1), {u"Text1"}, 5},
        {FACEPLATE, CSize(1, 1), {u"Text1"}, 5},
        {SELFLAMI, CSize(1, 1), {u"Text1"}, 5},
        {HEATSHRINK, CSize(1, 1), {u"Text1"}, 5},
        {PVCTUBE, CSize(1, 1), {u"Text1"}, 5},
        {PATCHPANEL, CSize(4, 1), {u"Text1", u"Text2", u"Text3", u"Text4"}, 0},
        // 562 units long at 10 pt: five repeats of 108.
        {CABLEWRAP, CSize(5, 1), {u"Text1", u"Text1", u"Text1", u"Text1", u"Text1"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto label = Make(c.type, R);
        EXPECT_EQ(label->m_TableSize, c.size);
        EXPECT_EQ(label->m_pen.m_nStyle, c.penStyle);
        // This has to be an ASSERT: the loop below indexes the expected texts with a running
        // counter, and a longer cell list would read past their end.
        ASSERT_EQ(label->m_CellList.size(), c.texts.size());
        size_t i = 0;
        for (auto& cell : label->m_CellList) {
            CTextObj* text = cell->GetTextObj();
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->m_strText, c.texts[i++]);
            EXPECT_EQ(text->m_nHAlign, HALIGN_CENTER);
        }
        // The label's current-record pointer must aim at its own record for this type, because
        // code working through it would otherwise edit another type's settings.
        EXPECT_EQ(label->m_pCableData, label->Record(c.type));
        EXPECT_TRUE(label->m_XGrid.IsConsistent(c.size.cx));
    }
}

TEST_F(CableTest, GeneralLabelIsOneCentredTextInTheFixedFace) {
    // The rectangle has no area, which is the case of a label placed by a single click. It is
    // grown by 720 units to each side of the point, so 1000 becomes 280 to 1720, a square of 1440.
    auto label = Make(GENERAL, CRect(1000, 1000, 1000, 1000));
    EXPECT_EQ(label->m_strObjectName, u"Cable");
    EXPECT_TRUE(label->m_bPrinterFont);
    EXPECT_EQ(label->m_FontName, u"Letter Gothic");
    CTextObj* text = TextAt(*label, 1, 1);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_strText, u"Text1");
    EXPECT_EQ(text->m_strObjectName, u"Text1");
    EXPECT_EQ(text->m_nVAlign, VALIGN_CENTER);
    // The size chosen; a text of automatic length scales it to the label's height.
    EXPECT_EQ(text->m_nOrgPoint, 240);
    // The record and the text object both hold the font size, and they must agree on a new label.
    EXPECT_EQ(label->m_Records.m_General.m_FontSize, 240u);
    EXPECT_EQ(text->m_fontCur.FaceName(), u"Letter Gothic");
    EXPECT_EQ(label->m_pen.m_nStyle, 5u) << "no object line";
    const CPoint centre = label->m_rect.CenterPoint();
    // Cell addresses count from 1, so the single cell is (1, 1). A hit test at the centre must
    // return that very cell; the cast brings the cell pointer to the interface type the hit test
    // returns.
    EXPECT_EQ(label->GetCableCellAt(tagPOINT{centre.x, centre.y}, ITableObj::Inside),
              static_cast<ITableCell*>(label->GetCell(CPoint(1, 1), false)));
    // An empty rectangle at a point grows to a square around it first.
    EXPECT_EQ(label->m_Records.m_General.m_SavedRect, CRect(280, 280, 1720, 1720));
}

TEST_F(CableTest, CableFlagHasTwoFlagHalvesAroundTheWrap) {
    auto label = Make(CABLEFLAG, CRect(0, 0, 3000, 600), [](CCableRecords& r) {
        // A diameter of 60 is below the smallest one accepted. The width of the wrap column and
        // the record checked further down both show it raised to 85.
        r.m_CableFlag.m_Diameter = 60;
        // With the layout off the third column gets a text of its own, so it reads Text2 and is no
        // copy of Text1.
        r.m_CableFlag.m_bLayout = false;
    });
    ASSERT_EQ(label->m_TableSize, CSize(3, 1));
    EXPECT_EQ(TextOf(*label, 1, 1), u"Text1");
    EXPECT_EQ(TextOf(*label, 3, 1), u"Text2");
    // The middle cell holds a line and no text. The dynamic_cast yields null for an object of
    // another class, so the assert below also checks the kind of object.
    auto* line = dynamic_cast<CPolyObj*>(label->GetCell(CPoint(2, 1), false)->m_pObj);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetShape(), IPolyObj::LINE);
    EXPECT_EQ(line->m_pen.m_nStyle, 1u);
    EXPECT_EQ(line->m_pen.m_width.x, 5);
    // A grid lists boundaries, not widths: three columns have four values, and a width is the
    // difference of two neighbours. Here 864, 379 and 864 add up to 2107.
    const auto x = Values(label->m_XGrid);
    EXPECT_EQ(x[1] - x[0], 864);
    EXPECT_EQ(x[2] - x[1], 379) << "267 + 112 for a diameter below 85";
    EXPECT_EQ(x[3] - x[2], 864);
    EXPECT_EQ(label->m_Records.m_CableFlag.m_Diameter, 85u);
    EXPECT_EQ(label->m_Records.m_CableFlag.m_FlagLength, 864u);

    // With the layout on, the second half is a linked copy of the first.
    auto linked = Make(CABLEFLAG, CRect(0, 0, 3000, 600));
    CTextObj* first = TextAt(*linked, 1, 1);
    CTextObj* copy = TextAt(*linked, 3, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_strText, u"Text1");
    // A link state of 1 marks the copy. The parent carries the bit 2, which is tested with a mask
    // so that other bits may be set beside it. Both sides hold the same link ID, and that is what
    // ties them together.
    EXPECT_EQ(copy->m_nLinkState, 1u);
    EXPECT_EQ(first->m_nLinkState & 2u, 2u);
    EXPECT_EQ(copy->m_nLinkID, first->m_nLinkID);
    EXPECT_TRUE(linked->CheckLinkID());
}

TEST_F(CableTest, DieCutFlagTextsRunFromTheTopRow) {
    // The layout is switched off so that the last row shows its own Text2; a linked copy would
    // repeat the first row.
    auto label = Make(DIECUTFLAG, CRect(0, 0, 1000, 3000), [](CCableRecords& r) { r.m_FLeLabel.m_bLayout = false; });
    ASSERT_EQ(label->m_TableSize, CSize(1, 3));
    EXPECT_EQ(TextOf(*label, 1, 1), u"Text1");
    EXPECT_EQ(TextOf(*label, 1, 2), u"Text");
    EXPECT_EQ(TextOf(*label, 1, 3), u"Text2");
    const auto y = Values(label->m_YGrid);
    EXPECT_EQ(y[2] - y[1], 85) << "the centre strip";
    // The two flag halves may differ by up to 2 units, so the test does not depend on how the
    // remaining height is divided.
    EXPECT_LE(std::abs((y[1] - y[0]) - (y[3] - y[2])), 2);
}

TEST_F(CableTest, DefaultSizesPerTypeAndSheetOrientation) {
    // The width of 3000 is cut to 1417 while the height of 500 is kept, and the remembered
    // rectangle matches the label's actual one.
    auto face = Make(FACEPLATE, CRect(0, 0, 3000, 500));
    EXPECT_EQ(face->m_Records.m_FacePlate.m_SavedRect, CRect(0, 0, 1417, 500));
    EXPECT_EQ(face->m_rect, CRect(0, 0, 1417, 500));

    // This label belongs to no document, so there is no sheet to ask and the landscape sizes
    // apply. One call fills the remembered rectangles of several types. For the self-laminating
    // label a third of the height of 600 gives 200.
    CCableObj loose;
    loose.DefaultCableSize(CRect(0, 0, 900, 600));
    EXPECT_EQ(loose.m_Records.m_SelfLami.m_SavedRect, CRect(0, 0, 900, 200)) << "landscape: the top third";
    EXPECT_EQ(loose.m_Records.m_CableWrap.m_SavedRect, CRect(0, 0, 562, 600));
    EXPECT_EQ(loose.m_Records.m_PunchDown.m_SavedRect, CRect(0, 0, 5669, 600));

    CLayoutSheet* sheet = doc->GetLayoutSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->m_bPortrait = true;
    CCableObj portrait;
    // The orientation is reached through the root document, so the root must be set before the
    // sizes are worked out. A third of the width of 900 is 300, which puts the left edge at 600.
    portrait.SetRoot(doc.get());
    portrait.DefaultCableSize(CRect(0, 0, 900, 600));
    EXPECT_EQ(portrait.m_Records.m_SelfLami.m_SavedRect, CRect(600, 0, 900, 600)) << "portrait: the right third";
}

TEST_F(CableTest, PunchDownNumbersPerSequence) {
    auto horizontal = Make(PUNCHDOWN, CRect(0, 0, 5669, 600), [](CCableRecords& r) {
        r.m_PunchDown.m_SequenceType = CCablePunchDownData::HORIZONTAL;
    });
    ASSERT_EQ(horizontal->m_TableSize, CSize(6, 2));
    EXPECT_EQ(horizontal->m_pen.m_nStyle, 0u);
    EXPECT_EQ(horizontal->m_pen.m_width.x, 10);
    for (int y = 1; y <= 2; ++y)
        for (int x = 1; x <= 6; ++x) {
            // Numbers run along the first row and go on in the second: column 2 of row 2 is (2 -
            // 1) * 6 + 2 = 8. The digits are plain ASCII, so copying them char by char into a
            // UTF-16 string is enough.
            const std::string n = std::to_string((y - 1) * 6 + x);
            CTextObj* t = TextAt(*horizontal, x, y);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->m_strText, std::u16string(n.begin(), n.end())) << x << "," << y;
            EXPECT_EQ(t->m_nHAlign, HALIGN_CENTER);
        }

    auto backbone = Make(PUNCHDOWN, CRect(0, 0, 5669, 600), [](CCableRecords& r) {
        r.m_PunchDown.m_SequenceType = CCablePunchDownData::BACKBONE;
    });
    ASSERT_EQ(backbone->m_TableSize, CSize(24, 2));
    // The backbone sequence prints a number at position 1 and at the ends of the blocks of four,
    // leaving position 2 empty. The padding space stands on the side facing the inside of the
    // block: after the 1, before the 4 and the 8.
    EXPECT_EQ(TextOf(*backbone, 1, 1), u"1 ");
    EXPECT_EQ(TextAt(*backbone, 1, 1)->m_nHAlign, HALIGN_LEFT);
    EXPECT_EQ(TextOf(*backbone, 4, 1), u" 4");
    EXPECT_EQ(TextOf(*backbone, 8, 1), u" 8");
    EXPECT_EQ(TextOf(*backbone, 24, 1), u"24");
    EXPECT_EQ(TextAt(*backbone, 24, 1)->m_nHAlign, HALIGN_RIGHT);
    EXPECT_EQ(TextOf(*backbone, 2, 1), u"");
    EXPECT_EQ(TextAt(*backbone, 5, 1)->m_nHAlign, HALIGN_LEFT) << "a block's first position";
    EXPECT_EQ(TextAt(*backbone, 6, 1)->m_nHAlign, HALIGN_CENTER);
    // The second row continues after the 24 positions of the first.
    EXPECT_EQ(TextOf(*backbone, 1, 2), u"25");
    EXPECT_EQ(TextAt(*backbone, 1, 2)->m_nHAlign, HALIGN_LEFT);
    for (auto& cell : backbone->m_CellList) EXPECT_EQ(cell->GetTextObj()->m_nVAlign, VALIGN_BOTTOM);

    // Block type 0 with the backbone sequence has no group size: nothing divides by it.
    backbone->UpdatePunchDownSequenceType(CCablePunchDownData::BACKBONE);
    backbone->m_Records.m_PunchDown.m_BlockType = 0;
    // The block type was written straight into the record, so the update has to run again to
    // rebuild the grid. The result is 25 columns where block type and sequence gave 24 before, and
    // the first cell has no number.
    backbone->UpdatePunchDownSequenceType(CCablePunchDownData::BACKBONE);
    EXPECT_EQ(backbone->m_TableSize, CSize(25, 2));
    EXPECT_EQ(TextOf(*backbone, 1, 1), u"");
    EXPECT_EQ(TextAt(*backbone, 3, 1)->m_nHAlign, HALIGN_LEFT);
}

TEST_F(CableTest, PatchPanelBlocksFollowTheMultipliers) {
    for (bool reverse : {false, true}) {
        auto label = Make(PATCHPANEL, CRect(0, 0, 3000, 500), [reverse](CCableRecords& r) {
            // Multipliers count in tenths, so 20 doubles a block: 850 units beside neighbours of
            // 425. Reversed, the order is read from the other end and the doubled block moves from
            // second to third place. The total stays 5 * 425 = 2125 either way.
            r.m_Patchpanel.m_Multipliers[1] = 20;
            r.m_Patchpanel.m_bReverse = reverse;
        });
        EXPECT_EQ(Values(label->m_XGrid), reverse ? std::vector<int32_t>({0, 425, 850, 1700, 2125})
                                                  : std::vector<int32_t>({0, 425, 1275, 1700, 2125}))
            << reverse;
    }
    auto shortBlocks = Make(PATCHPANEL, CRect(0, 0, 3000, 500), [](CCableRecords& r) {
        // With a block length of 140 the doubled multiplier has no effect, and the first two
        // blocks come out equal to within one unit.
        r.m_Patchpanel.m_BlockLength = 140;
        r.m_Patchpanel.m_Multipliers[1] = 20;
    });
    const auto x = Values(shortBlocks->m_XGrid);
    EXPECT_LE(std::abs((x[2] - x[1]) - (x[1] - x[0])), 1) << "the multipliers are not applied";
}

TEST_F(CableTest, WrapTextRepeatsAlongTheLabel) {
    auto wrap = Make(CABLEWRAP, CRect(0, 0, 2000, 800));
    // The font size must be set before the move, because the move derives the number of repeats
    // from it. 2000 / 248 is 8.06, which is cut to 8 columns.
    wrap->UpdateFontSize(240, false);
    wrap->MoveTo(tagRECT{0, 0, 2000, 800});
    EXPECT_EQ(wrap->m_TableSize.cx, 8) << "2000 / (240 + 8)";
    EXPECT_EQ(wrap->m_Records.m_CableWrap.m_Repeat, 8);
    int copies = 0;
    for (auto& cell : wrap->m_CellList) {
        CTextObj* t = cell->GetTextObj();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->m_strText, u"Text1");
        EXPECT_EQ(t->m_nAngle, 270);
        // The comparison adds 1 for a linked copy and 0 otherwise. Of the eight cells one is the
        // parent, which leaves seven copies.
        copies += t->m_nLinkState == 1;
    }
    EXPECT_EQ(copies, 7);
    // 200 units are less than one repeat of 248, so the division alone would give 0. The label
    // still keeps one column.
    wrap->MoveTo(tagRECT{0, 0, 200, 800});
    EXPECT_EQ(wrap->m_TableSize.cx, 1);
    EXPECT_EQ(CCableObj::tempObj, nullptr) << "the measuring clone is gone after the move";
    // With the repeat switch off the wrap keeps one text column at any length.
    auto single = Make(CABLEWRAP, CRect(0, 0, 400, 800), [](CCableRecords& r) { r.m_CableWrap.m_bRepeat = false; });
    single->UpdateFontSize(240, false);
    ASSERT_TRUE(single->MoveTo(tagRECT{0, 0, 2000, 800}));
    EXPECT_EQ(single->m_TableSize.cx, 1);
    EXPECT_EQ(single->m_CellList.size(), 1u);
    EXPECT_EQ(CCableObj::GetAWGLen(9), 543u);
    // A gauge without a length gives 0, so callers have to expect that value.
    EXPECT_EQ(CCableObj::GetAWGLen(13), 0u);
}

TEST_F(CableTest, TheDocumentsCableInsertMakesALaidOutLabel) {
    // The document hands out a raw pointer that the caller owns. The unique_ptr keeps it, and
    // label below is merely a typed view of the same object.
    std::unique_ptr<INxObj> made(doc->CreateObject(INxObj::ObjectType(9), nullptr));
    auto* label = dynamic_cast<CCableObj*>(made.get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->m_pRoot, doc.get());
    EXPECT_EQ(label->m_LabelType, uint32_t(GENERAL));
    EXPECT_EQ(TextOf(*label, 1, 1), u"Text1");
    std::u16string name;
    label->GetClassName(name);
    EXPECT_EQ(name, u"Cable");
}

TEST_F(CableTest, DefaultFontFollowsTheLanguage) {
    std::u16string face;
    EXPECT_TRUE(CCableObj::GetDefultFontName(face));
    EXPECT_EQ(face, u"Letter Gothic");
    // The language is a static shared by the whole program, so it is saved here and put back at
    // the end. The checks in between are EXPECTs, which let a failing test still reach the
    // restore.
    const int32_t language = Ngx::m_LangID;
    Ngx::m_LangID = 1049;
    EXPECT_FALSE(CCableObj::GetDefultFontName(face));
    EXPECT_FALSE(face.empty());
    Ngx::m_LangID = language;
}

}  // namespace
}  // namespace ngxcore
