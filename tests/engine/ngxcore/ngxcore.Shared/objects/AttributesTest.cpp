// Colours, pens and brushes on and off a print-colour sheet; the base panel
// and the engine-wide panel list.
#include <gtest/gtest.h>

#include "objects/NxColor.h"
#include "objects/NxPanel.h"
#include "objects/NxPanelList.h"
#include "printer/sheet/LaySheet.h"

namespace ngxcore {
namespace {

// A sheet showing its print colours: [white, black, red] for the black and
// red medium, [white] for a medium without a colour set.
CLayoutSheet PrintColourSheet(uint8_t colourSet) {
    CLayoutSheet sheet;
    sheet.m_nShowMode = CLayoutSheet::ShowPrintColor;
    sheet.m_idPrintColorSet = colourSet;
    return sheet;
}

TEST(NxColor, UnattachedColourIsItsValue) {
    CNxColor c(0x123456, 3);
    EXPECT_EQ(uint32_t(c), 0x123456u);
    c = 0xABCDEFu;
    EXPECT_EQ(uint32_t(c), 0xABCDEFu);
    EXPECT_EQ(c.m_nColorNumber, 3);
    EXPECT_EQ(CNxColor(0, 1).GetReverseColor(), 0xFFFFFFu);
    // The reverse without a sheet is the complement of the three colour bytes: 0x12, 0x34, 0x56
    // become 0xED, 0xCB, 0xA9.
    EXPECT_EQ(CNxColor(0x123456, 1).GetReverseColor(), 0xEDCBA9u);
    // The mask works on the stored value: 0xABCDEF & 0x00FF00 leaves 0x00CD00.
    c &= 0x00FF00u;
    EXPECT_EQ(c.m_rgbColor, 0x00CD00u);
    EXPECT_EQ(CNxColor(0, 0).GetPrintColorSetID(), 0);
}

TEST(NxColor, PrintColourSheetMapsNumbersToPrintableColours) {
    // The colour is given the address of a sheet, so both sheets are declared before it and are
    // destroyed after it.
    CLayoutSheet redBlack = PrintColourSheet(0x81), plain = PrintColourSheet(0);
    // With the sheet attached the number decides what is read, and the stored 0x00FF00 plays no
    // part. The list has entries 0 to 2, so 5 lies past its end.
    CNxColor c(0x00FF00, 5);
    c.SetLayoutSheet(&redBlack);
    EXPECT_EQ(uint32_t(c), 0x000000u) << "a number past the list reads as entry 1";
    c.m_nColorNumber = 2;
    // Colours are laid out as 0x00BBGGRR, so 0x0000FF is red, entry 2 of the list.
    EXPECT_EQ(uint32_t(c), 0x0000FFu);
    c.SetLayoutSheet(&plain);
    EXPECT_EQ(uint32_t(c), 0xFFFFFFu) << "a medium without inks reads white";
    EXPECT_EQ(c.GetPrintColorSetID(), 0);

    // Writing picks the number of a printable colour and keeps the stored value.
    c.SetLayoutSheet(&redBlack);
    c = 0x0000FFu;
    EXPECT_EQ(c.m_nColorNumber, 2);
    EXPECT_EQ(c.m_rgbColor, 0x00FF00u);
    c = 0x123456u;
    EXPECT_EQ(c.m_nColorNumber, 2) << "a colour the medium cannot print changes nothing";
    EXPECT_EQ(c.m_rgbColor, 0x00FF00u);

    // Reversed with three printable colours: numbers 0 and 1 swap, 2 stays.
    c.m_nColorNumber = 0;
    EXPECT_EQ(c.GetReverseColor(), 0x000000u);
    c.m_nColorNumber = 1;
    EXPECT_EQ(c.GetReverseColor(), 0xFFFFFFu);
    c.m_nColorNumber = 2;
    EXPECT_EQ(c.GetReverseColor(), 0x0000FFu);
    EXPECT_EQ(c.GetPrintColorSetID(), 0x81);
}

TEST(NxColor, EqualityAndSheetKeepingAssignment) {
    // Equality takes in the number as well as the value: two colours of 0x10 differ when their
    // numbers are 1 and 2.
    EXPECT_FALSE(CNxColor(0x10, 1) == CNxColor(0x10, 2));
    EXPECT_TRUE(CNxColor(0x10, 1) == CNxColor(0x10, 1));

    CLayoutSheet sheet;
    CNxPen pen;
    pen.SetLayoutSheet(&sheet);
    CNxPen sheetless(tagLOGPEN{2, {7, 7}, 0x0000FF}, 0);
    // Assignment takes the style, width and number of the other pen but not its missing sheet. If
    // the sheet were copied too, the pen would stop reading its colour through the layout it
    // belongs to.
    pen = sheetless;
    EXPECT_EQ(pen.GetLayoutSheet(), &sheet);
    EXPECT_EQ(pen.m_nStyle, 2u);
    EXPECT_EQ(pen.m_width.x, 7);
    EXPECT_EQ(pen.m_nColorNumber, 0);

    // A record's colour is stored as it is, even on a print-colour sheet.
    CLayoutSheet redBlack = PrintColourSheet(0x81);
    CNxBrush brush;
    brush.SetLayoutSheet(&redBlack);
    // Unlike assigning a plain colour value, which looks for a matching entry on such a sheet,
    // assigning a record overwrites m_rgbColor, though green is not printable here.
    brush = tagLOGBRUSH{3, 0x00FF00, 4};
    EXPECT_EQ(brush.m_rgbColor, 0x00FF00u);
    EXPECT_EQ(brush.m_nHatch, 4u);
    const tagLOGBRUSH lb = brush;
    EXPECT_EQ(lb.lbColor, 0x000000u) << "the record reads the colour through the sheet";
    // This pen has no sheet, so the record gets the stored colour back unchanged.
    const tagLOGPEN lp = CNxPen(tagLOGPEN{6, {5, 5}, 0x010203}, 1);
    EXPECT_EQ(lp.lopnColor, 0x010203u);
    EXPECT_EQ(lp.lopnStyle, 6u);
}

TEST(NxPanel, ConstructionProfileAndCopy) {
    CNxPanel fresh;
    EXPECT_EQ(fresh.m_bkColor.m_rgbColor, 0xFFFFFFu);
    EXPECT_EQ(fresh.m_bkColor.m_nColorNumber, 1);
    EXPECT_EQ(fresh.m_pen.m_nStyle, 6u);
    EXPECT_EQ(fresh.m_pen.m_width.x, 5);
    EXPECT_EQ(fresh.m_brush.m_nStyle, 1u);
    EXPECT_EQ(fresh.m_nROPMode, 13);
    fresh.m_nROPMode = 4;
    fresh.m_nArrowBgn = 2;
    fresh.LoadProfile();
    EXPECT_EQ(fresh.m_bkColor.m_nColorNumber, 0) << "loading gives the class default, number 0";
    EXPECT_EQ(fresh.m_nROPMode, 13);
    EXPECT_EQ(fresh.m_nArrowBgn, 0);
    // The result is the mask of groups the base panel has: 0xFFFF is cut down to 0x305F.
    EXPECT_EQ(fresh.IsAtrEnable(0xFFFF), 0x305Fu);
    EXPECT_EQ(fresh.Update(1, nullptr), 0);

    CNxPanel source;
    source.m_brush.m_nStyle = 3;
    source.m_brush.m_nHatch = 7;
    source.m_pen.m_nStyle = 2;
    source.m_nArrowEnd = 1;
    source.m_brush.m_rgbColor = 0x0000FF;
    source.m_nROPMode = 4;
    EXPECT_EQ(fresh.Copy(&source), &fresh);
    EXPECT_EQ(fresh.m_brush.m_nHatch, 7u);
    EXPECT_EQ(fresh.m_pen.m_nStyle, 2u);
    EXPECT_EQ(fresh.m_nArrowEnd, 1);
    EXPECT_EQ(fresh.m_brush.m_rgbColor, 0x0000FFu);
    EXPECT_EQ(fresh.m_nROPMode, 4);
    // A value that differs from both the default 13 and the copied 4 shows that copying a panel
    // onto itself resets nothing.
    fresh.m_nROPMode = 9;
    EXPECT_EQ(fresh.Copy(&fresh), &fresh);
    EXPECT_EQ(fresh.m_nROPMode, 9);
}

// A panel that has no raster-operation group.
class NoRopPanel : public CNxPanel {
public:
    // This is the base panel's 0x305F without bit 0x10, the bit that governs m_nROPMode.
    uint64_t IsAtrEnable(uint64_t groups) const override { return groups & 0x304F; }
};

// Copy needs a group on both sides, so both directions are tried. First the target lacks it: the
// source's 4 is left out and 13 stays, while the pen style still arrives. Then the source lacks
// it: its 8 is left out and the other panel keeps 13.
TEST(NxPanel, GroupEitherPanelLacksIsNotCopied) {
    NoRopPanel target;
    CNxPanel source;
    source.m_nROPMode = 4;
    source.m_pen.m_nStyle = 0;
    target.Copy(&source);
    EXPECT_EQ(target.m_nROPMode, 13);
    EXPECT_EQ(target.m_pen.m_nStyle, 0u);
    CNxPanel other;
    target.m_nROPMode = 8;
    other.Copy(&target);
    EXPECT_EQ(other.m_nROPMode, 13);
}

class CountedPanel : public CNxPanel {
public:
    // The counter is held by reference, so it must outlive the panel.
    explicit CountedPanel(int& deaths) : deaths_(deaths) {}
    ~CountedPanel() override { ++deaths_; }

private:
    int& deaths_;
};

// RegisterPanelPointer keeps the address of this variable and Clear writes null through it, so it
// has to live longer than a single test.
CNxPanel* g_cachedPanel = nullptr;

TEST(NxPanelList, LookupRemovalAndClear) {
    CNxPanelList list;
    EXPECT_EQ(list.GetPanel(typeid(CNxPanel)), nullptr);
    int deaths = 0;
    auto* counted = new CountedPanel(deaths);
    auto* base = new CNxPanel();
    list.Add(counted);
    list.Add(base);
    // The lookup compares the exact type: the counted panel was added first and derives from
    // CNxPanel, yet it is passed over.
    EXPECT_EQ(list.GetPanel(typeid(CNxPanel)), base) << "a derived panel is not the base class";
    EXPECT_EQ(list.GetPanel(typeid(CountedPanel)), counted);

    // The panel is now in the list twice, and one Remove takes out both entries. Remove does not
    // delete the panel, so the test does so itself; Clear, by contrast, deletes the panels it
    // still holds.
    list.Add(base);
    list.Remove(base);
    EXPECT_EQ(list.GetPanel(typeid(CNxPanel)), nullptr) << "every entry of the panel goes";
    delete base;

    // A panel entered twice is deleted once; the kinds' cached pointers reset.
    list.Add(counted);
    CNxPanelList::RegisterPanelPointer(&g_cachedPanel);
    g_cachedPanel = counted;
    list.Clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(g_cachedPanel, nullptr);
}

}  // namespace
}  // namespace ngxcore
