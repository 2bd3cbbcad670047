// The parameters that shape one type's grid, and the values each refuses.
#include <gtest/gtest.h>

#include "CableTestSupport.h"

namespace ngxcore {
namespace {

using cable_test::CableTest;
using cable_test::Values;

// Both grid parts are set by clamped values. The flag half follows the length between 85 and 1 <<
// 28, so 10 gives 85 and 0x7FFFFFFF gives 268435456, while the default marker becomes 864.
TEST_F(CableTest, FlagLengthAndDiameterShapeTheColumns) {
    auto flag = Make(CABLEFLAG, CRect(0, 0, 3000, 600));
    struct Case {
        uint32_t length;
        int32_t half;
    } lengths[] = {{CCableFlagData::kDefaultLength, 864}, {10, 85}, {600, 600}, {0x7FFFFFFFu, 1 << 28}};
    for (const Case& c : lengths) {
        flag->UpdateFlagLength(c.length);
        const auto x = Values(flag->m_XGrid);
        EXPECT_EQ(x[1] - x[0], c.half) << c.length;
        EXPECT_TRUE(flag->m_XGrid.IsConsistent(3)) << c.length;
    }
    flag->UpdateFlagLength(864);
    flag->UpdateFlagDim(50);
    // The wrap part is the circumference plus a fixed 112. The 50 asked for is first raised to 85,
    // and pi times 85 is about 267.
    EXPECT_EQ(flag->m_XGrid[2] - flag->m_XGrid[1], 267 + 112);
    EXPECT_EQ(flag->m_Records.m_CableFlag.m_Diameter, 85u);

    // A zero-length wrap part still turns its diameter back without trouble.
    flag->m_XGrid[2] = flag->m_XGrid[1];
    // Moving the label works the diameter out again from the wrap column. The member is unsigned,
    // so a column narrower than the 112 could come out as a huge number; the bound of 1000 would
    // show that.
    flag->MoveTo(tagRECT{0, 0, 2500, 600});
    EXPECT_LE(flag->m_Records.m_CableFlag.m_Diameter, 1000u);

    auto die = Make(DIECUTFLAG, CRect(0, 0, 1000, 3000));
    const auto y = Values(die->m_YGrid);
    die->UpdateCenterMargin(5000);
    EXPECT_EQ(Values(die->m_YGrid), y) << "a strip longer than the label is refused";
    EXPECT_EQ(TextAt(*die, 1, 3)->m_nLinkState, 1u) << "the layout links the bottom part";
    // Without the link the bottom part carries a text of its own, which is Text2 although it
    // stands in row 3.
    die->UpdateFlagLayout(false);
    EXPECT_EQ(TextOf(*die, 1, 3), u"Text2");
    EXPECT_EQ(TextAt(*die, 1, 1)->m_nLinkState, 0u);
}

TEST_F(CableTest, PatchPanelEditsRefuseWhatTheyCannotUse) {
    auto patch = Make(PATCHPANEL, CRect(0, 0, 3000, 500));
    const auto grid = Values(patch->m_XGrid);
    // Multipliers are tenths, accepted from 10 to 95. One value outside that range, 9 or 96 here,
    // refuses the whole array.
    const uint32_t low[] = {10, 9, 10, 10}, high[] = {10, 96, 10, 10}, good[] = {10, 20, 10, 10};
    patch->UpdateMultipliers(low);
    patch->UpdateMultipliers(high);
    patch->UpdateBlockLength(140);
    patch->UpdateBlockSize(CSize(51, 1));
    patch->UpdateBlockSize(CSize(4, 2));
    // None of the five refused calls may leave a partial change: too low, too high, a block length
    // of 140, 51 columns and a second row.
    EXPECT_EQ(Values(patch->m_XGrid), grid);
    EXPECT_EQ(patch->m_TableSize, CSize(4, 1));
    patch->UpdateMultipliers(good);
    // The blocks are 425 wide, and a multiplier of 20 doubles the second: 425 + 850 = 1275.
    EXPECT_EQ(Values(patch->m_XGrid), std::vector<int32_t>({0, 425, 1275, 1700, 2125}));
    patch->UpdateReverse(true);
    // Reversing mirrors the widths, so the 850 moves from the second block to the third and the
    // total stays 2125.
    EXPECT_EQ(Values(patch->m_XGrid), std::vector<int32_t>({0, 425, 850, 1700, 2125}));
    EXPECT_EQ(TextOf(*patch, 1, 1), u"Text4") << "the blocks' texts change places";
    patch->UpdateBlockSize(CSize(6, 1));
    EXPECT_EQ(patch->m_TableSize, CSize(6, 1));
    EXPECT_EQ(patch->m_Records.m_Patchpanel.m_BlockNumber, 6u);
    EXPECT_EQ(patch->m_CellList.size(), 6u);
    patch->UpdateSeparator(CCablePatchpanelData::DASH);
    EXPECT_EQ(patch->m_pen.m_nStyle, 2u);
    EXPECT_EQ(patch->m_pen.m_width.x, 5);
    patch->UpdateSeparator(CCablePatchpanelData::BOLD);
    EXPECT_EQ(patch->m_pen.m_width.x, 10);

    auto face = Make(FACEPLATE, CRect(0, 0, 3000, 500));
    // A faceplate takes at most 5 blocks, so 6 leaves it at its single one.
    face->UpdateBlockSize(CSize(6, 1));
    EXPECT_EQ(face->m_TableSize, CSize(1, 1));
    face->UpdateBlockSize(CSize(3, 1));
    EXPECT_EQ(face->m_TableSize, CSize(3, 1));
    EXPECT_EQ(TextOf(*face, 3, 1), u"Text3");
}

TEST_F(CableTest, PunchDownBlockTypesAndNumbers) {
    auto punch = Make(PUNCHDOWN, CRect(0, 0, 5669, 600), [](CCableRecords& r) {
        r.m_PunchDown.m_SequenceType = CCablePunchDownData::HORIZONTAL;
    });
    punch->UpdatePunchDownBlockType(6);
    EXPECT_EQ(punch->m_TableSize, CSize(6, 2));
    // Both 100000 and 0 are out of range, and the numbering stays at 1.
    punch->UpdatePunchDownStartValue(100000);
    punch->UpdatePunchDownStartValue(0);
    EXPECT_EQ(TextOf(*punch, 1, 1), u"1");
    punch->UpdatePunchDownStartValue(95);
    EXPECT_EQ(TextOf(*punch, 1, 1), u"95") << "only the backbone sequence pads";
    // Six columns by two rows make 12 cells numbered along the rows, so the last is 95 + 11 = 106.
    EXPECT_EQ(TextOf(*punch, 6, 2), u"106");
    // Type 0 also drops the sequence, which is why the cell ends up empty instead of numbered.
    punch->UpdatePunchDownBlockType(0);
    EXPECT_EQ(punch->m_TableSize, CSize(1, 2));
    EXPECT_EQ(punch->m_Records.m_PunchDown.m_SequenceType, CCablePunchDownData::NONE);
    EXPECT_EQ(TextOf(*punch, 1, 1), u"");
}

// The length is the circumference plus 28: a diameter of 300 gives 943 + 28. Only the DIA unit
// takes the diameter from the properties; the others store their own, so the 169 passed in never
// shows up.
TEST_F(CableTest, WrapUnitsSetTheLength) {
    auto wrap = Make(CABLEWRAP, CRect(0, 0, 2000, 600));
    _CableProperty p;
    wrap->GetProperties(p);
    struct Case {
        uint32_t unit, gauge;
        int32_t diameter;
        int length;
        uint32_t stored;
    } cases[] = {
        {CCableWrapData::CAT5_6, 9, 169, 562, 170},
        {CCableWrapData::COAX, 9, 169, 651, 198},
        {CCableWrapData::AWG, 10, 169, 382 + 28, 122},
        {CCableWrapData::AWG, 40, 169, 382 + 28, 122},  // an unknown gauge keeps the stored one
        {CCableWrapData::DIA, 9, 300, 943 + 28, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        p.wrapUnitOfMeasure = c.unit;
        p.wrapAWG = c.gauge;
        p.wrapDiameter = c.diameter;
        wrap->SetProperties(p);
        // The repeated columns are divided in whole units; the label may lose one.
        EXPECT_NEAR(wrap->m_rect.Width(), c.length, 1);
        EXPECT_EQ(wrap->m_Records.m_CableWrap.m_Diameter, c.stored);
        EXPECT_EQ(wrap->m_Records.m_CableWrap.m_UnitOfMeasure, c.unit);
        EXPECT_LE(wrap->m_TableSize.cx, 100);
        // Going through LEN makes the next unit a real change, even where one AWG case follows
        // another.
        p.wrapUnitOfMeasure = CCableWrapData::LEN;
        wrap->SetProperties(p);
    }
    wrap->SetTextHAlign(HALIGN_RIGHT);
    for (auto& cell : wrap->m_CellList) EXPECT_EQ(cell->GetTextObj()->m_nHAlign, HALIGN_RIGHT);
}

}  // namespace
}  // namespace ngxcore
