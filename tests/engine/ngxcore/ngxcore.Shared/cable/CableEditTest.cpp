// Switching types, copies and the panel; rows and columns, moves, boundary
// drags and linked copies of a cable label.
#include <gtest/gtest.h>

#include "CableTestSupport.h"

namespace ngxcore {
namespace {

using cable_test::CableTest;
using cable_test::Values;

TEST_F(CableTest, SwitchingTypesKeepsEachTypesCellsAndRectangle) {
    auto label = Make(GENERAL, CRect(0, 0, 2000, 600), [](CCableRecords& r) { r.m_General.m_bAutoSize = false; });
    TextAt(*label, 1, 1)->SetText(u"Mine", false);
    const CRect general = label->m_rect;
    // Leaving a type puts its cells and rectangle aside, and coming back fetches them. The edited
    // text Mine is what shows that the old cells return and no new ones are made.
    label->UpdateLabelType(CABLEFLAG);
    EXPECT_EQ(label->m_TableSize, CSize(3, 1));
    EXPECT_NE(dynamic_cast<CPolyObj*>(label->GetCell(CPoint(2, 1), false)->m_pObj), nullptr);
    EXPECT_EQ(label->m_pen.m_nStyle, 5u);
    label->UpdateLabelType(GENERAL);
    EXPECT_EQ(label->m_TableSize, CSize(1, 1));
    EXPECT_EQ(label->m_CellList.size(), 1u);
    EXPECT_EQ(TextOf(*label, 1, 1), u"Mine");
    EXPECT_EQ(label->m_rect, general);

    // A punch-down label leaves nothing of its own behind and is numbered afresh.
    auto punch = Make(PUNCHDOWN, CRect(0, 0, 5669, 600), [](CCableRecords& r) {
        r.m_PunchDown.m_SequenceType = CCablePunchDownData::HORIZONTAL;
    });
    // This edit must not survive. After the detour through the general label, cell (2, 1) reads 2
    // again, since punch-down cells are numbered anew and not restored.
    TextAt(*punch, 2, 1)->SetText(u"x", false);
    punch->UpdateLabelType(GENERAL);
    EXPECT_EQ(TextOf(*punch, 1, 1), u"Text1");
    punch->UpdateLabelType(PUNCHDOWN);
    EXPECT_EQ(punch->m_TableSize, CSize(6, 2));
    EXPECT_EQ(TextOf(*punch, 2, 1), u"2");
    EXPECT_EQ(TextOf(*punch, 6, 2), u"12");

    // Refused: the same type, an unknown one, a label never set up.
    punch->UpdateLabelType(PUNCHDOWN);
    punch->UpdateLabelType(42);
    EXPECT_EQ(punch->m_LabelType, uint32_t(PUNCHDOWN));
    CCableObj bare;
    bare.UpdateLabelType(CABLEFLAG);
    EXPECT_EQ(bare.m_LabelType, uint32_t(GENERAL));
}

TEST_F(CableTest, EverySwitchLeavesAConsistentLabel) {
    auto label = Make(GENERAL, CRect(0, 0, 3000, 800));
    // Forward, backward and by threes: every type is left for several others.
    std::vector<uint32_t> order;
    for (uint32_t t = 1; t < kCableTypeCount; ++t) order.push_back(t);
    // The test comes before the decrement, so the body sees the last type down to 0 and the
    // unsigned counter ends the loop without wrapping first. The first entry repeats the last one
    // of the forward pass and is a switch to the same type, which changes nothing.
    for (uint32_t t = kCableTypeCount; t-- > 0;) order.push_back(t);
    // Steps of three make other pairs of neighbours than the two passes above. For a count of 10
    // the order would be 3, 6, 9, 2, 5, 8, 1, 4, 7, 0. A count divisible by 3 would not reach
    // every type here.
    for (uint32_t k = 1; k <= kCableTypeCount; ++k) order.push_back((3 * k) % kCableTypeCount);
    for (uint32_t t : order) {
        SCOPED_TRACE(t);
        label->UpdateLabelType(t);
        ASSERT_EQ(label->m_LabelType, t);
        // The record pointer has to follow each switch. Left behind, it would let edits go to the
        // type just left.
        EXPECT_EQ(label->m_pCableData, label->Record(t));
        EXPECT_TRUE(label->m_XGrid.IsConsistent(label->m_TableSize.cx));
        EXPECT_TRUE(label->m_YGrid.IsConsistent(label->m_TableSize.cy));
        // The table is full after any switch: as many cells as columns times rows, and the next
        // check wants an object in each of them.
        EXPECT_EQ(label->GetCellCount(), label->m_TableSize.cx * label->m_TableSize.cy);
        for (auto& cell : label->m_CellList) EXPECT_NE(cell->m_pObj, nullptr);
        EXPECT_FALSE(label->m_rect.IsRectEmpty());
    }
}

TEST_F(CableTest, CommonUpdatesTurnSizeAndFitTheTexts) {
    auto general = Make(GENERAL, CRect(0, 0, 2000, 600));
    // Turning a general label makes its text vertical as well as setting the angle to 270. The
    // face plate further down gets the same angle but its text does not become vertical.
    general->UpdateTextOrientation(true);
    EXPECT_TRUE(TextAt(*general, 1, 1)->m_bVertical);
    EXPECT_EQ(TextAt(*general, 1, 1)->m_nAngle, 270);
    EXPECT_TRUE(general->m_Records.m_General.m_bOrientation);
    general->UpdateTextOrientation(false);
    // The height to reach is taken from the remembered rectangle, so it is changed there and not
    // on the label. The adjustment keeps the top edge and moves the bottom, to within one unit.
    general->m_Records.m_General.m_SavedRect = CRect(0, 0, 2000, 300);
    const int64_t top = general->m_rect.top;
    general->AdjustHeight();
    EXPECT_EQ(general->m_rect.top, top);
    EXPECT_NEAR(general->m_rect.Height(), 300, 1);
    // An empty face name is ignored and the current font stays.
    general->UpdateFontName(u"", false);
    EXPECT_EQ(general->m_FontName, u"Letter Gothic");
    general->UpdateFontName(u"DejaVu Sans", false);
    EXPECT_EQ(TextAt(*general, 1, 1)->m_fontCur.FaceName(), u"DejaVu Sans");

    auto face = Make(FACEPLATE, CRect(0, 0, 3000, 500));
    face->UpdateTextOrientation(true);
    EXPECT_FALSE(TextAt(*face, 1, 1)->m_bVertical);
    EXPECT_EQ(TextAt(*face, 1, 1)->m_nAngle, 270);

    auto flag = Make(CABLEFLAG, CRect(0, 0, 3000, 600));
    // A cable flag does not take automatic length: the switch stays off although it is asked for.
    flag->UpdateAutoLen(true);
    EXPECT_FALSE(flag->m_bAutoSize);

    // Objects whose address has no cell in the destination stay behind.
    CCableCellList kept;
    kept.Copy(flag->m_CellList);
    auto single = Make(GENERAL, CRect(0, 0, 2000, 600));
    TextAt(*single, 1, 1)->SetText(u"own", false);
    // The list holds the flag's three cells, and (1, 1) is the one address it shares with the
    // single-cell label. With that object removed there is nothing to hand over, so the label's
    // own text must survive and no cell may be added.
    kept.front()->RemoveObj();
    kept.Restore(&single->m_CellList);
    EXPECT_EQ(TextOf(*single, 1, 1), u"own");
    EXPECT_EQ(single->m_CellList.size(), 1u);
}

TEST_F(CableTest, CloneCopiesCellsAndRecordsButNoBackups) {
    auto label = Make(CABLEFLAG, CRect(0, 0, 3000, 600));
    // The switch fills the backup of the cable flag. Without it the clone's empty backups at the
    // end would prove nothing.
    label->UpdateLabelType(PATCHPANEL);
    // The wrap is not the current type, so finding 321 in the clone shows that records of other
    // types are copied too.
    label->m_Records.m_CableWrap.m_Diameter = 321;
    ASSERT_FALSE(label->m_CellBackups[CABLEFLAG].empty());
    std::unique_ptr<CCableObj> clone(label->Clone());
    EXPECT_EQ(clone->m_LabelType, uint32_t(PATCHPANEL));
    EXPECT_EQ(clone->m_FontName, label->m_FontName);
    EXPECT_EQ(clone->m_Records.m_CableWrap.m_Diameter, 321u);
    EXPECT_EQ(clone->m_Records.m_CableFlag.m_SavedRect, label->m_Records.m_CableFlag.m_SavedRect);
    // The clone's pointers must lead to its own record and backup. Copied as they are, they would
    // still point into the source label and dangle once that is gone.
    EXPECT_EQ(clone->m_pCableData, clone->Record(PATCHPANEL));
    EXPECT_EQ(clone->m_pCellBackup, clone->Backup(PATCHPANEL));
    ASSERT_EQ(clone->m_CellList.size(), label->m_CellList.size());
    for (int x = 1; x <= 4; ++x) {
        EXPECT_EQ(TextOf(*clone, x, 1), TextOf(*label, x, 1));
        // Equal texts in different objects: the cells are copied deeply, so editing the clone
        // leaves the source alone.
        EXPECT_NE(TextAt(*clone, x, 1), TextAt(*label, x, 1));
    }
    for (auto& list : clone->m_CellBackups) EXPECT_TRUE(list.empty());
}

TEST_F(CableTest, PanelExchangeTouchesOnlyTheCurrentTypesRecord) {
    // The panel is fetched through a temporary label that is gone after this statement, and
    // another label fills it below. It is shared between labels and not owned by the one asked.
    auto* panel = dynamic_cast<CCablePanel*>(CCableObj().GetPanel());
    ASSERT_NE(panel, nullptr);
    panel->m_Records.m_General.m_FontSize = 333;
    auto wrap = Make(CABLEWRAP, CRect(0, 0, 2000, 600));
    wrap->m_Records.m_CableWrap.m_Diameter = 400;
    // This value must not reach the panel, because the label is a wrap. The panel keeps its 333
    // while the wrap's diameter of 400 arrives.
    wrap->m_Records.m_General.m_FontSize = 111;
    EXPECT_TRUE(wrap->UpdatePanel(~uint64_t(0), 0, nullptr));
    EXPECT_EQ(panel->m_LabelType, uint32_t(CABLEWRAP));
    EXPECT_EQ(panel->m_Records.m_CableWrap.m_Diameter, 400u);
    EXPECT_EQ(panel->m_Records.m_General.m_FontSize, 333u);

    panel->m_Records.m_PunchDown.m_StartValue = 9;
    wrap->m_pen.m_nStyle = 0;
    // In the other direction, from panel to label, the record of another type comes across as
    // well: the wrap receives the punch-down start value. The pen also goes back to style 5.
    EXPECT_TRUE(wrap->UpdateAttributes(0x80000000u, 0, nullptr));
    EXPECT_EQ(wrap->m_Records.m_PunchDown.m_StartValue, 9u);
    EXPECT_EQ(wrap->m_pen.m_nStyle, 5u);

    // Resetting the panel keeps what has no profile value.
    panel->m_Records.m_Patchpanel.m_Multipliers[3] = 40;
    panel->LoadProfile();
    EXPECT_EQ(panel->m_Records.m_CableWrap.m_Diameter, 400u);
    EXPECT_EQ(panel->m_Records.m_Patchpanel.m_Multipliers[3], 40);
    EXPECT_EQ(panel->m_Records.m_CableFlag.m_FlagLength, CCableFlagData::kDefaultLength);
    EXPECT_EQ(panel->m_LabelType, uint32_t(GENERAL));
}

TEST_F(CableTest, ColumnsAreInsertedAndDeletedAroundTheirNeighbours) {
    auto label = Make(GENERAL, CRect(0, 0, 1001, 500), [](CCableRecords& r) { r.m_General.m_bAutoSize = false; });
    // The grid is set by hand to a single column of 1000 so that the results are exact, and the
    // label's position is then fitted to it.
    label->m_XGrid.assign({0, 1000});
    label->AdjustPositionToGrid();
    // Column 2 is one past the last, so the new column is appended: 1000 + 500 = 1500.
    label->InsClm(CPoint(2, 1), 1, 500);
    EXPECT_EQ(Values(label->m_XGrid), std::vector<int32_t>({0, 1000, 1500}));
    EXPECT_EQ(label->m_TableSize, CSize(2, 1));
    for (CPoint refused : {CPoint(0, 0), CPoint(9, 1)}) {
        label->InsClm(refused, 1, 500);
        EXPECT_EQ(label->m_TableSize, CSize(2, 1));
    }
    // A count of 0 or of 99 is refused as a whole, and the table stays as it was.
    label->InsClm(CPoint(2, 1), 0, 500);
    label->InsClm(CPoint(2, 1), 99, 500);
    EXPECT_EQ(label->m_TableSize, CSize(2, 1));

    auto flag = Make(CABLEFLAG, CRect(0, 0, 3000, 600));
    ASSERT_EQ(Values(flag->m_XGrid), std::vector<int32_t>({0, 864, 1510, 2374}));
    // The middle column is 1510 - 864 = 646 wide. Deleting it closes the gap: the right half keeps
    // its 864 and now ends at 1728.
    flag->DelClm(CPoint(2, 1), 1);
    EXPECT_EQ(Values(flag->m_XGrid), std::vector<int32_t>({0, 864, 1728}));
    EXPECT_EQ(flag->m_CellList.size(), 2u);
}

TEST_F(CableTest, FlagBoundariesMoveSymmetrically) {
    auto flag = Make(CABLEFLAG, CRect(0, 0, 3000, 600));
    const CRect r = flag->m_rect;
    const int mid = int(r.top + r.bottom) / 2;
    // Handle 12 moves the right edge. The 100 units gained are split between the halves, 864 + 50
    // = 914 each, while the wrap between them keeps its 646 and the left edge stays put.
    ASSERT_TRUE(flag->MoveHandleTo(nullptr, 12, tagPOINT{r.right + 100, mid}, INxObj::SelectMode(1), false));
    EXPECT_EQ(Values(flag->m_XGrid), std::vector<int32_t>({0, 914, 1560, 2474}));
    EXPECT_EQ(flag->m_Records.m_CableFlag.m_FlagLength, 914u);
    EXPECT_EQ(flag->m_rect.left, r.left);

    // The inner boundary next to the right half stops at half the length plus 189.
    ASSERT_TRUE(flag->MoveHandleTo(nullptr, 11, tagPOINT{flag->m_rect.left, mid}, INxObj::SelectMode(1), false));
    const auto x = Values(flag->m_XGrid);
    EXPECT_EQ(x[2], (x[3] - x[0]) / 2 + 189);
    EXPECT_EQ(x[1] - x[0], x[3] - x[2]) << "both halves change by the same amount";
    EXPECT_EQ(flag->m_Records.m_CableFlag.m_FlagLength, uint32_t(x[1]));

    // A die-cut flag does the same along its rows, with 42 past the middle.
    auto die = Make(DIECUTFLAG, CRect(0, 0, 1000, 3000));
    const CRect d = die->m_rect;
    const int centre = int(d.left + d.right) / 2;
    ASSERT_TRUE(die->MoveHandleTo(nullptr, 13, tagPOINT{centre, d.top}, INxObj::SelectMode(1), false));
    const auto y = Values(die->m_YGrid);
    EXPECT_EQ(y[2], (y[3] - y[0]) / 2 + 42);
    EXPECT_EQ(y[1] - y[0], y[3] - y[2]);
    // Moving an inner boundary shares the space out anew and leaves the label's outline as it was.
    EXPECT_EQ(die->m_rect, d);
}

TEST_F(CableTest, MovesKeepTheTypeGeometry) {
    auto patch = Make(PATCHPANEL, CRect(0, 0, 3000, 500), [](CCableRecords& r) { r.m_Patchpanel.m_Multipliers[2] = 20; });
    ASSERT_TRUE(patch->MoveTo(tagRECT{0, 0, 2500, 500}));
    // The blocks count 10, 10, 20 and 10 tenths, five block lengths together, so 2500 / 5 = 500.
    EXPECT_EQ(patch->m_Records.m_Patchpanel.m_BlockLength, 500u);
    EXPECT_EQ(patch->m_Records.m_Patchpanel.m_SavedRect, patch->m_rect);
    // Multipliers summing below 10 leave the block length alone.
    for (int i = 0; i < 4; ++i) patch->m_Records.m_Patchpanel.m_Multipliers[i] = 2;
    EXPECT_TRUE(patch->MoveTo(tagRECT{0, 0, 2000, 500}));
    EXPECT_EQ(patch->m_Records.m_Patchpanel.m_BlockLength, 500u);

    auto wrap = Make(CABLEWRAP, CRect(0, 0, 2000, 600));
    const CRect w = wrap->m_rect;
    // Only the height changes here. The next move keeps the new height and changes the width, so
    // each step shows which direction selects which unit of measure.
    ASSERT_TRUE(wrap->MoveTo(tagRECT{w.left, w.top, w.right, w.bottom + 200}));
    EXPECT_EQ(wrap->m_Records.m_CableWrap.m_UnitOfMeasure, CCableWrapData::DIA) << "across the wrap";
    ASSERT_TRUE(wrap->MoveTo(tagRECT{w.left, w.top, w.right + 300, w.bottom + 200}));
    EXPECT_EQ(wrap->m_Records.m_CableWrap.m_UnitOfMeasure, CCableWrapData::LEN);

    // Turning to the angle the label already has is refused.
    EXPECT_FALSE(wrap->Rotate(wrap->m_nAngle));
    ASSERT_TRUE(wrap->Rotate(90));
    // w was taken before the moves, and the general rectangle has not followed the wrap's extra
    // 200 units of height. Its former height is now its width.
    EXPECT_EQ(wrap->m_Records.m_General.m_SavedRect.Width(), w.Height()) << "every remembered rectangle turns";
}

TEST_F(CableTest, LinkedCopiesShareTheirParentsId) {
    auto label = Make(GENERAL, CRect(0, 0, 2000, 600));
    CTextObj* parent = TextAt(*label, 1, 1);
    // The first copy turns the text into a parent and gives it an ID other than 0. The caller owns
    // the copy, which is not placed in the table.
    std::unique_ptr<INxObj> first(label->CreateLinkObject(parent));
    ASSERT_NE(first, nullptr);
    const uint32_t id = parent->m_nLinkID;
    EXPECT_NE(id, 0u);
    std::unique_ptr<INxObj> second(label->CreateLinkObject(parent));
    EXPECT_EQ(parent->m_nLinkID, id) << "an existing parent keeps its id";
    auto* copy = dynamic_cast<CNxObj*>(second.get());
    EXPECT_EQ(copy->m_nLinkID, id);
    EXPECT_EQ(copy->m_nLinkState, 1u);
    uint32_t found = 0;
    EXPECT_TRUE(label->GetLinkParentID(found));
    EXPECT_EQ(found, id);
    // The parent's ID can be found, yet the link counts as incomplete, because both copies exist
    // outside the cells.
    EXPECT_FALSE(label->CheckLinkID()) << "no copy in a cell";
    CCableObj loose;
    EXPECT_EQ(loose.CreateLinkObject(parent), nullptr) << "outside a document";
    EXPECT_FALSE(label->RefreshLinkID(nullptr));
}

TEST_F(CableTest, PropertiesRoundTripAndDriveTheUpdates) {
    auto patch = Make(PATCHPANEL, CRect(0, 0, 3000, 500));
    _CableProperty p;
    patch->GetProperties(p);
    // Four values come out for the four blocks in use, although the record has room for 50.
    EXPECT_EQ(p.patchMultipliers.size(), 4u);
    EXPECT_EQ(p.labelType, uint32_t(PATCHPANEL));
    const auto before = Values(patch->m_XGrid);
    patch->SetProperties(p);
    EXPECT_EQ(Values(patch->m_XGrid), before) << "the current values change nothing";

    // More multipliers than the record holds are cut to its 50.
    p.patchBlockNumber = 80;
    p.patchMultipliers.assign(80, 20);
    patch->SetProperties(p);
    // The block count and the multipliers are judged separately: the count of 80 is dropped and 4
    // remains, while the list still fills the record up to its last index, 49.
    EXPECT_EQ(patch->m_Records.m_Patchpanel.m_BlockNumber, 4u) << "the block count is refused";
    EXPECT_EQ(patch->m_Records.m_Patchpanel.m_Multipliers[49], 20);

    auto general = Make(GENERAL, CRect(0, 0, 2000, 600), [](CCableRecords& r) { r.m_General.m_bAutoSize = false; });
    // The label's own values are read first and one field is then changed, so the update that
    // follows can be put down to the font size.
    general->GetProperties(p);
    p.fontSize = 180;
    general->SetProperties(p);
    EXPECT_EQ(general->m_Records.m_General.m_FontSize, 180u);
    EXPECT_EQ(TextAt(*general, 1, 1)->m_nOrgPoint, 180);

    auto flag = Make(CABLEFLAG, CRect(0, 0, 3000, 600));
    flag->GetProperties(p);
    EXPECT_EQ(p.flagLayoutType, 0);
    // Layout type 3 switches two record flags at once: the layout goes off, so the copy gives way
    // to a text of its own, and the orientation goes on. The halves turn in opposite directions,
    // 270 and 90 degrees.
    p.flagLayoutType = 3;
    flag->SetProperties(p);
    EXPECT_FALSE(flag->m_Records.m_CableFlag.m_bLayout);
    EXPECT_TRUE(flag->m_Records.m_CableFlag.m_bOrientation);
    EXPECT_EQ(TextOf(*flag, 3, 1), u"Text2") << "the linked copy went";
    EXPECT_EQ(TextAt(*flag, 3, 1)->m_nAngle, 90);
    EXPECT_EQ(TextAt(*flag, 1, 1)->m_nAngle, 270);

    // The attribute 0x0001 is enabled by itself, but not when 0x2000 is combined with it.
    EXPECT_FALSE(flag->IsAtrEnable(0x2001));
    EXPECT_FALSE(flag->IsAtrEnable(0x1000));
    EXPECT_TRUE(flag->IsAtrEnable(0x0001));
    // The same query answers 1280 or 0 depending on its second argument, so that argument has to
    // be passed on unchanged.
    EXPECT_EQ(flag->QueryObject(30, 0x1000, 0), 1280);
    EXPECT_EQ(flag->QueryObject(30, 0, 0), 0);
    EXPECT_EQ(flag->QueryObject(41, 0, 0), 0);
}

}  // namespace
}  // namespace ngxcore
